# kvcalc's own parsing: a batch file's header and lines, or a command line, up to the worksheet's checks.
kv_add_fuzz(kvcalc_line ${CMAKE_CURRENT_LIST_DIR}/kvcalc_line_fuzz.cpp LIBS kv_kvcalc)
