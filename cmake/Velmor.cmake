# Project helpers: libraries with a shared precompiled header, tests registered in CTest.

set(VELMOR_PCH_HEADERS <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QList> <QtCore/QDate> <QtCore/QDateTime> <QtSql/QSqlQuery>
    <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlRecord>
    <string> <vector> <memory> <optional> <functional>)

# velmor_add_library(name SOURCES ... DEPS ...)
function(velmor_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_precompile_headers(${name} PRIVATE ${VELMOR_PCH_HEADERS})
endfunction()

# Every test program links the same Qt modules, so all share one precompiled header.
add_library(velmor_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(velmor_test_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql
                      Qt6::PrintSupport)
target_precompile_headers(velmor_test_pch PRIVATE ${VELMOR_PCH_HEADERS})

# velmor_add_test(name SOURCES ... DEPS ... [PG])
# PG: the test needs the PostgreSQL fixture of the test run.
function(velmor_add_test name)
  cmake_parse_arguments(A "PG" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE velmor_test_support ${A_DEPS} velmor_test_pch)
  target_precompile_headers(${name} REUSE_FROM velmor_test_pch)
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen;VELMOR_PG_STATE=${VELMOR_PG_STATE}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(A_PG)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pgserver)
  endif()
endfunction()

# velmor_add_test_library(name SOURCES ... DEPS ...): helpers shared by several test
# programs, compiled once.
function(velmor_add_test_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC velmor_test_support ${A_DEPS} velmor_test_pch)
  target_precompile_headers(${name} REUSE_FROM velmor_test_pch)
endfunction()
