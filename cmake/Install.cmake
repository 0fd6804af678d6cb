# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game like any Linux desktop game (GNU install dirs), and its Debian package:
#   bin/TeskraEarth               the program (reads snd.sdl and teskra.qwe in its working folder)
#   bin/teskra-earth              the launcher: runs the program in the player's data folder
#   share/teskra-earth/snd.sdl    the sound library the launcher links there
#   share/icons/hicolor/NxN/apps, share/applications, share/metainfo: desktop integration
#   share/doc/teskra-earth        credits, copyright and the fonts' licences
include(GNUInstallDirs)

set(TESKRA_APP_ID org.teskra.TeskraEarth)
set(TESKRA_LICENSE LicenseRef-proprietary)
set(TESKRA_HOMEPAGE_URL "https://teskra.example.org/"
    CACHE STRING "The game's web page, named in the AppStream metadata and the Debian package")
set(TESKRA_SCREENSHOT_URL "https://teskra.example.org/screenshots"
    CACHE STRING "Where packaging/screenshots/ is published, for the AppStream metadata")
set(teskra_data_dir ${CMAKE_INSTALL_DATADIR}/teskra-earth)
set(teskra_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/teskra-earth)

install(TARGETS teskra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The launcher finds the program beside itself and snd.sdl by the path from its folder.
file(RELATIVE_PATH TESKRA_LAUNCHER_TO_DATA
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${teskra_data_dir})
configure_file(packaging/teskra-earth.in ${PROJECT_BINARY_DIR}/packaging/teskra-earth @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/teskra-earth DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/snd.sdl DESTINATION ${teskra_data_dir})

if(TARGET teskra_icons)
  foreach(size 32 48 64 128 256 512)
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/apps/${TESKRA_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(FILES packaging/${TESKRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${TESKRA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${TESKRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${TESKRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES packaging/copyright assets/CREDITS DESTINATION ${teskra_doc_dir})
install(FILES assets/pictures/credits.txt DESTINATION ${teskra_doc_dir} RENAME picture-credits.txt)
file(GLOB teskra_licences CONFIGURE_DEPENDS assets/licenses/*.txt)
install(FILES ${teskra_licences} DESTINATION ${teskra_doc_dir})

# The Debian package: `cpack -G DEB` in the build folder makes teskra-earth_VERSION_ARCH.deb.
# dpkg-shlibdeps finds the libraries the program links; what Qt and OpenAL load at run time
# (the platform plugins, the sound-server back ends) is named here.
set(CPACK_PACKAGE_NAME teskra-earth)
set(CPACK_PACKAGE_VENDOR "The Teskra Earth developers")
set(CPACK_PACKAGE_CONTACT "The Teskra Earth developers <games@teskra.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game with pictures of places around the world")
set(CPACK_PACKAGE_DESCRIPTION "Up to 28 face-down cards lie over a map of the world, each face \
a picture of one of fifty places on Earth. Play alone, against another player or against the \
computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESKRA_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libasound2, libpulse0")
set(CPACK_GENERATOR DEB)
include(CPack)

# Tests of the installed game: every file and the validators, and the launcher. Both install
# into a temporary prefix (cmake --install writes the build's install manifest: one at a time).
add_test(NAME install_tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_install_tree.sh
                 ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
add_test(NAME install_launcher
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_launcher.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_tree install_launcher PROPERTIES RESOURCE_LOCK teskra_install)
