#!/usr/bin/env bash
# Builds the project and opens the test window (installs missing Debian packages first).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make --no-print-directory run
