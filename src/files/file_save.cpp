#include "files/file_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#if TESSERKA_HAS_XATTR
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace {

// A failure with the system's reason, or with words of its own.
bool Fail(std::string& reason, int error) {
  reason = std::strerror(error);
  errno = error;
  return false;
}

bool Fail(std::string& reason, int error, std::string words) {
  reason = std::move(words);
  errno = error;
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return true;
}

// Copies every byte of from (from its start) to the start of to; copied is
// how many. False on a read or write failure.
bool CopyBytes(int from, int to, off_t& copied) {
  char buffer[65536];
  copied = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buffer, sizeof buffer, copied);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAllAt(to, std::string_view(buffer, static_cast<size_t>(n)), copied)) return false;
    copied += n;
  }
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncDirectory(const std::string& directory) {
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The start of the names of the target's temporaries: "." and the target's
// name (cut to 200 bytes at a character's start, so the whole stays within a
// file name's limit), then ".tesserka-"; the process id follows.
std::string TemporaryStem(const std::string& target) {
  const std::string base = BaseNameOf(target);
  size_t n = std::min<size_t>(base.size(), 200);
  while (n > 0 && n < base.size() && (static_cast<unsigned char>(base[n]) & 0xC0) == 0x80) --n;
  std::string stem(1, '.');
  stem.append(base, 0, n).append(".tesserka-");
  return stem;
}

// Saves before the names were tied to their target left ".tesserka-PID-N.tmp".
constexpr std::string_view kUntiedStem = ".tesserka-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kCopyEnd = ".old";

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made the entry when it is named stem, PID, an optional
// "-N" and end; 0 when it is not such a name.
pid_t MakerOf(std::string_view entry, std::string_view stem, std::string_view end) {
  if (entry.size() <= stem.size() + end.size() || entry.substr(0, stem.size()) != stem ||
      entry.substr(entry.size() - end.size()) != end)
    return 0;
  const std::string_view middle = entry.substr(stem.size(), entry.size() - stem.size() - end.size());
  const size_t dash = middle.find('-');
  const std::string_view process = middle.substr(0, dash);
  if (!AllDigits(process) || process.size() > 9) return 0;
  if (dash != std::string_view::npos && !AllDigits(middle.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::atol(std::string(process).c_str()));
}

bool Running(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

// Removes the temporaries of the target's earlier saves whose process no
// longer runs (a save killed before its rename). The copies of old bytes
// stay: after a killed in-place rewrite they may be all that is left.
void RemoveLeftovers(const std::string& directory, const std::string& stem) {
  const int kept = errno;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      pid_t maker = MakerOf(name, stem, kTemporaryEnd);
      if (maker == 0) maker = MakerOf(name, kUntiedStem, kTemporaryEnd);
      if (maker == 0 || maker == ::getpid() || Running(maker)) continue;
      const std::string path = directory + "/" + std::string(name);
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
  }
  errno = kept;
}

// Creates a new file beside the target named stem, this process's id and
// end ("-N" added while the name is taken); -1 when the folder takes none.
int CreateBeside(const std::string& directory, const std::string& stem, std::string_view end, mode_t mode,
                 std::string& name) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = (directory == "." ? "" : directory + "/") + stem + std::to_string(::getpid());
    if (attempt > 0) name.append(1, '-').append(std::to_string(attempt));
    name.append(end);
    const int fd = ::open(name.c_str(), kFlags, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The chosen temporary, after a leftover file of its name is removed.
int CreateChosen(const std::string& directory, const std::string& chosen, std::string& name) {
  name = directory + "/" + chosen;
  struct stat old {};
  if (::lstat(name.c_str(), &old) == 0 && !S_ISDIR(old.st_mode)) ::unlink(name.c_str());
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

bool InGroup(gid_t group) {
  if (::getegid() == group) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether the file has extended attributes that a rename would lose: all
// but the security labels, which the system gives a new file itself.
bool HasAttributes(const std::string& name) {
#if !TESSERKA_HAS_XATTR
  (void)name;
  return false;
#else
  const ssize_t size = ::listxattr(name.c_str(), nullptr, 0);
  if (size <= 0) return false;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = ::listxattr(name.c_str(), names.data(), names.size());
  for (size_t at = 0; got > 0 && at < static_cast<size_t>(got); at = names.find('\0', at) + 1)
    if (names.compare(at, 9, "security.") != 0) return true;
  return false;
#endif
}

SavedFileState StateOf(const std::string& name, const struct stat& st) {
  return {S_ISREG(st.st_mode), st.st_uid, st.st_gid, st.st_nlink, S_ISREG(st.st_mode) && HasAttributes(name),
          ::geteuid(), InGroup(st.st_gid)};
}

// Whether this process may write the file. Root may write anything, but a
// file with no write permission for anyone is kept as a refusal for it too.
bool MayWrite(const std::string& name, const struct stat& st, std::string& reason) {
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return Fail(reason, errno);
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0)
    return Fail(reason, EACCES, std::string(std::strerror(EACCES)) + " (the file is read-only)");
  return true;
}

std::string LinkText(const std::string& name) {
  char text[4096];
  const ssize_t n = ::readlink(name.c_str(), text, sizeof text);
  return n < 0 ? "a missing file" : std::string(text, static_cast<size_t>(n));
}

// The old file's owner and group given to the temporary, then its mode
// (after the owner: a change of owner clears the set-id bits).
bool GiveAttributes(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
    const gid_t group = now.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1);
    if (::fchown(fd, owner, group) != 0) return false;
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool StageInPlace(StagedFile& f, const struct stat& old, std::string& reason) {
  const int out = ::open(f.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (out < 0) return Fail(reason, errno);
  struct stat now {};
  if (::fstat(out, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
    ::close(out);
    return Fail(reason, EAGAIN, "it was replaced while being saved");
  }
  const std::string directory = DirectoryOf(f.target);
  const int in = ::open(f.target.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  const int copy = in < 0 ? -1 : CreateBeside(directory, TemporaryStem(f.target), kCopyEnd, 0600, f.backup);
  off_t copied = 0;
  bool ok = copy >= 0 && CopyBytes(in, copy, copied) && ::fsync(copy) == 0;
  int error = errno;
  if (copy >= 0 && ::close(copy) != 0 && ok) ok = false, error = errno;
  if (in >= 0) ::close(in);
  if (!ok) {
    ::close(out);
    if (copy >= 0) ::unlink(f.backup.c_str());
    f.backup.clear();
    return Fail(reason, error, "no copy of its old bytes can be kept beside it (" + std::string(std::strerror(error)) + ")");
  }
  SyncDirectory(directory);
  f.fd = out;
  f.way = StagedFile::Way::InPlace;
  return true;
}

bool StageRename(StagedFile& f, const struct stat* old, const std::string& chosen, std::string& reason) {
  const std::string directory = DirectoryOf(f.target);
  int fd = -1;
  if (chosen.empty()) {
    const std::string stem = TemporaryStem(f.target);
    RemoveLeftovers(directory, stem);
    fd = CreateBeside(directory, stem, kTemporaryEnd, 0666, f.temporary);
  } else {
    fd = CreateChosen(directory, chosen, f.temporary);
  }
  if (fd < 0) return f.temporary.clear(), Fail(reason, errno);
  if (old != nullptr && !GiveAttributes(fd, *old)) {
    // The owner or group cannot be given after all (root on a network
    // file system, say): the file is rewritten in place instead.
    const int error = errno;
    ::close(fd);
    ::unlink(f.temporary.c_str());
    f.temporary.clear();
    if (error == EPERM) return StageInPlace(f, *old, reason);
    return Fail(reason, error);
  }
  bool ok = WriteAll(fd, f.bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (!ok) {
    ::unlink(f.temporary.c_str());
    f.temporary.clear();
    return Fail(reason, error);
  }
  f.way = StagedFile::Way::Rename;
  return true;
}

// A device, pipe or socket is written in place; a pipe without a reader is
// refused rather than waited for.
bool StageSpecial(StagedFile& f, std::string& reason) {
  const int fd = ::open(f.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  f.fd = fd;
  f.way = StagedFile::Way::Special;
  return true;
}

bool StageOne(const std::string& name, std::string_view bytes, const std::string& chosen, StagedFile& f,
              std::string& reason) {
  f = StagedFile{};
  f.name = f.target = name;
  f.bytes = bytes;
  if (name.empty()) return Fail(reason, ENOENT);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    const int error = errno;
    struct stat link {};
    if (error == ENOENT && ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      return Fail(reason, ENOENT, "it is a symbolic link to " + LinkText(name) + ", which does not exist");
    if (error != ENOENT) return Fail(reason, error);
    return StageRename(f, nullptr, chosen, reason);
  }
  if (S_ISDIR(st.st_mode)) return Fail(reason, EISDIR);
  if (!S_ISREG(st.st_mode)) return StageSpecial(f, reason);
  if (!MayWrite(name, st, reason)) return false;
  // Through a symbolic link the file it names is replaced, and the link stays.
  struct stat link {};
  if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) return Fail(reason, errno);
    f.target = resolved;
    std::free(resolved);
  }
  if (ChooseSaveMethod(StateOf(name, st)) == SaveMethod::InPlace) return StageInPlace(f, st, reason);
  return StageRename(f, &st, chosen, reason);
}

// Puts the old bytes back from the copy; false when they could not be.
bool RestoreOldBytes(const StagedFile& f) {
  const int copy = ::open(f.backup.c_str(), O_RDONLY | O_CLOEXEC);
  if (copy < 0) return false;
  off_t copied = 0;
  const bool ok = CopyBytes(copy, f.fd, copied) && ::ftruncate(f.fd, copied) == 0 && ::fsync(f.fd) == 0;
  ::close(copy);
  return ok;
}

bool CommitInPlace(StagedFile& f) {
  if (f.way == StagedFile::Way::Special) {
    const bool written = WriteAll(f.fd, f.bytes);
    const int fd = std::exchange(f.fd, -1);
    return ::close(fd) == 0 && written;
  }
  // Marked before the write: a half-written target needs its old bytes too.
  f.committed = true;
  return WriteAllAt(f.fd, f.bytes, 0) && ::ftruncate(f.fd, static_cast<off_t>(f.bytes.size())) == 0 &&
         ::fsync(f.fd) == 0;
}

// After a failed commit: every file rewritten in place gets its old bytes
// back; where that fails its copy stays, named in the reason.
void PutBackRewritten(StagedFiles& staged, std::string& reason) {
  for (StagedFile& f : staged.files) {
    if (f.way != StagedFile::Way::InPlace || !f.committed) continue;
    if (RestoreOldBytes(f)) continue;
    reason += "; the old bytes of " + f.name + " are kept in " + f.backup;
    f.backup.clear();
  }
}

}  // namespace

SaveMethod ChooseSaveMethod(const SavedFileState& file) {
  if (!file.exists) return SaveMethod::Rename;
  if (file.links > 1 || file.attributes) return SaveMethod::InPlace;
  if (file.processUser == 0) return SaveMethod::Rename;
  if (file.owner != file.processUser || !file.processInGroup) return SaveMethod::InPlace;
  return SaveMethod::Rename;
}

SavedFileState StateOfFile(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return SavedFileState{false, 0, 0, 1, false, ::geteuid(), true};
  return StateOf(name, st);
}

bool StageFiles(const std::vector<std::pair<std::string, std::string>>& files, StagedFiles& staged,
                std::string& failed, std::string& reason) {
  staged.files.clear();
  staged.files.reserve(files.size());
  for (const auto& [name, bytes] : files) {
    StagedFile f;
    if (!StageOne(name, bytes, "", f, reason)) {
      failed = name;
      DiscardFiles(staged);
      return false;
    }
    staged.files.push_back(std::move(f));
  }
  return true;
}

bool CommitFiles(StagedFiles& staged, std::string& failed, std::string& reason) {
  for (StagedFile& f : staged.files) {
    if (f.way == StagedFile::Way::Rename || CommitInPlace(f)) continue;
    const int error = errno;
    failed = f.name;
    reason = std::strerror(error);
    PutBackRewritten(staged, reason);
    DiscardFiles(staged);
    errno = error;
    return false;
  }
  std::set<std::string> directories;
  std::string replaced;
  for (StagedFile& f : staged.files) {
    if (f.way != StagedFile::Way::Rename) continue;
    if (::rename(f.temporary.c_str(), f.target.c_str()) != 0) {
      const int error = errno;
      failed = f.name;
      reason = std::strerror(error);
      if (!replaced.empty()) reason += "; replaced already:" + replaced;
      PutBackRewritten(staged, reason);
      DiscardFiles(staged);
      errno = error;
      return false;
    }
    f.temporary.clear();
    replaced += " " + f.name;
    directories.insert(DirectoryOf(f.target));
  }
  for (const std::string& directory : directories) SyncDirectory(directory);
  DiscardFiles(staged);
  return true;
}

void DiscardFiles(StagedFiles& staged) {
  const int kept = errno;
  for (StagedFile& f : staged.files) {
    if (f.fd >= 0) ::close(f.fd);
    if (!f.temporary.empty()) ::unlink(f.temporary.c_str());
    if (!f.backup.empty()) ::unlink(f.backup.c_str());
  }
  staged.files.clear();
  errno = kept;
}

bool WriteFilesAllOrNone(const std::vector<std::pair<std::string, std::string>>& files, std::string& failed,
                         std::string& reason) {
  StagedFiles staged;
  return StageFiles(files, staged, failed, reason) && CommitFiles(staged, failed, reason);
}

bool SaveFileBytes(const std::string& name, std::string_view bytes, std::string& reason,
                   const std::string& temporaryName) {
  StagedFiles staged;
  staged.files.emplace_back();
  if (!StageOne(name, bytes, temporaryName, staged.files.back(), reason)) return staged.files.clear(), false;
  std::string failed;
  return CommitFiles(staged, failed, reason);
}
