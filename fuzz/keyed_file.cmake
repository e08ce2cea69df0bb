# The keyed file reader over arbitrary file contents.
kv_add_fuzz(keyed_file_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/keyed_file_fuzz.cpp LIBS kv_services)
