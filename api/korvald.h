#ifndef KORVALD_H
#define KORVALD_H
/* The loan engine as JSON: a loan in, as kvcalc's options; its figures out, as `kvcalc --format json` prints them.
   Every call may be made from many threads at once. Link with -lkorvald (build/bin/libkorvald.so).
   Each thread loads the engine KORVALD1 on its first loan and keeps it: from the directory KORVALD_MODULE_PATH
   names, else from the directory of libkorvald.so itself; its services and factor file come from beside it. */
#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KORVALD_API __attribute__((visibility("default")))
#else
#define KORVALD_API
#endif

/* Computes one loan. `loan_json` is a JSON object whose names are kvcalc's loan options without the dashes
   ("amount", "rate", "term", "type", "step", "extra", "apr", "loan-date", ...): a value is a string, read as
   the batch file's cell of that column ("100000.00", "biweekly+adjustable", "yes"), an integer, true or false
   for a flag, null for none, or an array of strings and integers for a repeated option; "loan" is the path of
   a saved loan file, as with kvcalc --loan. A number that is not an integer is refused: amounts go as strings.
   Returns, as a text to give to korvald_free, the JSON object `kvcalc --format json` prints for the loan,
   or {"error":{"kind":"loan","option":"--rate","message":"must not be zero"}} for a refused loan (the option
   is null when the text is no JSON object), or {"error":{"kind":"engine","option":null,"message":...}} when the
   engine, its services or its factor file cannot be used. NULL only when memory runs out. */
KORVALD_API char* korvald_compute(const char* loan_json);

/* The loan's figures as `kvcalc --batch --format json` gives them for its line, with its total paid:
   {"payment":"914.74","totalInterest":"229306.40","totalPaid":"329306.40","finalPeriod":360,"warnings":[]}
   (with "annualPercentageRate" and "oddDays" when the rate is asked), or the error object of korvald_compute.
   Given a JSON array of loans, returns an array of those in the same order: a portfolio's loans in one call.
   As in a batch file, "loan" names a loan file NAME.KV$ in the current directory by NAME alone. */
KORVALD_API char* korvald_compute_summary(const char* loans_json);

/* Loans as columns, for portfolios: korvald_compute_columns takes one column a term and gives the figures back in
   arrays of int64 (cents, counts), with no JSON on either side. */
enum korvald_column_kind {
  KORVALD_TEXT = 0,    /* `text`: each loan's value as the batch file's cell of that column ("100,000.00", "yes") */
  KORVALD_INTEGER = 1, /* `numbers`: each loan's value as a whole number (a term of 360, an amount of 100000) */
  KORVALD_CENTS = 2    /* `numbers`: each loan's amount in cents (10000000 for 100,000.00) */
};
typedef struct korvald_column {
  const char* name;             /* the term as a batch file's column names it: "amount", "rate", "term", "apr", ... */
  int kind;                     /* a korvald_column_kind */
  const char* const* text;      /* KORVALD_TEXT: one a loan; NULL or "" where a loan has none */
  const long long* numbers;     /* KORVALD_INTEGER, KORVALD_CENTS: one a loan */
  const unsigned char* missing; /* NULL, or one a loan: not zero where the loan has no value (a null) */
} korvald_column;

/* A loan's outcome in korvald_column_results.error. */
enum korvald_outcome {
  KORVALD_COMPUTED = 0,
  KORVALD_LOAN_REFUSED = 1,   /* a term's value (or the loan as a whole) is refused: the message says which and why */
  KORVALD_COLUMN_REFUSED = 2, /* a column is of no term, given twice, of no kind, or without its array */
  KORVALD_ENGINE_FAILED = 3   /* the engine, its services or its factor file could not be used */
};
/* The figures, each array `count` long and the caller's; an array left NULL is not filled. A refused loan has
   zeros in every figure. */
