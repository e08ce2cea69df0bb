// Loads the built modules by path, as the engine does, and calls their one entry each.

#include "services/date_request.hpp"
#include "services/gpm_request.hpp"

#include "gpm_request_builder.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace kv::services {
namespace {

using Entry = void (*)(unsigned char*);

// Owns one dlopen handle for the length of a test. Copying is deleted because two owners would
// each dlclose the same handle. An Entry taken from it must not be called once the Module is gone,
// since its code may be unmapped by then.
class Module {
 public:
  explicit Module(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  // Null both when the load failed and when the name is not exported, so a test asserts on the
  // pointer before calling through it.
  Entry entry(const char* name) const {
    return handle_ == nullptr ? nullptr : reinterpret_cast<Entry>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

TEST(Korvald2Module, TablePathFilePathAndNothingToDo) {
  Module module(KV_KORVALD2_PATH);
  const Entry korvald2 = module.entry("KORVALD2");
  ASSERT_NE(korvald2, nullptr) << dlerror();

  auto table = testing::gpmRequest("16", "01", 10000000, 8000, "360");
  korvald2(table.data());
  EXPECT_EQ(testing::resultOf(table), 61016);

  // Plan 3 rises 7.5 % for five years: the rule of table B, read from the KORVALD.002 beside the module.
  auto plan3 = testing::gpmRequest("13", "01", 10000000, 8000, "360");
  // 55102 is 551.02 on 100,000.00 at 8.000 %, well under the level payment of 733.76, because the
  // payment starts low and rises.
  korvald2(plan3.data());
  EXPECT_EQ(testing::resultOf(plan3), 55102);
  EXPECT_EQ(testing::statusOf(plan3), gpm_request::kFactorFound);

  for (const auto& [code, rate, term] : {std::tuple{"15", 25000, "180"}, std::tuple{"11", 1000, "360"}}) {
    auto onGrid = testing::gpmRequest(code, "01", 10000000, rate, term);
    korvald2(onGrid.data());
    EXPECT_GT(testing::resultOf(onGrid), 1) << code << " at " << rate;
    EXPECT_EQ(testing::statusOf(onGrid), gpm_request::kFactorFound) << code << " at " << rate;
  }

  // 8010 lies 10 units from the rate 8000, and the answer is a zero result with its own status,
  // not a neighbouring factor.
  auto offGrid = testing::gpmRequest("11", "01", 10000000, 8010, "360");
  korvald2(offGrid.data());
  EXPECT_EQ(testing::resultOf(offGrid), 0);
  EXPECT_EQ(testing::statusOf(offGrid), gpm_request::kNoFactorRecord);

  auto plan8 = testing::gpmRequest("18", "01", 10000000, 8000, "360");
  korvald2(plan8.data());
  EXPECT_EQ(testing::statusOf(plan8), gpm_request::kNoFactorRecord);

  // The whole record is copied first, so a change to a byte outside the result and status would
  // show too.
  auto idle = testing::gpmRequest("\xFF\xFF", "01", 10000000, 8000, "360");
  const auto before = idle;
  korvald2(idle.data());
  EXPECT_EQ(idle, before);

  korvald2(nullptr);
}

// A loan's later years are served from the record its first year found: each year, and what the search found, is
// the same as when the year is asked on its own (after another loan, so that it is looked up afresh).
TEST(Korvald2Module, LaterYearsGiveWhatEachYearAskedAloneGives) {
  Module module(KV_KORVALD2_PATH);
  const Entry korvald2 = module.entry("KORVALD2");
  ASSERT_NE(korvald2, nullptr) << dlerror();
  const auto year = [](int y) { return std::string{static_cast<char>('0' + y / 10), static_cast<char>('0' + y % 10)}; };
  for (const auto& [code, rate] : {std::pair{"14", 10500}, std::pair{"11", 8010}, std::pair{"15", 9000}}) {
    for (int y = 1; y <= 11; ++y) {
      auto inTurn = testing::gpmRequest(code, year(y), 10000000, rate, "360");
      korvald2(inTurn.data());
      auto other = testing::gpmRequest("12", "01", 5000000, 12000, "360");
      korvald2(other.data());
      auto alone = testing::gpmRequest(code, year(y), 10000000, rate, "360");
      korvald2(alone.data());
      EXPECT_EQ(testing::resultOf(inTurn), testing::resultOf(alone)) << code << " year " << y;
      EXPECT_EQ(testing::statusOf(inTurn), testing::statusOf(alone)) << code << " year " << y;
      // the next year follows the loan asked last, not the other one
      auto next = testing::gpmRequest(code, year(y), 10000000, rate, "360");
      korvald2(next.data());
    }
  }
}

TEST(Korvald3Module, DifferenceBackwardsIsNegative) {
  Module module(KV_KORVALD3_PATH);
  const Entry korvald3 = module.entry("KORVALD3");
  ASSERT_NE(korvald3, nullptr) << dlerror();
  std::string request =
      "030192022892"
      "00000"
      "?";
  // The request is edited in place: the twelve date digits stay, the rest is overwritten. 1992 is
  // a leap year, so 1 March back to 28 February is two days, and the minus sits inside the last
  // result byte.
  korvald3(reinterpret_cast<unsigned char*>(request.data()));
  EXPECT_EQ(request,
            "030192022892"
            "0000\x22"
            " ");
  korvald3(nullptr);
}

TEST(Modules, ExportOnlyTheirEntry) {
  Module korvald2(KV_KORVALD2_PATH);
  Module korvald3(KV_KORVALD3_PATH);
  EXPECT_EQ(korvald2.entry("KORVALD3"), nullptr);
  EXPECT_EQ(korvald3.entry("KORVALD2"), nullptr);
  // This is the mangled name of kv::services::KeyedFile::close(), an internal C++ function that
  // must not be visible from outside the module.
  EXPECT_EQ(korvald2.entry("_ZN2kv8services9KeyedFile5closeEv"), nullptr);
}

}  // namespace
}  // namespace kv::services
