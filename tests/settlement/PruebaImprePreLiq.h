/*
 * Sets up a printable pre-settlement and then examines what was printed. prepara goes first,
 * because it opens the bases the other helpers use; linea then adds rows, modelo alters the
 * layout, datos gathers header and lines, and imprime turns a composed document into a PDF. They
 * share the program's global Estado and Constantes, besides the fixed property 012 and settlement
 * number LQ000007. topDe, variable and hayLinea only look into the result.
 */
#pragma once
// A property in phase PRELIQ with its saved pre-settlement header, its lines and the
// layout base, for the tests of its printing.

#include "LecturaPdf.h"
#include "PruebaFraHonor.h"
#include "core/FunComodos.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "platform/Impresora.h"
#include "settlement/FunImprePreLiq.h"
#include "schema/FlsLiqDeFin.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace velmor::prueba
{

const QDate kFecha(2024, 3, 31);

inline void dos()
{
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
}

// Property 012 in phase PRELIQ with its client and own accounts, two columns, the
// layout base with the base models, the scratch base and the headers O and E.
inline bool prepara(EntornoPrueba& e, SesionPrueba& s, int ndCols = 2)
{
    if (!PreparaFraHonor(e, s))
        return false;
    // Set after PreparaFraHonor, so that amounts print with two decimals whatever constants that
    // call leaves.
    dos();
    Estado().DiscoDalVex = QStringLiteral("D");
    Estado().DiscoComodos = QStringLiteral("D");
    // Only the base models these tests print.
    PonSembradoresModelos({});
    const Base liq = Estado().DaoBaseLiqDeFin;
    // The layout base is created and opened before the models are generated, and the first step
    // that fails ends the chain.
    if (!CreaBaseListPrueba() || !AbreBaseListaTbq(QStringLiteral("D"), false) || !GeneraModeloPreliq("PRELIQ4C", "00", 2)
        || !GeneraModeloRelGtos("RELGTOS", "00", 2) || !AbreBaseComodos() || !CreaTablaMvPreLiq(liq))
        return false;
    // Three columns are stored whatever ndCols says: with the default 2, column 3, of 0 parts,
    // lies beyond NdCols.
    if (!AltaFinca("012", { { "FaseLiq", "PRELIQ" }, { "NdCols", ndCols } })
        || !AltaCuentaFinca("4300012", "CLIENTE DOCE") || !AltaCuentaFinca("4202012", "COMUNIDAD DOCE")
        || !AltaColumna("012", 1, "Portal", "1000") || !AltaColumna("012", 2, "Escalera", "500")
        || !AltaColumna("012", 3, "Ascensor", "0"))
        return false;
    // Both headers share number and date, so only TipoLiq tells them apart.
    for (const char* tipo : { "O", "E" })
        if (!Ejecuta(liq,
                "INSERT INTO " + liq.tabla("DtsGrals")
                    + " (CdFin, TipoLiq, FeLiq, NdLiq, Finca_TxNif, Finca_Direc, Finca_TxMuni, Finca_Nif, TxPeriLiq, "
                      "FeIniLiq, FeFinLiq, TpcIva) VALUES ('012', ?, ?, 'LQ000007', 'COMUNIDAD DOCE', 'CALLE MAYOR 1', "
                      "'MADRID', 'H12345678', NULL, ?, ?, 21)",
                { QString(tipo), kFecha, QDate(2024, 1, 1), kFecha }))
            return false;
    return true;
}

// A movement of the property's own account and its pre-settlement line.
inline bool linea(int cola, const QVariant& cdCo, const QString& texto, int columna, const QString& pts,
    const QString& doh = "D", const QString& unir = "S", bool conMovimiento = true)
{
    const Base d = DalVex();
    // Kept when conMovimiento is false: the line then points at a Recno far above those of a fresh
    // base.
    qint32 recno = 999999;
    if (conMovimiento) {
        if (!Ejecuta(d,
                "INSERT INTO " + d.tabla("Movtos")
                    + " (CdCt, CdCo, TxCo, Pts, DoH, Chafe, CSiCan, CdDo) VALUES ('4202012', ?, ?, ?, ?, ?, 'P', 'PRUEBA')",
                { cdCo, texto, QVariant::fromValue(*Importe::deTexto(pts)), doh, QDate(2024, 3, 15) }))
            return false;
        recno = ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
    }
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(liq,
        "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola, TxCoKUM, NdColumna, UnirMvtos) VALUES (?, '012', '000', "
              "'LQ000007', ?, ?, ?, ?)",
        { recno, cola, texto, columna, unir });
}

// The text of asignacion goes straight into SET; its own placeholders take valores, which must
// therefore come before the two values of the WHERE. QVERIFY leaves only this helper, so the
// calling test runs on after a failure.
inline void modelo(const QString& listado, int cola, const QString& asignacion, const QVariantList& valores = {})
{
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET " + asignacion
            + " WHERE QueListado = ? AND QueModelo = '00' AND Cola = ?",
        valores + QVariantList { listado.toUpper(), cola }));
}

inline DatosImprePreLiq datos(const QString& tipo = "O")
{
    DatosImprePreLiq d;
    MovimientosPreparados m;
    if (BuscaMovimientosPreparados("012", m) != FinPreparados::Hecho || !LeeDatosImprePreLiq("012", tipo, kFecha, d))
        return {};
    // Copied out before the prepared movements are discarded.
    d.lineas = m.lineas;
    BorraMovimientosPreparados(m);
    return d;
}

inline QString imprime(const DocumentoTwips& doc, const QTemporaryDir& dir, const QString& nombre)
{
    const QString pdf = dir.filePath(nombre);
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    // With no margins, a position on the sheet is also the position in the PDF.
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    return doc.ImprimeTodo() ? pdf : QString();
}

// The top of a word, in twips; -1 when it is not once on the page.
inline double topDe(const QList<Palabra>& pagina, const QString& palabra)
{
    const QList<Palabra> w = BuscaPalabra(pagina, palabra);
    // PDF positions are in points and a point is 20 twips: yMin 208.5 gives 4170.
    return w.size() == 1 ? w.first().yMin * 20 : -1;
}

inline QString variable(const QList<ValorVarMem>& v, const QString& nombre)
{
    for (const ValorVarMem& x : v)
        if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return x.valor;
    // Tells a variable that is missing from one whose value is empty.
    return "(ninguna)";
}

// Matches exact ends in drawing order; the same line drawn from its other end is not found.
inline bool hayLinea(const DocumentoTwips& doc, int hoja, int x1, int y1, int x2, int y2)
{
    for (const TrazoTwips& t : doc.hoja(hoja))
        if (t.tipo == TrazoTwips::Tipo::Linea && t.x == x1 && t.y == y1 && t.x2 == x2 && t.y2 == y2)
            return true;
    return false;
}


} // namespace velmor::prueba
