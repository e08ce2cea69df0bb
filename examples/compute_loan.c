/* One loan through libkorvald.so from C: its figures as JSON, then a loan the engine refuses.
   cc compute_loan.c -Iapi -Lbuild/bin -lkorvald -Wl,-rpath,build/bin */
#include "korvald.h"

#include <stdio.h>
#include <string.h>

/* The text after `"name": ` in a JSON text, up to the next comma or line end: enough for a look at one figure
   (a program would use its JSON library). */
static void print_field(const char* json, const char* name) {
  char key[64];
  snprintf(key, sizeof key, "\"%s\": ", name);
  const char* at = strstr(json, key);
  if (at == NULL) return;
  at += strlen(key);
  printf("%s %.*s\n", name, (int)strcspn(at, ",\n"), at);
}

int main(void) {
  printf("korvald %s\n", korvald_version());

  char* result = korvald_compute(
      "{\"amount\": \"100000.00\", \"rate\": \"10.5\", \"term\": 360, \"apr\": true, \"extra\": [\"200@13-\"]}");
  if (result == NULL) return 1;
  if (strstr(result, "\"error\"") != NULL) {
    printf("%s\n", result);
    korvald_free(result);
    return 1;
  }
  /* the inputs come first, as they were taken; the figures follow under "results" */
  const char* figures = strstr(result, "\"results\"");
  if (figures == NULL) figures = result;
  print_field(figures, "payment");
  print_field(figures, "totalInterest");
  print_field(figures, "finalPeriod");
  print_field(figures, "annualPercentageRate");
  print_field(figures, "interestSaved");
  korvald_free(result);

  /* a refused loan comes back as an error object naming the option, with kvcalc's message */
  char* refused = korvald_compute("{\"amount\": \"100000\", \"rate\": \"0\", \"term\": 360}");
  if (refused == NULL) return 1;
  printf("%s\n", refused);
  korvald_free(refused);
  return 0;
}
