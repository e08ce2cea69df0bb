#include "viewer_chart.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet {

namespace {

using screen::Colour;
using screen::Glyphs;

// Rows of the page, counted from 1, and its columns: amounts right-aligned before the axis, the plot after it.
constexpr int kTitleRow = 1, kBalanceHeading = 2, kBalanceTop = 3, kBalanceRows = 9, kBalanceAxis = 12;
constexpr int kBarsHeading = 13, kBarsTop = 14, kBarsRows = 8, kBarsAxis = 22, kYearRow = 23;
constexpr int kAxisCol = 11, kPlotLeft = 12, kPlotCols = 68;
static_assert(kBalanceTop + kBalanceRows == kBalanceAxis && kBarsTop + kBarsRows == kBarsAxis);
static_assert(kYearRow == kChartRows && kPlotLeft + kPlotCols - 1 < 80);

struct GlyphSet {
  char32_t vertical, corner, across, tick, labelled;
  char32_t balance, without, principal, extra, interest;
  bool braille;
};

constexpr GlyphSet kUnicode{U'│', U'└', U'─', U'┴', U'┤', U'⣿', U'·', U'█', U'▓', U'░', true};
constexpr GlyphSet kPlain{'|', '+', '-', '+', '+', '*', '.', '#', '=', ':', false};

class Canvas {
 public:
  Canvas() {
    for (ChartRow& row : cells_) row.fill(screen::Cell{U' ', Colour::Text});
  }
  void put(int row, int col, char32_t ch, Colour colour) {
    if (row >= 1 && row <= kChartRows && col >= 1 && col <= 80) cells_[idx(row)][idx(col)] = {ch, colour};
  }
  void text(int row, int col, const std::u32string& s, Colour colour) {
    for (std::size_t i = 0; i < s.size(); ++i) put(row, col + static_cast<int>(i), s[i], colour);
  }
  char32_t at(int row, int col) const { return cells_[idx(row)][idx(col)].ch; }
  const ChartPicture& picture() const { return cells_; }

 private:
  static std::size_t idx(int n) { return static_cast<std::size_t>(n - 1); }
  ChartPicture cells_;
};

std::u32string wide(std::string_view s) { return {s.begin(), s.end()}; }

// Whole units with thousands separators: the axis needs the size, not the cents.
std::u32string units(std::int64_t cents) {
  const std::string digits = std::to_string(std::max<std::int64_t>(cents, 0) / 100);
  std::u32string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += U',';
    out += static_cast<char32_t>(digits[i]);
  }
  return out;
}

void label(Canvas& c, int row, std::int64_t cents, const GlyphSet& g) {
  const std::u32string s = units(cents);
  c.text(row, kAxisCol - 1 - static_cast<int>(s.size()), s, Colour::Text);
  c.put(row, kAxisCol, g.labelled, Colour::Text);
}

// The years axis under a plot: the corner, the line, a tick at the end of every `step`th year.
void axis(Canvas& c, int row, int years, int perYear, int step, const GlyphSet& g) {
  c.put(row, kAxisCol, g.corner, Colour::Text);
  for (int col = 0; col < years * perYear; ++col) c.put(row, kPlotLeft + col, g.across, Colour::Text);
  for (int year = step; year <= years; year += step) c.put(row, kPlotLeft + year * perYear - 1, g.tick, Colour::Text);
}

// A value's height in `steps` steps above zero on a scale whose top is `top`, rounded to the nearest step.
int height(std::int64_t value, std::int64_t top, int steps) {
  if (top <= 0 || value <= 0) return 0;
  // amounts are below 10^12 cents, so the products stay far inside 64 bits
  const std::int64_t h = (value * steps * 2 + top) / (2 * top);
  return static_cast<int>(std::min<std::int64_t>(h, steps));
}

// The balance after the period that ends a plot column's share of the span, 0 past the series' end; nothing
// once the loan is paid off, so the line stops on the axis at its final period.
struct Curve {
  const std::vector<std::int64_t>& balances;
  std::int64_t start;  // the balance before the first period
  int span;            // periods across the whole plot

