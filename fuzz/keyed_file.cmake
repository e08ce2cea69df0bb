# The keyed file reader over arbitrary file contents.
kv_add_fuzz(keyed_file ${CMAKE_CURRENT_LIST_DIR}/keyed_file_fuzz.cpp LIBS kv_services)
