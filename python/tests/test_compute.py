import json
import os
import pickle
import shutil
import subprocess
import sys
import threading
from decimal import Decimal
from pathlib import Path

import pytest

import korvald
from conftest import BIN, CHECKOUT, kvcalc

LOANS = [
    {"amount": "100000", "rate": "10.5", "term": 360},
    {"amount": "10000", "rate": "9", "term": 60, "apr": True, "prepaid-finance-charge": "200",
     "loan-date": "010190", "first-payment": "031590"},
    {"amount": "100000", "rate": "10", "term": 360, "type": "step", "step": ["8:12:360:O", "9:12:360:R", "10:336:360:R"]},
    {"amount": "100000", "rate": "8", "term": 360, "type": ["biweekly", "adjustable"], "index": "5", "margin": "2.75",
     "rate-increase-cap": "2", "first-rate-change": 12, "rate-change-frequency": 12, "first-payment-change": 12,
     "payment-change-frequency": 12},
    {"amount": "100000", "rate": "10.5", "term": 360, "extra": ["200@13-", "10000@60"]},
    {"amount": "90000", "rate": "12", "term": 360, "type": "gpm3"},
    {"amount": "225000", "rate": "3", "term": 360, "type": "adjustable", "index": "2.25", "margin": "2.75",
     "caps": "2/2/5", "fixed-months": 60, "index-at": ["61:2.25", "97:4.25"], "property-value": "250000",
     "property-taxes": "3000", "homeowners-insurance": "1200", "loan-estimate": True},
]


def args_of(loan):
    args = []
    for name, value in loan.items():
        if value is True:
            args.append("--" + name)
        else:
            for v in value if isinstance(value, list) else [value]:
                args += ["--" + name, str(v)]
    return args


@pytest.mark.parametrize("loan", LOANS, ids=lambda loan: str(loan.get("type", "fixed")) + ("+extra" if "extra" in loan else ""))
def test_the_figures_are_kvcalcs(loan):
    status, out, err = kvcalc(*args_of(loan), "--format", "json")
    assert status == 0, err
    result = korvald.compute(loan)
    assert result.json == json.loads(out)
    assert result.payment == Decimal(result.json["results"]["payment"])
    # what was paid: the payments and the extra principal beside them
    assert result.total_paid == sum(r.payment + (r.extra or 0) for r in result.schedule)
    assert len(result.schedule) == result.final_period


def test_money_is_decimal_and_rows_are_named():
    r = korvald.compute(amount=Decimal("100000.00"), rate="10.5", term=360, apr=True, extra=["200@13-"])
    assert (r.payment, r.total_interest, r.annual_percentage_rate, r.final_period) == (
        Decimal("914.74"), Decimal("105306.19"), Decimal("10.750"), 187)
    first = r.schedule[0]
    assert first == korvald.ScheduleRow(1, Decimal("39.74"), Decimal("875.00"), Decimal("20.79"), Decimal("914.74"),
                                        Decimal("99960.26"), Decimal("0.00"))
    assert r.schedule[12].extra == Decimal("200.00")
    assert r.without_extra["interest_saved"] == Decimal("124000.21")
    assert r.stream[0] == (186, Decimal("172648.83"))
    assert all(isinstance(v, Decimal) for row in r.schedule for v in row[1:7])
    assert r.schedule[0].date is None  # no first payment date


def test_schedule_frame():
    pandas = pytest.importorskip("pandas")
    r = korvald.compute(amount="1000", rate="12", term=12)
    frame = r.schedule_frame()
    assert list(frame.columns) == ["principal", "interest", "insurance", "payment", "balance"]
    assert list(frame.index) == list(range(1, 13))
    assert frame.loc[12, "balance"] == Decimal("0.00")
    assert frame["interest"].sum() == r.total_interest
    assert isinstance(frame.loc[1, "payment"], Decimal)
    assert isinstance(frame, pandas.DataFrame)


@pytest.mark.parametrize(
    "options, option, message",
    [
        ({"amount": "100000", "rate": "0", "term": 360}, "--rate", "must not be zero"),
        ({"amount": "100000", "rate": 10.5, "term": 360}, "--rate", korvald.FLOAT_REFUSED),
        ({"amount": "100000", "rate": "10", "term": 360, "colour": "red"}, "--colour", "not a loan option"),
        ({"amount": "100000", "rate": "10", "term": 360, "apr": "maybe"}, "--apr", "'maybe' is neither yes nor no"),
        ({"amount": "100000", "rate": "10", "term": 360, "type": "step"}, "--step",
         "a step or buydown loan needs at least one row"),
        ({"amount": "100000", "rate": "10"}, "--term", "is required (or --loan FILE)"),
    ],
)
def test_a_refused_loan_is_a_loan_error(options, option, message):
    with pytest.raises(korvald.LoanError) as raised:
        korvald.compute(options)
    assert (raised.value.option, raised.value.message) == (option, message)
    assert str(raised.value) == f"{option}: {message}"
    again = pickle.loads(pickle.dumps(raised.value))
    assert (again.option, again.message, str(again)) == (option, message, str(raised.value))


