// The answers of a comparison, a refinancing, a solve and the yearly summary as a table, CSV or JSON. Money in
// the table has thousands separators; in CSV and JSON it is a plain exact decimal, a string in JSON.
#include "loan/decimal_text.hpp"
#include "decisions.hpp"

#include "loan/disclosure.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

namespace kv::kvcalc {

namespace {

using Json = nlohmann::ordered_json;
using loan::moneyText;

// Goes out as formatMoney's text, so a reader that holds JSON numbers as doubles cannot change a
// cent.
Json money(std::int64_t cents) { return formatMoney(cents); }
// A default-made Json is null, so a missing value keeps its key in the object and shows as null.
Json optionalInt(const std::optional<int>& n) { return n ? Json(*n) : Json(); }
Json optionalDate(const std::optional<loan::CalendarDate>& d) { return d ? Json(loan::isoDate(*d)) : Json(); }

// a name may be any path: what is not printable goes out as "?"
std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

// Text already as wide as the column comes back whole, with no space added: a figure is never cut,
// but the columns after it move to the right.
std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}
// The max keeps resize from shortening text longer than `width`.
std::string padRight(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

// Adds only the plus; the minus of a negative figure is left to moneyText, and zero gets no plus.
// 1250 cents is "+" and the text of 12.50.
std::string signedMoney(std::int64_t cents) { return (cents > 0 ? "+" : "") + moneyText(cents); }
std::string signedCount(int n) { return (n > 0 ? "+" : "") + std::to_string(n); }
std::string rateCell(std::int64_t units) { return loan::rateText(units) + " %"; }

// A cell is quoted only when it holds a comma, a quote or a line break, and quotes inside it are
// doubled: 5" pipe becomes "5"" pipe".
std::string csvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

// Takes raw cells and does the quoting itself, so callers must not quote beforehand. Empty cells
// still get their commas, which keeps later cells under their headings.
std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t k = 0; k < cells.size(); ++k) line += (k == 0 ? "" : ",") + csvCell(cells[k]);
  return line + '\n';
}

// The CSV side of optionalInt: a missing value is an empty cell where JSON has null.
std::string csvInt(const std::optional<int>& n) { return n ? std::to_string(*n) : ""; }
std::string csvDate(const std::optional<loan::CalendarDate>& d) { return d ? loan::isoDate(*d) : ""; }

// --- comparison ---

constexpr std::size_t kLabelWidth = 22, kColumnWidth = 14;

using Cell = std::function<std::string(const loan::ComparisonColumn&)>;

// One line of the comparison table: its label and the function that makes the cell of one loan.
// `againstFirst` marks the rows whose function reads `difference`, which may be empty;
// comparisonTable tests it before calling.
struct ComparisonRow {
  const char* label;
  Cell cell;
  bool againstFirst = false;  ///< blank on the first loan and on refused ones
};

// Without a date the payoff is told by its number, as "period 360". This cell is not marked
// againstFirst, so it is made for the first loan too.
std::string payoffCell(const loan::ComparisonColumn& c) {
  return c.payoffDate ? loan::shortDate(*c.payoffDate) : "period " + std::to_string(c.finalPeriod);
}

// An empty breakEven reads "never" here, which is not the blank of the first loan or of a refused
// one: comparisonTable leaves those out before this is called. With a date the cell is the number,
// two spaces and the date; without one it is "period 37".
std::string breakEvenCell(const loan::ComparisonColumn& c) {
  if (!c.breakEven) return "never";
  const std::string period = std::to_string(*c.breakEven);
  return c.breakEvenDate ? period + "  " + loan::shortDate(*c.breakEvenDate) : "period " + period;
}

