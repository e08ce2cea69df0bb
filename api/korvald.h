#ifndef KORVALD_H
#define KORVALD_H
/* The loan engine as JSON: a loan in, as kvcalc's options; its figures out, as `kvcalc --format json` prints them.
   Every call may be made from many threads at once. Link with -lkorvald (build/bin/libkorvald.so). */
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
   for a flag, null for none, or an array of strings and integers for a repeated option.
   Returns, as a text to give to korvald_free, the JSON object `kvcalc --format json` prints for the loan,
   or {"error":{"kind":"loan","option":"--rate","message":"must not be zero"}} for a refused loan (the option
   is null when the text is no JSON object), or {"error":{"kind":"engine","option":null,"message":...}} when the
   engine, its services or its factor file cannot be used. NULL only when memory runs out. */
KORVALD_API char* korvald_compute(const char* loan_json);

/* As korvald_compute, without the "schedule" array: the figures a portfolio keeps, at a fraction of the cost. */
KORVALD_API char* korvald_compute_summary(const char* loan_json);

/* The terms of a saved loan file NAME.KV$ as the JSON object korvald_compute takes, or an error object as above
   naming the file. */
KORVALD_API char* korvald_read_loan_file(const char* path);

/* Frees a text returned by the calls above; NULL is allowed. */
KORVALD_API void korvald_free(char* text);

/* The version of the engine and of this library, "1.00". */
KORVALD_API const char* korvald_version(void);

#ifdef __cplusplus
}
#endif
#endif
