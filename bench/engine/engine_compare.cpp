// Old engine against new on seeded random requests of every loan kind, byte for byte: the check an engine change
// that is not a stated mend must pass before it lands. Each directory holds a KORVALD1.so with its services and
// factor file beside it (a build's bin/).
//   engine_compare OLD_DIR NEW_DIR [FIRST [COUNT]] [--high-rates] [--extras]
// --high-rates gives every request a rate from 20 to 99.999 % and asks for the annual percentage rate; --extras
// makes every call through KORVALD1_WITH_EXTRAS with the request's seeded extra payments (makeExtras), and
// compares each period's extra too.
// Exit status 0 when every record agrees, 1 when one differs (the first ten are named with the offsets of their
// first differing bytes), 2 when a module cannot be loaded.
#include "random_requests.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kv::engine::testing::Engine;
using kv::engine::testing::kKindCount;
using kv::engine::testing::kKinds;
using kv::engine::testing::makeExtras;
using kv::engine::testing::makeRequest;
using kv::engine::testing::Request;
using kv::engine::testing::RowExtras;
namespace rq = kv::engine::request;

void nameDifference(int id, const Request& before, const Request& after, const RowExtras& extrasBefore,
                    const RowExtras& extrasAfter) {
  std::printf("differs: request %d (%s) at bytes", id, kKinds[id % kKindCount].name);
  int shown = 0;
  for (std::size_t at = 0; at < before.bytes().size() && shown < 8; ++at) {
    if (before.bytes()[at] == after.bytes()[at]) continue;
    std::printf(" %zu", at);
    ++shown;
  }
  for (std::size_t n = 0; n < extrasBefore.size(); ++n) {
    if (extrasBefore[n] == extrasAfter[n]) continue;
    std::printf(" extra of period %zu (%lld, %lld)", n + 1, extrasBefore[n], extrasAfter[n]);
    break;
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool highRates = false, withExtras = false;
  std::vector<const char*> args;
  for (int k = 1; k < argc; ++k) {
    if (std::string_view(argv[k]) == "--high-rates") highRates = true;
    else if (std::string_view(argv[k]) == "--extras") withExtras = true;
    else args.push_back(argv[k]);
  }
  if (args.size() < 2 || args.size() > 4) {
    std::fprintf(stderr, "usage: engine_compare OLD_DIR NEW_DIR [FIRST [COUNT]] [--high-rates] [--extras]\n");
    return 2;
  }
  const Engine before(args[0]), after(args[1]);
  for (const Engine* e : {&before, &after}) {
    if (!e->loaded()) {
      std::fprintf(stderr, "engine_compare: %s\n", e->error().c_str());
      return 2;
    }
  }
  const int first = args.size() > 2 ? std::atoi(args[2]) : 0;
  const int count = args.size() > 3 ? std::atoi(args[3]) : 100000;
  int differ = 0;
  std::map<std::string, int> kinds, differing;
  for (int id = first; id < first + count; ++id) {
    Request r = makeRequest(before, id);
    if (highRates) {
      r.set(rq::noteRate, 20000 + (id * 7919) % 80000);
      kv::writeChar(r.bytes(), rq::requestCode, 'A');
    }
    Request a = r, b = r;
    RowExtras extrasA{}, extrasB{};
    if (withExtras) {
      const auto extras = makeExtras(id);
      before.call(a, extras, extrasA);
      after.call(b, extras, extrasB);
    } else {
      before.call(a);
      after.call(b);
    }
    ++kinds[kKinds[id % kKindCount].name];
    if (std::memcmp(a.bytes().data(), b.bytes().data(), a.bytes().size()) == 0 && extrasA == extrasB) continue;
    ++differing[kKinds[id % kKindCount].name];
    if (++differ <= 10) nameDifference(id, a, b, extrasA, extrasB);
  }
  std::printf("%d requests (%zu kinds), %d differ\n", count, kinds.size(), differ);
  for (const auto& [kind, n] : differing) std::printf("  %s: %d of %d\n", kind.c_str(), n, kinds[kind]);
  return differ == 0 ? 0 : 1;
}
