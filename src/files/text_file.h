// The one text-file reader and writer of the editor, shared by the pattern
// formats and the score file.
//
// Reading: a line ends at CR LF, at CR alone or at LF alone; NUL bytes are
// dropped, leading blanks stay, a byte 26 ends the file as the physical end
// does; text after the last line end is a line of its own.
// Writing: every line is followed by CR LF, nothing else is added. The file
// is replaced as files/file_save.h says: by a synced temporary file renamed
// over it, or in place after a copy of its old bytes is on disk where the
// rename would lose its owner, group or other names; a failed write leaves
// the old file as it was. A directory is never replaced; a device or other
// special file is written in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The lines of the text, at most maxLines of them.
std::vector<std::string> SplitTextLines(std::string_view bytes, size_t maxLines);
// Every line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

// Reads at most maxLines lines of the file; false when it cannot be opened
// or read (lines is then empty).
bool ReadTextFile(const std::string& name, size_t maxLines, std::vector<std::string>& lines);
// Writes the lines; false when the file cannot be created or written, in
// which case whatever the name held before is left untouched. The temporary
// file gets a name tied to the target (".NAME.tesserka-PID.tmp"), or
// temporaryName (a bare file name, placed beside the target) when one is
// given; a leftover file of that name is replaced, anything else of that name
// makes the write fail.
bool WriteTextFile(const std::string& name, const std::vector<std::string>& lines,
                   const std::string& temporaryName = "");

// The raw bytes of a file, at most maxBytes of them; false when it cannot be
// opened or read (bytes is then empty).
bool ReadFileBytes(const std::string& name, size_t maxBytes, std::string& bytes);
// Writes the bytes as WriteTextFile writes its text, through the same
// temporary file and rename. Both writers leave the system's reason for a
// failure in errno.
bool WriteFileBytes(const std::string& name, std::string_view bytes, const std::string& temporaryName = "");
// Tells the system that a file just written (and synced) need not stay in
// its page cache: a large export's pages, left there, are reclaimed during
// the editor's next save instead, which then answers late.
void DropCachedFile(const std::string& name);

enum class FileKind {
  Absent,       // nothing of that name (or a folder on its path is missing)
  Regular,      // a regular file, possibly through a symbolic link
  Directory,
  Special,      // a device, pipe or socket
  Unreachable,  // its state cannot be found out (no permission on its path)
};

struct FileInfo {
  FileKind kind = FileKind::Absent;
  uintmax_t length = 0;  // bytes, for a regular file
};

// What the name refers to; creates, changes and removes nothing.
FileInfo InspectFile(const std::string& name);
