# The layers of the program's logic (src/core), lowest first. A layer may use only the layers
# before it in this list: its library links only those, and the include check refuses an
# include of a later one. Folders that do not exist yet are passed over.
set(KORVANE_CORE_LAYERS base db results handicap stats bets backtest tote chances app)

# Adds the library korvane_<layer> from the .cpp and .h files of the calling folder.
#   korvane_core_library(<layer> [USES <lower layer>...] [LIBS <outside library>...])
# USES names the lower layers it calls directly (their own uses come along); LIBS the outside
# libraries it needs itself.
function(korvane_core_library layer)
  cmake_parse_arguments(ARG "" "" "USES;LIBS" ${ARGN})
  list(FIND KORVANE_CORE_LAYERS ${layer} own)
  if(own EQUAL -1)
    message(FATAL_ERROR "core/${layer} is not a layer: add it to KORVANE_CORE_LAYERS in "
                        "cmake/KorvaneLayers.cmake, at its place in the order")
  endif()
  set(links)
  foreach(used IN LISTS ARG_USES)
    list(FIND KORVANE_CORE_LAYERS ${used} index)
    if(index EQUAL -1 OR NOT index LESS own)
      message(FATAL_ERROR "core/${layer} may not use core/${used}: a layer uses only the layers "
                          "before it in KORVANE_CORE_LAYERS")
    endif()
    list(APPEND links korvane_${used})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(korvane_${layer} STATIC ${sources})
  target_include_directories(korvane_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(korvane_${layer} PUBLIC ${links} ${ARG_LIBS})
  set_target_properties(korvane_${layer} PROPERTIES AUTOMOC OFF)
  add_dependencies(korvane_${layer} korvane_layer_check)
  set_property(GLOBAL APPEND PROPERTY KORVANE_CORE_LIBRARIES korvane_${layer})
endfunction()
