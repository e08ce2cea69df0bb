// Loan files of version 2.00: the record, then tagged fields; the dates and charge kept in "DATE", the premium in
// "PREM" and an EQUAL loan's terms in "EQAL".
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_terms.hpp"
#include "term_screens.hpp"

#include "report_loans.hpp"
#include "services/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kv::worksheet {
namespace {

using namespace testing;
namespace d = screens::kva001d;

// The base loan of these tests. Dates are six digits as month, day and year, so 031527 is March
// 15, and the charge of 200000 cents is 2,000.00.
Worksheet datedLoan() {
  Worksheet sheet = worksheetWith({"DATED LOAN", "", "", 360, 0, 10500, 10000000});
  sheet.dates.setField(d::kLoanDate, "010127");
  sheet.dates.setField(d::kFirstPaymentDate, "031527");
  sheet.dates.setUnits(d::kPrepaidCharge, 200000);
  return sheet;
}

// Builds a field by hand, so the expected bytes do not come from the writer under test: a
// four-character tag, the data length in four bytes with the lowest first, then the data. The 21
// characters of a DATE field give the length bytes 15 00 00 00 in hex and 29 bytes in all.
std::string field(std::string_view tag, std::string_view data) {
  std::string out(tag);
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFFu);
  return out + std::string(data);
}

// The closing field has no data and so is 8 bytes long, a figure the expected offsets below count
// on.
const std::string kEnd = field("END ", "");

// Only a view: the string has to outlive the span, so the tests pass named strings and not
// temporaries.
std::span<const unsigned char> span(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(LoanFileFields, ALoanWithDatesIsVersionTwoWithItsDateField) {
  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  const auto record = loanFileRecord(datedLoan());
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xC8\0\0\0", 4));
  // The first four bytes hold the version and are left out; from there on the record must equal
  // the one loanFileRecord gives, so a loan with fields differs from a plain one only in its
  // version and in what follows the record.
  EXPECT_EQ(bytes.substr(4, kLoanFileSize - 4),
            std::string(reinterpret_cast<const char*>(record.data()) + 4, kLoanFileSize - 4));
  // The DATE data is both dates and the charge in nine digits: 010127, 031527, 000200000.
  EXPECT_EQ(bytes.substr(kLoanFileSize), field("DATE", "010127031527000200000") + kEnd);

  Worksheet back;
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
  applyLoanFile(back, file);
  EXPECT_EQ(back.dates.field(d::kLoanDate), "010127");
  EXPECT_EQ(back.dates.field(d::kFirstPaymentDate), "031527");
  EXPECT_EQ(back.dates.units(d::kPrepaidCharge), 200000);
  EXPECT_EQ(loanFileBytes(loanFileOf(back)), bytes);
}

TEST(LoanFileFields, ALoanWithoutDatesIsTheVersionOneRecordAndClearsDatesOnRetrieve) {
  const Worksheet plain = worksheetWith({"PLAIN LOAN", "", "", 360, 0, 10500, 10000000});
  const auto record = loanFileRecord(plain);
  const std::string bytes = loanFileBytes(loanFileOf(plain));
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(record.data()), record.size()));
  // Hex 64 is 100, version 1.00. The length is given to std::string because the literal contains
  // zero bytes, at which it would otherwise stop.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x64\0\0\0", 4));

  // the dates of the loan worked on before do not stay with a loan that has none
  Worksheet sheet = datedLoan();
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
  applyLoanFile(sheet, file);
  // Dates that are not set read as six zeros, not as blanks.
  EXPECT_EQ(sheet.dates.field(d::kLoanDate), "000000");
  EXPECT_EQ(sheet.dates.field(d::kFirstPaymentDate), "000000");
  EXPECT_EQ(sheet.dates.units(d::kPrepaidCharge), 0);
}

