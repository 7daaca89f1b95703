#pragma once
// Bases of a property test: the shared base of a workstation (optional), the
// company's property base and its accounting base with the real tables, the
// accounting constants of a company whose open years are 2023 and 2024, and the
// ledger titles of the property prefixes.

#include "AlTomarSemaforo.h"
#include "EntornoPrueba.h"
#include "MultiProceso.h"
#include "SesionPrueba.h"
#include "core/Importe.h"
#include "core/Sesion.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace velmor::prueba
{

// The workstation's shared base is opened only when asked (the windows read the
// tax-id directory and the user's permissions there).
bool PreparaFincas(EntornoPrueba& e, SesionPrueba& s, bool conPuesto);
// The accounting constants of that company alone, as PreparaFincas sets them.
void PonConstantesFincas();
// A helper process's workstation on its parent test's company: the settings of the test's
// folder (the first argument), its own session on the same bases (the arguments that
// follow), SYSTEM and JEFE signed in, the properties' constants, the bases attached.
bool AbrePuestoHijo(QStringList argumentos, Sesion& sesion);
// Another workstation: this test program run once more with "--hijo", the task and the
// session's arguments, and its result ...
QList<ResultadoHijo> OtroPuesto(EntornoPrueba& e, SesionPrueba& s, const QString& tarea);
// ... or run as the next save goes for the semaphore.
std::unique_ptr<AlTomarSemaforo> OtroAlTomar(EntornoPrueba& e, SesionPrueba& s, const QString& tarea);
// The helper's task "<base>:<table>:<condition>" (base "velmor", "dalvex" or "kum"): the
// rows deleted, as their windows do; "Hecha" when there were any.
int BorraEnPuestoHijo(const QString& tarea, const QStringList& argumentos);

Base Kum();
Base DalVex();

// A valid bank account code (20 digits).
QString CccValido();

// An account with its name, tax id and bank data.
bool AltaCuentaFinca(const QString& cdCt, const QVariant& txCt,
    const QString& banco = QStringLiteral("BANCO UNO"), const QString& ccc = CccValido(),
    const QString& nif = QStringLiteral("B12345678"));
bool AltaSeccion(const QString& cdSe, const QVariant& txSe);
// A property row with the fields given (name=value), the rest as the table leaves them.
bool AltaFinca(const QString& cdFin, const QVariantMap& campos = {});
bool AltaPropietario(const QString& cdFin, const QString& cdPro, const QString& nombre);
bool AltaConcepto(const QString& cdFin, const QString& cdCo, const QString& texto, int columna);
bool AltaColumna(const QString& cdFin, int cdCol, const QString& texto, const QString& total);
bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const QString& parte);
// A movement posted into the yearly sums; its Recno, 0 on failure.
qint32 AltaMovtoSumado(
    const QString& cdCt, const QString& cdSe, const QDate& fecha, const QString& pts, const QString& doh);

// Rows of a table as "a|b|c" texts of the fields given, in the order given.
QStringList Filas(const Base& b, const QString& tabla, const QStringList& campos,
    const QString& condicion = {}, const QVariantList& valores = {});
int Cuenta(
    const Base& b, const QString& tabla, const QString& condicion = {}, const QVariantList& valores = {});
// Every row of every table named, for comparing a base before and after.
QStringList Foto(const Base& b, const QStringList& tablas);

} // namespace velmor::prueba

namespace velmor::prueba
{

// Entries (by NdAs) among the movements after Recno `desde` whose debit differs from
// their credit, as "NdAs: debit/credit".
QStringList AsientosDescuadrados(qint32 desde);
// Debit and credit of the yearly sums of 2024 over every row.
std::pair<Importe, Importe> TotalSumas24();
// Debit and credit of the movements after Recno `desde` dated in 2024.
std::pair<Importe, Importe> TotalMovtos24(qint32 desde);
// The largest Recno of Movtos, 0 when empty.
qint32 UltimoRecno();

} // namespace velmor::prueba
