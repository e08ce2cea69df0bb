#pragma once
/// What a payment can buy: the largest amount, the shortest term or the highest rate whose computed payment is
/// at most a given one, the other terms as given. Each is found by computing loans, so the figure found is one
/// whose payment fits and the next cent, month or thousandth of a percent is one whose payment does not.

#include "loan/terms.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kv::loan {

enum class Solve { Amount, Term, NoteRate };

/// What computing one loan gave: its payment, or why it gave none.
struct ProbedPayment {
  enum class Kind {
    Payment,       ///< `cents` is the payment
    NoPayment,     ///< the payment rounds to 0.00
    PastItsField,  ///< the payment has more digits than its field
    Refused,       ///< the terms are refused, or a graduated plan has no factors for them
  };
  Kind kind = Kind::Refused;
  std::int64_t cents = 0;
};

/// The payment a loan's terms compute to; the payment given in the terms is not used.
using PaymentOf = std::function<ProbedPayment(const LoanTerms&)>;

/// One engine call on a whole request, its console line added to `console`.
using ConsoleEngineEntry = std::function<void(unsigned char* request, std::string& console)>;

/// Payments computed as every front settles a loan whose payment is to be calculated: the entry checks, the
/// request filled on a cleared record, one computation ("B"), without the rate or the extras.
PaymentOf enginePayments(ConsoleEngineEntry engine);

/// The solved figure (cents, months or thousandths of a percent), the payment it computes to, and the figure
/// one step beyond it with its payment: none when the figure is the largest (or smallest) the term takes.
struct Solution {
  Solve what = Solve::Amount;
  bool found = false;
  std::int64_t value = 0;
  std::int64_t payment = 0;
  std::optional<std::int64_t> beyond;
  ProbedPayment beyondPayment;
  std::string reason;  ///< why nothing fits, in words, when not found
};

/// The solve of `what` for a payment of at most `payment` cents, the other terms taken from `loan`.
Solution solveForPayment(const LoanTerms& loan, Solve what, std::int64_t payment, const PaymentOf& paymentOf);

/// The terms with the solved figure put in.
LoanTerms withSolved(const LoanTerms& loan, Solve what, std::int64_t value);

/// The interest of one period on the loan amount at the note rate, rounded to the cent: a payment not above it
/// never pays the loan off.
std::int64_t interestAlone(const LoanTerms& loan);

}  // namespace kv::loan
