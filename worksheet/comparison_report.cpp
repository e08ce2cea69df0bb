/*
 * Turns the loans held in the comparison slots into figures laid out as text, then into a printed
 * page, a CSV or a PDF. compareSlots gathers the filled slots, has the loan model compare them and
 * puts the resulting columns back at their slot positions. Two tables of functions, one entry a
 * row, then turn a column into cells; pageCells collects these per slot for both the printed lines
 * and the CSV. printComparison builds the form asked for, and printPage picks the destination and
 * returns the message to show. Nothing is kept between calls.
 */
#include "comparison_report.hpp"

#include "file_replace.hpp"
#include "printer.hpp"
#include "report_pdf.hpp"

#include "loan/disclosure.hpp"
#include "loan/loan_dates.hpp"

namespace kv::worksheet {

namespace {

namespace l = screens::kva001l;
using loan::ComparisonColumn;
// Cells are measured against this width, while the printed table gives each one kColumnWidth, so a
// cell of full width still has a blank before it.
constexpr auto kWidth = static_cast<std::size_t>(l::kCellWidth);

std::string money(std::int64_t cents) { return cellMoney(cents); }
// Only the plus is added here; a negative amount brings its own sign from the money text, and zero
// stays unsigned.
std::string signedMoney(std::int64_t cents) { return (cents > 0 ? "+" : "") + money(cents); }
std::string signedCount(int n) { return (n > 0 ? "+" : "") + std::to_string(n); }
std::string rate(std::int64_t thousandths) { return loan::rateText(thousandths); }

std::string payoff(const ComparisonColumn& c) {
  return c.payoffDate ? loan::shortDate(*c.payoffDate) : "PERIOD " + std::to_string(c.finalPeriod);
}

// An absent period means the loan does not break even, which is a result and not a missing figure.
// Without a date the period stands alone: 37 gives "PERIOD 37".
std::string breakEven(const ComparisonColumn& c) {
  if (!c.breakEven) return "NEVER";
  const std::string period = std::to_string(*c.breakEven);
  return c.breakEvenDate ? period + " " + loan::shortDate(*c.breakEvenDate) : "PERIOD " + period;
}

using Cell = std::string (*)(const ComparisonColumn&);

// clang-format off
constexpr std::array<Cell, l::kLoanLabels.size()> kLoanCells{
    [](const ComparisonColumn& c) { return money(c.loanAmount); },
    [](const ComparisonColumn& c) { return rate(c.noteRate); },
    [](const ComparisonColumn& c) { return c.annualPercentageRate ? rate(*c.annualPercentageRate) : std::string("-"); },
    [](const ComparisonColumn& c) { return money(c.firstPayment); },
    [](const ComparisonColumn& c) { return money(c.highestPayment); },
    [](const ComparisonColumn& c) { return money(c.financeCharge); },
    [](const ComparisonColumn& c) { return money(c.totalOfPayments); },
    [](const ComparisonColumn& c) { return money(c.totalInterest); },
    [](const ComparisonColumn& c) { return money(c.costs); },
    payoff,
    [](const ComparisonColumn& c) { return std::to_string(c.fiveYears.payments); },
    [](const ComparisonColumn& c) { return money(c.fiveYears.principal); },
    [](const ComparisonColumn& c) { return money(c.fiveYears.interest); },
    [](const ComparisonColumn& c) { return money(c.fiveYears.insurance); },
    [](const ComparisonColumn& c) { return money(c.fiveYears.paid); },
    [](const ComparisonColumn& c) { return money(c.fiveYears.balance); },
    nullptr,  // the break-even, against the first loan
};

// The order must follow kAgainstLabels, since a row takes its label and its function by the same
// index. Most entries dereference c.difference unchecked; cellsOf calls them only when it is set.
// An entry left off the end would still compile as a null pointer, which cellsOf shows as the
// break-even.
constexpr std::array<Cell, l::kAgainstLabels.size()> kAgainstCells{
    [](const ComparisonColumn& c) { return signedMoney(c.difference->firstPayment); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->highestPayment); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->financeCharge); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->totalOfPayments); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->totalInterest); },
    [](const ComparisonColumn& c) { return signedCount(c.difference->finalPeriod); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->fiveYearPaid); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->fiveYearPrincipal); },
    [](const ComparisonColumn& c) { return signedMoney(c.difference->fiveYearInterest); },
    [](const ComparisonColumn& c) { return c.breakEven ? std::to_string(*c.breakEven) : std::string("NEVER"); },
    [](const ComparisonColumn& c) { return c.breakEvenDate ? loan::shortDate(*c.breakEvenDate) : std::string("-"); },
};
// clang-format on

}  // namespace

