#pragma once
// The program loads its modules for a computation and releases them after it. In a fuzzer the modules carry
// coverage counters that libFuzzer keeps reading between runs, so a released module would leave it reading
// memory that is gone: each module stays loaded here for the whole run, and every later load by name finds it.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void keepModulesLoaded(const std::string& dir) {
  for (const char* name : {"KORVALD1", "KORVALD2", "KORVALD3"}) {
    const std::string path = dir + "/" + name + ".so";
    if (::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
      std::fprintf(stderr, "fuzz: cannot keep %s loaded: %s\n", path.c_str(), ::dlerror());
      std::abort();
    }
  }
}
