/*
 * Lays out the chart page with cairo, in page units with y growing downward. chartImage picks the
 * SVG or PNG surface and collects its bytes, while drawChartPage writes the header lines and
 * shares the height left among two or three rows of panels. Each panel works out its amount range,
 * has axisTicks round it, builds a Plot from that, and then draws heading, axes and data in that
 * order, so that the data lies over the grid. The cairo context is shared state: font size,
 * colour, line width and dash stay as the last helper left them, and the helpers set what they
 * need themselves.
 */
#include "documents/report_chart.hpp"

#include "documents/cairo_output.hpp"
#include "documents/report_font.hpp"

#include "decimal/mask.hpp"

#include <cairo-svg.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kv::documents {

namespace {

// Greys that stay apart on a black-and-white printer.
constexpr double kBlack = 0.0, kDark = 0.25, kMiddle = 0.5, kLight = 0.72, kWhite = 1.0, kGrid = 0.85, kArea = 0.9;
constexpr double kMargin = 40;
constexpr double kTickFont = 7, kPanelFont = 9, kTitleFont = 14, kSubtitleFont = 9;
constexpr double kLeftLabels = 64;  // room for "$9,999,999.99" at the tick font
constexpr double kPngScale = 2;     // 144 pixels an inch

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

double toDouble(std::int64_t v) { return static_cast<double>(v); }

void grey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

// Measures with the font face and size now set on the context, so the size must be set before the
// call. The advance is used rather than the inked width, which would leave out blanks at the ends.
double textWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

enum class Align { Left, Centre, Right };

void text(cairo_t* cr, double size, double x, double y, const std::string& s, Align align = Align::Left) {
  cairo_set_font_size(cr, size);
  const double w = textWidth(cr, s);
  const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  grey(cr, kBlack);
  cairo_move_to(cr, left, y);
  cairo_show_text(cr, s.c_str());
}

/// A plot area with a years axis along the bottom and an amount axis on the left.
struct Plot {
  Box box;
  double years = 1;  // the x axis runs from year 0 to this
  AxisTicks y;

  // Both mappings divide by the axis length: yearsSpan keeps years at 1 or more, and axisTicks
  // returns high above low. Page y grows downward, so amounts are taken off the bottom edge: with
  // box.y 100, h 200 and an axis from 0 to 1000, 250 units land at 100 + 200 - 50 = 250.
  double x(double atYears) const { return box.x + box.w * atYears / years; }
  double yOf(std::int64_t units) const {
    return box.y + box.h - box.h * toDouble(units - y.low) / toDouble(y.high - y.low);
  }
};

int yearTickStep(int years) { return years <= 10 ? 1 : years <= 20 ? 2 : years <= 50 ? 5 : 10; }

void drawAxes(cairo_t* cr, const Plot& p, const std::function<std::string(std::int64_t)>& label) {
  cairo_set_line_width(cr, 0.4);
  // Both ends are multiples of the step, so the last grid line falls exactly on the top of the
  // axis.
  for (std::int64_t v = p.y.low; v <= p.y.high; v += p.y.step) {
    grey(cr, kGrid);
    cairo_move_to(cr, p.box.x, p.yOf(v));
    cairo_line_to(cr, p.box.x + p.box.w, p.yOf(v));
    cairo_stroke(cr);
    text(cr, kTickFont, p.box.x - 4, p.yOf(v) + kTickFont / 3, label(v), Align::Right);
  }
  const int years = static_cast<int>(p.years);
  const int step = yearTickStep(years);
  // The last year gets a tick only when the step divides the span: 30 years step by 5 and end on
  // 30, but 13 years step by 2 and end on 12.
  for (int year = 0; year <= years; year += step) {
    grey(cr, kBlack);
    cairo_move_to(cr, p.x(year), p.box.y + p.box.h);
    cairo_line_to(cr, p.x(year), p.box.y + p.box.h + 3);
    cairo_stroke(cr);
    text(cr, kTickFont, p.x(year), p.box.y + p.box.h + 4 + kTickFont, std::to_string(year), Align::Centre);
  }
  text(cr, kTickFont, p.box.x + p.box.w, p.box.y + p.box.h + 6 + 2 * kTickFont, "YEAR OF THE LOAN", Align::Right);
  grey(cr, kBlack);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, p.box.x, p.box.y, p.box.w, p.box.h);
  cairo_stroke(cr);
  if (p.y.low < 0) {  // the zero line, where the bars start
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, p.box.x, p.yOf(0));
    cairo_line_to(cr, p.box.x + p.box.w, p.yOf(0));
    cairo_stroke(cr);
  }
}

