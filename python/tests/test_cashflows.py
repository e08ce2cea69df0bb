"""Scenario grids: the pool is the sum of its loans to the cent, a LocalCluster gives what one machine gives,
in order and with a killed worker, and kvcalc --cashflows agrees."""

import csv
import io
import json
import logging
import os
import signal
import time
from decimal import Decimal

import pandas
import pytest
from dask import dataframe as dd
from distributed import Client, LocalCluster, futures_of

import korvald.cashflows as cf
from conftest import kvcalc
from loans import batch_csv, mixed_loans

LOANS = 600
SCENARIOS = [
    {"cpr": "6", "cdr": "0.5", "severity": "35", "lag": 6, "fee": "0.25"},
    {"psa": Decimal("150"), "cdr": ["0", "1", "2"], "severity": "40", "lag": 12},
    {"cpr": "101"},  # refused: the others are computed
    {},
]


def decimal_sums(frame, keys, columns):
    """Decimal columns summed exactly by `keys` (pandas sums only numbers)."""
    return frame.groupby(keys)[columns].agg(lambda v: sum(v, Decimal(0))).reset_index()


@pytest.fixture(scope="module")
def client():
    with LocalCluster(
        n_workers=3,
        threads_per_worker=1,
        processes=True,
        host="127.0.0.1",
        dashboard_address="127.0.0.1:0",
        worker_dashboard_address="127.0.0.1:0",
        scheduler_kwargs={"dashboard": False},
        silence_logs=logging.CRITICAL,
        death_timeout=30,
    ) as cluster, Client(cluster) as c:
        yield c


