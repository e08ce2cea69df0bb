"""Projected cash flows of loans under scenarios of prepayment, default, loss and servicing fee, from a pandas or a
dask DataFrame of loans (the batch file's columns, and an id): the pool's by scenario and period, or each loan's.
Every figure is the engine's exact decimal, never binary floating point."""

import ctypes
import functools
import json
from decimal import Decimal

import numpy
import pandas

from . import EngineError, _library
from .frame import _ENGINE_FAILED, _LL, _Column, _Columns

__all__ = ["project", "summary", "COLUMNS"]

# the figures of a period, as the library's columns of cents name them in camel case
COLUMNS = [
    "scheduled_payment",
    "scheduled_principal",
    "interest",
    "prepaid",
    "defaulted",
    "loss",
    "recovery",
    "fee",
    "balance",
    "cash_flow",
]
_CAMEL = {c: c.split("_")[0] + "".join(p.capitalize() for p in c.split("_")[1:]) for c in COLUMNS}


def _term(value):
    """A scenario's value as the library takes it: a Decimal as its exact text, a list of values one by one. A float
    goes as it is, and the library refuses it by the term's name."""
    if isinstance(value, Decimal):
        return format(value, "f")
    if isinstance(value, (list, tuple)):
        return [_term(v) for v in value]
    if isinstance(value, bool):
        return value
    if isinstance(value, int):
        return value
    if hasattr(value, "item") and not isinstance(value, float):  # numpy's integers
        return value.item()
    return value


def _scenarios_json(scenarios):
    if isinstance(scenarios, dict):
        raise TypeError("scenarios: a list of scenarios, each a dict (give [scenario] for one)")
    return [{name: _term(v) for name, v in s.items()} for s in scenarios]


def _loans(frame, skip):
    """The frame's loan columns."""
    return frame[[n for n in frame.columns if n not in skip]]


class _Rows(ctypes.Structure):
    """korvald_cashflow_rows: a scenario's rows as the library's arrays."""

    _fields_ = (
        [("row_count", ctypes.c_longlong), ("loan", _LL), ("period", _LL)]
        + [(c, _LL) for c in COLUMNS]
        + [("start_balance", ctypes.c_longlong), ("loans", ctypes.c_longlong), ("error_term", ctypes.c_void_p),
           ("error_message", ctypes.c_void_p)]
    )


def _entry():
    lib = _library.library()
    entry = lib.korvald_cashflow_columns
    if entry.argtypes is None:
        entry.argtypes = [ctypes.POINTER(_Column), ctypes.c_int, ctypes.c_longlong, ctypes.c_char_p, ctypes.c_int,
                          ctypes.POINTER(_Rows), ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                          ctypes.POINTER(ctypes.c_void_p)]
        entry.restype = ctypes.c_int
        lib.korvald_free_cashflow_rows.argtypes = [ctypes.POINTER(_Rows)]
        lib.korvald_free_cashflow_rows.restype = None
    return lib, entry


def _array(pointer, n):
    return numpy.ctypeslib.as_array(pointer, shape=(n,)).copy() if n else numpy.zeros(0, dtype="int64")


def _call(frame, scenarios, level):
    """The loans of `frame` (the loan columns only) through the library's columnar call: each scenario's columns of
    cents, or its error, and the refused loans by their place in the frame. A cell that is no text refuses its own
    loan, which is left out of the call."""
    lib, entry = _entry()
    columns = _Columns(frame)
    places = numpy.arange(len(frame), dtype="int64")
    refused = dict(columns.refused)
    if refused:
        places = numpy.asarray([n for n in range(len(frame)) if n not in refused], dtype="int64")
        columns = _Columns(frame.iloc[places])
    count = len(places)
    rows = (_Rows * len(scenarios))()
    outcomes = numpy.zeros(count, dtype=numpy.intc)
    messages = (ctypes.c_void_p * max(count, 1))()
    text = json.dumps(scenarios).encode("utf-8")
    if entry(columns.columns, len(frame.columns), count, text, 1 if level == "loan" else 0, rows, len(scenarios),
             outcomes.ctypes.data_as(ctypes.POINTER(ctypes.c_int)), messages) != 0:
        raise ValueError("korvald_cashflow_columns refused the call")
    loan_errors = [{"index": int(n), "error": {"message": m}} for n, m in sorted(refused.items())]
    engine_failure = None
    for k in range(count):
        if messages[k]:
            message = ctypes.string_at(messages[k]).decode("utf-8", "replace")
            lib.korvald_free(messages[k])
            if outcomes[k] == _ENGINE_FAILED:
                engine_failure = engine_failure or message
            loan_errors.append({"index": int(places[k]), "error": {"message": message}})
    result = {"scenarios": [], "loanErrors": sorted(loan_errors, key=lambda e: e["index"])}
    for r in rows:
        if r.error_term:
            result["scenarios"].append({"error": {
                "term": ctypes.string_at(r.error_term).decode("utf-8", "replace"),
                "message": ctypes.string_at(r.error_message).decode("utf-8", "replace")}})
        else:
            n = r.row_count
            figures = {_CAMEL[c]: _array(getattr(r, c), n) for c in COLUMNS}
            figures["period"] = _array(r.period, n)
            if r.loan:
                figures["loan"] = places[_array(r.loan, n)]
            result["scenarios"].append({"columns": figures})
        lib.korvald_free_cashflow_rows(ctypes.byref(r))
    if engine_failure is not None:
        # the installation's fault stops the call rather than marking every loan
        raise EngineError(engine_failure)
    return result


