# Installing the program on a workstation, and its Debian package.
#
#     cmake --install build --prefix P
#
# puts under P the program (bin/variaciones), the schema and demo data it
# builds the demo from (share/variaciones/schema, found from the executable
# as ../share/variaciones/schema), the CI_AS collation module that ODBC
# connections to SQLite files and the sqlite3 shell load
# (<libdir>/variaciones/var_sqlite_ci.so), and the desktop entries of the
# program and of its demo with the suite's icon (share/applications,
# share/icons/hicolor).
#
#     cpack --config build/CPackConfig.cmake -G DEB -B build/package
#
# makes the same tree under /usr into a Debian package.
if(NOT TARGET variaciones)
  return()
endif()

include(GNUInstallDirs)

# Building the program builds the module it installs with.
add_dependencies(variaciones var_sqlite_ci)

install(TARGETS variaciones RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/variaciones/schema
  FILES_MATCHING PATTERN "*.sql")
install(TARGETS var_sqlite_ci LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/variaciones)
# The program, and the same on its demo installation (variaciones --demo).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/variaciones.desktop ${PROJECT_SOURCE_DIR}/packaging/variaciones-demo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/talvore.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME variaciones)
set(CPACK_PACKAGE_VERSION_MAJOR 1)
set(CPACK_PACKAGE_VERSION_MINOR 0)
set(CPACK_PACKAGE_VERSION_PATCH 0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Variaciones de Precios: mass price variation of the shop-management suite")
set(CPACK_PACKAGE_DESCRIPTION
  "Varies the prices of the article master and the sale and purchase lists, rounds them, replicates them to the points of sale and re-costs composed articles.")
set(VAR_PACKAGE_CONTACT "Variaciones maintainers <variaciones@localhost>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VAR_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries' packages (Qt, SQLite, ODBC, curl) as dpkg-shlibdeps
# finds them; the Tahoma and MS Sans Serif metric twins the windows were laid
# out for come from fonts-wine, Qt's own texts in Spanish from
# qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n")
# setfacl, which the program names for clearing the access lists that let
# other users write in its folders.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "acl")
include(CPack)
