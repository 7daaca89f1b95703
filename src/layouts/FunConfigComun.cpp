/*
 * Shared groundwork for designing list and document models: labels on a sheet, in twips, are
 * matched with the stored rows that define them. LeeModeloParaDisenar loads a model, offering to
 * create it when it is absent; PonFuenteDeFila and PonFuenteEnFila carry the font and colour
 * between row and label. GrabaElementosModelo saves the labels in one transaction, either over the
 * model that was read or as a copy onto another, and relies on LeeModelosParaGrabar for both sets
 * of rows. The remaining functions measure text, list small adjustments and draw the grid's ruled
 * lines.
 */
#include "layouts/FunConfigComun.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <cmath>

namespace velmor
{

namespace
{

// Tells whether saving would change anything, comparing values by their text. Recno is left out,
// so the same content under another row number counts as equal.
bool mismaFila(const FilaDefLista& a, const FilaDefLista& b)
{
    const auto igual = [](const QVariant& x, const QVariant& y) {
        // A null equals another null and also an empty text, but not "0".
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull() || x.toString() == y.toString();
        return x.toString() == y.toString();
    };
    // The four font flags are compared as booleans, so null and false count as the same.
    return a.QueListado == b.QueListado && a.QueModelo == b.QueModelo && a.Cola == b.Cola
        && igual(a.ZonaCampo, b.ZonaCampo) && igual(a.VarMem, b.VarMem) && igual(a.TxLin, b.TxLin)
        && igual(a.ToolTip, b.ToolTip) && igual(a.SeImprime, b.SeImprime) && igual(a.NdDeci, b.NdDeci)
        && igual(a.Top, b.Top) && igual(a.Left, b.Left) && igual(a.Width, b.Width) && igual(a.Height, b.Height)
        && a.Negrita.toBool() == b.Negrita.toBool() && a.Cursiva.toBool() == b.Cursiva.toBool()
        && igual(a.Fuente, b.Fuente) && igual(a.Tamano, b.Tamano) && a.Tachado.toBool() == b.Tachado.toBool()
        && a.Subrayado.toBool() == b.Subrayado.toBool() && igual(a.ForeColor, b.ForeColor);
}

} // namespace

bool PuntoEnEtiqueta(const EtiquetaHoja& e, QPoint twips)
{
    // The far edges are exclusive: a label at left 100 with width 50 takes x from 100 to 149.
    return e.visible && QRect(e.left, e.top, e.width, e.height).contains(twips);
}

void AjustaAutoSize(EtiquetaHoja& e)
{
    if (!e.autoSize)
        return;
    const QSize s = MideTexto(e.fuente, e.caption);
    e.width = s.width();
    e.height = s.height();
}

bool EsNumeroFila(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    // The text is converted by C-locale rules, so "12.5" is a number while "12,5" and an empty
    // text are not.
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A text that is not a number gives 0,
// so callers that must tell the two apart ask EsNumeroFila first.
int EnteroFila(const QVariant& v) { return int(std::lround(v.toString().trimmed().toDouble())); }

// A null in the row leaves the label's present value standing, so the label must carry its
// defaults before the call. An empty font name and a size of zero or less are skipped in the same
// way.
void PonFuenteDeFila(const FilaDefLista& f, EtiquetaHoja& e)
{
    if (!f.Negrita.isNull())
        e.fuente.negrita = f.Negrita.toBool();
    if (!f.Cursiva.isNull())
        e.fuente.cursiva = f.Cursiva.toBool();
    if (!f.Fuente.isNull() && !f.Fuente.toString().isEmpty())
        e.fuente.nombre = f.Fuente.toString();
    if (EsNumeroFila(f.Tamano) && f.Tamano.toDouble() > 0)
        e.fuente.tamano = f.Tamano.toDouble();
    if (!f.Tachado.isNull())
        e.fuente.tachado = f.Tachado.toBool();
    if (!f.Subrayado.isNull())
        e.fuente.subrayado = f.Subrayado.toBool();
    if (EsNumeroFila(f.ForeColor))
        e.color = qint32(f.ForeColor.toLongLong());
}

void PonFuenteEnFila(const EtiquetaHoja& e, FilaDefLista& f)
{
    f.Negrita = e.fuente.negrita;
    f.Cursiva = e.fuente.cursiva;
    f.Fuente = e.fuente.nombre;
    // The row keeps whole points: a label at 8.25 is stored as 8 and comes back as 8.
    f.Tamano = int(std::lround(e.fuente.tamano));
    f.Tachado = e.fuente.tachado;
    f.Subrayado = e.fuente.subrayado;
    f.ForeColor = e.color;
}

QSize MideTexto(const FuenteTwips& f, const QString& texto)
{
    // One pixel a twip.
    static QImage medida = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 1440 dots per inch divided by 0.0254 metres per inch gives 56693 dots per metre, so a
        // pixel measured on this image is one twip. The image is built once and serves only as the
        // device for the font metrics.
        i.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
        return i;
    }();
    const QFont q = FuenteQt(f);
    const QFontMetricsF fm(q, &medida);
    return QSize(int(std::lround(fm.horizontalAdvance(texto))), int(std::lround(fm.height())));
}

QList<FilaDefLista> LeeModeloParaDisenar(
    const QString& clase, const QString& listado, const QString& modelo, bool* fallo)
{
    // An empty result tells the caller to give up; the user has already seen a message by then.
    // `fallo` is only ever set to true, so the caller must initialise it.
    bool ok = false;
    QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok)
        MuestraErrorProducido();
    if (filas.isEmpty()) {
        const QString frase = QStringLiteral("No existe el ") + clase + QLatin1Char(' ') + listado
            + QStringLiteral(" con el modelo ") + modelo + QStringLiteral(".");
        if (MuestraCaja(SaltosDeLinea(5) + frase + SaltosDeLinea(3) + QStringLiteral("¿Desea Darlo de Alta?")
                    + SaltosDeLinea(4),
                vbYesNo | vbQuestion | vbDefaultButton2, frase)
            != vbYes) {
            const QString fin = QStringLiteral("Finaliza programa por su propia petición");
            MuestraCaja(SaltosDeLinea(5) + fin + SaltosDeLinea(4), vbOKOnly | vbExclamation, fin);
            return {};
        }
        if (!GeneraModelosBase()) {
            MuestraErrorProducido();
            if (fallo)
                *fallo = true;
        }
        // The model is read again after the creation, and this second read decides whether it now
        // exists.
        filas = LeeModelo(listado, modelo, &ok);
        if (!ok)
            MuestraErrorProducido();
        if (filas.isEmpty()) {
            const QString frase = QStringLiteral("Imposible definir ") + clase + QLatin1Char(' ') + listado
                + QStringLiteral(" con el medelo ") + modelo + QStringLiteral(",");
            MuestraCaja(SaltosDeLinea(5) + frase + SaltosDeLinea(5) + QStringLiteral("FINALIZA ESTE FORMULARIO")
                    + SaltosDeLinea(4),
                vbOKOnly | vbExclamation, frase);
            return {};
        }
    }
    // The first row must be the one with Cola 0; a model that starts with any other is reported
    // and refused.
    if (filas.first().Cola != 0) {
        AvisaModeloSinFrontera(listado, modelo, clase);
        return {};
    }
    return filas;
}

