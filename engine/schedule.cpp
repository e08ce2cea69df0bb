#include "schedule.hpp"

#include "adjustable.hpp"
#include "compute_payment.hpp"
#include "graduated.hpp"
#include "insurance.hpp"
#include "kernels.hpp"
#include "period_formulas.hpp"
#include "schedule_run.hpp"
#include "special_loans.hpp"

#include <algorithm>

namespace kv::engine {

namespace {

Months cappedLength(std::int64_t n) { return Months::fromUnits(n > kMaxPeriods ? kMaxPeriods : n); }

// balance x rate x 14 / 365 / 100 for a negative product
[[gnu::noinline]] Money negativeBiweeklyInterest(Money balance, Rate rate) {
  return Money::fromUnits(formulas::signedBiweeklyInterest(balance.units(), rate.units()));
}

inline Money biweeklyInterest(Money balance, Rate rate) {
  // the stored digits' product is below 10^14 in magnitude
  if (balance.units() * rate.units() >= 0)
    return Money::fromUnits(formulas::biweeklyInterest(balance.units(), rate.units()));
  return negativeBiweeklyInterest(balance, rate);  // apart, so that the usual case is worked out in the period loop
}

// What a quiet stretch of periods leaves for the period loop.
struct QuietStretch {
  std::int64_t periods = 0;  // periods run
  std::int64_t insured = 0;  // their premiums' sum
  bool paidOff = false;      // the last one's balance is zero or below
};

// Periods k + 1 to stop of a loan whose premium is on the balance (OnBalance) or the same all through (`constant`),
// in which nothing changes: the same payment
// and rate, no new insurance row, a positive balance, rate, insurance rate and payment going in (the years' levelling
// and a buydown's subsidy are the caller's, on the rows written). A period whose balance would pass the ceiling or fall below the nines' negative is not run: the period
// loop takes it whole. The sums commute, so the caller adds them after.
template <bool Biweekly, bool OnBalance>
[[gnu::noinline]] QuietStretch runQuietStretch(std::int64_t k, std::int64_t stop, Money payment, Rate rate,
                                               InsuranceRate insuranceRate, Premium constant, Money ceiling,
                                               Money& balance, Money& highest, std::vector<ScheduleRow>& rows) {
  std::int64_t periods = 0, insured = 0, owed = balance.units(), high = highest.units();
  const std::int64_t paid = payment.units(), bottom = -kAllNines.units();
  const auto span = static_cast<std::uint64_t>(ceiling.units() - bottom);  // next - bottom above it: out of range
  const std::int64_t r = rate.units(), m = insuranceRate.units();
  const std::uint64_t rm = formulas::foldedRate(r);  // monthly: within foldedInterestApplies()
  bool paidOff = false;
  for (std::int64_t j = k; j < stop; ++j) {
    // the formulas' forms for a balance above zero
    const Premium premium = OnBalance ? Premium::fromUnits(formulas::premium(owed, m)) : constant;
    const std::int64_t interest = Biweekly ? formulas::biweeklyInterest(owed, r)
                                           : formulas::foldedMonthlyInterest(static_cast<std::uint64_t>(owed), rm);
    const std::int64_t principal = paid - interest;
    const std::int64_t next = (owed - paid) + interest;  // owed - principal, a step less to wait for
    if (static_cast<std::uint64_t>(next - bottom) > span) break;
    ++periods;
    insured += premium.units();
    // appended: the rows laid out ahead would each be written twice, zeros first
    rows.push_back({Money::fromUnitsInRange(principal), Money::fromUnitsInRange(interest), premium,
                    Money::fromUnitsInRange(next), payment, Money{}});
    owed = next;
    if (next > high) high = next;
    if (next <= 0) {
      paidOff = true;
      break;
    }
  }
  balance = Money::fromUnitsInRange(owed);
  highest = Money::fromUnitsInRange(high);
  return {periods, insured, paidOff};
}

class PeriodLoop {
 public:
  PeriodLoop(LoanCall& call, ScheduleResult& out)
      : call_(call), out_(out), insurance_(call.request.insuranceBasis, call.insurance, call.savedAmount),
        extras_(call.extrasInForce ? &call.request.extras : nullptr) {}

  void run();

