/* Calls both service entries from C through their C header. */
#include "services/korvald_services.h"

#include <stdio.h>
#include <string.h>

/* Counted rather than stopping at the first, so one run reports each failed check. */
static int failures = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  /* Two dates of six digits, a count of five and one status byte. The "?" must be replaced by the
     service. */
  unsigned char date[KORVALD3_REQUEST_SIZE];
  memcpy(date,
         "010190010191"
         "00000"
         "?",
         KORVALD3_REQUEST_SIZE);
  KORVALD3(date);
  expect(memcmp(date,
                "010190010191"
                "00365"
                " ",
                KORVALD3_REQUEST_SIZE) == 0,
         "365 days from 010190 to 010191");

  /* code 16, year 01, 100000.00 (packed 7.2), 8.000 (packed 2.3), term 360, stale result, status */
  unsigned char gpm[KORVALD2_REQUEST_SIZE] = {'1',  '6',  '0', '1', 0x01, 0x00, 0x00, 0x00, 0x0C, 0x08,
                                              0x00, 0x0C, '3', '6', '0',  0x99, 0x99, 0x99, 0x9C, 'X'};
  KORVALD2(gpm);
  /* Packed decimal: two digits a byte, with the sign C in the last half byte, so the digits
     0061016 mean 610.16. */
  const unsigned char payment[] = {0x00, 0x61, 0x01, 0x6C}; /* 610.16 */
  expect(memcmp(gpm + 15, payment, sizeof payment) == 0, "610.16 for plan 16 year 01");
  expect(gpm[19] == 'X', "table path leaves the status");

  gpm[0] = 0xFF;
  gpm[1] = 0xFF;
  unsigned char before[KORVALD2_REQUEST_SIZE];
  /* Copied after the two bytes are set, so the comparison covers the marker as well. */
  memcpy(before, gpm, sizeof before);
  KORVALD2(gpm);
  expect(memcmp(before, gpm, sizeof before) == 0, "0xFF 0xFF leaves the record");

  return failures == 0 ? 0 : 1;
}
