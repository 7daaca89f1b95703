/*
 * Loads a report's print definition from its three tables into the shared EstadoListado() and
 * prepares the device that measures and prints it. TraeDefImpresion pads the code and fills page
 * values and font, which the later steps build on: ReiniciaImpresora for the lines of a page,
 * PreparaImpresora for the column width, TraeColumnasInforme for the column order. The device is
 * set again from the state at each use, so a changed orientation takes effect with the next call.
 */
#include "reports/ImpresionListado.h"

#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Impresora.h"
#include "reports/FunAyudasListado.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>

namespace velmor
{

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

const QString kTituloError = QStringLiteral("E R R O R ");

void sinImpresora()
{
    PunteroEspera(false);
    MuestraCaja(QStringLiteral(" NO EXISTE IMPRESORA DEFINIDA PARA ESTE INFORME"), vbOKOnly + vbCritical, kTituloError);
}

bool hayImpresora() { return !ImpresoraPorDefecto().isEmpty() || !ImpresoraActual().isEmpty(); }

// The device the listing measures and prints on: its own object, set from the listing
// each time it is prepared, so that nothing another listing or window did to a printer
// carries over. With a printer installed it stands for the program's printer (name and
// paper of the workstation's choice); without one it is an A4 page of the PDF device.
QPrinter& dispositivo()
{
    // Created at first use and never deleted, so no QPrinter is destroyed after the application
    // object is gone.
    static QPrinter* p = new QPrinter(QPrinter::HighResolution);
    return *p;
}

QMarginsF margenesPdf()
{
    // Read once from a fresh PDF printer and kept, in millimetres, the unit impresora() gives to
    // its QPageLayout.
    static const QMarginsF m = [] {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        return p.pageLayout().margins(QPageLayout::Millimeter);
    }();
    return m;
}

// The listing's device with the listing's orientation (or, with none, the one of the
// workstation's printer choice).
QPrinter& impresora()
{
    const EstadoImpresionListado& e = EstadoListado();
    QPrinter& p = dispositivo();
    QPageLayout pagina;
    if (hayImpresora()) {
        const QPrinter& programa = ImpresoraPrograma();
        if (p.outputFormat() != QPrinter::NativeFormat)
            p.setOutputFormat(QPrinter::NativeFormat);
        if (p.printerName() != programa.printerName())
            p.setPrinterName(programa.printerName());
        pagina = programa.pageLayout();
    } else {
        if (p.outputFormat() != QPrinter::PdfFormat)
            p.setOutputFormat(QPrinter::PdfFormat);
        pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margenesPdf(), QPageLayout::Millimeter);
    }
    if (e.OrientacionListado > 0)
        pagina.setOrientation(e.OrientacionListado == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Set last, because a change of format or printer name can replace the device's page layout.
    p.setPageLayout(pagina);
    return p;
}

// The listing's font: its face and size, Arial 10 where it names none.
QFont fuenteListado()
{
    const EstadoImpresionListado& e = EstadoListado();
    QFont f(e.FuenteListado.isEmpty() ? QStringLiteral("Arial") : e.FuenteListado);
    f.setPointSizeF(e.TamanoListado > 0 ? e.TamanoListado : 10);
    return f;
}

QString primeraFuente() { return FuentesDeImpresora().value(0); }

} // namespace

EstadoImpresionListado& EstadoListado()
{
    static EstadoImpresionListado e;
    return e;
}

QPaintDevice& DispositivoListado() { return impresora(); }

qint16 LineasDePagina(double altoPagina, double altoW, qint16 lineaInicio)
{
    if (altoW <= 0)
        return 0;
    // Both heights must be in the same unit. A page of 7016 with lines of 100 holds 70 whole
    // lines; with lineaInicio 1 that leaves 70 - 9 - 1 - 6 = 54.
    return qint16(qint64(altoPagina / altoW) - 9 - lineaInicio - 6);
}

