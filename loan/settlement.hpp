#pragma once
/// The payment settled through the engine: computed, or an entered payment compared with the engine's own
/// and the one chosen used.

#include "loan/terms.hpp"

#include "decimal/codec.hpp"
#include "loan_type.hpp"

#include <functional>

namespace kv::loan {

enum class ComputeOutcome {
  Computed,   ///< the request holds the results: show or print them
  Refused,    ///< no schedule: a graduated plan without a payment
  NoPayment,  ///< no schedule: the payment rounds to 0.00 (paymentRoundsToZero); the payment amount is kept
};

/// True when the engine's payment in `request` is 0.00 while its loan amount is not: a loan too small to be
/// paid in cents at its rate and term, whose schedule of zero payments would never pay it back. Every front
/// refuses it instead of showing that schedule.
bool paymentRoundsToZero(ConstBytes request);

/// One call of the engine on the whole 16,473-byte request.
using EngineEntry = std::function<void(unsigned char* request)>;

/// The choice between a differing entered payment and the calculated one.
enum class PaymentChoice { Entered, Calculated };
using PaymentChooser = std::function<PaymentChoice()>;

/// The request codes of the settlement: a full computation, and one that keeps the entered payment.
struct SettlementCodes {
  char compute = 'B';
  char keepEntered = '2';
};

/// "A" (the schedule of "B" and the annual percentage rate) for both when the rate is asked for; otherwise
/// "B" and "2".
SettlementCodes settlementCodes(const LoanTerms& loan);

/// What the settlement works on besides the request: the payment amount (zero: to be computed), which ends
/// as the payment used, and the P&I confirmation mark, "X" only between the choice of the entered payment and
/// the call that consumes it.
struct PaymentState {
  Money& paymentAmount;
  char& piMark;
};

/// The payment settled on a filled request: one engine call for a payment to compute, or "1" first and then
/// the payment `choose` picks when the two differ. A repeated call sends the record as the previous call left
/// it, only the request code and, for the entered payment, the payment set anew. Refused for a graduated plan
/// (`type`) that has no payment; NoPayment, with the payment amount as it came, for a computed payment that
/// rounds to 0.00.
ComputeOutcome settlePayment(Bytes request, engine::LoanType type, PaymentState state, const EngineEntry& engine,
                             const PaymentChooser& choose, SettlementCodes codes = {});

}  // namespace kv::loan
