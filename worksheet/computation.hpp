#pragma once
/// The engine call on F3 and F4: the request filled from the worksheet, the payment settled.

#include "program.hpp"

#include <functional>
#include <stdexcept>
#include <string>

namespace kv::worksheet {

enum class ComputeOutcome {
  Computed,   ///< the request holds the results: show or print them
  Refused,    ///< no schedule (a graduated plan without a payment); the entry screen is shown again
  NoPayment,  ///< no schedule: the payment rounds to 0.00 (see paymentRoundsToZero); the loan is kept
};

/// True when the engine has computed a payment of 0.00 for a loan whose amount is not zero: a loan too small
/// to be paid in cents at its rate and term, whose schedule of zero payments would never pay it back. Every
/// front refuses it instead of showing that schedule.
bool paymentRoundsToZero(const Worksheet& sheet);

/// The engine module could not be loaded: the program ends with this message, which names the module.
class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Fills the request, calls KORVALD1 (loaded for the call and released after it) and settles a differing
/// entered payment on KVA001E. Throws ModuleLoadError when KORVALD1 cannot be loaded.
ComputeOutcome computeLoan(Program& program);

/// One call of the engine on the whole 16,473-byte request.
using EngineEntry = std::function<void(unsigned char* request)>;

/// computeLoan with every engine call made through `engine` (tests count and inspect the calls).
ComputeOutcome computeLoan(Program& program, const EngineEntry& engine);

/// The choice between a differing entered payment and the calculated one (KVA001E, or a caller's rule).
enum class PaymentChoice { Entered, Calculated };
using PaymentChooser = std::function<PaymentChoice()>;

/// The request codes of the settlement: a full computation, and one that keeps the entered payment.
struct SettlementCodes {
  char compute = 'B';
  char keepEntered = '2';
};

/// The payment settled on a filled request: one engine call for a payment to compute, or "1" first and
/// then the payment `choose` picks when the two differ; Payment Amount ends as the payment used. Refused,
/// with nothing shown, for a graduated plan that has no payment; NoPayment, with nothing shown and Payment
/// Amount as it was, for a computed payment that rounds to 0.00.
ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes = {});

/// KORVALD1 loaded by name, called once with the request, and released; throws ModuleLoadError.
void callEngineModule(unsigned char* request);

/// The same call with the engine's console line kept for the screen: a line not yet in `console` is added
/// to it (two blanks apart), so a line the engine repeats is kept once.
void callEngineModule(unsigned char* request, std::string& console);

}  // namespace kv::worksheet
