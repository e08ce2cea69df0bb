#pragma once
/// The inputs, the results, the payment stream and the schedule of one computed loan as one JSON object; amounts
/// are exact decimal strings.

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <string>

namespace kv::documents {

struct JsonSettings {
  std::string loanFile;      ///< the loan file the terms were read from, as given; empty for none
  bool withSchedule = true;  ///< the schedule's rows (left out of a summary)
};

/// The document, indented by two, with its line end.
std::string loanJson(const loan::LoanTerms& terms, const loan::Results& results, const JsonSettings& settings = {});

}  // namespace kv::documents
