"""The built tools beside the package: kvcalc to check against."""

import os
import subprocess
from pathlib import Path


CHECKOUT = Path(__file__).resolve().parents[2]
BIN = Path(os.environ.get("KORVALD_BUILD_BIN", CHECKOUT / "build" / "bin"))


def kvcalc(*args, input=None):
    """kvcalc's exit status, standard output and standard error."""
    run = subprocess.run(
        [str(BIN / "kvcalc"), *args],
        input=input,
        capture_output=True,
        text=True,
        env={**os.environ, "KORVALD_MODULE_PATH": str(BIN)},
        timeout=120,
    )
    return run.returncode, run.stdout, run.stderr
