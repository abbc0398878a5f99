# The Debian package: what `cmake --install` puts under /usr and how CPack makes a .deb of it.
# Included at the end of the top CMakeLists.txt, once every program's target exists; a program
# whose target is not built (no Qt, say) is left out of the package with its manual page.

include(GNUInstallDirs)

# The application id: the name of the desktop entry, the icon and the AppStream component, and
# the desktop file name vlsetup gives Qt, so that a desktop matches its windows to the entry.
set(VL_APP_ID "de.varlo_tork4.vlsetup")
set(VL_HOMEPAGE "https://www.varlo-tork4.de/service/")
set(VL_MAINTAINER "Varlo-Tork4 Setup developers <setup@varlo-tork4.de>")

# The programs the package carries, each with the one line its manual page names it by.
set(VL_PACKAGE_PROGRAMS vlsetup vlsetup-cli vlupd)
set(VL_SUMMARY_vlsetup "set up the Varlo-Tork4 motor speed controller")
set(VL_SUMMARY_vlsetup-cli "set up the Varlo-Tork4 motor speed controller from the command line")
set(VL_SUMMARY_vlupd "make and check update files for the Varlo-Tork4 motor speed controller")

find_program(VL_GZIP gzip REQUIRED)

set(VL_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(VL_PACKAGED_PROGRAMS "")
set(VL_METAINFO_BINARIES "")
set(VL_GENERATED_FILES "")

foreach(program IN LISTS VL_PACKAGE_PROGRAMS)
  if(NOT TARGET ${program})
    continue()
  endif()
  list(APPEND VL_PACKAGED_PROGRAMS ${program})
  string(APPEND VL_METAINFO_BINARIES "    <binary>${program}</binary>\n")
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Read-only relocations, resolved at start: link options only, so every build gets them at no
  # cost. The package build adds the compiler's hardening (Makefile, target package).
  target_link_options(${program} PRIVATE -Wl,-z,relro -Wl,-z,now)

  # The manual page, written by hand in docs/man/ (every command, option, file and exit code);
  # the version in its header is the project's.
  set(source ${VL_PACKAGING_OUT}/man-source/${program}.1)
  set(page ${VL_PACKAGING_OUT}/man/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${program}.1.in ${source} @ONLY)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page}
    COMMAND ${VL_GZIP} -9nf ${page}
    DEPENDS ${source}
    COMMENT "Manual page ${program}.1"
    VERBATIM)
  list(APPEND VL_GENERATED_FILES ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Completion for bash of the command-line programs, where bash-completion looks for it.
  set(completion ${PROJECT_SOURCE_DIR}/packaging/completion/${program})
  if(EXISTS ${completion})
    install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()
endforeach()

if(TARGET vlsetup)
  target_compile_definitions(vlsetup PRIVATE VL_APP_ID="${VL_APP_ID}")

  configure_file(${PROJECT_SOURCE_DIR}/packaging/vlsetup.desktop.in
                 ${VL_PACKAGING_OUT}/${VL_APP_ID}.desktop @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vlsetup.metainfo.xml.in
                 ${VL_PACKAGING_OUT}/${VL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${VL_PACKAGING_OUT}/${VL_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VL_PACKAGING_OUT}/${VL_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The icon in the hicolor sizes, scaled from the one 128 x 128 picture by a helper built with
  # Qt's image scaling, so that the build needs no image tool besides Qt.
  set(VL_ICON_SIZES 16 22 24 32 48 64 128)
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(vl_icon_sizes ${PROJECT_SOURCE_DIR}/packaging/icon_sizes.cpp)
  target_link_libraries(vl_icon_sizes PRIVATE Qt6::Gui)
  set(icons "")
  foreach(size IN LISTS VL_ICON_SIZES)
    list(APPEND icons ${VL_PACKAGING_OUT}/icons/${size}x${size}/apps/${VL_APP_ID}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icons}
    COMMAND vl_icon_sizes ${PROJECT_SOURCE_DIR}/resources/vlsetup-icon.png
            ${VL_PACKAGING_OUT}/icons ${VL_APP_ID} ${VL_ICON_SIZES}
    DEPENDS vl_icon_sizes ${PROJECT_SOURCE_DIR}/resources/vlsetup-icon.png
    COMMENT "Icon in the sizes ${VL_ICON_SIZES}"
    VERBATIM)
  list(APPEND VL_GENERATED_FILES ${icons})
  install(DIRECTORY ${VL_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

add_custom_target(vl_package_files ALL DEPENDS ${VL_GENERATED_FILES})

# udev reads /usr/lib/udev/rules.d on Debian 12 as on later releases.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/60-vlsetup.rules
        DESTINATION lib/udev/rules.d)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vlsetup)
# A package without a Debian revision keeps its changelog as changelog.gz.
set(VL_CHANGELOG_GZ ${VL_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${VL_CHANGELOG_GZ}
  # A build without the windows makes no other packaging file, so the folder may not exist yet
  # (a copy into a missing folder would write a file of the folder's name).
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VL_PACKAGING_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${VL_PACKAGING_OUT}
  COMMAND ${VL_GZIP} -9nf ${VL_PACKAGING_OUT}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(vl_changelog ALL DEPENDS ${VL_CHANGELOG_GZ})
install(FILES ${VL_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vlsetup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup program for the Varlo-Tork4 motor speed controller")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varlo-Tork4 Setup sets up the Varlo-Tork4 brushless motor speed controller
through its small adapter on a serial port. It reads the controller's
parameters into a form, checks them and writes them back, keeps them as
parameter sets (and keeps the set of every read, so that no earlier values are
lost), compares a controller with a set, updates the controller's firmware,
locks or unlocks setting up with the transmitter and the test program, shows
the chip's signature, fuses and lock bits, sets up the RPM governor and
measures the motor's speed with a plot and a CSV export. Its texts are German.
A built-in simulated controller lets every window be tried without hardware.
.
The package holds the desktop program vlsetup; vlsetup-cli, which does the
same jobs from a shell or a script with JSON output and sysexits exit codes;
vlupd, which makes and checks firmware update files; manual pages; bash
completion; and a udev rule that gives the user of the active local session
access to USB serial adapters and keeps ModemManager away from the adapters
the program knows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by dpkg-shlibdeps: the platform plugins (xcb, wayland) and
# Qt's German translation of its own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
