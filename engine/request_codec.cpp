#include "request_codec.hpp"

#include "kernels.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

namespace kv::engine {

namespace rq = request;
namespace st = rq::step_row;
namespace ir = rq::insurance_row;
namespace sr = rq::schedule_row;

namespace {

// bytes that are not of the field's form read as zero: that is the normalisation
template <class V>
V readOrZero(ConstBytes rec, const NumberField<V>& f) {
  return read(rec, f);
}

// An input comes back where the call normalised, changed or restated it, so that bytes it left alone stay as sent.
template <class V>
bool holds(ConstBytes rec, const NumberField<V>& f, const V& value) {
  const ConstBytes b = bytesOf(rec, f.info);
  if (f.info.form == Form::Packed) {
    const auto units = decodePackedFixed<V::kDigits>(b.data());
    return units && V::fromUnits(*units) == value;
  }
  return isValidDisplay(b, V::kSigned) && V::fromUnits(decodeDisplay(b, V::kSigned)) == value;
}

template <class V>
void writeBack(Bytes rec, const NumberField<V>& f, const V& value, bool restated = false) {
  if (f.info.form == Form::Packed) {
    // most inputs already hold the engine's own bytes for their value: one comparison settles them
    std::array<unsigned char, packedLength(V::kDigits)> own;
    encodePackedFixed<V::kDigits>(own.data(), value.units(), V::kSigned);
    const Bytes b = bytesOf(rec, f.info);
    if (std::equal(own.begin(), own.end(), b.begin())) return;
    if (restated || !holds(ConstBytes(rec), f, value)) std::copy(own.begin(), own.end(), b.begin());
    return;
  }
  if (restated || !holds(ConstBytes(rec), f, value)) write(rec, f, value);
}

template <class V>
void zero(Bytes rec, const NumberField<V>& f) {
  write(rec, f, V{});
}

template <class F>
auto stepCell(std::size_t k, F f) {
  return rq::stepRows.at(k, f);
}

// A schedule row of packed zeros, built once from the row's own layout.
const std::array<unsigned char, rq::schedule_row::kSize>& zeroRow() {
  static const auto kRow = [] {
    std::array<unsigned char, rq::schedule_row::kSize> row{};
    zero(row, sr::principal);
    zero(row, sr::interest);
    zero(row, sr::insurance);
    zero(row, sr::balance);
    zero(row, sr::payment);
    return row;
  }();
  return kRow;
}

// Rows first..700 at once: the pattern is laid once and then doubled, as it is the bulk of every call.
void clearScheduleRows(Bytes rec, std::size_t first) {
  if (first > rq::schedule.count) return;
  const Bytes rows =
      rec.subspan(rq::schedule.row(first).offset, rq::schedule.rowSize * (rq::schedule.count - first + 1));
  const auto& row = zeroRow();
  std::copy(row.begin(), row.end(), rows.begin());
  for (std::size_t done = row.size(); done < rows.size(); done *= 2)
    std::copy_n(rows.begin(), std::min(done, rows.size() - done), rows.begin() + static_cast<std::ptrdiff_t>(done));
}

// A field's bytes as the low bytes of a word to be stored lowest byte first: the premium and the payment are worked
// out once and stored as they are through the rows that repeat them.
template <class V>
std::uint64_t packedWord(const V& value) {
  static_assert(packedLength(V::kDigits) <= 8);
  std::array<unsigned char, 8> bytes{};
  encodePackedFixed<V::kDigits>(bytes.data(), value.units(), V::kSigned);
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

// The rows' money fields are formed raised (see raisedNine), so that each goes in as one store.
constexpr std::uint64_t kRaisedPlus = raisedNine(0, 0xC), kRaisedMinus = raisedNine(0, 0xD);

// What the rows written so far leave at hand for the next ones.
struct RowsAtHand {
  std::int64_t balance = -1;  // the last row's balance when its field raised is balanceRaised
  std::uint64_t balanceRaised = 0;
  std::int64_t payment = -1;  // the payment whose raised digits and bytes paymentRaised and paymentWord are
  std::uint64_t paymentRaised = 0, paymentWord = 0;
  // the premium whose bytes insuranceWord are: none yet (a premium may be negative)
  std::int64_t insurance = std::numeric_limits<std::int64_t>::min();
  std::uint64_t insuranceWord = 0;
};

// The rows from `v` on, before `end`, as long as each follows from the one before (principal = payment - interest,
// balance = previous balance - principal, neither interest nor balance negative) with the payment and premium at
// hand: the principal's and the balance's digits are sums and differences of digits already at hand, a few
// instructions against a conversion each (a principal below zero, where the interest passes the payment, adds to
// the balance), and every field goes in as one eight-byte store in the row's order, each store's spill landing on
// the next field and the payment's on the next row's principal. Returns the first row not written.
const ScheduleRow* writeFollowingRows(unsigned char* row, const ScheduleRow* v, const ScheduleRow* end,
                                      RowsAtHand& at) {
  constexpr auto fieldEnd = [](const FieldInfo& f) { return f.offset + f.length; };
  static_assert(Money::kDigits == 9 && sr::principal.info.offset == 0 &&
                sr::principal.info.offset + 8 <= fieldEnd(sr::interest.info) &&
                sr::interest.info.offset + 8 <= fieldEnd(sr::insurance.info) &&
                sr::insurance.info.offset + 8 <= fieldEnd(sr::balance.info) &&
                sr::balance.info.offset + 8 <= fieldEnd(sr::payment.info) && fieldEnd(sr::payment.info) == sr::kSize &&
                sr::payment.info.offset + 8 <= sr::kSize + fieldEnd(sr::principal.info));
  // in locals, so that the loop keeps the balance's digits in a register: they are the one value a row waits on
  std::int64_t balance = at.balance;
  std::uint64_t balanceRaised = at.balanceRaised;
  const std::int64_t payment = at.payment, insurance = at.insurance;
  const std::uint64_t paymentRaised = at.paymentRaised, paymentWord = at.paymentWord, insuranceWord = at.insuranceWord;
  if (balance < 0) return v;  // the row before's digits are not at hand
  for (; v != end; ++v, row += sr::kSize) {
    const std::int64_t principal = v->principal.units(), interest = v->interest.units(), next = v->balance.units();
    if (v->payment.units() != payment || v->insurance.units() != insurance || (interest | next) < 0 ||
        principal != payment - interest || next != balance - principal)
      break;
    const std::uint64_t interestRaised = raisedNine(bcdOfNine(static_cast<std::uint32_t>(interest)));
    std::uint64_t principalField;
    if (principal >= 0) {
      const std::uint64_t principalRaised = bcdSubtract(paymentRaised, interestRaised);
      balanceRaised = bcdSubtract(balanceRaised, principalRaised);
      principalField = principalRaised | kRaisedPlus;
    } else {
      const std::uint64_t magnitude = bcdSubtract(interestRaised, paymentRaised);
      // a sum carries past the top of the word when raised: it is formed lowered
      balanceRaised = raisedNine(bcdAdd(balanceRaised >> kNineRaise, magnitude >> kNineRaise), 0xC);
      principalField = magnitude | kRaisedMinus;
    }
    balance = next;
    storeHighByteFirst(row + sr::principal.info.offset, principalField);
    storeHighByteFirst(row + sr::interest.info.offset, interestRaised | kRaisedPlus);
    storeLowByteFirst(row + sr::insurance.info.offset, insuranceWord);
    storeHighByteFirst(row + sr::balance.info.offset, balanceRaised);
    storeLowByteFirst(row + sr::payment.info.offset, paymentWord);
  }
  at.balance = balance;
  at.balanceRaised = balanceRaised;
  return v;
}

// Rows 1..used from `rows`, starting at `first`, the first row's bytes: this is most of the engine's writing.
// Runs of rows that follow from one another go to writeFollowingRows, the rest field by field; so does the last
// row, as nothing after it is this function's to spill on.
void writeScheduleRows(unsigned char* first, const ScheduleRow* rows, std::size_t used, Forms forms) {
  RowsAtHand at;
  const ScheduleRow* const last = rows + used - 1;
  for (const ScheduleRow* v = rows; v <= last;) {
    unsigned char* row = first + static_cast<std::size_t>(v - rows) * sr::kSize;
    if (usesKernels(forms) && v != last) {
      // a new payment or premium is worked out once for the rows that repeat it
      const std::int64_t payment = v->payment.units();
      if (payment != at.payment && payment >= 0) {
        at.payment = payment;
        const std::uint64_t digits = bcdOfNine(static_cast<std::uint32_t>(payment));
        at.paymentRaised = raisedNine(digits);
        at.paymentWord = positiveNineWord(digits);
      }
      if (v->insurance.units() != at.insurance) {
        at.insurance = v->insurance.units();
        at.insuranceWord = packedWord(v->insurance);
      }
      const ScheduleRow* const stop = writeFollowingRows(row, v, last, at);
      if (stop != v) {
        v = stop;
        continue;
      }
    }
    writeInRow(row, sr::principal, v->principal);
    writeInRow(row, sr::interest, v->interest);
    writeInRow(row, sr::insurance, v->insurance);
    writeInRow(row, sr::balance, v->balance);
    writeInRow(row, sr::payment, v->payment);
    at.balance = v->balance.units();
    if (at.balance >= 0) at.balanceRaised = raisedNine(bcdOfNine(static_cast<std::uint32_t>(at.balance)), 0xC);
    ++v;
  }
}

void clearStream(Bytes rec) {
  for (std::size_t k = 1; k <= rq::paymentStream.count; ++k) {
    zero(rec, rq::paymentStream.at(k, rq::stream_row::count));
    zero(rec, rq::paymentStream.at(k, rq::stream_row::amount));
  }
}

template <std::size_t N>
std::array<char, N> charsOf(ConstBytes rec, const TextField& f) {
  static_assert(N > 0);
  std::array<char, N> out{};
  const std::string_view s = readText(rec, f);
  assert(s.size() == N);
  std::copy(s.begin(), s.end(), out.begin());
  return out;
}

void writeStepRow(Bytes rec, std::size_t k, const StepRow& row, const Restated::StepCells& restated) {
  writeBack(rec, stepCell(k, st::rate), row.rate, restated.rate);
  writeBack(rec, stepCell(k, st::rateMonths), row.rateMonths, restated.rateMonths);
  writeBack(rec, stepCell(k, st::amortMonths), row.amortMonths, restated.amortMonths);
  writeChar(rec, stepCell(k, st::basis), row.basis);
}

}  // namespace

LoanRequest decodeRequest(ConstBytes rec) {
  assert(rec.size() == rq::kSize);
  LoanRequest r;
  r.requestCode = readChar(rec, rq::requestCode);
  r.termMonths = read(rec, rq::termMonths);
  r.balloonMonths = readOrZero(rec, rq::balloonMonths);
  r.planCode = charsOf<2>(rec, rq::planCode);
  r.loanType = loanTypeOf(readChar(rec, rq::loanType));
  const char basis = readChar(rec, rq::insuranceBasis);
  r.insuranceBasis = basis == ' ' || basis == 'A' || basis == 'F' || basis == 'L' ? basis : 'F';
  r.adjustableFlag = readChar(rec, rq::adjustableFlag);
  r.gpmVariant = readOrZero(rec, rq::gpmVariant);
  r.altRate = readOrZero(rec, rq::altRate);
  r.altMonths = readOrZero(rec, rq::altMonths);
  r.noteRate = readOrZero(rec, rq::noteRate);
  r.loanAmount = readOrZero(rec, rq::loanAmount);
  r.payment = readOrZero(rec, rq::payment);
  r.prepaidFinanceCharge = readOrZero(rec, rq::prepaidFinanceCharge);
  r.reserved42 = readOrZero(rec, rq::reserved42);
  r.aprDateFrom = charsOf<6>(rec, rq::aprDateFrom);
  r.aprDateTo = charsOf<6>(rec, rq::aprDateTo);
  // clang-format off
  r.arm = AdjustableTerms{readOrZero(rec, rq::armFirstPaymentChange), readOrZero(rec, rq::armPaymentFrequency),
                          readOrZero(rec, rq::armMaxPaymentChange),   readOrZero(rec, rq::armMaxBalance),
                          readOrZero(rec, rq::armRateFrequency),      readOrZero(rec, rq::armRateDecreaseCap),
                          readOrZero(rec, rq::armRateIncreaseCap),    readOrZero(rec, rq::armMinRate),
                          readOrZero(rec, rq::armMaxRate)};
  // clang-format on
  // only the loans that step read their step rows; over the others' the engine can only write a rate path
  for (std::size_t k = 1; usesStepRows(r.loanType) && k <= kStepRows; ++k) {
    r.steps[k - 1] = StepRow{readOrZero(rec, stepCell(k, st::rate)), readOrZero(rec, stepCell(k, st::rateMonths)),
                             readOrZero(rec, stepCell(k, st::amortMonths)), readChar(rec, stepCell(k, st::basis))};
  }
  for (std::size_t k = 1; k <= kInsuranceRows; ++k) {
    r.insurance[k - 1] = InsuranceRow{readOrZero(rec, rq::insuranceRates.at(k, ir::rate)),
                                      readOrZero(rec, rq::insuranceRates.at(k, ir::months))};
  }
  return r;
}

void encodeResult(const LoanResult& result, Bytes rec) {
  assert(rec.size() == rq::kSize);
  const LoanRequest& r = result.returned;
  // termMonths is never checked: it is written where the call restates it or changed it, and only there
  if (result.restated.termMonths || read(ConstBytes(rec), rq::termMonths) != r.termMonths)
    write(rec, rq::termMonths, r.termMonths);
  writeBack(rec, rq::balloonMonths, r.balloonMonths);
  writeChar(rec, rq::loanType, codeOf(r.loanType));
  writeChar(rec, rq::insuranceBasis, r.insuranceBasis);
  writeChar(rec, rq::adjustableFlag, r.adjustableFlag);
  writeBack(rec, rq::gpmVariant, r.gpmVariant);
  writeBack(rec, rq::altRate, r.altRate, result.restated.altRate);
  writeBack(rec, rq::altMonths, r.altMonths, result.restated.altMonths);
  // the note terms are restored on every call
  write(rec, rq::noteRate, r.noteRate);
  write(rec, rq::loanAmount, r.loanAmount);
  write(rec, rq::payment, r.payment);
  writeBack(rec, rq::prepaidFinanceCharge, r.prepaidFinanceCharge);
  writeBack(rec, rq::reserved42, r.reserved42);
  const AdjustableTerms& a = r.arm;
  writeBack(rec, rq::armFirstPaymentChange, a.firstPaymentChange);
  writeBack(rec, rq::armPaymentFrequency, a.paymentFrequency);
  writeBack(rec, rq::armMaxPaymentChange, a.maxPaymentChange);
  writeBack(rec, rq::armMaxBalance, a.maxBalance);
  writeBack(rec, rq::armRateFrequency, a.rateFrequency);
  writeBack(rec, rq::armRateDecreaseCap, a.rateDecreaseCap);
  writeBack(rec, rq::armRateIncreaseCap, a.rateIncreaseCap);
  writeBack(rec, rq::armMinRate, a.minRate);
  writeBack(rec, rq::armMaxRate, a.maxRate, result.restated.maxRate);

  // step rows are the engine's to complete only for the loans that step; others have only a rate path
  const bool completed = usesStepRows(r.loanType);
  for (std::size_t k = 1; k <= kStepRows; ++k) {
    const Restated::StepCells& cells = result.restated.steps[k - 1];
    if (completed || cells.rate || cells.rateMonths || cells.amortMonths) writeStepRow(rec, k, r.steps[k - 1], cells);
  }
  for (std::size_t k = 1; k <= kInsuranceRows; ++k) {
    writeBack(rec, rq::insuranceRates.at(k, ir::rate), r.insurance[k - 1].rate);
    writeBack(rec, rq::insuranceRates.at(k, ir::months), r.insurance[k - 1].months);
  }

  const ScheduleResult& s = result.schedule;
  write(rec, rq::annualPercentageRate, result.annualPercentageRate);
  write(rec, rq::highestBalance, s.highestBalance);
  write(rec, rq::totalInsurance, s.totalInsurance);
  write(rec, rq::totalPaid, s.totalPaid);
  write(rec, rq::subsidyTotal, s.subsidyTotal);
  write(rec, rq::streamCount, s.streamCount);
  for (std::size_t k = 1; k <= kStreamRows; ++k) {
    unsigned char* row = bytesOf(rec, rq::paymentStream.row(k)).data();
    writeInRow(row, rq::stream_row::count, s.stream[k - 1].count);
    writeInRow(row, rq::stream_row::amount, s.stream[k - 1].amount);
  }
  const std::size_t used = std::min(s.rows.size(), rq::schedule.count);
  if (used > 0) writeScheduleRows(bytesOf(rec, rq::schedule.row(1)).data(), s.rows.data(), used, r.forms);
  clearScheduleRows(rec, used + 1);
}

void clearScheduleResults(Bytes record) {
  assert(record.size() == rq::kSize);
  clearScheduleRows(record, 1);
  clearStream(record);
  zero(record, rq::totalPaid);
  zero(record, rq::totalInsurance);
  zero(record, rq::subsidyTotal);
}

void clearResults(Bytes record) {
  clearScheduleResults(record);
  zero(record, rq::annualPercentageRate);
  zero(record, rq::streamCount);
  zero(record, rq::highestBalance);
}

}  // namespace kv::engine
