#pragma once
/// The loan types of the record's `loanType` field and what each one asks of the engine.

namespace kv::engine {

/// `loanType` as sent; any other character is carried as it is and computes as a fixed-rate loan.
enum class LoanType : char {
  Fixed = ' ',
  Biweekly = 'B',
  Buydown = 'C',
  Equal = 'E',
  GrowingEquity = 'G',
  InterestOnly = 'I',
  InterestThenStep = 'J',
  Step = 'S',
  AddOn = 'R',
  Plan1 = '1',
  Plan2 = '2',
  Plan3 = '3',
  Plan4 = '4',
  Plan5 = '5',
};

constexpr LoanType loanTypeOf(char c) { return static_cast<LoanType>(c); }
constexpr char codeOf(LoanType t) { return static_cast<char>(t); }

/// Step rate, consumer buydown and interest-only-then-step: the step rows drive the schedule.
constexpr bool usesStepRows(LoanType t) {
  return t == LoanType::Step || t == LoanType::Buydown || t == LoanType::InterestThenStep;
}

/// The payment is the period's interest alone.
constexpr bool paysInterestOnly(LoanType t) { return t == LoanType::InterestOnly || t == LoanType::InterestThenStep; }

/// A graduated payment plan by its digit (the engine's own plans 6 and 7 included).
constexpr bool isGraduatedPlan(char plan) { return plan >= '1' && plan <= '9'; }
constexpr bool isGraduated(LoanType t) { return isGraduatedPlan(codeOf(t)); }

constexpr bool isBiweekly(LoanType t) { return t == LoanType::Biweekly; }

}  // namespace kv::engine
