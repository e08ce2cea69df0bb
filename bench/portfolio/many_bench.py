"""The memory korvald.compute_many keeps: --loans loans read one at a time from a generator, each result looked at
and dropped, and the process's peak resident memory at the end beside its time:
   python3 bench/portfolio/many_bench.py [--loans N] [--jobs J]   (scripts/bench.sh many runs it)
The loans are the frame tests' mixed ones (a fixed loan, one with the rate and dates, a step loan, extra payments, a
graduated plan and a refused one) over and over, so that the peak is the generator's own and not the input's."""

import argparse
import resource
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(HERE.parent / "python"), str(HERE.parent / "python" / "tests")]

import korvald  # noqa: E402
from test_frame import LOANS, as_terms  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--loans", type=int, default=1_000_000)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    terms = [as_terms(loan) for loan in LOANS]
    start, cpu = time.perf_counter(), time.process_time()
    computed = refused = 0
    for result in korvald.compute_many((terms[k % len(terms)] for k in range(args.loans)), jobs=args.jobs):
        if isinstance(result, korvald.LoanError):
            refused += 1
        else:
            computed += 1
    wall, cpu = time.perf_counter() - start, time.process_time() - cpu
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024  # kilobytes on Linux
    print(f"{args.loans:,} loans on {args.jobs} threads: {computed:,} computed, {refused:,} refused")
    print(f"  {wall:.1f} s, {cpu / args.loans * 1e6:.0f} us of CPU a loan, peak resident memory {peak:.0f} MB")


if __name__ == "__main__":
    main()
