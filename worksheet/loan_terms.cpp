/*
 * Carries a loan between the worksheet's screen controls and the loan model, in both directions.
 * The readers turn one screen's fields into model values and loanTermsOf gathers them into one
 * LoanTerms; the put functions write the same fields back, so a reader and its writer have to
 * change together. Nothing is cached here: a call reads the screens as they stand at that moment.
 * computedTermsOf and computedResultsOf build on loanTermsOf but take the extra payments from the
 * last computation's outcome. fieldOf answers the reverse question, on which screen and in which
 * field a term is found.
 */
#include "loan_terms.hpp"

#include "extra_screen.hpp"
#include "todays_terms.hpp"

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;
namespace a = screens::kva001a;
namespace b = screens::kva001b;
namespace j = screens::kva001j;
namespace d = screens::kva001d;
using loan::Term;
using screen::decimalAt;
using screen::ScreenControl;
using screen::setDecimal;

// One entry of the table below. fieldOf searches it from the top and takes the first match, so a
// term should be listed once.
struct TermOnScreen {
  Term term;
  TermField at;
};

// The field that shows each term of one value; the step rows' terms are at the row's fields of KVA001A.
// clang-format off
constexpr TermOnScreen kTermFields[] = {
    {Term::TermMonths,         {'1', e::kTerm}},
    {Term::BalloonMonths,      {'1', e::kBalloon}},
    {Term::NoteRate,           {'1', e::kRate}},
    {Term::LoanAmount,         {'1', e::kAmount}},
    {Term::Payment,            {'1', e::kPayment}},
    {Term::Types,              {'1', e::kFirstBox}},
    {Term::IndexUsed,          {'B', b::kIndexUsed}},
    {Term::IndexDate,          {'B', b::kIndexDate}},
    {Term::Index,              {'B', b::kIndexRate}},
    {Term::Margin,             {'B', b::kMargin}},
    {Term::IncreaseCap,        {'B', b::kIncreaseCap}},
    {Term::MaxRate,            {'B', b::kMaxRate}},
    {Term::DecreaseCap,        {'B', b::kDecreaseCap}},
    {Term::MinRate,            {'B', b::kMinRate}},
    {Term::FirstRateChange,    {'B', b::kFirstRateChange}},
    {Term::RateFrequency,      {'B', b::kRateFrequency}},
    {Term::FirstPaymentChange, {'B', b::kFirstPaymentChange}},
    {Term::PaymentFrequency,   {'B', b::kPaymentFrequency}},
    {Term::MaxPaymentChange,   {'B', b::kMaxPaymentChange}},
    {Term::MaxBalance,         {'B', b::kMaxBalance}},
    {Term::ProjectedRate,      {'B', b::kProjectedRate}},
    {Term::QualifyingRate,     {'J', j::kQualifyingRate}},
    {Term::PaymentChange,      {'J', j::kPaymentChange}},
    {Term::LoanDate,           {'D', d::kLoanDate}},
    {Term::FirstPaymentDate,   {'D', d::kFirstPaymentDate}},
    {Term::PrepaidCharge,      {'D', d::kPrepaidCharge}},
};
// clang-format on

}  // namespace

// Boxes count from 1 in both the sheet and the model, so k needs no shift. Unticked boxes are
// passed on too.
loan::CalculationTypes calculationTypesOf(const Worksheet& sheet) {
  loan::CalculationTypes types;
  for (int k = 1; k <= box::kCount; ++k) types.tick(k, sheet.ticked(k));
  return types;
}

// Screen rows count from 1 and the model's from 0, so row 1 goes to steps[0]. The basis is the
// field's first character, which needs that field to hold at least one.
loan::StepRows stepRowsOf(const ScreenControl& c) {
  loan::StepRows steps;
  for (int r = 1; r <= a::kRows; ++r) {
    steps[static_cast<std::size_t>(r - 1)] =
        loan::StepRow{decimalAt<loan::Rate>(c, a::rateField(r)), decimalAt<loan::Months>(c, a::rateTermField(r)),
                      decimalAt<loan::Months>(c, a::amortField(r)), c.field(a::basisField(r))[0]};
  }
  return steps;
}

