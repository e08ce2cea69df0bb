#include "file_window.hpp"

#include "help.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_file_list.hpp"
#include "screens/kva001n.hpp"

#include "screen/keys.hpp"
#include "services/file_access.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kv::worksheet {

namespace {

namespace n = screens::kva001n;
namespace key = screen::key;

constexpr char kHelpCode = 'N';

constexpr std::string_view kNotFound = "REQUESTED FILE WAS NOT FOUND";
constexpr std::string_view kInvalidData = "REQUESTED FILE CONTAINS INVALID DATA";
constexpr std::string_view kExists = "FILE ALREADY EXISTS";
constexpr std::string_view kPressF5 = "PRESS  F5  TO OVERWRITE THE FILE";
constexpr std::string_view kCannotCreate = "ERROR OCCURRED TRYING TO CREATE THE FILE";
constexpr std::string_view kNotSaved = "DATA HAS *NOT* BEEN SAVED";
constexpr std::string_view kSavedTo = "LOAN SAVED TO ";
constexpr std::string_view kRetrievedFrom = "LOAN RETRIEVED FROM ";
constexpr std::string_view kNoFiles = " (NONE)";
constexpr std::string_view kCannotRead = "REQUESTED FILE CANNOT BE READ";
constexpr std::string_view kRetrieveNotSaved = "LOAN NOT SAVED: RETRIEVING REPLACES IT";

std::string capitals(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "IS A FIFO, NOT A REGULAR FILE" for a name that is no file to read or replace; empty for one that is.
std::string notAFile(const std::string& fileName) {
  const std::string_view kind = services::kindName(services::fileKindOf(fileName));
  return kind.empty() ? std::string() : "IS " + capitals(kind) + ", NOT A REGULAR FILE";
}

class FileWindow {
 public:
  explicit FileWindow(Program& program)
      : program_(program), window_(screens::kKva001n), listed_(listLoanFiles(".", n::kListed)) {
    showList();
  }

  void run() {
    program_.sheet.help.screenCode = kHelpCode;
    for (;;) {
      const screen::KeyCode pressed = program_.screens.show(screens::kKva001n, window_);
      // a message is seen for one display only
      for (int line : {n::kMessage1, n::kMessage2, n::kMessage3}) window_.setField(line, "");
      if (pressed == key::kUp || pressed == key::kDown) {
        pick(pressed == key::kDown);
        continue;
      }
      if (pressed == key::kF1) {
        showHelpPage(program_, kHelpCode, window_.currentField);
        continue;
      }
      if (pressed == key::kEnd) return;
      if (pressed == key::kF5 && overwriteConfirmed_) {
        if (save()) return;
        continue;
      }
      if (pressed == key::kF5 && retrieveConfirmed_) {
        retrieveConfirmed_ = false;
        if (retrieve()) return;
        continue;
      }
      retrieveConfirmed_ = false;
      if (carryOut()) return;
    }
  }

 private:
  // True when the window is to be left.
  bool carryOut() {
    window_.currentField = n::kFunction;
    const char function = window_.field(n::kFunction)[0];
    if (function != 'R' && function != 'S') {
      showHelpPage(program_, kHelpCode, n::kFunction);
      return false;
    }
    window_.currentField = n::kFileName;
    const std::optional<std::string> name = loanFileName(window_.field(n::kFileName));
    if (!name) {
      showHelpPage(program_, kHelpCode, n::kFileName);
      return false;
    }
    fileName_ = *name;
    if (function == 'R') {
      // a loan changed since it was saved is not replaced at the first asking
      if (hasUnsavedLoan(program_.sheet)) {
        retrieveConfirmed_ = true;
        say(kRetrieveNotSaved, "PRESS  F5  TO RETRIEVE " + fileName_ + " ANYWAY");
        return false;
      }
      return retrieve();
    }
    if (loanFileExists(fileName_)) {
      overwriteConfirmed_ = true;
      say(kExists, kPressF5);
      return false;
    }
    return save();
  }

  bool retrieve() {
    LoanFile file;
    switch (readLoanFile(fileName_, file)) {
      case LoanFileRead::NotFound:
        say(kNotFound);
        return false;
      case LoanFileRead::NotRegular:
        say("REQUESTED FILE " + notAFile(fileName_));
        return false;
      case LoanFileRead::Unreadable:
        say(kCannotRead, capitals(std::strerror(errno)));
        return false;
      case LoanFileRead::InvalidData:
        say(kInvalidData);
        return false;
      case LoanFileRead::Ok:
        break;
    }
    applyLoanFile(program_.sheet, file);
    markLoanSaved(program_.sheet);
    program_.sheet.entry.setMessage(std::string(kRetrievedFrom) + fileName_);
    return true;
  }

  bool save() {
    if (saveLoanFile(fileName_, loanFileOf(program_.sheet))) {
      markLoanSaved(program_.sheet);
      program_.sheet.entry.setMessage(std::string(kSavedTo) + fileName_);
      return true;
    }
    const std::string why = notAFile(fileName_);
    say(kCannotCreate, kNotSaved, why.empty() ? why : fileName_ + " " + why);
    return false;
  }

  void showList() {
    for (int i = 0; i < n::kListed; ++i) {
      const auto at = static_cast<std::size_t>(i);
      std::string shown = at < listed_.size() ? (i == picked_ ? ">" : " ") + listed_[at] : std::string();
      if (listed_.empty() && i == 0) shown = kNoFiles;
      window_.setField(n::listField(i), shown);
    }
  }

  // Up and Down on the name field step through the listed files and put the one picked into the field; on
  // the function field, or with nothing listed, they move between the two fields as Tab does.
  void pick(bool down) {
    if (window_.currentField != n::kFileName || listed_.empty()) {
      window_.currentField = window_.currentField == n::kFileName ? n::kFunction : n::kFileName;
      return;
    }
    const int last = static_cast<int>(listed_.size()) - 1;
    picked_ = down ? std::min(picked_ + 1, last) : std::max(picked_ - 1, 0);
    window_.setField(n::kFileName, listed_[static_cast<std::size_t>(picked_)]);
    window_.currentField = n::kFileName;
    showList();
  }

  void say(std::string_view line1, std::string_view line2 = {}, std::string_view line3 = {}) {
    window_.setField(n::kMessage1, line1);
    window_.setField(n::kMessage2, line2);
    window_.setField(n::kMessage3, line3);
  }

  Program& program_;
  screen::ScreenControl window_;
  bool overwriteConfirmed_ = false;
  bool retrieveConfirmed_ = false;  // asked over an unsaved loan: F5 next retrieves fileName_
  std::string fileName_;            // the last name that passed the checks
  std::vector<std::string> listed_;
  int picked_ = -1;  // the listed file Up or Down put into the name field last
};

}  // namespace

void fileWindow(Program& program) { FileWindow(program).run(); }

}  // namespace kv::worksheet
