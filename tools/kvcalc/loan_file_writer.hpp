#pragma once
/// A loan saved by the worksheet's own loan-file code, as F5 saves it: the worksheet the program would hold the
/// loan on, and the file's bytes with the terms the worksheet has no screen for beside its own.

#include "loan_sheet.hpp"

#include "worksheet.hpp"

#include <string>

namespace kv::kvcalc {

/// The worksheet as the program holds such a loan: the term sets the types use, the others as a fresh worksheet
/// has them, and `title` the installation's title.
worksheet::Worksheet loanWorksheet(const loan::LoanTerms& terms, const std::string& title);

/// The loan file's bytes for the checked loan.
std::string loanFileBytesOf(const LoanSheet& loan);

}  // namespace kv::kvcalc
