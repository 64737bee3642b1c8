# Native GoogleTest suites: tests/<folder>/*.cpp become lvt_tests_<folder>.
find_package(GTest REQUIRED)
enable_testing()

function(lvt_native_tests folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(lvt_tests_${folder} ${srcs})
  target_link_libraries(lvt_tests_${folder} PRIVATE lvt_${folder} GTest::gtest GTest::gtest_main)
  target_compile_definitions(lvt_tests_${folder} PRIVATE
    LVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LVT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${folder} COMMAND lvt_tests_${folder} --gtest_brief=1)
endfunction()

foreach(folder common reports settings app calculators design nc tools plugin)
  lvt_native_tests(${folder})
endforeach()

# The portable core must stay free of Windows headers.
add_test(NAME core_has_no_windows_headers
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-core-headers ${CMAKE_SOURCE_DIR})
# Code names texts by their IDS_ names, each in the text table, in both languages.
add_test(NAME texts_complete COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-texts ${CMAKE_SOURCE_DIR})

# Native command-line tools and benchmarks live beside their module.
file(GLOB tool_cmakes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/native-tools.cmake)
foreach(f IN LISTS tool_cmakes)
  include(${f})
endforeach()