qint16 DimeLargoInforme(const QString& codigo)
{
    const QString t = store().tabla(QStringLiteral("ADOMTOIMPRES"));
    auto q = Consulta(store(), QStringLiteral("SELECT Recno, Largo FROM ") + t + QStringLiteral(" WHERE Codinforme = ?"),
        { codigo });
    if (!q) {
        MuestraErrorProducido();
        return 66;
    }
    if (!q->next()) {
        sinImpresora();
        return 66;
    }
    const QVariant largo = q->value(1);
    // A null length reads 66 and stays null in the row; only a stored 10 or less is rewritten.
    if (largo.isNull())
        return 66;
    if (largo.toInt() > 10)
        return qint16(largo.toInt());
    if (!Ejecuta(store(), QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Largo = 66 WHERE Recno = ?"), { q->value(0) }))
        MuestraErrorProducido();
    return 66;
}

// Fills the state step by step, so a false result can leave part of it changed. It returns true
// only when the class row exists and each of its values after the font is present.
bool TraeDefImpresion(qint16 claseLinea)
{
    EstadoImpresionListado& e = EstadoListado();
    if (e.ImpresoraListado.isEmpty()) {
        // Without a default printer the name stays empty and the PDF device applies.
        const QString d = LeeWinIni(QStringLiteral("windows"), QStringLiteral("device"), QStringLiteral(" "), false);
        // The entry has the form name,driver,port and only the name is kept; a printer already
        // named in the state is not looked up again.
        if (d.contains(QLatin1Char(',')))
            e.ImpresoraListado = d.section(QLatin1Char(','), 0, 0);
    }
    e.FuenteListado = primeraFuente();
    // The queries match the whole code, so a code of 14 characters gets its blank 15th here;
    // TraeColumnasInforme relies on the same value.
    e.CodInformeListado = e.CodInformeListado.left(15).leftJustified(15, QLatin1Char(' '));

    auto m = Consulta(store(),
        QStringLiteral("SELECT Largo, Ancho, LineaInicio FROM ") + store().tabla(QStringLiteral("ADOMTOIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ?"),
        { e.CodInformeListado });
    if (!m) {
        MuestraErrorProducido();
        return false;
    }
    if (!m->next()) {
        sinImpresora();
        return false;
    }
    const auto entero = [](const QVariant& v, int defecto) { return qint16(v.isNull() ? defecto : v.toInt()); };
    e.LargoListado = entero(m->value(0), 66);
    e.AnchoListado = entero(m->value(1), 96);
    e.LineaInicioListado = entero(m->value(2), 1);
    e.ClaseLineaListado = claseLinea == 0 ? 1 : claseLinea;

    auto l = Consulta(store(),
        QStringLiteral("SELECT Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera FROM ")
            + store().tabla(QStringLiteral("ADOLINIMPRES")) + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = ?"),
        { e.CodInformeListado, int(e.ClaseLineaListado) });
    if (!l) {
        MuestraErrorProducido();
        return false;
    }
    if (!l->next()) {
        // Only a missing class 1 is reported; for a higher class the caller just gets false.
        if (e.ClaseLineaListado > 1)
            return false;
        e.FuenteListado = primeraFuente();
        PunteroEspera(false);
        MuestraCaja(QStringLiteral("LA IMPRESORA PREDEFINIDA NO ESTA DEFINIDA PARA ESTE INFORME"), vbOKOnly + vbCritical,
            kTituloError);
        PunteroEspera(true);
        return false;
    }
    const QString fuente = l->value(0).toString();
    e.FuenteListado = fuente.isEmpty() ? primeraFuente() : fuente;
    // Read in order; an empty value ends the reading with what was read so far.
    for (int i = 1; i <= 7; ++i) {
        const QVariant v = l->value(i);
        // With a null Tamaño, the size, columns and heading keep what the state held before this
        // call, and the caller sees false.
        if (v.isNull())
            return false;
        switch (i) {
        case 1:
            e.CursivaListado = v.toBool();
            break;
        case 2:
            e.NegritaListado = v.toBool();
            break;
        case 3:
            e.SubrayadoListado = v.toBool();
            break;
        case 4:
            e.TamanoListado = v.toFloat();
            break;
        case 5:
            e.ColInicioListado = qint16(v.toInt());
            break;
        case 6:
            e.ColFinalListado = qint16(v.toInt());
            break;
        case 7:
            e.TxCabeceraListado = v.toString();
            break;
        }
    }
    return true;
}

void ReiniciaImpresora()
{
    EstadoImpresionListado& e = EstadoListado();
    QPrinter& p = impresora();
    const QFont f = fuenteListado();
    // Measured against the device, so this height and the page's are both in its pixels and their
    // quotient is a number of lines.
    const double altoW = QFontMetricsF(f, &p).height();
    // The whole sheet: the fixed lines taken off stand for its margins.
    const double altoPagina = p.pageLayout().fullRectPixels(p.resolution()).height();
    if (altoW > 0 && altoPagina > 0)
        e.LineasPaginaListado = LineasDePagina(altoPagina, altoW, e.LineaInicioListado);
}

void PreparaImpresora()
{
    EstadoImpresionListado& e = EstadoListado();
    QPrinter& p = impresora();
    // An orientation not set is taken from the device and stored, so later calls of impresora()
    // keep it even if the workstation's choice changes.
    if (e.OrientacionListado <= 0)
        e.OrientacionListado = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (e.FuenteListado.isEmpty())
        e.FuenteListado = QStringLiteral("Arial");
    const int suma = int(e.AnchoListado) + e.ColInicioListado + e.ColFinalListado + 2;
    // The sum is the divisor below and must fit 16 bits; otherwise AnchoColumnaListado keeps its
    // former value after the message.
    if (suma == 0 || suma > 32767 || suma < -32768) {
        AvisoDatoIncorrecto(QStringLiteral("Error definicion impresoras"));
        return;
    }
    const double anchoTwips
        = p.pageLayout().paintRectPixels(p.resolution()).width() * 1440.0 / double(qMax(1, p.resolution()));
    // Twips are 1440 to the inch: 4800 pixels at 600 dpi are 11520, and a width of 80 with first
    // and last column values of 1 gives a sum of 84, so about 137 twips each.
    e.AnchoColumnaListado = float(anchoTwips / suma);
}

bool TraeColumnasInforme()
{
    EstadoImpresionListado& e = EstadoListado();
    auto q = Consulta(store(),
        QStringLiteral("SELECT Orden, Descripcion, Longitud, Reorden FROM ") + store().tabla(QStringLiteral("ADOCOLIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ? ORDER BY Reorden"),
        { e.CodInformeListado });
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    struct Col {
        int orden;
        QString descripcion;
        int longitud;
        QVariant reorden;
    };
    QList<Col> cols;
    while (q->next())
        cols.append({ q->value(0).toInt(), q->value(1).toString(), q->value(2).toInt(), q->value(3) });
    if (cols.isEmpty()) {
        e.RespuestaListado = qint16(MuestraCaja(QStringLiteral(" NO EXISTE EL ALTA DE LOS DATOS DE LAS COLUMNAS DEL LISTADO "),
            vbOKOnly + vbCritical, kTituloError));
        PunteroEspera(false);
        return false;
    }
    // Control columns are known by their description, in upper or lower case; they take no place
    // in the order.
    const auto control = [](const Col& c) { return c.descripcion.toUpper().startsWith(QLatin1String("VM_")); };
    int n = 0;
    for (const Col& c : cols)
        if (!control(c))
            ++n;
    QList<qint16>& orden = e.OrdenColumnasListado;
    // One place more than the columns printed, so Reorden may run from 1 to n + 1; a place no row
    // fills stays 0.
    orden = QList<qint16>(n + 1, 0);
    for (const Col& c : cols) {
        if (control(c))
            continue;
        const int r = c.reorden.isNull() ? 0 : c.reorden.toInt();
        if (r < 1 || r > n + 1) {
            // The run-time error of a subscript out of range, left to the caller; the
            // places filled so far stay.
            PonErr(9, QStringLiteral("TraeColumnasInforme"), QStringLiteral("Subíndice fuera del intervalo"));
            return false;
        }
        // Orden 5 with Reorden 2 puts 4 in place 1: both count from 1 in the table and from 0
        // here. A length of 0 or less stores -1, and of two rows with the same Reorden the later
        // one read stays.
        orden[r - 1] = qint16(c.longitud > 0 ? c.orden - 1 : -1);
    }
    return true;
}

} // namespace velmor
