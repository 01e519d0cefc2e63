#include "hosts/browser_canvas_ideographs.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "fonts/similar_index.h"

extern "C" {
// The number of the page's reference fonts once the index kept in the
// folder has been read from the browser's storage: -1 while it is read, -2
// when the page cannot draw ideographs.
int HostIdeographFontCount(const char* folder, int length);
// The name of the font at place k (nameSize bytes, room for the terminator)
// and its stamp (what it draws of a few characters): the name's length.
int HostIdeographFont(int k, char* name, int nameSize, int* stamp);
// Draws the ideographs first, first + step, ... (count of them) with the
// family at size x size dots, placed as the reference glyphs are, on the
// page's drawing workers: -1 while they are on their way (the block's next
// batches up to last are drawn meanwhile), -2 when the page cannot draw
// them, else how many the family draws, their codes in codes and their grey
// coverage (size x size bytes, 0 to 255) in coverage, in order.
int HostDrawIdeographs(const char* family, int length, int first, int count, int step, int last, int size,
                       uint32_t* codes, uint8_t* coverage);
}

namespace {

// Characters drawn a batch at a time; a block beyond the first plane is
// looked at through this many characters spread over it first and left out
// when the canvas draws none of them (most fonts have none of them).
constexpr int kBatch = 64, kProbes = 32;

// The families of the page, once the stored index is read (the fiber waits
// meanwhile); a family's stamp stands for its file's time, so that a stored
// index drawn by other fonts is built anew.
std::vector<IdeographFont> ListFonts(PageWorker& worker) {
  const std::string folder = SimilarCacheFolder();
  int count = -1;
  while ((count = HostIdeographFontCount(folder.data(), static_cast<int>(folder.size()))) == -1 && worker.inFiber)
    YieldPageWork(worker, true);
  std::vector<IdeographFont> fonts(static_cast<size_t>(std::max(count, 0)));
  for (size_t k = 0; k < fonts.size(); ++k) {
    char name[256];
    int stamp = 0;
    HostIdeographFont(static_cast<int>(k), name, sizeof name, &stamp);
    fonts[k] = {name, std::string("canvas:") + name, static_cast<int>(k), stamp};
  }
  return fonts;
}

bool RenderFont(PageWorker& worker, const IdeographFont& font, int size,
                const std::function<void(const RenderedIdeograph& glyph, float done)>& each) {
  double total = 0, passed = 0;
  for (const IdeographRange& r : kIdeographRanges) total += r.last - r.first + 1;
  std::vector<uint32_t> codes(kBatch);
  std::vector<uint8_t> coverage(static_cast<size_t>(kBatch * size * size));
  // The batch's characters the family draws (the fiber waits for the
  // workers meanwhile); -1 when the page cannot draw them.
  const auto draw = [&](char32_t first, int count, int step, char32_t last) {
    for (;;) {
      const int drawn = HostDrawIdeographs(font.name.data(), static_cast<int>(font.name.size()), static_cast<int>(first),
                                           count, step, static_cast<int>(last), size, codes.data(), coverage.data());
      if (drawn != -1) return drawn < 0 ? -1 : drawn;
      if (!worker.inFiber) return -1;
      YieldPageWork(worker, true);
    }
  };
  for (const IdeographRange& r : kIdeographRanges) {
    const int length = static_cast<int>(r.last - r.first + 1);
    const int probed = r.first > 0xFFFF ? draw(r.first, kProbes, length / kProbes, r.last) : 1;
    if (probed < 0) return false;
    if (probed == 0) {
      passed += length;
      continue;
    }
    for (int at = 0; at < length; at += kBatch) {
      const int count = std::min(kBatch, length - at);
      const int drawn = draw(r.first + static_cast<char32_t>(at), count, 1, r.last);
      if (drawn < 0) return false;
      for (int k = 0; k < drawn; ++k) {
        const uint8_t* dots = coverage.data() + static_cast<size_t>(k * size * size);
        each({codes[static_cast<size_t>(k)], 0, std::vector<uint8_t>(dots, dots + size * size)},
             static_cast<float>((passed + at + count) / total));
      }
      YieldPageWork(worker);
    }
    passed += length;
  }
  return true;
}

}  // namespace

IdeographFonts CanvasIdeographFonts(PageWorker& worker) {
  IdeographFonts fonts;
  fonts.list = [&worker] { return ListFonts(worker); };
  fonts.render = [&worker](const IdeographFont& font, int size,
                           const std::function<void(const RenderedIdeograph&, float)>& each) {
    return RenderFont(worker, font, size, each);
  };
  return fonts;
}
