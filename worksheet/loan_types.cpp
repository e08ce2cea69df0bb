/*
 * Turns the ticked boxes into a loan type in three forms: an accepted-or-not answer, the request's
 * codes and a printable name. The two resolving functions assign in sequence and let later matches
 * replace earlier ones, so statement order is part of the rule. They do not check the selection,
 * so isAcceptedCombination has to have allowed it.
 */
#include "loan_types.hpp"

#include <array>

namespace kv::worksheet {

namespace {

using engine::LoanType;

constexpr std::array<std::string_view, 20> kNames{
    "Fixed Rate",
    "Adjustable rate",
    "Bi-weekly loan",
    "Consumer Buydown",
    "EQUAL Loan",
    "Interest only",
    "Step Rate  (Split Rate)",
    "GEM Loan",
    "GPM Loan   (Plan 1)",
    "GPM Loan   (Plan 2)",
    "GPM Loan   (Plan 3)",
    "GPM Loan   (Plan 4)",
    "GPM Loan   (Plan 5)",
    "Bi-weekly adjustable rate",
    "Interest only, then step rate",
    "GPARM Loan  (Plan 1)",
    "GPARM Loan  (Plan 2)",
    "GPARM Loan  (Plan 3)",
    "GPARM Loan  (Plan 4)",
    "GPARM Loan  (Plan 5)",
};

int tickedCount(const Worksheet& sheet) {
  int n = 0;
  for (int k = 1; k <= box::kCount; ++k) n += sheet.ticked(k) ? 1 : 0;
  return n;
}

bool anyPlan(const Worksheet& sheet) {
  for (int n = 1; n <= 5; ++n)
    if (sheet.ticked(box::gpm(n))) return true;
  return false;
}

}  // namespace

bool isAcceptedCombination(const Worksheet& sheet) {
  const int count = tickedCount(sheet);
  if (count <= 1) return true;
  if (count > 2) return false;
  // From here exactly two boxes are ticked, so finding both halves of a pair proves that nothing
  // else is.
  const bool adjustable = sheet.ticked(box::kAdjustable);
  if (adjustable && sheet.ticked(box::kBiweekly)) return true;
  if (sheet.ticked(box::kInterestOnly) && sheet.ticked(box::kStepRate)) return true;
  return adjustable && anyPlan(sheet);
}

LoanTypeFields loanTypeFields(const Worksheet& sheet) {
  LoanTypeFields f;
  if (sheet.ticked(box::kBiweekly)) f.loanType = codeOf(LoanType::Biweekly);
  if (sheet.ticked(box::kBuydown)) f.loanType = codeOf(LoanType::Buydown);
  if (sheet.ticked(box::kEqual)) f.loanType = codeOf(LoanType::Equal);
  if (sheet.ticked(box::kInterestOnly)) f.loanType = codeOf(LoanType::InterestOnly);
  if (sheet.ticked(box::kStepRate)) f.loanType = codeOf(LoanType::Step);
  if (sheet.ticked(box::kGem)) f.loanType = codeOf(LoanType::GrowingEquity);
  for (int n = 1; n <= 5; ++n)
    if (sheet.ticked(box::gpm(n))) f.loanType = static_cast<char>('0' + n);
  // Has to follow the single-box lines, which have already set the step code for this pair.
  if (sheet.ticked(box::kInterestOnly) && sheet.ticked(box::kStepRate)) f.loanType = codeOf(LoanType::InterestThenStep);
  // The adjustable box does not change loanType: with bi-weekly the code stays Biweekly and this
  // flag alone marks the difference.
  f.adjustableFlag = sheet.ticked(box::kAdjustable) ? 'X' : ' ';
  return f;
}

std::string loanTypeName(const Worksheet& sheet) {
  // Counts from 1, hence the name - 1 at the lookup; with no box ticked it stays 1, the fixed
  // rate.
  std::size_t name = 1;
  const bool adjustable = sheet.ticked(box::kAdjustable);
  if (adjustable) name = 2;
  if (sheet.ticked(box::kBiweekly)) name = 3;
  if (sheet.ticked(box::kBuydown)) name = 4;
  if (sheet.ticked(box::kEqual)) name = 5;
  if (sheet.ticked(box::kInterestOnly)) name = 6;
  if (sheet.ticked(box::kStepRate)) name = 7;
  if (sheet.ticked(box::kGem)) name = 8;
  for (int n = 1; n <= 5; ++n)
    if (sheet.ticked(box::gpm(n))) name = static_cast<std::size_t>(8 + n);
  if (adjustable && sheet.ticked(box::kBiweekly)) name = 14;
  if (sheet.ticked(box::kInterestOnly) && sheet.ticked(box::kStepRate)) name = 15;
  // Has to follow the plain plan loop, whose number it replaces: adjustable with plan 3 is first
  // 11, then 18, the GPARM name of plan 3.
  for (int n = 1; n <= 5; ++n)
    if (adjustable && sheet.ticked(box::gpm(n))) name = static_cast<std::size_t>(15 + n);
  std::string text(kNames[name - 1]);
  // The longest name has exactly 29 characters, so none is cut.
  text.resize(29, ' ');
  return text + ' ';
}

}  // namespace kv::worksheet
