#include "CuentaReloj.h"
#include "MuestraActiva.h"
#include "PruebaRecibosPapel.h"
#include "TextosPintados.h"
#include "accounting/AjustesKum.h"
#include "receipts/frmImpreRbosPapel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// The receipts printed through the preview, and the window from the criteria to
// the preview.
class TstImpreRecibos : public QObject
{
    Q_OBJECT
private slots:
    void sieteEnTresHojas_data() { FilasMotor(); }
    void sieteEnTresHojas();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void libradorPorDefecto_data();
    void libradorPorDefecto();
    void camposEnSuCaja_data() { FilasMotor(); }
    void camposEnSuCaja();
    void modeloDeOtraVersion_data();
    void modeloDeOtraVersion();
};

namespace
{

// A value every receipt of the preview shows.
QString valorDocto(const QString& nombre)
{
    for (const ValorVarMem& v : VistaRecibosPapel().ArrValoresVarMem)
        if (v.nombre == nombre)
            return v.valor;
    return QStringLiteral("<ninguno>");
}

// The receipts printed through the preview into the PDF, model "00", drawer B12345678 of
// VALENCIA; answers the sheets printed.
int imprimeRecibos(EntornoPrueba& e, const QList<FilaRecibo>& f, const QString& nombre, const QString& txFin,
    const QString& pdf)
{
    imprimeEnPdf(pdf);
    int hojas = 0;
    const AbridorVistaDocto antes = PonAbridorVistaDocto(alPdf(hojas));
    DatosImpresionRecibos d;
    d.modelo = "00";
    d.nif = "B12345678";
    d.nombre = nombre;
    d.poblacion = "VALENCIA";
    d.txFin = txFin;
    const bool ok = ListaRecibosPapel(f, d);
    PonAbridorVistaDocto(antes);
    if (!ok)
        qWarning("%s", qPrintable(e.cajas().textos().join(" | ")));
    return ok ? hojas : 0;
}

} // namespace

// Seven marked receipts at three per sheet: three sheets on paper with the amount
// in figures and in words and the dates in words. A receipt without due date has the
// zero date; an amount edited into no number prints as 0.
void TstImpreRecibos::sieteEnTresHojas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    for (int i = 1; i <= 7; ++i)
        AltaRecibo("012", QString("%1").arg(i, 3, 10, QChar('0')), i == 1 ? "1234,56" : QString::number(i),
            "O", QString("LQ%1").arg(i, 6, 10, QChar('0')), QDate(2009, 3, 5));
    documentosPorHoja(3);
    e.cajas().aceptaAvisos();
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(deLaFinca(), f));
    QCOMPARE(f.size(), 7);
    f[1][RpDiaVto] = "__/__/____";
    f[2][RpImporte] = "DIEZ";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibos.pdf");
    QCOMPARE(imprimeRecibos(e, f, "ADMINISTRADOR SL", "COMUNIDAD 012", pdf), 3);
    QCOMPARE(VistaRecibosPapel().NdHojas(), 3);
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    QVERIFY2(paginas.at(0).contains("*******1.234,56*"), qPrintable(paginas.at(0)));
    QVERIFY(paginas.at(0).contains("MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA Y SEIS====="));
    QVERIFY2(paginas.at(0).contains("05/03/2009") && paginas.at(0).contains("10/03/2009"), qPrintable(paginas.at(0)));
    // The dates in words.
    const TablaVistaPrevia& t = VistaRecibosPapel().RsVistaPrevia;
    const QStringList fechas = Filas(t.base, t.tabla, { "VM_Recno", "TxFechaEmi", "FechaVto", "TxFechaVto" });
    QCOMPARE(fechas.mid(0, 2),
        (QStringList { "1|05 de Marzo de 2.009|10/03/2009|10 de Marzo de 2.009",
            "2|05 de Marzo de 2.009|30/12/1899|30 de Diciembre de 1.899" }));
    QVERIFY2(paginas.at(0).contains("30/12/1899"), qPrintable(paginas.at(0)));
    const QStringList cero = Filas(t.base, t.tabla, { "Importe", "TxPts1" }, "VM_Recno = 3");
    QCOMPARE(cero.size(), 1);
    QVERIFY2(cero.first().startsWith("***********0,00*|CERO ="), qPrintable(cero.first()));
    QVERIFY(paginas.at(0).contains("***********0,00*"));
    QVERIFY(paginas.at(2).contains("***********7,00*") && !paginas.at(2).contains("***********6,00*"));
    // The second receipt of a sheet stands one third of the A4 sheet below the first.
    const QList<QList<Palabra>> palabras = PalabrasPdf(pdf);
    const QList<Palabra> primera = BuscaPalabra(palabras.at(0), "*******1.234,56*");
    const QList<Palabra> segunda = BuscaPalabra(palabras.at(0), "***********2,00*");
    QCOMPARE(primera.size(), 1);
    QCOMPARE(segunda.size(), 1);
    QVERIFY2(qAbs(segunda.first().yMin - primera.first().yMin - 16838 / 3 / 20.0) < 3,
        qPrintable(QString::number(segunda.first().yMin - primera.first().yMin)));
    // Widths and fill stored for the model.
    QCOMPARE(VlrIniNdLetrasEnLin(kListadoRecibo, "00", 1, "G", 0).value_or(0), 57);
    BorraVistaRecibosPapel();
}

