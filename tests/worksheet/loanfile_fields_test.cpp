// Loan files of version 2.00: the record, then tagged fields; the dates and charge kept in "DATE".
#include "loan_file.hpp"
#include "loan_file_io.hpp"

#include "report_loans.hpp"
#include "services/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kv::worksheet {
namespace {

using namespace testing;
namespace d = screens::kva001d;

Worksheet datedLoan() {
  Worksheet sheet = worksheetWith({"DATED LOAN", "", "", 360, 0, 10500, 10000000});
  sheet.dates.setField(d::kLoanDate, "010127");
  sheet.dates.setField(d::kFirstPaymentDate, "031527");
  sheet.dates.setUnits(d::kPrepaidCharge, 200000);
  return sheet;
}

std::string field(std::string_view tag, std::string_view data) {
  std::string out(tag);
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFFu);
  return out + std::string(data);
}

const std::string kEnd = field("END ", "");

std::span<const unsigned char> span(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(LoanFileFields, ALoanWithDatesIsVersionTwoWithItsDateField) {
  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  const auto record = loanFileRecord(datedLoan());
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xC8\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, kLoanFileSize - 4),
            std::string(reinterpret_cast<const char*>(record.data()) + 4, kLoanFileSize - 4));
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
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x64\0\0\0", 4));

  // the dates of the loan worked on before do not stay with a loan that has none
  Worksheet sheet = datedLoan();
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
  applyLoanFile(sheet, file);
  EXPECT_EQ(sheet.dates.field(d::kLoanDate), "000000");
  EXPECT_EQ(sheet.dates.field(d::kFirstPaymentDate), "000000");
  EXPECT_EQ(sheet.dates.units(d::kPrepaidCharge), 0);
}

TEST(LoanFileFields, UnknownTagsArePassedOverAndKeptInTheList) {
  const std::string full = loanFileBytes(loanFileOf(datedLoan()));
  const std::string head = full.substr(0, kLoanFileSize);
  const std::string bytes = head + field("ZZZ9", "anything at all\n") + field("DATE", "010127031527000200000") +
                            field("XTRA", "") + kEnd;
  LoanFile file;
  ASSERT_EQ(parseLoanFile(span(bytes), &file).kind, LoanFileFault::Kind::None);
  ASSERT_EQ(file.fields.size(), 3u);
  EXPECT_EQ(file.fields[0], (LoanFileField{"ZZZ9", "anything at all\n"}));
  EXPECT_EQ(file.fields[2], (LoanFileField{"XTRA", ""}));
  Worksheet back;
  applyLoanFile(back, file);
  EXPECT_EQ(back.dates.field(d::kFirstPaymentDate), "031527");
}

TEST(LoanFileFields, EveryCutOfTheFieldsIsRefused) {
  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  for (std::size_t size = kLoanFileSize; size < bytes.size(); ++size) {
    const LoanFileFault fault = loanFileFault(span(bytes).first(size));
    EXPECT_EQ(fault.kind, LoanFileFault::Kind::Fields) << size;
  }
}

TEST(LoanFileFields, DamagedFieldsAreRefusedWhereTheyGoWrong) {
  const std::string head = loanFileBytes(loanFileOf(datedLoan())).substr(0, kLoanFileSize);
  const std::string date = field("DATE", "010127031527000200000");
  struct Case {
    const char* id;
    std::string tail;
    LoanFileFault::Kind kind;
    std::size_t at;  // Fields: the first byte that does not fit
  };
  using K = LoanFileFault::Kind;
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
  };
  for (const Case& c : cases) {
    std::string bytes = head + c.tail;
    const LoanFileFault fault = loanFileFault(span(bytes));
    EXPECT_EQ(fault.kind, c.kind) << c.id;
    if (c.kind == K::Fields) {
      EXPECT_EQ(fault.size, c.at) << c.id;
    } else {
      EXPECT_EQ(fault.screenCode, 'D') << c.id;
    }
  }
  // a 1.00 file is one record and nothing more
  std::string longOne = loanFileBytes(loanFileOf(worksheetWith({"X", "", "", 360, 0, 10500, 10000000}))) + kEnd;
  EXPECT_EQ(loanFileFault(span(longOne)).kind, K::Size);
}

TEST(LoanFileFields, ReadAndSavedThroughTheFileAndARetrieveOfADamagedFileChangesNothing) {
  const services::testing::TempDir dir;
  const auto path = dir.path() / "DATED.KV$";
  ASSERT_TRUE(saveLoanFile(path, loanFileOf(datedLoan())));
  LoanFile file;
  ASSERT_EQ(readLoanFile(path, file), LoanFileRead::Ok);
  EXPECT_EQ(loanFileBytes(file), loanFileBytes(loanFileOf(datedLoan())));

  const std::string bytes = loanFileBytes(loanFileOf(datedLoan()));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
  LoanFile kept = file;
  LoanFileFault fault;
  EXPECT_EQ(readLoanFile(path, kept, &fault), LoanFileRead::InvalidData);
  EXPECT_EQ(fault.kind, LoanFileFault::Kind::Fields);
  EXPECT_EQ(loanFileBytes(kept), loanFileBytes(file));
}

}  // namespace
}  // namespace kv::worksheet
