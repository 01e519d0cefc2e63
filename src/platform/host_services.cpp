/*
 * Wraps the hooks of HostServices so that callers need not test for empty ones, and keeps the
 * small state between calls: the last title, a fallback clipboard, waiting drops and close
 * requests. Hosts push drops and close requests in; the program takes them out.
 */
#include "platform/host_services.h"

#include <utility>

void SetTitle(HostServices& s, const std::string& text) {
  if (text == s.titleShown) return;
  s.titleShown = text;
  if (s.title) s.title(text);
}

void SetClipboardText(HostServices& s, const std::string& text) {
  // Both hooks or neither: with only one of them, text set would go to one clipboard and be read
  // from another.
  if (s.setClipboard && s.getClipboard) {
    s.setClipboard(text);
  } else {
    s.clipboard = text;
  }
}

std::string ClipboardText(HostServices& s) {
  if (s.setClipboard && s.getClipboard) return s.getClipboard();
  return s.clipboard;
}

bool HasWoff2(const HostServices& s) { return static_cast<bool>(s.woff2); }

bool CompressWoff2(HostServices& s, const std::string& ttf, std::string& woff2) {
  // Cleared first, so no earlier bytes remain when there is no encoder.
  woff2.clear();
  return s.woff2 && s.woff2(ttf, woff2);
}

bool HasFontRescan(const HostServices& s) { return static_cast<bool>(s.rescanFonts); }

bool RescanFonts(HostServices& s, const std::string& folder) { return s.rescanFonts && s.rescanFonts(folder); }

bool HasWorker(const HostServices& s) { return s.startWork && s.takeWork; }

// Call only where HasWorker is true; calling an empty std::function throws.
int StartWork(HostServices& s, std::function<void()> work) { return s.startWork(std::move(work)); }

bool TakeWork(HostServices& s, int job, bool wait) { return s.takeWork(job, wait); }

void PushDrop(HostServices& s, DroppedFile drop) { s.drops.push_back(std::move(drop)); }

std::optional<DroppedFile> TakeDrop(HostServices& s) {
  if (s.drops.empty()) return std::nullopt;
  DroppedFile drop = std::move(s.drops.front());
  s.drops.pop_front();
  return drop;
}

void RequestClose(HostServices& s) { ++s.closeRequests; }

bool TakeCloseRequest(HostServices& s) {
  const bool asked = s.closeRequests != 0;
  // Several requests since the last look count as one.
  s.closeRequests = 0;
  return asked;
}

bool SignalledToEnd(const HostServices& s) { return s.endSignalled && s.endSignalled(); }
