// The browser page's ideographs for the similar-character index: its
// reference fonts' CSS families, each drawn by the canvas at the index's size
// over the ideograph blocks, a character left out where the canvas has no
// font for it (its box for a code point no font has). Drawn by the page's
// drawing workers while the index is built on the page's worker, which gives
// the program back while it waits for them; the index's cache folder is kept
// in the browser's storage.
#pragma once
#include "hosts/browser_page_worker.h"
#include "platform/ideograph_fonts.h"

IdeographFonts CanvasIdeographFonts(PageWorker& worker);
