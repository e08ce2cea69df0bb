#pragma once
/// One loan as the user described it, in the worksheet's units, before the worksheet's checks.

#include "input_error.hpp"
#include "loan_options.hpp"

#include "loan/terms.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::kvcalc {

/// A variable-terms row: rate in thousandths of a percent, months, basis "O", "R" or blank.
struct StepInput {
  std::int64_t rate = 0;
  std::int64_t rateMonths = 0;
  std::int64_t amortMonths = 0;
  char basis = ' ';
};

/// The adjustable-rate terms as KVA001B holds them (rates in thousandths of a percent).
struct AdjustableInput {
  std::string indexUsed;
  std::string indexDate = "000000";
  std::int64_t index = 0, margin = 0, increaseCap = 0, maxRate = 0, decreaseCap = 0, minRate = 0;
  std::int64_t firstRateChange = 0, rateFrequency = 0, firstPaymentChange = 0, paymentFrequency = 0;
  std::int64_t maxPaymentChange = 0, maxBalance = 0, projectedRate = 0;
};

struct EqualInput {
  std::int64_t qualifyingRate = 0;
  std::int64_t paymentChange = 13;
};

/// A mortgage insurance premium row: percent a year in ten-thousandths, and the periods it applies.
struct InsuranceRow {
  std::int64_t rate = 0;
  std::int64_t months = 0;
};

/// The premium basis and rows sent to the engine: "F" with no rows unless told, as the program sends.
struct InsuranceInput {
  char basis = 'F';                ///< "F", "L", "A", or " " for none
  std::vector<InsuranceRow> rows;  ///< up to 12; none leaves the engine's default row
};

/// An extra principal payment: cents, in period `first`, then every `every` periods up to `last`
/// (0: to payoff); `every` 0 is once.
struct ExtraInput {
  std::int64_t amount = 0;
  int first = 0, last = 0, every = 0;
};

struct AprInput {
  bool asked = false;
  std::string loanDate;      ///< MMDDYY, or empty
  std::string firstPayment;  ///< MMDDYY, or empty
  std::int64_t prepaidFinanceCharge = 0;
};

/// Where the entry data, the variable terms and the adjustable-rate terms came from.
enum class Source { Options, LoanFile };

struct LoanInput {
  Source source = Source::Options;
  std::string loanFile;  ///< the file's name as given, for messages

  std::array<std::string, 3> description;
  std::int64_t term = 0, balloon = 0, rate = 0, amount = 0, payment = 0;
  std::array<bool, 12> boxes{};  ///< in the worksheet's box order 1..12
  std::array<StepInput, 12> steps{StepInput{0, 0, 0, 'O'}};
  int stepsGiven = 0;            ///< rows given by --step (a loan file always holds twelve)
  std::string adjustableOption;  ///< the first adjustable-rate option given, or empty
  std::string equalOption;       ///< the first EQUAL option given, or empty
  AdjustableInput adjustable;
  EqualInput equal;
  bool useCalculated = false;
  InsuranceInput insurance;
  AprInput apr;
  std::vector<ExtraInput> extras;
  std::optional<loan::CappedRates> cappedRates;  ///< --caps and its terms; the index and margin are --index, --margin
  std::string cappedOption;                      ///< the first of those options given, or empty
  std::string indexPathFile;                     ///< --index-path as given
  std::optional<loan::PropertyTerms> property;
  loan::EscrowTerms escrow;
  bool loanEstimate = false;

  std::vector<std::string> changed;  ///< the loan file's terms the options given with it change

  /// The value of `option` came from the options (given alone or changing the loan file's), not from the file.
  bool fromOptions(std::string_view option) const;
  /// How a message names the place of `option`: "--term", or "LOAN1.KV$: term" for data read from a loan file.
  std::string where(std::string_view option) const;
};

/// How the value of "loan" is taken.
enum class LoanFileNames {
  AnyPath,   ///< the command line: a loan name as in NameOnly, or else a path
  NameOnly,  ///< a batch file: NAME or NAME.KV$ (any case), NAME 1 to 8 letters or digits, the file NAME.KV$ in the
             ///< current directory
};

/// The loan the option values describe; the first malformed value or impossible combination is the error.
Checked<LoanInput> parseLoanInput(const OptionValues& values, LoanFileNames names);

/// The box (1..12) of a type name, or 0 for "fixed"; -1 when the name is not a type.
int boxOfTypeName(std::string_view name);

}  // namespace kv::kvcalc
