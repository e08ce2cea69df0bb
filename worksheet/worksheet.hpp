#pragma once
/// The loan worksheet: everything the program keeps for the loan being worked on, for the whole run.

#include "comparison_slots.hpp"
#include "extra_outcome.hpp"
#include "viewer_state.hpp"
#include "screens/kva001.hpp"
#include "screens/kva001a.hpp"
#include "screens/kva001b.hpp"
#include "screens/kva001d.hpp"
#include "screens/kva001j.hpp"
#include "screens/kva001l.hpp"
#include "screens/kva001o.hpp"
#include "screens/kva001p.hpp"
#include "screens/kva001r.hpp"
#include "screens/kva001x.hpp"
#include "screens/kva001w.hpp"

#include "loan/calculation_types.hpp"
#include "loan/loan_estimate.hpp"
#include "request_layout.hpp"
#include "screen/screen_control.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kv::worksheet {

/// The program's version: decimal 3.2, shown on KVA001 and KVA001M and written into loan files.
inline constexpr std::int64_t kVersionHundredths = 100;

/// The most periods a schedule holds: one request row each.
inline constexpr int kMaxPeriods = static_cast<int>(engine::request::schedule.count);

/// Which help page F1 or an error report shows.
struct HelpContext {
  char screenCode = '1';  ///< "1", "A", "B", "C", "D", "J", "L", "N", "O", "P", "R" or "X"
  int page = 0;           ///< the general page, for screen code "X"
};

/// The entered data lives in the screens' own control records, in their stored forms: KVA001's fields
/// are the entry data, KVA001A/B/J's fields the three term sets, KVA001D's the dates and charge.
struct Worksheet {
  Worksheet()
      : entry(screens::kKva001), variableTerms(screens::kKva001a), adjustableTerms(screens::kKva001b),
        equalTerms(screens::kKva001j), dates(screens::kKva001d), extraPayments(screens::kKva001p),
        printWindow(screens::kKva001w), comparisonScreen(screens::kKva001l), refinanceScreen(screens::kKva001r),
        cappedRates(screens::kKva001x), propertyAndEscrow(screens::kKva001o) {}

  screen::ScreenControl entry;
  screen::ScreenControl variableTerms;
  screen::ScreenControl adjustableTerms;
  screen::ScreenControl equalTerms;
  /// KVA001D: the loan date, the first payment date and the prepaid finance charge.
  screen::ScreenControl dates;
  screen::ScreenControl extraPayments;  ///< KVA001P's rows
  /// KVA001W, F4's window: what was chosen last stays for the next F4 of the run, whatever loan it prints.
  screen::ScreenControl printWindow;
  /// KVA001L, F9's comparison: the file names typed in its slots; with `comparison`, kept for the whole run.
  screen::ScreenControl comparisonScreen;
  ComparisonSlots comparison;
  /// KVA001R beside it: the payments made on the first loan and the solve's question.
  screen::ScreenControl refinanceScreen;
  /// KVA001X: the caps and index path of an adjustable loan written on them.
  screen::ScreenControl cappedRates;
  /// KVA001O: the property's value, the insurance's end on request, the yearly escrow and dues.
  screen::ScreenControl propertyAndEscrow;

  // terms-shown flags: "X" once the screen was shown since the last initialisation
  char variableTermsShown = ' ';
  char adjustableTermsShown = ' ';
  char equalTermsShown = ' ';
  char datesShown = ' ';
  char propertyShown = ' ';

  HelpContext help;
  char piMark = ' ';  ///< the P&I confirmation mark of KVA001E

  std::array<unsigned char, engine::request::kSize> request{};
  /// Beside the request: the extras the last computation paid and the loan without them.
  ExtraOutcome extraOutcome;
  ViewerState viewer;
  /// The last computation's lines of the rate path, the insurance's end and the escrow, and its Loan Estimate
  /// figures: F7 in the viewer, and the PDF's summary and Loan Estimate pages.
  std::vector<std::string> todaysSummary;
  std::optional<loan::LoanEstimate> estimate;
  /// The lines F7 shows: the summary's, then the figures' (at most 78 characters each).
  std::vector<std::string> estimateLines() const {
    std::vector<std::string> lines = todaysSummary;
    if (!lines.empty()) lines.emplace_back();
    if (estimate) {
      for (std::string& line : loan::loanEstimateLines(*estimate)) lines.push_back(std::move(line));
    }
    return lines;
  }
  /// The engine's console line of the last computation, until a screen has shown it.
  std::string engineConsole;
  /// The loan file record of the loan as it was last saved, retrieved or cleared; empty before the
  /// first initialisation.
  std::string savedLoan;

  /// Box k (1..12, in the fixed box order) holds "X".
  bool ticked(int k) const { return entry.field(screens::kva001::boxField(k)) == "X"; }
};

/// The boxes in their fixed order, 1 to 12: the loan's calculation types.
namespace box = loan::box;

}  // namespace kv::worksheet
