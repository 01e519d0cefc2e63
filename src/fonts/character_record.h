// A character's record as the page types it and the BDF keeps it: the
// readings' entry text, the "same as" text and what makes one good.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pattern_font.h"

// The readings typed in one entry: separated by blanks (" ", the full-width
// blank U+3000) or "、"; empty pieces dropped.
std::vector<std::string> ReadingsOfEntry(std::string_view entry);
// The readings as their entry shows them: one blank between two.
std::string ReadingsEntry(const std::vector<std::string>& readings);
// "Same as" text as the file writes it ("U+546D", "U+9089 U+E0103"), from
// code points written "U+546D", "546D" or the characters themselves,
// separated by blanks or not; "" stays "" (nothing recorded). Nothing, with
// the reason in why, for text that is not one standard character or an
// ideographic variation sequence: a code that is no code point, a Private
// Use Area code, a noncharacter, more than a character and its variation
// selector (U+FE00..U+FE0F, U+E0100..U+E01EF).
std::optional<std::string> SameAsText(std::string_view text, std::string& why);
// The record as a save writes it (and reading it back gives it again): the
// readings and the description without blanks at their ends or line ends
// inside, empty readings dropped, "same as" as SameAsText makes it; nothing,
// with the reason, for a bad "same as".
std::optional<CharacterRecord> RecordToSave(const CharacterRecord& record, std::string& why);
// The record's COMMENT lines as a glyph's block holds them after its BBX
// ("COMMENT reading がいじ" for each reading, "COMMENT about 口+世",
// "COMMENT same-as U+546D"), each ending in LF; "" for an empty record. A
// line end inside a value is written as a blank.
std::string RecordComments(const CharacterRecord& record);
// Reads one COMMENT line's text after "COMMENT" into the record when it is
// one of the record's keywords; false (the record untouched) for any other
// comment.
bool ReadRecordComment(std::string_view comment, CharacterRecord& record);
