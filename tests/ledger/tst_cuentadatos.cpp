#include "PrincipalConta.h"
#include "PruebaCuenta.h"
#include "BuscaDelPrograma.h"
#include "LugarGuardado.h"
#include "MuestraActiva.h"
#include "TextosRecortados.h"
#include "VentanaDelMenu.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/VentanasContabilidad.h"
#include "ledger/frmCuentaAdo.h"
#include "masters/frmDatNifAdo.h"
#include "properties/VentanasPropiedades.h"
#include "shell/Enlaces.h"
#include "shell/Twips.h"
#include "properties/frmFinca.h"
#include "ledger/frmSecionAdo.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

class TstCuentaDatos : public QObject
{
    Q_OBJECT
private slots:
    void bancoYAmortizacion_data() { FilasMotor(); }
    void bancoYAmortizacion();
    void nifDeOtroPais_data() { FilasMotor(); }
    void nifDeOtroPais();
    void desdeLaFinca_data() { FilasMotor(); }
    void desdeLaFinca();
    void bancoDesdeLaFinca_data() { FilasMotor(); }
    void bancoDesdeLaFinca();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void tecladoDesdeMenu_data() { FilasMotor(); }
    void tecladoDesdeMenu();
    void buscaDesdeMenu_data() { FilasMotor(); }
    void buscaDesdeMenu();
    void nombreVaciadoAlTeclearCodigo();
    void contrapartidaYAmortizacion_data() { FilasMotor(); }
    void contrapartidaYAmortizacion();
    void recorridoDelTeclado_data() { FilasMotor(); }
    void recorridoDelTeclado();
    void lugarDesdeElMenu_data();
    void lugarDesdeElMenu();
};

