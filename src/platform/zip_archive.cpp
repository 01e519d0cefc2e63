/*
 * Builds a zip archive in memory through libzip. ZipFiles opens an archive over an empty source,
 * adds one source for each file and closes the archive, which does the actual writing. TakeBytes
 * then reads the finished bytes back, so it must follow the close.
 */
#include "platform/zip_archive.h"

#include <zip.h>

namespace {

std::string ReasonOf(zip_error_t* error) {
  const std::string reason = zip_error_strerror(error);
  // Comes after the copy into reason, because it frees the text.
  zip_error_fini(error);
  return reason;
}

// The archive's bytes out of the source it was written to.
bool TakeBytes(zip_source_t* source, std::string& zip, std::string& why) {
  if (zip_source_open(source) < 0) return why = zip_error_strerror(zip_source_error(source)), false;
  zip.clear();
  char buffer[65536];
  for (zip_int64_t n; (n = zip_source_read(source, buffer, sizeof buffer)) > 0;) zip.append(buffer, static_cast<size_t>(n));
  zip_source_close(source);
  return true;
}

}  // namespace

bool ZipFiles(const std::vector<std::pair<std::string, std::string>>& files, std::string& zip, std::string& why) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (source == nullptr) return why = ReasonOf(&error), false;
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    return why = ReasonOf(&error), false;
  }
  zip_error_fini(&error);
  // The source outlives the archive's close, which writes into it.
  zip_source_keep(source);
  for (const auto& [name, bytes] : files) {
    // The last 0 leaves the bytes owned by files, so they must stay alive until zip_close has read
    // them.
    zip_source_t* file = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (file == nullptr || zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8) < 0) {
      why = zip_strerror(archive);
      // A failed add leaves this source to the caller; after a successful one the archive owns it.
      zip_source_free(file);
      zip_discard(archive);
      zip_source_free(source);
      return false;
    }
  }
  if (zip_close(archive) < 0) {
    why = zip_strerror(archive);
    // A failed close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    zip_source_free(source);
    return false;
  }
  const bool taken = TakeBytes(source, zip, why);
  zip_source_free(source);
  return taken;
}