def _frame_columns(level, by):
    head = ["scenario"] + (["group"] if by is not None else []) + ["loan", "period"]
    return head + COLUMNS + ["error"]


def _meta(level, by):
    types = {"scenario": "int64", "group": object, "loan": object, "period": "int64", "error": object}
    types.update({c: "int64" for c in COLUMNS})
    return pandas.DataFrame({c: pandas.Series(dtype=types[c]) for c in _frame_columns(level, by)})


def _error_text(error):
    where = error.get("option") or error.get("term")
    return f"{where}: {error['message']}" if where else error["message"]


def _partition(frame, scenarios, level, id_column, by, columns=None):
    """One partition's loans into rows of cents: each loan's, or the pool's sums (by group); a refused scenario or
    loan is a row of period 0 with its error."""
    skip = {c for c in (id_column, by) if c is not None}
    if columns is not None:
        skip |= set(frame.columns) - set(columns)
    ids = numpy.asarray(frame[id_column] if id_column is not None else frame.index, dtype=object)
    if by is None:
        groups = [(None, frame, ids)]
    else:
        keys = frame[by]
        groups = [(key, frame[mask], ids[mask]) for key in pandas.unique(keys) for mask in [(keys == key).to_numpy()]]
    names = _frame_columns(level, by)
    pieces = []

    def piece(scenario, group, positions, periods, figures, error):
        n = len(periods)
        columns = {"scenario": numpy.full(n, scenario, dtype="int64")}
        if by is not None:
            columns["group"] = numpy.full(n, group, dtype=object)
        columns["loan"] = part_ids[positions] if positions is not None else numpy.full(n, None, dtype=object)
        columns["period"] = numpy.asarray(periods, dtype="int64")
        for c, values in zip(COLUMNS, figures):
            columns[c] = numpy.asarray(values, dtype="int64")
        columns["error"] = error if not isinstance(error, str) else numpy.full(n, error, dtype=object)
        frame_piece = pandas.DataFrame(columns, columns=names)
        frame_piece["_position"] = positions if positions is not None else numpy.zeros(n, dtype="int64")
        pieces.append(frame_piece)

    for key, part, part_ids in groups:
        result = _call(_loans(part, skip), scenarios, level)
        for k, s in enumerate(result["scenarios"]):
            if "error" in s:
                # each loan's rows say that its scenario was refused; the pool's once
                n = len(part_ids) if level == "loan" else 1
                positions = numpy.arange(n) if level == "loan" else None
                piece(k, key, positions, [0] * n, [[0] * n] * len(COLUMNS), _error_text(s["error"]))
                continue
            columns = s["columns"]
            positions = numpy.asarray(columns["loan"], dtype="int64") if "loan" in columns else None
            piece(k, key, positions, columns["period"], [columns[_CAMEL[c]] for c in COLUMNS], "")
        errors = result["loanErrors"]
        if errors:
            n = len(errors)
            piece(-1, key, numpy.asarray([e["index"] for e in errors], dtype="int64"), [0] * n,
                  [[0] * n] * len(COLUMNS), numpy.asarray([_error_text(e["error"]) for e in errors], dtype=object))
    if not pieces:
        return _meta(level, by)
    rows = pandas.concat(pieces, ignore_index=True)
    if level == "loan":
        # loan by loan in the input's order, each loan's scenarios in theirs: the same whatever the partitions
        rows = rows.iloc[numpy.lexsort((rows["scenario"].to_numpy(), rows["_position"].to_numpy()))]
    return rows.drop(columns="_position").reset_index(drop=True)


def _decimal_figures(frame):
    """Columns of cents as Decimal amounts, exactly."""
    frame = frame.copy()
    for c in COLUMNS:
        frame[c] = numpy.asarray([Decimal(v).scaleb(-2) for v in frame[c].tolist()], dtype=object)
    return frame


def _pool(rows, by):
    """The partitions' sums of cents into the pool's rows, and the errors apart."""
    errors = rows[rows["error"] != ""]
    flows = rows[rows["error"] == ""]
    keys = ["scenario"] + (["group"] if by is not None else []) + ["period"]
    return flows, errors, keys


