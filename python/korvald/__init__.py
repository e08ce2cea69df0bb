"""Exact loan figures from the KOR/VALD engine: one loan, many loans on every core, or (korvald.dask) a portfolio
on a cluster. Money and rates are decimal.Decimal, never binary floating point."""

import json
import numbers
import os
from concurrent.futures import ThreadPoolExecutor
from decimal import Decimal
from typing import NamedTuple, Optional

from . import _library

__all__ = [
    "compute",
    "compute_many",
    "compare",
    "refinance",
    "solve",
    "Solution",
    "read_loan_file",
    "version",
    "Result",
    "ScheduleRow",
    "LoanError",
    "EngineError",
]


class LoanError(ValueError):
    """The engine refused the loan: `option` names it as kvcalc does ("--rate"), or is None when the loan as a
    whole is not one; `message` is kvcalc's."""

    def __init__(self, option, message):
        super().__init__(f"{option}: {message}" if option else message)
        self.option = option
        self.message = message

    def __reduce__(self):  # pickled whole, as a worker's result travels
        return (LoanError, (self.option, self.message))


class EngineError(RuntimeError):
    """The engine, its services or its factor file could not be used: the installation's fault, not the loan's."""


# the figures of "results" that are exact decimals; the others are counts, flags and names
_DECIMAL_RESULTS = {
    "payment",
    "calculatedPayment",
    "totalPrincipal",
    "totalInterest",
    "totalPaid",
    "totalInsurance",
    "highestBalance",
    "subsidyTotal",
    "totalExtra",
    "annualPercentageRate",
}


class ScheduleRow(NamedTuple):
    period: int
    principal: Decimal
    interest: Decimal
    insurance: Decimal
    payment: Decimal
    balance: Decimal
    extra: Optional[Decimal] = None  # only for a loan with extra payments


def _snake(name):
    return "".join("_" + c.lower() if c.isupper() else c for c in name)


def _camel(name):
    head, *rest = name.split("_")
    return head + "".join(part.capitalize() for part in rest)


class Result:
    """One computed loan. The figures of kvcalc's "results" are attributes in snake case (`payment`,
    `total_interest`, `final_period`, `annual_percentage_rate`, ...); `schedule` is a list of ScheduleRow,
    `stream` the payment groups, `warnings` the loan's warnings in plain words, `json` the whole object as returned."""

    def __init__(self, data, loan_json=None):
        self.json = data
        self._schedule = None
        self._loan_json = loan_json  # the loan as it was sent, for the questions asked of it again

    def __getattr__(self, name):
        data = self.__dict__.get("json")
        if data is None:  # not yet made (unpickling)
            raise AttributeError(name)
        results = data["results"]
        key = _camel(name)
        if key not in results:
            raise AttributeError(name)
        value = results[key]
        return Decimal(value) if key in _DECIMAL_RESULTS else value

    @property
    def inputs(self):
        return self.json["inputs"]

    @property
    def warnings(self):
        return list(self.json["warnings"])

    @property
    def stream(self):
        return [(group["count"], Decimal(group["amount"])) for group in self.json["stream"]]

    @property
    def without_extra(self):
        """The same loan without its extra payments (final_period, total_interest, total_paid, periods_saved,
        interest_saved), or None."""
        w = self.json.get("withoutExtra")
        if w is None:
            return None
        return {_snake(k): (Decimal(v) if isinstance(v, str) else v) for k, v in w.items()}

    @property
    def schedule(self):
        if self._schedule is None:
            if "schedule" not in self.json:
                raise AttributeError("schedule: this result was computed without it")
            self._schedule = [
                ScheduleRow(
                    r["period"],
                    Decimal(r["principal"]),
                    Decimal(r["interest"]),
                    Decimal(r["insurance"]),
                    Decimal(r["payment"]),
                    Decimal(r["balance"]),
                    Decimal(r["extra"]) if "extra" in r else None,
                )
                for r in self.json["schedule"]
            ]
        return self._schedule

    def schedule_frame(self):
        """The schedule as a pandas DataFrame indexed by period, its money columns of Decimal."""
        import pandas  # only here: the package works without pandas

        rows = self.schedule
        columns = list(ScheduleRow._fields)
        if not any(r.extra is not None for r in rows):
            columns.remove("extra")
        frame = pandas.DataFrame([r[: len(columns)] for r in rows], columns=columns)
        return frame.set_index("period")

    def yearly_frame(self):
        """The loan year by year as a pandas DataFrame indexed by year (the loan year, or the calendar year when
        the loan has a first payment date): first_period, last_period, and the Decimal columns principal,
        interest, insurance, extra, payments, balance (at the year's end), principal_to_date, interest_to_date."""
        if self._loan_json is None:
            raise AttributeError("yearly_frame: this result does not know the loan it was computed from")
        data = _result(_library.call("korvald_yearly", self._loan_json))
        return _frame(data["years"], "year")

    def __repr__(self):
        return f"<korvald.Result payment={self.payment} final_period={self.final_period}>"


