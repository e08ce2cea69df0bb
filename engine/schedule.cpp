#include "schedule.hpp"

#include "adjustable.hpp"
#include "compute_payment.hpp"
#include "schedule_run.hpp"
#include "special_loans.hpp"

namespace kv::engine {

namespace rq = request;
namespace sr = rq::schedule_row;

namespace {

constexpr std::int64_t kMaxRows = 700;

Months cappedLength(std::int64_t n) { return Months::fromUnits(n > kMaxRows ? kMaxRows : n); }

template <class F>
auto cell(std::int64_t n, F f) {
  return rq::schedule.at(static_cast<std::size_t>(n), f);
}

Money biweeklyInterest(Money balance, Rate rate) {
  // balance x rate x 14 / 365 / 100: the exact product x 10^12, x 14 / 365 truncated, half a cent, cut
  const Work product = Work(balance.units()) * Work(rate.units());
  if (product >= 0) {
    // the same floors folded into one: exact while 14 x product stays far below 2^63
    const std::int64_t p = toInt64(product);
    return Money::fromUnits((14 * p + 18250000) / 36500000);
  }
  return as<Money>(Scaled{(product * pow10(12) * 14 / 365 + 5 * pow10(16)) / pow10(17), 2});
}

// amount x yearly premium rate / 1200, rounded half up to cents
Premium premiumOn(Money amount, InsuranceRate rate) {
  const std::int64_t product = amount.units() * rate.units();  // six decimals, below 10^14
  if (product >= 0) return Premium::fromUnits((product + 6000000) / 12000000);
  const std::int64_t q = product / 12000000;
  const std::int64_t r = product % 12000000;
  return Premium::fromUnits(q + (2 * (r < 0 ? -r : r) >= 12000000 ? (product < 0 ? -1 : 1) : 0));
}

class PeriodLoop {
 public:
  PeriodLoop(EngineCall& call, ScheduleRun& run) : call_(call), run_(run) {}

  void run();

 private:
  bool setUp();
  bool period();
  void insuranceRowChange();
  void computePremium();
  void computeInterest();
  void levelPremiums();
  bool continueWithNextStep();
  void endOfSchedule();
  void closeStream(std::int64_t k, Money added);
  void addToStream(std::int64_t k, std::int64_t periods, std::int64_t cents);
  void writeTotals();
  void residueShift(std::int64_t k);
  Money addToLastRow(std::int64_t k);

  std::int64_t streamCount() const { return call_.streamCount.units(); }
  char basis() const { return basis_; }

