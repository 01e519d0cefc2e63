// How a save replaces a file and keeps what the file was: its owner, group,
// mode and hard links, the file a symbolic link names.
//
// A regular file is written one of two ways. By rename: the new bytes go to a
// temporary file beside the target (".NAME.tesserka-PID.tmp"), which gets the
// old file's owner, group and mode, is synced and renamed over the target, so
// a failed or killed save leaves the old file whole. In place, where the
// rename cannot keep the file's attributes (another owner than the process,
// a group it cannot give, more than one hard link, extended attributes such
// as an access control list): a copy of the old bytes
// (".NAME.tesserka-PID.old") is written and synced beside the target first,
// the target is rewritten, and the copy is removed; a failed rewrite puts the
// old bytes back from the copy, and when even that fails the copy stays and
// the reason names it. A device or other special file is written in place.
//
// Refused, the target untouched: a folder, a symbolic link whose target does
// not exist (the reason names that target), a file the process may not write
// (for root too: a file without any write permission bit). The temporaries a
// killed save left beside the target, whose process no longer runs, are
// removed by the next save of that target.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the choice between rename and in place looks at.
struct SavedFileState {
  bool exists = false;         // a regular file is there to be replaced
  uid_t owner = 0;             // the file's owner and group
  gid_t group = 0;
  nlink_t links = 1;           // the names the file has
  bool attributes = false;     // extended attributes a new file would not get (an access list, user.*)
  uid_t processUser = 0;       // the effective user of the saving process
  bool processInGroup = true;  // the file's group is one of the process's groups
};

enum class SaveMethod {
  Rename,   // a temporary file renamed over the target, given its owner, group and mode
  InPlace,  // the target rewritten after a copy of its old bytes is on disk
};

// Rename wherever the new file can be given the old one's owner and group
// and the file has no other name and no extended attributes; in place
// otherwise.
SaveMethod ChooseSaveMethod(const SavedFileState& file);

// The state of the file the name refers to (through symbolic links), seen
// by this process.
SavedFileState StateOfFile(const std::string& name);

// Writes the bytes as the name's new contents. False with errno set and the
// words that say why in reason ("Permission denied", "it is a symbolic link
// to fonts/gaiji.bdf, which does not exist"); whatever the name held is then
// as it was, unless the reason says where its old bytes are kept. The
// temporary file gets a name tied to the target, or temporaryName (a bare
// file name, placed beside the target) when one is given; a leftover file of
// that name is replaced, a folder of that name makes the write fail.
bool SaveFileBytes(const std::string& name, std::string_view bytes, std::string& reason,
                   const std::string& temporaryName = "");

// One file of a set being written: how its new bytes wait to replace it.
struct StagedFile {
  std::string name;        // as given
  std::string target;      // the file written: name, or the file its symbolic link names
  std::string_view bytes;  // the new bytes (the caller's, kept until the commit)
  enum class Way { Rename, InPlace, Special } way = Way::Rename;
  std::string temporary;   // Rename: the synced file of the new bytes
  std::string backup;      // InPlace: the synced copy of the old bytes
  int fd = -1;             // InPlace and Special: the target, open for writing
  bool committed = false;  // InPlace: the target holds the new bytes
};

// Files whose new bytes are all ready, none of them replaced yet.
struct StagedFiles {
  std::vector<StagedFile> files;
};

// Readies every file of the set: each one's new bytes (or, in place, its old
// bytes' copy) on disk beside it. False with the name that failed and the
// reason, and then nothing is left over and no file is changed. The bytes
// are not copied: they must stay until the commit or discard.
bool StageFiles(const std::vector<std::pair<std::string, std::string>>& files, StagedFiles& staged,
                std::string& failed, std::string& reason);
// Replaces every staged file: the in-place ones first (a failure there puts
// back every one already rewritten), then the renames in one go. False with
// the name that failed and the reason; staged is emptied either way.
bool CommitFiles(StagedFiles& staged, std::string& failed, std::string& reason);
// Removes the staged temporaries and copies: every file stays as it was.
void DiscardFiles(StagedFiles& staged);

// Writes every file of the set or none: StageFiles, then CommitFiles.
bool WriteFilesAllOrNone(const std::vector<std::pair<std::string, std::string>>& files, std::string& failed,
                         std::string& reason);
