/*
 * Checks the payments worked out from the two embedded factor tables, with no factor file
 * involved. A request is built, served in place and read back: codes 06 and 16 draw on table A, 07
 * and 17 on table B. The locator passed in fails the test if it is ever called, and the stale
 * status 'X' must survive. Other tests pin the order in which bad input stops the work, and check
 * the tables themselves row by row.
 */
#include "services/gpm_service.hpp"

#include "gpm_request_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kv::services {
namespace {

using testing::gpmRequest;
using testing::resultOf;
using testing::statusOf;
using testing::termOf;

// The table path must never look for the factor file.
std::filesystem::path noFileExpected() {
  // ADD_FAILURE records the failure without returning, so the function can still hand back a path
  // and the test runs on.
  ADD_FAILURE() << "the table path asked for the factor file";
  return "/nonexistent/KORVALD.002";
}

// One request and what it must hold afterwards. The term is both input and output: 240 or blanks
// come back as 360, while 180 stays.
struct TableCase {
  const char* id;
  const char* code;
  const char* year;
  std::int64_t amountCents;
  std::int64_t rate;  // thousandths of a percent
  const char* term;
  // Year 1 is the amount times the factor, cut to cents, plus 1, so an amount of zero still gives
  // 1. Each later year builds on the rounded year before: 61016 x 1.075 = 65592.2 gives 65592 for
  // year 2. A half goes up: year 10's 116980 x 1.075 = 125753.5 gives 125754. Zero means that no
  // payment was found.
  std::int64_t expectedCents;
  const char* expectedTerm;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.id; }

// 100,000.00 in cents. With factors in units of 10^-7 the product is the factor itself, so 61015
// in table A at 8000 gives a payment of 61016.
constexpr std::int64_t kHundredThousand = 10000000;

// Years 2 on are the previous year times 1.075 rounded to cents: a year rounded from the exact first-year
// figure, or rounded only once at the end, would differ by a cent somewhere in this run.
constexpr TableCase kTableCases[] = {
    {"a16y01", "16", "01", kHundredThousand, 8000, "360", 61016, "360"},
    {"a16y02", "16", "02", kHundredThousand, 8000, "360", 65592, "360"},
    {"a16y03", "16", "03", kHundredThousand, 8000, "360", 70511, "360"},
    {"a16y04", "16", "04", kHundredThousand, 8000, "360", 75799, "360"},
    {"a16y05", "16", "05", kHundredThousand, 8000, "360", 81484, "360"},
    {"a16y06", "16", "06", kHundredThousand, 8000, "360", 87595, "360"},
    {"a16y07", "16", "07", kHundredThousand, 8000, "360", 94165, "360"},
    {"a16y08", "16", "08", kHundredThousand, 8000, "360", 101227, "360"},
    {"a16y09", "16", "09", kHundredThousand, 8000, "360", 108819, "360"},
    {"a16y10", "16", "10", kHundredThousand, 8000, "360", 116980, "360"},
    {"a16y11", "16", "11", kHundredThousand, 8000, "360", 125754, "360"},
    {"a06y01", "06", "01", kHundredThousand, 8000, "360", 61016, "360"},
    {"a06y06", "06", "06", kHundredThousand, 8000, "360", 87595, "360"},
    {"b17y01", "17", "01", kHundredThousand, 8000, "360", 55102, "360"},
    {"b07y01", "07", "01", kHundredThousand, 8000, "360", 55102, "360"},
    {"a16r18000", "16", "01", kHundredThousand, 18000, "360", 128867, "360"},
    {"offGrid8100", "16", "01", kHundredThousand, 8100, "360", 0, "360"},
    {"below7875", "16", "01", kHundredThousand, 7875, "360", 0, "360"},
    {"above18125", "17", "01", kHundredThousand, 18125, "360", 0, "360"},
    {"negative8000", "16", "01", kHundredThousand, -8000, "360", 0, "360"},
    {"amountZero", "16", "01", 0, 8000, "360", 1, "360"},
    {"term240", "16", "01", kHundredThousand, 8000, "240", 61016, "360"},
    {"term180", "16", "01", kHundredThousand, 8000, "180", 61016, "180"},
    {"termBlank", "17", "01", kHundredThousand, 8000, "   ", 55102, "360"},
    {"code06year07", "06", "07", kHundredThousand, 8000, "360", 0, "360"},
    {"year12", "16", "12", kHundredThousand, 8000, "360", 0, "360"},
    {"year00", "17", "00", kHundredThousand, 8000, "360", 0, "360"},
    {"code13year07", "13", "07", kHundredThousand, 8000, "360", 0, "360"},
    {"code18year07", "18", "07", kHundredThousand, 8000, "360", 0, "360"},
    {"code19year07", "19", "07", kHundredThousand, 8000, "360", 0, "360"},
    // the term is rewritten before the year's range is checked, but not before its digits are
    {"year12term240", "16", "12", kHundredThousand, 8000, "240", 0, "360"},
    {"yearNonDigitTerm240", "16", "0A", kHundredThousand, 8000, "240", 0, "240"},
    {"yearNonDigitHigh", "16", "1:", kHundredThousand, 8000, "360", 0, "360"},
};

class TablePath : public ::testing::TestWithParam<TableCase> {};

TEST_P(TablePath, PaymentTermAndUntouchedStatus) {
  const TableCase& c = GetParam();
  auto request = gpmRequest(c.code, c.year, c.amountCents, c.rate, c.term);
  // A year out of range must be turned down here too: code 13 in year 07 gets 0 without the
  // locator being asked.
  serveGpmRequest(request, noFileExpected);
  EXPECT_EQ(resultOf(request), c.expectedCents)
      << c.id << ": code " << c.code << " year " << c.year << " amount " << c.amountCents << " rate " << c.rate;
  EXPECT_EQ(termOf(request), c.expectedTerm) << c.id;
  EXPECT_EQ(statusOf(request), 'X') << c.id << ": only the file path sets the status";
}

INSTANTIATE_TEST_SUITE_P(Cases, TablePath, ::testing::ValuesIn(kTableCases),
                         [](const auto& i) { return std::string(i.param.id); });

// Both requests carry term 240, which a request that got further would have rewritten to 360.
// Finding 240 afterwards shows that the packed fields are checked first.
TEST(GpmRequest, BadPackedInputsStopBeforeTheTermIsRewritten) {
  auto amount = gpmRequest("16", "01", kHundredThousand, 8000, "240");
  // The high half of this byte becomes A, which is not a decimal digit.
  bytesOf(Bytes{amount}, gpm_request::loanAmount.info)[1] = 0xA0;
  serveGpmRequest(amount, noFileExpected);
  EXPECT_EQ(resultOf(amount), 0);
  EXPECT_EQ(termOf(amount), "240");

  auto rate = gpmRequest("17", "01", kHundredThousand, 8000, "240");
  bytesOf(Bytes{rate}, gpm_request::noteRate.info)[2] = 0x08;  // no sign nibble
  serveGpmRequest(rate, noFileExpected);
  EXPECT_EQ(resultOf(rate), 0);
  EXPECT_EQ(termOf(rate), "240");
}

TEST(GpmRequest, NothingToDoLeavesEveryByte) {
  // Neither the code nor the year can be read as digits. The whole request is compared, so even
  // the stale payment has to stay, unlike the bad packed fields above, which set it to 0.
  auto request = gpmRequest("\xFF\xFF", "0A", kHundredThousand, 8000, "240");
  const auto before = request;
  // Makes sure the stale payment is really there; otherwise a service that cleared the result
  // could pass unnoticed.
  ASSERT_NE(resultOf(request), 0);
  serveGpmRequest(request, noFileExpected);
  EXPECT_EQ(request, before);
}

// A rate and the factor each table must give for it. The row number is (rate - 8000) / 125 + 1, so
// 10375 is row 20.
struct TellingRow {
  std::int64_t rate;
  std::int64_t factorA;
  std::int64_t factorB;
};
void PrintTo(const TellingRow& r, std::ostream* os) { *os << "rate " << r.rate; }

// Rows 1, 2, 20, 21, 40, 41, 60, 61 and 81: the search starts at rows 20, 40 and 60, so a start one row
// too late would miss the first row of each stretch.
constexpr TellingRow kTellingRows[] = {
    {8000, 61015, 55101},    {8125, 61763, 55799},    {10375, 75789, 68976},
    {10500, 76597, 69740},   {12875, 92432, 84800},   {13000, 93288, 85618},
    {15375, 109896, 101595}, {15500, 110786, 102456}, {18000, 128866, 120031},
};

class EmbeddedTables : public ::testing::TestWithParam<TellingRow> {};

TEST_P(EmbeddedTables, TellingRowsFollowTheRule) {
  const TellingRow& row = GetParam();
  const auto rate = gpm_request::Rate::fromUnits(row.rate);
  const auto a = tableFactor(kGpmTableA, rate);
  const auto b = tableFactor(kGpmTableB, rate);
  // The look-up returns an empty value for a rate not in the table, so both must be present before
  // they are dereferenced.
  ASSERT_TRUE(a && b) << "rate " << row.rate;
  EXPECT_EQ(a->units(), row.factorA) << "table A at " << row.rate;
  EXPECT_EQ(b->units(), row.factorB) << "table B at " << row.rate;
}

INSTANTIATE_TEST_SUITE_P(Rows, EmbeddedTables, ::testing::ValuesIn(kTellingRows),
                         [](const auto& i) { return "r" + std::to_string(i.param.rate); });

// Reads the rows directly instead of through tableFactor, so a wrong table entry can be told from
// a fault in the search.
TEST(EmbeddedTables, RowsHoldTheGridAndRiseWithTheRate) {
  const ConstBytes a{kGpmTableA};
  const ConstBytes b{kGpmTableB};
  const auto factorIn = [](ConstBytes t, std::size_t row) {
    return read(t, kGpmTableRowSet.at(row, gpm_table_row::factor)).units();
  };
  for (std::size_t row = 1; row <= kGpmTableRows; ++row) {
    // Rows count from 1 and rise by 125 thousandths: row 1 is 8000 and row 81 is 8000 + 125 x 80 =
    // 18000.
    const auto rate = static_cast<std::int64_t>(8000 + 125 * (row - 1));
    EXPECT_EQ(read(a, kGpmTableRowSet.at(row, gpm_table_row::rate)).units(), rate) << "row " << row;
    EXPECT_EQ(read(b, kGpmTableRowSet.at(row, gpm_table_row::rate)).units(), rate) << "row " << row;
    // two more increases start the payment lower
    EXPECT_LT(factorIn(b, row), factorIn(a, row)) << "row " << row;
    // Row 1 has no row before it to compare with.
    if (row > 1) {
      EXPECT_GT(factorIn(a, row), factorIn(a, row - 1)) << "row " << row;
      EXPECT_GT(factorIn(b, row), factorIn(b, row - 1)) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace kv::services
