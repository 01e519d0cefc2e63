# Thin wrapper over CMake. `make run` and `make test` install what is missing
# from Debian's packages, build and then run the editor or the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev unifont x11-apps \
  dpkg-dev desktop-file-utils man-db xvfb

PREFIX ?= /usr/local

.PHONY: all deps build run test bench clean install uninstall package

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
	rm -rf $(BUILD)
