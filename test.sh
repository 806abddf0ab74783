#!/usr/bin/env bash
# Builds the project and runs every test, plain and under AddressSanitizer/UBSan (installs missing packages first).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make --no-print-directory test
