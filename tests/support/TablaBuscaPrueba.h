#pragma once
// A table to search in tests: Cuenta (RECNO, Cdct text 12, Txct text 40, Saldo
// currency, Alta date, Activa bit) with an index on Cdct.

#include "core/Sesion.h"

#include <QDate>
#include <QList>
#include <QVariant>

namespace velmor::prueba {

struct FilaCuenta {
    FilaCuenta(const QVariant& c, const QString& t, double s = 0, const QDate& a = {})
        : cdct(c), txct(t), saldo(s), alta(a)
    {
    }
    FilaCuenta(const char* c, const char* t) : FilaCuenta(QString::fromUtf8(c), QString::fromUtf8(t)) {}
    QVariant cdct;
    QString txct;
    double saldo = 0;
    QDate alta;
};

// Creates the table in the base and adds the rows in one transaction; false on failure.
bool CreaCuentasPrueba(const Base& base, const QList<FilaCuenta>& filas);
// n accounts "430000000001"... with texts "Cuenta 1"...
QList<FilaCuenta> CuentasNumeradas(int n);

} // namespace velmor::prueba
