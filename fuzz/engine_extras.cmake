# Random extra payments with random records through the C entry KORVALD1_WITH_EXTRAS, compiled into the target
# with the engine; the factor and date modules are loaded from beside it, as the engine module loads them.
kv_add_fuzz(engine_extras ${CMAKE_CURRENT_LIST_DIR}/engine_extras_fuzz.cpp ${PROJECT_SOURCE_DIR}/engine/module_entry.cpp
  LIBS kv_engine kv_module_services)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/fuzzers/KORVALD2.so ${PROJECT_BINARY_DIR}/fuzzers/KORVALD3.so
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:KORVALD2> ${PROJECT_BINARY_DIR}/fuzzers/KORVALD2.so
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:KORVALD3> ${PROJECT_BINARY_DIR}/fuzzers/KORVALD3.so
  DEPENDS KORVALD2 KORVALD3)
add_custom_target(kv_fuzz_service_modules DEPENDS ${PROJECT_BINARY_DIR}/fuzzers/KORVALD2.so
                                                  ${PROJECT_BINARY_DIR}/fuzzers/KORVALD3.so)
add_dependencies(engine_extras_fuzz kv_fuzz_factor_file kv_fuzz_service_modules)
