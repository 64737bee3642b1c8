# The Windows build's side of the settings module.
#
# The installation's default Options.lvt is built by the native lvt-options
# tool (the file is the same for both builds): a nested native build of this
# source tree makes the tool and the file, which is then copied beside the
# program, where the run command's installer step picks it up.
include(ExternalProject)
set(LVT_NATIVE_TOOLS_DIR ${CMAKE_BINARY_DIR}/native-tools)
ExternalProject_Add(lvt_native_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${LVT_NATIVE_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target lvt_default_options --parallel
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${LVT_NATIVE_TOOLS_DIR}/Options.lvt ${LVT_NATIVE_TOOLS_DIR}/lvt-options)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/Options.lvt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LVT_NATIVE_TOOLS_DIR}/Options.lvt
    ${CMAKE_BINARY_DIR}/Options.lvt
  DEPENDS lvt_native_tools ${LVT_NATIVE_TOOLS_DIR}/Options.lvt
  COMMENT "Copying the default Options.lvt")
add_custom_target(lvt_win_default_options ALL DEPENDS ${CMAKE_BINARY_DIR}/Options.lvt)

# Files written by one build are read by the other: the adapter tests read
# the native default file and write a file of their own, which the native
# tool then has to decrypt to the record the Windows side saved.
if(TARGET lvt_win32_tests)
  set(LVT_OPTIONS_CROSS_DIR ${CMAKE_BINARY_DIR}/options-cross)
  target_compile_definitions(lvt_win32_tests PRIVATE
    LVT_WIN_BUILD_DIR="${CMAKE_BINARY_DIR}" LVT_OPTIONS_CROSS_DIR="${LVT_OPTIONS_CROSS_DIR}")
  add_dependencies(lvt_win32_tests lvt_win_default_options)
  add_test(NAME options_cross_windows_writes
    COMMAND lvt_win32_tests --gtest_brief=1 --gtest_filter=OptionsCross.*)
  set_tests_properties(options_cross_windows_writes PROPERTIES FIXTURES_SETUP lvt_options_cross)
  add_test(NAME options_cross_native_reads
    COMMAND ${CMAKE_COMMAND} -DTOOL=${LVT_NATIVE_TOOLS_DIR}/lvt-options
      -DDIR=${LVT_OPTIONS_CROSS_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/options_tool/cross_read_test.cmake)
  set_tests_properties(options_cross_native_reads PROPERTIES FIXTURES_REQUIRED lvt_options_cross)
  # Both write the same files: the adapter tests leave this suite to the test above.
  list(APPEND LVT_WIN32_TESTS_RUN_APART "OptionsCross.*")
  # It shows no window.
  list(APPEND LVT_WINE_SHARED_TESTS options_cross_windows_writes)
endif()

# The save and read benchmark under Wine (scripts/bench-options); it builds
# only the options-file sources, not the rest of the program.
add_executable(lvt_options_bench EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_LIST_DIR}/options_tool/options_bench_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_tool/options_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_crypto_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_file_layer_win32.cpp)
target_compile_definitions(lvt_options_bench PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
  _WIN32_WINNT=0x0A00)
target_link_options(lvt_options_bench PRIVATE -municode ${LVT_STATIC_LINK})
target_link_libraries(lvt_options_bench PRIVATE lvt_settings bcrypt advapi32 kernel32)
