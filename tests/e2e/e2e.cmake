# End-to-end tests: the driver's extra libraries, a small stand-in program for
# the driver's own tests, and one ctest test per scenario tests/e2e/*.sh.
#
# A scenario whose file carries the line "# lvt-e2e: pending" waits for a
# program feature that has not landed yet: it is registered but disabled
# (ctest shows "Not Run (Disabled)"), unless LVT_E2E_PENDING is ON.
option(LVT_E2E_PENDING "Also run the end-to-end scenarios marked pending" OFF)

target_link_libraries(lvt_e2e PRIVATE shell32)

add_executable(lvt_e2e_fixture WIN32 ${CMAKE_SOURCE_DIR}/tests/e2e/fixture/fixture.cpp)
target_compile_definitions(lvt_e2e_fixture PRIVATE UNICODE _UNICODE)
target_link_options(lvt_e2e_fixture PRIVATE -municode ${LVT_STATIC_LINK})
target_link_libraries(lvt_e2e_fixture PRIVATE user32 gdi32 kernel32)

# The hook DLL through which the driver reads the program's popup menus.
add_library(lvt_e2e_menu SHARED ${CMAKE_SOURCE_DIR}/tests/e2e/menu_hook/menu_hook.cpp)
set_target_properties(lvt_e2e_menu PROPERTIES PREFIX "" OUTPUT_NAME lvt_e2e_menu)
target_compile_definitions(lvt_e2e_menu PRIVATE UNICODE _UNICODE)
target_link_options(lvt_e2e_menu PRIVATE ${LVT_STATIC_LINK})
target_link_libraries(lvt_e2e_menu PRIVATE user32 kernel32)
add_dependencies(lvt_e2e lvt_e2e_menu)

file(GLOB e2e_scenarios CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
list(FILTER e2e_scenarios EXCLUDE REGEX "/lib\\.sh$")
foreach(scenario IN LISTS e2e_scenarios)
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME e2e_${name} COMMAND bash ${scenario} ${CMAKE_BINARY_DIR})
  file(STRINGS ${scenario} pending REGEX "^# lvt-e2e: pending")
  set(labels e2e)
  if(pending)
    list(APPEND labels e2e-pending)
    if(NOT LVT_E2E_PENDING)
      set_tests_properties(e2e_${name} PROPERTIES DISABLED TRUE)
    endif()
  endif()
  # Generous: side by side on a busy machine a scenario takes several times as
  # long as alone.
  set_tests_properties(e2e_${name} PROPERTIES LABELS "${labels}" TIMEOUT 300
    SKIP_RETURN_CODE 77)
endforeach()

# A library planted under the name of one of the program's libraries; it
# writes a marker from DllMain (startup_planted_library.sh).
add_library(lvt_e2e_planted SHARED ${CMAKE_SOURCE_DIR}/tests/e2e/planted/planted.cpp)
set_target_properties(lvt_e2e_planted PROPERTIES PREFIX "" OUTPUT_NAME lvt_e2e_planted)
target_link_options(lvt_e2e_planted PRIVATE ${LVT_STATIC_LINK})
target_link_libraries(lvt_e2e_planted PRIVATE kernel32)
add_dependencies(lvt_e2e lvt_e2e_planted)
