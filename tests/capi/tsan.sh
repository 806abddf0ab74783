#!/usr/bin/env bash
# The C consumer's four threads under ThreadSanitizer, against the C interface's library built with -fsanitize=thread
# in BUILD (make capi-tsan builds that library alone).
# Usage: tsan.sh BUILD
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
gcc -std=c99 -Wall -Wextra -pedantic -Werror -fsanitize=thread -g -DEXPECTED_VERSION="\"$version\"" \
    -I"$build/layers/installed" "$here/consumer.c" -L"$build/capi" -lbarcodetest-c -pthread -o "$work/consumer"
LD_LIBRARY_PATH=$build/capi TSAN_OPTIONS=halt_on_error=1 "$work/consumer"
echo "C interface under ThreadSanitizer: passed"
