# Thin wrapper over CMake. `make run` and `make test` install what is missing
# from Debian's packages, build and then run the editor or the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev unifont x11-apps \
  dpkg-dev desktop-file-utils man-db
# The sanitizer and fuzzing builds (clang with its runtime libraries) and the
# real window under test (a virtual X server, input by xdotool, screenshots
# by ImageMagick's import).
PACKAGES += clang libclang-rt-14-dev xvfb xauth xdotool imagemagick

PREFIX ?= /usr/local

# Second and third build folders: the sanitizers, and libFuzzer's programs.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SANITIZER_CXX ?= clang++
FUZZ_SECONDS ?= 60
SOAK_STEPS ?= 1000000
SOAK_SEED ?= 1996
# Halt at the first report, with a stack.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps build run test bench clean install uninstall package \
  asan-build test-asan fuzz-build fuzz soak test-window

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tesserka

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	bench/bench_table.sh $(BUILD)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_CXX_COMPILER=$(SANITIZER_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSERKA_SANITIZE=ON -DTESSERKA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The long random session under the sanitizers.
soak: asan-build
	$(SANITIZER_ENV) TESSERKA_SOAK_STEPS=$(SOAK_STEPS) TESSERKA_SOAK_SEED=$(SOAK_SEED) \
	  ./$(ASAN_BUILD)/tesserka_tests --gtest_filter='HardeningSoak.*'

# libFuzzer on each target for FUZZ_SECONDS, starting from the seed corpus;
# what it finds goes to $(FUZZ_BUILD)/found/<target>/ (copy an input that
# broke something into fuzz/regressions/<target>/ once it is fixed).
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSERKA_FUZZ=ON -DTESSERKA_TESTS=OFF -DTESSERKA_BENCH=OFF -DTESSERKA_WINDOW=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@set -e; for dir in fuzz/corpus/*/; do t=$$(basename $$dir); \
	  [ -x $(FUZZ_BUILD)/$${t}_fuzz ] || continue; \
	  mkdir -p $(FUZZ_BUILD)/found/$$t $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $$t: $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) ./$(FUZZ_BUILD)/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/found/$$t/ $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t \
	    2>&1 | grep -E '^(stat::|==|SUMMARY|invariant)|ERROR|Test unit written' || true; \
	  if [ -n "$$(ls -A $(FUZZ_BUILD)/found/$$t)" ]; then echo "$$t: failing inputs in $(FUZZ_BUILD)/found/$$t"; exit 1; fi; \
	done

# The real window under a virtual X server, driven by xdotool.
test-window: build
	tests/window/window_test.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes every file the last install wrote.
uninstall:
	@if [ -f $(BUILD)/install_manifest.txt ]; then \
	  xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt; \
	else echo "Nothing recorded as installed (no $(BUILD)/install_manifest.txt)"; fi

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
