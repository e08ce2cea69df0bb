# KORVALD2 through its C entry, with the generated KORVALD.002 beside the fuzzer so the file path reads it.
kv_add_fuzz(korvald2 ${CMAKE_CURRENT_LIST_DIR}/korvald2_fuzz.cpp ${PROJECT_SOURCE_DIR}/services/korvald2_module.cpp
  LIBS kv_services)
add_dependencies(korvald2_fuzz kv_fuzz_factor_file)