// The account window's searches from the menu, in the program's search dialog: a short
// code asks whether to list ledger titles, Yes lists the ledgers under it; a full title
// lists its accounts, and the one chosen is shown for Modify; the contra account's
// search names the account chosen.
void TstCuentaDatos::buscaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE SIETE", "BANCO UNO", CccValido(), "B12345674"));
    QVERIFY(AltaCuentaFinca("430000000008", "CLIENTE OCHO", "BANCO UNO", CccValido(), "B12345674"));
    const BuscaDelPrograma busca;
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmCuentaAdo>(principal->accion("mnuCuenta"), [&](frmCuentaAdo& w) {
        QLineEdit* cd = w.txtCodRgtro(1);
        QAction f4;
        connect(&f4, &QAction::triggered, &w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
        const auto vuelve = [&] {
            if (!w.isActiveWindow())
                QVERIFY(MuestraActiva(w));
        };
        QTest::keyClicks(cd, "43");
        e.cajas().si();
        QStringList vistas;
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            vistas = ColumnaDeBusca(f, "CdTi");
            QTest::keyClicks(f.txtFiltro(), "4300");
            QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        }));
        vuelve();
        const Caja c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("¿Desea Consultar Títulos de Mayor?"));
        QCOMPARE(c.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
        // Ledgers only, under the code typed.
        QVERIFY(vistas.contains("4300"));
        for (const QString& t : vistas)
            QVERIFY2(t.size() == 4 && t.startsWith("43"), qPrintable(t));
        QCOMPARE(cd->text(), QString("4300"));
        QCOMPARE(w.lblTxTi->text(), QString("TITULO 4300"));
        QVERIFY(cd->hasFocus());

        // The whole title: its accounts, without a question.
        const qsizetype preguntas = e.cajas().cajas().size();
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            vistas = ColumnaDeBusca(f, "CdCt");
            QTest::keyClicks(f.txtFiltro(), "430000000008");
            QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        }));
        vuelve();
        QCOMPARE(e.cajas().cajas().size(), preguntas);
        QCOMPARE(vistas.mid(0, 2), QStringList({ "430000000007", "430000000008" }));
        QCOMPARE(cd->text(), QString("430000000008"));
        QCOMPARE(w.txtTxCt->text(), QString("CLIENTE OCHO"));
        QVERIFY(w.cmdMod->isEnabled());
        QVERIFY(cd->hasFocus());

        // The contra account, from its own box.
        QTest::keyClick(cd, Qt::Key_Return);
        w.txtCtaSgte->setFocus();
        QTest::keyClicks(w.txtCtaSgte, "4300");
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            QTest::keyClicks(f.txtFiltro(), "430000000007");
            QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        }));
        vuelve();
        QCOMPARE(w.txtCtaSgte->text(), QString("430000000007"));
        QCOMPARE(w.lblTxCtaSgte->text(), QString("CLIENTE SIETE"));
        QVERIFY(w.txtCtaSgte->hasFocus());
        QVERIFY(w.cmdGraba->isEnabled());
        e.cajas().si();
        w.cmdUndo->click();
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The account window's keys from the menu: Esc and a letter over the code, Enter in the
// name, the prohibited-movements letter, Enter through the keys to Save, and the notes'
// Enter, Alt+Enter and Esc.
void TstCuentaDatos::tecladoDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("6"));
    QVERIFY(titulo("6810", { { "PideAnexBco", "S" } }));
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE SIETE", "BANCO UNO", CccValido(), "B12345674"));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmCuentaAdo>(principal->accion("mnuCuenta"), [&](frmCuentaAdo& w) {
        QLineEdit* cd = w.txtCodRgtro(1);
        // Esc puts back the code the box was entered with.
        QTest::keyClicks(cd, "4300");
        QCOMPARE(w.lblTxTi->text(), QString("TITULO 4300"));
        tecla(Qt::Key_Escape);
        QCOMPARE(cd->text(), QString());
        QCOMPARE(w.lblTxTi->text(), QString("Indicar Código Titulo de Mayor"));
        QTest::keyClicks(cd, "430000000007");
        QCOMPARE(w.txtTxCt->text(), QString("CLIENTE SIETE"));
        // A letter over the whole code empties the box.
        cd->selectAll();
        tecla(Qt::Key_X);
        QCOMPARE(cd->text(), QString());
        QTest::keyClicks(cd, "430000000007");
        tecla(Qt::Key_Return);
        QVERIFY(w.txtTxCt->hasFocus());
        // Enter on an empty name stays; after a name it goes to the movements letter.
        tecla(Qt::Key_Backspace);
        QCOMPARE(w.txtTxCt->text(), QString());
        tecla(Qt::Key_Return);
        QVERIFY(w.txtTxCt->hasFocus());
        QTest::keyClicks(w.txtTxCt, "cliente 7");
        tecla(Qt::Key_Return);
        QVERIFY(w.txtSiNoMovtosProh->hasFocus());
        QCOMPARE(w.txtSiNoMovtosProh->text(), QString("N"));
        tecla(Qt::Key_X);
        QCOMPARE(w.txtSiNoMovtosProh->text(), QString("N"));
        tecla(Qt::Key_S);
        QCOMPARE(w.txtSiNoMovtosProh->text(), QString("S"));
        // The last key box: Save, with the notes and amortisation tabs off.
        QVERIFY(!w.sstDatos->isTabEnabled(4) && !w.sstDatos->isTabEnabled(5));
        w.txtClv[19]->setFocus();
        tecla(Qt::Key_Return);
        QVERIFY(w.cmdGraba->hasFocus());
        tecla(Qt::Key_Return);
        QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "430000000007").toString(), QString("CLIENTE 7"));
        QCOMPARE(campo("Cuenta", "SiNoMovtosProh", "CdCt", "430000000007").toString(), QString("S"));
        QVERIFY(cd->hasFocus());

        // The notes: Enter adds a line, Esc on unchanged notes goes to Undo, Alt+Enter
        // moves on.
        cd->selectAll();
        QTest::keyClicks(cd, "681000000001");
        tecla(Qt::Key_Return);
        QTest::keyClicks(w.txtTxCt, "notas");
        QTabBar* barra = w.sstDatos->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
        QVERIFY(w.txtNotasBanco->hasFocus());
        tecla(Qt::Key_Escape);
        QVERIFY(w.cmdUndo->hasFocus());
        w.txtNotasBanco->setFocus();
        QTest::keyClicks(w.txtNotasBanco, "uno");
        tecla(Qt::Key_Return);
        QTest::keyClicks(w.txtNotasBanco, "dos");
        tecla(Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(w.txtNotasBanco->toPlainText(), QString("uno\ndos"));
        QVERIFY(w.cmdGraba->hasFocus());
        tecla(Qt::Key_Return);
        QCOMPARE(campo("Cuenta", "NotasBanco", "CdCt", "681000000001").toString(), QString("uno\ndos"));
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// From the menu: New offers Save at once and Undo asks; the title's prohibited keys
// and a keys tab with none open pass to the notes; a stored amortisation kind in any
// case, its Delete key and a kind changed as the box is left.
void TstCuentaDatos::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("6"));
    QVERIFY(titulo("6230", { { "PideClaves", "NNSNNNNNNNNNNNNNNNNN" } }));
    QVERIFY(titulo("6810", { { "PideClaves", QString(20, 'S') }, { "PideAnexBco", "S" } }));
    QVERIFY(AltaCuentaFinca("281000000005", "MAQUINA"));
    const Base b = DalVex();
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET TipoDeAmort = 'rg', Tpc1DeAmort = NULL WHERE CdCt = ?",
        { "281000000005" }));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    const auto pestana = [](frmCuentaAdo& w, int i) {
        QTabBar* barra = w.sstDatos->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    };
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmCuentaAdo>(principal->accion("mnuCuenta"), [&](frmCuentaAdo& w) {
        QLineEdit* cd = w.txtCodRgtro(1);
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero CUENTA"));
        QCOMPARE(w.frameCodigo->title(), QString("  Codigo de la Cuenta"));
        QCOMPARE(cd->toolTip(), QString("Código Cuenta "));
        QCOMPARE(w.cmdDatNif->toolTip(), QString("Acceso Directo Mantenimiento Datos Nif"));
        QStringList pestanas;
        for (int i = 0; i < w.sstDatos->count(); ++i)
            pestanas << w.sstDatos->tabText(i);
        QCOMPARE(pestanas.join('|'), QString("Datos Generales|Datos Fiscales|Datos Banco y CCC|Claves Agrupamiento|"
                                             "Condiciones o Notas|Datos Amortización"));
        QVERIFY(cd->hasFocus() && !w.sstDatos->isEnabled());

        // New: Save at once, Exit until a change, Spain and the fiscal address preset.
        QTest::keyClicks(cd, "623000000001");
        QVERIFY(w.cmdNew->isEnabled());
        QTest::keyClick(cd, Qt::Key_Return);
        QVERIFY(w.txtTxCt->hasFocus());
        QVERIFY(w.cmdGraba->isEnabled() && w.cmdSalir->isEnabled() && !w.cmdAnula->isEnabled());
        QCOMPARE(w.txtNif[1]->text(), QString("ES"));
        QCOMPARE(w.txtNif[3]->text(), QString("000"));
        QCOMPARE(w.txtTpc1DeAmort->text(), QString("0,00"));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(w.txtClv[i]->isEnabled(), i != 2);
        // Undo at once asks; No leaves the focus where it was.
        e.cajas().no();
        w.cmdUndo->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
        QVERIFY(w.txtTxCt->hasFocus());
        QVERIFY(!w.frameCodigo->isEnabled());
        e.cajas().si();
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());

        // Every key forbidden: the keys tab hands over to the notes.
        cd->selectAll();
        QTest::keyClicks(cd, "681000000001");
        QTest::keyClick(cd, Qt::Key_Return);
        pestana(w, 3);
        QCOMPARE(w.sstDatos->currentIndex(), 4);
        QVERIFY(w.txtNotasBanco->hasFocus());
        e.cajas().si();
        w.cmdUndo->click();

        // A stored kind in small letters chooses its item; a null percentage shows 0,00.
        cd->selectAll();
        QTest::keyClicks(cd, "281000000005");
        QVERIFY(w.cmdMod->isEnabled());
        QTest::keyClick(cd, Qt::Key_Return);
        QCOMPARE(w.cmbTipoDeAmort->currentText(), QString("RG       Amortización Regresiva"));
        QCOMPARE(w.txtTpc1DeAmort->text(), QString("0,00"));
        QVERIFY(!w.cmdGraba->isEnabled());
        pestana(w, 5);
        QVERIFY(w.txtFondoAmor->hasFocus());
        w.cmbTipoDeAmort->setFocus();
        QVERIFY(!w.cmdBusca->isEnabled());
        // Letters do nothing, Delete clears the kind, F4 searches nothing.
        QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_L);
        QCOMPARE(w.cmbTipoDeAmort->currentIndex(), 1);
        QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Delete);
        QCOMPARE(w.cmbTipoDeAmort->currentIndex(), -1);
        const qsizetype vistas = e.cajas().cajas().size();
        QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_F4);
        QCOMPARE(e.cajas().cajas().size(), vistas);
        w.txtFondoAmor->setFocus();
        QVERIFY(w.cmdGraba->isEnabled());
        QCOMPARE(w.lblTipoDeAmort->text(), QString("Seleccionar Tipo de Amortización"));
        e.cajas().si();
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());
        QCOMPARE(campo("Cuenta", "TipoDeAmort", "CdCt", "281000000005").toString(), QString("rg"));
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstCuentaDatos::bancoYAmortizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("5720", { { "PideDtsBco", "S" } }));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    cd->setText("572000000001");
    QVERIFY(w.cmdNew->isEnabled());
    QVERIFY(w.sstDatos->isTabEnabled(2));
    QVERIFY(!w.sstDatos->isTabEnabled(5));
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "banco uno");
    QCOMPARE(w.txtTxCt->text(), QString("BANCO UNO"));
    QCOMPARE(w.lblTxCt->text(), QString("BANCO UNO"));
    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(QApplication::focusWidget(), w.txtBanco);
    teclea(w.txtBanco, "b");
    QTest::keyClick(w.txtBanco, Qt::Key_Return);
    teclea(w.txtDirAge, "calle");
    QTest::keyClick(w.txtDirAge, Qt::Key_Return);
    teclea(w.txtPobBco, "valencia");
    QTest::keyClick(w.txtPobBco, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCCC[0]);
    // Spanish boxes: digits only, "*" in the control digits; a full box keeps the focus
    // and Enter moves on.
    const QString ccc = CccValido();
    for (const QChar c : "x" + ccc.left(4) + ccc.mid(4, 4))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCOMPARE(QApplication::focusWidget(), w.txtCCC[0]);
    QCOMPARE(w.txtCCC[0]->text(), ccc.left(4));
    for (const QChar c : "\r" + ccc.mid(4, 4) + "\r**\r" + ccc.mid(10))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCOMPARE(QApplication::focusWidget(), w.txtCCC[3]);
    QCOMPARE(w.cadenaCCC(), ccc.left(8) + "**" + ccc.mid(10) + QString(20, ' '));
    w.txtCCC[1]->selectAll();
    QTest::keyClicks(w.txtCCC[1], "12");
    QCOMPARE(w.cadenaCCC().left(20), ccc.left(4) + "12  **" + ccc.mid(10));
    w.txtCCC[1]->setText(ccc.mid(4, 4));
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000001").toString(), ccc.left(8) + "**" + ccc.mid(10));
    QCOMPARE(campo("Cuenta", "Banco", "CdCt", "572000000001").toString(), QString("B"));
    QCOMPARE(campo("Cuenta", "SiNoMovtosProh", "CdCt", "572000000001").toString(), QString("N"));

    // Another country keeps the whole buffer of 40 characters in one box.
    cd->setText("572000000002");
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "EXTRANJERO");
    w.txtNif[1]->setText("FR");
    w.sstDatos->setCurrentIndex(2);
    QVERIFY(!w.txtCCC[1]->isVisibleTo(&w));
    QCOMPARE(w.txtCCC[0]->maxLength(), 40);
    teclea(w.txtBanco, "B");
    teclea(w.txtDirAge, "D");
    teclea(w.txtPobBco, "P");
    teclea(w.txtCCC[0], "fr76abc");
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000002").toString().size(), 40);
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000002").toString().trimmed(), QString("FR76ABC"));

    // Amortisation: the percentage as typed and as shown, the special kind, the prefix.
    QVERIFY(AltaCuentaFinca("281000000009", "FONDO"));
    cd->setText("281000000001");
    QVERIFY(w.sstDatos->isTabEnabled(5));
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "MAQUINA");
    w.sstDatos->setCurrentIndex(5);
    QCOMPARE(QApplication::focusWidget(), w.txtFondoAmor);
    w.txtTpc1DeAmort->setFocus();
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("0"));
    // The point is the decimal comma and a third decimal is refused.
    w.txtTpc1DeAmort->selectAll();
    QTest::keyClicks(w.txtTpc1DeAmort, "12.345");
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("12,34"));
    w.txtTpc1DeAmort->selectAll();
    QTest::keyClicks(w.txtTpc1DeAmort, "5.5");
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("5,5"));
    QCOMPARE(w.cmbTipoDeAmort->width(), w.txtTpc1DeAmort->width());
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmbTipoDeAmort);
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("5,50"));
    // The kind box widens while it has the focus and narrows back when it loses it.
    QCOMPARE(w.cmbTipoDeAmort->width(), w.sstDatos->width() - w.cmbTipoDeAmort->x() - TwipsAPixeles(&w, 600));
    // The kind list drops down as it takes the focus, and again on Down.
    QTRY_VERIFY(w.cmbTipoDeAmort->view()->isVisible());
    QTest::keyClick(w.cmbTipoDeAmort->view(), Qt::Key_Escape);
    QVERIFY(!w.cmbTipoDeAmort->view()->isVisible());
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QCOMPARE(w.cmbTipoDeAmort->currentText().left(2), QString("ES"));
    QTRY_VERIFY(w.cmbTipoDeAmort->view()->isVisible());
    QTest::keyClick(w.cmbTipoDeAmort->view(), Qt::Key_Escape);
    QCOMPARE(w.cmbTipoDeAmort->currentText().left(2), QString("ES"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("En Amortización Especial, el % de Amortización debe ser 0"));
    QCOMPARE(QApplication::focusWidget(), w.txtTpc1DeAmort);
    QCOMPARE(w.cmbTipoDeAmort->width(), w.txtTpc1DeAmort->width());
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Up);
    w.cmbTipoDeAmort->setCurrentIndex(0);
    w.txtFondoAmor->setText("281000000009");
    QCOMPARE(w.lblFondoAmor->text(), QString("FONDO"));
    w.txtGastoAmor->setText("623000000001");
    // A missing expense account: its creation is offered; declined, nothing is added.
    e.cajas().ok().no();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(e.cajas().cajas().size() - 2).titulo, QString("Cuenta Gasto Amortizacion Inexistente"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Cuenta Gasto '623000000001' Inexistente"));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "623000000001").isValid());
    QCOMPARE(QApplication::focusWidget(), w.txtGastoAmor);
    // Accepted, the account stays even though "62" is then refused.
    e.cajas().limpia();
    e.cajas().ok().si().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("Gasto Amortización no empieza por 68"));
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "623000000001").toString(), QString("MAQUINA"));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "281000000001").isValid());
    w.txtGastoAmor->setText("681000000001");
    e.cajas().limpia();
    e.cajas().ok().si();
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "TipoDeAmort", "CdCt", "281000000001").toString(), QString("LN"));
    QCOMPARE(campo("Cuenta", "Tpc1DeAmort", "CdCt", "281000000001").toDouble(), 5.5);
    QCOMPARE(campo("Cuenta", "CtaFondoAmor", "CdCt", "281000000001").toString(), QString("281000000009"));
    QCOMPARE(e.cajas().pendientes(), 0);

    // Any percentage that is not negative is stored, above 100 too.
    cd->setText("281000000001");
    QTest::keyClick(cd, Qt::Key_Return);
    w.sstDatos->setCurrentIndex(5);
    w.txtTpc1DeAmort->setFocus();
    w.txtTpc1DeAmort->selectAll();
    QTest::keyClicks(w.txtTpc1DeAmort, "150");
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Return);
    e.cajas().limpia();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(campo("Cuenta", "Tpc1DeAmort", "CdCt", "281000000001").toDouble(), 150.0);
}