  std::optional<std::int64_t> at(int x, int columns) const {
    const int period = static_cast<int>((static_cast<std::int64_t>(x) + 1) * span / columns);
    if (period <= 0) return start;
    if (period > static_cast<int>(balances.size())) {
      // the column that holds the final period still shows it reaching zero
      const int before = static_cast<int>(static_cast<std::int64_t>(x) * span / columns);
      return before < static_cast<int>(balances.size()) ? std::optional<std::int64_t>(0) : std::nullopt;
    }
    return std::max<std::int64_t>(balances[static_cast<std::size_t>(period - 1)], 0);
  }
};

// One glyph a plot cell, its height rounded to the cell; the steps between two columns filled so the line holds.
void cellCurve(Canvas& c, const Curve& curve, std::int64_t top, int columns, char32_t glyph, Colour colour) {
  std::optional<int> last;
  for (int x = 0; x < columns; ++x) {
    const std::optional<std::int64_t> value = curve.at(x, columns);
    if (!value) break;
    const int h = height(*value, top, kBalanceRows - 1);
    const int from = last ? std::min(h, *last + 1) : h, to = last ? std::max(h, *last - 1) : h;
    for (int k = from; k <= to; ++k) c.put(kBalanceTop + kBalanceRows - 1 - k, kPlotLeft + x, glyph, colour);
    last = h;
  }
}

// Braille: two dot columns and four dot rows a cell, the dots of a cell gathered into one character.
void brailleCurve(Canvas& c, const Curve& curve, std::int64_t top, int cells, Colour colour) {
  constexpr int kDotRows = 4 * kBalanceRows;
  constexpr unsigned kBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  std::vector<std::array<unsigned, kBalanceRows>> dots(static_cast<std::size_t>(cells));
  const int columns = 2 * cells;
  std::optional<int> last;
  for (int x = 0; x < columns; ++x) {
    const std::optional<std::int64_t> value = curve.at(x, columns);
    if (!value) break;
    const int h = height(*value, top, kDotRows - 1);
    const int from = last ? std::min(h, *last + 1) : h, to = last ? std::max(h, *last - 1) : h;
    for (int k = from; k <= to; ++k) {
      const int down = kDotRows - 1 - k;
      dots[static_cast<std::size_t>(x / 2)][static_cast<std::size_t>(down / 4)] |= kBit[x % 2][down % 4];
    }
    last = h;
  }
  for (int cell = 0; cell < cells; ++cell) {
    for (int row = 0; row < kBalanceRows; ++row) {
      const unsigned bits = dots[static_cast<std::size_t>(cell)][static_cast<std::size_t>(row)];
      if (bits != 0) c.put(kBalanceTop + row, kPlotLeft + cell, static_cast<char32_t>(0x2800 + bits), colour);
    }
  }
}

struct LegendEntry {
  char32_t glyph;
  Colour colour;
  std::u32string_view name;
};

// Each glyph and its name, the entries three blanks apart, ending in column 79.
void legend(Canvas& c, int row, std::initializer_list<LegendEntry> entries) {
  int length = 0;
  for (const LegendEntry& e : entries) length += (length == 0 ? 0 : 3) + 2 + static_cast<int>(e.name.size());
  int col = 80 - length;
  for (const LegendEntry& e : entries) {
    c.put(row, col, e.glyph, e.colour);
    c.text(row, col + 2, std::u32string(e.name), Colour::Text);
    col += 2 + static_cast<int>(e.name.size()) + 3;
  }
}

std::u32string cut(std::u32string s, std::size_t most) {
  if (s.size() > most) s.resize(most);
  return s;
}

}  // namespace

