# A file written by the Windows build (CNG) decrypts with the native tool
# (OpenSSL) to exactly the record the Windows side saved.
execute_process(COMMAND ${TOOL} decrypt ${DIR}/windows.lvt ${DIR}/windows-read.record
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the native tool cannot read the Windows file: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/windows.record
  ${DIR}/windows-read.record RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the native tool reads another record than the Windows side saved")
endif()
