# Thin wrapper over CMake. `make run` and `make test` install what is missing
# from Debian's packages, build and then run the editor or the tests; `make
# check` builds and runs the tests with the packages that are there.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# What building and running the editor needs (libwoff-dev and
# libfontconfig-dev for the fonts it writes and installs, libzip-dev for the
# converter's bundle; fontconfig,
# FreeType and one Japanese outline font for the reference glyphs).
PACKAGES := cmake make g++ pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev libgtest-dev libbenchmark-dev unifont \
  libwoff-dev libfontconfig-dev libfreetype-dev fonts-ipafont-gothic libzip-dev
# What the tests and benchmarks need besides: X11's bitmap tools, the package
# and desktop-entry checks (dpkg-dev, desktop-file-utils, man-db, lintian),
# the sanitizer and fuzzing builds (clang with its runtime libraries), the
# real window under test (a virtual X server, input by xdotool, its title
# read by xprop, the clipboard set by xclip, screenshots by ImageMagick's
# import), the font tools the converter's fonts are checked with (bdftopcf and
# fonttosfnt, fontTools to read them back, OpenType Sanitizer, fontconfig's
# fc-query and fc-list, Pango's pango-view), woff2_compress, Python for the
# include-graph check, stb's headers (the browser's PNG service, held against
# libpng's), the second font the reference glyphs are checked with, the font
# with ideographic variation sequences the similar-character search is
# checked with (its test is skipped without it), the
# programs that judge the characters' outputs (Anthy's anthy-dic-tool, SKK's
# skkdic-expr2, librsvg's rsvg-convert, unzip for the bundle), and the
# benchmark's peers and fonts (GNU Unifont's hex2otf, pcf2bdf and jiskan16
# from xfonts-base; bench/peer_fonts.sh). (FreeType
# and IPA Gothic, which the tests and the benchmark's kanji also use, come with
# PACKAGES.)
TEST_PACKAGES := x11-apps x11-utils dpkg-dev desktop-file-utils man-db lintian xvfb xauth xdotool xclip imagemagick clang libclang-rt-14-dev \
  xfonts-utils python3-fonttools python3 opentype-sanitizer fontconfig pango1.0-tools woff2 \
  libstb-dev fonts-ipafont-mincho fonts-ipamj-mincho anthy skktools librsvg2-bin unzip unifont-bin pcf2bdf xfonts-base

# Installs the missing ones of a list of Debian packages (through sudo when
# not root); a second argument names commands whose packages come too.
define apt_install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	$(2) \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

PREFIX ?= /usr/local

# The browser build: Debian's emscripten, its JavaScript optimizer's acorn
# module, the font, stb's PNG headers, and the browser and node for the
# end-to-end tests.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_PACKAGES := cmake make g++ unifont emscripten node-acorn chromium libstb-dev
# Debian's emscripten finds acorn only through NODE_PATH: the folder holding
# node-acorn's module (evaluated when used, after deps-web has installed it).
ACORN_MODULES = $(patsubst %/acorn,%,$(shell dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$$'))
# The Closure Compiler from npm (web/package.json), which emscripten finds
# through EM_CLOSURE_COMPILER.
CLOSURE_COMPILER = $(abspath web/node_modules/google-closure-compiler-linux/compiler)
WEB_ENV = NODE_PATH=$(ACORN_MODULES) EM_CLOSURE_COMPILER=$(CLOSURE_COMPILER)
# Whether the end-to-end tests of the browser build can run here.
HAVE_WEB = $(shell command -v em++ >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null && echo yes)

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

.PHONY: all deps deps-test deps-web configure build run test check bench clean install uninstall package web \
  web-build serve-web test-web web-tests asan-build test-asan fuzz-build fuzz soak test-window

all: build

deps:
	$(call apt_install,$(PACKAGES))

deps-test:
	$(call apt_install,$(TEST_PACKAGES))

# node comes with Debian's nodejs or another node package; npm with it or
# with Debian's npm.
deps-web:
	$(call apt_install,$(WEB_PACKAGES),command -v node >/dev/null || missing="$$missing nodejs"; command -v npm >/dev/null || missing="$$missing npm";)
	$(MAKE) --no-print-directory web/node_modules/.package-lock.json

# The browser build's npm packages, as web/package-lock.json names them.
web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund --loglevel=error

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

# The programs alone (the editor and the converter the README uses next):
# the tests, benchmarks and fuzz targets wait for make test.
RUN_TARGETS := tesserka tesserka-convert
run: deps
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./$(BUILD)/tesserka

# The tests include the browser build's, so their packages come first.
test: deps-test deps-web build
	$(MAKE) --no-print-directory check

# The whole suite with what is installed: nothing comes from apt-get. The
# browser tests run when their tools are there.
check: configure
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@if [ -n "$(HAVE_WEB)" ]; then $(MAKE) --no-print-directory web-tests; \
	else echo "Browser tests skipped: emscripten, chromium or npm is not installed (make deps-web)"; fi

# The browser program in $(WEB_BUILD): index.html, tesserka.js, tesserka.wasm,
# tesserka-glyphs-HASH.bin (the font's glyphs its screens do not draw) and
# tesserka-ideographs.js (the similar characters' drawing workers and kept index).
# The font table is made by fontgen built for this machine, the page's first
# frame by BUILD's headless runner.
web: deps-web
	$(MAKE) --no-print-directory web-build

web-build: $(WEB_BUILD)/host/fontgen web/node_modules/.package-lock.json
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target tesserka-headless
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTESSERKA_WINDOW=OFF -DTESSERKA_TESTS=OFF -DTESSERKA_BENCH=OFF -DFONTGEN=$(abspath $(WEB_BUILD)/host/fontgen) \
	  -DFIRST_FRAME_RUNNER=$(abspath $(BUILD)/tesserka-headless)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

$(WEB_BUILD)/host/fontgen: tools/fontgen.cpp
	@mkdir -p $(dir $@)
	$(CXX) -std=c++20 -O2 -Wall -Wextra -Wpedantic $< -o $@

serve-web: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

test-web: deps-web
	$(MAKE) --no-print-directory web-tests

# The browser tests on the browser build, with the tools that are there (the
# reference glyph's test compares with BUILD's headless program).
web-tests: web-build
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && TESSERKA_WEB_DIR=$(abspath $(WEB_BUILD)) TESSERKA_CONVERT=$(abspath $(BUILD)/tesserka-convert) TESSERKA_HEADLESS=$(abspath $(BUILD)/tesserka-headless) node --test

bench: deps-test build
	bench/bench_table.sh $(BUILD)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-build: deps deps-test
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
fuzz-build: deps deps-test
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
test-window: deps-test build
	tests/window/window_test.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes every file the last install wrote.
uninstall:
	@if [ -f $(BUILD)/install_manifest.txt ]; then \
	  xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt; \
	else echo "Nothing recorded as installed (no $(BUILD)/install_manifest.txt)"; fi

package: deps-test build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
