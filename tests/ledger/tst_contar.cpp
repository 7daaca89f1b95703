/*
 * Qt Test suite for the ledger's counter maintenance: one table-driven test calls the record check
 * directly, and the others drive the real form through its widgets. A form test prepares the
 * bases, opens the form, queues the answers to the message boxes, clicks or types, and then
 * compares the screen, the recorded boxes and the row read back from the table. Answers have to be
 * queued before the action that raises the box, and a final pendientes() of 0 shows that none was
 * left unused. The tests share the program state behind Estado() and the installed password
 * handler, so whatever replaces that handler puts the former one back.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "MuestraActiva.h"
#include "PrincipalConta.h"
#include "SesionPrueba.h"
#include "VentanaDelMenu.h"
#include "TextosRecortados.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunContadores.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunContar.h"
#include "ledger/frmContarAdo.h"
#include "shell/frmPasswordsAdo.h"
#include "schema/FlsDalVexAsientos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Fiscal years 08 and 09, counters of 2 letters and 6 digits, the previous year open.
bool prepara(SesionPrueba& s, const QString& ejerAnte = "08OPEN")
{
    // The bases come first because the table below is created through Estado().ConexionDalVex.
    // Callers wrap the result in QVERIFY, so a failed step ends the test before a form is opened.
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2009);
    // The guide entry is written only if the table was created. The tests use three values:
    // "08OPEN" leaves the previous year's frame enabled, "08CLOSE" disables it, and "@@" makes the
    // form report that accounting has not been started.
    return CreaTablaContarDalVex(Estado().ConexionDalVex, MedidasDeConstantes())
        && PonGuia("DALVEX", "PRUEBA", "EjerAnte", ejerAnte);
}

// Reads one column of one counter straight from the table, so a check sees what was stored and not
// what the form shows. An invalid result for CdCnt is how the tests recognise that the row does
// not exist. The column name is joined into the SQL text and must be a literal name from the test;
// the code is passed as a parameter.
QVariant campo(const QString& cdCnt, const QString& c)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT " + c + " FROM " + b.tabla("ContarDalVex") + " WHERE CdCnt = ?", { cdCnt });
}

// The confirmation password answered by the test: true for the right one.
struct ClaveFija {
    // Counts every request, refused ones included, so 0 proves that an operation did not ask at
    // all.
    int pedidas = 0;
    QStringList titulos;
    // The handler that was in place before; the destructor installs it again, so nested or
    // successive objects unwind correctly.
    FnPideClaveInstalacion antes;
    explicit ClaveFija(bool correcta)
    {
        // The handler captures this, so the object has to stay where it is while installed; a copy
        // would not be the one that counts.
        antes = PonPideClaveInstalacion([this, correcta](const QString& nombre, const QString& titulo) {
            ++pedidas;
            titulos << titulo;
            // Even with correcta true, only the password named kClaveAnulaEmpresa is accepted, so
            // an operation asking for a different one fails its test.
            return correcta && nombre == kClaveAnulaEmpresa;
        });
    }
    ~ClaveFija() { PonPideClaveInstalacion(antes); }
};

} // namespace

class TstContar : public QObject
{
    Q_OBJECT
private slots:
    void reglas_data();
    void reglas();
    // Qt Test calls the _data slot first and then runs the test once per row. The rows from
    // FilasMotor choose the database engine, which VELMOR_MOTOR() makes available to the test as
    // motor.
    void alta_data() { FilasMotor(); }
    void alta();
    void altaDesdeMenu_data() { FilasMotor(); }
    void altaDesdeMenu();
    void modificaConClave_data() { FilasMotor(); }
    void modificaConClave();
    void contadorAvanzadoEntreTanto_data() { FilasMotor(); }
    void contadorAvanzadoEntreTanto();
    void cajasDeFecha_data() { FilasMotor(); }
    void cajasDeFecha();
    void anulaReservado_data() { FilasMotor(); }
    void anulaReservado();
    // No data slot, so this runs once, on SQLite.
    void sinContabilidadIniciada();
    void dialogoConSuTitulo_data();
    void dialogoConSuTitulo();
};

// The record check alone, one rule per row; the screen starts from a good record.
void TstContar::reglas_data()
{
    // Names and types here must match the QFETCH lines in reglas(), which look the columns up by
    // name.
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("anteAbierto");
    QTest::addColumn<int>("respuesta"); // answer to a question, 0 for none
    QTest::addColumn<bool>("correcto");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("foco");

    // A negative value tells reglas() to skip the focus comparison.
    const int sinFoco = -1;
    QTest::newRow("bueno") << "" << true << 0 << true << "" << sinFoco;
    QTest::newRow("manual con control") << "manual" << true << 0 << false
                                        << "Combinación control dia y contador manual NO LÓGICA" << int(FocoContador::CtrlDia);
    QTest::newRow("fecha fuera del año") << "fecha1" << true << 0 << false << "ERROR: Fecha de Ultima Utilización"
                                         << int(FocoContador::UDia1);
    QTest::newRow("sin fecha") << "sinfecha0" << true << 0 << false << "ERROR: Fecha de Ultima Utilización"
                               << int(FocoContador::UDia0);
    // The same missing date as in the row above, but accepted: with the previous year closed its
    // date is not demanded.
    QTest::newRow("año anterior cerrado") << "sinfecha0" << false << 0 << true << "" << sinFoco;
    QTest::newRow("sin número") << "sinnumero1" << true << 0 << false << "ERROR: Ultimo Número Ejercicio 09"
                                << int(FocoContador::Cnt1);
    QTest::newRow("corto") << "corto1" << true << 0 << false << "ERROR: Longitud del Contador Actual"
                           << int(FocoContador::Cnt1);
    // The number becomes 100007, which begins with 1 where 2009 calls for 9. That is only a
    // question: Yes accepts the record, No refuses it and sends the focus to the number.
    QTest::newRow("otro dígito, Si") << "digito1" << true << int(vbYes) << true
                                     << "Posible Error en el Nº de Inicio del Contador" << sinFoco;
    QTest::newRow("otro dígito, No") << "digito1" << true << int(vbNo) << false
                                     << "Posible Error en el Nº de Inicio del Contador" << int(FocoContador::Cnt1);
    QTest::newRow("AS manual") << "asmanual" << true << 0 << false << "El Contador de Asientos es Automático"
                               << int(FocoContador::CntAuto);
    // Daily control on AS is a question too, unlike a manual AS, which is refused outright.
    QTest::newRow("AS con control, No") << "ascontrol" << true << int(vbNo) << false
                                        << "¿Debe Controlar el Dia de Utilización?" << int(FocoContador::CtrlDia);
}

void TstContar::reglas()
{
    QFETCH(QString, cambio);
    QFETCH(bool, anteAbierto);
    QFETCH(int, respuesta);
    QFETCH(bool, correcto);
    QFETCH(QString, titulo);
    QFETCH(int, foco);
    EntornoPrueba e;
    // The check compares dates and first digits with the fiscal years, so these must be set before
    // it is called.
    PonEjercicios(1, 2009);
    PantallaContador p;
    p.codigo = "GR";
    p.descripcion = "GENERALES";
    p.ctrlDia = MarcaContador::No;
    p.cntAuto = MarcaContador::Si;
    // Both dates and numbers fit their years: 31/12/2008 is the last day of 2008, and 800012 and
    // 900007 have six digits and begin with 8 and 9. Each row then spoils one aspect of this
    // record.
    p.uDia[0] = "31/12/2008";
    p.uDia[1] = "15/03/2009";
    p.cnt[0] = "800012";
    p.cnt[1] = "900007";
    p.anteAbierto = anteAbierto;
    if (cambio == "manual") {
        p.ctrlDia = MarcaContador::Si;
        p.cntAuto = MarcaContador::No;
        p.uDia[0].clear(); // never looked at
    } else if (cambio == "fecha1") {
        p.uDia[1] = "02/01/2010";
    } else if (cambio == "sinfecha0") {
        // The empty mask counts as no date, just as the form shows it.
        p.uDia[0] = "__/__/____";
    } else if (cambio == "sinnumero1") {
        p.cnt[1].clear();
    } else if (cambio == "corto1") {
        p.cnt[1] = "123";
    } else if (cambio == "digito1") {
        p.cnt[1] = "100007";
    } else if (cambio == "asmanual") {
        p.codigo = "AS";
        p.cntAuto = MarcaContador::No;
    } else if (cambio == "ascontrol") {
        p.codigo = "AS";
        p.ctrlDia = MarcaContador::Si;
    }
    // A row with an answer gets that button, a row with only a title gets an OK, and a row without
    // a title queues nothing because no box is expected.
    if (respuesta)
        e.cajas().responde(respuesta);
    else if (!titulo.isEmpty())
        e.cajas().ok();
    // No row expects Descripcion, so a check that refuses the record without setting the focus is
    // noticed.
    FocoContador f = FocoContador::Descripcion;
    QCOMPARE(ContadorCorrecto(p, f), correcto);
    // At most one box per call: the check stops at the first rule that fails.
    QCOMPARE(e.cajas().cajas().size(), titulo.isEmpty() ? 0 : 1);
    if (!titulo.isEmpty())
        QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    if (foco >= 0)
        QCOMPARE(int(f), foco);
    if (cambio == "corto1")
        QVERIFY(e.cajas().textos().first().endsWith("NO TIENE < 6 > NUMEROS"));
}

void TstContar::alta()
{
    // Declares motor for the current data row, so it has to come before the session that uses it.
    VELMOR_MOTOR();
    EntornoPrueba e;
    // The session is built on the environment and declared after it, so it is destroyed first.
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmContarAdo w;
    Activa(w);
    // The list of clipped texts doubles as the failure message, naming the captions that do not
    // fit.
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    QCOMPARE(w.lblNdEjer[0]->text(), QString("08"));
    QCOMPARE(w.lblNdEjer[1]->text(), QString("09"));
    // isEnabledTo asks about the frame's own state, leaving out frameDatos1, which stays disabled
    // until a record is opened; isEnabled() would be false whatever the year's state.
    QVERIFY(w.FrameAnte->isEnabledTo(w.frameDatos1));

    // One letter offers New, which asks for the full length.
    QTest::keyClicks(w.txtCodRgtro(1), "z");
    // Typing alone triggers the lookup, without Enter. For an unknown code the flags turn grey,
    // meaning neither yes nor no, and the dates show the empty mask.
    QCOMPARE(w.txtTxCnt->text(), QString("Contador Inexistente"));
    QCOMPARE(w.CheckCtrlDia->checkState(), Qt::PartiallyChecked);
    QCOMPARE(w.txtUDia[1]->text(), QString("__/__/____"));
    QVERIFY(w.cmdNew->isEnabled());
    e.cajas().ok();
    w.cmdNew->click();
    QCOMPARE(e.cajas().textos().last(), QString("La longitud del código de contador es de «2» posiciones"));
    QVERIFY(w.frameCodigo->isEnabled());
    QVERIFY(!w.frameDatos1->isEnabled());

    // Moves the cursor behind the first letter without selecting, so the second "z" is added to it
    // and gives "ZZ".
    w.txtCodRgtro(1)->end(false);
    QTest::keyClicks(w.txtCodRgtro(1), "z");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ZZ"));
    // With both letters present, Enter opens the new record as the New button would. The defaults
    // are the first day of each year and the year's last digit followed by zeros up to six places:
    // 2009 gives 900000.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos1->isEnabled());
    QCOMPARE(w.txtTxCnt->text(), QString());
    QCOMPARE(w.txtUDia[0]->text(), QString("01/01/2008"));
    QCOMPARE(w.txtUDia[1]->text(), QString("01/01/2009"));
    QCOMPARE(w.txtCnt[0]->text(), QString("800000"));
    QCOMPARE(w.txtCnt[1]->text(), QString("900000"));

    // The grey boxes stop the save one after the other.
    QTest::keyClicks(w.txtTxCnt, "pedidos");
    QCOMPARE(w.txtTxCnt->text(), QString("Pedidos"));
    e.cajas().ok();
    w.cmdGraba->click();
    // Recorded boxes pile up through the whole test, so index 0 is the length notice and this
    // refusal is index 1.
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Indicar si se debe controlar el dia de utilización"));
    QVERIFY(w.CheckCtrlDia->hasFocus());
    // A click leaves the grey state.
    w.CheckCtrlDia->click();
    QCOMPARE(w.CheckCtrlDia->checkState(), Qt::Checked);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("Indicar si este contador es o no automático"));
    // Neither refused save has written a row.
    QVERIFY(!campo("ZZ", "CdCnt").isValid());

    // Daily control on a manual counter is refused; "+" and "-" step the number.
    w.CheckCntAuto->click();
    // The first click took the flag from grey to checked and this one unchecks it. The third
    // click, further down, checks it again, which is why "S" is stored.
    w.CheckCntAuto->click();
    QCOMPARE(w.CheckCntAuto->checkState(), Qt::Unchecked);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(3).titulo, QString("Combinación control dia y contador manual NO LÓGICA"));
    w.CheckCtrlDia->click();
    QCOMPARE(w.CheckCtrlDia->checkState(), Qt::Unchecked);
    w.CheckCntAuto->click();
    w.txtCnt[1]->setFocus();
    QTest::keyClick(w.txtCnt[1], '+');
    // The "+" takes 900000 to 900001 and the letter is ignored.
    QTest::keyClick(w.txtCnt[1], 'x');
    QCOMPARE(w.txtCnt[1]->text(), QString("900001"));
    w.txtCnt[1]->setText("123");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Longitud del Contador Actual"));
    QVERIFY(e.cajas().textos().last().endsWith("NO TIENE < 6 > NUMEROS"));
    w.txtCnt[1]->setText("900003");
    // A new counter is saved without the password.
    ClaveFija clave(false);
    // The handler would refuse, so the save can only succeed if it never asks for the password.
    w.cmdGraba->click();
    QCOMPARE(clave.pedidas, 0);
    QCOMPARE(campo("ZZ", "TxCnt").toString(), QString("Pedidos"));
    QCOMPARE(campo("ZZ", "CtrlDia").toString(), QString("N"));
    QCOMPARE(campo("ZZ", "CntAuto").toString(), QString("S"));
    QCOMPARE(campo("ZZ", "CntActu").toInt(), 900003);
    QCOMPARE(campo("ZZ", "CntAnte").toInt(), 800000);
    QCOMPARE(FechaDe(campo("ZZ", "UDiaActu")), QDate(2009, 1, 1));
    QVERIFY(w.frameCodigo->isEnabled());
    // The code just saved now exists, so it can be modified at once.
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A new counter from the menu, by the keyboard but for the flags, which a click ticks:
// Enter from the description through the flags, dates and numbers to Save; a number
// that does not begin with the year's digit asked and kept.
void TstContar::altaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    // Keys go to whichever widget has the focus, as a user's would, so the focus is compared after
    // the moves to catch a key landing in the wrong box.
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto foco = [] { return QApplication::focusWidget(); };
    // A failing QCOMPARE inside the lambda returns from the lambda only. This flag, set on its
    // last line, proves that the body ran to the end.
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmContarAdo>(principal->accion("mnuContar"), [&](frmContarAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero Contar"));
        QCOMPARE(w.frameDatos1->title(), QString("   Datos del Registro   "));
        QCOMPARE(w.FrameAnte->title(), QString(" EJERCICIO "));
        QCOMPARE(w.FrameActu->title(), QString(" EJERCICIO"));
        QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
        QCOMPARE(w.txtTxCnt->text(), QString("Indicar Código del Contador"));
        // The code box as wide as one letter "W" more than it takes.
        QCOMPARE(w.txtCodRgtro(1)->width(), QFontMetrics(w.font()).horizontalAdvance("WWW"));
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QTest::keyClicks(foco(), "pd");
        QCOMPARE(w.txtCodRgtro(1)->text(), QString("PD"));
        QCOMPARE(w.txtTxCnt->text(), QString("Contador Inexistente"));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTxCnt));
        // An empty description keeps the focus on Enter.
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTxCnt));
        QTest::keyClicks(foco(), "pedidos");
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.CheckCtrlDia));
        // A letter or a blank does nothing on a flag; Enter moves on; a click ticks the
        // flag and moves on.
        for (Qt::Key k : { Qt::Key_X, Qt::Key_Space })
            tecla(k);
        QCOMPARE(w.CheckCtrlDia->checkState(), Qt::PartiallyChecked);
        QCOMPARE(foco(), static_cast<QWidget*>(w.CheckCtrlDia));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.CheckCntAuto));
        tecla(Qt::Key_Space);
        QCOMPARE(w.CheckCntAuto->checkState(), Qt::PartiallyChecked);
        QCOMPARE(foco(), static_cast<QWidget*>(w.CheckCntAuto));
        // The focus is on the second flag here; clicking the first one takes it back and then
        // moves it on to the second again.
        QTest::mouseClick(w.CheckCtrlDia, Qt::LeftButton);
        QCOMPARE(w.CheckCtrlDia->checkState(), Qt::Checked);
        QCOMPARE(foco(), static_cast<QWidget*>(w.CheckCntAuto));
        QTest::mouseClick(w.CheckCntAuto, Qt::LeftButton);
        QCOMPARE(w.CheckCntAuto->checkState(), Qt::Checked);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtUDia[0]));
        // Esc empties a date box; leaving it shows the empty mask.
        tecla(Qt::Key_Escape);
        QCOMPARE(w.txtUDia[0]->text(), QString());
        tecla(Qt::Key_Return);
        // An empty date does not hold the focus; a missing date is only refused when saving.
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtCnt[0]));
        QCOMPARE(w.txtUDia[0]->text(), QString("__/__/____"));
        w.txtUDia[0]->setFocus();
        // Six digits are enough: the box adds the separators and expands the year on leaving, so
        // 310308 becomes 31/03/2008.
        QTest::keyClicks(foco(), "310308");
        tecla(Qt::Key_Return);
        QCOMPARE(w.txtUDia[0]->text(), QString("31/03/2008"));
        // "+" steps the number; Enter goes on to the current year.
        tecla(Qt::Key_Plus);
        QCOMPARE(w.txtCnt[0]->text(), QString("800001"));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtUDia[1]));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtCnt[1]));
        // The typed digits replace the default 900000, as the stored 500000 confirms below.
        QTest::keyClicks(foco(), "500000");
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.cmdGraba));
        // Queued before Enter presses Save, because the number begins with 5 instead of 9 and
        // raises the question.
        e.cajas().si();
        tecla(Qt::Key_Return);
        const Caja c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("Posible Error en el Nº de Inicio del Contador"));
        // The second button is the default, so Enter on this question means No and keeping the
        // number takes a deliberate Yes.
        QCOMPARE(c.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
        QVERIFY(e.cajas().textos().last().contains("Actual, no empieza por 9"));
        QCOMPARE(campo("PD", "TxCnt").toString(), QString("Pedidos"));
        QCOMPARE(campo("PD", "CtrlDia").toString(), QString("S"));
        QCOMPARE(campo("PD", "CntAnte").toInt(), 800001);
        QCOMPARE(FechaDe(campo("PD", "UDiaAnte")), QDate(2008, 3, 31));
        QCOMPARE(campo("PD", "CntActu").toInt(), 500000);
        // After a save the form is ready for the next code.
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstContar::modificaConClave()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s, "08CLOSE"));
    frmContarAdo w;
    Activa(w);
    // With the previous year closed the frame itself is disabled, not just its parent.
    QVERIFY(!w.FrameAnte->isEnabledTo(w.frameDatos1));
    // Setting the text runs the same lookup as typing; AS is already in the table that prepara()
    // creates.
    w.txtCodRgtro(1)->setText("AS");
    QCOMPARE(w.txtTxCnt->text(), QString("Contador de Asientos"));
    w.cmdMod->click();
    w.txtTxCnt->end(false);
    QTest::keyClicks(w.txtTxCnt, "X");
    // Reserved, then modify, then the password: a wrong one writes nothing.
    {
        ClaveFija clave(false);
        // Two questions because AS is reserved; an ordinary counter raises only the second.
        e.cajas().si().si();
        w.cmdGraba->click();
        QCOMPARE(clave.pedidas, 1);
        QCOMPARE(clave.titulos, QStringList { "Modificación Contador" });
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Desea Modificar contadores reservados?"));
        QCOMPARE(e.cajas().cajas().at(1).titulo, QString("¿Desea Modificar el Contador?"));
        QCOMPARE(campo("AS", "TxCnt").toString(), QString("Contador de Asientos"));
        // The refused password leaves the record open with the edited text, so the second attempt
        // below saves without typing again.
        QVERIFY(w.frameDatos1->isEnabled());
    }
    // The refusing handler went away with the block above, so this one now answers.
    ClaveFija clave(true);
    e.cajas().si().si();
    w.cmdGraba->click();
    QCOMPARE(campo("AS", "TxCnt").toString(), QString("Contador de AsientosX"));
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Another workstation draws a number while the counter is on screen: the save would
// put the old number back, so it is refused.
void TstContar::contadorAvanzadoEntreTanto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmContarAdo w;
    Activa(w);
    w.txtCodRgtro(1)->setText("GR");
    QCOMPARE(w.txtCnt[1]->text(), QString("900000"));
    // A posting advances the counter while the description is edited: the description
    // is written, the counter stays where the posting left it.
    w.cmdMod->click();
    w.txtTxCnt->selectAll();
    QTest::keyClicks(w.txtTxCnt, "generales");
    // Draws the next number as a posting would, 900000 to 900001, and stores the number and its
    // date in the row behind the form's back.
    QCOMPARE(ACTCONTADOR("GR", QDate(2009, 3, 2)).numero, 900001);
    ClaveFija clave(true);
    e.cajas().si();
    w.cmdGraba->click();
    QCOMPARE(campo("GR", "TxCnt").toString(), QString("Generales"));
    // The form still showed 900000. Writing fields the user had not touched would hand out 900001
    // a second time.
    QCOMPARE(campo("GR", "CntActu").toInt(), 900001);
    QCOMPARE(FechaDe(campo("GR", "UDiaActu")), QDate(2009, 3, 2));
    QCOMPARE(e.cajas().pendientes(), 0);

    // The counter itself typed while a posting advanced it: refused by name, nothing
    // written, the row shown as it stands; typed again, it is saved.
    w.txtCodRgtro(1)->setText("GR");
    QCOMPARE(w.txtCnt[1]->text(), QString("900001"));
    w.cmdMod->click();
    w.txtTxCnt->selectAll();
    QTest::keyClicks(w.txtTxCnt, "otros");
    w.txtCnt[1]->selectAll();
    QTest::keyClicks(w.txtCnt[1], "900500");
    QCOMPARE(ACTCONTADOR("GR", QDate(2009, 3, 3)).numero, 900002);
    // Yes to the modify question, then OK to the notice that the record was changed elsewhere.
    e.cajas().si().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro Cambiado por otro Puesto"));
    // The notice names the field in conflict.
    QVERIFY2(e.cajas().cajas().last().texto.contains("«Ultimo Numero»"), qPrintable(e.cajas().cajas().last().texto));
    QVERIFY(e.cajas().cajas().last().texto.contains("otro puesto", Qt::CaseInsensitive));
    QCOMPARE(campo("GR", "CntActu").toInt(), 900002);
    // The refusal covers the whole record: the new description is not written either, although
    // nobody else had changed it.
    QCOMPARE(campo("GR", "TxCnt").toString(), QString("Generales"));
    QCOMPARE(w.txtCnt[1]->text(), QString("900002"));
    // Loading the row again makes 900002 the value the form starts from, so the typed 900500 no
    // longer conflicts with the table.
    w.txtCodRgtro(1)->setText("GR");
    w.cmdMod->click();
    w.txtCnt[1]->selectAll();
    QTest::keyClicks(w.txtCnt[1], "900500");
    e.cajas().si();
    w.cmdGraba->click();
    QCOMPARE(campo("GR", "CntActu").toInt(), 900500);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A last-day box is edited short, Escape empties it, and leaving it checks the date.
void TstContar::cajasDeFecha()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmContarAdo w;
    Activa(w);
    w.txtCodRgtro(1)->setText("GR");
    w.cmdMod->click();
    w.txtUDia[1]->setFocus();
    // On gaining the focus the box switches to a two-digit year; on leaving it returns to four
    // digits.
    QCOMPARE(w.txtUDia[1]->text(), QString("01/01/09"));
    QTest::keyClick(w.txtUDia[1], Qt::Key_Escape);
    QCOMPARE(w.txtUDia[1]->text(), QString());
    // An empty date does not disable Save; the record check deals with it.
    QVERIFY(w.cmdGraba->isEnabled());
    w.txtCnt[1]->setFocus();
    QCOMPARE(w.txtUDia[1]->text(), QString("__/__/____"));
    // Typed again, out of the year.
    w.txtUDia[1]->setFocus();
    QTest::keyClicks(w.txtUDia[1], "01012010");
    QTest::keyClick(w.txtUDia[1], Qt::Key_Return);
    // Leaving the box accepts 01/01/2010 because it is a real date; whether it belongs to fiscal
    // year 2009 is decided on Save.
    QCOMPARE(QApplication::focusWidget(), w.txtCnt[1]);
    QCOMPARE(w.txtUDia[1]->text(), QString("01/01/2010"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Fecha de Ultima Utilización"));
    QVERIFY(e.cajas().textos().last().endsWith("NO pertenecen a dicho Ejercicio"));
    // The refusal puts the focus back in the box at fault, and the stored date stays as it was.
    QCOMPARE(QApplication::focusWidget(), w.txtUDia[1]);
    QCOMPARE(FechaDe(campo("GR", "UDiaActu")), QDate(2009, 1, 1));
}

void TstContar::anulaReservado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmContarAdo w;
    Activa(w);
    ClaveFija clave(true);
    w.txtCodRgtro(1)->setText("AS");
    w.cmdMod->click();
    QVERIFY(w.cmdAnula->isEnabled());
    // Deleting a reserved counter ends in a plain notice: one OK, no question and no password.
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("IMPOSIBLE ANULAR ESE CONTADOR"));
    QCOMPARE(clave.pedidas, 0);
    QVERIFY(campo("AS", "CdCnt").isValid());
    // The refusal leaves AS open for editing, so the edit is undone before another code is
    // entered.
    QVERIFY(w.frameDatos1->isEnabled());

    // Another counter: question, password, then the cycle's confirmation.
    w.cmdUndo->click();
    w.txtCodRgtro(1)->setText("PP");
    w.cmdMod->click();
    // Clears the boxes recorded so far, so the indices below start again at 0.
    e.cajas().limpia();
    // One Yes for the question before the password and one for the permission to delete this
    // record.
    e.cajas().si().si();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Desea Anular el Contador?"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Permiso para Anular Registro PP"));
    QCOMPARE(clave.pedidas, 1);
    QCOMPARE(clave.titulos, QStringList { "Anulación Contador" });
    QVERIFY(!campo("PP", "CdCnt").isValid());
    QCOMPARE(w.txtTxCnt->text(), QString("Contador Inexistente"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstContar::sinContabilidadIniciada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s, "@@"));
    // The constructor itself raises the box, so its answer must be waiting before the form is
    // created.
    e.cajas().ok();
    frmContarAdo w;
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Como llega Hasta aqui el Porgrama?"));
    // Its lines in groups, the text framed by empty lines.
    const QStringList lineas = e.cajas().cajas().at(0).texto.split("\r\n");
    // The text starts with four line breaks, hence four empty entries. In the joined text below,
    // three bars in a row stand for two empty lines between groups.
    QCOMPARE(lineas.mid(0, 4), QStringList(4, QString()));
    QCOMPARE(lineas.mid(4).join("|"),
        QString("Parece ser que la contabilidad|aun no ha sido iniciada.|||Ejercicio Anterior sin datos|||"
                "¿Como ha llegado hasta aqui el Programa?|||"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbCritical));
    w.show();
    // Showing the form makes it close itself. QTRY_VERIFY keeps processing events while it waits,
    // so a close that comes a little later is seen as well.
    QTRY_VERIFY(!w.isVisible());
}

void TstContar::dialogoConSuTitulo_data()
{
    QTest::addColumn<bool>("anula");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("save") << false << "Modificación Contador";
    QTest::newRow("delete") << true << "Anulación Contador";
}

// The program's password dialog tells which operation the password confirms; the
// password typed and Enter carry it out.
void TstContar::dialogoConSuTitulo()
{
    QFETCH(bool, anula);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The password is set with JEFE as the active user and the form is then used as ANA, so the
    // user who confirms is not the one who set it.
    Estado().KeyUsuActivo = "JEFE";
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, "Cont.7"));
    Estado().KeyUsuActivo = "ANA";
    // Uses the program's real dialog in place of a fixed answer. The guard restores the former
    // handler even when a failed comparison leaves the test early.
    const FnPideClaveInstalacion antes = PonPideClaveInstalacion(PideClaveConDialogo);
    const auto repone = qScopeGuard([&] { PonPideClaveInstalacion(antes); });
    frmContarAdo w;
    Activa(w);
    w.txtCodRgtro(1)->setText("PP");
    w.cmdMod->click();
    w.txtTxCnt->selectAll();
    QTest::keyClicks(w.txtTxCnt, "pagos");
    QString visto;
    // The click below does not return until the modal dialog closes, so the typing is scheduled
    // beforehand and runs in the dialog's own event loop. If another window or none is active,
    // visto stays empty and the title comparison fails.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmPasswordsAdo*>(QApplication::activeModalWidget());
        if (!d)
            return;
        visto = d->windowTitle();
        d->txtPasw()->selectAll();
        QTest::keyClicks(d->txtPasw(), "Cont.7");
        QTest::keyClick(d->txtPasw(), Qt::Key_Return);
    });
    // Saving needs one Yes; deleting needs a second for the confirmation that follows the
    // password.
    e.cajas().si();
    if (anula)
        e.cajas().si();
    (anula ? w.cmdAnula : w.cmdGraba)->click();
    QCOMPARE(visto, titulo);
    if (anula)
        QVERIFY(!campo("PP", "CdCnt").isValid());
    else
        QCOMPARE(campo("PP", "TxCnt").toString(), QString("Pagos"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstContar)
#include "tst_contar.moc"
