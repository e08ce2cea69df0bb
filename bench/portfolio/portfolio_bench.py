"""Loans a second of korvald.dask.compute_portfolio on a LocalCluster of this machine against kvcalc --batch on the
same loans, and what a million loans cost in core-seconds.
   python3 bench/portfolio/portfolio_bench.py [--loans N] [--workers W]   (scripts/bench.sh portfolio runs it)"""

import argparse
import logging
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(HERE.parent / "python"), str(HERE.parent / "python" / "tests")]

import pandas  # noqa: E402
from dask import dataframe as dd  # noqa: E402
from distributed import Client, LocalCluster, futures_of, wait  # noqa: E402

import korvald.dask  # noqa: E402
from loans import batch_csv, mixed_loans  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--loans", type=int, default=200_000)
    parser.add_argument("--workers", type=int, default=4, help="worker processes, and kvcalc's --jobs (default 4)")
    parser.add_argument("--partition", type=int, default=5_000, help="loans a partition")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    bin_dir = Path(os.environ.get("KORVALD_BUILD_BIN", HERE.parent / "build" / "bin"))

    with tempfile.TemporaryDirectory() as scratch:
        path = Path(scratch) / "loans.csv"
        path.write_text(batch_csv(mixed_loans(args.loans)))
        loans = pandas.read_csv(path, dtype=str, keep_default_na=False)

        batch = []
        for _ in range(args.rounds):
            start = time.perf_counter()
            subprocess.run([str(bin_dir / "kvcalc"), "--batch", str(path), "--jobs", str(args.workers)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            batch.append(time.perf_counter() - start)

        with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address="127.0.0.1:0", scheduler_kwargs={"dashboard": False},
                          worker_dashboard_address="127.0.0.1:0",
                          silence_logs=logging.CRITICAL) as cluster, Client(cluster) as client:
            # the frame on the workers first, as a portfolio read from shared storage would be
            frame = client.persist(dd.from_pandas(loans, chunksize=args.partition))
            wait(frame)
            client.run(lambda: korvald.dask.compute_partition(loans.head(2)))  # each worker loads the engine
            portfolio = []
            for _ in range(args.rounds):
                start = time.perf_counter()
                result = client.persist(korvald.dask.compute_portfolio(frame))
                futures = futures_of(result)
                wait(futures)
                portfolio.append(time.perf_counter() - start)
                assert all(f.status == "finished" for f in futures)
                # the next round computes anew: nothing of this one left on the workers to be taken again
                names = {f.key[0] for f in futures}
                client.cancel(futures)
                del result, futures
                while client.run_on_scheduler(lambda dask_scheduler: sum(k[0] in names for k in dask_scheduler.tasks)):
                    time.sleep(0.05)

    best_batch, best_portfolio = min(batch), min(portfolio)
    print(f"{args.loans} mixed loans, {args.workers} workers / jobs, best of {args.rounds}")
    for name, seconds in (("kvcalc --batch", best_batch), ("compute_portfolio", best_portfolio)):
        rate = args.loans / seconds
        core_seconds = 1e6 / rate * args.workers
        print(f"  {name:18} {seconds:7.2f} s  {rate:9.0f} loans/s  {core_seconds:7.0f} core-seconds a million loans")
    print(f"  portfolio / batch  {best_batch / best_portfolio:.2f} of the batch's speed")


if __name__ == "__main__":
    main()