// "REFUSED", then the field and the message in pieces of a cell's width, broken at blanks where one is near.
std::vector<std::string> refusedCells(const loan::SlotError& error, std::size_t lines) {
  std::vector<std::string> cells{"REFUSED"};
  std::string rest = error.field + ": " + error.message;
  // Works byte by byte: a character outside plain ASCII becomes one "?" for each of its bytes, so
  // the widths counted below stay equal to printed columns.
  for (char& ch : rest) {
    if (ch < ' ' || ch > '~') ch = '?';
  }
  // Stops when the column's lines are used up, so the tail of a long message is dropped here;
  // comparisonLines prints it again as a note across the page.
  while (!rest.empty() && cells.size() < lines) {
    std::size_t cut = std::min(rest.size(), kWidth);
    if (cut < rest.size()) {
      // The search includes the position just past a full cell, so a word ending exactly at the
      // edge is kept whole. At 13 columns "LOAN AMOUNT: TOO LARGE" has its blank at 12 and splits
      // into "LOAN AMOUNT:" and "TOO LARGE". A blank at 0 is passed over, as it would give an
      // empty piece; with no usable blank the word is cut at the width.
      const std::size_t blank = rest.rfind(' ', cut);
      if (blank != std::string::npos && blank > 0) cut = blank;
    }
    std::string piece = rest.substr(0, cut);
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    cells.push_back(piece);
    rest.erase(0, cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  }
  // Fills a short message up with empty cells, because the callers index a column by row without
  // checking its length.
  cells.resize(lines);
  return cells;
}

// 9,999,999.99 and its like keep their separators; a total or difference too wide for them loses them.
std::string cellMoney(std::int64_t cents) {
  std::string text = loan::moneyText(cents);
  // At 13 columns 99,999,999.99 just fits and stays as it is; 100,000,000.00 needs 14 and becomes
  // 100000000.00. Digits are never cut, so a still larger amount would run past the cell.
  if (text.size() > kWidth) std::erase(text, ',');
  return text;
}

namespace {

// Fills one slot's column, a cell for each row of the table. `against` selects the rules of the
// second table, where a loan without a difference gets blank cells; `base` matters only there.
template <std::size_t N>
std::vector<std::string> cellsOf(const ComparisonColumn& c, const std::array<Cell, N>& cells, bool base, bool against) {
  // Must come before the figures: compareSlots can build a refused column with just a name and an
  // error, so its other fields hold no results.
  if (c.error) return refusedCells(*c.error, N);
  std::vector<std::string> out(N);
  for (std::size_t n = 0; n < N; ++n) {
    // The null entry marks the break-even row of the loan table. It depends on the comparison, so
    // it stays blank for a column that has no difference, such as a loan shown alone.
    if (cells[n] == nullptr) {
      out[n] = c.difference ? breakEven(c) : "";
    } else if (!against || c.difference) {
      out[n] = cells[n](c);
    }
  }
  // Written last so that it replaces whatever the first row held for the loan the others are
  // measured against.
  if (against && base) out[0] = "(THE FIRST)";
  return out;
}

// Leaves a text longer than the width whole, unlike padRight, so a figure is not shortened but
// pushes the rest of its line to the right.
std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Also cuts: resize drops what lies beyond the width. The page lines rely on this to be exactly
// kLineWidth long.
std::string padRight(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch < ' ' || ch > '~') ch = '?';
  }
  return out;
}

