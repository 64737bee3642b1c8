# Windows deliverables (mingw-w64 cross build), run and tested under Wine.
enable_language(RC)
enable_testing()
set(LVT_STATIC_LINK -static -static-libgcc -static-libstdc++)
# The DLLs that the start-up and the first function window do not call are
# loaded at their first use (cmake/DelayImport.cmake); the others at start.
include(${CMAKE_CURRENT_LIST_DIR}/DelayImport.cmake)
set(LVT_WIN_LIBS)
foreach(dll gdiplus msimg32 ole32 oleaut32 wininet urlmon comdlg32 winmm)
  lvt_delay_import_library(delay_lib ${dll})
  list(APPEND LVT_WIN_LIBS ${delay_lib})
endforeach()
list(APPEND LVT_WIN_LIBS comctl32 shlwapi shell32 uuid advapi32 bcrypt gdi32 user32 kernel32)

# Every Windows-only source except the program entry goes into one library,
# so that the adapter tests link the same code as the program.
set(win_srcs)
foreach(folder app common settings reports calculators design nc tools)
  lvt_win32_sources(s ${folder})
  list(APPEND win_srcs ${s})
endforeach()
add_library(lvt_win32 STATIC ${win_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_compile_definitions(lvt_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
  _WIN32_WINNT=0x0A00)
target_link_libraries(lvt_win32 PUBLIC lvt_core ${LVT_WIN_LIBS})

# The sketches: drawn as SVG (resources/sketches/<resource id>_<what>.svg),
# converted to PNG resources at build time.
find_program(LVT_RSVG rsvg-convert REQUIRED)
file(GLOB sketch_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/sketches/*.svg)
set(sketch_pngs)
set(sketch_rc "// Generated from resources/sketches by cmake/Windows.cmake. Do not edit.\n")
foreach(svg IN LISTS sketch_svgs)
  get_filename_component(name ${svg} NAME_WE)
  string(REGEX MATCH "^[0-9]+" id ${name})
  set(png ${LVT_GEN}/sketches/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LVT_GEN}/sketches
    COMMAND ${LVT_RSVG} -b white -o ${png} ${svg}
    DEPENDS ${svg} COMMENT "Sketch ${name}.png")
  list(APPEND sketch_pngs ${png})
  string(APPEND sketch_rc "${id} PNG \"sketches/${name}.png\"\n")
endforeach()
file(GENERATE OUTPUT ${LVT_GEN}/sketches.rc CONTENT "${sketch_rc}")
add_custom_target(lvt_sketches DEPENDS ${sketch_pngs})

# The program.
file(GLOB app_main CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/main*.cpp)
add_executable(Lurventiko_Tools64 WIN32 ${app_main} ${CMAKE_SOURCE_DIR}/resources/app.rc)
target_link_options(Lurventiko_Tools64 PRIVATE -municode ${LVT_STATIC_LINK})
target_link_libraries(Lurventiko_Tools64 PRIVATE lvt_win32)
add_dependencies(Lurventiko_Tools64 lvt_sketches)
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/app.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/resources/app.manifest;${CMAKE_SOURCE_DIR}/resources/lurventiko.ico;${LVT_GEN}/sketches.rc;${sketch_pngs}")

# The two language libraries: resource-only DLLs generated from texts.tsv.
foreach(lang de_de en_us)
  string(SUBSTRING ${lang} 0 2 short)
  add_library(lang_${lang} SHARED ${LVT_GEN}/lang_${short}.rc)
  set_target_properties(lang_${lang} PROPERTIES PREFIX "" OUTPUT_NAME Lurventiko_Tools_${lang}
    SUFFIX ".DLL" LINKER_LANGUAGE C)
  target_link_options(lang_${lang} PRIVATE -nostdlib -Wl,-e,0 -s)
endforeach()

# GoogleTest for the adapter tests under Wine.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Suites of lvt_win32_tests that run as tests of their own, and tests that
# show no window and so share one prefix (see the end of this file).
set(LVT_WIN32_TESTS_RUN_APART)
set(LVT_WINE_SHARED_TESTS)
file(GLOB win_test_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
# Resources of the adapter tests (test sketches, menus, string tables).
file(GLOB win_test_rcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.rc)
file(GLOB win_test_rc_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.png)
set_source_files_properties(${win_test_rcs} PROPERTIES OBJECT_DEPENDS "${win_test_rc_inputs}")
if(win_test_srcs)
  add_executable(lvt_win32_tests ${win_test_srcs} ${win_test_rcs})
  target_link_libraries(lvt_win32_tests PRIVATE lvt_win32 gtest gtest_main)
  target_link_options(lvt_win32_tests PRIVATE ${LVT_STATIC_LINK})
  # Some tests read the program's menus and the English library's texts.
  add_dependencies(lvt_win32_tests Lurventiko_Tools64 lang_en_us lang_de_de)
endif()

# The portable suites of pure computation also run in the Windows build under
# Wine: the same numbers, formats and layouts come out of both compilers.
foreach(folder common app calculators plugin)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(srcs)
    add_executable(lvt_wine_tests_${folder} ${srcs})
    target_link_libraries(lvt_wine_tests_${folder} PRIVATE lvt_${folder} gtest gtest_main)
    target_link_options(lvt_wine_tests_${folder} PRIVATE ${LVT_STATIC_LINK})
    target_compile_definitions(lvt_wine_tests_${folder} PRIVATE
      LVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LVT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME wine_${folder} COMMAND lvt_wine_tests_${folder} --gtest_brief=1)
    list(APPEND LVT_WINE_SHARED_TESTS wine_${folder})
  endif()
endforeach()

# The end-to-end driver: a console program that runs inside the test prefix
# and drives the real program by window classes, titles and control IDs.
file(GLOB e2e_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
if(e2e_srcs)
  add_executable(lvt_e2e ${e2e_srcs})
  target_compile_definitions(lvt_e2e PRIVATE UNICODE _UNICODE NOMINMAX)
  target_link_options(lvt_e2e PRIVATE ${LVT_STATIC_LINK})
  target_link_libraries(lvt_e2e PRIVATE user32 kernel32 advapi32 gdi32)
  include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
endif()

file(GLOB win_cmakes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/windows-targets.cmake)
foreach(f IN LISTS win_cmakes)
  include(${f})
endforeach()

# Start-time benchmark (scripts/bench-startup).
include(${CMAKE_SOURCE_DIR}/tests/bench/bench.cmake)

# The adapter tests run as LVT_WIN32_TEST_SHARDS parts side by side (GoogleTest
# sharding; scripts/test sets more parts on more cores), each part in a prefix
# and on a display of its own. Test suites
# that a module runs as tests of their own (LVT_WIN32_TESTS_RUN_APART, set by
# the */windows-targets.cmake above) are left out here, so that no suite runs
# twice at once.
set(LVT_WIN32_TEST_SHARDS 1 CACHE STRING "Parts the adapter tests run as under ctest -j")
if(TARGET lvt_win32_tests)
  set(adapter_args --gtest_brief=1)
  if(LVT_WIN32_TESTS_RUN_APART)
    list(JOIN LVT_WIN32_TESTS_RUN_APART ":" apart)
    list(APPEND adapter_args --gtest_filter=-${apart})
  endif()
  if(LVT_WIN32_TEST_SHARDS GREATER 1)
    foreach(part RANGE 1 ${LVT_WIN32_TEST_SHARDS})
      math(EXPR index "${part} - 1")
      add_test(NAME win32_adapters_${part} COMMAND lvt_win32_tests ${adapter_args})
      set_tests_properties(win32_adapters_${part} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${LVT_WIN32_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    add_test(NAME win32_adapters COMMAND lvt_win32_tests ${adapter_args})
  endif()
endif()

# The tests that show no window share one prefix and server, without a
# display (scripts/wine-shared), which ctest starts before the first of them
# and stops after the last.
add_test(NAME wine_shared_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-shared start
  ${CMAKE_BINARY_DIR})
add_test(NAME wine_shared_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-shared stop
  ${CMAKE_BINARY_DIR})
set_tests_properties(wine_shared_start PROPERTIES FIXTURES_SETUP lvt_wine_shared)
set_tests_properties(wine_shared_stop PROPERTIES FIXTURES_CLEANUP lvt_wine_shared)
foreach(test IN LISTS LVT_WINE_SHARED_TESTS)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED lvt_wine_shared)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT LVT_WINE_SHARED=1)
endforeach()

# Every test under Wine starts from the build directory's template prefix,
# which the first test makes (or finds up to date); ctest runs it before all
# the others. scripts/wine-run names each program's prefix after its test.
# Every test has a time limit (600 s unless it sets one), which it knows, so
# that it can end its programs and their Wine server before ctest kills it.
add_test(NAME wine_template COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-template ${CMAKE_BINARY_DIR})
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP lvt_wine_template TIMEOUT 600)
get_property(win_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS win_tests)
  if(NOT test STREQUAL wine_template)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set(timeout 600)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
    endif()
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED lvt_wine_template)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT LVT_WINE_TEST=${test}
      LVT_TEST_TIMEOUT=${timeout})
  endif()
endforeach()
