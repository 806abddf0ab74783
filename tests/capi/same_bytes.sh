#!/usr/bin/env bash
# The same bytes from C as from the command line: for every row of the table, the PNG, SVG and PDF that the C
# interface writes (same_bytes, a C99 program) equal byte for byte what barcode-encode -o writes for the same type,
# options and data, its element string the one barcode-encode prints and its note on the size the one barcode-encode
# gives on standard error; or, where the C interface refuses the row, barcode-encode refuses it too, in the same
# words.
# Usage: same_bytes.sh SAME_BYTES BARCODE_ENCODE TABLE
set -uo pipefail

consumer=$1
tool=$2
table=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/c" "$work/cli"
"$consumer" "$table" "$work/c" || { echo "same bytes: the C program failed"; exit 1; }
passed=0
failed=0
# A tab is a blank to read, which would join an empty column to the next one: the columns are cut instead.
while IFS= read -r row; do
    [[ $row == \#* || -z $row ]] && continue
    mapfile -t columns < <(tr '\t' '\n' <<<"$row")
    name=${columns[0]} type=${columns[1]} encoding=${columns[2]} size=${columns[3]} data=${columns[4]}
    if [ -e "$work/c/$name.error" ]; then
        # shellcheck disable=SC2086 # the options are words
        "$tool" -t "$type" $encoding $size -o "$work/cli/$name.png" -- "$data" 2>"$work/cli/$name.error"
        status=$?
        refusal=$(head -n 1 "$work/cli/$name.error")
        refusal=${refusal#barcode-encode: }
        if [ "$status" -ne 0 ] && [ "$refusal" = "$(cat "$work/c/$name.error")" ]; then
            passed=$((passed + 1))
        else
            printf 'FAILED %s: the C interface refuses it with "%s", barcode-encode (status %d) says "%s"\n' \
                "$name" "$(cat "$work/c/$name.error")" "$status" "$refusal"
            failed=$((failed + 1))
        fi
        continue
    fi
    for format in png svg pdf; do
        # shellcheck disable=SC2086 # the options are words
        "$tool" -t "$type" $encoding $size -o "$work/cli/$name.$format" -- "$data" 2>"$work/cli/$name.$format.note"
        if cmp -s "$work/c/$name.$format" "$work/cli/$name.$format"; then
            passed=$((passed + 1))
        else
            printf 'FAILED %s (%s): the C interface writes other bytes than barcode-encode\n' "$name" "$format"
            failed=$((failed + 1))
        fi
    done
    note=$(cat "$work/cli/$name.png.note")
    if [ "${note#barcode-encode: }" = "$(cat "$work/c/$name.note")" ]; then
        passed=$((passed + 1))
    else
        printf 'FAILED %s: the C interface notes "%s", barcode-encode "%s"\n' "$name" "$(cat "$work/c/$name.note")" \
            "$note"
        failed=$((failed + 1))
    fi
    # shellcheck disable=SC2086 # the options are words
    "$tool" -t "$type" $encoding -- "$data" >"$work/cli/$name.elements"
    if [ "$(cat "$work/c/$name.elements")" = "$(cat "$work/cli/$name.elements")" ]; then
        passed=$((passed + 1))
    else
        printf 'FAILED %s: the C interface gives the elements %s, barcode-encode %s\n' "$name" \
            "$(cat "$work/c/$name.elements")" "$(cat "$work/cli/$name.elements")"
        failed=$((failed + 1))
    fi
done <"$table"
echo "same bytes: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
