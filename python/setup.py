"""The wheel carries the C library the package calls: BARCODETEST_LIBRARY names the built libbarcodetest-c.so.1,
which is copied beside the package's modules, and the wheel takes the library's version. The modules are pure
Python, so one wheel serves every Python 3 of the platform the library was built for."""

import ctypes
import os
import shutil
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

SONAME = "libbarcodetest-c.so.1"


def library() -> Path:
    named = os.environ.get("BARCODETEST_LIBRARY", "")
    if not named or not Path(named).is_file():
        raise SystemExit(f"BARCODETEST_LIBRARY must name the built {SONAME} for the wheel to carry, not '{named}' "
                         "(cmake --build build --target barcodetest_c builds build/capi/" + SONAME + ")")
    return Path(named)


def version() -> str:
    bt_version = ctypes.CDLL(str(library().resolve())).bt_version
    bt_version.restype = ctypes.c_char_p
    return bt_version().decode("ascii")


class BuildWithLibrary(build_py):
    def run(self) -> None:
        super().run()
        shutil.copyfile(library(), Path(self.build_lib, "barcodetest", SONAME))


class PlatformWheel(bdist_wheel):
    """Tagged py3-none-<platform>: any Python 3, this platform's library."""

    def finalize_options(self) -> None:
        super().finalize_options()
        self.root_is_pure = False

    def get_tag(self) -> tuple:
        return "py3", "none", super().get_tag()[2]


setup(version=version(), cmdclass={"build_py": BuildWithLibrary, "bdist_wheel": PlatformWheel})
