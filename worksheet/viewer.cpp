#include "viewer.hpp"

#include "loan/disclosure.hpp"
#include "help.hpp"
#include "loan_types.hpp"
#include "report.hpp"
#include "report_chart_data.hpp"
#include "report_pdf.hpp"
#include "term_screens.hpp"
#include "todays_terms.hpp"
#include "viewer_chart.hpp"
#include "viewer_years.hpp"
#include "screens/kva001f.hpp"
#include "screens/kva001g.hpp"
#include "screens/kva001h.hpp"
#include "screens/kva001i.hpp"
#include "screens/kva001k.hpp"
#include "screens/kva001q.hpp"
#include "screens/kva001s.hpp"
#include "screens/kva001t.hpp"
#include "screens/kva001u.hpp"
#include "screens/kva001v.hpp"
#include "screens/kva001z.hpp"

#include "screen/mask.hpp"
#include "loan/results.hpp"

namespace kv::worksheet {

namespace {

namespace rq = engine::request;
namespace key = screen::key;
using screen::FormId;
using screen::KeyCode;
using screen::ScreenControl;

constexpr std::string_view kForwardMessage = "USE PAGE-DOWN KEY TO MOVE FORWARD";
constexpr std::string_view kPagingMessage = "USE PAGE UP/PAGE DOWN TO MOVE";
/// The viewer's help page: its keys, the period to go to and the Esc keys.
constexpr int kViewerHelpPage = 10;
/// The Loan Estimate page's help page: what its figures are made of.
constexpr int kEstimateHelpPage = 21;

std::int64_t magnitude(std::int64_t units) { return units < 0 ? -units : units; }

// A figure in one of the module's display forms, for fields that must also be able to show blanks.
std::string edited(FormId form, std::int64_t units) { return screen::editMask(screen::formInfo(form).mask, units); }

/// The viewer's screens with their field data.
struct ViewerScreens {
  ScreenControl header{screens::kKva001f};
  ScreenControl adjustable{screens::kKva001g};
  ScreenControl steps{screens::kKva001h};
  ScreenControl equal{screens::kKva001k};
  ScreenControl lines{screens::kKva001i};
  ScreenControl datedLines{screens::kKva001iDated};
  ScreenControl ratedLines{screens::kKva001iRated};
  ScreenControl datedRatedLines{screens::kKva001iDatedRated};
  ScreenControl chart{screens::kKva001vShape};
  ScreenControl totals{screens::kKva001t};
  ScreenControl summary{screens::kKva001s};
  ScreenControl extraLines{screens::kKva001q};
  ScreenControl datedExtraLines{screens::kKva001qDated};
  ScreenControl extraTotals{screens::kKva001u};
  ScreenControl estimate{screens::kKva001z};
};

static_assert(screens::kva001q::kLines == screens::kva001i::kLines, "both schedule pages hold the same periods");

// The fields of a schedule page's line: KVA001I's, and KVA001Q's with the extra column.
struct LineFields {
  int (*period)(int);
  int (*point)(int);
  int (*principal)(int);
  int (*interest)(int);
  int (*payment)(int);
  int (*extra)(int);  // none on KVA001I
  int (*balance)(int);
  int (*dueDate)(int);
  int (*rate)(int);  // the rate in force, on KVA001I only
};
namespace i = screens::kva001i;
namespace q = screens::kva001q;
constexpr LineFields kPlainLine{i::periodField, i::pointField,   i::principalField, i::interestField, i::paymentField,
                                nullptr,        i::balanceField, i::dueDateField,   i::rateField};
constexpr LineFields kExtraLine{q::periodField, q::pointField,   q::principalField, q::interestField, q::paymentField,
                                q::extraField,  q::balanceField, q::dueDateField,   nullptr};

void prepareSummary(const Worksheet& sheet, int finalPeriod, ScreenControl& summary) {
  // the extras and what they save close the summary, which keeps the room they take
  const std::vector<std::string> extras = sheet.extraOutcome.any() ? loan::extraDisclosureLines(extraSummaryOf(sheet))
                                                                   : std::vector<std::string>{};
  const std::vector<std::string> premium = premiumSummaryLines(sheet);
  const std::size_t room = screens::kva001s::kLines - (extras.empty() ? 0 : extras.size() + 1) -
                           (premium.empty() ? 0 : premium.size() + 1);
  loan::DisclosureInput input = loan::disclosureInputOf(
      ConstBytes(sheet.request), sheet.entry.units(screens::kva001::kAmount), loanDatesOf(sheet), finalPeriod);
  if (sheet.extraOutcome.any()) input.extraPayments = extraSummaryOf(sheet).totalExtra;
  std::vector<std::string> lines = loan::disclosureLines(loan::disclosureOf(input), room);
  lines.resize(std::min(lines.size(), room));
  for (const std::vector<std::string>* after : {&premium, &extras}) {
    if (after->empty()) continue;
    lines.emplace_back();
    lines.insert(lines.end(), after->begin(), after->end());
  }
  for (int k = 1; k <= screens::kva001s::kLines; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    summary.setField(screens::kva001s::lineField(k), at < lines.size() ? lines[at] : std::string());
  }
}

void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

/// The chart page as a screen: its picture's rows as texts, a run of one colour each, then its key line.
class ChartScreen {
 public:
  explicit ChartScreen(const ChartPicture& picture) {
    for (int row = 1; row <= kChartRows; ++row) {
      const ChartRow& cells = picture[static_cast<std::size_t>(row - 1)];
      for (int col = 1; col <= static_cast<int>(cells.size());) {
        const screen::Colour colour = cells[static_cast<std::size_t>(col - 1)].colour;
        std::string run;
        const int start = col;
        for (; col <= static_cast<int>(cells.size()) && cells[static_cast<std::size_t>(col - 1)].colour == colour;
             ++col)
          appendUtf8(run, cells[static_cast<std::size_t>(col - 1)].ch);
        runs_.push_back({row, start, colour, std::move(run)});
      }
    }
    for (const Run& r : runs_) texts_.push_back(screen::ScreenText{r.row, r.col, r.colour, r.text});
    texts_.push_back(screens::kKva001vKeyLine);
  }
  ChartScreen(const ChartScreen&) = delete;
  ChartScreen& operator=(const ChartScreen&) = delete;

