/* The engine's C boundary, used from C exactly as another program would. */
#include "korvald1.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  static unsigned char request[KORVALD1_REQUEST_SIZE];
  void* handle;
  void (*entry)(unsigned char*);
  if (argc < 2) return 2;
  handle = dlopen(argv[1], RTLD_NOW);
  if (!handle) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  *(void**)(&entry) = dlsym(handle, "KORVALD1");
  if (!entry) return 1;
  memset(request, 0, sizeof request);
  request[0] = '1';
  memcpy(request + 1, "360000", 6);                   /* termMonths, balloonMonths */
  memcpy(request + 24, "\x10\x50\x0C", 3);            /* noteRate 10.500 */
  memcpy(request + 27, "\x01\x00\x00\x00\x0C", 5);    /* loanAmount 100,000.00 */
  entry(request);
  dlclose(handle);
  /* payment 914.74 */
  if (memcmp(request + 32, "\x00\x00\x91\x47\x4C", 5) != 0) {
    fprintf(stderr, "payment bytes differ\n");
    return 1;
  }
  puts("c entry: payment 914.74");
  return 0;
}
