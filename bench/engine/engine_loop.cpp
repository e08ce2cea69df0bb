// One kind through KORVALD1, or one of the plain loops of "B", a given number of times and nothing else, so that a
// whole process can be timed from outside (/usr/bin/time, or two such processes in turn for a ratio):
//   engine_loop KIND|baseline64|baseline128 COUNT [BIN]     BIN: where KORVALD1.so is (default this build's)
// The record sent is copied in before each call, as engine_bench does.
#include "baseline.hpp"
#include "loan_kinds.hpp"
#include "placed_record.hpp"

#include "loader/module_loader.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <class Loop, class Out>
long long runLoop(Loop loop, Out& out, long long count) {
  long long sum = 0;
  for (long long n = 0; n < count; ++n) {
    loop(out);
    asm volatile("" : : "r"(out.rows.data()) : "memory");  // kept, and formed again each time
    sum += out.totalPaid;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoll(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: engine_loop KIND|baseline64|baseline128 COUNT [BIN]\n");
    return 2;
  }
  const std::string_view name = argv[1];
  const long long count = std::atoll(argv[2]);
  if (name == "baseline64") {
    static kv::bench::Baseline64 out;
    std::printf("%lld\n", runLoop(kv::bench::baseline64, out, count) / count);
    return 0;
  }
  if (name == "baseline128") {
    static kv::bench::Baseline128 out;
    std::printf("%lld\n", runLoop(kv::bench::baseline128, out, count) / count);
    return 0;
  }
  const kv::loader::Module module = kv::loader::Module::load("KORVALD1", {argc > 3 ? argv[3] : KV_BIN_DIR});
  if (!module) {
    std::fprintf(stderr, "engine_loop: %s\n", module.error().c_str());
    return 2;
  }
  for (const kv::bench::LoanKind& kind : kv::bench::loanKinds()) {
    if (kind.name != name) continue;
    kv::bench::PlacedRecord source(64 + kv::bench::kPage / 2), target(64);
    std::memcpy(source.data(), kind.record.data(), kind.record.size());
    for (long long n = 0; n < count; ++n) {
      std::memcpy(target.data(), source.data(), kind.record.size());
      module.call(target.data());
      asm volatile("" : : "r"(target.data()) : "memory");
    }
    const kv::ConstBytes bytes(target.data(), kind.record.size());
    std::printf("%lld\n", static_cast<long long>(read(bytes, kv::bench::rq::totalPaid).units()));
    return 0;
  }
  std::fprintf(stderr, "engine_loop: no kind '%s'\n", argv[1]);
  return 2;
}
