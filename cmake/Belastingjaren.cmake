# The tax years and their figures as the build needs them (the edition's year, the help texts), read from the
# rules table kRegels in src/core/uBelastingjaar.cpp, so the build never keeps a second copy of a year's figures.
# A row there begins with year, border, rate up to the border, rate above it and final levy, the rates as fractions:
# {2024, 400000, 0.0192, 0.0118, 0.80}.
set(ZEMLO_REGELS_BRON ${CMAKE_CURRENT_LIST_DIR}/../src/core/uBelastingjaar.cpp)
string(CONCAT ZEMLO_REGEL_PATROON "^[ \t]*{[ \t]*(20[0-9][0-9])[ \t]*,[ \t]*([0-9]+)[.0]*[ \t]*,[ \t]*0\\.([0-9]+)[ \t]*,"
       "[ \t]*0\\.([0-9]+)[ \t]*,[ \t]*0\\.([0-9]+)[ \t]*[,}]")

function(zemlo_regelrijen out)
  file(STRINGS ${ZEMLO_REGELS_BRON} rijen REGEX "${ZEMLO_REGEL_PATROON}")
  if(NOT rijen)
    message(FATAL_ERROR "No rows {year, border, rate, rate above, levy} found in ${ZEMLO_REGELS_BRON}; "
                        "cmake/Belastingjaren.cmake reads the rules table from there.")
  endif()
  set(${out} "${rijen}" PARENT_SCOPE)
endfunction()

# The years of the table.
function(zemlo_belastingjaren out)
  zemlo_regelrijen(rijen)
  set(jaren "")
  foreach(rij IN LISTS rijen)
    string(REGEX MATCH "${ZEMLO_REGEL_PATROON}" _ "${rij}")
    list(APPEND jaren ${CMAKE_MATCH_1})
  endforeach()
  set(${out} "${jaren}" PARENT_SCOPE)
endfunction()

# The decimals of a fraction (the part after "0.") as hundredths of a percent: "0192" gives 192, "80" 8000.
function(zemlo_basispunten decimalen out)
  string(SUBSTRING "${decimalen}0000" 0 4 vier)
  math(EXPR punten "1${vier} - 10000")
  set(${out} ${punten} PARENT_SCOPE)
endfunction()

# The figures of a year: <prefix>_GRENS in euros, <prefix>_TARIEF, <prefix>_TARIEF_BOVEN and <prefix>_EINDHEFFING
# in hundredths of a percent.
function(zemlo_regels_van jaar prefix)
  zemlo_regelrijen(rijen)
  foreach(rij IN LISTS rijen)
    string(REGEX MATCH "${ZEMLO_REGEL_PATROON}" _ "${rij}")
    if(CMAKE_MATCH_1 EQUAL jaar)
      set(${prefix}_GRENS ${CMAKE_MATCH_2} PARENT_SCOPE)
      zemlo_basispunten(${CMAKE_MATCH_3} punten)
      set(${prefix}_TARIEF ${punten} PARENT_SCOPE)
      zemlo_basispunten(${CMAKE_MATCH_4} punten)
      set(${prefix}_TARIEF_BOVEN ${punten} PARENT_SCOPE)
      zemlo_basispunten(${CMAKE_MATCH_5} punten)
      set(${prefix}_EINDHEFFING ${punten} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "The rules table in ${ZEMLO_REGELS_BRON} has no row for ${jaar}")
endfunction()
