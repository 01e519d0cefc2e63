/*
 * Reads and writes files through POSIX calls. Text from a file or from memory goes through one
 * LineSplitter: Feed takes the bytes in pieces of any size, EndLine stores a finished line, and
 * Finish, called once after the last piece, stores text that no line end closed. Reads fill the
 * caller's output and empty it again on failure; both writers end in SaveFileBytes, which does the
 * replacing.
 */
#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/file_save.h"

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
    // The flag outlives the call, so a CR LF cut between two reads still ends one line; "a", CR,
    // LF, LF, "b" gives "a", "" and "b".
    if (s.afterCr) {
      s.afterCr = false;
      if (b == '\n') continue;
    }
    if (b == '\r' || b == '\n') {
      s.afterCr = b == '\r';
      EndLine(s);
      continue;
    }
    // Set before the NUL test: a last line of NUL bytes only still counts, as an empty line.
    s.inLine = true;
    if (b != 0) s.current.push_back(ch);
  }
}

void Finish(LineSplitter& s) {
  if (s.inLine && s.lines.size() < s.maxLines) s.lines.push_back(std::move(s.current));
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
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  LineSplitter s{lines, maxLines};
  // EndLine tests the limit only after storing a line, so a limit of 0 has to stop the loop here.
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
    // Asks for no more than is still wanted, so bytes never outgrows maxBytes.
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
  std::string reason;
  return SaveFileBytes(name, bytes, reason, temporaryName);
}

void DropCachedFile(const std::string& name) {
#if defined(POSIX_FADV_DONTNEED)
  // A failure is dropped silently, since this is only advice; length 0 below means up to the
  // file's end.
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
  // stat follows symbolic links, so a link whose target is gone reads as Absent.
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {FileKind::Unreachable, 0};
  }
  if (S_ISDIR(st.st_mode)) return {FileKind::Directory, 0};
  if (!S_ISREG(st.st_mode)) return {FileKind::Special, 0};
  return {FileKind::Regular, static_cast<uintmax_t>(st.st_size)};
}
