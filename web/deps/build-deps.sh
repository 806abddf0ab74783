#!/usr/bin/env bash
# Builds zlib and FreeType for WebAssembly from Debian's own source packages of exactly the versions installed here,
# so that the page's files are byte for byte those of barcode-encode. The sources are kept in a cache folder that a
# second run reuses; the libraries are built again only when the versions or these files change.
#   web/deps/build-deps.sh OUT_DIR    installs OUT_DIR/include and OUT_DIR/lib/lib{z,freetype}.a, and the tables of
#                                     code page 932 from this machine's converter, OUT_DIR/include/cp932-tables.h,
#                                     once web/Cp932.cpp has been proved to convert with them as that converter does
set -euo pipefail

out=$(realpath -m "${1:?usage: build-deps.sh OUT_DIR}")
here=$(dirname "$(realpath "$0")")
cache=${BARCODE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/barcode-test-web}

version_of() {
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || {
        echo "build-deps: $1 is not installed; run scripts/install-deps.sh" >&2
        exit 1
    }
}
zlib_version=$(version_of zlib1g)
freetype_version=$(version_of libfreetype6)

libc_version=$(version_of libc6)
mkdir -p "$out/include" "$out/lib"

# Code page 932 as this machine's C library converts it, for the web build's own converter (web/Cp932.cpp), which is
# compiled here too, its functions renamed, and compared with the C library's over every input. Made again when the C
# library, the converter or its programs change.
cp932_stamp="$libc_version $(cat "$here"/{cp932-tables.c,cp932-check.cpp} "$here/../Cp932.cpp" | sha256sum)"
if [ "$(cat "$out/cp932-stamp" 2>/dev/null)" != "$cp932_stamp" ]; then
    cp932_work=$out/cp932-work
    rm -rf "$cp932_work"
    mkdir -p "$cp932_work/include"
    cc -O2 -o "$cp932_work/cp932-tables" "$here/cp932-tables.c"
    "$cp932_work/cp932-tables" "$cp932_work/include/cp932-tables.h"
    c++ -std=c++17 -O2 -I"$cp932_work/include" -Diconv_open=web_iconv_open -Diconv=web_iconv \
        -Diconv_close=web_iconv_close -c -o "$cp932_work/Cp932.o" "$here/../Cp932.cpp"
    c++ -std=c++17 -O2 -o "$cp932_work/cp932-check" "$here/cp932-check.cpp" "$cp932_work/Cp932.o"
    "$cp932_work/cp932-check"
    if ! cmp -s "$cp932_work/include/cp932-tables.h" "$out/include/cp932-tables.h"; then
        mv "$cp932_work/include/cp932-tables.h" "$out/include/cp932-tables.h"
    fi
    rm -rf "$cp932_work"
    echo "$cp932_stamp" >"$out/cp932-stamp"
    echo "build-deps: code page 932 tables in $out/include, the web build's converter the same as the C library's"
fi

# The libraries, built again when the installed versions or this script and its files change.
stamp="$zlib_version $freetype_version $(cat "$0" "$here/ftmodule.h" | sha256sum)"
if [ "$(cat "$out/stamp" 2>/dev/null)" = "$stamp" ]; then
    exit 0
fi

# apt's own state for the source lists stays in the cache: the system's lists and sources are left as they are.
fetch_source() { # package version
    local package=$1 version=$2 dir=$cache/src/$1-$2
    if [ -f "$dir/.unpacked" ]; then
        echo "$dir"
        return
    fi
    mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$dir"
    local list=$cache/apt/sources.list
    cat >"$list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
    local apt_options=(-o "Dir::Etc::SourceList=$list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt" -o "Dir::Cache::Archives=$cache/apt/archives"
        -o Debug::NoLocking=1)
    # The lists are fetched when there are none, or when they no longer hold the version installed.
    if ! (cd "$dir" && apt-get "${apt_options[@]}" source -qq "$package=$version" >&2 2>/dev/null); then
        apt-get "${apt_options[@]}" update -qq >&2
        (cd "$dir" && apt-get "${apt_options[@]}" source -qq "$package=$version" >&2) || {
            echo "build-deps: could not fetch Debian's source of $package $version" >&2
            exit 1
        }
    fi
    touch "$dir/.unpacked"
    echo "$dir"
}

