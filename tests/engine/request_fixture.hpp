/*
 * Keeps one record as raw bytes and reaches them through the layout's handles, so a test fills and
 * checks the very bytes the engine works on. The setters return the object, so a case chains them
 * up to run(), which changes the record in place, and the getters then read the results. A second
 * run starts from what the first one left, apart from fields set in between. Numbers pass as whole
 * units of the field's last decimal place, and rows count from 1.
 */
#pragma once
// A request record to fill and inspect in tests.

#include "dispatch.hpp"
#include "final_period.hpp"
#include "request_layout.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace kv::engine::testing {

namespace rq = request;

struct StepRow {
  std::int64_t rateUnits;  // thousandths of a percent
  std::int64_t rateMonths;
  std::int64_t amortMonths;
  char basis;
};

// Tests build this with braces, so the order of the members is part of its use.
struct Row {
  std::int64_t principal, interest, insurance, balance, payment;  // cents
  friend bool operator==(const Row&, const Row&) = default;
};

class Request {
 public:
  Request() = default;  // binary zero, as the program clears it

  /// A loan as the program sends it: plan code "03", no adjustable flag, no insurance basis set.
  static Request loan(char code, std::string_view term, std::int64_t rateUnits, std::int64_t amountCents,
                      char type = ' ') {
    Request r;
    writeChar(r.bytes(), rq::requestCode, code);
    r.setText(rq::termMonths, term);
    r.setText(rq::balloonMonths, "000");
    writeText(r.bytes(), rq::planCode, "03");
    writeChar(r.bytes(), rq::loanType, type);
    writeChar(r.bytes(), rq::adjustableFlag, ' ');
    r.set(rq::noteRate, rateUnits);
    r.set(rq::loanAmount, amountCents);
    // Writes a zero in the field's own form instead of leaving the array's raw zero bytes.
    r.set(rq::payment, 0);
    return r;
  }

  // A view of data_, not a copy: writes through it change this record, and it must not outlive the
  // object.
  Bytes bytes() { return Bytes(data_); }
  ConstBytes bytes() const { return ConstBytes(data_); }

  template <class V>
  Request& set(const NumberField<V>& f, std::int64_t units) {
    // The units are scaled by the field's type: 10500 in noteRate is 10.500 %.
    write(bytes(), f, V::fromUnits(units));
    return *this;
  }
  template <class V>
  std::int64_t get(const NumberField<V>& f) const {
    return read(bytes(), f).units();
  }
  /// The field's bytes as characters, whatever its form.
  template <class Field>
  Request& setText(const Field& f, std::string_view v) {
    // A text handle over the same offset and length lets characters go into a number field, such
    // as "360" into termMonths.
    writeText(bytes(), TextField{f.info}, v);
    return *this;
  }
  template <class Field>
  std::string_view text(const Field& f) const {
    return readText(bytes(), TextField{f.info});
  }

  Request& steps(const std::vector<StepRow>& rows) {
    // rows[0] goes to row 1. Rows past the end of the vector keep what they held.
    for (std::size_t k = 0; k < rows.size(); ++k) {
      set(rq::stepRows.at(k + 1, rq::step_row::rate), rows[k].rateUnits);
      set(rq::stepRows.at(k + 1, rq::step_row::rateMonths), rows[k].rateMonths);
      set(rq::stepRows.at(k + 1, rq::step_row::amortMonths), rows[k].amortMonths);
      writeChar(bytes(), rq::stepRows.at(k + 1, rq::step_row::basis), rows[k].basis);
    }
    return *this;
  }

  // A blank is not the same as leaving the basis at binary zero, which a run can replace with the
  // default "F".
  Request& noInsurance() { return setText(rq::insuranceBasis, " "); }

  Row row(std::size_t n) const {
    namespace s = rq::schedule_row;
    return Row{get(rq::schedule.at(n, s::principal)), get(rq::schedule.at(n, s::interest)),
               get(rq::schedule.at(n, s::insurance)), get(rq::schedule.at(n, s::balance)),
               get(rq::schedule.at(n, s::payment))};
  }

  struct StreamRow {
    std::int64_t count, amount;
    friend bool operator==(const StreamRow&, const StreamRow&) = default;
  };
  StreamRow stream(std::size_t k) const {
    return StreamRow{get(rq::paymentStream.at(k, rq::stream_row::count)),
                     get(rq::paymentStream.at(k, rq::stream_row::amount))};
  }

  /// The last period: the first row whose balance is not above zero.
  std::size_t finalPeriod() const { return static_cast<std::size_t>(engine::finalPeriod(bytes())); }

  Request& run(ServiceCalls& services) {
    runRequest(bytes(), services);
    return *this;
  }
  Request& run() {
    NoServices none;
    return run(none);
  }

 private:
  // The braces zero the array; without them a new record would hold indeterminate bytes.
  std::array<unsigned char, rq::kSize> data_{};
};

}  // namespace kv::engine::testing