  screen::ScreenDef def() const {
    return screen::ScreenDef{
        .name = screens::kKva001vShape.name, .areas = screens::kKva001vAreas, .texts = texts_, .anyKeyEnds = true};
  }

 private:
  struct Run {
    int row, col;
    screen::Colour colour;
    std::string text;
  };
  std::vector<Run> runs_;
  std::vector<screen::ScreenText> texts_;
};

void prepareTotals(const Worksheet& sheet, int final, ScreenControl& totals) {
  using Total = SDecimal<9, 2>;
  const auto amount = SDecimal<7, 2>::fromUnits(sheet.entry.units(screens::kva001::kAmount));
  const rq::LongMoney paid = read(ConstBytes(sheet.request), rq::totalPaid);
  Total principal, interest, payments;
  assign(principal, amount);
  assign(payments, paid);  // the low eleven digits
  assign(interest, work(paid) - work(amount));
  using namespace screens::kva001t;
  setDecimal(totals, kPrincipal, principal);
  setDecimal(totals, kInterest, interest);
  setDecimal(totals, kPayments, payments);
  const ConstBytes r(sheet.request);
  int made = 0;
  for (int n = 1; n <= final; ++n) {
    if (read(r, rq::schedule.at(static_cast<std::size_t>(n), rq::schedule_row::payment)).units() != 0) ++made;
  }
  totals.setUnits(kPaymentCount, made);
  totals.setUnits(kFinalPeriod, final);
}

// KVA001T's totals, then the extras and the loan without them.
void prepareExtraTotals(const Worksheet& sheet, const ScreenControl& totals, ScreenControl& shown) {
  namespace t = screens::kva001t;
  using namespace screens::kva001u;
  using Total = SDecimal<9, 2>;
  shown.setField(kPrincipal, totals.field(t::kPrincipal));
  shown.setField(kInterest, totals.field(t::kInterest));
  shown.setField(kPayments, totals.field(t::kPayments));
  shown.setField(kPaymentCount, totals.field(t::kPaymentCount));
  shown.setField(kFinalPeriod, totals.field(t::kFinalPeriod));
  const ExtraSummary s = extraSummaryOf(sheet);
  const auto money = [&shown](int field, std::int64_t cents) {
    Total value;
    assign(value, SDecimal<11, 2>::fromUnits(cents));  // the low eleven digits, as the totals are kept
    setDecimal(shown, field, value);
  };
  money(kTotalExtra, s.totalExtra);
  shown.setUnits(kFinalPeriodWithout, s.finalPeriodWithout);
  money(kInterestWithout, s.totalInterestWithout);
  const std::string saved = std::to_string(s.periodsSaved);
  shown.setField(kPeriodsSaved, std::string(4 - std::min<std::size_t>(saved.size(), 4), ' ') + saved);
  money(kInterestSaved, s.interestSaved);
}

void prepareHeader(const Worksheet& sheet, ScreenControl& header) {
  namespace f = screens::kva001f;
  namespace e = screens::kva001;
  const ScreenControl& entry = sheet.entry;
  header.setField(f::kDescription1, entry.field(e::kDescription1));
  header.setField(f::kDescription2, entry.field(e::kDescription2));
  header.setField(f::kDescription3, entry.field(e::kDescription3));
  header.setField(f::kTerm, entry.field(e::kTerm));
  header.setField(f::kBalloon, entry.field(e::kBalloon));
  header.setField(f::kRate, entry.field(e::kRate));
  header.setField(f::kBlankBesideRate, "");
  header.setField(f::kAmount, entry.field(e::kAmount));
  header.setField(f::kBlankBesideAmount, "");
  // The payment comes from the computed request, unlike the neighbouring fields copied from the
  // entry screen, and its sign is dropped before display.
  header.setUnits(f::kPayment, magnitude(read(ConstBytes(sheet.request), rq::payment).units()));
  header.setField(f::kLoanTypeName, loanTypeName(sheet));
}

void prepareAdjustable(const ScreenControl& terms, ScreenControl& shown) {
  namespace b = screens::kva001b;
  namespace g = screens::kva001g;
  constexpr std::pair<int, int> kCopies[] = {
      {b::kIndexUsed, g::kIndexUsed},
      {b::kIndexDate, g::kIndexDate},
      {b::kIndexRate, g::kIndexRate},
      {b::kMargin, g::kMargin},
      {b::kIncreaseCap, g::kIncreaseCap},
      {b::kMaxRate, g::kMaxRate},
      {b::kDecreaseCap, g::kDecreaseCap},
      {b::kMinRate, g::kMinRate},
      {b::kFirstRateChange, g::kFirstRateChange},
      {b::kRateFrequency, g::kRateFrequency},
      {b::kFirstPaymentChange, g::kFirstPaymentChange},
      {b::kPaymentFrequency, g::kPaymentFrequency},
      {b::kMaxPaymentChange, g::kMaxPaymentChange},
      {b::kMaxBalance, g::kMaxBalance},
      {b::kProjectedRate, g::kProjectedRate},
  };
  // The two screens have their own field numbers, so each value travels through an explicit pair.
  // A field added to both screens needs a pair here to be shown.
  for (const auto& [from, to] : kCopies) shown.setField(to, terms.field(from));
}

std::string_view basisWord(char basis) {
  if (basis == 'O') return screens::kva001h::kOriginal;
  if (basis == 'R') return screens::kva001h::kRecast;
  return {};
}

void prepareSteps(const ScreenControl& terms, ScreenControl& shown) {
  namespace a = screens::kva001a;
  using namespace screens::kva001h;
  // the steps end at the first row without a rate; every line from there on is blank
  bool ended = false;
  for (int k = 1; k <= kLines; ++k) {
    ended = ended || terms.units(a::rateField(k)) == 0;
    shown.setField(stepNumberField(k), ended ? "" : edited(FormId::StepNumber20, k));
    shown.setField(rateLabelField(k), ended ? "" : kRateLabel);
    shown.setField(rateField(k), ended ? "" : edited(FormId::Rate23, terms.units(a::rateField(k))));
    shown.setField(termLabelField(k), ended ? "" : kTermLabel);
    shown.setField(termField(k), ended ? "" : edited(FormId::Whole30, terms.units(a::rateTermField(k))));
    shown.setField(amortLabelField(k), ended ? "" : kAmortLabel);
    shown.setField(amortField(k), ended ? "" : edited(FormId::Whole30, terms.units(a::amortField(k))));
    // A basis other than O or R leaves just this word blank; the rest of the step is still shown.
    shown.setField(basisWordField(k), ended ? "" : basisWord(terms.field(a::basisField(k))[0]));
  }
}

void prepareEqual(const ScreenControl& terms, ScreenControl& shown) {
  shown.setField(screens::kva001k::kQualifyingRate, terms.field(screens::kva001j::kQualifyingRate));
  shown.setField(screens::kva001k::kPaymentChange, terms.field(screens::kva001j::kPaymentChange));
}

/// One visit of the viewer, from its header to END or F4.
class Viewer {
 public:
  explicit Viewer(Program& program)
      : program_(program), sheet_(program.sheet), final_(finalPeriod(program.sheet)),
        firstPayment_(loan::calendarDate(loanDatesOf(program.sheet).firstPaymentDate)),
        rated_(!extras() && (sheet_.ticked(box::kAdjustable) || sheet_.ticked(box::kStepRate))),
        results_(computedResultsOf(program.sheet)) {
    if (rated_) rates_ = ratePathOf(sheet_);
    prepareTotals(sheet_, final_, s_.totals);
    if (extras()) prepareExtraTotals(sheet_, s_.totals, s_.extraTotals);
    prepareSummary(sheet_, final_, s_.summary);
    prepareHeader(sheet_, s_.header);
    if (sheet_.ticked(box::kAdjustable)) prepareAdjustable(sheet_.adjustableTerms, s_.adjustable);
    if (showsSteps()) prepareSteps(sheet_.variableTerms, s_.steps);
    if (sheet_.ticked(box::kEqual)) prepareEqual(sheet_.equalTerms, s_.equal);
  }

