"""CPU time a loan of each way into the library, on one thread of this process, beside kvcalc --batch on one job and
the engine alone (kvcalc's own figure is its process's user and system time):
   python3 bench/portfolio/cpu_bench.py [--loans N]   (scripts/bench.sh cpu runs it)
The ways: korvald_compute (the JSON of one fixed 360-period loan), korvald_compute_summary of an array at 1,000 loans
and at --loans, korvald_compute_columns (through korvald.frame, text columns), korvald.compute_frame at --loans, and
korvald.dask.compute_partition (a Dask worker's share of a portfolio) on the same mixed loans. Times are process CPU
seconds, so that the machine's other load moves them less than it moves the wall clock."""

import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(HERE.parent / "python"), str(HERE.parent / "python" / "tests")]

import pandas  # noqa: E402

import korvald  # noqa: E402
import korvald.dask  # noqa: E402
import korvald.frame  # noqa: E402
from korvald import _library  # noqa: E402
from loans import batch_csv, mixed_loans  # noqa: E402


def cpu(work, rounds):
    """The least CPU seconds of `rounds` runs of work()."""
    best = None
    for _ in range(rounds):
        start = time.process_time()
        work()
        took = time.process_time() - start
        best = took if best is None else min(best, took)
    return best


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--loans", type=int, default=100_000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    bin_dir = Path(os.environ.get("KORVALD_BUILD_BIN", HERE.parent / "build" / "bin"))
    rows = mixed_loans(args.loans)
    frame = pandas.DataFrame(rows).fillna("")
    per = {}

    with tempfile.TemporaryDirectory() as scratch:
        path = Path(scratch) / "loans.csv"
        path.write_text(batch_csv(rows))
        best = None
        for _ in range(args.rounds):
            before = children_cpu()
            subprocess.run([str(bin_dir / "kvcalc"), "--batch", str(path), "--jobs", "1"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env={**os.environ, "KORVALD_MODULE_PATH": str(bin_dir)},
                           check=False)
            took = children_cpu() - before
            best = took if best is None else min(best, took)
        per["kvcalc --batch, one job"] = best / args.loans

    fixed = json.dumps({"amount": "100000", "rate": "10.5", "term": 360})
    _library.call("korvald_compute", fixed)  # the engine loaded on this thread
    per["korvald_compute, fixed 360 (JSON out)"] = cpu(lambda: [_library.call("korvald_compute", fixed)
                                                               for _ in range(200)], args.rounds) / 200
    loans = [{k: v for k, v in row.items() if v != ""} for row in rows]
    small = json.dumps(loans[:1000])
    per["korvald_compute_summary, 1,000 in an array"] = cpu(
        lambda: _library.call("korvald_compute_summary", small), args.rounds) / 1000
    large = json.dumps(loans)
    per[f"korvald_compute_summary, {args.loans:,} in an array"] = cpu(
        lambda: _library.call("korvald_compute_summary", large), 1) / args.loans
    per["korvald_compute_columns (text columns)"] = cpu(lambda: korvald.frame._computed(frame), args.rounds) / args.loans
    per[f"korvald.compute_frame, {args.loans:,} loans, one thread"] = cpu(
        lambda: korvald.compute_frame(frame, jobs=1), args.rounds) / args.loans
    per["korvald.dask.compute_partition (a worker's share)"] = cpu(
        lambda: korvald.dask.compute_partition(frame), args.rounds) / args.loans

    base = per["kvcalc --batch, one job"]
    print(f"{args.loans:,} mixed loans, process CPU a loan (least of {args.rounds} rounds)")
    for name, seconds in per.items():
        print(f"  {name:52s} {seconds * 1e6:8.1f} us   {seconds / base:5.2f} x kvcalc")


if __name__ == "__main__":
    main()
