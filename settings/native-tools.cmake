# Native tools of the settings module: lvt-options (builds and reads options
# files), the installation's default Options.lvt, and the fuzz targets.

add_executable(lvt-options ${CMAKE_CURRENT_LIST_DIR}/options_tool/lvt_options_tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_tool/options_bench.cpp)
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

# libFuzzer targets (clang, -DLVT_FUZZ=ON): the options-file reader and the
# text form. scripts/fuzz runs every lvt_fuzz_* target of a build.
if(LVT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LVT_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(lvt_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_compile_options(lvt_settings PRIVATE ${lvt_fuzz_flags})
  # Everything that links the instrumented library needs the runtimes.
  target_link_options(lvt_settings INTERFACE -fsanitize=address,undefined)
  if(NOT TARGET lvt_fuzz_all)
    add_custom_target(lvt_fuzz_all)
  endif()
  foreach(name options_reader options_text options_start_reader options_readers_agree)
    set(target lvt_fuzz_${name})
    if(name STREQUAL "options_reader")
      set(target lvt_fuzz_options)
    endif()
    add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${target} PRIVATE lvt_settings)
    add_dependencies(lvt_fuzz_all ${target})
  endforeach()
endif()
