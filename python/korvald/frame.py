"""Loans as a pandas DataFrame through the library's columnar call: one column a term in, the figures back as
columns in the input's index, money as exact int64 cents (or Decimal, or float for plots)."""

import ctypes
import math
import os
from concurrent.futures import ThreadPoolExecutor
from decimal import Decimal

import numpy
import pandas

from . import EngineError, _library

# korvald.h: the kinds of a column and a loan's outcomes
_TEXT, _INTEGER = 0, 1
_COMPUTED, _LOAN_REFUSED, _ENGINE_FAILED = 0, 1, 3

_MONEY = ["payment", "total_interest", "total_paid", "total_of_payments"]
_FIGURES = _MONEY + ["final_period", "annual_percentage_rate", "odd_days", "interest_saved"]
_FLAGS = ["rate_asked", "has_interest_saved"]

# the results' columns, in their order
RESULT_COLUMNS = _FIGURES + ["error"]

_LL = ctypes.POINTER(ctypes.c_longlong)
_UB = ctypes.POINTER(ctypes.c_ubyte)


class _Column(ctypes.Structure):
    _fields_ = [
        ("name", ctypes.c_char_p),
        ("kind", ctypes.c_int),
        ("text", ctypes.POINTER(ctypes.c_char_p)),
        ("numbers", _LL),
        ("missing", _UB),
    ]


class _Results(ctypes.Structure):
    _fields_ = (
        [(name, _LL) for name in _FIGURES]
        + [(name, _UB) for name in _FLAGS]
        + [("error", ctypes.POINTER(ctypes.c_int)), ("message", ctypes.POINTER(ctypes.c_void_p))]
    )


def _entry():
    lib = _library.library()
    entry = lib.korvald_compute_columns
    if entry.restype is not ctypes.c_int or entry.argtypes is None:
        entry.argtypes = [ctypes.POINTER(_Column), ctypes.c_int, ctypes.c_longlong, ctypes.POINTER(_Results)]
        entry.restype = ctypes.c_int
    return lib, entry


def _refused_float(name):
    return TypeError(
        f"{name}: a float is not an exact figure; give amounts and rates as str, int or Decimal "
        "(read a CSV file with dtype=str)"
    )


def _cell(name, value):
    """An object column's cell as the batch file's cell; None for none."""
    if value is None or value is pandas.NA or value is pandas.NaT:
        return None
    if isinstance(value, str):
        return value or None
    if isinstance(value, (bool, numpy.bool_)):
        return "yes" if value else "no"
    if isinstance(value, Decimal):
        return format(value, "f")
    if isinstance(value, (int, numpy.integer)):
        return str(int(value))
    if isinstance(value, (float, numpy.floating)):
        if math.isnan(value):
            return None
        raise _refused_float(name)
    return str(value)


class _Columns:
    """The frame's columns as the call takes them, kept alive for the call."""

    def __init__(self, frame):
        self.keep = []
        self.refused = {}  # loan -> message: a cell that is no text refuses its loan, the others are computed
        self.columns = (_Column * len(frame.columns))()
        for k, name in enumerate(frame.columns):
            self.columns[k] = self._column(str(name), frame[name])

    def _text(self, name, n, cell):
        """A cell as text the call can take: one holding half a surrogate pair (bytes that were not UTF-8, escaped)
        refuses its loan and goes as none."""
        try:
            cell.encode("utf-8")
            return cell
        except UnicodeEncodeError as e:
            code = ord(cell[e.start])
            self.refused.setdefault(
                n, f"--{name}: holds \\u{code:04x}, half of a surrogate pair without its other half: no character"
            )
            return ""

    def _no_zero_byte(self, name, n, cell):
        """A cell holding a zero byte, which no batch cell can, refuses its loan and goes as none."""
        if "\0" not in cell:
            return cell
        self.refused.setdefault(n, f"--{name}: holds a zero byte, which no batch cell can")
        return ""

    def _column(self, name, series):
        column = _Column()
        column.name = name.encode("utf-8")
        self.keep.append(column.name)
        dtype = series.dtype
        if pandas.api.types.is_float_dtype(dtype):
            if series.isna().all():
                dtype = object  # a column of nothing, as pandas reads an empty one
            else:
                raise _refused_float(name)
        if pandas.api.types.is_integer_dtype(dtype) and not pandas.api.types.is_bool_dtype(dtype):
            missing = series.isna().to_numpy()
            values = numpy.ascontiguousarray(series.fillna(0).to_numpy(dtype=numpy.int64))
            column.kind = _INTEGER
            column.numbers = values.ctypes.data_as(_LL)
            self.keep.append(values)
            if missing.any():
                mask = numpy.ascontiguousarray(missing.astype(numpy.uint8))
                column.missing = mask.ctypes.data_as(_UB)
                self.keep.append(mask)
            return column
        values = series.tolist()
        if set(map(type, values)) <= {str}:
            cells = values  # the usual column, read with dtype=str: taken as it stands
        else:
            cells = ["" if c is None else c for c in (_cell(name, v) for v in values)]
        # every cell in one buffer, each ended by a zero byte, and a pointer to each: a few array operations
        # instead of an object a cell
        joined = "\0".join(cells)
        if cells and joined.count("\0") != len(cells) - 1:
            # a zero byte of a cell's own: counted in the buffer rather than looked for cell by cell
            cells = [self._no_zero_byte(name, n, c) for n, c in enumerate(cells)]
            joined = "\0".join(cells)
        try:
            data = (joined + "\0").encode("utf-8")
        except UnicodeEncodeError:
            cells = [self._text(name, n, c) for n, c in enumerate(cells)]
            data = ("\0".join(cells) + "\0").encode("utf-8")
        blob = numpy.frombuffer(data, dtype=numpy.uint8)
        ends = numpy.flatnonzero(blob == 0)
        starts = numpy.empty(len(cells), dtype=numpy.uint64)
        starts[0:1] = 0
        starts[1:] = ends[:-1] + 1
        pointers = starts + numpy.uint64(blob.ctypes.data)
        column.kind = _TEXT
        column.text = pointers.ctypes.data_as(ctypes.POINTER(ctypes.c_char_p))
        self.keep += [blob, pointers]
        return column


