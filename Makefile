# Thin wrapper over CMake. `make run` and `make test` install what is missing
# from Debian's packages, build and then run the editor or the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev unifont x11-apps \
  dpkg-dev desktop-file-utils man-db xvfb

PREFIX ?= /usr/local

# The browser build: Debian's emscripten, its JavaScript optimizer's acorn
# module, the font, and the browser and node for the end-to-end tests.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_PACKAGES := cmake make g++ unifont emscripten node-acorn chromium
# Debian's emscripten finds acorn only through NODE_PATH: the folder holding
# node-acorn's module (evaluated when used, after deps-web has installed it).
ACORN_MODULES = $(patsubst %/acorn,%,$(shell dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$$'))
WEB_ENV = NODE_PATH=$(ACORN_MODULES)
# Whether the end-to-end tests of the browser build can run here.
HAVE_WEB = $(shell command -v em++ >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null && echo yes)

.PHONY: all deps deps-web build run test bench clean install uninstall package web serve-web test-web

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

# node comes with Debian's nodejs or another node package; npm with it or
# with Debian's npm.
deps-web:
	@missing=""; for p in $(WEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	command -v node >/dev/null || missing="$$missing nodejs"; \
	command -v npm >/dev/null || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tesserka

# The tests include the browser build's, so their packages come first.
test: deps-web build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@if [ -n "$(HAVE_WEB)" ]; then $(MAKE) --no-print-directory test-web; \
	else echo "Browser tests skipped: emscripten, chromium or npm is not installed (make deps-web)"; fi

# The browser program in $(WEB_BUILD): index.html, tesserka.js, tesserka.wasm.
# The font table is made by fontgen built for this machine.
web: deps-web $(WEB_BUILD)/host/fontgen
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTESSERKA_WINDOW=OFF -DTESSERKA_TESTS=OFF -DTESSERKA_BENCH=OFF -DFONTGEN=$(abspath $(WEB_BUILD)/host/fontgen)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

$(WEB_BUILD)/host/fontgen: tools/fontgen.cpp
	@mkdir -p $(dir $@)
	$(CXX) -std=c++20 -O2 -Wall -Wextra -Wpedantic $< -o $@

serve-web: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

test-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && TESSERKA_WEB_DIR=$(abspath $(WEB_BUILD)) node --test

bench: build
	./$(BUILD)/tesserka_bench
	./bench/idle_window.sh $(BUILD)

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
	rm -rf $(BUILD) $(WEB_BUILD)
