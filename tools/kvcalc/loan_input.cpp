/*
 * Reads the option values of one loan into a LoanInput, optionally on top of a loan file, and
 * returns either the loan or the first error met. parseLoanInput makes one Reader over the values
 * and passes it with the loan through a series of read functions, one for each group of options.
 * An option that was not given leaves its field alone, which is how a file's terms survive beneath
 * the options. The read functions return nothing: failures collect in the Reader, which keeps the
 * first, so the order of the calls decides which error is reported.
 */
#include "loan_input.hpp"

#include "decimal_text.hpp"
#include "loan_file_reader.hpp"
#include "suggest.hpp"

#include "loan/allowed.hpp"
#include "loan/calculation_types.hpp"
#include "loan/extra_payments.hpp"

#include "screen/allowed.hpp"

#include <algorithm>
#include <fstream>
#include <optional>

namespace kv::kvcalc {

namespace {

// clang-format off
constexpr std::array<std::string_view, 13> kTypeNames{"fixed",     "biweekly", "gem",   "buydown",  "gpm1",
                                                      "equal",     "gpm2",     "adjustable", "gpm3", "interest-only",
                                                      "gpm4",      "step",     "gpm5"};
// clang-format on

// Options the loan file supplies in their place.
// clang-format off
constexpr std::array<std::string_view, 23> kFileSupplied{
    "amount", "rate", "term", "balloon", "payment", "type", "description", "step", "index-used", "index-date",
    "index", "margin", "rate-increase-cap", "max-rate", "rate-decrease-cap", "min-rate", "first-rate-change",
    "rate-change-frequency", "first-payment-change", "payment-change-frequency", "max-payment-change",
    "max-balance", "projected-rate"};
// clang-format on

bool isPrintable(std::string_view s) {
  // Accepts the ASCII characters from blank to tilde. A tab, or a byte of an accented letter in
  // UTF-8, is refused.
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Gives typed access to the option values and holds the shared error. The single-value readers go
// through one(), so after a failure they change nothing. has() and all() ignore the error, so a
// function that loops over all() has to test it itself.
class Reader {
 public:
  // Keeps a reference, so the values must outlive the Reader.
  explicit Reader(const OptionValues& values) : values_(values) {}

  std::optional<InputError> error;

  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }

  // Returns a reference into the values, or to a shared empty list when the option was not given,
  // so callers can loop without testing first.
  const std::vector<std::string>& all(std::string_view name) const {
    static const std::vector<std::string> kNone;
    const auto it = values_.find(name);
    return it == values_.end() ? kNone : it->second;
  }

  /// The one value of `name`, or nothing when it is not given (or an error is already set).
  std::optional<std::string> one(std::string_view name) {
    const auto& v = all(name);
    // The error test comes first, so a later option given twice cannot be examined once something
    // has failed.
    if (error || v.empty()) return std::nullopt;
    if (v.size() > 1) {
      fail(name, "given twice");
      return std::nullopt;
    }
    return v.front();
  }

  // Stores the number as a whole count of its smallest decimal place: with two decimals 1250.50
  // becomes 125050, with three 9.5 becomes 9500. `into` is written only on success, so a missing
  // or malformed value leaves the default or the file's value. With `separators`, the commas are
  // taken out before parsing, and a text that withoutThousandsSeparators rejects is refused like
  // any malformed number.
  void decimal(std::string_view name, std::int64_t& into, int intDigits, int fracDigits, std::string_view what,
               bool separators = false) {
    const auto text = one(name);
    if (!text) return;
    const auto digits = separators ? withoutThousandsSeparators(*text) : std::optional<std::string>(*text);
    if (const auto units = digits ? parseDecimal(*digits, intDigits, fracDigits) : std::nullopt) {
      into = *units;
    } else {
      fail(name, "'" + *text + "' is not " + std::string(what));
    }
  }
  void money(std::string_view name, std::int64_t& into) {
    decimal(name, into, 7, 2, "an amount (at most 7 digits, a point and 2 decimals)", true);
  }
  void rate(std::string_view name, std::int64_t& into) {
    decimal(name, into, 2, 3, "a rate in percent (at most 2 digits, a point and 3 decimals)");
  }
  void months(std::string_view name, std::int64_t& into) {
    decimal(name, into, 3, 0, "a whole number of at most 3 digits");
  }
  // Checks the form alone, six digits, and keeps the text as it is; it is not turned into a
  // calendar date here.
  void date(std::string_view name, std::string& into) {
    const auto text = one(name);
    if (!text) return;
    if (text->size() != 6 || !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
      fail(name, "'" + *text + "' is not a date MMDDYY");
      return;
    }
    into = *text;
  }
  // The width is checked before the characters, so a text that is both too long and unprintable is
  // reported as too long.
  void textField(std::string_view name, std::string& into, std::size_t width) {
    const auto text = one(name);
    if (!text) return;
    if (text->size() > width) fail(name, "longer than " + std::to_string(width) + " characters");
    else if (!isPrintable(*text)) fail(name, "holds characters that cannot be printed");
    else into = *text;
  }
  bool flag(std::string_view name) const { return has(name); }

  // Later failures are dropped. The name may carry a row number, as in "step 3", which is reported
  // as "--step 3".
  void fail(std::string_view name, std::string what) {
    if (!error) error = InputError{"--" + std::string(name), std::move(what)};
  }

 private:
  const OptionValues& values_;
};

// Accepts several types both as repeated options and joined by a plus sign, and ticks a box for
// each. With a loan file, parseLoanInput has cleared the file's boxes beforehand, so the types
// given replace the file's.
void readTypes(Reader& in, LoanInput& loan) {
  bool fixed = false;
  int named = 0;
  for (const std::string& value : in.all("type")) {
    std::string_view rest = value;
    while (!in.error) {
      // For "gem+step" the first pass takes "gem" and leaves "step", and the second finds no plus
      // and ends the loop. A trailing plus leaves an empty name, which is refused as unknown.
      const std::size_t plus = rest.find('+');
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
      // "fixed" is number 0 and has no box of its own: it is the state with no box ticked. The
      // others go to index box - 1, so "gem", number 2, sets boxes[1].
      if (box == 0) fixed = true;
      else loan.boxes[static_cast<std::size_t>(box - 1)] = true;
      ++named;
      if (plus == std::string_view::npos) break;
      rest = rest.substr(plus + 1);
    }
  }
  // named counts names and not distinct types, so "fixed" given twice is refused here too.
  if (fixed && named > 1) in.fail("type", "fixed cannot be combined with another type");
}

// Reads the step rows into the table from its first row. Rows past the last one given are not
// touched, which is why parseLoanInput resets the table when steps replace those of a file.
void readSteps(Reader& in, LoanInput& loan) {
  const auto& rows = in.all("step");
  if (rows.size() > loan.steps.size()) {
    in.fail("step", "at most 12 rows");
    return;
  }
  for (std::size_t k = 0; k < rows.size() && !in.error; ++k) {
    const std::string where = "step " + std::to_string(k + 1);
    const std::string& text = rows[k];
    std::vector<std::string_view> parts;
    // Splits at each colon: "9.5:60:360:O" gives the four parts "9.5", "60", "360" and "O".
    for (std::string_view rest = text;;) {
      const std::size_t colon = rest.find(':');
      parts.push_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest = rest.substr(colon + 1);
    }
    // With any other number of parts, four empty ones take their place. The indexes below stay
    // valid, and the empty basis fails the check, so a wrong count gets the same message as a
    // malformed part.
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
    if (*rate == 0) {
      in.fail(where, "the rate must not be zero");
      return;
    }
    // The example row is stored as 9500, 60, 360 and 'O'; a small letter for the basis is stored
    // as its capital.
    loan.steps[k] = StepInput{*rate, *rateMonths, *amortMonths, basis == "R" || basis == "r" ? 'R' : 'O'};
  }
  // Set to 0 when no step was given, so this must not run over a file's rows unless the options
  // replace them.
  loan.stepsGiven = static_cast<int>(rows.size());
}

// The lines fill the description in the order given. A failed line is not stored, and lines not
// given keep what the loan already holds.
void readDescription(Reader& in, LoanInput& loan) {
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

// Reads the adjustable-rate terms whatever types are ticked. It also notes the name of one such
// option that was given, so a later message can point to it.
void readAdjustable(Reader& in, LoanInput& loan) {
  AdjustableInput& a = loan.adjustable;
  in.textField("index-used", a.indexUsed, 30);
  in.date("index-date", a.indexDate);
  in.rate("index", a.index);
  in.rate("margin", a.margin);
  in.rate("rate-increase-cap", a.increaseCap);
  in.rate("max-rate", a.maxRate);
  in.rate("rate-decrease-cap", a.decreaseCap);
  in.rate("min-rate", a.minRate);
  in.months("first-rate-change", a.firstRateChange);
  in.months("rate-change-frequency", a.rateFrequency);
  in.months("first-payment-change", a.firstPaymentChange);
  in.months("payment-change-frequency", a.paymentFrequency);
  in.rate("max-payment-change", a.maxPaymentChange);
  in.months("max-balance", a.maxBalance);
  in.rate("projected-rate", a.projectedRate);
  // Takes the first match in the order of this list, not in the order the options were typed.
  for (std::string_view name :
       {"index-used", "index-date", "index", "margin", "rate-increase-cap", "max-rate", "rate-decrease-cap", "min-rate",
        "first-rate-change", "rate-change-frequency", "first-payment-change", "payment-change-frequency",
        "max-payment-change", "max-balance", "projected-rate"}) {
    if (loan.adjustableOption.empty() && in.has(name)) loan.adjustableOption = name;
  }
}

void readEqual(Reader& in, LoanInput& loan) {
  in.rate("qualifying-rate", loan.equal.qualifyingRate);
  in.months("payment-change", loan.equal.paymentChange);
  // Only a value given as an option is checked here; one already in the loan passes through
  // untouched.
  if (!in.error && in.has("payment-change") &&
      !screen::allowsUnits(loan::kPaymentChangesAllowed, loan.equal.paymentChange)) {
    in.fail("payment-change", "must be 13 (Take One) or 25 (Take Two)");
  }
  for (std::string_view name : {"qualifying-rate", "payment-change"}) {
    if (loan.equalOption.empty() && in.has(name)) loan.equalOption = name;
  }
}

// Reads the basis first, because the rate rows are refused without one and because a new basis
// throws away the rows the loan held. Rates given without --insurance keep the loan's basis and
// replace its rows.
void readInsurance(Reader& in, LoanInput& loan) {
  InsuranceInput& insurance = loan.insurance;
  if (const auto basis = in.one("insurance")) {
    insurance.rows.clear();  // a loan file's rows are of its own basis
    if (*basis == "none") insurance.basis = ' ';
    else if (*basis == "F" || *basis == "L" || *basis == "A") insurance.basis = (*basis)[0];
    else {
      const std::string near = didYouMean(*basis, {"none", "F", "L", "A"});
      in.fail("insurance", "'" + *basis + "' is not a premium basis" + (near.empty() ? " (none, F, L or A)" : near));
    }
  }
  const auto& rows = in.all("insurance-rate");
  // No rate option leaves the rows as they stand, which keeps a file's premium when neither
  // insurance option is given.
  if (in.error || rows.empty()) return;
  if (insurance.basis == ' ') {
    in.fail("insurance-rate", "not with --insurance none");
    return;
  }
  if (rows.size() > 12) {
    in.fail("insurance-rate", "at most 12 rows");
    return;
  }
  insurance.rows.clear();  // the options' rows take the place of a loan file's
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string& text = rows[k];
    const std::string where = "insurance-rate " + std::to_string(k + 1);
    const std::size_t colon = text.find(':');
    const std::string_view all = text;
    InsuranceRow row;
    // "0.5000:120" is stored as a rate of 5000, in ten-thousandths of a percent, for 120 months.
    // Without a colon this takes the whole text, and the months below are left empty.
    const std::optional<std::int64_t> rate = parseDecimal(all.substr(0, colon), 1, 4);
    const std::optional<std::int64_t> months = colon == std::string::npos ? std::optional<std::int64_t>()
                                                                          : parseDecimal(all.substr(colon + 1), 3, 0);
    if (rate.has_value() && months.has_value()) row = InsuranceRow{rate.value(), months.value()};
    else row.months = -1;
    // -1 marks a row that could not be read, which keeps it apart from a row written with 0
    // months; that one gets its own message below.
    if (row.months < 0) {
      in.fail(where, "'" + text + "' is not RATE:MONTHS (e.g. 0.5000:120, the rate at most 9.9999 % a year)");
      return;
    }
    if (row.months == 0) {
      in.fail(where, "the months must not be zero");
      return;
    }
    insurance.rows.push_back(row);
  }
}

// At most three digits are accepted, so the value is no more than 999 and fits an int.
std::optional<int> periodOf(std::string_view text) {
  const std::optional<std::int64_t> n = parseDecimal(text, 3, 0);
  return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// An --extra as written: AMOUNT@FIRST once, or AMOUNT@FIRST-[LAST][/EVERY] every EVERY-th period (every period
// without it) from FIRST to LAST, or to payoff without LAST.
struct ExtraText {
  ExtraInput extra;
  // Tell a written zero from a missing value. In "100@5-0" last is 0, just as in "100@5-", but
  // only the first sets lastGiven, and readExtras can then refuse it.
  bool lastGiven = false, everyGiven = false;
};

// Takes the text apart at "@", "-" and "/" and judges only its form; limits are left to
// readExtras. "1000@12-/12" gives an amount of 100000 cents, first 12, every 12, and last 0
// because nothing stands between the dash and the slash.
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
  // Without a dash both last and every stay 0, which stands for a single payment at the first
  // period.
  ExtraText e{ExtraInput{*amount, *first, 0, 0}};
  if (dash == std::string_view::npos) return e;
  const std::string_view rest = periods.substr(dash + 1);
  const std::size_t slash = rest.find('/');
  // A range without a step is paid each period: "200@13-" gives first 13, last 0 and every 1.
  e.extra.every = 1;
  if (slash != std::string_view::npos) {
    const auto every = periodOf(rest.substr(slash + 1));
    if (!every) return std::nullopt;
    e.extra.every = *every;
    e.everyGiven = true;
  }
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
void readExtras(Reader& in, LoanInput& loan) {
  const auto& given = in.all("extra");
  if (in.error) return;
  // Built from the amount, the term and the biweekly box, so those must have been read already.
  // With an error set they may be incomplete, hence the return above.
  const loan::ExtraLimits limits{loan.amount,
                                 loan::extraPaymentPeriods(loan.term, loan.boxes[loan::box::kBiweekly - 1])};
  for (const std::string& text : given) {
    const auto fail = [&](const std::string& what) { in.fail("extra", "'" + text + "' " + what); };
    // The count includes extras already in the loan, since the options add to a file's extras and
    // do not replace them.
    if (loan.extras.size() >= loan::kMostExtraPayments) {
      return fail("is one more than the " + std::to_string(loan::kMostExtraPayments) +
                  " extra payments a loan holds (the worksheet's rows)");
    }
    const std::optional<ExtraText> written = extraOf(text);
    if (!written) return fail("is not AMOUNT@FIRST[-[LAST][/EVERY]] (e.g. 200@13-, 10000@60 or 1000@12-/12)");
    const ExtraInput& e = written->extra;
    // the worksheet's checks of its rows, then the text forms' own
    const loan::ExtraPayment paid{loan::Money::fromUnits(e.amount), e.first, e.last, e.every};
    if (const auto refused = loan::checkExtraPayment(paid, limits)) {
      return fail(loan::extraFaultText(refused->fault, limits));
    }
    // Also catches a written end of 0, because the first period is then above it; "100@24-12"
    // fails the same way.
    if (written->lastGiven && e.last < e.first) return fail("ends before it starts");
    if (written->everyGiven && e.every == 0) return fail("has a step of zero");
    loan.extras.push_back(e);
  }
}

// The options take the place of a loan file's dates and charge; a first payment date asks for the rate, as
// it does on the worksheet, and gives each period its due date.
void readApr(Reader& in, LoanInput& loan) {
  AprInput& apr = loan.apr;
  in.date("loan-date", apr.loanDate);
  in.date("first-payment", apr.firstPayment);
  in.money("prepaid-finance-charge", apr.prepaidFinanceCharge);
  // Stays set if a file had asked for the rate. A first payment date counts whether it came from
  // the options or from the file.
  apr.asked = apr.asked || in.flag("apr") || !apr.firstPayment.empty();
  if (in.error || apr.asked) return;
  // Reached only when the rate is not asked for; a loan date alone would then have no use.
  if (in.has("loan-date")) in.fail("loan-date", "needs --first-payment as well");
}

// Today's adjustable rates: --caps FIRST/PERIODIC/LIFETIME and the terms that go with it.
constexpr std::array<std::string_view, 8> kCappedOptions{"caps",          "floor",         "fixed-months",
                                                         "change-months", "rate-rounding", "interest-only-months",
                                                         "index-path",    "index-at"};

// Splits at the first blank, tab, comma or colon, and trims the blanks around the second part:
// "61:2.250" and "61 2.250" both give period 61 and 2250 thousandths of a percent. Period 0 is
// refused.
std::optional<loan::IndexValue> indexValueOf(std::string_view text) {
  const std::size_t cut = text.find_first_of(": \t,");
  if (cut == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(cut + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  const auto period = parseDecimal(text.substr(0, cut), 3, 0);
  const auto index = parseDecimal(rest, 2, 3);
  if (!period || !index || *period < 1) return std::nullopt;
  return loan::IndexValue{static_cast<int>(*period), loan::Rate::fromUnits(*index)};
}

// The index path file: a PERIOD and an INDEX % a line (apart by blanks, a comma or a colon); "#" starts a comment.
void readIndexPathFile(Reader& in, const std::string& file, std::vector<loan::IndexValue>& into) {
  // Appends the file's values to `into` in the order of its lines. The caller sorts them once the
  // index-at values have been added.
  std::ifstream stream(file);
  if (!stream) return in.fail("index-path", file + " cannot be read");
  std::string line;
  // Counts blank and comment lines too, so the number in a message matches what an editor shows.
  for (int number = 1; std::getline(stream, line) && !in.error; ++number) {
    std::string_view text = line;
    // The comment goes before the trimming, so that a line with only a comment ends up empty and
    // is passed over below, and blanks before the "#" are dropped as well.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) continue;
    const auto value = indexValueOf(text);
    if (!value) return in.fail("index-path", file + ": line " + std::to_string(number) + " is not PERIOD INDEX");
    into.push_back(*value);
  }
}

// Works on a copy of the loan's capped rates, or on a fresh set, and stores it at the end. Options
// given with a file therefore change single terms and leave the rest. The returns on a failure
// leave the loan's own set as it was.
void readCappedRates(Reader& in, LoanInput& loan, LoanFileNames names) {
  // Remembers one capped option that was given, by the order of kCappedOptions, for the message
  // when --caps is missing.
  for (std::string_view name : kCappedOptions) {
    if (loan.cappedOption.empty() && in.has(name)) loan.cappedOption = name;
  }
  // Without such an option nothing is touched, and capped rates from a file stay in force.
  if (loan.cappedOption.empty() || in.error) return;
  // a loan file's own are changed by the options given with it
  if (!in.has("caps") && !loan.cappedRates)
    return in.fail(loan.cappedOption, "only with --caps FIRST/PERIODIC/LIFETIME");
  loan::CappedRates c = loan.cappedRates.value_or(loan::CappedRates{});
  if (const auto caps = in.one("caps")) {
    std::array<std::optional<std::int64_t>, 3> parts;
    std::string_view rest = *caps;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const std::size_t slash = rest.find('/');
      // A slash must follow the first two parts and none the third. "2/2" breaks off at the second
      // part and "2/2/5/1" at the third; either leaves a part empty, which the check below
      // refuses. "2/2/5" gives 2000, 2000 and 5000.
      if ((slash == std::string_view::npos) != (k == parts.size() - 1)) break;
      parts[k] = parseDecimal(rest.substr(0, slash), 2, 3);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!parts[0] || !parts[1] || !parts[2]) {
      return in.fail("caps", "'" + *caps + "' is not FIRST/PERIODIC/LIFETIME in percentage points (e.g. 2/2/5)");
    }
    c.firstCap = loan::Rate::fromUnits(*parts[0]);
    c.periodicCap = loan::Rate::fromUnits(*parts[1]);
    c.lifetimeCap = loan::Rate::fromUnits(*parts[2]);
  }
  // The Reader writes 64-bit integers, so the terms pass through locals that start from the
  // present values; an option not given puts the same value back.
  std::int64_t floor = c.floor.units(), fixed = c.fixedMonths, change = c.changeMonths,
               interestOnly = c.interestOnlyMonths;
  in.rate("floor", floor);
  in.months("fixed-months", fixed);
  in.months("change-months", change);
  in.months("interest-only-months", interestOnly);
  if (!in.error && !in.has("fixed-months") && !loan.cappedRates)
    in.fail("fixed-months", "is required with --caps (60 for a 5/1)");
  c.floor = loan::Rate::fromUnits(floor);
  c.fixedMonths = static_cast<int>(fixed);
  c.changeMonths = static_cast<int>(change);
  c.interestOnlyMonths = static_cast<int>(interestOnly);
  if (const auto rounding = in.one("rate-rounding")) {
    if (*rounding == "nearest") c.rounding = loan::RateRounding::Nearest;
    else if (*rounding == "up") c.rounding = loan::RateRounding::Up;
    else if (*rounding == "down") c.rounding = loan::RateRounding::Down;
    else in.fail("rate-rounding", "'" + *rounding + "' is not nearest, up or down");
  }
  // A path given by either option replaces the earlier one whole. The clearing is done once,
  // before both are read, so the file's values and the index-at values add up to a single path.
  if (in.has("index-path") || in.has("index-at")) c.indexPath.clear();
  if (const auto file = in.one("index-path")) {
    // a batch line or a program's JSON gives the values themselves: it names no file to be read
    if (names == LoanFileNames::NameOnly) return in.fail("index-path", "not in a batch file: give the index-at values");
    loan.indexPathFile = *file;
    readIndexPathFile(in, *file, c.indexPath);
  }
  for (const std::string& text : in.all("index-at")) {
    if (in.error) return;
    const auto value = indexValueOf(text);
    if (!value) return in.fail("index-at", "'" + text + "' is not PERIOD:INDEX (e.g. 61:2.250)");
    c.indexPath.push_back(*value);
  }
  // Puts the periods in ascending order whatever order they were given in. The sort is stable, so
  // entries for the same period keep theirs: the file's first, then those of index-at.
  std::stable_sort(c.indexPath.begin(), c.indexPath.end(),
                   [](const loan::IndexValue& a, const loan::IndexValue& b) { return a.period < b.period; });
  loan.cappedRates = c;
}

// The property's value, the premium's end and the escrow.
void readPropertyAndEscrow(Reader& in, LoanInput& loan) {
  if (in.has("property-value")) {
    std::int64_t value = 0;
    in.money("property-value", value);
    // A new value keeps the end-of-premium choice already held with the property, or false when
    // there was no property before.
    loan.property = loan::PropertyTerms{loan::Money::fromUnits(value), loan.property && loan.property->endAtRequest};
  }
  if (const auto end = in.one("insurance-end")) {
    if (!loan.property) return in.fail("insurance-end", "only with --property-value");
    if (*end == "80") loan.property->endAtRequest = true;
    else if (*end != "78")
      return in.fail("insurance-end", "'" + *end + "' is neither 78 (by law) nor 80 (the borrower asks)");
  }
  // Starts from the amounts the loan holds, so giving one of the three options leaves the other
  // two as they were.
  std::int64_t taxes = loan.escrow.propertyTaxes.units(), insurance = loan.escrow.homeownersInsurance.units(),
               dues = loan.escrow.associationDues.units();
  in.money("property-taxes", taxes);
  in.money("homeowners-insurance", insurance);
  in.money("association-dues", dues);
  loan.escrow =
      loan::EscrowTerms{loan::Money::fromUnits(taxes), loan::Money::fromUnits(insurance), loan::Money::fromUnits(dues)};
  loan.loanEstimate = in.flag("loan-estimate");
}

}  // namespace

// Gives the box number from 1 to 12, 0 for "fixed" and -1 for an unknown name. The position in
// kTypeNames is the number, so the order of that table must not change. Names match whole and in
// small letters.
int boxOfTypeName(std::string_view name) {
  const auto it = std::find(kTypeNames.begin(), kTypeNames.end(), name);
  return it == kTypeNames.end() ? -1 : static_cast<int>(it - kTypeNames.begin());
}

// True when there is no loan file, when the file does not supply this option, or when the option
// was given to change the file. With a file and --rate, "rate" is true and "amount" is false.
bool LoanInput::fromOptions(std::string_view option) const {
  return source == Source::Options ||
         std::find(kFileSupplied.begin(), kFileSupplied.end(), option) == kFileSupplied.end() ||
         std::find(changed.begin(), changed.end(), option) != changed.end();
}

// Names the place a value came from, for messages: "--rate" for an option, or the file's name
// followed by ": amount" for a term the file supplied.
std::string LoanInput::where(std::string_view option) const {
  return fromOptions(option) ? "--" + std::string(option) : loanFile + ": " + std::string(option);
}

// Puts the loan together in a fixed order: unknown options are refused, the loan file is read, the
// file's lists that the options replace are emptied, and then each group of options is read over
// the result. The file has to come first, or it would overwrite the options. An error among the
// options is returned only at the end, since the read functions do nothing harmful to the first
// one.
Checked<LoanInput> parseLoanInput(const OptionValues& values, LoanFileNames names) {
  // Checked before anything is read, so a misspelled option is reported even when the loan file
  // could not be opened either.
  for (const auto& [name, given] : values) {
    if (findLoanOption(name) == nullptr) return InputError{"--" + name, "not a loan option"};
  }
  Reader in(values);
  LoanInput loan;

  if (const auto file = in.one("loan")) {
    std::optional<std::filesystem::path> path = loanFilePath(*file, names);
    // No path comes back only for a batch value that is not a loan name; on the command line
    // loanFilePath has an answer for whatever is given.
    if (!path) return InputError{"--loan", "'" + *file + "' is not a loan name of 1 to 8 letters or digits"};
    // the command line's name may be a loan the program saved in its own folder
    if (names == LoanFileNames::AnyPath) {
      Checked<std::filesystem::path> found = findLoanFile(*file);
      if (!found) return found.error();
      path = found.value();
    }
    if (auto error = readLoanFile(*path, path->string(), loan)) return *error;
    // options given with the file change its terms: a list option replaces all of the file's
    for (std::string_view name : kFileSupplied) {
      // Kept for fromOptions, which must tell the terms still standing from the file apart from
      // those replaced here.
      if (in.has(name)) loan.changed.emplace_back(name);
    }
    // Without these three resets the old entries would show through: one new description line
    // would leave the file's second and third in place, and a new type would be added to the
    // file's boxes.
    if (in.has("description")) loan.description = {};
    if (in.has("type")) loan.boxes = {};
    if (in.has("step")) loan.steps = LoanInput{}.steps;
  }
  readDescription(in, loan);
  in.months("term", loan.term);
  in.months("balloon", loan.balloon);
  in.rate("rate", loan.rate);
  in.money("amount", loan.amount);
  in.money("payment", loan.payment);
  readTypes(in, loan);
  // Skipped for a file without --step, since readSteps would set the file's row count to 0.
  if (loan.source == Source::Options || in.has("step")) readSteps(in, loan);
  readAdjustable(in, loan);
  for (std::string_view required : {"term", "rate", "amount"}) {
    // A file brings these terms itself, so they are demanded only when the options are the sole
    // source.
    if (!in.error && loan.source == Source::Options && !in.has(required)) {
      in.fail(required, "is required (or --loan FILE)");
    }
  }
  readEqual(in, loan);
  readInsurance(in, loan);
  readApr(in, loan);
  // Comes after the amount, the term and the types, from which the limits for the extras are
  // worked out.
  readExtras(in, loan);
  readCappedRates(in, loan, names);
  readPropertyAndEscrow(in, loan);
  loan.useCalculated = in.flag("use-calculated");
  // The one place where the collected error leaves the Reader; until here a partly filled loan may
  // exist, but it is not returned.
  if (in.error) return *in.error;
  return loan;
}

}  // namespace kv::kvcalc
