# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game like any Linux desktop game (GNU install dirs), and its Debian packages:
#   bin/TeskraEarth               the program (reads snd.sdl and teskra.qwe in its working folder)
#   bin/teskra-earth              the launcher: runs the program in the player's data folder
#   share/teskra-earth/snd.sdl    the sound library the launcher links there
#   share/icons/hicolor/NxN/apps, share/applications, share/metainfo: desktop integration
#   share/man/man6                the manual page of both programs
#   share/doc/teskra-earth        credits, copyright, the fonts' licences and the changelog
# The Debian packages hold the same files, the two programs in games/ in place of bin/ (as
# every game on Debian), split in two: teskra-earth (the programs, desktop entry, metadata,
# manual and documents) and teskra-earth-data (snd.sdl, the high-DPI pictures and the icons,
# the same on every architecture).
include(GNUInstallDirs)

set(TESKRA_APP_ID org.teskra.TeskraEarth)
set(TESKRA_LICENSE GPL-3.0-or-later)
set(TESKRA_HOMEPAGE_URL "https://teskra.example.org/"
    CACHE STRING "The game's web page, named in the AppStream metadata and the Debian package")
set(TESKRA_SCREENSHOT_URL "https://teskra.example.org/screenshots"
    CACHE STRING "Where packaging/screenshots/ is published, for the AppStream metadata")
set(teskra_data_dir ${CMAKE_INSTALL_DATADIR}/teskra-earth)
set(teskra_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/teskra-earth)
set(TESKRA_PACKAGE_BINDIR games CACHE STRING
    "Where the Debian packages put the two programs (a plain install uses CMAKE_INSTALL_BINDIR)")

# Install components: "game" and "data" are the two Debian packages; "programs" is the programs
# in CMAKE_INSTALL_BINDIR, which only a plain install takes. The programs in the package's own
# folder and the data package's documents are only in the packages (EXCLUDE_FROM_ALL).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

# teskra_install_programs(DIR COMPONENT [EXCLUDE_FROM_ALL]): the program and its launcher in DIR.
# The launcher finds the program beside itself and snd.sdl by the path from DIR; the program's
# .comment section (compiler versions) is dropped from the installed file.
function(teskra_install_programs dir component)
  install(TARGETS teskra RUNTIME DESTINATION ${dir} COMPONENT ${component} ${ARGN})
  file(RELATIVE_PATH TESKRA_LAUNCHER_TO_DATA
       ${CMAKE_INSTALL_PREFIX}/${dir} ${CMAKE_INSTALL_PREFIX}/${teskra_data_dir})
  configure_file(packaging/teskra-earth.in ${PROJECT_BINARY_DIR}/packaging/${dir}/teskra-earth @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/${dir}/teskra-earth DESTINATION ${dir}
          COMPONENT ${component} ${ARGN})
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:teskra>\"
                  COMMAND_ERROR_IS_FATAL ANY)"
          COMPONENT ${component} ${ARGN})
endfunction()
teskra_install_programs(${CMAKE_INSTALL_BINDIR} programs)
if(NOT TESKRA_PACKAGE_BINDIR STREQUAL CMAKE_INSTALL_BINDIR)
  teskra_install_programs(${TESKRA_PACKAGE_BINDIR} game EXCLUDE_FROM_ALL)
endif()
install(FILES assets/snd.sdl DESTINATION ${teskra_data_dir} COMPONENT data)

if(TARGET teskra_icons)
  foreach(size 32 48 64 128 256 512)
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/apps/${TESKRA_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT data)
  endforeach()
