#include "CajaQueActiva.h"
#include "MuestraActiva.h"
#include "PruebaVistaDocto.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"
#include "layouts/EntradaVistaLista.h"
#include "layouts/FunVisuLista.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmVisuLisListaAdo.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The list preview: the pages and running totals of the rows, a page composed in a PDF
// through the paper path, the cells, the special lines, the ruling and the window.
class TstVisuLista : public QObject
{
    Q_OBJECT
private slots:
    void paginas_data() { FilasMotor(); }
    void paginas();
    void hojaSinPrimeraFila_data() { FilasMotor(); }
    void hojaSinPrimeraFila();
    void celdas_data() { FilasMotor(); }
    void celdas();
    void importeEnColumnaEstrecha();
    void rayado_data() { FilasMotor(); }
    void rayado();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void enPantalla();
    void hojaActual();
    void modeloBase_data() { FilasMotor(); }
    void modeloBase();
    void totalesDeColumnaQueNoSuma_data() { FilasMotor(); }
    void totalesDeColumnaQueNoSuma();
    void textoDeLineaParcial_data();
    void textoDeLineaParcial();
    void pieEnUltimaHoja_data() { FilasMotor(); }
    void pieEnUltimaHoja();
    void variablesSinLlenar();
    void rayadoDesbordado();
    void sinModelo_data() { FilasMotor(); }
    void sinModelo();
};

namespace
{

const QString kLista = QStringLiteral("LisPrueba");

// A settlement-like list: grid top 3650, lower limit 9985, titles 285 high, frontier
// gap 45, detail pitch 210; total, carried-forward and brought-forward lines.
void modeloLista(const QString& frontera = QStringLiteral("036500998500285"))
{
    const QString L = kLista;
    FilaModelo(L, "00", 0, "F", {}, frontera, "SS", 1, 45, 0, 0, 210);
    FilaModelo(L, "00", 1, "C", "<NdHoja", {}, "SS", 0, 500, 9000, 1000, 240);
    FilaModelo(L, "00", 2, "P", {}, "Pie de pagina", "SN", 0, 15000, 500, 3000, 240);
    FilaModelo(L, "00", 3, "P", ">Final", {}, "NS", 0, 15000, 500, 3000, 240);
    FilaModelo(L, "00", 701, "0", "Concepto", "N<Concepto", "SS", {}, 0, 500, 3000, 210);
    FilaModelo(L, "00", 702, "0", "Importe", "S>Importe", "SS", 2, 0, 4000, 1500, 210);
    FilaModelo(L, "00", 703, "0", "Fecha", "N<Fecha", "SS", 0, 0, 6000, 1200, 210);
    FilaModelo(L, "00", 704, "0", "Marca", "N<Marca", "SS", 0, 0, 7500, 1200, 210);
    FilaModelo(L, "00", 951, "1", {}, "Parcial", "SS", 0, 45, 500, 3000, 285);
    FilaModelo(L, "00", 960, "G", {}, "Total Liquidación", "NS", 0, 585, 500, 3000, 285);
    FilaModelo(L, "00", 961, "Y", {}, "Suma y Sigue", "SN", 0, 585, 500, 3000, 285);
    FilaModelo(L, "00", 962, "A", {}, "Suma Anterior", "NS", 0, 45, 500, 3000, 285);
}

const QList<CampoVistaLista> kCampos { { "Concepto", TipoCelda::Texto }, { "Importe", TipoCelda::Numero },
    { "Fecha", TipoCelda::Fecha }, { "Marca", TipoCelda::Otro } };

// n detail rows "Fila01"... of amount i * 10.5, dated 01/02/2026.
QList<FilaVistaLista> filasDetalle(int n)
{
    QList<FilaVistaLista> r;
    for (int i = 1; i <= n; ++i)
        r.append({ QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), 0,
            { QStringLiteral("Fila%1").arg(i, 2, 10, QLatin1Char('0')), i * 10.5, QDate(2026, 2, 1), true } });
    return r;
}

// The inputs of the rows for the loaded model, with a table of variables that holds none.
EntradaVistaLista entrada(const QList<FilaVistaLista>& filas)
{
    EntradaVistaLista e;
    e.llenaValores();
    if (!CreaVistaLista(e, kCampos, filas))
        return e;
    ConstruyePaginasLista(e);
    return e;
}

// The list in its window, printed with its print button (every page); the text of each
// page printed.
QStringList imprimeEnVentana(const EntradaVistaLista& e)
{
    QTemporaryDir d;
    const QString pdf = d.filePath("lista.pdf");
    ImpresoraEnPdf(pdf);
    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    if (!MuestraActiva(w))
        return {};
    QTest::mouseClick(w.cmdImprime, Qt::LeftButton);
    return TextoPaginasPdf(pdf);
}