// The window from the criteria to the preview, with the drawer's data stored.
void TstImpreRecibos::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5));
    // A company tax id missing from DatNif proposes the look-ups' answers.
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'X9999999X', EM_CdPais = 'ES' WHERE EM_KeyEmp = ?",
        { Estado().KeyEmpActiva }));
    e.cajas().aceptaAvisos();
    frmImpreRbosPapel w;
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.txtDtsNif[0]->text(), QString("X9999999X"));
    QCOMPARE(w.txtDtsNif[1]->text(), QString("DimeTxDeNif: Nif Inexistente"));
    QCOMPARE(w.txtDtsNif[2]->text(), QString("DimePobNif: Nif Inexistente"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(w.txtTipLiq->text(), QString("T"));
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Codigo de la Finca"));
    w.txtCdFin->setText("012");
    QVERIFY(w.sigue());
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 2);
    w.cambiaMarca(1);
    QVERIFY(w.lblNormas->text().startsWith("Seleccionados 1 por 10,00"));
    w.txtDtsNif[1]->setText("ADMINISTRADOR SL");
    QVERIFY(w.casiLista());
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    QCOMPARE(VlrIniNombreLibrador("G"), QString("ADMINISTRADOR SL"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.txtDtsLin[1]->text(), QString("057"));
    w.txtDtsLin[1]->setText("19");
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    w.txtDtsLin[1]->setText("200");
    QVERIFY(w.cmdCalculaListado->isEnabled());
    w.txtDtsLin[1]->setText("57");
    int hojas = 0;
    // The progress panel and the hourglass as the viewer opens.
    bool panelAlVer = true;
    int relojAlVer = -1;
    int relojAntesDeVer = -1;
    const AbridorVistaDocto antes
        = PonAbridorVistaDocto([&](const EntradaVistaDocto& entrada, const QString&, const QString&) {
              hojas = entrada.NdHojas();
              panelAlVer = w.findChild<QFrame*>("sspProceso")->isVisible();
              relojAlVer = CuentaReloj::niveles();
              relojAntesDeVer = CuentaReloj::maximo();
          });
    // The town still holds the look-up's answer: printed as it stands, with no question.
    const int cajas = int(e.cajas().cajas().size());
    TextosPintados normas(w.lblNormas);
    {
        const CuentaReloj reloj;
        QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    PonAbridorVistaDocto(antes);
    // Built under the hourglass; the panel hidden and the pointer normal for the viewer.
    QVERIFY(relojAntesDeVer >= 1);
    QVERIFY(!panelAlVer);
    QCOMPARE(relojAlVer, 0);
    QCOMPARE(e.cajas().cajas().size(), cajas);
    // While the receipts are written, the status line names each payer.
    const QString pagador = w.filas().at(0).value(RpNombre);
    QCOMPARE(pagador, QString("PROPIETARIO 001"));
    QCOMPARE(normas.vistos.value(normas.vistos.size() - 1), pagador);
    QCOMPARE(w.lblNormas->text(), pagador);
    QCOMPARE(valorDocto("PobEmp"), QString("DimePobNif: Nif Inexistente"));
    QCOMPARE(hojas, 1);
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    w.close();
    QVERIFY(!VistaRecibosPapel().RsVistaPrevia.valida());
}

void TstImpreRecibos::libradorPorDefecto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("librador");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "indicados") << int(m) << QStringList { "B12345678", "ADMINISTRADOR SL", "VALENCIA" };
        QTest::newRow(motor + "poblacion")
            << int(m) << QStringList { "B12345678", "ADMINISTRADOR SL", "Poblacion del Librador" };
        QTest::newRow(motor + "nif y nombre") << int(m) << QStringList { "Nif Librador", "Nombre del Librador", "VALENCIA" };
    }
}

