#include "files/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace {

// The hash is xxHash's 64-bit one (seed 0): four lanes of multiply and
// rotate steps over 32 bytes at a time, so it keeps up with a file read
// (several GB/s) and can be fed a file piece by piece.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u, kPrime2 = 0xC2B2AE3D27D4EB4Fu, kPrime3 = 0x165667B19E3779F9u,
                   kPrime4 = 0x85EBCA77C2B2AE63u, kPrime5 = 0x27D4EB2F165667C5u;
constexpr size_t kStripe = 32;

constexpr uint64_t Rotate(uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

// Eight (or four) bytes as a little-endian number, on every machine.
uint64_t Word64(const unsigned char* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}
uint64_t Word32(const unsigned char* p) {
  uint32_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

uint64_t Round(uint64_t lane, uint64_t word) { return Rotate(lane + word * kPrime2, 31) * kPrime1; }
uint64_t MergeRound(uint64_t h, uint64_t lane) { return (h ^ Round(0, lane)) * kPrime1 + kPrime4; }

struct Hashing {
  uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  uint64_t length = 0;
  unsigned char pending[kStripe] = {};  // bytes not yet a whole stripe
  size_t held = 0;
};

void MixStripe(Hashing& s, const unsigned char* p) {
  for (int k = 0; k < 4; ++k) s.lanes[k] = Round(s.lanes[k], Word64(p + 8 * k));
}

void Feed(Hashing& s, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  s.length += n;
  if (s.held > 0) {
    const size_t taken = std::min(n, kStripe - s.held);
    std::memcpy(s.pending + s.held, p, taken);
    s.held += taken, p += taken, n -= taken;
    if (s.held < kStripe) return;
    MixStripe(s, s.pending);
    s.held = 0;
  }
  for (; n >= kStripe; n -= kStripe, p += kStripe) MixStripe(s, p);
  std::memcpy(s.pending, p, n);
  s.held = n;
}

uint64_t Finish(const Hashing& s) {
  const uint64_t* v = s.lanes;
  uint64_t h = kPrime5;
  if (s.length >= kStripe) {
    h = Rotate(v[0], 1) + Rotate(v[1], 7) + Rotate(v[2], 12) + Rotate(v[3], 18);
    for (int k = 0; k < 4; ++k) h = MergeRound(h, v[k]);
  }
  h += s.length;
  const unsigned char* p = s.pending;
  size_t left = s.held;
  for (; left >= 8; left -= 8, p += 8) h = Rotate(h ^ Round(0, Word64(p)), 27) * kPrime1 + kPrime4;
  if (left >= 4) {
    h = Rotate(h ^ (Word32(p) * kPrime1), 23) * kPrime2 + kPrime3;
    left -= 4, p += 4;
  }
  for (; left > 0; --left, ++p) h = Rotate(h ^ (*p * kPrime5), 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

void TakeTimes(const struct stat& st, FileStamp& stamp) {
  stamp.exists = S_ISREG(st.st_mode);
  stamp.size = static_cast<uintmax_t>(st.st_size);
  stamp.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
}

// Reads the open file from its start, at most maxBytes bytes, into the hash
// and, when kept is given, into kept. False on a read failure.
bool HashFile(int fd, size_t maxBytes, Hashing& s, std::string* kept) {
  char buffer[65536];
  size_t total = 0;
  while (total < maxBytes) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    const std::string_view piece(buffer, static_cast<size_t>(n));
    Feed(s, piece);
    if (kept != nullptr) kept->append(piece);
    total += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

uint64_t HashBytes(std::string_view bytes) {
  Hashing s;
  Feed(s, bytes);
  return Finish(s);
}

FileStamp StampOfBytes(const std::string& name, std::string_view bytes) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return stamp;
  TakeTimes(st, stamp);
  stamp.hash = HashBytes(bytes);
  return stamp;
}

bool ReadStampedFile(const std::string& name, size_t maxBytes, std::string& bytes, FileStamp& stamp) {
  bytes.clear();
  stamp = {};
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  Hashing s;
  struct stat st {};
  // The time is taken after the read: a change during the read moves the
  // time or the bytes away from the stamp, and is seen at the comparison.
  const bool ok = HashFile(fd, maxBytes, s, &bytes) && ::fstat(fd, &st) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) {
    bytes.clear();
    errno = error;
    return false;
  }
  TakeTimes(st, stamp);
  stamp.hash = Finish(s);
  return true;
}

FileChange FileChangeSince(const std::string& name, const FileStamp& stamp) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? (stamp.exists ? FileChange::Removed : FileChange::Unchanged)
                                               : FileChange::Changed;
  if (!stamp.exists || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) != stamp.size)
    return FileChange::Changed;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileChange::Changed;
  Hashing s;
  // One byte past the stamped size: a file grown since the stat is seen too.
  const bool read = HashFile(fd, static_cast<size_t>(stamp.size) + 1, s, nullptr);
  ::close(fd);
  return read && s.length == stamp.size && Finish(s) == stamp.hash ? FileChange::Unchanged : FileChange::Changed;
}

bool FileChangedSince(const std::string& name, const FileStamp& stamp) {
  return FileChangeSince(name, stamp) != FileChange::Unchanged;
}
