#pragma once
/// A loan given by name and text, as kvcalc's options, a batch file's cells and the API's JSON give it: the values
/// read through the term table straight into LoanTerms, where each came from, and the checks' refusals told by the
/// names the user gave.

#include "loan/input_error.hpp"
#include "loan/term_table.hpp"
#include "loan/terms.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::loan {

struct GivenLoan {
  LoanTerms terms;                   ///< the EQUAL payment change 13 and the program's premium unless given
  std::string loanFile;              ///< the loan file's name as given, for messages; empty for a loan of values alone
  std::vector<std::string> changed;  ///< the loan file's terms the values given with it change
  int stepsGiven = 0;                ///< rows given by "step" (a loan file always holds twelve)
  std::string adjustableOption;      ///< the first adjustable-rate term given, or empty
  std::string equalOption;           ///< the first EQUAL term given, or empty
  std::string cappedOption;          ///< the first of today's adjustable-rate terms given, or empty
  std::string indexPathFile;         ///< "index-path" as given
  bool loanEstimate = false;         ///< the Loan Estimate's figures are asked for
  bool scheduleRows = true;          ///< the results carry the schedule's rows (a batch's summary needs none)

  bool fromLoanFile() const { return !loanFile.empty(); }
  /// The value of `name` came from the values (given alone or changing the loan file's), not from the file.
  bool fromValues(std::string_view name) const;
  /// How a message names the place of `name`: "--term", or "LOAN1.KV$: term" for data read from a loan file.
  std::string where(std::string_view name) const;
};

/// A loan file's terms: the premium when the file holds one, the EQUAL terms only when it holds them.
struct LoanFileTerms {
  LoanTerms terms;
  bool holdsEqualTerms = false;
};

/// The terms of the loan file a "loan" value names, read by the front that knows loan files; its name for messages
/// goes into `fileName`.
using LoanFileOpener = std::function<Checked<LoanFileTerms>(const std::string& value, std::string& fileName)>;

/// Whether "index-path" may name a file to be read: a batch line or a program's JSON gives the values themselves.
enum class IndexPathFiles { Read, Refused };

/// The loan the values describe, on top of the loan file when "loan" names one; the first malformed value or
/// impossible combination is the error. Every name must be a row of the term table.
Checked<GivenLoan> readGivenLoan(const TermValues& values, const LoanFileOpener& openLoanFile,
                                 IndexPathFiles indexPathFiles = IndexPathFiles::Read);

/// The box (1..12) of a type name, or 0 for "fixed"; -1 when the name is not a type.
int boxOfTypeName(std::string_view name);

/// The type names of the boxes ticked ("fixed" when none).
std::vector<std::string> typeNamesOf(const CalculationTypes& types);

/// The loan's checks in the worksheet's order (checkLoan), with the terms given for a type the loan does not
/// have refused between the combination and the term sets; the refusal told by the names given. The terms end
/// with their defaults.
std::optional<InputError> checkGivenLoan(GivenLoan& loan);

/// A refusal of the checks in words, at the name that gives the term.
InputError refusalOf(const TermError& error, const GivenLoan& loan);

}  // namespace kv::loan
