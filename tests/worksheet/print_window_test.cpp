// F4's window: the printer as before, a report file, a PDF or the schedule as CSV, the last choice offered
// again, and every failure said with its reason while the loan stays as it was.
#include "compute_fixture.hpp"
#include "print_window.hpp"
#include "screens/kva001w.hpp"

#include "services/temp_dir.hpp"

#include <fstream>
#include <sstream>

namespace kv::worksheet::testing {
namespace {

namespace fs = std::filesystem;
namespace w = screens::kva001w;

// A file that cannot be opened gives an empty string, so a report that was not written shows up as
// a failed comparison and not as an error here. Binary mode keeps the bytes as written.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Blanks around the typed name are dropped before the kind's ending is added. Only a dot in the
// last part of the path counts as an ending: "../out.v1/smith" has one in its folder and still
// becomes "../out.v1/smith.PRN". A name starting with a bar gives no file name at all.
TEST(PrintFileName, BlankNamesTheKindsFileAndANameWithoutAnEndingGetsIt) {
  struct Case {
    PrintKind kind;
    const char* typed;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {PrintKind::ReportFile, "", "KORVALD.PRN"},
      {PrintKind::Pdf, "   ", "KORVALD.PDF"},
      {PrintKind::Csv, "", "KORVALD.CSV"},
      {PrintKind::Pdf, "SMITH", "SMITH.PDF"},
      {PrintKind::Csv, " /tmp/loans/smith ", "/tmp/loans/smith.CSV"},
      {PrintKind::Csv, "smith.txt", "smith.txt"},
      {PrintKind::ReportFile, "../out.v1/smith", "../out.v1/smith.PRN"},
      {PrintKind::Pdf, "|lp -d office", std::nullopt},
      {PrintKind::ReportFile, "|cat > x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(printFileName(c.kind, c.typed), c.file) << "'" << c.typed << "'";
}

class PrintWindowTest : public ComputeFixture {
 protected:
  // a printer of its own: the fixture's shared one is written by tests running beside this one
  PrintWindowTest() { program.settings.printer = (dir.path() / "printer.prn").string(); }
  // As a member it is built before the constructor body runs, which already needs its path for the
  // printer file. Each test gets its own fixture object and so its own folder.
  const services::testing::TempDir dir;
  std::string file(const char* name) const { return (dir.path() / name).string(); }
  // Cuts the padding after the message. For an all-blank message find_last_not_of gives npos, and
  // npos + 1 wraps to 0, so the result is empty.
  std::string entryMessage() const {
    const std::string& m = sheet.entry.messageText;
    return m.substr(0, m.find_last_not_of(' ') + 1);
  }
};

TEST_F(PrintWindowTest, EnterPrintsToThePrinterAsBeforeAndEndPrintsNothing) {
  enterLoan("360", 10500, 10000000);
  EXPECT_FALSE(computeAndView("<PageDown><F4>"));
  EXPECT_EQ(vt.textAt(9, 31, 17), "PRINT THE LOAN TO") << "the window asks first";
  EXPECT_EQ(vt.textAt(11, 15, 1), "P") << "the printer is the first choice";
  // Twenty characters of the path are enough; the check must not depend on how much of a long
  // temporary path fits in the window.
  EXPECT_NE(row(11).find("P = THE PRINTER: " + program.settings.printer.substr(0, 20)), std::string::npos);
  EXPECT_FALSE(view("<PageDown><F4><End>"));
  EXPECT_FALSE(fs::exists(program.settings.printer));
  EXPECT_EQ(row(3).substr(0, 8), "     1. ") << "End goes back to the page F4 was pressed on";
  EXPECT_TRUE(view("<F4><Enter>"));
  // The literal is split because E is a hexadecimal digit: "\x1bE" would be read as one escape.
  // The ten bytes are the escape character and the nine of "EKOR/VALD".
  EXPECT_EQ(contents(program.settings.printer).substr(0, 10),
            "\x1b"
            "EKOR/VALD");
  EXPECT_EQ(entryMessage(), "REPORT PRINTED TO " + program.settings.printer);
}

TEST_F(PrintWindowTest, ACsvOfTheScheduleAReportFileAndAPdfEachToTheNameTyped) {
  enterLoan("360", 10500, 10000000);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_TRUE(view("<F4>C<Tab>" + file("smith") + "<Enter>"));
  const std::string csv = contents(file("smith.CSV"));
  // The inner find stops at the end of the heading line and the outer one at the end of the first
  // period. In that row 39.74 + 875.00 = 914.74 and 100000.00 - 39.74 = 99960.26; the 20.79 of
  // insurance stands beside the payment and is not part of it.
  EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
            "period,principal,interest,insurance,payment,balance\n1,39.74,875.00,20.79,914.74,99960.26\n");
  EXPECT_EQ(csv.substr(csv.rfind("360,")), "360,904.43,10.31,1.19,914.74,0.00\n");
  EXPECT_EQ(entryMessage(), "SCHEDULE WRITTEN TO " + file("smith.CSV"));

  // the next F4 offers the same again; the kind changed, the name kept, its ending follows the kind
  EXPECT_FALSE(view("<F4>"));
  EXPECT_EQ(vt.textAt(11, 15, 1), "C");
  EXPECT_EQ(vt.textAt(16, 19, static_cast<int>(file("smith").size())), file("smith"));
  // F changes the kind and leaves the name alone. This works because the name is kept as typed,
  // "smith" and not "smith.CSV"; otherwise the old ending would stay.
  EXPECT_TRUE(view("<F4>F<Enter>"));
  EXPECT_EQ(contents(file("smith.PRN")).substr(0, 2),
            "\x1b"
            "E");
  EXPECT_TRUE(view("<F4>D<Enter>"));
  EXPECT_EQ(contents(file("smith.PDF")).substr(0, 5), "%PDF-");
  EXPECT_EQ(entryMessage(), "REPORT PRINTED TO " + file("smith.PDF"));
  EXPECT_FALSE(fs::exists(program.settings.printer)) << "the printer was not asked for";
}

TEST_F(PrintWindowTest, AFailureSaysWhyAndAQueryForACommandIsRefused) {
  enterLoan("360", 10500, 10000000);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const std::string before = std::string(sheet.entry.field(screens::kva001::kAmount));
  const std::string missing = file("no/such/folder/x");
  for (const char* kind : {"C", "F", "D"}) {
    EXPECT_TRUE(view(std::string("<F4>") + kind + "<Tab>" + missing + "<Enter>"));
    const std::string_view ending = kind[0] == 'C' ? ".CSV" : kind[0] == 'F' ? ".PRN" : ".PDF";
    const std::string head = kind[0] == 'C' ? "SCHEDULE COULD NOT BE WRITTEN TO " : "REPORT COULD NOT BE PRINTED TO ";
    const std::string message(entryMessage());
    EXPECT_EQ(message.substr(0, head.size()), head) << kind;
    // The tail is 21 characters: "x", the four of the ending and the sixteen of ": NO SUCH
    // FOLDER". The folder part before it is left out of the comparison.
    EXPECT_EQ(message.substr(message.size() - 21), "x" + std::string(ending) + ": NO SUCH FOLDER") << message;
  }
  EXPECT_EQ(sheet.entry.field(screens::kva001::kAmount), before) << "the loan stays";

  // a command is the installation's to set: typed here it is refused and nothing runs
  const std::string marker = file("ran");
  EXPECT_FALSE(view("<F4>C<Tab>|touch " + marker + "<Enter>"));
  // The refusal appears in the window itself, which stays open for another name; that is why
  // view() gives false here and true for the failed writes above.
  EXPECT_NE(row(18).find("A FILE NAME, NOT A COMMAND"), std::string::npos);
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace kv::worksheet::testing
