// What a file was when it was read, to tell before a save whether another
// program has changed it since: its size, its modification time and a hash
// of its bytes (the record in editor/file_stamp.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/file_stamp.h"

// A fast 64-bit hash of the bytes (not for security: for telling two
// versions of a file apart).
uint64_t HashBytes(std::string_view bytes);

// The stamp of the file whose bytes were just read or written: its size and
// time as they are now, the hash of the bytes given.
FileStamp StampOfBytes(const std::string& name, std::string_view bytes);

// Reads at most maxBytes bytes of the file as ReadFileBytes does and stamps
// what was read, the size and time taken from the file read; false when it
// cannot be opened or read.
bool ReadStampedFile(const std::string& name, size_t maxBytes, std::string& bytes, FileStamp& stamp);

enum class FileChange {
  Unchanged,  // the bytes are as stamped (its time alone may have moved)
  Changed,    // other bytes, a file where there was none, or one that cannot be read
  Removed,    // the stamped file is gone
};

// Compares the file with its stamp: a different size is a change at once;
// otherwise its bytes are read again and their hash decides.
FileChange FileChangeSince(const std::string& name, const FileStamp& stamp);
// Whether the file is anything but unchanged.
bool FileChangedSince(const std::string& name, const FileStamp& stamp);
