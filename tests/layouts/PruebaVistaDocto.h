#pragma once
// A workstation for the document preview: the layout base, the settings store and the
// scratch base open; a document model, its preview rows and the printer pointed at a
// PDF file.

#include "LecturaPdf.h"
#include "PruebaListaTbq.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "layouts/EntradaVistaDocto.h"
#include "layouts/TransitorioFunLista.h"
#include "platform/Impresora.h"

#include <QPrinter>
#include <QTest>

namespace velmor::prueba
{

inline const QString kDocto = QStringLiteral("DocPrueba");
inline const QString kModelo = QStringLiteral("00");

// The layout base, the settings store of the shared base and the scratch base.
inline void AbrePuestoVistaDocto(EntornoPrueba& e, SesionPrueba& s)
{
    AbrePuestoListas(e, s);
    Estado().DiscoComodos = QStringLiteral("D");
    if (!Estado().ConexionVelmor.valida())
        Estado().ConexionVelmor = s.base(QStringLiteral("velmor_prueba"));
    QVERIFY(CreaTablaGranGuia(Estado().ConexionVelmor));
    QVERIFY(AbreBaseComodos());
}

// An element of the document model, in Arial 10.
inline qint64 ElementoDocto(int cola, const QVariant& varMem, const QVariant& txLin, int top, int left,
    int width = 3000, const QVariant& seImprime = QStringLiteral("S"), const QString& modelo = kModelo)
{
    return FilaModelo(kDocto, modelo, cola, QStringLiteral("U"), varMem, txLin, seImprime, 0, top, left, width, 270);
}

// The frontier of the model: its documents per sheet, and the stored sheet height.
inline void FronteraDocto(const QVariant& ndDoctos, int altoHoja = 16838, const QString& modelo = kModelo)
{
    FilaModelo(kDocto, modelo, 0, QStringLiteral("U"), QVariant(), QStringLiteral(""), QStringLiteral("S"), ndDoctos,
        altoHoja / qMax(1, ndDoctos.toInt()), 0, 0, 0);
    AltoHojaDocumento(kDocto, modelo, altoHoja, QStringLiteral("P"));
}

// n documents keyed "D01", "D02" ... with Nombre "Doc1", "Doc2" ... and Vacio Null;
// the sheet table for ndDoctos documents per sheet.
inline EntradaVistaDocto PreviaDocto(int n, int ndDoctos)
{
    EntradaVistaDocto en;
    const QStringList variables { QStringLiteral("Nombre"), QStringLiteral("Vacio") };
    en.RsVistaPrevia = CreaTablaVistaPrevia(variables);
    if (!en.RsVistaPrevia.valida())
        return en;
    QList<FilaVistaPrevia> filas;
    for (int i = 1; i <= n; ++i)
        filas.append({ QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("A"),
            { QStringLiteral("Doc%1").arg(i), QVariant() } });
    if (AnadeFilasVistaPrevia(en.RsVistaPrevia, variables, filas))
        en.ArrInicioHoja = ConstruyeInicioHoja(en.RsVistaPrevia, ndDoctos);
    return en;
}

// The program's printer writes the PDF file on A4 paper without margins.
inline void ImpresoraEnPdf(const QString& fichero)
{
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(fichero);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace velmor::prueba
