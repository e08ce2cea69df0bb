"""Loans compared, refinanced, solved for a payment and summed year by year from Python: the same figures as
kvcalc's, through the same code, as DataFrames of Decimal."""

import json
from decimal import Decimal

import pytest

import korvald
from conftest import kvcalc

THIRTY = {"amount": "300000", "rate": "6.5", "term": 360}
FIFTEEN = {"amount": "300000", "rate": "5.75", "term": 180, "loan-date": "010127", "first-payment": "030127",
           "prepaid-finance-charge": "2000"}


def test_compare_gives_a_row_a_loan_with_the_break_even():
    frame = korvald.compare([THIRTY, FIFTEEN], names=["30 years", "15 years"])
    assert list(frame.index) == ["30 years", "15 years"]
    assert frame.loc["30 years", "first_payment"] == Decimal("1896.20")
    assert frame.loc["15 years", "costs"] == Decimal("2000.00")
    assert frame.loc["15 years", "difference_total_interest"] == Decimal("-234210.60")
    assert frame.loc["15 years", "break_even_period"] == 10
    assert frame.loc["15 years", "break_even_date"] == "2027-12-01"
    assert frame.loc["30 years", "five_year_payments"] == 60


def test_compare_keeps_a_refused_loan_in_its_slot_and_refuses_one_loan():
    frame = korvald.compare([THIRTY, dict(THIRTY, rate="0"), FIFTEEN])
    assert frame.loc["loan 2", "error"] == "--rate: must not be zero"
    assert frame.loc["loan 3", "first_payment"] == Decimal("2491.23")
    with pytest.raises(korvald.LoanError, match="two to four loans, not 1"):
        korvald.compare([THIRTY])


def test_compare_is_kvcalcs_comparison(tmp_path):
    batch = tmp_path / "loans.csv"
    batch.write_text("amount,rate,term\n100000,10.5,360\n100000,9.5,180\n")
    status, out, err = kvcalc("--compare", "--batch", str(batch), "--format", "json")
    assert status == 0, err
    expected = json.loads(out)["loans"]
    frame = korvald.compare([{"amount": "100000", "rate": "10.5", "term": 360},
                             {"amount": "100000", "rate": "9.5", "term": 180}])
    assert frame.iloc[1]["total_interest"] == Decimal(expected[1]["totalInterest"])
    assert frame.iloc[1]["break_even_period"] == expected[1]["breakEvenPeriod"]


def test_refinance_frame_and_its_break_even():
    # 1,000.00 left at 12 % for 12 months into 11 % over the same 12 months, nothing paid to refinance
    frame = korvald.refinance(dict(amount="1000", rate="12", term=12), rate="11", term=12, insurance="none")
    assert list(frame.index) == ["existing", "new", "saving"]
    assert frame.loc["existing", "next_payment"] == Decimal("88.85")
    assert frame.loc["new", "next_payment"] == Decimal("88.38")
    assert frame.loc["saving", "next_payment"] == Decimal("0.47")
    assert frame.attrs["balance"] == Decimal("1000.00")
    assert frame.attrs["break_even_period"] == 1
    costly = korvald.refinance(THIRTY, reached=60, rate="6.25", term=300, costs="9000")
    assert costly.loc["new", "costs"] == Decimal("9000.00")
    assert costly.attrs["balance"] == Decimal("280833.26")
    with pytest.raises(korvald.LoanError, match="paid off in period 360"):
        korvald.refinance(THIRTY, reached=360, rate="5", term=300)


def test_solve_for_each_term_and_a_payment_nothing_buys():
    amount = korvald.solve(rate="6.5", term=360, solve="amount", payment="1000")
    assert amount == korvald.Solution("amount", Decimal("158211.61"), Decimal("1000.00"), Decimal("158211.62"),
                                      Decimal("1000.01"))
    # the loan found and the one a cent beyond it, computed again
    assert korvald.compute(amount="158211.61", rate="6.5", term=360).payment == Decimal("1000.00")
    assert korvald.compute(amount="158211.62", rate="6.5", term=360).payment == Decimal("1000.01")
    term = korvald.solve(amount="100000", rate="10.5", solve="term", payment=Decimal("1000"))
    assert (term.value, term.next) == (239, 238)
    rate = korvald.solve(amount="100000", term=360, solve="rate", payment="914.74")
    assert rate.value == Decimal("10.500") and rate.next_payment > Decimal("914.74")
    with pytest.raises(korvald.LoanError, match="not above the interest alone, 875.00") as e:
        korvald.solve(amount="100000", rate="10.5", solve="term", payment="875")
    assert e.value.option == "--solve"


def test_yearly_frame_adds_up_to_the_loan():
    r = korvald.compute(THIRTY)
    years = r.yearly_frame()
    assert len(years) == 30
    assert years.loc[1, "interest"] == Decimal("19401.28")
    assert sum(years["interest"]) == r.total_interest
    assert years.loc[30, "principal_to_date"] == Decimal("300000.00")
    dated = korvald.compute(FIFTEEN).yearly_frame()
    assert dated.index[0] == 2027 and dated.loc[2027, "last_period"] == 10
