# The two commands a newcomer needs: `make play` and `make test`. Each sets itself up.
# JOBS=N builds with N compilers at once (every core by default).
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR = build/$(PRESET)
# The build's own make runs below this one and would print every directory it enters: the
# progress lines are enough. (Passed on to it through MAKEFLAGS.)
MAKEFLAGS += --no-print-directory

.PHONY: play test deps screenshots configure build bench bench-render readme-performance clean sanitize-test fuzz ci web web-test bench-web apk apk-test

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the game itself, not the tests and benchmarks, so the window opens sooner.
play: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target wattle
	@scripts/play $(BUILD_DIR)/wattle

test: build
	@ctest --preset $(PRESET) -j $(JOBS) --timeout 600

# Every benchmark under bench/, then one table of measured against target values, also kept as
# $(BUILD_DIR)/bench/results.json.
bench: build
	@scripts/bench-table $(BUILD_DIR)

# The whole test suite again with the address and undefined-behaviour sanitizers; any report
# fails it.
sanitize-test:
	@$(MAKE) --no-print-directory test PRESET=sanitize

# Every fuzz target for FUZZ_SECONDS each (all at once), from the seed corpora under fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@fuzz/run $(FUZZ_SECONDS)

# The browser build in build/web (WebAssembly and WebGL 2): its libraries are built once into
# ~/.cache/wattle/web-deps (scripts/web-deps); it prints the download's sizes.
web:
	@scripts/build-web

# The chase of layout 12 stepped natively and as WebAssembly in Node, and their ratio
# (scripts/bench-web).
bench-web:
	@scripts/bench-web

# The browser build played in headless Chromium (phone and desktop); screenshots and figures in
# build/web-test/.
web-test: web
	@scripts/web-test

# The Android package, build/android/wattle.apk: the single-file form of the browser build in a
# full-screen WebView (scripts/build-apk; README: On Android).
apk:
	@scripts/build-apk

# The package checked as far as a machine without a phone can (scripts/apk-test): its signature,
# manifest and dex, and its page played from a file:// address in headless Chromium.
apk-test: apk
	@scripts/apk-test

# What the continuous integration runs (.ci/run).
ci: test sanitize-test fuzz

# Frames per second, draw calls and triangles of every level scene, windowed at 1280x720.
bench-render: build
	@scripts/install-deps --bench
	@bench/render/bench-render.sh $(BUILD_DIR)/wattle

# The README's Performance section, written from a fresh `make bench`, `make bench-render` and `make bench-web`
# (scripts/readme-performance; it leaves the README alone when any of them fails).
readme-performance: build
	@scripts/install-deps --bench
	@scripts/readme-performance --build $(BUILD_DIR)

clean:
	rm -rf build

# Soak: the autoplay bot through 100 levels on seeds 1, 5 and 9 under the sanitizers, with the
# first layouts at frame deltas from 1/144 to 0.25 s, then the 12 fixed layouts at seeds 2 and 3
# (scripts/soak N: N levels on one seed).
.PHONY: soak
soak: deps
	@scripts/soak
	@SOAK_SEEDS="2 3" scripts/soak 12

# The README's pictures (docs/screenshots/), taken by the game in a window under Xvfb.
screenshots: build
	@scripts/screenshots $(BUILD_DIR)
