#include "LecturaPdf.h"
#include "PruebaDisenador.h"
#include "PruebaListaTbq.h"
#include "TextosRecortados.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "layouts/FunConfImpre.h"
#include "layouts/FunConfigDoctos.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmConfigDoctosAdo.h"
#include "platform/Impresora.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The document designer: a model on the sheet, documents per sheet, drops, micro-adjust,
// the save, the deletion, the test print and the window, on both engines.
class TstConfigDoctos : public QObject
{
    Q_OBJECT
private slots:
    void doctosHoja_data();
    void doctosHoja();
    void arrastres_data() { FilasMotor(); }
    void arrastres();
    void lectura_data() { FilasMotor(); }
    void lectura();
    void fronteraInvalida_data();
    void fronteraInvalida();
    void decimalesDeCampo_data();
    void decimalesDeCampo();
    void microAjuste_data() { FilasMotor(); }
    void microAjuste();
    void grabaCopia_data() { FilasMotor(); }
    void copiaSinCambios_data() { FilasMotor(); }
    void copiaSinCambios();
    void copiaSobreEditado_data() { FilasMotor(); }
    void copiaSobreEditado();
    void grabaCopia();
    void grabaFallida_data() { FilasMotor(); }
    void grabaFallida();
    void anula_data() { FilasMotor(); }
    void anula();
    void imprimePrueba_data() { FilasMotor(); }
    void imprimePrueba();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void lugares_data();
    void lugares();
    void copiasAlMomento();
    void pulsacionJuntoATexto();
    void impresoraElegida();
    void teclaModeloGraba_data() { FilasTeclasModeloGraba(); }
    void teclaModeloGraba();
    void enterModeloGraba();
    void cierreEditando();
    void sinModelosNoDespliega();
    void botonesAlVolver_data();
    void botonesAlVolver();
    void editorRecuperaFoco();
    void escapeNoCierra_data();
    void escapeNoCierra();
    void normasAlPasar_data();
    void normasAlPasar();
    void documentoElegido();
    void abridores_data() { FilasMotor(); }
    void abridores();
    void aperturas();
};

namespace
{

const QString kDocto = QStringLiteral("DOCPRUEBA");

// A receipt-like model: frontier (documents per sheet nd), a right-aligned code, a
// left-aligned fixed text, a hidden amount, the logo.
void modelo(const QString& listado, const QString& m, const QVariant& nd = 1)
{
    FilaModelo(listado, m, 0, "U", {}, "", "N", nd, 5000, 0, 0, 90);
    FilaModelo(listado, m, 1, "U", ">CdDo", {}, "S", 0, 600, 1000, 1200, 240);
    FilaModelo(listado, m, 2, "U", "<", "Recibimos de", "S", 0, 1200, 1000, 1500, 240);
    FilaModelo(listado, m, 3, "U", ">Importe", {}, "N", 2, 1800, 6000, 1500, 240);
    FilaModelo(listado, m, 999, "I", {}, "", "S", 0, 0, 0, 900, 900);
}

HojaDocto hoja(const QString& listado, const QString& lee, const QString& graba = QString())
{
    HojaDocto h;
    h.QueListado = listado;
    h.QueModeloLee = lee;
    h.QueModeloGraba = graba.isEmpty() ? lee : graba;
    h.AltoHoja = 16838;
    return h;
}

FilaDefLista fila(const QString& listado, const QString& m, int cola)
{
    for (const FilaDefLista& f : LeeModelo(listado, m))
        if (f.Cola == cola)
            return f;
    return {};
}

QStringList filas(const QString& listado, const QString& m)
{
    QStringList r;
    for (const FilaDefLista& f : LeeModelo(listado, m))
        r << QStringList { QString::number(f.Recno), QString::number(f.Cola), f.texto(f.VarMem), f.texto(f.TxLin),
                 f.texto(f.ToolTip), f.texto(f.SeImprime), f.texto(f.NdDeci), f.texto(f.Top), f.texto(f.Left),
                 f.texto(f.Fuente) }
                 .join(QLatin1Char('|'));
    return r;
}

// The designer over models of the test document, active; opened for a document (the
// test one by default) or, with none, for the user to choose.
bool abreSobre(EntornoPrueba& e, SesionPrueba& s, frmConfigDoctosAdo& w, const QStringList& modelos,
    const QString& documento = kDocto, int doctos = 1)
{
    AbrePuestoListas(e, s);
    for (const QString& m : modelos)
        modelo(kDocto, m, doctos);
    w.QueListado = documento;
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

// The designer on the base model of the test document, active.
bool abreSobreBase(EntornoPrueba& e, SesionPrueba& s, frmConfigDoctosAdo& w, int doctos = 1)
{
    return abreSobre(e, s, w, { "00" }, kDocto, doctos);
}

QAction* accion(QMenu* m, const QString& texto)
{
    for (QAction* a : m->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// The designer on its base model read into the new model "0B", editing.
bool editaNuevo(frmConfigDoctosAdo& w)
{
    w.cmbListados[1]->setCurrentIndex(0);
    QTest::keyClicks(w.cmbListados[2]->lineEdit(), "0B");
    w.cmdNew->click();
    return w.editando();
}

// A point of the sheet (twips) in its pixels.
QPoint enPixeles(const QWidget* lamina, int x, int y)
{
    const double k = lamina->logicalDpiX() / 1440.0;
    return QPoint(int(x * k), int(y * k));
}

// The words the sheet shows, painted into a PDF at the screen's resolution.
QList<Palabra> palabrasHoja(QWidget* lamina)
{
    QTemporaryDir d;
    const QString pdf = d.filePath("hoja.pdf");
    {
        QPdfWriter w(pdf);
        w.setResolution(lamina->logicalDpiX());
        w.setPageSize(QPageSize(QSizeF(lamina->size()) * 72.0 / lamina->logicalDpiX(), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        lamina->render(&p);
    }
    const auto paginas = PalabrasPdf(pdf);
    return paginas.isEmpty() ? QList<Palabra>() : paginas.first();
}

} // namespace

void TstConfigDoctos::doctosHoja_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("frontera");
    QTest::addColumn<int>("linea0");
    QTest::addColumn<int>("linea1");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/1", nombre) << int(motor) << 1 << 16788 << -1 << -1;
        QTest::addRow("%s/2", nombre) << int(motor) << 2 << 8419 << -1 << -1;
        QTest::addRow("%s/3", nombre) << int(motor) << 3 << 5612 << 11224 << -1;
        QTest::addRow("%s/4", nombre) << int(motor) << 4 << 4209 << 8418 << 12627;
    }
}

// Documents per sheet from the frontier menu: the cut and its lines; a field that would
// not fit refuses the change.
void TstConfigDoctos::doctosHoja()
{
    VELMOR_MOTOR();
    QFETCH(int, n);
    QFETCH(int, frontera);
    QFETCH(int, linea0);
    QFETCH(int, linea1);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "01", n == 1 ? 2 : 1);
    HojaDocto h = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(h));
    QVERIFY(CambiaDoctosHoja(h, n));
    QCOMPARE(h.Corte(), frontera);
    QCOMPARE(h.Doctos(), n);
    QCOMPARE(h.lblCam[0].tag.left(2), QString::number(n) + "N");
    QCOMPARE(h.SeparaVisible[0] ? h.SeparaY[0] : -1, linea0);
    QCOMPARE(h.SeparaVisible[1] ? h.SeparaY[1] : -1, linea1);
    QVERIFY(h.Cambiado);

    // A hidden field whose bottom edge lies 25 twips short of the cut forbids more.
    if (n == 4)
        return;
    HojaDocto g = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(g));
    QVERIFY(CambiaDoctosHoja(g, n));
    const int corteSiguiente = 16838 / (n + 1);
    g.lblCam[3].top = corteSiguiente - 25 - g.lblCam[3].height + 1;
    g.Cambiado = false;
    e.cajas().ok();
    QVERIFY(!CambiaDoctosHoja(g, n + 1));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Juntar campos antes de aumentar el Nº de documentos"));
    QCOMPARE(g.Corte(), frontera);
    QCOMPARE(g.Doctos(), n);
    QVERIFY(!g.Cambiado);
}

