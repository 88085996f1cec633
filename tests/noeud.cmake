# The core's tests in the browser build: the same test files as the desktop's
# (formula and simulation), over the page's software reals and its
# WebAssembly code, run by node (./dev web test). GoogleTest is built from
# the source tree its package installs. Built only on demand.
find_path(VORN_GOOGLETEST_SOURCE CMakeLists.txt PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VORN_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The error service's tests end a fatal path by an exception.
target_compile_options(gtest PRIVATE -fexceptions)
target_compile_options(gtest_main PRIVATE -fexceptions)

file(GLOB VORN_NOEUD_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/base/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/problem/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulation/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devices/*.cpp)
# Left out: the tests whose references are the host's long double (its
# functions, its literals' products, the conversions held against it), which
# here is another format; those of files, signals and death tests, which
# node's file system and process do not have as Linux has them.
list(FILTER VORN_NOEUD_TEST_SOURCES EXCLUDE REGEX
  "/(formule|derivee|fonctions|arithmetique|reel80|texte_reel80|texte_reel|codage|donnees_experience|temporaire|erreurs|ouverture)_test[.]cpp$")
file(GLOB VORN_NOEUD_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/support/capture_erreurs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/noeud_code_web.cpp)

set(VORN_NOEUD_TESTS "")
foreach(ordre 1 2)
  set(cible tests_noeud_core${ordre})
  add_executable(${cible} EXCLUDE_FROM_ALL ${VORN_NOEUD_TEST_SOURCES} ${VORN_NOEUD_TEST_SUPPORT})
  target_include_directories(${cible} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  # The steps' machine code is the page's WebAssembly made at run time
  # (platform/web/code_web.cpp, posed by noeud_code_web.cpp).
  target_link_libraries(${cible} PRIVATE vorn_core${ordre} vorn_web vorn_warnings gtest gtest_main)
  target_compile_options(${cible} PRIVATE -fexceptions)
  target_compile_definitions(${cible} PRIVATE
    VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Compiled at load; the host's files read and written directly.
  target_link_options(${cible} PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576
    -sALLOW_TABLE_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=addFunction,removeFunction)
  set_target_properties(${cible} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  list(APPEND VORN_NOEUD_TESTS ${cible})
endforeach()
add_custom_target(tests_noeud DEPENDS ${VORN_NOEUD_TESTS})
