// libFuzzer's entry into one target, chosen when the program is built
// (TESSERKA_FUZZ_TARGET): a broken invariant is reported and aborts, so the
// input is kept as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = TESSERKA_FUZZ_TARGET(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