// The drop limits against the cut at 5612: the sheet tests the top, a field the bottom.
void TstConfigDoctos::arrastres()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "01", 3);
    HojaDocto h = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(h));
    QCOMPARE(h.Corte(), 5612);
    QVERIFY(MueveCampoDocto(h, 2, 700, 5586, false));
    QCOMPARE(h.lblCam[2].top, 5586);
    e.cajas().ok();
    QVERIFY(!MueveCampoDocto(h, 2, 700, 5587, false));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No situar el campo por debajo del Corte de Trozos"));
    QCOMPARE(h.lblCam[2].top, 5586);
    // Near the page's top: ignored, no message.
    const int cajas = int(e.cajas().cajas().size());
    QVERIFY(!MueveCampoDocto(h, 2, 700, 24, false));
    QCOMPARE(int(e.cajas().cajas().size()), cajas);
    QVERIFY(MueveCampoDocto(h, 2, 700, 25, false));

    EtiquetaHoja& c = h.lblCam[1];
    c.height = 255;
    QVERIFY(MueveCampoDocto(h, 1, c.left, 5332, true));
    QCOMPARE(c.top, 5332);
    e.cajas().ok();
    QVERIFY(!MueveCampoDocto(h, 1, c.left, 5333, true));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Disminuir Nº Documentos de la Hoja"));
    QCOMPARE(c.top, 5332);
    // The frontier is no field to move.
    QVERIFY(!MueveCampoDocto(h, 0, 0, 1000, false));
}

// The load: the tags, captions and samples; rows beyond the labels fail the read.
void TstConfigDoctos::lectura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    Constantes().NdDeciMonedaBase = 2;
    Constantes().LongCdDo = 8;
    modelo(kDocto, "01", QVariant());
    HojaDocto h = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(h));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QVERIFY(h.HojaVisible);
    // A Null count: three documents.
    QCOMPARE(h.Doctos(), 3);
    QCOMPARE(h.Corte(), 5612);
    QVERIFY(h.SeparaVisible[0] && !h.SeparaVisible[1]);
    QCOMPARE(h.SeparaY[0], 11224);
    QCOMPARE(h.lblCam[3].tag, QString("2NImporte"));
    QCOMPARE(h.lblCam[3].caption, QString("123.456.789,00"));
    QVERIFY(h.lblCam[3].borde && h.lblCam[3].opaca);
    QCOMPARE(h.lblCam[3].alineacion, Alineacion::Derecha);
    QCOMPARE(h.lblCam[1].caption, QString(8, 'X'));
    QCOMPARE(h.lblCam[2].tag, QString("0S"));
    QCOMPARE(h.lblCam[2].caption, QString("Recibimos de"));
    QVERIFY(!h.lblCam[2].borde && !h.lblCam[2].opaca);
    QCOMPARE(h.RecnoLogo, qint32(fila(kDocto, "01", 999).Recno));
    QCOMPARE(ValorEjemploDocto(h, "txfechavto"), QString("Veintitres de Mayo de 2.067"));
    QCOMPARE(ValorEjemploDocto(h, "Otra"), QString("OTRA"));

    // Cola 150 shown, 250 and 800 told once each, and the read fails.
    FilaModelo(kDocto, "02", 0, "U", {}, "", "N", 1, 16778, 0, 0, 90);
    FilaModelo(kDocto, "02", 150, "U", "<", "Ciento cincuenta", "S", 0, 600, 1000, 1200, 240);
    FilaModelo(kDocto, "02", 250, "U", "<", "Doscientos", "S", 0, 900, 1000, 1200, 240);
    FilaModelo(kDocto, "02", 800, "U", "<", "Ochocientos", "S", 0, 1200, 1000, 1200, 240);
    HojaDocto g = hoja(kDocto, "02");
    e.cajas().ok().ok();
    QVERIFY(!LeeModeloDocto(g));
    QVERIFY(!g.HojaVisible);
    QVERIFY(g.lblCam[150].visible);
    QCOMPARE(g.lblCam[150].caption, QString("Ciento cincuenta"));
    QCOMPARE(e.cajas().cajas().size(), 2);
    QVERIFY(e.cajas().textos().at(0).contains("No se ha definido el Campo o Label siguiente"));
    QVERIFY(e.cajas().textos().at(0).endsWith("Listado=DOCPRUEBA Modelo=02 Cola=250"));
    QVERIFY(e.cajas().textos().at(1).contains("El Nº Máximo de campos es 699"));
    QVERIFY(e.cajas().textos().at(1).endsWith("Cola=800"));

    // A missing model answered No: nothing written, the read fails.
    HojaDocto sin = hoja(kDocto, "05");
    e.cajas().no().ok();
    QVERIFY(!LeeModeloDocto(sin));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Finaliza programa por su propia petición"));
}

void TstConfigDoctos::fronteraInvalida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("nd");
    QTest::addColumn<QString>("error");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/0", nombre) << int(motor) << 0 << "División por cero";
        QTest::addRow("%s/-1", nombre) << int(motor) << -1 << "No coinciden los tipos";
        QTest::addRow("%s/12", nombre) << int(motor) << 12 << "";
    }
}

