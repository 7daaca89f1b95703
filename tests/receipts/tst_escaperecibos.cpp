/*
 * Opens the receipt windows through the actions of the main menu and checks two behaviours on two
 * database engines. The first test brings a window to a given state and hands it to
 * EscapeEnVentanaDelMenu, with a function that prepares it, one that reads its state and the
 * classes of control to try. The second deletes the working company's row before opening a window,
 * and expects one critical box and no window left open. Both start from the receipts stored by
 * datos and install the receipt windows before making the main window.
 */
#include "EntornoPrueba.h"
#include "PruebaRecibosPapel.h"
#include "VentanaDelMenu.h"
#include "receipts/VentanasRecibos.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmImpreRbosPapel.h"
#include "receipts/frmRboDvBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "shell/AAA_PrincipalAdo.h"
#include "core/Sql.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// Escape on every kind of control of the receipt windows opened from the menu: the
// window stays open, in its state, with its lines.
class TstEscapeRecibos : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every data row, so state left by one row does not reach the next.
    void init() { ReiniciaEstadoPrueba(); }
    void enCadaControl_data();
    void enCadaControl();
    void empresaDesaparecida_data();
    void empresaDesaparecida();
};

namespace
{

// Property 012: owners 001 and 003 pay on paper, 009 by bank.
void datos(EntornoPrueba& e, SesionPrueba& s)
{
    puesto(e, s);
    // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on from there.
    QVERIFY(AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "009", "90", "O", "LQ000009", QDate(2024, 3, 5)) > 0);
    Constantes().LongTxCo = 20;
    Constantes().LongCdDo = 8;
    e.cajas().aceptaAvisos();
}

// The property typed and the search clicked, as the user does.
void buscaFinca(QLineEdit* cdFin, QPushButton* sigue)
{
    cdFin->setFocus();
    QTest::keyClicks(cdFin, "012");
    QTest::mouseClick(sigue, Qt::LeftButton);
}

} // namespace

void TstEscapeRecibos::enCadaControl_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("clases");
    const QStringList criterios { "QPushButton", "QCheckBox", "QRadioButton", "QLineEdit" };
    // P is the state on opening, M the one with the lines found, and G the printing step. Seven
    // rows for each engine make 14.
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s paper criteria", nm) << int(m) << "papel" << "P" << criterios;
        QTest::addRow("%s paper lines", nm) << int(m) << "papel" << "M" << QStringList { "QTableWidget", "QLineEdit" };
        QTest::addRow("%s paper print", nm) << int(m) << "papel" << "G" << QStringList { "QComboBox", "QLineEdit" };
        QTest::addRow("%s selection criteria", nm) << int(m) << "seleccion" << "P" << QStringList { "QCheckBox", "QLineEdit" };
        QTest::addRow("%s selection lines", nm) << int(m) << "seleccion" << "M" << QStringList { "QTableWidget", "QLineEdit" };
        QTest::addRow("%s remittance", nm) << int(m) << "remesa" << "P" << QStringList { "QPushButton", "QLineEdit" };
        QTest::addRow("%s returns", nm) << int(m) << "devueltos" << "P" << QStringList { "QPushButton", "QLineEdit" };
    }
}