typedef struct korvald_column_results {
  long long* payment;           /* cents */
  long long* total_interest;    /* cents */
  long long* total_paid;        /* cents: the payments, premiums and extra payments */
  long long* total_of_payments; /* cents, as the disclosure gives it */
  long long* final_period;
  long long* annual_percentage_rate; /* thousandths of a percent; 0 where the rate is not asked */
  long long* odd_days;               /* 0 where the rate is not asked */
  long long* interest_saved;         /* cents, with extra payments against the loan without them; else 0 */
  unsigned char* rate_asked;         /* 1 where the rate was asked */
  unsigned char* has_interest_saved; /* 1 where the loan has extra payments */
  int* error;                        /* a korvald_outcome */
  char** message;                    /* NULL where computed, else the refusal as the batch words it ("--rate: must
                                        not be zero"), to give to korvald_free */
} korvald_column_results;
/* Computes `count` loans given as `column_count` columns into `results`, loan by loan as kvcalc's batch computes
   its lines (a "loan" column names NAME.KV$ in the current directory). Returns 0 when every loan has its outcome,
   -1 when the call itself is wrong (no results, a negative count, NULL columns) and nothing is filled. Safe from
   many threads at once, each thread keeping its own engine. */
KORVALD_API int korvald_compute_columns(const korvald_column* columns, int column_count, long long count,
                                        korvald_column_results* results);
/* The terms of a saved loan file NAME.KV$ as the JSON object korvald_compute takes, or an error object as above
   naming the file. */
KORVALD_API char* korvald_read_loan_file(const char* path);

/* Loans' projected cash flows under scenarios. `request_json` is
   {"loans": [loan objects as korvald_compute_summary takes them], "scenarios": [{"cpr": "6", "cdr": "1",
   "severity": "35", "lag": 6, "fee": "0.25"}, ...], "level": "pool"}: each scenario "cpr" or "psa" (a PSA speed,
   "150"), "cdr", "severity", "fee" (percents as strings or integers, each a value or an array by period whose
   last value is carried on), "lag" (months) and "price" (ignored here); "level" "pool" (the default) or "loan".
   Returns {"scenarios": [one a scenario, in order], "loanErrors": [{"index": 3, "error": {"kind": "loan",
   "option": "--rate", "message": ...}}]}: a scenario is {"startBalance": cents, "loans": n, "columns": {"period":
   [...], "scheduledPayment": [...], "scheduledPrincipal", "interest", "prepaid", "defaulted", "loss", "recovery",
   "fee", "balance", "cashFlow"}} (integers: cents; with "level" "loan" also "loan": each row's index in "loans",
   the loans' rows one after another in order), or {"error": {"term": "cpr", "message": ...}}. A refused loan is
   left out of every scenario; a refused scenario computes nothing. An error object as korvald_compute's for a
   request that is none, or when the engine cannot be used. */
KORVALD_API char* korvald_cashflows(const char* request_json);

/* The same projection with the loans as columns, as korvald_compute_columns takes them, and each scenario's rows
   back as arrays of int64, with no JSON for the loans or the figures. The library fills a korvald_cashflow_rows a
   scenario (its arrays the library's, given back with korvald_free_cashflow_rows). */