// The documents per sheet are the first figure of the frontier's count: 0 divides the
// page by zero and a sign is no number (the run-time error box, the read refused); 12
// is one document. Five documents leave the cut lines as they were.
void TstConfigDoctos::fronteraInvalida()
{
    VELMOR_MOTOR();
    QFETCH(int, nd);
    QFETCH(QString, error);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "01", nd);
    HojaDocto h = hoja(kDocto, "01");
    if (!error.isEmpty()) {
        e.cajas().ok();
        QVERIFY(!LeeModeloDocto(h));
        QCOMPARE(e.cajas().cajas().size(), 1);
        QVERIFY2(e.cajas().textos().at(0).contains(error), qPrintable(e.cajas().textos().at(0)));
        QVERIFY(!h.HojaVisible);
    } else {
        QVERIFY(LeeModeloDocto(h));
        QCOMPARE(e.cajas().cajas().size(), 0);
        QCOMPARE(h.lblCam[0].tag, QString("12N"));
        QCOMPARE(h.Doctos(), 1);
        QCOMPARE(h.Corte(), 16838 - 60);
        QVERIFY(!h.SeparaVisible[0] && !h.SeparaVisible[1]);
    }

    // Five documents: the slot a fifth of the page, the lines of the sheet's former
    // model (three documents) left, the menu offers 1 to 4.
    modelo(kDocto, "03", 3);
    modelo(kDocto, "05", 5);
    const int cajas = int(e.cajas().cajas().size());
    HojaDocto cinco = hoja(kDocto, "03");
    QVERIFY(LeeModeloDocto(cinco));
    cinco.QueModeloLee = cinco.QueModeloGraba = "05";
    QVERIFY(LeeModeloDocto(cinco));
    QCOMPARE(int(e.cajas().cajas().size()), cajas);
    QCOMPARE(cinco.Doctos(), 5);
    QCOMPARE(cinco.lblCam[0].top, 16838 / 5);
    QVERIFY(cinco.SeparaVisible[0] && !cinco.SeparaVisible[1]);
    QCOMPARE(cinco.SeparaY[0], 11224);
    QVERIFY(CambiaDoctosHoja(cinco, 2));
    QCOMPARE(cinco.lblCam[0].top, 16838 / 2);
    QVERIFY(!cinco.SeparaVisible[0]);
}

void TstConfigDoctos::decimalesDeCampo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QVariant>("nd");
    QTest::addColumn<QString>("tag");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/4", nombre) << int(motor) << QVariant(4) << "4S";
        QTest::addRow("%s/nulo", nombre) << int(motor) << QVariant() << "0S";
        QTest::addRow("%s/12", nombre) << int(motor) << QVariant(12) << "12S";
        QTest::addRow("%s/-1", nombre) << int(motor) << QVariant(-1) << "-1S";
    }
}

// A fixed text's decimals written whole at the head of its tag: with more than one
// character the print letter is the second figure and the rest names a variable, so the
// field shows hidden at print and boxed, with that name for its sample.
void TstConfigDoctos::decimalesDeCampo()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, nd);
    QFETCH(QString, tag);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    FilaModelo(kDocto, "01", 0, "U", {}, "", "N", 1, 16778, 0, 0, 90);
    FilaModelo(kDocto, "01", 2, "U", "<", "Recibimos de", "S", nd, 1200, 1000, 1500, 240);
    HojaDocto h = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(h));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const EtiquetaHoja& c = h.lblCam[2];
    QCOMPARE(c.tag, tag);
    const bool texto = tag.size() == 2;
    QCOMPARE(c.caption, texto ? QString("Recibimos de") : QString("S"));
    QCOMPARE(c.borde, !texto);
    QCOMPARE(c.opaca, !texto);
}

// Micro-adjust: the captions and the moves, which no sheet edge or cut limits.
void TstConfigDoctos::microAjuste()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "01", 3);
    HojaDocto h = hoja(kDocto, "01");
    QVERIFY(LeeModeloDocto(h));
    EtiquetaHoja& c = h.lblCam[2];
    c.top = 1200;
    c.left = 1000;
    QCOMPARE(TextosMicroAjusteDocto(h, 2).at(2), c.caption.left(15) + " --> Arriba: 1200-45=1155");
    QCOMPARE(TextosMicroAjusteDocto(h, 2).at(25),
        c.caption.left(15) + " --> Derecha: " + QString::number(1000 + c.width) + "+15="
            + QString::number(1015 + c.width));
    QVERIFY(MicroAjusteDocto(h, 2, 10));
    QCOMPARE(c.top, 1275);
    QVERIFY(MicroAjusteDocto(h, 2, 15));
    QCOMPARE(c.left, 925);
    QVERIFY(MicroAjusteDocto(h, 2, 26));
    QCOMPARE(c.left, 940);

    // No limit: above the page's top, off its left edge, below the cut.
    c.top = 10;
    c.left = 20;
    QVERIFY(MicroAjusteDocto(h, 2, 1));
    QCOMPARE(c.top, -5);
    QVERIFY(MicroAjusteDocto(h, 2, 12));
    QCOMPARE(c.left, -10);
    c.top = h.Corte() - c.height - 10;
    QVERIFY(MicroAjusteDocto(h, 2, 6));
    QCOMPARE(c.top, h.Corte() - c.height + 5);
}

// Saving A into B: B gets the frontier, a row per field of A and A's logo; the alignment,
// the fixed text, the tooltip cut and the documents per sheet as stored.
void TstConfigDoctos::grabaCopia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "0A");
    QVERIFY(Ejecuta(Estado().BaseListaTbq,
        "UPDATE " + Estado().BaseListaTbq.tabla("DEFINELISTA2") + " SET TxLin = ? WHERE QueListado = ? AND Cola = 999",
        { "logo.png", kDocto }));
    const QStringList antes = filas(kDocto, "0A");
    HojaDocto h = hoja(kDocto, "0A", "0B");
    QVERIFY(LeeModeloDocto(h));
    QVERIFY(CambiaDoctosHoja(h, 3));
    h.lblCam[2].toolTip = QString(120, 't');
    AplicaTextoDocto(h, 2, QString(160, 'x'));
    QCOMPARE(h.lblCam[2].caption.size(), kLargoTxLin);
    QVERIFY(MueveCampoDocto(h, 1, 1500, 700, false));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(h, false));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permido para Generar Nuevo Modelo de Documento"));
    QCOMPARE(filas(kDocto, "0A"), antes);

    const QList<FilaDefLista> b = LeeModelo(kDocto, "0B");
    QList<int> colas;
    for (const FilaDefLista& f : b)
        colas << f.Cola;
    QCOMPARE(colas, QList<int>({ 0, 1, 2, 3, 999 }));
    const FilaDefLista fr = fila(kDocto, "0B", 0);
    QCOMPARE(fr.NdDeci.toInt(), 3);
    QCOMPARE(fr.Top.toInt(), 5612);
    QCOMPARE(fr.texto(fr.VarMem), QString());
    const FilaDefLista cd = fila(kDocto, "0B", 1);
    QCOMPARE(cd.texto(cd.VarMem), QString(">CdDo"));
    QCOMPARE(cd.texto(cd.TxLin), QString());
    QCOMPARE(cd.Top.toInt(), 700);
    QCOMPARE(cd.Left.toInt(), 1500);
    const FilaDefLista tx = fila(kDocto, "0B", 2);
    QCOMPARE(tx.texto(tx.VarMem), QString("<"));
    QCOMPARE(tx.texto(tx.TxLin), QString(150, 'x'));
    QCOMPARE(tx.texto(tx.ToolTip), QString(100, 't'));
    const FilaDefLista im = fila(kDocto, "0B", 3);
    QCOMPARE(im.texto(im.SeImprime), QString("N"));
    QCOMPARE(im.NdDeci.toInt(), 2);
    QCOMPARE(fila(kDocto, "0B", 999).texto(fila(kDocto, "0B", 999).TxLin), QString("logo.png"));
    QVERIFY(fila(kDocto, "0B", 999).Recno != fila(kDocto, "0A", 999).Recno);

    // Into "00" from a window opened for one document: nothing written.
    HojaDocto base = hoja(kDocto, "0A", "00");
    QVERIFY(LeeModeloDocto(base));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(base, true));
    QVERIFY(LeeModelo(kDocto, "00").isEmpty());
    // No: nothing written, editing goes on.
    HojaDocto mismo = hoja(kDocto, "0B");
    QVERIFY(LeeModeloDocto(mismo));
    mismo.lblCam[1].top = 900;
    e.cajas().no();
    QVERIFY(!GrabaModeloDocto(mismo, false));
    QCOMPARE(fila(kDocto, "0B", 1).Top.toInt(), 700);
}

