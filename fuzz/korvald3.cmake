# KORVALD3 through its C entry.
kv_add_fuzz(korvald3_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/korvald3_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/services/korvald3_module.cpp LIBS kv_services)
# The libraries under test need coverage too, or the fuzzer mutates blind.
target_compile_options(kv_services PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(kv_decimal PRIVATE -fsanitize=fuzzer-no-link)
