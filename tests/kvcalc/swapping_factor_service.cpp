// A factor service that finds no payment for any year of a graduated plan and, when KV_SWAP_FACTOR_FILE names the
// factor file, puts a fresh copy of it in its place as it answers: a factor file swapped while a loan computes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" [[gnu::visibility("default")]] void KORVALD2(unsigned char* request) {
  (void)request;  // the engine cleared the payment before the call: it stays 0.00
  const char* file = std::getenv("KV_SWAP_FACTOR_FILE");
  if (file == nullptr) return;
  const std::string path = file, copy = path + ".swap";
  {
    std::ifstream in(path, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  std::rename(copy.c_str(), path.c_str());
}
