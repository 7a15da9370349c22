# The two everyday commands: `make run` opens the editor, `make test` runs every test.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: run test build setup configure bench sanitize clean

setup:
	@./scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET)

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the editor itself: the test programs and benchmarks are for `make test`.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target oryn
	@$(BUILD_DIR)/src/oryn

test: build
	@./scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

# Every benchmark in up to $(JOBS) worker processes (see bench/BenchRunner.h).
bench: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target oryn_bench
	@$(BUILD_DIR)/bench/oryn_bench --jobs $(JOBS)

# AddressSanitizer + UBSan (Debug) build of the platform and core test programs,
# then both programs; run it before each submission.
sanitize: setup
	@cmake --preset sanitize
	@cmake --build --preset sanitize -j $(JOBS)
	@./scripts/run-sanitized-tests.sh build/sanitize

clean:
	@rm -rf build
