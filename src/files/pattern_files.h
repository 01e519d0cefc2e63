// The pattern file formats: the '#'/'-' pattern text, X BitMap and the
// sprite.sty picture, their writer, and the loader that reads the first two
// back into a grid.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/program.h"

// What the file dialog was asked to do: the three saves, the two reads and
// Cancel.
enum class FileAction { SavePattern, SaveXBitMap, SaveSprite, LoadPattern, MergePattern, Cancel };
// How a read file reaches the grid: replacing it, or superimposed on it.
enum class LoadMode { Load, Merge };

// Pattern text: the first MeshSize symbols of rows 1..MeshSize.
std::vector<std::string> PatternTextLines(const EditorState& e, int grid);
// The side length of a pattern text, 0 when the lines are not one: line 1
// must be as long as there are lines among the first 64, 1 to 64 (lines
// after the 64th are not read).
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

// Whether a cell symbol of the grid is a set dot in a bitmap format (X
// BitMap, PNG, fonts): anything but "-", "." and " ".
bool IsSetDot(char symbol);
// The 16 four-cell rows the X BitMap reader turns nibbles into.
void FillNibblePatterns(EditorState& e);

// PNG patterns (Save Pattern writes PNG for a name of the PNG format,
// files/file_kinds.h).
// The pattern text of a PNG file's dots ("#" set): a square picture of side
// 1..64. Otherwise no lines and the reason it is refused.
std::string PngPatternLines(const PngCodec& codec, std::string_view bytes, std::vector<std::string>& lines);
// The grid's MeshSize x MeshSize dots as a PNG file; false when the machine
// has no PNG service or the encoding fails.
bool PngPatternBytes(const PngCodec& codec, EditorState& e, int grid, std::string& bytes);
// Reads a file for the loader: a PNG file (known by its signature) gives the
// pattern text of its dots, any other file its first 64 text lines. False
// when the file cannot be read. A PNG the loader cannot take gives no lines,
// which the loader refuses, and refusal says why.
bool ReadPatternFile(Program& p, const std::string& name, std::vector<std::string>& lines, std::string& refusal);
// Reads a file to load or merge, with the file dialog's checks: "" with its
// lines, or the message the dialog shows for it (" cannot be read!",
// " is not existing!", " is not a pattern!"), nothing changed.
std::string ReadLoadableFile(Program& p, const std::string& name, std::vector<std::string>& lines);

// Writes the grid in the format of the save action (Save Pattern of a name
// ending in ".png" writes PNG: SavedFormat); for X BitMap the name then becomes its
// XBitMapName. False, with name and file untouched, when the
// file cannot be written.
bool WritePattern(Program& p, std::string& name, int grid, FileAction action);

// The size of the pattern the lines hold (pattern text, or X BitMap when line
// 1 holds "#define"), with its rows decoded into ScratchRows 1..size; 0, with
// nothing changed, when the lines are not a pattern the editor takes.
int DecodePattern(Program& p, const std::vector<std::string>& lines);
// Whether the lines are an X BitMap file: its first line holds "#define".
bool IsXBitMap(const std::vector<std::string>& lines);
// A pattern text ends at its 64th line, an X BitMap is read to its end: true
// when the lines, read to the 64th, are an X BitMap that may go on.
bool ReadsOnPastRow64(const std::vector<std::string>& lines);
// Puts ScratchRows 1..MeshSize into the grid: a load replaces each row, a
// merge sets the cells the rows set.
void ApplyRows(EditorState& e, int grid, LoadMode loadMode);

// Loads (LoadMode::Load) or merges (LoadMode::Merge) the lines of a pattern file into the grid,
// changing the mesh size to the file's size when they differ. False, with
// everything unchanged, when the lines are not a pattern the editor takes.
bool LoadPattern(Program& p, int grid, LoadMode loadMode, const std::vector<std::string>& lines);
