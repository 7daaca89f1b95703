#pragma once
// Accounting tables for the tests, created from their layouts with the default
// widths (LongCdCt 12, LongCdSe 3, LongCdDo 8, LongTit4 4).

#include "SesionPrueba.h"
#include "core/Importe.h"

#include <QDate>

namespace velmor::prueba
{
// Its own names: a test folder links this and FixtureDalVex into one program.
inline namespace fixtura
{

// Opens the accounting base of a test as Estado().ConexionDalVex (after
// ReiniciaEstado).
Base AbreDalVexPrueba(SesionPrueba& s);

bool CreaMovtos(const Base& b);
bool CreaCuenta(const Base& b);
bool CreaTitulo(const Base& b);
bool CreaOperati(const Base& b);
bool CreaSubCta(const Base& b, const QString& anno);
bool CreaRldMayor(const Base& b);
bool CreaTransforma(const Base& b);
// Every table the record-level handles open, sums of the two years included.
bool CreaTodas(const Base& b, const QString& annoAnte, const QString& annoActu);

// Rows.
qint32 AnadeMovto(const Base& b, const QString& cdCt, const QVariant& chafe, const QVariant& pts,
    const QVariant& doh, const QString& cdSe = {}, const QString& dstn = {}, const QString& cdDo = {},
    const QVariant& csiCan = QStringLiteral("P"));
bool AnadeTitulo(const Base& b, const QString& cdTi, const QVariant& actPas, const QVariant& terBan,
    const QVariant& operDeHa = {}, const QStringList& pares = {});
bool AnadeCuenta(const Base& b, const QString& cdCt, const QString& txCt, const QString& prohibida = QStringLiteral("N"),
    const QVariant& notas = {});

} // namespace fixtura
} // namespace velmor::prueba
