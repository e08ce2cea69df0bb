# KORVALD2 through its C entry, with the generated KORVALD.002 beside the fuzzer so the file path reads it.
kv_add_fuzz(korvald2_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/korvald2_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/services/korvald2_module.cpp LIBS kv_services)
add_dependencies(korvald2_fuzz korvald_002)
add_custom_command(TARGET korvald2_fuzz POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${KV_BIN_DIR}/KORVALD.002 $<TARGET_FILE_DIR:korvald2_fuzz>/KORVALD.002)
# The libraries under test need coverage too, or the fuzzer mutates blind.
target_compile_options(kv_services PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(kv_decimal PRIVATE -fsanitize=fuzzer-no-link)
