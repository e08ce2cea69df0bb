#ifndef KORVALD1_H
#define KORVALD1_H
/* The amortization engine: one 16,473-byte request record, read and written in place. */
#ifdef __cplusplus
extern "C" {
#endif
#define KORVALD1_REQUEST_SIZE 16473
void KORVALD1(unsigned char* request);
#ifdef __cplusplus
}
#endif
#endif
