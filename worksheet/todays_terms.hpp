#pragma once
/// Today's terms on the worksheet: the caps and index path of KVA001X (an adjustable loan whose caps are filled is
/// computed on them, as step rows, in place of KVA001B's projection), and the property and escrow of KVA001O.
/// The screens hold what the user typed in its stored forms; the loan model reads the terms from them.

#include "worksheet.hpp"

#include "loan/capped_rates.hpp"
#include "loan/terms.hpp"

#include <optional>
#include <string>

namespace kv::worksheet {

/// The caps of KVA001X; none unless the Adjustable Rate box is ticked and a cap
/// is filled. An index row with a date is a value by date, one with a period a value by period; blank rows end
/// nothing and are passed over.
std::optional<loan::CappedRates> cappedRatesOfSheet(const Worksheet& sheet);
/// A cap is filled on KVA001X.
bool holdsCaps(const Worksheet& sheet);
/// The property of KVA001O: none while its value is blank.
std::optional<loan::PropertyTerms> propertyOfSheet(const Worksheet& sheet);
loan::EscrowTerms escrowOfSheet(const Worksheet& sheet);

/// The terms onto the screens: the caps and rows onto KVA001X (index and margin onto KVA001B too, where the loan
/// file's record keeps them), cleared for none; the property and the escrow onto KVA001O.
void putCappedRates(Worksheet& sheet, const std::optional<loan::CappedRates>& caps);
void putProperty(Worksheet& sheet, const std::optional<loan::PropertyTerms>& property);
void putEscrow(Worksheet& sheet, const loan::EscrowTerms& escrow);

/// The cleared states: no caps (change every 12 months, rounded to the nearest eighth), no property, no escrow.
void clearCappedRates(Worksheet& sheet);
void clearPropertyAndEscrow(Worksheet& sheet);

/// Where a refusal of today's terms (by its term's name) is on KVA001X or KVA001O: the screen code and field.
struct TodaysField {
  char screenCode;
  int field;
};
TodaysField todaysFieldOf(std::string_view term);

/// A refusal as the message line shows it: capitals, within 80 columns.
std::string refusalLine(const loan::TermRefusal& refusal);

/// KVA001X's checks against the loan: the first refusal of the caps and path, or nothing.
std::optional<loan::TermRefusal> checkCappedRatesOfSheet(const Worksheet& sheet);

}  // namespace kv::worksheet