// An unchanged copy of the fee invoice "00" is the base model row for row, whatever
// the workstation's fonts measure; a save that moves one field changes only that row.
void TstConfigDoctos::copiaSinCambios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloFraHonor("FraHonor", "00", 16838));
    const auto sinRecno = [](QStringList l) {
        for (QString& x : l)
            x = x.section('|', 1);
        return l;
    };
    const QStringList base = filas("FRAHONOR", "00");
    QVERIFY(!base.isEmpty());
    HojaDocto h = hoja("FRAHONOR", "00", "03");
    QVERIFY(LeeModeloDocto(h));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(h, false));
    QCOMPARE(sinRecno(filas("FRAHONOR", "03")), sinRecno(base));

    HojaDocto otra = hoja("FRAHONOR", "03");
    QVERIFY(LeeModeloDocto(otra));
    const FilaDefLista antes = fila("FRAHONOR", "03", 7);
    QVERIFY(MueveCampoDocto(otra, 7, antes.Left.toInt() + 300, antes.Top.toInt(), false));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(otra, false));
    const QStringList ahora = sinRecno(filas("FRAHONOR", "03"));
    const QStringList esperadas = sinRecno(base);
    int distintas = 0;
    for (int i = 0; i < ahora.size(); ++i)
        distintas += ahora.at(i) != esperadas.value(i);
    QCOMPARE(distintas, 1);
    QCOMPARE(fila("FRAHONOR", "03", 7).Left.toInt(), antes.Left.toInt() + 300);
    QCOMPARE(fila("FRAHONOR", "03", 7).Width, antes.Width);
}

// The fee invoice "00" copied over a customised "03" gives "00" back row for row: a moved
// field, another logo and a changed font are reset; a row only "03" has stays, and a
// field the user moves before the save keeps its new place.
void TstConfigDoctos::copiaSobreEditado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloFraHonor("FraHonor", "00", 16838));
    const QStringList base = filas("FRAHONOR", "00");
    HojaDocto h = hoja("FRAHONOR", "00", "03");
    QVERIFY(LeeModeloDocto(h));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(h, false));

    HojaDocto propia = hoja("FRAHONOR", "03");
    QVERIFY(LeeModeloDocto(propia));
    const FilaDefLista siete = fila("FRAHONOR", "03", 7);
    QVERIFY(MueveCampoDocto(propia, 7, siete.Left.toInt() + 300, siete.Top.toInt() + 200, false));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(propia, false));
    QCOMPARE(fila("FRAHONOR", "03", 7).Left.toInt(), siete.Left.toInt() + 300);
    const Base& b = Estado().BaseListaTbq;
    const QString tabla = b.tabla("DEFINELISTA2");
    QVERIFY(Ejecuta(b, "UPDATE " + tabla + " SET TxLin = ? WHERE QueListado = ? AND QueModelo = ? AND Cola = 999",
        { "otro.png", "FRAHONOR", "03" }));
    QVERIFY(Ejecuta(b, "UPDATE " + tabla + " SET Fuente = ? WHERE QueListado = ? AND QueModelo = ? AND Cola = 9",
        { "Courier New", "FRAHONOR", "03" }));
    QCOMPARE(fila("FRAHONOR", "03", 300).Recno, 0);
    FilaModelo("FRAHONOR", "03", 300, "U", "<", "Propio", "S", 0, 900, 900, 1000, 240);

    HojaDocto otra = hoja("FRAHONOR", "00", "03");
    QVERIFY(LeeModeloDocto(otra));
    const FilaDefLista ocho = fila("FRAHONOR", "00", 8);
    QVERIFY(MueveCampoDocto(otra, 8, ocho.Left.toInt() + 200, ocho.Top.toInt(), false));
    e.cajas().si();
    QVERIFY(GrabaModeloDocto(otra, false));
    QCOMPARE(filas("FRAHONOR", "00"), base);

    const auto sinRecno = [](QStringList l) {
        for (QString& x : l)
            x = x.section('|', 1);
        return l;
    };
    QStringList copia = sinRecno(filas("FRAHONOR", "03"));
    // The row only "03" had.
    QCOMPARE(copia.removeIf([](const QString& x) { return x.startsWith("300|"); }), 1);
    // Field 8 where the user put it.
    QCOMPARE(fila("FRAHONOR", "03", 8).Left.toInt(), ocho.Left.toInt() + 200);
    for (QString& x : copia)
        if (x.startsWith("8|")) {
            QStringList c = x.split('|');
            c[7] = QString::number(c[7].toInt() - 200);
            x = c.join('|');
        }
    QCOMPARE(copia, sinRecno(base));
}

// A failure part-way leaves the model as it was; a row gone since the read is told.
void TstConfigDoctos::grabaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "03");
    const QStringList antes = filas(kDocto, "03");
    HojaDocto h = hoja(kDocto, "03");
    QVERIFY(LeeModeloDocto(h));
    h.lblCam[1].top += 300;
    AplicaTextoDocto(h, 2, "Otro texto");
    // The last field's font name is longer than its field.
    h.lblCam[3].fuente.nombre = QString(130, 'A');
    e.cajas().si().ok();
    QVERIFY(!GrabaModeloDocto(h, false));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(filas(kDocto, "03"), antes);

    h.lblCam[3].fuente.nombre = "Arial";
    QVERIFY(Ejecuta(Estado().BaseListaTbq,
        "DELETE FROM " + Estado().BaseListaTbq.tabla("DEFINELISTA2") + " WHERE QueListado = ? AND QueModelo = ? AND Cola = ?",
        { kDocto, "03", 2 }));
    e.cajas().si().ok();
    QVERIFY(GrabaModeloDocto(h, false));
    QCOMPARE(e.cajas().textos().last(), QString("Perdido campo DOCPRUEBA 03 2"));
    QCOMPARE(fila(kDocto, "03", 1).Top.toInt(), 900);
    QVERIFY(fila(kDocto, "03", 2).Recno == 0);
}

