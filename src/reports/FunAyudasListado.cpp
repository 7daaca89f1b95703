/*
 * Gives the report windows their default listing period, message boxes with fixed titles, the
 * section search, column widths and overwrite typing. DaPeriodoDefecto fills the two period dates,
 * which live as statics behind references so that callers read and write the same pair.
 * BuscaSeccion passes its request and gets its answer through the shared record of YfkSql. Widths
 * are reckoned in twips, and PixelesDeTwips turns them into pixels.
 */
#include "reports/FunAyudasListado.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

#include <memory>

namespace velmor
{

QDate& FechaDesdeListado()
{
    static QDate d;
    return d;
}

QDate& FechaHastaListado()
{
    static QDate d;
    return d;
}

void DaPeriodoDefecto(const QDate& hoy)
{
    const ConstantesDalVex& c = Constantes();
    const auto fecha = [](const QString& t) { return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); };
    // The earlier year ends the day before the current one begins: a current start of 01/01/2024
    // gives 31/12/2023.
    if (Estado().EjerDeTrabajo == Estado().AnnoEjerAnte) {
        FechaDesdeListado() = fecha(c.FechaIniEjerAnte);
        FechaHastaListado() = fecha(c.FechaIniEjerActu).addDays(-1);
        return;
    }
    const QDate inicio = fecha(c.FechaIniEjerActu);
    // The top date is the first day after the year, hence the day taken off: with 01/01/2025 there
    // and today at 15/03/2025, the period ends on 31/12/2024.
    const QDate ultimo = fecha(c.FechaTopeEjerActu).addDays(-1);
    FechaDesdeListado() = inicio;
    // Never past the last day, nor before the first one.
    FechaHastaListado() = qBound(inicio, hoy, ultimo);
}

QString BuscaSeccion()
{
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = Estado().ConexionDalVex;
    y.Tabla = QStringLiteral("Secion");
    y.Campos = QStringLiteral("Recno,CdSe,Txse");
    y.CampoOrden = QStringLiteral("CdSe");
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = QStringLiteral(">=");
    y.Condicion = QStringLiteral("Cdse <> ''");
    y.ValoresCondicion.clear();
    // Cleared before the dialog runs because the record is shared: a search left without a choice
    // would otherwise return the section of an earlier one.
    y.RecnoElegido = 0;
    LanzaBusca();
    if (y.RecnoElegido <= 0)
        return QString();
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, QStringLiteral("SELECT CdSe FROM ") + b.tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE Recno = ?"),
        { y.RecnoElegido })
        .toString();
}

QList<int> AnchosRejillaInformes(int pixelesPantalla, double anchoRejilla)
{
    const auto anchos = [](double k) {
        QList<int> a;
        for (const int partes : { 3, 1, 7, 9, 2 })
            a << qRound(partes * k);
        a << 10;
        return a;
    };
    const double k = 125.0 * pixelesPantalla / 640.0;
    const QList<int> a = anchos(k);
    int total = 0;
    for (const int w : a)
        total += w;
    // At 1280 pixels k is 250 and the total 5510; a grid of 11380 twips then gives 11020 * 250 /
    // 5510 = 500, so 1500, 500, 3500, 4500, 1000 and the fixed 10.
    return anchoRejilla > total ? anchos((anchoRejilla - 360) * k / total) : a;
}

QList<int> AnchosColumnasFormato(double anchoMarco)
{
    const double unidad = (anchoMarco - 620) / 5002;
    QList<int> a;
    // The parts add up to 5002. A frame of 10624 twips makes the unit 2 and the third column 5200;
    // one under 620 makes it negative, which qMax turns into zero widths.
    for (const int partes : { 400, 2, 2600, 600, 600, 400, 400 })
        a << qMax(0, qRound(partes * unidad));
    return a;
}

int PixelesDeTwips(double twips, int dpi) { return qRound(twips * dpi / 1440.0); }

Caja CajaDatoIncorrecto(const QString& mensaje)
{
    return CajaDirecta(SaltosDeLinea(4) + QStringLiteral("Se ha producido el error que se describe a continuacón.")
            + SaltosDeLinea(4) + mensaje + SaltosDeLinea(3),
        vbOKOnly + vbCritical, QStringLiteral("¡ Atención ! .-Corrija el dato solicitado incorrecto"));
}

void AvisoDatoIncorrecto(const QString& mensaje) { MuestraCaja(CajaDatoIncorrecto(mensaje)); }

void AvisoInformacion(const QString& mensaje)
{
    MuestraCaja(mensaje, vbOKOnly + vbInformation,
        QStringLiteral(" ¡¡¡ I N F O R M A C I O N   E S P E C I F I C A  !!!  "));
}

bool PreguntaContinuar(const QString& mensaje, const QString& porDefecto)
{
    const int estilo = vbYesNo + vbQuestion + (porDefecto == QLatin1String("NO") ? vbDefaultButton2 : 0);
    return MuestraCaja(mensaje, estilo, QStringLiteral("¡ Atención ! ¿Continuar con el proceso indicado abajo? "))
        == vbYes;
}

void SobreescribeTecla(QLineEdit* caja, const QKeyEvent& k)
{
    // Delete and Tab carry a character but type none: they edit or leave as they do.
    if (k.text().isEmpty() || k.modifiers() & (Qt::ControlModifier | Qt::AltModifier) || k.key() == Qt::Key_Delete
        || k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab)
        return;
    const int c = caja->cursorPosition();
    if (c < caja->text().size()) {
        // setText sends the caret to the end, so it is put back. Typing 9 at position 1 of "1234"
        // leaves "134" here, and the editor's own insertion then makes "1934".
        caja->setText(caja->text().remove(c, 1));
        caja->setCursorPosition(c);
    }
}

void SigueDesplazamiento(QTableWidget* rejilla, std::function<void()> cierraEditor)
{
    // The cell last made current, told after the grid has brought it into sight: a scroll
    // while the current cell differs is the grid following its cursor, not a scroll.
    auto seguida = std::make_shared<QPersistentModelIndex>(rejilla->currentIndex());
    QObject::connect(rejilla->selectionModel(), &QItemSelectionModel::currentChanged, rejilla,
        [seguida](const QModelIndex& actual) { *seguida = actual; });
    QObject::connect(rejilla->verticalScrollBar(), &QScrollBar::valueChanged, rejilla,
        [rejilla, seguida, cierraEditor = std::move(cierraEditor)] {
            if (rejilla->currentIndex() != *seguida)
                return;
            // The editor is closed before the current cell moves. Making the top row current may
            // scroll the grid again; that nested signal finds seguida still behind and returns
            // above.
            cierraEditor();
            const int arriba = rejilla->rowAt(0);
            if (arriba >= 0 && rejilla->currentColumn() >= 0)
                rejilla->setCurrentCell(arriba, rejilla->currentColumn());
        });
}

} // namespace velmor
