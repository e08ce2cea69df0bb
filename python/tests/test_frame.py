"""Loans as a DataFrame through the columnar call, and the Result's figures for analysts."""

import datetime
from decimal import Decimal

import pytest

import korvald

pandas = pytest.importorskip("pandas")
numpy = pytest.importorskip("numpy")

LOANS = [
    {"amount": "100000", "rate": "10.5", "term": 360},
    {"amount": "10000", "rate": "9", "term": 60, "apr": "yes", "prepaid-finance-charge": "200",
     "loan-date": "010190", "first-payment": "031590"},
    {"amount": "100000", "rate": "10", "term": 360, "type": "step", "step": "8:12:360:O;9:12:360:R;10:336:360:R"},
    {"amount": "100000", "rate": "10.5", "term": 360, "extra": "200@13-;10000@60"},
    {"amount": "90000", "rate": "12", "term": 360, "type": "gpm3"},
    {"amount": "1000", "rate": "0", "term": 12},  # refused
]


def as_terms(loan):
    """The same loan for compute(): a cell of several values as a list, "yes" as a flag."""
    terms = {}
    for name, cell in loan.items():
        if name == "apr":
            terms[name] = cell == "yes"
        elif isinstance(cell, str) and (";" in cell or name in ("step", "extra")):
            terms[name] = cell.split(";")
        else:
            terms[name] = cell
    return terms


@pytest.fixture(scope="module")
def frame():
    return pandas.DataFrame(LOANS, index=pandas.Index([f"L{k}" for k in range(len(LOANS))], name="id")).fillna("")


def test_a_frame_of_loans_gives_exact_cents_in_its_index(frame):
    out = korvald.compute_frame(frame)
    assert list(out.index) == list(frame.index) and out.index.name == "id"
    assert list(out.columns) == korvald.frame.RESULT_COLUMNS
    assert str(out["payment"].dtype) == "Int64"
    for k, loan in enumerate(LOANS[:-1]):
        r = korvald.compute(as_terms(loan))
        row = out.iloc[k]
        assert row["error"] is None, row["error"]
        assert row["payment"] == int(r.payment * 100)
        assert row["total_interest"] == int(r.total_interest * 100)
        assert row["total_paid"] == int(r.total_paid * 100)
        assert row["total_of_payments"] == int(r.disclosure.total_of_payments * 100)
        assert row["final_period"] == r.final_period
        if "apr" in loan:
            assert row["annual_percentage_rate"] == r.annual_percentage_rate
            assert row["odd_days"] == r.odd_days
        else:
            assert row["annual_percentage_rate"] is None and row["odd_days"] is pandas.NA
        if "extra" in loan:
            assert row["interest_saved"] == int(r.without_extra["interest_saved"] * 100)
        else:
            assert row["interest_saved"] is pandas.NA
    refused = out.iloc[-1]
    assert refused["error"] == "--rate: must not be zero"
    assert refused["payment"] is pandas.NA and refused["final_period"] is pandas.NA


def test_money_as_decimal_or_float(frame):
    cents = korvald.compute_frame(frame)
    decimals = korvald.compute_frame(frame, money="decimal")
    floats = korvald.compute_frame(frame, money="float")
    assert decimals["payment"].iloc[0] == Decimal("914.74") and isinstance(decimals["payment"].iloc[0], Decimal)
    assert cents["payment"].iloc[0] == 91474
    assert floats["payment"].iloc[0] == pytest.approx(914.74) and numpy.isnan(floats["payment"].iloc[-1])
    assert floats["annual_percentage_rate"].iloc[1] == pytest.approx(float(decimals["annual_percentage_rate"].iloc[1]))
    with pytest.raises(ValueError, match="money"):
        korvald.compute_frame(frame, money="dollars")


def test_whole_numbers_and_chunks_on_threads(frame):
    numbers = frame.copy()
    numbers["term"] = numbers["term"].astype(int)
    many = pandas.concat([numbers] * 50, ignore_index=True)
    out = korvald.compute_frame(many, chunk=7, jobs=4)
    once = korvald.compute_frame(frame)
    assert out["payment"].tolist() == once["payment"].tolist() * 50
    assert out["error"].tolist() == once["error"].tolist() * 50


def test_a_float_is_refused_in_one_sentence(frame):
    floats = frame.iloc[:1].copy()
    floats["rate"] = [10.5]
    with pytest.raises(TypeError, match=r"^rate: a float is not an exact figure; give amounts and rates as str, int"):
        korvald.compute_frame(floats)
    with pytest.raises(korvald.LoanError) as raised:
        korvald.compute(amount=100000.0, rate="10", term=360)
    assert (raised.value.option, raised.value.message) == ("--amount", korvald.FLOAT_REFUSED)


def test_a_bad_column_refuses_every_loan(frame):
    out = korvald.compute_frame(frame.assign(colour="red"))
    assert out["error"].tolist() == ["'colour' is not a loan option name"] * len(frame)


def test_result_lists_its_figures_and_carries_the_disclosure():
    r = korvald.compute(as_terms(LOANS[1]))
    names = dir(r)
    assert {"payment", "total_interest", "annual_percentage_rate", "final_period", "disclosure", "schedule"} <= set(names)
    d = r.disclosure
    assert d.annual_percentage_rate == r.annual_percentage_rate
    assert d.finance_charge == d.total_of_payments - d.amount_financed
    assert isinstance(d.payoff_date, datetime.date) and "payoff_date" in dir(d)
    assert d.schedule[0]["first_date"] == datetime.date(1990, 3, 15)


def test_schedule_frame_with_due_dates_and_cents():
    r = korvald.compute(as_terms(LOANS[1]))
    frame = r.schedule_frame(money="cents")
    assert list(frame.columns) == ["principal", "interest", "insurance", "payment", "balance", "date"]
    assert str(frame["date"].dtype).startswith("datetime64")
    assert frame["date"].iloc[0] == pandas.Timestamp("1990-03-15")
    assert frame["payment"].iloc[0] == int(r.payment * 100)
    assert r.schedule[0].date == datetime.date(1990, 3, 15)
    extras = korvald.compute(as_terms(LOANS[3])).schedule_frame()
    assert "extra" in extras and "date" not in extras


def test_compute_many_is_a_generator_in_order():
    loans = (as_terms(LOANS[k % len(LOANS)]) for k in range(60))
    results = korvald.compute_many(loans, jobs=3)
    assert iter(results) is results
    got = list(results)
    assert len(got) == 60
    assert isinstance(got[5], korvald.LoanError) and got[11].option == "--rate"
    assert got[6].payment == got[0].payment
