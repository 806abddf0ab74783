"""The C library called through ctypes alone, as a C# (P/Invoke) or Delphi (external) program calls it: no glue but
the header's declarations, and the PNG it makes is barcode-encode's."""

import ctypes


def test_ctypes_alone_makes_barcode_encodes_png(library_path, barcode_encode, tmp_path):
    library = ctypes.CDLL(library_path)
    library.bt_encode.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_void_p,
                                  ctypes.POINTER(ctypes.c_void_p)]
    library.bt_symbol_png.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]
    library.bt_free.argtypes = [ctypes.c_void_p]
    library.bt_symbol_free.argtypes = [ctypes.c_void_p]
    library.bt_last_error.restype = ctypes.c_char_p

    symbol, png, length = ctypes.c_void_p(), ctypes.c_void_p(), ctypes.c_size_t()
    assert library.bt_encode(b"ean", b"490123456789", 12, None, ctypes.byref(symbol)) == 0
    assert library.bt_symbol_png(symbol, ctypes.byref(png), ctypes.byref(length)) == 0
    made = ctypes.string_at(png, length.value)
    library.bt_free(png)
    library.bt_symbol_free(symbol)

    barcode_encode("-t", "ean", "-o", str(tmp_path / "ean.png"), "490123456789")
    assert made == (tmp_path / "ean.png").read_bytes()
    # BT_BAD_DATA and the tool's words for the calling thread.
    assert library.bt_encode(b"ean", b"49x", 3, None, ctypes.byref(symbol)) == 1
    assert "49x" in library.bt_last_error().decode()