 private:
  bool setUp();
  bool period();
  bool quietStretch();
  std::int64_t quietUntil(std::int64_t k, std::int64_t length) const;
  bool settle();
  void computeInterest();
  Money payExtra();
  void followPaymentPlan(std::int64_t k);
  bool continueWithNextStep();
  void endOfSchedule();
  // the residue added to the last row and the row's payment with it, in cents: more than its field may hold
  struct LastPayment {
    Money added;
    std::int64_t paid = 0;
  };
  void closeStream(std::int64_t k, LastPayment lastPayment);
  void writeTotals();
  void residueShift(std::int64_t k);
  LastPayment addToLastRow(std::int64_t k);
  ScheduleRow& row(std::int64_t n) {
    const auto size = static_cast<std::int64_t>(out_.rows.size());
    if (size == n - 1) out_.rows.emplace_back();
    else if (size < n) out_.rows.resize(static_cast<std::size_t>(n));
    return out_.rows[static_cast<std::size_t>(n - 1)];
  }
  // row n written as `written`: appended when it is the next, so that it is not laid out in zeros first
  ScheduleRow& writeRow(std::int64_t n, const ScheduleRow& written) {
    if (static_cast<std::int64_t>(out_.rows.size()) == n - 1) return out_.rows.emplace_back(written);
    return row(n) = written;
  }

