// The converter's work: one pattern file into another format, or many into
// a font (BDF, hex, TrueType, WOFF2, or a web font's CSS and specimen page);
// installing a TrueType font for the user and removing it. It reads,
// resamples and writes with the editor's own functions, on a Program of its
// own. Its command line is the converter program's (hosts/).
#pragma once
#include <string>
#include <vector>

#include "editor/program.h"
#include "files/file_kinds.h"

struct ConvertOptions {
  int size = 0;          // --size: 1..64, 0 keeps the size
  int thickness = 100;   // --thickness: 0..100
  std::string family;    // --name: the font's family; empty takes OUT's name
  bool install = false;  // --install: the font's TrueType into the user's font folder too
  bool uninstalling = false;  // --uninstall NAME: removes the installed font of that family
  std::string uninstall;
  std::string text;  // --text IN: the UTF-8 text to make readable without the font (OUT a text or a page)
  bool sameAsOnly = false;  // --same-as-only: with --text, only the characters with a same-as replaced
  std::vector<std::string> inputs;
  std::string output;
};

// Whether OUT names a folder of images ("gaiji-images", "gaiji-images/",
// any case)
// or a bundle's folder (ending in "/"), both of which the converter makes
// from a font's inputs.
bool IsImagesFolderName(const std::string& path);
bool IsBundleFolderName(const std::string& path);
// The extensions of OUT the converter writes ("... .bdf or .hex", from the
// table of formats): of the formats of that output, or of every output for
// ConverterOutput::None.
std::string ConverterExtensions(ConverterOutput output);
// The Private Use Area code point a file name starts with ("E001.pat",
// "uE001.xbm", "U+E001.png", "F0000.pat" in plane 15; folders before the
// name are ignored), 0 when it starts with none.
char32_t NamedCodePoint(const std::string& path);
// The operands (IN... OUT) into the options, and whether they and the
// options go together; "" when they do, else what is wrong. named: --name
// was given.
std::string TakeOperands(std::vector<std::string> names, bool named, ConvertOptions& options);
// Makes the program ready for conversions: blank grids, the X BitMap
// reader's table, mesh 16 and the default thickness.
void PrepareConverter(Program& p);
// Carries out the conversion; false with a message naming the file and the
// reason, in which case nothing has been written. What it did that the user
// needs to know (an installed font's file and family) goes to report; what
// it let pass in a font it read (the reader's warnings, "FILE: line N:
// what"), when warnings is given, to warnings.
bool Convert(Program& p, const ConvertOptions& options, std::string& error, std::string& report,
             std::vector<std::string>* warnings = nullptr);
