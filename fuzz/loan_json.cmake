# The JSON C API's loan reading, checks and run, over arbitrary text, with the engine of this build.
find_package(nlohmann_json 3 REQUIRED)
kv_add_fuzz(loan_json ${CMAKE_CURRENT_LIST_DIR}/loan_json_fuzz.cpp ${PROJECT_SOURCE_DIR}/api/loan_json.cpp
  ${PROJECT_SOURCE_DIR}/api/json_scan.cpp
  LIBS kv_kvcalc nlohmann_json::nlohmann_json)
target_include_directories(loan_json_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/api)
target_compile_definitions(loan_json_fuzz PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
add_dependencies(loan_json_fuzz KORVALD1 KORVALD2 KORVALD3 korvald_002)