  LoanCall& call_;
  ScheduleResult& out_;
  ScheduleRun run_;
  Insurance insurance_;
  AdjustableState adjustable_;
  EqualState equal_;
  GrowingEquityState growingEquity_;
  BuydownState buydown_;
  const std::vector<ExtraPayment>* extras_;
  std::int64_t totalExtra_ = 0;
  bool interestOnlyRecast_ = false;  // an extra was paid: an interest-only payment follows the balance
  // rule-of-78s add-on: interest per remaining period-weight; a short large loan has thousands per weight
  SDecimal<9, 8> addOnFactor_;
  // what stays the same for the whole run, looked up once
  bool isEqual_ = false, isGrowingEquity_ = false, isAdjustable_ = false, isGraduated_ = false;
  bool quiet_ = false;  // quiet stretches of periods are handed to the kernel
};

bool PeriodLoop::setUp() {
  const LoanType type = call_.type;
  isEqual_ = type == LoanType::Equal;
  isGrowingEquity_ = type == LoanType::GrowingEquity;
  isGraduated_ = isGraduatedPlan(call_.plan);
  run_.currentRate = call_.noteRate;
  if (isEqual_) equal_ = equalSetUp(call_);
  if (type == LoanType::AddOn) {
    const std::int64_t n = call_.term.units();
    if (n > 0) {
      const Scaled owed = work(call_.currentPayment) * whole(n) - work(call_.amount);
      assignRounded(addOnFactor_, divide(owed, whole(n * (n + 1) / 2), 8, Rounding::HalfUp));
    }
  }

  run_.streamCount = Months::fromUnits(1);
  run_.lastStreamCount = Months{};
  run_.balance = call_.amount;

  if (call_.noteRate.isZero() || call_.currentPayment.isZero()) return false;

  if (isBiweekly(type) && isBlankFlag(call_.flag)) {
    call_.scheduleLength = Months::fromUnits(kMaxPeriods);
    call_.balloon = Term::fromUnits(kMaxPeriods);
  }
  if (usesStepRows(type)) {
    const StepRow& first = call_.steps[0];
    call_.scheduleLength = cappedLength(first.rateMonths.units());
    if (type != LoanType::InterestThenStep) {
      run_.currentRate = first.rate;
      call_.stepPowers.ahead = call_.steps[1].rate;
      call_.currentPayment = levelPaymentFor(call_.request.forms, type, !isBlankFlag(call_.flag), run_.currentRate,
                                             as<Term>(first.amortMonths), run_.balance, &call_.stepPowers);
      if (type == LoanType::Buydown) buydownStep(buydown_, call_, run_);
    }
  }

  isAdjustable_ = isAdjustable(call_.flag);
  if (isAdjustable_) adjustableSetUp(adjustable_, call_);
  quiet_ = usesKernels(call_.request.forms) && (extras_ == nullptr || extras_->empty()) &&
           call_.paymentPlan == nullptr && !call_.recordsPlan && type != LoanType::AddOn;
  return true;
}

void PeriodLoop::computeInterest() {
  switch (call_.type) {
    case LoanType::Biweekly:
      run_.periodInterest = biweeklyInterest(run_.balance, run_.currentRate);
      break;
    case LoanType::AddOn: {
      const std::int64_t weight = call_.term.units() - run_.period.units() + 1;
      assignRounded(run_.periodInterest, work(addOnFactor_) * whole(weight));
      break;
    }
    default:
      run_.periodInterest = monthlyInterest(run_.balance, run_.currentRate);
      break;
  }
}

// One period; false when the loop is to end.
bool PeriodLoop::period() {
  addTo(run_.period, Months::fromUnits(1));
  const std::int64_t k = run_.period.units();
  if (k > call_.scheduleLength.units()) return false;
  if (interestOnlyRecast_) {
    // after an extra payment an interest-only payment is the interest on the lower balance (a step that
    // has begun since pays its own)
    interestOnlyRecast_ = false;
    if (call_.type == LoanType::InterestOnly || (call_.type == LoanType::InterestThenStep && run_.stepRow == 1)) {
      // a stream row starts where the payment changes, not where it stays
      const Money lower = interestOnlyPayment(run_.balance, run_.currentRate);
      if (lower != call_.currentPayment) run_.nextStreamRow();
      call_.currentPayment = lower;
    }
  }

  if (isEqual_) {
    if (call_.paymentPlan != nullptr && extras_ != nullptr) {
      followPaymentPlan(k);
    } else {
      const Months row = run_.streamCount;
      equalPaymentChange(equal_, call_, run_);
      if (call_.recordsPlan) out_.plan.push_back({call_.currentPayment, run_.streamCount != row});
    }
  }
  if (isGrowingEquity_) growingEquityIncrease(growingEquity_, call_, run_);
  if (isAdjustable_) adjustableChanges(adjustable_, call_, run_);
  if (insurance_.rowEnds(run_)) insurance_.nextRow(run_);
  insurance_.premium(run_);
  if (isGraduated_) graduatedYearChange(call_, run_);
  return settle();
}

// The rest of a period once its payment and premium are in force: interest, principal, balance and the row.
bool PeriodLoop::settle() {
  const std::int64_t k = run_.period.units();
  WideMoney newBalance;
  for (int attempt = 0;; ++attempt) {
    computeInterest();
    run_.periodPrincipal = call_.currentPayment;
    subtractFrom(run_.periodPrincipal, run_.periodInterest);
    newBalance = as<WideMoney>(run_.balance);
    subtractFrom(newBalance, run_.periodPrincipal);
    // the ceiling reacts once; a balance still above it afterwards is accepted, so the period always ends
    if (attempt > 0 || compare(adjustable_.maxBalance, newBalance) != std::strong_ordering::less) break;
    negativeAmortization(adjustable_, call_, run_);
  }

  run_.totalInsurance += run_.premium.units();

  run_.addToStream(run_.streamCount.units(), 1, run_.premium.units() + call_.currentPayment.units());
  run_.totalPaid += call_.currentPayment.units();

  subtractFrom(run_.balance, run_.periodPrincipal);
  // the balance the scheduled payment leaves: an extra paid after it does not undo what was owed
  if (run_.balance > out_.highestBalance) out_.highestBalance = run_.balance;
  const Money extra = payExtra();

  ScheduleRow written{run_.periodPrincipal, run_.periodInterest,  run_.premium,
                      run_.balance,         call_.currentPayment, extra};
  if (call_.type == LoanType::Buydown) buydownPeriod(buydown_, written, out_.subsidyTotal);
  writeRow(k, written);

  insurance_.periodDone(run_, out_.rows);
  run_.lastStreamCount = run_.streamCount;
  return run_.balance.units() > 0;
}

// The last period after k that can run in a quiet stretch: before the next change of payment or rate that each
// special loan states, and within the insurance rate row.
std::int64_t PeriodLoop::quietUntil(std::int64_t k, std::int64_t length) const {
  std::int64_t stop = std::min(length, insurance_.rowEnd());
  const auto before = [&](std::int64_t change) {
    if (change > k) stop = std::min(stop, change - 1);
  };
  if (isEqual_) before(nextChange(equal_, k));
  if (isGrowingEquity_) before(nextChange(growingEquity_, k));
  if (isAdjustable_) before(nextChange(adjustable_, k));
  if (isGraduated_) before(graduatedNextChange(k));
  return stop;
}

// The periods from the next one up to the next change, when nothing changes in them and the kernel's domain holds
// (a premium on the balance or one that stays, a positive balance, rate and payment): run by runQuietStretch(), the subsidy, the
// years' levelling and the sums then taken as period() takes them. True when the loan was paid off in it.
bool PeriodLoop::quietStretch() {
  const std::int64_t k = run_.period.units();
  const Money payment = call_.currentPayment;
  const Rate rate = run_.currentRate;
  const bool biweekly = call_.type == LoanType::Biweekly;
  std::vector<ScheduleRow>& rows = out_.rows;
  const bool onBalance = insurance_.onBalance(), yearly = insurance_.yearlyPremium();
  if (!(onBalance || yearly || insurance_.constantPremium()) || run_.balance.units() <= 0 || rate.units() <= 0 ||
      (!biweekly && !formulas::foldedInterestApplies(run_.balance.units(), rate.units())) || payment.isNegative() ||
      (onBalance && insurance_.rate().isNegative()) || static_cast<std::int64_t>(rows.size()) != k)
    return false;
  std::int64_t stop = quietUntil(k, call_.scheduleLength.units());
  // basis "A" keeps its premium until it is taken again, and levels a year on the balance at its end
  if (yearly) stop = std::min({stop, insurance_.yearlyPremiumUntil(k), k + insurance_.periodsToYearEnd()});
  if (stop <= k) return false;
  // a premium that does not follow the balance is the one the period would take, the same all through
  const Premium constant = onBalance ? Premium{}
                           : yearly  ? run_.premium
                                     : insurance_.premiumFor(run_.balance, run_.premium);
  const auto stretch = [&](auto kernel) {
    return kernel(k, stop, payment, rate, insurance_.rate(), constant, adjustable_.maxBalance, run_.balance,
                  out_.highestBalance, rows);
  };
  const QuietStretch ran =
      biweekly ? (onBalance ? stretch(runQuietStretch<true, true>) : stretch(runQuietStretch<true, false>))
               : (onBalance ? stretch(runQuietStretch<false, true>) : stretch(runQuietStretch<false, false>));
  if (ran.periods == 0) return false;
  if (yearly) insurance_.keptYearlyPremium(ran.periods);
  const std::int64_t end = k + ran.periods;
  run_.period = Months::fromUnits(end);
  run_.totalPaid += ran.periods * payment.units();
  run_.totalInsurance += ran.insured;
  run_.addToStream(run_.streamCount.units(), ran.periods, ran.insured + ran.periods * payment.units());
  // the subsidy comes off the rows as shown
  if (call_.type == LoanType::Buydown)
    for (std::int64_t j = k; j < end; ++j)
      buydownPeriod(buydown_, rows[static_cast<std::size_t>(j)], out_.subsidyTotal);
  // the years the stretch filled are levelled in order: the levelling's totals are sums, so the stretch runs
  // through the years' ends
  for (std::int64_t done = k; done < end;) {
    const std::int64_t count = std::min(end - done, insurance_.periodsToYearEnd());
    const ScheduleRow* const from = rows.data() + done;
    done += count;
    if (insurance_.recordPeriods(run_.streamCount, from, count)) insurance_.levelPremiums(run_, rows, done);
  }
  run_.premium = rows.back().insurance;
  run_.lastStreamCount = run_.streamCount;
  return ran.paidOff;
}

// The payment the plan has for period k, and a stream row where the plan's own change started one; the end of the
// plan's schedule is its own, not the plan's.
void PeriodLoop::followPaymentPlan(std::int64_t k) {
  const std::vector<PlannedPayment>& plan = *call_.paymentPlan;
  if (k > static_cast<std::int64_t>(plan.size())) return;
  const PlannedPayment& planned = plan[static_cast<std::size_t>(k - 1)];
  if (planned.startsStreamRow) run_.nextStreamRow();
  call_.currentPayment = planned.payment;
}

// The period's extra payments, after its scheduled principal and cut to the balance left.
Money PeriodLoop::payExtra() {
  if (extras_ == nullptr || run_.balance.units() <= 0) return Money{};
  const std::int64_t k = run_.period.units();
  std::int64_t cents = 0;
  for (const ExtraPayment& e : *extras_)
    if (e.fallsIn(k)) cents += e.amount.units();
  if (cents <= 0) return Money{};
  if (cents > run_.balance.units()) cents = run_.balance.units();
  const Money extra = Money::fromUnits(cents);
  subtractFrom(run_.balance, extra);
  run_.totalPaid += cents;
  totalExtra_ += cents;
  interestOnlyRecast_ = true;
  return extra;
}

bool PeriodLoop::continueWithNextStep() {
  const LoanType type = call_.type;
  if (!usesStepRows(type)) return false;
  if (run_.period.units() > 359 || run_.balance.units() <= 0) return false;
  const std::size_t next = run_.stepRow + 1u;
  if (next > kStepRows) return false;
  const StepRow& step = call_.steps[next - 1];
  if (step.rate.isZero()) return false;

  call_.scheduleLength = cappedLength(call_.scheduleLength.units() + step.rateMonths.units());
  run_.currentRate = step.rate;
  const Money amount = step.basis == 'R' ? run_.balance : call_.savedAmount;
  // the step after this one, while there is one, has its powers formed beside this one's
  call_.stepPowers.ahead = next < kStepRows ? call_.steps[next].rate : Rate{};
  call_.currentPayment = levelPaymentFor(call_.request.forms, type, !isBlankFlag(call_.flag), step.rate,
                                         as<Term>(step.amortMonths), amount, &call_.stepPowers);
  if (type == LoanType::Buydown) buydownStep(buydown_, call_, run_);
  run_.stepRow = static_cast<std::uint16_t>(next);
  run_.nextStreamRow();
  subtractFrom(run_.period, Months::fromUnits(1));
  return true;
}

void PeriodLoop::writeTotals() {
  for (std::size_t k = 1; k <= kStreamRows; ++k)
    out_.stream[k - 1] =
        StreamRow{Months::fromUnits(run_.stream[k - 1].count), LongMoney::fromUnits(run_.stream[k - 1].amount)};
  out_.streamCount = run_.streamCount;
  out_.totalPaid = LongMoney::fromUnits(run_.totalPaid);
  out_.totalInsurance = Money::fromUnits(run_.totalInsurance);
  out_.totalExtra = LongMoney::fromUnits(totalExtra_);
}

void PeriodLoop::run() {
  if (setUp()) {
    for (;;) {
      // the reference loop, each quiet stretch it comes to handed to the kernel
      for (;;) {
        if (quiet_ && quietStretch()) break;
        if (!period()) break;
      }
      if (!continueWithNextStep()) break;
    }
    endOfSchedule();
  }
  writeTotals();
}

// The residue goes onto row k's payment.
PeriodLoop::LastPayment PeriodLoop::addToLastRow(std::int64_t k) {
  const Money added = run_.balance;
  ScheduleRow& r = row(k);
  const std::int64_t paid = r.payment.units() + added.units();
  addTo(r.principal, run_.balance);
  addTo(r.payment, run_.balance);
  run_.totalPaid += run_.balance.units();
  run_.balance = Money{};
  r.balance = run_.balance;
  return {added, paid};
}

void PeriodLoop::residueShift(std::int64_t k) {
  ScheduleRow& r = row(k);
  addTo(r.principal, run_.balance);
  subtractFrom(r.interest, run_.balance);
  run_.balance = Money{};
  r.balance = run_.balance;
}

void PeriodLoop::closeStream(std::int64_t k, LastPayment lastPayment) {
  // with twelve rows in use there is no row left: the final payment stays counted in row 12
  const std::int64_t last = run_.streamCount.units();
  if (last >= static_cast<std::int64_t>(kStreamRows)) {
    run_.addToStream(last, 0, lastPayment.added.units());
    return;
  }
  run_.addToStream(last, -1, -(run_.premium.units() + call_.currentPayment.units()));
  run_.nextStreamRow();
  // the payment as paid: the stream's field holds what the row's may not
  run_.addToStream(last + 1, 1, row(k).insurance.units() + lastPayment.paid);
}

void PeriodLoop::endOfSchedule() {
  call_.term = as<Term>(call_.savedTerm);
  call_.restated.termMonths = true;
  const std::int64_t term = call_.term.units();
  const bool balloon = call_.balloon.units() != term;
  const bool biweekly = isBiweekly(call_.type);
  std::int64_t k = run_.period.units();

  // paid off by extra payments in period k, that period is the last: its scheduled payment is cut to what was owed
  // (the overshoot is not interest), and no earlier row takes a residue, even past the term
  if (totalExtra_ > 0 && run_.balance.units() <= 0) {
    if (run_.balance.isNegative()) closeStream(k, addToLastRow(k));
    return;
  }

  if (balloon || biweekly) {
    if (biweekly && run_.balance.isNegative()) {
      closeStream(k, addToLastRow(k));
      return;
    }
    k -= 1;
    if (k < 1 || run_.balance.units() <= 0) return;
    if (compare(run_.balance, row(k).interest) == std::strong_ordering::greater) {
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
                     compare(run_.balance, row(k).interest) == std::strong_ordering::greater);
  // an overshoot past the last interest is not owed: it comes off the last payment, which then stands alone in the
  // stream (the cents of a level loan's last period stay in its interest)
  const bool overpaid = run_.balance.isNegative() && run_.balance.units() + row(k).principal.units() > 0 &&
                        -run_.balance.units() > row(k).interest.units();
  if (owed || overpaid) {
    closeStream(k, addToLastRow(k));
  } else {
    residueShift(k);
  }
}

}  // namespace

void generateSchedule(LoanCall& call, ScheduleResult& out) {
  out.rows.reserve(static_cast<std::size_t>(call.scheduleLength.units() > 0 ? call.scheduleLength.units() : 0));
  PeriodLoop(call, out).run();
}

}  // namespace kv::engine
