/*
 * Carries patterns between files and lines of '#' and '-'. ReadPatternFile looks at a file's first
 * bytes and sends it to the text reader or, through PngPatternLines, to the PNG decoder;
 * PngPatternBytes goes the other way, from a grid to PNG bytes. Either half of the codec may be
 * unset, so it is tested before use.
 */
#include <string>
#include <vector>

#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files/text_file.h"

namespace {

// A PNG file takes far fewer bytes than this for any picture the editor
// loads; a larger one is refused before it is decoded.
constexpr size_t kMaxPngBytes = 16u << 20;

}  // namespace

std::string PngPatternLines(const PngCodec& codec, std::string_view bytes, std::vector<std::string>& lines) {
  lines.clear();
  if (!codec.decode) return "PNG files are not supported here";
  DotPicture picture;
  if (bytes.size() > kMaxPngBytes) return "is a damaged or unreadable PNG file";
  switch (codec.decode(bytes, kRows, picture)) {
    case PngDecoding::TooLarge: return "is a PNG picture larger than 64 x 64";
    case PngDecoding::Damaged: return "is a damaged or unreadable PNG file";
    case PngDecoding::Decoded: break;
  }
  if (picture.width != picture.height) return "is a PNG picture that is not square";
  const auto n = static_cast<size_t>(picture.width);
  for (size_t r = 0; r < n; ++r) {
    std::string line(n, '-');
    for (size_t c = 0; c < n; ++c)
      if (picture.dots[r * n + c] != 0) line[c] = '#';
    lines.push_back(std::move(line));
  }
  return "";
}

bool ReadPatternFile(Program& p, const std::string& name, std::vector<std::string>& lines, std::string& refusal) {
  refusal.clear();
  std::string bytes;
  if (!ReadFileBytes(name, 8, bytes)) return false;
  if (!HasPngSignature(bytes)) {
    // Up to kRows lines are read first; only when ReadsOnPastRow64 says so is the file read again
    // without a limit.
    if (!ReadTextFile(name, kRows, lines)) return false;
    return !ReadsOnPastRow64(lines) || ReadTextFile(name, SIZE_MAX, lines);
  }
  // One byte over the limit, so that a file too large shows as such in PngPatternLines instead of
  // passing as a whole one.
  if (!ReadFileBytes(name, kMaxPngBytes + 1, bytes)) return false;
  // A refused picture still returns true; false means the file could not be read.
  refusal = PngPatternLines(p.services.png, bytes, lines);
  return true;
}

bool PngPatternBytes(const PngCodec& codec, EditorState& e, int grid, std::string& bytes) {
  if (!codec.encode) return false;
  DotPicture picture;
  picture.width = picture.height = e.MeshSize;
  for (int r = 1; r <= e.MeshSize; ++r)
    for (int c = 1; c <= e.MeshSize; ++c) picture.dots.push_back(IsSetDot(GridCell(e, grid, r, c)) ? 1 : 0);
  return codec.encode(picture, bytes);
}
