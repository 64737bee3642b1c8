# The installation package: build/win/installer/LurventikoTools_Setupx64.msi
# (cmake --build build/win --target lvt_msi). Its version is the product
# version of Windows Installer (major.minor.build); a package of a higher
# version replaces an installed one.
set(LVT_MSI_VERSION "25.0.9699" CACHE STRING "Version of the installation package")
find_program(LVT_WIXL wixl)
find_program(LVT_MSIBUILD msibuild)
if(LVT_WIXL AND LVT_MSIBUILD)
  set(LVT_MSI ${CMAKE_BINARY_DIR}/installer/LurventikoTools_Setupx64.msi)
  add_custom_command(OUTPUT ${LVT_MSI}
    COMMAND ${CMAKE_SOURCE_DIR}/installer/build-msi ${CMAKE_BINARY_DIR} ${LVT_MSI_VERSION} ${LVT_MSI}
    DEPENDS Lurventiko_Tools64 lang_de_de lang_en_us lvt_win_default_options
      ${CMAKE_BINARY_DIR}/Options.lvt
      ${CMAKE_SOURCE_DIR}/installer/lurventiko_tools.wxs ${CMAKE_SOURCE_DIR}/installer/build-msi
    COMMENT "Building the installation package LurventikoTools_Setupx64.msi")
  add_custom_target(lvt_msi ALL DEPENDS ${LVT_MSI})
else()
  message(WARNING "wixl/msibuild (Debian packages wixl, msitools) not found: no installation package")
endif()
