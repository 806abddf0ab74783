"""The Python package as a user's program uses it, in a virtual environment of its own: an EAN-13 as PNG and SVG
and a payment slip as SVG, through barcodetest alone. Prints where the package and its C library were loaded from,
for run.sh to check that they are the installed ones.
Usage: python_consumer.py FOLDER"""

import sys
from pathlib import Path

import barcodetest

folder = Path(sys.argv[1])
ean = barcodetest.encode("ean", "490123456789")
ean.save(folder / "ean13.png")
ean.save(folder / "ean13.svg")
barcodetest.encode("payment", "9191234501234567890123456789010103310123000").save(folder / "slip.svg")
try:
    barcodetest.encode("ean", "49x")
    sys.exit("a refused EAN-13 raised nothing")
except barcodetest.DataError:
    pass
library = next(line.split()[-1] for line in Path("/proc/self/maps").read_text().splitlines()
               if "libbarcodetest-c.so" in line)
print(Path(barcodetest.__file__).parent)
print(library)
