# Project helpers: shared libraries, precompiled headers, tests registered in CTest.

# Build speed: the project's libraries are shared, so the test programs link in a moment
# and a change inside a library relinks only that library.
option(VELMOR_SHARED_LIBS "Build the project's libraries as shared libraries" ON)
option(VELMOR_UNITY "Compile the sources of each library and tests folder in batches (unity build)" ON)
# Line tables only by default (back-traces with file and line); full debug information
# only where a developer asks for it.
option(VELMOR_FULL_DEBUG "Full debug information" OFF)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
if(NOT VELMOR_FULL_DEBUG)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g[0-9]?( |$)" " " flags "${CMAKE_${lang}_FLAGS_DEBUG}")
    set(CMAKE_${lang}_FLAGS_DEBUG "${flags} -g1")
  endforeach()
endif()

# GCC collects its heap less often: about a tenth less compile time, for a few more
# megabytes a job.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=262144)
endif()

# A program needs only the libraries it uses, whichever compiler drives the link (GCC on
# Debian passes this itself, Clang does not): the load order stays the same.
add_link_options(LINKER:--as-needed)
# A library that calls a function nobody defines fails at its link, not when a program
# loads it.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")

find_program(VELMOR_MOLD mold)
find_program(VELMOR_LLD ld.lld)
if(VELMOR_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(VELMOR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A fresh clone elsewhere still hits the cache: paths are taken relative to the tree,
# and precompiled headers are accepted.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  # Clang stamps a precompiled header with its time, which the cache cannot match.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-Xclang -fno-pch-timestamp)
  endif()
endif()

set(VELMOR_PCH_HEADERS <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QList> <QtCore/QDate> <QtCore/QDateTime> <QtSql/QSqlQuery>
    <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlRecord>
    <string> <vector> <memory> <optional> <functional>)

# One precompiled header for all the libraries: those headers read the same in each.
# Nearly every library builds windows, so the widget headers most sources include are in
# it too.
add_library(velmor_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(velmor_pch PRIVATE Qt6::Core Qt6::Sql Qt6::Widgets)
target_precompile_headers(velmor_pch PRIVATE ${VELMOR_PCH_HEADERS}
  <QtCore/QHash> <QtCore/QFileInfo> <QtCore/QTimer> <QtGui/QKeyEvent>
  <QtWidgets/QApplication> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
  <QtWidgets/QPushButton> <QtWidgets/QGroupBox> <QtWidgets/QTableWidget>
  <QtWidgets/QHeaderView> <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout>
  <QtWidgets/QStyle> <QtWidgets/QComboBox>)

# velmor_add_library(name SOURCES ... DEPS ...)
function(velmor_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(VELMOR_SHARED_LIBS)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMOR_LIBRERIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  # The shared header includes Qt Sql's: every library compiles as Qt Sql's users do.
  target_link_libraries(${name} PRIVATE Qt6::Sql)
  target_precompile_headers(${name} REUSE_FROM velmor_pch)
  velmor_moc_de_libreria(${name})
  if(VELMOR_UNITY)
    set(fuentes "")
    foreach(src ${A_SOURCES})
      list(APPEND fuentes ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endforeach()
    file(GLOB_RECURSE cabeceras ${PROJECT_SOURCE_DIR}/src/*.h)
    velmor_en_lotes(${name} LIBRERIA LOTE 16 SOURCES ${fuentes} DEPENDS ${cabeceras})
  endif()
endfunction()

# Moc output of the folder's headers that declare a meta-object, compiled as one source.
# moc reads each header alone, without the include paths that would make it read every
# header the class's header includes (its output is the same).
function(velmor_moc_de_libreria target)
  file(GLOB cabeceras ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(incluye "")
  foreach(cabecera ${cabeceras})
    file(STRINGS ${cabecera} meta REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)")
    if(meta)
      get_filename_component(base ${cabecera} NAME_WE)
      set(moc ${CMAKE_CURRENT_BINARY_DIR}/moc/moc_${base}.cpp)
      add_custom_command(OUTPUT ${moc}
        COMMAND Qt6::moc ${cabecera} -o ${moc}
        DEPENDS ${cabecera} Qt6::moc VERBATIM)
      set_source_files_properties(${moc} PROPERTIES HEADER_FILE_ONLY ON)
      target_sources(${target} PRIVATE ${moc})
      string(APPEND incluye "#include \"${moc}\"\n")
    endif()
  endforeach()
  if(incluye)
    set(juntos ${CMAKE_CURRENT_BINARY_DIR}/moc/mocs_${target}.cpp)
    file(CONFIGURE OUTPUT ${juntos} CONTENT "${incluye}" @ONLY)
    target_sources(${target} PRIVATE ${juntos})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cabeceras})
endfunction()

# velmor_en_lotes(target [LIBRERIA] LOTE n SOURCES ... DEPENDS ...): the sources (full
# paths) compiled in batches of up to n, each batch loading the precompiled header once.
# Sources whose file-scope names meet go to different batches, or share one with the
# helper renamed for its own source (grupos_unidad.py, LIBRERIA: a library's sources).
# The script writes one source per batch; the batches are made again whenever a source
# or a file of DEPENDS changes.
function(velmor_en_lotes target)
  cmake_parse_arguments(A "LIBRERIA" "LOTE" "SOURCES;DEPENDS" ${ARGN})
  # A source with options of its own is compiled alone.
  foreach(src ${A_SOURCES})
    get_source_file_property(opciones ${src} COMPILE_OPTIONS)
    if(opciones)
      list(REMOVE_ITEM A_SOURCES ${src})
    endif()
  endforeach()
  set(modo "")
  if(A_LIBRERIA)
    set(modo --libreria)
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/grupos_unidad.py ${modo}
      --lotes ${CMAKE_CURRENT_BINARY_DIR}/lotes_${target} ${A_LOTE} ${CMAKE_BINARY_DIR}/grupos_unidad.json
      ${A_SOURCES}
    OUTPUT_VARIABLE lotes RESULT_VARIABLE fallo)
  if(fallo)
    message(FATAL_ERROR "grupos_unidad.py: ${fallo}")
  endif()
  string(STRIP "${lotes}" lotes)
  string(REPLACE "\n" ";" lotes "${lotes}")
  set_source_files_properties(${A_SOURCES} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${lotes})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_SOURCES} ${A_DEPENDS}
    ${PROJECT_SOURCE_DIR}/cmake/grupos_unidad.py)
endfunction()

# Qt Test without the folder macros its package defines (the test-data folders, which no
# test here uses): the tests folders then compile alike and share a precompiled header.
function(velmor_qt_test out)
  if(NOT TARGET velmor_qt_test)
    add_library(velmor_qt_test INTERFACE)
    target_include_directories(velmor_qt_test SYSTEM INTERFACE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(velmor_qt_test INTERFACE QT_TESTLIB_LIB)
    target_compile_options(velmor_qt_test INTERFACE -fPIC)
    target_link_libraries(velmor_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
  endif()
  set(${out} velmor_qt_test PARENT_SCOPE)
endfunction()

# The test programs share one precompiled header with the test and widget headers nearly
# all of them include. A folder whose tests link more Qt modules makes its own
# (velmor_test_pch_propio), since those modules change what the test headers declare.
function(velmor_crea_test_pch pch)
  velmor_qt_test(qt_test)
  add_library(${pch} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${pch} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql
                        Qt6::PrintSupport ${qt_test} ${ARGN})
  target_precompile_headers(${pch} PRIVATE ${VELMOR_PCH_HEADERS}
    <QtTest/QTest> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
    <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QPushButton> <QtWidgets/QTableWidget>
    "${PROJECT_SOURCE_DIR}/tests/support/RegistroPruebas.h")
endfunction()

# velmor_test_pch_propio(QT_MODULES...): the folder's own precompiled header; call it
# before the folder's first test.
function(velmor_test_pch_propio)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  velmor_crea_test_pch(velmor_test_pch_${folder} ${ARGN})
  set_property(DIRECTORY PROPERTY VELMOR_TEST_PCH velmor_test_pch_${folder})
endfunction()

function(velmor_test_pch_of_folder out)
  get_property(pch DIRECTORY PROPERTY VELMOR_TEST_PCH)
  if(NOT pch)
    set(pch velmor_test_pch)
    if(NOT TARGET ${pch})
      velmor_crea_test_pch(${pch})
    endif()
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# Test programs include their own moc output ("tst_x.moc", velmor_moc_de_prueba).
function(velmor_test_target name scope)
  velmor_test_pch_of_folder(pch)
  target_link_libraries(${name} ${scope} velmor_test_support ${ARGN} ${pch})
  target_precompile_headers(${name} REUSE_FROM ${pch})
endfunction()

# Test data in memory where the machine allows it: the tests' commits wait on no disk.
execute_process(COMMAND test -d /dev/shm -a -w /dev/shm RESULT_VARIABLE shm)
if(shm EQUAL 0)
  set(VELMOR_TEST_TMPDIR "TMPDIR=/dev/shm")
endif()

# Bases the tests prepare once for the run and copy (tests/support/PlantillaPrueba.h).
set(VELMOR_PLANTILLAS_DIR ${CMAKE_BINARY_DIR}/plantillas)
set(VELMOR_PLANTILLAS "VELMOR_PLANTILLAS=${VELMOR_PLANTILLAS_DIR}")

find_program(VELMOR_XVFB Xvfb)

# The test programs of a folder that use QTEST_MAIN or QTEST_GUILESS_MAIN are linked
# into one executable, velmor_pruebas_<folder>: each CTest entry still runs its own class
# in a process of its own (RegistroPruebas.h). A program with its own main (one that
# starts itself as a helper process) stays on its own.
option(VELMOR_TESTS_JUNTOS "Link the test programs of a folder into one executable" ON)

function(velmor_nombre_pruebas_juntas out)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(${out} velmor_pruebas_${folder} PARENT_SCOPE)
endfunction()

# Moc output of a test source, included by the source itself ("tst_x.moc"). The test
# class is declared in the source, so moc reads that file alone, without the include
# paths that would make it parse every header.
function(velmor_moc_de_prueba target)
  foreach(src ${ARGN})
    get_filename_component(base ${src} NAME_WE)
    if(base MATCHES "^tst_")
      set(moc ${CMAKE_CURRENT_BINARY_DIR}/${base}.moc)
      add_custom_command(OUTPUT ${moc}
        COMMAND Qt6::moc ${CMAKE_CURRENT_SOURCE_DIR}/${src} -o ${moc}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${src} Qt6::moc VERBATIM)
      target_sources(${target} PRIVATE ${moc})
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Called once at the end of a tests folder: the folder's shared executable.
function(velmor_crea_pruebas_juntas)
  velmor_nombre_pruebas_juntas(exe)
  get_property(fuentes DIRECTORY PROPERTY VELMOR_FUENTES_JUNTAS)
  get_property(deps DIRECTORY PROPERTY VELMOR_DEPS_JUNTAS)
  list(REMOVE_DUPLICATES fuentes)
  list(REMOVE_DUPLICATES deps)
  add_executable(${exe} ${fuentes})
  velmor_test_target(${exe} PRIVATE ${deps} velmor_main_pruebas)
  velmor_moc_de_prueba(${exe} ${fuentes})
  if(VELMOR_UNITY)
    velmor_pruebas_en_lotes(${exe} ${fuentes})
  endif()
endfunction()

# The test sources compiled in batches (velmor_en_lotes).
function(velmor_pruebas_en_lotes exe)
  set(pruebas "")
  foreach(src ${ARGN})
    get_filename_component(base ${src} NAME_WE)
    if(base MATCHES "^tst_")
      list(APPEND pruebas ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
  endforeach()
  file(GLOB cabeceras ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${PROJECT_SOURCE_DIR}/tests/support/*.h)
  velmor_en_lotes(${exe} LOTE 12 SOURCES ${pruebas} DEPENDS ${cabeceras})
endfunction()

# velmor_add_test(name SOURCES ... DEPS ... [PG] [PANTALLA] [GESTOR] [DIVIDIDA])
# PG: the test needs the PostgreSQL fixture of the test run.
# PANTALLA: the test needs a real window system; it runs under a private X server.
# GESTOR: a second entry, NAME_gestor, runs the test on a private X server with a
# window manager (tests/support/gestorventanas.sh).
# DIVIDIDA: one entry per test function, NAME.FUNCTION (and NAME_gestor.FUNCTION), so
# that the functions of a long test run side by side.
function(velmor_add_test name)
  cmake_parse_arguments(A "PG;PANTALLA;GESTOR;DIVIDIDA" "" "SOURCES;DEPS" ${ARGN})
  set(clave "")
  foreach(src ${A_SOURCES})
    get_filename_component(base ${src} NAME_WE)
    if(base MATCHES "^tst_")
      file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${src} texto)
      if(texto MATCHES "QTEST_(GUILESS_)?MAIN\\(")
        set(clave ${base})
      endif()
      if(A_DIVIDIDA)
        execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/funciones_prueba.py
            ${CMAKE_CURRENT_SOURCE_DIR}/${src}
          OUTPUT_VARIABLE funciones RESULT_VARIABLE fallo)
        if(fallo OR NOT funciones)
          message(FATAL_ERROR "funciones_prueba.py found no test function in ${src}")
        endif()
        string(STRIP "${funciones}" funciones)
        string(REPLACE "\n" ";" funciones "${funciones}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      endif()
    endif()
  endforeach()
  if(VELMOR_TESTS_JUNTOS AND clave)
    velmor_nombre_pruebas_juntas(exe)
    set_property(DIRECTORY APPEND PROPERTY VELMOR_FUENTES_JUNTAS ${A_SOURCES})
    set_property(DIRECTORY APPEND PROPERTY VELMOR_DEPS_JUNTAS ${A_DEPS})
    get_property(diferida DIRECTORY PROPERTY VELMOR_JUNTAS_DIFERIDA)
    if(NOT diferida)
      set_property(DIRECTORY PROPERTY VELMOR_JUNTAS_DIFERIDA ON)
      cmake_language(DEFER CALL velmor_crea_pruebas_juntas)
    endif()
    set(programa $<TARGET_FILE:${exe}> ${clave})
  else()
    add_executable(${name} ${A_SOURCES})
    velmor_test_target(${name} PRIVATE ${A_DEPS})
    velmor_moc_de_prueba(${name} ${A_SOURCES})
    set(programa $<TARGET_FILE:${name}>)
  endif()
  set(plataforma offscreen)
  set(pantalla ${PROJECT_SOURCE_DIR}/tests/support/gestorventanas.sh)
  set(lanzador "")
  if(A_PANTALLA AND VELMOR_XVFB)
    # On a private X server that takes a free display itself.
    set(lanzador ${pantalla} --sin-gestor)
    set(plataforma xcb)
  elseif(A_PANTALLA)
    message(WARNING "Xvfb not found: ${name} runs offscreen")
  endif()
  # Entries as "suffix=function": the whole program, or one per function.
  set(entradas "=")
  if(A_DIVIDIDA)
    set(entradas "")
    foreach(f ${funciones})
      list(APPEND entradas ".${f}=${f}")
    endforeach()
  endif()
  set(env "VELMOR_PG_STATE=${VELMOR_PG_STATE};${VELMOR_PLANTILLAS};${VELMOR_TEST_TMPDIR}")
  foreach(entrada ${entradas})
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${entrada}")
    set(sufijo "${CMAKE_MATCH_1}")
    set(funcion "${CMAKE_MATCH_2}")
    add_test(NAME ${name}${sufijo} COMMAND ${lanzador} ${programa} ${funcion})
    set_tests_properties(${name}${sufijo} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${plataforma};${env}" TIMEOUT 600)
    if(lanzador)
      set_tests_properties(${name}${sufijo} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
    endif()
    set(fixturas plantillas)
    if(A_PG)
      list(APPEND fixturas pgserver)
    endif()
    set_tests_properties(${name}${sufijo} PROPERTIES FIXTURES_REQUIRED "${fixturas}")
    if(A_GESTOR)
      # Once more on a private X server with a window manager; skipped, saying why, where
      # Xvfb or openbox is missing.
      add_test(NAME ${name}_gestor${sufijo} COMMAND ${pantalla} ${programa} ${funcion})
      set_tests_properties(${name}_gestor${sufijo} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900
        SKIP_REGULAR_EXPRESSION "SKIPPED:" FIXTURES_REQUIRED "${fixturas}")
    endif()
  endforeach()
endfunction()

# velmor_add_test_library(name SOURCES ... DEPS ...): helpers shared by several test
# programs, compiled once.
function(velmor_add_test_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  velmor_test_target(${name} PUBLIC ${A_DEPS})
endfunction()
