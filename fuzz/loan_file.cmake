# The loan file reader and the record copied into a worksheet, over arbitrary bytes.
kv_add_fuzz(loan_file ${CMAKE_CURRENT_LIST_DIR}/loan_file_fuzz.cpp LIBS kv_worksheet)
