# The worksheet's loan-file retrieve and save: the file window KVA001N driven by any keys over whatever stands
# at a loan file's name in a scratch folder.
kv_add_fuzz(file_window ${CMAKE_CURRENT_LIST_DIR}/file_window_fuzz.cpp LIBS kv_worksheet)