// The box of the pending error, as the responder recorded it.
bool esCajaDeError(const Caja& c, int numero, const QString& origen)
{
    return c.titulo == QString("Descripción del Error Producido")
        && c.texto.contains(QStringLiteral("Error Número < %1 >.").arg(numero))
        && c.texto.contains(QStringLiteral("Generado por < %1 >.").arg(origen));
}

double sumaHasta(int n) { return 10.5 * n * (n + 1) / 2; }

} // namespace

void TstVisuLista::paginas()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    // Page 1 takes 27 detail lines (3980 + 27 x 210 + 210 <= 9985), page 2 one fewer
    // under its brought-forward line.
    const EntradaVistaLista e = entrada(filasDetalle(60));
    QCOMPARE(e.NdHojas(), 3);
    QCOMPARE(e.ArrInicioHoja.at(2).VM_Index, QString("K0028"));
    QCOMPARE(e.ArrInicioHoja.at(3).VM_Index, QString("K0054"));
    QCOMPARE(e.total(2, 1), Importe::deDouble(sumaHasta(27)));
    QCOMPARE(e.total(2, 2), Importe::deDouble(sumaHasta(53)));
    QCOMPARE(e.total(2, 3), Importe::deDouble(sumaHasta(60)));
    QCOMPARE(e.total(1, 3), Importe()); // text columns do not add

    ComposicionLista c(e);
    QVERIFY(c.Carga(kLista, "00"));
    QTemporaryDir d;
    const QString pdf = d.filePath("lista.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(c.ImprimeHojas(1, 3, 1));
    const auto palabras = PalabrasPdf(pdf);
    QCOMPARE(palabras.size(), 3);
    // Detail lines at 4190, 4400 ...
    const auto fila1 = BuscaPalabra(palabras.at(0), "Fila01");
    const auto fila2 = BuscaPalabra(palabras.at(0), "Fila02");
    QCOMPARE(fila1.size(), 1);
    QVERIFY2(qAbs(fila1.at(0).yMin * 20 - 4190) <= 20, qPrintable(QString::number(fila1.at(0).yMin * 20)));
    QVERIFY2(qAbs(fila2.at(0).yMin * 20 - 4400) <= 20, qPrintable(QString::number(fila2.at(0).yMin * 20)));
    // ... the carried-forward line of a page that continues at the lower limit plus its gap.
    const auto sigue = BuscaPalabra(palabras.at(0), "Sigue");
    QCOMPARE(sigue.size(), 1);
    QVERIFY2(qAbs(sigue.at(0).yMin * 20 - (9985 + 585)) <= 20, qPrintable(QString::number(sigue.at(0).yMin * 20)));
    // The brought-forward line right under the titles of page 2.
    const auto anterior = BuscaPalabra(palabras.at(1), "Anterior");
    QCOMPARE(anterior.size(), 1);
    QVERIFY(qAbs(anterior.at(0).yMin * 20 - (3650 + 285 + 45)) <= 20);

    const QStringList textos = TextoPaginasPdf(pdf);
    QCOMPARE(textos.size(), 3);
    const auto importe = [](double v) { return FormateaImporte(Importe::deDouble(v), "#,##0.00 ;#,##0.00-").trimmed(); };
    QVERIFY(textos.at(0).contains("Suma y Sigue") && textos.at(0).contains(importe(sumaHasta(27))));
    QVERIFY(!textos.at(0).contains("Suma Anterior") && !textos.at(0).contains("Total Liquidación"));
    QVERIFY(textos.at(1).contains("Suma y Sigue") && textos.at(1).contains("Suma Anterior"));
    QVERIFY(textos.at(1).contains(importe(sumaHasta(53))));
    QVERIFY(!textos.at(1).contains("Total Liquidación"));
    QVERIFY(textos.at(2).contains("Suma Anterior") && textos.at(2).contains("Total Liquidación"));
    QVERIFY(textos.at(2).contains(importe(sumaHasta(53))) && textos.at(2).contains(importe(sumaHasta(60))));
    QVERIFY(!textos.at(2).contains("Suma y Sigue"));
    // Header by the first page, footers by the last one; the page number of each page.
    QVERIFY(textos.at(0).contains("Pie de pagina") && textos.at(1).contains("Pie de pagina"));
    QVERIFY(!textos.at(2).contains("Pie de pagina") && textos.at(2).contains("FINAL"));
    for (int p = 0; p < 3; ++p)
        QCOMPARE(BuscaPalabra(palabras.at(p), QString::number(p + 1)).size(), 1);

    // Composing the pages out of order paints the same rows.
    QVERIFY(c.ImprimeHojas(3, 1, -1));
    const QStringList inversos = TextoPaginasPdf(pdf);
    QCOMPARE(inversos.size(), 3);
    QCOMPARE(inversos.at(0), textos.at(2));
    QCOMPARE(inversos.at(2), textos.at(0));
    // Never a page outside the page table.
    QVERIFY(!c.ImprimeHojas(2, 4, 1));
}

