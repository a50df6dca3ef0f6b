# Quick start: `make test` runs the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both targets install what is missing first.
JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
RELEASE_DIR := build/release

export ASAN_OPTIONS ?= abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1

.PHONY: deps test build-asan bench clean demo fuzz test-optimised release-recipe

deps:
	@scripts/ensure-packages

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQMV_SANITIZE=ON

build-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

test: build-asan
	@scripts/check-boundaries
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The checks whose outcome depends on the build's stack use: the deep chains of the sheet
# are refused (or evaluated) in an optimised build too. `.ci/run` runs it after `make test`.
O2_DIR := build/o2

$(O2_DIR)/build.ninja: | deps
	cmake -S . -B $(O2_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DQMV_EXAMPLES=OFF

test-optimised: deps $(O2_DIR)/build.ninja
	cmake --build $(O2_DIR) -j $(JOBS) --target test_sheet
	$(O2_DIR)/tests/engine/sheet/test_sheet --gtest_filter='deep_chain.*'

# The README's install recipe, as written there (tests on, -Werror kept): `.ci/run` builds it
# once so that a Release build with tests cannot break unseen.
release-recipe: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# `make demo` builds the example programs (no sanitizers) and runs each one in DEMO_LIST;
# it stops at the first that fails and names that program's status (make itself then ends
# with its own status, 2).
# ARGS go to the programs run; given alone they go to the first one only:
#   make demo ARGS="my.mrn width=640"
#   make demo DEMOS=layout_demo ARGS=my.vesp
DEMO_DIR := build/debug
DEMO_LIST := sheet_demo layout_demo dialog_demo
DEMOS ?= $(if $(ARGS),$(firstword $(DEMO_LIST)),$(DEMO_LIST))

$(DEMO_DIR)/build.ninja: | deps
	cmake -S . -B $(DEMO_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug

demo: deps $(DEMO_DIR)/build.ninja
	cmake --build $(DEMO_DIR) -j $(JOBS) --target $(DEMOS)
	@for program in $(DEMOS); do \
	  echo "== $$program"; \
	  $(DEMO_DIR)/bin/$$program $(ARGS) || { status=$$?; echo "== $$program exited with status $$status" >&2; exit $$status; }; \
	done

# The comparisons with the peer libraries, on a release build; never part of `make test`.
# Only the programs under bench/ are built.
bench:
	@scripts/ensure-packages libmuparser-dev libfparser-dev libbenchmark-dev valgrind nodejs $$(command -v npm >/dev/null || echo npm)
	@[ bench/node_modules/.package-lock.json -nt bench/package-lock.json ] || (cd bench && npm ci --no-audit --no-fund)
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
	  -DQMV_BENCH=ON -DQMV_TESTS=OFF -DQMV_EXAMPLES=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target qmv_bench
	node bench/compare.mjs $(RELEASE_DIR)/bench

# The libFuzzer targets, each for a bounded time (scripts/run-fuzz).
fuzz:
	JOBS=$(JOBS) scripts/run-fuzz

clean:
	rm -rf build
