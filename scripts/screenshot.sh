#!/usr/bin/env bash
# Takes docs/screenshot.png: the test window on a virtual X server after a user typed 490123456789 into the data
# field and pressed Disp. xdotool drives the real window with pointer and key events; ImageMagick grabs it.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build}
PROGRAM="$BUILD/window/barcode-test"
OUTPUT=docs/screenshot.png

# Inside the virtual X server: start the window, drive it, grab it, close it.
if [ "${1:-}" = "--inside-x" ]; then
    "$PROGRAM" &
    program=$!
    trap 'kill "$program" 2>/dev/null || true' EXIT
    window=$(xdotool search --sync --onlyvisible --name '^Barcode Test$' | head -n 1)
    sleep 1
    # Edit1 lies at (124, 4) and is 425 x 21; Disp at (472, 304) of the client area, 75 x 25.
    xdotool mousemove --window "$window" 200 14 click 1
    xdotool type --delay 30 '490123456789'
    xdotool mousemove --window "$window" 509 316 click 1
    # Move the pointer off the button so that its hover highlight does not show.
    xdotool mousemove --window "$window" 540 180
    sleep 1
    import -window "$window" "$OUTPUT"
    exit 0
fi

missing=()
command -v xvfb-run >/dev/null || missing+=(xvfb)
command -v xauth >/dev/null || missing+=(xauth)
command -v xdotool >/dev/null || missing+=(xdotool)
command -v import >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root, or install these packages: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target barcode-test

mkdir -p "$(dirname "$OUTPUT")"
env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 800x600x24' "$0" --inside-x
echo "Wrote $OUTPUT"
