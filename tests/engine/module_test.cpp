#include "loader/module_loader.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

#include "korvald1.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using KORVALD1_CONSOLE_CALL = void (*)(unsigned char*, KORVALD1_CONSOLE, void*);

namespace kv::engine {
namespace {

using testing::Request;
namespace rq = request;

TEST(Module, LoadedByNameFromItsDirectoryAndCalled) {
  const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  ASSERT_TRUE(module) << module.error();
  Request r = Request::loan('1', "360", 10500, 10000000);
  module.call(r.bytes().data());
  EXPECT_EQ(r.get(rq::payment), 91474);
}

// 100,000.00 over 360 months at 8 % as a growing-equity loan: its payment would rise more than eleven times.
Request gemLoanPastTwelveChanges() { return Request::loan('B', "360", 8000, 10000000, 'G'); }

TEST(Module, TheConsoleLineGoesToTheCallersFunction) {
  const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  ASSERT_TRUE(module) << module.error();
  const auto withConsole = reinterpret_cast<KORVALD1_CONSOLE_CALL>(module.symbol("KORVALD1_WITH_CONSOLE"));
  ASSERT_NE(withConsole, nullptr);
  std::vector<std::string> lines;
  Request viaConsole = gemLoanPastTwelveChanges();
  ::testing::internal::CaptureStderr();
  withConsole(
      viaConsole.bytes().data(),
      [](const char* line, void* kept) { static_cast<std::vector<std::string>*>(kept)->emplace_back(line); }, &lines);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing of it on standard error";
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_EQ(line, "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES");

  // the plain entry writes the same lines to standard error, and the record is the same byte for byte
  Request plain = gemLoanPastTwelveChanges();
  ::testing::internal::CaptureStderr();
  module.call(plain.bytes().data());
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
  EXPECT_TRUE(std::equal(plain.bytes().begin(), plain.bytes().end(), viaConsole.bytes().begin()));

  // without a function the line goes nowhere
  Request silent = gemLoanPastTwelveChanges();
  ::testing::internal::CaptureStderr();
  withConsole(silent.bytes().data(), nullptr, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// 9,950,000.00 at 12 % for one month pays 10,049,500.00, which the payment field cannot hold: no figure is handed
// out (the record as sent, its results cleared, an earlier call's included) and the console line names it.
TEST(Module, APaymentPastItsFieldIsNamedAndNothingHandedOut) {
  const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  ASSERT_TRUE(module) << module.error();
  const auto withConsole = reinterpret_cast<KORVALD1_CONSOLE_CALL>(module.symbol("KORVALD1_WITH_CONSOLE"));
  ASSERT_NE(withConsole, nullptr);
  for (const char code : {'1', 'B', 'A'}) {
    Request r = Request::loan('B', "001", 12000, 500000000);
    module.call(r.bytes().data());  // results left by an earlier loan
    ASSERT_NE(r.get(rq::totalPaid), 0);
    r.set(rq::loanAmount, 995000000).set(rq::payment, 0);
    writeChar(r.bytes(), rq::requestCode, code);
    Request sent = r;
    std::vector<std::string> lines;
    withConsole(
        r.bytes().data(),
        [](const char* line, void* kept) { static_cast<std::vector<std::string>*>(kept)->emplace_back(line); }, &lines);
    EXPECT_EQ(lines, std::vector<std::string>{"KORVALD1 ... PAYMENT 10049500.00 DOES NOT FIT ITS FIELD"}) << code;
    EXPECT_EQ(r.get(rq::payment), 0) << code;
    EXPECT_EQ(r.get(rq::totalPaid), 0) << code;
    EXPECT_EQ(r.get(rq::highestBalance), 0) << code;
    EXPECT_EQ(r.row(1), (testing::Row{0, 0, 0, 0, 0})) << code;
    clearResults(sent.bytes());
    EXPECT_TRUE(std::equal(sent.bytes().begin(), sent.bytes().end(), r.bytes().begin())) << code;
  }
}

TEST(Module, MissingModuleNamesItself) {
  const auto module = loader::Module::load("KORVALD9", {KV_BIN_DIR});
  EXPECT_FALSE(module);
  EXPECT_NE(module.error().find("KORVALD9"), std::string::npos);
  EXPECT_NE(module.error().find("not found"), std::string::npos);
}

TEST(Module, NeverSearchesTheCurrentDirectoryOrTheSystemPath) {
  // a file named like a module in the working directory is not ours to run
  const auto here = std::filesystem::current_path();
  std::filesystem::copy_file(std::filesystem::path(KV_BIN_DIR) / "KORVALD1.so", here / "KORVALD1.so",
                             std::filesystem::copy_options::overwrite_existing);
  const auto module = loader::Module::load("KORVALD1", {});
  EXPECT_FALSE(module);
  std::filesystem::remove(here / "KORVALD1.so");
}

TEST(Module, SettingNamesTheDirectory) {
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  const auto dirs = loader::programModuleDirs();
  ::unsetenv("KORVALD_MODULE_PATH");
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs.front(), std::filesystem::path(KV_BIN_DIR));
}

TEST(Module, SurvivesANullRecordAndGarbage) {
  const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  ASSERT_TRUE(module) << module.error();
  module.call(nullptr);
  Request r;
  for (std::size_t i = 0; i < rq::kSize; ++i) r.bytes()[i] = static_cast<unsigned char>(i * 37 + 11);
  writeChar(r.bytes(), rq::requestCode, 'B');
  module.call(r.bytes().data());
  SUCCEED() << "returned normally";
  EXPECT_TRUE(isValid(r.bytes(), rq::totalPaid)) << "results are written as valid packed decimal";
}

// A graduated loan needs KORVALD2; a fixed one needs no service.
std::int64_t graduatedPayment(const loader::Module& engine) {
  Request r = Request::loan('B', "360", 10000, 10000000, '1');
  engine.call(r.bytes().data());
  return r.get(rq::payment);
}

TEST(Module, AServiceFoundStaysLoadedAfterTheEngineIsReleased) {
  const std::string factors = std::string(KV_BIN_DIR) + "/KORVALD2.so";
  {
    const auto engine = loader::Module::load("KORVALD1", {KV_BIN_DIR});
    ASSERT_TRUE(engine) << engine.error();
    ASSERT_NE(graduatedPayment(engine), 0);
    ASSERT_NE(graduatedPayment(engine), 0);
  }
  // the engine is closed as the program closes it after each computation; the service is still in memory
  void* resident = dlopen(factors.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(resident, nullptr) << "KORVALD2 was unloaded with the engine";
  if (resident != nullptr) dlclose(resident);
  const auto again = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(graduatedPayment(again), 80058) << "an engine loaded again reaches the service kept in memory";
}

TEST(Module, ServicesAreFoundBesideTheEngineOnlyNotThroughTheSetting) {
  char pattern[] = "/tmp/kv-engine-alone-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path alone = pattern;
  std::filesystem::copy_file(std::filesystem::path(KV_BIN_DIR) / "KORVALD1.so", alone / "KORVALD1.so");
  // the setting names the directory that does hold the services; the engine must not look there
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  {
    const auto engine = loader::Module::load("KORVALD1", {alone});
    ASSERT_TRUE(engine) << engine.error();
    EXPECT_EQ(graduatedPayment(engine), 0) << "KORVALD2 came from somewhere other than beside the engine";
    Request fixed = Request::loan('B', "360", 10500, 10000000);
    engine.call(fixed.bytes().data());
    EXPECT_EQ(fixed.get(rq::payment), 91474);
  }
  ::unsetenv("KORVALD_MODULE_PATH");
  std::filesystem::remove_all(alone);
}

// Only the C entries are the module's face: anything else exported could clash with a caller's own symbols.
TEST(Module, ExportsOnlyItsEntries) {
  const std::string command = "nm -D --defined-only " KV_BIN_DIR "/KORVALD1.so 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    exported.insert(s.substr(s.rfind(' ') + 1));
  }
  if (::pclose(out) != 0 && exported.empty()) GTEST_SKIP() << "nm is not at hand";
  EXPECT_EQ(exported, (std::set<std::string>{"KORVALD1", "KORVALD1_WITH_CONSOLE", "KORVALD1_WITH_EXTRAS"}));
}

}  // namespace
}  // namespace kv::engine
