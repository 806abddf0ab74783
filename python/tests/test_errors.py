"""Each error type, with the message barcode-encode gives for the same input: refused data raises DataError (a
ValueError), a bad option ValueError, an option of the wrong type or name TypeError; the package stays usable."""

import pytest

import barcodetest

# name, kind, data, keyword arguments, the same as barcode-encode's words, the exception expected.
CASES = [
    ("ean-short", "ean", "49x", {}, [], barcodetest.DataError),
    ("gs1-check-digit", "gs1-128", "(01)04912345678905", {}, [], barcodetest.DataError),
    ("payment-length", "payment", "12", {}, [], barcodetest.DataError),
    ("dpi-range", "ean", "490123456789", {"dpi": 5}, ["--dpi", "5"], ValueError),
    ("ratio-not-ean", "ean", "490123456789", {"ratio": 2.5}, ["--ratio", "2.5"], ValueError),
    ("start-not-code39", "code39", "A", {"start": "B"}, ["--start", "B"], ValueError),
    ("unknown-kind", "qr", "1", {}, [], ValueError),
    ("module-range", "ean", "490123456789", {"module": 5}, ["-m", "5"], ValueError),
    ("bar-reduction-whole-module", "itf", "1234", {"module": 2, "bar_reduction": 2}, ["-m", "2", "--bar-reduction", "2"],
     ValueError),
]


def tool_message(barcode_encode, kind, data, words):
    """barcode-encode's first line on standard error, without its name."""
    ran = barcode_encode("-t", kind, *words, "-o", "/dev/null.png", "--", data)
    assert ran.returncode != 0
    return ran.stderr.decode().splitlines()[0].removeprefix("barcode-encode: ")


@pytest.mark.parametrize("kind, data, options, words, error", [pytest.param(*row[1:], id=row[0]) for row in CASES])
def test_refusal_raises_with_barcode_encodes_message(kind, data, options, words, error, barcode_encode):
    with pytest.raises(error) as raised:
        barcodetest.encode(kind, data, **options)
    assert raised.type is error
    assert str(raised.value) == tool_message(barcode_encode, kind, data, words)
    with pytest.raises(error) as again:
        barcodetest.png(kind, data, **options)
    assert again.type is error and str(again.value) == str(raised.value)
    assert barcodetest.encode("ean", "490123456789").text == "4901234567894"


def test_data_error_is_a_value_error():
    with pytest.raises(ValueError):
        barcodetest.encode("itf", "123x", check=True)


# name, keyword arguments, the exception: what the package itself refuses before the library sees it.
OPTION_CASES = [
    ("unknown-name", {"colour": "red"}, TypeError),
    ("dpi-not-whole", {"dpi": 300.5}, TypeError),
    ("text-not-flag", {"text": "no"}, TypeError),
    ("module-and-x-dim", {"module": 2, "x_dim": 0.33}, ValueError),
    ("bearer-word", {"bearer": "box"}, ValueError),
    ("bar-reduction-word", {"bar_reduction": "0.1in"}, ValueError),
]


@pytest.mark.parametrize("options, error", [pytest.param(*row[1:], id=row[0]) for row in OPTION_CASES])
def test_bad_option_is_refused(options, error):
    with pytest.raises(error):
        barcodetest.encode("itf14", "1491234567890", **options)


# An option given once is kept for the next call with the same keyword arguments; a value equal to it in Python but
# of the wrong type (True == 1, 2 == 2.0) is still refused.
KEPT_CASES = [
    ("flag-then-one", {"text": True}, {"text": 1}),
    ("whole-then-real", {"module": 2}, {"module": 2.0}),
]


@pytest.mark.parametrize("kept, refused", [pytest.param(*row[1:], id=row[0]) for row in KEPT_CASES])
def test_kept_options_do_not_pass_a_value_of_the_wrong_type(kept, refused):
    for make in (barcodetest.encode, barcodetest.png):
        make("ean", "490123456789", **kept)
        with pytest.raises(TypeError):
            make("ean", "490123456789", **refused)


def test_an_unknown_keyword_names_the_function_called():
    for make in (barcodetest.encode, barcodetest.png):
        with pytest.raises(TypeError, match=rf"^{make.__name__}\(\) got an unexpected keyword argument 'colour'$"):
            make("ean", "490123456789", colour="red")


def test_data_must_be_text():
    with pytest.raises(TypeError):
        barcodetest.encode("ean", b"490123456789")


def test_save_refuses_an_unknown_extension(tmp_path):
    symbol = barcodetest.encode("ean", "490123456789")
    with pytest.raises(ValueError, match="extension"):
        symbol.save(tmp_path / "symbol.gif")
    assert not (tmp_path / "symbol.gif").exists()


def test_save_into_a_missing_folder_raises_os_error(tmp_path):
    with pytest.raises(OSError):
        barcodetest.encode("ean", "490123456789").save(tmp_path / "missing" / "symbol.png")


def test_symbol_too_large_is_a_value_error_but_not_the_datas():
    # 1,000,000,000 dots of bar height: far beyond what any printer draws.
    with pytest.raises(ValueError, match="the image would be .* dots") as raised:
        barcodetest.encode("code128", "AB", height=1_000_000_000)
    assert not isinstance(raised.value, barcodetest.DataError)
