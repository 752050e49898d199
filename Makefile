# The two commands a newcomer needs: `make play` and `make test`. Each sets itself up.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR = build/$(PRESET)

.PHONY: play test deps configure build bench bench-render clean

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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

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
