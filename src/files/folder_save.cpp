#include "files/folder_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryEnd = ".tmp";

// ".NAME.tesserka-": what the temporary folders of a folder NAME start with,
// the writing process's id and kTemporaryEnd following.
std::string TemporaryStem(const std::string& name) { return "." + name + ".tesserka-"; }

// The process id in the name of a temporary folder of that stem; 0 when the
// name is not one.
pid_t MakerOf(std::string_view entry, std::string_view stem) {
  if (entry.size() <= stem.size() + kTemporaryEnd.size() || !entry.starts_with(stem) || !entry.ends_with(kTemporaryEnd))
    return 0;
  const std::string_view digits = entry.substr(stem.size(), entry.size() - stem.size() - kTemporaryEnd.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return static_cast<pid_t>(std::atol(std::string(digits).c_str()));
}

// Removes the temporary folders an earlier write of the folder left when it
// was killed before its rename: those whose process is gone (kill answers
// ESRCH). A running process's, or one this process may not signal, stays.
void RemoveLeftovers(const fs::path& parent, const std::string& stem) {
  const int kept = errno;
  const std::string where = parent.empty() ? "." : parent.string();
  if (DIR* dir = ::opendir(where.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const pid_t maker = MakerOf(entry->d_name, stem);
      if (maker <= 0 || maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH) continue;
      const fs::path leftover = fs::path(where) / entry->d_name;
      struct stat st {};
      std::error_code code;
      if (::lstat(leftover.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) fs::remove_all(leftover, code);
    }
    ::closedir(dir);
  }
  errno = kept;
}

// The folders of the temporary copy opened so far, by their path within it
// ("" the copy itself), so that each file is created by its name alone.
struct OpenFolders {
  std::vector<std::pair<std::string, int>> fds;
  ~OpenFolders() {
    for (const auto& folder : fds) ::close(folder.second);
  }
};

// The folder within the copy, made and opened the first time it is asked
// for; -1 with errno set when it cannot be.
int FolderFd(OpenFolders& open, const std::string& within) {
  for (const auto& [path, fd] : open.fds)
    if (path == within) return fd;
  const size_t slash = within.rfind('/');
  const int parent = FolderFd(open, slash == std::string::npos ? "" : within.substr(0, slash));
  const std::string name = slash == std::string::npos ? within : within.substr(slash + 1);
  if (parent < 0) return -1;
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) open.fds.emplace_back(within, fd);
  return fd;
}

// Writes the bytes as a new file of that name in the folder; false with
// errno set when it cannot be.
bool WriteNewFile(int folder, const char* name, const std::string& bytes) {
  const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int error = done == bytes.size() ? 0 : errno ? errno : EIO;
  if (::close(fd) != 0 && error == 0) return false;
  return error == 0 || (errno = error, false);
}

// The file's path within the folder: what follows "folder/" in its name,
// else its name made plain and taken past the folder's.
std::string WithinFolder(const std::string& name, const fs::path& target) {
  const std::string& folder = target.native();
  if (name.size() > folder.size() + 1 && name.starts_with(folder) && name[folder.size()] == '/' &&
      name.find("/.", folder.size()) == std::string::npos && name.find("//", folder.size()) == std::string::npos)
    return name.substr(folder.size() + 1);
  return fs::path(name).lexically_normal().string().substr(folder.size() + 1);
}

}  // namespace

bool WriteNewFolder(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& failed, std::string& why) {
  fs::path target = fs::path(folder).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();  // "out/"
  const std::string stem = TemporaryStem(target.filename().string());
  RemoveLeftovers(target.parent_path(), stem);
  const fs::path temporary = target.parent_path() / (stem + std::to_string(::getpid()) + std::string(kTemporaryEnd));
  std::error_code code;
  fs::remove_all(temporary, code);
  OpenFolders open;
  const auto fail = [&](const std::string& name, const std::string& reason) {
    for (const auto& opened : open.fds) ::close(opened.second);
    open.fds.clear();
    fs::remove_all(temporary, code);
    return failed = name, why = reason, false;
  };
  if (!fs::create_directory(temporary, code)) return fail(folder, code ? code.message() : "cannot be made");
  const int root = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (root < 0) return fail(folder, std::strerror(errno));
  open.fds.emplace_back("", root);
  // The files are written unsynced, then the copy's file system is synced
  // once: one sync for all of them rather than one a file.
  for (const auto& [name, bytes] : files) {
    const std::string within = WithinFolder(name, target);
    const size_t slash = within.rfind('/');
    const int at = FolderFd(open, slash == std::string::npos ? "" : within.substr(0, slash));
    if (at < 0 || !WriteNewFile(at, within.c_str() + (slash == std::string::npos ? 0 : slash + 1), bytes))
      return fail(name, std::strerror(errno));
  }
#if defined(__linux__)
  const bool synced = ::syncfs(root) == 0;
#else
  const bool synced = (::sync(), true);
#endif
  if (!synced) return fail(folder, std::strerror(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(folder, std::strerror(errno));
  return true;
}
