#include "services/factor_record.hpp"
#include "services/gpm_service.hpp"
#include "services/keyed_file_writer.hpp"

#include "gpm_request_builder.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kv::services {
namespace {

using testing::gpmRequest;
using testing::resultOf;
using testing::statusOf;
using testing::termOf;

namespace fr = factor_record;

constexpr KeyedLayout kFactorLayout{fr::kSize, fr::kKeyLength};

/// A record whose year y factor is base + 111 y (in units of 10^-7), so that each year is told apart.
std::array<unsigned char, fr::kSize> factorRecord(std::string_view code, std::int64_t rate, std::int64_t term,
                                                  std::int64_t base) {
  std::array<unsigned char, fr::kSize> bytes{};
  const Bytes r{bytes};
  writeText(r, fr::planCode, code);
  write(r, fr::noteRate, decltype(fr::noteRate)::Value::fromUnits(rate));
  write(r, fr::termMonths, decltype(fr::termMonths)::Value::fromUnits(term));
  for (std::size_t year = 1; year <= fr::kYears; ++year) {
    write(r, fr::kYearRows.at(year, fr::factor), fr::Factor::fromUnits(base + 111 * static_cast<std::int64_t>(year)));
  }
  writeText(r, fr::unused, "");
  return bytes;
}

class FactorFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    KeyedFileWriter writer(kFactorLayout);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 360, 87000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("11", 10000, 180, 107000)), FileStatus::Ok);
    ASSERT_EQ(writer.add(factorRecord("14", 10000, 360, 80000)), FileStatus::Ok);
    ASSERT_EQ(writer.write(file()), FileStatus::Ok);
  }

  std::filesystem::path file() const { return dir_.path() / fr::kFileName; }
  FactorFileLocator locator() const {
    return [path = file()] { return path; };
  }

  testing::TempDir dir_;
};

struct FileCase {
  const char* id;
  const char* code;
  const char* year;
  std::int64_t rate;
  const char* term;
  std::int64_t expectedCents;  // floor(12345678 x factor / 10^7) + 1
  char expectedStatus;
  const char* expectedTerm;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.id; }


constexpr std::int64_t kAmount = 12345678;

constexpr FileCase kFileCases[] = {
    {"plan1year1", "11", "01", 10000, "360", 107545, ' ', "360"},
    {"plan1year6", "11", "06", 10000, "360", 108230, ' ', "360"},
    {"plan4year11", "14", "11", 10000, "360", 100273, ' ', "360"},
    {"term180", "11", "01", 10000, "180", 132236, ' ', "180"},
    {"term240ReadsThe360Record", "11", "01", 10000, "240", 107545, ' ', "360"},
    {"negativeRateKeysItsDigits", "11", "01", -10000, "360", 107545, ' ', "360"},
    {"rateOffTheFile", "11", "01", 10125, "360", 0, '1', "360"},
    {"planLeftOut", "18", "01", 10000, "360", 0, '1', "360"},
    {"termNotInFile", "14", "01", 10000, "180", 0, '1', "180"},
};

class FactorFileCases : public FactorFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FactorFileCases, PaymentAndStatus) {
  const FileCase& c = GetParam();
  auto request = gpmRequest(c.code, c.year, kAmount, c.rate, c.term);
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), c.expectedCents) << c.id;
  EXPECT_EQ(statusOf(request), c.expectedStatus) << c.id;
  EXPECT_EQ(termOf(request), c.expectedTerm) << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, FactorFileCases, ::testing::ValuesIn(kFileCases),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(FactorFile, MissingFileIsTheLogicErrorStatus) {
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, [this] { return dir_.path() / "absent"; });
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorLogicError);
}

TEST_F(FactorFile, TruncatedFileFindsNothing) {
  std::filesystem::resize_file(file(), std::filesystem::file_size(file()) - 1);
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorLogicError);
}

TEST_F(FactorFile, FileOfAnotherLayoutFindsNothing) {
  KeyedFileWriter help(KeyedLayout{65, 5});
  ASSERT_EQ(help.add(std::array<unsigned char, 65>{}), FileStatus::Ok);
  ASSERT_EQ(help.write(file()), FileStatus::Ok);
  auto request = gpmRequest("11", "01", kAmount, 10000, "360");
  serveGpmRequest(request, locator());
  EXPECT_EQ(resultOf(request), 0);
  EXPECT_EQ(statusOf(request), gpm_request::kFactorLogicError);
}

TEST_F(FactorFile, FactorThatIsNotPackedIsAReadFailure) {
  auto bad = factorRecord("12", 10000, 360, 87000);
  bytesOf(Bytes{bad}, fr::kYearRows.at(2, fr::factor).info)[3] = 0x12;  // a digit where the sign belongs
  KeyedFileWriter writer(kFactorLayout);
  ASSERT_EQ(writer.add(bad), FileStatus::Ok);
  ASSERT_EQ(writer.write(file()), FileStatus::Ok);

  auto year2 = gpmRequest("12", "02", kAmount, 10000, "360");
  serveGpmRequest(year2, locator());
  EXPECT_EQ(resultOf(year2), 0);
  EXPECT_EQ(statusOf(year2), gpm_request::kFactorReadFailed);

  auto year1 = gpmRequest("12", "01", kAmount, 10000, "360");
  serveGpmRequest(year1, locator());
  EXPECT_EQ(resultOf(year1), 107545);
  EXPECT_EQ(statusOf(year1), gpm_request::kFactorFound);
}

}  // namespace
}  // namespace kv::services