const std::vector<ComparisonRow>& comparisonRows() {
  using C = loan::ComparisonColumn;
  // The rows print in this order. A cell that dereferences `difference` must carry the closing
  // `true`, or the first loan would read an empty optional. The static vector is built once and
  // stays at one address, which comparisonTable relies on when it compares a row's address with
  // the front's.
  static const std::vector<ComparisonRow> rows{
      {"LOAN AMOUNT", [](const C& c) { return moneyText(c.loanAmount); }},
      {"NOTE RATE", [](const C& c) { return rateCell(c.noteRate); }},
      {"ANNUAL PERCENTAGE RATE",
       [](const C& c) { return c.annualPercentageRate ? rateCell(*c.annualPercentageRate) : std::string("-"); }},
      {"FIRST PAYMENT", [](const C& c) { return moneyText(c.firstPayment); }},
      {"HIGHEST PAYMENT", [](const C& c) { return moneyText(c.highestPayment); }},
      {"FINANCE CHARGE", [](const C& c) { return moneyText(c.financeCharge); }},
      {"TOTAL OF PAYMENTS", [](const C& c) { return moneyText(c.totalOfPayments); }},
      {"TOTAL INTEREST", [](const C& c) { return moneyText(c.totalInterest); }},
      {"COSTS", [](const C& c) { return moneyText(c.costs); }},
      {"PAYOFF", payoffCell},
      {"IN 5 YEARS: PAYMENTS", [](const C& c) { return std::to_string(c.fiveYears.payments); }},
      {"  PRINCIPAL PAID OFF", [](const C& c) { return moneyText(c.fiveYears.principal); }},
      {"  INTEREST", [](const C& c) { return moneyText(c.fiveYears.interest); }},
      {"  INSURANCE", [](const C& c) { return moneyText(c.fiveYears.insurance); }},
      {"  PAID, WITH COSTS", [](const C& c) { return moneyText(c.fiveYears.paid); }},
      {"  BALANCE LEFT", [](const C& c) { return moneyText(c.fiveYears.balance); }},
      {"AGAINST THE FIRST LOAN:", [](const C&) { return std::string(); }},
      {"  FIRST PAYMENT", [](const C& c) { return signedMoney(c.difference->firstPayment); }, true},
      {"  HIGHEST PAYMENT", [](const C& c) { return signedMoney(c.difference->highestPayment); }, true},
      {"  FINANCE CHARGE", [](const C& c) { return signedMoney(c.difference->financeCharge); }, true},
      {"  TOTAL OF PAYMENTS", [](const C& c) { return signedMoney(c.difference->totalOfPayments); }, true},
      {"  TOTAL INTEREST", [](const C& c) { return signedMoney(c.difference->totalInterest); }, true},
      {"  PAYMENTS", [](const C& c) { return signedCount(c.difference->finalPeriod); }, true},
      {"  PAID IN 5 YEARS", [](const C& c) { return signedMoney(c.difference->fiveYearPaid); }, true},
      {"  INTEREST IN 5 YEARS", [](const C& c) { return signedMoney(c.difference->fiveYearInterest); }, true},
      {"  BREAK-EVEN", breakEvenCell, true},
  };
  // Returned by reference on purpose: with a copy for each call, the address test for the
  // "refused" cell would never match.
  return rows;
}