TEST(LoanFileFields, UnknownTagsArePassedOverAndKeptInTheList) {
  const std::string full = loanFileBytes(loanFileOf(datedLoan()));
  // The record is taken from a loan with dates, as its version must be 2.00 for fields to be
  // allowed after it.
  const std::string head = full.substr(0, kLoanFileSize);
  const std::string bytes = head + field("ZZZ9", "anything at all\n") + field("DATE", "010127031527000200000") +
                            field("NOTE", "") + kEnd;
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
  // Four fields were written but three are listed: END only closes the list and is not kept in it.
  ASSERT_EQ(file.fields.size(), 3u);
  // The data is taken by its length, so the line break in it ends nothing.
  EXPECT_EQ(file.fields[0], (LoanFileField{"ZZZ9", "anything at all\n"}));
  EXPECT_EQ(file.fields[2], (LoanFileField{"NOTE", ""}));
  Worksheet back;
  applyLoanFile(back, file);
  EXPECT_EQ(back.dates.field(d::kFirstPaymentDate), "031527");
}

TEST(LoanFileFields, EveryCutOfTheFieldsIsRefused) {
  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  // Starts with the bare record, which is refused as well: version 2.00 promises fields, and END
  // is missing. With 29 bytes of DATE and 8 of END, the loop tries 37 cuts, the last one a single
  // byte short.
  for (std::size_t size = kLoanFileSize; size < bytes.size(); ++size) {
    const LoanFileFault fault = loanFileFault(span(bytes).first(size));
    EXPECT_EQ(fault.kind, LoanFileFault::Kind::Fields) << size;
  }
}

TEST(LoanFileFields, DamagedFieldsAreRefusedWhereTheyGoWrong) {
  const std::string head = loanFileBytes(loanFileOf(datedLoan())).substr(0, kLoanFileSize);
  const std::string date = field("DATE", "010127031527000200000");
  // A tail put behind a good record and the fault it must cause. For kind Fields the position
  // counts from the start of the file; for kind Field it is not compared.
  struct Case {
    const char* id;
    std::string tail;
    LoanFileFault::Kind kind;
    std::size_t at;  // Fields: the first byte that does not fit
  };
  using K = LoanFileFault::Kind;
  // Positions follow from 8 bytes of tag and length per field plus its data. A bad length is
  // reported at the length, 4 bytes in: hex 63 claims 99 bytes where 11 are left. A bad tag is
  // reported at the tag, a missing END at the end of the file. A repeated tag is reported only
  // behind END: two DATE fields and END give 2 * 29 + 8 = 66.
  const Case cases[] = {
      {"lengthPastTheEnd", field("ZZZZ", "abc").substr(0, 4) + std::string("\x63\0\0\0abc", 7) + kEnd, K::Fields,
       kLoanFileSize + 4},
      {"hugeLength", std::string("ZZZZ\xFF\xFF\xFF\xFF", 8) + kEnd, K::Fields, kLoanFileSize + 4},
      {"noEnd", date, K::Fields, kLoanFileSize + date.size()},
      {"bytesAfterEnd", date + kEnd + "x", K::Fields, kLoanFileSize + date.size() + 8},
      {"endWithData", date + field("END ", "x"), K::Fields, kLoanFileSize + date.size() + 4},
      {"tagWithAControlCharacter", field("DA\nE", "") + kEnd, K::Fields, kLoanFileSize},
      {"tagStartingBlank", field(" ATE", "") + kEnd, K::Fields, kLoanFileSize},
      {"dateTwice", date + date + kEnd, K::Fields, kLoanFileSize + 2 * date.size() + 8},
      {"dateTooShort", field("DATE", "01012703152700020000") + kEnd, K::Field, 0},
      {"dateNotDigits", field("DATE", "01/127031527000200000") + kEnd, K::Field, 0},
      {"chargeNotDigits", field("DATE", "01012703152700020000-") + kEnd, K::Field, 0},
      // the premium and the EQUAL terms are refused where their field starts
      {"premiumBasisUnknown", date + field("PREM", "X") + kEnd, K::Fields, kLoanFileSize + date.size()},
      {"premiumRowCut", field("PREM", "L0500012") + kEnd, K::Fields, kLoanFileSize},
      {"premiumRowNotDigits", field("PREM", "L05000-12") + kEnd, K::Fields, kLoanFileSize},
      {"premiumTwice", field("PREM", " ") + field("PREM", " ") + kEnd, K::Fields, kLoanFileSize + 2 * 9 + 8},
      {"equalShort", field("EQAL", "0900025") + kEnd, K::Fields, kLoanFileSize},
  };
  for (const Case& c : cases) {
    std::string bytes = head + c.tail;
    const LoanFileFault fault = loanFileFault(span(bytes));
    EXPECT_EQ(fault.kind, c.kind) << c.id;
    // The two kinds locate the fault differently: Fields gives a byte position in size, Field
    // names the screen, here D for the dates.
    if (c.kind == K::Fields) {
      EXPECT_EQ(fault.size, c.at) << c.id;
    } else {
      EXPECT_EQ(fault.screenCode, 'D') << c.id;
    }
  }
  // a 1.00 file is one record and nothing more
  std::string longOne = loanFileBytes(loanFileOf(worksheetWith({"X", "", "", 360, 0, 10500, 10000000}))) + kEnd;
  // The END field added here would be right in a 2.00 file; behind a 1.00 record it makes the file
  // too long, so the kind is Size and not Fields.
  EXPECT_EQ(loanFileFault(span(longOne)).kind, K::Size);
}

