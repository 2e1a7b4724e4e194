# Writes the delivered database of the edition's year when it is absent; an existing one is never touched.
# Called with -DZEMLO_CLI=<zemlo-cli> -DDATABASE=<path> -DJAAR=<year>.
if(NOT EXISTS "${DATABASE}")
  execute_process(COMMAND "${ZEMLO_CLI}" nieuwe-database "${DATABASE}" --jaar "${JAAR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Writing ${DATABASE} failed")
  endif()
endif()
