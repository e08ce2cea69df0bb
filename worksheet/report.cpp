#include "report.hpp"

#include "loan_types.hpp"
#include "printer.hpp"
#include "report_layout.hpp"
#include "report_extras.hpp"
#include "report_pdf.hpp"

#include "screen/mask.hpp"

#include <cassert>
#include <ctime>
#include <initializer_list>
#include <variant>

namespace kv::worksheet {

namespace {

namespace rq = engine::request;
namespace e = screens::kva001;
namespace a = screens::kva001a;
namespace b = screens::kva001b;
namespace j = screens::kva001j;
using report::Form;
using report::Line;

constexpr char kEscape = 27;
constexpr char kFormFeed = 12;
constexpr std::string_view kLineEnd = "\r\n";
// Lines on page before any schedule page: more than a page holds, so the first schedule line breaks the page.
constexpr int kNoPageStarted = 66;
constexpr int kHeadingLines = 6;
constexpr int kLastLineOnPage = 55;

/// A value for a slot: units of its form's last digit, or characters.
using Cell = std::variant<std::int64_t, std::string_view>;

char printable(char c) { return (c >= 0x20 && c < 0x7F) ? c : '?'; }

std::string shownText(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  for (char& c : out) c = printable(c);
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string datePair(std::int64_t mmddyy) {
  const auto part = [](std::int64_t v) { return screen::editMask("ZZ", v % 100, {.blankWhenZero = true}); };
  return part(mmddyy / 10000) + "/" + part(mmddyy / 100) + "/" + part(mmddyy);
}

std::string shownValue(const report::Value& slot, const Cell& cell) {
  if (slot.form == Form::Text) return shownText(std::get<std::string_view>(cell), slot.width);
  const std::int64_t units = std::get<std::int64_t>(cell);
  if (slot.form == Form::DatePair) return datePair(units);
  return screen::editMask(report::formInfo(slot.form).mask, units, {.blankWhenZero = true});
}

/// One line of 80 columns from its layout and the values of its slots, in slot order.
std::string render(const Line& line, std::initializer_list<Cell> cells) {
  std::string out(static_cast<std::size_t>(report::kLineWidth), ' ');
  for (const report::Text& t : line.texts) {
    if (!t.text.empty()) out.replace(static_cast<std::size_t>(t.col - 1), t.text.size(), t.text);
  }
  auto cell = cells.begin();
  for (const report::Value& slot : line.values) {
    if (slot.form == Form::None) continue;
    assert(cell != cells.end());
    const std::string shown = shownValue(slot, *cell++);
    out.replace(static_cast<std::size_t>(slot.col - 1), shown.size(), shown);
  }
  assert(cell == cells.end());
  return out;
}

std::string_view basisWord(char basis) {
  if (basis == 'O') return "ORIGINAL";
  if (basis == 'R') return "RECAST";
  return "";
}

class ReportWriter {
 public:
  ReportWriter(const Worksheet& sheet, const Settings& settings, std::string_view date, std::string_view time)
      : sheet_(sheet), title_(settings.title), date_(date), time_(time) {}

  std::string run() {
    out_ += kEscape;
    out_ += 'E';
    firstPage();
    if (sheet_.ticked(box::kAdjustable)) adjustableBlock();
    if (sheet_.ticked(box::kStepRate) || sheet_.ticked(box::kBuydown)) stepBlock();
    if (sheet_.ticked(box::kEqual)) equalBlock();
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
    put(report::kDate, {date_, std::int64_t{page_}});
  }

  std::int64_t entry(int field) const { return sheet_.entry.units(field); }
  std::int64_t adjustable(int field) const { return sheet_.adjustableTerms.units(field); }
  std::int64_t variable(int field) const { return sheet_.variableTerms.units(field); }

  void firstPage() {
    titleAndDate();
    doubleBlank();
    doubleBlank();
    put(report::kDescription1, {sheet_.entry.field(e::kDescription1)});
    put(report::kDescription, {sheet_.entry.field(e::kDescription2)});
    put(report::kDescription, {sheet_.entry.field(e::kDescription3)});
    blank();
    put(report::kTerm, {entry(e::kTerm), entry(e::kBalloon)});
    put(report::kRate, {entry(e::kRate)});
    put(report::kAmount, {entry(e::kAmount)});
    const std::string typeName = loanTypeName(sheet_);
    put(report::kPayment, {read(ConstBytes(sheet_.request), rq::payment).units(), std::string_view(typeName)});
    rule();
    blank();
  }

  void adjustableBlock() {
    put(report::kAdjustableTitle, {});
    blank();
    blank();
    put(report::kIndexUsed, {sheet_.adjustableTerms.field(b::kIndexUsed)});
    put(report::kIndexDate, {adjustable(b::kIndexDate)});
    put(report::kIndex, {adjustable(b::kIndexRate), adjustable(b::kMargin)});
    put(report::kIncrease, {adjustable(b::kIncreaseCap), adjustable(b::kMaxRate)});
    put(report::kDecrease, {adjustable(b::kDecreaseCap), adjustable(b::kMinRate)});
    put(report::kRateChange, {adjustable(b::kFirstRateChange), adjustable(b::kRateFrequency)});
    put(report::kPaymentChange, {adjustable(b::kFirstPaymentChange), adjustable(b::kPaymentFrequency)});
    put(report::kMaxPaymentChange, {adjustable(b::kMaxPaymentChange)});
    put(report::kMaxBalance, {adjustable(b::kMaxBalance), adjustable(b::kProjectedRate)});
    rule();
    blank();
  }

  void stepBlock() {
    put(report::kStepTitle, {});
    blank();
    blank();
    int printed = 0;
    for (int k = 1; k <= a::kRows && variable(a::rateField(k)) != 0; ++k) {
      put(report::kStep, {std::int64_t{k}, variable(a::rateField(k)), variable(a::rateTermField(k)),
                          variable(a::amortField(k)), basisWord(sheet_.variableTerms.field(a::basisField(k))[0])});
      ++printed;
    }
    if (printed > 0) rule();
  }

  void equalBlock() {
    put(report::kEqualTitle, {});
    blank();
    blank();
    put(report::kQualifyingRate, {sheet_.equalTerms.units(j::kQualifyingRate)});
    blank();
    put(report::kEqualPaymentChange, {sheet_.equalTerms.units(j::kPaymentChange)});
    put(report::kTakeTwo, {});
    rule();
  }

  void pageBreak() {
    out_ += kFormFeed;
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
    namespace s = rq::schedule_row;
    const ConstBytes request(sheet_.request);
    int period = 0;
    for (;;) {
      if (linesOnPage_ > kLastLineOnPage) pageBreak();
      ++period;
      const auto row = static_cast<std::size_t>(period);
      const std::int64_t balance = read(request, rq::schedule.at(row, s::balance)).units();
      put(report::kScheduleLine, {std::int64_t{period}, read(request, rq::schedule.at(row, s::principal)).units(),
                                  read(request, rq::schedule.at(row, s::interest)).units(),
                                  read(request, rq::schedule.at(row, s::payment)).units(), balance});
      if (balance <= 0 || row == rq::schedule.count) break;
      ++linesOnPage_;
    }
    // totals: printed as their low ten digits by the amount form itself
    const std::int64_t principal = entry(e::kAmount);
    const std::int64_t paid = read(request, rq::totalPaid).units();
    doubleBlank();
    put(report::kTotals, {principal, paid - principal, paid});
    out_ += kFormFeed;
  }

  const Worksheet& sheet_;
  std::string_view title_, date_, time_;
  std::string out_;
  int page_ = 1;
  int linesOnPage_ = kNoPageStarted;
};

}  // namespace

ReportClock readClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const auto two = [](int v) { return screen::editMask("99", v); };
  return ReportClock{two(local.tm_mon + 1) + "/" + two(local.tm_mday) + "/" + two(local.tm_year % 100),
                     two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec)};
}