// A tax id typed with the country box empty takes the first directory row of that
// tax id: the lowest country, then the lowest address code.
void TstCuentaDatos::nifDeOtroPais()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaNif("FR", "X123", "EN FRANCIA"));
    QVERIFY(AltaNif("DE", "X123", "EN ALEMANIA", {}, {}, {}, {}, "002"));
    QVERIFY(AltaNif("DE", "X123", "EN ALEMANIA FISCAL"));
    QVERIFY(titulo("4100", { { "PideNif", "S" } }));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    cd->setText("410000000001");
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.sstDatos->isTabEnabled(1));
    QCOMPARE(w.txtNif[1]->text(), QString("ES"));
    QCOMPARE(w.txtNif[3]->text(), QString("000"));
    w.txtNif[1]->clear();
    w.txtNif[2]->setText("X123");
    QCOMPARE(w.txtNif[1]->text(), QString("DE"));
    QCOMPARE(w.txtNif[3]->text(), QString("000"));
    QCOMPARE(w.txtTxNif->text(), QString("EN ALEMANIA FISCAL"));
    QCOMPARE(w.lblTxNif->text(), QString("EN ALEMANIA FISCAL"));
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());

    // An address code missing from the directory: Enter offers the tax-id window on the
    // three codes and the account's name; what it stores is shown on return.
    QStringList pasados;
    w.muestraDatNif = [&](frmDatNifAdo& d) {
        pasados << d.txtCodRgtro(1)->text() << d.txtCodRgtro(2)->text() << d.txtCodRgtro(3)->text() << d.NombreCuenta
                << (d.VengoDeFrmCuenta ? "cuenta" : "");
        QVERIFY(AltaNif("DE", "X123", "EN BERLIN", {}, {}, {}, {}, "005"));
    };
    teclea(w.txtTxCt, "cliente aleman");
    w.txtNif[3]->selectAll();
    QTest::keyClicks(w.txtNif[3], "5");
    QCOMPARE(w.txtNif[3]->text(), QString("5"));
    w.txtNif[3]->setText("005");
    QCOMPARE(w.txtTxNif->text(), QString());
    e.cajas().si();
    QTest::keyClick(w.txtNif[3], Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro con Datos Nif Inexistente"));
    QCOMPARE(pasados, (QStringList { "DE", "X123", "005", "CLIENTE ALEMAN", "cuenta" }));
    QCOMPARE(w.txtTxNif->text(), QString("EN BERLIN"));
    QCOMPARE(QApplication::focusWidget(), w.txtNif[3]);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The property window's accounts button opens this window through the program's
// wiring, on the property's account; the account made there is the property's.
void TstCuentaDatos::desdeLaFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaNif("ES", "B12345674", "COMUNIDAD TRES", "46", "46001"));
    const Base b = DalVex();
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET PideNif = 'S', PideDtsBco = 'S' WHERE CdTi = '4202'"));

    // A section of three characters through its window.
    {
        frmSecionAdo sec;
        Activa(sec);
        QTest::keyClicks(sec.txtCodRgtro(1), "ofi");
        QTest::keyClick(sec.txtCodRgtro(1), Qt::Key_Return);
        QTest::keyClicks(sec.txtTxSe, "oficina");
        sec.cmdGraba->click();
        QCOMPARE(Cuenta(b, "Secion", "CdSe = 'OFI'"), 1);
    }

    frmFinca w;
    w.abreCuenta = AbreCuentaDeFinca;
    bool visto = false;
    // The account window, as the user fills it in.
    QTimer reloj;
    reloj.setInterval(10);
    connect(&reloj, &QTimer::timeout, &w, [&] {
        auto* c = qobject_cast<frmCuentaAdo*>(QApplication::activeModalWidget());
        if (!c || visto || !c->isVisible() || !c->frameCodigo->isEnabled())
            return;
        visto = true;
        QCOMPARE(c->txtCodRgtro(1)->text(), QString("4202003"));
        QVERIFY(c->cmdNew->isEnabled());
        QTest::keyClick(c->txtCodRgtro(1), Qt::Key_Return);
        teclea(c->txtTxCt, "comunidad tres");
        c->txtNif[2]->setText("B12345674");
        QCOMPARE(c->lblTxNif->text(), QString("COMUNIDAD TRES"));
        c->sstDatos->setCurrentIndex(2);
        teclea(c->txtBanco, "banco");
        teclea(c->txtDirAge, "calle");
        teclea(c->txtPobBco, "valencia");
        const QString ccc = CccValido();
        for (int i = 0; i < 4; ++i)
            teclea(c->txtCCC[i], ccc.mid(QList<int> { 0, 4, 8, 10 }[i], QList<int> { 4, 4, 2, 10 }[i]));
        c->cmdGraba->click();
        QVERIFY(c->cmdSalir->isEnabled());
        c->cmdSalir->click();
    });
    reloj.start();
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClicks(w.txtCdFin, "003");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTRY_VERIFY(visto);
    reloj.stop();
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "4202003").toString(), QString("COMUNIDAD TRES"));
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "4202003").toString(), CccValido());
    QCOMPARE(campo("Cuenta", "Nif", "CdCt", "4202003").toString(), QString("B12345674"));
    QTRY_COMPARE(w.lblTxCt->text(), QString("COMUNIDAD TRES"));
    QCOMPARE(w.txtTxNif->text(), QString("COMUNIDAD TRES"));

    // The property in the section made above, its accounts with the bank data.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QTest::keyClicks(w.txtCdSe, "ofi");
    QCOMPARE(w.lblTxSe->text(), QString("Oficina"));
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QTest::keyClick(w.txtNumero[0], Qt::Key_Return);
    QTest::keyClicks(w.txtNumero[1], "3");
    QTest::keyClick(w.txtNumero[1], Qt::Key_Return);
    QTest::keyClicks(w.txtPeriLiq, "t");
    QTest::keyClick(w.txtPeriLiq, Qt::Key_Return);
    QTest::keyClicks(w.txtNumero[2], "100");
    QTest::keyClick(w.txtNumero[2], Qt::Key_Return);
    QTest::keyClicks(w.txtFechas[9], "01012024");
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "SeConFin", "NdPropi" }), QStringList { "003|OFI|3" });
    const QStringList cuentas = Filas(b, "Cuenta", { "CCC" }, "LENGTH(CdCt) = 7 AND CdCt LIKE '%003'");
    QVERIFY(cuentas.size() > 1);
    for (const QString& c : cuentas)
        QCOMPARE(c, CccValido());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Opened from the property window of the menu on the property's account, the account's