bool LeeModelosParaGrabar(const QString& listado, const QString& modeloLee, const QString& modeloGraba, bool copia,
    QHash<int, FilaDefLista>& leidas, QHash<int, FilaDefLista>& destino)
{
    // Rows are keyed by Cola; if two share one, the later row replaces the earlier.
    const auto porCola = [&](const QString& modelo, QHash<int, FilaDefLista>& r) {
        bool ok = false;
        r.clear();
        for (const FilaDefLista& f : LeeModelo(listado, modelo, &ok))
            r.insert(f.Cola, f);
        return ok;
    };
    if (!porCola(modeloLee, leidas))
        return false;
    // Saving over the same model needs one read: source and target are the same rows, each with
    // its own Recno.
    if (!copia) {
        destino = leidas;
        return true;
    }
    if (!porCola(modeloGraba, destino))
        return false;
    if (!leidas.contains(999))
        return true;
    // The logo row is copied whole.
    FilaDefLista logo = leidas.value(999);
    // When the target already has a row 999 the logo takes over its Recno and listing spelling, so
    // it lands on that row; otherwise Recno is 0, the mark of a row not stored yet.
    logo.Recno = destino.contains(999) ? destino.value(999).Recno : 0;
    logo.QueModelo = modeloGraba;
    logo.QueListado = destino.contains(999) ? destino.value(999).QueListado : listado;
    return GrabaFilaDefLista(logo);
}

