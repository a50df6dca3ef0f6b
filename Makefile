# Quick start: `make test` runs the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both targets install what is missing first.
JOBS ?= $(shell nproc)
ASAN_DIR := build/asan

export ASAN_OPTIONS ?= abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1

.PHONY: deps test build-asan fuzz clean

deps:
	@scripts/ensure-packages

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQMV_SANITIZE=ON

build-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

test: build-asan
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The libFuzzer targets, each for a bounded time (scripts/run-fuzz).
fuzz:
	JOBS=$(JOBS) scripts/run-fuzz

clean:
	rm -rf build