zlib_dir=$(fetch_source zlib "$zlib_version")
freetype_dir=$(fetch_source freetype "$freetype_version")
zlib_src=$(find "$zlib_dir" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n 1)
freetype_src=$(find "$freetype_dir" -mindepth 1 -maxdepth 1 -type d -name 'freetype-*' | head -n 1)

work=$out/work
rm -rf "$work"
mkdir -p "$work/zlib" "$work/freetype/freetype/config"
cflags=(-Oz -DNDEBUG)

# zlib: the library's sources less the gz* file functions, which nothing here uses, as its static archive.
for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc "${cflags[@]}" -c "$zlib_src/$c.c" -o "$work/zlib/$c.o"
done
emar rcs "$out/lib/libz.a" "$work/zlib"/*.o
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$out/include/"

# FreeType: the modules the build uses, OpenType CFF and TrueType outlines with the PostScript names and parsers CFF
# needs; no hinter and no rasteriser. The print library reads IPA Gothic's outlines unscaled (print/JapaneseFace.cpp),
# and the build reads OCR-B's to compile them in (print/MakeOcrBOutlines.cpp), both unscaled through their Unicode
# charmaps (formats 4 and 12), so the options that serve nothing else are
# turned off: the TrueType bytecode interpreter, font variations, embedded bitmaps and colour glyphs, Mac and BDF
# fonts, AFM files, compressed fonts, the Adobe glyph list, incremental loading and the less common charmaps.
cp "$here/ftmodule.h" "$work/freetype/freetype/config/ftmodule.h"
ft_off=(FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_SUBPIXEL_RENDERING FT_CONFIG_OPTION_USE_LZW
    FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS
    FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG
    TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS
    TT_CONFIG_OPTION_SFNT_NAMES TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8
    TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14 TT_CONFIG_OPTION_BYTECODE_INTERPRETER
    TT_CONFIG_OPTION_SUBPIXEL_HINTING TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF)
ft_on=(T1_CONFIG_OPTION_NO_AFM T1_CONFIG_OPTION_NO_MM_SUPPORT)
ft_edits=()
for option in "${ft_off[@]}"; do
    ft_edits+=(-e "s|^#define $option\\b.*|/* $option off */|")
done
for option in "${ft_on[@]}"; do
    ft_edits+=(-e "s|^#undef $option\\b.*|#define $option|")
done
sed "${ft_edits[@]}" "$freetype_src/include/freetype/config/ftoption.h" >"$work/freetype/freetype/config/ftoption.h"
# A FreeType whose header names an option otherwise would keep it silently: each must have been found.
for option in "${ft_off[@]}" "${ft_on[@]}"; do
    grep -q "^/\* $option off \*/\|^#define $option\$" "$work/freetype/freetype/config/ftoption.h" || {
        echo "build-deps: FreeType $freetype_version's ftoption.h has no option $option" >&2
        exit 1
    }
done
ft_flags=("${cflags[@]}" -DFT2_BUILD_LIBRARY "-DFT_CONFIG_MODULES_H=<freetype/config/ftmodule.h>"
    "-DFT_CONFIG_OPTIONS_H=<freetype/config/ftoption.h>" -I"$work/freetype" -I"$freetype_src/include")
for c in base/ftsystem base/ftinit base/ftdebug base/ftbase base/ftbitmap base/ftglyph base/ftmm \
    sfnt/sfnt truetype/truetype cff/cff psnames/psnames psaux/psaux; do
    emcc "${ft_flags[@]}" -c "$freetype_src/src/$c.c" -o "$work/freetype/$(basename "$c").o"
done
emar rcs "$out/lib/libfreetype.a" "$work/freetype"/*.o
rm -rf "$out/include/freetype2"
mkdir -p "$out/include/freetype2"
cp -r "$freetype_src/include/." "$out/include/freetype2/"
cp "$work/freetype/freetype/config/ftmodule.h" "$work/freetype/freetype/config/ftoption.h" \
    "$out/include/freetype2/freetype/config/"
rm -rf "$work"
echo "$stamp" >"$out/stamp"
echo "build-deps: zlib $zlib_version and FreeType $freetype_version in $out"
