# make run   builds the project and opens the test window
# make test  builds the project and runs every test, plain and under the sanitizers; in CI also every fuzz target
# make fuzz  builds the fuzz targets with clang and runs each for FUZZ_SECONDS
# make package        builds the Debian packages into build-package/packages and checks them with lintian
# make consumer-test  builds tests/consumer against the installed library and the packages' contents
# make capi-tsan      runs the C interface's test program, four threads among its cases, under ThreadSanitizer
# make scan-sweep     runs the print-and-scan sweep against Zint into docs/sweep/
# make web            builds the toolkit as one web page, build-web/barcode-test.html, and the ES module
#                     build-web/barcode-test.mjs (WebAssembly, with emscripten)
# make web-test       runs the module under node and the page in headless Chromium against barcode-encode
# make web-bench      prints the page's sizes and times, and the labels against barcode-encode's
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
PACKAGE_BUILD := build-package
TSAN_BUILD := build-tsan
WEB_BUILD := build-web
FUZZ_SECONDS ?= 60
JOBS := $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
SOURCES := $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

.PHONY: run test deps build build-sanitize format-check bench fuzz package consumer-test capi-tsan scan-sweep web \
	web-test web-bench

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DBARCODE_BENCH=ON -DBARCODE_SCAN_SWEEP=ON -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The whole program under AddressSanitizer and UBSan: encoders, window, command-line tool and their tests.
build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DBARCODE_SANITIZE=ON -DBARCODE_SCAN_SWEEP=ON -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

run: build
	$(BUILD)/window/barcode-test

format-check: deps
	clang-format --dry-run --Werror $(SOURCES)

# CI runs the fuzz targets, the consumer test and the web tests first, so that the test runner's summary stays the last thing
# printed.
test: format-check build build-sanitize consumer-test capi-tsan web-test $(if $(CI),fuzz)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Medians of five runs: the machines are noisy.
BENCH_FLAGS := --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

bench: build
	$(BUILD)/bench/barcode_bench $(BENCH_FLAGS)
	$(BUILD)/bench/barcode_gs1_bench $(BENCH_FLAGS)
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/barcode_display_bench $(BENCH_FLAGS)
	$(BUILD)/bench/barcode_batch_bench $(BENCH_FLAGS)
	$(BUILD)/bench/barcode_oneshot_bench $(BENCH_FLAGS)
	$(BUILD)/bench/barcode_labels_bench $(BENCH_FLAGS)
	$(BUILD)/bench/barcode_verify_bench $(BENCH_FLAGS)

# The print-and-scan sweep, a few minutes on two cores: points.csv, rates.tsv, summary.md and one plot per
# symbology and reader. Its smoke case is a test of make test.
scan-sweep: build
	bash tests/sweep/scan-sweep.sh $(BUILD)/tests/sweep/scan_sweep docs/sweep

fuzz: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The packages are built as Debian builds its own: the shared library, the prefix /usr, build type None with
# dpkg-buildflags' flags and all its hardening, and no tests (build/ and build-sanitize/ run them).
BUILDFLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags
DEB_CXXFLAGS = $(shell $(BUILDFLAGS) --get CPPFLAGS) $(shell $(BUILDFLAGS) --get CXXFLAGS)
DEB_LDFLAGS = $(shell $(BUILDFLAGS) --get LDFLAGS)

package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=None \
		-DCMAKE_CXX_FLAGS="$(DEB_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(DEB_LDFLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$(DEB_LDFLAGS)" -DBARCODE_TESTS=OFF -DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -rf $(PACKAGE_BUILD)/packages
	cd $(PACKAGE_BUILD) && cpack >/dev/null
	lintian --fail-on error $(PACKAGE_BUILD)/packages/*.deb

consumer-test: package
	bash tests/consumer/run.sh $(PACKAGE_BUILD)

# The C interface's library alone, built once more with ThreadSanitizer, and its C test program against it.
capi-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DBARCODE_WINDOW=OFF -DBARCODE_CLI=OFF -DBARCODE_TESTS=OFF \
		-DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
		-DBARCODE_WERROR=$(WERROR) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target barcodetest_c
	bash tests/capi/tsan.sh $(TSAN_BUILD)

# The web build: zlib and FreeType from Debian's sources of the versions installed (web/deps/build-deps.sh), the
# libraries and the C interface compiled to WebAssembly for size and optimised together at the link, then the module
# and the page assembled (web/assemble.mjs).
# emcc runs its tools under node, which must find Debian's JavaScript modules.
WEB_DEPS = $(abspath $(WEB_BUILD))/deps
web: deps
	bash web/deps/build-deps.sh $(WEB_DEPS)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/module -DCMAKE_BUILD_TYPE=Release \
		-DBARCODE_WINDOW=OFF -DBARCODE_TESTS=OFF -DBARCODE_PEER_TESTS=OFF -DBARCODE_FONT_CONFIGURATION=OFF \
		"-DCMAKE_CXX_FLAGS=-fwasm-exceptions -flto" "-DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions -flto" \
		-DCMAKE_CXX_FLAGS_RELEASE=-Oz \
		-DZLIB_LIBRARY=$(WEB_DEPS)/lib/libz.a -DZLIB_INCLUDE_DIR=$(WEB_DEPS)/include \
		-DFREETYPE_LIBRARY=$(WEB_DEPS)/lib/libfreetype.a -DFREETYPE_INCLUDE_DIR_ft2build=$(WEB_DEPS)/include/freetype2 \
		-DFREETYPE_INCLUDE_DIR_freetype2=$(WEB_DEPS)/include/freetype2 \
		-DBARCODE_WEB_OUTPUT=$(abspath $(WEB_BUILD)) -DBARCODE_WERROR=$(WERROR) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/module -j $(JOBS) --target barcode_test_page

WEB_TOOLS := BARCODE_WEB=$(abspath $(WEB_BUILD)) BARCODE_ENCODE=$(abspath $(BUILD))/cli/barcode-encode
web-test: web build
	$(WEB_TOOLS) node --test web/tests/

web-bench: web build
	$(WEB_TOOLS) node web/bench/page-bench.mjs
