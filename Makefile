# The two commands a newcomer needs: `make play` and `make test`. Each sets itself up.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR = build/$(PRESET)

.PHONY: play test deps configure build bench bench-render clean sanitize-test fuzz ci web web-test

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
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

# The browser build played in headless Chromium (phone and desktop); screenshots and figures in
# build/web-test/.
web-test: web
	@scripts/web-test

# What the continuous integration runs (.ci/run).
ci: test sanitize-test fuzz

# Frames per second, draw calls and triangles of every level scene, windowed at 1280x720.
bench-render: build
	@scripts/install-deps --bench
	@bench/render/bench-render.sh $(BUILD_DIR)/wattle

clean:
	rm -rf build

# Soak: the autoplay bot through 100 levels under the sanitizers (scripts/soak N for fewer).
.PHONY: soak
soak: deps
	@scripts/soak
