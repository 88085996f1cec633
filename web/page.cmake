# The browser page: each solver links to NAME.js + NAME.wasm + NAME.data (the
# help file, the stroked fonts and the example problems, packaged into the
# virtual disk at /donnees), written with the page's own files into
# <build>/page.
set(VORN_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
find_file(VORN_FONTES_HERSHEY futural.jhf PATHS /usr/share/hershey-fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(VORN_FONTES_HERSHEY_DIR ${VORN_FONTES_HERSHEY} DIRECTORY)
set(VORN_FONTES_PAGE rowmant.jhf rowmans.jhf futural.jhf gothiceng.jhf)
set(VORN_FICHIERS_PAGE index.html vorn.css page.js)
# The example problems (examples/, target exemples, the desktop's bytes),
# packaged at /donnees/exemples where the programs look for them; the page
# makes them read only.
set(VORN_EXEMPLES_PAGE ${PROJECT_BINARY_DIR}/exemples)

# The program runs on the browser's thread and waits through asyncify, which
# instruments every function that may be on the stack during a wait (any that
# makes an indirect call, and their callers). The functions below never wait,
# though they call through pointers: the evaluation of formulas and the fatal
# path of the error service (which ends the program without waiting), and the
# steps of the integrators around them (their right-hand sides and their
# arithmetic; an error there takes the same fatal path). Left out, they run
# at full speed, and the evaluator's large switch is not rewritten by the
# instrumentation. (The names are those of the binary, where brackets and
# spaces are escaped: wildcards stand for them.)
set(VORN_SANS_ATTENTE
  "vorn::*::execute*"
  "vorn::ExecuteSysteme*"
  "vorn::ExecuteProgramme*"
  "vorn::EvalueSysteme*"
  "vorn::*::second_membre*"
  "vorn::*::predicteur*"
  "vorn::*::corrige_et_avance*"
  "vorn::*::pas_predicteur_correcteur_*"
  "vorn::*::pas_runge_kutta_*"
  "vorn::ArretProgramme*"
  "vorn::*::ecris_ligne*"
  "vorn::*::termine*")
list(JOIN VORN_SANS_ATTENTE "\n" VORN_SANS_ATTENTE_LIGNES)
file(WRITE ${PROJECT_BINARY_DIR}/sans_attente.txt "${VORN_SANS_ATTENTE_LIGNES}\n")

# For a profile of the page (web/tests/profil.mjs): the WebAssembly functions
# keep their names, at no cost in speed.
option(VORN_WEB_NOMS "Keep the function names in the page's WebAssembly (profiling)" OFF)

function(vorn_page_web cible)
  set(paquets "SHELL:--preload-file ${VORN_DATA_DIR_PAGE}/vorn.hlp@/donnees/vorn.hlp")
  foreach(f ${VORN_FONTES_PAGE})
    list(APPEND paquets "SHELL:--preload-file ${VORN_FONTES_HERSHEY_DIR}/${f}@/donnees/fonts/${f}")
  endforeach()
  list(APPEND paquets "SHELL:--preload-file ${VORN_EXEMPLES_PAGE}@/donnees/exemples")
  set_property(TARGET ${cible} APPEND PROPERTY LINK_DEPENDS ${VORN_EXEMPLES_PAGE}/index.txt)
  add_dependencies(${cible} exemples)
  target_link_options(${cible} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${PROJECT_BINARY_DIR}/sans_attente.txt
    -sPRINTF_LONG_DOUBLE=1
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,addFunction,removeFunction
    -sALLOW_TABLE_GROWTH=1
    -lidbfs.js
    $<$<BOOL:${VORN_WEB_NOMS}>:--profiling-funcs>
    ${paquets})
  set_target_properties(${cible} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VORN_PAGE_DIR})
  set_property(TARGET ${cible} APPEND PROPERTY LINK_DEPENDS ${VORN_DATA_DIR_PAGE}/vorn.hlp)
endfunction()

set(copies "")
foreach(f ${VORN_FICHIERS_PAGE})
  add_custom_command(OUTPUT ${VORN_PAGE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f} ${VORN_PAGE_DIR}/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${f})
  list(APPEND copies ${VORN_PAGE_DIR}/${f})
endforeach()
add_custom_target(vorn_page ALL DEPENDS ${copies})
