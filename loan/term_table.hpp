#pragma once
/// The one table of a loan's terms that every front reads: kvcalc's option and the API's JSON name (the same
/// name), the member of LoanTerms it fills, its form and limits, its help group, whether a loan file supplies
/// it, and the term the checks name, which each screen maps to its field. A new term is a row here.

#include "loan/input_error.hpp"
#include "loan/term_error.hpp"
#include "loan/terms.hpp"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv::loan {

enum class Arity {
  One,   ///< one value
  Many,  ///< may be repeated; in a batch cell the values are separated by ";"
  Flag,  ///< no value; in a batch cell "1", "yes", "true" or "x" sets it, empty, "0", "no" or "false" does not
};

/// The term set a term belongs to: the loan's own, or the set a calculation type uses (the variable terms of
/// step and buydown loans, the adjustable-rate terms, the EQUAL terms), which is given only for that type.
enum class TermSet { Loan, Variable, Adjustable, Equal };

/// How kvcalc's help groups the options, in the help's order.
enum class HelpGroup { Loan, TypeTerms, CappedRates, PropertyAndEscrow, AprAndDates, ExtraPayments };

/// The member a term of one plain value fills; a term of a form of its own (the types, the step rows, the
/// description, the premium, the extras) has none and is read by the rules of that form.
using MoneyOf = Money& (*)(LoanTerms&);
using RateOf = Rate& (*)(LoanTerms&);
using MonthsOf = Months& (*)(LoanTerms&);
using TextOf = std::string& (*)(LoanTerms&);
using CentsOf = std::int64_t& (*)(LoanTerms&);
using TermMember = std::variant<std::monostate, MoneyOf, RateOf, MonthsOf, TextOf, CentsOf>;

/// A plain value's form: its digits come from the member's type; a text's width and whether it is a date.
enum class Form {
  Amount,   ///< up to 7 digits, a point and 2 decimals, thousands separators allowed
  Percent,  ///< a rate: up to 2 digits, a point and 3 decimals
  Whole,    ///< months or a whole percentage: a whole number of up to 3 digits
  Date,     ///< MMDDYY
  Text,     ///< printable characters, `width` at most
  Own,      ///< read by the rules of its own form
};

struct TermRow {
  std::string_view name;  ///< kvcalc's option without "--", a batch file's column and the API's JSON name
  std::string_view valueName;
  Arity arity;
  Term term;
  Form form;
  TermMember member;
  int width;  ///< a text's most characters
  HelpGroup group;
  TermSet set;
  bool fromLoanFile;         ///< a loan file supplies it, and an option given with the file changes it
  std::string_view refusal;  ///< why the checks refuse it, for a term refused in words of one kind
  std::string_view help;
};

/// Every row, in the table's order (the order kvcalc's help lists them within a group).
std::span<const TermRow> termRows();

/// The row called `name` (exactly, as written in the table), or nullptr.
const TermRow* findTermRow(std::string_view name);

/// The row of a term, or nullptr; a step term is the row of "step".
const TermRow* termRowOf(Term term);

/// The names of every row, in the table's order.
std::vector<std::string_view> termNames();

/// The values given for each row by name (a flag that is set holds one empty value).
using TermValues = std::map<std::string, std::vector<std::string>, std::less<>>;

/// The values of a repeated term given as one text, separated by ";".
std::vector<std::string> listItems(const std::string& text);

/// A row's value given as one text, as a batch file's cell or a JSON string gives it: a flag as 1, yes, true or
/// x (set) or 0, no or false (not set), in any case; a repeated term's values separated by ";"; an empty text
/// gives nothing.
std::optional<InputError> addTextValue(const TermRow& row, const std::string& text, TermValues& values);

/// A help group's title.
std::string_view helpGroupTitle(HelpGroup group);

}  // namespace kv::loan
