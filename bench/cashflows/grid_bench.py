"""A scenario grid on this machine's LocalCluster: LOANS mixed monthly loans under SCENARIOS scenarios through
korvald.cashflows.project at the pool level, timed, with the cost per million loan-scenarios.

    bash scripts/bench.sh cashflow-grid --loans 1000000 --scenarios 20 --workers 8 --partition 5000
"""

import argparse
import io
import logging
import os
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "python"))
sys.path.insert(0, str(HERE.parents[1] / "python" / "tests"))

import pandas  # noqa: E402
from dask import dataframe as dd  # noqa: E402
from distributed import Client, LocalCluster, wait  # noqa: E402

import korvald.cashflows as cf  # noqa: E402
from loans import batch_csv, mixed_loans  # noqa: E402


def scenarios(count):
    """A grid of prepayment speeds and default rates with a severity, a lag and a fee."""
    grid = []
    for k in range(count):
        grid.append({"psa": str(50 + 50 * (k % 5)), "cdr": str(k // 5), "severity": "35", "lag": 6, "fee": "0.25"})
    return grid


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--loans", type=int, default=100_000)
    p.add_argument("--scenarios", type=int, default=20)
    p.add_argument("--workers", type=int, default=4)
    p.add_argument("--partition", type=int, default=5000)
    a = p.parse_args()

    # a tape of monthly loans (the bi-weekly kinds of the mixed loans left out): built once, reused
    sample = pandas.read_csv(io.StringIO(batch_csv(mixed_loans(20_000, seed=3))), dtype=str, keep_default_na=False)
    sample = sample[~sample["type"].str.contains("biweekly")].reset_index(drop=True)
    repeats = -(-a.loans // len(sample))
    tape = pandas.concat([sample] * repeats, ignore_index=True).head(a.loans)
    tape.insert(0, "id", [str(k) for k in range(len(tape))])
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "tape.csv"
        tape.to_csv(path, index=False)
        with LocalCluster(n_workers=a.workers, threads_per_worker=1, host="127.0.0.1",
                          dashboard_address="127.0.0.1:0", worker_dashboard_address="127.0.0.1:0",
                          scheduler_kwargs={"dashboard": False}, silence_logs=logging.CRITICAL) as cluster, \
                Client(cluster):
            loans = dd.read_csv(path, dtype=str, keep_default_na=False, blocksize=None).repartition(
                npartitions=max(1, a.loans // a.partition))
            # the tape read and partitioned on the workers before the clock starts: the grid alone is timed
            loans = loans.persist()
            wait(loans)
            grid = scenarios(a.scenarios)
            load = os.getloadavg()[0]
            start = time.monotonic()
            pool = cf.project(loans, grid)
            seconds = time.monotonic() - start
            load = f"load {load:.1f} at the start, {os.getloadavg()[0]:.1f} at the end"
    pairs = a.loans * a.scenarios
    print(f"{a.loans:,} loans x {a.scenarios} scenarios on {a.workers} workers: {seconds:.1f} s, "
          f"{pairs / seconds:,.0f} loan-scenarios/s, {a.workers * seconds / pairs * 1e6:.1f} core-seconds "
          f"a million loan-scenarios; {len(pool)} pool rows, {len(pool.attrs['errors'])} errors; {load}")


if __name__ == "__main__":
    main()
