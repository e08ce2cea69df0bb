/*
 * Translates a position on the worksheet's screens into the option name a user would type, so that
 * messages can speak of options. Most fields are found in one constant table by screen code and
 * field number together, since a number alone is not unique across screens. The type boxes and the
 * rows of the variable terms follow a regular pattern and are worked out from the field number
 * instead.
 */
#include "field_options.hpp"

#include "screens/kva001.hpp"
#include "screens/kva001b.hpp"
#include "screens/kva001d.hpp"
#include "screens/kva001j.hpp"

#include <array>

namespace kv::kvcalc {

namespace {

namespace e = worksheet::screens::kva001;
namespace b = worksheet::screens::kva001b;
namespace d = worksheet::screens::kva001d;
namespace j = worksheet::screens::kva001j;

// clang-format off
constexpr std::array kFieldOptions{
    //          screen field                    option
    FieldOption{'1', e::kVersion,               "version shown"},
    FieldOption{'1', e::kTerm,                  "term"},
    FieldOption{'1', e::kBalloon,               "balloon"},
    FieldOption{'1', e::kRate,                  "rate"},
    FieldOption{'1', e::kAmount,                "amount"},
    FieldOption{'1', e::kPayment,               "payment"},
    FieldOption{'B', b::kIndexDate,             "index-date"},
    FieldOption{'B', b::kIndexRate,             "index"},
    FieldOption{'B', b::kMargin,                "margin"},
    FieldOption{'B', b::kIncreaseCap,           "rate-increase-cap"},
    FieldOption{'B', b::kMaxRate,               "max-rate"},
    FieldOption{'B', b::kDecreaseCap,           "rate-decrease-cap"},
    FieldOption{'B', b::kMinRate,               "min-rate"},
    FieldOption{'B', b::kFirstRateChange,       "first-rate-change"},
    FieldOption{'B', b::kRateFrequency,         "rate-change-frequency"},
    FieldOption{'B', b::kFirstPaymentChange,    "first-payment-change"},
    FieldOption{'B', b::kPaymentFrequency,      "payment-change-frequency"},
    FieldOption{'B', b::kMaxPaymentChange,      "max-payment-change"},
    FieldOption{'B', b::kMaxBalance,            "max-balance"},
    FieldOption{'B', b::kProjectedRate,         "projected-rate"},
    FieldOption{'J', j::kQualifyingRate,        "qualifying-rate"},
    FieldOption{'J', j::kPaymentChange,         "payment-change"},
    FieldOption{'D', d::kLoanDate,              "loan-date"},
    FieldOption{'D', d::kFirstPaymentDate,      "first-payment"},
    FieldOption{'D', d::kPrepaidCharge,         "prepaid-finance-charge"},
};

// clang-format on

constexpr std::array<std::string_view, 4> kStepColumns{"rate", "rate term", "amortization basis", "basis"};

}  // namespace

// The table is searched from the top and the first match is returned; a field without an entry
// gives nothing, which callers must allow for.
std::optional<FieldOption> fieldOption(char screenCode, int field) {
  // All boxes from kFirstBox to kLastBox belong to the single option type, so a range test
  // replaces one table row per box.
  if (screenCode == '1' && field >= e::kFirstBox && field <= e::kLastBox) return FieldOption{'1', field, "type"};
  for (const FieldOption& f : kFieldOptions) {
    if (f.screenCode == screenCode && f.field == field) return f;
  }
  return std::nullopt;
}

StepField stepFieldOf(int field) {
  // Fields are numbered from 1, four to a row. Field 6 gives (6 - 1) / 4 + 1 = row 2 and (6 - 1) %
  // 4 = column 1, "rate term". A field below 1 must not be passed, as it could index before the
  // columns.
  return StepField{(field - 1) / 4 + 1, kStepColumns[static_cast<std::size_t>((field - 1) % 4)]};
}

}  // namespace kv::kvcalc
