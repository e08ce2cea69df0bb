/*
 * Moves the caps, index path, property and escrow between the worksheet's screen controls and the
 * loan model's types. The put functions fill the controls from loan terms, the clear functions
 * reset them, and the OfSheet functions read them back, so both directions have to agree on what a
 * blank field means. For caps the blank is a zero in all three cap fields, for a property a zero
 * value. The check builds on the reading side, and a refusal from it can be turned into a cursor
 * position and a message line.
 */
#include "todays_terms.hpp"

#include "loan_terms.hpp"
#include "screens/kva001o.hpp"
#include "screens/kva001x.hpp"

#include "loan/index_path.hpp"

#include <cctype>

namespace kv::worksheet {

namespace {

namespace r = screens::kva001x;
namespace o = screens::kva001o;
namespace b = screens::kva001b;
using screen::decimalAt;
using screen::ScreenControl;
using screen::setDecimal;

constexpr int kChangeEveryYear = 12;

int months(const ScreenControl& c, int field) { return static_cast<int>(c.units(field)); }

}  // namespace

// Only the three caps count: a floor, a margin or index rows filled on their own leave the loan
// without caps.
bool holdsCaps(const Worksheet& sheet) {
  const ScreenControl& c = sheet.cappedRates;
  return c.units(r::kFirstCap) != 0 || c.units(r::kPeriodicCap) != 0 || c.units(r::kLifetimeCap) != 0;
}

std::optional<loan::CappedRates> cappedRatesOfSheet(const Worksheet& sheet) {
  if (!sheet.ticked(box::kAdjustable) || !holdsCaps(sheet)) return std::nullopt;
  const ScreenControl& c = sheet.cappedRates;
  loan::CappedRates caps;
  caps.index = decimalAt<loan::Rate>(c, r::kIndex);
  caps.margin = decimalAt<loan::Rate>(c, r::kMargin);
  caps.firstCap = decimalAt<loan::Rate>(c, r::kFirstCap);
  caps.periodicCap = decimalAt<loan::Rate>(c, r::kPeriodicCap);
  caps.lifetimeCap = decimalAt<loan::Rate>(c, r::kLifetimeCap);
  caps.floor = decimalAt<loan::Rate>(c, r::kFloor);
  caps.fixedMonths = months(c, r::kFixedMonths);
  caps.changeMonths = months(c, r::kChangeMonths);
  caps.interestOnlyMonths = months(c, r::kInterestOnlyMonths);
  // A blank rounding field counts as 'N', and a letter other than 'U' or 'D' also rounds to the
  // nearest.
  const char rounding = c.field(r::kRounding).empty() ? 'N' : c.field(r::kRounding)[0];
  caps.rounding = rounding == 'U'   ? loan::RateRounding::Up
                  : rounding == 'D' ? loan::RateRounding::Down
                                    : loan::RateRounding::Nearest;
  for (int row = 1; row <= r::kRows; ++row) {
    const int period = months(c, r::periodField(row));
    const auto date = loan::calendarDate(c.field(r::dateField(row)));
    const auto index = decimalAt<loan::Rate>(c, r::indexField(row));
    // Only a wholly blank row is dropped. A half-filled one, such as an index of 5.000 with
    // neither period nor date, is kept so that checkCappedRatesOfSheet can refuse it.
    if (period == 0 && !date && index.isZero()) continue;
    caps.indexPath.push_back(loan::IndexValue{period, index, date});
  }
  return caps;
}

std::optional<loan::PropertyTerms> propertyOfSheet(const Worksheet& sheet) {
  const ScreenControl& c = sheet.propertyAndEscrow;
  const auto value = decimalAt<loan::Money>(c, o::kPropertyValue);
  // With a zero value the end-at-request mark is ignored too.
  if (value.isZero()) return std::nullopt;
  return loan::PropertyTerms{value, c.field(o::kEndAtRequest) == "X"};
}

loan::EscrowTerms escrowOfSheet(const Worksheet& sheet) {
  const ScreenControl& c = sheet.propertyAndEscrow;
  // Escrow has no absent state: blank fields give zero amounts.
  return loan::EscrowTerms{decimalAt<loan::Money>(c, o::kPropertyTaxes),
                           decimalAt<loan::Money>(c, o::kHomeownersInsurance),
                           decimalAt<loan::Money>(c, o::kAssociationDues)};
}

void clearCappedRates(Worksheet& sheet) {
  ScreenControl& c = sheet.cappedRates;
  for (const screen::ScreenField& field : screens::kKva001x.fields) {
    if (field.kind == screen::Kind::Date) c.setField(field.number, "000000");
    else if (field.kind != screen::Kind::Choice) c.setUnits(field.number, 0);
  }
  // The loop passes over choice fields, so the rounding letter is set here; the change interval
  // must follow the loop, which would zero it again.
  c.setField(r::kRounding, "N");
  c.setUnits(r::kChangeMonths, kChangeEveryYear);
}

void clearPropertyAndEscrow(Worksheet& sheet) {
  ScreenControl& c = sheet.propertyAndEscrow;
  for (const int n : {o::kPropertyValue, o::kPropertyTaxes, o::kHomeownersInsurance, o::kAssociationDues})
    c.setUnits(n, 0);
  c.setField(o::kEndAtRequest, " ");
}

void putCappedRates(Worksheet& sheet, const std::optional<loan::CappedRates>& caps) {
  // Clearing first blanks the rows beyond a shorter path. When there are no caps, KVA001B's index
  // and margin stay as they were.
  clearCappedRates(sheet);
  if (!caps) return;
  ScreenControl& c = sheet.cappedRates;
  setDecimal(c, r::kIndex, caps->index);
  setDecimal(c, r::kMargin, caps->margin);
  setDecimal(sheet.adjustableTerms, b::kIndexRate, caps->index);
  setDecimal(sheet.adjustableTerms, b::kMargin, caps->margin);
  setDecimal(c, r::kFirstCap, caps->firstCap);
  setDecimal(c, r::kPeriodicCap, caps->periodicCap);
  setDecimal(c, r::kLifetimeCap, caps->lifetimeCap);
  setDecimal(c, r::kFloor, caps->floor);
  c.setUnits(r::kFixedMonths, caps->fixedMonths);
  c.setUnits(r::kChangeMonths, caps->changeMonths);
  c.setUnits(r::kInterestOnlyMonths, caps->interestOnlyMonths);
  // The enumerator's own value becomes the field's character, so Up and Down must keep the values
  // 'U' and 'D' for cappedRatesOfSheet to read them back.
  c.setField(r::kRounding, std::string(1, static_cast<char>(caps->rounding)));
  int row = 1;
  for (const loan::IndexValue& v : caps->indexPath) {
    if (row > r::kRows) break;
    // A dated value leaves its period at the cleared 0; writing both would make the row one that
    // checkCappedRatesOfSheet refuses.
    if (v.date) c.setField(r::dateField(row), loan::sixDigitDate(*v.date));
    else c.setUnits(r::periodField(row), v.period);
    setDecimal(c, r::indexField(row), v.index);
    ++row;
  }
}

void putProperty(Worksheet& sheet, const std::optional<loan::PropertyTerms>& property) {
  ScreenControl& c = sheet.propertyAndEscrow;
  // No property is stored as a zero value, which propertyOfSheet reads back as none.
  setDecimal(c, o::kPropertyValue, property ? property->value : loan::Money{});
  c.setField(o::kEndAtRequest, property && property->endAtRequest ? "X" : " ");
}

void putEscrow(Worksheet& sheet, const loan::EscrowTerms& escrow) {
  ScreenControl& c = sheet.propertyAndEscrow;
  setDecimal(c, o::kPropertyTaxes, escrow.propertyTaxes);
  setDecimal(c, o::kHomeownersInsurance, escrow.homeownersInsurance);
  setDecimal(c, o::kAssociationDues, escrow.associationDues);
}

TodaysField todaysFieldOf(std::string_view term) {
  struct Entry {
    std::string_view term;
    TodaysField at;
  };
  // A refusal of the index path leads to the period of row 1, whichever row caused it.
  static constexpr Entry kFields[] = {
      {"margin", {'C', r::kMargin}},
      {"fixed-months", {'C', r::kFixedMonths}},
      {"change-months", {'C', r::kChangeMonths}},
      {"first-cap", {'C', r::kFirstCap}},
      {"periodic-cap", {'C', r::kPeriodicCap}},
      {"lifetime-cap", {'C', r::kLifetimeCap}},
      {"floor", {'C', r::kFloor}},
      {"interest-only-months", {'C', r::kInterestOnlyMonths}},
      {"index-path", {'C', r::periodField(1)}},
      {"property-value", {'O', o::kPropertyValue}},
  };
  for (const Entry& e : kFields) {
    if (e.term == term) return e.at;
  }
  // A term name that is not in the table puts the cursor on the first cap.
  return {'C', r::kFirstCap};
}

std::string refusalLine(const loan::TermRefusal& refusal) {
  std::string line = refusal.term + ": " + refusal.reason;
  for (char& ch : line) {
    // Hyphens become blanks in the reason as well as in the name: "index-path" with "gives a row a
    // period and a date: give one" reads "INDEX PATH: GIVES A ROW A PERIOD AND A DATE: GIVE ONE".
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    ch = ch == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  if (line.size() > screen::kMessageLength) line.resize(screen::kMessageLength);
  return line;
}

std::optional<loan::TermRefusal> checkCappedRatesOfSheet(const Worksheet& sheet) {
  const std::optional<loan::CappedRates> caps = cappedRatesOfSheet(sheet);
  // Without caps there is nothing to refuse, so the other fields of KVA001X go unchecked.
  if (!caps) return std::nullopt;
  const loan::LoanTerms terms = loanTermsOf(sheet);
  // the caps make the loan a step loan of their own: another type beside them would be dropped unseen
  if (terms.types.count() != 1) {
    return loan::TermRefusal{"first-cap", "caps are for an adjustable loan alone: clear the other box, or F2 here"};
  }
  const int term = static_cast<int>(terms.termMonths.units());
  // Each row must have exactly one of period and date before the path is converted below.
  for (const loan::IndexValue& v : caps->indexPath) {
    if (v.period != 0 && v.date) return loan::TermRefusal{"index-path", "gives a row a period and a date: give one"};
    if (v.period == 0 && !v.date)
      return loan::TermRefusal{"index-path", "gives a row an index without its period or date"};
  }
  // The conversion yields either a refusal, returned as it is, or a new set of caps; the last
  // check runs on that set, not on the rows as typed.
  auto byPeriod = loan::indexPathByPeriod(*caps, terms.dates, term);
  if (const auto* refused = std::get_if<loan::TermRefusal>(&byPeriod)) return *refused;
  return loan::checkCappedRates(std::get<loan::CappedRates>(byPeriod), terms.noteRate, term);
}

}  // namespace kv::worksheet
