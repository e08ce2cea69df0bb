# kvcalc's batch runner on any file, in each format, on one job and on several.
find_package(nlohmann_json 3 REQUIRED)
kv_add_fuzz(batch_runner ${CMAKE_CURRENT_LIST_DIR}/batch_runner_fuzz.cpp LIBS kv_kvcalc nlohmann_json::nlohmann_json)
target_compile_definitions(batch_runner_fuzz PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
add_dependencies(batch_runner_fuzz KORVALD1 KORVALD2 KORVALD3 korvald_002)
