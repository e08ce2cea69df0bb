# The engine on any record, with the factor and date services called in process; the seeds are written by
# engine_record_seeds (a request of every loan kind, in the target's input order).
kv_add_fuzz(engine_record ${CMAKE_CURRENT_LIST_DIR}/engine_record_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/services/korvald2_module.cpp ${PROJECT_SOURCE_DIR}/services/korvald3_module.cpp
  LIBS kv_engine kv_services)
add_dependencies(engine_record_fuzz kv_fuzz_factor_file)

add_executable(engine_record_seeds ${CMAKE_CURRENT_LIST_DIR}/engine_record_seeds.cpp)
set_target_properties(engine_record_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers/tools)
target_include_directories(engine_record_seeds PRIVATE ${PROJECT_SOURCE_DIR}/bench/engine ${PROJECT_SOURCE_DIR}/engine)
target_link_libraries(engine_record_seeds PRIVATE kv_decimal)
