# The field editor fed arbitrary key sequences on the virtual terminal.
kv_add_fuzz(screen_editor ${CMAKE_CURRENT_LIST_DIR}/screen_editor_fuzz.cpp LIBS kv_screen)
