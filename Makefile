# A thin wrapper over CMake: `make run` builds the calculator alone and starts it, `make test`
# builds everything and runs every test, `make bench` builds and runs the benchmarks (in their own
# build folder, BENCH_DIR; arguments for the benchmark program in BENCH_ARGS). Extra CMake settings
# go in CMAKE_FLAGS, another build folder in BUILD_DIR. tools/build.sh installs what they need.
# `make web` builds the web page into $(WEB_DIR)/site with emscripten, `make web-test` tests it
# in headless Chromium against the program (both need emscripten, node and npm).
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
WEB_DIR ?= build-web
# Repetitions in shuffled order, and each case's median: steadier figures on a machine shared
# with other work.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
              --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build program run test bench web web-test clean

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

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WEB_DIR) $(RELEASE_DIR)

# `make release`: the portable static executable and its tarball, in RELEASE_DIR.
RELEASE_DIR ?= build-release
.PHONY: release
release:
	cmake -S . -B $(RELEASE_DIR) -DSTEAMHP_STATIC_RELEASE=ON -DCMAKE_BUILD_TYPE=Release \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) --target release_tarball -j $(JOBS)
