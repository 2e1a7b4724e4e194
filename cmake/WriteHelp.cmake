# Writes the help topics and the help project of an edition: the help folder's files with their @...@ fields
# filled in for the year, the project file as Zemlo<year>.hhp. Called with -DJAAR=<year> -DBRON=<help folder>
# -DDOEL=<output folder>.
include(${CMAKE_CURRENT_LIST_DIR}/Belastingjaren.cmake)

# An amount in euros as the texts write it: 1234567 is "1.234.567".
function(zemlo_bedrag getal out)
  set(tekst "")
  while(getal GREATER_EQUAL 1000)
    math(EXPR drie "1000 + ${getal} % 1000")
    string(SUBSTRING ${drie} 1 3 drie)
    set(tekst ".${drie}${tekst}")
    math(EXPR getal "${getal} / 1000")
  endwhile()
  set(${out} "${getal}${tekst}" PARENT_SCOPE)
endfunction()

# Hundredths of a percent as the texts write a rate: 192 is "1,92"; a whole percent (the levy) without decimals.
function(zemlo_procent punten out)
  math(EXPR geheel "${punten} / 100")
  math(EXPR honderdsten "100 + ${punten} % 100")
  string(SUBSTRING ${honderdsten} 1 2 honderdsten)
  if(ARGN STREQUAL "GEHEEL" AND honderdsten STREQUAL "00")
    set(${out} "${geheel}" PARENT_SCOPE)
  else()
    set(${out} "${geheel},${honderdsten}" PARENT_SCOPE)
  endif()
endfunction()

# The free space of a wage sum, in whole euros as the examples give it.
function(zemlo_vrije_ruimte loonsom out)
  if(loonsom GREATER R_GRENS)
    math(EXPR ruimte "(${R_GRENS} * ${R_TARIEF} + (${loonsom} - ${R_GRENS}) * ${R_TARIEF_BOVEN} + 5000) / 10000")
  else()
    math(EXPR ruimte "(${loonsom} * ${R_TARIEF} + 5000) / 10000")
  endif()
  set(${out} ${ruimte} PARENT_SCOPE)
endfunction()

zemlo_regels_van(${JAAR} R)
math(EXPR VORIG_JAAR "${JAAR} - 1")
math(EXPR VOLGEND_JAAR "${JAAR} + 1")
zemlo_procent(${R_TARIEF} TARIEF)
zemlo_procent(${R_TARIEF_BOVEN} TARIEF_BOVEN)
zemlo_procent(${R_EINDHEFFING} EINDHEFFING GEHEEL)
zemlo_bedrag(${R_GRENS} GRENS)

# The free space's example (topic02): a wage sum above the border.
set(loonsom 540000)
zemlo_bedrag(${loonsom} VOORBEELD_LOONSOM)
math(EXPR boven "${loonsom} - ${R_GRENS}")
zemlo_bedrag(${boven} VOORBEELD_BOVEN)
zemlo_vrije_ruimte(${R_GRENS} ruimte)
zemlo_bedrag(${ruimte} VRIJE_RUIMTE_GRENS)
zemlo_vrije_ruimte(${loonsom} ruimte)
zemlo_bedrag(${ruimte} VOORBEELD_VRIJE_RUIMTE)

# The concern advice's example (topic22): five employers of 1.000.000 each with 70.000 costs, spread evenly; its
# text says the concern pays the levy and the employers apart nothing, which the figures must keep true.
set(werkgevers 5)
set(loonsom 1000000)
set(kosten 70000)
zemlo_bedrag(${loonsom} CONCERN_LOONSOM)
zemlo_bedrag(${kosten} CONCERN_KOSTEN)
math(EXPR samen "${werkgevers} * ${loonsom}")
zemlo_vrije_ruimte(${samen} concern)
zemlo_vrije_ruimte(${loonsom} apart)
math(EXPR apartSamen "${werkgevers} * ${apart}")
math(EXPR heffing "((${kosten} - ${concern}) * ${R_EINDHEFFING} + 5000) / 10000")
math(EXPR kostenApart "${kosten} / ${werkgevers}")
if(NOT kosten GREATER concern OR kostenApart GREATER apart)
  message(FATAL_ERROR "The concern example of help/topic22.htm does not hold for ${JAAR}: as a concern "
                      "${concern} free space for ${kosten} costs, apart ${apart} for ${kostenApart}; change its figures.")
endif()
zemlo_bedrag(${concern} CONCERN_VRIJE_RUIMTE)
zemlo_bedrag(${apart} APART_VRIJE_RUIMTE)
zemlo_bedrag(${apartSamen} APART_VRIJE_RUIMTE_SAMEN)
zemlo_bedrag(${heffing} CONCERN_EINDHEFFING)

file(GLOB bronnen ${BRON}/*)
foreach(bron IN LISTS bronnen)
  get_filename_component(naam ${bron} NAME)
  if(naam MATCHES "\\.hhp$")
    set(naam Zemlo${JAAR}.hhp)
  endif()
  configure_file(${bron} ${DOEL}/${naam} @ONLY)
endforeach()
