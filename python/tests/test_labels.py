"""Customer barcode data and sheets of address labels from the rows of an address list."""

import subprocess
import warnings

import pytest

import barcodetest

# postal code, address, data: Japan Post's worked examples, as barcode-encode's address list documents them.
CUSTOMER_CASES = [
    ("100-0013", "1丁目3番2号 郵便プラザ503室", "10000131-3-2-503"),
    ("110-0016", "東京都台東区台東5-6-3 ABCビル10F", "11000165-6-3-10"),
    ("１００－００１３", "1丁目3番2号", "10000131-3-2"),
]


@pytest.mark.parametrize("postal_code, address, data", CUSTOMER_CASES)
def test_customer_data(postal_code, address, data):
    assert barcodetest.customer_data(postal_code, address) == data


def test_customer_data_refuses_a_short_postal_code():
    with pytest.raises(barcodetest.DataError, match="7 digits"):
        barcodetest.customer_data("12-345", "1丁目")


ROWS = [
    {"郵便番号": "100-0013", "住所": "東京都千代田区霞が関1丁目3番2号", "住所2": "郵便プラザ503室", "氏名": "郵便 太郎"},
    {"Postal Code": "110-0016", "Address": "東京都台東区台東5-6-3", "Company": "ABC商事", "memo": "left alone"},
]


def pages(pdf, tmp_path):
    path = tmp_path / "labels.pdf"
    path.write_bytes(pdf)
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))


def test_labels_fill_as_many_sheets_as_they_need(tmp_path):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert pages(barcodetest.labels_pdf(ROWS * 7), tmp_path) == 2
        assert pages(barcodetest.labels_pdf(ROWS, skip=11, grid=(2, 6)), tmp_path) == 2
        assert pages(barcodetest.labels_pdf(ROWS, paper="B5", label=(91, 42), grid=(2, 6)), tmp_path) == 1


def test_row_without_a_barcode_gets_its_label_and_a_warning(tmp_path):
    with pytest.warns(barcodetest.LabelWarning, match=r"row 2: .*7 digits.*no barcode"):
        pdf = barcodetest.labels_pdf([ROWS[0], {"郵便番号": "12-345", "氏名": "台東 花子"}])
    assert pages(pdf, tmp_path) == 1


@pytest.mark.parametrize("options", [{"paper": "A3"}, {"face": "serif"}, {"grid": (3,)}, {"label": (300, 42.3)}])
def test_bad_sheet_raises_value_error(options):
    with pytest.raises(ValueError):
        barcodetest.labels_pdf(ROWS, **options)


def test_label_that_cannot_be_printed_as_it_says_raises_data_error():
    with pytest.raises(barcodetest.DataError, match=r"^label 2: the labels' face has no 😀 \(U\+1F600\)$"):
        barcodetest.labels_pdf([ROWS[0], dict(ROWS[0], 氏名="郵便 😀")])
