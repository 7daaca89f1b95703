#pragma once
// Bases of an accounting test: the shared base with the settings store, companies
// and currencies (ConexionVelmor), and the accounting base of the working company
// (ConexionDalVex) with its semaphore and the tables the test asks for, built from
// their layouts.

#include "SesionPrueba.h"
#include "core/Importe.h"

#include <QDate>

namespace velmor::prueba
{

inline const QString kEsquemaDalVex = QStringLiteral("dalvex_prueba");

// Resets Estado() and the constants, opens both bases into Estado() and builds
// GranGuia, Nw_Empresas (with PRUEBA and SYSTEM) and Divisas. False on failure.
bool PreparaBases(SesionPrueba& s);

// The constants of a company whose fiscal years begin on the 1st of `mes`, the
// current one in `annoActu`, with the default lengths (accounts 12, sections 3,
// documents 8, counters 2, ledgers 4).
void PonEjercicios(int mes, int annoActu);

// Tables of the accounting base, sized by the loaded constants.
bool CreaCuenta(const Base& b);
bool CreaTitulo(const Base& b);
bool CreaMovtos(const Base& b);
bool CreaSubCta(const Base& b, const QString& anno);
bool CreaAsien(const Base& b);

// Rows for the tests.
bool AltaCuenta(const Base& b, const QString& cdct, const QVariant& txct = QString(),
    const QVariant& nif = QVariant(), const QString& prohibida = QStringLiteral("N"));
bool AltaTitulo(const Base& b, const QString& cdti, const QVariant& txti, const QString& actPas);
// Recno of the new movement; 0 on failure.
qint32 AltaMovto(const Base& b, const QString& cdct, const QDate& fecha, const QVariant& pts, const QString& doh,
    const QString& cdse = QString(), const QString& dstn = QString());

// Value of a GranGuia row; an invalid value when there is none.
QVariant Guia(const QString& aplica, const QString& empresa, const QString& clave);
// Writes a GranGuia row directly.
bool PonGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& cosa);
int FilasGuia();

// The counters table alone, without its default rows.
bool CreaTablaContarSinFilas(const Base& base);

} // namespace velmor::prueba
