#pragma once
/// The options that name a loan's terms and the worksheet's fields: a term the loan's checks refuse, or a
/// loan file field that is damaged, is told by its option.

#include <optional>
#include <string>
#include <string_view>

namespace kv::kvcalc {

struct FieldOption {
  char screenCode;  ///< "1" the entry screen, "B" the adjustable-rate terms, "J" the EQUAL terms, "D" the
                    ///< dates and charge
  int field;
  std::string_view option;  ///< without the leading "--"
};

/// The option of a field, or nothing for a field no option names (the title, the key legend).
std::optional<FieldOption> fieldOption(char screenCode, int field);

/// A field of the variable terms (KVA001A) as "step ROW" and the column's name ("rate", "rate term",
/// "amortization basis", "basis").
struct StepField {
  int row;
  std::string_view column;
};
StepField stepFieldOf(int field);

}  // namespace kv::kvcalc