ChartPicture chartPicture(const ChartSeries& series, Glyphs glyphs) {
  const GlyphSet& g = glyphs == Glyphs::Unicode ? kUnicode : kPlain;
  Canvas c;
  const int perYearPeriods = std::max(series.periodsPerYear, 1);
  const int periods = std::max(chartPeriods(series), 1);
  const int years = (periods + perYearPeriods - 1) / perYearPeriods;
  const int perYear = std::max(1, kPlotCols / years);  // columns a year
  const int cells = std::min(years * perYear, kPlotCols);
  const int span = years * perYearPeriods;
  int step = 1;
  for (int s : {1, 2, 5, 10, 20}) {
    step = s;
    if (s * perYear >= 4) break;
  }

  // the title: the first description line, the loan type at the right
  const std::u32string type = wide(series.loanTypeName);
  const std::u32string title = series.title.empty() ? std::u32string() : wide(series.title.front());
  c.text(kTitleRow, 2, cut(title, 78 - type.size() - 2), Colour::Heading);
  c.text(kTitleRow, 80 - static_cast<int>(type.size()), type, Colour::Heading);

  // the balance, and beside it the balance the loan would have without its extras
  c.text(kBalanceHeading, 2, U"BALANCE", Colour::Heading);
  if (series.extras) {
    legend(c, kBalanceHeading, {{g.balance, Colour::Field, U"WITH THE EXTRAS"}, {g.without, Colour::Area, U"WITHOUT"}});
  }
  std::int64_t top = series.loanAmount;
  for (std::int64_t b : series.balances) top = std::max(top, b);
  for (std::int64_t b : series.balancesWithout) top = std::max(top, b);
  for (int row = kBalanceTop; row < kBalanceAxis; ++row) c.put(row, kAxisCol, g.vertical, Colour::Text);
  label(c, kBalanceTop, top, g);
  label(c, kBalanceTop + kBalanceRows / 2, top / 2, g);
  c.text(kBalanceAxis, kAxisCol - 2, U"0", Colour::Text);
  axis(c, kBalanceAxis, years, perYear, step, g);
  if (top > 0) {
    if (series.extras)
      cellCurve(c, Curve{series.balancesWithout, series.loanAmount, span}, top, cells, g.without, Colour::Area);
    if (g.braille) brailleCurve(c, Curve{series.balances, series.loanAmount, span}, top, cells, Colour::Field);
    else cellCurve(c, Curve{series.balances, series.loanAmount, span}, top, cells, g.balance, Colour::Field);
  }

  // each year's principal, extra principal and interest, stacked
  c.text(kBarsHeading, 2, U"EACH YEAR", Colour::Heading);
  if (series.extras) {
    legend(c, kBarsHeading,
           {{g.principal, Colour::Field, U"PRINCIPAL"},
            {g.extra, Colour::Area, U"EXTRA PRINCIPAL"},
            {g.interest, Colour::Text, U"INTEREST"}});
  } else {
    legend(c, kBarsHeading, {{g.principal, Colour::Field, U"PRINCIPAL"}, {g.interest, Colour::Text, U"INTEREST"}});
  }
  std::int64_t most = 0;
  for (const YearSums& y : series.years)
    most = std::max(most, std::max<std::int64_t>(y.principal, 0) + y.extra + y.interest);
  for (int row = kBarsTop; row < kBarsAxis; ++row) c.put(row, kAxisCol, g.vertical, Colour::Text);
  label(c, kBarsTop, most, g);
  label(c, kBarsTop + kBarsRows / 2, most / 2, g);
  c.text(kBarsAxis, kAxisCol - 2, U"0", Colour::Text);
  axis(c, kBarsAxis, years, perYear, step, g);
  const int width = perYear >= 3 ? perYear - 1 : perYear;
  for (const YearSums& y : series.years) {
    if (y.year < 1 || y.year > years) continue;
    const std::int64_t principal = std::max<std::int64_t>(y.principal, 0);
    const int hp = height(principal, most, kBarsRows), hx = height(principal + y.extra, most, kBarsRows);
    const int ht = height(principal + y.extra + y.interest, most, kBarsRows);
    for (int k = 0; k < ht; ++k) {
      const bool isPrincipal = k < hp, isExtra = !isPrincipal && k < hx;
      const char32_t glyph = isPrincipal ? g.principal : isExtra ? g.extra : g.interest;
      const Colour colour = isPrincipal ? Colour::Field : isExtra ? Colour::Area : Colour::Text;
      for (int col = 0; col < width; ++col) {
        c.put(kBarsAxis - 1 - k, kPlotLeft + (y.year - 1) * perYear + col, glyph, colour);
      }
    }
  }

  // the years, each number ending under its tick
  c.text(kYearRow, 2, U"YEAR", Colour::Text);
  for (int year = step; year <= years; year += step) {
    const std::u32string n = wide(std::to_string(year));
    c.text(kYearRow, kPlotLeft + year * perYear - static_cast<int>(n.size()), n, Colour::Text);
  }
  return c.picture();
}

}  // namespace kv::worksheet
