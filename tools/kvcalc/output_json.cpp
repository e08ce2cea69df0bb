/*
 * Hands a loan's terms, results and source loan file to the documents' JSON writer.
 */
#include "output.hpp"

#include "documents/json_writer.hpp"

namespace kv::kvcalc {

std::string jsonOutput(const LoanSheet& loan, const loan::Results& results, bool withSchedule) {
  return documents::loanJson(loan.terms(), results, documents::JsonSettings{loan.input.loanFile, withSchedule});
}

}  // namespace kv::kvcalc
