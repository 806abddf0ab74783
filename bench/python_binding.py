"""The Python package's cost, in one run: 10,000 EAN-13 symbols as PNG bytes from Python through barcodetest.png(),
beside the same through the C++ libraries (barcode_png_library_bench, a Google Benchmark program this script runs)
and beside zxing-cpp's Python writer making its bitmaps of the same symbols (Debian's python3-zxing-cpp), at the size
of ours and at its own smallest; encode(...).png(), which keeps the symbol for more, for the record. Times are the
CPU time of the work, the median of five runs; the ratios are what the package is held to: Python/C++ at most 1.25,
zxing-cpp/Python at least 5.
Usage: BARCODETEST_LIBRARY=build/capi/libbarcodetest-c.so.1 /usr/bin/python3 bench/python_binding.py \\
           build/bench/barcode_png_library_bench"""

import json
import statistics
import subprocess
import sys
import time

import barcodetest

SYMBOLS = 10000
RUNS = 5
NUMBERS = [f"{490000000000 + i:012d}" for i in range(SYMBOLS)]


def median_seconds(work) -> float:
    times = []
    for _ in range(RUNS):
        start = time.process_time()
        work()
        times.append(time.process_time() - start)
    return statistics.median(times)


def library_seconds(program: str) -> float:
    """The C++ libraries' CPU time for the same 10,000 symbols, the median of five repetitions."""
    ran = subprocess.run([program, f"--benchmark_repetitions={RUNS}", "--benchmark_format=json"], check=True,
                         capture_output=True, text=True)
    runs = [b for b in json.loads(ran.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return statistics.median(b["cpu_time"] for b in runs) / 1000.0


def python_pngs() -> None:
    for number in NUMBERS:
        barcodetest.png("ean", number)


def python_symbol_pngs() -> None:
    for number in NUMBERS:
        barcodetest.encode("ean", number).png()


def zxing_bitmaps(width: int, height: int):
    import zxingcpp

    def work() -> None:
        for number in NUMBERS:
            zxingcpp.write_barcode(zxingcpp.BarcodeFormat.EAN13, number, width, height)

    return work


def main() -> None:
    ours = median_seconds(python_pngs)
    library = library_seconds(sys.argv[1])
    print(f"10,000 EAN-13 PNG files' bytes: Python {ours * 1000:.1f} ms, C++ library {library * 1000:.1f} ms, "
          f"Python/C++ {ours / library:.2f} (goal at most 1.25)")
    symbols = median_seconds(python_symbol_pngs)
    print(f"The same through encode(...).png(): {symbols * 1000:.1f} ms, Python/C++ {symbols / library:.2f}")
    try:
        sample = barcodetest.encode("ean", NUMBERS[0])
        zxing = median_seconds(zxing_bitmaps(sample.width_dots, sample.height_dots))
    except ImportError:
        print("zxing-cpp's Python binding is not installed (python3-zxing-cpp): no comparison with its writer")
        return
    print(f"zxing-cpp's writer, bitmaps of {sample.width_dots} x {sample.height_dots}: {zxing * 1000:.1f} ms, "
          f"zxing-cpp/Python {zxing / ours:.2f} (goal at least 5)")
    # Its own smallest bitmap, a pixel a module and no text, for the record: less work than a symbol ready to print.
    smallest = median_seconds(zxing_bitmaps(0, 0))
    print(f"zxing-cpp's writer at its smallest size: {smallest * 1000:.1f} ms, zxing-cpp/Python {smallest / ours:.2f}")


if __name__ == "__main__":
    main()
