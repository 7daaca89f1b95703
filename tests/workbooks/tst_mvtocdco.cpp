/*
 * Builds a small set of movements in a test database, drives the report window through its
 * keyboard and mouse controls, and then reads the written workbook back cell by cell. Qt Test runs
 * the case once per row supplied by the data slot, with shared state reset before each row. The
 * movements, the expected cells and the totals are tied together: changing one inserted amount
 * shifts the subtotal and the grand total checked further down.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "LeeLibro.h"
#include "MuestraActiva.h"
#include "PruebaKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "workbooks/frmImpreMvtoClvCob.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kRuta = "D:\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA012\\FRMIMPREMVTOCDCO.XLS";

// The window is given a name ending in .XLS, but the workbook is looked for under .XLSX, hence the
// added X.
QString fichero() { return RutaLocal(kRuta + "X"); }

// Adds the movement, then sets its concept code and text in a second step, finding the row by the
// Recno just returned. A failed QVERIFY here leaves only this helper; the calling test carries on
// with the failure recorded.
void movto(const QVariant& cdCo, const QString& fecha, const QVariant& pts, const QString& doh, const QString& txCo,
    const QString& cuenta = "4202012")
{
    const Base& d = Estado().ConexionDalVex;
    const qint32 recno = AnadeMovto(d, cuenta, QDate::fromString(fecha, "dd/MM/yyyy"), pts, doh, "001", {}, "D" + fecha.left(2));
    QVERIFY(recno > 0);
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET TxCo = ?, CdCo = ? WHERE Recno = ?", { txCo, cdCo, recno }));
}

} // namespace

class TstMvtoCdCo : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    // Drops the callback, which holds a reference to a local list of the finished test.
    void cleanup() { PonMuestraHojaExcel({}); }
    void porConcepto_data() { FilasMotor(); }
    void porConcepto();
};

// Concepts of three and two movements: their rows, subtotals with two empty rows after
// each, the total, a credit written negative, an amount Null left empty; the headings'
// format on B2:L2 only; the window opens the scratch base itself and closes after the
// workbook.
void TstMvtoCdCo::porConcepto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // As right after the start: no window has opened the scratch base yet.
    QVERIFY(PreparaKum(e, s, false));
    Constantes().MascaraImporte = "#,##0.00 ;#,##0.00-";
    const Base& d = Estado().ConexionDalVex;
    QVERIFY(CreaMovtos(d));
    QVERIFY(AltaFinca("012"));
    QVERIFY(AltaCuentaFinca("012", "COMUNIDAD DOCE"));
    QVERIFY(AltaConcepto("012", "01", 1, "Limpieza"));
    // Concept 01 has two names: "Limpieza" must show on its first movement row and this one on its
    // subtotal. Concept 02 is given neither, so the fallback texts are expected for it.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Concep") + " (CdCo, TxCo) VALUES (?, ?)", { "01", "LIMPIEZA GENERAL" }));
    movto("01", "10/01/2009", 300, "D", "ENERO");
    movto("01", "10/02/2009", 100, "H", "ABONO");
    movto("01", "10/03/2009", 200, "D", "MARZO");
    movto("02", "05/01/2009", 40, "D", "LUZ");
    movto("02", "06/01/2009", QVariant(), "D", "SIN IMPORTE");
    // Belongs to another account and must be left out; otherwise the question would count 6 lines
    // and the total would include 999.
    movto("01", "10/04/2009", 999, "D", "OTRA CUENTA", "4202013");
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });

    frmImpreMvtoCdCo w;
    Activa(w);
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.windowTitle(), QString("Movimientos por Código de Concepto"));
    QCOMPARE(w.cmdSigue->toolTip(), QString("Continua el Programa con los Datos Solicitados"));
    QVERIFY(!w.txtClvCob->isVisible());
    QTest::keyClicks(w.txtCdFin, "012");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.chkEstado[0]->hasFocus());
    w.chkSentido[1]->setChecked(true);
    // The replies are queued before the click, because the click handler asks its questions before
    // returning.
    e.cajas().si().teclea(kRuta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Confecciona Hoja Excel con 5 Lineas?" });
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    QVERIFY(!w.isVisible());
    QCOMPARE(mostrados, QStringList { fichero() });

    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Hojas(l), HojasLibroNuevo("frmImpreMvtoCdCo"));
    QCOMPARE(Valor(l, "B1").toString(),
        QString("Movimientos Finca: 012 = COMUNIDAD DOCE, por Conceptos  Movimientos Pendientes y con Sentidos Debe y "
                "Haber.  Fecha Inicial: Desde el Inicio  Fecha Final: Hasta el Final"));
    const QStringList cabeceras { "CC", "Fecha", "Concepto", "Detalle del Concepto", "NºDocto.", "Importe" };
    // Headings sit in every second column: i = 0 gives B, i = 5 gives 'B' + 10 = L.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Valor(l, QString(QChar('B' + 2 * i)) + "2").toString(), cabeceras.at(i));
    // Concept 01 fills rows 3 to 5, with 300 - 100 + 200 = 400 in row 6. After two empty rows,
    // concept 02 fills rows 9 and 10, with 40 in row 11, and row 14 holds 400 + 40 = 440.
    const QMap<QString, QJsonValue> esperadas { { "B3", "01" }, { "D3", "10/01/2009" }, { "F3", "Limpieza" },
        { "H3", "ENERO" }, { "L3", 300 }, { "H4", "ABONO" }, { "L4", -100 }, { "L5", 200 },
        { "F6", "Total Gasto " }, { "H6", "LIMPIEZA GENERAL" }, { "L6", 400 }, { "B9", "02" },
        { "F9", "Movto con CódConcepto 012/02 INEXISTENTE" }, { "L9", 40 }, { "H10", "SIN IMPORTE" },
        { "H11", "Código Concepto 02" }, { "L11", 40 }, { "F14", "Total Gastos Finca " },
        { "H14", "COMUNIDAD DOCE" }, { "L14", 440 } };
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        QVERIFY2(Valor(l, it.key()) == it.value(), qPrintable(it.key() + ": " + Valor(l, it.key()).toVariant().toString()));
    // L10 is the Null amount, which must stay empty rather than become 0.
    for (const char* vacia : { "L7", "L8", "L10", "L12", "L13", "L15" })
        QVERIFY2(Valor(l, vacia).isUndefined(), vacia);
    // Only the subtotal and total rows carry the total format, on F to L.
    for (const char* c : { "F6", "L11", "L14" }) {
        QVERIFY(Celda(l, c)["negrita"].toBool());
        QCOMPARE(Celda(l, c)["fondo"].toString(), QString("FFC0C0C0"));
    }
    QVERIFY(Celda(l, "B6")["fondo"].isNull());
    QVERIFY(Celda(l, "L5")["fondo"].isNull());
    QCOMPARE(Celda(l, "B2")["fondo"].toString(), QString("FFFFFF00"));
    QCOMPARE(Celda(l, "B2")["letra"].toString(), QString("FF008080"));
    // Cells without a value, listed with their fill: the gaps between headings must be coloured
    // too, while A2 and M2, just outside the range, must not appear.
    const QJsonObject blancas = l["blancas"].toObject();
    for (const char* c : { "C2", "K2" })
        QVERIFY2(blancas[c].toString() == "FFFFFF00", c);
    QVERIFY(!blancas.contains("A2") && !blancas.contains("M2"));
    QVERIFY2(!l["filas"].toObject().contains("2"), qPrintable(QJsonDocument(l["filas"].toObject()).toJson()));
}

// The moc include below is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstMvtoCdCo)
#include "tst_mvtocdco.moc"
