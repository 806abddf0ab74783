"""The C library, loaded once, its functions' signatures, and its statuses as Python's exceptions."""

from __future__ import annotations

import ctypes
import os
import threading
from pathlib import Path
from typing import Callable

SONAME = "libbarcodetest-c.so.1"

# bt_status, as barcodetest.h numbers it.
OK = 0
BAD_DATA = 1
BAD_OPTION = 2
TOO_LARGE = 3
FONT_MISSING = 4
OUT_OF_MEMORY = 5
IO = 6

# bt_format, as barcodetest.h numbers it.
FORMAT_PNG = 0


class DataError(ValueError):
    """Data an encoder or a GS1 form refuses, with barcode-encode's message for it."""


class Text(ctypes.Structure):
    _fields_ = [("text", ctypes.c_char_p), ("length", ctypes.c_size_t)]


class Label(ctypes.Structure):
    _fields_ = [
        ("postal_code", Text),
        ("address_lines", ctypes.POINTER(Text)),
        ("address_line_count", ctypes.c_size_t),
        ("company", Text),
        ("name", Text),
        ("customer_data", Text),
    ]


class Sheet(ctypes.Structure):
    _fields_ = [
        ("paper_width", ctypes.c_double),
        ("paper_height", ctypes.c_double),
        ("label_width", ctypes.c_double),
        ("label_height", ctypes.c_double),
        ("columns", ctypes.c_int),
        ("rows", ctypes.c_int),
        ("has_origin", ctypes.c_int),
        ("origin_x", ctypes.c_double),
        ("origin_y", ctypes.c_double),
        ("has_pitch", ctypes.c_int),
        ("pitch_x", ctypes.c_double),
        ("pitch_y", ctypes.c_double),
    ]


class LabelOptions(ctypes.Structure):
    _fields_ = [
        ("face", ctypes.c_int),
        ("point", ctypes.c_double),
        ("dpi", ctypes.c_int),
        ("outline", ctypes.c_int),
        ("skip", ctypes.c_int),
    ]


# The handles bt_options and bt_symbol are opaque: plain addresses, the cheapest for ctypes to pass.
_options = ctypes.c_void_p
_symbol = ctypes.c_void_p
_bytes_out = ctypes.POINTER(ctypes.c_void_p)
_size_out = ctypes.POINTER(ctypes.c_size_t)
_int_out = ctypes.POINTER(ctypes.c_int)
_double_out = ctypes.POINTER(ctypes.c_double)

# Each function the package calls: its result and its arguments, as barcodetest.h declares them.
SIGNATURES: dict[str, tuple[object, list[object]]] = {
    "bt_last_error": (ctypes.c_char_p, []),
    "bt_version": (ctypes.c_char_p, []),
    "bt_free": (None, [ctypes.c_void_p]),
    "bt_write_file": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]),
    "bt_options_new": (ctypes.c_int, [ctypes.POINTER(_options)]),
    "bt_options_free": (None, [_options]),
    "bt_options_set_check": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_start": (ctypes.c_int, [_options, ctypes.c_char_p, ctypes.c_size_t]),
    "bt_options_set_stop": (ctypes.c_int, [_options, ctypes.c_char_p, ctypes.c_size_t]),
    "bt_options_set_requisites": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_module_dots": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_module_mm": (ctypes.c_int, [_options, ctypes.c_double]),
    "bt_options_set_point": (ctypes.c_int, [_options, ctypes.c_double]),
    "bt_options_set_dpi": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_height_dots": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_height_mm": (ctypes.c_int, [_options, ctypes.c_double]),
    "bt_options_set_ratio": (ctypes.c_int, [_options, ctypes.c_double]),
    "bt_options_set_bar_reduction_dots": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_bar_reduction_mm": (ctypes.c_int, [_options, ctypes.c_double]),
    "bt_options_set_text": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_quiet_zones": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_options_set_bearer": (ctypes.c_int, [_options, ctypes.c_int]),
    "bt_encode": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, _options, ctypes.POINTER(_symbol)]),
    "bt_symbol_free": (None, [_symbol]),
    "bt_symbol_elements": (ctypes.c_void_p, [_symbol, _size_out]),
    "bt_symbol_text": (ctypes.c_void_p, [_symbol, _size_out]),
    "bt_symbol_note": (ctypes.c_void_p, [_symbol, _size_out]),
    "bt_symbol_size": (ctypes.c_int, [_symbol, _int_out, _int_out, _int_out, _double_out, _double_out]),
    "bt_symbol_png": (ctypes.c_int, [_symbol, _bytes_out, _size_out]),
    "bt_symbol_pbm": (ctypes.c_int, [_symbol, _bytes_out, _size_out]),
    "bt_symbol_svg": (ctypes.c_int, [_symbol, _bytes_out, _size_out]),
    "bt_symbol_pdf": (ctypes.c_int, [_symbol, _bytes_out, _size_out]),
    "bt_symbol_eps": (ctypes.c_int, [_symbol, _bytes_out, _size_out]),
    "bt_symbol_bitmap": (ctypes.c_int, [_symbol, _bytes_out, _int_out, _int_out, _size_out]),
    "bt_customer_data": (
        ctypes.c_int,
        [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t, _bytes_out, _size_out],
    ),
    "bt_sheet_default": (None, [ctypes.POINTER(Sheet)]),
    "bt_label_options_default": (None, [ctypes.POINTER(LabelOptions)]),
    "bt_labels_pdf": (
        ctypes.c_int,
        [ctypes.POINTER(Label), ctypes.c_size_t, ctypes.POINTER(Sheet), ctypes.POINTER(LabelOptions), _bytes_out,
         _size_out],
    ),
}


