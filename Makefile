# make run   builds the project and opens the test window
# make test  builds the project and runs every test, plain and under the sanitizers
BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS := $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
SOURCES := $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

.PHONY: run test deps build build-sanitize format-check bench

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DBARCODE_SANITIZE=ON -DBARCODE_WINDOW=OFF -DBARCODE_BENCH=OFF \
		-DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

run: build
	$(BUILD)/window/barcode-test

format-check: deps
	clang-format --dry-run --Werror $(SOURCES)

test: format-check build build-sanitize
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/barcode_bench
