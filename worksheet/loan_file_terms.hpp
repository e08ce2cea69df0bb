#pragma once
/// The terms a loan file keeps in tagged fields of their own: the premium, the EQUAL terms, today's capped rates,
/// the property and the escrow. The worksheet reads and writes them from its own screens (F6, the EQUAL screen,
/// KVA001X and KVA001O) through these forms; kvcalc writes those its worksheet does not hold beside the
/// worksheet's fields, so that a loan it saves computes the same when it is read back.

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

/// An index path given by date, each value as its date (MMDDYY) and index (5 digits); beside CAPS, whose own
/// values are those given by period.
inline constexpr std::string_view kDatedIndexTag = "IXDT";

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

/// The data of each of those fields, and the terms read back from it (nothing when it is malformed).
std::string cappedRatesData(const loan::CappedRates& caps);
std::optional<loan::CappedRates> cappedRatesOf(std::string_view data);
std::optional<std::string> datedIndexData(const loan::CappedRates& caps);  ///< none without a dated value
std::optional<std::vector<loan::IndexValue>> datedIndexOf(std::string_view data);
std::string propertyData(const loan::PropertyTerms& property);
std::optional<loan::PropertyTerms> propertyOf(std::string_view data);
std::string escrowData(const loan::EscrowTerms& escrow);
std::optional<loan::EscrowTerms> escrowOf(std::string_view data);

/// The fields of those terms that differ from what a loan without them is computed with, for a worksheet that
/// does not hold them: the premium when it is not the program's own (basis F and the engine's default row),
/// the capped rates, the property, the escrow. The EQUAL terms are the worksheet's own: loanFileOf writes them.
std::vector<LoanFileField> termFieldsOf(const loan::LoanTerms& terms);

/// The terms of those fields of `file` into `terms` (the premium, the EQUAL terms and the others);
/// the tag of the first that is malformed, and then nothing is changed.
std::optional<std::string> applyTermFields(const LoanFile& file, loan::LoanTerms& terms);

}  // namespace kv::worksheet
