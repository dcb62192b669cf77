# Module libraries with walls between them.
#
# Sources include headers as "logic/partida.h" from the include root app/. Instead of app/ itself, each
# module gets a folder in the build tree that holds links to only the module folders it may use, so an
# include of a forbidden module finds nothing and the build fails. A quote include is first looked up
# beside the including file (app/rede/game/x.h, which never exists), so that cannot get around it.

set(SKIRMARA_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

# Creates ${SKIRMARA_INCLUDE_ROOT}/<forest>/<m> -> app/<m> for every module folder (or header) m in ARGN;
# returns the folder.
function(skirmara_include_forest forest out)
  set(root "${SKIRMARA_INCLUDE_ROOT}/${forest}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(m IN LISTS ARGN)
    set(alvo "${PROJECT_SOURCE_DIR}/app/${m}")
    file(CREATE_LINK "${alvo}" "${root}/${m}" SYMBOLIC RESULT erro)
    if(erro)
      # Without links (a Windows account that may not create them) the walls are not checked here.
      message(WARNING "No link ${root}/${m} (${erro}); ${forest} sees the whole app/ folder")
      set(root "${PROJECT_SOURCE_DIR}/app")
      break()
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# skirmara_module(<target> <folder> [USES <module>...]): a static library from every .cpp under
# app/<folder>, seeing the headers of <folder> and of the USES modules only. Its users see the same set.
function(skirmara_module name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES")
  skirmara_include_forest(${dir} raiz ${dir} ${arg_USES})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${raiz}")
    target_link_libraries(${name} PRIVATE skirmara_warnings)
    # Only the module's C entry leaves data/app.so; everything in the layers stays internal.
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${raiz}")
  endif()
endfunction()

# Links a module to its dependencies whether it has sources or not.
function(skirmara_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