// Deleting: one question, every row of the model; the base model never.
void TstConfigDoctos::anula()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "00");
    modelo(kDocto, "04");
    e.cajas().no();
    QVERIFY(!AnulaModeloDocto(hoja(kDocto, "00")));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Imposible Anular Definición del Modelo Base del Listado"));
    e.cajas().si();
    QVERIFY(!AnulaModeloDocto(hoja(kDocto, "00")));
    QCOMPARE(LeeModelo(kDocto, "00").size(), 5);
    e.cajas().no();
    QVERIFY(!AnulaModeloDocto(hoja(kDocto, "04")));
    QCOMPARE(LeeModelo(kDocto, "04").size(), 5);
    e.cajas().si();
    QVERIFY(AnulaModeloDocto(hoja(kDocto, "04")));
    QCOMPARE(e.cajas().textos().last(), QString("¿Desea modificar Anular Listado <DOCPRUEBA> Modelo <04>?"));
    QVERIFY(LeeModelo(kDocto, "04").isEmpty());
    QCOMPARE(LeeModelo(kDocto, "00").size(), 5);
    // Gone already: nothing deleted.
    e.cajas().si();
    QVERIFY(!AnulaModeloDocto(hoja(kDocto, "04")));
}

// The test print: two pages of three fee-invoice documents, unsaved moves included.
void TstConfigDoctos::imprimePrueba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const QString L = QStringLiteral("FRAHONOR");
    FilaModelo(L, "03", 0, "U", {}, "", "N", 3, 5612, 0, 0, 90);
    FilaModelo(L, "03", 1, "U", "<", "Factura", "S", 0, 900, 1400, 1200, 240);
    FilaModelo(L, "03", 2, "U", ">NdFra", {}, "S", 0, 900, 3000, 1200, 240);
    FilaModelo(L, "03", 3, "U", "<", "Oculto", "N", 0, 2000, 1400, 1200, 240);
    HojaDocto h = hoja(L, "03");
    QVERIFY(LeeModeloDocto(h));
    // Moved, not saved.
    QVERIFY(MueveCampoDocto(h, 1, 1400, 1500, false));
    QTemporaryDir d;
    const QString pdf = d.filePath("prueba.pdf");
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        LienzoTwips l(w);
        QVERIFY(l.valido());
        ImprimePruebaDocto(h, l);
        QVERIFY(l.Termina());
    }
    QCOMPARE(e.cajas().cajas().size(), 0);
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    for (int p = 0; p < 2; ++p) {
        for (const auto& [palabra, top, left] : { std::tuple { "Factura", 1500, 1400 }, { "NDFRA", 900, 3000 } }) {
            const QList<Palabra> ws = BuscaPalabra(paginas.at(p), palabra);
            QCOMPARE(ws.size(), 3);
            for (int c = 0; c < 3; ++c) {
                QVERIFY2(qAbs(ws.at(c).yMin * 20 - (top + c * 5612)) <= 20, qPrintable(QString::number(ws.at(c).yMin * 20)));
                QVERIFY2(qAbs(ws.at(c).xMin * 20 - left) <= 20, qPrintable(QString::number(ws.at(c).xMin * 20)));
            }
        }
        QVERIFY(BuscaPalabra(paginas.at(p), "Oculto").isEmpty());
    }
    QCOMPARE(TextoPaginasPdf(pdf).size(), 2);
}

// The window: opened for a document, choosing and editing, the frontier menu, the
// printer dialog confirmed and cancelled (back to choosing), the save, the deletion.
// The save model's keys: with two characters a key goes on only over the whole text,
// which is emptied first.
void TstConfigDoctos::teclaModeloGraba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobre(e, s, w, { "00", "AB" }));
    ComprueboTeclasModeloGraba(w);
}

void TstConfigDoctos::enterModeloGraba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobre(e, s, w, { "00", "AB" }));
    ComprueboEnterModeloGraba(w);
}

void TstConfigDoctos::cierreEditando()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobre(e, s, w, { "03" }));
    ComprueboCierreEditando(w);
}

void TstConfigDoctos::sinModelosNoDespliega()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobre(e, s, w, { "00" }, QString()));
    ComprueboSinModelosNoDespliega(w, kDocto);
}

void TstConfigDoctos::botonesAlVolver_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("grabar") << "cmdGraba";
    QTest::newRow("prueba sin impresora") << "cmdImprime";
    QTest::newRow("deshacer") << "cmdUndo";
}

// Model "03" saved, test-printed with the printer dialog cancelled, or abandoned: back
// to choosing with "03" still chosen; only the undo leaves cmdMod on.
void TstConfigDoctos::botonesAlVolver()
{
    QFETCH(QString, como);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobre(e, s, w, { "03" }));
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QVERIFY(w.editando());
    if (como == "cmdGraba") {
        w.HojaCambiada();
        e.cajas().si();
    }
    const DialogosConfigDoctos antes = PonDialogosConfigDoctos({ [](QPrinter&, QWidget*) { return false; } });
    w.findChild<QPushButton*>(como)->click();
    PonDialogosConfigDoctos(antes);
    ComprueboBotonesAlVolver(w, "03", "03", como == "cmdUndo");
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The editor left and entered again selects its text and keeps it afresh: Escape then
// closes it with the text typed before.
void TstConfigDoctos::editorRecuperaFoco()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    w.cmbListados[1]->setCurrentIndex(0);
    QTest::keyClicks(w.cmbListados[2]->lineEdit(), "0B");
    w.cmdNew->click();
    QVERIFY(w.editando());
    accion(w.MenuDe(2), "Cambiar &Texto")->trigger();
    QVERIFY(w.txtMovil->isVisible());
    QTest::keyClicks(w.txtMovil, "Otro");
    w.cmdImprime->setFocus();
    QTRY_VERIFY(!w.txtMovil->hasFocus());
    w.txtMovil->setFocus();
    QTRY_VERIFY(w.txtMovil->hasFocus());
    QCOMPARE(w.txtMovil->selectedText(), QString("Otro"));
    QTest::keyClick(w.txtMovil, Qt::Key_Escape);
    QVERIFY(!w.txtMovil->isVisible());
    QCOMPARE(w.txtMovil->text(), QString("Otro"));
    QCOMPARE(w.hoja().lblCam[2].caption, QString("Recibimos de"));
}

// Escape closes the window from no control; only the exit button does.
void TstConfigDoctos::escapeNoCierra_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("salir") << "cmdSalir";
    QTest::newRow("imprimir") << "cmdImprime";
    QTest::newRow("ventana") << "frmConfigDoctosAdo";
}

void TstConfigDoctos::escapeNoCierra()
{
    QFETCH(QString, control);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    QWidget* c = control == w.objectName() ? &w : w.findChild<QWidget*>(control);
    QVERIFY(c);
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());
}

