#pragma once
/// The engine call on F3 and F4: the request filled from the worksheet, the payment settled.

#include "extra_outcome.hpp"
#include "program.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::worksheet {

enum class ComputeOutcome {
  Computed,  ///< the request holds the results: show or print them
  Refused,   ///< no schedule (a graduated plan without a payment); the entry screen is shown again
};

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
/// with nothing shown, for a graduated plan that has no payment.
ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes = {});

/// KORVALD1 loaded by name, called once with the request, and released; throws ModuleLoadError.
void callEngineModule(unsigned char* request);

/// The same call with the engine's console line kept for the screen: a line not yet in `console` is added
/// to it (two blanks apart), so a line the engine repeats is kept once.
void callEngineModule(unsigned char* request, std::string& console);

/// KORVALD1's entry with extras, loaded and released as callEngineModule does; throws ModuleLoadError when the
/// module cannot be loaded or has no such entry.
void callEngineModuleWithExtras(unsigned char* request, const std::vector<korvald1_extra>& extras, long long* rowExtras,
                                std::string& console);

/// The engine's entry with extras: the request, the extras, and where each period's extra goes (700 values).
using ExtrasEntry =
    std::function<void(unsigned char* request, const std::vector<korvald1_extra>& extras, long long* rowExtras)>;

/// An engine entry for settlePayment that makes every call twice: through `withExtras` on the request, and
/// through `plain` on a copy of it as it was sent, without them; the last call's figures go into `outcome`
/// (its extras are set by the caller). Without extras it is `plain` alone.
EngineEntry engineWithExtras(const ExtrasEntry& withExtras, const EngineEntry& plain, ExtraOutcome& outcome);

}  // namespace kv::worksheet