// The index's name and date stay text as stored; the rest become decimals of the type named in
// each call. That type follows the member rather than its name: maxPaymentChange is read as a
// Rate, maxBalance as Months.
loan::AdjustableTerms adjustableTermsOf(const ScreenControl& c) {
  loan::AdjustableTerms t;
  t.indexUsed = std::string(c.field(b::kIndexUsed));
  t.indexDate = std::string(c.field(b::kIndexDate));
  t.index = decimalAt<loan::Rate>(c, b::kIndexRate);
  t.margin = decimalAt<loan::Rate>(c, b::kMargin);
  t.increaseCap = decimalAt<loan::Rate>(c, b::kIncreaseCap);
  t.maxRate = decimalAt<loan::Rate>(c, b::kMaxRate);
  t.decreaseCap = decimalAt<loan::Rate>(c, b::kDecreaseCap);
  t.minRate = decimalAt<loan::Rate>(c, b::kMinRate);
  t.firstRateChange = decimalAt<loan::Months>(c, b::kFirstRateChange);
  t.rateFrequency = decimalAt<loan::Months>(c, b::kRateFrequency);
  t.firstPaymentChange = decimalAt<loan::Months>(c, b::kFirstPaymentChange);
  t.paymentFrequency = decimalAt<loan::Months>(c, b::kPaymentFrequency);
  t.maxPaymentChange = decimalAt<loan::Rate>(c, b::kMaxPaymentChange);
  t.maxBalance = decimalAt<loan::Months>(c, b::kMaxBalance);
  t.projectedRate = decimalAt<loan::Rate>(c, b::kProjectedRate);
  return t;
}

loan::EqualTerms equalTermsOf(const ScreenControl& c) {
  return loan::EqualTerms{decimalAt<loan::Rate>(c, j::kQualifyingRate), decimalAt<loan::Months>(c, j::kPaymentChange)};
}

// The dates are passed on as the screen's own text, without a check. The charge travels as raw
// units, which putLoanDates writes back with setUnits, so no scaling takes place either way.
loan::LoanDates loanDatesOf(const Worksheet& sheet) {
  const ScreenControl& c = sheet.dates;
  return loan::LoanDates{std::string(c.field(d::kLoanDate)), std::string(c.field(d::kFirstPaymentDate)),
                         c.units(d::kPrepaidCharge)};
}

// A blank basis means different things on the two sides: on the screen it is a premium never set,
// in the model it is no premium. Hence the screen needs "N" for none, and putPremium makes the
// opposite translation.
loan::Insurance premiumOnScreen(const ScreenControl& c) {
  const char basis = c.field(d::kPremiumBasis)[0];
  if (basis == ' ') return loan::Insurance{};
  if (basis == 'N') return loan::Insurance{' ', {}};
  loan::Insurance insurance{basis, {}};
  // Blank rows are skipped, so gaps close up: rows typed in 1 and 3 become rows[0] and rows[1],
  // and putPremium would show them in rows 1 and 2.
  for (int r = 1; r <= d::kPremiumRows; ++r) {
    const loan::InsuranceRow row{decimalAt<loan::PremiumRate>(c, d::premiumRateField(r)),
                                 decimalAt<loan::Months>(c, d::premiumMonthsField(r))};
    // a blank row is no row: the engine would take a blank first row for its own default
    if (!row.rate.isZero() || !row.months.isZero()) insurance.rows.push_back(row);
  }
  return insurance;
}

// An empty result stands for the default premium, not for a loan without one; the latter comes
// from premiumOnScreen as a blank basis with no rows.
std::optional<loan::Insurance> premiumOf(const Worksheet& sheet) {
  loan::Insurance insurance = premiumOnScreen(sheet.dates);
  if (loan::isDefaultPremium(insurance)) return std::nullopt;
  return insurance;
}

