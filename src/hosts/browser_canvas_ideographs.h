// The browser page's ideographs for the similar-character index: its
// reference fonts' CSS families, each drawn by the page's canvas at the
// index's size over the ideograph blocks, a character left out where the
// canvas has no font for it (its box for a code point no font has). Drawn
// on the page's worker, which takes the program back between batches.
#pragma once
#include "hosts/browser_page_worker.h"
#include "platform/ideograph_fonts.h"

IdeographFonts CanvasIdeographFonts(PageWorker& worker);
