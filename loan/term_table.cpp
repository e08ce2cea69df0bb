/*
 * Holds a constant table of a loan's options. A row joins an option's name to its term, its arity,
 * the place in LoanTerms its value belongs to, if it has one, and its refusal and help texts.
 * Lookups go both ways: findTermRow leads from a name to the row, termRowOf from the Term a check
 * refused back to the option. addTextValue takes a row and files a text under the option's name in
 * TermValues, split or checked as the arity asks; it does not touch LoanTerms. The table never
 * changes, so lookups need no order.
 */
#include "loan/term_table.hpp"

#include <algorithm>
#include <cctype>

namespace kv::loan {

namespace {

// The six rows that use this text are index, margin and the four change periods, the same terms
// kAdjustableRequired lists in term_checks.cpp. A term made required there needs this text here as
// well, or its row keeps an empty refusal. In the table itself, a row of Form::Own has an empty
// member, because no single field of LoanTerms is bound to it; a row of another form holds a
// function that returns a reference to its field. Code that goes through the member must therefore
// leave the Own rows out.
constexpr std::string_view kAdjustableNeeds = "an adjustable loan needs it, not zero";
// clang-format off
constexpr std::array kRows{
    //     name                       value      arity        term                        form          member                                                          width group                   file   refusal / help
    TermRow{"amount",                 "AMOUNT",  Arity::One,  Term::LoanAmount,         Form::Amount, MoneyOf{[](LoanTerms& t) -> Money& { return t.loanAmount; }},  0, HelpGroup::Loan, TermSet::Loan,          true,  "must not be zero",
                                      "loan amount, up to 9999999.99 (not zero)"},
    TermRow{"rate",                   "PERCENT", Arity::One,  Term::NoteRate,           Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.noteRate; }},      0, HelpGroup::Loan, TermSet::Loan,          true,  "must not be zero",
                                      "note interest rate, percent a year, up to 99.999 (not zero)"},
    TermRow{"term",                   "MONTHS",  Arity::One,  Term::TermMonths,         Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.termMonths; }}, 0, HelpGroup::Loan, TermSet::Loan,         true,  "must be from 1 to 360",
                                      "term in months, 1 to 360"},
    TermRow{"balloon",                "MONTHS",  Arity::One,  Term::BalloonMonths,      Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.balloonMonths; }}, 0, HelpGroup::Loan, TermSet::Loan,      true,  "must be 0 (no balloon) or not above the term",
                                      "balloon term in months, 0 (none, the default) up to the term"},
    TermRow{"payment",                "AMOUNT",  Arity::One,  Term::Payment,            Form::Amount, MoneyOf{[](LoanTerms& t) -> Money& { return t.payment; }},     0, HelpGroup::Loan, TermSet::Loan,          true,  "",
                                      "entered principal-and-interest payment; when it differs from the calculated one it is "
                                      "used unless --use-calculated (default 0: calculate it)"},
    TermRow{"use-calculated",         "",        Arity::Flag, Term::UseCalculated,      Form::Own,    {},                                                             0, HelpGroup::Loan, TermSet::Loan,          false, "",
                                      "use the calculated payment when --payment differs from it"},
    TermRow{"type",                   "NAMES",   Arity::Many, Term::Types,              Form::Own,    {},                                                             0, HelpGroup::Loan, TermSet::Loan,          true,  "",
                                      "loan type: fixed (default), biweekly, gem, buydown, equal, adjustable, interest-only, "
                                      "step, gpm1 to gpm5; two joined with + or the option repeated for the allowed pairs "
                                      "biweekly+adjustable, interest-only+step, adjustable+gpm1 ... adjustable+gpm5"},
    TermRow{"description",            "TEXT",    Arity::Many, Term::Description,        Form::Own,    {},                                                            40, HelpGroup::Loan, TermSet::Loan,          true,  "",
                                      "a description line for the report, up to 3 lines of 40 characters"},
    TermRow{"loan",                   "NAME|FILE", Arity::One, Term::None,              Form::Own,    {},                                                             0, HelpGroup::Loan, TermSet::Loan,          false, "",
                                      "a saved loan: NAME or NAME.KV$ for the file NAME.KV$ in the current directory, or "
                                      "a path; the loan options given with it change those terms of it; in a batch file "
                                      "a name only"},
    TermRow{"step",                   "RATE:TERM:AMORT:BASIS", Arity::Many, Term::StepRate, Form::Own, {},                                                            0, HelpGroup::TypeTerms, TermSet::Variable,     true,  "",
                                      "a variable-terms row (step, buydown, interest-only+step), up to 12: rate %, rate "
                                      "term and amortization basis in months, O (original) or R (recast); the last row's "
                                      "rate must equal --rate"},
    TermRow{"index-used",             "TEXT",    Arity::One,  Term::IndexUsed,          Form::Text,   TextOf{[](LoanTerms& t) -> std::string& { return t.adjustable.indexUsed; }}, 30, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: the index used, up to 30 characters"},
    TermRow{"index-date",             "MMDDYY",  Arity::One,  Term::IndexDate,          Form::Date,   TextOf{[](LoanTerms& t) -> std::string& { return t.adjustable.indexDate; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: the index date"},
    TermRow{"index",                  "PERCENT", Arity::One,  Term::Index,              Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.index; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable,   true,  kAdjustableNeeds,
                                      "adjustable: index % (required, not zero)"},
    TermRow{"margin",                 "PERCENT", Arity::One,  Term::Margin,             Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.margin; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable,  true,  kAdjustableNeeds,
                                      "adjustable: margin % (required, not zero)"},
    TermRow{"rate-increase-cap",      "PERCENT", Arity::One,  Term::IncreaseCap,        Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.increaseCap; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: largest rate increase at one change, percentage points"},
    TermRow{"max-rate",               "PERCENT", Arity::One,  Term::MaxRate,            Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.maxRate; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true,  "",
                                      "adjustable: maximum interest rate (default index + margin)"},
    TermRow{"rate-decrease-cap",      "PERCENT", Arity::One,  Term::DecreaseCap,        Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.decreaseCap; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: largest rate decrease at one change, percentage points"},
    TermRow{"min-rate",               "PERCENT", Arity::One,  Term::MinRate,            Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.minRate; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true,  "",
                                      "adjustable: minimum interest rate"},
    TermRow{"first-rate-change",      "MONTHS",  Arity::One,  Term::FirstRateChange,    Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.adjustable.firstRateChange; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, kAdjustableNeeds,
                                      "adjustable: first rate change (required, not zero)"},
    TermRow{"rate-change-frequency",  "MONTHS",  Arity::One,  Term::RateFrequency,      Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.adjustable.rateFrequency; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, kAdjustableNeeds,
                                      "adjustable: months between rate changes (required, not zero)"},
    TermRow{"first-payment-change",   "MONTHS",  Arity::One,  Term::FirstPaymentChange, Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.adjustable.firstPaymentChange; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, kAdjustableNeeds,
                                      "adjustable: first payment change (required, not zero)"},
    TermRow{"payment-change-frequency", "MONTHS", Arity::One, Term::PaymentFrequency,   Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.adjustable.paymentFrequency; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, kAdjustableNeeds,
                                      "adjustable: months between payment changes (required, not zero)"},
    TermRow{"max-payment-change",     "PERCENT", Arity::One,  Term::MaxPaymentChange,   Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.maxPaymentChange; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: maximum payment change %"},
    TermRow{"max-balance",            "PERCENT", Arity::One,  Term::MaxBalance,         Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.adjustable.maxBalance; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: maximum loan balance, whole percent of the amount (e.g. 125)"},
    TermRow{"projected-rate",         "PERCENT", Arity::One,  Term::ProjectedRate,      Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.adjustable.projectedRate; }}, 0, HelpGroup::TypeTerms, TermSet::Adjustable, true, "",
                                      "adjustable: projected rate (default the maximum rate rounded to the eighth)"},
    TermRow{"qualifying-rate",        "PERCENT", Arity::One,  Term::QualifyingRate,     Form::Percent, RateOf{[](LoanTerms& t) -> Rate& { return t.equal.qualifyingRate; }}, 0, HelpGroup::TypeTerms, TermSet::Equal, false, "an equal loan needs a qualifying interest rate, not zero",
                                      "equal: qualifying interest rate (required, not zero)"},
    TermRow{"payment-change",         "13|25",   Arity::One,  Term::PaymentChange,      Form::Whole,  MonthsOf{[](LoanTerms& t) -> Months& { return t.equal.paymentChange; }}, 0, HelpGroup::TypeTerms, TermSet::Equal, false, "must be 13 (Take One) or 25 (Take Two)",
                                      "equal: borrower payment change, 13 (Take One, the default) or 25 (Take Two)"},
    TermRow{"insurance",              "none|F|L|A", Arity::One, Term::InsuranceBasis,   Form::Own,    {},                                                             0, HelpGroup::Loan, TermSet::Loan,          false, "",
                                      "mortgage insurance premium basis: F on the balance (the default, as the program "
                                      "sends), L on the loan amount, A on the balance once a year, or none"},
    TermRow{"insurance-rate",         "RATE:MONTHS", Arity::Many, Term::InsuranceRates, Form::Own,    {},                                                             0, HelpGroup::Loan, TermSet::Loan,          false, "",
                                      "a premium row, up to 12: percent a year with up to 4 decimals and the periods "
                                      "it applies, e.g. 0.5000:120 (default one row of 0.2500 for 360 periods)"},
    TermRow{"extra",                  "AMOUNT@FIRST[-[LAST][/EVERY]]", Arity::Many, Term::Extras, Form::Own, {},                                                      0, HelpGroup::ExtraPayments, TermSet::Loan, false, "",
                                      "an extra principal payment after the scheduled one: AMOUNT in period FIRST only "
                                      "(10000@60), every period to payoff (200@13-) or to LAST (200@13-48), every EVERY-th "
                                      "period to payoff or to LAST (1000@12-/12, 1000@12-120/12); the table and report "
                                      "compare the loan without them"},
    TermRow{"apr",                    "",        Arity::Flag, Term::AprAsked,           Form::Own,    {},                                                             0, HelpGroup::AprAndDates, TermSet::Loan,   false, "",
                                      "also compute the annual percentage rate (request A) and the odd days"},
    TermRow{"loan-date",              "MMDDYY",  Arity::One,  Term::LoanDate,           Form::Date,   TextOf{[](LoanTerms& t) -> std::string& { return t.dates.loanDate; }}, 0, HelpGroup::AprAndDates, TermSet::Loan, false, "",
                                      "the loan date, start of the first period (needs --first-payment)"},
    TermRow{"first-payment",          "MMDDYY",  Arity::One,  Term::FirstPaymentDate,   Form::Date,   TextOf{[](LoanTerms& t) -> std::string& { return t.dates.firstPaymentDate; }}, 0, HelpGroup::AprAndDates, TermSet::Loan, false, "",
                                      "the first payment date: each period's due date and the annual percentage rate; beyond 30 days the extra days are odd days"},
    TermRow{"prepaid-finance-charge", "AMOUNT",  Arity::One,  Term::PrepaidCharge,      Form::Amount, CentsOf{[](LoanTerms& t) -> std::int64_t& { return t.dates.prepaidFinanceCharge; }}, 0, HelpGroup::AprAndDates, TermSet::Loan,   false, "must be less than the loan amount",
                                      "charge subtracted from the amount to give the amount financed"},
    TermRow{"caps",                   "FIRST/PERIODIC/LIFETIME", Arity::One, Term::Caps, Form::Own, {},                                                         0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "adjustable as lenders write it today: the first, periodic and lifetime caps in "
                                      "percentage points (2/2/5); the rate is --index (or the index path) plus --margin "
                                      "rounded to the eighth at each change, recast over the months left"},
    TermRow{"fixed-months",           "MONTHS",  Arity::One,  Term::FixedMonths,        Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: months at the first rate, 60 for a 5/1 (required)"},
    TermRow{"change-months",          "MONTHS",  Arity::One,  Term::ChangeMonths,       Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: months between later changes (default 12)"},
    TermRow{"floor",                  "PERCENT", Arity::One,  Term::Floor,              Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: the lowest rate (default none below the margin)"},
    TermRow{"rate-rounding",          "nearest|up|down", Arity::One, Term::RateRounding, Form::Own,   {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: index plus margin to the eighth of a percent (default nearest)"},
    TermRow{"interest-only-months",   "MONTHS",  Arity::One,  Term::InterestOnlyMonths, Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: interest-only payments first, ending by the first change"},
    TermRow{"index-path",             "FILE",    Arity::One,  Term::IndexPath,          Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: the index by period or date, a PERIOD (or MMDDYY) and an INDEX % a "
                                      "line (# comments); each value holds from its period (or the first payment due "
                                      "on or after its date) on"},
    TermRow{"index-at",               "PERIOD:INDEX", Arity::Many, Term::IndexAt,       Form::Own,    {},                                                             0, HelpGroup::CappedRates, TermSet::Loan,   false, "",
                                      "with --caps: one index value of the path, e.g. 61:2.250 or by date 011530:2.250 "
                                      "(with or instead of --index-path)"},
    TermRow{"property-value",         "AMOUNT",  Arity::One,  Term::PropertyValue,      Form::Own,    {},                                                             0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "the property's original value: the mortgage insurance ends when the scheduled "
                                      "balance reaches 78 % of it, at the latest at the term's midpoint"},
    TermRow{"insurance-end",          "78|80",   Arity::One,  Term::InsuranceEnd,       Form::Own,    {},                                                             0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "with --property-value: 78 (by law, the default) or 80 (the borrower asks)"},
    TermRow{"property-taxes",         "AMOUNT",  Arity::One,  Term::PropertyTaxes,      Form::Amount, MoneyOf{[](LoanTerms& t) -> Money& { return t.escrow.propertyTaxes; }}, 0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "yearly property taxes, paid monthly in escrow"},
    TermRow{"homeowners-insurance",   "AMOUNT",  Arity::One,  Term::HomeownersInsurance, Form::Amount, MoneyOf{[](LoanTerms& t) -> Money& { return t.escrow.homeownersInsurance; }}, 0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "yearly homeowner's insurance, paid monthly in escrow"},
    TermRow{"association-dues",       "AMOUNT",  Arity::One,  Term::AssociationDues,    Form::Amount, MoneyOf{[](LoanTerms& t) -> Money& { return t.escrow.associationDues; }}, 0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "yearly association dues, shown beside the escrow"},
    TermRow{"loan-estimate",          "",        Arity::Flag, Term::LoanEstimate,       Form::Own,    {},                                                             0, HelpGroup::PropertyAndEscrow, TermSet::Loan, false, "",
                                      "also the Loan Estimate's figures: projected payments, the adjustable rate and "
                                      "payment tables, in 5 years, the total interest percentage"},
};
// clang-format on

}  // namespace

// A view of the table, not a copy. The rows have static storage, so the span and the pointers the
// lookups return stay good as long as the program runs, and all of them lead to the same row
// objects. A reader going through the rows should not take the member's type for its meaning:
// max-balance is a percentage and payment-change is 13 or 25, yet both are kept as Months, and the
// prepaid finance charge is a plain count of cents where other amounts are Money.
std::span<const TermRow> termRows() { return kRows; }

// The name is compared whole and with case, without the leading dashes: "rate" finds the note rate
// and not "rate-rounding", while "Rate" or "--rate" finds nothing. The lookup corrects no slips;
// nearestNames is what offers a near name.
const TermRow* findTermRow(std::string_view name) {
  const auto it = std::find_if(kRows.begin(), kRows.end(), [&](const TermRow& r) { return r.name == name; });
  // An unknown name gives null, so the result must be tested before use. A name found gives a
  // pointer into the table, which the caller does not own and must not delete.
  return it == kRows.end() ? nullptr : &*it;
}

// Each Term has one row of its own, apart from the three step columns that share the row of the
// step rate. That makes the first match the only one; a second row added for the same term would
// never be found here, though findTermRow would still reach it by name.
const TermRow* termRowOf(Term term) {
  // A step row is entered as one text, such as 6.500:12:360:O, so its four columns are one option.
  // When checkVariableTerms refuses the basis of row 3, the term is StepBasis, and without this
  // change no row would match and the refusal could not be told by its option. The number of the
  // row is in the TermError and plays no part here.
  if (term == Term::StepRateMonths || term == Term::StepAmortMonths || term == Term::StepBasis) term = Term::StepRate;
  const auto it = std::find_if(kRows.begin(), kRows.end(), [&](const TermRow& r) { return r.term == term; });
  // The test for None is needed because the "loan" option carries Term::None: the search does find
  // that row, but None stands for no term of the loan, so the answer has to be null. The row is
  // still found by its name.
  return it == kRows.end() || term == Term::None ? nullptr : &*it;
}

// The names come in table order and as views of the table's own literals, so they outlive the
// vector. The result has the type nearestNames takes, and there the order counts, since at most
// three names are kept: "first" is close to no name, and as a beginning it gives
// first-rate-change, first-payment-change and first-payment, in that order. Moving rows can
// therefore change which names are offered.
std::vector<std::string_view> termNames() {
  std::vector<std::string_view> names;
  for (const TermRow& r : kRows) names.push_back(r.name);
  return names;
}

// Splits at every semicolon and keeps empty items, so there is always one item more than there are
// semicolons: "a;b" gives two, "a;" gives "a" and an empty one, and an empty text gives a single
// empty item. Blanks are kept too, so the second item of "a; b" begins with a space. A semicolon
// cannot be part of an item, as there is no way to quote it.
std::vector<std::string> listItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  while (true) {
    const std::size_t semi = text.find(';', from);
    // The second argument of substr is a length, hence semi - from. In "fixed;gem" the first
    // semicolon is at 5, which gives 5 characters from 0, and the next item starts at 6. The last
    // item has no semicolon after it and takes the rest of the text.
    items.push_back(text.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
    if (semi == std::string::npos) break;
    // After a semicolon at the very end this equals the length of the text. substr allows that
    // position and returns an empty string, so the last pass adds the empty item and then ends the
    // loop.
    from = semi + 1;
  }
  return items;
}

// Files one text under the option's name, in the shape the row's arity asks for. Only a flag's
// text is judged here; for the other arities the text is stored as it came, and whether it is a
// number, a date or a known word is left open. A returned error means nothing was stored, and no
// value means the text was taken or there was nothing to take.
std::optional<InputError> addTextValue(const TermRow& row, const std::string& text, TermValues& values) {
  // An empty text counts as not given. Leaving before the map is touched matters, because indexing
  // it would create an entry, and the option would then look given with no value.
  if (text.empty()) return std::nullopt;
  // A string of its own, since the row holds a view, while the map is indexed by a string and the
  // message is joined from strings.
  const std::string name(row.name);
  switch (row.arity) {
    case Arity::Flag: {
      // The copy is folded for the comparison, so "YES" and "Yes" both count, while the message
      // below quotes the text as it was typed. Blanks are not trimmed: " yes" is refused.
      std::string v = text;
      std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // A flag has no value to keep, so yes is recorded as one empty text and the entry's presence
      // is the answer. The words for no store nothing: the map is not even indexed, as that would
      // leave an entry behind. They do not take back an entry already there either.
      if (v == "1" || v == "yes" || v == "true" || v == "x") values[name].emplace_back();
      else if (v != "0" && v != "no" && v != "false")
        return InputError{"--" + name, "'" + text + "' is neither yes nor no"};
      break;
    }
    case Arity::Many:
      // The whole list replaces what was stored under the name before. For a type,
      // "interest-only;step" becomes two texts, as if the option had been given twice, while
      // "interest-only+step" stays one text with the plus in it.
      values[name] = listItems(text);
      break;
    case Arity::One:
      // Added after any text already stored under the name, unlike the list above. A semicolon has
      // no meaning for a single value and stays part of the text.
      values[name].push_back(text);
      break;
  }
  return std::nullopt;
}

// The titles are views of literals, so they may be kept. The switch has no default, which lets a
// compiler that warns about unhandled enumerators point here when a group is added; until it gets
// a case of its own, a new group would come out under the title at the end.
std::string_view helpGroupTitle(HelpGroup group) {
  switch (group) {
    case HelpGroup::Loan:
      return "Loan";
    case HelpGroup::TypeTerms:
      return "Loan type terms";
    case HelpGroup::CappedRates:
      return "Adjustable rates as written today";
    case HelpGroup::PropertyAndEscrow:
      return "Property, escrow and the Loan Estimate";
    case HelpGroup::AprAndDates:
      return "Annual percentage rate and dates";
    case HelpGroup::ExtraPayments:
      // Leaves the switch for the return below it, so that the function ends in a return on every
      // path, even for a value outside the enumeration.
      break;
  }
  return "Extra payments";
}

}  // namespace kv::loan
