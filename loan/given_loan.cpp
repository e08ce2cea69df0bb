/*
 * Turns named text values, and a loan file if one is named, into a loan's terms, then checks those
 * terms and words a refusal by the option or file entry it concerns. readGivenLoan starts from
 * defaults, lays the file's terms over them and the given values over both, all through one Reader
 * that keeps the first error. The order of the reads matters, because extra payments are checked
 * against the term, amount and types read before them, and because it decides which error is
 * reported. checkGivenLoan then judges the finished terms as a whole, using the option names
 * recorded while reading.
 */
#include "loan/given_loan.hpp"

#include "loan/capped_rates.hpp"
#include "loan/check_loan.hpp"
#include "loan/decimal_text.hpp"
#include "loan/extra_payments.hpp"
#include "loan/index_path.hpp"
#include "loan/suggest.hpp"
#include "loan/term_checks.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <set>

namespace kv::loan {

namespace {

// clang-format off
constexpr std::array<std::string_view, 13> kTypeNames{"fixed",     "biweekly", "gem",   "buydown",  "gpm1",
                                                      "equal",     "gpm2",     "adjustable", "gpm3", "interest-only",
                                                      "gpm4",      "step",     "gpm5"};
// clang-format on

constexpr std::int64_t kTakeOne = 13, kTakeTwo = 25;

// Accepts the ASCII characters from space to tilde, so a tab or a byte of a UTF-8 sequence fails;
// an empty text passes.
bool isPrintable(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Reads values by name and remembers the first fault. Once an error is set, one() gives nothing
// and so every read built on it leaves its target alone, which lets callers run a row of reads and
// look at the error at the end. It refers to the values without copying them, so they must outlive
// it.
class Reader {
 public:
  explicit Reader(const TermValues& values) : values_(values) {}

  std::optional<InputError> error;

  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }

  // Gives the values whether or not an error is set, so callers that loop over them test the error
  // themselves. A name not given yields a shared empty list, which keeps the returned reference
  // valid.
  const std::vector<std::string>& all(std::string_view name) const {
    static const std::vector<std::string> kNone;
    const auto it = values_.find(name);
    return it == values_.end() ? kNone : it->second;
  }

  /// The one value of `name`, or nothing when it is not given (or an error is already set).
  std::optional<std::string> one(std::string_view name) {
    const auto& v = all(name);
    if (error || v.empty()) return std::nullopt;
    if (v.size() > 1) {
      fail(name, "given twice");
      return std::nullopt;
    }
    return v.front();
  }

  // The result is in units of the last decimal: with two decimals "200" reads as 20000, with three
  // "9.5" reads as 9500. Misplaced separators and a malformed number end in the same refusal,
  // which quotes the text as it was typed.
  std::optional<std::int64_t> decimal(std::string_view name, int intDigits, int fracDigits, std::string_view what,
                                      bool separators = false) {
    const auto text = one(name);
    if (!text) return std::nullopt;
    const auto digits = separators ? withoutThousandsSeparators(*text) : std::optional<std::string>(*text);
    if (const auto units = digits ? parseDecimal(*digits, intDigits, fracDigits) : std::nullopt) return units;
    fail(name, "'" + *text + "' is not " + std::string(what));
    return std::nullopt;
  }

  /// A row of one plain value into its member, by its form.
  void plain(const TermRow& row, LoanTerms& terms) {
    // Marked even when the value is absent or bad, so that remainingPlain does not read the row a
    // second time.
    read_.insert(row.name);
    switch (row.form) {
      case Form::Amount:
        if (const auto units = decimal(row.name, 7, 2, "an amount (at most 7 digits, a point and 2 decimals)", true))
          put(row, terms, *units);
        return;
      case Form::Percent:
        if (const auto units = decimal(row.name, 2, 3, "a rate in percent (at most 2 digits, a point and 3 decimals)"))
          put(row, terms, *units);
        return;
      case Form::Whole:
        if (const auto units = decimal(row.name, 3, 0, "a whole number of at most 3 digits")) put(row, terms, *units);
        return;
      case Form::Date: {
        const auto text = one(row.name);
        if (!text) return;
        // Only the shape is tested here, so "023099" passes; whether the day exists is a question
        // for the check of the whole loan.
        if (text->size() != 6 ||
            !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
          fail(row.name, "'" + *text + "' is not a date MMDDYY");
          return;
        }
        std::get<TextOf>(row.member)(terms) = *text;
        return;
      }
      case Form::Text: {
        const auto text = one(row.name);
        if (!text) return;
        const auto width = static_cast<std::size_t>(row.width);
        if (text->size() > width) fail(row.name, "longer than " + std::to_string(width) + " characters");
        else if (!isPrintable(*text)) fail(row.name, "holds characters that cannot be printed");
        else std::get<TextOf>(row.member)(terms) = *text;
        return;
      }
      // Nothing is stored for such a row; the function that knows its rules reads it.
      case Form::Own:
        return;
    }
  }

  // The name must be one of the term table's, as the row found is used without a test.
  void plain(std::string_view name, LoanTerms& terms) { plain(*findTermRow(name), terms); }

  /// A value of a row read by its own rules into `into`, left as it is when not given.
  void rate(std::string_view name, std::int64_t& into) {
    // Unlike plain(), this and the two readers below do not mark the row as read. On a fault the
    // target keeps its old value and the error is set.
    if (const auto units = decimal(name, 2, 3, "a rate in percent (at most 2 digits, a point and 3 decimals)"))
      into = *units;
  }
  void months(std::string_view name, std::int64_t& into) {
    if (const auto units = decimal(name, 3, 0, "a whole number of at most 3 digits")) into = *units;
  }
  void money(std::string_view name, std::int64_t& into) {
    if (const auto units = decimal(name, 7, 2, "an amount (at most 7 digits, a point and 2 decimals)", true))
      into = *units;
  }

  /// The rows of one plain value not read yet, in the table's order.
  void remainingPlain(LoanTerms& terms) {
    // Runs after the reads that need an order of their own, and picks up what they left. Rows of
    // Form::Own are passed over, since their readers do not mark them.
    for (const TermRow& row : termRows()) {
      if (row.form != Form::Own && read_.count(row.name) == 0) plain(row, terms);
    }
  }

  void fail(std::string_view name, std::string what) {
    // Later faults are dropped, so a fault that follows from an earlier one never hides it.
    if (!error) error = InputError{"--" + std::string(name), std::move(what)};
  }

 private:
  // The member's kind decides how the units are wrapped; the caller must have parsed with the
  // decimals that kind expects. A text member is not touched here.
  static void put(const TermRow& row, LoanTerms& terms, std::int64_t units) {
    if (const auto* money = std::get_if<MoneyOf>(&row.member)) (*money)(terms) = Money::fromUnits(units);
    else if (const auto* rate = std::get_if<RateOf>(&row.member)) (*rate)(terms) = Rate::fromUnits(units);
    else if (const auto* months = std::get_if<MonthsOf>(&row.member)) (*months)(terms) = Months::fromUnits(units);
    else if (const auto* cents = std::get_if<CentsOf>(&row.member)) (*cents)(terms) = units;
  }

  const TermValues& values_;
  std::set<std::string_view> read_;
};

// Names joined by "+" and names in repeated values add up alike: "interest-only+step" ticks boxes
// 9 and 11, as two separate values would. A loan file's types stay ticked unless the caller has
// cleared them.
void readTypes(Reader& in, LoanTerms& loan) {
  bool fixed = false;
  int named = 0;
  for (const std::string& value : in.all("type")) {
    std::string_view rest = value;
    while (!in.error) {
      const std::size_t plus = rest.find('+');
      // Without a "+" the position is npos and the whole rest is the name. A trailing "+" leaves
      // an empty name, which is refused as no loan type.
      const std::string_view name = rest.substr(0, plus);
      const int box = boxOfTypeName(name);
      if (box < 0) {
        const std::string near = didYouMean(name, {kTypeNames.begin(), kTypeNames.end()});
        in.fail("type", "'" + std::string(name) + "' is not a loan type" +
                            (near.empty() ? " (fixed, biweekly, gem, buydown, equal, adjustable, interest-only, step, "
                                            "gpm1 ... gpm5)"
                                          : near));
        return;
      }
      // Box 0 stands for no box at all: a fixed loan is one with nothing ticked, so the name is
      // only remembered for the test below.
      if (box == 0) fixed = true;
      else loan.types.tick(box);
      ++named;
      if (plus == std::string_view::npos) break;
      rest = rest.substr(plus + 1);
    }
  }
  // Counts the names and not the boxes, so "fixed+fixed" is refused too.
  if (fixed && named > 1) in.fail("type", "fixed cannot be combined with another type");
}

// Fills the step rows from the first one on and leaves the rest as they are, so the caller clears
// a loan file's rows beforehand; otherwise two given rows would be followed by the file's third.
void readSteps(Reader& in, GivenLoan& given) {
  StepRows& steps = given.terms.steps;
  const auto& rows = in.all("step");
  if (rows.size() > steps.size()) {
    in.fail("step", "at most 12 rows");
    return;
  }
  for (std::size_t k = 0; k < rows.size() && !in.error; ++k) {
    const std::string where = "step " + std::to_string(k + 1);
    const std::string& text = rows[k];
    std::vector<std::string_view> parts;
    // Splits at each colon and keeps empty parts: "9.5:60:360:O" gives four parts, read below as
    // 9500 thousandths of a percent, 60 months, 360 months and basis O.
    for (std::string_view rest = text;;) {
      const std::size_t colon = rest.find(':');
      parts.push_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest = rest.substr(colon + 1);
    }
    // A wrong number of parts becomes four empty ones, so the indexes below are valid and the
    // empty basis brings the one refusal for a malformed row.
    if (parts.size() != 4) parts.assign(4, std::string_view());
    const auto rate = parseDecimal(parts[0], 2, 3);
    const auto rateMonths = parseDecimal(parts[1], 3, 0);
    const auto amortMonths = parseDecimal(parts[2], 3, 0);
    const std::string_view basis = parts[3];
    const bool basisOk = basis == "O" || basis == "R" || basis == "o" || basis == "r";
    if (!rate || !rateMonths || !amortMonths || !basisOk) {
      in.fail(where, "'" + text + "' is not RATE:TERM:AMORT:BASIS (e.g. 9.5:60:360:O, basis O or R)");
      return;
    }
    // Refused here and not with the whole loan, which lets refusedStep take a missing rate among
    // given rows to mean that there are no rows. Zero months do pass this point.
    if (*rate == 0) {
      in.fail(where, "the rate must not be zero");
      return;
    }
    steps[k] = StepRow{Rate::fromUnits(*rate), Months::fromUnits(*rateMonths), Months::fromUnits(*amortMonths),
                       basis == "R" || basis == "r" ? 'R' : 'O'};
  }
  // unusedTerms reads this count to tell whether rows were given to a loan type that has no use
  // for them.
  given.stepsGiven = static_cast<int>(rows.size());
}

// Lines fill the description from its first place. Places without a given line keep their content,
// so the caller empties a loan file's description first.
void readDescription(Reader& in, LoanTerms& loan) {
  const auto& lines = in.all("description");
  if (lines.size() > loan.description.size()) {
    in.fail("description", "at most 3 lines");
    return;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].size() > 40) in.fail("description", "line " + std::to_string(k + 1) + " is longer than 40 characters");
    else if (!isPrintable(lines[k])) in.fail("description", "holds characters that cannot be printed");
    else loan.description[k] = lines[k];
  }
}

