"""Mixed loans of every kind as batch file rows, for the tests and the portfolio benchmark."""

import random

BATCH_COLUMNS = [
    "amount", "rate", "term", "balloon", "payment", "type", "step", "index", "margin", "rate-increase-cap",
    "first-rate-change", "rate-change-frequency", "first-payment-change", "payment-change-frequency",
    "qualifying-rate", "insurance", "extra", "apr", "loan-date", "first-payment", "prepaid-finance-charge",
]


def mixed_loans(count, seed=7):
    """`count` loans of every kind as batch rows (dicts of cells), a few of them refused, the same for a seed."""
    rng = random.Random(seed)
    rows = []
    for k in range(count):
        amount = f"{rng.randint(1000, 900000)}.{rng.randint(0, 99):02d}"
        rate = f"{rng.randint(3, 18)}.{rng.choice(['0', '125', '25', '5', '75', '875'])}"
        term = rng.choice(["60", "120", "180", "240", "360"])
        row = {"amount": amount, "rate": rate, "term": term}
        kind = k % 12
        if kind == 1:
            row["type"] = "biweekly"
        elif kind == 2:
            row["type"] = "step"
            first = f"{max(1, int(float(rate)) - 2)}"
            row["step"] = f"{first}:12:{term}:O;{rate}:{int(term) - 12}:{term}:R"
        elif kind == 3:
            row["type"] = rng.choice(["biweekly+adjustable", "adjustable", "adjustable+gpm3"])
            row.update({"index": "5", "margin": "2.75", "rate-increase-cap": "2", "first-rate-change": "12",
                        "rate-change-frequency": "12", "first-payment-change": "12", "payment-change-frequency": "12"})
        elif kind == 4:
            row["type"] = "equal"
            row["qualifying-rate"] = "7.5"
        elif kind == 5:
            row["type"] = rng.choice(["gpm1", "gpm2", "gpm3", "gpm4", "gpm5", "gem"])
            row["term"] = "360"
        elif kind == 6:
            row["apr"] = "yes"
            row["prepaid-finance-charge"] = f"{rng.randint(0, 900)}"
            if rng.random() < 0.5:
                row.update({"loan-date": "010190", "first-payment": rng.choice(["020190", "031590", "021090"])})
        elif kind == 7:
            row["extra"] = rng.choice(["200@13-", "10000@60", "100@1-;5000@24", "1000@12-/12"])
        elif kind == 8:
            row["type"] = "interest-only"
            row["balloon"] = rng.choice(["", "60"])
        elif kind == 9:
            row["insurance"] = rng.choice(["none", "L", "A"])
            row["apr"] = "yes"
        elif kind == 10 and k % 5 == 0:
            # refused: each names its option
            # (a long cell's message is cut as the batch cuts it)
            row[rng.choice(["rate", "term", "amount", "apr"])] = rng.choice(["0", "abc", "maybe", "1e5", "9" * 250])
        elif kind == 11:
            row["payment"] = f"{rng.randint(10, 9000)}"
        rows.append(row)
    return rows


def batch_csv(rows):
    lines = [",".join(BATCH_COLUMNS)]
    for row in rows:
        lines.append(",".join(row.get(c, "") for c in BATCH_COLUMNS))
    return "\n".join(lines) + "\n"
