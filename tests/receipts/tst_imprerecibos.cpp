#include "PruebaRecibosPapel.h"
#include "accounting/AjustesKum.h"
#include "receipts/frmImpreRbosPapel.h"

#include <QComboBox>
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
};

// Seven marked receipts at three per sheet: three sheets on paper with the amount
// in figures and in words and the dates in words.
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
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibos.pdf");
    imprimeEnPdf(pdf);
    int hojas = 0;
    const AbridorVistaDocto antes = PonAbridorVistaDocto(alPdf(hojas));
    DatosImpresionRecibos d;
    d.modelo = "00";
    d.nif = "B12345678";
    d.nombre = "ADMINISTRADOR SL";
    d.poblacion = "VALENCIA";
    d.txFin = "COMUNIDAD 012";
    QVERIFY(ListaRecibosPapel(f, d));
    PonAbridorVistaDocto(antes);
    QCOMPARE(hojas, 3);
    QCOMPARE(VistaRecibosPapel().NdHojas(), 3);
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    QVERIFY2(paginas.at(0).contains("*******1.234,56*"), qPrintable(paginas.at(0)));
    QVERIFY(paginas.at(0).contains("MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA Y SEIS====="));
    QVERIFY2(paginas.at(0).contains("05/03/2009") && paginas.at(0).contains("10/03/2009"), qPrintable(paginas.at(0)));
    // The dates in words; a receipt without due date has none, not 30/12/1899.
    const TablaVistaPrevia& t = VistaRecibosPapel().RsVistaPrevia;
    const QStringList fechas = Filas(t.base, t.tabla, { "VM_Recno", "TxFechaEmi", "FechaVto", "TxFechaVto" });
    QCOMPARE(fechas.mid(0, 2),
        (QStringList { "1|05 de Marzo de 2.009|10/03/2009|10 de Marzo de 2.009", "2|05 de Marzo de 2.009|<null>|<null>" }));
    QVERIFY(!paginas.join("").contains("1899"));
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
    // A company tax id missing from DatNif proposes no name and no town of its own.
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'X9999999X', EM_CdPais = 'ES' WHERE EM_KeyEmp = ?",
        { Estado().KeyEmpActiva }));
    e.cajas().aceptaAvisos();
    frmImpreRbosPapel w;
    w.show();
    QCOMPARE(w.txtDtsNif[0]->text(), QString("X9999999X"));
    QCOMPARE(w.txtDtsNif[1]->text(), QString("Nombre del Librador"));
    QCOMPARE(w.txtDtsNif[2]->text(), QString("Poblacion del Librador"));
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
    const AbridorVistaDocto antes = PonAbridorVistaDocto(
        [&](const EntradaVistaDocto& entrada, const QString&, const QString&) { hojas = entrada.NdHojas(); });
    QVERIFY(w.calculaLista());
    PonAbridorVistaDocto(antes);
    QCOMPARE(hojas, 1);
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    w.close();
    QVERIFY(!VistaRecibosPapel().RsVistaPrevia.valida());
}

QTEST_MAIN(TstImpreRecibos)
#include "tst_imprerecibos.moc"
