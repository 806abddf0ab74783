"""encode()'s keyword arguments, named as barcode-encode's options, set on the C library's options."""

from __future__ import annotations

import ctypes
from typing import Any, Callable, Optional

from . import _native
from ._native import lib

_BEARERS = {"frame": 0, "bars": 1, "none": 2}
_MM = "mm"


def _flag(name: str, value: Any) -> int:
    if not isinstance(value, bool):
        raise TypeError(f"{name} must be True or False, not {value!r}")
    return int(value)


def _whole(name: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {value!r}")
    return value


def _real(name: str, value: Any) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{name} must be a number, not {value!r}")
    return float(value)


def _character(name: str, value: Any) -> bytes:
    return _native.utf8(value, name)


def _set_character(setter: Callable[..., int]) -> Callable[[Any, str, Any], int]:
    def apply(options: Any, name: str, value: Any) -> int:
        text = _character(name, value)
        return setter(options, text, len(text))

    return apply


def _set_bar_reduction(options: Any, name: str, value: Any) -> int:
    """Whole dots, or millimetres written as barcode-encode reads them, "0.05mm"."""
    if not isinstance(value, str):
        return lib.bt_options_set_bar_reduction_dots(options, _whole(name, value))
    try:
        if not value.endswith(_MM):
            raise ValueError
        millimetres = float(value[: -len(_MM)])
    except ValueError:
        raise ValueError(f"{name} takes whole dots or millimetres such as '0.05mm', not {value!r}") from None
    return lib.bt_options_set_bar_reduction_mm(options, millimetres)


def _set_bearer(options: Any, name: str, value: Any) -> int:
    if value not in _BEARERS:
        raise ValueError(f"{name} takes 'frame', 'bars' or 'none', not {value!r}")
    return lib.bt_options_set_bearer(options, _BEARERS[value])


# Each option but the height: how its value is read and the C library's setter that takes it.
_SETTERS: dict[str, Callable[[Any, str, Any], int]] = {
    "module": lambda o, n, v: lib.bt_options_set_module_dots(o, _whole(n, v)),
    "x_dim": lambda o, n, v: lib.bt_options_set_module_mm(o, _real(n, v)),
    "point": lambda o, n, v: lib.bt_options_set_point(o, _real(n, v)),
    "dpi": lambda o, n, v: lib.bt_options_set_dpi(o, _whole(n, v)),
    "ratio": lambda o, n, v: lib.bt_options_set_ratio(o, _real(n, v)),
    "bar_reduction": _set_bar_reduction,
    "text": lambda o, n, v: lib.bt_options_set_text(o, _flag(n, v)),
    "quiet_zones": lambda o, n, v: lib.bt_options_set_quiet_zones(o, _flag(n, v)),
    "check": lambda o, n, v: lib.bt_options_set_check(o, _flag(n, v)),
    "start": _set_character(lib.bt_options_set_start),
    "stop": _set_character(lib.bt_options_set_stop),
    "bearer": _set_bearer,
    "requisites": lambda o, n, v: lib.bt_options_set_requisites(o, _flag(n, v)),
}

NAMES = frozenset(_SETTERS) | {"height"}


def _set_height(options: Any, value: Any, physical: bool) -> int:
    """The height in dots after module, in millimetres after x_dim or point, as barcode-encode reads --height."""
    if physical:
        return lib.bt_options_set_height_mm(options, _real("height", value))
    return lib.bt_options_set_height_dots(options, _whole("height", value))


def _check_module(given: dict[str, Any]) -> None:
    """One option sets the module width, as on the command line."""
    setting = [name for name in ("module", "x_dim", "point") if given.get(name) is not None]
    if len(setting) > 1:
        raise ValueError(f"{' and '.join(setting)} each set the module width; give one of them")


class Options:
    """A bt_options handle, passed to the C library as it is and released with the last reference to it: the cache
    holds one, and so does any call that uses it, so that a handle dropped from the cache lives until those end."""

    __slots__ = ("_as_parameter_",)

    def __init__(self) -> None:
        self._as_parameter_ = ctypes.c_void_p()
        _native.check(lib.bt_options_new(ctypes.byref(self._as_parameter_)))

    def __del__(self) -> None:
        lib.bt_options_free(self._as_parameter_)


def _new_options(given: dict[str, Any], function: str) -> Optional[Options]:
    """The C library's options for encode()'s keyword arguments, or None for the defaults. An option given as None
    keeps its default."""
    unknown = sorted(set(given) - NAMES)
    if unknown:
        raise TypeError(f"{function}() got an unexpected keyword argument {unknown[0]!r}")
    given = {name: value for name, value in given.items() if value is not None}
    if not given:
        return None
    _check_module(given)
    options = Options()
    for name, value in given.items():
        if name == "height":
            status = _set_height(options, value, "x_dim" in given or "point" in given)
        else:
            status = _SETTERS[name](options, name, value)
        _native.check(status)
    return options


# The options of the keyword arguments used last, by their names, types and values: a program that makes many
# symbols alike sets its options once. The type is in the key because True == 1 and 2 == 2.0, which the setters
# tell apart.
_CACHED = 64
_cache: dict[tuple[tuple[str, type, Any], ...], Optional[Options]] = {}


def options_for(given: dict[str, Any], function: str) -> Optional[Options]:
    """The C library's options for the keyword arguments of function (encode or png), or None for the defaults; the
    same handle for the same arguments while the cache keeps it."""
    if not given:
        return None
    key = tuple((name, type(value), value) for name, value in given.items())
    try:
        return _cache[key]
    except KeyError:
        pass
    except TypeError:
        # A value that cannot be a key (a list) is no option's; the setters say which.
        return _new_options(given, function)
    options = _new_options(given, function)
    if len(_cache) >= _CACHED:
        _cache.clear()
    _cache[key] = options
    return options