bool GrabaElementosModelo(const QString& listado, const QString& modeloLee, const QString& modeloGraba, bool copia,
    const QList<ElementoAGrabar>& elementos, const std::function<void(int cola, FilaDefLista& f)>& fila,
    const std::function<bool(int cola, FilaDefLista& f)>& leida, bool omiteIguales)
{
    const Base& b = Estado().BaseListaTbq;
    QStringList perdidos;
    {
        // Reads and writes share this transaction, including the logo row LeeModelosParaGrabar
        // writes, so a failure at any element undoes the whole save.
        Transaccion t(b.sesion());
        QHash<int, FilaDefLista> leidas;
        QHash<int, FilaDefLista> destino;
        bool ok = t.activa() && LeeModelosParaGrabar(listado, modeloLee, modeloGraba, copia, leidas, destino);
        const auto graba = [&](const ElementoAGrabar& e) {
            const int cola = e.cola;
            // An element without a row in the model read is skipped without failing the save. It
            // is noted for the user only when it is visible and the model is being saved over
            // itself.
            if (!leidas.contains(cola)) {
                if (!copia && e.visible)
                    perdidos << QStringLiteral("Perdido campo ") + listado + QLatin1Char(' ') + modeloLee + QLatin1Char(' ')
                            + e.nombre;
                return true;
            }
            FilaDefLista f;
            if (destino.contains(cola))
                f = destino.value(cola);
            // `antes` keeps the stored target row untouched, to build the as-read version from and
            // to detect an unchanged row later.
            const FilaDefLista antes = f;
            fila(cola, f);
            FilaDefLista comoLeida = antes;
            // What the user did not change takes the model read: on a copy, its row
            // overwrites the target's.
            if (leida(cola, comoLeida))
                ConservaNoCambiado(f, comoLeida, leidas.value(cola));
            // A row with Recno 0 is always written, since there is no stored row it could be equal
            // to.
            if (omiteIguales && f.Recno != 0) {
                // Listing and model keep the spelling of the stored row.
                f.QueListado = antes.QueListado;
                f.QueModelo = antes.QueModelo;
                if (mismaFila(f, antes))
                    return true;
            }
            return GrabaFilaDefLista(f);
        };
        for (qsizetype i = 0; ok && i < elementos.size(); ++i)
            ok = graba(elementos.at(i));
        // A failed commit is handled like a failed write: rolled back, reported, and returned as
        // false.
        if (ok)
            ok = t.confirma();
        if (!ok) {
            t.deshace();
            MuestraErrorProducido();
            return false;
        }
    }
    // The lost fields are shown only after a successful commit, outside the block, so no
    // transaction stays open while a box waits for the user.
    for (const QString& p : perdidos)
        MuestraCaja(p, vbOKOnly, QString());
    return true;
}

QStringList TextosMicroAjusteEtiqueta(const EtiquetaHoja& e)
{
    const QString inicio = e.caption.left(15);
    QStringList r;
    // Six groups of five steps, 15 to 75 twips: top, left and right edge, each first subtracting
    // and then adding. With top 600, entry 1 ends in "600-15=585" and entry 7 (group 1, step 30)
    // in "600+30=630"; entry 21 starts on the right edge, left plus width.
    for (int i = 1; i <= 30; ++i) {
        const int grupo = (i - 1) / 5; // 0..5
        const int paso = 15 * ((i - 1) % 5 + 1);
        const int base = grupo < 2 ? e.top : grupo < 4 ? e.left : e.left + e.width;
        const QString dir = grupo < 2 ? QStringLiteral(" --> Arriba: ")
            : grupo < 4               ? QStringLiteral(" --> Izquierda: ")
                                      : QStringLiteral(" --> Derecha: ");
        const bool resta = grupo % 2 == 0;
        r << inicio + dir + QString::number(base) + (resta ? QStringLiteral("-") : QStringLiteral("+"))
                + QString::number(paso) + QStringLiteral("=") + QString::number(resta ? base - paso : base + paso);
    }
    return r;
}

// Draws an outer frame (x1 to x4, y1 to y6) around an inner one (x2 to x3, y2 to y5). The lines at
// y3 and y4 cross the inner frame only, and the column lines run its full height.
void PintaRayado(LienzoTwips& l, const RayadoLista& r)
{
    l.Linea(r.x1, r.y1, r.x4, r.y1);
    l.Linea(r.x2, r.y2, r.x3, r.y2);
    l.Linea(r.x2, r.y3, r.x3, r.y3);
    l.Linea(r.x2, r.y4, r.x3, r.y4);
    l.Linea(r.x2, r.y5, r.x3, r.y5);
    l.Linea(r.x1, r.y6, r.x4, r.y6);
    l.Linea(r.x1, r.y1, r.x1, r.y6);
    l.Linea(r.x2, r.y2, r.x2, r.y5);
    l.Linea(r.x3, r.y2, r.x3, r.y5);
    l.Linea(r.x4, r.y1, r.x4, r.y6);
    for (int x : r.columnas)
        l.Linea(x, r.y2, x, r.y5);
}

void PintaRayado(LienzoTwips& l, int x2, int x3, int y2, int y3, int y4, int y5, const QList<int>& columnas)
{
    // The outer frame lies 30 twips outside the inner one on each side: x2 = 600 gives x1 = 570.
    // The values are matched by position, so their order must follow the members of RayadoLista.
    PintaRayado(l, { x2 - 30, x2, x3, x3 + 30, y2 - 30, y2, y3, y4, y5, y5 + 30, columnas });
}

} // namespace velmor
