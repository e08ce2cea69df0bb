/* The engine called directly on its 16,473-byte request record, as any program can: KORVALD1.so loaded by
   name, the loan written into the record at the README's offsets, the results read back from it.
   Built and run from the checkout:  cc -I engine -o build/request_record examples/request_record.c -ldl
                                     build/request_record build/bin/KORVALD1.so */
#include "korvald1.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* Packed decimal: two digits a byte, the last byte's low half the sign (C plus, D minus). */
static void putPacked(unsigned char* at, int bytes, long long value) {
  int digit;
  long long magnitude = value < 0 ? -value : value;
  at[bytes - 1] = (unsigned char)((magnitude % 10) << 4 | (value < 0 ? 0xD : 0xC));
  magnitude /= 10;
  for (digit = bytes - 2; digit >= 0; --digit) {
    at[digit] = (unsigned char)((magnitude / 10 % 10) << 4 | magnitude % 10);
    magnitude /= 100;
  }
}

static long long getPacked(const unsigned char* at, int bytes) {
  long long value = 0;
  int i;
  for (i = 0; i < bytes - 1; ++i) value = value * 100 + (at[i] >> 4) * 10 + (at[i] & 0xF);
  value = value * 10 + (at[bytes - 1] >> 4); /* the last half byte is the sign */
  return (at[bytes - 1] & 0xF) == 0xD ? -value : value;
}

static void money(const char* label, long long cents) {
  printf("%s %lld.%02lld\n", label, cents / 100, (cents < 0 ? -cents : cents) % 100);
}

/* 100,000.00 at 10.500 % for 360 months; loanType "G" for a growing-equity loan. */
static void fixedLoan(unsigned char* request, char loanType) {
  memset(request, 0, KORVALD1_REQUEST_SIZE);
  request[0] = 'B';                     /* requestCode: payment, then schedule */
  memcpy(request + 1, "360", 3);        /* termMonths, display digits */
  memcpy(request + 4, "000", 3);        /* balloonMonths: none */
  memcpy(request + 7, "03", 2);         /* planCode, as the program sends it */
  request[9] = (unsigned char)loanType; /* loanType: " " fixed rate */
  request[11] = ' ';                    /* adjustableFlag: not adjustable */
  putPacked(request + 24, 3, 10500);    /* noteRate 10.500 */
  putPacked(request + 27, 5, 10000000); /* loanAmount 100,000.00 */
}

/* The first schedule row whose balance is not above zero. */
static int finalPeriod(const unsigned char* request) {
  int n;
  for (n = 1; n < KORVALD1_MAX_PERIODS; ++n)
    if (getPacked(request + 175 + 23 * (n - 1) + 13, 5) <= 0) break;
  return n;
}

static void printLine(const char* line, void* context) { printf("%s: %s\n", (const char*)context, line); }

int main(int argc, char** argv) {
  static unsigned char request[KORVALD1_REQUEST_SIZE];
  long long rows[KORVALD1_MAX_PERIODS];
  const struct korvald1_extra monthly = {20000, 13, 0, 1}; /* 200.00 more each period from period 13 */
  void (*korvald1)(unsigned char*);
  void (*withConsole)(unsigned char*, KORVALD1_CONSOLE, void*);
  int (*withExtras)(unsigned char*, const struct korvald1_extra*, int, long long*, KORVALD1_CONSOLE, void*);
  void* engine = dlopen(argc > 1 ? argv[1] : "build/bin/KORVALD1.so", RTLD_NOW);
  if (engine == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  *(void**)(&korvald1) = dlsym(engine, "KORVALD1");
  *(void**)(&withConsole) = dlsym(engine, "KORVALD1_WITH_CONSOLE");
  *(void**)(&withExtras) = dlsym(engine, "KORVALD1_WITH_EXTRAS");
  if (korvald1 == NULL || withConsole == NULL || withExtras == NULL) {
    fprintf(stderr, "not the engine: %s\n", dlerror());
    return 1;
  }

  fixedLoan(request, ' ');
  korvald1(request);
  money("KORVALD1: payment", getPacked(request + 32, 5));
  money("KORVALD1: total paid", getPacked(request + 58, 7));
  money("KORVALD1: period 1 interest", getPacked(request + 175 + 5, 5));
  printf("KORVALD1: final period %d\n", finalPeriod(request));

  /* a growing-equity loan at 3 % raises its payment more often than the payment stream records */
  fixedLoan(request, 'G');
  putPacked(request + 24, 3, 3000);
  withConsole(request, printLine, "KORVALD1_WITH_CONSOLE");

  fixedLoan(request, ' ');
  if (withExtras(request, &monthly, 1, rows, NULL, NULL) != 0) return 1;
  printf("KORVALD1_WITH_EXTRAS: final period %d\n", finalPeriod(request));
  money("KORVALD1_WITH_EXTRAS: extra in period 13", rows[12]);
  money("KORVALD1_WITH_EXTRAS: total paid", getPacked(request + 58, 7));
  dlclose(engine);
  return 0;
}
