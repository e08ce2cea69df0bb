#pragma once
/// One line of a batch file: its columns as the header names them, and the loan's result line.

#include "batch.hpp"
#include "loan_file_reader.hpp"
#include "loan_options.hpp"
#include "loan_run.hpp"
#include "loan_sheet.hpp"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kvcalc {

/// The header: the loan option of each column, in order.
using BatchColumns = std::vector<const LoanOption*>;

struct BatchHeader {
  BatchColumns columns;
  std::vector<std::string> names;  ///< the columns' names as the header writes them
  char separator = ',';            ///< ",", ";" or a tab, as the header line shows
};

/// A batch file's lines, each at most kMostBatchLineBytes long, read through one buffer.
class BatchLineReader {
 public:
  enum class Read {
    Line,     ///< `text` holds the line without its line end
    TooLong,  ///< the line was passed over to its end
    End,
    Failed,  ///< the input could not be read
  };
  explicit BatchLineReader(std::istream& in) : in_(in), buffer_(kMostBatchLineBytes + 2) {}
  Read next(std::string& text);
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  std::istream& in_;
  std::vector<char> buffer_;  ///< a line's bytes and a carriage return
  std::uint64_t bytesRead_ = 0;
};

/// The first line: column names that are loan option names (in any case), each at most once, separated by commas,
/// semicolons or tabs.
Checked<BatchHeader> readBatchHeader(BatchLineReader& in);

/// A line's error when it is longer than kMostBatchLineBytes.
std::string tooLongLine();

/// One loan line read into the option values it gives, or why it cannot be read.
struct BatchLine {
  int line = 0;
  OptionValues values;
  std::optional<std::string> error;
  std::vector<std::string> cells;  ///< as split
};

BatchLine readBatchLine(int number, std::string_view text, const BatchHeader& header);

/// A loan line read as far as its loan input, which any thread may do ahead of the one that computes it.
struct ParsedLoan {
  int line = 0;
  loan::GivenLoan input;
  std::optional<std::string> error;  ///< why the line is no loan
  std::vector<std::string> cells;    ///< with keepInputs: the line's cells, one a column
};

/// `apr`: every line asks for the annual percentage rate; `keepInputs`: the cells are kept for the result.
ParsedLoan parseBatchLoan(int number, std::string_view text, const BatchHeader& header, bool apr, bool keepInputs);

/// A line that is no loan before it is read (too long).
ParsedLoan unreadBatchLoan(int number, std::string error, const BatchHeader& header, bool keepInputs);

/// A line's result as it is written, and its error (cut to a readable length) when it failed.
struct BatchLineResult {
  std::string text;  ///< the CSV line with its line end, or the JSON object (without indent)
  std::optional<std::string> error;
  std::vector<std::string> warnings;         ///< the engine's console lines for this loan
  std::vector<loan::CashFlowRow> cashFlows;  ///< with a scenario's rates: the loan's projection, and no text
  std::int64_t amount = 0;                   ///< with them: the loan amount, the projection's balance at the start
};

/// A computed loan's figures as its batch line gives them (amounts in cents, the rate in thousandths).
struct BatchFigures {
  bool aprAsked = false;
  std::int64_t payment = 0, totalInterest = 0, totalPaid = 0, annualPercentageRate = 0, oddDays = 0;
  std::int64_t totalOfPayments = 0;           ///< the disclosure's: the payment stream's payments and premiums
  std::optional<std::int64_t> interestSaved;  ///< with extra payments: against the loan without them
  int finalPeriod = 0;
  std::vector<std::string> warnings;
};

BatchFigures batchFiguresOf(const LoanSheet& loan, const loan::Results& result);

/// Computes batch lines one after another on one thread: the engine loaded once, and one request cleared for
/// every line instead of built anew.
class BatchLoans {
 public:
  /// `keptColumns`: with --keep-inputs, the header's names, whose cells each result begins with.
  /// `cashFlowRates`: each loan's cash flows are projected under them instead.
  BatchLoans(EngineModules modules, BatchFormat format, const std::vector<std::string>* keptColumns = nullptr,
             const loan::ScenarioRates* cashFlowRates = nullptr)
      : modules_(std::move(modules)), format_(format), keptColumns_(keptColumns), cashFlowRates_(cashFlowRates) {}

  /// Throws ModuleError when a module a line needs cannot be loaded.
  BatchLineResult compute(ParsedLoan parsed);

  /// A loan given as its cells, one a column (a row of columns), read and computed as a batch line: its figures, or
  /// why it has none in the words of the batch's error column. Throws ModuleError as compute() does.
  std::optional<std::string> figuresOf(int number, const std::vector<std::string>& cells, const BatchColumns& columns,
                                       BatchFigures& figures);

  /// A loan given as its cells, read and computed as figuresOf() does, for its projected cash flows: the schedule
  /// they follow and the loan's amount, or why it has none (a bi-weekly loan's cash flows are refused as well).
  std::optional<std::string> scheduleOf(int number, const std::vector<std::string>& cells, const BatchColumns& columns,
                                        std::vector<loan::ScheduledPeriod>& schedule, std::int64_t& amount);

 private:
  std::optional<std::string> parsedLine(int number, const std::vector<std::string>& cells, const BatchColumns& columns,
                                        ParsedLoan& parsed);
  std::optional<std::string> computeLoan(ParsedLoan& parsed, BatchFigures& figures,
                                         std::vector<loan::ScheduledPeriod>* schedule = nullptr);

  EngineModules modules_;
  BatchFormat format_;
  const std::vector<std::string>* keptColumns_;
  const loan::ScenarioRates* cashFlowRates_;
  std::vector<loan::CashFlowRow> cashFlows_;
  LoanSheet loan_;
};

/// A kept input column's name in the results: "input-" before a name that is also a result column's (payment,
/// apr: in any case), so that no name stands twice in the header.
std::string keptColumnName(const std::string& name);

/// The CSV results' header line, with its line end: `keptColumns` (or none) before the result columns.
std::string batchCsvHeader(const std::vector<std::string>* keptColumns);

}  // namespace kv::kvcalc
