#pragma once
// Record-level handles of the accounting tables. Every table is reached through
// the one session connection, so a handle is the accounting base, the table's
// name and the index its users seek through; opening them checks that each table
// and its index are there. The semaphore routines take the base itself
// (SemaforoDao(op, DalVexDao().BaseDalVexDao)).

#include "core/Sesion.h"

#include <QString>

namespace velmor
{

struct TablaDalVex {
    Base base;
    QString tabla;
    QString indice;
    bool abierta() const { return base.valida() && !tabla.isEmpty(); }
};

struct HandlesDalVex {
    Base BaseDalVexDao;
    QString empresa; // company whose handles these are
    bool completos = false;
    TablaDalVex RsSubCtaAnte;
    TablaDalVex RsSubCtaActu;
    TablaDalVex RsSemaDalVex;
    TablaDalVex RsAsien;
    TablaDalVex RsConcep;
    TablaDalVex RsCuenta;
    TablaDalVex RsMovtos;
    TablaDalVex RsOperati;
    TablaDalVex RsRldMayor;
    TablaDalVex RsSecion;
    TablaDalVex RsTipVto;
    TablaDalVex RsTextoClaves;
    TablaDalVex RsContarDalVex;
    TablaDalVex RsTitulo;
};

// The handles of the working company (empty until opened).
const HandlesDalVex& DalVexDao();

// Opens the handles on Estado().ConexionDalVex for the working company and its two
// open fiscal years; on the server it answers true and opens nothing. A second call
// for the same company and base answers true and opens nothing again. False, without
// a message, when the base is not open or a table or index is missing; the handles
// opened before it stay. `exclusivo` has no effect: the bases are always shared
// through the session connection.
bool AbreDalVexDao(bool exclusivo, const QString& annoEjerAnte, const QString& annoEjerActu);

// Drops the handles (when the company's bases are closed).
void CierraDalVexDao();

} // namespace velmor
