"""What the package's tests share: barcode-encode, whose output they are held against, and the C library."""

import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[2]


def _tool() -> str:
    tool = os.environ.get("BARCODE_ENCODE")
    if not tool:
        pytest.fail("BARCODE_ENCODE names no barcode-encode to hold the package against", pytrace=False)
    return tool


@pytest.fixture(scope="session")
def barcode_encode():
    """Runs barcode-encode with the given arguments; its completed process, output as bytes."""
    tool = _tool()

    def run(*arguments: str) -> subprocess.CompletedProcess:
        return subprocess.run([tool, *arguments], capture_output=True, check=False)

    return run


@pytest.fixture(scope="session")
def library_path() -> str:
    """The C library the package loads, as a C# or Delphi program would name it."""
    return os.environ.get("BARCODETEST_LIBRARY") or "libbarcodetest-c.so.1"
