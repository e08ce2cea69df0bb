/*
 * Translates the ticked boxes into the engine's type code, an adjustable flag and a padded display
 * name. `isAcceptedCombination` has to pass first: the two translations test the boxes one after
 * another with later matches overwriting earlier ones, so a refused pair would still yield some
 * code and name. The accepted pairs are therefore handled after the single types.
 */
#include "loan/calculation_types.hpp"

#include <array>

namespace kv::loan {

namespace {

using engine::LoanType;

// This order is not the box order: `loanTypeName` picks a row by its own number, less one, so
// moving a row means changing the numbers there.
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

}  // namespace

bool CalculationTypes::any() const { return count() > 0; }

int CalculationTypes::count() const {
  int n = 0;
  for (int k = 1; k <= box::kCount; ++k) n += ticked(k) ? 1 : 0;
  return n;
}

bool CalculationTypes::anyPlan() const {
  for (int n = 1; n <= 5; ++n)
    if (ticked(box::gpm(n))) return true;
  return false;
}

// No tick at all is accepted, and becomes a fixed rate loan. Past the count tests exactly two
// boxes are ticked, so finding both halves of a pair proves nothing else is selected.
bool isAcceptedCombination(const CalculationTypes& types) {
  const int count = types.count();
  if (count <= 1) return true;
  if (count > 2) return false;
  const bool adjustable = types.ticked(box::kAdjustable);
  if (adjustable && types.ticked(box::kBiweekly)) return true;
  if (types.ticked(box::kInterestOnly) && types.ticked(box::kStepRate)) return true;
  return adjustable && types.anyPlan();
}

LoanTypeFields loanTypeFields(const CalculationTypes& types) {
  LoanTypeFields f;
  if (types.ticked(box::kBiweekly)) f.loanType = codeOf(LoanType::Biweekly);
  if (types.ticked(box::kBuydown)) f.loanType = codeOf(LoanType::Buydown);
  if (types.ticked(box::kEqual)) f.loanType = codeOf(LoanType::Equal);
  if (types.ticked(box::kInterestOnly)) f.loanType = codeOf(LoanType::InterestOnly);
  if (types.ticked(box::kStepRate)) f.loanType = codeOf(LoanType::Step);
  if (types.ticked(box::kGem)) f.loanType = codeOf(LoanType::GrowingEquity);
  // A plan is sent as its digit, so plan 3 becomes '3'; adding the adjustable type leaves that
  // digit alone and only sets the flag.
  for (int n = 1; n <= 5; ++n)
    if (types.ticked(box::gpm(n))) f.loanType = static_cast<char>('0' + n);
  // Has to follow the single tests, which have already set the step rate code for this pair.
  if (types.ticked(box::kInterestOnly) && types.ticked(box::kStepRate)) f.loanType = codeOf(LoanType::InterestThenStep);
  f.adjustableFlag = types.ticked(box::kAdjustable) ? 'X' : ' ';
  return f;
}

std::string loanTypeName(const CalculationTypes& types) {
  std::size_t name = 1;
  const bool adjustable = types.ticked(box::kAdjustable);
  if (adjustable) name = 2;
  if (types.ticked(box::kBiweekly)) name = 3;
  if (types.ticked(box::kBuydown)) name = 4;
  if (types.ticked(box::kEqual)) name = 5;
  if (types.ticked(box::kInterestOnly)) name = 6;
  if (types.ticked(box::kStepRate)) name = 7;
  if (types.ticked(box::kGem)) name = 8;
  for (int n = 1; n <= 5; ++n)
    if (types.ticked(box::gpm(n))) name = static_cast<std::size_t>(8 + n);
  if (adjustable && types.ticked(box::kBiweekly)) name = 14;
  if (types.ticked(box::kInterestOnly) && types.ticked(box::kStepRate)) name = 15;
  // Adjustable with plan 2 goes from 2 to 10 and ends at 17, the row "GPARM Loan  (Plan 2)".
  for (int n = 1; n <= 5; ++n)
    if (adjustable && types.ticked(box::gpm(n))) name = static_cast<std::size_t>(15 + n);
  std::string text(kNames[name - 1]);
  // The longest name, "Interest only, then step rate", fills the 29 characters exactly; a longer
  // one would be cut here.
  text.resize(29, ' ');
  return text + ' ';
}

bool usesVariableTerms(const CalculationTypes& types) {
  return types.ticked(box::kBuydown) || types.ticked(box::kStepRate);
}

bool usesFactorFile(const CalculationTypes& types) {
  for (int plan = 1; plan <= 5; ++plan)
    if (types.ticked(box::gpm(plan))) return true;
  return false;
}

}  // namespace kv::loan
