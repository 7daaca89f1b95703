/*
 * Writes the built-in 2008 chart of accounts out as an Excel workbook. PlanTitulos2008 parses the
 * chart resource once and keeps the rows; GrabaLibroPlan08 lays them out with the sheet name,
 * headers and first data row that RellenaFlexDesdeExcel asks for, and saves through a temporary
 * file. PreparaLibroPlan08PorDefecto calls it when no default workbook is found and turns a
 * failure into an error box.
 */
#include "accounting/FunLibroPlan08.h"

#include "accounting/FunPlan08.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "platform/LibroExcel.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmor
{

namespace
{

QList<FilaPlanTitulo> leePlan2008()
{
    QList<FilaPlanTitulo> filas;
    QFile f(QStringLiteral(":/velmor/accounting/plan-2008.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return filas;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        const QStringList campos = linea.split(QLatin1Char('|'));
        // The middle field holds exactly two characters, ActPas then TerBan, with a blank for a
        // missing letter. Two blanks give two empty letters after trimming; a line of another
        // shape is skipped.
        if (campos.size() != 3 || campos.at(1).size() != 2)
            continue;
        filas.append({ campos.at(0), campos.at(1).left(1).trimmed(), campos.at(1).mid(1).trimmed(), campos.at(2) });
    }
    return filas;
}

} // namespace

const QList<FilaPlanTitulo>& PlanTitulos2008()
{
    // Read on the first call and kept. A resource that could not be opened leaves an empty list
    // for the rest of the run, which GrabaLibroPlan08 reports.
    static const QList<FilaPlanTitulo> plan = leePlan2008();
    return plan;
}

bool GrabaLibroPlan08(const QString& ruta, QString* error)
{
    const QList<FilaPlanTitulo>& plan = PlanTitulos2008();
    if (plan.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se puede leer el plan contable de 2008 del programa");
        return false;
    }
    LibroExcel libro;
    HojaExcel& h = libro.hoja(0) = HojaExcel(QStringLiteral("Titulos"));
    const char* cabeceras[9] = { "NumLin", "Old_CdTi", "Old_ActPas", "Old_TerBan", "Old_TxTi", "New_CdTi",
        "New_ActPas", "New_TerBan", "New_TxTi" };
    for (int c = 0; c < 9; ++c) {
        h.ponValor(1, c + 1, QString::fromLatin1(cabeceras[c]));
        h.formato(1, c + 1).negrita = true;
    }
    h.ponValor(2, 9, QStringLiteral("PLAN GENERAL DE CONTABILIDAD 2008 (REAL DECRETO 1514/2007)"));
    int fila = 4;
    for (const FilaPlanTitulo& t : plan) {
        // Sheet row 4 becomes NumLin 1. The reader skips rows whose first cell is empty, so the
        // number is needed on each one.
        h.ponValor(fila, 1, fila - 3);
        h.ponValor(fila, 6, t.CdTi);
        if (!t.ActPas.isEmpty())
            h.ponValor(fila, 7, t.ActPas);
        if (!t.TerBan.isEmpty())
            h.ponValor(fila, 8, t.TerBan);
        h.ponValor(fila, 9, t.TxTi);
        ++fila;
    }
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!CreaCarpetaPrivada(carpeta)) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta ") + carpeta;
        return false;
    }
    // Written whole under another name first: a cut file never passes for the workbook.
    const QString temporal = ruta + QStringLiteral(".nuevo");
    QFile::remove(temporal);
    if (!libro.guarda(temporal, error)) {
        QFile::remove(temporal);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old workbook goes first, once the
    // new one is complete.
    QFile::remove(ruta);
    if (QFile::rename(temporal, ruta))
        return true;
    QFile::remove(temporal);
    if (error)
        *error = QStringLiteral("No se puede grabar ") + ruta;
    return false;
}

bool PreparaLibroPlan08PorDefecto()
{
    for (const QString& ext : { QStringLiteral("xls"), QStringLiteral("xlsx") })
        if (QFileInfo(RutaLocal(LibroPlan08PorDefecto(ext))).isFile())
            return true;
    const QString libro = LibroPlan08PorDefecto(QStringLiteral("xlsx"));
    QString causa;
    if (GrabaLibroPlan08(RutaLocal(libro), &causa))
        return true;
    PonErr(ErrNoCreaFichero, QStringLiteral("PreparaLibroPlan08PorDefecto"),
        QStringLiteral("No se ha podido grabar ") + libro + QStringLiteral(": ") + causa);
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