loan::LoanTerms loanTermsOf(const Worksheet& sheet) {
  const ScreenControl& c = sheet.entry;
  loan::LoanTerms t;
  t.description = {std::string(c.field(e::kDescription1)), std::string(c.field(e::kDescription2)),
                   std::string(c.field(e::kDescription3))};
  t.termMonths = decimalAt<loan::Months>(c, e::kTerm);
  t.balloonMonths = decimalAt<loan::Months>(c, e::kBalloon);
  t.noteRate = decimalAt<loan::Rate>(c, e::kRate);
  t.loanAmount = decimalAt<loan::Money>(c, e::kAmount);
  t.payment = decimalAt<loan::Money>(c, e::kPayment);
  t.types = calculationTypesOf(sheet);
  t.steps = stepRowsOf(sheet.variableTerms);
  t.adjustable = adjustableTermsOf(sheet.adjustableTerms);
  t.equal = equalTermsOf(sheet.equalTerms);
  t.dates = loanDatesOf(sheet);
  // Six zeros are the stored form of a date not given; any other text asks for the rate. This
  // reads t.dates, so it has to come after the dates are filled in.
  t.aprAsked = t.dates.firstPaymentDate != "000000";
  t.extras = extraPaymentsOf(sheet);
  t.insurance = premiumOf(sheet);
  t.cappedRates = cappedRatesOfSheet(sheet);
  t.property = propertyOfSheet(sheet);
  t.escrow = escrowOfSheet(sheet);
  return t;
}

// Only the extra payments come from the computation; the other terms are read from the screens
// now, so they match the request only while the screens have not changed since.
loan::LoanTerms computedTermsOf(const Worksheet& sheet) {
  loan::LoanTerms t = loanTermsOf(sheet);
  t.extras = sheet.extraOutcome.extras;
  return t;
}

// Both the terms and the results take their extra payments from the same extraOutcome, so the two
// agree with each other.
loan::Results computedResultsOf(const Worksheet& sheet) {
  loan::Results r = loan::resultsOf(computedTermsOf(sheet), ConstBytes(sheet.request), sheet.extraOutcome);
  // today's lines only where the loan has today's terms, as kvcalc's results have them
  r.todaysSummary = sheet.todaysSummary;
  return r;
}

void putEntry(ScreenControl& c, const loan::LoanTerms& t) {
  c.setField(e::kDescription1, t.description[0]);
  c.setField(e::kDescription2, t.description[1]);
  c.setField(e::kDescription3, t.description[2]);
  setDecimal(c, e::kTerm, t.termMonths);
  setDecimal(c, e::kBalloon, t.balloonMonths);
  setDecimal(c, e::kRate, t.noteRate);
  setDecimal(c, e::kAmount, t.loanAmount);
  setDecimal(c, e::kPayment, t.payment);
  // Unticked boxes are written as blanks, which removes ticks left by an earlier loan.
  for (int k = 1; k <= box::kCount; ++k) c.setField(e::boxField(k), t.types.ticked(k) ? "X" : " ");
}

// The counterpart of stepRowsOf, with the same shift from row r to steps[r - 1]. Each row is
// written, so nothing of the earlier loan's rows remains.
void putStepRows(ScreenControl& c, const loan::StepRows& steps) {
  for (int r = 1; r <= a::kRows; ++r) {
    const loan::StepRow& s = steps[static_cast<std::size_t>(r - 1)];
    setDecimal(c, a::rateField(r), s.rate);
    setDecimal(c, a::rateTermField(r), s.rateMonths);
    setDecimal(c, a::amortField(r), s.amortMonths);
    c.setField(a::basisField(r), std::string(1, s.basis));
  }
}