void TstEscapeRecibos::enCadaControl()
{
    VELMOR_MOTOR();
    QFETCH(QString, ventana);
    QFETCH(QString, estado);
    QFETCH(QStringList, clases);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    datos(e, s);
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    if (ventana == "papel") {
        EscapeEnVentanaDelMenu<frmImpreRbosPapel>(
            principal.accion("mnuImpreRbosPapel"), estado,
            [&](frmImpreRbosPapel& w) {
                // The window opens in P, so there is nothing to prepare.
                if (estado == "P")
                    return;
                // G is reached through M: the search must bring the lines before cmdCasiLista is
                // clicked.
                buscaFinca(w.txtCdFin, w.cmdSigue);
                // Two of the three stored receipts: owner 009 pays by bank and is left out. A
                // failure here leaves only the lambda.
                QCOMPARE(w.Flex1->rowCount(), 2);
                if (estado == "G")
                    QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
            },
            [](const frmImpreRbosPapel& w) { return w.EstadoPantalla(); }, clases, estado == "M" ? 1 : -1);
    } else if (ventana == "seleccion") {
        // The reader joins the state and the row count, so "M" with one row reads "M1" and a lost
        // line shows up just as a lost state does.
        EscapeEnVentanaDelMenu<frmSelecRbosBanco>(
            principal.accion("mnuSelecRbosBanco"), estado,
            [&](frmSelecRbosBanco& w) {
                if (estado == "M")
                    buscaFinca(w.txtCdFin, w.cmdSigue);
            },
            [](const frmSelecRbosBanco& w) { return w.estado() + QString::number(w.Flex1->rowCount()); }, clases,
            estado == "M" ? 1 : -1);
    } else if (ventana == "remesa") {
        // The preparing function is empty because the remittance and returns windows are tried
        // only as they open.
        EscapeEnVentanaDelMenu<frmConfecDkBanco>(
            principal.accion("mnuConfecDkBanco"), estado, [](frmConfecDkBanco&) {},
            [](const frmConfecDkBanco& w) { return w.estado(); }, clases);
    } else {
        EscapeEnVentanaDelMenu<frmRboDvBanco>(
            principal.accion("mnuRboDvBanco"), estado, [](frmRboDvBanco&) {},
            [](const frmRboDvBanco& w) { return w.EstadoPantalla(); }, clases);
    }
}

void TstEscapeRecibos::empresaDesaparecida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("ventana");
    // True where the message stands between blank lines; the paper window shows it bare.
    QTest::addColumn<bool>("enmarcado");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s paper", nm) << int(m) << "mnuImpreRbosPapel" << "frmImpreRbosPapel" << false;
        QTest::addRow("%s selection", nm) << int(m) << "mnuSelecRbosBanco" << "frmSelecRbosBanco" << true;
        QTest::addRow("%s remittance", nm) << int(m) << "mnuConfecDkBanco" << "frmConfecDkBanco" << true;
    }
}

// A working company no longer in the company table: its box as the window opens from
// the menu, and the window closes before the user can type.
void TstEscapeRecibos::empresaDesaparecida()
{
    VELMOR_MOTOR();
    QFETCH(QString, menu);
    QFETCH(QString, ventana);
    QFETCH(bool, enmarcado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    datos(e, s);
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    const Base& v = Estado().ConexionVelmor;
    // Only the row goes; Estado() keeps the key of the active company, which is what the window
    // then fails to find.
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = ?", { Estado().KeyEmpActiva }));
    // Forgets boxes shown during the preparation, so that the count of one below is for the
    // opening alone.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // Should the window stay, it is closed and named after a while.
    QStringList abiertas;
    QTimer vigia;
    vigia.setSingleShot(true);
    // An open dialog could hold trigger() until it closes, and the test would hang. The timer
    // fires in the dialog's own event loop after 5000 ms and closes it. It is declared after
    // abiertas, which it captures by reference, so it is destroyed first.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible() && d->objectName() == ventana) {
                abiertas << ventana;
                // The qualified call goes straight to QDialog::done, past any override in the
                // window that could refuse to close.
                d->QDialog::done(QDialog::Rejected);
            }
    });
    vigia.start(5000);
    principal.accion(menu)->trigger();
    // Empty when the window closed by itself; otherwise the comparison prints the name of the one
    // that stayed.
    QCOMPARE(abiertas, QStringList());
    // The trailing blank belongs to the message and is compared in both title and text.
    const QString t = "Empresa " + Estado().KeyEmpActiva + " ha desaparecido ";
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, t);
    QCOMPARE(c.texto, enmarcado ? SaltosDeLinea(6) + t + SaltosDeLinea(5) : t);
    // The mask keeps the icon bits and drops the buttons: vbCritical is 16, so a style of 17 also
    // gives 16.
    QCOMPARE(c.estilo & 0xF0, int(vbCritical));
}

QTEST_MAIN(TstEscapeRecibos)
#include "tst_escaperecibos.moc"
