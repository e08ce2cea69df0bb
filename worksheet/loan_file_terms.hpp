#pragma once
/// The terms a loan file keeps that the worksheet has no screen for, or does not save from its own: the premium
/// basis and rows a caller sent, and the EQUAL terms. kvcalc writes them beside the worksheet's fields, so that a
/// loan it saves computes the same when it is read back; the worksheet passes them over, as any tag it does
/// not use.

#include "loan_file.hpp"

#include "loan/terms.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet {

/// The premium: the basis (" " none, "F", "L" or "A"), then each row as its rate (5 digits, ten-thousandths of
/// a percent) and its months (3 digits), at most twelve rows.
inline constexpr std::string_view kPremiumTag = "PREM";

/// The EQUAL terms: the qualifying rate (5 digits, thousandths of a percent) and the payment change (3 digits).
inline constexpr std::string_view kEqualTag = "EQAL";

/// The fields of those terms that differ from what a loan without them is computed with: the premium when it
/// is not the program's own (basis F and the engine's default row), the EQUAL terms of an EQUAL loan.
std::vector<LoanFileField> termFieldsOf(const loan::LoanTerms& terms);

/// The terms of those fields of `file` into `terms` (the premium, the EQUAL terms; the others as they were);
/// the tag of the first that is malformed, and then nothing is changed.
std::optional<std::string> applyTermFields(const LoanFile& file, loan::LoanTerms& terms);

}  // namespace kv::worksheet
