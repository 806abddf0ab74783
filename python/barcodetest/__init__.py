"""Barcodes ready to print, from Python: the barcode toolkit's C library through ctypes.

    >>> import barcodetest
    >>> ean = barcodetest.encode("ean", "490123456789", x_dim=0.33, dpi=600)
    >>> ean.text
    '4901234567894'
    >>> ean.save("ean13.png")

encode() makes the symbols barcode-encode makes, byte for byte, for the same type, options and data; a Jupyter
notebook shows a Symbol as its SVG, and png() gives a symbol's PNG file alone in one call, for batches of thousands.
customer_data() gives a Japanese address's customer barcode data and labels_pdf() a sheet of address labels. Data
an encoder refuses raises DataError, a ValueError with barcode-encode's message.

The C library is the one BARCODETEST_LIBRARY names, else the copy a wheel carries, else the system's
libbarcodetest-c.so.1 (Debian's libbarcodetest-c1)."""

from ._labels import LabelWarning, customer_data, labels_pdf
from ._native import DataError
from ._symbol import KINDS, Bitmap, Symbol, encode, png

__all__ = ["Bitmap", "DataError", "KINDS", "LabelWarning", "Symbol", "customer_data", "encode", "labels_pdf",
           "library_version", "png"]


def library_version() -> str:
    """The C library's version, "1.0.0"."""
    from ._native import lib

    return lib.bt_version().decode("ascii")


__version__ = library_version()
