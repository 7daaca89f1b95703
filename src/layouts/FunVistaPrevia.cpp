/*
 * Turns a choice of sheets into a print run: typed sheet numbers are parsed and checked against
 * the sheet count, the choice becomes a first sheet, a last sheet and a step, and the sheets are
 * painted one by one on the program's printer. The typed numbers go through one parser, so the
 * check of a box and the final reading of a range accept the same text. The kind of view only
 * changes the padding and icon of some boxes. An empty result means nothing is to be printed.
 */
#include "layouts/FunVistaPrevia.h"

#include "core/Mensajes.h"
#include "layouts/DestinoImpresion.h"
#include "platform/Impresora.h"

#include <QPrinter>
#include <cmath>

namespace velmor
{

namespace
{

constexpr int ErrImpresora = 482;

// The information boxes of the range inputs: five and four line breaks in the document
// preview, six and five in the list preview.
void informa(const QString& texto, TipoVista tipo)
{
    if (tipo == TipoVista::Lista)
        CajaHoja(texto, 6, 5, vbInformation);
    else
        CajaHoja(texto, 5, 4, vbInformation);
}

// Names the output file when the printer has one set, else the printer itself. The error is set
// first because the box shows the pending one.
void fallaImpresora()
{
    const QPrinter& impresora = ImpresoraPrograma();
    PonErr(ErrImpresora, QStringLiteral("ImprimeHojas"),
        QStringLiteral("Error de impresora: no se ha podido imprimir en ")
            + (impresora.outputFileName().isEmpty() ? impresora.printerName() : impresora.outputFileName()));
    MuestraErrorProducido();
}

} // namespace

int CajaHoja(const QString& texto, int antes, int despues, int estilo)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, texto);
}

// Outer spaces are ignored and a sign is accepted, so "-2" parses and the range is left to the
// caller. Empty text, "3.5" or a 64-bit overflow give false with n at 0.
bool NumeroHoja(const QString& texto, qint64& n)
{
    bool ok = false;
    n = texto.trimmed().toLongLong(&ok);
    return ok;
}

QString TextoFueraDeHojas(int nHojas)
{
    return nHojas == 1 ? QStringLiteral("Solo existe una Hoja")
                       : QStringLiteral("Nº de Hoja: Solo entre 1 y ") + QString::number(nHojas);
}

std::optional<HojasAImprimir> DimeHojasAImprimir(
    QueImprimir que, const QString& actual, const QString& desde, const QString& hasta, int nHojas, TipoVista tipo)
{
    HojasAImprimir h;
    switch (que) {
    case QueImprimir::HojaActual: {
        qint64 n = 0;
        // The range is tested on the 64-bit value, before the cast to int, so a huge number cannot
        // wrap into a valid sheet. This refusal shows no box.
        if (!NumeroHoja(actual, n) || n < 1 || n > nHojas)
            return std::nullopt;
        h.desde = h.hasta = int(n);
        return h;
    }
    case QueImprimir::TodasLasHojas:
        if (nHojas < 1)
            return std::nullopt;
        h.desde = 1;
        h.hasta = nHojas;
        return h;
    case QueImprimir::Intervalo: {
        qint64 d = 0, a = 0;
        if (!NumeroHoja(desde, d) || !NumeroHoja(hasta, a)) {
            MuestraCaja(SaltosDeLinea(5) + QStringLiteral("La Hoja Inicial y/o Final no es tiene Valor Numérico")
                    + SaltosDeLinea(5),
                vbExclamation, QStringLiteral("Hoja Inicial y/o Final NO numérica"));
            return std::nullopt;
        }
        // Never a sheet outside the sheet table.
        for (const qint64 x : { d, a })
            if (x < 1 || x > nHojas) {
                // Leaves at the first end out of range, so two bad ends still give one box.
                informa(TextoFueraDeHojas(nHojas), tipo);
                return std::nullopt;
            }
        h.desde = int(d);
        h.hasta = int(a);
        // From 5 to 2 prints 5, 4, 3, 2 once the user agrees. No is the default button, and any
        // answer but Yes cancels.
        if (a < d) {
            const QString t = QStringLiteral("Hoja Inicial Posterior a Hoja Final");
            if (MuestraCaja(SaltosDeLinea(5) + t + SaltosDeLinea(5)
                        + QStringLiteral("¿Desea imprimir en orden inverso?") + SaltosDeLinea(5),
                    vbYesNo + vbQuestion + vbDefaultButton2, t)
                != vbYes)
                return std::nullopt;
            h.paso = -1;
        }
        return h;
    }
    }
    return std::nullopt;
}

