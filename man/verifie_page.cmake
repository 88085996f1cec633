# Formats one manual page with warnings on; fails when man says anything on
# standard error or ends badly. Run with -DMAN=... -DPAGE=...
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
  OUTPUT_QUIET ERROR_VARIABLE avertissements RESULT_VARIABLE statut
  ENCODING UTF-8)
if(NOT statut EQUAL 0 OR NOT avertissements STREQUAL "")
  message(FATAL_ERROR "${PAGE}: status ${statut}\n${avertissements}")
endif()
