# Installation (cmake --install) and the Debian package (cpack -G DEB): the program, its menu
# entry, icons, AppStream metainfo, man page and a systemd user service and timer for once mode.
include(GNUInstallDirs)

set(BRISVANE_VERSION ${PROJECT_VERSION})
set(BRISVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRISVANE_STAGED_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS brisvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS brisvane_window LIBRARY DESTINATION ${BRISVANE_WINDOW_MODULE_DIR})

# The menu entry and the service name the program by its installed path. That path is known
# only when installing (cpack installs below /usr whatever the build was configured with), so
# these two files are written then, and installed from the build tree.
install(CODE "
  get_filename_component(BRISVANE_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(BRISVANE_BINARY \"\${BRISVANE_PREFIX}/${CMAKE_INSTALL_BINDIR}/brisvane\")
  configure_file(\"${BRISVANE_PACKAGING_DIR}/brisvane.desktop.in\" \"${BRISVANE_STAGED_DIR}/brisvane.desktop\" @ONLY)
  configure_file(\"${BRISVANE_PACKAGING_DIR}/brisvane.service.in\" \"${BRISVANE_STAGED_DIR}/brisvane.service\" @ONLY)
")
install(FILES ${BRISVANE_STAGED_DIR}/brisvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${BRISVANE_PACKAGING_DIR}/icons/${size}x${size}/brisvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(${BRISVANE_PACKAGING_DIR}/org.brisvane.brisvane.metainfo.xml.in
               ${BRISVANE_STAGED_DIR}/org.brisvane.brisvane.metainfo.xml @ONLY)
install(FILES ${BRISVANE_STAGED_DIR}/org.brisvane.brisvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants manual pages and changelogs compressed, without a time stamp in the gzip header
# (-n) so that the same sources give the same package.
configure_file(${BRISVANE_PACKAGING_DIR}/changelog.in ${BRISVANE_STAGED_DIR}/changelog @ONLY)
configure_file(${BRISVANE_PACKAGING_DIR}/brisvane.1.in ${BRISVANE_STAGED_DIR}/brisvane.1 @ONLY)
install(CODE "
  foreach(file \"${BRISVANE_STAGED_DIR}/brisvane.1\" \"${BRISVANE_STAGED_DIR}/changelog\")
    get_filename_component(name \"\${file}\" NAME)
    execute_process(COMMAND gzip -9nc \"\${file}\" OUTPUT_FILE \"${BRISVANE_STAGED_DIR}/\${name}.gz\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"gzip \${file} failed\")
    endif()
  endforeach()
")
install(FILES ${BRISVANE_STAGED_DIR}/brisvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${BRISVANE_STAGED_DIR}/changelog.gz ${BRISVANE_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brisvane)

# Installed, not enabled: `systemctl --user enable --now brisvane.timer` switches them on.
# lib/systemd/user below the prefix is where systemd looks for user units of /usr and /usr/local.
install(FILES ${BRISVANE_STAGED_DIR}/brisvane.service ${BRISVANE_PACKAGING_DIR}/brisvane.timer
        DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisvane)
set(CPACK_PACKAGE_VERSION ${BRISVANE_VERSION})
set(CPACK_PACKAGE_VENDOR "Brisvane")
set(CPACK_PACKAGE_CONTACT "Brisvane maintainers <maintainers@brisvane.invalid>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps backup copies of folders")
# Lines of at most 80 characters: Debian shows them as they are.
set(CPACK_PACKAGE_DESCRIPTION
    "Brisvane mirrors source folders into backup folders: new and changed files
are copied, files matching exclusion wildcards are skipped, and backup files
whose source is gone can be cleared after a number of days. Runs start with the
program, on a minute schedule, on exit, by hand or once from the command line.
It sits in the notification area and speaks English and Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The dependencies come from the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The package test builds, installs and removes the package on this machine: it runs in the
# plain build only, and skips itself where it may not (not root, or Brisvane installed already).
if(BRISVANE_TESTS AND NOT BRISVANE_SANITIZE)
  add_test(NAME package COMMAND bash ${BRISVANE_PACKAGING_DIR}/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
