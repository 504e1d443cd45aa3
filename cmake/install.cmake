# What `cmake --install` puts where, in the prefix's usual places, and the Debian package made of
# it by CPack (scripts/package). The game finds its data relative to its program file, so the
# prefix is chosen at install time, not at configure time.

set(ROLVEX_APP_ID "com.talvorentertainment.rolvex" CACHE STRING "Desktop and AppStream identifier of the game")
# The window names itself by the same id, so the desktop shows the entry's icon and name for it.
set_property(SOURCE src/app/main.cpp APPEND PROPERTY COMPILE_DEFINITIONS ROLVEX_APP_ID="${ROLVEX_APP_ID}")
set(ROLVEX_HOMEPAGE "https://www.talvorentertainment.com/rolvex" CACHE STRING "The game's web page, named in the AppStream data")
set(ROLVEX_SCREENSHOT_URL "${ROLVEX_HOMEPAGE}/screenshots" CACHE STRING
    "Where the pictures of docs/screenshots are published, for the AppStream data")

install(TARGETS rolvex rolvex-settings RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The whole resource folder of the build tree, manifest included; the generator's stamp is the
# build's own bookkeeping.
install(DIRECTORY "${ROLVEX_GENERATED_RESOURCE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/rolvex"
        PATTERN ".assetgen-stamp" EXCLUDE)

# Menu entry, icons and the software centre's description.
set(ROLVEX_DESKTOP_FILE "${CMAKE_BINARY_DIR}/packaging/${ROLVEX_APP_ID}.desktop")
configure_file(packaging/rolvex.desktop.in "${ROLVEX_DESKTOP_FILE}" @ONLY)
install(FILES "${ROLVEX_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

file(GLOB ROLVEX_SCREENSHOTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/screenshots/*.png")
list(SORT ROLVEX_SCREENSHOTS)
# The Space table first: the software centre shows the default screenshot largest.
list(FILTER ROLVEX_SCREENSHOTS EXCLUDE REGEX "/theme-space\\.png$")
if(EXISTS "${CMAKE_SOURCE_DIR}/docs/screenshots/theme-space.png")
  list(PREPEND ROLVEX_SCREENSHOTS "${CMAKE_SOURCE_DIR}/docs/screenshots/theme-space.png")
endif()
set(ROLVEX_METAINFO_SCREENSHOTS "")
set(_kind " type=\"default\"")
foreach(shot IN LISTS ROLVEX_SCREENSHOTS)
  get_filename_component(name "${shot}" NAME_WE)
  if(name MATCHES "^theme-(.*)$")
    string(SUBSTRING "${CMAKE_MATCH_1}" 0 1 first)
    string(SUBSTRING "${CMAKE_MATCH_1}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(caption "A game on the ${first}${rest} table")
  elseif(name STREQUAL "ball-on-fire")
    set(caption "A ball on fire after a streak of bonus hits")
  else()
    string(REPLACE "-" " " caption "${name}")
  endif()
  string(APPEND ROLVEX_METAINFO_SCREENSHOTS
         "    <screenshot${_kind}>\n      <caption>${caption}</caption>\n"
         "      <image>${ROLVEX_SCREENSHOT_URL}/${name}.png</image>\n    </screenshot>\n")
  set(_kind "")
endforeach()
set(ROLVEX_METAINFO_FILE "${CMAKE_BINARY_DIR}/packaging/${ROLVEX_APP_ID}.metainfo.xml")
configure_file(packaging/rolvex.metainfo.xml.in "${ROLVEX_METAINFO_FILE}" @ONLY)
install(FILES "${ROLVEX_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The asset generator draws the icon at each size of the icon theme.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES "${ROLVEX_GENERATED_RESOURCE_DIR}/AppIcon/rolvex-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${ROLVEX_APP_ID}.png")
endforeach()

# Manual pages, compressed as Debian keeps them.
foreach(page rolvex.6 rolvex-settings.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${page}")
  set(out "${CMAKE_BINARY_DIR}/packaging/${page}.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip "${CMAKE_SOURCE_DIR}/packaging/${page}" "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${page}" VERBATIM)
  list(APPEND ROLVEX_MAN_PAGES "${out}")
  install(FILES "${out}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
add_custom_target(man_pages ALL DEPENDS ${ROLVEX_MAN_PAGES})
install(FILES packaging/copyright DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rolvex)
set(CPACK_PACKAGE_VENDOR "Talvor Entertainment")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade alley-roll game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Swipe a ball up the alley, jump the ramp and drop it into holes worth 10 to 100\n points. Bonus icons give extra balls, multipliers and tickets; points turn into\n prize tickets that buy ball designs, table themes and collectibles.")
set(CPACK_PACKAGE_CONTACT "Talvor Entertainment <games@talvorentertainment.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROLVEX_HOMEPAGE}")
# The shared libraries linked are found by dpkg-shlibdeps. The font is read as a file by its path
# and SDL opens the GL library by name, so those two are named here; the GL drivers (the software
# one too), EGL for Wayland and the TLS roots of the settings download are wanted but not needed
# to start.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl4 is loaded at run time, so the library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl1, ca-certificates")
include(CPack)