  void run() {
    Step step = Step::Showing;
    for (;;) {
      switch (step) {
        case Step::Showing:
          step = showHeaderAndInformation();
          break;
        case Step::FirstPage:
          sheet_.viewer.lastShownPeriod = 0;
          step = showPages();
          break;
        case Step::LastPage:
          sheet_.viewer.lastShownPeriod = pageStart(final_) - 1;
          step = showPages();
          break;
        case Step::Print:
          printReport(program_, printChoice_);
          return;
        case Step::Forward:  // never left over: each screen's forward step is taken where it is asked for
        case Step::Leave:
          return;
      }
    }
  }

 private:
  enum class Step { Showing, Forward, FirstPage, LastPage, Print, Leave };

  // The first period of the page that holds `period`.
  static int pageStart(int period) { return (period - 1) / screens::kva001i::kLines * screens::kva001i::kLines + 1; }

  bool showsSteps() const { return sheet_.ticked(box::kStepRate) || sheet_.ticked(box::kBuydown); }

  // The header is first painted without waiting for a key, and the mode test stops that painting
  // from using up the engine's line. Clearing the line after handing it over keeps later screens
  // from repeating it.
  KeyCode show(const screen::ScreenDef& def, ScreenControl& control) {
    // the engine's line of this computation goes on the first screen that waits for a key, once
    if (control.displayMode == screen::DisplayMode::Normal && !sheet_.engineConsole.empty()) {
      control.setMessage(sheet_.engineConsole);
      sheet_.engineConsole.clear();
    }
    return program_.screens.show(def, control);
  }

