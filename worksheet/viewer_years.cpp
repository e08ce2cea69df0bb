/*
 * Pages through a loan's yearly figures. The summary is computed once from the worksheet; each
 * pass of the loop then refills the page from the index of its first year, shows it, and lets the
 * key pressed move that index or return.
 */
#include "viewer_years.hpp"

#include "help.hpp"
#include "loan_terms.hpp"
#include "screens/kva001y.hpp"

#include "loan/loan_outcome.hpp"
#include "loan/yearly.hpp"

namespace kv::worksheet {

namespace {

namespace key = screen::key;
namespace y = screens::kva001y;

// Text already at or over the width comes back whole, not cut.
std::string right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void fillPage(screen::ScreenControl& c, const loan::YearlySummary& summary, std::size_t first) {
  for (int j = 1; j <= y::kLines; ++j) {
    const std::size_t at = first + static_cast<std::size_t>(j - 1);
    const bool shown = at < summary.years.size();
    // Null past the last year, so each read of f below is guarded by shown; such rows get empty
    // strings, clearing what a fuller page left there.
    const loan::YearFigures* f = shown ? &summary.years[at] : nullptr;
    const auto money = [&](std::int64_t cents, std::size_t width) {
      return shown ? right(loan::moneyText(cents), width) : std::string();
    };
    c.setField(y::yearField(j), shown ? right(std::to_string(f->year), 4) : std::string());
    c.setField(y::principalField(j), money(shown ? f->principal : 0, 13));
    c.setField(y::interestField(j), money(shown ? f->interest : 0, 13));
    c.setField(y::insuranceField(j), money(shown ? f->insurance : 0, 11));
    c.setField(y::extraField(j), money(shown ? f->extra : 0, 13));
    c.setField(y::paymentsField(j), money(shown ? f->payments : 0, 14));
    c.setField(y::balanceField(j), money(shown ? f->balance : 0, 12));
  }
}

}  // namespace

void showYearlyPages(Program& program, int helpPage) {
  const Worksheet& sheet = program.sheet;
  const loan::YearlySummary summary =
      loan::yearlySummaryOf(loan::loanOutcomeOf(ConstBytes(sheet.request), loanTermsOf(sheet), sheet.extraOutcome));
  screen::ScreenControl page(screens::kKva001y);
  std::size_t first = 0;
  // Start of the last page, a multiple of kLines: with 20 lines, 45 years give 44 / 20 * 20 = 40,
  // and 40 years give 20, not an empty page. Without the empty check, size() - 1 would wrap.
  const std::size_t lastFirst =
      summary.years.empty() ? 0 : (summary.years.size() - 1) / y::kLines * static_cast<std::size_t>(y::kLines);
  for (;;) {
    fillPage(page, summary, first);
    switch (program.screens.show(screens::kKva001y, page)) {
      case key::kF9:
      case key::kEnd:
        return;
      case key::kPageDown:
        if (first < lastFirst) first += y::kLines;
        break;
      case key::kPageUp:
        // first moves in whole pages, so when above zero it is at least kLines and the unsigned
        // subtraction cannot wrap.
        if (first > 0) first -= y::kLines;
        break;
      case key::kHome:
        first = 0;
        break;
      case key::kCtrlEnd:
        first = lastFirst;
        break;
      case key::kF1:
        showHelpPage(program, 'X', helpPage);
        break;
      default:
        page.messageCode = screen::message::kUnsupportedKey;
    }
  }
}

}  // namespace kv::worksheet
