#pragma once
/// The questions asked of loans rather than of one loan: a comparison of two to four, a refinancing, what a
/// payment can buy, and one loan year by year. Each is the loan model's; here the loans are read and computed
/// as kvcalc computes any loan, and the answer written as a table, CSV or JSON.

#include "loan_options.hpp"
#include "loan_run.hpp"

#include "loan/compare.hpp"
#include "loan/refinance.hpp"
#include "loan/solve.hpp"
#include "loan/yearly.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kv::kvcalc {

enum class DecisionFormat { Table, Csv, Json };

/// A loan given by its option values (a loan file with `loan`), computed; throws ModuleError.
Checked<loan::LoanOutcome> computedOutcome(const OptionValues& values, EngineModules& modules);

/// The slots of a comparison: each loan computed, or its refusal in its slot.
loan::ComparedLoan comparedLoan(const std::string& name, const Checked<OptionValues>& values, EngineModules& modules);

/// What a refinancing is asked with: the existing loan as option values (a loan file, or its balance, rate and
/// remaining term) and the payments made on it; the new loan's values; its costs when given.
struct RefinanceRequest {
  OptionValues existing;
  int periodReached = 0;
  OptionValues replacement;
  std::optional<std::int64_t> costs;  ///< cents; none: the new loan's prepaid finance charge
};

/// "BALANCE:RATE:MONTHS" as the option values of that loan, or the error naming `where`.
Checked<OptionValues> remainingLoanValues(const std::string& text, const std::string& where);

/// The refinancing computed; the new loan's amount is the existing loan's balance when it gives none.
Checked<std::variant<loan::Refinancing, loan::RefinancingRefused>> refinanceLoans(RefinanceRequest request,
                                                                                  EngineModules& modules);

/// The solve on the loan of `values`, its payment option the payment to fit; the solved term need not be given.
Checked<loan::Solution> solveLoan(OptionValues values, loan::Solve what, EngineModules& modules);

/// An amount as typed, "3,500" or "3500.00", in cents; nothing when it is none.
std::optional<std::int64_t> moneyAmount(const std::string& text);

/// "amount", "term" or "rate".
std::optional<loan::Solve> solveNamed(std::string_view name);
std::string_view solveName(loan::Solve what);

std::string comparisonText(const loan::Comparison& comparison, DecisionFormat format);
std::string refinancingText(const loan::Refinancing& refinancing, DecisionFormat format);
std::string solutionText(const loan::Solution& solution, std::int64_t payment, DecisionFormat format);
std::string yearlyText(const loan::YearlySummary& summary, DecisionFormat format);

/// True when the command line asks one of these questions (--compare, --refinance, --solve or --yearly).
bool asksDecision(const std::vector<std::string>& args);

/// kvcalc's run for those questions: the exit status.
int runDecision(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kv::kvcalc
