/* The engine's C boundary, used from C exactly as another program would. */
#include "korvald1.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static int fail(const char* what) {
  fprintf(stderr, "%s\n", what);
  return 1;
}

/* Amounts and rates are packed decimal: two digits a byte, with the sign in the last half byte,
   where C is plus. So 10 50 0C reads 10500. Fields not set here stay zero bytes. */
static void loan(unsigned char* request, char code) {
  memset(request, 0, KORVALD1_REQUEST_SIZE);
  request[0] = (unsigned char)code;
  memcpy(request + 1, "360000", 6);                /* termMonths, balloonMonths */
  memcpy(request + 24, "\x10\x50\x0C", 3);         /* noteRate 10.500 */
  memcpy(request + 27, "\x01\x00\x00\x00\x0C", 5); /* loanAmount 100,000.00 */
}

static int withExtras(void* handle);

/* Expects the path of the shared library as its argument and returns 2 without one, 1 on a failed
   check and 0 on success. */
int main(int argc, char** argv) {
  static unsigned char request[KORVALD1_REQUEST_SIZE];
  void* handle;
  /* ISO C defines no conversion from an object pointer to a function pointer, so the result of
     dlsym is stored through the address of this variable instead. */
  void (*entry)(unsigned char*);
  if (argc < 2) return 2;
  handle = dlopen(argv[1], RTLD_NOW);
  if (!handle) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  *(void**)(&entry) = dlsym(handle, "KORVALD1");
  if (!entry) return 1;
  loan(request, '1');
  entry(request);
  if (withExtras(handle) != 0) return 1;
  /* The library is closed only after the last call into it. The request buffer belongs to this
     program, so its payment can still be read below. */
  dlclose(handle);
  /* payment 914.74 */
  if (memcmp(request + 32, "\x00\x00\x91\x47\x4C", 5) != 0) {
    fprintf(stderr, "payment bytes differ\n");
    return 1;
  }
  puts("c entry: payment 914.74");
  return 0;
}

/* The same loan with 200 more every month from period 13: paid off in period 187. */
static int withExtras(void* handle) {
  static unsigned char request[KORVALD1_REQUEST_SIZE];
  /* Keeps the record as sent, to show that a refused call changed nothing and to restore the input
     for the final call. */
  static unsigned char sent[KORVALD1_REQUEST_SIZE];
  long long rows[KORVALD1_MAX_PERIODS];
  long long total = 0;
  int n;
  const struct korvald1_extra monthly = {20000, 13, 0, 1};
  /* Each entry has one field out of range: a zero amount, a start in period 0, a third field of 12
     below the start of 13, a last field of -1, and an amount of ten digits. */
  const struct korvald1_extra refused[] = {
      {0, 13, 0, 1}, {20000, 0, 0, 1}, {20000, 13, 12, 1}, {20000, 1, 0, -1}, {1000000000, 1, 0, 0}};
  int (*entry)(unsigned char*, const struct korvald1_extra*, int, long long*, KORVALD1_CONSOLE, void*);
  *(void**)(&entry) = dlsym(handle, "KORVALD1_WITH_EXTRAS");
  if (!entry) return fail("KORVALD1_WITH_EXTRAS is not exported");
  loan(request, 'B');
  memcpy(sent, request, sizeof request);
  for (n = 0; n < (int)(sizeof refused / sizeof refused[0]); ++n) {
    if (entry(request, &refused[n], 1, rows, NULL, NULL) != -1) return fail("an extra out of range was taken");
    if (memcmp(request, sent, sizeof request) != 0) return fail("a refused call changed the record");
  }
  if (entry(request, NULL, 1, rows, NULL, NULL) != -1 || entry(request, &monthly, -1, rows, NULL, NULL) != -1 ||
      entry(NULL, &monthly, 1, rows, NULL, NULL) != -1)
    return fail("bad arguments were taken");

  /* Fills every entry with -1, so a row the call fails to write cannot pass as a zero extra. */
  memset(rows, 0xff, sizeof rows);
  if (entry(request, &monthly, 1, rows, NULL, NULL) != 0) return fail("the call was refused");
  for (n = 0; n < KORVALD1_MAX_PERIODS; ++n) total += rows[n];
  /* Entry n belongs to period n + 1. The extras run from period 13 to 186, 174 times 200.00, which
     makes the 34,800.00 checked below. */
  if (rows[11] != 0 || rows[12] != 20000 || rows[185] != 20000 || rows[186] != 0 || rows[699] != 0)
    return fail("row extras differ");
  if (total != 3480000) return fail("total extras differ");
  /* row 187: balance 0.00, payment 364.55; row 188 is empty; totalPaid 205,306.19 */
  if (memcmp(request + 175 + 186 * 23 + 13, "\x00\x00\x00\x00\x0C\x00\x00\x36\x45\x5C", 10) != 0)
    return fail("row 187 differs");
  /* Row n starts at byte 175 + (n - 1) * 23 and its payment 18 bytes further on. An unused row
     holds a packed zero with its sign, not plain zero bytes. */
  if (memcmp(request + 175 + 187 * 23 + 18, "\x00\x00\x00\x00\x0C", 5) != 0) return fail("row 188 is not empty");
  /* Twelve payments of 914.74, 174 of 1,114.74 and the last of 364.55 add up to 205,306.19. */
  if (memcmp(request + 58, "\x00\x00\x02\x05\x30\x61\x9C", 7) != 0) return fail("totalPaid differs");

  /* no extras: the record KORVALD1 gives, and a null output array is allowed */
  memcpy(request, sent, sizeof request);
  /* A null list is accepted with a count of 0, while the same null with a count of 1 was refused
     above. */
  if (entry(request, NULL, 0, NULL, NULL, NULL) != 0) return fail("a call without extras was refused");
  if (memcmp(request + 175 + 359 * 23 + 18, "\x00\x00\x91\x47\x4C", 5) != 0) return fail("row 360 differs");
  puts("c entry with extras: paid off in period 187");
  return 0;
}
