"""The symbol's API: its text, element string, size, files, save(), bitmap() and Jupyter's _repr_svg_."""

import concurrent.futures
import io

import numpy
import pytest
from PIL import Image

import barcodetest


def test_text_has_the_check_digit():
    # 4901234567894: the EAN-13 check digit of 490123456789 by hand (sum 46, 3 x the even places, makes 10 - 6 = 4).
    assert barcodetest.encode("ean", "490123456789").text == "4901234567894"


def test_size_is_whole_dots_of_the_module():
    # X 0.33 mm at 600 dpi rounds to 8 dots; EAN-13 is 11 + 95 + 7 = 113 modules wide with its quiet zones.
    symbol = barcodetest.encode("ean", "490123456789", x_dim=0.33, dpi=600)
    assert (symbol.width_dots, symbol.dpi) == (904, 600)
    assert symbol.width_mm == pytest.approx(904 / 600 * 25.4)
    assert symbol.height_mm == pytest.approx(symbol.height_dots / 600 * 25.4)


def test_element_string_of_ean_13():
    # EAN-13 4901234567894: guard 101, the left half in sets L/G by the first digit 4 (LGLLGG), the centre 01010,
    # the right half in set R, the end guard 101 and the one light module the element strings keep after it; one
    # digit per module here, as the modules' colours.
    modules = ("101" "0001011" "0100111" "0011001" "0010011" "0100001" "0011101" "01010"
               "1001110" "1010000" "1000100" "1001000" "1110100" "1011100" "101" "0")
    elements = barcodetest.encode("ean", "490123456789").elements
    assert "".join("1" * (int(v) // 2 + 1) if int(v) % 2 else "0" * (int(v) // 2 + 1) for v in elements) == modules


def test_text_off_leaves_no_text():
    assert barcodetest.encode("code39", "CODE39", text=False).text == ""


FORMATS = [("png", b"\x89PNG\r\n\x1a\n"), ("svg", b"<?xml"), ("pdf", b"%PDF-"), ("eps", b"%!PS-Adobe"), ("pbm", b"P4")]


@pytest.mark.parametrize("extension, magic", FORMATS, ids=[row[0] for row in FORMATS])
def test_save_writes_the_format_of_its_extension(extension, magic, tmp_path):
    symbol = barcodetest.encode("code128", "Barcode 128", start="B")
    symbol.save(tmp_path / f"symbol.{extension.upper()}")
    written = (tmp_path / f"symbol.{extension.upper()}").read_bytes()
    assert written.startswith(magic)
    assert written == getattr(symbol, extension)()


def test_save_writes_whole_or_says_why(tmp_path):
    # The library's whole-file writer: the words barcode-encode -o gives, and an old file replaced only once the new
    # one is complete.
    target = tmp_path / "symbol.png"
    target.write_bytes(b"an older and longer file than the symbol" * 1000)
    symbol = barcodetest.encode("ean", "490123456789")
    symbol.save(target)
    assert target.read_bytes() == symbol.png()
    assert [path.name for path in tmp_path.iterdir()] == ["symbol.png"]
    missing = tmp_path / "missing" / "symbol.png"
    with pytest.raises(OSError, match=f"^cannot write '{missing}': No such file or directory$"):
        symbol.save(missing)


# Files larger than the buffer png() starts with, one it keeps and one too large to keep; the small one after them
# shows the buffer still right.
LARGE_FILES = [
    ("kept", "code128", "A" * 60, ["--start", "B", "-m", "4", "--dpi", "600"], {"start": "B", "module": 4, "dpi": 600}),
    ("own-buffer", "code128", "0123456789" * 2, ["--x-dim", "0.5", "--dpi", "4800"], {"x_dim": 0.5, "dpi": 4800}),
    ("small-after", "ean", "490123456789", [], {}),
]


@pytest.mark.parametrize("kind, data, words, options", [pytest.param(*row[1:], id=row[0]) for row in LARGE_FILES])
def test_png_of_any_size_is_barcode_encodes(kind, data, words, options, barcode_encode, tmp_path):
    written = barcode_encode("-t", kind, *words, "-o", str(tmp_path / "symbol.png"), "--", data)
    assert written.returncode == 0, written.stderr.decode()
    assert barcodetest.png(kind, data, **options) == (tmp_path / "symbol.png").read_bytes()


def test_png_from_threads_at_once():
    # Each thread its own numbers: a buffer two threads shared would hand one thread the other's symbol.
    numbers = [[f"{490000000000 + 1000 * thread + i:012d}" for i in range(200)] for thread in range(4)]
    expected = [[barcodetest.encode("ean", number).png() for number in row] for row in numbers]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        made = list(pool.map(lambda row: [barcodetest.png("ean", number) for number in row], numbers))
    assert made == expected


def test_bitmap_is_the_pngs_pixels_without_a_copy():
    symbol = barcodetest.encode("itf", "1234567", check=True, module=3)
    bitmap = symbol.bitmap()
    image = Image.open(io.BytesIO(symbol.png()))
    assert (bitmap.width, bitmap.height) == image.size == (symbol.width_dots, symbol.height_dots)
    array = numpy.frombuffer(bitmap.bits, numpy.uint8).reshape(bitmap.height, bitmap.stride)
    assert not array.flags.owndata
    dots = numpy.unpackbits(array, axis=1)[:, : bitmap.width].astype(bool)
    assert (dots == numpy.asarray(image.convert("1"))).all()
    drawn = Image.frombuffer("1", (bitmap.width, bitmap.height), bitmap.bits, "raw", "1", bitmap.stride, 1)
    assert drawn.tobytes() == image.convert("1").tobytes()
    assert numpy.array_equal(numpy.array(bitmap.rows()), ~dots)


def test_jupyter_shows_the_svg():
    symbol = barcodetest.encode("payment", "9191234501234567890123456789010103310123000")
    shown = symbol._repr_svg_()
    assert isinstance(shown, str)
    assert "<svg" in shown and shown.encode() == symbol.svg()


def test_help_shows_the_options():
    assert "x_dim" in barcodetest.encode.__doc__ and "DataError" in barcodetest.encode.__doc__
    assert barcodetest.Symbol.png.__doc__ and barcodetest.labels_pdf.__doc__