std::string comparisonTable(const loan::Comparison& comparison) {
  std::string text = std::string(kLabelWidth, ' ');
  for (const loan::ComparisonColumn& c : comparison.columns) {
    std::string name = shown(c.name);
    // Keeps the end of a long name, where a path has its file name, and cuts it to 13 of the 14
    // columns so that a space always parts two headings. "loans/thirty-year.json" shows as
    // "rty-year.json".
    if (name.size() > kColumnWidth - 1) name = name.substr(name.size() - (kColumnWidth - 1));
    text += padLeft(name, kColumnWidth);
  }
  text += '\n';
  for (const ComparisonRow& row : comparisonRows()) {
    std::string line = padRight(row.label, kLabelWidth);
    for (const loan::ComparisonColumn& c : comparison.columns) {
      // A refused loan is blank in every row, a loan without a difference only in the againstFirst
      // rows. This test is what lets the row functions dereference `difference` unchecked.
      const bool blank = c.error || (row.againstFirst && !c.difference);
      // The word "refused" stands once, in the first row of the loan's column; the rows below stay
      // empty and the reason follows under the table.
      std::string cell = blank ? (c.error && &row == &comparisonRows().front() ? "refused" : "") : row.cell(c);
      line += padLeft(cell, kColumnWidth);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + '\n';
  }
  // The reasons are gathered apart because a message would not fit a 14-wide column. Each names
  // its loan in full, unlike the heading, which may be cut. When no loan was refused, neither the
  // notes nor their blank line appear.
  std::string notes;
  for (const loan::ComparisonColumn& c : comparison.columns) {
    if (c.error) notes += shown(c.name) + ": " + shown(c.error->field) + ": " + shown(c.error->message) + '\n';
  }
  if (!notes.empty()) text += '\n' + notes;
  text +=
      "\nBREAK-EVEN: the period from which the loan has cost less than the first loan\n"
      "for good, its costs and the interest and premiums paid to date counted.\n";
  return text;
}

// comparisonCsv fills its cells by position, so the order here and there must agree; a new column
// needs its name here and its value at the same place there. The 19 names up to
// "five-year-balance" belong to the loan itself, the last 10 to its comparison with the first.
const std::vector<std::string> kComparisonCsvHeader{"name",
                                                    "error",
                                                    "loan-amount",
                                                    "note-rate",
                                                    "apr",
                                                    "first-payment",
                                                    "highest-payment",
                                                    "finance-charge",
                                                    "total-of-payments",
                                                    "total-interest",
                                                    "costs",
                                                    "final-period",
                                                    "payoff-date",
                                                    "five-year-payments",
                                                    "five-year-principal",
                                                    "five-year-interest",
                                                    "five-year-insurance",
                                                    "five-year-paid",
                                                    "five-year-balance",
                                                    "first-payment-difference",
                                                    "highest-payment-difference",
                                                    "finance-charge-difference",
                                                    "total-of-payments-difference",
                                                    "total-interest-difference",
                                                    "final-period-difference",
                                                    "five-year-paid-difference",
                                                    "five-year-interest-difference",
                                                    "break-even-period",
                                                    "break-even-date"};

std::string comparisonCsv(const loan::Comparison& comparison) {
  std::string text = csvLine(kComparisonCsvHeader);
  for (const loan::ComparisonColumn& c : comparison.columns) {
    if (c.error) {
      // A refused loan keeps its row: name and reason in the first two cells, the other 27 empty.
      // A filled "error" cell is how a reader tells it from a computed loan, whose second cell is
      // empty.
      std::vector<std::string> cells{shown(c.name), shown(c.error->field + ": " + c.error->message)};
      cells.resize(kComparisonCsvHeader.size());
      text += csvLine(cells);
      continue;
    }
    const auto& f = c.fiveYears;
    // The 19 figures each computed loan has, in the header's order. The empty second cell is the
    // "error" column and must stay, or every figure would move one heading to the left.
    std::vector<std::string> cells{shown(c.name),
                                   "",
                                   formatMoney(c.loanAmount),
                                   formatRate(c.noteRate),
                                   c.annualPercentageRate ? formatRate(*c.annualPercentageRate) : "",
                                   formatMoney(c.firstPayment),
                                   formatMoney(c.highestPayment),
                                   formatMoney(c.financeCharge),
                                   formatMoney(c.totalOfPayments),
                                   formatMoney(c.totalInterest),
                                   formatMoney(c.costs),
                                   std::to_string(c.finalPeriod),
                                   csvDate(c.payoffDate),
                                   std::to_string(f.payments),
                                   formatMoney(f.principal),
                                   formatMoney(f.interest),
                                   formatMoney(f.insurance),
                                   formatMoney(f.paid),
                                   formatMoney(f.balance)};
    // Binds the optional itself and tests it, so `d` is dereferenced only when there is a
    // difference. The ten cells are the five amounts, the count of periods, two five-year amounts
    // and the break-even pair. Unlike in the table, a positive difference has no plus.
    if (const auto& d = c.difference) {
      for (const std::int64_t v :
           {d->firstPayment, d->highestPayment, d->financeCharge, d->totalOfPayments, d->totalInterest}) {
        cells.push_back(formatMoney(v));
      }
      cells.push_back(std::to_string(d->finalPeriod));
      cells.push_back(formatMoney(d->fiveYearPaid));
      cells.push_back(formatMoney(d->fiveYearInterest));
      cells.push_back(csvInt(c.breakEven));
      cells.push_back(csvDate(c.breakEvenDate));
    }
    // Without a difference the row has 19 cells and is filled to 29 with empty ones. The resize
    // also hides a mistake: a forgotten value would leave a blank at the end, and one too many
    // would be dropped silently.
    cells.resize(kComparisonCsvHeader.size());
    text += csvLine(cells);
  }
  return text;
}

Json comparisonJson(const loan::Comparison& comparison) {
  // Made an array from the start, so that a comparison without columns gives [] and not null.
  Json loans = Json::array();
  for (const loan::ComparisonColumn& c : comparison.columns) {
    Json j;
    j["name"] = shown(c.name);
    if (c.error) {
      // A refused loan has only "name" and "error", with the option and the message as separate
      // texts; a reader must look at "error" before asking for a figure.
      j["error"] = {{"option", shown(c.error->field)}, {"message", shown(c.error->message)}};
      loans.push_back(j);
      continue;
    }
    // Set to null so that the key is there for computed loans as well.
    j["error"] = nullptr;
    j["loanAmount"] = money(c.loanAmount);
    j["noteRate"] = formatRate(c.noteRate);
    j["annualPercentageRate"] = c.annualPercentageRate ? Json(formatRate(*c.annualPercentageRate)) : Json();
    j["firstPayment"] = money(c.firstPayment);
    j["highestPayment"] = money(c.highestPayment);
    j["financeCharge"] = money(c.financeCharge);
    j["totalOfPayments"] = money(c.totalOfPayments);
    j["totalInterest"] = money(c.totalInterest);
    j["costs"] = money(c.costs);
    j["finalPeriod"] = c.finalPeriod;
    j["payoffDate"] = optionalDate(c.payoffDate);
    const auto& f = c.fiveYears;
    // Carries "costs", which has no column of its own in the CSV, as is the case for
    // "fiveYearPrincipal" in the difference below.
    j["fiveYears"] = {{"payments", f.payments},        {"principal", money(f.principal)},
                      {"interest", money(f.interest)}, {"insurance", money(f.insurance)},
                      {"costs", money(f.costs)},       {"paid", money(f.paid)},
                      {"balance", money(f.balance)}};
    if (const auto& d = c.difference) {
      j["difference"] = {
          {"firstPayment", money(d->firstPayment)},        {"highestPayment", money(d->highestPayment)},
          {"financeCharge", money(d->financeCharge)},      {"totalOfPayments", money(d->totalOfPayments)},
          {"totalInterest", money(d->totalInterest)},      {"finalPeriod", d->finalPeriod},
          {"fiveYearPaid", money(d->fiveYearPaid)},        {"fiveYearPrincipal", money(d->fiveYearPrincipal)},
          {"fiveYearInterest", money(d->fiveYearInterest)}};
      j["breakEvenPeriod"] = optionalInt(c.breakEven);
      j["breakEvenDate"] = optionalDate(c.breakEvenDate);
    } else {
      // The three keys stay as null for a loan without a difference. A null breakEvenPeriod beside
      // a filled difference therefore means something else: the loan was compared and has no
      // break-even.
      j["difference"] = nullptr;
      j["breakEvenPeriod"] = nullptr;
      j["breakEvenDate"] = nullptr;
    }
    loans.push_back(j);
  }
  Json out;
  // A negative `base` means that there is no base loan and goes out as null; otherwise it is
  // written as the number it is.
  out["base"] = comparison.base < 0 ? Json() : Json(comparison.base);
  out["loans"] = loans;
  return out;
}

// --- refinancing ---

Json refinancingJson(const loan::Refinancing& r) {
  // refinancingCsv makes its columns from these keys, so a key added, renamed or moved here
  // changes the CSV too. The order holds because ordered_json keeps keys as they were inserted.
  // Values must stay plain texts, numbers or null: an object or array would land in one cell as
  // JSON text.
  return Json{{"balance", money(r.balance)},
              {"periodsLeft", r.periodsLeft},
              {"newPeriods", r.newPeriods},
              {"existingPayment", money(r.existingPayment)},
              {"newPayment", money(r.newPayment)},
              {"monthlySaving", money(r.monthlySaving)},
              {"costs", money(r.costs)},
              {"breakEvenPeriod", optionalInt(r.breakEven)},
              {"breakEvenDate", optionalDate(r.breakEvenDate)},
              {"existingInterest", money(r.existingInterest)},
              {"newInterest", money(r.newInterest)},
              {"interestSaved", money(r.interestSaved)},
              {"existingPaid", money(r.existingPaid)},
              {"newPaid", money(r.newPaid)},
              {"savedInAll", money(r.savedInAll)}};
}

std::string refinancingTable(const loan::Refinancing& r) {
  // One row of 26, 16 and 16 columns. An empty text leaves its side blank, and the blanks at the
  // row's end are trimmed.
  const auto line = [](const char* label, const std::string& existing, const std::string& replacement) {
    std::string l = padRight(label, 26) + padLeft(existing, 16) + padLeft(replacement, 16);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l + '\n';
  };
  std::string text = line("", "EXISTING", "NEW");
  text += line("BALANCE / AMOUNT", moneyText(r.balance), "");
  text += line("NEXT PAYMENT", moneyText(r.existingPayment), moneyText(r.newPayment));
  text += line("PAYMENTS LEFT", std::to_string(r.periodsLeft), std::to_string(r.newPeriods));
  text += line("INTEREST STILL TO PAY", moneyText(r.existingInterest), moneyText(r.newInterest));
  text += line("COSTS", "", moneyText(r.costs));
  text += line("PAID IN ALL, WITH COSTS", moneyText(r.existingPaid), moneyText(r.newPaid));
  text += '\n';
  // From here on the figures are differences, so they stand in the right-hand column alone and
  // show their sign: a plus is a saving, a minus means the new loan costs more.
  text += line("MONTHLY SAVING", "", signedMoney(r.monthlySaving));
  text += line("INTEREST SAVED", "", signedMoney(r.interestSaved));
  text += line("SAVED IN ALL", "", signedMoney(r.savedInAll));
  // "never" stays when there is no break-even. The date is looked at only inside the test for the
  // period, so it cannot appear without one.
  std::string breakEven = "never";
  if (r.breakEven) {
    breakEven = "period " + std::to_string(*r.breakEven);
    if (r.breakEvenDate) breakEven += ", " + loan::shortDate(*r.breakEvenDate);
  }
  text += line("BREAK-EVEN", "", breakEven);
  return text;
}

std::string refinancingCsv(const loan::Refinancing& r) {
  // Built from the JSON object, so both formats hold the same figures in the same order, as one
  // line of names and one of values.
  const Json j = refinancingJson(r);
  std::vector<std::string> names, cells;
  for (const auto& [key, value] : j.items()) {
    std::string name;
    // Each capital becomes a dash and its small letter: "breakEvenPeriod" gives
    // "break-even-period", the style of the other CSV headers.
    for (char c : key) name += c >= 'A' && c <= 'Z' ? std::string("-") + char(c - 'A' + 'a') : std::string(1, c);
    names.push_back(name);
    // Null becomes an empty cell. A string is taken out with get, since dump would leave its JSON
    // quotes around it and csvCell would then double them; the integers go through dump as plain
    // digits.
    cells.push_back(value.is_null() ? "" : value.is_string() ? value.get<std::string>() : value.dump());
  }
  return csvLine(names) + csvLine(cells);
}

// --- solve ---

std::string solvedFigure(loan::Solve what, std::int64_t value, bool forTable) {
  // The meaning of `value` depends on `what`: cents for an amount, a count of months for a term,
  // rate units for a note rate. Only the amount differs between table and data; the unit after the
  // figure is added by solutionText.
  switch (what) {
    case loan::Solve::Amount:
      return forTable ? moneyText(value) : formatMoney(value);
    case loan::Solve::Term:
      return std::to_string(value);
    case loan::Solve::NoteRate:
      break;
  }
  return formatRate(value);
}

std::string probedText(const loan::ProbedPayment& p, bool forTable) {
  // The figure after the solution need not have a payment, so words may take its place. They go
  // into the CSV and JSON as well: a reader of "next-payment" or "nextPayment" must be ready for
  // text that is not a number.
  switch (p.kind) {
    case loan::ProbedPayment::Kind::Payment:
      return forTable ? moneyText(p.cents) : formatMoney(p.cents);
    case loan::ProbedPayment::Kind::NoPayment:
      return "rounds to 0.00";
    case loan::ProbedPayment::Kind::PastItsField:
      return "does not fit its field";
    case loan::ProbedPayment::Kind::Refused:
      break;
  }
  return "refused";
}

// --- yearly ---

const std::vector<std::string> kYearlyCsvHeader{"year",     "first-period",      "last-period",     "principal",
                                                "interest", "insurance",         "extra",           "payments",
                                                "balance",  "principal-to-date", "interest-to-date"};

}  // namespace

