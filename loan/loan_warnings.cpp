/*
 * Reads a computed request's flags and schedule rows and returns a sentence for each condition
 * that holds, at most one of each kind, in the order of the checks. The console line serves only
 * as a second sign for the last check; the figures come from the request.
 */
#include "loan/loan_warnings.hpp"

#include "loan/disclosure.hpp"

#include "final_period.hpp"
#include "request_layout.hpp"

namespace kv::loan {

namespace {

namespace rq = engine::request;
namespace s = rq::schedule_row;

constexpr int kStreamRows = 12;

std::int64_t rowFigure(ConstBytes request, int period, auto field) {
  return read(request, rq::schedule.at(static_cast<std::size_t>(period), field)).units();
}

bool isGraduated(char type) { return type >= '1' && type <= '5'; }
// A blank or 'N' means not adjustable; every other character counts as adjustable.
bool isAdjustable(char flag) { return flag != ' ' && flag != 'N'; }

}  // namespace

std::vector<std::string> loanWarnings(ConstBytes request, std::string_view console) {
  std::vector<std::string> out;
  const int final = engine::finalPeriod(request);
  // Must come before the reads below, which take the final row and row 1 without a further check.
  if (final < 1) return out;
  const char type = readChar(request, rq::loanType);
  const bool adjustable = isAdjustable(readChar(request, rq::adjustableFlag));
  const std::int64_t term = read(request, rq::termMonths).units();
  const std::int64_t last = rowFigure(request, final, s::payment);
  const std::string lastPayment = "period " + std::to_string(final) + " pays " + moneyText(last);

  // a payment below the interest is the design of a graduated or adjustable loan's early years, not of the others
  if (!isGraduated(type) && !adjustable) {
    // The final row is left out, and a principal of exactly zero does not count. One negative row
    // is enough, as the message names the final payment, not that row.
    for (int k = 1; k < final; ++k) {
      if (rowFigure(request, k, s::principal) >= 0) continue;
      out.push_back("payment below the interest: the balance grows and " + lastPayment);
      break;
    }
  }
  // the factors are for 180 or 360 months: on another term the plan's payments do not pay the loan off in time
  if (isGraduated(type) && term != 180 && term != 360 && final > 1 &&
      last > 2 * rowFigure(request, final - 1, s::payment))
    out.push_back("graduated factors are for 180 or 360 months: on " + std::to_string(term) + ", " + lastPayment);
  if (adjustable) {
    // A maximum of zero skips the comparison.
    const std::int64_t maxRate = read(request, rq::armMaxRate).units(), note = read(request, rq::noteRate).units();
    if (maxRate > 0 && maxRate < note)
      out.push_back("maximum interest rate " + rateText(maxRate) + " % is below the note rate " + rateText(note) +
                    " %");
  }
  // Counts steps between neighbouring rows, not distinct amounts: 500, 520, 500 makes two.
  int changes = 0;
  std::int64_t before = rowFigure(request, 1, s::payment);
  for (int k = 2; k <= final; ++k) {
    const std::int64_t payment = rowFigure(request, k, s::payment);
    if (payment != before) ++changes;
    before = payment;
  }
  // Twelve changes make thirteen runs of equal payments, one more than twelve lines can hold
  // singly.
  if (changes >= kStreamRows || console.find("EXCEEDED 12 CHANGES") != std::string_view::npos)
    out.push_back("the payment changes " + std::to_string(changes) +
                  " times: the schedule's twelfth line holds the rest as one");
  return out;
}

}  // namespace kv::loan
