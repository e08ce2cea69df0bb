# KORVALD3 through its C entry.
kv_add_fuzz(korvald3 ${CMAKE_CURRENT_LIST_DIR}/korvald3_fuzz.cpp ${PROJECT_SOURCE_DIR}/services/korvald3_module.cpp
  LIBS kv_services)
