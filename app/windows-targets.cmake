# The support services' tests serve the download server's files themselves on
# the loopback interface.
if(TARGET lvt_win32_tests)
  target_link_libraries(lvt_win32_tests PRIVATE ws2_32)
endif()
