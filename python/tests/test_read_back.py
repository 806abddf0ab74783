"""The PNG read back by zxing-cpp's own Python binding: each kind's symbol holds its data."""

import io

import pytest
import zxingcpp
from PIL import Image

import barcodetest

Format = zxingcpp.BarcodeFormat

# name, kind, data, options, the format and text zxing-cpp must read, and where the text comes from.
CASES = [
    # The EAN-13 and EAN-8 check digits by hand: 4901234567894 (sum 46) and 49012347 (sum 43).
    ("ean-13", "ean", "490123456789", {}, Format.EAN13, "4901234567894"),
    ("ean-8", "ean", "4901234", {}, Format.EAN8, "49012347"),
    ("code39", "code39", "CODE39", {}, Format.Code39, "CODE39"),
    ("code128", "code128", "Barcode 128", {"start": "B"}, Format.Code128, "Barcode 128"),
    # zxing-cpp gives Codabar's data without its start and stop characters.
    ("nw7", "nw7", "123456", {"start": "A", "stop": "B"}, Format.Codabar, "123456"),
    # The ITF check digit by hand: 7x3 + 6 + 5x3 + 4 + 3x3 + 2 + 1x3 = 60, so 0.
    ("itf", "itf", "1234567", {"check": True, "ratio": 3}, Format.ITF, "12345670"),
    # ITF-14's check digit by hand: the weighted sum 119, so 1.
    ("itf14", "itf14", "1491234567890", {"bearer": "none"}, Format.ITF, "14912345678901"),
    ("gs1-128", "gs1-128", "(01)04912345678904(17)261231(10)ABC123", {}, Format.Code128,
     "01049123456789041726123110ABC123"),
]


@pytest.mark.parametrize("kind, data, options, barcode_format, text", [pytest.param(*r[1:], id=r[0]) for r in CASES])
def test_zxing_reads_the_png(kind, data, options, barcode_format, text):
    image = Image.open(io.BytesIO(barcodetest.encode(kind, data, **options).png()))
    assert image.mode == "1"
    read = zxingcpp.read_barcode(image.convert("L"), formats=barcode_format)
    assert read is not None and read.valid
    assert (read.format, read.text) == (barcode_format, text)
