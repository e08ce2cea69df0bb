"""Portfolios on a dask.distributed cluster: a DataFrame of loans, one row a loan with the batch file's columns,
computed partition by partition on the workers into the batch's result columns."""

import math
from decimal import Decimal

import numpy
import pandas

from .frame import _computed

# the batch's result columns, in its order, with the total paid beside the interest
RESULT_COLUMNS = ["payment", "total-interest", "total-paid", "final-period", "apr", "odd-days", "error"]

def _cell(value):
    """A frame's cell as the batch file's cell of the same column; None for an empty one."""
    if value is None or value is pandas.NA or value is pandas.NaT:
        return None
    if isinstance(value, str):
        return value if value != "" else None
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, Decimal):
        return format(value, "f")
    if isinstance(value, float):
        if math.isnan(value):
            return None
        # a float column read from text: its shortest exact text, and a whole number without the point
        return str(int(value)) if value.is_integer() else repr(value)
    return str(value)


def _texts(values, places, keep):
    """Whole numbers of `places` decimals as the batch writes them ("-1234.56"), "" where `keep` is false."""
    keeps = keep.tolist()
    if not places:
        return [str(v) if k else "" for v, k in zip(values.tolist(), keeps)]
    scale = 10**places
    # each fraction's text made once, not formatted for every figure: this is most of a worker's own time
    fractions = [f".{f:0{places}d}" for f in range(scale)]
    return [
        (str(v // scale) + fractions[v % scale] if v >= 0 else "-" + str(-v // scale) + fractions[-v % scale]) if k else ""
        for v, k in zip(values.tolist(), keeps)
    ]


def compute_partition(frame):
    """One partition's loans (a pandas DataFrame) into their results, row for row with the same index: the whole
    partition in one columnar call of the library, as the text the batch writes."""
    loans = frame.reset_index(drop=True)
    for name in loans.columns:
        if pandas.api.types.is_float_dtype(loans[name].dtype):
            # a column read from text as floats: each cell's shortest exact text, as the batch file's cell
            loans[name] = loans[name].map(_cell).astype(object)
    arrays, messages = _computed(loans)
    computed = arrays["error"] == 0
    asked = computed & (arrays["rate_asked"] == 1)
    columns = {
        "payment": _texts(arrays["payment"], 2, computed),
        "total-interest": _texts(arrays["total_interest"], 2, computed),
        "total-paid": _texts(arrays["total_paid"], 2, computed),
        "final-period": _texts(arrays["final_period"], 0, computed),
        "apr": _texts(arrays["annual_percentage_rate"], 3, asked),
        "odd-days": _texts(arrays["odd_days"], 0, asked),
        "error": numpy.array(["" if m is None else m for m in messages], dtype=object),
    }
    return pandas.DataFrame(columns, index=frame.index, columns=RESULT_COLUMNS)


def compute_portfolio(frame):
    """The results of a dask DataFrame of loans: columns named as the batch file's (amount, rate, term, type, step,
    apr, ...; a cell as the batch file's cell, empty or missing for none), read best with dtype=str. Returns a
    dask DataFrame with the same index and partitions, its columns RESULT_COLUMNS as the text kvcalc --batch writes
    them (empty where the batch leaves a cell empty), a refused loan's message in its error column. Nothing is
    computed until the result is (compute, persist, to_csv)."""
    meta = pandas.DataFrame({c: pandas.Series(dtype=object) for c in RESULT_COLUMNS})
    return frame.map_partitions(compute_partition, meta=meta)