// Enters a premium as typed on the dates screen: a basis letter, then rate and months per row from
// row 1. A pair of zeros leaves its row blank.
void putPremium(Worksheet& sheet, char basis, std::initializer_list<std::pair<std::int64_t, std::int64_t>> rows) {
  sheet.dates.setField(d::kPremiumBasis, std::string(1, basis));
  int r = 1;
  // Zeroes everything from the first rate to the last field of the screen, so rows of an earlier
  // premium beyond those given here do not stay.
  for (int n = d::premiumRateField(1); n <= d::kLastField; ++n) sheet.dates.setUnits(n, 0);
  for (const auto& [rate, months] : rows) {
    // The rate must be set first, because the months line below moves r on to the next row.
    sheet.dates.setUnits(d::premiumRateField(r), rate);
    sheet.dates.setUnits(d::premiumMonthsField(r++), months);
  }
}

// The premium is written (in kvcalc's form) only when it is not the default, an EQUAL loan's terms always; both
// come back onto F6 and the EQUAL screen, and a retrieved loan saved again is the same file.
TEST(LoanFileFields, ThePremiumAndTheEqualTermsAreKeptAndReadBack) {
  // The terms are a plain function pointer, so the lambdas in the table cannot capture anything
  // and get the worksheet as their argument.
  struct Case {
    const char* id;
    void (*terms)(Worksheet&);
    std::vector<LoanFileField> fields;
  };
  // Behind the basis letter, a premium row is five digits of rate and three of months: 5000 and
  // 120 give 05000120. The blank middle row is left out. Basis N is written as a single blank and
  // drops its rows. The default is basis F together with 2500 and 360, so the same row on basis A
  // is still written.
  const Case cases[] = {
      {"defaultPremium",
       [](Worksheet& s) {
         putPremium(s, 'F', {{2500, 360}});
       },
       {}},
      {"none",
       [](Worksheet& s) {
         putPremium(s, 'N', {{2500, 360}});
       },
       {{"PREM", " "}}},
      {"twoRowsOnTheAmount",
       [](Worksheet& s) {
         putPremium(s, 'L', {{5000, 120}, {0, 0}, {2500, 240}});
       },
       {{"PREM",
         "L05000120"
         "02500240"}}},
      {"theDefaultRowOnAnotherBasis",
       [](Worksheet& s) {
         putPremium(s, 'A', {{2500, 360}});
       },
       {{"PREM", "A02500360"}}},
      {"equal",
       [](Worksheet& s) {
         s.entry.setField(screens::kva001::boxField(box::kEqual), "X");
         s.equalTerms.setUnits(screens::kva001j::kQualifyingRate, 9000);
         s.equalTerms.setUnits(screens::kva001j::kPaymentChange, 25);
       },
       {{"EQAL", "09000025"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Worksheet sheet = worksheetWith({"PREMIUM", "", "", 360, 0, 10500, 10000000});
    c.terms(sheet);
    const LoanFile written = loanFileOf(sheet);
    EXPECT_EQ(written.fields, c.fields);
    const std::string bytes = loanFileBytes(written);
    // True on both sides or false on both: the file is exactly one record long only when the loan
    // has no fields.
    EXPECT_EQ(bytes.size() == kLoanFileSize, c.fields.empty()) << "a loan with neither is the 1.00 file it was";

    Worksheet back;
    LoanFile file;
    ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
    applyLoanFile(back, file);
    // Compared through premiumOf and not field by field, since the file does not record where a
    // blank row stood.
    EXPECT_EQ(premiumOf(back), premiumOf(sheet));
    EXPECT_EQ(equalTermsOf(back.equalTerms), equalTermsOf(sheet.equalTerms));
    EXPECT_EQ(loanFileBytes(loanFileOf(back)), bytes);
  }
}

// A file written before the premium could be chosen (no PREM) is the loan with the default premium, whatever the
// worksheet held; its DATE field and a new one's hold the dates and the charge alone.
TEST(LoanFileFields, AFileWithoutAPremiumHasTheDefaultOneAndTheDateFieldOnlyTheDates) {
  Worksheet sheet = datedLoan();
  putPremium(sheet, 'L', {{5000, 120}});
  const LoanFile withPremium = loanFileOf(sheet);
  // DATE and PREM are separate fields, with DATE first, and the premium adds nothing to the DATE
  // data checked next.
  ASSERT_EQ(withPremium.fields.size(), 2u);
  EXPECT_EQ(withPremium.fields[0], (LoanFileField{"DATE", "010127031527000200000"}));

  const std::string old = loanFileBytes(loanFileOf(datedLoan())).substr(0, kLoanFileSize) +
                          field("DATE", "010127031527000200000") + kEnd;
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(old), &file).kind, LoanFileFault::Kind::None);
  // The worksheet still holds the L premium here, so the defaults checked below can only come from
  // applying a file without PREM.
  applyLoanFile(sheet, file);
  EXPECT_EQ(sheet.dates.field(d::kPremiumBasis), "F");
  EXPECT_EQ(sheet.dates.units(d::premiumRateField(1)), 2500);
  EXPECT_EQ(sheet.dates.units(d::premiumMonthsField(1)), 360);
  EXPECT_EQ(sheet.dates.units(d::premiumMonthsField(2)), 0);
  // No value stands for the default premium, which is why saving the loan again writes no PREM
  // field.
  EXPECT_EQ(premiumOf(sheet), std::nullopt);
  EXPECT_EQ(loanFileBytes(loanFileOf(sheet)), old) << "saved again, the same file";
}

TEST(LoanFileFields, ReadAndSavedThroughTheFileAndARetrieveOfADamagedFileChangesNothing) {
  const services::testing::TempDir dir;
  const auto path = dir.path() / "DATED.KV$";
  ASSERT_TRUE(saveLoanFile(path, loanFileOf(datedLoan())));
  LoanFile file;
  ASSERT_EQ(readLoanFile(path, file), LoanFileRead::Ok);
  EXPECT_EQ(loanFileBytes(file), loanFileBytes(loanFileOf(datedLoan())));

  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  // The stream is a temporary that is closed at the end of this statement, so the shortened file
  // is completely written before it is read. The byte cut off is the last one of END's length.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
  // Starts out as a copy of the good loan, so the last check can show that the failed read left
  // the caller's LoanFile as it was.
  LoanFile kept = file;
  LoanFileFault fault;
  EXPECT_EQ(readLoanFile(path, kept, &fault), LoanFileRead::InvalidData);
  EXPECT_EQ(fault.kind, LoanFileFault::Kind::Fields);
  EXPECT_EQ(loanFileBytes(kept), loanFileBytes(file));
}

}  // namespace
}  // namespace kv::worksheet
