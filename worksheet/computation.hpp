#pragma once
/// The engine call on F3 and F4: the request filled from the worksheet, the payment settled by the loan
/// model, a differing entered payment chosen on KVA001E.

#include "program.hpp"

#include "loan/engine_call.hpp"
#include "loan/settlement.hpp"

#include <string>

namespace kv::worksheet {

/// Computed: the request holds the results; Refused: no schedule, the entry screen is shown again; NoPayment:
/// the payment rounds to 0.00, the amount's help page is shown and the loan kept.
using loan::ComputeOutcome;
/// The engine module could not be loaded: the program ends with this message, which names the module.
using loan::EngineEntry;
using loan::ModuleLoadError;
using loan::PaymentChoice;
using loan::PaymentChooser;
using loan::SettlementCodes;
/// KORVALD1 loaded by name for one call and released; the console line kept for the screen.
using loan::callEngineModule;

/// Fills the request, calls KORVALD1 (loaded for the call and released after it) and settles a differing
/// entered payment on KVA001E. Throws ModuleLoadError when KORVALD1 cannot be loaded.
ComputeOutcome computeLoan(Program& program);

/// computeLoan with every engine call made through `engine` (tests count and inspect the calls); the loan's own
/// schedule without extras, which ends the insurance and bounds capped rates, through `probe`.
ComputeOutcome computeLoan(Program& program, const EngineEntry& engine);
ComputeOutcome computeLoan(Program& program, const EngineEntry& engine, const EngineEntry& probe);

/// The loan model's settlement on the filled request, with Payment Amount and the P&I mark of the worksheet:
/// Payment Amount ends as the payment used. Refused, with nothing shown, for a graduated plan that has no
/// payment; NoPayment, with nothing shown and Payment Amount as it was, for one that rounds to 0.00.
ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes = {});
/// The same for the loan type the engine is sent (capped rates go as a step loan).
ComputeOutcome settlePayment(Worksheet& sheet, const EngineEntry& engine, const PaymentChooser& choose,
                             SettlementCodes codes, engine::LoanType type);

}  // namespace kv::worksheet