// Only warns and blocks nothing. Empty text passes in silence here, while CompruebaNdHoja refuses
// it.
void AvisaCambioNdHoja(const QString& texto, int nHojas, TipoVista tipo)
{
    if (texto.isEmpty())
        return;
    qint64 n = 0;
    if (!NumeroHoja(texto, n))
        informa(QStringLiteral("El Nº de Hoja debe ser un Número"), tipo);
    else if (n < 1 || n > nHojas)
        informa(TextoFueraDeHojas(nHojas), tipo);
}

bool CompruebaNdHoja(const QString& texto, int nHojas, bool inicial, TipoVista tipo)
{
    QString aviso;
    qint64 n = 0;
    if (texto.isEmpty()) {
        CajaHoja(QStringLiteral("Indicar el Nº de Hoja ") + (inicial ? QStringLiteral("Inicial") : QStringLiteral("Final")),
            4, 3, vbExclamation);
        return false;
    }
    if (!NumeroHoja(texto, n))
        aviso = QStringLiteral("El Nº de Hoja no es un Número");
    else if (n < 1)
        aviso = QStringLiteral("El valor Mínimo del Nº de Hoja es 1");
    else if (n > nHojas)
        aviso = QStringLiteral("El valor Máximo del Nº de Hoja es ") + QString::number(nHojas);
    // An empty aviso means that no test failed. With 3 sheets, "0" gets the minimum text and "4"
    // the maximum one.
    if (aviso.isEmpty())
        return true;
    if (tipo == TipoVista::Lista)
        CajaHoja(aviso, 6, 5, vbInformation);
    else
        CajaHoja(aviso, 4, 3, vbExclamation);
    return false;
}

// Blank parts are dropped, so "A", " " and "7" give "A_7" with no doubled underscore.
QString NombreImpresion(const QString& listado, const QString& modelo, const QString& clave)
{
    QStringList partes;
    for (const QString& p : { listado, modelo, clave })
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.join(QLatin1Char('_'));
}

bool ImprimeHojas(int n, int a, int b, int s, const std::function<bool(int, LienzoTwips&)>& pinta,
    const QString& nombre)
{
    // The product rejects a step that leads away from b: 2 to 5 with step -1 gives -3. The loop
    // below relies on this, as it ends only on reaching b exactly.
    if ((s != 1 && s != -1) || a < 1 || a > n || b < 1 || b > n || (b - a) * s < 0)
        return false;
    // Declared before papel, so it is destroyed after it.
    DestinoImpresion destino(ImpresoraPrograma(), nombre);
    if (!destino.listo())
        return false;
    LienzoTwips papel(ImpresoraPrograma());
    if (!papel.valido()) {
        fallaImpresora();
        return false;
    }
    for (int p = a;; p += s) {
        // A new page is asked for only between sheets, so the first one adds no blank page.
        if (p != a && !papel.NuevaPagina()) {
            papel.Aborta();
            fallaImpresora();
            return false;
        }
        if (!pinta(p, papel)) {
            papel.Aborta();
            return false;
        }
        if (p == b)
            break;
    }
    if (!papel.Termina()) {
        fallaImpresora();
        return false;
    }
    return true;
}


} // namespace velmor
