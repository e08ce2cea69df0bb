#pragma once
/// The options that describe one loan: the same names on the command line and as batch file columns.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kvcalc {

enum class Arity {
  One,   ///< one value
  Many,  ///< may be repeated; in a batch cell the values are separated by ";"
  Flag,  ///< no value; in a batch cell "1", "yes", "true" or "x" sets it, empty, "0", "no" or "false" does not
};

struct LoanOption {
  std::string_view name;  ///< without the leading "--"
  std::string_view valueName;
  Arity arity;
  std::string_view help;
};

// clang-format off
inline constexpr std::array kLoanOptions{
    //         name                        value       arity        help
    LoanOption{"amount",                   "AMOUNT",   Arity::One,  "loan amount, up to 9999999.99 (not zero)"},
    LoanOption{"rate",                     "PERCENT",  Arity::One,  "note interest rate, percent a year, up to 99.999 (not zero)"},
    LoanOption{"term",                     "MONTHS",   Arity::One,  "term in months, 1 to 360"},
    LoanOption{"balloon",                  "MONTHS",   Arity::One,  "balloon term in months, 0 (none, the default) up to the term"},
    LoanOption{"payment",                  "AMOUNT",   Arity::One,  "entered principal-and-interest payment; when it differs from the calculated one it is "
                                                                    "used unless --use-calculated (default 0: calculate it)"},
    LoanOption{"use-calculated",           "",         Arity::Flag, "use the calculated payment when --payment differs from it"},
    LoanOption{"type",                     "NAMES",    Arity::Many, "loan type: fixed (default), biweekly, gem, buydown, equal, adjustable, interest-only, "
                                                                    "step, gpm1 to gpm5; two joined with + or the option repeated for the allowed pairs "
                                                                    "biweekly+adjustable, interest-only+step, adjustable+gpm1 ... adjustable+gpm5"},
    LoanOption{"description",              "TEXT",     Arity::Many, "a description line for the report, up to 3 lines of 40 characters"},
    LoanOption{"step",                     "RATE:TERM:AMORT:BASIS", Arity::Many,
                                                                    "a variable-terms row (step, buydown, interest-only+step), up to 12: rate %, rate "
                                                                    "term and amortization basis in months, O (original) or R (recast); the last row's "
                                                                    "rate must equal --rate"},
    LoanOption{"index-used",               "TEXT",     Arity::One,  "adjustable: the index used, up to 30 characters"},
    LoanOption{"index-date",               "MMDDYY",   Arity::One,  "adjustable: the index date"},
    LoanOption{"index",                    "PERCENT",  Arity::One,  "adjustable: index % (required, not zero)"},
    LoanOption{"margin",                   "PERCENT",  Arity::One,  "adjustable: margin % (required, not zero)"},
    LoanOption{"rate-increase-cap",        "PERCENT",  Arity::One,  "adjustable: largest rate increase at one change, percentage points"},
    LoanOption{"max-rate",                 "PERCENT",  Arity::One,  "adjustable: maximum interest rate (default index + margin)"},
    LoanOption{"rate-decrease-cap",        "PERCENT",  Arity::One,  "adjustable: largest rate decrease at one change, percentage points"},
    LoanOption{"min-rate",                 "PERCENT",  Arity::One,  "adjustable: minimum interest rate"},
    LoanOption{"first-rate-change",        "MONTHS",   Arity::One,  "adjustable: first rate change (required, not zero)"},
    LoanOption{"rate-change-frequency",    "MONTHS",   Arity::One,  "adjustable: months between rate changes (required, not zero)"},
    LoanOption{"first-payment-change",     "MONTHS",   Arity::One,  "adjustable: first payment change (required, not zero)"},
    LoanOption{"payment-change-frequency", "MONTHS",   Arity::One,  "adjustable: months between payment changes (required, not zero)"},
    LoanOption{"max-payment-change",       "PERCENT",  Arity::One,  "adjustable: maximum payment change %"},
    LoanOption{"max-balance",              "PERCENT",  Arity::One,  "adjustable: maximum loan balance, whole percent of the amount (e.g. 125)"},
    LoanOption{"projected-rate",           "PERCENT",  Arity::One,  "adjustable: projected rate (default the maximum rate rounded to the eighth)"},
    LoanOption{"qualifying-rate",          "PERCENT",  Arity::One,  "equal: qualifying interest rate (required, not zero)"},
    LoanOption{"payment-change",           "13|25",    Arity::One,  "equal: borrower payment change, 13 (Take One, the default) or 25 (Take Two)"},
    LoanOption{"insurance",                "none|F|L|A", Arity::One, "mortgage insurance premium basis: F on the balance (the default, as the program "
                                                                    "sends), L on the loan amount, A on the balance once a year, or none"},
    LoanOption{"insurance-rate",           "RATE:MONTHS", Arity::Many, "a premium row, up to 12: percent a year with up to 4 decimals and the periods "
                                                                    "it applies, e.g. 0.5000:120 (default one row of 0.2500 for 360 periods)"},
    LoanOption{"extra",                    "AMOUNT@FIRST[-[LAST][/EVERY]]", Arity::Many,
                                                                    "an extra principal payment after the scheduled one: AMOUNT in period FIRST only "
                                                                    "(10000@60), every period to payoff (200@13-) or to LAST (200@13-48), every EVERY-th "
                                                                    "period to payoff or to LAST (1000@12-/12, 1000@12-120/12); the table and report "
                                                                    "compare the loan without them"},
    LoanOption{"apr",                      "",         Arity::Flag, "also compute the annual percentage rate (request A) and the odd days"},
    LoanOption{"loan-date",                "MMDDYY",   Arity::One,  "the loan date, start of the first period (needs --first-payment)"},
    LoanOption{"first-payment",            "MMDDYY",   Arity::One,  "the first payment date: each period's due date and the annual percentage rate; beyond 30 days the extra days are odd days"},
    LoanOption{"prepaid-finance-charge",   "AMOUNT",   Arity::One,  "charge subtracted from the amount to give the amount financed"},
    LoanOption{"caps",                     "FIRST/PERIODIC/LIFETIME", Arity::One,
                                                                    "adjustable as lenders write it today: the first, periodic and lifetime caps in "
                                                                    "percentage points (2/2/5); the rate is --index (or the index path) plus --margin "
                                                                    "rounded to the eighth at each change, recast over the months left"},
    LoanOption{"fixed-months",             "MONTHS",   Arity::One,  "with --caps: months at the first rate, 60 for a 5/1 (required)"},
    LoanOption{"change-months",            "MONTHS",   Arity::One,  "with --caps: months between later changes (default 12)"},
    LoanOption{"floor",                    "PERCENT",  Arity::One,  "with --caps: the lowest rate (default none below the margin)"},
    LoanOption{"rate-rounding",            "nearest|up|down", Arity::One, "with --caps: index plus margin to the eighth of a percent (default nearest)"},
    LoanOption{"interest-only-months",     "MONTHS",   Arity::One,  "with --caps: interest-only payments first, ending by the first change"},
    LoanOption{"index-path",               "FILE",     Arity::One,  "with --caps: the index by period, a PERIOD and an INDEX % a line (# comments); "
                                                                    "each value holds from its period on"},
    LoanOption{"index-at",                 "PERIOD:INDEX", Arity::Many, "with --caps: one index value of the path, e.g. 61:2.250 (with or instead of "
                                                                    "--index-path)"},
    LoanOption{"property-value",           "AMOUNT",   Arity::One,  "the property's original value: the mortgage insurance ends when the scheduled "
                                                                    "balance reaches 78 % of it, at the latest at the term's midpoint"},
    LoanOption{"insurance-end",            "78|80",    Arity::One,  "with --property-value: 78 (by law, the default) or 80 (the borrower asks)"},
    LoanOption{"property-taxes",           "AMOUNT",   Arity::One,  "yearly property taxes, paid monthly in escrow"},
    LoanOption{"homeowners-insurance",     "AMOUNT",   Arity::One,  "yearly homeowner's insurance, paid monthly in escrow"},
    LoanOption{"association-dues",         "AMOUNT",   Arity::One,  "yearly association dues, shown beside the escrow"},
    LoanOption{"loan-estimate",            "",         Arity::Flag, "also the Loan Estimate's figures: projected payments, the adjustable rate and "
                                                                    "payment tables, in 5 years, the total interest percentage"},
    LoanOption{"loan",                     "NAME|FILE", Arity::One, "a saved loan: NAME or NAME.KV$ for the file NAME.KV$ in the current directory, or "
                                                                    "a path; the loan options given with it change those terms of it; in a batch file "
                                                                    "a name only"},
};
// clang-format on

/// The loan option called `name`, or nullptr.
const LoanOption* findLoanOption(std::string_view name);

/// The values given for each loan option by name (a flag that is set holds one empty value).
using OptionValues = std::map<std::string, std::vector<std::string>, std::less<>>;

}  // namespace kv::kvcalc
