/*
 * Runs the kvcalc command with arguments it must refuse and checks how it refuses them: exit
 * status 2, one exact line on standard error and nothing on standard output. One parameterised
 * test holds these checks, and four tables feed it: options missing, values malformed,
 * combinations refused and values out of range. Two helpers build argument lists, one from a
 * complete fixed loan and one from an adjustable loan with a single option left out. Two plain
 * tests at the end cover accepted input: thousands separators in amounts, and the help text.
 */
#include "kvcalc_runner.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace kv::kvcalc::testing {
namespace {

// The rows fill this aggregate by position, so the order of the fields is part of every table
// below: name, arguments, expected message.
struct BadInput {
  // Becomes the last part of the generated test name, through the lambda that ends each table.
  // GoogleTest needs such names to be unique within one instantiation and made of letters, digits
  // or underscores, so "noTerm" works and "no term" would not.
  const char* id;
  // One element for each word of the command line. A row can therefore give one option two values,
  // as "--type", "gem", "gpm1" does, and the second value is then reported as an unexpected
  // argument.
  std::vector<std::string> args;
  // Holds neither the program's prefix nor the final newline: the test adds both before it
  // compares.
  const char* line;  // the one line on standard error, after "kvcalc: "
};

// Carries no state of its own; it ties the test body to its row type. The four instantiations
// below each run that body once for every row, so a new refusal needs a new row and no new code.
class KvcalcBadInput : public ::testing::TestWithParam<BadInput> {};

// The checks are EXPECT, not ASSERT, so a row with a wrong status still shows what was printed.
// The message need not start with an option: "unknown option --colour" and "The following argument
// was not expected: gpm1" are whole expected lines too.
TEST_P(KvcalcBadInput, IsOneLineNamingTheOptionAndStatusTwo) {
  const BadInput& c = GetParam();
  const ToolRun run = runKvcalc(c.args);
  EXPECT_EQ(run.status, 2) << c.id;
  // Compares the whole of standard error, so a second message or a missing newline fails as well.
  // For the row noTerm it must be "kvcalc: --term: is required (or --loan FILE)" and one newline.
  EXPECT_EQ(run.err, "kvcalc: " + std::string(c.line) + "\n") << c.id;
  // A refused command must not leave part of a result on standard output, where a caller could
  // take it for an answer.
  EXPECT_TRUE(run.out.empty()) << c.id;
}

// Starts from a complete fixed loan and puts the row's own options after it. Nothing is replaced:
// adding "--rate", "9" gives a second --rate, which is how the row rateGivenTwice gets its error.
// A row that needs another amount, rate or term has to spell out its whole list instead.
std::vector<std::string> loan(std::initializer_list<std::string> more) {
  // The step rows below lean on this rate of 10. In lastStepNotTheNoteRate the last step has 9 and
  // is refused for it, while in thirteenSteps the last step has 10, so that the number of rows is
  // what is wrong. The amount matters in the same way: a prepaid charge of 100000 equals it and is
  // refused.
  std::vector<std::string> a{"--amount", "100000", "--rate", "10", "--term", "360"};
  a.insert(a.end(), more);
  return a;
}

// clang-format off
const std::vector<std::string> kArm{"--index", "5", "--margin", "2.75", "--first-rate-change", "12",
                                    "--rate-change-frequency", "12", "--first-payment-change", "12",
                                    "--payment-change-frequency", "12"};
// clang-format on

std::vector<std::string> adjustableWithout(const std::string& option) {
  // These two words make the loan adjustable before its terms are added. Without "--index", the
  // result has 6 words from the loan, 2 for the type and 10 for the five pairs left, 18 in all.
  std::vector<std::string> a = loan({"--type", "adjustable"});
  // Walks the list in steps of two, since names stand at even places and their values right after
  // them. The list must keep an even length, or the read at i + 1 would run past its end. A name
  // that is not in it removes nothing, and the caller then gets the full set of terms.
  for (std::size_t i = 0; i < kArm.size(); i += 2)
    if (kArm[i] != option) a.insert(a.end(), {kArm[i], kArm[i + 1]});
  return a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Missing, KvcalcBadInput,
    ::testing::Values(BadInput{"noTerm", {"--amount", "1000", "--rate", "10"}, "--term: is required (or --loan FILE)"},
                      BadInput{"noAmount", {"--rate", "10", "--term", "36"}, "--amount: is required (or --loan FILE)"},
                      BadInput{"valueMissing", {"--amount", "1000", "--rate", "10", "--term"}, "--term: 1 required MONTHS missing"},
                      BadInput{"unknownOption", loan({"--colour", "red"}), "unknown option --colour (kvcalc --help lists them)"},
                      BadInput{"rateGivenTwice", loan({"--rate", "9"}), "--rate: given twice"},
                      BadInput{"formatGivenTwice", loan({"--format", "csv", "--format", "json"}), "--format: given twice"},
                      BadInput{"twoValuesForOneOption", loan({"--type", "gem", "gpm1"}),
                               "The following argument was not expected: gpm1"},
                      BadInput{"stepRowsMissing", loan({"--type", "step"}), "--step: a step or buydown loan needs at least one row"},
                      BadInput{"qualifyingRateMissing", loan({"--type", "equal"}),
                               "--qualifying-rate: an equal loan needs a qualifying interest rate, not zero"},
                      BadInput{"indexMissing", adjustableWithout("--index"), "--index: an adjustable loan needs it, not zero"},
                      BadInput{"paymentFrequencyMissing", adjustableWithout("--payment-change-frequency"),
                               "--payment-change-frequency: an adjustable loan needs it, not zero"},
                      BadInput{"firstPaymentDateMissing", loan({"--apr", "--loan-date", "010190"}),
                               "--loan-date: needs --first-payment as well"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Malformed, KvcalcBadInput,
    ::testing::Values(
        BadInput{"amountNotANumber", loan({"--payment", "12x"}), "--payment: '12x' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"amountSeparatorMisplaced", {"--amount", "1,00,000", "--rate", "10", "--term", "36"},
                 "--amount: '1,00,000' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"amountSeparatorAfterThePoint", loan({"--payment", "900.0,0"}),
                 "--payment: '900.0,0' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"amountSeparatorFirst", loan({"--payment", ",900"}),
                 "--payment: ',900' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"separatorInARate", {"--amount", "1000", "--rate", "1,000", "--term", "36"},
                 "--rate: '1,000' is not a rate in percent (at most 2 digits, a point and 3 decimals)"},
        BadInput{"amountThreeDecimals", loan({"--payment", "1.005"}), "--payment: '1.005' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"amountTooLarge", {"--amount", "10000000", "--rate", "10", "--term", "36"},
                 "--amount: '10000000' is not an amount (at most 7 digits, a point and 2 decimals)"},
        BadInput{"negativeRate", {"--amount", "1000", "--rate", "-1", "--term", "36"},
                 "--rate: '-1' is not a rate in percent (at most 2 digits, a point and 3 decimals)"},
        BadInput{"rateExponent", {"--amount", "1000", "--rate", "1e1", "--term", "36"},
                 "--rate: '1e1' is not a rate in percent (at most 2 digits, a point and 3 decimals)"},
        BadInput{"termFraction", {"--amount", "1000", "--rate", "10", "--term", "36.5"},
                 "--term: '36.5' is not a whole number of at most 3 digits"},
        BadInput{"unknownType", loan({"--type", "balloon"}),
                 "--type: 'balloon' is not a loan type (fixed, biweekly, gem, buydown, equal, adjustable, interest-only, "
                 "step, gpm1 ... gpm5)"},
        BadInput{"stepNotFourParts", loan({"--type", "step", "--step", "10:360:360"}),
                 "--step 1: '10:360:360' is not RATE:TERM:AMORT:BASIS (e.g. 9.5:60:360:O, basis O or R)"},
        BadInput{"stepBasis", loan({"--type", "step", "--step", "10:360:360:X"}),
                 "--step 1: '10:360:360:X' is not RATE:TERM:AMORT:BASIS (e.g. 9.5:60:360:O, basis O or R)"},
        BadInput{"loanDateNotSixDigits", loan({"--apr", "--loan-date", "1190", "--first-payment", "020190"}),
                 "--loan-date: '1190' is not a date MMDDYY"},
        BadInput{"noSuchDate", loan({"--apr", "--loan-date", "013190", "--first-payment", "023090"}),
                 "--first-payment: '023090' is not a valid date MMDDYY"},
        BadInput{"descriptionTooLong", loan({"--description", std::string(41, 'x')}),
                 "--description: line 1 is longer than 40 characters"},
        BadInput{"formatUnknown", loan({"--format", "xml"}), "--format: 'xml' is not a format (table, csv, json, report or pdf)"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

const char* const kRefused =
    "--type: this combination is not accepted (the pairs allowed are biweekly+adjustable, interest-only+step and "
    "adjustable+gpm1 ... gpm5)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Refused, KvcalcBadInput,
    ::testing::Values(BadInput{"gemWithGpm", loan({"--type", "gem+gpm1"}), kRefused},
                      BadInput{"biweeklyWithGem", loan({"--type", "biweekly", "--type", "gem"}), kRefused},
                      BadInput{"equalWithAdjustable", loan({"--type", "equal+adjustable"}), kRefused},
                      BadInput{"buydownWithStep", loan({"--type", "buydown+step"}), kRefused},
                      BadInput{"threeTypes", loan({"--type", "adjustable+biweekly+gpm2"}), kRefused},
                      BadInput{"fixedWithAnother", loan({"--type", "fixed+gem"}), "--type: fixed cannot be combined with another type"},
                      BadInput{"stepRowsForAFixedLoan", loan({"--step", "10:360:360:O"}),
                               "--step: only for step, buydown and interest-only+step loans"},
                      BadInput{"adjustableTermsForAFixedLoan", loan({"--margin", "2"}), "--margin: only for adjustable loans"},
                      BadInput{"equalTermsForAFixedLoan", loan({"--payment-change", "25"}), "--payment-change: only for equal loans"},
                      BadInput{"loanDateWithoutFirstPayment", loan({"--loan-date", "010190"}),
                               "--loan-date: needs --first-payment as well"},
                      BadInput{"batchWithALoanOption", {"--batch", "loans.csv", "--term", "360"},
                               "--term: cannot be given with --batch (put it in a column of the file)"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

// clang-format off
// The worksheet's ranges, checked in its order: the first failing one is the only one reported.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, KvcalcBadInput,
    ::testing::Values(
        BadInput{"termZero", {"--amount", "0", "--rate", "0", "--term", "0"}, "--term: must be from 1 to 360"},
        BadInput{"term361", {"--amount", "1000", "--rate", "10", "--term", "361", "--balloon", "361"}, "--term: must be from 1 to 360"},
        BadInput{"balloonAboveTerm", {"--amount", "1000", "--rate", "10", "--term", "360", "--balloon", "361"},
                 "--balloon: must be 0 (no balloon) or not above the term"},
        BadInput{"rateZero", {"--amount", "0", "--rate", "0.000", "--term", "360"}, "--rate: must not be zero"},
        BadInput{"amountZero", {"--amount", "0.00", "--rate", "10", "--term", "360", "--payment", "500"}, "--amount: must not be zero"},
        BadInput{"paymentRoundsToZero", {"--amount", ".5", "--rate", "10.5", "--term", "360"},
                 "--amount: the payment rounds to 0.00: too small an amount to be paid in cents at this rate and term"},
        BadInput{"lastStepNotTheNoteRate", loan({"--type", "step", "--step", "8:12:360:O", "--step", "9:348:360:R"}),
                 "--step 2: the last row's rate must equal the note interest rate (--rate)"},
        BadInput{"stepZeroAmortization", loan({"--type", "step", "--step", "8:12:0:O", "--step", "10:348:360:R"}),
                 "--step 1: the amortization basis must not be zero"},
        BadInput{"stepZeroRate", loan({"--type", "step", "--step", "0:12:360:O"}), "--step 1: the rate must not be zero"},
        BadInput{"thirteenSteps", loan({"--type", "step", "--step", "1:1:1:O", "--step", "1:1:1:O", "--step", "1:1:1:O",
                                        "--step", "1:1:1:O", "--step", "1:1:1:O", "--step", "1:1:1:O", "--step", "1:1:1:O",
                                        "--step", "1:1:1:O", "--step", "1:1:1:O", "--step", "1:1:1:O", "--step", "1:1:1:O",
                                        "--step", "1:1:1:O", "--step", "10:1:1:O"}),
                 "--step: at most 12 rows"},
        BadInput{"paymentChangeNot13or25", loan({"--type", "equal", "--qualifying-rate", "8", "--payment-change", "14"}),
                 "--payment-change: must be 13 (Take One) or 25 (Take Two)"},
        BadInput{"prepaidChargeIsTheAmount", loan({"--apr", "--prepaid-finance-charge", "100000"}),
                 "--prepaid-finance-charge: must be less than the loan amount"},
        BadInput{"prepaidChargeAboveTheAmountWithoutApr", loan({"--prepaid-finance-charge", "100000.01"}),
                 "--prepaid-finance-charge: must be less than the loan amount"},
        BadInput{"firstPaymentNoLeapDay", loan({"--first-payment", "022923"}),
                 "--first-payment: '022923' is not a valid date MMDDYY"},
        BadInput{"firstPaymentBeforeTheLoan", loan({"--apr", "--loan-date", "030190", "--first-payment", "020190"}),
                 "--first-payment: is before the loan date"},
        BadInput{"indexDateNoSuchDay", loan({"--type", "adjustable", "--index", "5", "--margin", "2", "--first-rate-change",
                                             "12", "--rate-change-frequency", "12", "--first-payment-change", "12",
                                             "--payment-change-frequency", "12", "--index-date", "023190"}),
                 "--index-date: '023190' is not a date MMDDYY"},
        BadInput{"stepRateTermsPastTheTerm",
                 loan({"--type", "step", "--step", "8:12:360:O", "--step", "9:12:360:R", "--step", "10:999:360:R"}),
                 "--step: the rate terms must not add up past the term of 360 months (they pass it at row 3)"},
        BadInput{"buydownRateTermsPastTheTerm", loan({"--type", "buydown", "--step", "8:361:360:O", "--step", "10:12:360:R"}),
                 "--step: the rate terms must not add up past the term of 360 months (they pass it at row 1)"},
        BadInput{"firstRateChangeAfterTheTerm",
                 loan({"--type", "adjustable", "--index", "5", "--margin", "2", "--first-rate-change", "361",
                       "--rate-change-frequency", "12", "--first-payment-change", "12", "--payment-change-frequency", "12"}),
                 "--first-rate-change: must not come after the end of the term (360 months)"},
        BadInput{"biweeklyFirstRateChangeAfterItsPayments",
                 {"--amount", "100000", "--rate", "8", "--term", "180", "--type", "biweekly+adjustable", "--index", "5",
                  "--margin", "2", "--first-rate-change", "391", "--rate-change-frequency", "26",
                  "--first-payment-change", "26", "--payment-change-frequency", "26"},
                 "--first-rate-change: must not come after the end of the term (390 bi-weekly payments)"},
        BadInput{"gpmWithoutFactors", {"--amount", "1000", "--rate", "40", "--term", "360", "--type", "gpm1"},
                 "--rate: the graduated-payment plan has no payment factors for this rate and term"},
        // 10,049,500.00 a month would be paid: the payment field holds 9,999,999.99
        BadInput{"paymentPastItsField", {"--amount", "9950000", "--rate", "12", "--term", "1"},
                 "--amount: the payment 10049500.00 does not fit its field (at most 9999999.99): the loan is too large "
                 "for its rate and term"}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST(KvcalcInput, AmountsWithThousandsSeparatorsAreTheSameAmounts) {
  // The reference run, with no separators in any amount. It uses three options that take an
  // amount, --amount, --payment and --prepaid-finance-charge, so that the runs below can write
  // each of them with separators.
  const ToolRun plain = runKvcalc({"--amount", "1234567.89", "--rate", "10", "--term", "360", "--payment", "11000",
                                   "--apr", "--prepaid-finance-charge", "2500", "--format", "json"});
  // Stops the test if the reference itself is refused: the outputs compared below would then prove
  // nothing.
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Two spellings of the same three amounts. The payment and the charge trade forms between them,
  // so each is tried with its cents and without: 11,000 beside 2,500.00, then 11,000.00 beside
  // 2,500. Both tuples deduce to three const char* values, the common type that the braced list
  // needs.
  for (const auto& [amount, payment, charge] :
       {std::tuple{"1,234,567.89", "11,000", "2,500.00"}, std::tuple{"1,234,567.89", "11,000.00", "2,500"}}) {
    // The rate and the term stay as they were. Separators belong to amounts alone: the table above
    // expects the rate "1,000" to be refused.
    const ToolRun run = runKvcalc({"--amount", amount, "--rate", "10", "--term", "360", "--payment", payment, "--apr",
                                   "--prepaid-finance-charge", charge, "--format", "json"});
    // Not an ASSERT, so that the second spelling is still tried when the first one fails.
    EXPECT_EQ(run.status, 0) << run.err;
    // The entire JSON text must match, so an output that repeated an amount as it was typed,
    // commas included, would fail here even with the right figures.
    EXPECT_EQ(run.out, plain.out) << amount << " " << payment << " " << charge;
  }
}

// Covers the options named in the list below and no others, so a new option has to be added there
// before its help is checked.
TEST(KvcalcHelp, ExplainsEveryOption) {
  const ToolRun run = runKvcalc({"--help"});
  // Asking for help is a success, unlike the refusals above, which end with status 2.
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--amount", "--rate", "--term", "--balloon", "--payment", "--type", "--step", "--index", "--projected-rate",
        "--qualifying-rate", "--payment-change", "--apr", "--loan-date", "--first-payment", "--prepaid-finance-charge",
        "--loan", "--format", "--batch", "--jobs"}) {
    // The space after the name keeps a longer option from standing in for a shorter one. Without
    // it "--loan" would be found inside "--loan-date", and "--payment" inside "--payment-change".
    // It also means that something must follow the name on its line.
    EXPECT_NE(run.out.find(std::string(option) + " "), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
