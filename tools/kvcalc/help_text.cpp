// The usage and the help, laid out from the option tables.
#include "batch.hpp"
#include "command_line.hpp"
#include "tool_options.hpp"

#include <algorithm>

namespace kv::kvcalc {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kHelpColumn = 32;  // where an option's text begins

// Holds views, not copies, so titles and option names must point to text that lasts as long as the
// program.
struct HelpGroup {
  std::string_view title;
  std::vector<std::string_view> options;
};

// Every option in one group: the loan's by the term table's groups, in its order; a test checks that none is left
// out.
const std::vector<HelpGroup>& helpGroups() {
  // Built on the first call and kept, so the reference returned stays valid and helpText and
  // helpOptionNames work from the same list.
  static const std::vector<HelpGroup> kGroups = [] {
    std::vector<HelpGroup> groups;
    for (loan::HelpGroup g :
         {loan::HelpGroup::Loan, loan::HelpGroup::TypeTerms, loan::HelpGroup::CappedRates,
          loan::HelpGroup::PropertyAndEscrow, loan::HelpGroup::AprAndDates, loan::HelpGroup::ExtraPayments}) {
      HelpGroup group{loan::helpGroupTitle(g), {}};
      // A loan option reaches the help through its row in the term table, so a new one needs no
      // change here unless it also brings a new group.
      for (const loan::TermRow& row : loan::termRows())
        if (row.group == g) group.options.push_back(row.name);
      groups.push_back(std::move(group));
    }
    // These groups are written by hand. A new tool option must be added to one of them, or the
    // help will not show it.
    groups.push_back({"Output", {"format", "summary", "output", "chart", "report-date", "report-time", "save-loan"}});
    groups.push_back({"Batch", {"batch", "jobs", "keep-inputs"}});
    groups.push_back({"Cash flows", {"cashflows", "cpr", "psa", "cdr", "severity", "lag", "fee", "price"}});
    return groups;
  }();
  return kGroups;
}

// `text` in lines of at most kWidth columns, the first after `head`, the rest indented to `column`.
std::string wrapped(const std::string& head, std::string_view text, std::size_t column = kHelpColumn) {
  std::string out;
  std::string line = head;
  // A head needs at least one blank before the text: with column 32, a head of 31 characters
  // shares the line and one of 32 gets a line of its own. The test for an empty head matters at
  // column 0, where 0 + 1 > 0 would otherwise put a blank line before each paragraph.
  if (head.size() + 1 > column && !head.empty()) {
    out += head + '\n';
    line.clear();
  }
  // Pads the head, or the emptied line, with blanks up to the column where the text starts.
  line.resize(column, ' ');
  bool first = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // The 1 is the blank before the word: on a line of 70 characters a word of 9 just fits the 80
    // and one of 10 moves to the next line. The first word of a line is never moved, so a word too
    // long for the width runs over instead of leaving an empty line before it.
    if (!first && line.size() + 1 + word.size() > kWidth) {
      out += line + '\n';
      line = std::string(column, ' ');
      first = true;
    }
    line += (first ? "" : " ") + std::string(word);
    first = false;
    // The last word has no space after it; setting the text to empty then ends the loop.
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return out + line + '\n';
}

// Looks among the loan options first and then among the tool options, so a name in both gets the
// loan option's text. The name must be in one of the two tables, because the second lookup is used
// without a test.
std::string optionLine(std::string_view name) {
  std::string head = "  --" + std::string(name);
  if (const LoanOption* o = findLoanOption(name)) {
    // An option without a value name is a flag and is shown by its name alone.
    if (!o->valueName.empty()) head += " " + std::string(o->valueName);
    return wrapped(head, std::string(o->help) + (o->arity == Arity::Many ? " (may be repeated)" : ""));
  }
  const auto tool =
      std::find_if(kToolOptions.begin(), kToolOptions.end(), [&](const ToolOption& o) { return o.name == name; });
  if (!tool->valueName.empty()) head += " " + std::string(tool->valueName);
  return wrapped(head, tool->help);
}

// Printed as it stands, because wrapped breaks only at spaces and would run these lines together.
// Their width has to be kept by hand.
constexpr std::string_view kExamples =
    R"(Examples:
  kvcalc --amount 100000 --rate 10.5 --term 360
      the payment, the totals and the schedule of a fixed-rate loan
  kvcalc --amount 100000 --rate 10.5 --term 360 --extra 200@13- --summary
      what paying 200 more a month from the second year saves, no schedule
  kvcalc --loan ARM1 --rate 9 --format report > arm1.prn
      the saved loan ARM1.KV$ at 9 %, as the printed report
  kvcalc --amount 10000 --rate 9 --term 60 --apr --prepaid-finance-charge 200 \
         --loan-date 010190 --first-payment 031590
      the annual percentage rate with a prepaid charge and odd days
  kvcalc --batch loans.csv --keep-inputs > results.csv
      one result line for every loan line of a CSV file
  kvcalc --batch loans.csv --cashflows --psa 150 --cdr 1 --severity 35 --lag 6 \
         --fee 0.25 --price 99.5 --format json > pool.json
      the pool's cash flows, weighted average life and yield at 99.5 %
)";

}  // namespace

// Gives the names in the order the help prints them, which lets a caller compare them with the
// option tables. The decision commands and --help are not in the groups and so are not listed.
std::vector<std::string_view> helpOptionNames() {
  std::vector<std::string_view> names;
  for (const HelpGroup& g : helpGroups()) names.insert(names.end(), g.options.begin(), g.options.end());
  return names;
}