// The drawer's data print as they stand, default texts included, with no question.
void TstImpreRecibos::libradorPorDefecto()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, librador);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    e.cajas().aceptaAvisos();
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(deLaFinca(), f));
    e.cajas().limpia();
    DatosImpresionRecibos d;
    d.modelo = "00";
    d.nif = librador[0];
    d.nombre = librador[1];
    d.poblacion = librador[2];
    int abiertas = 0;
    const AbridorVistaDocto antes
        = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) { ++abiertas; });
    QVERIFY(ListaRecibosPapel(f, d));
    PonAbridorVistaDocto(antes);
    QCOMPARE(abiertas, 1);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(valorDocto("NifLibrador") + "|" + valorDocto("TxEmp") + "|"
            + valorDocto("PobEmp"),
        librador.join('|'));
    BorraVistaRecibosPapel();
}

// A receipt with texts as long as their fields allow, printed: every word lies inside
// the box of a printed field of the base model, and no word touches another.
void TstImpreRecibos::camposEnSuCaja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    AltaRecibo("012", "001", "1234,56", "O", "LQ000001", QDate(2009, 3, 5));
    e.cajas().aceptaAvisos();
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(deLaFinca(), f));
    f[0][RpTxCo] = "CUOTA EXTRAORDINARIA";
    f[0][RpTitCta] = "PROPIETARIO PISO PRIMERO PTA 2";
    f[0][RpLocal] = "PISO 1º PUERTA 2";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    QCOMPARE(imprimeRecibos(e, f, "ADMINISTRACIONES MEDITERRANEO SL", "COMUNIDAD DE PROPIETARIOS CALLE MAYOR 12", pdf), 1);
    BorraVistaRecibosPapel();

    struct CajaCampo {
        int cola;
        double x0, y0, x1, y1; // points
    };
    QList<CajaCampo> cajas;
    for (const FilaDefLista& c : LeeModelo(kListadoRecibo, "00"))
        if (c.Cola >= 1 && c.SeImprime.toString() == "S")
            cajas.append({ c.Cola, c.Left.toInt() / 20.0, c.Top.toInt() / 20.0,
                (c.Left.toInt() + c.Width.toInt()) / 20.0, (c.Top.toInt() + c.Height.toInt()) / 20.0 });
    QVERIFY(cajas.size() > 10);
    const QList<QList<Palabra>> paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 1);
    const QList<Palabra>& p = paginas[0];
    QVERIFY(!BuscaPalabra(p, "MEDITERRANEO").isEmpty());
    QVERIFY(!BuscaPalabra(p, "B12345678").isEmpty());
    QVERIFY(!BuscaPalabra(p, "4302012001").isEmpty());
    const double tol = 0.5;
    for (const Palabra& w : p) {
        const auto dentro = [&](const CajaCampo& c) {
            return w.xMin >= c.x0 - tol && w.xMax <= c.x1 + tol && w.yMin >= c.y0 - tol && w.yMax <= c.y1 + tol;
        };
        QVERIFY2(std::any_of(cajas.cbegin(), cajas.cend(), dentro),
            qPrintable(QString("«%1» en %2,%3-%4,%5 fuera de toda caja").arg(w.texto).arg(w.xMin).arg(w.yMin).arg(w.xMax).arg(w.yMax)));
    }
    for (int i = 0; i < p.size(); ++i)
        for (int j = i + 1; j < p.size(); ++j) {
            const Palabra& a = p[i];
            const Palabra& b = p[j];
            const bool pisa = a.xMin < b.xMax - tol && b.xMin < a.xMax - tol && a.yMin < b.yMax - tol && b.yMin < a.yMax - tol;
            QVERIFY2(!pisa, qPrintable("«" + a.texto + "» sobre «" + b.texto + "»"));
        }
}