  Step showHeaderAndInformation() {
    s_.header.displayMode = screen::DisplayMode::PaintOnly;
    show(screens::kKva001f, s_.header);
    bool anyShown = false;
    const auto visit = [&](bool due, const screen::ScreenDef& def, ScreenControl& control) {
      if (!due) return Step::Forward;
      anyShown = true;
      return waitOn(def, control, Step::Forward, false);
    };
    // a loan on caps has no projection terms to show: its figures are the Loan Estimate's (F7)
    if (Step st = visit(sheet_.ticked(box::kAdjustable) && !holdsCaps(sheet_), screens::kKva001g, s_.adjustable);
        st != Step::Forward) {
      return st;
    }
    if (Step st = visit(showsSteps(), screens::kKva001h, s_.steps); st != Step::Forward) return st;
    if (Step st = visit(sheet_.ticked(box::kEqual), screens::kKva001k, s_.equal); st != Step::Forward) return st;
    return anyShown ? Step::FirstPage : waitOn(screens::kKva001f, s_.header, Step::FirstPage, true);
  }

  // The information screens and the header before the pages: PG DN goes on to `onPageDown`; only the header
  // has the totals.
  Step waitOn(const screen::ScreenDef& def, ScreenControl& control, Step onPageDown, bool totals) {
    for (;;) {
      const KeyCode pressed = show(def, control);
      if (pressed == key::kF10 && totals) {
        showTotals();
        continue;
      }
      switch (pressed) {
        case key::kPageDown:
          return onPageDown;
        case key::kPageUp:
          break;
        case key::kEnter:
          control.setMessage(kForwardMessage);
          break;
        case key::kF4:
          if (askPrint()) return Step::Print;
          break;
        case key::kF8:
          if (showChart() == key::kF4 && askPrint()) return Step::Print;
          break;
        case key::kF7:
          showEstimate();
          break;
        case key::kEnd:
          return Step::Leave;
        case key::kHome:
          return Step::FirstPage;
        case key::kCtrlEnd:
          return Step::LastPage;
        case key::kF1:
          showHelpPage(program_, 'X', kViewerHelpPage);
          break;
        default:
          control.messageCode = screen::message::kUnsupportedKey;
      }
    }
  }

