#include "files/folder_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

bool WriteNewFolder(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& failed, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path target = fs::path(folder).lexically_normal();
  std::string name = ".";
  name += target.filename().string();
  name += ".tesserka-" + std::to_string(::getpid()) + ".tmp";
  const fs::path temporary = target.parent_path() / name;
  std::error_code code;
  fs::remove_all(temporary, code);
  const auto fail = [&](const std::string& name, const std::string& reason) {
    fs::remove_all(temporary, code);
    return failed = name, why = reason, false;
  };
  if (!fs::create_directory(temporary, code)) return fail(folder, code ? code.message() : "cannot be made");
  const size_t prefix = target.string().size();
  for (const auto& [name, bytes] : files) {
    const fs::path path = temporary / fs::path(name).lexically_normal().string().substr(prefix + 1);
    fs::create_directories(path.parent_path(), code);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(name, std::strerror(errno));
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const int error = errno;
    if (::close(fd) != 0 || !written) return fail(name, std::strerror(written ? errno : error ? error : EIO));
  }
  const int dir = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#if defined(__linux__)
  const bool synced = dir >= 0 && ::syncfs(dir) == 0;
#else
  const bool synced = dir >= 0 && (::sync(), true);
#endif
  if (dir >= 0) ::close(dir);
  if (!synced) return fail(folder, std::strerror(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(folder, std::strerror(errno));
  return true;
}

