"""Customer barcode data from an address, and sheets of address labels from the rows of an address list."""

from __future__ import annotations

import ctypes
import warnings
from typing import Any, Iterable, Mapping, Optional, Sequence

from . import _native
from ._native import lib

# The papers barcode-encode's --paper names, in millimetres; B5 is Japan's, not ISO's.
PAPERS = {"a4": (210.0, 297.0), "b5": (182.0, 257.0), "letter": (215.9, 279.4)}
FACES = {"gothic": 0, "mincho": 1}

# The address list's column names, as barcode-encode reads its header: Japanese, or English in any case.
COLUMNS = {
    "郵便番号": "postal_code", "postalcode": "postal_code", "postcode": "postal_code", "zip": "postal_code",
    "zipcode": "postal_code",
    "住所": "address", "住所1": "address", "address": "address", "address1": "address",
    "住所2": "address2", "address2": "address2",
    "氏名": "name", "name": "name",
    "会社名": "company", "company": "company", "companyname": "company",
}


class LabelWarning(UserWarning):
    """A row whose label is printed without its customer barcode, and why."""


def customer_data(postal_code: str, address: str) -> str:
    """The customer barcode data of an address, as barcode-encode --addresses writes it: the postal code's 7 digits
    and the address number part, customer_data("100-0013", "1丁目3番2号 郵便プラザ503室") == "10000131-3-2-503".
    The postal code may have its hyphen and half- or full-width digits. Raises DataError when the postal code is
    missing or not 7 digits."""
    postal = _native.utf8(postal_code, "postal_code")
    where = _native.utf8(address, "address")
    pointer = ctypes.c_void_p()
    length = ctypes.c_size_t()
    _native.check(lib.bt_customer_data(postal, len(postal), where, len(where), ctypes.byref(pointer),
                                       ctypes.byref(length)))
    return _native.take_bytes(pointer, length.value).decode("utf-8")


def _fields(row: Mapping[str, Any], number: int) -> dict[str, str]:
    """A row's texts by what they are, from its columns' names; other columns are left alone."""
    fields: dict[str, str] = {}
    for key, value in row.items():
        field = COLUMNS.get(key.replace(" ", "").replace("_", "").lower()) if isinstance(key, str) else None
        if field is not None and value is not None:
            if not isinstance(value, str):
                raise TypeError(f"row {number}: the column {key!r} holds {type(value).__name__}, not str")
            fields[field] = value.strip()
    return fields


def _barcode_data(fields: Mapping[str, str], number: int) -> str:
    """The row's customer barcode data, or "" with a warning that its label has none."""
    address = " ".join(part for part in (fields.get("address", ""), fields.get("address2", "")) if part)
    try:
        return customer_data(fields.get("postal_code", ""), address)
    except _native.DataError as error:
        warnings.warn(f"row {number}: {error}; its label has no barcode", LabelWarning, stacklevel=5)
        return ""


def _text(value: str, keep: list[bytes]) -> _native.Text:
    encoded = value.encode("utf-8")
    keep.append(encoded)
    return _native.Text(encoded, len(encoded))


def _label(row: Mapping[str, Any], number: int, keep: list[Any]) -> _native.Label:
    fields = _fields(row, number)
    lines = [fields[part] for part in ("address", "address2") if fields.get(part)]
    address_lines = (_native.Text * max(len(lines), 1))(*(_text(line, keep) for line in lines))
    keep.append(address_lines)
    return _native.Label(_text(fields.get("postal_code", ""), keep), address_lines, len(lines),
                         _text(fields.get("company", ""), keep), _text(fields.get("name", ""), keep),
                         _text(_barcode_data(fields, number), keep))


def _pair(name: str, value: Sequence[float], kind: type) -> tuple[Any, Any]:
    if isinstance(value, (str, bytes)) or len(value) != 2:
        raise ValueError(f"{name} takes two numbers, not {value!r}")
    if not all(isinstance(part, kind) or (kind is float and isinstance(part, int)) for part in value):
        raise TypeError(f"{name} takes two {'ints' if kind is int else 'numbers'}, not {value!r}")
    return value[0], value[1]


def _sheet(paper: str, label: Optional[Sequence[float]], grid: Optional[Sequence[int]],
           origin: Optional[Sequence[float]], pitch: Optional[Sequence[float]]) -> _native.Sheet:
    sheet = _native.Sheet()
    lib.bt_sheet_default(ctypes.byref(sheet))
    if paper.lower() not in PAPERS:
        raise ValueError(f"paper takes 'A4', 'B5' or 'Letter', not {paper!r}")
    sheet.paper_width, sheet.paper_height = PAPERS[paper.lower()]
    if label is not None:
        sheet.label_width, sheet.label_height = _pair("label", label, float)
    if grid is not None:
        sheet.columns, sheet.rows = _pair("grid", grid, int)
    if origin is not None:
        sheet.has_origin = 1
        sheet.origin_x, sheet.origin_y = _pair("origin", origin, float)
    if pitch is not None:
        sheet.has_pitch = 1
        sheet.pitch_x, sheet.pitch_y = _pair("pitch", pitch, float)
    return sheet


def _label_options(face: str, point: float, dpi: int, outline: bool, skip: int) -> _native.LabelOptions:
    options = _native.LabelOptions()
    lib.bt_label_options_default(ctypes.byref(options))
    if face not in FACES:
        raise ValueError(f"face takes 'gothic' or 'mincho', not {face!r}")
    options.face = FACES[face]
    options.point = point
    options.dpi = dpi
    options.outline = int(bool(outline))
    options.skip = skip
    return options


def labels_pdf(rows: Iterable[Mapping[str, Any]], paper: str = "A4", label: Optional[Sequence[float]] = None,
               grid: Optional[Sequence[int]] = None, origin: Optional[Sequence[float]] = None,
               pitch: Optional[Sequence[float]] = None, face: str = "gothic", point: float = 10.0, dpi: int = 600,
               outline: bool = False, skip: int = 0) -> bytes:
    """Address labels as one PDF, as barcode-encode --addresses --labels writes them.

    Each row is a mapping with the address list's columns: 郵便番号 (postal code), 住所 (address), 住所2, 会社名
    (company) and 氏名 (name), or their English names in any case; other keys are left alone. Each label holds the
    postal code, the address, the company, the name with 様 and the customer barcode of its postal code and address.
    A row whose postal code gives no barcode still gets its label, and a LabelWarning says why.

    The sheet: paper "A4", "B5" (Japan's) or "Letter"; label (width, height) in millimetres, default (86.4, 42.3);
    grid (columns, rows), default (2, 6); origin (x, y), the first label's top left corner from the paper's,
    default the labels centred; pitch (dx, dy) from one label's corner to the next, default the label's size. face
    "gothic" or "mincho", point the customer barcode's size 8 to 11.5, dpi the printer's resolution, outline the
    labels' edges in grey, skip the labels of a part-used first sheet.

    Raises ValueError for a sheet or option the library refuses, with its reason."""
    keep: list[Any] = []
    labels = [_label(row, number, keep) for number, row in enumerate(rows, start=1)]
    array = (_native.Label * max(len(labels), 1))(*labels)
    sheet = _sheet(paper, label, grid, origin, pitch)
    options = _label_options(face, point, dpi, outline, skip)
    pointer = ctypes.c_void_p()
    length = ctypes.c_size_t()
    _native.check(lib.bt_labels_pdf(array, len(labels), ctypes.byref(sheet), ctypes.byref(options),
                                    ctypes.byref(pointer), ctypes.byref(length)))
    return _native.take_bytes(pointer, length.value)
