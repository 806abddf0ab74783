# make run   builds the project and opens the test window
# make test  builds the project and runs every test, plain and under the sanitizers; in CI also every fuzz target
# make fuzz  builds the fuzz targets with clang and runs each for FUZZ_SECONDS
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
JOBS := $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
SOURCES := $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

.PHONY: run test deps build build-sanitize format-check bench fuzz

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DBARCODE_BENCH=ON -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The whole program under AddressSanitizer and UBSan: encoders, window, command-line tool and their tests.
build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DBARCODE_SANITIZE=ON -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

run: build
	$(BUILD)/window/barcode-test

format-check: deps
	clang-format --dry-run --Werror $(SOURCES)

# CI runs the fuzz targets first, so that the test runner's summary stays the last thing printed.
test: format-check build build-sanitize $(if $(CI),fuzz)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Medians of five runs: the machines are noisy.
BENCH_FLAGS := --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

bench: build
	$(BUILD)/bench/barcode_bench $(BENCH_FLAGS)
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/barcode_display_bench $(BENCH_FLAGS)

fuzz: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