void TstImpreRecibos::modeloDeOtraVersion_data()
{
    // The drawer's boxes (tax id, company's name) as an earlier release left them.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QList<int>>("nif");
    QTest::addColumn<QList<int>>("empresa");
    QTest::addColumn<bool>("nifDebajo");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "one box for both") << int(m) << QList<int> { 3240, 8445, 1770 }
                                                  << QList<int> { 3240, 8445, 1770 } << true;
        QTest::newRow(motor + "widened") << int(m) << QList<int> { 3495, 7215, 3540 } << QList<int> { 3240, 7215, 3540 }
                                         << true;
        // The user had already moved the name a line down: both stay where he has them.
        QTest::newRow(motor + "name moved by the user") << int(m) << QList<int> { 3240, 8445, 1770 }
                                                        << QList<int> { 3495, 8445, 1770 } << false;
    }
}

// Receipts of an installation whose layout base an earlier release wrote: after the
// opening, the company's name prints in its box and the tax id one line below, in the
// same column, apart; where the user had moved the name below, the tax id keeps its
// place above it.
void TstImpreRecibos::modeloDeOtraVersion()
{
    VELMOR_MOTOR();
    QFETCH(QList<int>, nif);
    QFETCH(QList<int>, empresa);
    QFETCH(bool, nifDebajo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    const Base& l = Estado().BaseListaTbq;
    // No mark of the mend: the base of an earlier release.
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("VersionLista") + " WHERE QueListado = 'RBONEGKUM'"));
    for (const auto& [cola, caja] : { std::pair { 25, nif }, { 29, empresa } })
        QVERIFY(Ejecuta(l,
            "UPDATE " + l.tabla("DefineLista2")
                + " SET Top = ?, \"Left\" = ?, Width = ? WHERE QueListado = 'RBONEGKUM' AND Cola = ?",
            { caja[0], caja[1], caja[2], cola }));
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq("D", false));
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    e.cajas().aceptaAvisos();
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(deLaFinca(), f));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    QCOMPARE(imprimeRecibos(e, f, "ADMINISTRADOR SL", "COMUNIDAD 012", pdf), 1);
    BorraVistaRecibosPapel();

    const QList<QList<Palabra>> paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 1);
    const QList<Palabra> n = BuscaPalabra(paginas[0], "B12345678");
    const QList<Palabra> a = BuscaPalabra(paginas[0], "ADMINISTRADOR");
    QCOMPARE(n.size(), 1);
    QCOMPARE(a.size(), 1);
    // Both in the column of the drawer's box (8445 to 10215 twips), the tax id below.
    for (const Palabra& w : { n[0], a[0] })
        QVERIFY2(w.xMin >= 8445 / 20.0 - 0.5 && w.xMax <= 10215 / 20.0 + 0.5,
            qPrintable(QString("«%1» en %2-%3").arg(w.texto).arg(w.xMin).arg(w.xMax)));
    const Palabra& arriba = nifDebajo ? a[0] : n[0];
    const Palabra& abajo = nifDebajo ? n[0] : a[0];
    QVERIFY2(arriba.yMax <= abajo.yMin, qPrintable(QString("%1 / %2").arg(arriba.yMax).arg(abajo.yMin)));
    QVERIFY(arriba.yMin >= 3240 / 20.0 - 0.5 && abajo.yMax <= (3495 + 270) / 20.0 + 0.5);
}

QTEST_MAIN(TstImpreRecibos)
#include "tst_imprerecibos.moc"
