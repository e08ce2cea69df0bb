/*
 * Finds a saved loan file, reads it through the worksheet's code and returns its terms, or an
 * InputError that says what is wrong with it. A given value passes through loanFileNameOf, which
 * decides whether it is a loan name, then loanFilePath and, on the command line, findLoanFile,
 * which also looks in the program's folder. readLoanFile then applies the file to a fresh
 * worksheet, checks the extra payments and takes the terms from that worksheet. parseLoanInput
 * hands this chain to loan::readGivenLoan as a callback.
 */
#include "loan_file_reader.hpp"

#include "loan_options.hpp"
#include "field_options.hpp"

#include "extra_screen.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_file_terms.hpp"
#include "loan_terms.hpp"
#include "screens/kva001n.hpp"
#include "services/file_access.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kv::kvcalc {

namespace {

namespace ws = worksheet;
namespace e = ws::screens::kva001;
namespace a = ws::screens::kva001a;

// Turns the reader's fault into the words after the file's name. For a damaged field the special
// cases come first, by screen code and field number, then the name of the option that stands for
// the field, and last the bare field number.
std::string faultText(const ws::LoanFileFault& fault) {
  using Kind = ws::LoanFileFault::Kind;
  const auto notALoanFile = [](const std::string& why) { return "not a loan file (" + why + ")"; };
  switch (fault.kind) {
    case Kind::Size:
      // The larger limit is tested first; with the two tests swapped, a file past the maximum
      // would be reported as merely longer than one record.
      if (fault.size > ws::kMaxLoanFileSize) {
        return notALoanFile("longer than " + std::to_string(ws::kMaxLoanFileSize) + " bytes");
      }
      if (fault.size > ws::kLoanFileSize) return notALoanFile("longer than one 483-byte record");
      return notALoanFile(std::to_string(fault.size) + " bytes, a loan file holds " +
                          std::to_string(ws::kLoanFileSize));
    case Kind::Version:
      // Versions are whole hundredths, so a stored 310 is shown as 3.10.
      return "a loan file of version " + formatDecimal(fault.version, 2) +
             ", which this program cannot read (it reads " + formatDecimal(ws::kReadableVersions.front(), 2) + " and " +
             formatDecimal(ws::kReadableVersions.back(), 2) + ")";
    case Kind::Fields:
      // For this kind, fault.size holds the byte position where the tagged fields stop making
      // sense, not the file's length.
      return notALoanFile("its tagged fields are cut short or damaged from byte " + std::to_string(fault.size));
    case Kind::Field:
      if (fault.screenCode == '1' && fault.field >= e::kFirstBox && fault.field <= e::kLastBox) {
        return notALoanFile("a calculation-type box holds neither blank nor X");
      }
      if (fault.screenCode == 'A') {
        const StepField step = stepFieldOf(fault.field);
        const std::string row = "variable terms row " + std::to_string(step.row);
        if (fault.field == a::basisField(step.row)) return notALoanFile(row + " has a basis other than O, R or blank");
        return notALoanFile(row + " " + std::string(step.column) + " is not digits");
      }
      // Field 0 means the tagged field as a whole has the wrong length. Other numbers on this
      // screen go on to the option lookup below.
      if (fault.screenCode == 'D' && fault.field == 0) return notALoanFile("its DATE field is not 21 bytes");
      if (fault.screenCode == 'P') {
        if (fault.field == 0) return notALoanFile("its XTRA field is not 1 to 12 rows of 18 bytes");
        return notALoanFile("extra payments row " + std::to_string(ws::screens::kva001p::rowOf(fault.field)) +
                            " is not digits");
      }
      if (const auto option = fieldOption(fault.screenCode, fault.field)) {
        return notALoanFile(std::string(option->option) + " is not digits");
      }
      return notALoanFile("field " + std::to_string(fault.field) + " is not of its form");
    case Kind::None:
      break;
  }
  return notALoanFile("unreadable");
}

}  // namespace

Checked<loan::LoanFileTerms> readLoanFile(const std::filesystem::path& path, const std::string& fileName) {
  ws::LoanFile file;
  ws::LoanFileFault fault;
  // Cleared so that a value left by some earlier call is not reported as the reason this file
  // could not be read.
  errno = 0;
  switch (ws::readLoanFile(path, file, &fault)) {
    case ws::LoanFileRead::NotFound:
    case ws::LoanFileRead::Unreadable: {
      // Copied at once, because building the message may itself change errno.
      const int error = errno;
      return InputError{fileName, error != 0 ? "cannot be read (" + std::string(std::strerror(error)) + ")"
                                             : std::string("cannot be read")};
    }
    case ws::LoanFileRead::NotRegular:
      return InputError{fileName,
                        "is " + std::string(services::kindName(services::fileKindOf(path))) + ", not a regular file"};
    case ws::LoanFileRead::InvalidData:
      return InputError{fileName, faultText(fault)};
    case ws::LoanFileRead::Ok:
      break;
  }
  // the loan as the worksheet holds it after the retrieve
  const auto sheet = std::make_unique<ws::Worksheet>();
  // The file goes onto a new worksheet, so nothing of another loan can mix with its terms. The
  // extras check and the terms below both read this sheet, so it must be filled first.
  ws::applyLoanFile(*sheet, file);
  // the extras the program would refuse at F3, refused here by row and field
  if (const auto refused = ws::checkExtraPaymentRows(*sheet)) {
    return InputError{fileName + ": extra payments row " + std::to_string(refused->row),
                      ws::extraRowFieldName(refused->refusal.field) + " " +
                          ws::extraFaultText(refused->refusal.fault, ws::extraLimitsOf(*sheet))};
  }
  loan::LoanFileTerms read{ws::loanTermsOf(*sheet), false};
  loan::LoanTerms& terms = read.terms;
  // Drops the premium taken from the worksheet, so that one present after the next step can only
  // come from the file's own tagged fields.
  terms.insurance.reset();
  if (const std::optional<std::string> damaged = ws::applyTermFields(file, terms)) {
    return InputError{fileName, "not a loan file (its " + *damaged + " field is damaged)"};
  }
  // Records whether the file has the tag at all, since terms read from it and terms left at their
  // defaults could look alike.
  read.holdsEqualTerms = ws::findLoanFileField(file.fields, ws::kEqualTag) != nullptr;
  return read;
}

