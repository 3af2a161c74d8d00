# SPDX-License-Identifier: MIT
# A thin wrapper over CMake: `make run` builds the calculator alone and starts it, `make test`
# builds everything and runs every test, `make bench` builds and runs the benchmarks (in their own
# build folder, BENCH_DIR; arguments for the benchmark program in BENCH_ARGS). Extra CMake settings
# go in CMAKE_FLAGS, another build folder in BUILD_DIR. tools/build.sh installs what they need.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
# Repetitions in shuffled order, and each case's median: steadier figures on a machine shared
# with other work.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
              --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build program run test bench clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone. A new build folder made for it leaves the tests out, so that GoogleTest is
# not needed; one that has them keeps them.
program:
	cmake -S . -B $(BUILD_DIR) $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF) \
	  $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target steamhp

run: program
	$(BUILD_DIR)/bin/steamhp

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BENCH_DIR) -DSTEAMHP_BUILD_BENCH=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bin/valio_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WEB_DIR) $(RELEASE_DIR) $(WINDOWS_DIR)

# `make release`: the portable static executable and its tarball, in RELEASE_DIR. As for
# `program`, a new folder leaves the tests out and one configured with them keeps them; all is
# built in parallel before it is packed.
RELEASE_DIR ?= build-release
.PHONY: release
release:
	cmake -S . -B $(RELEASE_DIR) -DSTEAMHP_STATIC_RELEASE=ON -DCMAKE_BUILD_TYPE=Release \
	  $(if $(wildcard $(RELEASE_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF) $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cmake --build $(RELEASE_DIR) --target release_tarball

# Windows: `make windows` cross-builds steamhp.exe with MinGW-w64 (in WINDOWS_DIR), `make
# windows-test` builds the tests too and runs them under Wine, `make windows-package` makes the
# zip. tools/deps.sh lists the Debian packages they need (STEAMHP_WINDOWS_PACKAGES, on top of
# the build and test lists).
WINDOWS_DIR ?= build-windows
WINDOWS_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
WINE_ENV = env WINEPREFIX=$(abspath $(WINDOWS_DIR))/wineprefix WINEDEBUG=-all

.PHONY: windows windows-test windows-package

windows:
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target steamhp

# Wine's server and its services are started first: started by a test, they would keep ctest's
# output pipe open.
windows-test:
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS) -DBUILD_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	mkdir -p $(WINDOWS_DIR)/wineprefix
	$(WINE_ENV) wineserver -p60 </dev/null >/dev/null 2>&1
	$(WINE_ENV) wine cmd /c exit </dev/null >/dev/null 2>&1
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

windows-package:
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cd $(WINDOWS_DIR) && cpack

# The web page: `make web` builds it with emscripten into WEB_DIR/site, `make web-test` tests it
# in headless Chromium against the program. They need emscripten, nodejs and npm (and chromium).
WEB_DIR ?= build-web

.PHONY: web web-test

# The terminal component and the test's browser driver, as web/package-lock.json pins them.
web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund

# Debian's emscripten finds its JavaScript tools through NODE_PATH.
web: web/node_modules/.package-lock.json
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) $(CMAKE_FLAGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)

web-test: web program
	STEAMHP_SITE=$(WEB_DIR)/site STEAMHP_NATIVE=$(BUILD_DIR)/bin/steamhp \
	  STEAMHP_ARTIFACTS=$(WEB_DIR)/artifacts node --test --test-reporter=spec web/test/browser.test.mjs

# `make deb`: the Debian packages steamhp, libvalio1 and libvalio-dev, built by debhelper from
# debian/ in a copy of the tree in DEB_DIR, where the .deb files land. DEB_BUILD_OPTIONS=nocheck
# skips the test suite.
DEB_DIR ?= build-deb
.PHONY: deb
deb:
	rm -rf $(DEB_DIR)/steamhp-src $(DEB_DIR)/*.deb $(DEB_DIR)/*.changes $(DEB_DIR)/*.buildinfo
	mkdir -p $(DEB_DIR)/steamhp-src
	tar --exclude=./.git --exclude='./build*' --exclude=./web/node_modules -cf - . | \
	  tar -C $(DEB_DIR)/steamhp-src -xf -
	cd $(DEB_DIR)/steamhp-src && dpkg-buildpackage -us -uc -b -j$(JOBS)