typedef struct korvald_cashflow_rows {
  long long row_count;          /* the rows: the pool's periods, or every loan's rows one loan after another */
  long long* loan;              /* per loan: the row's loan (its place in the columns, from 0); NULL for the pool */
  long long* period;            /* 1 on (each loan's from 1 again) */
  long long* scheduled_payment; /* cents, as each figure below */
  long long* scheduled_principal;
  long long* interest;
  long long* prepaid;
  long long* defaulted;
  long long* loss;
  long long* recovery;
  long long* fee;
  long long* balance;
  long long* cash_flow;
  long long start_balance; /* cents: the amounts of the loans projected */
  long long loans;         /* the loans projected */
  char* error_term;        /* NULL, or the term a refused scenario is refused for ("cpr"); it then has no rows */
  char* error_message;
} korvald_cashflow_rows;
/* Projects `count` loans given as `column_count` columns under the `scenario_count` scenarios of `scenarios_json`
   (a JSON array of scenario objects as korvald_cashflows takes them) into `scenarios` (the caller's, one a
   scenario): the pool's rows when `per_loan` is 0, else each loan's in the columns' order. `loan_error` and
   `loan_message` are NULL or `count` long: a loan's korvald_outcome and, where it is refused (a bi-weekly loan
   too), the refusal as the batch words it, to give to korvald_free; a refused loan is left out of every scenario.
   Returns 0, or -1 when the call itself is wrong (NULL columns or scenarios, a negative count, scenarios that are
   no JSON array or not `scenario_count` of them) and nothing is filled. Safe from many threads at once. */
KORVALD_API int korvald_cashflow_columns(const korvald_column* columns, int column_count, long long count,
                                         const char* scenarios_json, int per_loan, korvald_cashflow_rows* scenarios,
                                         int scenario_count, int* loan_error, char** loan_message);
/* Gives back what korvald_cashflow_columns filled in `rows` and clears it. */
KORVALD_API void korvald_free_cashflow_rows(korvald_cashflow_rows* rows);

/* A pool's figures: {"columns": {the columns of a scenario of korvald_cashflows}, "price": "99.5"} into
   {"startBalance": "...", "weightedAverageLife": "7.23" (years, null without principal), "yield": {"monthly":
   "0.0051234567", "bondEquivalent": "6.234567"} or {"error": {"term": "price", ...}} (only with a price),
   "totals": {...}}. */
KORVALD_API char* korvald_cashflow_summary(const char* request_json);

/* Two to four loans (a JSON array of loan objects as korvald_compute takes) side by side, as
   `kvcalc --compare --format json` prints them: {"base":0,"loans":[{"name":"loan 1","error":null,
   "firstPayment":"1896.20",...,"difference":null,"breakEvenPeriod":null,...},...]}. A loan refused has
   {"name":..,"error":{"option":"--rate","message":"must not be zero"}} in its slot and the others are compared;
   fewer than two or more than four loans are an error object. A slot is named by its "loan" file, else "loan N". */
KORVALD_API char* korvald_compare(const char* loans_json);

/* Refinancing: {"existing": loan, "reached": payments made on it (default 0), "new": loan, "costs": "3500.00"}
   as `kvcalc --refinance --format json`; the new loan's amount is the existing loan's balance when it gives none,
   its costs its prepaid finance charge when "costs" is not given. A loan known by its balance, rate and remaining
   term is the loan {"amount": balance, "rate": rate, "term": months} with nothing reached. */
KORVALD_API char* korvald_refinance(const char* request_json);

/* What a payment can buy: a loan object with "solve": "amount", "term" or "rate" and "payment" the payment to
   fit (the solved term may be left out), as `kvcalc --solve --format json`: {"solve":"amount","payment":"1000.00",
   "value":"158211.61","valuePayment":"1000.00","next":"158211.62","nextPayment":"1000.01"}. When nothing fits,
   the error object says why: {"error":{"kind":"loan","option":"--solve","message":"no term fits ..."}}. */
KORVALD_API char* korvald_solve(const char* loan_json);

/* A loan year by year, as `kvcalc --yearly --format json`: {"calendarYears":false,"years":[{"year":1,
   "firstPeriod":1,"lastPeriod":12,"principal":..,"interest":..,"insurance":..,"extra":..,"payments":..,
   "balance":..,"principalToDate":..,"interestToDate":..},...]}. */
KORVALD_API char* korvald_yearly(const char* loan_json);

/* Frees a text returned by the calls above; NULL is allowed. */
KORVALD_API void korvald_free(char* text);

/* The version of the engine and of this library, "1.00". */
KORVALD_API const char* korvald_version(void);

#ifdef __cplusplus
}
#endif
#endif
