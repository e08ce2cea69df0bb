#pragma once
/// Display forms: how a field's stored value is shown, and the stored form of its digits.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv::screen {

/// A field's display form; numeric forms name their digits as integer then fraction digits.
enum class FormId : std::uint8_t {
  AsStored,       ///< text, shown as stored
  Whole30,        ///< whole form: leading zeros blanked
  ZeroFilled30,   ///< zero-filled form: every digit shown
  Rate23,         ///< rate form: " 7.125"
  PercentRate23,  ///< percent-rate form: "07.125%"
  Money72,        ///< money form: "$   150,000.00"
  LongMoney112,   ///< long money form, 17 columns
  LongMoney32,    ///< long money form, 6 columns (the version)
  Date60,         ///< date form: MM/DD/YY from MMDDYY
  Period30,       ///< period form: blank when zero
  StepNumber20,   ///< step-number form
  SignedMoney72,  ///< signed money form, 13 columns
  SignedMoney92,  ///< signed money form, 15 columns
  PremiumRate14,  ///< premium-rate form: "0.2500", percent a year in ten-thousandths
};

struct FormInfo {
  FormId id;
  std::string_view mask;  ///< empty for AsStored
  int intDigits;
  int fracDigits;
  bool isSigned;
};

// clang-format off
inline constexpr std::array kForms{
    //       id                      mask                  int frac signed
    FormInfo{FormId::AsStored,      "",                    0,  0, false},
    FormInfo{FormId::Whole30,       "ZZZ",                 3,  0, false},
    FormInfo{FormId::ZeroFilled30,  "999",                 3,  0, false},
    FormInfo{FormId::Rate23,        "Z9.999",              2,  3, false},
    FormInfo{FormId::PercentRate23, "99.999%",             2,  3, false},
    FormInfo{FormId::Money72,       "$Z,ZZZ,ZZZ.99",       7,  2, false},
    FormInfo{FormId::LongMoney112,  "ZZ,ZZZ,ZZZ,ZZZ.99",  11,  2, false},
    FormInfo{FormId::LongMoney32,   "ZZZ.99",              3,  2, false},
    FormInfo{FormId::Date60,        "99/99/99",            6,  0, false},
    FormInfo{FormId::Period30,      "ZZZ",                 3,  0, false},
    FormInfo{FormId::StepNumber20,  "Z9",                  2,  0, false},
    FormInfo{FormId::SignedMoney72, "Z,ZZZ,ZZZ.99-",       7,  2, true},
    FormInfo{FormId::SignedMoney92, "ZZZ,ZZZ,ZZZ.99-",     9,  2, true},
    FormInfo{FormId::PremiumRate14, "9.9999",              1,  4, false},
};
// clang-format on

constexpr const FormInfo& formInfo(FormId id) { return kForms[static_cast<std::size_t>(id)]; }

constexpr bool formTableInOrder() {
  for (std::size_t i = 0; i < kForms.size(); ++i) {
    if (static_cast<std::size_t>(kForms[i].id) != i) return false;
  }
  return true;
}
static_assert(formTableInOrder(), "kForms must list the forms in FormId order");

constexpr bool isNumeric(FormId id) { return !formInfo(id).mask.empty(); }

/// Columns the form takes on the screen; 0 when the field's own width decides (AsStored).
constexpr int formWidth(FormId id) { return static_cast<int>(formInfo(id).mask.size()); }

/// Bytes of the stored value: the digits of a numeric form, else the field width.
constexpr int storedLength(FormId id, int width) {
  return isNumeric(id) ? formInfo(id).intDigits + formInfo(id).fracDigits : width;
}

/// The largest magnitude a numeric form holds, in units of its last digit.
constexpr std::int64_t formLimit(FormId id) {
  std::int64_t limit = 1;
  for (int i = 0; i < formInfo(id).intDigits + formInfo(id).fracDigits; ++i) limit *= 10;
  return limit - 1;
}

/// The stored digits of a numeric form as a number (display decimal, sign in the last byte's zone).
std::int64_t storedUnits(FormId id, std::string_view stored);

/// `units` in the stored form of a numeric form (excess high digits dropped).
std::string storedFromUnits(FormId id, std::int64_t units);

/// The stored value as the form shows it in `width` columns; bytes outside printable ASCII show as "?".
std::string showStored(FormId id, std::string_view stored, int width);

/// A value written plainly for messages: "13", "7.125", "01/01/00".
std::string plainValue(FormId id, std::int64_t units);

}  // namespace kv::screen
