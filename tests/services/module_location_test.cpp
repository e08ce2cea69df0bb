/*
 * Checks that the data file lookup tries the directories in the order given, passes over a
 * directory bearing the wanted name, and still answers with a path in the first directory when
 * none has the file.
 */
#include "services/module_location.hpp"

#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace kv::services {
namespace {

TEST(FindDataFile, CurrentDirectoryFirstThenBesideTheModule) {
  testing::TempDir current;
  testing::TempDir module;
  const std::array directories{current.path(), module.path()};

  EXPECT_EQ(findDataFile("KORVALD.002", directories), current.path() / "KORVALD.002") << "neither has it";
  std::ofstream(module.path() / "KORVALD.002") << "x";
  EXPECT_EQ(findDataFile("KORVALD.002", directories), module.path() / "KORVALD.002");
  // Both directories hold the file now, so this result shows the order deciding and not mere
  // existence.
  std::ofstream(current.path() / "KORVALD.002") << "x";
  EXPECT_EQ(findDataFile("KORVALD.002", directories), current.path() / "KORVALD.002");
}

TEST(FindDataFile, DirectoryOfThatNameIsPassedOver) {
  testing::TempDir current;
  testing::TempDir module;
  std::filesystem::create_directory(current.path() / "KORVALD.002");
  std::ofstream(module.path() / "KORVALD.002") << "x";
  const std::array directories{current.path(), module.path()};
  EXPECT_EQ(findDataFile("KORVALD.002", directories), module.path() / "KORVALD.002");
}

// The path itself depends on where the tests are built, so the test asks just for an existing
// directory.
TEST(CodeDirectory, IsWhereThisBinaryLives) {
  const auto dir = codeDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

}  // namespace
}  // namespace kv::services
