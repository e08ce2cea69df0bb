#pragma once
/// The terms a loan file keeps beside the record: the premium and the EQUAL terms, which the worksheet writes
/// and reads with its own fields (F6, the EQUAL screen), and today's terms the worksheet has no screen for
/// (capped rates, the property, the escrow), which kvcalc writes beside the worksheet's fields, so that a loan it
/// saves computes the same when it is read back; the worksheet passes those over, as any tag it does not use.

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

/// Today's adjustable rates: the first, periodic and lifetime caps and the floor (5 digits each, thousandths of a
/// percent), the fixed and change months (3 digits each), the rounding ("N", "U" or "D"), the interest-only
/// months (3 digits), then each index value as its period (3 digits) and index (5 digits).
inline constexpr std::string_view kCappedRatesTag = "CAPS";

/// The property: its value (9 digits, cents) and the insurance's end percentage (2 digits, 78 or 80).
inline constexpr std::string_view kPropertyTag = "PROP";

/// The escrow: yearly property taxes, homeowner's insurance and association dues (9 digits each, cents).
inline constexpr std::string_view kEscrowTag = "ESCR";

/// A PREM field's data and back; nothing when the data is not one.
std::string premiumData(const loan::Insurance& insurance);
std::optional<loan::Insurance> readPremium(std::string_view data);

/// An EQAL field's data and back; nothing when the data is not one.
std::string equalData(const loan::EqualTerms& equal);
std::optional<loan::EqualTerms> readEqualTerms(std::string_view data);

/// The fields of the terms a worksheet does not hold, where they differ from what a loan without them is
/// computed with: the premium when it is not the program's own (basis F and the engine's default row; a
/// worksheet that holds one writes it itself), capped rates, the property, the escrow. The EQUAL terms are the
/// worksheet's own (loanFileOf writes them).
std::vector<LoanFileField> termFieldsOf(const loan::LoanTerms& terms);

/// The terms of those fields of `file` into `terms` (the premium, the EQUAL terms and the others);
/// the tag of the first that is malformed, and then nothing is changed.
std::optional<std::string> applyTermFields(const LoanFile& file, loan::LoanTerms& terms);

}  // namespace kv::worksheet
