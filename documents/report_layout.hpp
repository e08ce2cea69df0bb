#pragma once
/// The printed report's lines as data: the fixed texts and the value fields of each, by column.

#include <array>
#include <cstdint>
#include <string_view>

namespace kv::documents::report {

inline constexpr int kLineWidth = 80;

/// How a value is printed. Every numeric form but RateKept is blank when zero, fixed characters included.
enum class Form : std::uint8_t {
  None,      ///< an unused slot
  Text,      ///< characters as they stand, in the slot's width
  Count2,    ///< ZZ
  Count3,    ///< ZZZ
  Rate,      ///< ZZ.999, a rate in thousandths
  Money,     ///< $Z,ZZZ,ZZZ.99, the "$" always in the first column
  Amount,    ///< ZZ,ZZZ,ZZZ.99-, "-" for a negative value
  DatePair,  ///< ZZ/ZZ/ZZ from MMDDYY, each part blank when zero, the slashes always printed
  RateKept,  ///< ZZ.999 printed at zero too: a cap or an index of zero is a term, not a blank field
};

struct FormInfo {
  Form form;
  std::string_view mask;  ///< empty for Text, None and DatePair
  int width;              ///< 0 when the slot gives it (Text)
};

// clang-format off
inline constexpr std::array kForms{
    //       form            mask               width
    FormInfo{Form::None,     "",                 0},
    FormInfo{Form::Text,     "",                 0},
    FormInfo{Form::Count2,   "ZZ",               2},
    FormInfo{Form::Count3,   "ZZZ",              3},
    FormInfo{Form::Rate,     "ZZ.999",           6},
    FormInfo{Form::Money,    "$Z,ZZZ,ZZZ.99",   13},
    FormInfo{Form::Amount,   "ZZ,ZZZ,ZZZ.99-",  14},
    FormInfo{Form::DatePair, "",                 8},
    FormInfo{Form::RateKept, "ZZ.999",           6},
};
// clang-format on

constexpr const FormInfo& formInfo(Form f) { return kForms[static_cast<std::size_t>(f)]; }

constexpr bool formsInOrder() {
  for (std::size_t i = 0; i < kForms.size(); ++i) {
    if (static_cast<std::size_t>(kForms[i].form) != i) return false;
    if (!kForms[i].mask.empty() && static_cast<int>(kForms[i].mask.size()) != kForms[i].width) return false;
  }
  return true;
}
static_assert(formsInOrder(), "kForms must list the forms in order, each mask as wide as its form");

/// A fixed text starting at a column (1 to 80).
struct Text {
  int col = 0;
  std::string_view text;
};

/// A value field: its first column, its form and, for text, its width.
struct Value {
  int col = 0;
  Form form = Form::None;
  int width = 0;
};

constexpr int widthOf(const Value& v) { return v.form == Form::Text ? v.width : formInfo(v.form).width; }

/// One line: at most four fixed texts and five values; every other column is blank.
struct Line {
  std::array<Text, 4> texts{};
  std::array<Value, 5> values{};
};

inline constexpr std::string_view kRule =
    "--------------------------------------------------------------------------------";

using T = Text;
using V = Value;
using F = Form;

// clang-format off
//                          fixed texts (column, text)                                     values (column, form, width)
inline constexpr Line kTitle{{T{1, "KOR/VALD"}, T{68, "TIME"}},                             {V{21, F::Text, 40}, V{73, F::Text, 8}}};
inline constexpr Line kDate{{T{1, "DATE"}, T{68, "PAGE"}},                                  {V{6, F::Text, 8}, V{76, F::Count3}}};
inline constexpr Line kScheduleHeading{{T{31, "AMORTIZATION SCHEDULE"}},                    {}};
inline constexpr Line kColumnHeading{{T{15, "PRINCIPAL"}, T{33, "INTEREST"}, T{51, "PAYMENT"}, T{70, "BALANCE"}}, {}};
inline constexpr Line kDescription1{{T{10, "Description/comments:"}},                       {V{32, F::Text, 40}}};
inline constexpr Line kDescription{{},                                                      {V{32, F::Text, 40}}};
inline constexpr Line kTerm{{T{10, "Term in months:"}, T{44, "Balloon term:"}},             {V{26, F::Count3}, V{58, F::Count3}}};
inline constexpr Line kRate{{T{6, "Note Interest Rate:"}},                                  {V{26, F::Rate}}};
inline constexpr Line kAmount{{T{13, "Loan Amount:"}},                                      {V{26, F::Money}}};
inline constexpr Line kPayment{{T{10, "Payment Amount:"}},                                  {V{26, F::Money}, V{44, F::Text, 30}}};
inline constexpr Line kRuleLine{{T{1, kRule}},                                              {}};

inline constexpr Line kAdjustableTitle{{T{28, "ADJUSTABLE RATE INFORMATION"}},              {}};
inline constexpr Line kIndexUsed{{T{22, "INDEX USED:"}},                                    {V{34, F::Text, 30}}};
inline constexpr Line kIndexDate{{T{22, "INDEX DATE:"}},                                    {V{34, F::DatePair}}};
inline constexpr Line kIndex{{T{25, "INDEX %:"}, T{53, "MARGIN %:"}},                       {V{34, F::Rate}, V{63, F::Rate}}};
inline constexpr Line kIncrease{{T{13, "RATE INCREASE CAP %:"}, T{47, "MAXINUM RATE %:"}},  {V{34, F::Rate}, V{63, F::Rate}}};
inline constexpr Line kDecrease{{T{13, "RATE DECREASE CAP %:"}, T{47, "MINIMUM RATE %:"}},  {V{34, F::Rate}, V{63, F::Rate}}};
inline constexpr Line kRateChange{{T{8, "1st RATE CHANGE (months):"}, T{43, "FREQUENCY (months):"}},       {V{34, F::Count3}, V{63, F::Count3}}};
inline constexpr Line kPaymentChange{{T{5, "1st PAYMENT CHANGE (months):"}, T{43, "FREQUENCY (months):"}}, {V{34, F::Count3}, V{63, F::Count3}}};
inline constexpr Line kMaxPaymentChange{{T{8, "MAXIMUM PAYMENT CHANGE %:"}},                {V{34, F::Rate}}};
inline constexpr Line kMaxBalance{{T{10, "MAXIMUM LOAN BALANCE %:"}, T{45, "PROJECTED RATE %:"}},         {V{34, F::Count3}, V{63, F::Rate}}};

// The adjustable block of a loan on caps: only the terms it has, labels ending at columns 32 and 61 as above.
inline constexpr Line kCapsIndex{{T{25, "INDEX %:"}, T{53, "MARGIN %:"}},                   {V{34, F::RateKept}, V{63, F::RateKept}}};
inline constexpr Line kCapsPathMargin{{T{25, "INDEX %:"}, T{34, "BY INDEX PATH"}, T{53, "MARGIN %:"}}, {V{63, F::RateKept}}};
inline constexpr Line kCapsFirst{{T{21, "FIRST CAP %:"}, T{47, "PERIODIC CAP %:"}},         {V{34, F::RateKept}, V{63, F::RateKept}}};
inline constexpr Line kCapsLifetime{{T{18, "LIFETIME CAP %:"}},                             {V{34, F::RateKept}}};
inline constexpr Line kCapsLifetimeFloor{{T{18, "LIFETIME CAP %:"}, T{54, "FLOOR %:"}},     {V{34, F::RateKept}, V{63, F::RateKept}}};
inline constexpr Line kCapsRange{{T{18, "MINIMUM RATE %:"}, T{47, "MAXIMUM RATE %:"}},      {V{34, F::RateKept}, V{63, F::RateKept}}};
inline constexpr Line kCapsMonths{{T{18, "FIXED (months):"}, T{40, "CHANGE EVERY (months):"}}, {V{34, F::Count3}, V{63, F::Count3}}};
inline constexpr Line kCapsRounding{{T{53, "ROUNDING:"}},                                   {V{63, F::Text, 18}}};
inline constexpr Line kCapsInterestOnly{{T{10, "INTEREST ONLY (months):"}, T{53, "ROUNDING:"}}, {V{34, F::Count3}, V{63, F::Text, 18}}};
inline constexpr Line kIndexPathTitle{{T{36, "INDEX PATH"}},                                {}};
// two values of the path a line, by period or by date
inline constexpr Line kPathPeriods{{T{3, "FROM PERIOD:"}, T{26, "INDEX %:"}, T{43, "FROM PERIOD:"}, T{66, "INDEX %:"}},
                                   {V{16, F::Count3}, V{35, F::RateKept}, V{56, F::Count3}, V{75, F::RateKept}}};
inline constexpr Line kPathPeriod{{T{3, "FROM PERIOD:"}, T{26, "INDEX %:"}},                {V{16, F::Count3}, V{35, F::RateKept}}};
inline constexpr Line kPathDates{{T{5, "FROM DATE:"}, T{26, "INDEX %:"}, T{45, "FROM DATE:"}, T{66, "INDEX %:"}},
                                 {V{16, F::DatePair}, V{35, F::RateKept}, V{56, F::DatePair}, V{75, F::RateKept}}};
inline constexpr Line kPathDate{{T{5, "FROM DATE:"}, T{26, "INDEX %:"}},                    {V{16, F::DatePair}, V{35, F::RateKept}}};

inline constexpr Line kStepTitle{{T{31, "STEP RATE INFORMATION"}},                          {}};
inline constexpr Line kStep{{T{12, "Step Rate:"}, T{33, "Term:"}, T{46, "AMORT BASIS:"}},
                            {V{9, F::Count2}, V{23, F::Rate}, V{39, F::Count3}, V{59, F::Count3}, V{66, F::Text, 8}}};

inline constexpr Line kEqualTitle{{T{30, "EQUAL LOAN INFORMATION"}},                        {}};
inline constexpr Line kQualifyingRate{{T{17, "QUALIFYING INTEREST RATE:"}},                 {V{43, F::Rate}}};
inline constexpr Line kEqualPaymentChange{{T{17, "BORROWER PAYMENT CHANGE:"}, T{50, "(13 for Take One)"}}, {V{43, F::Count3}}};
inline constexpr Line kTakeTwo{{T{50, "(25 for Take Two)"}},                                {}};

inline constexpr Line kScheduleLine{{T{7, "."}},
                                    {V{4, F::Count3}, V{11, F::Amount}, V{28, F::Amount}, V{45, F::Amount}, V{64, F::Amount}}};
inline constexpr Line kTotals{{},                                                           {V{11, F::Amount}, V{28, F::Amount}, V{45, F::Amount}}};
// clang-format on

/// Every text and value inside columns 1 to 80 and none over another.
constexpr bool fitsIn80(const Line& line) {
  std::array<bool, kLineWidth + 1> used{};
  auto claim = [&](int col, int width) {
    if (col < 1 || width < 1 || col + width - 1 > kLineWidth) return false;
    for (int c = col; c < col + width; ++c) {
      if (used[static_cast<std::size_t>(c)]) return false;
      used[static_cast<std::size_t>(c)] = true;
    }
    return true;
  };
  for (const Text& t : line.texts) {
    if (!t.text.empty() && !claim(t.col, static_cast<int>(t.text.size()))) return false;
  }
  for (const Value& v : line.values) {
    if (v.form != Form::None && !claim(v.col, widthOf(v))) return false;
  }
  return true;
}

// clang-format off
inline constexpr std::array kAllLines{
    &kTitle,     &kDate,           &kScheduleHeading, &kColumnHeading,     &kDescription1,  &kDescription,
    &kTerm,      &kRate,           &kAmount,          &kPayment,           &kRuleLine,      &kAdjustableTitle,
    &kIndexUsed, &kIndexDate,      &kIndex,           &kIncrease,          &kDecrease,      &kRateChange,
    &kPaymentChange, &kMaxPaymentChange, &kMaxBalance, &kStepTitle,       &kStep,          &kEqualTitle,
    &kQualifyingRate, &kEqualPaymentChange, &kTakeTwo, &kScheduleLine,    &kTotals,        &kCapsIndex,
    &kCapsPathMargin, &kCapsFirst,     &kCapsLifetime,    &kCapsLifetimeFloor, &kCapsRange,     &kCapsMonths,
    &kCapsRounding,   &kCapsInterestOnly, &kIndexPathTitle, &kPathPeriods,    &kPathPeriod,    &kPathDates,
    &kPathDate};
// clang-format on

constexpr bool allFit() {
  for (const Line* line : kAllLines) {
    if (!fitsIn80(*line)) return false;
  }
  return true;
}
static_assert(allFit(), "a report line runs past column 80 or has two items on one column");

}  // namespace kv::documents::report
