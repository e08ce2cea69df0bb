"""The package with the built engine in it: libkorvald.so, the modules it loads beside itself and the factor file
are copied from the checkout's build (bash scripts/build.sh first) into korvald/lib/ of the installed package."""

import os
import shutil
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = Path(__file__).resolve().parent
BUILT = ["libkorvald.so", "KORVALD1.so", "KORVALD2.so", "KORVALD3.so", "KORVALD.002"]


class BuildWithEngine(build_py):
    def run(self):
        super().run()
        bin_dir = Path(os.environ.get("KORVALD_BUILD_BIN", HERE.parent / "build" / "bin"))
        missing = [name for name in BUILT if not (bin_dir / name).is_file()]
        if missing:
            raise SystemExit(f"korvald: {', '.join(missing)} not in {bin_dir}: build first (bash scripts/build.sh)")
        target = Path(self.build_lib) / "korvald" / "lib"
        target.mkdir(parents=True, exist_ok=True)
        for name in BUILT:
            shutil.copy2(bin_dir / name, target / name)


class BinaryDistribution(Distribution):
    """The wheel holds a shared library: it is for this platform only."""

    def has_ext_modules(self):
        return True


setup(cmdclass={"build_py": BuildWithEngine}, distclass=BinaryDistribution)