// Table leaves the switch and is handled by the return after it, so every path returns a text. The
// JSON is indented by two and gets the line end that dump does not write; the other two end their
// own lines.
std::string comparisonText(const loan::Comparison& comparison, DecisionFormat format) {
  switch (format) {
    case DecisionFormat::Csv:
      return comparisonCsv(comparison);
    case DecisionFormat::Json:
      return comparisonJson(comparison).dump(2) + '\n';
    case DecisionFormat::Table:
      break;
  }
  return comparisonTable(comparison);
}

// Same course as comparisonText, with the CSV taken from the JSON object and the table laid out on
// its own.
std::string refinancingText(const loan::Refinancing& refinancing, DecisionFormat format) {
  switch (format) {
    case DecisionFormat::Csv:
      return refinancingCsv(refinancing);
    case DecisionFormat::Json:
      return refinancingJson(refinancing).dump(2) + '\n';
    case DecisionFormat::Table:
      break;
  }
  return refinancingTable(refinancing);
}

// `payment` is the payment asked for, `s.payment` the one the solved figure really gives; they can
// differ, so both are written. `beyond` is the next figure past the solution and may be empty.
std::string solutionText(const loan::Solution& s, std::int64_t payment, DecisionFormat format) {
  const std::string name(solveName(s.what));
  const bool table = format == DecisionFormat::Table;
  // Made before the switch because all three formats use them, with `table` choosing the money
  // style. Both depend on `beyond`: when it is empty, the dereference is skipped and the texts
  // stay empty.
  const std::string next = s.beyond ? solvedFigure(s.what, *s.beyond, table) : "";
  const std::string nextPayment = s.beyond ? probedText(s.beyondPayment, table) : "";
  switch (format) {
    case DecisionFormat::Csv:
      return csvLine({"solve", "payment", "value", "value-payment", "next", "next-payment"}) +
             csvLine({name, formatMoney(payment), solvedFigure(s.what, s.value, false), formatMoney(s.payment), next,
                      nextPayment});
    case DecisionFormat::Json:
      // Null is chosen by testing `beyond` again, not by the text, so a missing next figure is not
      // written as "".
      return Json{{"solve", name},
                  {"payment", money(payment)},
                  {"value", solvedFigure(s.what, s.value, false)},
                  {"valuePayment", money(s.payment)},
                  {"next", s.beyond ? Json(next) : Json()},
                  {"nextPayment", s.beyond ? Json(nextPayment) : Json()}}
                 .dump(2) +
             '\n';
    case DecisionFormat::Table:
      break;
  }
  const char* unit = s.what == loan::Solve::Term ? " months" : s.what == loan::Solve::NoteRate ? " %" : "";
  // Says which way the next figure lies: more for an amount or a rate, but less for a term, since
  // a shorter term is what raises the payment.
  const char* step = s.what == loan::Solve::Amount ? "A CENT MORE"
                     : s.what == loan::Solve::Term ? "A MONTH LESS"
                                                   : "0.001 % MORE";
  std::string text = "THE " +
                     std::string(s.what == loan::Solve::Amount ? "LARGEST AMOUNT"
                                 : s.what == loan::Solve::Term ? "SHORTEST TERM"
                                                               : "HIGHEST RATE") +
                     " FOR A PAYMENT OF " + moneyText(payment) + "\n";
  // Padded to 26 so that "pays" lines up with the line below: "  360 months" is 12 characters and
  // gets 14 spaces. The indent and unit are inside the padded text for that reason.
  text += padRight("  " + solvedFigure(s.what, s.value, true) + unit, 26) + "pays " + moneyText(s.payment) + '\n';
  if (s.beyond) {
    text += padRight("  " + next + unit, 26) + "pays " + nextPayment + "  (" + step + ")\n";
  } else {
    text += "  (the largest figure the term takes)\n";
  }
  return text;
}