def project(loans, scenarios, level="pool", id_column="id", by=None, columns=None):
    """The projected cash flows of `loans` (a pandas or dask DataFrame: the batch file's columns, read best with
    dtype=str, and `id_column` naming each loan, else its index) under each of `scenarios` (dicts of cpr or psa,
    cdr, severity, lag in months, fee; percents as str, int or Decimal, a value or a list by period whose last value
    is carried on). `columns` names the loan columns when the tape has others (every column but the id and `by`
    by default: a column that is no loan option refuses every loan, naming it).

    level="pool": a pandas DataFrame of the pool's cash flows by scenario (its place in the list) and period, the
    sums of the loans' to the cent (with `by`, a column of the loans, also by its value: "group"); a refused
    scenario or loan is left out and named in `.attrs["errors"]` (a DataFrame of scenario, group, loan, error;
    scenario -1 for a loan). level="loan": each loan's rows with its id in "loan", in the input's order; a refused
    loan or scenario is a row of period 0 whose "error" says why (empty on every other row). On dask the
    partitions are computed on the cluster through the library's columnar call; level="loan" then returns a dask
    DataFrame, computed when its result is."""
    if level not in ("pool", "loan"):
        raise ValueError("level: pool or loan")
    if level == "loan" and by is not None:
        raise ValueError("by: only with level='pool'")
    if id_column is not None and id_column not in loans.columns:
        id_column = None
    request = _scenarios_json(scenarios)
    meta = _meta(level, by)
    lazy = hasattr(loans, "map_partitions") and not isinstance(loans, pandas.DataFrame)
    if level == "loan":
        if lazy:
            rows = loans.map_partitions(functools.partial(_partition, scenarios=request, level=level,
                                                          id_column=id_column, by=by, columns=columns), meta=meta)
            return rows.map_partitions(_decimal_figures, meta=_meta(level, by).astype({c: object for c in COLUMNS}))
        return _decimal_figures(_partition(loans, request, level, id_column, by, columns)).reset_index(drop=True)
    if lazy:
        import dask

        rows = loans.map_partitions(functools.partial(_partition, scenarios=request, level=level,
                                                      id_column=id_column, by=by, columns=columns), meta=meta)
        flows, errors, keys = _pool(rows, by)
        sums = flows.groupby(keys, dropna=False)[COLUMNS].sum()
        sums, errors = dask.compute(sums, errors)
        sums = sums.reset_index()
    else:
        flows, errors, keys = _pool(_partition(loans, request, level, id_column, by, columns), by)
        sums = flows.groupby(keys, dropna=False)[COLUMNS].sum().reset_index()
    sums = sums.sort_values(keys).reset_index(drop=True)
    errors = errors.drop(columns=["period"] + COLUMNS).drop_duplicates(subset=None).reset_index(drop=True)
    pool = _decimal_figures(sums)
    pool.attrs["errors"] = errors
    return pool


def summary(pool, price=None):
    """For each scenario (and group) of a pool from project(): the balance at the start, the weighted average life
    in years, the monthly yield and the bond-equivalent yield at `price` (percent of the balance at the start, a
    str or Decimal, or a list by scenario; None for no yield), the defaulted balance and the cumulative loss, as the
    library figures them; yield_error says why a price gives no yield."""
    keys = ["scenario"] + (["group"] if "group" in pool.columns else [])
    lines = []
    for key, rows in pool.groupby(keys if len(keys) > 1 else keys[0], sort=True, dropna=False):
        key = key if isinstance(key, tuple) else (key,)
        rows = rows.sort_values("period")
        columns = {"period": [int(p) for p in rows["period"]]}
        for c in COLUMNS:
            columns[_CAMEL[c]] = [int(v.scaleb(2)) for v in rows[c]]
        scenario_price = price[int(key[0])] if isinstance(price, (list, tuple)) else price
        text = json.dumps({"columns": columns, "price": _term(scenario_price) if scenario_price is not None else None})
        s = json.loads(_library.call("korvald_cashflow_summary", text))
        if "error" in s:
            raise ValueError(_error_text(s["error"]))
        y = s.get("yield", {})
        lines.append(
            list(key)
            + [
                Decimal(s["startBalance"]),
                Decimal(s["weightedAverageLife"]) if s["weightedAverageLife"] is not None else None,
                Decimal(y["monthly"]) if "monthly" in y else None,
                Decimal(y["bondEquivalent"]) if "bondEquivalent" in y else None,
                Decimal(s["totals"]["defaulted"]),
                Decimal(s["totals"]["loss"]),
                _error_text(y["error"]) if "error" in y else "",
            ]
        )
    names = ["start_balance", "weighted_average_life", "monthly_yield", "bond_equivalent_yield", "defaulted", "loss"]
    return pandas.DataFrame(lines, columns=keys + names + ["yield_error"])
