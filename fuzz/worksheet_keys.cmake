# The whole program on the virtual terminal driven by any keys over a typed loan: every screen, F4 to a file or a PDF.
kv_add_fuzz(worksheet_keys ${CMAKE_CURRENT_LIST_DIR}/worksheet_keys_fuzz.cpp LIBS kv_worksheet)
target_compile_definitions(worksheet_keys_fuzz PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
add_dependencies(worksheet_keys_fuzz KORVALD1 KORVALD2 KORVALD3 korvald_002 korvald_001)