def _candidates() -> list[str]:
    """Where the library is looked for: the one BARCODETEST_LIBRARY names (a build tree's, for the tests), the copy a
    wheel carries beside this file, then the system's by its SONAME, as the Debian package installs it."""
    named = os.environ.get("BARCODETEST_LIBRARY")
    if named:
        return [named]
    bundled = Path(__file__).with_name(SONAME)
    return [str(bundled)] if bundled.exists() else [SONAME]


def _load() -> ctypes.CDLL:
    path = _candidates()[0]
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ImportError(f"barcodetest cannot load the C library {path}: {error}") from error
    for name, (result, arguments) in SIGNATURES.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


lib = _load()

# The exception each failing status raises. Refused data is a ValueError too, so that one except clause catches
# every refused input; a symbol too large comes of the data or of the sizes asked for, and is a plain ValueError.
_EXCEPTIONS: dict[int, Callable[[str], Exception]] = {
    BAD_DATA: DataError,
    BAD_OPTION: ValueError,
    TOO_LARGE: ValueError,
    FONT_MISSING: FileNotFoundError,
    OUT_OF_MEMORY: MemoryError,
    IO: OSError,
}


def check(status: int) -> None:
    """Raises the exception of a failing status with the library's message for it."""
    if status != OK:
        message = (lib.bt_last_error() or b"").decode("utf-8", "replace")
        raise _EXCEPTIONS.get(status, RuntimeError)(message)


def take_bytes(pointer: ctypes.c_void_p, length: int) -> bytes:
    """The bytes of a buffer the library handed out, which is released here."""
    try:
        return ctypes.string_at(pointer, length)
    finally:
        lib.bt_free(pointer)


# bt_encode_file, the one call of png(), without argtypes: with them ctypes calls a converter for each of its eight
# arguments, which costs more than the call itself. Its arguments are made here each as its C type: bytes for the
# texts, None or the options' handle, an int for the format (an enum), c_size_t for the sizes, the buffer and a
# reference to the length.
_encode_file = lib["bt_encode_file"]
_encode_file.restype = ctypes.c_int


class _Scratch(threading.local):
    """Each thread's buffer that bt_encode_file writes a file into. ctypes lets go of the GIL during a call, so two
    threads never share one; a file larger than KEPT bytes gets a buffer of its own, so that one large file does not
    hold its memory for the thread's life."""

    KEPT = 1 << 16

    def __init__(self) -> None:
        self.data_length = ctypes.c_size_t()
        self.length = ctypes.c_size_t()
        self.keep(4096)

    def keep(self, capacity: int) -> None:
        buffer = ctypes.create_string_buffer(capacity)
        self.cells = (self.data_length, buffer, ctypes.c_size_t(capacity), self.length, ctypes.byref(self.length))


_scratch = _Scratch()


def file_bytes(kind: str, data: str, options: object, format: int) -> bytes:
    """The file bt_encode_file writes, in one call while it fits the thread's buffer."""
    if not (isinstance(kind, str) and isinstance(data, str)):
        utf8(kind, "kind")
        utf8(data, "data")
    kind_bytes = kind.encode("utf-8")
    data_bytes = data.encode("utf-8")
    data_length, buffer, capacity, length, length_out = _scratch.cells
    data_length.value = len(data_bytes)
    status = _encode_file(kind_bytes, data_bytes, data_length, options, format, buffer, capacity, length_out)
    if status != OK:
        check(status)
    size = length.value
    if size <= capacity.value:
        return buffer[:size]
    if size <= _Scratch.KEPT:
        _scratch.keep(size)
        buffer = _scratch.cells[1]
    else:
        buffer = ctypes.create_string_buffer(size)
    check(_encode_file(kind_bytes, data_bytes, data_length, options, format, buffer, ctypes.c_size_t(size), length_out))
    return buffer[: length.value]


def write_file(path: os.PathLike[str] | str, data: bytes) -> None:
    """Writes data to path whole or not at all, as barcode-encode -o writes: an old file stays as it was when the
    new one cannot be written. Raises OSError with the library's reason."""
    check(lib.bt_write_file(os.fsencode(path), data, len(data)))


def utf8(text: str, what: str) -> bytes:
    if not isinstance(text, str):
        raise TypeError(f"{what} must be a str, not {type(text).__name__}")
    return text.encode("utf-8")
