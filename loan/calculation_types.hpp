#pragma once
/// The twelve calculation types a loan ticks (the entry screen's boxes, in their fixed order), which
/// selections are allowed, the loan type they send the engine and the loan type name.

#include "loan_type.hpp"

#include <array>
#include <string>

namespace kv::loan {

/// The calculation types in their fixed order, 1 to 12.
namespace box {
inline constexpr int kBiweekly = 1, kGem = 2, kBuydown = 3, kGpm1 = 4, kEqual = 5, kGpm2 = 6, kAdjustable = 7;
inline constexpr int kGpm3 = 8, kInterestOnly = 9, kGpm4 = 10, kStepRate = 11, kGpm5 = 12, kCount = 12;
/// Plan n (1..5) is this box.
constexpr int gpm(int n) { return n == 1 ? kGpm1 : n == 2 ? kGpm2 : n == 3 ? kGpm3 : n == 4 ? kGpm4 : kGpm5; }
}  // namespace box

/// Which of the twelve types are ticked.
struct CalculationTypes {
  std::array<bool, box::kCount> boxes{};

  /// Type k (1..12) is ticked.
  constexpr bool ticked(int k) const { return boxes[static_cast<std::size_t>(k - 1)]; }
  constexpr void tick(int k, bool on = true) { boxes[static_cast<std::size_t>(k - 1)] = on; }
  bool any() const;
  int count() const;
  /// A graduated plan is ticked.
  bool anyPlan() const;
  friend bool operator==(const CalculationTypes&, const CalculationTypes&) = default;
};

struct LoanTypeFields {
  char loanType = engine::codeOf(engine::LoanType::Fixed);
  char adjustableFlag = ' ';
  engine::LoanType type() const { return engine::loanTypeOf(loanType); }
};

/// At most two types, and two only as bi-weekly with adjustable, interest only with step rate,
/// or adjustable with one graduated plan.
bool isAcceptedCombination(const CalculationTypes& types);

/// `loanType` and `adjustableFlag` of an accepted selection.
LoanTypeFields loanTypeFields(const CalculationTypes& types);

/// The 30-character loan type name (29 padded characters and one blank).
std::string loanTypeName(const CalculationTypes& types);

/// The variable terms go with the loan: consumer buydown or step rate (interest only then step included).
bool usesVariableTerms(const CalculationTypes& types);

/// A graduated plan is ticked: its payments come from the factor file's records (plans 1 to 5).
bool usesFactorFile(const CalculationTypes& types);

}  // namespace kv::loan
