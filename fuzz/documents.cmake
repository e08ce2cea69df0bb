# kvcalc's writers (table, CSV, JSON, report, PDF, chart) on random valid loans of every kind.
find_package(nlohmann_json 3 REQUIRED)
kv_add_fuzz(documents ${CMAKE_CURRENT_LIST_DIR}/documents_fuzz.cpp LIBS kv_kvcalc nlohmann_json::nlohmann_json)
target_compile_definitions(documents_fuzz PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
add_dependencies(documents_fuzz KORVALD1 KORVALD2 KORVALD3 korvald_002)
