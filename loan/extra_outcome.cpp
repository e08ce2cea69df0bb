/*
 * Computes a loan twice, with and without its extra payments, and compares the results.
 * engineWithExtras wraps two engine entries in one and fills the ExtraOutcome when that is called;
 * extraSummaryOf then sets the computed request against the outcome, and extraDisclosureLines
 * prints the difference. The summary therefore has to come after the engine call.
 */
#include "loan/extra_outcome.hpp"

#include "loan/disclosure.hpp"
#include "loan/extra_payments.hpp"
#include "loan/results.hpp"

#include "request_layout.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace kv::loan {

namespace {

namespace rq = engine::request;

std::int64_t balanceOf(ConstBytes request, int period) {
  return read(request, rq::schedule.at(static_cast<std::size_t>(period), rq::schedule_row::balance)).units();
}

// The loan without the extras out of its computed request: its balances and what it paid.
void takeLoanWithoutExtras(ExtraOutcome& outcome, ConstBytes without) {
  // Clearing first lets an outcome be filled again, and the list's length later serves as the
  // final period without extras.
  outcome.balancesWithout.clear();
  for (int n = 1, last = finalPeriod(without); n <= last; ++n) outcome.balancesWithout.push_back(balanceOf(without, n));
  outcome.totalPaidWithout = read(without, rq::totalPaid).units();
}

}  // namespace

std::int64_t ExtraOutcome::extraIn(int period) const {
  // Periods count from 1. One outside the rows has no extra, which also covers an outcome not yet
  // filled.
  if (period < 1 || static_cast<std::size_t>(period) > rowExtras.size()) return 0;
  return rowExtras[static_cast<std::size_t>(period - 1)];
}

ExtraSummary extraSummaryOf(ConstBytes request, std::int64_t loanAmount, const ExtraOutcome& x) {
  ExtraSummary s;
  s.finalPeriod = finalPeriod(request);
  for (int n = 1; n <= s.finalPeriod; ++n) s.totalExtra += x.extraIn(n);
  // as the viewer totals them: the interest is what was paid beyond the loan amount
  s.totalPaid = read(request, rq::totalPaid).units();
  // With 100,000.00 lent, paying 250,000.00 instead of 280,000.00 makes interest of 150,000.00
  // against 180,000.00, so 30,000.00 is saved.
  s.totalInterest = s.totalPaid - loanAmount;
  s.totalPaidWithout = x.totalPaidWithout;
  s.totalInterestWithout = x.totalPaidWithout - loanAmount;
  s.finalPeriodWithout = static_cast<int>(x.balancesWithout.size());
  s.periodsSaved = s.finalPeriodWithout - s.finalPeriod;
  s.interestSaved = s.totalInterestWithout - s.totalInterest;
  return s;
}

std::vector<std::string> extraDisclosureLines(const ExtraSummary& s) {
  const auto line = [](std::string label, const std::string& figure, const std::string& meaning) {
    // Same columns as the disclosure's figure lines, 23 and 12 wide, though a longer label is cut
    // here.
    label.resize(23, ' ');
    return label + std::string(figure.size() < 12 ? 12 - figure.size() : 0, ' ') + figure + "  " + meaning;
  };
  return {line("EXTRA PAYMENTS", moneyText(s.totalExtra), "paid off in period " + std::to_string(s.finalPeriod)),
          line("INTEREST WITHOUT THEM", moneyText(s.totalInterestWithout),
               "paid off in period " + std::to_string(s.finalPeriodWithout)),
          line("INTEREST SAVED", moneyText(s.interestSaved), "and " + std::to_string(s.periodsSaved) + " periods")};
}

EngineEntry engineWithExtras(const ExtrasEntry& withExtras, const EngineEntry& plain, ExtraOutcome& outcome) {
  // Without extras the plain entry is returned as it is, and the outcome is left unfilled.
  if (!outcome.any()) return plain;
  // The outcome is held by reference and must outlive the returned function; the two entries are
  // copied.
  return [withExtras, plain, &outcome](unsigned char* request) {
    // the twin is sent exactly what the request is sent, and computed without the extras
    auto twin = std::make_unique<std::array<unsigned char, rq::kSize>>();
    // The copy has to precede the first call, which writes its results into the request.
    std::copy(request, request + rq::kSize, twin->begin());
    std::vector<long long> rows(static_cast<std::size_t>(KORVALD1_MAX_PERIODS), 0);
    withExtras(request, engineExtras(outcome.extras), rows.data());
    plain(twin->data());
    outcome.rowExtras.assign(rows.begin(), rows.end());
    takeLoanWithoutExtras(outcome, ConstBytes(*twin));
  };
}

}  // namespace kv::loan
