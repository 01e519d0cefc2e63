// The font as the document: opening a BDF or hex font, the rows a pick puts
// into a grid, saving grid 1 into the font as the picked character, deleting
// one. A save splices the glyph's block into the file's bytes, so everything
// else in the file (a foreign font's properties and comments, its other
// glyphs as they were written) stays byte for byte. The functions take the
// records they work on (the open font, grid 1 and the mesh size, the host's
// services, the exports' record); app/font_session puts the program's
// together and draws.
//
// The reasons these functions give read after the file's name, as the file
// dialog's red line shows them: " cannot be written!", ": line 12: ...".
#pragma once
#include <array>
#include <string>
#include <vector>

#include "editor/program.h"
#include "files/file_kinds.h"
#include "files/file_stamp.h"

// Reads the font into the record, without touching the program. A ".bdf"
// name that does not exist is a new, empty font whose size follows the mesh
// (meshSize now) until its first save. False with the reason.
bool ReadFontFile(const std::string& path, int meshSize, OpenFont& font, std::string& error);
// Whether another program has changed the open font's file since it was
// read or last written here (its stamp): Changed also for a new font's
// name where a file has appeared, Removed for a file gone meanwhile.
FileChange FontFileChange(const OpenFont& font);
// Reads the open font's file again into the record, keeping its pick and
// its opening (grid 1 is not touched): what a save then writes goes into
// the file as another program left it. False with the reason and the record
// as it was.
bool ReloadFontFile(OpenFont& font, int meshSize, std::string& error);
// The path names the file of the open font (or, for a new font, its name).
bool IsOpenFontFile(const OpenFont& font, const std::string& path);
// The glyph of code in the open font, or nullptr for a free code point.
const PatternGlyph* GlyphOf(const OpenFont& font, char32_t code);
// Grid 1 as the pattern store holds it: 64 rows of 64 cell symbols, of which
// the first meshSize rows and columns are the picture.
using GridRows = std::array<std::string, kRows>;

// The side of the font's glyphs: its size, or the mesh size for a new font.
int FontSquare(const OpenFont& font, int meshSize);
// The rows of code's glyph, blank at the font's side for a free code point.
std::vector<std::string> CharacterRows(const OpenFont& font, int meshSize, char32_t code);
// The grid at meshSize differs from the picked character's glyph as saved
// (or the mesh from the font's size); false when nothing is picked.
bool CharacterChanged(const OpenFont& font, const GridRows& grid, int meshSize);
// Writes the grid at meshSize into the font as the picked code point (by
// temporary file and rename; the glyph's block is read back, the rest of the
// file is the bytes already read), then the exports: the TrueType, WOFF2,
// CSS, dictionary and catalog files beside it with the same stem that exist, and the TrueType
// installed for the user (tesserka-convert --install) when there is one.
// False with the reason and no file changed. Where the host has a worker the
// exports are made there after the save returns, a newer save of the font
// superseding them, and a failure is kept among the exports' failures;
// elsewhere they are made before it returns and one that cannot be written
// is told with ": saved, but ...". The glyph keeps its advance, name and
// SWIDTH; note, when given, receives what the message line tells of a glyph
// its dots have widened ("U+0041 is now 12 dots wide"), else "".
bool SaveCharacter(OpenFont& font, const GridRows& grid, int meshSize, HostServices& services, FontExports& exports,
                   std::string& error, std::string* note = nullptr);
// Removes code's glyph from the font file, then makes the exports as a save
// does; false with the reason and no file changed.
bool DeleteCharacter(OpenFont& font, char32_t code, HostServices& services, FontExports& exports,
                     std::string& error);
// The font's file name without its folder, as the page and the message line
// name it.
std::string FontFileName(const OpenFont& font);
