/*
 * Passes the worksheet's computed results to the documents' CSV writer and returns its text.
 */
#include "schedule_csv.hpp"

#include "loan_terms.hpp"

#include "documents/csv_writer.hpp"

namespace kv::worksheet {

std::string scheduleCsv(const Worksheet& sheet) { return documents::scheduleCsv(computedResultsOf(sheet)); }

}  // namespace kv::worksheet