  Step showPages() {
    nextPage();
    for (;;) {
      const KeyCode pressed = show(linesDef(), lines());
      // a period typed below the page counts for the Enter that follows it only
      const int typed = static_cast<int>(lines().units(goToField()));
      lines().setUnits(goToField(), 0);
      switch (pressed) {
        case key::kPageDown:
          nextPage();
          break;
        case key::kHome:
          goToPage(1);
          break;
        case key::kCtrlEnd:
          goToPage(final_);
          break;
        case key::kF1:
          showHelpPage(program_, 'X', kViewerHelpPage);
          break;
        case key::kPageUp:
          sheet_.viewer.lastShownPeriod -= 2 * screens::kva001i::kLines;
          if (sheet_.viewer.lastShownPeriod < 0) return Step::Showing;
          nextPage();
          break;
        case key::kEnter:
          if (typed == 0) {
            lines().setMessage(kForwardMessage);
          } else if (typed > final_) {
            lines().setMessage("PERIOD " + std::to_string(typed) + " IS PAST THE FINAL PERIOD " +
                               std::to_string(final_));
          } else {
            goToPage(typed);
          }
          break;
        case key::kF10:
          showTotals();
          break;
        case key::kF9:
          showYearlyPages(program_, kViewerHelpPage);  // and back to the same page
          break;
        case key::kF4:
          if (askPrint()) return Step::Print;
          break;
        case key::kF8:
          if (showChart() == key::kF4 && askPrint()) return Step::Print;
          break;
        case key::kF7:
          showEstimate();
          break;
        case key::kEnd:
          sheet_.viewer.lastShownPeriod = 0;
          return Step::Leave;
        default:
          lines().setMessage(kPagingMessage);
      }
    }
  }

  void goToPage(int period) {
    sheet_.viewer.lastShownPeriod = pageStart(period) - 1;
    nextPage();
  }

  // The page after the last shown period; past the final period the page shown stays.
  void nextPage() {
    // The position advances by a whole page even when the last one is partly filled, which keeps
    // the Page Up arithmetic exact. If the final period is 50, the third page covers 41 to 60 with
    // ten blank lines, and the next Page Down finds 61 past the end and changes nothing.
    const int first = sheet_.viewer.lastShownPeriod + 1;
    if (first > final_) return;
    for (int j = 1; j <= screens::kva001i::kLines; ++j) fillLine(j, first + j - 1);
    sheet_.viewer.lastShownPeriod = first + screens::kva001i::kLines - 1;
  }

  // One page line from the results' row: the period, its figures, the extra paid in it on a loan with extras
  // (blank when none was), its due date on a dated loan; blank past the final period.
  void fillLine(int j, int period) {
    const LineFields& f = extras() ? kExtraLine : kPlainLine;
    ScreenControl& c = lines();
    if (period > final_) {
      c.setUnits(f.period(j), 0);
      for (auto field : {f.point, f.principal, f.interest, f.payment, f.extra, f.balance})
        if (field != nullptr) c.setField(field(j), "");
      if (firstPayment_) c.setField(f.dueDate(j), "");
      if (f.rate != nullptr && rated_) c.setField(f.rate(j), "");
      return;
    }
    if (firstPayment_) c.setField(f.dueDate(j), loan::shortDate(loan::dueDate(*firstPayment_, period, interval())));
    const loan::ScheduleRow& row = results_.schedule[static_cast<std::size_t>(period - 1)];
    const auto amount = [](std::int64_t cents) { return edited(FormId::SignedMoney72, cents); };
    c.setUnits(f.period(j), period);
    c.setField(f.point(j), ".");
    c.setField(f.principal(j), amount(row.principal));
    c.setField(f.interest(j), amount(row.interest));
    c.setField(f.payment(j), amount(row.payment));
    if (f.extra != nullptr) c.setField(f.extra(j), row.extra == 0 ? std::string() : amount(row.extra));
    c.setField(f.balance(j), amount(row.balance));
    if (f.rate != nullptr && rated_) c.setField(f.rate(j), rateIn(period));
  }

