# The terminal's bytes at any pace through the real key decoder, over a pseudo-terminal.
kv_add_fuzz(terminal_bytes ${CMAKE_CURRENT_LIST_DIR}/terminal_bytes_fuzz.cpp LIBS kv_screen util)
