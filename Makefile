# The two everyday commands: `make run` opens the editor, `make test` runs every test.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
# Compiles at once: JOBS when given; otherwise the cores, but no more than the free
# memory holds at this preset's largest measured compile (scripts/build-jobs.py).
# Expanded when a recipe runs, after set-up has installed python3.
ifeq ($(filter command line environment,$(origin JOBS)),)
BUILD_JOBS = $(shell python3 scripts/build-jobs.py $(BUILD_DIR) $(PRESET) 2>/dev/null || nproc)
else
BUILD_JOBS = $(JOBS)
endif
JOBS ?= $(shell nproc)

.PHONY: run test build setup configure bench bench-all sanitize clean

setup:
	@./scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET)

build: configure
	@cmake --build --preset $(PRESET) -j $(BUILD_JOBS)

# Only the editor itself: the test programs and benchmarks are for `make test`.
run: configure
	@cmake --build --preset $(PRESET) -j $(BUILD_JOBS) --target oryn
	@$(BUILD_DIR)/src/oryn

test: build
	@./scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

# The headline benchmarks (each family's main case, marked beside it: see
# bench/HeadlineSet.h) in up to $(JOBS) worker processes (see bench/BenchRunner.h);
# `make bench-all` runs every case. Both end with the goals met and not met.
# It ends by holding the README's `make bench` figures to this run's goal counts
# (scripts/check-readme-bench.py).
bench: configure
	@cmake --build --preset $(PRESET) -j $(BUILD_JOBS) --target oryn_bench
	@bash -o pipefail -c '$(BUILD_DIR)/bench/oryn_bench --headline --jobs $(JOBS) | tee $(BUILD_DIR)/bench-headline.log'
	@python3 scripts/check-readme-bench.py $(BUILD_DIR)/bench-headline.log README.md

bench-all: configure
	@cmake --build --preset $(PRESET) -j $(BUILD_JOBS) --target oryn_bench
	@$(BUILD_DIR)/bench/oryn_bench --jobs $(JOBS)

# AddressSanitizer + UBSan (Debug) build of the platform and core test programs,
# then both programs; run it before each submission.
sanitize: setup
	@cmake --preset sanitize
	@cmake --build --preset sanitize -j $(BUILD_JOBS)
	@./scripts/run-sanitized-tests.sh build/sanitize

clean:
	@rm -rf build
