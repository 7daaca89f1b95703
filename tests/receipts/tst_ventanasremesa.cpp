#include "LectorNorma19.h"
#include "PruebaRemesas.h"
#include "core/FunUbicaciones.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/VentanasRecibos.h"
#include "receipts/frmSelecRbosBanco.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The two windows of a remittance, one after the other.
class TstVentanasRemesa : public QObject
{
    Q_OBJECT
private slots:
    void remesaCompleta_data() { FilasMotor(); }
    void remesaCompleta();
    void desdeMenu_data();
    void desdeMenu();
};

namespace
{

bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaRemesas(e, s) || !AltaFincaRemesa("001"))
        return false;
    for (const QString pro : { "005", "006", "007" })
        if (!AltaPagador("001", pro, "TITULAR " + pro) || AltaRecibo("001", pro, QString::number(pro.toInt())) == 0)
            return false;
    const Base v = Estado().ConexionVelmor;
    return Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'S0000001H' WHERE EM_KeyEmp = 'SYSTEM'");
}

} // namespace

void TstVentanasRemesa::remesaCompleta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QStringList mostradas;
    {
        frmSelecRbosBanco w;
        w.muestraHoja = [&](const QString& f) { mostradas << f; };
        QCOMPARE(w.windowTitle(), QString("Selecciona Recibos para el Banco"));
        QCOMPARE(w.txtTxNif[0]->text(), QString("ADMINISTRADOR SL"));
        w.txtCdFin->setText("001");
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 001"));
        QCOMPARE(w.txtDts[4]->text() + w.txtDts[5]->text() + w.txtDts[6]->text() + w.txtDts[7]->text(), CccValido());
        w.txtTipLiq->setText("O");
        QCOMPARE(w.lblTipLiq->text(), QString("Liquidacion Ordinaria"));
        QVERIFY(w.sigue());
        QCOMPARE(w.estado(), QString("M"));
        QCOMPARE(w.Flex1->rowCount(), 3);
        w.cambiaMarca(1);
        QCOMPARE(w.Flex1->item(1, SelMarca)->text(), QString());
        QCOMPARE(w.lblNormas->text(), QString("Seleccionados 2 por 12,00  EUROS"));
        // The company stored no bank: its boxes start empty, not on the setting's
        // placeholder, each under its caption.
        QCOMPARE(w.txtDts[1]->text() + w.txtDts[2]->text(), QString());
        QStringList rotulos;
        for (QLabel* l : w.findChildren<QLabel*>())
            for (int i : { 1, 2, 4, 5, 6, 7 })
                if (l->buddy() == w.txtDts[i])
                    rotulos << QString::number(i) + " " + l->text();
        rotulos.sort();
        QCOMPARE(rotulos, (QStringList { "1 Entidad", "2 Oficina", "4 Entidad", "5 Oficina", "6 DC", "7 Nº de la Cuenta" }));
        // The presenter's bank as the user types it goes on to the remittance window.
        w.txtDts[0]->clear();
        QTest::keyClicks(w.txtDts[0], "001");
        QTest::keyClicks(w.txtDts[1], "2100");
        QTest::keyClicks(w.txtDts[2], "0001");
        QCOMPARE(w.txtDts[1]->text() + w.txtDts[2]->text(), QString("21000001"));
        e.cajas().teclea(e.ruta("hojas/RECIBOS.XLSX")).no();
        QCOMPARE(w.graba(), 2);
        QCOMPARE(w.estado(), QString("P"));
        QCOMPARE(mostradas, QStringList { e.ruta("hojas/RECIBOS.XLSX") });
        QVERIFY(QFile::exists(e.ruta("hojas/RECIBOS.XLSX")));
        QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "TipLiq", "CdFin", "CdPro" }),
            (QStringList { "O|001|005", "O|001|007" }));
    }
    e.cajas().limpia();
    frmConfecDkBanco w;
    QCOMPARE(w.windowTitle(), QString("Confección Disco de Recibos para el Banco"));
    QCOMPARE(w.txtCdAs->text(), QString("RM"));
    QCOMPARE(w.lblTxCdAs->text(), QString("REMESAS"));
    QCOMPARE(w.txtPresen->text(), QString("ADMINISTRADOR SL"));
    QCOMPARE(w.txtDts[0]->text() + "|" + w.txtDts[1]->text() + "|" + w.txtDts[2]->text(), QString("001|2100|0001"));
    // The folder the file goes to, as it is named on this computer.
    QCOMPARE(w.lblNameRemesa->text(), "Archivo: '" + RutaLocal(CarpetaRemesas()) + "'");
    QVERIFY(!w.lblNameRemesa->text().contains('\\'));
    w.txtFeDoc->setText("31/03/2024");
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QVERIFY(w.nuevo());
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 3);
    QCOMPARE(w.Flex1->item(0, ColTipo)->text(), QString("F"));
    w.cambiaMarca(0); // a heading row is never marked
    QCOMPARE(w.lblNormas->text(), QString("Hay 1 Fincas con 2 Propietarios. Total Rbos 12,00  EUROS"));
    w.sstDatos->setCurrentIndex(1);
    QCOMPARE(w.txtDts[4]->text(), QString("Rb240331.CSB"));
    w.txtDts[3]->setText("05/04/2024");
    w.txtDts[4]->setText(" RB.CSB ");
    w.chkDiskBanco->setChecked(false);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    for (int i = 0; i < 6; ++i) // the summary
        e.cajas().ok();
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(w.txtDts[4]->text(), QString("RB.CSB"));
    QFile fichero(RutaLocal(CarpetaRemesas() + "RB.CSB"));
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    const LectorNorma19 l(fichero.readAll());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.registros.size(), 6);
    QCOMPARE(l.campo(4, 89, 98), QByteArray("0000001200"));
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 3);
    QVERIFY(w.isHidden());
}

void TstVentanasRemesa::desdeMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("titulo");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(qPrintable(motor + "selection")) << int(m) << "mnuSelecRbosBanco" << "SelecRbosBanco"
                                                       << "Selecciona Recibos para el Banco";
        QTest::newRow(qPrintable(motor + "remittance")) << int(m) << "mnuConfecDkBanco" << "ConfecDkBanco"
                                                        << "Confección Disco de Recibos para el Banco";
    }
}

// Each menu item asks for its permission; granted, its window opens.
void TstVentanasRemesa::desdeMenu()
{
    VELMOR_MOTOR();
    QFETCH(QString, menu);
    QFETCH(QString, programa);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion(menu);
    QVERIFY(a && a->isEnabled());
    QStringList vistas;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(v); d && d->isVisible() && d->isModal()) {
                vistas << d->windowTitle();
                d->close();
            }
    });
    reloj.start(10);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', ?, '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva, programa }));
    a->trigger();
    reloj.stop();
    QCOMPARE(vistas, QStringList { titulo });
}

QTEST_MAIN(TstVentanasRemesa)
#include "tst_ventanasremesa.moc"
