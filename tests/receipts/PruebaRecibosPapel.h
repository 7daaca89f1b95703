/*
 * Prepares the workstation, points the program's printer at a PDF and supplies an opener that
 * prints the preview instead of showing it. A test calls puesto first, since the later steps use
 * the state and bases it sets up, and imprimeEnPdf before the opener runs. The constants, the open
 * bases and the printer are shared by the whole program, so what one step sets stays for the next.
 */
#pragma once
// A property whose owners pay their receipts on paper, the layout base with the
// receipt model, and the preview printed into a PDF.

#include "LecturaPdf.h"
#include "PruebaRemesas.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunComodos.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "platform/Impresora.h"
#include "receipts/FunImpreRbosPapel.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace velmor::prueba
{

inline void constantes()
{
    ReiniciaConstantes();
    Constantes().MascaraImporte = MascaraDeImporte(2);
    Constantes().NdDeciMonedaBase = 2;
    Constantes().DibujoCarita = kCarita;
    Constantes().TxMonedaBase = "EUROS";
}

// Property 012 with owners 001 to 009: odd owners pay themselves, even ones through
// their correspondence block; the layout base with the base models when asked.
inline bool preparaPuesto(EntornoPrueba& e, SesionPrueba& s, bool conModelos, bool copiadas)
{
    if (!PreparaRemesas(e, s))
        return false;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    Constantes().NdDeciMonedaBase = 2;
    Constantes().DibujoCarita = kCarita;
    // Runs for a copied workstation too, because settings in memory and open bases don't come with
    // the copied data; just GeneraModelosBase is skipped then. The chain stops at the first step
    // that fails.
    if (conModelos) {
        Estado().DiscoDalVex = "D";
        Estado().DiscoComodos = "D";
        InstalaModelosBase();
        if (!CreaBaseListPrueba() || !AbreBaseListaTbq("D", false) || !(copiadas || GeneraModelosBase()) || !AbreBaseComodos())
            return false;
    }
    // The property and its owners are already in the copy.
    if (copiadas)
        return true;
    if (!AltaFincaRemesa("012"))
        return false;
    const Base k = Kum();
    for (int i = 1; i <= 9; ++i) {
        const QString pro = QString("%1").arg(i, 3, 10, QChar('0'));
        // AltaPagador goes before the UPDATE because it sets PagoLiqOrdi to 'P', which the UPDATE
        // turns into 'C' for even owners. Owner 002 ends with 'C' and "CO"; 009 with 'P' and,
        // alone among the nine, "BA".
        if (!AltaPagador("012", pro, "TITULAR " + pro, CccValido(), i == 9 ? "BA" : "CO")
            || !AltaCuentaFinca(Mayores().MayorPropietario + "012" + pro, "PROPIETARIO " + pro)
            || !Ejecuta(k,
                "UPDATE " + k.tabla("Propi")
                    + " SET PagoLiqOrdi = ?, DirPropi = ?, CdMuniPropi = '46001', MuniPropi = 'VALENCIA', ProviPropi = "
                      "'VALENCIA', TxCorre = ?, DirCorre = 'C/ CORREO 1', CdMuniCorre = NULL, MuniCorre = 'XATIVA', "
                      "ProviCorre = NULL, EnvRbCorre = NULL WHERE CdFin = '012' AND CdPro = ?",
                { i % 2 ? "P" : "C", "C/ MAYOR " + pro, "GESTORIA " + pro, pro }))
            return false;
    }
    return true;
}

// The workstation above, prepared once per run and copied.
inline void puesto(EntornoPrueba& e, SesionPrueba& s, bool conModelos = true)
{
    // The two variants differ in content, so each needs its own template name.
    QVERIFY(DesdePlantilla(e, s, conModelos ? "recibos_papel" : "recibos_papel_sin_modelos",
        [conModelos](EntornoPrueba& e, SesionPrueba& s, bool copiadas) { return preparaPuesto(e, s, conModelos, copiadas); }));
}

// Needs a puesto with conModelos, which opens the layout base. The number is kept in NdDeci of the
// model's row with Cola 0.
inline void documentosPorHoja(int n)
{
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET NdDeci = ? WHERE UPPER(QueListado) = 'RBONEGKUM' AND QueModelo = '00' AND Cola = 0",
        { n }));
}

inline void imprimeEnPdf(const QString& fichero)
{
    // Taken by reference, so the settings outlast this call. Qt switches to PDF output when the
    // file name ends in .pdf.
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(fichero);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// The preview printed whole into the PDF in place of its window.
inline AbridorVistaDocto alPdf(int& hojas)
{
    // hojas is held by reference and must outlive the opener. It is filled before printing, so it
    // has the count even if a QVERIFY then fails; such a failure leaves this lambda, not the test
    // function.
    return [&hojas](const EntradaVistaDocto& entrada, const QString& l, const QString& m) {
        hojas = entrada.NdHojas();
        frmVisuLisDoctoAdo w(entrada);
        w.QueListado = l;
        w.QueModelo = m;
        QVERIFY(w.activa());
        QVERIFY(w.imprime());
    };
}

inline CriteriosRecibos deLaFinca()
{
    CriteriosRecibos c;
    c.cdFin = "012";
    return c;
}

} // namespace velmor::prueba