endif()
install(FILES packaging/${TESKRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${TESKRA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${TESKRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${TESKRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are made from templates with the version and release date
# (the top CMakeLists.txt), compressed as Debian wants them: gzip -9, no name or time stored.
string(REGEX MATCH "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$" teskra_date_ok "${TESKRA_RELEASE_DATE}")
if(NOT teskra_date_ok)
  message(FATAL_ERROR "TESKRA_RELEASE_DATE must be YYYY-MM-DD, not ${TESKRA_RELEASE_DATE}")
endif()
# The changelog's RFC 2822 date, with the day of the week; date refuses a day that does not
# exist (2026-02-30). LC_ALL=C keeps the names English.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                        date -u -d "${TESKRA_RELEASE_DATE}" "+%a, %d %b %Y 00:00:00 +0000"
                OUTPUT_VARIABLE TESKRA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(LENGTH "${TESKRA_RELEASE_NOTE}" teskra_note_length)
if(teskra_note_length GREATER 76)
  message(FATAL_ERROR "TESKRA_RELEASE_NOTE is one changelog line: at most 76 characters")
endif()
set(TESKRA_MAINTAINER "The Teskra Earth developers <games@teskra.example.org>")

set(teskra_gzipped)
configure_file(packaging/teskra-earth.6.in ${PROJECT_BINARY_DIR}/packaging/teskra-earth.6 @ONLY)
# The native package's changelog, in Debian's format: this release.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY CONTENT
"teskra-earth (@PROJECT_VERSION@) unstable; urgency=medium

  * @TESKRA_RELEASE_NOTE@

 -- @TESKRA_MAINTAINER@  @TESKRA_RELEASE_DATE_RFC2822@
")
foreach(template teskra-earth.6 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${template}.gz
    COMMAND gzip -n -9 -c ${PROJECT_BINARY_DIR}/packaging/${template}
            > ${PROJECT_BINARY_DIR}/packaging/${template}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${template}
    VERBATIM)
  list(APPEND teskra_gzipped ${PROJECT_BINARY_DIR}/packaging/${template}.gz)
endforeach()
add_custom_target(teskra_packaging_docs ALL DEPENDS ${teskra_gzipped})
# TeskraEarth(6) is the same page, by a link.
file(CREATE_LINK teskra-earth.6.gz ${PROJECT_BINARY_DIR}/packaging/TeskraEarth.6.gz SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/packaging/teskra-earth.6.gz ${PROJECT_BINARY_DIR}/packaging/TeskraEarth.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES packaging/copyright assets/CREDITS ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${teskra_doc_dir})
install(FILES assets/pictures/credits.txt DESTINATION ${teskra_doc_dir} RENAME picture-credits.txt)
file(GLOB teskra_licences CONFIGURE_DEPENDS assets/licenses/*.txt)
install(FILES ${teskra_licences} DESTINATION ${teskra_doc_dir})
# Every Debian package has its own copyright and changelog.
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/teskra-earth-data COMPONENT data EXCLUDE_FROM_ALL)

# The Debian packages: `cpack -G DEB` in the build folder makes teskra-earth_VERSION_ARCH.deb
# and teskra-earth-data_VERSION_all.deb. dpkg-shlibdeps finds the libraries the program links;
# what Qt and OpenAL load at run time is named here: the xcb platform plugin, without which
# the game cannot open its window on X, is a dependency; the sound-server back ends (the game
# plays silently without a sound device) and Qt's Wayland plugin (XWayland serves otherwise)
# are recommended.
# The descriptions: the synopsis, then the long text in lines of at most 79 characters (and no
# semicolon: each line is an item of a CMake list).
set(teskra_game_description
  "memory card game with pictures of places around the world"
  "Up to 28 face-down cards lie over a map of the world, each face a picture of"
  "one of fifty places on Earth. A turn turns over as many cards as a set holds,"
  "from two to seven: when they all show the same place, the set is found and"
  "leaves the board."
  ""
  "Three ways to play: alone, where every wrong move counts and the nine best"
  "results are kept, against another player at the same screen, or against the"
  "computer at five levels of memory. Between games a slideshow shows the fifty"
  "places with their captions, and music and sounds go with the play."
  ""
  "The game fills the screen and is played with the mouse or the keyboard.")
set(teskra_data_description
  "memory card game with pictures of places around the world - data"
  "Teskra Earth is a memory card game: up to 28 face-down cards lie over a map of"
  "the world, each face a picture of one of fifty places on Earth."
  ""
  "This package holds the game's files that are the same on every architecture:"
  "its music and sounds, its pictures drawn for high-resolution screens and its"
  "icons.")
set(CPACK_PACKAGE_NAME teskra-earth)
set(CPACK_PACKAGE_VENDOR "The Teskra Earth developers")
set(CPACK_PACKAGE_CONTACT ${TESKRA_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE teskra-earth)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESKRA_HOMEPAGE_URL})
set(CPACK_DEBIAN_GAME_PACKAGE_NAME teskra-earth)
list(JOIN teskra_game_description "\n" CPACK_DEBIAN_GAME_DESCRIPTION)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "teskra-earth-data (= ${PROJECT_VERSION}), qt6-qpa-plugins")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libasound2, libpulse0, qt6-wayland")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME teskra-earth-data)
list(JOIN teskra_data_description "\n" CPACK_DEBIAN_DATA_DESCRIPTION)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_GENERATOR DEB)
include(CPack)

# Tests of the installed game: every file and the validators, and the launcher. Both install
# into a temporary prefix (cmake --install writes the build's install manifest: one at a time).
add_test(NAME install_tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_install_tree.sh
                 ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${TESKRA_RELEASE_DATE})
add_test(NAME install_launcher
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_launcher.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_tree install_launcher PROPERTIES RESOURCE_LOCK teskra_install)
