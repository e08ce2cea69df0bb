// Starts the built KORVALD inside a private tmux server from a directory of its own, so the help file
// must be found beside the program; goes through the title screen, one help page and End. Every wait is
// for a text on the pane, with a deadline.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifndef KV_KORVALD
#error "KV_KORVALD must name the built program"
#endif

namespace {

using namespace kv::testing;

class KorvaldInTmux : public ::testing::Test, protected TmuxSession {
 protected:
  KorvaldInTmux() : TmuxSession("korvald", "korvald") {}
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the program is not smoke-tested on a real terminal";
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-korvald-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const std::string program = "cd " + shellQuoted(dir_.string()) +
                                " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 KORVALD_TITLE='SMOKE TEST' " + shellQuoted(KV_KORVALD) +
                                "; echo $? > status";
    ASSERT_TRUE(start("sh -c " + shellQuoted(program))) << "tmux could not start the program";
  }
  void TearDown() override {
    stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
};

TEST_F(KorvaldInTmux, TitleHelpPageAndEnd) {
  ASSERT_TRUE(waitFor("Press any key to continue"));
  EXPECT_TRUE(waitFor("Version    1.00"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  EXPECT_TRUE(waitFor("SMOKE TEST"));

  send({"Tab", "F1"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  EXPECT_TRUE(waitFor("DESCRIPTION / COMMENTS")) << "description line 2 shows the page of line 1";
  send({"Enter"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "only END leaves the window";
  send({"End"});
  EXPECT_TRUE(waitFor("HELP SCREEN", false));
  EXPECT_TRUE(waitFor("Term in months:"));

  send({"End"});
  ASSERT_TRUE(waitForExit());
  std::ifstream status(dir_ / "status");
  std::string code;
  status >> code;
  EXPECT_EQ(code, "0");
}

}  // namespace
