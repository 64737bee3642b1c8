# The calculations library Lurventiko_Tools_Calculations_Common_64.dll: the
# calculations window with its own dialog, menu and sketches. It links none
# of the program: the portable catalogue and the common services are built
# into it from the same sources and record headers.

# Its sketches, drawn as SVG (plugin/sketches/<resource id>_<what>.svg).
file(GLOB mic_sketch_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/plugin/sketches/*.svg)
set(mic_sketch_pngs)
set(mic_sketch_rc "// Generated from plugin/sketches by plugin/windows-targets.cmake.\n")
foreach(svg IN LISTS mic_sketch_svgs)
  get_filename_component(name ${svg} NAME_WE)
  string(REGEX MATCH "^[0-9]+" id ${name})
  set(png ${LVT_GEN}/mic_sketches/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LVT_GEN}/mic_sketches
    COMMAND ${LVT_RSVG} -b white -o ${png} ${svg}
    DEPENDS ${svg} COMMENT "Sketch ${name}.png")
  list(APPEND mic_sketch_pngs ${png})
  string(APPEND mic_sketch_rc "${id} PNG \"mic_sketches/${name}.png\"\n")
endforeach()
file(GENERATE OUTPUT ${LVT_GEN}/mic_sketches.rc CONTENT "${mic_sketch_rc}")
add_custom_target(lvt_mic_sketches DEPENDS ${mic_sketch_pngs})

set(mic_rc ${CMAKE_SOURCE_DIR}/plugin/mic.rc)
set_source_files_properties(${mic_rc} PROPERTIES
  OBJECT_DEPENDS "${LVT_GEN}/mic_sketches.rc;${mic_sketch_pngs};${CMAKE_SOURCE_DIR}/resources/mic_ids.h")
add_library(lvt_calculations SHARED
  ${CMAKE_SOURCE_DIR}/plugin/calculations_dialog.cpp
  ${CMAKE_SOURCE_DIR}/plugin/calculations_rows_dialog.cpp
  ${CMAKE_SOURCE_DIR}/common/ui_win32.cpp
  ${CMAKE_SOURCE_DIR}/common/ansi_win32.cpp
  ${mic_rc})
set_target_properties(lvt_calculations PROPERTIES PREFIX ""
  OUTPUT_NAME Lurventiko_Tools_Calculations_Common_64)
target_include_directories(lvt_calculations PRIVATE ${CMAKE_SOURCE_DIR}/resources ${LVT_GEN})
target_compile_definitions(lvt_calculations PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
  _WIN32_WINNT=0x0A00)
target_link_options(lvt_calculations PRIVATE ${LVT_STATIC_LINK})
target_link_libraries(lvt_calculations PRIVATE lvt_plugin lvt_common
  gdiplus ole32 comctl32 shlwapi user32 gdi32 kernel32)
add_dependencies(lvt_calculations lvt_mic_sketches)
# The program loads it from its own folder.
add_dependencies(Lurventiko_Tools64 lvt_calculations)

# A stand-in for a customer's library (Lurventiko_Tools_Calculations_NV_64.dll):
# built only from plugin/plugin_api.h and the record headers, as a customer
# builds it, to prove the contract in the tests.
add_library(lvt_test_customer_calculations SHARED
  ${CMAKE_SOURCE_DIR}/tests/customer_library/customer_library_dialog.cpp
  ${CMAKE_SOURCE_DIR}/tests/customer_library/customer_library.rc)
set_target_properties(lvt_test_customer_calculations PROPERTIES PREFIX ""
  OUTPUT_NAME Lurventiko_Tools_Calculations_NV_64)
target_compile_definitions(lvt_test_customer_calculations PRIVATE UNICODE _UNICODE)
target_link_options(lvt_test_customer_calculations PRIVATE ${LVT_STATIC_LINK})
target_link_libraries(lvt_test_customer_calculations PRIVATE user32 kernel32)
if(TARGET lvt_win32_tests)
  add_dependencies(lvt_win32_tests lvt_calculations lvt_test_customer_calculations)
endif()
