# The keyed file reader over arbitrary file contents.
kv_add_fuzz(keyed_file_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/keyed_file_fuzz.cpp LIBS kv_services)
# The libraries under test need coverage too, or the fuzzer mutates blind.
target_compile_options(kv_services PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(kv_decimal PRIVATE -fsanitize=fuzzer-no-link)