// save asks about missing bank data as from anywhere else; No leaves nothing stored.
void TstCuentaDatos::bancoDesdeLaFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Titulo") + " SET PideNif = 'N', PideDtsBco = 'S' WHERE CdTi = '4202'"));
    InstalaVentanasPropiedades();
    bool visto = false;
    QTimer cuenta;
    cuenta.setInterval(10);
    connect(&cuenta, &QTimer::timeout, [&] {
        auto* c = qobject_cast<frmCuentaAdo*>(QApplication::activeModalWidget());
        if (!c || visto || !c->isVisible() || !c->frameCodigo->isEnabled())
            return;
        visto = true;
        QCOMPARE(c->txtCodRgtro(1)->text(), QString("4202003"));
        QTest::keyClick(c->txtCodRgtro(1), Qt::Key_Return);
        teclea(c->txtTxCt, "comunidad tres");
        c->sstDatos->setCurrentIndex(2);
        teclea(c->txtBanco, "banco");
        e.cajas().no();
        c->cmdGraba->click();
        c->QDialog::done(QDialog::Rejected);
    });
    QTimer finca;
    finca.setInterval(10);
    connect(&finca, &QTimer::timeout, [&] {
        auto* f = qobject_cast<frmFinca*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible() || QApplication::focusWidget() != f->txtCdFin)
            return;
        finca.stop();
        QTest::keyClicks(f->txtCdFin, "003");
        QTest::keyClick(f->txtCdFin, Qt::Key_Return);
        f->QDialog::done(QDialog::Rejected);
    });
    cuenta.start();
    finca.start();
    // The property window as the program opens it.
    QVERIFY(AbreVentanaModal("frmFinca"));
    QVERIFY(visto);
    const QString m = QString::fromUtf8("Falta Banco, Dirección o Población del Banco");
    QCOMPARE(e.cajas().textos(), QStringList { m + "\r\n\r\n            " + QString::fromUtf8("¿CORRECTO?") });
    QCOMPARE(e.cajas().cajas().first().titulo, m);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbYesNo | vbInformation | vbDefaultButton2));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "4202003").isValid());
}