// The hint line shows the tooltip of the control the pointer is over.
void TstConfigDoctos::normasAlPasar_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("texto");
    QTest::newRow("salir") << "cmdSalir" << "Finaliza la Ejecucion del Programa Actual";
    QTest::newRow("imprimir") << "cmdImprime" << "Prueba de impresión (DOS HOJAS para ver salto de página) ";
    QTest::newRow("deshacer") << "cmdUndo" << "Anula Modificaciones y/o Digitaciones";
    QTest::newRow("grabar modelo") << "cmbListados2" << "Seleccionar Modelo del Listado a Modificar, Grabar y/o Duplicar";
}

void TstConfigDoctos::normasAlPasar()
{
    QFETCH(QString, control);
    QFETCH(QString, texto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    // The read-model list drops down at the activation; closed first.
    QTRY_VERIFY(w.cmbListados[1]->view()->isVisible());
    w.cmbListados[1]->hidePopup();
    // Over another control first, then over this one.
    QWidget* otro = w.findChild<QWidget*>(control == "cmdUndo" ? "cmdSalir" : "cmdUndo");
    QWidget* c = w.findChild<QWidget*>(control);
    QVERIFY(c && otro);
    QTest::mouseMove(otro, QPoint(5, 5));
    QTRY_COMPARE(w.lblNormas->text(), otro->toolTip());
    QTest::mouseMove(c, QPoint(5, 5));
    QTRY_COMPARE(w.lblNormas->text(), texto);
}

// A document chosen in the dropped list checks the buttons only; the models are read
// when their list takes the focus.
void TstConfigDoctos::documentoElegido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo(kDocto, "00");
    frmConfigDoctosAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QComboBox* c = w.cmbListados[0];
    QTRY_VERIFY(c->view()->isVisible());
    const int i = c->findText(kDocto);
    QVERIFY(i >= 0);
    const QRect r = c->view()->visualRect(c->model()->index(i, 0));
    QTest::mouseClick(c->view()->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!c->view()->isVisible());
    QCOMPARE(c->currentText(), kDocto);
    QCOMPARE(w.cmbListados[1]->count(), 0);
    QTRY_VERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Return);
    QCOMPARE(w.cmbListados[1]->count(), 1);
    w.cmbListados[1]->hidePopup();
}

void TstConfigDoctos::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo(kDocto, "00", 2);
    frmConfigDoctosAdo w;
    w.QueListado = kDocto;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Modificación, Anulación, Duplicación y/o Prueba de Documentos de la Aplicación"));
    // Tips only where the window gives them.
    for (const QPushButton* b : { w.cmdAnula, w.cmdMod, w.cmdNew, w.cmdGraba })
        QCOMPARE(b->toolTip(), QString());
    QCOMPARE(w.cmdUndo->toolTip(), QString("Anula Modificaciones y/o Digitaciones"));
    QVERIFY(!w.cmbListados[0]->isEnabled());
    QCOMPARE(w.cmbListados[0]->currentText(), kDocto);
    QCOMPARE(w.cmbListados[1]->count(), 1);
    QCOMPARE(w.cmbListados[2]->count(), 0);
    QVERIFY(!w.frameDeLaPicture->isVisible());
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    w.cmbListados[1]->setCurrentIndex(0);
    QTest::keyClicks(w.cmbListados[2]->lineEdit(), "0b-");
    QCOMPARE(w.cmbListados[2]->currentText(), QString("0B"));
    QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    w.cmdNew->click();
    QVERIFY(w.editando());
    QVERIFY(w.frameDeLaPicture->isVisible());
    QVERIFY(w.cmdGraba->isEnabled() && !w.cmdAnula->isEnabled() && !w.cmdSalir->isEnabled());
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    w.hoja().AltoHoja = 16838;

    // The frontier menu: the count in force greyed; four documents.
    QMenu* m = w.MenuDe(0);
    QCOMPARE(m->objectName(), QString("mnuTrozos"));
    QVERIFY(!accion(m, "Hoja con &2 Documentos")->isEnabled());
    accion(m, "Hoja con &4 Documentos")->trigger();
    QCOMPARE(w.hoja().Corte(), 4209);
    // The field menu of a hidden variable field, then of a printed fixed text.
    m = w.MenuDe(3);
    QVERIFY(!accion(m, "&Ocultar al Imprimir")->isEnabled() && accion(m, "&Enseñar al Imprimir")->isEnabled());
    QVERIFY(!accion(m, "Cambiar &Texto")->isEnabled());
    m = w.MenuDe(2);
    QVERIFY(accion(m, "Cambiar &Texto")->isEnabled());
    QVERIFY(!accion(m, "Imprimir &0 Decimales")->isEnabled() && accion(m, "Imprimir &3 Decimales")->isEnabled());
    accion(m, "Cambiar &Texto")->trigger();
    QVERIFY(w.txtMovil->isVisible());
    QCOMPARE(w.txtMovil->maxLength(), kLargoTxLin);
    w.txtMovil->setText("Nuevo texto");
    QTest::keyClick(w.txtMovil, Qt::Key_Return);
    QVERIFY(!w.txtMovil->isVisible());
    QCOMPARE(w.hoja().lblCam[2].caption, QString("Nuevo texto"));
    // Dragged with the mouse onto the bare sheet.
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const auto px = [&](int x, int y) { return enPixeles(lamina, x, y); };
    QTest::mousePress(lamina, Qt::LeftButton, {}, px(1010, 1210));
    QTest::mouseMove(lamina, px(2000, 1700));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, px(3010, 2210));
    QVERIFY2(qAbs(w.hoja().lblCam[2].top - 2200) <= 15, qPrintable(QString::number(w.hoja().lblCam[2].top)));
    QVERIFY2(qAbs(w.hoja().lblCam[2].left - 3000) <= 15, qPrintable(QString::number(w.hoja().lblCam[2].left)));
    // Below the cut: told, nothing moves.
    const int topAntes = w.hoja().lblCam[2].top;
    e.cajas().ok();
    QTest::mousePress(lamina, Qt::LeftButton, {}, px(3010, 2210));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, px(3010, 4500));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No situar el campo por debajo del Corte de Trozos"));
    QCOMPARE(w.hoja().lblCam[2].top, topAntes);

    // The printer dialog confirmed on a PDF: two pages, the window still editing.
    QTemporaryDir d;
    const QString pdf = d.filePath("ventana.pdf");
    const DialogosConfigDoctos antes = PonDialogosConfigDoctos({ [&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    } });
    w.cmdImprime->click();
    QVERIFY(w.editando());
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    QCOMPARE(paginas.at(0).count("Nuevo texto"), 4);
    PonDialogosConfigDoctos(antes);

    e.cajas().si();
    w.cmdGraba->click();
    QVERIFY(!w.editando());
    QCOMPARE(fila(kDocto, "0B", 0).NdDeci.toInt(), 4);
    QCOMPARE(fila(kDocto, "0B", 2).texto(fila(kDocto, "0B", 2).TxLin), QString("Nuevo texto"));
    QCOMPARE(w.cmbListados[1]->count(), 2);

    // "0B" into "0B": deletion offered, the save off until a change; undo asks nothing.
    w.cmbListados[1]->setCurrentIndex(1);
    w.cmbListados[2]->setCurrentIndex(0);
    QVERIFY(w.cmdMod->isEnabled());
    // Choosing ends below the hint line, editing below the horizontal scroll bar, each
    // with the title band.
    const int banda = TwipsAPixeles(&w, DimeAltoBandaAzul(), true);
    QCOMPARE(w.height(), w.lblNormas->geometry().bottom() + 1 + banda);
    w.cmdMod->click();
    QVERIFY(w.editando());
    QCOMPARE(w.height(), TwipsAPixeles(&w, 5970 + 255, true) + banda);
    QCOMPARE(w.frameDeLaPicture->geometry(), RectTwips(&w, 105, 1350, 9015 + 255 - 105, 5970 + 255 - 1350));
    QVERIFY(w.cmdAnula->isEnabled() && !w.cmdGraba->isEnabled());
    QCOMPARE(w.hoja().Doctos(), 4);
    // The editor closed with Enter and nothing typed changes nothing.
    accion(w.MenuDe(2), "Cambiar &Texto")->trigger();
    QVERIFY(w.txtMovil->isVisible());
    QTest::keyClick(w.txtMovil, Qt::Key_Return);
    QVERIFY(!w.txtMovil->isVisible());
    QVERIFY(!w.cmdGraba->isEnabled());
    w.cmdUndo->click();
    QVERIFY(!w.editando());
    // The printer dialog cancelled: nothing printed, back to choosing.
    w.cmdMod->click();
    int dialogos = 0;
    PonDialogosConfigDoctos({ [&](QPrinter&, QWidget*) { return ++dialogos, false; } });
    w.cmdImprime->click();
    PonDialogosConfigDoctos(antes);
    QCOMPARE(dialogos, 1);
    QVERIFY(!w.editando());
    // Neither editing button until the choice is made again: Enter in the save model.
    QVERIFY(w.cmdSalir->isEnabled() && !w.cmdMod->isEnabled());
    QTest::keyClick(w.cmbListados[2]->lineEdit(), Qt::Key_Return);
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    e.cajas().si();
    w.cmdAnula->click();
    QVERIFY(!w.editando());
    QVERIFY(LeeModelo(kDocto, "0B").isEmpty());
    QCOMPARE(w.cmbListados[1]->count(), 1);

    // "00" to modify is refused.
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setEditText("00");
    w.HabilitaBotonesDocto();
    QVERIFY(w.cmdMod->isEnabled());
    e.cajas().ok();
    w.cmdMod->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("NO DEBE DE MODIFICAR EL MODELO ORIGINAL DEL PROGRAMA"));
    QVERIFY(!w.editando());
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());
}

