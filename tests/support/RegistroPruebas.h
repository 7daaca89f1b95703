#pragma once
// The test programs of one folder are linked into one executable: QTEST_MAIN and
// QTEST_GUILESS_MAIN register the test class under its file's name instead of writing
// a main, and the folder's main runs the class named by its first argument, each
// CTest entry in a process of its own as before.

#include <QtTest/QTest>

namespace velmor::prueba {

using EjecutaClase = int (*)(int argc, char** argv);
bool RegistraPrueba(const char* fichero, bool conVentanas, EjecutaClase ejecuta);
// Runs the class registered under argv[1] with the remaining arguments.
int EjecutaPruebaRegistrada(int argc, char** argv);

} // namespace velmor::prueba

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#define VELMOR_REGISTRA_PRUEBA(TestObject, conVentanas)                                               \
    static const bool velmorPruebaRegistrada_##TestObject = ::velmor::prueba::RegistraPrueba(       \
        __FILE__, conVentanas, [](int argc, char** argv) -> int {                                  \
            TestObject tc;                                                                          \
            QTEST_SET_MAIN_SOURCE_PATH                                                              \
            return QTest::qExec(&tc, argc, argv);                                                   \
        });
#define QTEST_MAIN(TestObject) VELMOR_REGISTRA_PRUEBA(TestObject, true)
#define QTEST_GUILESS_MAIN(TestObject) VELMOR_REGISTRA_PRUEBA(TestObject, false)
