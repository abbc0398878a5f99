# The Windows package (make windows-package): the installer vlsetup-<version>-setup.exe, built
# with NSIS from the three programs, the licence and the icon, and vlsetup-<version>-windows.zip
# with the same programs for those who install nothing. Both land in the build tree's top.
# make windows installs them (Debian's nsis and zip).
find_program(VL_MAKENSIS makensis REQUIRED)
find_program(VL_ZIP zip REQUIRED)

set(VL_PACKAGE_NAME vlsetup-${PROJECT_VERSION})
set(VL_INSTALLER ${CMAKE_BINARY_DIR}/${VL_PACKAGE_NAME}-setup.exe)
set(VL_ZIP_FILE ${CMAKE_BINARY_DIR}/${VL_PACKAGE_NAME}-windows.zip)
set(VL_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/windows-package)

file(MAKE_DIRECTORY ${VL_PACKAGE_STAGE})  # the commands below run in it

add_custom_command(
  OUTPUT ${VL_INSTALLER} ${VL_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VL_PACKAGE_STAGE}/${VL_PACKAGE_NAME}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VL_PACKAGE_STAGE}/${VL_PACKAGE_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vlsetup> $<TARGET_FILE:vlsetup-cli>
          $<TARGET_FILE:vlupd> ${VL_PACKAGE_STAGE}/${VL_PACKAGE_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE
          ${VL_PACKAGE_STAGE}/${VL_PACKAGE_NAME}/LICENSE.txt
  COMMAND ${VL_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
          -DPROGRAMS=${VL_PACKAGE_STAGE}/${VL_PACKAGE_NAME}
          -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE -DICON_FILE=${VL_ICON_FILE}
          -DOUTFILE=${VL_INSTALLER} ${CMAKE_CURRENT_LIST_DIR}/vlsetup.nsi
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VL_ZIP_FILE}
  COMMAND ${VL_ZIP} -q -r -X ${VL_ZIP_FILE} ${VL_PACKAGE_NAME}
  WORKING_DIRECTORY ${VL_PACKAGE_STAGE}
  DEPENDS vlsetup vlsetup-cli vlupd ${VL_ICON_FILE} ${CMAKE_CURRENT_LIST_DIR}/vlsetup.nsi
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Making ${VL_PACKAGE_NAME}-setup.exe and ${VL_PACKAGE_NAME}-windows.zip"
  VERBATIM)
# Part of every build: the installer's test installs it.
add_custom_target(windows_package ALL DEPENDS ${VL_INSTALLER} ${VL_ZIP_FILE})

if(VL_BUILD_TESTS)
  # Its own prefix and display; xdotool finds the installed program's window and presses Escape.
  find_program(VL_XDOTOOL xdotool REQUIRED)
  add_test(NAME win32gui_installer_test
    COMMAND ${PROJECT_SOURCE_DIR}/tests/win32gui/installer_test.sh ${VL_INSTALLER})
  set_tests_properties(win32gui_installer_test PROPERTIES RUN_SERIAL ON TIMEOUT 300)
endif()