// A page whose first row is not among the rows keeps its header, footer and page number,
// with no rows; the other pages keep theirs.
void TstVisuLista::hojaSinPrimeraFila()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    EntradaVistaLista e = entrada(filasDetalle(60));
    QCOMPARE(e.NdHojas(), 3);
    // Between K0027 and K0028: no row holds it.
    e.ArrInicioHoja[2].VM_Index = QStringLiteral("K0027X");
    ComposicionLista c(e);
    QVERIFY(c.Carga(kLista, "00"));
    QTemporaryDir d;
    const QString pdf = d.filePath("lista.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(c.ImprimeHojas(1, 3, 1));
    const QStringList textos = TextoPaginasPdf(pdf);
    QCOMPARE(textos.size(), 3);
    QVERIFY2(!textos.at(1).contains("Fila"), qPrintable(textos.at(1)));
    QVERIFY(textos.at(1).contains("Pie de pagina"));
    QCOMPARE(BuscaPalabra(PalabrasPdf(pdf).at(1), "2").size(), 1);
    QVERIFY(textos.at(0).contains("Fila01") && textos.at(0).contains("Fila27"));
    QVERIFY(textos.at(2).contains("Fila54") && textos.at(2).contains("Fila60"));
}

void TstVisuLista::celdas()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    EntradaVistaLista e;
    e.llenaValores();
    QVERIFY(CreaVistaLista(e, kCampos,
        { { "A", 0, { "Uno", 1234.5, QDate(2026, 3, 9), true } }, { "B", 0, { QVariant(), -1234.5, QVariant(), false } },
            { "C", 1, { "Grupo C", 99.25, QVariant(), QVariant() } } }));
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    QVERIFY(ConstruyePaginasLista(e));
    ComposicionLista c(e);
    QVERIFY(c.Carga(kLista, "00"));
    auto q = Consulta(e.RsVistaPrevia.base,
        QStringLiteral("SELECT * FROM ") + e.RsVistaPrevia.base.tabla(e.RsVistaPrevia.tabla)
            + " ORDER BY VM_Index, VM_Zona, VM_Recno");
    QVERIFY(q && q->next());
    c.PonFilaActual(q->record());
    const QString m2 = "#,##0.00 ;#,##0.00-";
    QCOMPARE(c.TextoCelda("Importe", m2), QString("1.234,50 "));
    QCOMPARE(c.TextoCelda("Fecha", {}), QString("09/03/2026"));
    QCOMPARE(c.TextoCelda("Marca", {}), QString("MelMelMel"));
    QCOMPARE(c.TextoCelda("NoExiste", m2), QString());
    QCOMPARE(c.ValorDeVariable("NDHOJA"), QString("0"));
    QCOMPARE(c.ValorDeVariable("Concepto"), QString("Uno"));
    QCOMPARE(c.ValorDeVariable("Ninguna"), QString("NINGUNA"));
    // A number of the rows in a header reads as the regional settings write it.
    QCOMPARE(c.ValorDeVariable("Importe"), QString("1234,5"));
    QVERIFY(q->next());
    c.PonFilaActual(q->record());
    QCOMPARE(c.ValorDeVariable("Importe"), QString("-1234,5"));
    QCOMPARE(c.TextoCelda("Importe", m2), QString("1.234,50-"));
    // Null cells print nothing.
    QCOMPARE(c.TextoCelda("Concepto", {}), QString());
    QCOMPARE(c.TextoCelda("Fecha", {}), QString());

    // A page with a partial total and a cell too narrow for its amount.
    QTemporaryDir d;
    const QString pdf = d.filePath("celdas.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(c.ImprimeHojas(1, 1, 1));
    const QString texto = TextoPaginasPdf(pdf).value(0);
    QVERIFY2(texto.contains("Parcial") && texto.contains("99,25") && texto.contains("Grupo C"), qPrintable(texto));
    QVERIFY(texto.contains("1.234,50-") && texto.contains("09/03/2026") && texto.contains("MelMelMel"));
    // One page: the grand total and no carried-forward line.
    QVERIFY(texto.contains("Total Liquidación") && !texto.contains("Suma y Sigue"));
}

