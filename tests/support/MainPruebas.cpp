/*
 * Passes the command line to EjecutaPruebaRegistrada and exits with its result.
 */
#include "RegistroPruebas.h"

int main(int argc, char** argv) { return velmor::prueba::EjecutaPruebaRegistrada(argc, argv); }
