# Native tools of the tools module: the fuzz target of the tool files and the
# benchmark of export and import.

add_executable(lvt_bench_tool_files ${CMAKE_CURRENT_LIST_DIR}/bench/tool_files_bench.cpp)
target_link_libraries(lvt_bench_tool_files PRIVATE lvt_tools lvt_settings)

# libFuzzer target (clang, -DLVT_FUZZ=ON): the .lvwz and CSV readers.
if(LVT_FUZZ)
  target_compile_options(lvt_tools PRIVATE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer)
  target_link_options(lvt_tools INTERFACE -fsanitize=address,undefined)
  if(NOT TARGET lvt_fuzz_all)
    add_custom_target(lvt_fuzz_all)
  endif()
  add_executable(lvt_fuzz_tool_files ${CMAKE_CURRENT_LIST_DIR}/fuzz_tool_files.cpp)
  target_compile_options(lvt_fuzz_tool_files PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(lvt_fuzz_tool_files PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(lvt_fuzz_tool_files PRIVATE lvt_tools)
  add_dependencies(lvt_fuzz_all lvt_fuzz_tool_files)
endif()