// Typing over a shown account's code empties its name, which marks the record changed:
// Save stays on while the title part is typed, and stops at the name check.
void TstCuentaDatos::nombreVaciadoAlTeclearCodigo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE SIETE"));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "430000000007");
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE SIETE"));
    QVERIFY(!w.cmdGraba->isEnabled() && w.cmdSalir->isEnabled());
    cd->selectAll();
    QTest::keyClicks(cd, "4");
    QCOMPARE(w.txtTxCt->text(), QString());
    QVERIFY(w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled());
    QTest::keyClicks(cd, "3");
    QVERIFY(w.cmdGraba->isEnabled() && w.cmdSalir->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar Titulo de la Cuenta" });
    QCOMPARE(Cuenta(DalVex(), "Cuenta", "CdCt = '43'"), 0);
    // The focus back on the code: Save off again.
    cd->clearFocus();
    cd->setFocus();
    QVERIFY(!w.cmdGraba->isEnabled());
}

// The counter account takes digits only up to the ledger's length, selected or not;
// the amortisation labels, the percentage's minus sign and the captions of the boxes.
void TstCuentaDatos::contrapartidaYAmortizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaCuentaFinca("281000000009", "FONDO"));
    frmCuentaAdo w;
    Activa(w);
    QCOMPARE(w.lblSiNoMovtosProh->text(),
        "¿MOVTOS PROHIBIDOS? (Si = S, los Movtos iran a la Cuenta " + VlrIniCtaMovtosProhibidos("G") + ")");
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "281000000001");
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "maquina");

    w.txtCtaSgte->setFocus();
    QCOMPARE(w.lblTxCtaSgte->text(), QString("Indicar Contrapartida mas Utilizada"));
    QTest::keyClicks(w.txtCtaSgte, "x28x1000000009");
    QCOMPARE(w.txtCtaSgte->text(), QString("281000000009"));
    QCOMPARE(w.lblTxCtaSgte->text(), QString("FONDO"));
    // A long code selected: a letter replaces it; a short one selected takes no letter.
    w.txtCtaSgte->selectAll();
    QTest::keyClick(w.txtCtaSgte, Qt::Key_Z);
    QCOMPARE(w.txtCtaSgte->text(), QString("Z"));
    QCOMPARE(w.lblTxCtaSgte->text(), QString("Cuenta Inexistente"));
    w.txtCtaSgte->selectAll();
    QTest::keyClick(w.txtCtaSgte, Qt::Key_Y);
    QCOMPARE(w.txtCtaSgte->text(), QString("Z"));
    QTest::keyClick(w.txtCtaSgte, Qt::Key_Escape);
    QCOMPARE(w.txtCtaSgte->text(), QString());
    QCOMPARE(w.lblTxCtaSgte->text(), QString("Indicar Contrapartida mas Utilizada"));

    w.sstDatos->setCurrentIndex(5);
    QCOMPARE(QApplication::focusWidget(), w.txtFondoAmor);
    QCOMPARE(w.lblFondoAmor->text(), QString("Indicar Cuenta Fondo Amortización"));
    QCOMPARE(w.lblGastoAmor->text(), QString("Indicar Cuenta Gasto Amortización"));
    QCOMPARE(w.txtCdSeAmor->isEnabled(), Constantes().ComoCdSe != 0);
    QCOMPARE(w.lblTxCdSeAmor->text(), Constantes().ComoCdSe != 0 ? QString("Indicar Sección Gasto Amortización")
                                                                 : QString("No se usan las Secciones"));
    QTest::keyClicks(w.txtFondoAmor, "281000000009");
    QCOMPARE(w.lblFondoAmor->text(), QString("FONDO"));
    QTest::keyClick(w.txtFondoAmor, Qt::Key_Return);
    QTest::keyClicks(w.txtGastoAmor, "681000000077");
    QCOMPARE(w.lblGastoAmor->text(), QString("Cuenta Inexistente"));
    w.txtTpc1DeAmort->setFocus();
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("0"));
    QTest::keyClicks(w.txtTpc1DeAmort, "-5-");
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-5"));
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmbTipoDeAmort);
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-5,00"));
    // A lone minus is left as it is by the focus coming and going.
    w.txtTpc1DeAmort->setFocus();
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-5"));
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Backspace);
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Minus);
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-"));
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Return);
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-"));
    w.txtTpc1DeAmort->setFocus();
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("-"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The keyboard path through a third party's account with every tab: the movements
// letter to the counter account, on to the tax and bank data, the account number to
// the keys, the notes with their filter and Escape, Alt+Enter to the amortisation, and
// a section that does not exist.
void TstCuentaDatos::recorridoDelTeclado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("44") && titulo("440"));
    QVERIFY(titulo("4400", { { "PideNif", "S" }, { "PideDtsBco", "S" }, { "PideAnexBco", "S" }, { "PideAmorti", "S" },
        { "PideClaves", "SNSSSSSSSSSSSSSSSSSN" } }));
    const Base b = DalVex();
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET TerBan = 'T' WHERE CdTi = '4400'"));
    Constantes().ComoCdSe = 1;
    frmCuentaAdo w;
    Activa(w);
    QCOMPARE(w.findChild<QLabel*>("lbl_0")->text(), QString("SOLO en 'Introducción Iva Simple'"));
    QStringList textos;
    for (const QLabel* l : w.findChildren<QLabel*>())
        textos << l->text();
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        textos << g->title();
    for (const char* t : { "   Datos Bancarios   ", "Nombre del Banco", "Dirección Agencia", "Población Agencia",
             "Código Cuenta Cliente", "(Es decir, el CCC)", "Cuenta Fondo Amortización", "Cuenta Gasto Amortización",
             "Sección Gasto Amortización", "%de Amortización" })
        QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
    const QList<std::pair<QLineEdit*, int>> largos { { w.txtBanco, 40 }, { w.txtDirAge, 40 }, { w.txtPobBco, 40 },
        { w.txtCCC[1], 4 }, { w.txtCCC[2], 2 }, { w.txtCCC[3], 10 }, { w.txtClv[0], 2 }, { w.txtCtaSgte, 12 } };
    for (const auto& [caja, largo] : largos)
        QCOMPARE(caja->maxLength(), largo);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "440000000001");
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "proveedor");
    QTest::keyClick(w.txtTxCt, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtSiNoMovtosProh);
    // Enter does nothing on an emptied letter.
    QTest::keyClick(w.txtSiNoMovtosProh, Qt::Key_Backspace);
    QTest::keyClick(w.txtSiNoMovtosProh, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtSiNoMovtosProh);
    QTest::keyClick(w.txtSiNoMovtosProh, Qt::Key_N);
    QTest::keyClick(w.txtSiNoMovtosProh, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCtaSgte);
    QTest::keyClick(w.txtCtaSgte, Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w.txtNif[1]);

    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(QApplication::focusWidget(), w.txtBanco);
    QTest::keyClick(w.txtBanco, Qt::Key_Return);
    QTest::keyClick(w.txtDirAge, Qt::Key_Return);
    QTest::keyClick(w.txtPobBco, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCCC[0]);
    w.txtCCC[3]->setFocus();
    QTest::keyClick(w.txtCCC[3], Qt::Key_Return);
    // The keys tab: the first key open, Enter to the next open one, no search without
    // the title's own captions.
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QCOMPARE(QApplication::focusWidget(), w.txtClv[1]);
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtClv[1], "ab");
    QCOMPARE(w.txtClv[1]->text(), QString("AB"));
    QTest::keyClick(w.txtClv[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtClv[19]);
    QTest::keyClick(w.txtClv[19], Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 4);
    QCOMPARE(QApplication::focusWidget(), w.txtNotasBanco);

    // The notes drop the apostrophe; Escape on changed notes brings back what they held.
    QTest::keyClicks(w.txtNotasBanco, "d'x");
    QCOMPARE(w.txtNotasBanco->toPlainText(), QString("dx"));
    QTest::keyClick(w.txtNotasBanco, Qt::Key_Escape);
    QCOMPARE(w.txtNotasBanco->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), w.txtNotasBanco);
    QTest::keyClick(w.txtNotasBanco, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(w.sstDatos->currentIndex(), 5);
    QCOMPARE(QApplication::focusWidget(), w.txtFondoAmor);

    QVERIFY(w.txtCdSeAmor->isEnabled());
    QCOMPARE(w.lblTxCdSeAmor->text(), QString("Indicar Sección Gasto Amortización"));
    w.txtCdSeAmor->setFocus();
    QTest::keyClicks(w.txtCdSeAmor, "zzzz");
    QCOMPARE(w.txtCdSeAmor->text(), QString("ZZZ"));
    QCOMPARE(w.lblTxCdSeAmor->text(), QString("Sección Inexistente"));
    QTest::keyClick(w.txtCdSeAmor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtTpc1DeAmort);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstCuentaDatos::lugarDesdeElMenu_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("ventana");
    QTest::newRow("sections") << "mnuSecion" << "frmSecionAdo";
    QTest::newRow("accounts") << "mnuCuenta" << "frmCuentaAdo";
}

// Opened from the menu, the window goes to its stored place as it stands, also wholly
// off the screen; closed, it stores its top and left alone.
void TstCuentaDatos::lugarDesdeElMenu()
{
    QFETCH(QString, accion);
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const QPoint lejos(pantalla.right() + 250, pantalla.bottom() + 150);
    GuardaLugar(ventana, 0, lejos);
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    QPoint visto;
    QVERIFY(EnVentanaDelMenu<QDialog>(principal->accion(accion), [&](QDialog& w) {
        QCoreApplication::processEvents();
        visto = w.geometry().topLeft();
    }));
    QCOMPARE(visto, lejos);
    QCOMPARE(ClavesGuardadas(ventana), (QStringList { "LEFT", "TOP", "VERSION" }));
}

QTEST_MAIN(TstCuentaDatos)
#include "tst_cuentadatos.moc"
