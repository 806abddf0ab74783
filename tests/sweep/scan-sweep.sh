#!/usr/bin/env bash
# The print-and-scan sweep: scan_sweep writes the points, the read rates and the summary into OUT_DIR, then gnuplot
# draws the read rates, one PNG per symbology and reader. make scan-sweep runs it whole into docs/sweep/; the smoke
# test runs it with --smoke into the build folder, and fails when a reader fails an undegraded symbol or gnuplot
# draws nothing.
#   scan-sweep.sh [--smoke] SCAN_SWEEP_PROGRAM OUT_DIR
set -euo pipefail

mode=()
if [ "${1:-}" = "--smoke" ]; then
    mode=(--smoke)
    shift
fi
if [ $# -ne 2 ]; then
    echo "Usage: scan-sweep.sh [--smoke] SCAN_SWEEP_PROGRAM OUT_DIR" >&2
    exit 2
fi
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
start=$SECONDS

mkdir -p "$out"
"$program" "${mode[@]}" "$out"

rates=$out/rates.tsv
# Column by column: symbology, reader, degradation, source; the values that occur, in order of first occurrence.
values() {
    awk -F'\t' -v column="$1" -v symbology="${2:-}" -v skip="${3:-}" \
        '!/^#/ && (symbology == "" || $1 == symbology) && $column != skip && !seen[$column]++ { print $column }' "$rates"
}
for symbology in $(values 1); do
    # Zint's drawing last, the bar-reduced one only where ink spread varies.
    sources="$(values 4 "$symbology" ours-reduced | grep -vx zint | tr '\n' ' ')"
    spreadSources="$sources$(values 4 "$symbology" | grep -x ours-reduced || true) zint"
    sources="$sources zint"
    for reader in $(values 2 "$symbology"); do
        png=$out/$symbology-$reader.png
        gnuplot -e "rates='$rates'; out='$png'; symbology='$symbology'; reader='$reader'" \
                -e "sources='$sources'; spreadSources='$spreadSources'" "$here/plot_rates.gp"
        if [ ! -s "$png" ]; then
            echo "scan-sweep.sh: gnuplot drew nothing into $png" >&2
            exit 1
        fi
    done
done
echo "scan-sweep.sh: points.csv, rates.tsv, summary.md and the plots in $out, $((SECONDS - start)) s"