def _value(value):
    """A Python value as the JSON the library takes: a Decimal as its exact text. A float goes as it is, and the
    library refuses it by the option's name: binary floating point is no exact amount."""
    if isinstance(value, Decimal):
        return format(value, "f")
    if isinstance(value, (list, tuple)):
        return [_value(v) for v in value]
    if isinstance(value, numbers.Integral) and not isinstance(value, bool):
        return int(value)  # numpy's and pandas' integers too
    if isinstance(value, os.PathLike):
        return os.fspath(value)
    return value


def _loan_json(terms, options):
    loan = {}
    for source, rename in ((terms or {}, False), (options, True)):
        for name, value in source.items():
            loan[name.replace("_", "-") if rename else name] = _value(value)
    return json.dumps(loan)


def _result(text):
    data = json.loads(text)
    error = data.get("error")
    if error is not None:
        if error.get("kind") == "engine":
            raise EngineError(error["message"])
        raise LoanError(error.get("option"), error["message"])
    return data


def compute(terms=None, **options):
    """Computes one loan. `terms` is a dict of kvcalc's option names ("loan-date": ...), as read_loan_file gives;
    keyword options use underscores (loan_date=...). Amounts and rates are str, int or Decimal; repeated options
    (type, step, extra, description, insurance_rate) a list; flags (apr, use_calculated) True or False.
    Raises LoanError for a refused loan and EngineError when the engine cannot be used."""
    loan = _loan_json(terms, options)
    return Result(_result(_library.call("korvald_compute", loan)), loan)


def _figure(value):
    """A figure of the library's answers: money and rates are strings of exact decimals."""
    if isinstance(value, str):
        try:
            return Decimal(value)
        except ArithmeticError:
            return value
    return value


def _frame(rows, index):
    import pandas  # only here: the package works without pandas

    records = [{_snake(k): _figure(v) for k, v in row.items()} for row in rows]
    frame = pandas.DataFrame.from_records(records)
    return frame.set_index(index) if index else frame


def _loan_dict(loan):
    """A loan of compare() or refinance(): a dict of option names (as read_loan_file gives, or with underscores),
    or a path of a loan file."""
    if isinstance(loan, (str, os.PathLike)):
        return {"loan": os.fspath(loan)}
    return json.loads(_loan_json(None, dict(loan)))


def compare(loans, names=None):
    """Two to four loans side by side, as `kvcalc --compare`: a pandas DataFrame indexed by the loans' names
    (`names`, else a loan file's path, else "loan N") with a row a loan: error (a refused loan's "--rate: must
    not be zero", its other cells empty), loan_amount, note_rate, annual_percentage_rate, first_payment,
    highest_payment, finance_charge, total_of_payments, total_interest, costs, final_period, payoff_date, the
    first five years (five_year_payments, _principal, _interest, _insurance, _costs, _paid, _balance), and against
    the first loan each figure's difference (difference_first_payment, ...) and break_even_period and
    break_even_date. Money and rates are Decimal. LoanError for fewer than two or more than four loans."""
    loans = [_loan_dict(loan) for loan in loans]
    data = _result(_library.call("korvald_compare", json.dumps(loans)))
    rows = []
    for k, loan in enumerate(data["loans"]):
        row = {"name": names[k] if names else loan["name"]}
        error = loan.get("error")
        row["error"] = f"{error['option']}: {error['message']}" if error else None
        for key, value in loan.items():
            if key in ("name", "error"):
                continue
            if key == "fiveYears":
                row.update({"five_year_" + _snake(k2): _figure(v2) for k2, v2 in value.items()})
            elif key == "difference":
                row.update({"difference_" + _snake(k2): _figure(v2) for k2, v2 in (value or {}).items()})
            else:
                row[_snake(key)] = _figure(value)
        rows.append(row)
    import pandas

    return pandas.DataFrame.from_records(rows).set_index("name")