def test_integers_and_paths_of_any_kind(tmp_path):
    numpy = pytest.importorskip("numpy")
    assert korvald.compute(amount=numpy.int64(1000), rate="5", term=numpy.int32(12)).payment == Decimal("85.61")
    with pytest.raises(korvald.LoanError) as raised:
        korvald.compute(loan=tmp_path / "NONE.KV$")
    assert raised.value.option == str(tmp_path / "NONE.KV$")


def test_keywords_take_underscores_for_dashes():
    a = korvald.compute(amount="10000", rate="9", term=60, apr=True, prepaid_finance_charge="200",
                        loan_date="010190", first_payment="031590")
    assert a.json == korvald.compute(LOANS[1]).json
    assert a.odd_days == 43


def test_compute_many_in_order_with_errors_in_place():
    loans = LOANS * 20 + [{"amount": "1", "rate": "0", "term": 1}]
    results = list(korvald.compute_many(loans))
    assert [r.json for r in results[: len(LOANS)]] == [korvald.compute(loan).json for loan in LOANS]
    assert [r.json for r in results[:-1]] == [r.json for r in results[: len(LOANS)]] * 20
    assert isinstance(results[-1], korvald.LoanError) and results[-1].option == "--rate"


def test_compute_many_runs_on_several_threads_at_once():
    # the engine runs outside the interpreter's lock: the threads' calls overlap
    seen = set()
    original = korvald._library.call

    def noting(name, text):
        seen.add(threading.get_ident())
        return original(name, text)

    korvald._library.call = noting
    try:
        list(korvald.compute_many(LOANS * 50, jobs=4))
    finally:
        korvald._library.call = original
    assert len(seen) > 1


def loan_file(path, term=b"360", rate=b"10500", amount=b"010000000", boxes=b" " * 12):
    """A loan file as the worksheet saves it: 483 bytes, blanks where nothing is entered."""
    record = bytearray(b" " * 483)
    record[0:4] = (100).to_bytes(4, "little")
    record[44:49] = b"00100"
    record[169:198] = b"0" * 29
    record[169:172], record[175:180], record[180:189] = term, rate, amount
    record[198:217] = b"            F5=FILE"
    record[198:210] = boxes
    for k in range(12):
        record[227 + 12 * k: 239 + 12 * k] = b"00000000000O" if k == 0 else b"00000000000 "
    record[411:472] = b"0" * 61
    path.write_bytes(bytes(record))
    return path


def test_read_loan_file(tmp_path):
    path = loan_file(tmp_path / "LOAN1.KV$")
    terms = korvald.read_loan_file(path)
    assert terms == {"amount": "100000.00", "rate": "10.500", "term": 360, "type": ["fixed"]}
    assert korvald.compute(terms).json["schedule"] == korvald.compute(loan=str(path)).json["schedule"]
    (tmp_path / "BAD.KV$").write_bytes(b"x" * 10)
    with pytest.raises(korvald.LoanError) as raised:
        korvald.read_loan_file(tmp_path / "BAD.KV$")
    assert raised.value.option == str(tmp_path / "BAD.KV$")
    assert raised.value.message == "not a loan file (10 bytes, a loan file holds 483)"


def run_python(code, env):
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=120)


def test_the_engine_missing_is_an_engine_error(tmp_path):
    # the library alone in a folder, without KORVALD_MODULE_PATH: no engine beside it
    shutil.copy(BIN / "libkorvald.so", tmp_path / "libkorvald.so")
    env = {k: v for k, v in os.environ.items() if k != "KORVALD_MODULE_PATH"}
    env.update(KORVALD_LIBRARY=str(tmp_path / "libkorvald.so"), PYTHONPATH=str(CHECKOUT / "python"))
    code = "import korvald\ntry:\n korvald.compute(amount='1', rate='1', term=1)\nexcept korvald.EngineError as e:\n print(e)"
    run = run_python(code, env)
    assert "KORVALD1" in run.stdout, run.stderr
    env["KORVALD_MODULE_PATH"] = str(BIN)
    run = run_python("import korvald\nprint(korvald.compute(amount='1000', rate='5', term=12).payment)", env)
    assert run.stdout == "85.61\n", run.stderr


def test_todays_adjustable_loan_and_its_loan_estimate():
    r = korvald.compute(amount="225000", rate="3", term=360, type="adjustable", index="2.25", margin="2.75",
                        caps="2/2/5", fixed_months=60, property_value=Decimal("250000"), property_taxes="3000",
                        homeowners_insurance="1200", loan_estimate=True)
    assert r.schedule[60].payment - r.schedule[59].payment == Decimal("220.80")
    assert r.insurance_end == {"lastPeriod": 75, "percent": 78, "reason": "balance", "date": None}
    e = r.loan_estimate
    columns = [(c["first_year"], c["last_year"], c["principal_and_interest"]["max"]) for c in e["projected_payments"]]
    assert columns == [(1, 5, Decimal("948.61")), (6, 6, Decimal("1169.41")), (7, 7, Decimal("1406.20")),
                       (8, 30, Decimal("1528.59"))]
    assert e["total_interest_percentage"] == Decimal("81.218")
    assert e["in_five_years"] == {"paid": Decimal("59579.76"), "principal": Decimal("24960.73")}
    assert korvald.compute(amount="100000", rate="10.5", term=360).loan_estimate is None
