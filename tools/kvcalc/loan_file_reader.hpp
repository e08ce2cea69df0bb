#pragma once
/// A saved loan file read into a loan by the worksheet's own loan-file code: what the program retrieves,
/// kvcalc computes, and what the program refuses, kvcalc refuses.

#include "loan_options.hpp"

#include <filesystem>
#include <optional>

namespace kv::kvcalc {

/// How the value of "loan" is taken.
enum class LoanFileNames {
  AnyPath,   ///< the command line: a loan name as in NameOnly, or else a path
  NameOnly,  ///< a batch file: NAME or NAME.KV$ (any case), NAME 1 to 8 letters or digits, the file NAME.KV$ in the
             ///< current directory
};

/// The loan's terms as the worksheet holds them after retrieving the file, with the premium and EQUAL terms kvcalc
/// saved beside them; a file the worksheet would not retrieve is the error, saying why (`fileName` names it).
Checked<loan::LoanFileTerms> readLoanFile(const std::filesystem::path& path, const std::string& fileName);

/// The loan the option values describe, on top of the loan file "loan" names; the first malformed value or
/// impossible combination is the error.
Checked<loan::GivenLoan> parseLoanInput(const OptionValues& values, LoanFileNames names);

/// NAME or NAME.KV$ (the extension in any case) with NAME 1 to 8 letters or digits: the file name "NAME.KV$"
/// (letters as capitals), by the retrieve window's own check of a name.
std::optional<std::string> loanFileNameOf(std::string_view name);

/// The file a value of --loan names: a loan name's file NAME.KV$ in the current directory; on the command line
/// (AnyPath) anything else, or a name whose NAME.KV$ is not there while a file of the name as typed is, is a path.
/// Nothing for a batch cell that is no loan name.
std::optional<std::filesystem::path> loanFilePath(std::string_view given, LoanFileNames names);

/// The folder the program keeps its loan files in when run.sh starts it: KORVALD_HOME, else ~/korvald; nothing
/// when neither KORVALD_HOME nor HOME is set.
std::optional<std::filesystem::path> programFolder();

/// The file --loan reads: loanFilePath's in the current folder, else a loan name's NAME.KV$ in programFolder();
/// when neither is there, the error names each folder looked in.
Checked<std::filesystem::path> findLoanFile(std::string_view given);

}  // namespace kv::kvcalc