// Writes the same fields that adjustableTermsOf reads. A member added to only one of the two would
// be lost when a loan is put on the screen and read back.
void putAdjustableTerms(ScreenControl& c, const loan::AdjustableTerms& t) {
  c.setField(b::kIndexUsed, t.indexUsed);
  c.setField(b::kIndexDate, t.indexDate);
  setDecimal(c, b::kIndexRate, t.index);
  setDecimal(c, b::kMargin, t.margin);
  setDecimal(c, b::kIncreaseCap, t.increaseCap);
  setDecimal(c, b::kMaxRate, t.maxRate);
  setDecimal(c, b::kDecreaseCap, t.decreaseCap);
  setDecimal(c, b::kMinRate, t.minRate);
  setDecimal(c, b::kFirstRateChange, t.firstRateChange);
  setDecimal(c, b::kRateFrequency, t.rateFrequency);
  setDecimal(c, b::kFirstPaymentChange, t.firstPaymentChange);
  setDecimal(c, b::kPaymentFrequency, t.paymentFrequency);
  setDecimal(c, b::kMaxPaymentChange, t.maxPaymentChange);
  setDecimal(c, b::kMaxBalance, t.maxBalance);
  setDecimal(c, b::kProjectedRate, t.projectedRate);
}

void putEqualTerms(ScreenControl& c, const loan::EqualTerms& t) {
  setDecimal(c, j::kQualifyingRate, t.qualifyingRate);
  setDecimal(c, j::kPaymentChange, t.paymentChange);
}

void putLoanDates(ScreenControl& c, const loan::LoanDates& t) {
  c.setField(d::kLoanDate, t.loanDate);
  c.setField(d::kFirstPaymentDate, t.firstPaymentDate);
  c.setUnits(d::kPrepaidCharge, t.prepaidFinanceCharge);
}

void putPremium(ScreenControl& c, const loan::Insurance& insurance) {
  c.setField(d::kPremiumBasis, insurance.basis == ' ' ? "N" : std::string(1, insurance.basis));
  std::vector<loan::InsuranceRow> rows = insurance.rows;
  // This applies to basis "N" as well: the default row is shown beside it, but premiumOnScreen
  // returns at "N" before it reads the rows, so it does not come back as a premium. The rows are a
  // copy, which leaves the caller's insurance as it was.
  if (rows.empty()) rows.push_back(loan::kDefaultPremiumRow);
  for (int r = 1; r <= d::kPremiumRows; ++r) {
    const auto at = static_cast<std::size_t>(r - 1);
    const loan::InsuranceRow row = at < rows.size() ? rows[at] : loan::InsuranceRow{};
    setDecimal(c, d::premiumRateField(r), row.rate);
    setDecimal(c, d::premiumMonthsField(r), row.months);
  }
}

// Payments beyond the screen's p::kRows rows are not shown. With two payments, rows 1 and 2 take
// extras[0] and extras[1], and later rows are written from an empty ExtraPayment.
void putExtraPayments(ScreenControl& c, const std::vector<loan::ExtraPayment>& extras) {
  namespace p = screens::kva001p;
  for (int r = 1; r <= p::kRows; ++r) {
    const bool given = static_cast<std::size_t>(r) <= extras.size();
    // Inside this loop e is the payment and hides the namespace alias e used elsewhere in the
    // file.
    const loan::ExtraPayment e = given ? extras[static_cast<std::size_t>(r - 1)] : loan::ExtraPayment{};
    c.setUnits(p::amountField(r), e.amount.units());
    c.setUnits(p::firstField(r), e.first);
    // once (no step) is a row whose LAST is its FIRST: a blank LAST is the payoff on the screen
    c.setUnits(p::lastField(r), e.every == 0 ? e.first : e.last);
    c.setUnits(p::everyField(r), e.every);
  }
}

// The step terms repeat by row, so they are worked out from `row`, which counts from 1 as in
// stepRowsOf; for other terms it is ignored.
TermField fieldOf(loan::Term term, int row) {
  using loan::Term;
  switch (term) {
    case Term::StepRate:
      return {'A', a::rateField(row)};
    case Term::StepRateMonths:
      return {'A', a::rateTermField(row)};
    case Term::StepAmortMonths:
      return {'A', a::amortField(row)};
    case Term::StepBasis:
      return {'A', a::basisField(row)};
    default:
      break;
  }
  for (const TermOnScreen& t : kTermFields) {
    if (t.term == term) return t.at;
  }
  // A term with no entry in the table still gets a valid place, the term field of the first
  // screen.
  return {'1', e::kTerm};
}

}  // namespace kv::worksheet
