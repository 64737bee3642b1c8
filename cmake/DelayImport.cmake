# Delay-import libraries for the mingw-w64 build.
#
# A DLL linked through one of these is loaded at the first call of one of its
# functions instead of at process start. Under Wine every DLL mapped and
# initialised before the first window appears costs start time, so the DLLs
# that the start-up and the first function window do not need are linked this
# way. The library is made once per build tree from the toolchain's import
# library: its __imp_ symbols give the export list that dlltool turns into a
# delay-import library (the helper __delayLoadHelper2 is in libmingwex).

# lvt_delay_import_library(<var> <dll>): sets <var> to the delay-import
# library of <dll> (name without ".dll", e.g. gdiplus).
function(lvt_delay_import_library var dll)
  set(dir ${CMAKE_BINARY_DIR}/delay-import)
  set(lib ${dir}/lib${dll}_delay.a)
  if(NOT EXISTS ${lib})
    find_library(LVT_IMPORT_LIB_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
    execute_process(COMMAND ${CMAKE_NM} ${LVT_IMPORT_LIB_${dll}}
      OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${CMAKE_NM} failed on ${LVT_IMPORT_LIB_${dll}}")
    endif()
    string(REGEX MATCHALL " I __imp_[^\r\n]+" imports "${symbols}")
    list(REMOVE_DUPLICATES imports)
    set(exports "")
    foreach(i IN LISTS imports)
      string(REPLACE " I __imp_" "" name "${i}")
      string(APPEND exports "    ${name}\n")
    endforeach()
    if(exports STREQUAL "")
      message(FATAL_ERROR "no exports found in ${LVT_IMPORT_LIB_${dll}}")
    endif()
    file(MAKE_DIRECTORY ${dir})
    file(WRITE ${dir}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
    execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${dir}/${dll}.def
      --output-delaylib ${lib} --dllname ${dll}.dll RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make ${lib}")
    endif()
  endif()
  set(${var} ${lib} PARENT_SCOPE)
endfunction()
