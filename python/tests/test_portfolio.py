"""A portfolio on a LocalCluster of worker processes on this machine, against kvcalc --batch on the same loans."""

import csv
import io
import logging
import os
import signal
import time
from decimal import Decimal

import pandas
import pytest
from dask import dataframe as dd
from distributed import Client, LocalCluster, futures_of

import korvald.dask
from conftest import kvcalc
from loans import batch_csv, mixed_loans

LOANS = 20_000


@pytest.fixture(scope="module")
def client():
    # localhost only, no dashboard; workers leave on their own when the scheduler is gone
    with LocalCluster(
        n_workers=4,
        threads_per_worker=1,
        processes=True,
        host="127.0.0.1",
        dashboard_address="127.0.0.1:0",
        worker_dashboard_address="127.0.0.1:0",  # a worker's own HTTP port would listen on every interface
        scheduler_kwargs={"dashboard": False},
        silence_logs=logging.CRITICAL,
        death_timeout=30,
    ) as cluster, Client(cluster) as c:
        yield c


@pytest.fixture(scope="module")
def portfolio(tmp_path_factory):
    """The loans as a batch file, and kvcalc's result fields for each of its lines."""
    rows = mixed_loans(LOANS)
    path = tmp_path_factory.mktemp("portfolio") / "loans.csv"
    path.write_text(batch_csv(rows))
    status, out, err = kvcalc("--batch", str(path), "--jobs", "4")
    assert status == 2, err  # a few loans are refused on purpose
    lines = list(csv.reader(io.StringIO(out)))
    # the first seven columns; kvcalc's later ones (total-paid, total-of-payments, interest-saved) come after them
    assert lines[0][:7] == ["line", "payment", "total-interest", "final-period", "apr", "odd-days", "error"]
    assert [int(line[0]) for line in lines[1:]] == list(range(2, LOANS + 2))
    return path, rows, [line[1:7] for line in lines[1:]]


def batch_fields(frame):
    """The result frame's fields in the batch's columns, row by row."""
    columns = ["payment", "total-interest", "final-period", "apr", "odd-days", "error"]
    return [list(row) for row in frame[columns].itertuples(index=False, name=None)]


def check_total_paid(frame, rows):
    for k in range(0, len(rows), 97):
        if frame["error"].iloc[k] == "":
            expected = Decimal(frame["total-interest"].iloc[k]) + Decimal(rows[k]["amount"])
            assert Decimal(frame["total-paid"].iloc[k]) == expected, k


@pytest.mark.parametrize(
    "cell, message",
    [
        # a surrogate escaped from bytes that were not UTF-8, as a file read with errors="surrogateescape" holds it
        (b"caf\xe9".decode("utf-8", "surrogateescape"),
         "--description: holds \\udce9, half of a surrogate pair without its other half: no character"),
        ("caf\0e", "--description: holds a zero byte, which no batch cell can"),
    ],
    ids=["half-surrogate", "zero-byte"],
)
def test_a_cell_that_is_no_text_is_that_rows_error_the_others_computed(cell, message):
    frame = pandas.DataFrame(
        {"amount": ["1000", "1000", "1000"], "rate": ["5", "5", "5"], "term": ["12", "12", "12"],
         "description": ["first", cell, "third"]},
        index=[10, 20, 30],
    )
    result = korvald.dask.compute_partition(frame)
    assert list(result.index) == [10, 20, 30]
    assert list(result["payment"]) == ["85.61", "", "85.61"]
    assert list(result["error"]) == ["", message, ""]


def test_the_portfolio_is_kvcalcs_batch_byte_for_byte(client, portfolio):
    path, rows, expected = portfolio
    frame = dd.read_csv(path, dtype=str, keep_default_na=False, blocksize="64KB")
    assert frame.npartitions > 4
    result = korvald.dask.compute_portfolio(frame).compute()
    assert list(result.columns) == korvald.dask.RESULT_COLUMNS
    got = batch_fields(result)
    assert len(got) == LOANS
    differing = [k for k in range(LOANS) if got[k] != expected[k]]
    assert differing == [], f"line {differing[0] + 2}: {got[differing[0]]} != {expected[differing[0]]}"
    kinds = {row.get("type", "fixed") for row in rows}
    assert {"biweekly", "step", "equal", "gem", "adjustable+gpm3"} <= kinds
    assert sum(1 for e in result["error"] if e) > 100
    check_total_paid(result, rows)


def test_an_id_column_goes_beside_its_loans_results(client, portfolio, tmp_path):
    """The README's way: the id left out of the computation and put back beside the results, row for row."""
    path, rows, expected = portfolio
    loans = pandas.read_csv(path, dtype=str, keep_default_na=False)
    loans.insert(0, "id", [f"L{k:05d}" for k in range(len(loans))])
    with_id = tmp_path / "loans-with-id.csv"
    loans.to_csv(with_id, index=False)
    frame = dd.read_csv(with_id, dtype=str, keep_default_na=False, blocksize="64KB")
    assert frame.npartitions > 4
    results = korvald.dask.compute_portfolio(frame.drop(columns="id"))
    frame_out = results.assign(id=frame["id"])[["id", *korvald.dask.RESULT_COLUMNS]]
    frame_out.to_csv(str(tmp_path / "results-*.csv"), index=False)
    # the partitions' files are numbered with leading zeros, so their names sort in order
    written = pandas.concat(
        pandas.read_csv(part, dtype=str, keep_default_na=False) for part in sorted(tmp_path.glob("results-*.csv"))
    )
    assert list(written.columns) == ["id", *korvald.dask.RESULT_COLUMNS]
    assert list(written["id"]) == list(loans["id"])
    assert batch_fields(written) == expected


def test_a_killed_worker_loses_and_repeats_no_loan(client, portfolio):
    path, rows, expected = portfolio
    loans = pandas.read_csv(path, dtype=str, keep_default_na=False)
    result = client.persist(korvald.dask.compute_portfolio(dd.from_pandas(loans, npartitions=200)))
    futures = futures_of(result)
    pids = client.run(os.getpid)
    deadline = time.monotonic() + 120
    while sum(f.done() for f in futures) < len(futures) // 10:
        assert time.monotonic() < deadline
        time.sleep(0.002)
    busy = [address for address, tasks in client.processing().items() if tasks]
    assert busy and not all(f.done() for f in futures)  # mid-portfolio
    os.kill(pids[busy[0]], signal.SIGKILL)

    frame = result.compute()
    assert list(frame.index) == list(range(LOANS))  # every loan once, in order
    assert batch_fields(frame) == expected
    assert pids[busy[0]] not in client.run(os.getpid).values()  # the killed process is gone, its work redone
