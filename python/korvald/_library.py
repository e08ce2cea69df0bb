"""libkorvald.so through ctypes: found once, on the first computation."""

import ctypes
import os
import threading
from pathlib import Path

_lock = threading.Lock()
_lib = None

_HERE = Path(__file__).resolve().parent


def _candidates():
    """KORVALD_LIBRARY, then the copy an install put into the package, then the checkout's build."""
    setting = os.environ.get("KORVALD_LIBRARY")
    if setting:
        return [Path(setting)]
    return [_HERE / "lib" / "libkorvald.so", _HERE.parent.parent / "build" / "bin" / "libkorvald.so"]


def library():
    """The loaded library; OSError naming the places looked at when there is none."""
    global _lib
    with _lock:
        if _lib is None:
            tried = _candidates()
            found = next((p for p in tried if p.is_file()), None)
            if found is None:
                raise OSError(
                    "libkorvald.so not found (looked at "
                    + ", ".join(str(p) for p in tried)
                    + "); build it with bash scripts/build.sh or set KORVALD_LIBRARY"
                )
            # an absolute path: never the loader's search, never the current directory
            lib = ctypes.CDLL(str(found.resolve()))
            for name in (
                "korvald_compute",
                "korvald_compute_summary",
                "korvald_read_loan_file",
                "korvald_compare",
                "korvald_refinance",
                "korvald_solve",
                "korvald_yearly",
            ):
                entry = getattr(lib, name)
                entry.argtypes = [ctypes.c_char_p]
                entry.restype = ctypes.c_void_p  # freed by korvald_free, so not c_char_p
            lib.korvald_free.argtypes = [ctypes.c_void_p]
            lib.korvald_free.restype = None
            lib.korvald_version.argtypes = []
            lib.korvald_version.restype = ctypes.c_char_p
            _lib = lib
        return _lib


def call(name, text):
    """The JSON text an entry returns for `text`; the entry runs without the interpreter's lock."""
    lib = library()
    pointer = getattr(lib, name)(text.encode("utf-8"))
    if not pointer:
        raise MemoryError("libkorvald: out of memory")
    try:
        return ctypes.string_at(pointer).decode("utf-8")
    finally:
        lib.korvald_free(pointer)