// The three formats differ in what they hold: the table leaves out the first and last period and
// the to-date sums, and only the JSON has `calendarYears`.
std::string yearlyText(const loan::YearlySummary& summary, DecisionFormat format) {
  switch (format) {
    case DecisionFormat::Csv: {
      std::string text = csvLine(kYearlyCsvHeader);
      for (const loan::YearFigures& y : summary.years) {
        // Eleven cells in the order of kYearlyCsvHeader. No resize evens out the row here, so a
        // cell added or dropped without its name puts the row out of step with the header.
        text += csvLine({std::to_string(y.year), std::to_string(y.firstPeriod), std::to_string(y.lastPeriod),
                         formatMoney(y.principal), formatMoney(y.interest), formatMoney(y.insurance),
                         formatMoney(y.extra), formatMoney(y.payments), formatMoney(y.balance),
                         formatMoney(y.principalToDate), formatMoney(y.interestToDate)});
      }
      return text;
    }
    case DecisionFormat::Json: {
      // An array even with no years, so "years" is then [] and not null.
      Json years = Json::array();
      for (const loan::YearFigures& y : summary.years) {
        years.push_back(Json{{"year", y.year},
                             {"firstPeriod", y.firstPeriod},
                             {"lastPeriod", y.lastPeriod},
                             {"principal", money(y.principal)},
                             {"interest", money(y.interest)},
                             {"insurance", money(y.insurance)},
                             {"extra", money(y.extra)},
                             {"payments", money(y.payments)},
                             {"balance", money(y.balance)},
                             {"principalToDate", money(y.principalToDate)},
                             {"interestToDate", money(y.interestToDate)}});
      }
      return Json{{"calendarYears", summary.calendarYears}, {"years", years}}.dump(2) + '\n';
    }
    case DecisionFormat::Table:
      break;
  }
  // 80 columns with the widest figures: a year's payments reach 119,999,999.88
  std::string text = std::string("YEAR") + padLeft("PRINCIPAL", 13) + padLeft("INTEREST", 13) +
                     padLeft("INSURANCE", 11) + padLeft("EXTRA", 12) + padLeft("PAYMENTS", 15) +
                     padLeft("BALANCE", 13) + '\n';
  // The widths repeat those of the heading line above and must be changed together with them.
  // Figures are set to the right, and padLeft puts no space before one that fills its column.
  for (const loan::YearFigures& y : summary.years) {
    text += padLeft(std::to_string(y.year), 4) + padLeft(moneyText(y.principal), 13) +
            padLeft(moneyText(y.interest), 13) + padLeft(moneyText(y.insurance), 11) + padLeft(moneyText(y.extra), 12) +
            padLeft(moneyText(y.payments), 15) + padLeft(moneyText(y.balance), 13) + '\n';
  }
  return text;
}

}  // namespace kv::kvcalc
