#!/usr/bin/env python3
"""Two builds held byte for byte on random loans of every kind: kvcalc's table, CSV, JSON, report, PDF text,
saved loan files and the loans read back from them, cash flows under random scenarios, its batch results, and
the JSON of korvald_compute and korvald_cashflows.

    python3 scripts/compare_builds.py OLD_BUILD NEW_BUILD [COUNT] [SEED]

OLD_BUILD and NEW_BUILD are build folders (their bin/ holds kvcalc, the modules and libkorvald.so). A difference
prints the loan's arguments and the first lines that differ; the exit status is 1 when any output differs.
"""

import concurrent.futures
import ctypes
import difflib
import os
import random
import subprocess
import sys
import tempfile

TYPES = ["fixed", "biweekly", "gem", "buydown", "gpm1", "gpm2", "gpm3", "gpm4", "gpm5", "equal", "adjustable",
         "interest-only", "step", "biweekly+adjustable", "interest-only+step", "adjustable+gpm1", "adjustable+gpm3",
         "adjustable+gpm5"]


def rate(r, low, high):
    return "%.3f" % (r.randint(int(low * 1000), int(high * 1000)) / 1000)


def loan_args(r):
    kind = r.choice(TYPES)
    term = r.choice([360, 360, 180, 240, 120, 60, 12, 300, r.randint(1, 360)])
    note = rate(r, 3, 16)
    if "gpm" in kind:
        # the factor tables hold whole terms of years at eighths of a percent
        term = r.choice([360, 180, 240])
        note = "%.3f" % (r.randint(40, 120) / 8)
    args = ["--amount", "%d.%02d" % (r.randint(1000, 900000), r.randint(0, 99)), "--rate", note, "--term", str(term),
            "--type", kind]
    if r.random() < 0.1:
        args += ["--balloon", str(r.randint(1, term))]
    if r.random() < 0.1:
        args += ["--payment", "%d.%02d" % (r.randint(10, 5000), r.randint(0, 99))]
        if r.random() < 0.5:
            args.append("--use-calculated")
    if "step" in kind or kind == "buydown":
        rows = r.randint(1, 4)
        left = term
        for k in range(rows):
            last = k == rows - 1
            months = r.randint(1, max(1, left // 2)) if not last else max(1, left // 3)
            left -= months
            row_rate = note if last else rate(r, 2, 15)
            args += ["--step", "%s:%d:%d:%s" % (row_rate, months, term, r.choice("OR"))]
    if "adjustable" in kind:
        args += ["--index", rate(r, 2, 9), "--margin", rate(r, 1, 4), "--first-rate-change", str(r.choice([12, 36, 60])),
                 "--rate-change-frequency", str(r.choice([12, 6])), "--first-payment-change",
                 str(r.choice([12, 13, 36, 61])), "--payment-change-frequency", str(r.choice([12, 6]))]
        if r.random() < 0.5:
            args += ["--rate-increase-cap", rate(r, 0, 3), "--rate-decrease-cap", rate(r, 0, 3)]
        if r.random() < 0.3:
            args += ["--max-rate", rate(r, 8, 20), "--min-rate", rate(r, 1, 5)]
        if r.random() < 0.3:
            args += ["--max-payment-change", rate(r, 5, 10), "--max-balance", str(r.choice([110, 125]))]
        if r.random() < 0.2:
            args += ["--projected-rate", rate(r, 4, 15)]
        if r.random() < 0.2:
            args += ["--index-used", "ONE YEAR TREASURY", "--index-date", "010590"]
    if kind == "adjustable" and r.random() < 0.4:
        # today's capped adjustable rates on an index path
        fixed = r.choice([36, 60, 84, 120])
        args += ["--caps", r.choice(["2/2/5", "5/2/5", "2/1/6", "1/1/5"]), "--fixed-months", str(fixed)]
        if r.random() < 0.5:
            args += ["--change-months", str(r.choice([6, 12]))]
        if r.random() < 0.3:
            args += ["--floor", rate(r, 1, 4)]
        if r.random() < 0.3:
            args += ["--rate-rounding", r.choice(["nearest", "up", "down"])]
        if r.random() < 0.2:
            args += ["--interest-only-months", str(r.choice([12, 24, fixed]))]
        for k in range(r.randint(0, 3)):
            args += ["--index-at", "%d:%s" % (fixed + 1 + 12 * k, rate(r, 1, 8))]
    if r.random() < 0.15:
        args += ["--property-value", "%d.00" % r.randint(1000, 1200000)]
        if r.random() < 0.4:
            args += ["--insurance-end", r.choice(["78", "80"])]
    if r.random() < 0.15:
        args += ["--property-taxes", "%d.00" % r.randint(0, 9000), "--homeowners-insurance", "%d.00" % r.randint(0, 3000)]
        if r.random() < 0.3:
            args += ["--association-dues", "%d.00" % r.randint(0, 2400)]
    if r.random() < 0.1:
        args.append("--loan-estimate")
    if kind == "equal":
        args += ["--qualifying-rate", rate(r, 3, 14)]
        if r.random() < 0.5:
            args += ["--payment-change", r.choice(["13", "25"])]
    if r.random() < 0.2:
        args += ["--apr", "--loan-date", "0%d1590" % r.randint(1, 9), "--first-payment", "1%d0190" % r.randint(0, 2)]
        if r.random() < 0.5:
            args += ["--prepaid-finance-charge", "%d.00" % r.randint(0, 3000)]
    elif r.random() < 0.1:
        args += ["--first-payment", "0%d0191" % r.randint(1, 9)]
    if r.random() < 0.15:
        args += ["--extra", r.choice(["200@13-", "10000@60", "1000@12-/12", "50@1-48", "500@24-120/6"])]
    if r.random() < 0.1:
        args += ["--insurance", r.choice(["none", "F", "L", "A"])]
        if args[-1] != "none" and r.random() < 0.5:
            args += ["--insurance-rate", "0.5000:120", "--insurance-rate", "0.2500:240"]
    if r.random() < 0.3:
        args += ["--description", "LOAN %d" % r.randint(1, 99999), "--description", "SECOND LINE"]
    if r.random() < 0.05:
        # a refusal: its message and status are compared too
        bad = r.choice([["--term", "0"], ["--rate", "abc"], ["--type", "gpm6"], ["--balloon", "999"],
                        ["--margin", "1"], ["--step", "1:1:1:X"], ["--qualifying-rate", "5"], ["--extra", "5@0"],
                        ["--insurance", "Q"], ["--amount", "1,00"], ["--type", "gem+gpm1"], ["--index-date", "133190"],
                        ["--caps", "2/2"], ["--fixed-months", "60"], ["--insurance-end", "79"], ["--index-at", "x"],
                        ["--rate-rounding", "half"], ["--property-taxes", "1.2.3"]])
        args += bad
    return args


def run(bindir, args, cwd, stdin=None):
    p = subprocess.run([os.path.join(bindir, "kvcalc")] + args, cwd=cwd, capture_output=True, input=stdin,
                       env=dict(os.environ, KORVALD_TITLE="FIRST COUNTY SAVINGS", TZ="UTC"))
    return p.returncode, p.stdout, p.stderr


def pdf_text(data):
    with tempfile.NamedTemporaryFile(suffix=".pdf") as f:
        f.write(data)
        f.flush()
        return subprocess.run(["pdftotext", "-layout", f.name, "-"], capture_output=True).stdout


def outputs(bindir, args, index, work):
    """Every output of one loan under one build, by name."""
    out = {}
    stamp = ["--report-date", "03/15/90", "--report-time", "14:05:09"]
    for fmt in ["table", "csv", "json"]:
        out[fmt] = run(bindir, args + ["--format", fmt], work)
    out["summary"] = run(bindir, args + ["--summary"], work)
    out["report"] = run(bindir, args + ["--format", "report"] + stamp, work)
    if index % 8 == 0:
        pdf = os.path.join(work, "out.pdf")
        rc, so, se = run(bindir, args + ["--format", "pdf", "--output", pdf] + stamp, work)
        out["pdf"] = (rc, pdf_text(open(pdf, "rb").read()) if rc == 0 else b"", se)
        svg = os.path.join(work, "chart.svg")
        rc, so, se = run(bindir, args + ["--chart", svg], work)
        out["svg"] = (rc, open(svg, "rb").read() if rc == 0 else b"", se)
    if index % 4 == 0:
        saved = os.path.join(work, "L%d.KV$" % index)
        rc, so, se = run(bindir, args + ["--save-loan", saved, "--summary"], work)
        data = open(saved, "rb").read() if os.path.exists(saved) else b""
        out["saved"] = (rc, data, se)
        if data:
            out["reread"] = run(bindir, ["--loan", saved, "--format", "json"], work)
            # the questions asked of loans, on the saved loan
            out["yearly"] = run(bindir, ["--loan", saved, "--yearly", "--format", "json"], work)
            out["refinance"] = run(bindir, ["--refinance", saved, "--reached", str(index % 37), "--rate", "5.125",
                                            "--term", "240", "--costs", "2500"], work)
            other = os.path.join(work, "O%d.KV$" % index)
            run(bindir, ["--amount", "150000", "--rate", "6.75", "--term", "360", "--save-loan", other, "--summary"],
                work)
            out["compare"] = run(bindir, ["--compare", saved, other, "--format", "csv"], work)
    if index % 5 == 1:
        out["solve"] = run(bindir, args + ["--solve", r_choice(index, ["amount", "term", "rate"]), "--format", "json"]
                           if "--payment" in args else args + ["--yearly"], work)
    if index % 5 == 2:
        out["cashflows"] = run(bindir, args + ["--cashflows", "--psa", "150", "--cdr", "1", "--severity", "35",
                                               "--lag", "6", "--price", "101", "--format", "csv"], work)
    if index % 2 == 1:
        out["scenario"] = run(bindir, args + ["--cashflows"] + scenario_args(random.Random(index)) +
                              ["--format", r_choice(index // 2, ["csv", "json", "table"])], work)
    return out


def scenario_args(r):
    """A random scenario of every assumption as kvcalc takes it: values or vectors by period, now and then one that
    is refused."""
    def percents(low, high, places=3):
        def one():
            return "%.*f" % (places, r.uniform(low, high))
        if r.random() < 0.3:
            return ",".join(one() for _ in range(r.randint(2, 40)))
        return one()
    args = ["--psa", percents(0, 600, 1)] if r.random() < 0.5 else ["--cpr", percents(0, 40)]
    if r.random() < 0.8:
        args += ["--cdr", percents(0, 12), "--severity", percents(0, 100), "--lag", str(r.choice([0, 0, 1, 6, 12, 24]))]
    if r.random() < 0.6:
        args += ["--fee", percents(0, 1, 4)]
    if r.random() < 0.5:
        args += ["--price", "%.3f" % r.uniform(80, 120)]
    if r.random() < 0.05:
        args += ["--cdr", "101"]
    return args


def scenario_json(args):
    """kvcalc's scenario options as a scenario object of korvald_cashflows."""
    obj = {}
    for k in range(0, len(args), 2):
        name, value = args[k][2:], args[k + 1]
        if name == "price":
            continue
        obj[name] = int(value) if name == "lag" else (value.split(",") if "," in value else value)
    return obj


def r_choice(index, values):
    return values[index % len(values)]


def compare_one(old, new, r_seed, index):
    r = random.Random(r_seed)
    args = loan_args(r)
    with tempfile.TemporaryDirectory() as wa, tempfile.TemporaryDirectory() as wb:
        a = outputs(old, args, index, wa)
        b = outputs(new, args, index, wb)
    diffs = []
    for name in a:
        # a loan file's name differs only in its folder, which the outputs may quote
        sa = [x.replace(wa.encode(), b"W") if isinstance(x, bytes) else x for x in a[name]]
        sb = [x.replace(wb.encode(), b"W") if isinstance(x, bytes) else x for x in b.get(name, (None, b"", b""))]
        if sa != sb:
            diffs.append((name, sa, sb))
    return args, diffs, a


def library_lines(old, new, call, lines):
    """The library's `call` of both builds on the same JSON lines, a line each, in two processes."""
    script = r'''
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
call = getattr(lib, sys.argv[2])
call.restype = ctypes.c_void_p
call.argtypes = [ctypes.c_char_p]
lib.korvald_free.argtypes = [ctypes.c_void_p]
for line in sys.stdin:
    p = call(line.encode())
    sys.stdout.buffer.write(ctypes.string_at(p) + b"\n")
    lib.korvald_free(p)
'''
    text = "".join(lines).encode()
    res = []
    for build in (old, new):
        lib = os.path.join(build, "bin", "libkorvald.so")
        if not os.path.exists(lib):
            lib = os.path.join(build, "api", "libkorvald.so")
        res.append(subprocess.run([sys.executable, "-c", script, lib, call], input=text, capture_output=True,
                                  env=dict(os.environ, TZ="UTC")).stdout)
    return res


def api_compare(old, new, loans):
    """korvald_compute of both libraries on the same JSON loans."""
    return library_lines(old, new, "korvald_compute", loans)


def api_cashflows_compare(old, new, loans, seed):
    """korvald_cashflows of both libraries on the same JSON loans under random scenarios, at the loan and the pool
    level."""
    import json
    r = random.Random(seed)
    requests = []
    for k in range(0, len(loans), 25):
        scenarios = [scenario_json(scenario_args(r)) for _ in range(r.randint(1, 6))]
        requests.append(json.dumps({"loans": [json.loads(x) for x in loans[k:k + 25]], "scenarios": scenarios,
                                    "level": r.choice(["loan", "pool"])}) + "\n")
    return library_lines(old, new, "korvald_cashflows", requests)


def json_loan(args):
    """kvcalc's options as the API's JSON object."""
    import json
    obj = {}
    k = 0
    while k < len(args):
        name = args[k][2:]
        if name in ("apr", "use-calculated", "loan-estimate"):
            obj[name] = True
            k += 1
            continue
        value = args[k + 1]
        if name in ("step", "description", "extra", "insurance-rate", "type", "index-at"):
            obj.setdefault(name, []).append(value)
        elif name in obj:
            obj[name] = [obj[name], value] if not isinstance(obj[name], list) else obj[name] + [value]
        else:
            obj[name] = value
        k += 2
    return json.dumps(obj) + "\n"


def main():
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    oldbin, newbin = os.path.join(old, "bin"), os.path.join(new, "bin")
    failed = 0
    all_args = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = [pool.submit(compare_one, oldbin, newbin, seed * 1000003 + i, i) for i in range(count)]
        for f in futures:
            args, diffs, _ = f.result()
            all_args.append(args)
            for name, sa, sb in diffs:
                failed += 1
                if failed <= 20:
                    print("DIFF %s: kvcalc %s" % (name, " ".join(args)))
                    print("  status %s -> %s" % (sa[0], sb[0]))
                    for part, x, y in (("stdout", sa[1], sb[1]), ("stderr", sa[2], sb[2])):
                        if x != y:
                            lines = list(difflib.unified_diff(x.decode("latin-1").splitlines(),
                                                              y.decode("latin-1").splitlines(), lineterm="", n=1))
                            print("  %s:\n    " % part + "\n    ".join(lines[:12]))
    # the batch: all loans in one file, both formats
    header = None
    with tempfile.TemporaryDirectory() as w:
        import csv
        import io
        names = sorted({a[k][2:] for a in all_args for k in range(len(a)) if a[k].startswith("--")})
        buf = io.StringIO()
        wr = csv.writer(buf)
        wr.writerow(names)
        for a in all_args:
            vals = {}
            k = 0
            while k < len(a):
                n = a[k][2:]
                if n in ("apr", "use-calculated", "loan-estimate"):
                    vals[n] = "yes"
                    k += 1
                    continue
                vals[n] = (vals[n] + ";" + a[k + 1]) if n in vals else a[k + 1]
                k += 2
            wr.writerow([vals.get(n, "") for n in names])
        path = os.path.join(w, "loans.csv")
        open(path, "w").write(buf.getvalue())
        for fmt in ("csv", "json"):
            ra = run(oldbin, ["--batch", path, "--format", fmt, "--jobs", "2", "--keep-inputs"], w)
            rb = run(newbin, ["--batch", path, "--format", fmt, "--jobs", "2", "--keep-inputs"], w)
            if ra != rb:
                failed += 1
                print("DIFF batch %s" % fmt)
    ja, jb = api_compare(old, new, [json_loan(a) for a in all_args])
    if ja != jb:
        failed += 1
        la, lb = ja.splitlines(), jb.splitlines()
        for k, (x, y) in enumerate(zip(la, lb)):
            if x != y:
                print("DIFF korvald_compute: %s\n  %s\n  %s" % (" ".join(all_args[k]), x[:300], y[:300]))
                break
    ca, cb = api_cashflows_compare(old, new, [json_loan(a) for a in all_args], seed)
    if ca != cb or not ca:
        failed += 1
        print("DIFF korvald_cashflows (%d and %d bytes)" % (len(ca), len(cb)))
    print("%d loans, %d differences" % (count, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
