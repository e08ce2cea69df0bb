# The engine's C entries as a caller in another language meets them: KORVALD1, KORVALD1_WITH_CONSOLE and
# KORVALD1_WITH_EXTRAS over any record and any extras, the services loaded by name from beside the fuzzer.
kv_add_fuzz(c_entries ${CMAKE_CURRENT_LIST_DIR}/c_entries_fuzz.cpp ${PROJECT_SOURCE_DIR}/engine/module_entry.cpp
  LIBS kv_engine kv_module_services)
target_include_directories(c_entries_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/engine)
foreach(module KORVALD2 KORVALD3)
  add_custom_command(TARGET c_entries_fuzz POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${PROJECT_BINARY_DIR}/fuzzers/)
  add_dependencies(c_entries_fuzz ${module})
endforeach()
add_dependencies(c_entries_fuzz kv_fuzz_factor_file)