  EngineCall& call_;
  ScheduleRun& run_;
  // what stays the same for the whole run, looked up once
  char basis_ = ' ';
  bool equal_ = false, growingEquity_ = false, adjustable_ = false, graduated_ = false;
};

bool PeriodLoop::setUp() {
  const char type = call_.savedType;
  basis_ = call_.getChar(rq::insuranceBasis);
  equal_ = type == 'E';
  growingEquity_ = type == 'G';
  const char plan = call_.getChar(rq::loanType);
  graduated_ = plan >= '1' && plan <= '9';
  run_.currentRate = call_.get(rq::noteRate);
  specialLoansSetUp(call_, run_);
  if (type == 'R') {
    const std::int64_t n = call_.get(rq::termMonths).units();
    if (n > 0) {
      const Scaled owed = work(call_.currentPayment) * whole(n) - work(call_.get(rq::loanAmount));
      assignRounded(run_.addOnFactor, divide(owed, whole(n * (n + 1) / 2), 8, Rounding::HalfUp));
    }
  }

  call_.streamCount = Months::fromUnits(1);
  run_.lastStreamCount = Months{};
  run_.balance = call_.get(rq::loanAmount);

  const ConstBytes rec(call_.rec);
  if (!isValid(rec, rq::noteRate) || call_.get(rq::noteRate).isZero() || call_.currentPayment.isZero()) return false;

  if (type == 'B' && isBlankFlag(call_.getChar(rq::adjustableFlag))) {
    call_.scheduleLength = Months::fromUnits(kMaxRows);
    call_.set(rq::balloonMonths, Term::fromUnits(kMaxRows));
  }
  if (type == 'J' || type == 'S' || type == 'C') {
    namespace st = rq::step_row;
    call_.scheduleLength = cappedLength(call_.get(rq::stepRows.at(1, st::rateMonths)).units());
    if (type != 'J') {
      run_.currentRate = call_.get(rq::stepRows.at(1, st::rate));
      call_.currentPayment = levelPaymentFor(call_, run_.currentRate, as<Term>(call_.get(rq::stepRows.at(1, st::amortMonths))),
                                             run_.balance);
      if (type == 'C') buydownSetUp(call_, run_);
    }
  }

  run_.maxBalance = kAllNines;
  adjustable_ = isAdjustable(call_.getChar(rq::adjustableFlag));
  if (adjustable_) adjustableSetUp(call_, run_);
  return true;
}

void PeriodLoop::insuranceRowChange() {
  namespace ir = rq::insurance_row;
  bool none = basis() == ' ';
  if (!none) {
    run_.annualCounter = 12;
    for (;;) {
      ++run_.insuranceRow;
      if (run_.insuranceRow > rq::insuranceRates.count) {
        none = true;
        break;
      }
      const Months months = call_.get(rq::insuranceRates.at(run_.insuranceRow, ir::months));
      if (months.units() <= 0) continue;
      run_.insuranceRate = call_.get(rq::insuranceRates.at(run_.insuranceRow, ir::rate));
      addTo(run_.insuranceRowEnd, months);
      break;
    }
  }
  if (none) {
    run_.insuranceRowEnd = Months::fromUnits(kMaxRows);
    run_.insuranceRate = InsuranceRate{};
  }
  if (streamCount() == run_.lastStreamCount.units()) nextStreamRow(call_);
}

void PeriodLoop::computePremium() {
  switch (basis()) {
    case 'F': run_.premium = premiumOn(run_.balance, run_.insuranceRate); break;
    case 'L': run_.premium = premiumOn(call_.savedAmount, run_.insuranceRate); break;  // the original amount
    case 'A':
      if (++run_.annualCounter > 12) {
        run_.annualCounter = 1;
        run_.premium = premiumOn(run_.balance, run_.insuranceRate);
      }
      break;
    default: run_.premium = Premium{}; break;
  }
}

void PeriodLoop::computeInterest() {
  switch (call_.savedType) {
    case 'B': run_.periodInterest = biweeklyInterest(run_.balance, run_.currentRate); break;
    case 'R': {
      const std::int64_t weight = call_.get(rq::termMonths).units() - run_.period.units() + 1;
      assignRounded(run_.periodInterest, work(run_.addOnFactor) * whole(weight));
      break;
    }
    default: run_.periodInterest = monthlyInterest(run_.balance, run_.currentRate); break;
  }
}

void PeriodLoop::levelPremiums() {
  const std::int64_t k = run_.period.units();
  std::int64_t sum = 0;
  for (std::int64_t j = 0; j < 12; ++j) {
    const Premium p = run_.yearPremiums[static_cast<std::size_t>(j)];
    sum += p.units();
    run_.totalInsurance -= p.units();
    addToStream(run_.yearStreamRows[static_cast<std::size_t>(j)].units(), 0, -p.units());
  }
  Premium level;
  if (basis() == 'F') level = Premium::fromUnits((sum + (sum < 0 ? -6 : 6)) / 12);  // rounded half up to cents
  else level = premiumOn(run_.balance, run_.insuranceRate);
  for (std::int64_t j = 0; j < 12; ++j) {
    call_.set(cell(k - 11 + j, sr::insurance), level);
    run_.totalInsurance += level.units();
    addToStream(run_.yearStreamRows[static_cast<std::size_t>(j)].units(), 0, level.units());
  }
  run_.premium = level;
}

// One period; false when the loop is to end.
bool PeriodLoop::period() {
  addTo(run_.period, Months::fromUnits(1));
  const std::int64_t k = run_.period.units();
  if (k > call_.scheduleLength.units()) return false;

  if (equal_) equalPaymentChange(call_, run_);
  if (growingEquity_) growingEquityIncrease(call_, run_);
  if (adjustable_) adjustableChanges(call_, run_);
  if (k > run_.insuranceRowEnd.units()) insuranceRowChange();
  computePremium();
  if (graduated_) graduatedYearChange(call_, run_);

  WideMoney newBalance;
  for (int attempt = 0;; ++attempt) {
    computeInterest();
    run_.periodPrincipal = call_.currentPayment;
    subtractFrom(run_.periodPrincipal, run_.periodInterest);
    newBalance = as<WideMoney>(run_.balance);
    subtractFrom(newBalance, run_.periodPrincipal);
    // the ceiling reacts once; a balance still above it afterwards is accepted, so the period always ends
    if (attempt > 0 || compare(run_.maxBalance, newBalance) != std::strong_ordering::less) break;
    negativeAmortization(call_, run_);
  }

  run_.totalInsurance += run_.premium.units();
  if (call_.savedType == 'C') buydownPeriod(call_, run_);

  addToStream(streamCount(), 1, run_.premium.units() + call_.currentPayment.units());
  run_.totalPaid += call_.currentPayment.units();

  subtractFrom(run_.balance, run_.periodPrincipal);
  if (run_.balance > run_.highestBalance) run_.highestBalance = run_.balance;

  Money shown = call_.currentPayment;
  if (call_.savedType == 'C') subtractFrom(shown, run_.subsidy);
  // the whole row at once: this is most of the engine's writing
  unsigned char* row = bytesOf(call_.rec, rq::schedule.row(static_cast<std::size_t>(k))).data();
  writeInRow(row, sr::principal, run_.periodPrincipal);
  writeInRow(row, sr::interest, run_.periodInterest);
  writeInRow(row, sr::insurance, run_.premium);
  writeInRow(row, sr::balance, run_.balance);
  writeInRow(row, sr::payment, shown);

  ++run_.yearPosition;
  run_.yearStreamRows[run_.yearPosition - 1u] = call_.streamCount;
  run_.yearPremiums[run_.yearPosition - 1u] = run_.premium;
  if (run_.yearPosition == 12) {
    run_.yearPosition = 0;
    if (basis() == 'F' || basis() == 'A') levelPremiums();
  }

  run_.lastStreamCount = call_.streamCount;
  return run_.balance.units() > 0;
}

bool PeriodLoop::continueWithNextStep() {
  const char type = call_.savedType;
  if (type != 'S' && type != 'J' && type != 'C') return false;
  if (run_.period.units() > 359 || run_.balance.units() <= 0) return false;
  const std::int64_t next = run_.stepRow + 1;
  if (next > static_cast<std::int64_t>(rq::stepRows.count)) return false;
  namespace st = rq::step_row;
  const auto row = [&](auto f) { return rq::stepRows.at(static_cast<std::size_t>(next), f); };
  const Rate rate = call_.get(row(st::rate));
  if (rate.isZero()) return false;

  call_.scheduleLength = cappedLength(call_.scheduleLength.units() + call_.get(row(st::rateMonths)).units());
  run_.currentRate = rate;
  const Money amount = call_.getChar(row(st::basis)) == 'R' ? run_.balance : call_.savedAmount;
  call_.currentPayment = levelPaymentFor(call_, rate, as<Term>(call_.get(row(st::amortMonths))), amount);
  if (type == 'C') buydownStep(call_, run_);
  run_.stepRow = static_cast<std::uint16_t>(next);
  nextStreamRow(call_);
  subtractFrom(run_.period, Months::fromUnits(1));
  return true;
}

void PeriodLoop::addToStream(std::int64_t k, std::int64_t periods, std::int64_t cents) {
  if (k < 1 || k > static_cast<std::int64_t>(kStreamRows)) return;
  ScheduleRun::StreamRow& row = run_.stream[static_cast<std::size_t>(k - 1)];
  row.count += periods;
  row.amount += cents;
}

void PeriodLoop::writeTotals() {
  for (std::size_t k = 1; k <= kStreamRows; ++k) {
    call_.set(rq::paymentStream.at(k, rq::stream_row::count), Months::fromUnits(run_.stream[k - 1].count));
    call_.set(rq::paymentStream.at(k, rq::stream_row::amount), LongMoney::fromUnits(run_.stream[k - 1].amount));
  }
  call_.set(rq::streamCount, call_.streamCount);
  call_.set(rq::totalPaid, LongMoney::fromUnits(run_.totalPaid));
  call_.set(rq::totalInsurance, Money::fromUnits(run_.totalInsurance));
  call_.set(rq::highestBalance, run_.highestBalance);
}

void PeriodLoop::run() {
  for (std::size_t k = 1; k <= kStreamRows; ++k) {
    run_.stream[k - 1] = {call_.get(rq::paymentStream.at(k, rq::stream_row::count)).units(),
                          call_.get(rq::paymentStream.at(k, rq::stream_row::amount)).units()};
  }
  call_.streamCount = call_.get(rq::streamCount);
  run_.totalPaid = call_.get(rq::totalPaid).units();
  run_.totalInsurance = call_.get(rq::totalInsurance).units();
  run_.highestBalance = call_.get(rq::highestBalance);
  if (setUp()) {
    for (;;) {
      while (period()) {
      }
      if (!continueWithNextStep()) break;
    }
    endOfSchedule();
  }
  writeTotals();
}

// The residue goes onto row k's payment; returns what was added.
Money PeriodLoop::addToLastRow(std::int64_t k) {
  const Money added = run_.balance;
  Money principal = call_.get(cell(k, sr::principal));
  Money payment = call_.get(cell(k, sr::payment));
  addTo(principal, run_.balance);
  addTo(payment, run_.balance);
  call_.set(cell(k, sr::principal), principal);
  call_.set(cell(k, sr::payment), payment);
  run_.totalPaid += run_.balance.units();
  run_.balance = Money{};
  call_.set(cell(k, sr::balance), run_.balance);
  return added;
}

void PeriodLoop::residueShift(std::int64_t k) {
  Money principal = call_.get(cell(k, sr::principal));
  Money interest = call_.get(cell(k, sr::interest));
  addTo(principal, run_.balance);
  subtractFrom(interest, run_.balance);
  call_.set(cell(k, sr::principal), principal);
  call_.set(cell(k, sr::interest), interest);
  run_.balance = Money{};
  call_.set(cell(k, sr::balance), run_.balance);
}

void PeriodLoop::closeStream(std::int64_t k, Money added) {
  // with twelve rows in use there is no row left: the final payment stays counted in row 12
  const std::int64_t last = streamCount();
  if (last >= static_cast<std::int64_t>(kStreamRows)) {
    addToStream(last, 0, added.units());
    return;
  }
  addToStream(last, -1, -(run_.premium.units() + call_.currentPayment.units()));
  nextStreamRow(call_);
  addToStream(last + 1, 1, call_.get(cell(k, sr::insurance)).units() + call_.get(cell(k, sr::payment)).units());
}

void PeriodLoop::endOfSchedule() {
  call_.set(rq::termMonths, as<Term>(call_.savedTerm));
  const std::int64_t term = call_.get(rq::termMonths).units();
  const bool balloon = call_.get(rq::balloonMonths).units() != term;
  std::int64_t k = run_.period.units();

  if (balloon || call_.savedType == 'B') {
    if (call_.savedType == 'B' && run_.balance.isNegative()) {
      closeStream(k, addToLastRow(k));
      return;
    }
    k -= 1;
    if (k < 1 || run_.balance.units() <= 0) return;
    if (compare(run_.balance, call_.get(cell(k, sr::interest))) == std::strong_ordering::greater) {
      closeStream(k, addToLastRow(k));
    } else {
      residueShift(k);
    }
    return;
  }

  if (k > term) k -= 1;
  if (k < 1) return;
  // a positive residue is owed: it goes onto the last payment unless it fits inside the last interest
  const bool owed = run_.balance.units() > 0 &&
                    (compare(run_.balance, call_.currentPayment) != std::strong_ordering::less ||
                     compare(run_.balance, call_.get(cell(k, sr::interest))) == std::strong_ordering::greater);
  if (owed) {
    closeStream(k, addToLastRow(k));
  } else {
    residueShift(k);
  }
}

}  // namespace

void generateSchedule(EngineCall& call) {
  ScheduleRun run;
  PeriodLoop(call, run).run();
}

}  // namespace kv::engine
