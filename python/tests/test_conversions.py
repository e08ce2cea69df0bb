"""The package's conversions of Python values, over random values (hypothesis): whatever a caller passes, a loan
comes back computed or refused as a LoanError, never as another exception, and every form of the same value
gives the same figures. KV_HYPOTHESIS_EXAMPLES sets how many examples a property is tried on (scripts/fuzz.sh
runs it for longer with seeds of its own)."""

import math
import os
from decimal import Decimal

import numpy
import pandas
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import korvald
import korvald.dask

EXAMPLES = int(os.environ.get("KV_HYPOTHESIS_EXAMPLES", "60"))
SETTINGS = settings(max_examples=EXAMPLES, deadline=None, suppress_health_check=[HealthCheck.too_slow])

amounts = st.integers(min_value=100_00, max_value=9_999_999_99).map(lambda cents: Decimal(cents).scaleb(-2))
rates = st.integers(min_value=1_000, max_value=18_000).map(lambda t: Decimal(t).scaleb(-3))
terms = st.integers(min_value=1, max_value=360)

# anything JSON can carry, and the Python values a caller is likely to pass by mistake
values = st.recursive(
    st.none()
    | st.booleans()
    | st.integers()
    | st.floats(allow_nan=True, allow_infinity=True)
    | st.text()
    | st.decimals(allow_nan=False, allow_infinity=False),
    lambda inner: st.lists(inner, max_size=14),
    max_leaves=20,
)
names = st.sampled_from(["amount", "rate", "term", "type", "step", "extra", "apr", "description", "balloon",
                         "payment", "insurance", "insurance-rate", "loan-date", "first-payment", "colour"])


def answer(**loan):
    """The loan's figures, or its refusal: what every form of the same value must give alike."""
    try:
        r = korvald.compute(insurance="none", **loan)
    except korvald.LoanError as e:
        return ("refused", e.option, e.message)
    return (r.payment, r.total_interest, r.final_period)


@SETTINGS
@given(amount=amounts, rate=rates, term=terms)
def test_a_decimal_an_integer_and_a_string_are_the_same_value(amount, rate, term):
    as_text = answer(amount=str(amount), rate=str(rate), term=str(term))
    assert answer(amount=amount, rate=rate, term=term) == as_text
    assert answer(amount=str(amount), rate=format(rate, "f"), term=numpy.int64(term)) == as_text


@SETTINGS
@given(loan=st.dictionaries(names, values, max_size=6))
def test_any_values_are_a_result_or_a_loan_error(loan):
    loan.setdefault("amount", "1000")
    loan.setdefault("rate", "5")
    loan.setdefault("term", 12)
    try:
        result = korvald.compute(loan)
    except korvald.LoanError as e:
        assert e.message
        return
    assert result.payment >= 0


@SETTINGS
@given(text=st.text(max_size=60))
def test_any_text_in_a_description_is_that_loans_own_answer(text):
    frame = pandas.DataFrame(
        {"amount": ["1000", "1000"], "rate": ["5", "5"], "term": ["12", "12"], "description": [text, "plain"]}
    )
    result = korvald.dask.compute_partition(frame)
    assert result["payment"].iloc[1] == "85.61"
    error = result["error"].iloc[0]
    assert (error == "") == (result["payment"].iloc[0] == "85.61")
    assert len(error.encode("utf-8")) <= 200


@SETTINGS
@given(value=values | st.just(pandas.NA) | st.just(numpy.nan) | st.floats(min_value=0, max_value=1e6))
def test_a_cell_is_text_or_nothing(value):
    try:
        cell = korvald.dask._cell(value)
    except TypeError:
        return  # no cell a batch file could hold
    assert cell is None or isinstance(cell, str)
    if isinstance(value, float) and not math.isnan(value) and value.is_integer():
        assert cell == str(int(value))
    if isinstance(value, bool):
        assert cell in ("yes", "no")
