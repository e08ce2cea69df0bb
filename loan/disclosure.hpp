#pragma once
/// The disclosure summary a borrower is handed, built from the engine's own results: the annual percentage
/// rate, finance charge, amount financed, total of payments, the payment schedule and the payoff date.
/// Values only, nothing of screens, so every front shows the same figures in the same words.

#include "loan/loan_dates.hpp"

#include "decimal/codec.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// One run of the payment stream: its periods, its total (payments and premiums), the payment of its first
/// period and where it starts.
struct PaymentGroup {
  int count = 0;
  std::int64_t total = 0;    ///< cents
  std::int64_t payment = 0;  ///< cents: principal and interest of the group's first period
  int firstPeriod = 0;
};

/// What the summary is made of, all money in cents and the rate in thousandths of a percent.
struct DisclosureInput {
  std::int64_t loanAmount = 0;
  LoanDates dates;
  std::optional<std::int64_t> annualPercentageRate;  ///< only when request "A" ran
  std::vector<PaymentGroup> groups;                  ///< the payment stream's rows in use
  std::int64_t totalInsurance = 0;
  std::int64_t firstInsurance = 0;  ///< the premium of period 1
  int finalPeriod = 0;
  PaymentInterval interval = PaymentInterval::Monthly;
};

struct ScheduleLine {
  int count = 0;
  std::int64_t payment = 0;
  int firstPeriod = 0;
  std::optional<CalendarDate> firstDue;
};

struct Disclosure {
  std::optional<std::int64_t> annualPercentageRate;
  std::int64_t financeCharge = 0;    ///< total of payments less amount financed
  std::int64_t amountFinanced = 0;   ///< loan amount less prepaid finance charge
  std::int64_t totalOfPayments = 0;  ///< the payment stream's sum: payments and premiums
  std::vector<ScheduleLine> schedule;
  std::int64_t totalInsurance = 0, firstInsurance = 0;
  int finalPeriod = 0;
  std::optional<CalendarDate> payoffDate;  ///< the final period's due date, when there is a first payment date
  PaymentInterval interval = PaymentInterval::Monthly;
};

Disclosure disclosureOf(const DisclosureInput& input);

/// The input from a computed request: the stream, the premiums, the rate when the request code is "A", the
/// interval by the loan type ("B" bi-weekly); the caller gives the loan amount, the dates and the final period.
DisclosureInput disclosureInputOf(ConstBytes request, std::int64_t loanAmount, const LoanDates& dates, int finalPeriod);

/// The widest line of disclosureLines.
inline constexpr std::size_t kDisclosureWidth = 70;

/// The summary as lines of at most kDisclosureWidth characters: the four figures with what each means, a
/// blank line, the payment schedule, the premiums, the payoff. With `maxLines`, a schedule too long for it
/// ends early in a line that counts the payment groups left out.
std::vector<std::string> disclosureLines(const Disclosure& disclosure, std::size_t maxLines = 0);

/// A money figure with thousands separators, "236,765.92"; a rate "10.844".
std::string moneyText(std::int64_t cents);
std::string rateText(std::int64_t thousandths);

}  // namespace kv::loan
