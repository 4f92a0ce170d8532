# Core libraries: plain C++ without Qt, built once per floating-point
# backend that the build holds.
#
# NAME is on the build's own backend; MANEVR_EXTRA_CORE_VARIANTS, "_soft"
# where that backend is the x87, adds NAME_soft on the software emulation,
# so that one machine can hold the two cores against each other. A variant's
# dependencies are the same variant of the libraries it names:
#
#   manevr_core_library(manevr_core_calc SOURCES bodies.cpp DEPENDS manevr_core_convert)
#   # manevr_core_calc links manevr_core_convert; manevr_core_calc_soft links
#   # manevr_core_convert_soft.
function(manevr_core_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS")
  foreach(variant "" ${MANEVR_EXTRA_CORE_VARIANTS})
    add_library(${name}${variant} STATIC ${ARG_SOURCES})
    target_include_directories(${name}${variant} PUBLIC ${PROJECT_SOURCE_DIR})
    list(TRANSFORM ARG_DEPENDS APPEND "${variant}" OUTPUT_VARIABLE dependencies)
    target_link_libraries(${name}${variant} PUBLIC ${dependencies})
  endforeach()
endfunction()
