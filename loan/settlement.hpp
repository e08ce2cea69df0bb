#pragma once
/// The payment settled through the engine: computed, or an entered payment compared with the engine's own
/// and the one chosen used.

#include "loan/terms.hpp"

#include "decimal/codec.hpp"
#include "loan_type.hpp"

#include <functional>

namespace kv::loan {

enum class ComputeOutcome {
  Computed,  ///< the request holds the results: show or print them
  Refused,   ///< no schedule: a graduated plan without a payment
};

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
/// (`type`) that has no payment.
ComputeOutcome settlePayment(Bytes request, engine::LoanType type, PaymentState state, const EngineEntry& engine,
                             const PaymentChooser& choose, SettlementCodes codes = {});

}  // namespace kv::loan
