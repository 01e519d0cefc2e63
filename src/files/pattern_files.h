// The pattern file formats: the '#'/'-' pattern text, X BitMap and the
// sprite.sty picture, their writer, and the loader that reads the first two
// back into a grid.
#pragma once
#include <string>
#include <vector>

#include "shell/program.h"

// What the file dialog was asked to do: the three saves, the two reads and
// Cancel.
enum class FileAction { SavePattern, SaveXBitMap, SaveSprite, LoadPattern, MergePattern, Cancel };
// How a read file reaches the grid: replacing it, or superimposed on it.
enum class LoadMode { Load, Merge };

// Pattern text: the first MeshSize symbols of rows 1..MeshSize.
std::vector<std::string> PatternTextLines(const EditorState& e, int grid);
// The side length of a pattern text, 0 when the lines are not one: line 1
// must be as long as there are lines, 1 to 64.
int PatternTextSize(const std::vector<std::string>& lines);

// The identifier of an X BitMap file named name: the part before the first
// "." in lower case when there is a ".", else the whole name.
std::string XBitMapName(const std::string& name);
std::vector<std::string> XBitMapLines(const EditorState& e, int grid, const std::string& identifier);
// The side length declared by X BitMap lines, 0 when width and height
// differ or lie outside 1..64.
int XBitMapSize(const std::vector<std::string>& lines);
// Decodes the data of the lines into XBitMapRows 1..size (rows the data does
// not reach are empty); false, with nothing decoded, when an item is not a
// byte or there are more bytes than the rows take.
bool DecodeXBitMap(Program& p, const std::vector<std::string>& lines, int size);

std::vector<std::string> SpriteTextLines(const EditorState& e, int grid);

// Writes the grid in the format of the save action; for X BitMap the name
// then becomes its XBitMapName. False, with name and file untouched, when the
// file cannot be written.
bool WritePattern(Program& p, std::string& name, int grid, FileAction action);

// Loads (LoadMode::Load) or merges (LoadMode::Merge) the lines of a pattern file into the grid,
// changing the mesh size to the file's size when they differ. False, with
// everything unchanged, when the lines are not a pattern the editor takes.
bool LoadPattern(Program& p, int grid, LoadMode loadMode, const std::vector<std::string>& lines);
