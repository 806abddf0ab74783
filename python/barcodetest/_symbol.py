"""encode() and the symbol it lays out: its element string, text, size, files and bitmap."""

from __future__ import annotations

import ctypes
import os
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Optional, Union

from . import _native, _options
from ._native import lib

KINDS = ("ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "payment", "itf14")


@dataclass(frozen=True)
class Bitmap:
    """The symbol drawn dot for dot: height rows of stride bytes from the top, each row's first dot in the most
    significant bit of its first byte, a set bit white and a clear bit black, as a 1-bit grey PNG stores them.

    bits is a buffer that numpy and Pillow take as it is:
    numpy.frombuffer(bitmap.bits, numpy.uint8).reshape(bitmap.height, bitmap.stride) shares its memory, and
    PIL.Image.frombuffer("1", (bitmap.width, bitmap.height), bitmap.bits, "raw", "1", bitmap.stride, 1) reads it."""

    width: int
    height: int
    stride: int
    bits: bytes

    def rows(self) -> list[list[bool]]:
        """Each row's dots from the left, True where the dot is black."""
        rows = (self.bits[top : top + self.stride] for top in range(0, self.height * self.stride, self.stride))
        return [[not row[x >> 3] & (0x80 >> (x & 7)) for x in range(self.width)] for row in rows]


PathLike = Union[str, "os.PathLike[str]"]


class Symbol:
    """An encoded symbol laid out for print, as barcode-encode -o draws it for the same data and options."""

    __slots__ = ("_handle", "_size")

    def __init__(self, handle: Any) -> None:
        self._handle = handle
        self._size: Optional[tuple[int, int, int, float, float]] = None

    def _sizes(self) -> tuple[int, int, int, float, float]:
        """The size in dots, the resolution and the size in millimetres, read once when first asked for."""
        if self._size is None:
            dots = (ctypes.c_int(), ctypes.c_int(), ctypes.c_int())
            millimetres = (ctypes.c_double(), ctypes.c_double())
            _native.check(lib.bt_symbol_size(self._handle, *(ctypes.byref(cell) for cell in dots + millimetres)))
            self._size = (dots[0].value, dots[1].value, dots[2].value, millimetres[0].value, millimetres[1].value)
        return self._size

    @property
    def width_dots(self) -> int:
        """The width with the quiet zones, in dots at the symbol's resolution."""
        return self._sizes()[0]

    @property
    def height_dots(self) -> int:
        """The height with the quiet zones and the text, in dots."""
        return self._sizes()[1]

    @property
    def dpi(self) -> int:
        """The printer's resolution the symbol is drawn for."""
        return self._sizes()[2]

    @property
    def width_mm(self) -> float:
        """The width with the quiet zones, in millimetres."""
        return self._sizes()[3]

    @property
    def height_mm(self) -> float:
        """The height with the quiet zones and the text, in millimetres."""
        return self._sizes()[4]

    def __del__(self) -> None:
        lib.bt_symbol_free(self._handle)

    def _text(self, function: Any) -> str:
        length = ctypes.c_size_t()
        pointer = function(self._handle, ctypes.byref(length))
        return ctypes.string_at(pointer, length.value).decode("utf-8")

    @property
    def elements(self) -> str:
        """The element string as barcode-encode prints it: one digit per bar or space, an add-on's after a blank."""
        return self._text(lib.bt_symbol_elements)

    @property
    def text(self) -> str:
        """The human-readable text under the bars; empty for the customer barcode or with text=False."""
        return self._text(lib.bt_symbol_text)

    @property
    def note(self) -> str:
        """What the module in millimetres became in whole dots, as barcode-encode says it on standard error; empty
        when there is nothing to say."""
        return self._text(lib.bt_symbol_note)

    def _file(self, writer: Any) -> bytes:
        pointer = ctypes.c_void_p()
        length = ctypes.c_size_t()
        _native.check(writer(self._handle, ctypes.byref(pointer), ctypes.byref(length)))
        return _native.take_bytes(pointer, length.value)

    def png(self) -> bytes:
        """The PNG file: 1-bit grey, a pixel a dot, the resolution recorded."""
        return self._file(lib.bt_symbol_png)

    def pbm(self) -> bytes:
        """The PBM file (P4), a pixel a dot."""
        return self._file(lib.bt_symbol_pbm)

    def svg(self) -> bytes:
        """The SVG file, sized in millimetres, the text drawn as outlines."""
        return self._file(lib.bt_symbol_svg)

    def pdf(self) -> bytes:
        """The PDF file, one page the symbol's size."""
        return self._file(lib.bt_symbol_pdf)

    def eps(self) -> bytes:
        """The EPS file."""
        return self._file(lib.bt_symbol_eps)

    def save(self, path: PathLike) -> None:
        """Writes the symbol to path in the format its extension names: .png, .svg, .pdf, .eps or .pbm."""
        extension = Path(path).suffix.lower()
        writers = {".png": self.png, ".svg": self.svg, ".pdf": self.pdf, ".eps": self.eps, ".pbm": self.pbm}
        if extension not in writers:
            raise ValueError(f"{os.fspath(path)!r}: the extension names no format; use .png, .svg, .pdf, .eps or .pbm")
        _native.write_file(path, writers[extension]())

    def bitmap(self) -> Bitmap:
        """The symbol dot for dot, for a caller that draws it itself."""
        pointer = ctypes.c_void_p()
        width, height, stride = ctypes.c_int(), ctypes.c_int(), ctypes.c_size_t()
        _native.check(
            lib.bt_symbol_bitmap(self._handle, ctypes.byref(pointer), ctypes.byref(width), ctypes.byref(height),
                                 ctypes.byref(stride)))
        bits = _native.take_bytes(pointer, stride.value * height.value)
        return Bitmap(width.value, height.value, stride.value, bits)

    def _repr_svg_(self) -> str:
        """The SVG, for Jupyter to show the symbol."""
        return self.svg().decode("utf-8")

    def __repr__(self) -> str:
        return f"<barcodetest.Symbol {self.text or self.elements[:20]!r}, {self.width_mm:g} x {self.height_mm:g} mm>"


def encode(kind: str, data: str, **options: Any) -> Symbol:
    """Encodes data as barcode-encode -t kind does and lays out its symbol.

    kind is one of "ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "payment" and "itf14". The
    options are barcode-encode's, as keyword arguments; one left out or given as None keeps its default:

      module=2          the module (the customer barcode's bar width) in whole dots, 1 to 4
      x_dim=0.33        the module in millimetres, rounded to whole dots at dpi
      point=10          customer only: the size in point, 8 to 11.5
      dpi=300           the printer's resolution, 72 to 4800
      height=60         the bars' height: in dots, or in millimetres when x_dim or point is given
      text=False        no text under the bars
      quiet_zones=False no quiet zones, for a caller that keeps its own margins
      ratio=2.5         code39, nw7 and itf: wide elements this many times the narrow, 2 to 3
      bar_reduction=1   every bar this many dots thinner (or "0.05mm"), less than the module
      check=True        code39, nw7 and itf: add the check character
      start="B"         code128's starting code set, nw7's start character
      stop="B"          nw7's stop character
      bearer="bars"     itf14: "frame", "bars" or "none"
      requisites=False  gs1-128: data may lack the identifiers each needs beside it

    Raises DataError (a ValueError) for data the encoder or form refuses, with barcode-encode's message; ValueError
    for an option out of its range or one the kind does not take; TypeError for an option of the wrong type."""
    kind_bytes = _native.utf8(kind, "kind")
    data_bytes = _native.utf8(data, "data")
    handle = ctypes.c_void_p()
    settings = _options.options_for(options, "encode")
    _native.check(lib.bt_encode(kind_bytes, data_bytes, len(data_bytes), settings, ctypes.byref(handle)))
    return Symbol(handle)


def png(kind: str, data: str, **options: Any) -> bytes:
    """The PNG file of encode(kind, data, **options).png(), made in one call to the C library: for a program that
    wants the bytes alone, such as a server or a batch of thousands, at little more than the C library's own cost.
    Takes and raises what encode() does."""
    settings = _options.options_for(options, "png") if options else None
    return _native.file_bytes(kind, data, settings, _native.FORMAT_PNG)