  // The rate in force in a period, blank for one the rate path does not reach.
  std::string rateIn(int period) const {
    for (const RateSegment& r : rates_) {
      if (period >= r.firstPeriod && period <= r.lastPeriod) return edited(FormId::Rate23, r.rate);
    }
    return {};
  }

  // F4's window: where the report goes, kept for the print; false when it was left with End.
  bool askPrint() {
    std::optional<PrintChoice> choice = askWhereToPrint(program_);
    if (!choice) return false;
    printChoice_ = std::move(*choice);
    return true;
  }

  // The chart page until a key is pressed on it: F4 prints, any other key goes back.
  KeyCode showChart() {
    if (!chart_) chart_.emplace(chartPicture(chartSeriesOf(sheet_), program_.screens.terminal().glyphs()));
    const ChartScreen page(*chart_);
    return show(page.def(), s_.chart);
  }

  // The Loan Estimate's figures, a page of lines at a time: Page Down and Page Up turn them, F1 tells what they are,
  // any other key goes back.
  void showEstimate() {
    namespace z = screens::kva001z;
    const std::vector<std::string> lines = sheet_.estimateLines();
    const int pages = std::max(1, static_cast<int>((lines.size() + z::kLines - 1) / z::kLines));
    int page = 1;
    for (;;) {
      for (int k = 1; k <= z::kLines; ++k) {
        const auto at = static_cast<std::size_t>((page - 1) * z::kLines + k - 1);
        s_.estimate.setField(z::lineField(k), at < lines.size() ? lines[at] : std::string());
      }
      s_.estimate.setField(z::kPageOf, " PAGE " + std::to_string(page) + " OF " + std::to_string(pages) + " ");
      const KeyCode pressed = show(screens::kKva001z, s_.estimate);
      if (pressed == key::kPageDown && page < pages) {
        ++page;
      } else if (pressed == key::kPageUp && page > 1) {
        --page;
      } else if (pressed == key::kF1) {
        showHelpPage(program_, 'X', kEstimateHelpPage);
      } else if (pressed != key::kPageDown && pressed != key::kPageUp) {
        return;
      }
    }
  }

  // The borrower's summary follows the totals box of a loan with dates or a charge; on any loan F10 pressed
  // again on the box opens it. Any key closes each.
  void showTotals() {
    const KeyCode closing = extras() ? show(screens::kKva001u, s_.extraTotals) : show(screens::kKva001t, s_.totals);
    if (loanDatesOf(sheet_).any() || closing == key::kF10) show(screens::kKva001s, s_.summary);
  }

  // a loan with a first payment date shows its due dates on the pages
  // and a loan with extras their column
  bool extras() const { return sheet_.extraOutcome.any(); }
  // and an adjustable or step loan (without extras, whose page has no room left) the rate in force
  const screen::ScreenDef& linesDef() const {
    if (extras()) return firstPayment_ ? screens::kKva001qDated : screens::kKva001q;
    if (rated_) return firstPayment_ ? screens::kKva001iDatedRated : screens::kKva001iRated;
    return firstPayment_ ? screens::kKva001iDated : screens::kKva001i;
  }
  ScreenControl& lines() {
    if (extras()) return firstPayment_ ? s_.datedExtraLines : s_.extraLines;
    if (rated_) return firstPayment_ ? s_.datedRatedLines : s_.ratedLines;
    return firstPayment_ ? s_.datedLines : s_.lines;
  }
  int goToField() const { return extras() ? screens::kva001q::kGoToPeriod : screens::kva001i::kGoToPeriod; }
  loan::PaymentInterval interval() const {
    return readChar(ConstBytes(sheet_.request), rq::loanType) == 'B' ? loan::PaymentInterval::Biweekly
                                                                     : loan::PaymentInterval::Monthly;
  }

  Program& program_;
  Worksheet& sheet_;
  const int final_;
  const std::optional<loan::CalendarDate> firstPayment_;
  const bool rated_;
  std::vector<RateSegment> rates_;
  std::optional<ChartPicture> chart_;
  PrintChoice printChoice_;
  const loan::Results results_;  ///< read from the request once
  ViewerScreens s_;
};

}  // namespace

int finalPeriod(const Worksheet& sheet) { return loan::finalPeriod(ConstBytes(sheet.request)); }

// The display records last only for this call; what survives it is the page position and the
// cleared engine line, both kept in the worksheet.
void viewSchedule(Program& program) { Viewer(program).run(); }

}  // namespace kv::worksheet
