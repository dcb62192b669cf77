# Installed layout and the Debian packages.
#
#   bin/skirmara                         the host (component jogo)
#   lib/skirmara/app.so, assets/, ...    the module and its data, found relative to the host
#   share/applications, share/metainfo   the menu entry and the AppStream description
#   share/icons/hicolor/*/apps           the icon, 16 to 256 px and scalable
#   bin/skirmara-lobby, ...              the servers (component servidores, a package of their own)
#
# Included by the top CMakeLists.txt before its subdirectories (the folders and helpers their install lines
# use); the menu entry, the icons, the install tests and CPack, which must see every component, are set up
# at the end of the top directory.
include_guard(GLOBAL)
include(GNUInstallDirs)

# The module's folder; the host is told where it lies relative to its own bin/.
set(SKIRMARA_INSTALL_MODULO "lib/skirmara")
file(RELATIVE_PATH SKIRMARA_MODULO_RELATIVO "/prefixo/${CMAKE_INSTALL_BINDIR}" "/prefixo/${SKIRMARA_INSTALL_MODULO}")

set(SKIRMARA_APP_ID "gg.skirmara.Skirmara")
set(_pacote_fonte "${PROJECT_SOURCE_DIR}/packaging")

# Everything the packages carry, built by one target (cpack itself builds nothing: see below).
add_custom_target(pacote)

# Servers go to their own package. Names of programs not built in this configuration are skipped, so a
# server program still to come can be listed ahead of its target.
function(skirmara_instalar_servidores)
  # A deferred call reads its arguments' variables when it runs: the names are written into it now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _skirmara_instalar_servidores_agora ${ARGN})")
endfunction()
function(_skirmara_instalar_servidores_agora)
  foreach(alvo IN LISTS ARGN)
    if(TARGET ${alvo})
      install(TARGETS ${alvo} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT servidores)
      add_dependencies(pacote ${alvo})
    endif()
  endforeach()
endfunction()

# The AppStream file's newest release must be this version: a version bump without its release entry
# would ship a description that names the wrong version.
file(READ "${_pacote_fonte}/${SKIRMARA_APP_ID}.metainfo.xml" _metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" _ "${_metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${SKIRMARA_APP_ID}.metainfo.xml: the first <release> is '${CMAKE_MATCH_1}', "
                      "the project is ${PROJECT_VERSION}; add a release entry for it")
endif()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_pacote_fonte}/${SKIRMARA_APP_ID}.metainfo.xml")

# The rest once every install rule of the subdirectories is known.
function(_skirmara_pacote_fim)
  set(fonte "${PROJECT_SOURCE_DIR}/packaging")
  add_dependencies(pacote jogo)

  install(FILES "${fonte}/${SKIRMARA_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
    COMPONENT jogo)
  install(FILES "${fonte}/${SKIRMARA_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
    COMPONENT jogo)

  # The icon: one drawing, rendered to the theme's bitmap sizes at build time.
  set(temas "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  set(svg "${fonte}/${SKIRMARA_APP_ID}.svg")
  install(FILES "${svg}" DESTINATION "${temas}/scalable/apps" COMPONENT jogo)
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(pngs)
    foreach(lado IN ITEMS 16 22 24 32 48 64 128 256)
      set(png "${CMAKE_BINARY_DIR}/icones/${lado}x${lado}/${SKIRMARA_APP_ID}.png")
      add_custom_command(OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icones/${lado}x${lado}"
        COMMAND "${RSVG_CONVERT}" -w ${lado} -h ${lado} -f png -o "${png}" "${svg}"
        DEPENDS "${svg}" VERBATIM)
      list(APPEND pngs "${png}")
      install(FILES "${png}" DESTINATION "${temas}/${lado}x${lado}/apps" COMPONENT jogo)
    endforeach()
    add_custom_target(icones_tema ALL DEPENDS ${pngs} COMMENT "Rendering the icon's theme sizes")
    add_dependencies(pacote icones_tema)
  else()
    message(STATUS "rsvg-convert not found (scripts/setup installs librsvg2-bin): only the scalable icon is installed")
  endif()

  if(SKIRMARA_TESTS)
    set(roteiro "${PROJECT_SOURCE_DIR}/tests/instalacao/testar_instalacao.sh")
    add_test(NAME Instalacao.validadores COMMAND bash "${roteiro}" validar "${fonte}")
    add_test(NAME Instalacao.prefixo COMMAND bash "${roteiro}" prefixo "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}")
    set_tests_properties(Instalacao.validadores Instalacao.prefixo PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endif()

  # CPack: one Debian package per component. Their Depends come from dpkg-shlibdeps; the only names
  # added by hand are the plug-ins Qt loads at run time, which no ELF file names: WebP for the card
  # pictures and GStreamer's good plug-ins for the music.
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGE_NAME "skirmara")
  set(CPACK_PACKAGE_VENDOR "Skirmara")
  set(CPACK_PACKAGE_CONTACT "Skirmara developers <dev@skirmara.gg>")
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/pacotes")
  set(CPACK_STRIP_FILES TRUE)
  set(CPACK_COMPONENTS_ALL jogo servidores)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://skirmara.gg/")
  set(CPACK_DEBIAN_JOGO_PACKAGE_NAME "skirmara")
  set(CPACK_DEBIAN_JOGO_PACKAGE_DEPENDS "qt6-image-formats-plugins, gstreamer1.0-plugins-good")
  # The first line is the synopsis (so no CPACK_PACKAGE_DESCRIPTION_SUMMARY, which CPack would put before
  # it); the rest is wrapped as the control file wants it.
  string(CONCAT CPACK_DEBIAN_JOGO_DESCRIPTION
    "three-against-three top-down team shooter\n"
    "An orange team against a blue team in one of three arenas: first to 20 kills,\n"
    "or the most kills after 180 seconds. Training matches against bots need no\n"
    "server; online matches, accounts, cards, a market, missions, leagues and\n"
    "clans come from a lobby server.")
  set(CPACK_DEBIAN_SERVIDORES_PACKAGE_NAME "skirmara-servers")
  set(CPACK_DEBIAN_SERVIDORES_PACKAGE_SECTION "games")
  string(CONCAT CPACK_DEBIAN_SERVIDORES_DESCRIPTION
    "headless servers of the Skirmara team shooter\n"
    "The lobby server skirmara-lobby (accounts, economy, leagues, clans and their\n"
    "chat over HTTP and WebSocket, on SQLite or PostgreSQL) and the room servers,\n"
    "for running Skirmara's online side.")
  include(CPack)
endfunction()

# `cpack` and `cmake --install` install what is already built: scripts/package builds the `pacote` target
# first, so a package never waits on the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _skirmara_pacote_fim)
