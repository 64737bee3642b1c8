# Native tools of the settings module: lvt-options (builds and reads options
# files), the installation's default Options.lvt, and the fuzz targets.

add_executable(lvt-options ${CMAKE_CURRENT_LIST_DIR}/options_tool/lvt_options_tool.cpp)
target_link_libraries(lvt-options PRIVATE lvt_settings)

# The default options file of an installation, built from its text form.
set(LVT_DEFAULT_OPTIONS_TEXT ${CMAKE_CURRENT_LIST_DIR}/default_options.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/Options.lvt
  COMMAND lvt-options build ${LVT_DEFAULT_OPTIONS_TEXT} ${CMAKE_BINARY_DIR}/Options.lvt
  DEPENDS lvt-options ${LVT_DEFAULT_OPTIONS_TEXT}
  COMMENT "Building the default Options.lvt")
add_custom_target(lvt_default_options ALL DEPENDS ${CMAKE_BINARY_DIR}/Options.lvt)

# The options file as the tool builds and reads it, end to end.
add_test(NAME settings_default_options
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:lvt-options> -DTEXT=${LVT_DEFAULT_OPTIONS_TEXT}
    -DWORK=${CMAKE_BINARY_DIR}/options-tool-test
    -P ${CMAKE_CURRENT_LIST_DIR}/options_tool/tool_test.cmake)
