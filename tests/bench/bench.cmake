# Start-time benchmark programs (Windows build).
add_executable(lvt_bench_min_dialog WIN32 ${CMAKE_CURRENT_LIST_DIR}/min_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/min_dialog.rc)
target_link_options(lvt_bench_min_dialog PRIVATE -municode ${LVT_STATIC_LINK})
add_executable(lvt_bench_bare_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/min_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bare_window.rc)
target_compile_definitions(lvt_bench_bare_window PRIVATE LVT_BENCH_DIALOG=690) # IDD_SDR
target_include_directories(lvt_bench_bare_window PRIVATE ${CMAKE_SOURCE_DIR}/resources)
target_link_options(lvt_bench_bare_window PRIVATE -municode ${LVT_STATIC_LINK})
add_executable(lvt_bench_start_time ${CMAKE_CURRENT_LIST_DIR}/start_time_win32.cpp)
target_link_options(lvt_bench_start_time PRIVATE -municode ${LVT_STATIC_LINK})
add_executable(lvt_bench_floor WIN32 ${CMAKE_CURRENT_LIST_DIR}/min_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bare_window.rc)
target_compile_definitions(lvt_bench_floor PRIVATE LVT_BENCH_DIALOG=690 LVT_BENCH_FLOOR)
target_include_directories(lvt_bench_floor PRIVATE ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(lvt_bench_floor PRIVATE lvt_win32)
target_link_options(lvt_bench_floor PRIVATE -municode ${LVT_STATIC_LINK})
