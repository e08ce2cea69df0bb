kv_add_fuzz(engine_record_fuzz ${CMAKE_CURRENT_LIST_DIR}/engine_record_fuzz.cpp LIBS kv_engine)