void TstConfigDoctos::lugares_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("lugar"); // twips in its frame; a top of -1 is not checked
    QTest::newRow("frameCombos") << "frameCombos" << QRect(0, -30, 3855, 990);
    QTest::newRow("Label1") << "Label1" << QRect(135, 195, 1485, 300);
    QTest::newRow("cmbListados0") << "cmbListados0" << QRect(105, 555, 1605, 315);
    QTest::newRow("Label2") << "Label2" << QRect(2040, 255, 1095, 210);
    QTest::newRow("cmbListados1") << "cmbListados1" << QRect(3150, 210, 630, 315);
    QTest::newRow("Label3") << "Label3" << QRect(2040, 600, 1095, 210);
    QTest::newRow("cmbListados2") << "cmbListados2" << QRect(3150, 570, 630, 315);
    QTest::newRow("frameBotones") << "frameBotones" << QRect(3915, -30, 3705, 990);
    QTest::newRow("cmdAnula") << "cmdAnula" << QRect(150, -1, 600, 600);
    QTest::newRow("cmdMod") << "cmdMod" << QRect(855, -1, 600, 600);
    QTest::newRow("cmdNew") << "cmdNew" << QRect(1545, -1, 600, 600);
    QTest::newRow("cmdUndo") << "cmdUndo" << QRect(2250, -1, 600, 600);
    QTest::newRow("cmdGraba") << "cmdGraba" << QRect(2955, -1, 600, 600);
    QTest::newRow("frameSalir") << "frameSalir" << QRect(7680, -30, 1575, 990);
    QTest::newRow("cmdImprime") << "cmdImprime" << QRect(150, -1, 600, 600);
    QTest::newRow("cmdSalir") << "cmdSalir" << QRect(840, -1, 600, 600);
    QTest::newRow("lblNormas") << "lblNormas" << QRect(0, 1035, 9255, 255);
}

// The places of the upper band's controls, and their texts shown whole.
void TstConfigDoctos::lugares()
{
    QFETCH(QString, control);
    QFETCH(QRect, lugar);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    const QWidget* c = w.findChild<QWidget*>(control);
    QVERIFY(c);
    QRect esperado = RectTwips(&w, lugar.x(), lugar.y(), lugar.width(), lugar.height());
    if (lugar.y() == -1)
        esperado.moveTop(c->y());
    QCOMPARE(c->geometry(), esperado);
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
}

// Documents 2 and 3 are copies painted when the model is read, the print flag toggled
// or a field dropped on the sheet; a new text waits for the next of them.
void TstConfigDoctos::copiasAlMomento()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w, 3));
    QVERIFY(editaNuevo(w));
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const auto veces = [&](const QString& palabra) { return int(BuscaPalabra(palabrasHoja(lamina), palabra).size()); };
    QCOMPARE(veces("Recibimos"), 3);
    const auto cambiaTexto = [&](const QString& texto) {
        accion(w.MenuDe(2), "Cambiar &Texto")->trigger();
        QTest::keyClicks(w.txtMovil, texto);
        QTest::keyClick(w.txtMovil, Qt::Key_Return);
    };
    cambiaTexto("Nuevo");
    QCOMPARE(veces("Nuevo"), 1);
    QCOMPARE(veces("Recibimos"), 2);
    accion(w.MenuDe(2), "&Ocultar al Imprimir")->trigger();
    QCOMPARE(veces("Nuevo"), 1);
    QCOMPARE(veces("Recibimos"), 0);
    accion(w.MenuDe(2), "&Enseñar al Imprimir")->trigger();
    QCOMPARE(veces("Nuevo"), 3);

    // Micro-adjust and a drop on the field itself leave the copies; a drop on the sheet
    // paints them again.
    cambiaTexto("Otro");
    accion(w.MenuDe(2)->findChild<QMenu*>(), TextosMicroAjusteDocto(w.hoja(), 2).at(5))->trigger();
    QCOMPARE(w.hoja().lblCam[2].top, 1215);
    const auto px = [&](int x, int y) { return enPixeles(lamina, x, y); };
    QTest::mousePress(lamina, Qt::LeftButton, {}, px(1030, 1240));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, px(1060, 1270));
    QVERIFY2(qAbs(w.hoja().lblCam[2].top - 1245) <= 15, qPrintable(QString::number(w.hoja().lblCam[2].top)));
    QCOMPARE(veces("Otro"), 1);
    QTest::mousePress(lamina, Qt::LeftButton, {}, px(1060, 1270));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, px(3060, 2270));
    QVERIFY2(qAbs(w.hoja().lblCam[2].left - 3030) <= 30, qPrintable(QString::number(w.hoja().lblCam[2].left)));
    QCOMPARE(veces("Otro"), 3);
    QCOMPARE(veces("Nuevo"), 0);
}