// The rows of a term set, read in the table's order; the first given names the set in a refusal.
void readTermSet(Reader& in, GivenLoan& given, TermSet set, std::string& firstGiven) {
  // Two passes: the first reads the set's plain rows, the second finds the name for a refusal. The
  // second also looks at rows of Form::Own, as giving one of those is a use of the set as well.
  for (const TermRow& row : termRows()) {
    if (row.set != set || row.form == Form::Own) continue;
    in.plain(row, given.terms);
  }
  for (const TermRow& row : termRows()) {
    // First in the table's order, not in the order the values were typed.
    if (row.set == set && firstGiven.empty() && in.has(row.name)) firstGiven = row.name;
  }
}

// The allowed changes are 13 and 25. Only a given value is tested: the default is already 13, and
// a loan file's value is taken as saved.
void readEqual(Reader& in, GivenLoan& given) {
  readTermSet(in, given, TermSet::Equal, given.equalOption);
  const std::int64_t change = given.terms.equal.paymentChange.units();
  if (!in.error && in.has("payment-change") && change != kTakeOne && change != kTakeTwo) {
    in.fail("payment-change", std::string(findTermRow("payment-change")->refusal));
  }
}

// The loan must hold an insurance already, as it is used without a test; readGivenLoan puts the
// default there before a loan file can replace it.
void readInsurance(Reader& in, LoanTerms& loan) {
  Insurance& insurance = *loan.insurance;
  if (const auto basis = in.one("insurance")) {
    insurance.rows.clear();  // a loan file's rows are of its own basis
    // A blank basis means no premium, and the test further down relies on it to refuse rates given
    // with "none".
    if (*basis == "none") insurance.basis = ' ';
    else if (*basis == "F" || *basis == "L" || *basis == "A") insurance.basis = (*basis)[0];
    else {
      const std::string near = didYouMean(*basis, {"none", "F", "L", "A"});
      in.fail("insurance", "'" + *basis + "' is not a premium basis" + (near.empty() ? " (none, F, L or A)" : near));
    }
  }
  const auto& rows = in.all("insurance-rate");
  // Without given rates the rows stay as they are: a loan file's own, or none if a basis was given
  // just above.
  if (in.error || rows.empty()) return;
  if (insurance.basis == ' ') {
    in.fail("insurance-rate", "not with --insurance none");
    return;
  }
  if (rows.size() > 12) {
    in.fail("insurance-rate", "at most 12 rows");
    return;
  }
  insurance.rows.clear();  // the values' rows take the place of a loan file's
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string& text = rows[k];
    const std::string where = "insurance-rate " + std::to_string(k + 1);
    const std::size_t colon = text.find(':');
    const std::string_view all = text;
    // One digit and four decimals: "0.5000:120" gives 5000 and 120. Without a colon the whole text
    // is read as the rate, the months stay empty and the row is refused.
    const std::optional<std::int64_t> rate = parseDecimal(all.substr(0, colon), 1, 4);
    const std::optional<std::int64_t> months = colon == std::string::npos ? std::optional<std::int64_t>()
                                                                          : parseDecimal(all.substr(colon + 1), 3, 0);
    if (!rate || !months) {
      in.fail(where, "'" + text + "' is not RATE:MONTHS (e.g. 0.5000:120, the rate at most 9.9999 % a year)");
      return;
    }
    if (*months == 0) {
      in.fail(where, "the months must not be zero");
      return;
    }
    insurance.rows.push_back(InsuranceRow{PremiumRate::fromUnits(*rate), Months::fromUnits(*months)});
  }
}

