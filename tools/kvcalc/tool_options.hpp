#pragma once
/// The options beside the loan options: what to write, and the batch.

#include <array>
#include <string_view>

namespace kv::kvcalc {

struct ToolOption {
  std::string_view name;       ///< without the leading "--"
  std::string_view valueName;  ///< empty for a flag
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
    ToolOption{"output",      "FILE",             "the file the output replaces instead of standard output, in the format its "
                                                  "ending names (.pdf, .csv, .json, .txt the table, .prn the report) unless "
                                                  "--format names another"},
    ToolOption{"chart",       "FILE.svg|FILE.png", "the chart page alone to this file, SVG or PNG by its ending, and nothing to "
                                                  "standard output"},
    ToolOption{"report-date", "MM/DD/YY",         "with --format report or pdf: the date shown instead of today's"},
    ToolOption{"report-time", "hh:mm:ss",         "with --format report or pdf: the time shown instead of now"},
    ToolOption{"batch",       "FILE.csv",         "one loan a line of a CSV file (- for standard input), computed on every core"},
    ToolOption{"jobs",        "N",                "with --batch: the number of threads, 1 to 1024 (default one per core)"},
    ToolOption{"keep-inputs", "",                 "with --batch: each result line begins with its input line's cells, under "
                                                  "the header's names; a name that is also a result column's (payment, apr) "
                                                  "is written input-payment, input-apr, so no column is named twice"},
};
// clang-format on

}  // namespace kv::kvcalc
