# The printer settings the worksheet reads and F4's typed file name, then a report sent to one of the places a
# printer can be (files, folders, a device, a FIFO, a few fixed commands) in a scratch folder.
kv_add_fuzz(printer_settings ${CMAKE_CURRENT_LIST_DIR}/printer_settings_fuzz.cpp LIBS kv_worksheet)
