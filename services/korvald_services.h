/* Entry points of the factor and date service modules, callable from C. */
#ifndef KORVALD_SERVICES_H
#define KORVALD_SERVICES_H

#if defined(__GNUC__)
#define KORVALD_SERVICE_API __attribute__((visibility("default")))
#else
#define KORVALD_SERVICE_API
#endif

#define KORVALD2_REQUEST_SIZE 20
#define KORVALD3_REQUEST_SIZE 18

#ifdef __cplusplus
extern "C" {
#endif

/* Graduated-payment factor service over its 20-byte request, written in place. */
KORVALD_SERVICE_API void KORVALD2(unsigned char* request);

/* Date and day-count service over its 18-byte request, written in place. */
KORVALD_SERVICE_API void KORVALD3(unsigned char* request);

#ifdef __cplusplus
}
#endif

#endif