// At most three digits are accepted, so the value fits an int. Zero passes, and its meaning is
// left to the caller.
std::optional<int> periodOf(std::string_view text) {
  const std::optional<std::int64_t> n = parseDecimal(text, 3, 0);
  return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// An extra payment as written: AMOUNT@FIRST once, or AMOUNT@FIRST-[LAST][/EVERY] every EVERY-th period (every
// period without it) from FIRST to LAST, or to payoff without LAST.
struct ExtraText {
  // In the payment a last period of 0 means to payoff and a step of 0 means once. The flags tell a
  // typed 0 from one left out, which the payment alone cannot.
  ExtraPayment extra;
  bool lastGiven = false, everyGiven = false;
};

// Reads the form only, not the sense, of an extra payment. "1000@12-/12" gives 100000 cents from
// period 12, every 12th, with no last period; "200@13-" gives 20000 cents from period 13, every
// period; "10000@60" gives one payment in period 60.
std::optional<ExtraText> extraOf(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return std::nullopt;
  const auto amountText = withoutThousandsSeparators(text.substr(0, at));
  const auto amount = amountText ? parseDecimal(*amountText, 7, 2) : std::nullopt;
  if (!amount) return std::nullopt;
  const std::string_view periods = text.substr(at + 1);
  const std::size_t dash = periods.find('-');
  const auto first = periodOf(periods.substr(0, dash));
  if (!first) return std::nullopt;
  ExtraText e{ExtraPayment{Money::fromUnits(*amount), *first, 0, 0}};
  // No dash means a single payment, so the step stays 0. With a dash it becomes 1 below, unless a
  // step is written.
  if (dash == std::string_view::npos) return e;
  const std::string_view rest = periods.substr(dash + 1);
  const std::size_t slash = rest.find('/');
  e.extra.every = 1;
  if (slash != std::string_view::npos) {
    const auto every = periodOf(rest.substr(slash + 1));
    if (!every) return std::nullopt;
    e.extra.every = *every;
    e.everyGiven = true;
  }
  // Without a slash the position is npos and the whole rest is the last period. An empty one is
  // allowed and leaves the payment running to payoff.
  const std::string_view last = rest.substr(0, slash);
  if (!last.empty()) {
    const auto n = periodOf(last);
    if (!n) return std::nullopt;
    e.extra.last = *n;
    e.lastGiven = true;
  }
  return e;
}

// After the loan's own terms, which the extras are checked against.
void readExtras(Reader& in, LoanTerms& loan) {
  const auto& given = in.all("extra");
  if (in.error) return;
  // Taken once, before the loop: the term, the amount and the types must have their final values
  // by now.
  const ExtraLimits limits{loan.loanAmount.units(),
                           extraPaymentPeriods(loan.termMonths.units(), loan.types.ticked(box::kBiweekly))};
  for (const std::string& text : given) {
    const auto fail = [&](const std::string& what) { in.fail("extra", "'" + text + "' " + what); };
    // A loan file's extras are already in the list and count here, so a file with all 12 leaves no
    // room for another.
    if (loan.extras.size() >= kMostExtraPayments) {
      return fail("is one more than the " + std::to_string(kMostExtraPayments) +
                  " extra payments a loan holds (the worksheet's rows)");
    }
    const std::optional<ExtraText> written = extraOf(text);
    if (!written) return fail("is not AMOUNT@FIRST[-[LAST][/EVERY]] (e.g. 200@13-, 10000@60 or 1000@12-/12)");
    const ExtraPayment& e = written->extra;
    // the worksheet's checks of its rows, then the text forms' own
    if (const auto refused = checkExtraPayment(e, limits)) return fail(extraFaultText(refused->fault, limits));
    // The shared check takes a last period of 0 as no end and lets it through; as typed text,
    // "200@13-0" is refused here.
    if (written->lastGiven && e.last < e.first) return fail("ends before it starts");
    if (written->everyGiven && e.every == 0) return fail("has a step of zero");
    loan.extras.push_back(e);
  }
}

// Today's adjustable rates: "caps" FIRST/PERIODIC/LIFETIME and the terms that go with it.
constexpr std::array<std::string_view, 8> kCappedOptions{"caps",          "floor",         "fixed-months",
                                                         "change-months", "rate-rounding", "interest-only-months",
                                                         "index-path",    "index-at"};

// Splits at the first colon, blank, tab or comma, so the text must not start with a blank.
// "61:2.250" gives period 61 and 2250 thousandths of a percent; "01/15/30 2.250" gives the date
// 011530 with the same index.
std::optional<IndexValue> indexValueOf(std::string_view text) {
  const std::size_t cut = text.find_first_of(": \t,");
  if (cut == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(cut + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  const auto index = parseDecimal(rest, 2, 3);
  if (!index) return std::nullopt;
  // a date (MMDDYY or MM/DD/YY) where a period has at most three digits
  std::string when(text.substr(0, cut));
  if (when.size() == 8 && when[2] == '/' && when[5] == '/')
    when = when.substr(0, 2) + when.substr(3, 2) + when.substr(6);
  // Six characters are taken for a date and never for a period, so an impossible date is refused
  // and does not fall through to the period's parse.
  if (when.size() == 6) {
    const auto date = calendarDate(when);
    if (!date) return std::nullopt;
    // Period 0 is a placeholder beside a date; real periods start at 1, as tested below.
    return IndexValue{0, Rate::fromUnits(*index), *date};
  }
  const auto period = parseDecimal(text.substr(0, cut), 3, 0);
  if (!period || *period < 1) return std::nullopt;
  return IndexValue{static_cast<int>(*period), Rate::fromUnits(*index)};
}

// Values by date before values by period (a path of both is refused later), each kind in its own order.
bool indexValueBefore(const IndexValue& a, const IndexValue& b) {
  // Comparing the kinds first keeps the order consistent for a mixed path. Comparing a date with a
  // period would have no meaning, and a sort needs a strict order.
  if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
  if (a.date) return *a.date < *b.date;
  return a.period < b.period;
}

// The index path file: a PERIOD and an INDEX % a line (apart by blanks, a comma or a colon); "#" starts a comment.
void readIndexPathFile(Reader& in, const std::string& file, std::vector<IndexValue>& into) {
  // Adds to the list without emptying it, and stops at the first line it cannot read; the lines
  // before that one stay in the list, but the error rejects the loan.
  std::ifstream stream(file);
  if (!stream) return in.fail("index-path", file + " cannot be read");
  std::string line;
  // Blank and comment lines are counted too, so the number in a refusal is the line's place in the
  // file.
  for (int number = 1; std::getline(stream, line) && !in.error; ++number) {
    std::string_view text = line;
    // The comment is cut before the blanks are trimmed, so a line of blanks and a comment counts
    // as empty, and "61 2.250 # note" leaves no blank behind the index.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) continue;
    const auto value = indexValueOf(text);
    if (!value) {
      return in.fail("index-path", file + ": line " + std::to_string(number) + " is not PERIOD INDEX or MMDDYY INDEX");
    }
    into.push_back(*value);
  }
}

// Works on a copy of a loan file's capped rates, or on defaults, changes what was given and stores
// the copy at the end. An early return leaves the loan's terms as they were.
void readCappedRates(Reader& in, GivenLoan& loan, IndexPathFiles files) {
  LoanTerms& t = loan.terms;
  for (std::string_view name : kCappedOptions) {
    // The first in the order of kCappedOptions, so "caps" names the group whenever it is given.
    if (loan.cappedOption.empty() && in.has(name)) loan.cappedOption = name;
  }
  if (loan.cappedOption.empty() || in.error) return;
  // a loan file's own are changed by the values given with it
  if (!in.has("caps") && !t.cappedRates) return in.fail(loan.cappedOption, "only with --caps FIRST/PERIODIC/LIFETIME");
  CappedRates c = t.cappedRates.value_or(CappedRates{});
  if (const auto caps = in.one("caps")) {
    std::array<std::optional<std::int64_t>, 3> parts;
    std::string_view rest = *caps;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const std::size_t slash = rest.find('/');
      // The first two parts must be followed by a slash and the third must not. "2/2/5" gives
      // 2000, 2000 and 5000; "2/2" stops at its second part and "2/2/5/1" at its third, each
      // leaving a part empty for the refusal below.
      if ((slash == std::string_view::npos) != (k == parts.size() - 1)) break;
      parts[k] = parseDecimal(rest.substr(0, slash), 2, 3);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!parts[0] || !parts[1] || !parts[2]) {
      return in.fail("caps", "'" + *caps + "' is not FIRST/PERIODIC/LIFETIME in percentage points (e.g. 2/2/5)");
    }
    c.firstCap = Rate::fromUnits(*parts[0]);
    c.periodicCap = Rate::fromUnits(*parts[1]);
    c.lifetimeCap = Rate::fromUnits(*parts[2]);
  }
  // Wide copies for the readers, which fill a 64-bit value and leave it alone when the option is
  // absent, so values not given come back unchanged.
  std::int64_t floor = c.floor.units(), fixed = c.fixedMonths, change = c.changeMonths,
               interestOnly = c.interestOnlyMonths;
  in.rate("floor", floor);
  in.months("fixed-months", fixed);
  in.months("change-months", change);
  in.months("interest-only-months", interestOnly);
  // A loan file with capped rates brings its own fixed months, so only a loan that gets its caps
  // from the values has to state them.
  if (!in.error && !in.has("fixed-months") && !t.cappedRates)
    in.fail("fixed-months", "is required with --caps (60 for a 5/1)");
  c.floor = Rate::fromUnits(floor);
  c.fixedMonths = static_cast<int>(fixed);
  c.changeMonths = static_cast<int>(change);
  c.interestOnlyMonths = static_cast<int>(interestOnly);
  if (const auto rounding = in.one("rate-rounding")) {
    if (*rounding == "nearest") c.rounding = RateRounding::Nearest;
    else if (*rounding == "up") c.rounding = RateRounding::Up;
    else if (*rounding == "down") c.rounding = RateRounding::Down;
    else in.fail("rate-rounding", "'" + *rounding + "' is not nearest, up or down");
  }
  // Any given index value replaces the file's whole path. The path file and the index-at values do
  // not replace each other: both go into the same list.
  if (in.has("index-path") || in.has("index-at")) c.indexPath.clear();
  if (const auto file = in.one("index-path")) {
    if (files == IndexPathFiles::Refused) return in.fail("index-path", "not in a batch file: give the index-at values");
    loan.indexPathFile = *file;
    readIndexPathFile(in, *file, c.indexPath);
  }
  for (const std::string& text : in.all("index-at")) {
    if (in.error) return;
    const auto value = indexValueOf(text);
    if (!value) {
      return in.fail("index-at", "'" + text + "' is not PERIOD:INDEX or MMDDYY:INDEX (e.g. 61:2.250, 011530:2.250)");
    }
    c.indexPath.push_back(*value);
  }
  // A stable sort keeps values for the same period or date in the order they were given, path file
  // first.
  std::stable_sort(c.indexPath.begin(), c.indexPath.end(), indexValueBefore);
  t.cappedRates = c;
}

// The property's value and the premium's end; the escrow's amounts are plain rows.
void readProperty(Reader& in, LoanTerms& loan) {
  if (in.has("property-value")) {
    std::int64_t value = 0;
    in.money("property-value", value);
    // A new value keeps the file's choice about the premium's end; without a property there is
    // none to keep, and it is false.
    loan.property = PropertyTerms{Money::fromUnits(value), loan.property && loan.property->endAtRequest};
  }
  if (const auto end = in.one("insurance-end")) {
    // The property may come from a loan file or from the value read just above, which is why that
    // is read first.
    if (!loan.property) return in.fail("insurance-end", "only with --property-value");
    if (*end == "80") loan.property->endAtRequest = true;
    else if (*end != "78")
      return in.fail("insurance-end", "'" + *end + "' is neither 78 (by law) nor 80 (the borrower asks)");
  }
}

// The values take the place of a loan file's dates and charge; a first payment date asks for the rate, as it
// does on the worksheet, and gives each period its due date.
void readApr(Reader& in, LoanTerms& loan) {
  in.plain("loan-date", loan);
  in.plain("first-payment", loan);
  in.plain("prepaid-finance-charge", loan);
  // Any one source is enough: the file, the option itself or a first payment date.
  loan.aprAsked = loan.aprAsked || in.has("apr") || in.has("first-payment");
  if (in.error || loan.aprAsked) return;
  // Reached only when nothing asks for the rate, where a loan date alone would have no use.
  if (in.has("loan-date")) in.fail("loan-date", "needs --first-payment as well");
}

// A loan file's terms in place of the values they stand for: the entry data, the calculation types, all twelve
// step rows, the adjustable-rate terms and the dates (a first payment date asks for the annual percentage rate), and
// the premium and EQUAL terms kvcalc saved beside them. Its extra payments come first, the values' are added to them.
void takeLoanFileTerms(const LoanFileTerms& saved, LoanTerms& t) {
  // Overwrites the defaults, so it has to run before any value is read. The capped rates, property
  // and escrow are taken even when the file has none.
  const LoanTerms& file = saved.terms;
  t.description = file.description;
  t.termMonths = file.termMonths;
  t.balloonMonths = file.balloonMonths;
  t.noteRate = file.noteRate;
  t.loanAmount = file.loanAmount;
  t.payment = file.payment;
  t.types = file.types;
  t.steps = file.steps;
  t.adjustable = file.adjustable;
  t.dates = file.dates;
  t.aprAsked = file.aprAsked;
  t.extras = file.extras;
  // The two conditional lines keep the defaults when the file holds no such terms: the premium on
  // basis F and the payment change of 13. readInsurance depends on the premium being there.
  if (file.insurance) t.insurance = file.insurance;
  if (saved.holdsEqualTerms) t.equal = file.equal;
  t.cappedRates = file.cappedRates;
  t.property = file.property;
  t.escrow = file.escrow;
}

}  // namespace

// The place in kTypeNames is the box number: "step" gives 11, "fixed" gives 0 for no box, and an
// unknown name gives -1. Reordering the names would tick other boxes.
int boxOfTypeName(std::string_view name) {
  const auto it = std::find(kTypeNames.begin(), kTypeNames.end(), name);
  return it == kTypeNames.end() ? -1 : static_cast<int>(it - kTypeNames.begin());
}

// The way back from boxes to names, in box order and not as typed. It starts at 1 because place 0
// is "fixed", which appears only when nothing is ticked.
std::vector<std::string> typeNamesOf(const CalculationTypes& types) {
  std::vector<std::string> names;
  for (int k = 1; k <= box::kCount; ++k)
    if (types.ticked(k)) names.emplace_back(kTypeNames[static_cast<std::size_t>(k)]);
  if (names.empty()) names.emplace_back("fixed");
  return names;
}

// Tells whether a term came from the given values. With a loan file that is so for names a file
// does not supply and for those listed as changed; the rest are the file's.
bool GivenLoan::fromValues(std::string_view name) const {
  if (!fromLoanFile()) return true;
  const TermRow* row = findTermRow(name);
  return row == nullptr || !row->fromLoanFile || std::find(changed.begin(), changed.end(), name) != changed.end();
}

// Words the source for a refusal: "--rate" for a given value, or the file's name, a colon and
// "rate" for the file's own.
std::string GivenLoan::where(std::string_view name) const {
  return fromValues(name) ? "--" + std::string(name) : loanFile + ": " + std::string(name);
}

// The first fault of a value is returned in place of a loan. A loan that does come back has had
// its values read one by one, but not yet been judged as a whole; that is left to checkGivenLoan.
Checked<GivenLoan> readGivenLoan(const TermValues& values, const LoanFileOpener& openLoanFile,
                                 IndexPathFiles indexPathFiles) {
  // Unknown names are refused before anything is read, so a mistyped option is not lost behind
  // another fault and no loan file is opened for it.
  for (const auto& [name, given] : values) {
    if (findTermRow(name) == nullptr) return InputError{"--" + name, "not a loan option"};
  }
  Reader in(values);
  GivenLoan loan;
  LoanTerms& t = loan.terms;
  t.equal.paymentChange = Months::fromUnits(kTakeOne);
  t.insurance = Insurance{};  // the program's premium: basis F, the engine's default row

  if (const auto file = in.one("loan")) {
    std::string fileName;
    Checked<LoanFileTerms> read = openLoanFile(*file, fileName);
    // Returned at once, since without the file's terms the later reads would complain about
    // missing values.
    if (!read) return read.error();
    takeLoanFileTerms(read.value(), t);
    loan.loanFile = fileName;
    // A file brings all the step rows. If steps are given as well, readSteps replaces this with
    // their count.
    loan.stepsGiven = kStepRowCount;
    // values given with the file change its terms: a list replaces all of the file's
    for (const TermRow& row : termRows()) {
      // Recorded so that fromValues can blame the option and not the file for a changed term.
      if (row.fromLoanFile && in.has(row.name)) loan.changed.emplace_back(row.name);
    }
    if (in.has("description")) t.description = {};
    if (in.has("type")) t.types = {};
    if (in.has("step")) t.steps = clearedStepRows();
  }
  readDescription(in, t);
  // the entry data in the order of the entry screen's fields
  for (std::string_view name : {"term", "balloon", "rate", "amount", "payment"}) in.plain(name, t);
  readTypes(in, t);
  // Skipped for a file whose steps are kept, as reading no rows would set stepsGiven to 0.
  if (!loan.fromLoanFile() || in.has("step")) readSteps(in, loan);
  readTermSet(in, loan, TermSet::Adjustable, loan.adjustableOption);
  // Asked only after the types and the adjustable terms are read, so a malformed value is reported
  // before a missing one. A loan file supplies all three.
  for (std::string_view required : {"term", "rate", "amount"}) {
    if (!in.error && !loan.fromLoanFile() && !in.has(required)) in.fail(required, "is required (or --loan FILE)");
  }
  readEqual(in, loan);
  readInsurance(in, t);
  readApr(in, t);
  // Must follow the term, the amount and the types above, from which the limits are made.
  readExtras(in, t);
  readCappedRates(in, loan, indexPathFiles);
  readProperty(in, t);
  // Has to stay behind the reads above, or a plain row would be read, and its fault reported, out
  // of their order.
  in.remainingPlain(t);
  // the capped rates' index and margin are the adjustable terms'
  if (t.cappedRates) {
    t.cappedRates->index = t.adjustable.index;
    t.cappedRates->margin = t.adjustable.margin;
  }
  // These are switches: being named is enough, and their values are not looked at.
  loan.loanEstimate = in.has("loan-estimate");
  t.useCalculated = in.has("use-calculated");
  if (in.error) return *in.error;
  return loan;
}

namespace {

InputError at(const GivenLoan& loan, std::string_view name, std::string what) {
  return InputError{loan.where(name), std::move(what)};
}

// Terms typed for a type that does not use them would be cleared by the worksheet without a word; a loan file's
// own are kept as the program keeps them.
std::optional<InputError> unusedTerms(const GivenLoan& loan) {
  // Refuses terms that the chosen types would ignore. The option names are filled from given
  // values alone, so a loan file's unused terms do not trip the last two tests, and fromValues
  // keeps its steps out of the first.
  const CalculationTypes& types = loan.terms.types;
  if (loan.fromValues("step") && loan.stepsGiven > 0 && !types.ticked(box::kStepRate) && !types.ticked(box::kBuydown)) {
    return InputError{"--step", "only for step, buydown and interest-only+step loans"};
  }
  if (!loan.equalOption.empty() && !types.ticked(box::kEqual)) {
    return InputError{"--" + loan.equalOption, "only for equal loans"};
  }
  if (!loan.adjustableOption.empty() && !types.ticked(box::kAdjustable)) {
    return InputError{"--" + loan.adjustableOption, "only for adjustable loans"};
  }
  return std::nullopt;
}

constexpr std::array<std::string_view, 4> kStepColumns{"rate", "rate term", "amortization basis", "basis"};

// The row's rate is the default, so a term that is not one of the three named columns is worded as
// the rate.
std::string_view stepColumnOf(Term term) {
  switch (term) {
    case Term::StepRateMonths:
      return kStepColumns[1];
    case Term::StepAmortMonths:
      return kStepColumns[2];
    case Term::StepBasis:
      return kStepColumns[3];
    default:
      return kStepColumns[0];
  }
}

// The variable terms' refusal as the step row and column it names.
InputError refusedStep(const GivenLoan& loan, const TermError& error) {
  // Given rows and a file's rows need different words, because what can be wrong with them
  // differs: readSteps has already refused a given row with a zero rate.
  const bool values = loan.fromValues("step");
  const std::string number = std::to_string(error.row);
  const std::string row = loan.where("step") + " " + number;
  if (error.why == Refusal::PastTerm) {
    // the rate terms passing the term get their own words: no single row is wrong
    return InputError{loan.where("step") + (values ? "" : " " + number),
                      "the rate terms must not add up past the term of " +
                          std::to_string(loan.terms.termMonths.units()) + " months (they pass it at row " + number +
                          ")"};
  }
  if (error.term == Term::StepRate) {
    if (error.why == Refusal::Missing) {
      // With given values a missing rate can only mean that no row was given; in a file it is a
      // row whose rate is zero.
      return values ? InputError{"--step", "a step or buydown loan needs at least one row"}
                    : InputError{row, "the rate must not be zero"};
    }
    // The remaining reason for refusing a rate. It names the source of the note rate too, as
    // either of the two may be the one to change.
    return InputError{row, "the last row's rate must equal the note interest rate (" + loan.where("rate") + ")"};
  }
  if (error.term == Term::StepBasis) return InputError{row, "the basis must be O (original) or R (recast)"};
  return InputError{row, "the " + std::string(stepColumnOf(error.term)) + " must not be zero"};
}

}  // namespace

// Turns a refusal of the whole loan into the option or file entry to correct. Terms whose words
// depend on the loan or the reason are handled in the switch; the others leave it and take their
// words from the term table.
InputError refusalOf(const TermError& error, const GivenLoan& loan) {
  const LoanTerms& t = loan.terms;
  switch (error.term) {
    case Term::StepRate:
    case Term::StepRateMonths:
    case Term::StepAmortMonths:
    case Term::StepBasis:
      return refusedStep(loan, error);
    case Term::Types:
      return at(loan, "type",
                "this combination is not accepted (the pairs allowed are biweekly+adjustable, "
                "interest-only+step and adjustable+gpm1 ... gpm5)");
    case Term::LoanDate:
      return at(loan, "loan-date", "'" + t.dates.loanDate + "' is not a valid date MMDDYY");
    case Term::FirstPaymentDate:
      if (error.why == Refusal::BeforeLoanDate) return at(loan, "first-payment", "is before the loan date");
      return at(loan, "first-payment", "'" + t.dates.firstPaymentDate + "' is not a valid date MMDDYY");
    case Term::IndexDate:
      return at(loan, "index-date", "'" + t.adjustable.indexDate + "' is not a date MMDDYY");
    case Term::FirstRateChange:
      if (error.why == Refusal::PastTerm) {
        // The limit is counted in the loan's own periods, so the unit in the message changes with
        // the bi-weekly box.
        return at(loan, "first-rate-change",
                  "must not come after the end of the term (" + std::to_string(adjustableTermPeriods(t)) +
                      (t.types.ticked(box::kBiweekly) ? " bi-weekly payments)" : " months)"));
      }
      break;
    default:
      break;
  }
  const TermRow* row = termRowOf(error.term);
  // For a term without a row or without words in the table there is still an answer, placed under
  // the type.
  if (row == nullptr || row->refusal.empty()) return InputError{loan.where("type"), "this term is refused"};
  return at(loan, row->name, std::string(row->refusal));
}

namespace {

// Today's adjustable rates on an adjustable loan of its own, told by the name that gives the term refused.
std::optional<InputError> cappedRatesRefused(const GivenLoan& loan) {
  // The loan must hold capped rates, as they are used without a test; the caller makes sure of it.
  // Any second type beside adjustable is refused.
  const LoanTerms& t = loan.terms;
  if (!t.types.ticked(box::kAdjustable) || t.types.count() != 1) {
    return at(loan, loan.cappedOption, "only for adjustable loans (--type adjustable alone)");
  }
  const int term = static_cast<int>(t.termMonths.units());
  // an index path by date is read by the periods its dates fall in
  auto byPeriod = indexPathByPeriod(*t.cappedRates, t.dates, term);
  // The conversion gives either a refusal or the rates with their path by period. Only the
  // converted rates are checked, and both kinds of refusal meet here to be worded the same way.
  std::optional<TermRefusal> refused;
  if (const auto* r = std::get_if<TermRefusal>(&byPeriod)) refused = *r;
  else refused = checkCappedRates(std::get<CappedRates>(byPeriod), t.noteRate, term);
  if (!refused) return std::nullopt;
  std::string name = refused->term;
  // The check names each cap, but the three are typed as one option, so the refusal has to point
  // to that.
  if (name == "first-cap" || name == "periodic-cap" || name == "lifetime-cap") name = "caps";
  // Without a path file the values can only have come from index-at or a loan file, so the refusal
  // names that option.
  if (name == "index-path" && loan.indexPathFile.empty()) name = "index-at";
  return at(loan, name, refused->reason);
}

}  // namespace

// The whole check runs first, but its refusal may have to wait: one that belongs before the term
// sets is reported at once, then terms the types do not use, then any other refusal. Capped rates
// come last, on terms that have passed.
std::optional<InputError> checkGivenLoan(GivenLoan& loan) {
  const std::optional<TermError> refused = checkLoan(loan.terms);
  if (refused && refusedBeforeTermSets(*refused)) return refusalOf(*refused, loan);
  if (auto e = unusedTerms(loan)) return e;
  if (refused) return refusalOf(*refused, loan);
  if (loan.terms.cappedRates) return cappedRatesRefused(loan);
  return std::nullopt;
}

}  // namespace kv::loan