std::string reportBytes(const Worksheet& sheet, const Settings& settings, const std::string& date,
                        const std::string& time) {
  return withExtraPayments(ReportWriter(sheet, settings, date, time).run(), sheet);
}

void printReport(Program& program, const ReportClock& clock) {
  Worksheet& sheet = program.sheet;
  const std::string bytes = reportBytes(sheet, program.settings, clock.date, clock.time);
  const std::string destination = printerDestination(program.settings.printer);
  // a printer command may take a while: the user sees that the report is on its way
  sheet.entry.setMessage(kPrintingMessage);
  sheet.entry.displayMode = screen::DisplayMode::PaintOnly;
  program.screens.show(screens::kKva001, sheet.entry);
  const PrintOutcome outcome = isPdfDestination(destination)
                                   ? writeReportPdf(destination, sheet, program.settings, clock)
                                   : sendToPrinter(destination, bytes, program.settings.printTimeout);
  std::string message = printMessage(destination, outcome);
  // the engine's line of this computation has not been seen yet when F4 came from the entry screen
  if (!sheet.engineConsole.empty()) message = sheet.engineConsole + "  " + message;
  sheet.engineConsole.clear();
  sheet.entry.setMessage(message);
  sheet.viewer.lastShownPeriod = 0;
  sheet.entry.setCursorMark(e::kDescription1);
}

void printReport(Program& program) { printReport(program, readClock()); }

}  // namespace kv::worksheet
