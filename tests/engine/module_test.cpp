#include "loader/module_loader.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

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
  EXPECT_EQ(exported, (std::set<std::string>{"KORVALD1"}));
}

}  // namespace
}  // namespace kv::engine