// An amount wider than its column is printed whole, in a smaller letter, on the detail
// lines and on the total line.
void TstVisuLista::importeEnColumnaEstrecha()
{
    EntornoPrueba en;
    SesionPrueba s(en, Motor::SQLite);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET Width = 400 WHERE QueListado = ? AND QueModelo = '00' AND Cola = 702",
        { kLista.toUpper() }));
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada({ { "A", 0, { "Uno", 100.0, QDate(2026, 3, 9), true } },
        { "B", 0, { "Dos", 900.0, QDate(2026, 3, 9), true } } });
    ComposicionLista c(e);
    QVERIFY(c.Carga(kLista, "00"));
    QTemporaryDir d;
    const QString pdf = d.filePath("estrecha.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(c.ImprimeHojas(1, 1, 1));
    const QString texto = TextoPaginasPdf(pdf).value(0);
    QVERIFY2(QRegularExpression("Uno +100,00").match(texto).hasMatch(), qPrintable(texto));
    QVERIFY2(QRegularExpression("Dos +900,00").match(texto).hasMatch(), qPrintable(texto));
    QVERIFY2(texto.contains("1.000,00"), qPrintable(texto));
}

void TstVisuLista::rayado()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    const auto pinta = [&](const QString& frontera, bool& ok) -> QImage {
        ok = false;
        if (!Ejecuta(Estado().BaseListaTbq, "DELETE FROM " + Estado().BaseListaTbq.tabla("DEFINELISTA2")))
            return {};
        modeloLista(frontera);
        CuerpoListado cuerpo;
        if (!CargaModeloListado(kLista, "00", cuerpo))
            return {};
        const EntradaVistaLista e = entrada(filasDetalle(3));
        ComposicionLista c(e);
        if (!c.Carga(kLista, "00"))
            return {};
        // One pixel per 10 twips.
        QImage hoja(1200, 1700, QImage::Format_RGB32);
        hoja.fill(Qt::white);
        QPainter p(&hoja);
        LienzoTwips l(&p, 0.1);
        ok = c.ComponeHoja(1, l);
        return hoja;
    };
    const auto oscuro = [](const QImage& h, int xTwips, int yTwips) {
        return qGray(h.pixel(xTwips / 10, yTwips / 10)) < 128;
    };
    // Ruled: outer frame 30 twips outside the inner one, from the first ruled column
    // (500) to the last one's right edge (8700); rules at each column's left edge.
    bool ok = false;
    const QImage conRayas = pinta("036500998500285S", ok);
    QVERIFY(ok);
    QVERIFY(oscuro(conRayas, 470, 5000) && oscuro(conRayas, 500, 5000) && oscuro(conRayas, 8700, 5000));
    QVERIFY(oscuro(conRayas, 4000, 8000) && oscuro(conRayas, 6000, 8000) && oscuro(conRayas, 7500, 8000));
    QVERIFY(oscuro(conRayas, 2000, 3620) && oscuro(conRayas, 2000, 3650));
    // The band of "Suma y Sigue" on page 1: 9985 + 585 and 285 below it.
    QVERIFY(oscuro(conRayas, 2000, 10570) && oscuro(conRayas, 2000, 10855));
    const QImage sinRayas = pinta("036500998500285", ok);
    QVERIFY(ok);
    QVERIFY(!oscuro(sinRayas, 470, 5000) && !oscuro(sinRayas, 4000, 8000) && !oscuro(sinRayas, 2000, 3620));
}

void TstVisuLista::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada(filasDetalle(5));
    QTemporaryDir d;
    const QString pdf = d.filePath("ventana.pdf");
    ImpresoraEnPdf(pdf);

    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    QVERIFY(w.activa());
    QCOMPARE(w.NdHojas(), 1);
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    QCOMPARE(w.windowTitle(), QString("Listado y/o Visualización Previa de LisPrueba, Modelo=00"));
    w.cmdDirecHoja[1]->click();
    w.cmdDirecHoja[2]->click();
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    // A range input answers the one page.
    w.optListHoja[2]->click();
    en.cajas().ok();
    w.txtDeA[1]->setText("2");
    QCOMPARE(en.cajas().cajas().last().titulo, QString("Solo existe una Hoja"));
    QCOMPARE(en.cajas().cajas().last().texto, SaltosDeLinea(6) + "Solo existe una Hoja" + SaltosDeLinea(5));
    // ... and printing past it is refused.
    en.cajas().ok();
    QVERIFY(!w.imprime());
    QVERIFY(!QFile::exists(pdf));
    w.optListHoja[0]->click();
    QVERIFY(w.imprime());
    QCOMPARE(TextoPaginasPdf(pdf).size(), 1);
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    // Never smaller than designed.
    const QSize disenado = w.minimumSize();
    w.resize(disenado / 2);
    QVERIFY(w.width() >= disenado.width() && w.height() >= disenado.height());
    QCOMPARE(en.cajas().pendientes(), 0);
}