// The label and four columns take 22 + 4 * 14 = 78, within the 80 of a line.
constexpr std::size_t kLabelWidth = 22, kColumnWidth = 14, kLineWidth = 80;

// Gives one column for each slot, in slot order and all of the same length, so callers can walk
// them row by row. Slots count from 1, the array from 0.
std::vector<std::vector<std::string>> pageCells(const SlotComparison& comparison, bool against) {
  std::vector<std::vector<std::string>> columns;
  for (int k = 1; k <= l::kSlots; ++k) {
    const auto& c = comparison.columns[static_cast<std::size_t>(k - 1)];
    const std::size_t lines = against ? l::kAgainstLabels.size() : l::kLoanLabels.size();
    if (!c) {
      // An empty slot still takes a column of blank cells; without it the loans after it would
      // move left, away from their names in the heading.
      columns.emplace_back(lines);
    } else {
      columns.push_back(against ? againstCells(*c, k == comparison.base) : loanCells(*c, k == comparison.base));
    }
  }
  return columns;
}

template <std::size_t N>
void tableLines(std::vector<std::string>& out, const SlotComparison& comparison,
                const std::array<std::string_view, N>& labels, bool against) {
  const auto columns = pageCells(comparison, against);
  for (std::size_t n = 0; n < N; ++n) {
    std::string line = padRight(std::string(labels[n]), kLabelWidth);
    for (const auto& cells : columns) line += padLeft(cells[n], kColumnWidth);
    out.push_back(padRight(line, kLineWidth));
  }
}

// The name is made printable before it is cut, so the limit counts the characters that are shown.
std::string slotName(const SlotComparison& comparison, int k) {
  const auto& c = comparison.columns[static_cast<std::size_t>(k - 1)];
  if (!c) return "";
  std::string name = printable(c->name);
  if (name.size() > static_cast<std::size_t>(l::kNameLength)) name.resize(static_cast<std::size_t>(l::kNameLength));
  return name;
}

// The text must not be longer than kLineWidth, as the subtraction is unsigned. A title of 22
// characters gets (80 - 22) / 2 = 29 blanks before it.
std::string centred(std::string_view text) {
  return padRight(std::string((kLineWidth - text.size()) / 2, ' ') + std::string(text), kLineWidth);
}

}  // namespace

SlotComparison compareSlots(const ComparisonSlots& slots) {
  SlotComparison out;
  std::vector<loan::ComparedLoan> loans;
  // The slot number of each entry in `loans`, which has no gaps. With slots 1 and 3 filled it
  // holds 1 and 3, so the second compared column goes back to slot 3, index 2 of the result.
  std::vector<int> at;
  for (int k = 1; k <= l::kSlots; ++k) {
    const ComparisonSlot& slot = slots[static_cast<std::size_t>(k - 1)];
    if (!slot.loan) continue;
    loans.push_back(*slot.loan);
    at.push_back(k);
  }
  const auto compared = loan::compareLoans(loans);
  if (const auto* refused = std::get_if<loan::ComparisonRefused>(&compared)) {
    out.refused = refused->reason;
    // a loan alone still shows its own figures
    for (std::size_t i = 0; i < loans.size(); ++i) {
      const auto slot = static_cast<std::size_t>(at[i] - 1);
      // Without a comparison the columns are built here one by one: a refused loan carries its
      // error, a computed one its own figures from columnOf.
      if (const auto* error = std::get_if<loan::SlotError>(&loans[i].loan)) {
        loan::ComparisonColumn c;
        c.name = loans[i].name;
        c.error = *error;
        out.columns[slot] = c;
      } else {
        out.columns[slot] = loan::columnOf(loans[i].name, std::get<loan::LoanOutcome>(loans[i].loan));
      }
    }
    return out;
  }
  const loan::Comparison& comparison = std::get<loan::Comparison>(compared);
  // Relies on compareLoans returning its columns in the order the loans were given.
  for (std::size_t i = 0; i < comparison.columns.size(); ++i) {
    out.columns[static_cast<std::size_t>(at[i] - 1)] = comparison.columns[i];
  }
  // The model's base is an index from 0, negative for none; here it becomes a slot number. Left at
  // 0 it matches no slot, as these start at 1.
  if (comparison.base >= 0) out.base = at[static_cast<std::size_t>(comparison.base)];
  return out;
}

