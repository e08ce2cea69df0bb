"""Portfolios on a dask.distributed cluster: a DataFrame of loans, one row a loan with the batch file's columns,
computed partition by partition on the workers into the batch's result columns."""

import json
import math
from decimal import Decimal

import pandas

from . import EngineError, _library

# the batch's result columns, in its order, with the total paid beside the interest
RESULT_COLUMNS = ["payment", "total-interest", "total-paid", "final-period", "apr", "odd-days", "error"]

# the batch cuts a message quoting a huge cell to this many bytes, never inside a UTF-8 character
_ERROR_BYTES = 200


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


def _cut(message):
    data = message.encode("utf-8")
    if len(data) <= _ERROR_BYTES:
        return message
    end = _ERROR_BYTES
    while end > 0 and (data[end] & 0xC0) == 0x80:
        end -= 1
    return data[:end].decode("utf-8")


def _row(result):
    error = result.get("error")
    if error is not None:
        if error["kind"] == "engine":
            # the installation's fault stops the portfolio rather than marking every loan
            raise EngineError(error["message"])
        where = error["option"]
        return ["", "", "", "", "", "", _cut(f"{where}: {error['message']}" if where else error["message"])]
    asked = "annualPercentageRate" in result
    return [
        result["payment"],
        result["totalInterest"],
        result["totalPaid"],
        str(result["finalPeriod"]),
        result["annualPercentageRate"] if asked else "",
        str(result["oddDays"]) if asked else "",
        "",
    ]


def compute_partition(frame):
    """One partition's loans (a pandas DataFrame) into their results, row for row with the same index: the whole
    partition in one call of the library."""
    names = list(frame.columns)
    loans = []
    for values in frame.itertuples(index=False, name=None):
        loan = {}
        for name, value in zip(names, values):
            cell = _cell(value)
            if cell is not None:
                loan[name] = cell
        loans.append(loan)
    results = json.loads(_library.call("korvald_compute_summary", json.dumps(loans)))
    if isinstance(results, dict):  # the array itself refused: a fault of ours, not a loan's
        raise EngineError(results["error"]["message"])
    return pandas.DataFrame([_row(r) for r in results], columns=RESULT_COLUMNS, index=frame.index, dtype=object)


def compute_portfolio(frame):
    """The results of a dask DataFrame of loans: columns named as the batch file's (amount, rate, term, type, step,
    apr, ...; a cell as the batch file's cell, empty or missing for none), read best with dtype=str. Returns a
    dask DataFrame with the same index and partitions, its columns RESULT_COLUMNS as the text kvcalc --batch writes
    them (empty where the batch leaves a cell empty), a refused loan's message in its error column. Nothing is
    computed until the result is (compute, persist, to_csv)."""
    meta = pandas.DataFrame({c: pandas.Series(dtype=object) for c in RESULT_COLUMNS})
    return frame.map_partitions(compute_partition, meta=meta)
