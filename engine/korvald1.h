#ifndef KORVALD1_H
#define KORVALD1_H
/* The amortization engine: one 16,473-byte request record, read and written in place. */
#ifdef __cplusplus
extern "C" {
#endif
#define KORVALD1_REQUEST_SIZE 16473
/* Receives the engine's console line (without a line end) and the caller's context. */
typedef void (*KORVALD1_CONSOLE)(const char* line, void* context);
/* The engine's console line goes to standard error. */
void KORVALD1(unsigned char* request);
/* The same call, with the console line handed to `console` (nothing is written when it is null). */
void KORVALD1_WITH_CONSOLE(unsigned char* request, KORVALD1_CONSOLE console, void* context);
/* A figure the loan needs that has more digits than its field holds (the payment of a loan too large for its rate
   and term, above 9,999,999.99) is never handed out: the record comes back as it was sent with every result
   cleared (the payment zero, no schedule), and the console line names the figure and its value between these two:
   "KORVALD1 ... PAYMENT 10049500.00 DOES NOT FIT ITS FIELD". */
#define KORVALD1_FIELD_LINE_START "KORVALD1 ... "
#define KORVALD1_FIELD_LINE_END " DOES NOT FIT ITS FIELD"
/* Extra principal payments beside the record, which has no room for them. */
#define KORVALD1_MAX_PERIODS 700
struct korvald1_extra {
  long long amount_cents; /* above zero, at most 999999999 (9,999,999.99) */
  int first_period;       /* 1-based */
  int last_period;        /* 0: to payoff; otherwise at least first_period */
  int every;              /* 0: once in first_period; 1: every period; 12: every twelfth; ... */
};
/* KORVALD1 with `count` extra payments: each is paid after the period's scheduled payment, as principal only,
   cut to the balance; the loan ends in the period the balance reaches zero. The record's results are filled
   as KORVALD1 fills them (totalPaid includes the extras); the extra paid in period n goes into
   row_extras[n - 1] in cents, zero past the schedule's end. row_extras holds KORVALD1_MAX_PERIODS values, or
   is null. The console line goes to `console` as with KORVALD1_WITH_CONSOLE. Returns 0 when the call was made; -1, with nothing changed, for a null record, a negative count,
   null extras with a count above zero, or an extra out of the ranges above. */
int KORVALD1_WITH_EXTRAS(unsigned char* request, const struct korvald1_extra* extras, int count, long long* row_extras,
                         KORVALD1_CONSOLE console, void* context);
#ifdef __cplusplus
}
#endif
#endif