// On screen: no zoom, the page as large as its paper with its top left corner 100 twips
// inside the viewport; scrolled to the end, its foot and right edge flush with the
// viewport's.
void TstVisuLista::enPantalla()
{
    EntornoPrueba en;
    SesionPrueba s(en, Motor::SQLite);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada(filasDetalle(5));
    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        QVERIFY2(!QStringList({ "Ancho", "Página", "100 %" }).contains(b->text()), qPrintable(b->text()));
    QScrollArea* visor = w.frameDeLaPicture;
    QWidget* vista = visor->viewport();
    const auto enVista = [&] { return QRect(w.PicHoja->mapTo(vista, QPoint(0, 0)), w.PicHoja->size()); };
    const QSize papel = PapelHojaTwips();
    QCOMPARE(w.PicHoja->width(), TwipsAPixeles(&w, papel.width()));
    QCOMPARE(w.PicHoja->height(), TwipsAPixeles(&w, papel.height(), true));
    const QPoint arriba(TwipsAPixeles(&w, 100), TwipsAPixeles(&w, 100, true));
    QVERIFY2((enVista().topLeft() - arriba).manhattanLength() <= 2,
        qPrintable(QString("%1,%2").arg(enVista().left()).arg(enVista().top())));
    QTRY_VERIFY(visor->verticalScrollBar()->maximum() > 0);
    visor->verticalScrollBar()->setValue(visor->verticalScrollBar()->maximum());
    visor->horizontalScrollBar()->setValue(visor->horizontalScrollBar()->maximum());
    QTRY_VERIFY2(qAbs(enVista().bottom() - (vista->height() - 1)) <= 1 && qAbs(enVista().right() - (vista->width() - 1)) <= 1,
        qPrintable(QString("%1,%2 in %3x%4").arg(enVista().right()).arg(enVista().bottom()).arg(vista->width()).arg(vista->height())));
    w.reject();
}

// Five pages: the panel counts them, the buttons step within them, and "Lista Hoja
// Actual" prints exactly the page shown, which is shown again after.
void TstVisuLista::hojaActual()
{
    EntornoPrueba en;
    SesionPrueba s(en, Motor::SQLite);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada(filasDetalle(130));
    QCOMPARE(e.NdHojas(), 5);
    QTemporaryDir d;
    const QString pdf = d.filePath("actual.pdf");
    ImpresoraEnPdf(pdf);
    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.sspDirecPag->title(), QString("NºTotal de Páginas: 5"));
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    QTRY_VERIFY(w.cmdImprime->hasFocus());
    QTest::mouseClick(w.cmdDirecHoja[1], Qt::LeftButton);
    QCOMPARE(w.lblNdHoja->text(), QString("1"));
    QTest::mouseClick(w.cmdDirecHoja[3], Qt::LeftButton);
    QCOMPARE(w.lblNdHoja->text(), QString("5"));
    QTest::mouseClick(w.cmdDirecHoja[2], Qt::LeftButton);
    QCOMPARE(w.lblNdHoja->text(), QString("5"));
    QTest::mouseClick(w.cmdDirecHoja[0], Qt::LeftButton);
    QTest::mouseClick(w.cmdDirecHoja[2], Qt::LeftButton);
    QTest::mouseClick(w.cmdDirecHoja[2], Qt::LeftButton);
    QCOMPARE(w.lblNdHoja->text(), QString("3"));
    // On its round mark, where the user clicks.
    QTest::mouseClick(w.optListHoja[0], Qt::LeftButton, {}, QPoint(8, w.optListHoja[0]->height() / 2));
    QVERIFY(w.optListHoja[0]->isChecked());
    QVERIFY(w.txtDeA[0]->isHidden());
    QTest::mouseClick(w.cmdImprime, Qt::LeftButton);
    const QStringList hojas = TextoPaginasPdf(pdf);
    QCOMPARE(hojas.size(), 1);
    // Page 3 holds rows 54 to 79.
    QVERIFY2(hojas.at(0).contains("Fila54") && hojas.at(0).contains("Fila79"), qPrintable(hojas.at(0)));
    QVERIFY(!hojas.at(0).contains("Fila53") && !hojas.at(0).contains("Fila80"));
    QCOMPARE(w.lblNdHoja->text(), QString("3"));
    QCOMPARE(en.cajas().cajas().size(), 0);
}

