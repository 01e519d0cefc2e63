#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Splits bytes into lines as they arrive, so a long file is read only as far
// as the lines wanted.
struct LineSplitter {
  std::vector<std::string>& lines;
  size_t maxLines;
  std::string current{};
  bool inLine = false;   // bytes seen since the last line end
  bool afterCr = false;  // an LF now belongs to the CR before it
  bool done = false;
};

void EndLine(LineSplitter& s) {
  s.lines.push_back(std::move(s.current));
  s.current.clear();
  s.inLine = false;
  if (s.lines.size() >= s.maxLines) s.done = true;
}

void Feed(LineSplitter& s, std::string_view bytes) {
  for (char ch : bytes) {
    if (s.done) return;
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b == 26) {
      s.done = true;
      return;
    }
    if (s.afterCr) {
      s.afterCr = false;
      if (b == '\n') continue;
    }
    if (b == '\r' || b == '\n') {
      s.afterCr = b == '\r';
      EndLine(s);
      continue;
    }
    s.inLine = true;
    if (b != 0) s.current.push_back(ch);
  }
}

void Finish(LineSplitter& s) {
  if (s.inLine && s.lines.size() < s.maxLines) s.lines.push_back(std::move(s.current));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A device, pipe or socket is written in place; a pipe without a reader is
// refused rather than waited for.
bool WriteInPlace(const std::string& name, std::string_view bytes) {
  int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  bool ok = WriteAll(fd, bytes);
  if (::close(fd) != 0) ok = false;
  return ok;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a new temporary file beside the target; -1 when the directory
// does not take one. A chosen name is used as given, after a leftover file of
// that name is removed; otherwise a fresh unique name is found.
int CreateTemporary(const std::string& directory, const std::string& chosen, std::string& tempName) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;
  if (!chosen.empty()) {
    tempName = directory + "/" + chosen;
    struct stat old {};
    if (::lstat(tempName.c_str(), &old) == 0 && !S_ISDIR(old.st_mode)) ::unlink(tempName.c_str());
    return ::open(tempName.c_str(), kFlags, 0666);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = directory + "/.tesserka-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    int fd = ::open(tempName.c_str(), kFlags, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool ReplaceRegular(const std::string& target, std::string_view bytes, const struct stat* old,
                    const std::string& temporaryName) {
  std::string tempName;
  int fd = CreateTemporary(DirectoryOf(target), temporaryName, tempName);
  if (fd < 0) return false;
  // A replaced file keeps its permissions; a new one gets the usual ones.
  bool ok = (old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    const int reason = errno;
    ::unlink(tempName.c_str());
    errno = reason;
    return false;
  }
  int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes, size_t maxLines) {
  std::vector<std::string> lines;
  if (maxLines == 0) return lines;
  LineSplitter s{lines, maxLines};
  Feed(s, bytes);
  Finish(s);
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool ReadTextFile(const std::string& name, size_t maxLines, std::vector<std::string>& lines) {
  lines.clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  LineSplitter s{lines, maxLines};
  s.done = maxLines == 0;
  char buffer[65536];
  bool ok = true;
  while (!s.done) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    Feed(s, std::string_view(buffer, static_cast<size_t>(n)));
  }
  ::close(fd);
  if (!ok) {
    lines.clear();
    return false;
  }
  Finish(s);
  return true;
}

bool ReadFileBytes(const std::string& name, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  while (bytes.size() < maxBytes) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool WriteTextFile(const std::string& name, const std::vector<std::string>& lines,
                   const std::string& temporaryName) {
  return WriteFileBytes(name, JoinTextLines(lines), temporaryName);
}

bool WriteFileBytes(const std::string& name, std::string_view bytes, const std::string& temporaryName) {
  if (name.empty()) return errno = ENOENT, false;
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    return ReplaceRegular(name, bytes, nullptr, temporaryName);
  }
  if (S_ISDIR(st.st_mode)) return errno = EISDIR, false;
  if (!S_ISREG(st.st_mode)) return WriteInPlace(name, bytes);
  // A file the user may not write is not replaced behind its back.
  if (::access(name.c_str(), W_OK) != 0) return false;
  // Through a symbolic link the file it names is replaced, and the link stays.
  std::string target = name;
  struct stat link {};
  if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) return false;
    target = resolved;
    std::free(resolved);
  }
  return ReplaceRegular(target, bytes, &st, temporaryName);
}

void DropCachedFile(const std::string& name) {
#if defined(POSIX_FADV_DONTNEED)
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
#else
  (void)name;
#endif
}

FileInfo InspectFile(const std::string& name) {
  struct stat st {};
  if (name.empty()) return {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {FileKind::Unreachable, 0};
  }
  if (S_ISDIR(st.st_mode)) return {FileKind::Directory, 0};
  if (!S_ISREG(st.st_mode)) return {FileKind::Special, 0};
  return {FileKind::Regular, static_cast<uintmax_t>(st.st_size)};
}