// The short text, with a few examples and a pointer to --help, as opposed to the full helpText.
std::string usageText() {
  return "kvcalc: exact loan figures from the KOR/VALD engine, one loan or a batch of them\n"
         "\n"
         "  kvcalc --amount 100000 --rate 10.5 --term 360      a loan's payment, totals and schedule\n"
         "  kvcalc --loan LOAN1 --rate 9 --summary             a saved loan at 9 %, without the schedule\n"
         "  kvcalc --batch loans.csv > results.csv             every loan of a CSV file, a line each\n"
         "\n"
         "kvcalc --help explains every option.\n";
}

// Puts the help together from top to bottom: usage, the option groups, the decision commands, the
// wrapped paragraphs and the examples. The option groups come from the tables; the rest is written
// here and must be kept in step with the code by hand.
std::string helpText() {
  std::string out =
      "kvcalc: exact loan figures from the KOR/VALD engine, one loan or a batch of them\n"
      "\n"
      "Usage: kvcalc LOAN OPTIONS [OUTPUT OPTIONS]\n"
      "       kvcalc --loan NAME [OPTIONS THAT CHANGE IT] [OUTPUT OPTIONS]\n"
      "       kvcalc --batch FILE.csv [--apr] [BATCH OPTIONS]\n";
  out += "\n" + wrapped("  -h, --help", "this help");
  for (const HelpGroup& g : helpGroups()) {
    out += "\n" + std::string(g.title) + ":\n";
    for (std::string_view name : g.options) out += optionLine(name);
  }
  out += "\nQuestions of loans:\n";
  // The decision commands have no entry for optionLine to find, so their heads and texts are given
  // to wrapped directly.
  out += wrapped("  --compare FILE...",
                 "two to four loan files side by side (or --compare --batch FILE.csv, a "
                 "loan a line): payments, rates, totals, payoff, the first five years, "
                 "each against the first loan, and the break-even");
  out += wrapped("  --refinance FILE|B:R:M",
                 "the rest of a loan file after --reached N payments, or of a "
                 "balance B at rate R over M months left, against the new loan of "
                 "the loan options (its amount the balance unless given) with "
                 "--costs AMOUNT (default its prepaid finance charge)");
  out += wrapped("  --solve amount|term|rate",
                 "the largest amount, shortest term or highest rate whose payment is "
                 "at most --payment, the other terms as given");
  out += wrapped("  --yearly",
                 "the loan year by year (calendar years when it has a first payment date); each of "
                 "these with --format table, csv or json");
  out += "\n";
  std::string columnList(kBatchResultColumns);
  // Puts a space after each comma so that wrapped can break the list, which would otherwise be one
  // very long word. The search resumes at + 2, past the comma and the new space: "a,b,c" becomes
  // "a, b,c" and then "a, b, c".
  for (std::size_t at = columnList.find(','); at != std::string::npos; at = columnList.find(',', at + 2)) {
    columnList.insert(at + 1, " ");
  }
  // Each entry is one paragraph without line breaks of its own. The line limit and the result
  // columns are inserted from the batch constants, so the help follows when those change.
  const std::string paragraphs[] = {
      "Amounts are decimals with a point (100000, 100000.00 or 100,000.00), rates are percent (10.5 or 10.500), "
      "dates are MMDDYY. The schedule carries the premium the program sends (basis F, 0.2500 % a year for 360 "
      "periods) unless --insurance says otherwise; the annual percentage rate includes it. Every figure is computed "
      "by the engine KORVALD1, loaded from KORVALD_MODULE_PATH or beside this program; the report's title is "
      "KORVALD_TITLE, the paper of the PDF and the chart KORVALD_PAPER (A4 or letter, the default).",
      "A saved loan: --loan takes NAME, NAME.KV$ (letters in any case) for the file NAME.KV$ in the current "
      "directory, else in the program's folder (KORVALD_HOME, else ~/korvald, where run.sh keeps its loans), or a "
      "path. Loan options given with it change that term of the saved loan, checked as they are "
      "alone: --loan ARM1 --rate 9 computes ARM1 at 9 %; --type, --step and --description replace all of the "
      "saved types, rows or lines.",
      "Batch files: the first line names the columns with the loan option names above (without the dashes, in "
      "any order and any case, e.g. amount,rate,term,type,step,apr), separated by commas, semicolons or tabs as "
      "the header line shows; every further line is one loan, an empty cell leaving its option out. A repeated "
      "option (type, step, description) holds its values separated by \";\" (in a file separated by semicolons, "
      "in a quoted cell, and a figure's comma is its decimal mark: 7,25 and 250000,50 or 250.000,50, while an "
      "amount's comma before three last digits separates thousands), a flag (apr, use-calculated) holds yes or no, and "
      "loan names a file NAME.KV$ in the "
      "current directory. A line is at most " +
          std::to_string(kMostBatchLineBytes) +
          " bytes; a longer one is refused as its own result and the rest go on. The result lines come in the "
          "input's order: " +
          columnList +
          " (interest-saved with extra payments only); with --keep-inputs the input line's cells come first, under the "
          "header's names, a name that is also a "
          "result column's written with input- before it (input-apr, input-payment).",
      "Exit status: 0 done; 1 the engine could not be loaded, its factor file is missing or damaged, or the output "
      "not written; 2 an option, a loan file or a batch line was refused (one line on standard error names it; "
      "the other batch lines are still computed).",
  };
  // Column 0 and an empty head give full-width text without indentation, and the extra newline
  // separates the paragraphs.
  for (const std::string& p : paragraphs) out += wrapped("", p, 0) + "\n";
  return out + std::string(kExamples);
}

}  // namespace kv::kvcalc
