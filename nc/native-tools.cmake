# Native extras of the NC module: the libFuzzer targets of renumbering and the
# tool-data update (clang, -DLVT_FUZZ=ON; scripts/fuzz runs every
# lvt_fuzz_* target) and the benchmark of the NC text services.

add_executable(lvt_bench_nc_text ${CMAKE_SOURCE_DIR}/tests/bench/nc_text_bench.cpp)
target_link_libraries(lvt_bench_nc_text PRIVATE lvt_nc lvt_settings)
target_compile_definitions(lvt_bench_nc_text PRIVATE
  LVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LVT_BINARY_DIR="${CMAKE_BINARY_DIR}")

if(LVT_FUZZ)
  target_compile_options(lvt_nc PRIVATE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer)
  target_link_options(lvt_nc INTERFACE -fsanitize=address,undefined)
  if(NOT TARGET lvt_fuzz_all)
    add_custom_target(lvt_fuzz_all)
  endif()
  foreach(name renumber tool_update)
    add_executable(lvt_fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp)
    target_compile_options(lvt_fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(lvt_fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(lvt_fuzz_${name} PRIVATE lvt_nc lvt_settings)
    add_dependencies(lvt_fuzz_all lvt_fuzz_${name})
  endforeach()
endif()
