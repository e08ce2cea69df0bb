/*
 * Holds the table of the options that do not describe the loan itself, each with its name, the
 * form of its value and its help text. The table is a compile-time array of views, so it owns no
 * text and needs no set-up at run time. Rules that the help texts state, such as which options go
 * together or the range of a number, are only words here: the table enforces none of them, so a
 * changed rule has to be changed both in its text and in the code that applies it.
 */
#pragma once
/// The options beside the loan options: what to write, and the batch.

#include <array>
#include <string_view>

namespace kv::kvcalc {

// The rows are filled by position, so the order of the members has to stay name, value, help. The
// members are views, so the text given to a row must outlive it, as string literals do.
struct ToolOption {
  std::string_view name;       ///< without the leading "--"
  // A bar stands between alternatives, as in FILE.svg|FILE.png, and square brackets round what may
  // be repeated, as in PCT[,PCT...].
  std::string_view valueName;  ///< empty for a flag
  // A long text is written as adjacent literals, which the language joins with nothing between
  // them, so each piece but the last ends in its own space.
  std::string_view help;
};

// clang-format off
inline constexpr std::array kToolOptions{
    //         name           value               help
    ToolOption{"format",      "FORMAT",           "table (the default), csv (the schedule), json (inputs, results, payment stream and "
                                                  "schedule), report (the printed report's bytes) or pdf (the report with a chart page, "
                                                  "never to a terminal); with --batch csv or json"},
    ToolOption{"summary",     "",                 "the table without the schedule rows: the borrower's summary (annual percentage "
                                                  "rate, finance charge, amount financed, total of payments, payment schedule, "
                                                  "payoff date) and the totals"},
    ToolOption{"save-loan",   "FILE.KV$",         "also save the loan as the program's loan file (F5 retrieves it), version 2.00 "
                                                  "when it has dates or a prepaid finance charge"},
    ToolOption{"output",      "FILE.pdf",         "with --format pdf: the file the PDF replaces"},
    ToolOption{"chart",       "FILE.svg|FILE.png", "the chart page alone to this file, SVG or PNG by its ending, and nothing to "
                                                  "standard output"},
    ToolOption{"report-date", "MM/DD/YY",         "with --format report or pdf: the date shown instead of today's"},
    ToolOption{"report-time", "hh:mm:ss",         "with --format report or pdf: the time shown instead of now"},
    ToolOption{"batch",       "FILE.csv",         "one loan a line of a CSV file (- for standard input), computed on every core"},
    ToolOption{"jobs",        "N",                "with --batch: the number of threads, 1 to 1024 (default one per core)"},
    ToolOption{"keep-inputs", "",                 "with --batch: each result line begins with its input line's cells"},
    ToolOption{"cashflows",   "",                 "the loan's projected cash flows (with --batch the pool's, the sums of its loans') "
                                                  "under the assumptions below, as a table, csv or json; a percent is a value or "
                                                  "a vector by period (2,4,6: its last value carried on)"},
    ToolOption{"cpr",         "PCT[,PCT...]",     "with --cashflows: the prepayment rate a year (the single monthly mortality "
                                                  "1 - (1 - CPR)^(1/12), ten places)"},
    ToolOption{"psa",         "SPEED[,SPEED...]", "with --cashflows, instead of --cpr: the speed in percent of the standard ramp "
                                                  "(0.2 % CPR in month 1 up to 6 % in month 30; 150 is 150 PSA)"},
    ToolOption{"cdr",         "PCT[,PCT...]",     "with --cashflows: the default rate a year (the monthly default rate as for --cpr)"},
    ToolOption{"severity",    "PCT[,PCT...]",     "with --cashflows: the share of a defaulted balance lost; the rest is recovered"},
    ToolOption{"lag",         "MONTHS",           "with --cashflows: the months from a default to its recovery, 0 to 360 (0)"},
    ToolOption{"fee",         "PCT[,PCT...]",     "with --cashflows: the servicing fee, percent a year of the balance"},
    ToolOption{"price",       "PCT",              "with --cashflows: the price, percent of the balance at the start, whose "
                                                  "yield is shown (monthly and bond-equivalent)"},
};
// clang-format on

}  // namespace kv::kvcalc
