// What a file was when it was read: the record the open font keeps of its
// file, to tell before a save whether another program has changed it since
// (files/file_stamp.h takes and compares it).
#pragma once
#include <cstdint>

struct FileStamp {
  bool exists = false;          // a regular file was there
  uintmax_t size = 0;           // its length in bytes
  int64_t modifiedSeconds = 0;  // its modification time, seconds and nanoseconds
  long modifiedNanoseconds = 0;
  uint64_t hash = 0;            // HashBytes of its bytes
};