Checked<loan::GivenLoan> parseLoanInput(const OptionValues& values, LoanFileNames names) {
  // The callback runs when readGivenLoan wants the file. It sets fileName before reading, so the
  // caller has the resolved path even when the read fails.
  return loan::readGivenLoan(
      values,
      [names](const std::string& file, std::string& fileName) -> Checked<loan::LoanFileTerms> {
        std::optional<std::filesystem::path> path = loanFilePath(file, names);
        if (!path) return InputError{"--loan", "'" + file + "' is not a loan name of 1 to 8 letters or digits"};
        // the command line's name may be a loan the program saved in its own folder
        if (names == LoanFileNames::AnyPath) {
          Checked<std::filesystem::path> found = findLoanFile(file);
          if (!found) return found.error();
          path = found.value();
        }
        fileName = path->string();
        return readLoanFile(*path, fileName);
      },
      names == LoanFileNames::NameOnly ? loan::IndexPathFiles::Refused : loan::IndexPathFiles::Read);
}

std::optional<std::string> loanFileNameOf(std::string_view name) {
  constexpr std::string_view kExtension = ".KV$";
  // Only the typed character is raised to a capital, so kExtension itself must stay in capitals.
  const auto isExtension = [&](std::string_view end) {
    return std::equal(end.begin(), end.end(), kExtension.begin(), kExtension.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  };
  // The name must be longer than the extension, so ".KV$" alone is not cut down to nothing.
  // "home.kv$" becomes "home" here.
  if (name.size() > kExtension.size() && isExtension(name.substr(name.size() - kExtension.size()))) {
    name.remove_suffix(kExtension.size());
  }
  // the window's name field is eight columns and ends at a blank; a name given here has no such field
  if (name.size() > static_cast<std::size_t>(ws::screens::kva001n::kNameLength) || name.find(' ') != name.npos) {
    return std::nullopt;
  }
  return ws::loanFileName(name);
}

std::optional<std::filesystem::path> loanFilePath(std::string_view given, LoanFileNames names) {
  const std::optional<std::string> name = loanFileNameOf(given);
  if (names == LoanFileNames::NameOnly) return name ? std::optional(std::filesystem::path(*name)) : std::nullopt;
  // On the command line, whatever is no loan name is taken as a path; with AnyPath this function
  // therefore returns a value on each branch, which findLoanFile relies on.
  if (!name) return std::filesystem::path(std::string(given));
  // a name is the program's file NAME.KV$, unless only a file of the name as typed is there
  std::error_code error;
  // For "home", HOME.KV$ is chosen if it exists or if neither file does; "home" itself is used
  // only when it is there alone. An error from exists counts as not there instead of throwing.
  if (std::filesystem::exists(*name, error) || !std::filesystem::exists(std::string(given), error)) {
    return std::filesystem::path(*name);
  }
  return std::filesystem::path(std::string(given));
}

namespace {

// A variable set to an empty string counts as not set, so it cannot produce an empty folder path.
std::optional<std::string> setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

// Does not follow a symbolic link, so a dangling link counts as there. So does a path whose status
// fails for a reason other than not being found; the read then reports the trouble instead of a
// silent move to the program folder.
bool standsThere(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::optional<std::filesystem::path> programFolder() {
  if (const auto home = setting("KORVALD_HOME")) return std::filesystem::path(*home);
  if (const auto user = setting("HOME")) return std::filesystem::path(*user) / "korvald";
  return std::nullopt;
}

Checked<std::filesystem::path> findLoanFile(std::string_view given) {
  const std::optional<std::filesystem::path> here = loanFilePath(given, LoanFileNames::AnyPath);
  const std::optional<std::string> name = loanFileNameOf(given);
  // a path, or whatever stands here at the name, is read (or refused) as it is
  if (!name || standsThere(*here)) return *here;
  const std::optional<std::filesystem::path> folder = programFolder();
  // Joins the normalised name NAME.KV$, not the text as typed.
  if (folder && standsThere(*folder / *name)) return *folder / *name;

  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  std::string looked = "no loan file " + *name + " in the current folder " + current.string();
  if (!folder) {
    looked += " (neither KORVALD_HOME nor HOME is set, so there is no program folder to look in)";
  } else if (!std::filesystem::equivalent(current, *folder, error)) {
    // Added only when the program folder differs from the current one, so that one folder is not
    // named twice.
    looked += " or in " + folder->string() + (setting("KORVALD_HOME") ? " (KORVALD_HOME)" : " (~/korvald)");
  }
  return InputError{"--loan", looked};
}

}  // namespace kv::kvcalc
