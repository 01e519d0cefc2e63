/*
 * Collects the libraries' codecs, the font services and the end signals' check into one
 * HostServices record, adding background work when a worker is given.
 */
#include "hosts/desktop_services.h"

#include "platform/end_signals.h"
#include "platform/font_folders.h"
#include "platform/png_codec.h"
#include "platform/woff2_codec.h"
#include "platform/zip_archive.h"

HostServices DesktopServices(const std::string& referencePattern, WorkerThread* worker) {
  HostServices s;
  s.png = LibPngCodec();
  s.woff2 = EncodeWoff2;
  s.rescanFonts = RescanFontFolder;
  s.zip = ZipFiles;
  s.reference = InstalledReferenceFonts(referencePattern);
  s.endSignalled = EndSignalled;
  if (worker) ServeWorkInBackground(s, *worker);
  return s;
}