std::vector<std::string> loanCells(const ComparisonColumn& column, bool base) {
  return cellsOf(column, kLoanCells, base, false);
}

std::vector<std::string> againstCells(const ComparisonColumn& column, bool base) {
  return cellsOf(column, kAgainstCells, base, true);
}

std::vector<std::string> printedHeading(std::string_view title, const Settings& settings, const ReportClock& clock) {
  std::vector<std::string> out;
  // the printed report's own title and date lines
  std::string top = padRight("KOR/VALD", 20) + padRight(printable(settings.title), 40);
  // Starting after column 67 leaves 13 columns: "TIME " and eight characters of the clock's time.
  // The last padRight cuts anything longer.
  top = padRight(top, 67) + "TIME " + clock.time;
  out.push_back(padRight(top, kLineWidth));
  out.push_back(padRight(padRight("DATE " + clock.date, 67) + "PAGE      1", kLineWidth));
  out.emplace_back(kLineWidth, ' ');
  out.emplace_back(kLineWidth, ' ');
  out.push_back(centred(title));
  return out;
}

std::vector<std::string> comparisonLines(const SlotComparison& comparison, const Settings& settings,
                                         const ReportClock& clock) {
  std::vector<std::string> out = printedHeading("THE LOANS SIDE BY SIDE", settings, clock);
  out.emplace_back(kLineWidth, ' ');
  std::string names = padRight("LOAN", kLabelWidth);
  for (int k = 1; k <= l::kSlots; ++k) names += padLeft(slotName(comparison, k), kColumnWidth);
  out.push_back(padRight(names, kLineWidth));
  tableLines(out, comparison, l::kLoanLabels, false);
  out.emplace_back(kLineWidth, ' ');
  out.push_back(centred("AGAINST THE FIRST LOAN"));
  out.emplace_back(kLineWidth, ' ');
  tableLines(out, comparison, l::kAgainstLabels, true);
  out.emplace_back(kLineWidth, ' ');
  for (int k = 1; k <= l::kSlots; ++k) {
    const auto& c = comparison.columns[static_cast<std::size_t>(k - 1)];
    // A refused loan gets a line of its own under the tables, with room for more of the message
    // than its narrow cells have.
    if (!c || !c->error) continue;
    std::string note = "SLOT " + std::to_string(k) + " " + printable(c->name) +
                       " REFUSED: " + printable(c->error->field) + ": " + printable(c->error->message);
    if (note.size() > kLineWidth) note.resize(kLineWidth);
    out.push_back(padRight(note, kLineWidth));
  }
  if (comparison.refused) out.push_back(padRight(printable(*comparison.refused), kLineWidth));
  out.push_back(padRight("BREAK-EVEN: the period from which the loan has cost less than the first loan", kLineWidth));
  out.push_back(padRight("for good, its costs and the interest and premiums paid to date counted.", kLineWidth));
  return out;
}

std::string comparisonReportBytes(const std::vector<std::string>& lines) {
  // The escape is split into two literals because E is a hex digit: written together, "\x1bE"
  // would be read as one longer hex escape.
  std::string bytes =
      "\x1b"
      "E";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + '\f';
}

