#pragma once
/// The worksheet's fields by the options that name them: a field the worksheet refuses, or a loan file
/// field that is damaged, is told by its option.

#include <optional>
#include <string>
#include <string_view>

namespace kv::kvcalc {

struct FieldOption {
  char screenCode;  ///< "1" the entry screen, "B" the adjustable-rate terms, "J" the EQUAL terms, "D" the
                    ///< dates and charge
  int field;
  std::string_view option;   ///< without the leading "--"
  std::string_view refusal;  ///< why the worksheet's check refuses the field; empty where it has no check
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
