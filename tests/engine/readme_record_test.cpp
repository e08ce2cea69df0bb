// The README's table of the request record, held to the layout the engine and every caller compile.
#include "request_layout.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kv::engine::request {
namespace {

// What one row of the table claims about a field. Equality compares the form as text, so the
// README must spell it exactly as describe() builds it.
struct Described {
  std::size_t offset = 0, size = 0;
  std::string form;
  friend bool operator==(const Described&, const Described&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints both sides of a failed comparison
// with it.
std::ostream& operator<<(std::ostream& out, const Described& d) {
  return out << "offset " << d.offset << ", size " << d.size << ", form '" << d.form << "'";
}

using Fields = std::map<std::string, Described>;

template <class V>
Described describe(const NumberField<V>& f) {
  const bool packedForm = f.info.form == Form::Packed;
  // the README tells the signs by the form: packed fields are signed, display digits are not
  EXPECT_EQ(V::kSigned, packedForm) << f.info.name;
  // A packed field with 7 integer and 2 fraction digits reads "packed 7.2"; the size beside it is
  // the field's length in bytes, not its digits.
  return {f.info.offset, f.info.length,
          (packedForm ? "packed " : "display ") + std::to_string(V::kIntDigits) + "." + std::to_string(V::kFracDigits)};
}
Described describe(const TextField& f) { return {f.info.offset, f.info.length, "text"}; }
Described describe(const RowSet& r) {
  return {r.offset, r.size(), std::to_string(r.count) + " rows of " + std::to_string(r.rowSize) + " bytes"};
}

// The prefix keeps apart row fields of the same name, such as the rate of stepRows and of
// insuranceRates. emplace drops a name already present, which the size check in the test would
// show.
template <class... F>
void add(Fields& into, const std::string& prefix, const F&... fields) {
  (into.emplace(prefix + std::string(fields.info.name), describe(fields)), ...);
}

// Every field of the layout with the form its handle states.
Fields layoutFields() {
  Fields f;
  add(f, "", requestCode, termMonths, balloonMonths, planCode, loanType, insuranceBasis, adjustableFlag, gpmVariant,
      altRate, altMonths, subsidyTotal, reserved23, noteRate, loanAmount, payment, prepaidFinanceCharge, reserved42,
      annualPercentageRate, highestBalance, totalInsurance, totalPaid, streamCount, aprDateFrom, aprDateTo,
      armFirstPaymentChange, armPaymentFrequency, armMaxPaymentChange, armMaxBalance, armRateFrequency,
      armRateDecreaseCap, armRateIncreaseCap, armMinRate, armMaxRate, reserved16466);
  for (const RowSet& rows : {paymentStream, schedule, stepRows, insuranceRates}) {
    f.emplace(std::string(rows.name), describe(rows));
  }
  // The handles are taken without a row number, so the table needs one line for a column, however
  // many rows the set has.
  add(f, "paymentStream.", stream_row::count, stream_row::amount);
  add(f, "schedule.", schedule_row::principal, schedule_row::interest, schedule_row::insurance, schedule_row::balance,
      schedule_row::payment);
  add(f, "stepRows.", step_row::rate, step_row::rateMonths, step_row::amortMonths, step_row::basis);
  add(f, "insuranceRates.", insurance_row::rate, insurance_row::months);
  return f;
}

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  // Dropping the leading bar avoids an empty first cell, and the closing bar adds none: "| 0 | 1 |
  // `x` | text | y |" gives five cells. The line must not be empty, which the caller's test for "|
  // " ensures.
  std::stringstream in(line.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) {
    const auto first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
  }
  return cells;
}

// The rows "| offset | size | `field` | form | meaning |" of the README's section for programs.
Fields readmeFields(std::vector<std::string>& twice) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/README.md");
  // This does not stop the test: without the file the map stays empty and each layout field is
  // then reported as having no row.
  EXPECT_TRUE(in) << "README.md not found";
  Fields fields;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // The next second-level heading ends the section. A "### " heading does not match, so tables
    // under subsections still count.
    if (line.rfind("## ", 0) == 0) inSection = line.rfind("## For programs", 0) == 0;
    if (!inSection || line.rfind("| ", 0) != 0) continue;
    const std::vector<std::string> cells = cellsOf(line);
    // Headings and other tables must be dropped here, because std::stoul below throws on a cell
    // that does not start with a number. The minimum of 3 leaves at least one character between
    // the backquotes.
    if (cells.size() != 5 || cells[2].size() < 3 || cells[2].front() != '`' || cells[2].back() != '`') continue;
    const std::string name = cells[2].substr(1, cells[2].size() - 2);
    const Described d{std::stoul(cells[0]), std::stoul(cells[1]), cells[3]};
    // The first row of a name is kept and a repeat is noted, since a map alone would hide it.
    if (!fields.emplace(name, d).second) twice.push_back(name);
  }
  return fields;
}

TEST(ReadmeRecord, TheTableGivesEveryFieldAtItsOffsetSizeAndForm) {
  const Fields layout = layoutFields();
  // the handles above are the whole record: the layout's own table has no field they leave out
  for (const FieldInfo& f : kLayout) EXPECT_EQ(layout.count(std::string(f.name)), 1u) << f.name;
  // kLayout has one entry for a whole row set, so the columns are added: 2 of paymentStream, 5 of
  // schedule, 4 of stepRows, 2 of insuranceRates.
  EXPECT_EQ(layout.size(), kLayout.size() + 2 + 5 + 4 + 2);

  std::vector<std::string> twice;
  const Fields readme = readmeFields(twice);
  // The message is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(twice.empty()) << "named twice in the README: " << twice.front();
  for (const auto& [name, described] : layout) {
    const auto it = readme.find(name);
    if (it == readme.end()) {
      ADD_FAILURE() << "the README's table has no row for " << name;
      continue;
    }
    EXPECT_EQ(it->second, described) << name;
  }
  // The other direction: a README row left behind after its field was renamed or removed fails
  // here.
  for (const auto& [name, described] : readme) EXPECT_EQ(layout.count(name), 1u) << "not a field: " << name;
}

}  // namespace
}  // namespace kv::engine::request
