#pragma once
/// The loan model's extra payments as the worksheet uses them, and their figures for the loan on it.

#include "loan/extra_outcome.hpp"
#include "loan/extra_payments.hpp"

#include <string>
#include <vector>

namespace kv::worksheet {

struct Worksheet;

using loan::checkExtraPayment;
using loan::engineExtras;
using loan::engineWithExtras;
using loan::ExtraFault;
using loan::extraFaultText;
using loan::ExtraField;
using loan::ExtraLimits;
using loan::ExtraOutcome;
using loan::ExtraPayment;
using loan::extraPaymentPeriods;
using loan::ExtraRefusal;
using loan::ExtrasEntry;
using loan::ExtraSummary;

/// The limits of the loan entered on the entry screen.
ExtraLimits extraLimitsOf(const Worksheet& sheet);

/// The summary of the loan in the worksheet, computed with `sheet.extraOutcome`'s extras.
ExtraSummary extraSummaryOf(const Worksheet& sheet);

/// The borrower's summary `lines` with, for a loan with extras, a blank line and what the extras save.
std::vector<std::string> withExtraSummary(std::vector<std::string> lines, const Worksheet& sheet);

}  // namespace kv::worksheet
