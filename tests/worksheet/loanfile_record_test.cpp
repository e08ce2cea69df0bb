// The 483-byte loan file record: every offset, the round trip, which records are well formed, the file name.
#include "loan_file.hpp"

#include "report_loans.hpp"

#include <gtest/gtest.h>

namespace kv::worksheet {
namespace {

using namespace testing;
using Record = std::array<unsigned char, kLoanFileSize>;

// A loan with every block filled, values chosen so that each field's bytes are told apart.
Worksheet everyBlockFilled() {
  Worksheet sheet = worksheetWith(
      {"DESCRIPTION LINE ONE", "LINE TWO", "LINE THREE", 360, 60, 7125, 15000000, {box::kAdjustable, box::kGpm3}});
  sheet.entry.setField(e::kTitle, "TITLE AS SHOWN");
  sheet.entry.setUnits(e::kPayment, 101058);
  setSteps(sheet, {{8500, 12, 360, 'O'}, {9500, 24, 348, 'R'}});
  // Row 12 is the last of the step table. Rows take 12 bytes from offset 227, so this one lies at
  // 227 + 11 * 12 = 359 and shows a wrong row size or count at once.
  sheet.variableTerms.setUnits(va::rateField(12), 12345);
  sheet.variableTerms.setUnits(va::rateTermField(12), 7);
  sheet.variableTerms.setUnits(va::amortField(12), 8);
  sheet.variableTerms.setField(va::basisField(12), "R");
  // The values stand in the order of their fields in the record, from the index name at offset 381
  // to the last rate at 467.
  setAdjustable(sheet,
                {"ONE YEAR TREASURY", "010590", 5000, 2750, 2000, 13125, 1500, 4000, 12, 6, 13, 7, 7500, 125, 9000});
  // Has no place in the record; it is set so that the retrieve test can tell these terms from the
  // ones already in the target sheet.
  setEqual(sheet, 8000, 25);
  return sheet;
}

// Does no bounds check: offset + length must stay within the 483 bytes.
std::string bytesAt(const Record& r, std::size_t offset, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(r.data() + offset), length);
}

// Fills with blanks up to n characters, as text fields are stored; a longer text would be cut to
// n.
std::string padded(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

TEST(LoanFileRecord, EveryFieldAtItsOffset) {
  const Record r = loanFileRecord(everyBlockFilled());
  struct At {
    std::size_t offset;
    // A std::string with its own length, because the version bytes contain zeros at which a plain
    // C string would end.
    std::string bytes;
  };
  // The entries follow each other without a gap, except that step rows 4 to 11 (offsets 263 to
  // 358) are left out. The length of the expected text decides how many bytes are compared. Row 3
  // shows how an unused row is stored: zeros in its digits and a blank basis.
  const At expected[] = {
      {0, std::string("\x64\0\0\0", 4)},  // version 1.00 in hundredths, low byte first
      {4, padded("TITLE AS SHOWN", 40)},
      {44, "00100"},
      {49, padded("DESCRIPTION LINE ONE", 40)},
      {89, padded("LINE TWO", 40)},
      {129, padded("LINE THREE", 40)},
      {169, "360"},
      {172, "060"},
      {175, "07125"},
      {180, "015000000"},
      {189, "000101058"},
      {198, "      XX    "},  // Adjustable Rate and GPM Loan (Plan 3): boxes 7 and 8
      {210, "F5=FILE"},
      {217, std::string(10, ' ')},
      {227, "08500012360O"},
      {239, "09500024348R"},
      {251, "00000000000 "},
      {359, "12345007008R"},
      {371, std::string(10, ' ')},
      {381, padded("ONE YEAR TREASURY", 30)},
      {411, "010590"},
      {417, "05000"},
      {422, "02750"},
      {427, "02000"},
      {432, "13125"},
      {437, "01500"},
      {442, "04000"},
      {447, "012"},
      {450, "006"},
      {453, "013"},
      {456, "007"},
      {459, "07500"},
      {464, "125"},
      {467, "09000"},
      {472, std::string(11, ' ')},
  };
  for (const At& at : expected) EXPECT_EQ(bytesAt(r, at.offset, at.bytes.size()), at.bytes) << "offset " << at.offset;
}

TEST(LoanFileRecord, RetrievedIntoAClearedWorksheetEveryFieldComesBackAndEqualTermsStay) {
  const Worksheet saved = everyBlockFilled();
  Worksheet cleared = worksheetWith({"", "", "", 0, 0, 0, 0});
  // Differs from the 8000 and 25 of the saved sheet, so a retrieve that touched these terms would
  // show.
  setEqual(cleared, 9000, 13);
  // A marker in the computed data, which has to survive the retrieve.
  cleared.request[100] = 7;
  applyLoanFileRecord(cleared, loanFileRecord(saved));
  for (int n = 1; n <= saved.entry.fieldCount(); ++n) EXPECT_EQ(cleared.entry.field(n), saved.entry.field(n)) << n;
  for (int n = 1; n <= saved.variableTerms.fieldCount(); ++n)
    EXPECT_EQ(cleared.variableTerms.field(n), saved.variableTerms.field(n)) << n;
  for (int n = 1; n <= saved.adjustableTerms.fieldCount(); ++n)
    EXPECT_EQ(cleared.adjustableTerms.field(n), saved.adjustableTerms.field(n)) << n;
  EXPECT_EQ(cleared.equalTerms.units(eq::kQualifyingRate), 9000) << "the EQUAL terms are not in the file";
  EXPECT_EQ(cleared.equalTerms.units(eq::kPaymentChange), 13);
  EXPECT_EQ(cleared.request[100], 7) << "nothing computed is in the file";
}

TEST(LoanFileRecord, WhichBytesMakeARecordIllFormed) {
  struct Case {
    const char* id;
    std::size_t offset;
    char byte;
    bool formed;
  };
  // Offsets point into the fields of the table above: 238 is the basis of step row 1 (227 + 11),
  // 203 the sixth box. The version is read as a whole number, low byte first: 1 in byte 2 makes
  // 100 + 65536 = 65636, and a blank in byte 0 makes 32; both are refused.
  const Case cases[] = {
      {"letterInTerm", 169, 'A', false},
      {"blankInAmount", 185, ' ', false},
      {"signZoneInRate", 179, '\x25', false},
      {"letterInShownVersion", 44, 'V', false},
      {"letterInIndexDate", 411, 'X', false},
      {"letterInStepRate", 227, 'O', false},
      {"boxNeitherBlankNorX", 198, 'Y', false},
      {"lowerCaseBox", 203, 'x', false},
      {"basisNotOOrR", 238, 'Q', false},
      {"basisBlank", 238, ' ', true},
      {"basisRecast", 250, 'R', true},
      {"boxTicked", 198, 'X', true},
      {"anyByteInADescription", 60, '\x07', true},
      {"anyByteInTheIndexName", 390, '\xff', true},
      {"aVersionThisProgramCannotRead", 2, '\x01', false},
      {"versionBlank", 0, ' ', false},
      {"reservedBytes", 220, 'Z', true},
      {"keyLegend", 212, '?', true},
  };
  const Record good = loanFileRecord(everyBlockFilled());
  // Without a good starting record, the refusals below would prove nothing about the byte changed.
  ASSERT_TRUE(isWellFormedLoanFile(good));
  for (const Case& c : cases) {
    // A fresh copy for each case, so that just one byte differs from the good record.
    Record r = good;
    r[c.offset] = static_cast<unsigned char>(c.byte);
    EXPECT_EQ(isWellFormedLoanFile(r), c.formed) << c.id;
  }
}

TEST(LoanFileRecord, ControlBytesGoIntoTheirOwnFieldOnly) {
  Record r = loanFileRecord(everyBlockFilled());
  r[49] = '\n';
  // Offset 88 is 49 + 39. Fields are cut by position, so neither the line feed nor the zero byte
  // may shorten this field or shift the next one, which starts at 89.
  r[88] = '\0';  // the last byte of description line 1
  Worksheet sheet;
  applyLoanFileRecord(sheet, r);
  EXPECT_EQ(sheet.entry.field(e::kDescription1).size(), 40u);
  EXPECT_EQ(sheet.entry.field(e::kDescription1).front(), '\n');
  EXPECT_EQ(sheet.entry.field(e::kDescription1).back(), '\0');
  EXPECT_EQ(sheet.entry.field(e::kDescription2), padded("LINE TWO", 40));
}

TEST(LoanFileName, TheCheckOfTheNameField) {
  struct Case {
    const char* field;
    const char* file;  // nullptr: the name is refused
  };
  // clang-format off
  const Case cases[] = {
      {"LOAN1   ", "LOAN1.KV$"},
      {"ABCDEFGH", "ABCDEFGH.KV$"},
      {"AB CD   ", "AB.KV$"},
      {"AB    C-", "AB.KV$"},
      {"loan1   ", "LOAN1.KV$"},
      {"Ab9z    ", "AB9Z.KV$"},
      {"12345678", "12345678.KV$"},
      {"        ", nullptr},
      {" AB     ", nullptr},
      {"A-B     ", nullptr},
      {"../ETC  ", nullptr},
      {"A/B     ", nullptr},
      {"A.KV$   ", nullptr},
      {"ÄB     ", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The name ends at its first blank and what follows is not looked at, so "AB    C-" passes
    // while "A-B" is refused. Letters become capitals. Dots and slashes are refused, which keeps
    // the file in the current directory.
    const std::optional<std::string> name = loanFileName(c.field);
    if (c.file == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.field;
    } else {
      // value_or makes a wrongly refused name a readable mismatch instead of an exception.
      EXPECT_EQ(name.value_or("<refused>"), c.file) << c.field;
    }
  }
}

}  // namespace
}  // namespace kv::worksheet
