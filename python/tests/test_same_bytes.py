"""The same bytes from Python as from barcode-encode: for every case of the C interface's table (every kind and the
main options), the PNG, SVG and PDF encode() makes and the PNG png() makes equal byte for byte what barcode-encode
-o writes, and its element string the one barcode-encode prints, and what it says of the size the words
barcode-encode says; a case encode() and png() refuse, barcode-encode refuses in the same words."""

import shlex

import pytest

import barcodetest
from conftest import SOURCE

TABLE = SOURCE / "tests" / "capi" / "same_bytes.tsv"

# barcode-encode's options as encode()'s keyword arguments, each with how its value is read.
OPTIONS = {
    "-m": ("module", int),
    "--x-dim": ("x_dim", float),
    "--point": ("point", float),
    "--dpi": ("dpi", int),
    "--ratio": ("ratio", float),
    "--bar-reduction": ("bar_reduction", lambda value: value if value.endswith("mm") else int(value)),
    "--start": ("start", str),
    "--stop": ("stop", str),
    "--bearer": ("bearer", str),
}
FLAGS = {"--check": ("check", True), "--no-text": ("text", False), "--no-requisites": ("requisites", False)}


def keywords(words: list) -> dict:
    """A row's options as keyword arguments; --height in millimetres after --x-dim or --point, as the tool reads it."""
    given = {}
    physical = "--x-dim" in words or "--point" in words
    words = list(words)
    while words:
        name = words.pop(0)
        if name in FLAGS:
            key, value = FLAGS[name]
            given[key] = value
        elif name == "--height":
            given["height"] = float(words.pop(0)) if physical else int(words.pop(0))
        else:
            key, read = OPTIONS[name]
            given[key] = read(words.pop(0))
    return given


def rows():
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            name, kind, encoding, size, data = line.split("\t")
            yield pytest.param(kind, shlex.split(encoding), shlex.split(size), data, id=name)


def refusal(completed) -> str:
    """The first line barcode-encode printed on standard error, without its name."""
    return completed.stderr.decode().splitlines()[0].removeprefix("barcode-encode: ")


@pytest.mark.parametrize("kind, encoding, size, data", list(rows()))
def test_files_and_elements_equal_barcode_encodes(kind, encoding, size, data, barcode_encode, tmp_path):
    try:
        symbol = barcodetest.encode(kind, data, **keywords(encoding + size))
    except ValueError as error:
        # A row encode() refuses, barcode-encode refuses in the same words, and png() as encode() does.
        refused = barcode_encode("-t", kind, *encoding, *size, "-o", str(tmp_path / "symbol.png"), "--", data)
        assert refused.returncode != 0
        assert str(error) == refusal(refused)
        with pytest.raises(type(error)) as again:
            barcodetest.png(kind, data, **keywords(encoding + size))
        assert str(again.value) == str(error)
        return
    for extension, made in (("png", symbol.png()), ("svg", symbol.svg()), ("pdf", symbol.pdf())):
        path = tmp_path / f"symbol.{extension}"
        written = barcode_encode("-t", kind, *encoding, *size, "-o", str(path), "--", data)
        assert written.returncode == 0, written.stderr.decode()
        assert made == path.read_bytes(), f"{extension} differs from barcode-encode's"
        assert symbol.note == written.stderr.decode().strip().removeprefix("barcode-encode: ")
    assert barcodetest.png(kind, data, **keywords(encoding + size)) == (tmp_path / "symbol.png").read_bytes()
    printed = barcode_encode("-t", kind, *encoding, "--", data)
    assert symbol.elements == printed.stdout.decode().strip()