void TstVisuLista::modeloBase()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado("Liquid4C", "00", cuerpo));
    QList<CampoVistaLista> campos { { "TxCoKum", TipoCelda::Texto } };
    for (int c = 1; c <= 8; ++c)
        campos.append({ QStringLiteral("Pts%1").arg(c, 2, 10, QLatin1Char('0')), TipoCelda::Numero });
    QList<FilaVistaLista> filas;
    for (int i = 1; i <= 60; ++i) {
        QVariantList v { QStringLiteral("Gasto%1").arg(i, 2, 10, QLatin1Char('0')) };
        for (int c = 1; c <= 8; ++c)
            v << i * 1.5;
        filas.append({ QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), 0, v });
    }
    EntradaVistaLista e;
    e.llenaValores();
    QVERIFY(CreaVistaLista(e, campos, filas));
    QVERIFY(ConstruyePaginasLista(e));
    QCOMPARE(e.NdHojas(), 3);
    ComposicionLista c(e);
    QVERIFY(c.Carga("Liquid4C", "00"));
    QTemporaryDir d;
    const QString pdf = d.filePath("liquid.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(c.ImprimeHojas(1, 3, 1));
    const auto palabras = PalabrasPdf(pdf);
    QCOMPARE(palabras.size(), 3);
    const auto y = [&](int pagina, const QString& palabra) {
        const auto w = BuscaPalabra(palabras.at(pagina), palabra);
        return w.size() == 1 ? w.at(0).yMin * 20 : -1.0;
    };
    // Grid top 3650, titles 285, frontier gap 45, pitch 210.
    QVERIFY2(qAbs(y(0, "Gasto01") - 4190) <= 20, qPrintable(QString::number(y(0, "Gasto01"))));
    QVERIFY2(qAbs(y(0, "Gasto02") - 4400) <= 20, qPrintable(QString::number(y(0, "Gasto02"))));
    QVERIFY2(qAbs(y(0, "Sigue") - (9985 + 585)) <= 20, qPrintable(QString::number(y(0, "Sigue"))));
    const QStringList textos = TextoPaginasPdf(pdf);
    QCOMPARE(textos.size(), 3);
    QVERIFY(textos.at(0).contains("Suma y Sigue") && textos.at(1).contains("Suma y Sigue"));
    QVERIFY(!textos.at(2).contains("Suma y Sigue"));
    QVERIFY(!textos.at(0).contains("Suma Anterior"));
    QVERIFY(textos.at(1).contains("Suma Anterior") && textos.at(2).contains("Suma Anterior"));
    QVERIFY(!textos.at(0).contains("Total Liquidación") && !textos.at(1).contains("Total Liquidación"));
    QVERIFY(textos.at(2).contains("Total Liquidación"));
    // Titles of the grid and the logo-less header: variables nobody supplied print their names.
    QVERIFY(textos.at(0).contains("Descripcion del Gasto") && textos.at(0).contains("Grupo 1"));
    QVERIFY(textos.at(0).contains("FINCA_TXNIF"));
}

// A number column that does not add prints its running total, nothing added, on the
// total lines, as the columns that add print theirs.
void TstVisuLista::totalesDeColumnaQueNoSuma()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    FilaModelo(kLista, "00", 702, "0", "Importe", "N>Importe", "SS", 2, 0, 4000, 1500, 210);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const QStringList textos = imprimeEnVentana(entrada(filasDetalle(60)));
    QCOMPARE(textos.size(), 3);
    const auto linea = [&](int pagina, const QString& texto) {
        return QRegularExpression("^ *" + texto + " +(\\S+) *$", QRegularExpression::MultilineOption)
            .match(textos.at(pagina))
            .captured(1);
    };
    QCOMPARE(linea(0, "Suma y Sigue"), QString("0,00"));
    QCOMPARE(linea(1, "Suma Anterior"), QString("0,00"));
    QCOMPARE(linea(1, "Suma y Sigue"), QString("0,00"));
    QCOMPARE(linea(2, "Total Liquidación"), QString("0,00"));
    QVERIFY(QRegularExpression("Fila27 +283,50 ").match(textos.at(0)).hasMatch());
    QCOMPARE(en.cajas().cajas().size(), 0);
}