// A press takes the field whose text is under the pointer: beside a fixed text with no
// text there is only the sheet, and nothing is dragged.
void TstConfigDoctos::pulsacionJuntoATexto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    FilaModelo(kDocto, "00", 4, "U", "<", "", "S", 0, 3000, 1000, 1200, 240);
    QVERIFY(editaNuevo(w));
    QCOMPARE(w.hoja().lblCam[4].width, 0);
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const auto px = [&](int x, int y) { return enPixeles(lamina, x, y); };
    QTest::mousePress(lamina, Qt::LeftButton, {}, px(1030, 3030));
    QTest::mouseMove(lamina, px(2000, 3500));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, px(3030, 4030));
    QCOMPARE(w.hoja().lblCam[4].left, 1000);
    QCOMPARE(w.hoja().lblCam[4].top, 3000);
    // No field was taken.
    QCOMPARE(w.ElementoEnMenu, 0);
}

// The printer chosen for the test print becomes the program's printer: the later prints
// and the next test print's dialog start from it.
void TstConfigDoctos::impresoraElegida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigDoctosAdo w;
    QVERIFY(abreSobreBase(e, s, w));
    QVERIFY(editaNuevo(w));
    QTemporaryDir d;
    const QString pdf = d.filePath("prueba.pdf");
    QList<int> papeles;
    const DialogosConfigDoctos antes = PonDialogosConfigDoctos({ [&](QPrinter& p, QWidget*) {
        papeles << PapelImpresora(p);
        p.setPageSize(QPageSize(QPageSize::A5));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    } });
    w.cmdImprime->click();
    QVERIFY(w.editando());
    QCOMPARE(TextoPaginasPdf(pdf).size(), 2);
    QCOMPARE(LeeEleccionImpresora().papel, 11);
    QCOMPARE(PapelImpresora(ImpresoraPrograma()), 11);
    w.cmdImprime->click();
    PonDialogosConfigDoctos(antes);
    QCOMPARE(papeles, QList<int>({ 9, 11 }));
}

// The openers: the reserved panel's (any document) and the print windows' (one code).
void TstConfigDoctos::abridores()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloFraHonor("FraHonor", "00", 16838));
    InstalaConfigDoctos();
    QVERIFY(ExisteAbridorVentana("frmConfigDoctosAdo"));
    QStringList vistos;
    const auto mira = [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmConfigDoctosAdo*>(v); w && w->isVisible()) {
                vistos << (w->cmbListados[0]->isEnabled() ? QString("*") : w->cmbListados[0]->currentText());
                w->cmdSalir->click();
                return true;
            }
        return false;
    };
    QTimer t;
    connect(&t, &QTimer::timeout, &t, [&] {
        if (mira())
            t.stop();
    });
    t.start(10);
    QVERIFY(AbreVentanaModal("frmConfigDoctosAdo"));
    t.start(10);
    AbreConfigDoctos("FRAHONOR");
    QCOMPARE(vistos, QStringList({ "*", "FRAHONOR" }));
}

// Which list is open at the start as each opener leaves the code, a code given in other letters,
// the keys of the save model and a save model too short for either button.
void TstConfigDoctos::aperturas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo(kDocto, "00", 2);
    {
        frmConfigDoctosAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.cmbListados[0]->view()->isVisible());
        QVERIFY(w.cmbListados[0]->isEnabled());
        // Each choice made in the open list, as the user does.
        for (QComboBox* c : { w.cmbListados[0], w.cmbListados[1] }) {
            if (!c->view()->isVisible())
                c->showPopup();
            c->view()->setCurrentIndex(c->model()->index(0, 0));
            QTest::keyClick(c->view(), Qt::Key_Return);
        }
        QCOMPARE(w.cmbListados[1]->currentText(), QString("00"));
        w.cmbListados[2]->hidePopup();
        w.cmbListados[2]->setFocus();
        QTest::keyClicks(w.cmbListados[2]->lineEdit(), "0");
        QVERIFY(!w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());
        QTest::keyClicks(w.cmbListados[2]->lineEdit(), "1");
        QVERIFY(!w.cmdMod->isEnabled() && w.cmdNew->isEnabled());
        // Two letters or digits at most, a third only over the whole text; no hyphen, Ñ or blank.
        QLineEdit* graba = w.cmbListados[2]->lineEdit();
        graba->clear();
        QTest::keyClicks(graba, "abc- Ñ");
        QCOMPARE(graba->text(), QString("AB"));
        graba->selectAll();
        QTest::keyClicks(graba, "c");
        QCOMPARE(graba->text(), QString("C"));
        for (const char* refusada : { "-", " ", "Ñ" }) {
            graba->selectAll();
            QTest::keyClicks(graba, QString::fromUtf8(refusada));
            QCOMPARE(graba->text(), QString("C"));
        }
        graba->end(false);
        QTest::keyClicks(graba, "d");
        QCOMPARE(graba->text(), QString("CD"));
        QVERIFY(w.cmdNew->isEnabled());
        // Delete on the read model clears it, and with it both buttons.
        w.cmbListados[1]->setFocus();
        w.cmbListados[1]->hidePopup();
        QTest::keyClick(w.cmbListados[1], Qt::Key_Delete);
        QCOMPARE(w.cmbListados[1]->currentIndex(), -1);
        QVERIFY(!w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());
        // Back on the documents: read again, the one chosen kept.
        modelo("DOCOTRO", "00");
        QTest::keyClick(w.cmbListados[1], Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(w.cmbListados[0]->hasFocus());
        QCOMPARE(w.cmbListados[0]->count(), 2);
        QCOMPARE(w.cmbListados[0]->currentText(), kDocto);
        QCOMPARE(w.lblNormas->text(), QString("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
        w.cmbListados[0]->hidePopup();
    }
    {
        frmConfigDoctosAdo w;
        w.QueListado = kDocto;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.cmbListados[1]->view()->isVisible());
        QVERIFY(!w.cmbListados[0]->isEnabled());
        w.cmbListados[1]->hidePopup();
    }
    QVERIFY(e.cajas().cajas().isEmpty());
    e.cajas().ok();
    frmConfigDoctosAdo w;
    w.QueListado = kDocto.toLower();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(e.cajas().textos(), QStringList({ "No existe Listado docprueba" }));
    QVERIFY(!w.cmbListados[0]->isEnabled());
    QCOMPARE(w.cmbListados[0]->currentIndex(), -1);
    QVERIFY(!w.cmdMod->isEnabled() && !w.cmdNew->isEnabled() && w.cmdSalir->isEnabled());
}

QTEST_MAIN(TstConfigDoctos)
#include "tst_configdoctos.moc"