def _computed(frame):
    """One chunk of loans through the call: the raw arrays and the messages."""
    lib, entry = _entry()
    count = len(frame)
    columns = _Columns(frame)
    arrays = {name: numpy.zeros(count, dtype=numpy.int64) for name in _FIGURES}
    arrays.update({name: numpy.zeros(count, dtype=numpy.uint8) for name in _FLAGS})
    arrays["error"] = numpy.zeros(count, dtype=numpy.intc)
    messages = numpy.zeros(count, dtype=numpy.uintp)
    results = _Results()
    for name in _FIGURES:
        setattr(results, name, arrays[name].ctypes.data_as(_LL))
    for name in _FLAGS:
        setattr(results, name, arrays[name].ctypes.data_as(_UB))
    results.error = arrays["error"].ctypes.data_as(ctypes.POINTER(ctypes.c_int))
    results.message = messages.ctypes.data_as(ctypes.POINTER(ctypes.c_void_p))
    if entry(columns.columns, len(frame.columns), count, ctypes.byref(results)) != 0:
        raise ValueError("korvald_compute_columns refused the call")
    text = [None] * count
    # only the refused loans have a message: found in the array, not asked of each loan
    for n in numpy.flatnonzero(messages).tolist():
        pointer = int(messages[n])
        text[n] = ctypes.string_at(pointer).decode("utf-8", "replace")
        lib.korvald_free(pointer)
    for n, message in columns.refused.items():
        for name in _FIGURES + _FLAGS:
            arrays[name][n] = 0
        arrays["error"][n] = _LOAN_REFUSED
        text[n] = message
    failed = numpy.flatnonzero(arrays["error"] == _ENGINE_FAILED)
    if len(failed):
        # the installation's fault stops the frame rather than marking every loan
        raise EngineError(text[failed[0]])
    return arrays, text


def _money(values, present, money):
    if money == "cents":
        return pandas.arrays.IntegerArray(values, ~present)
    if money == "float":
        return numpy.where(present, values / 100.0, numpy.nan)
    return numpy.array([Decimal(int(v)).scaleb(-2) if p else None for v, p in zip(values, present)], dtype=object)


def _rate(values, present, money):
    if money == "float":
        return numpy.where(present, values / 1000.0, numpy.nan)
    return numpy.array([Decimal(int(v)).scaleb(-3) if p else None for v, p in zip(values, present)], dtype=object)


def compute_frame(frame, money="cents", jobs=None, chunk=20000):
    """The figures of a pandas DataFrame of loans, one row a loan, its columns named as the batch file's (amount,
    rate, term, type, step, apr, extra, ...; a cell as the batch file's cell, None or empty for none; whole numbers
    as int, amounts and rates as str or Decimal: a float is refused). Returns a DataFrame in the input's index with
    RESULT_COLUMNS: money as exact int64 cents (money="cents", pandas' Int64), Decimal (money="decimal") or float
    (money="float", for plots); the final period and odd days as Int64; the annual percentage rate as Decimal (float
    with money="float"); and `error`, the refusal as the batch words it, None where computed. A figure a loan does not
    have (a refused loan's, the rate where it is not asked, the interest saved without extra payments) is NA. The
    loans go to the library `chunk` at a time on `jobs` threads (every core by default)."""
    if money not in ("cents", "decimal", "float"):
        raise ValueError(f'money: "{money}" is none of "cents", "decimal" and "float"')
    count = len(frame)
    parts = [frame.iloc[start : start + chunk] for start in range(0, count, chunk)] or [frame]
    with ThreadPoolExecutor(max_workers=min(len(parts), jobs or os.cpu_count() or 1)) as pool:
        done = list(pool.map(_computed, parts))
    arrays = {name: numpy.concatenate([d[0][name] for d in done]) for name in done[0][0]}
    messages = [m for d in done for m in d[1]]
    computed = arrays["error"] == _COMPUTED
    asked = computed & (arrays["rate_asked"] == 1)
    saved = computed & (arrays["has_interest_saved"] == 1)
    out = {}
    for name in _MONEY:
        out[name] = _money(arrays[name], computed, money)
    out["final_period"] = pandas.arrays.IntegerArray(arrays["final_period"], ~computed)
    out["annual_percentage_rate"] = _rate(arrays["annual_percentage_rate"], asked, money)
    out["odd_days"] = pandas.arrays.IntegerArray(arrays["odd_days"], ~asked)
    out["interest_saved"] = _money(arrays["interest_saved"], saved, money)
    out["error"] = numpy.array(messages, dtype=object)
    return pandas.DataFrame(out, index=frame.index, columns=RESULT_COLUMNS)