// The text of a partial-total line whose NdDeci names a field of its row: that field's
// value when it is a text field holding one, even an empty text; the line's own text
// otherwise. Its text and date columns stay empty.
void TstVisuLista::textoDeLineaParcial_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("ndDeci");
    QTest::addColumn<QVariant>("concepto");
    QTest::addColumn<QString>("visto");
    QTest::addColumn<QString>("oculto");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Fields: VM_Recno, VM_Index, VM_Zona, then Concepto (3), Importe, Fecha (5).
        QTest::addRow("%s, texto", nombre) << int(m) << 3 << QVariant("Grupo C") << "Grupo C" << "Parcial";
        QTest::addRow("%s, texto vacío", nombre) << int(m) << 3 << QVariant("") << "" << "Parcial";
        QTest::addRow("%s, texto nulo", nombre) << int(m) << 3 << QVariant() << "Parcial" << "Grupo";
        QTest::addRow("%s, fecha", nombre) << int(m) << 5 << QVariant("Grupo C") << "Parcial" << "2026";
        QTest::addRow("%s, sin campo", nombre) << int(m) << 40 << QVariant("Grupo C") << "Parcial" << "Grupo";
    }
}

void TstVisuLista::textoDeLineaParcial()
{
    VELMOR_MOTOR();
    QFETCH(int, ndDeci);
    QFETCH(QVariant, concepto);
    QFETCH(QString, visto);
    QFETCH(QString, oculto);
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    FilaModelo(kLista, "00", 951, "1", {}, "Parcial", "SS", ndDeci, 45, 500, 3000, 285);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const QStringList textos = imprimeEnVentana(entrada({ { "A", 0, { "Uno", 10.0, QDate(2026, 3, 9), true } },
        { "B", 1, { concepto, 10.0, QDate(2026, 3, 9), QVariant() } } }));
    QCOMPARE(textos.size(), 1);
    // Between the detail line and the grand total.
    const QString parcial = textos.at(0).section("MelMelMel", 1).section("Total Liquidación", 0, 0);
    QVERIFY2(parcial.contains("10,00"), qPrintable(textos.at(0)));
    QVERIFY2(parcial.contains(visto) && !parcial.contains(oculto), qPrintable(parcial));
    QVERIFY2(!parcial.contains("09/03/2026"), qPrintable(parcial));
}

// A footer that names a field of the rows: on a page before the last it reads the page's
// last row; after the last page the rows stand past their end, so the read fails: the
// error box, and the name in capitals, on screen and on paper.
void TstVisuLista::pieEnUltimaHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    FilaModelo(kLista, "00", 4, "P", "<Concepto", {}, "SS", 0, 15500, 500, 3000, 240);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada(filasDetalle(40));
    QCOMPARE(e.NdHojas(), 2);
    QTemporaryDir d;
    const QString pdf = d.filePath("pie.pdf");
    ImpresoraEnPdf(pdf);
    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    QVERIFY(MuestraActiva(w));
    QCOMPARE(en.cajas().cajas().size(), 0);
    en.cajas().ok();
    QTest::mouseClick(w.cmdDirecHoja[3], Qt::LeftButton);
    QCOMPARE(w.lblNdHoja->text(), QString("2"));
    QCOMPARE(en.cajas().cajas().size(), 1);
    QVERIFY2(esCajaDeError(en.cajas().cajas().at(0), 3021, "ValorDeVariable"), qPrintable(en.cajas().cajas().at(0).texto));
    // Every page printed: the box again for the last page, and for the page shown again
    // after printing.
    en.cajas().ok().ok();
    QTest::mouseClick(w.cmdImprime, Qt::LeftButton);
    QCOMPARE(en.cajas().cajas().size(), 3);
    for (const Caja& c : en.cajas().cajas())
        QVERIFY(esCajaDeError(c, 3021, "ValorDeVariable"));
    const QStringList textos = TextoPaginasPdf(pdf);
    QCOMPARE(textos.size(), 2);
    const auto pie = [&](int p) { return textos.at(p).trimmed().section('\n', -1).trimmed(); };
    QCOMPARE(pie(0), QString("Fila27"));
    QCOMPARE(pie(1), QString("CONCEPTO"));
    QCOMPARE(en.cajas().pendientes(), 0);
}

