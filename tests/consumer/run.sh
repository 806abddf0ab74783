#!/usr/bin/env bash
# The consumer test: this folder built as an outside project, linked with the encoder library as it is installed,
# and the packaged programs run. BUILD is a configured build tree whose packages are made (make package):
#   1. find_package(BarcodeTest) against `cmake --install BUILD` into a temporary prefix;
#   2. pkg-config against the same prefix;
#   3. find_package and pkg-config against the contents of BUILD/packages/*.deb, unpacked with dpkg-deb -x;
#      barcode-encode --version and --help, and barcode-test --version, run from the unpacked packages.
# Nothing is installed on the machine: all of it happens in one temporary folder, removed at the end.
# Usage: tests/consumer/run.sh BUILD
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say() { printf 'consumer-test: %s\n' "$*"; }
fail() {
    printf 'consumer-test: FAILED: %s\n' "$*" >&2
    exit 1
}

# The folder holding the library and its pkgconfig folder, found from the pkg-config file so that the library
# folder's name (lib, lib/x86_64-linux-gnu) is the installed one.
library_folder() {
    local pc
    pc=$(find "$1" -name barcodetest.pc)
    [ -n "$pc" ] || fail "no barcodetest.pc under $1"
    dirname "$(dirname "$pc")"
}

# Runs a consumer with the library of folder $2 and checks that this library, not another, was the one loaded.
run_consumer() {
    local program=$1 libraries=$2 loaded
    loaded=$(LD_LIBRARY_PATH=$libraries ldd "$program" | awk '/libbarcodetest/ { print $3 }')
    [ "$loaded" = "$(realpath "$libraries")/$(basename "$loaded")" ] ||
        fail "$program loads '$loaded' instead of the library in $libraries"
    LD_LIBRARY_PATH=$libraries "$program" >/dev/null || fail "$program: wrong element string or error"
}

with_cmake() { # prefix, name
    local tree=$work/$2
    if ! { cmake -S "$here" -B "$tree" -DCMAKE_PREFIX_PATH="$1" && cmake --build "$tree"; } >"$tree.log" 2>&1; then
        cat "$tree.log" >&2
        fail "$2: building with find_package(BarcodeTest) against $1"
    fi
    run_consumer "$tree/consumer" "$(library_folder "$1")"
    say "$2: find_package(BarcodeTest), BarcodeTest::barcode: passed"
}

with_pkg_config() { # prefix, name
    local libraries flags
    libraries=$(library_folder "$1")
    # PKG_CONFIG_LIBDIR replaces the search path, so that no barcodetest.pc of the machine is found instead.
    flags=$(PKG_CONFIG_LIBDIR=$libraries/pkgconfig pkg-config --cflags --libs barcodetest) ||
        fail "$2: pkg-config finds no barcodetest in $libraries/pkgconfig"
    # shellcheck disable=SC2086 # the flags are words
    c++ -std=c++17 "$here/main.cpp" $flags -o "$work/$2" || fail "$2: building with pkg-config flags '$flags'"
    run_consumer "$work/$2" "$libraries"
    say "$2: pkg-config barcodetest: passed"
}

# The library exports what barcode.h declares and nothing else: its helpers and the standard library's templates
# it instantiates stay hidden, so that programs bind to the declared interface alone.
check_exports() { # library, header
    local declared own
    declared=$(grep -v '^ *//' "$2" | grep -o '\b[A-Z][A-Za-z0-9]*(' | tr -d '(' | sort -u | paste -sd'|')
    own=$(nm -D --defined-only -C "$1" | cut -d' ' -f3- |
        grep -Ev "^barcode::($declared)(\[abi:cxx11\])?\(|^barcode::EConvertError::" |
        grep -Ev '^(typeinfo|typeinfo name|vtable) for barcode::EConvertError$' || true)
    [ -z "$own" ] || fail "$1 exports names barcode.h does not declare:"$'\n'"$own"
    nm -D --defined-only -C "$1" | grep -q ' typeinfo for barcode::EConvertError$' ||
        fail "$1 does not export EConvertError's type information"
    say "the library exports barcode.h's declarations only: passed"
}

say "1-2. installing $build into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_exports "$(library_folder "$work/prefix")/libbarcodetest.so" "$work/prefix/include/barcodetest/barcode.h"
with_cmake "$work/prefix" prefix-cmake
with_pkg_config "$work/prefix" prefix-pkg-config

say "3. unpacking the packages of $build/packages"
shopt -s nullglob
packages=("$build"/packages/*.deb)
[ ${#packages[@]} -eq 3 ] || fail "expected 3 packages in $build/packages, found ${#packages[@]}"
for deb in "${packages[@]}"; do
    dpkg-deb -x "$deb" "$work/deb"
done
with_cmake "$work/deb/usr" deb-cmake
with_pkg_config "$work/deb/usr" deb-pkg-config

# The programs of the package, with the package's library; each prints the version the package carries.
libraries=$(library_folder "$work/deb/usr")
version=$(dpkg-deb -f "$build"/packages/barcodetest_*.deb Version)
for program in barcode-encode barcode-test; do
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$libraries" \
        "$work/deb/usr/bin/$program" --version) || fail "$program --version exits non-zero"
    [ "$printed" = "$program $version" ] || fail "$program --version prints '$printed', not '$program $version'"
done
LD_LIBRARY_PATH=$libraries "$work/deb/usr/bin/barcode-encode" --help >"$work/help.txt" ||
    fail "barcode-encode --help exits non-zero"
grep -q '^Usage: barcode-encode ' "$work/help.txt" || fail "barcode-encode --help prints no usage"
say "3. packaged barcode-encode --version, --help and barcode-test --version ($version): passed"
say "all passed"