std::string comparisonCsv(const SlotComparison& comparison) {
  // Commas are removed rather than quoted, so money reads as a plain number: 1,234.56 becomes
  // 1234.56. That leaves the double quote as the character that calls for quoting, and it is
  // doubled: A "B" becomes "A ""B""".
  const auto cell = [](std::string text) {
    std::erase(text, ',');
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.find('"') != std::string::npos) {
      std::string quoted = "\"";
      for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      return quoted + '"';
    }
    return text;
  };
  std::string csv = "figure";
  for (int k = 1; k <= l::kSlots; ++k) csv += "," + cell(slotName(comparison, k));
  csv += "\r\n";
  // Generic because the two label arrays differ in type. The prefix tells the rows of the second
  // table from those of the first, as the CSV has no heading between them.
  const auto rows = [&](const auto& labels, bool against, std::string_view prefix) {
    const auto columns = pageCells(comparison, against);
    for (std::size_t n = 0; n < labels.size(); ++n) {
      csv += cell(std::string(prefix) + std::string(labels[n]));
      // Empty slots add empty fields, so each row has as many fields as the first line.
      for (const auto& cells : columns) csv += "," + cell(cells[n]);
      csv += "\r\n";
    }
  };
  rows(l::kLoanLabels, false, "");
  rows(l::kAgainstLabels, true, "AGAINST THE FIRST: ");
  return csv;
}

std::optional<std::string> comparisonPdf(const std::vector<std::string>& lines, const Settings& settings) {
  return pagePdf(lines, "THE LOANS SIDE BY SIDE", settings);
}

std::optional<std::string> pagePdf(const std::vector<std::string>& lines, std::string_view title,
                                   const Settings& settings) {
  // The outer braces make all the lines a single page. A paper setting that is not recognised
  // falls back to Letter.
  return documents::linesPdf({lines}, paperFromSetting(settings.paper).value_or(Paper::Letter), std::string(title));
}

std::string printPage(const std::vector<std::string>& lines, const std::string& csv, std::string_view title,
                      const Settings& settings, const PrintChoice& choice) {
  // The printer's destination comes from the settings; the other kinds go to the file chosen in
  // the window.
  const std::string destination = choice.kind == PrintKind::Printer ? printerDestination(settings.printer)
                                                                    : choice.file;
  if (choice.kind == PrintKind::Csv) {
    // A set error code means failure, hence the negation when it becomes the outcome.
    const std::error_code failed = replaceFileOrWhy(destination, csv);
    return printMessage(destination, PrintOutcome{!failed, failed ? reasonOf(failed.value()) : std::string()});
  }
  // A printer setting can itself name a PDF destination, so the kind alone does not decide the
  // format.
  const bool pdf = choice.kind == PrintKind::Pdf ||
                   (choice.kind == PrintKind::Printer && isPdfDestination(destination));
  if (!pdf)
    return printMessage(destination, sendToPrinter(destination, comparisonReportBytes(lines), settings.printTimeout));
  const std::optional<std::string> bytes = pagePdf(lines, title, settings);
  // Returns before anything is sent, so a PDF that could not be made leaves the destination
  // untouched.
  if (!bytes) return printMessage(destination, PrintOutcome{false, "THE PDF COULD NOT BE MADE"});
  return printMessage(destination, sendToPrinter(destination, *bytes, settings.printTimeout));
}

std::string printComparison(const SlotComparison& comparison, const Settings& settings, const PrintChoice& choice,
                            const ReportClock& clock) {
  // the CSV is made only when asked for, the lines only when they are printed
  if (choice.kind == PrintKind::Csv) return printPage({}, comparisonCsv(comparison), "", settings, choice);
  // The CSV text can be left empty because printPage reads it only for the CSV kind, which has
  // already returned above.
  return printPage(comparisonLines(comparison, settings, clock), "", "THE LOANS SIDE BY SIDE", settings, choice);
}

}  // namespace kv::worksheet