@pytest.fixture(scope="module")
def tape():
    rows = mixed_loans(LOANS, seed=11)
    frame = pandas.read_csv(io.StringIO(batch_csv(rows)), dtype=str, keep_default_na=False)
    frame.insert(0, "id", [f"L{k:04d}" for k in range(len(frame))])
    frame["region"] = ["north", "south", "east"] * (len(frame) // 3) + ["west"] * (len(frame) % 3)
    return frame


@pytest.fixture(scope="module")
def loan_columns(tape):
    return [c for c in tape.columns if c not in ("id", "region")]


@pytest.fixture(scope="module")
def pool(tape, loan_columns):
    return cf.project(tape, SCENARIOS, columns=loan_columns)


def test_the_pool_is_the_sum_of_its_loans_to_the_cent(tape, pool, loan_columns):
    loans = cf.project(tape, SCENARIOS, level="loan", columns=loan_columns)
    flows = loans[loans["error"] == ""]
    sums = decimal_sums(flows, ["scenario", "period"], cf.COLUMNS)
    assert len(sums) == len(pool)
    for column in cf.COLUMNS:
        assert list(sums[column]) == list(pool[column]), column
    assert set(pool["scenario"]) == {0, 1, 3}
    errors = pool.attrs["errors"]
    assert list(errors[errors["scenario"] == 2]["error"]) == ["cpr: '101' is not 0 to 100 %"]
    refused = errors[errors["scenario"] == -1]
    # the bi-weekly loans and the loans the engine refuses, by id, and nowhere among the flows
    assert any(e.startswith("--type: cash flows are projected for monthly loans") for e in refused["error"])
    assert not set(refused["loan"]) & set(flows["loan"])
    assert set(refused["loan"]) | set(flows["loan"]) == set(tape["id"])
    # the loan level keeps the input's order
    order = list(dict.fromkeys(loans[loans["scenario"] == 0]["loan"]))
    assert order == [i for i in tape["id"] if i in set(order)]


def test_no_prepayment_and_no_default_is_every_schedule(tape):
    loans = cf.project(tape.head(40).drop(columns=["region"]), [{}], level="loan")
    status, out, err = kvcalc("--batch", "-", "--cashflows", "--format", "json", input=tape.head(40).drop(
        columns=["id", "region"]).to_csv(index=False))
    pool = json.loads(out)["cashflows"]
    flows = loans[loans["error"] == ""]
    sums = decimal_sums(flows, ["period"], ["scheduled_principal", "interest", "balance", "prepaid"])
    assert [Decimal(r["balance"]) for r in pool] == list(sums["balance"])
    assert [Decimal(r["interest"]) for r in pool] == list(sums["interest"])
    assert set(sums["prepaid"]) == {Decimal("0.00")}


def test_kvcalc_gives_the_same_pool(tape, pool):
    text = tape.drop(columns=["id", "region"]).to_csv(index=False)
    status, out, err = kvcalc("--batch", "-", "--cashflows", "--cpr", "6", "--cdr", "0.5", "--severity", "35",
                              "--lag", "6", "--fee", "0.25", "--format", "csv", input=text)
    assert status == 2, err  # the refused loans are named
    rows = list(csv.DictReader(io.StringIO(out)))
    mine = pool[pool["scenario"] == 0]
    assert [Decimal(r["cash-flow"]) for r in rows] == list(mine["cash_flow"])
    assert [Decimal(r["balance"]) for r in rows] == list(mine["balance"])


def test_the_grid_on_the_cluster_is_the_single_machines(client, tape, pool, loan_columns):
    frame = dd.from_pandas(tape, npartitions=7)
    got = cf.project(frame, SCENARIOS, columns=loan_columns)
    pandas.testing.assert_frame_equal(got, pool)
    pandas.testing.assert_frame_equal(got.attrs["errors"].sort_values(["scenario", "loan"]).reset_index(drop=True),
                                      pool.attrs["errors"].sort_values(["scenario", "loan"]).reset_index(drop=True))
    by_region = cf.project(frame, SCENARIOS[:2], by="region")
    local = cf.project(tape, SCENARIOS[:2], by="region")
    pandas.testing.assert_frame_equal(by_region, local)
    # the regions add up to the pool
    total = decimal_sums(by_region, ["scenario", "period"], cf.COLUMNS)
    whole = pool[pool["scenario"] < 2].reset_index(drop=True)
    for column in cf.COLUMNS:
        assert list(total[column]) == list(whole[column]), column


def test_a_killed_worker_loses_and_repeats_no_loan(client, tape, loan_columns):
    expected = cf.project(tape, SCENARIOS[:2], level="loan", columns=loan_columns)
    rows = client.persist(
        cf.project(dd.from_pandas(tape, npartitions=60), SCENARIOS[:2], level="loan", columns=loan_columns))
    futures = futures_of(rows)
    pids = client.run(os.getpid)
    deadline = time.monotonic() + 120
    while sum(f.done() for f in futures) < len(futures) // 10:
        assert time.monotonic() < deadline
        time.sleep(0.002)
    busy = [address for address, tasks in client.processing().items() if tasks]
    if busy and not all(f.done() for f in futures):
        os.kill(pids[busy[0]], signal.SIGKILL)
    got = rows.compute().reset_index(drop=True)
    pandas.testing.assert_frame_equal(got, expected)


def test_summary_reads_the_life_the_yield_and_the_losses(pool):
    s = cf.summary(pool[pool["scenario"] == 0], price="99")
    assert len(s) == 1
    line = s.iloc[0]
    assert line["start_balance"] == sum(pool[pool["scenario"] == 0].iloc[:1][c].iloc[0]
                                        for c in ("balance", "scheduled_principal", "prepaid", "defaulted"))
    assert Decimal("0") < line["weighted_average_life"] < Decimal("30")
    assert line["loss"] == pool[pool["scenario"] == 0]["loss"].sum()
    assert line["yield_error"] == ""
    # bought cheaper, the same flows yield more
    at_par = cf.summary(pool[pool["scenario"] == 0], price="100").iloc[0]
    assert at_par["monthly_yield"] < line["monthly_yield"]
    assert at_par["bond_equivalent_yield"] < line["bond_equivalent_yield"]
    none = cf.summary(pool[pool["scenario"] == 0], price="0.001")
    assert none.iloc[0]["monthly_yield"] is None
    assert none.iloc[0]["yield_error"].startswith("price:")