/// A legend entry: its swatch is drawn in a 14 x 7 box whose top left corner is given.
struct LegendItem {
  std::string name;
  std::function<void(cairo_t*, double, double)> swatch;
};

void filledSwatch(cairo_t* cr, double x, double y, double level) {
  cairo_rectangle(cr, x, y, 14, 7);
  grey(cr, level);
  cairo_fill_preserve(cr);
  grey(cr, kBlack);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The dash pattern stays on the context after the stroke, so the callers clear it once a dashed
// line is drawn. A dash count of 0 means a solid line, whatever the array holds.
void lineStyle(cairo_t* cr, bool dashed) {
  grey(cr, kBlack);
  cairo_set_line_width(cr, 1.4);
  const double dash[] = {4, 2.5};
  cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
}

void lineSwatch(cairo_t* cr, double x, double y, bool dashed) {
  lineStyle(cr, dashed);
  cairo_move_to(cr, x, y + 3.5);
  cairo_line_to(cr, x + 14, y + 3.5);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

/// The panel's name at the top left and its legend at the top right, above the plot.
void heading(cairo_t* cr, const Box& plot, const std::string& name, const std::vector<LegendItem>& legend) {
  const double baseline = plot.y - 6;
  text(cr, kPanelFont, plot.x, baseline, name);
  // The panel's name has just been set in the larger panel font; without this the first legend
  // width would be measured at the wrong size.
  cairo_set_font_size(cr, kTickFont);
  double x = plot.x + plot.w;
  // Runs from the last entry to the first because only the right edge is fixed; the entries still
  // read in their given order. The 18 units are the 14 of the swatch and a gap of 4, and 10 more
  // separate neighbouring entries.
  for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
    x -= textWidth(cr, it->name);
    text(cr, kTickFont, x, baseline, it->name);
    x -= 18;
    it->swatch(cr, x, baseline - 6.5);
    x -= 10;
  }
}

// Takes the room for heading, tick labels and axis caption off the row: 21 units above and 31
// below, so a row 220 high leaves a plot 168 high. Larger fonts or offsets in heading or drawAxes
// need these margins to grow with them.
Box plotIn(const Box& row) {
  const double top = kPanelFont + 12, bottom = 3 * kTickFont + 10;
  return Box{row.x + kLeftLabels, row.y + top, row.w - kLeftLabels, row.h - top - bottom};
}

// Rounds up to whole years so that a part year still fits on the axis: 125 monthly periods give
// (125 + 11) / 12 = 11 years, 120 give 10. The minimum of 1 keeps Plot::x from dividing by zero
// when there are no periods.
double yearsSpan(const ChartSeries& s) {
  const int periods = chartPeriods(s);
  return std::max(1, (periods + s.periodsPerYear - 1) / s.periodsPerYear);
}

double yearsAt(const ChartSeries& s, int period) { return static_cast<double>(period) / s.periodsPerYear; }

void balancePanel(cairo_t* cr, const ChartSeries& s, const Box& row) {
  // Both balance lists go into the range, so the curve without the extras fits the same axis.
  // Starting from 0 and the loan amount covers empty lists and the starting point of the curves.
  std::int64_t low = 0, high = s.loanAmount;
  for (const auto* balances : {&s.balances, &s.balancesWithout}) {
    for (std::int64_t b : *balances) {
      low = std::min(low, b);
      high = std::max(high, b);
    }
  }
  const Plot p{plotIn(row), yearsSpan(s), axisTicks(low, high, 6)};
  const auto area = [](cairo_t* c, double x, double y) {
    filledSwatch(c, x, y, kArea);
    lineSwatch(c, x, y, false);
  };
  if (s.extras) {
    heading(cr, p.box, "BALANCE",
            {{"WITH THE EXTRA PAYMENTS", area},
             {"WITHOUT THEM", [](cairo_t* c, double x, double y) { lineSwatch(c, x, y, true); }}});
  } else {
    heading(cr, p.box, "BALANCE", {{"BALANCE AT THE END OF THE PERIOD", area}});
  }
  drawAxes(cr, p, moneyLabel);
  // A cairo clip can only be narrowed, so it is undone by restoring the saved state; otherwise the
  // panels drawn later would be cut off by this box.
  cairo_save(cr);
  cairo_rectangle(cr, p.box.x, p.box.y, p.box.w, p.box.h);
  cairo_clip(cr);
  // Traces the curve alone, without closing it. It is called twice because the fill uses the path
  // up, and because the closing edges along zero belong to the area but must not be stroked.
  // balances[n] is the balance at the end of period n + 1, so at 12 periods a year balances[11]
  // sits at year 1, while year 0 holds the loan amount.
  const auto path = [&] {
    cairo_move_to(cr, p.x(0), p.yOf(s.loanAmount));
    for (std::size_t n = 0; n < s.balances.size(); ++n)
      cairo_line_to(cr, p.x(yearsAt(s, static_cast<int>(n) + 1)), p.yOf(s.balances[n]));
  };
  path();
  // The area closes on the zero line and not on the bottom of the plot, so a negative balance is
  // shaded between the curve and zero.
  cairo_line_to(cr, p.x(yearsAt(s, static_cast<int>(s.balances.size()))), p.yOf(0));
  cairo_line_to(cr, p.x(0), p.yOf(0));
  cairo_close_path(cr);
  grey(cr, kArea);
  cairo_fill(cr);
  path();
  lineStyle(cr, false);
  cairo_stroke(cr);
  if (s.extras) {
    cairo_move_to(cr, p.x(0), p.yOf(s.loanAmount));
    for (std::size_t n = 0; n < s.balancesWithout.size(); ++n)
      cairo_line_to(cr, p.x(yearsAt(s, static_cast<int>(n) + 1)), p.yOf(s.balancesWithout[n]));
    lineStyle(cr, true);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_restore(cr);
}

// The two amounts may come in either order: the larger gives the top edge, the smaller the height.
// Equal amounts draw nothing, as the outline would otherwise leave a stray line in the stack.
void bar(cairo_t* cr, const Plot& p, double left, double right, std::int64_t from, std::int64_t to, double level) {
  if (from == to) return;
  cairo_rectangle(cr, p.x(left), p.yOf(std::max(from, to)), p.x(right) - p.x(left),
                  p.yOf(std::min(from, to)) - p.yOf(std::max(from, to)));
  grey(cr, level);
  cairo_fill_preserve(cr);
  grey(cr, kBlack);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void yearlyPanel(cairo_t* cr, const ChartSeries& s, const Box& row) {
  std::int64_t low = 0, high = 0;
  for (const YearSums& y : s.years) {
    low = std::min(low, y.principal);
    // Mirrors the stacking below: negative principal adds nothing to the height, since it is drawn
    // under zero. A year with principal -300 and interest 1,000 needs an axis from -300 to 1,000.
    high = std::max(high, std::max<std::int64_t>(y.principal, 0) + y.extra + y.interest + y.insurance);
  }
  const Plot p{plotIn(row), yearsSpan(s), axisTicks(low, high, 6)};
  std::vector<LegendItem> legend{{"PRINCIPAL", [](cairo_t* c, double x, double y) { filledSwatch(c, x, y, kDark); }}};
  if (s.extras)
    legend.push_back({"EXTRA PRINCIPAL", [](cairo_t* c, double x, double y) { filledSwatch(c, x, y, kMiddle); }});
  legend.push_back({"INTEREST", [](cairo_t* c, double x, double y) { filledSwatch(c, x, y, kLight); }});
  if (s.insurance)
    legend.push_back({"INSURANCE", [](cairo_t* c, double x, double y) { filledSwatch(c, x, y, kWhite); }});
  // with extras the legend names the parts: the heading leaves it the room
  const std::string name = s.extras      ? "PAYMENTS BY YEAR"
                           : s.insurance ? "PAYMENTS BY YEAR: PRINCIPAL, INTEREST AND INSURANCE"
                                         : "PAYMENTS BY YEAR: PRINCIPAL AND INTEREST";
  heading(cr, p.box, name, legend);
  drawAxes(cr, p, moneyLabel);
  for (const YearSums& y : s.years) {
    // Year n covers the axis from n - 1 to n, so year 1 is drawn from 0.15 to 0.85, which leaves a
    // gap of 0.3 between neighbouring bars.
    const double left = y.year - 0.85, right = y.year - 0.15;
    // a negative principal (the balance grew that year) hangs below zero; the rest stacks upward
    const std::int64_t base = std::max<std::int64_t>(y.principal, 0);
    const std::int64_t paid = base + y.extra;
    bar(cr, p, left, right, 0, y.principal, kDark);
    bar(cr, p, left, right, base, paid, kMiddle);
    bar(cr, p, left, right, paid, paid + y.interest, kLight);
    if (s.insurance) bar(cr, p, left, right, paid + y.interest, paid + y.interest + y.insurance, kWhite);
  }
}

/// A value in force over each period, as a step line.
void stepLine(cairo_t* cr, const Plot& p, const ChartSeries& s, const std::vector<std::pair<int, std::int64_t>>& from,
              int lastPeriod, bool dashed) {
  cairo_save(cr);
  cairo_rectangle(cr, p.box.x - 1, p.box.y - 1, p.box.w + 2, p.box.h + 2);
  cairo_clip(cr);
  for (std::size_t k = 0; k < from.size(); ++k) {
    // A value holds from the end of the period before its first one. With entries (1, 500) and
    // (13, 600), 12 periods a year and lastPeriod 24, the line runs at 500 from year 0 to 1, rises
    // there and runs at 600 to year 2. The entries must be in period order.
    const double start = yearsAt(s, from[k].first - 1);
    const double end = yearsAt(s, k + 1 < from.size() ? from[k + 1].first - 1 : lastPeriod);
    if (k == 0) cairo_move_to(cr, p.x(start), p.yOf(from[k].second));
    else cairo_line_to(cr, p.x(start), p.yOf(from[k].second));
    cairo_line_to(cr, p.x(end), p.yOf(from[k].second));
  }
  lineStyle(cr, dashed);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
}

void paymentPanel(cairo_t* cr, const ChartSeries& s, const Box& row) {
  std::int64_t low = 0;
  std::vector<std::pair<int, std::int64_t>> changes;
  for (std::size_t n = 0; n < s.payments.size(); ++n) {
    low = std::min(low, s.payments[n]);
    // Keeps only the periods where the payment differs from the one before, which is the form
    // stepLine takes.
    if (changes.empty() || changes.back().second != s.payments[n])
      changes.emplace_back(static_cast<int>(n) + 1, s.payments[n]);
  }
  const PaymentScale scale = paymentScale(s.payments);
  // The scale then stops at the highest earlier payment, the line leaves through the top of the
  // plot where stepLine clips it, and the note below gives the amount.
  const bool balloon = scale.lastAboveScale;
  const std::int64_t high = scale.top;
  // headroom above the highest payment, so that the line never runs along the frame
  const Plot p{plotIn(row), yearsSpan(s), axisTicks(low, high + (high - low) / 10, 5)};
  heading(cr, p.box, "PAYMENT",
          {{"PAYMENT OF THE PERIOD", [](cairo_t* c, double x, double y) { lineSwatch(c, x, y, false); }}});
  drawAxes(cr, p, moneyLabel);
  stepLine(cr, p, s, changes, static_cast<int>(s.payments.size()), false);
  if (balloon) {
    text(cr, kTickFont, p.box.x + p.box.w - 6, p.box.y + 4 + kTickFont,
         "LAST PAYMENT " + moneyLabel(s.payments.back()) + ", ABOVE THE SCALE", Align::Right);
  }
}

void ratePanel(cairo_t* cr, const ChartSeries& s, const Box& row) {
  std::int64_t high = 0;
  std::vector<std::pair<int, std::int64_t>> changes;
  for (const RateSegment& r : s.ratePath) {
    high = std::max(high, r.rate);
    changes.emplace_back(r.firstPeriod, r.rate);
  }
  const Plot p{plotIn(row), yearsSpan(s), axisTicks(0, high + high / 10, 5)};
  heading(cr, p.box, "RATE", {{"NOTE RATE", [](cairo_t* c, double x, double y) { lineSwatch(c, x, y, true); }}});
  drawAxes(cr, p, rateLabel);
  stepLine(cr, p, s, changes, s.ratePath.empty() ? 0 : s.ratePath.back().lastPeriod, true);
}

std::string termText(int months) { return std::to_string(months) + " MONTHS"; }

// What the extras save, under the loan's own line: two lines, so that the largest figures fit A4 too.
std::vector<std::string> extrasSavingText(const ChartSeries& s) {
  // The list sizes serve as the final period numbers, because the lists hold one balance a period
  // starting with period 1.
  return {"EXTRA PAYMENTS " + moneyLabel(s.totalExtra) + ": PAID OFF IN PERIOD " + std::to_string(s.balances.size()) +
              " INSTEAD OF " + std::to_string(s.balancesWithout.size()),
          "SAVED: " + std::to_string(s.periodsSaved) + " PERIODS AND " + moneyLabel(s.interestSaved) + " OF INTEREST"};
}

// Finds the smallest step of the 1, 2, 5 series with which `most` steps cover the span. For
// 15,000,000 cents and 6 steps, 2,000,000 reaches only 12,000,000, so the step is 5,000,000.
std::int64_t niceStep(std::int64_t span, int most) {
  std::int64_t power = 1;
  for (int digits = 0; digits < 17; ++digits, power *= 10) {
    for (std::int64_t m : {1, 2, 5}) {
      if (span <= m * power * most) return m * power;
    }
  }
  return power;
}

}  // namespace

AxisTicks axisTicks(std::int64_t low, std::int64_t high, int most) {
  low = std::min<std::int64_t>(low, 0);
  high = std::max<std::int64_t>(high, 0);
  // The step is chosen from the span alone, and rounding both ends outward can add one more: -10
  // to 590 with 6 steps gives a step of 100 and ticks from -100 to 600, which is 7 steps.
  const std::int64_t step = niceStep(std::max<std::int64_t>(high - low, 1), std::max(most, 1));
  // floor and ceiling to the step, so that zero falls on a tick
  const std::int64_t first = low < 0 ? -((-low + step - 1) / step) * step : 0;
  // With nothing above zero the axis still goes one step up, so its length is never zero.
  const std::int64_t last = high > 0 ? ((high + step - 1) / step) * step : step;
  return AxisTicks{first, std::max(last, first + step), step};
}

// Payments of 1000, 1000 and 2500 give a top of 1000 with the last above the scale; with a last
// payment of exactly 2000 the top is 2000. A single payment is its own top, and an empty list
// gives 0.
PaymentScale paymentScale(const std::vector<std::int64_t>& payments) {
  std::int64_t beforeLast = 0;
  for (std::size_t n = 0; n + 1 < payments.size(); ++n) beforeLast = std::max(beforeLast, payments[n]);
  if (payments.size() > 1 && payments.back() > 2 * beforeLast) return PaymentScale{beforeLast, true};
  return PaymentScale{std::max(beforeLast, payments.empty() ? 0 : payments.back()), false};
}

std::string moneyLabel(std::int64_t cents) {
  const std::string shown = editMask("ZZ,ZZZ,ZZZ,ZZ9.99", std::llabs(cents));
  return (cents < 0 ? "-$" : "$") + shown.substr(shown.find_first_not_of(' '));
}

std::string rateLabel(std::int64_t thousandths) {
  const std::string shown = editMask("ZZ9.999", thousandths);
  return shown.substr(shown.find_first_not_of(' ')) + "%";
}

void drawChartPage(cairo_t* cr, const ChartSeries& s, PaperSize size, cairo_font_face_t* face) {
  cairo_set_font_face(cr, face);
  // The whole page is painted first because a new RGB24 image starts out black.
  grey(cr, kWhite);
  cairo_paint(cr);

  double y = kMargin + kTitleFont;
  // An empty title falls back to the loan type's name, so title.front() below has an element.
  const std::vector<std::string> title = s.title.empty() ? std::vector<std::string>{s.loanTypeName} : s.title;
  text(cr, kTitleFont, kMargin, y, title.front());
  for (std::size_t k = 1; k < title.size(); ++k) {
    y += kSubtitleFont + 4;
    text(cr, kSubtitleFont, kMargin, y, title[k]);
  }
  y += kSubtitleFont + 6;
  text(cr, kTickFont + 1, kMargin, y,
       s.loanTypeName + "   " + moneyLabel(s.loanAmount) + " AT " + rateLabel(s.rate) + " FOR " +
           termText(s.termMonths) + "   PAYMENT " + moneyLabel(s.payment) +
           (s.firstPayment != s.payment && !s.balances.empty() ? ", FIRST PAYMENT " + moneyLabel(s.firstPayment)
                                                               : std::string()));
  if (s.extras) {
    for (const std::string& line : extrasSavingText(s)) {
      y += kTickFont + 4;
      text(cr, kTickFont + 1, kMargin, y, line);
    }
  }
  y += 10;

  const bool third = !s.payments.empty();
  const int rows = third ? 3 : 2;
  const double width = size.width - 2 * kMargin;
  // Header lines shorten the panels rather than push them off the page: with a height of 792 and y
  // at 92, three rows get (792 - 40 - 92) / 3 = 220 each.
  const double rowHeight = (size.height - kMargin - y) / rows;
  balancePanel(cr, s, Box{kMargin, y, width, rowHeight});
  yearlyPanel(cr, s, Box{kMargin, y + rowHeight, width, rowHeight});
  if (!third) return;
  const Box last{kMargin, y + 2 * rowHeight, width, rowHeight};
  if (s.ratePath.empty()) {
    paymentPanel(cr, s, last);
  } else {
    const double gap = 16;
    paymentPanel(cr, s, Box{last.x, last.y, (last.w - gap) / 2, last.h});
    ratePanel(cr, s, Box{last.x + (last.w + gap) / 2, last.y, (last.w - gap) / 2, last.h});
  }
}

std::optional<std::string> chartImage(const ChartSeries& series, Paper paper, ChartFormat format) {
  const FontFace face = reportFontFace();
  if (!face) return std::nullopt;
  const PaperSize size = sizeOf(paper);
  // Declared before the surface so that it is destroyed after it: the surface holds this address
  // and may still write to it when it is released on an early return.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      format == ChartFormat::Svg
          ? cairo_svg_surface_create_for_stream(appendTo, &bytes, size.width, size.height)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.width * kPngScale),
                                       static_cast<int>(size.height * kPngScale)));
  {
    std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
    // The page is drawn in the same units for both formats; only this scale spreads it over the
    // larger pixel grid.
    if (format == ChartFormat::Png) cairo_scale(cr.get(), kPngScale, kPngScale);
    drawChartPage(cr.get(), series, size, face.get());
    // An error stays on a cairo context once it has occurred, so one check after the drawing
    // covers the calls before it.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  if (format == ChartFormat::Png) {
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), appendTo, &bytes) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  // The SVG stream is complete only once the surface is finished, so this must come before the
  // bytes are returned. The context is already gone by then, and the status afterwards also shows
  // failures while writing.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return bytes;
}

}  // namespace kv::documents
