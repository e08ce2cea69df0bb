/*
 * Prints a computed loan as pages of fixed 80-column lines, ended by CR LF and parted by form
 * feeds. Each line is rendered from a layout and a list of cells matched to its slots by order.
 * ReportWriter puts out the first page, the blocks the loan's kind calls for, then the schedule
 * and totals, all appended to one string. The extra payments are worked into the finished bytes
 * afterwards, and withPremiumNamed can add the insurance lines in the same way. Page breaks depend
 * on line counts, so a line added to a block or heading changes what fits.
 */
#include "documents/report.hpp"

#include "documents/report_extras.hpp"
#include "documents/report_layout.hpp"

#include "loan/calculation_types.hpp"
#include "loan/capped_rates.hpp"
#include "loan/loan_dates.hpp"

#include "decimal/mask.hpp"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <variant>

namespace kv::documents {

namespace {

namespace box = loan::box;
using report::Form;
using report::Line;

constexpr char kEscape = 27;
constexpr char kFormFeed = 12;
constexpr std::string_view kLineEnd = "\r\n";
// Lines on page before any schedule page: more than a page holds, so the first schedule line breaks the page.
constexpr int kNoPageStarted = 66;
// Where the row counter starts on a new page, not the lines the heading takes. Running from 6 to
// 55 it lets fifty rows through; the heading itself is eight lines, and 8 + 50 gives the 58 of
// kLinesOnFullPage.
constexpr int kHeadingLines = 6;
constexpr int kLastLineOnPage = 55;
// A schedule page's lines: its heading and fifty periods.
constexpr int kLinesOnFullPage = kLastLineOnPage + 3;

/// A value for a slot: units of its form's last digit, or characters.
using Cell = std::variant<std::int64_t, std::string_view>;

char printable(char c) { return (c >= 0x20 && c < 0x7F) ? c : '?'; }

// The result has exactly the given width, cut or padded with blanks, so it cannot push later
// columns aside. Control characters become question marks, which also keeps stray line ends and
// form feeds out of the line counts.
std::string shownText(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  for (char& c : out) c = printable(c);
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Splits by division: 100524 gives 10, 1005 % 100 = 5, and 24.
std::string datePair(std::int64_t mmddyy) {
  const auto part = [](std::int64_t v) { return editMask("ZZ", v % 100, {.blankWhenZero = true}); };
  return part(mmddyy / 10000) + "/" + part(mmddyy / 100) + "/" + part(mmddyy);
}

// The cell must hold the alternative its form asks for, characters for Text and a number
// otherwise; std::get throws on a mismatch. RateKept is the one form of these that shows a zero
// instead of blanks.
std::string shownValue(const report::Value& slot, const Cell& cell) {
  if (slot.form == Form::Text) return shownText(std::get<std::string_view>(cell), slot.width);
  const std::int64_t units = std::get<std::int64_t>(cell);
  if (slot.form == Form::DatePair) return datePair(units);
  return editMask(report::formInfo(slot.form).mask, units, {.blankWhenZero = slot.form != Form::RateKept});
}

/// One line of 80 columns from its layout and the values of its slots, in slot order.
std::string render(const Line& line, std::initializer_list<Cell> cells) {
  std::string out(static_cast<std::size_t>(report::kLineWidth), ' ');
  for (const report::Text& t : line.texts) {
    // Layout columns count from 1, string positions from 0.
    if (!t.text.empty()) out.replace(static_cast<std::size_t>(t.col - 1), t.text.size(), t.text);
  }
  auto cell = cells.begin();
  for (const report::Value& slot : line.values) {
    // An unused slot takes no cell. Every other slot takes the next one, so the cells in a put
    // call must match the layout in number and order; the asserts check the number in debug builds
    // only.
    if (slot.form == Form::None) continue;
    assert(cell != cells.end());
    const std::string shown = shownValue(slot, *cell++);
    out.replace(static_cast<std::size_t>(slot.col - 1), shown.size(), shown);
  }
  assert(cell == cells.end());
  return out;
}

// The digits of a six-digit date as the date form holds them (the checks let only digits through).
std::int64_t digitsOf(std::string_view text) {
  // Leading zeros vanish in the number: "010524" becomes 10524, which datePair still splits into
  // 1, 5 and 24.
  std::int64_t n = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

std::string_view basisWord(char basis) {
  if (basis == 'O') return "ORIGINAL";
  if (basis == 'R') return "RECAST";
  return "";
}

// Nearest leaves the switch for the last return, so a value outside the three cases gets its words
// too.
std::string_view roundingWords(loan::RateRounding rounding) {
  switch (rounding) {
    case loan::RateRounding::Up:
      return "UP TO 1/8 %";
    case loan::RateRounding::Down:
      return "DOWN TO 1/8 %";
    case loan::RateRounding::Nearest:
      break;
  }
  return "NEAREST 1/8 %";
}

// Good for one run, since run moves the text out. It keeps references to the terms and results and
// views of the settings' strings, so all of them must outlive it.
class ReportWriter {
 public:
  ReportWriter(const loan::LoanTerms& terms, const loan::Results& results, const ReportSettings& settings)
      : terms_(terms), results_(results), title_(settings.title), date_(settings.date), time_(settings.time) {}

  std::string run() {
    out_ += kEscape;
    out_ += 'E';
    firstPage();
    // Caps come first: a loan that has them prints the capped block even with the adjustable box
    // ticked, never both.
    if (terms_.cappedRates) {
      cappedBlock(*terms_.cappedRates);
    } else if (terms_.types.ticked(box::kAdjustable)) {
      adjustableBlock();
    }
    if (terms_.types.ticked(box::kStepRate) || terms_.types.ticked(box::kBuydown)) stepBlock();
    if (terms_.types.ticked(box::kEqual)) equalBlock();
    schedule();
    return std::move(out_);
  }

 private:
  void put(const Line& line, std::initializer_list<Cell> cells) {
    out_ += render(line, cells);
    out_ += kLineEnd;
  }
  void blank() { put(report::Line{}, {}); }
  // advances the paper two lines
  void doubleBlank() {
    out_ += kLineEnd;
    out_ += std::string(static_cast<std::size_t>(report::kLineWidth - 2), ' ');
    out_ += kLineEnd;
  }
  void rule() { put(report::kRuleLine, {}); }

  void titleAndDate() {
    put(report::kTitle, {title_, time_});
    // Prints the current page number, so page_ has to be advanced before this is called on a new
    // page.
    put(report::kDate, {date_, std::int64_t{page_}});
  }

  void firstPage() {
    titleAndDate();
    doubleBlank();
    doubleBlank();
    put(report::kDescription1, {std::string_view(terms_.description[0])});
    put(report::kDescription, {std::string_view(terms_.description[1])});
    put(report::kDescription, {std::string_view(terms_.description[2])});
    blank();
    put(report::kTerm, {terms_.termMonths.units(), terms_.balloonMonths.units()});
    put(report::kRate, {terms_.noteRate.units()});
    put(report::kAmount, {terms_.loanAmount.units()});
    const std::string typeName = loan::loanTypeName(terms_.types);
    put(report::kPayment, {results_.payment, std::string_view(typeName)});
    rule();
    blank();
  }

  void adjustableBlock() {
    const loan::AdjustableTerms& a = terms_.adjustable;
    put(report::kAdjustableTitle, {});
    blank();
    blank();
    put(report::kIndexUsed, {std::string_view(a.indexUsed)});
    put(report::kIndexDate, {digitsOf(a.indexDate)});
    put(report::kIndex, {a.index.units(), a.margin.units()});
    put(report::kIncrease, {a.increaseCap.units(), a.maxRate.units()});
    put(report::kDecrease, {a.decreaseCap.units(), a.minRate.units()});
    put(report::kRateChange, {a.firstRateChange.units(), a.rateFrequency.units()});
    put(report::kPaymentChange, {a.firstPaymentChange.units(), a.paymentFrequency.units()});
    put(report::kMaxPaymentChange, {a.maxPaymentChange.units()});
    put(report::kMaxBalance, {a.maxBalance.units(), a.projectedRate.units()});
    rule();
    blank();
  }

  // A loan on caps has none of the projection's increase, payment or balance limits: its block prints the terms
  // it is computed from, each line only when the loan has the term.
  void cappedBlock(const loan::CappedRates& c) {
    const loan::AdjustableTerms& a = terms_.adjustable;
    put(report::kAdjustableTitle, {});
    blank();
    blank();
    if (a.indexUsed.find_first_not_of(' ') != std::string::npos)
      put(report::kIndexUsed, {std::string_view(a.indexUsed)});
    if (digitsOf(a.indexDate) != 0) put(report::kIndexDate, {digitsOf(a.indexDate)});
    // A path has no single index to show, so only the margin is printed here and the values follow
    // at the end of the block.
    if (c.indexPath.empty()) {
      put(report::kCapsIndex, {c.index.units(), c.margin.units()});
    } else {
      put(report::kCapsPathMargin, {c.margin.units()});
    }
    put(report::kCapsFirst, {c.firstCap.units(), c.periodicCap.units()});
    if (c.floor.isZero()) {
      put(report::kCapsLifetime, {c.lifetimeCap.units()});
    } else {
      put(report::kCapsLifetimeFloor, {c.lifetimeCap.units(), c.floor.units()});
    }
    put(report::kCapsRange,
        {loan::minimumRate(c, terms_.noteRate).units(), loan::maximumRate(c, terms_.noteRate).units()});
    put(report::kCapsMonths, {std::int64_t{c.fixedMonths}, std::int64_t{c.changeMonths}});
    if (c.interestOnlyMonths > 0) {
      put(report::kCapsInterestOnly, {std::int64_t{c.interestOnlyMonths}, roundingWords(c.rounding)});
    } else {
      put(report::kCapsRounding, {roundingWords(c.rounding)});
    }
    if (!c.indexPath.empty()) indexPath(c.indexPath);
    rule();
    blank();
  }

  // Two values a line, by the period or the date each was given with; a path longer than the page goes on to
  // pages of its own under the same heading.
  void indexPath(const std::vector<loan::IndexValue>& path) {
    blank();
    put(report::kIndexPathTitle, {});
    blank();
    const auto from = [](const loan::IndexValue& v) {
      return v.date ? digitsOf(loan::sixDigitDate(*v.date)) : std::int64_t{v.period};
    };
    // The layout follows the first value alone, while from looks at each one: a path must give all
    // its values by date or all by period.
    const bool dated = path.front().date.has_value();
    // the extras, and where the premium is named (withPremiumNamed) its rows, go under the payment line once it is
    // written: page 1 keeps room for both
    int reserved = page_ == 1 ? extraLinesOnFirstPage(terms_, results_) +
                                    static_cast<int>(loan::insuranceTexts(results_).size())
                              : 0;
    for (std::size_t k = 0; k < path.size(); k += 2) {
      // room for this line, and on the last the rule and blank after it
      const int after = k + 2 >= path.size() ? 3 : 1;
      // On the last line three lines are needed: itself, the rule and the blank. With nothing
      // reserved it still fits after 55 lines, as 55 + 3 = 58, and after 56 it opens a new page.
      // The reserve drops to 0 there because the later insertions go on page 1.
      if (linesOnThisPage() + reserved + after > kLinesOnFullPage) {
        reserved = 0;
        out_ += kFormFeed;
        ++page_;
        titleAndDate();
        doubleBlank();
        put(report::kIndexPathTitle, {});
        blank();
      }
      const loan::IndexValue& left = path[k];
      if (k + 1 < path.size()) {
        const loan::IndexValue& right = path[k + 1];
        put(dated ? report::kPathDates : report::kPathPeriods,
            {from(left), left.index.units(), from(right), right.index.units()});
      } else {
        put(dated ? report::kPathDate : report::kPathPeriod, {from(left), left.index.units()});
      }
    }
  }

  int linesOnThisPage() const {
    // Counts the line ends written since the last form feed, or from the start on page 1, so it
    // holds whatever blocks came before.
    const std::size_t feed = out_.rfind(kFormFeed);
    int lines = 0;
    for (std::size_t at = out_.find(kLineEnd, feed == std::string::npos ? 0 : feed); at != std::string::npos;
         at = out_.find(kLineEnd, at + kLineEnd.size()))
      ++lines;
    return lines;
  }

  void stepBlock() {
    put(report::kStepTitle, {});
    blank();
    blank();
    int printed = 0;
    // The bound is tested before the row is read, so a full table does not run past its end. A
    // zero rate ends the steps.
    for (int k = 1; k <= loan::kStepRowCount && !terms_.steps[static_cast<std::size_t>(k - 1)].rate.isZero(); ++k) {
      const loan::StepRow& s = terms_.steps[static_cast<std::size_t>(k - 1)];
      put(report::kStep,
          {std::int64_t{k}, s.rate.units(), s.rateMonths.units(), s.amortMonths.units(), basisWord(s.basis)});
      ++printed;
    }
    if (printed > 0) rule();
  }

  void equalBlock() {
    put(report::kEqualTitle, {});
    blank();
    blank();
    put(report::kQualifyingRate, {terms_.equal.qualifyingRate.units()});
    blank();
    put(report::kEqualPaymentChange, {terms_.equal.paymentChange.units()});
    put(report::kTakeTwo, {});
    rule();
  }

  void pageBreak() {
    out_ += kFormFeed;
    // Must be reset here, or every further row would break the page again.
    linesOnPage_ = kHeadingLines;
    ++page_;
    titleAndDate();
    doubleBlank();
    put(report::kScheduleHeading, {});
    blank();
    put(report::kColumnHeading, {});
    blank();
  }

  void schedule() {
    for (const loan::ScheduleRow& row : results_.schedule) {
      // The counter starts at 66, so the first row always opens a page. After fifty rows it stands
      // at 56 and opens the next: 360 rows take eight pages. An empty schedule opens none, and the
      // totals follow the first page's blocks.
      if (linesOnPage_ > kLastLineOnPage) pageBreak();
      put(report::kScheduleLine, {std::int64_t{row.period}, row.principal, row.interest, row.payment, row.balance});
      ++linesOnPage_;
    }
    // totals: printed as their low ten digits by the amount form itself
    const std::int64_t principal = terms_.loanAmount.units();
    const std::int64_t paid = results_.totalPaid;
    doubleBlank();
    // Interest is what was paid beyond the loan amount, so the first two totals add up to the
    // third by construction.
    put(report::kTotals, {principal, paid - principal, paid});
    out_ += kFormFeed;
  }

  const loan::LoanTerms& terms_;
  const loan::Results& results_;
  std::string_view title_, date_, time_;
  std::string out_;
  int page_ = 1;
  // Counts schedule rows only; the blocks before them are measured by linesOnThisPage.
  int linesOnPage_ = kNoPageStarted;
};

}  // namespace

std::string reportBytes(const loan::LoanTerms& terms, const loan::Results& results, const ReportSettings& settings) {
  return withExtraPayments(ReportWriter(terms, results, settings).run(), terms, results);
}

std::string withPremiumNamed(std::string bytes, const loan::Results& results) {
  const std::size_t payment = bytes.find("Payment Amount:");
  // A label not found passes npos on, so the one test below covers both searches and the bytes go
  // back unchanged.
  const std::size_t end = payment == std::string::npos ? payment : bytes.find(kLineEnd, payment);
  if (end == std::string::npos) return bytes;
  // the label's colon under the payment's, each further row under the first
  std::string lines;
  for (const std::string& text : loan::insuranceTexts(results)) {
    std::string line = (lines.empty() ? "      Insurance premium: " : std::string(25, ' ')) + text;
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    lines += line + std::string(kLineEnd);
  }
  // Goes in right after the payment line and moves the rest of page 1 down; indexPath has kept
  // room for these rows.
  bytes.insert(end + kLineEnd.size(), lines);
  return bytes;
}

}  // namespace kv::documents