def refinance(existing, reached=0, new=None, costs=None, **options):
    """Refinancing, as `kvcalc --refinance`: the rest of `existing` (a loan file's path or a dict of its terms;
    a loan known by its balance, rate and remaining term is dict(amount=balance, rate=rate, term=months) with
    nothing reached) after `reached` payments against the new loan (`new`, a dict, and/or keyword options; its
    amount the existing loan's balance unless given) with `costs` (default its prepaid finance charge).
    Returns a pandas DataFrame indexed "existing", "new" and "saving" with the columns next_payment,
    payments_left, interest, costs and paid (from here on, the costs included); frame.attrs holds balance,
    break_even_period and break_even_date. LoanError for a refused loan or a loan paid off by then."""
    request = {"existing": _loan_dict(existing), "reached": int(reached)}
    request["new"] = json.loads(_loan_json(new, options))
    if costs is not None:
        request["costs"] = _value(costs)
    r = {_snake(k): _figure(v) for k, v in _result(_library.call("korvald_refinance", json.dumps(request))).items()}
    import pandas

    zero = Decimal("0.00")
    frame = pandas.DataFrame(
        {
            "next_payment": [r["existing_payment"], r["new_payment"], r["monthly_saving"]],
            "payments_left": [r["periods_left"], r["new_periods"], r["periods_left"] - r["new_periods"]],
            "interest": [r["existing_interest"], r["new_interest"], r["interest_saved"]],
            "costs": [zero, r["costs"], -r["costs"]],
            "paid": [r["existing_paid"], r["new_paid"], r["saved_in_all"]],
        },
        index=pandas.Index(["existing", "new", "saving"], name="loan"),
    )
    frame.attrs = {k: r[k] for k in ("balance", "break_even_period", "break_even_date")}
    return frame


class Solution(NamedTuple):
    """What a payment buys: `value` (the amount or rate as Decimal, the term as int) and the payment it computes
    to; `next` is the next cent, month or thousandth of a percent, whose payment `next_payment` does not fit
    (None at the end of the term's range)."""

    solve: str
    value: object
    payment: Decimal
    next: object
    next_payment: object


def solve(terms=None, solve="amount", payment=None, **options):
    """The largest amount, the shortest term or the highest rate (`solve`) whose payment is at most `payment`,
    the other terms as given, as `kvcalc --solve`. LoanError (option "--solve") says why when nothing fits."""
    loan = json.loads(_loan_json(terms, options))
    loan["solve"] = solve
    if payment is not None:
        loan["payment"] = _value(payment)
    data = _result(_library.call("korvald_solve", json.dumps(loan)))

    def figure(text):
        if text is None:
            return None
        return int(text) if solve == "term" else _figure(text)

    return Solution(
        data["solve"], figure(data["value"]), Decimal(data["valuePayment"]), figure(data["next"]), _figure(data["nextPayment"])
    )


def compute_many(loans, jobs=None):
    """Computes every loan of `loans` (dicts as `terms` of compute) on `jobs` threads (every core by default; the
    engine runs outside the interpreter's lock). Returns a list in the input's order: a Result for each loan, or
    its LoanError for one refused. EngineError is raised."""

    def one(loan):
        try:
            return compute(loan)
        except LoanError as e:
            return e

    with ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 1) as pool:
        return list(pool.map(one, loans))


def read_loan_file(path):
    """The terms of a saved loan file NAME.KV$ as a dict for compute(); LoanError naming the file when it cannot be
    read or is no loan file."""
    return _result(_library.call("korvald_read_loan_file", os.fspath(path)))


def version():
    """The engine's version, "1.00"."""
    return _library.library().korvald_version().decode("ascii")