// A table of variables that was never filled: every variable read from it fails with the
// error box and prints its name in capitals; the page number is read before it. Filled,
// its values print.
void TstVisuLista::variablesSinLlenar()
{
    EntornoPrueba en;
    SesionPrueba s(en, Motor::SQLite);
    AbrePuestoVistaDocto(en, s);
    modeloLista();
    FilaModelo(kLista, "00", 2, "P", "<Empresa", {}, "SS", 0, 15000, 500, 3000, 240);
    FilaModelo(kLista, "00", 3, "P", "<Concepto", {}, "SS", 0, 15500, 500, 3000, 240);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    EntradaVistaLista e;
    QVERIFY(CreaVistaLista(e, kCampos, filasDetalle(3)));
    QVERIFY(ConstruyePaginasLista(e));
    // Shown, printed and shown again: each footer's box every time.
    for (int i = 0; i < 6; ++i)
        en.cajas().ok();
    QStringList textos = imprimeEnVentana(e);
    QCOMPARE(textos.size(), 1);
    QCOMPARE(en.cajas().cajas().size(), 6);
    for (const Caja& c : en.cajas().cajas())
        QVERIFY2(esCajaDeError(c, 9, "ValorDeVariable") && c.texto.contains("Subíndice fuera del intervalo"),
            qPrintable(c.texto));
    QVERIFY(textos.at(0).contains("EMPRESA") && textos.at(0).contains("CONCEPTO"));
    QVERIFY(QRegularExpression("^ +1 *$", QRegularExpression::MultilineOption).match(textos.at(0)).hasMatch());

    // Filled: a value of the table prints; a field of the rows read after the last page
    // still fails, for the rows stand past their end.
    en.cajas().limpia();
    e.anadeValor("Empresa", "Fincas Reunidas");
    en.cajas().ok().ok().ok();
    textos = imprimeEnVentana(e);
    QCOMPARE(en.cajas().cajas().size(), 3);
    for (const Caja& c : en.cajas().cajas())
        QVERIFY(esCajaDeError(c, 3021, "ValorDeVariable"));
    QVERIFY(textos.at(0).contains("Fincas Reunidas") && !textos.at(0).contains("EMPRESA"));
}

// A ruling value beyond the 16-bit range: the error box, the value keeps the one it had,
// and the ruling goes on. A column at 30000, 3000 wide, leaves the frame at the right
// edge of the column before it.
void TstVisuLista::rayadoDesbordado()
{
    EntornoPrueba en;
    SesionPrueba s(en, Motor::SQLite);
    AbrePuestoVistaDocto(en, s);
    modeloLista("036500998500285S");
    FilaModelo(kLista, "00", 705, "0", "Lejos", "N<Lejos", "SS", 0, 0, 30000, 3000, 210);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(kLista, "00", cuerpo));
    const EntradaVistaLista e = entrada(filasDetalle(3));
    frmVisuLisListaAdo w(e);
    w.QueListado = kLista;
    w.QueModelo = "00";
    en.cajas().ok();
    QVERIFY(MuestraActiva(w));
    QCOMPARE(en.cajas().cajas().size(), 1);
    QVERIFY2(esCajaDeError(en.cajas().cajas().at(0), 6, "PintaRayas")
            && en.cajas().cajas().at(0).texto.contains("Desbordamiento"),
        qPrintable(en.cajas().cajas().at(0).texto));
    const QImage& hoja = w.PicHoja->imagen();
    const double escala = double(hoja.width()) / PapelHojaTwips().width();
    const auto oscuro = [&](int xTwips, int yTwips) {
        const int x = int(std::lround(xTwips * escala));
        const int y = int(std::lround(yTwips * escala));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (hoja.valid(x + dx, y + dy) && qGray(hoja.pixel(x + dx, y + dy)) < 200)
                    return true;
        return false;
    };
    // The inner and outer right edges at 8700 and 8730; nothing of the frame beyond.
    QVERIFY(oscuro(8700, 5000) && oscuro(8730, 5000));
    QVERIFY(oscuro(2000, 3650) && !oscuro(10000, 3650) && !oscuro(10000, 3620));
    QVERIFY(oscuro(500, 5000) && oscuro(7500, 5000));
}

void TstVisuLista::sinModelo()
{
    VELMOR_MOTOR();
    EntornoPrueba en;
    SesionPrueba s(en, motor);
    AbrePuestoVistaDocto(en, s);
    const EntradaVistaLista e;
    frmVisuLisListaAdo w(e);
    w.QueListado = "Nada";
    w.QueModelo = "03";
    en.cajas().ok();
    QVERIFY(!w.activa());
    QCOMPARE(en.cajas().cajas().at(0).texto, QString("Sin definición Listado=Nada Modelo=03"));
}

QTEST_MAIN(TstVisuLista)
#include "tst_visulista.moc"
