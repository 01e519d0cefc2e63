/*
 * Turns a character's record between typed text, its kept form and the COMMENT lines of a file.
 * ReadingsOfEntry splits typed readings, RecordToSave cleans the whole record, RecordComments
 * writes it out, and ReadRecordComment takes it back one comment at a time, adding to the record
 * it is given. The "same as" text passes through SameAsCodes, which finds the code points, and
 * SameAsText, which judges them; a nullopt from either comes with its reason in why.
 */
#include "fonts/character_record.h"

#include "editor/code_points.h"
#include "platform/display.h"

namespace {

constexpr std::string_view kReading = "reading", kAbout = "about", kSameAs = "same-as";
constexpr std::string_view kSeparators[] = {" ", "\t", "\xE3\x80\x80" /* U+3000 */, "\xE3\x80\x81" /* 、 */};

// The length of the separator at text's start, 0 for none.
size_t SeparatorAt(std::string_view text) {
  // Compares bytes: the two wide separators take three bytes each in UTF-8, so callers must skip
  // the length returned, not one byte.
  for (std::string_view s : kSeparators)
    if (text.substr(0, s.size()) == s) return s.size();
  return 0;
}

constexpr bool IsVariationSelector(char32_t code) {
  return InRange(code, {0xFE00, 0xFE0F}) || InRange(code, {0xE0100, 0xE01EF});
}

// The code points of same-as text: "U+XXXX" or bare hexadecimal words, or
// characters; nothing with the reason for a word that is neither.
std::optional<std::vector<char32_t>> SameAsCodes(std::string_view text, std::string& why) {
  std::vector<char32_t> codes;
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t blank = SeparatorAt(text.substr(i))) {
      i += blank;
      continue;
    }
    size_t end = i;
    while (end < text.size() && SeparatorAt(text.substr(end)) == 0) ++end;
    std::string_view word = text.substr(i, end - i);
    const bool prefixed = word.size() > 2 && (word[0] == 'U' || word[0] == 'u') && word[1] == '+';
    const std::optional<char32_t> hex = HexCodeValue(prefixed ? word.substr(2) : word);
    // After "U+" a word must be a code point or the text fails; without it, only a hexadecimal
    // word of four or more bytes is read as a code, so "546D" is one code but "abc" is three
    // characters.
    if (prefixed || (hex && word.size() >= 4)) {
      if (!hex || !IsScalarValue(*hex)) {
        // Appended, not "..." + word: GCC 12 warns falsely (-Wrestrict) on
        // putting a literal before a string.
        why = '"';
        why.append(word).append("\" is not a code point");
        return std::nullopt;
      }
      codes.push_back(*hex);
    } else {
      for (size_t k = 0; k < word.size();) codes.push_back(DecodeUtf8(word, k));
    }
    i = end;
  }
  return codes;
}

void ValueLine(std::string& out, std::string_view keyword, std::string_view value) {
  if (value.empty()) return;
  out += "COMMENT ";
  out += keyword;
  out += ' ';
  for (char c : value) out += c == '\n' || c == '\r' ? ' ' : c;
  out += '\n';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> ReadingsOfEntry(std::string_view entry) {
  std::vector<std::string> readings;
  std::string piece;
  for (size_t i = 0; i <= entry.size();) {
    // One round past the end acts as a separator of length 1, so the last piece is stored without
    // a step of its own after the loop.
    const size_t blank = i < entry.size() ? SeparatorAt(entry.substr(i)) : 1;
    if (blank == 0) {
      piece += entry[i++];
      continue;
    }
    if (!piece.empty()) readings.push_back(piece);
    piece.clear();
    i += blank;
  }
  return readings;
}

std::string ReadingsEntry(const std::vector<std::string>& readings) {
  std::string entry;
  for (const std::string& r : readings) entry += (entry.empty() ? "" : " ") + r;
  return entry;
}

std::optional<std::string> SameAsText(std::string_view text, std::string& why) {
  const std::optional<std::vector<char32_t>> codes = SameAsCodes(text, why);
  if (!codes) return std::nullopt;
  // Empty or all-separator text is valid and means nothing is recorded.
  if (codes->empty()) return std::string();
  const char32_t base = codes->front();
  // The comma operator sets why first and then hands nullopt to the return.
  if (IsPrivateUse(base))
    return why = CodePointName(base) + " is in a Private Use Area, not a standard character", std::nullopt;
  if (IsNoncharacter(base)) return why = CodePointName(base) + " is a noncharacter", std::nullopt;
  if (IsVariationSelector(base))
    return why = CodePointName(base) + " is a variation selector, which follows a character", std::nullopt;
  // Runs after the checks on the first code, so a text with several problems is told of that one
  // first; "U+9089 U+E0103" passes here and two plain characters do not.
  if (codes->size() > 2 || (codes->size() == 2 && !IsVariationSelector((*codes)[1])))
    return why = "one character, or one and its variation selector (U+9089 U+E0103)", std::nullopt;
  std::string out = CodePointName(base);
  if (codes->size() == 2) out.append(" ").append(CodePointName((*codes)[1]));
  return out;
}

std::optional<CharacterRecord> RecordToSave(const CharacterRecord& record, std::string& why) {
  const auto plain = [](std::string_view value) {
    std::string out(Trimmed(value));
    for (char& c : out)
      if (c == '\n' || c == '\r') c = ' ';
    // Trimmed does not cut line ends, so an LF at the end of a value goes only once it has become
    // a blank; hence the second trim.
    return std::string(Trimmed(out));
  };
  CharacterRecord saved;
  for (const std::string& reading : record.readings)
    if (std::string r = plain(reading); !r.empty()) saved.readings.push_back(std::move(r));
  saved.about = plain(record.about);
  const std::optional<std::string> sameAs = SameAsText(record.sameAs, why);
  if (!sameAs) return std::nullopt;
  saved.sameAs = *sameAs;
  return saved;
}

std::string RecordComments(const CharacterRecord& record) {
  std::string out;
  for (const std::string& reading : record.readings) ValueLine(out, kReading, reading);
  ValueLine(out, kAbout, record.about);
  ValueLine(out, kSameAs, record.sameAs);
  return out;
}

bool ReadRecordComment(std::string_view comment, CharacterRecord& record) {
  comment = Trimmed(comment);
  const size_t end = comment.find_first_of(" \t");
  const std::string_view keyword = comment.substr(0, end);
  const std::string_view value = end == std::string_view::npos ? "" : Trimmed(comment.substr(end));
  // A keyword without a value is not taken, matching ValueLine, which writes no line for an empty
  // value.
  if (value.empty()) return false;
  if (keyword == kReading) {
    record.readings.emplace_back(value);
  } else if (keyword == kAbout) {
    // A second line continues the description.
    if (!record.about.empty()) record.about += ' ';
    record.about.append(value);
  } else if (keyword == kSameAs) {
    // Reading and about lines add up, but a later same-as line replaces the earlier one.
    record.sameAs = value;
  } else {
    return false;
  }
  return true;
}
