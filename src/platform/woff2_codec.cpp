#include "platform/woff2_codec.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <woff2/encode.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

extern char** environ;

// Debian builds libwoff2 as its command-line tools use it: every font it
// encodes leaves a line on the C stream stderr ("Compressed 601 to 280."),
// every font it refuses a reason ("Parsing of the input font failed."), and
// no input avoids the first. So the encoder runs in a child, this same program
// started again by posix_spawn (which, unlike a bare fork, is safe beside the
// window's other threads), given the TrueType on its standard input and
// answering the WOFF2 on its standard output. The child alone points its
// stderr stream at /dev/null; nothing of this process changes (no descriptor,
// no stream), so what the editor writes to standard error meanwhile reaches
// the terminal, and so does a crash report of the child (its descriptor 2 is
// the program's).

namespace {

// The child's argv[0]: this program started under that name encodes and ends
// before its main runs.
constexpr char kEncoderName[] = "tesserka-woff2-encoder";
// The child's answer starts with one of these, so an answer from anything but
// the encoder (the program started through a loader) is known.
constexpr char kEncoded = 'W';
constexpr char kRefused = 'R';

bool EncodeHere(const std::string& ttf, std::string& woff2) {
  const auto* data = reinterpret_cast<const uint8_t*>(ttf.data());
  size_t length = woff2::MaxWOFF2CompressedSize(data, ttf.size());
  woff2.assign(length, '\0');
  if (!woff2::ConvertTTFToWOFF2(data, ttf.size(), reinterpret_cast<uint8_t*>(woff2.data()), &length)) {
    woff2.clear();
    return false;
  }
  woff2.resize(length);
  return true;
}

bool ReadToEnd(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno != EINTR) return false;
    if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
  }
}

// Writes all of bytes; a socket is sent to without SIGPIPE, so a child that
// ended early is a failure here rather than the end of the program.
bool WriteAll(int fd, const std::string& bytes, bool socket) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = socket ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                               : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno != EINTR) return false;
    if (put > 0) done += static_cast<size_t>(put);
  }
  return true;
}

// The child's whole run, from the program's start-up (glibc hands the
// initialisers the command line); any other start of the program returns.
void RunAsEncoder(int argc, char** argv, char**) {
  if (argc != 1 || std::strcmp(argv[0], kEncoderName) != 0) return;
  // glibc's stderr is an ordinary variable; libwoff2 reads it at each line.
  if (FILE* quiet = std::fopen("/dev/null", "w")) stderr = quiet;
  std::string ttf, woff2;
  if (!ReadToEnd(STDIN_FILENO, ttf)) ::_exit(2);
  const std::string answer = EncodeHere(ttf, woff2) ? kEncoded + woff2 : std::string(1, kRefused);
  ::_exit(WriteAll(STDOUT_FILENO, answer, false) ? 0 : 2);
}

[[gnu::section(".init_array"), gnu::used]] void (*const kEncoderEntry)(int, char**, char**) = RunAsEncoder;

enum class ChildResult { Encoded, Refused, NotRun };

// Runs the encoder in the child over one socket (its standard input and
// output): the TrueType out, the end of it told by a shutdown, the answer
// back. A child that crashed counts as a refusal (the font is not tried again
// here); one that ended without an answer was not the encoder.
ChildResult EncodeInChild(const std::string& ttf, std::string& woff2) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return ChildResult::NotRun;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  char name[sizeof kEncoderName];
  std::memcpy(name, kEncoderName, sizeof name);
  char* argv[] = {name, nullptr};
  // The end signals wait in the child (the window's threads block them too),
  // so a Ctrl+C ends the program as the program decides, not the encoding.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t endSignals;
  sigemptyset(&endSignals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endSignals, signal);
  posix_spawnattr_setsigmask(&attributes, &endSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::string answer;
  bool answered = false;
  if (spawned == 0)
    answered = WriteAll(ends[0], ttf, true) && ::shutdown(ends[0], SHUT_WR) == 0 && ReadToEnd(ends[0], answer);
  ::close(ends[0]);
  if (spawned != 0) return ChildResult::NotRun;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return ChildResult::NotRun;
  if (WIFSIGNALED(status)) return ChildResult::Refused;
  if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) return ChildResult::NotRun;
  if (answer[0] == kRefused && answer.size() == 1) return ChildResult::Refused;
  if (answer[0] != kEncoded) return ChildResult::NotRun;
  woff2.assign(answer, 1);
  return ChildResult::Encoded;
}

}  // namespace

bool EncodeWoff2(const std::string& ttf, std::string& woff2) {
  woff2.clear();
  switch (EncodeInChild(ttf, woff2)) {
    case ChildResult::Encoded: return true;
    case ChildResult::Refused: return false;
    case ChildResult::NotRun: break;
  }
  // The program could not be started again (no /proc, or started through a
  // loader): the same bytes made here, with libwoff2's line on the terminal.
  return EncodeHere(ttf, woff2);
}
