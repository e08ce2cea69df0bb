#pragma once
/// The printed report of a computed loan: loan data, the information blocks of the loan's kind, the schedule and
/// the totals, and with extra payments the extras, the comparison and an extra column; the bytes the printer
/// gets (80-column lines with CR LF, ESC "E" first, a form feed at each page break and at the end).

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <string>

namespace kv::documents {

struct ReportSettings {
  std::string title;  ///< the installation's title, 40 characters
  std::string date;   ///< "MM/DD/YY", read once per report
  std::string time;   ///< "hh:mm:ss"
};

/// The report's bytes.
std::string reportBytes(const loan::LoanTerms& terms, const loan::Results& results, const ReportSettings& settings);

/// The report's bytes with the premium the figures include named under Payment Amount, one line a premium row
/// ("      Insurance premium: L, 0.5000 % a year for 120 periods", then each further row under the first).
std::string withPremiumNamed(std::string bytes, const loan::Results& results);

/// Cents as the report prints amounts beside its columns: "12,345.67", "-77.74".
std::string groupedMoney(std::int64_t cents);

}  // namespace kv::documents
