// The table of file formats: every kind of file the editor and the converter
// know, once, with its extensions, who reads and writes it, what the file
// dialog offers for it and what the converter makes of it; and the look-ups
// by name that the loader, the dialog, the drops and the converter use.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "editor/program.h"
#include "files/dialog_buttons.h"
#include "files/pattern_files.h"

// One name per row of kFileFormats, in the same order.
enum class FileFormat {
  PatternText, XBitMap, Sprite, Png, TrueType, Woff2, Css, Html, Bdf, Hex,
  MozcDictionary, SkkDictionary, AnthyDictionary, Catalog, Images, Bundle
};

// What the converter writes for an OUT of the format: a single pattern from
// one IN, or a font from all of them.
enum class ConverterOutput { None, Pattern, Font };

// Grid's pattern as the bytes of a file of the format; name is the file's
// (an X BitMap's identifier comes from it). False when it cannot be made.
using PatternWriter = bool (*)(Program& p, int grid, const std::string& name, std::string& bytes);

struct FormatRow {
  FileFormat format;
  std::string_view name;                       // as the README's table and the usage name it
  std::array<std::string_view, 2> extensions;  // lower case ("" for none); the first names a file written beside OUT
                                               // ("-images": a folder's name ends so)
  bool loaded;         // Load and Merge read it into a grid, known by its content (and so does the converter)
  bool opened;         // a name of it opens as the font document; the converter reads it as a font IN
  FileAction save;     // the dialog's save that writes it, Cancel for none
  bool savedByName;    // that save writes it only for a name with its extension, else the save's own format
  DialogButton saveButton;  // the save's button, on the save's own row (empty label elsewhere)
  PatternWriter write;      // a pattern format's writer; fonts are made in fonts/font_formats.cpp
  ConverterOutput output;   // what the converter makes of an OUT of it
  std::array<FileFormat, 3> beside;  // a font output's other files, at OUT's stem: the first `besides`
  int besides;
  int glyphSize;          // the only glyph size a font of it takes, 0 for any
  std::string_view help;  // the converter's usage after the extensions: ".xbm X BitMap"
};

// To add a format: a name in FileFormat and a row below in the same order;
// for a pattern, its writer in files/ (and its reader in the loader when
// Load reads it); for a font, its reader or maker in fonts/font_formats.cpp.
// Then a row in the README's table of formats and the manual pages; the
// FormatTable tests fail until the converter's usage, the README and
// tesserka-convert(1) agree with this table.
std::span<const FormatRow> FileFormats();
const FormatRow& FormatOf(FileFormat format);
// The row of the name's extension (the longest of the table's that the name
// without its folders ends with, any case: "a.mozc.txt" is Mozc's, "a.txt"
// pattern text), nullptr for a name of no known format.
const FormatRow* FormatOfName(const std::string& path);
// Whether the name has one of the format's extensions.
bool HasExtensionOf(const std::string& path, FileFormat format);
// The format the dialog's save action writes a file of that name in;
// nullptr for an action that saves nothing.
const FormatRow* SavedFormat(FileAction action, const std::string& name);
// "a, b or c" of the texts.
std::string ListText(std::span<const std::string> items);
// The names of the formats Load reads: "pattern text, X BitMap or PNG".
std::string LoadedFormatNames();

// A name the editor opens as a font (a format of the table opened as the
// font document: ".bdf" or ".hex", any case).
bool IsFontFileName(const std::string& path);
// A name of a GNU Unifont hex font: ".hex", any case.
bool IsHexFontName(const std::string& path);
