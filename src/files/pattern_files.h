// The pattern file formats: the '#'/'-' pattern text, X BitMap and the
// sprite.sty picture, their writer, and the loader that reads the first two
// back into a grid.
#pragma once
#include <string>
#include <vector>

#include "shell/program.h"

// FileAction of the dialog: the three saves, the two reads and Cancel.
enum FileAction { kSavePattern = 1, kSaveXBitMap = 2, kSaveSprite = 3, kLoadPattern = 4, kMergePattern = 5, kCancel = 6 };
enum LoadMode { kLoad = 1, kMerge = 2 };

// Pattern text: the first MeshSize symbols of rows 1..MeshSize.
std::vector<std::string> PatternTextLines(EditorState& e, int grid);
// The side length of a pattern text, 0 when the lines are not one: line 1
// must be as long as there are lines among the first 64, 1 to 64 (lines
// after the 64th are not read).
int PatternTextSize(const std::vector<std::string>& lines);

// The identifier of an X BitMap file named name: the part before the first
// "." in lower case when there is a ".", else the whole name.
std::string XBitMapName(const std::string& name);
std::vector<std::string> XBitMapLines(EditorState& e, int grid, const std::string& identifier);
// The side length declared by X BitMap lines, 0 when width and height
// differ or lie outside 1..64.
int XBitMapSize(const std::vector<std::string>& lines);
// Decodes the data of the lines into XBitMapRows 1..size (rows the data does
// not reach are empty); false, with nothing decoded, when an item is not a
// byte or there are more bytes than the rows take.
bool DecodeXBitMap(Program& p, const std::vector<std::string>& lines, int size);

std::vector<std::string> SpriteTextLines(EditorState& e, int grid);

// Writes the grid in the format of the save action; for X BitMap the name
// then becomes its XBitMapName. False, with name and file untouched, when the
// file cannot be written.
bool WritePattern(Program& p, std::string& name, int grid, int action);

// Whether the lines are an X BitMap file: its first line holds "#define".
bool IsXBitMap(const std::vector<std::string>& lines);
// Reads a pattern file: a pattern text to its 64th line, an X BitMap to its
// end. False when it cannot be opened or read.
bool ReadPatternFile(const std::string& name, std::vector<std::string>& lines);
// The side length of the pattern the lines of a file hold, 0 when the
// loader refuses them (neither a pattern text nor a decodable X BitMap). An
// X BitMap is decoded into XBitMapRows on the way; nothing else changes.
int LoadableSize(Program& p, const std::vector<std::string>& lines);
// Loads (kLoad) or merges (kMerge) the lines of a pattern file into the grid,
// changing the mesh size to the file's size when they differ. False, with
// everything unchanged, when the lines are not a pattern the editor takes.
bool LoadPattern(Program& p, int grid, int loadMode, const std::vector<std::string>& lines);
