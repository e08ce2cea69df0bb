#pragma once
/// One loan through the engine, the same for every front: the request filled from the terms, the payment
/// settled (computed, or an entered payment compared with the engine's own and the one chosen used), every call
/// made twice with extra payments (with them, and without them for the comparison), a figure the engine could
/// not give told by its name, and the factor file's verdict when a graduated plan got no payment.

#include "loan/engine_terms.hpp"
#include "loan/extra_outcome.hpp"
#include "loan/settlement.hpp"
#include "loan/terms.hpp"

#include "decimal/codec.hpp"
#include "figure_line.hpp"
#include "services/factor_file.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::loan {

/// How a front reaches the engine: its plain entry and its entry with extras, the console lines written since
/// they were last taken (`console` looks, `takeConsole` takes them), and the directory the engine was loaded from
/// (where its factor file is).
struct EngineCalls {
  EngineEntry plain;
  ExtrasEntry withExtras;
  std::function<std::vector<std::string>()> console;
  std::function<std::vector<std::string>()> takeConsole;
  std::function<std::filesystem::path()> moduleDirectory;
};

enum class ComputationEnd {
  Computed,       ///< the request holds the results
  TermRefused,    ///< today's terms cannot go to the engine (`termRefusal`): no result
  FigureRefused,  ///< a figure has more digits than its field (`figure`): no result
  NoPayment,      ///< the payment rounds to 0.00 (paymentRoundsToZero)
  NoFactors,      ///< a graduated plan without a payment: `factorFile` says whether the file is why
};

struct Computation {
  ComputationEnd end = ComputationEnd::Computed;
  Money paymentUsed;                   ///< the payment amount as the settlement left it
  std::int64_t calculatedPayment = 0;  ///< the engine's own payment for an entered one that differed
  bool enteredPaymentUsed = false;     ///< the entered payment differed and was kept
  std::optional<engine::FigurePastItsField> figure;
  std::optional<TermRefusal> termRefusal;  ///< with TermRefused
  EngineTerms sent;                        ///< the terms as the engine was sent them (today's as step rows)
  services::FactorFileCheck factorFile;    ///< with NoFactors
  ExtraOutcome extras;                     ///< with extra payments: each period's extra and the loan without them
};

/// Fills `request` from `terms` (checked, defaults applied) as the engine takes them (engineTermsOf) and settles
/// the payment; the results stay in the request. `choose` decides between a differing entered payment and the calculated one; `piMark` is the P&I
/// confirmation mark the settlement keeps between calls. A front's engine may throw (a module not loaded).
Computation computeLoan(const LoanTerms& terms, Bytes request, char& piMark, const EngineCalls& engine,
                        const PaymentChooser& choose);

/// `terms.useCalculated` as the choice: the calculated payment, or the entered one.
PaymentChooser fixedChoice(const LoanTerms& terms);

}  // namespace kv::loan
