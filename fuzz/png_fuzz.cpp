// The PNG reader on any bytes: what decodes is a picture of 0/1 dots within
// the side limit, which encodes and decodes back to the same dots; it gives
// pattern lines exactly when it is square, 1 to 64 a side, and those lines
// load as the loader's own target checks.
#include <string>
#include <string_view>
#include <vector>

#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fuzz_targets.h"

std::string PngFuzz(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DotPicture picture;
  const bool decoded = DecodePngDots(bytes, kPngMaxSide, picture) == PngDecoding::Decoded;
  std::vector<std::string> lines;
  const std::string refusal = PngPatternLines(LibPngCodec(), bytes, lines);
  if (!decoded) return refusal.empty() || !lines.empty() ? "an undecodable file gave pattern lines" : "";
  const int w = picture.width, h = picture.height;
  if (w < 1 || h < 1 || w > kPngMaxSide || h > kPngMaxSide) return "a picture of " + std::to_string(w) + " x " + std::to_string(h);
  if (picture.dots.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return "the dots do not fill the picture";
  for (uint8_t dot : picture.dots)
    if (dot > 1) return "a dot is neither set nor clear";
  std::string again;
  DotPicture back;
  if (!EncodePngDots(picture, again) || DecodePngDots(again, kPngMaxSide, back) != PngDecoding::Decoded) return "the decoded picture does not encode back";
  if (back.width != w || back.height != h || back.dots != picture.dots) return "the encoded picture decodes differently";
  const bool square = w == h && w <= kRows;
  if (square != refusal.empty()) return "pattern lines given or refused against the picture's size: " + refusal;
  if (!square) return lines.empty() ? "" : "a refused picture gave lines";
  if (lines.size() != static_cast<size_t>(w)) return "the pattern lines are not the picture's rows";
  for (size_t r = 0; r < lines.size(); ++r)
    for (size_t c = 0; c < lines[r].size(); ++c)
      if ((lines[r][c] == '#') != (picture.dots[r * static_cast<size_t>(w) + c] != 0) || lines[r].size() != lines.size())
        return "pattern line " + std::to_string(r + 1) + " differs from the picture";
  const std::string text = JoinTextLines(lines);
  return LoaderFuzz(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
