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

constexpr std::string_view kAdjustableNeeds = "an adjustable loan needs it, not zero";

// clang-format off
constexpr std::array kFieldOptions{
    //          screen field                    option                      refusal
    FieldOption{'1', e::kVersion,               "version shown",            ""},
    FieldOption{'1', e::kTerm,                  "term",                     "must be from 1 to 360"},
    FieldOption{'1', e::kBalloon,               "balloon",                  "must be 0 (no balloon) or not above the term"},
    FieldOption{'1', e::kRate,                  "rate",                     "must not be zero"},
    FieldOption{'1', e::kAmount,                "amount",                   "must not be zero"},
    FieldOption{'1', e::kPayment,               "payment",                  ""},
    FieldOption{'B', b::kIndexDate,             "index-date",               ""},
    FieldOption{'B', b::kIndexRate,             "index",                    kAdjustableNeeds},
    FieldOption{'B', b::kMargin,                "margin",                   kAdjustableNeeds},
    FieldOption{'B', b::kIncreaseCap,           "rate-increase-cap",        ""},
    FieldOption{'B', b::kMaxRate,               "max-rate",                 ""},
    FieldOption{'B', b::kDecreaseCap,           "rate-decrease-cap",        ""},
    FieldOption{'B', b::kMinRate,               "min-rate",                 ""},
    FieldOption{'B', b::kFirstRateChange,       "first-rate-change",        kAdjustableNeeds},
    FieldOption{'B', b::kRateFrequency,         "rate-change-frequency",    kAdjustableNeeds},
    FieldOption{'B', b::kFirstPaymentChange,    "first-payment-change",     kAdjustableNeeds},
    FieldOption{'B', b::kPaymentFrequency,      "payment-change-frequency", kAdjustableNeeds},
    FieldOption{'B', b::kMaxPaymentChange,      "max-payment-change",       ""},
    FieldOption{'B', b::kMaxBalance,            "max-balance",              ""},
    FieldOption{'B', b::kProjectedRate,         "projected-rate",           ""},
    FieldOption{'J', j::kQualifyingRate,        "qualifying-rate",          "an equal loan needs a qualifying interest rate, not zero"},
    FieldOption{'J', j::kPaymentChange,         "payment-change",           ""},
    FieldOption{'D', d::kLoanDate,              "loan-date",                "is not a date MMDDYY"},
    FieldOption{'D', d::kFirstPaymentDate,      "first-payment",            "is not a date MMDDYY, or is before the loan date"},
    FieldOption{'D', d::kPrepaidCharge,         "prepaid-finance-charge",   "must be less than the loan amount"},
};
// clang-format on

constexpr std::array<std::string_view, 4> kStepColumns{"rate", "rate term", "amortization basis", "basis"};

}  // namespace

std::optional<FieldOption> fieldOption(char screenCode, int field) {
  if (screenCode == '1' && field >= e::kFirstBox && field <= e::kLastBox) return FieldOption{'1', field, "type", ""};
  for (const FieldOption& f : kFieldOptions) {
    if (f.screenCode == screenCode && f.field == field) return f;
  }
  return std::nullopt;
}

StepField stepFieldOf(int field) {
  return StepField{(field - 1) / 4 + 1, kStepColumns[static_cast<std::size_t>((field - 1) % 4)]};
}

}  // namespace kv::kvcalc
