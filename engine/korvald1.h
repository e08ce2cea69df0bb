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
#ifdef __cplusplus
}
#endif
#endif
