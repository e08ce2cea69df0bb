/*
 * Passes the worksheet's amount, term and extras to the loan model, to get the limits for checking
 * extra payments and the summary of what they save.
 */
#include "extra_outcome.hpp"

#include "worksheet.hpp"

namespace kv::worksheet {

ExtraLimits extraLimitsOf(const Worksheet& sheet) {
  return ExtraLimits{sheet.entry.units(screens::kva001::kAmount),
                     extraPaymentPeriods(sheet.entry.units(screens::kva001::kTerm), sheet.ticked(box::kBiweekly))};
}

ExtraSummary extraSummaryOf(const Worksheet& sheet) {
  return loan::extraSummaryOf(ConstBytes(sheet.request), sheet.entry.units(screens::kva001::kAmount),
                              sheet.extraOutcome);
}

std::vector<std::string> withExtraSummary(std::vector<std::string> lines, const Worksheet& sheet) {
  // Without extras the lines go back unchanged, with no trailing blank line.
  if (!sheet.extraOutcome.any()) return lines;
  lines.emplace_back();
  for (std::string& line : loan::extraDisclosureLines(extraSummaryOf(sheet))) lines.push_back(std::move(line));
  return lines;
}

}  // namespace kv::worksheet
