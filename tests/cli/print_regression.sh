#!/usr/bin/env bash
# The raster files barcode-encode writes, held bit for bit against a table taken from the tool before its print
# engine moved into a library of its own: every symbology, its options, sizes in dots and in millimetres at several
# resolutions, text on and off, --ratio, --bar-reduction, --height, the customer barcode by point size and the
# window's picture. A row names its case, the type, the options (words without blanks), the DATA and the SHA-256 of
# the PNG and the PBM file.
# Usage: print_regression.sh BARCODE_ENCODE TABLE
set -uo pipefail

tool=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
while IFS=$'\t' read -r name type options data png pbm; do
    [[ $name == \#* ]] && continue
    for format in png pbm; do
        expected=$png
        [ "$format" = pbm ] && expected=$pbm
        file=$work/$name.$format
        # shellcheck disable=SC2086 # the options are words
        if ! "$tool" -t "$type" $options -o "$file" -- "$data" 2>"$work/errors"; then
            printf 'FAILED %s (%s): barcode-encode failed: %s\n' "$name" "$format" "$(cat "$work/errors")"
            failed=$((failed + 1))
            continue
        fi
        actual=$(sha256sum "$file" | cut -d' ' -f1)
        if [ "$actual" != "$expected" ]; then
            printf 'FAILED %s (%s): -t %s %s %q gives %s, the table holds %s\n' \
                "$name" "$format" "$type" "$options" "$data" "$actual" "$expected"
            failed=$((failed + 1))
        else
            passed=$((passed + 1))
        fi
    done
done <"$table"
echo "print regression: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
