#pragma once
/// The output formats of one computed loan.

#include "loan_sheet.hpp"

#include "loan/results.hpp"

#include "program.hpp"

#include <optional>
#include <string>

namespace kv::kvcalc {

enum class Format { Table, Csv, Json, Report, Pdf };

/// The borrower's summary, then the payment, the totals, the annual percentage rate when asked, and (with
/// `schedule`) the schedule in columns.
std::string tableOutput(const LoanSheet& loan, const loan::Results& results, bool schedule);

/// The JSON document (documents/json_writer) of the loan: its terms, its results, and the loan file it was read
/// from.
std::string jsonOutput(const LoanSheet& loan, const loan::Results& results, bool withSchedule = true);

/// The date ("MM/DD/YY") and time of day ("hh:mm:ss") a report shows.
struct ReportTime {
  std::string date;
  std::string time;
};

/// The local clock now.
ReportTime clockNow();

/// The printed report's bytes as the program prints them, with the insurance premium the figures include named
/// under the payment (the program sends only its default premium).
std::string reportOutput(const LoanSheet& loan, const loan::Results& figures, const worksheet::Settings& settings,
                         const ReportTime& when);

/// The report as a PDF with its chart page; nothing when it could not be made, `failure` then saying why.
/// Its first page is the borrower's summary, its report pages hold what reportOutput prints.
std::optional<std::string> pdfOutput(const LoanSheet& loan, const loan::Results& figures,
                                     const worksheet::Settings& settings, const ReportTime& when, std::string& failure);

/// The chart page alone as SVG or PNG, by the file name's ending; as pdfOutput on failure.
std::optional<std::string> chartOutput(const LoanSheet& loan, const loan::Results& results,
                                       const worksheet::Settings& settings, const std::string& fileName,
                                       std::string& failure);

/// `fileName` ends in ".svg" or ".png", in any case.
bool isChartFileName(const std::string& fileName);

}  // namespace kv::kvcalc
