#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the window and packaging need; quick when all are there.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    qt6-base-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-ocr-b xvfb xauth
    poppler-utils librsvg2-bin qpdf ghostscript fonts-dejavu-core
    libzint-dev libzxing-dev zint zlib1g-dev libfreetype-dev libfontconfig-dev
    libopencv-imgproc-dev libzbar-dev gnuplot-nox tesseract-ocr libtesseract-dev
    clang libclang-rt-14-dev
    help2man dpkg-dev file lintian libpng-dev libxml2-utils
    python3 python3-venv python3-pytest python3-zxing-cpp python3-numpy python3-pil
    python3-build python3-setuptools python3-wheel
    emscripten nodejs chromium zopfli
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# npm comes with some builds of Node.js and is Debian's own package beside Debian's; only its command matters.
if ! command -v npm >/dev/null; then
    missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root (or install these packages): ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web page's browser tests: playwright-core (which drives the chromium above and never downloads a browser) and
# axe-core, as web/package-lock.json pins them; installed again only when the lock is newer than what is there.
web=$(cd "$(dirname "$0")/../web" && pwd)
if [ ! -d "$web/node_modules" ] || [ "$web/package-lock.json" -nt "$web/node_modules" ]; then
    echo "Installing the web tests' npm packages"
    (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    touch "$web/node_modules"
fi
