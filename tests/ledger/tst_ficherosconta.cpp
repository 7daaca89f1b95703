/*
 * Drives the small maintenance windows of the accounting base (sections, kinds of due date,
 * concepts, key captions and operating rules) with keys and clicks, then compares widget states,
 * message boxes and stored rows. A database test builds an EntornoPrueba, a SesionPrueba on it and
 * the tables through prepara(), and only then opens a window, either directly or from its menu
 * item. Answers to message boxes are queued before the action that raises them, and the last box
 * shown is examined afterwards. The windows share the connection in Estado() and the settings in
 * Constantes(), so a test that changes a setting does so before the window is opened. Two tests
 * call the rule functions behind the operating rules window without any database or window.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "MuestraActiva.h"
#include "PrincipalConta.h"
#include "SesionPrueba.h"
#include "VentanaDelMenu.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmConcepAdo.h"
#include "ledger/frmOperatiAdo.h"
#include "ledger/frmSecionAdo.h"
#include "ledger/frmTextoClavesAdo.h"
#include "ledger/frmTipVtoAdo.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"
#include "shell/MantenimientoFichero.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The accounting base with the default sections, kinds of due date and concepts.
bool prepara(SesionPrueba& s)
{
    // The connection is copied out of Estado() further down, so the bases must be ready first.
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2025);
    // The order matters to the tests: from no choice, one Down gives CORRIENTE and a second gives
    // IMPAGADOS. The count of two entries is checked as well.
    Constantes().ClasesVencimiento = { "CORRIENTE", "IMPAGADOS" };
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    // The chain stops at the first table that cannot be created, and the callers wrap the result
    // in QVERIFY, so a half-built base ends the test before a window opens.
    return CreaTablaSecion(b, m) && CreaTablaTipVto(b) && CreaTablaConcep(b, m) && CreaTablaTextoClaves(b)
        && CreaTablaTxPorTi(b, m) && CreaTablaOperati(b, m);
}

// Enter on a stored code, then its value emptied: Save stays off, and Undo goes back
// without a question.
void vaciaSinMarcar(MantenimientoFichero& w, QLineEdit* valor)
{
    // The code box must already hold a stored code. A QVERIFY that fails in this helper leaves
    // only the helper: the failure is recorded, but the calling test runs on.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(valor->hasFocus());
    // One Delete empties the whole value, which holds only because the box selects its text when
    // it takes the focus.
    QTest::keyClick(valor, Qt::Key_Delete);
    QCOMPARE(valor->text(), QString());
    QVERIFY(!w.cmdGraba->isEnabled());
    w.cmdUndo->click();
    QVERIFY(w.txtCodRgtro(1)->hasFocus());
}

// Reads one field of one row straight from the base, so a check does not depend on what the window
// shows. Table and field names are joined into the SQL and must be literals of the tests; the key
// value is bound, so a code such as Q' needs no quoting.
QVariant valor(const QString& tabla, const QString& campo, const QString& clave, const QString& valorClave)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT " + campo + " FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valorClave });
}

// Counts instead of reading a field, which lets a test tell a deleted or refused row (0) from a
// kept one (1).
int filas(const QString& tabla, const QString& clave, const QString& valorClave)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valorClave })
        .toInt();
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. Slots fed by
// FilasMotor() run per database engine, and VELMOR_MOTOR() supplies the motor variable they hand
// to SesionPrueba. claseSeDespliega and anchosDeCajas name SQLite themselves.
class TstFicherosConta : public QObject
{
    Q_OBJECT
private slots:
    void desdeMenu_data();
    void desdeMenu();
    void secciones_data() { FilasMotor(); }
    void secciones();
    void tiposVencimiento_data() { FilasMotor(); }
    void tiposVencimiento();
    void claseSeDespliega();
    void conceptos_data() { FilasMotor(); }
    void conceptos();
    void textosClaves_data() { FilasMotor(); }
    void textosClaves();
    void textosClavesDeTitulo_data() { FilasMotor(); }
    void textosClavesDeTitulo();
    void textosClavesDesdeMenu_data() { FilasMotor(); }
    void textosClavesDesdeMenu();
    void operatiPorDefecto_data();
    void operatiPorDefecto();
    void mezclaOperati_data();
    void mezclaOperati();
    void operati_data() { FilasMotor(); }
    void operati();
    void operatiDesdeMenu_data() { FilasMotor(); }
    void operatiDesdeMenu();
    void anchosDeCajas_data();
    void anchosDeCajas();
};

// Crosses two engines with three windows, six rows in all, which is why it does not use
// FilasMotor(). The test fetches each column itself except motorPrueba, which is left to
// VELMOR_MOTOR().
void TstFicherosConta::desdeMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("rotuloClave");
    QTest::addColumn<QList<int>>("largos"); // the code's, then the description's
    // In this text a line feed stands for Enter and a capital D for the Down key, so a capital D
    // cannot be typed as a letter.
    QTest::addColumn<QString>("tecleo");    // from the code to the focus on Save
    QTest::addColumn<QString>("tabla");
    // The first field is the key. The others are compared with the entry of grabado at the same
    // position, so both lists need the same length and order.
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QStringList>("grabado");
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The code t1 must come out as T1, while taller Norte only gains its first capital. The N
        // is typed as a capital because later words are left as they are.
        QTest::addRow("%s/secion", n) << int(m) << "mnuSecion" << "Mantenimiento Fichero SECCION"
                                      << "  Codigo del Registro  " << QList<int> { 3, 30 } << "t1\ntaller Norte\n"
                                      << "Secion" << QStringList { "CdSe", "TxSe" }
                                      << QStringList { "T1", "Taller Norte" };
        // Enter goes from the description to the class list; Down and Enter pick.
        QTest::addRow("%s/tipvto", n) << int(m) << "mnuTipVto" << "Mantenimiento TIPVTO"
                                      << " Codigo Tipo Vencimiento " << QList<int> { 2, 30 } << "zq\ngiro\nD\n"
                                      << "TipVto" << QStringList { "TipVto", "TxTipVto", "ClaseVencimiento" }
                                      << QStringList { "ZQ", "Giro", "CORRIENTE" };
        // The apostrophe in the code shows that lookup, insert and delete take it as plain text
        // and not as the end of an SQL string.
        QTest::addRow("%s/concep", n) << int(m) << "mnuConcep" << "Mantenimiento Fichero CONCEP"
                                      << "  Codigo del Registro  " << QList<int> { 2, 30 } << "q'\ncuota extra\n"
                                      << "Concep" << QStringList { "CdCo", "TxCo" }
                                      << QStringList { "Q'", "Cuota extra" };
    }
}

// Each window from its menu item, typed with the keyboard alone: the code, the values
// and Enter to Save, the stored row; then Enter on the saved code, Delete answered No
// and Yes, and the code offered as new again.
void TstFicherosConta::desdeMenu()
{
    VELMOR_MOTOR();
    QFETCH(QString, item);
    QFETCH(QString, titulo);
    QFETCH(QString, rotuloClave);
    QFETCH(QList<int>, largos);
    QFETCH(QString, tecleo);
    QFETCH(QString, tabla);
    QFETCH(QStringList, campos);
    QFETCH(QStringList, grabado);
    // The session is built on the environment, so the environment is declared first and destroyed
    // last.
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    // The focus is asked for again before every character, because Enter moves it to another
    // widget halfway through the text. toLatin1 limits the texts to Latin-1 characters, and a
    // QVERIFY failing in here leaves only this lambda.
    const auto teclea = [](const QString& texto) {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            if (c == u'\n')
                QTest::keyClick(foco, Qt::Key_Return);
            else if (c == u'D')
                QTest::keyClick(foco, Qt::Key_Down);
            else
                QTest::keyClick(foco, c.toLatin1());
        }
    };
    // Set by the last statement of the lambda below. A check that fails inside leaves the lambda
    // early, so the flag then stays false and the test stops after the window.
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<MantenimientoFichero>(principal->accion(item), [&](MantenimientoFichero& w) {
        QCOMPARE(w.windowTitle(), titulo);
        QCOMPARE(w.frameCodigo->title(), rotuloClave);
        QCOMPARE(w.frameDatos1->title(), QString(" Valores del Registro  "));
        const std::pair<QWidget*, QString> ayudas[] = { { w.cmdSalir, "Finaliza la Ejecucion del Programa Actual" },
            { w.cmdNew, "Inicia  Introducción Datos en el Registro" },
            { w.cmdMod, "Inicia Modificación datos del Registro" }, { w.cmdGraba, "Graba El Registro Actual" },
            { w.cmdAnula, "Anula el Registro Actual" },
            { w.cmdUndo, "Anula Modificaciones efectuadas en el Registro Actual" },
            { w.cmdBusca, "Busca el Campo Actual" }, { w.cmdMnuMntos, "Mantenimiento de Ficheros" },
            { w.txtCodRgtro(1), "Código del Registro" } };
        for (const auto& [control, ayuda] : ayudas)
            QCOMPARE(control->toolTip(), ayuda);
        QLineEdit* clave = w.txtCodRgtro(1);
        QVERIFY(clave->hasFocus());
        // largos holds the code's limit first and the description's second; the latter is checked
        // once the description has the focus.
        QCOMPARE(clave->maxLength(), largos[0]);
        // Enter on an empty code does nothing.
        teclea("\n");
        // The focus stays and neither New nor Modify comes on, so an empty code opens no record.
        QVERIFY(clave->hasFocus());
        QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());

        // Cuts the typing at the first Enter. For "t1\ntaller Norte\n" the position is 2: left(2)
        // gives t1, and mid(3) gives the description with its own Enter.
        const qsizetype finClave = tecleo.indexOf('\n');
        teclea(tecleo.left(finClave));
        QCOMPARE(clave->text(), grabado[0]);
        // New is on before Enter is pressed, so the lookup follows the typing and Enter merely
        // opens what was found.
        QVERIFY(w.cmdNew->isEnabled());
        teclea("\n");
        // The window is known here only by its base type, so the description box is found through
        // the focus. The ancestor check makes sure the focus really left the code for the values
        // frame.
        auto* descripcion = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(descripcion && w.frameDatos1->isAncestorOf(descripcion));
        QCOMPARE(descripcion->maxLength(), largos[1]);
        // A new record has nothing to delete and nothing changed to save, and Exit is off while an
        // edit is open. Undo is the way out.
        QVERIFY(!w.cmdAnula->isEnabled() && !w.cmdSalir->isEnabled() && !w.cmdGraba->isEnabled());
        QVERIFY(w.cmdUndo->isEnabled());
        teclea(tecleo.mid(finClave + 1));
        // The last Enter of the typed text lands on Save, so the next Enter saves without the
        // mouse.
        QVERIFY(w.cmdGraba->hasFocus());
        QCOMPARE(descripcion->text(), grabado[1]);
        teclea("\n");
        // Starts at 1 because field 0 is the key used to find the row.
        for (int i = 1; i < campos.size(); ++i)
            QCOMPARE(valor(tabla, campos[i], campos[0], grabado[0]).toString(), grabado[i]);
        QVERIFY(clave->hasFocus());
        // After saving, the code is left selected in its box, so typing would replace it and Enter
        // opens the same record again. Modify is now on and New is off, since the row exists.
        QCOMPARE(clave->selectedText(), grabado[0]);
        QVERIFY(w.cmdMod->isEnabled() && !w.cmdNew->isEnabled() && w.cmdSalir->isEnabled());

        // Enter on the saved code modifies it; Delete answered No keeps the edit.
        teclea("\n");
        QVERIFY(descripcion->hasFocus());
        QVERIFY(w.cmdAnula->isEnabled());
        // The answer is queued before the click, because the question comes up while click() is
        // running.
        e.cajas().no();
        w.cmdAnula->click();
        const Caja pregunta = e.cajas().cajas().last();
        QCOMPARE(pregunta.titulo, "Permiso para Anular Registro " + grabado[0]);
        QCOMPARE(pregunta.texto, EnMarco("¿Realmente Desea Anular el Registro?"));
        // vbDefaultButton2 makes No the default, so a stray Enter does not delete.
        QCOMPARE(pregunta.estilo, int(vbYesNo | vbExclamation | vbDefaultButton2));
        QVERIFY(descripcion->hasFocus());
        QVERIFY(w.frameDatos1->isEnabled());
        // The row is counted in the base as well, because an enabled frame alone would not prove
        // that nothing was deleted.
        QCOMPARE(filas(tabla, campos[0], grabado[0]), 1);
        e.cajas().si();
        w.cmdAnula->click();
        QCOMPARE(filas(tabla, campos[0], grabado[0]), 0);
        QVERIFY(clave->hasFocus());
        // The code stays in the box after the deletion and is looked up again, which is why New
        // comes on and Modify goes off without further typing.
        QCOMPARE(clave->text(), grabado[0]);
        QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
        QCOMPARE(descripcion->text(), QString());
        hecho = true;
    }));
    QVERIFY(hecho);
    // A leftover answer would mean that a question the test expected was not asked.
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstFicherosConta::secciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmSecionAdo w;
    Activa(w);
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero SECCION"));
    // Three characters at most; a shorter code is stored as typed.
    QTest::keyClicks(w.txtCodRgtro(1), "ab<d");
    // The fourth character, d, is dropped and the letters are upper-cased as they are typed; the
    // sign < is accepted.
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("AB<"));
    QVERIFY(w.cmdNew->isEnabled());
    // setText goes round the keyboard, yet the row is read back below under A1, so the
    // upper-casing does not depend on key events.
    w.txtCodRgtro(1)->setText("a1");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtTxSe->hasFocus());
    // Only the first letter of an empty description is upper-cased.
    QTest::keyClicks(w.txtTxSe, "taller");
    QCOMPARE(w.txtTxSe->text(), QString("Taller"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.cmdGraba->click();
    QCOMPARE(valor("Secion", "TxSe", "CdSe", "A1").toString(), QString("Taller"));
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));

    // Relies on the code A1, saved just above, still being in the code box.
    vaciaSinMarcar(w, w.txtTxSe);
    // Undo reads the stored text back into the box that was emptied.
    QCOMPARE(w.txtTxSe->text(), QString("Taller"));

    // An empty description is refused; one of blanks passes.
    w.txtCodRgtro(1)->setText("B");
    w.cmdNew->click();
    e.cajas().ok();
    // The blank marks the record as changed and turns Save on. click() on a disabled button does
    // nothing, so without this key the refusal would not be reached.
    QTest::keyClick(w.txtTxSe, Qt::Key_Space);
    w.txtTxSe->clear();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Nombre de la Sección"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
    QCOMPARE(filas("Secion", "CdSe", "B"), 0);
    // Three blanks count as a text here and are stored unchanged, unlike the kinds of due date,
    // where blanks are refused.
    QTest::keyClicks(w.txtTxSe, "   ");
    w.cmdGraba->click();
    QCOMPARE(valor("Secion", "TxSe", "CdSe", "B").toString(), QString("   "));

    // The default section "<>" may be deleted after Yes.
    w.txtCodRgtro(1)->setText("<>");
    // Setting the code is enough to load the row: the description appears before Modify is
    // pressed.
    QCOMPARE(w.txtTxSe->text(), QString("SECCION GENERAL"));
    w.cmdMod->click();
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(filas("Secion", "CdSe", "<>"), 0);

    // The search lists every section by code and shows the one chosen.
    PeticionBusca pedida;
    // Stands in for the search dialog. It keeps the request for the checks below and returns the
    // Recno of section XX as if the user had picked it.
    w.buscador = [&](const PeticionBusca& p) {
        pedida = p;
        return valor("Secion", "Recno", "CdSe", "XX").toLongLong();
    };
    w.cmdBusca->click();
    QCOMPARE(pedida.tabla, QString("Secion"));
    QCOMPARE(pedida.campos, QString("Recno, CdSe, TxSe"));
    QCOMPARE(pedida.campoOrden, QString("CdSe"));
    // The returned record number is turned back into a code and its description, which shows that
    // the window loads the row by Recno.
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("XX"));
    QCOMPARE(w.txtTxSe->text(), QString("PENDIENTE DISTRIBUIR"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstFicherosConta::tiposVencimiento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmTipVtoAdo w;
    Activa(w);
    // The two entries come from ClasesVencimiento, set in prepara().
    QCOMPARE(w.cmbClaseVtos->count(), 2);
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    // Two characters, the width of the column.
    QTest::keyClicks(w.txtCodRgtro(1), "tra");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("TR"));
    // The third letter was dropped, and TR already shows its stored description without Enter.
    QCOMPARE(w.txtTxTv->text(), QString("TRANSFERENCIA"));
    // A default row has no class: Save asks for it.
    QCOMPARE(w.cmbClaseVtos->currentIndex(), -1);
    w.cmdMod->click();
    QTest::keyClicks(w.txtTxTv, "X");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Clase del Tipo de Vencimiento"));
    // The text is padded with line breaks, six before and five after. The number differs between
    // windows, so it is part of what is checked.
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + "Indicar Clase del Tipo de Vencimiento" + SaltosDeLinea(5));
    QVERIFY(w.cmbClaseVtos->hasFocus());
    // A pick with no other change goes to Undo; Save comes on as the list is left.
    e.cajas().si();
    // The typed X makes this Undo ask, and the queued Yes drops it. The check for a plain
    // TRANSFERENCIA after the later save shows that the X did not reach the row.
    w.cmdUndo->click();
    w.cmdMod->click();
    QVERIFY(!w.cmdGraba->isEnabled());
    w.cmbClaseVtos->setFocus();
    // With no class chosen the index is -1, so one Down reaches entry 0, CORRIENTE.
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_Down);
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_Return);
    // Save is still off when Enter looks for the next control, so the focus goes to Undo although
    // Save is on right afterwards.
    QVERIFY(w.cmdUndo->hasFocus());
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.cmbClaseVtos->currentText(), QString("CORRIENTE"));
    // Keys other than the arrows do not move the choice; Delete clears it.
    w.cmbClaseVtos->setFocus();
    // A plain QComboBox jumps to its last entry on End. Here that would be IMPAGADOS, so the
    // unchanged text proves that the key is held back.
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_End);
    QCOMPARE(w.cmbClaseVtos->currentText(), QString("CORRIENTE"));
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_Down);
    QCOMPARE(w.cmbClaseVtos->currentText(), QString("IMPAGADOS"));
    w.cmdGraba->click();
    QCOMPARE(valor("TipVto", "ClaseVencimiento", "TipVto", "TR").toString(), QString("IMPAGADOS"));
    QCOMPARE(valor("TipVto", "TxTipVto", "TipVto", "TR").toString(), QString("TRANSFERENCIA"));
    vaciaSinMarcar(w, w.txtTxTv);

    // A description of blanks is refused.
    w.txtCodRgtro(1)->setText("ZZ");
    w.cmdNew->click();
    // These blanks must not pass as a description. A class is picked below, which leaves the
    // description as the only thing missing at Save.
    QTest::keyClicks(w.txtTxTv, "  ");
    QTest::keyClick(w.txtTxTv, Qt::Key_Return);
    QVERIFY(w.cmbClaseVtos->hasFocus());
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_Down);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción Tipo Vencimiento"));
    // The focus returns to the box at fault, not to the class list that was left last.
    QVERIFY(w.txtTxTv->hasFocus());
    QCOMPARE(filas("TipVto", "TipVto", "ZZ"), 0);

    // Deleting a row gone meanwhile tells so.
    e.cajas().si();
    // The refused record ZZ is still open and changed, so this Undo asks and takes the queued Yes.
    // Only then can another code be set.
    w.cmdUndo->click();
    w.txtCodRgtro(1)->setText("AV");
    w.cmdMod->click();
    // Removes the row behind the window's back, after it was opened for modifying and before
    // Delete is pressed.
    QVERIFY(Ejecuta(Estado().ConexionDalVex,
        "DELETE FROM " + Estado().ConexionDalVex.tabla("TipVto") + " WHERE TipVto = ?", { "AV" }));
    // Two boxes come one after the other and take the answers in this order: Yes to the
    // permission, OK to the notice that the row is gone.
    e.cajas().si().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro AV Desaparecido"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + "Registro AV Desaparecido" + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
}

// The class list drops down as it takes the focus, and on Down; the keys typed then go
// to the dropped list, Enter picking the entry it shows.
void TstFicherosConta::claseSeDespliega()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    frmTipVtoAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "tr");
    QTest::mouseClick(w.cmdMod, Qt::LeftButton);
    // QTRY_VERIFY keeps the event loop running until the condition holds or time runs out. Focus
    // changes and the drop-down may need that, so an immediate check could fail too early.
    QTRY_VERIFY(w.txtTxTv->hasFocus());
    QTest::keyClick(w.txtTxTv, Qt::Key_Return);
    QTRY_VERIFY(w.cmbClaseVtos->view()->isVisible());
    // While the list is down the keys belong to its view, so they are sent there and not to the
    // combo box. With nothing chosen before, Enter takes the first entry.
    QTest::keyClick(w.cmbClaseVtos->view(), Qt::Key_Return);
    QVERIFY(!w.cmbClaseVtos->view()->isVisible());
    QCOMPARE(w.cmbClaseVtos->currentText(), QString("CORRIENTE"));
    QTRY_VERIFY(w.cmdUndo->hasFocus());
    QVERIFY(w.cmdGraba->isEnabled());

    // Down on the list once closed drops it down again and moves the choice.
    w.cmbClaseVtos->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.cmbClaseVtos->view()->isVisible());
    // Escape closes the list and leaves CORRIENTE chosen, so the next Down moves from entry 0 to
    // entry 1.
    QTest::keyClick(w.cmbClaseVtos->view(), Qt::Key_Escape);
    QVERIFY(!w.cmbClaseVtos->view()->isVisible());
    QTest::keyClick(w.cmbClaseVtos, Qt::Key_Down);
    QCOMPARE(w.cmbClaseVtos->currentText(), QString("IMPAGADOS"));
    QTRY_VERIFY(w.cmbClaseVtos->view()->isVisible());
    QTest::keyClick(w.cmbClaseVtos->view(), Qt::Key_Return);
    // This time Save was already on when the list was left, so the focus goes to Save. The first
    // pick found it off and went to Undo.
    QTRY_VERIFY(w.cmdGraba->hasFocus());
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(valor("TipVto", "ClaseVencimiento", "TipVto", "TR").toString(), QString("IMPAGADOS"));
    // The whole path must run without a single message box, since no answer was queued.
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFicherosConta::conceptos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmConcepAdo w;
    Activa(w);
    QCOMPARE(w.txtTxCo->maxLength(), 30);
    // A code with an apostrophe is looked up literally.
    QTest::keyClicks(w.txtCodRgtro(1), "a'");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("A'"));
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    // A letter typed and taken back leaves the box empty but the record changed. Save is then on,
    // and the refusal of an empty description can be tested.
    QTest::keyClick(w.txtTxCo, Qt::Key_X);
    QTest::keyClick(w.txtTxCo, Qt::Key_Backspace);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción del Concepto"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(4) + "Indicar Descripción del Concepto" + SaltosDeLinea(3));
    // Typing into the emptied box capitalises the first letter only: cuota ordinaria becomes Cuota
    // ordinaria.
    QTest::keyClicks(w.txtTxCo, "cuota ordinaria");
    w.cmdGraba->click();
    QCOMPARE(valor("Concep", "TxCo", "CdCo", "A'").toString(), QString("Cuota ordinaria"));
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    vaciaSinMarcar(w, w.txtTxCo);

    // Search from the typed code on.
    PeticionBusca pedida;
    // Returns 0 in place of a record number. Only the request is of interest here, so no row is
    // picked.
    w.buscador = [&](const PeticionBusca& p) {
        pedida = p;
        return 0;
    };
    w.txtCodRgtro(1)->setText("B");
    w.cmdBusca->click();
    QCOMPARE(pedida.tabla, QString("Concep"));
    QCOMPARE(pedida.campos, QString("Recno, CdCo, TxCo"));
    // The typed B becomes the start of the search and goes with the operator >=, so the list
    // begins at that code.
    QCOMPARE(pedida.valorDesde, QString("B"));
    QCOMPARE(pedida.operador, QString(">="));

    // Deleting after Yes.
    w.txtCodRgtro(1)->setText("A'");
    w.cmdMod->click();
    e.cajas().si();
    w.cmdAnula->click();
    // The code is shown in the title with its apostrophe intact, and the row is gone under the
    // same literal code.
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro A'"));
    QCOMPARE(filas("Concep", "CdCo", "A'"), 0);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstFicherosConta::textosClaves()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    // Done before the window is built, because the window loads its captions as it opens. Caption
    // 3 must then show as an empty box and not stop the load.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("TextoClaves") + " SET TxClv03 = NULL WHERE CdTextoClave = 'T'"));
    frmTextoClavesAdo w;
    Activa(w);
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero TEXTOCLAVES"));
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    QCOMPARE(w.lblCdTi->text(), QString("GENERAL"));
    QCOMPARE(w.txtTxClave[0]->text(), QString("Agrupamientos Especiales Nº 00"));
    // Box n shows field TxClv followed by n in two digits, so box 15 holds TxClv15.
    QCOMPARE(w.txtTxClave[15]->text(), QString("CódAsto IvaSimple y Especiales"));
    QVERIFY(w.txtTxClave[0]->hasFocus());
    QVERIFY(!w.cmdGraba->isEnabled());
    // Enter in the last box of unchanged captions goes to Exit.
    w.txtTxClave[19]->setFocus();
    // With nothing changed, Save is off and Enter in the last box goes to Exit. After a change it
    // goes to Save, as the test from the menu shows.
    QTest::keyClick(w.txtTxClave[19], Qt::Key_Return);
    QVERIFY(w.cmdSalir->hasFocus());
    // Each word typed at the end starts with a capital.
    w.txtTxClave[3]->setFocus();
    QTest::keyClicks(w.txtTxClave[3], "zona norte");
    // Captions follow another rule than descriptions: each word gets its capital, not just the
    // first.
    QCOMPARE(w.txtTxClave[3]->text(), QString("Zona Norte"));
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    // An emptied caption is refused at Enter and at Save.
    w.txtTxClave[5]->setFocus();
    // The caption is selected as the box takes the focus, so one Backspace empties it.
    QTest::keyClick(w.txtTxClave[5], Qt::Key_Backspace);
    QCOMPARE(w.txtTxClave[5]->text(), QString());
    // Two answers are needed, one for the refusal at Enter and one for the refusal at Save. The
    // two titles differ slightly, which tells the checks apart.
    e.cajas().ok().ok();
    QTest::keyClick(w.txtTxClave[5], Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción Clave 05"));
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción la Clave 05"));
    QVERIFY(w.txtTxClave[5]->hasFocus());
    // Undo asks and puts back the stored captions.
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    QCOMPARE(w.txtTxClave[5]->text(), QString("Agrupamientos Especiales Nº 05"));
    // Box 3 had been typed over with Zona Norte, and Undo brings back the NULL of the row as an
    // empty text.
    QCOMPARE(w.txtTxClave[3]->text(), QString());
    QVERIFY(!w.cmdGraba->isEnabled());
    // Gives box 3 a text, since Save refuses an empty caption. The other boxes hold their stored
    // captions again after Undo.
    QTest::keyClicks(w.txtTxClave[3], "x");
    w.cmdGraba->click();
    // Unlike the windows with a code, this one closes when it has saved.
    QVERIFY(!w.isVisible());
    QCOMPARE(ValorUnico(b, "SELECT TxClv03 FROM " + b.tabla("TextoClaves") + " WHERE CdTextoClave = 'T'").toString(),
        QString("X"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A title without captions starts from "Sin Definir Texto" and its row is added at Save;
// without the general row the window closes.
void TstFicherosConta::textosClavesDeTitulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(CreaTitulo(Estado().ConexionDalVex));
    const Base& b = Estado().ConexionDalVex;
    {
        // Queued before the window exists, because the notice about missing captions comes up
        // while it is opening. The inner block also destroys this window before the general
        // captions are removed.
        e.cajas().ok();
        frmTextoClavesAdo w(nullptr, "4300");
        Activa(w);
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero «TxPorTi» del Titulo «4300»"));
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Titulo «4300» sin textos. SE GENERARAN AL GRABAR"));
        QCOMPARE(w.lblTxTi->text(), QString("Titulo Inexistente"));
        // The default text ends in the caption's own number in two digits, 07 for box 7.
        QCOMPARE(w.txtTxClave[7]->text(), QString("Sin Definir Texto 07"));
        QVERIFY(!w.cmdGraba->isEnabled());
        // The default text is selected when the window opens, so the typing replaces it and does
        // not add to it.
        QTest::keyClicks(w.txtTxClave[0], "clientes");
        w.cmdGraba->click();
        QCOMPARE(ValorUnico(b, "SELECT TxClv00 FROM " + b.tabla("TxPorTi") + " WHERE CdTi = ?", { "4300" }).toString(),
            QString("Clientes"));
        // An untouched caption is stored as well: the new row keeps its default text, here number
        // 19.
        QCOMPARE(ValorUnico(b, "SELECT TxClv19 FROM " + b.tabla("TxPorTi") + " WHERE CdTi = ?", { "4300" }).toString(),
            QString("Sin Definir Texto 19"));
    }
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("TextoClaves")));
    // The message is checked before show(), so it must be raised by the constructor, and its
    // answer has to be queued ahead of the declaration.
    e.cajas().ok();
    frmTextoClavesAdo w;
    QCOMPARE(e.cajas().cajas().last().titulo, QString("DESAPARECIDOS textos de claves. CANCELO PROGRAMA"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    w.show();
    // The window closes itself once it has been shown. The wait gives the event loop time to do
    // so.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The general key captions from the menu, by the keyboard: Enter through the twenty
// boxes, one caption changed word by word, Enter on to Save, which closes the window.
void TstFicherosConta::textosClavesDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    const Base& b = Estado().ConexionDalVex;
    bool cerrada = false;
    // The checks run inside the lambda while the window is open, and cerrada carries the result of
    // Save out of it.
    QVERIFY(EnVentanaDelMenu<frmTextoClavesAdo>(principal->accion("mnuTextoClaves"), [&](frmTextoClavesAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero TEXTOCLAVES"));
        QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor SIN Textos Especificos"));
        QVERIFY(w.txtTxClave[0]->hasFocus());
        QCOMPARE(w.txtTxClave[0]->selectedText(), QString("Agrupamientos Especiales Nº 00"));
        // Each turn checks the focus before pressing Enter, so box i is proved to lead to box i +
        // 1. After box 19 nothing has changed, and the focus falls on Exit.
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtTxClave[i]));
            QCOMPARE(w.txtTxClave[i]->maxLength(), 30);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(w.cmdSalir->hasFocus());
        // A full box takes no more keys and nothing changes.
        w.txtTxClave[18]->setFocus();
        // End drops the selection, so the x would be added and not replace the text. The caption
        // is exactly 30 characters long, the limit checked above, so the key is refused and the
        // record stays unchanged.
        QTest::keyClick(w.txtTxClave[18], Qt::Key_End);
        QTest::keyClicks(w.txtTxClave[18], "x");
        QCOMPARE(w.txtTxClave[18]->text(), QString("Agrupamientos Especiales Nº 18"));
        QVERIFY(!w.cmdGraba->isEnabled() && !w.cmdUndo->isEnabled() && w.cmdSalir->isEnabled());
        // Typed over the selection, each word starts with a capital.
        w.txtTxClave[19]->setFocus();
        QTest::keyClicks(w.txtTxClave[19], "zona de obras");
        QCOMPARE(w.txtTxClave[19]->text(), QString("Zona De Obras"));
        QVERIFY(w.cmdGraba->isEnabled() && w.cmdUndo->isEnabled() && !w.cmdSalir->isEnabled());
        QTest::keyClick(w.txtTxClave[19], Qt::Key_Return);
        // The same Enter that led to Exit in the loop leads to Save now, because the caption was
        // changed.
        QVERIFY(w.cmdGraba->hasFocus());
        QTest::keyClick(w.cmdGraba, Qt::Key_Return);
        // Read here while the reference to the window is still valid.
        cerrada = !w.isVisible();
        QCOMPARE(ValorUnico(b, "SELECT TxClv19 FROM " + b.tabla("TextoClaves") + " WHERE CdTextoClave = 'T'")
                     .toString(),
            QString("Zona De Obras"));
    }));
    QVERIFY(cerrada);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// Each row gives a kind, the two settings and the six letter pairs expected. The pairs stand in
// the order of OperCdSe, OperDstn, OperCdCo, OperTxCo, OperCdDo and OperVto, the order in which
// the window numbers its rules.
void TstFicherosConta::operatiPorDefecto_data()
{
    QTest::addColumn<QString>("actPas");
    QTest::addColumn<int>("comoCdSe");
    QTest::addColumn<int>("comoDstn");
    QTest::addColumn<QStringList>("reglas");
    // The third and fourth pairs are LL and SS in each row. The last two follow the kind: SL AL
    // for A, LS LA for P and NN NN for G and J.
    QTest::newRow("AT") << "A" << 0 << 0 << QStringList { "NN", "NN", "LL", "SS", "SL", "AL" };
    // The section pair depends on both the kind and comoCdSe: P gets SS under 2 and, in the test
    // from the menu, NN under 1. G has it under 1, while A does not.
    QTest::newRow("PN") << "P" << 2 << 0 << QStringList { "SS", "NN", "LL", "SS", "LS", "LA" };
    QTest::newRow("GN") << "G" << 1 << 1 << QStringList { "SS", "SS", "LL", "SS", "NN", "NN" };
    // The destination pair depends on comoDstn and not on the kind in these rows: 0 gives NN, 1
    // and 2 give SS.
    QTest::newRow("A uso 1") << "A" << 1 << 2 << QStringList { "NN", "SS", "LL", "SS", "SL", "AL" };
    QTest::newRow("J") << "J" << 0 << 0 << QStringList { "NN", "NN", "LL", "SS", "NN", "NN" };
}

void TstFicherosConta::operatiPorDefecto()
{
    QFETCH(QString, actPas);
    QFETCH(int, comoCdSe);
    QFETCH(int, comoDstn);
    QFETCH(QStringList, reglas);
    QCOMPARE(OperatiPorDefecto(actPas, comoCdSe, comoDstn), reglas);
}

// Each row gives six stored values, where an empty QVariant stands for NULL, and the pairs that
// result from merging them with the defaults in def.
void TstFicherosConta::mezclaOperati_data()
{
    QTest::addColumn<QVariantList>("guardados");
    QTest::addColumn<QStringList>("reglas");
    const QStringList def { "NN", "NN", "LL", "SS", "SL", "AL" };
    // A NULL leaves the default pair whole, so six of them give back def.
    QTest::newRow("nulos") << QVariantList { {}, {}, {}, {}, {}, {} } << def;
    // A single stored letter counts for both positions: S turns the default NN into SS.
    QTest::newRow("una letra") << QVariantList { "S", {}, {}, {}, {}, {} }
                               << QStringList { "SS", "NN", "LL", "SS", "SL", "AL" };
    // Each letter is judged alone, by what its rule allows. SX over NN keeps S and falls back to N
    // for the X. EN over SL gives SN, as E is not allowed there. SE over AL gives AE, as S is not
    // allowed in that rule although E is.
    QTest::newRow("fuera de la regla") << QVariantList { "SX", {}, {}, {}, "EN", "SE" }
                                       << QStringList { "SN", "NN", "LL", "SS", "SN", "AE" };
    // Letters are compared with their case: ss falls back to NN, sS keeps only its second letter
    // and gives NS, and ea leaves AL.
    QTest::newRow("minusculas") << QVariantList { "ss", "sS", {}, {}, {}, "ea" }
                                << QStringList { "NN", "NS", "LL", "SS", "SL", "AL" };
}

void TstFicherosConta::mezclaOperati()
{
    QFETCH(QVariantList, guardados);
    QFETCH(QStringList, reglas);
    // The defaults are written out again and must stay equal to def in the data slot, since the
    // expected pairs are worked out from them.
    QCOMPARE(MezclaOperati({ "NN", "NN", "LL", "SS", "SL", "AL" }, guardados), reglas);
}

void TstFicherosConta::operati()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    const QString tabla = b.tabla("Operati");
    // Empties the table so that A + T counts as new, and the row inserted next is the only one the
    // window can find.
    QVERIFY(Ejecuta(b, "DELETE FROM " + tabla));
    // The values cover each case of the merge: SS against a default of NN, the unknown single
    // letter X, the lower-case sn, and NS, LL and EA, which are valid and must be kept.
    QVERIFY(Ejecuta(b, "INSERT INTO " + tabla + " (ActPas, TerBan, OperCdSe, OperDstn, OperCdCo, OperTxCo, OperCdDo, "
                          "OperVto) VALUES ('J', 'N', 'SS', 'X', 'sn', 'NS', 'LL', 'EA')"));
    Constantes().ComoCdSe = 0;
    Constantes().ComoDstn = 0;
    frmOperatiAdo w;
    Activa(w);
    // Uses click() and not setChecked(), because only a click raises the clicked signal a user
    // would cause.
    auto elige = [](QButtonGroup* g, int i) { g->button(i)->click(); };
    // One group chosen: only Exit.
    elige(w.opbActPas, 0);
    // The record is named by a pair of choices, so one alone leads to no lookup.
    QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    // A kind without a row: New with the defaults; saving adds them.
    elige(w.opbTerBan, 0);
    QVERIFY(w.cmdNew->isEnabled());
    QVERIFY(!w.cmdMod->isEnabled());
    w.cmdNew->click();
    QCOMPARE(w.frameDatos->title(), QString("     CUENTAS DE ACTIVO Y TERCEROS      "));
    const QStringList esperadas { "NN", "NN", "LL", "SS", "SL", "AL" };
    for (int i = 0; i < 6; ++i)
        QCOMPARE(w.letrasActuales(i), esperadas[i]);
    // With ComoCdSe at 0 the section rule cannot be edited, though its letters are still shown and
    // saved.
    QVERIFY(!w.marcosSeccion[0]->isEnabled());
    // The defaults of a new record do not count as a change. Save comes on with the first click on
    // a rule.
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled());
    // The first index of reglas is the letter's position and the second is the rule; button 0 is
    // S. This click changes the second letter of rule 2, so LL becomes LS.
    elige(w.reglas[1][2], 0);
    QVERIFY(w.cmdGraba->isEnabled());
    w.cmdGraba->click();
    QCOMPARE(ValorUnico(b, "SELECT OperCdCo FROM " + tabla + " WHERE ActPas = 'A' AND TerBan = 'T'").toString(),
        QString("LS"));
    QCOMPARE(ValorUnico(b, "SELECT OperVto FROM " + tabla + " WHERE ActPas = 'A' AND TerBan = 'T'").toString(),
        QString("AL"));
    QVERIFY(w.frameCodigo->isEnabled());
    // checkedId() is -1 when no button is checked. The choice is cleared after saving, so both
    // groups have to be chosen again each time below.
    QCOMPARE(w.opbActPas->checkedId(), -1);

    // Kind "J" is opened, saved and deleted like the others; stored letters win in the
    // disabled section frames, and an unknown letter keeps the default.
    elige(w.opbActPas, 3);
    // Button 3 of the first group and button 1 of the second make the key J + N, the row inserted
    // above.
    elige(w.opbTerBan, 1);
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    QCOMPARE(w.frameDatos->title(), QString("     CUENTAS INDEFINIDAS Y NORMALES      "));
    QVERIFY(w.cmdAnula->isEnabled());
    QCOMPARE(w.letrasActuales(0), QString("SS"));
    // The stored X fits no choice, so both letters come from the default NN. The next check does
    // the same with sn, which falls back to LL.
    QCOMPARE(w.letrasActuales(1), QString("NN"));
    QCOMPARE(w.letrasActuales(2), QString("LL"));
    QCOMPARE(w.letrasActuales(3), QString("NS"));
    QCOMPARE(w.letrasActuales(5), QString("EA"));
    elige(w.reglas[0][4], 0);
    w.cmdGraba->click();
    // The stored X is now replaced by NN: saving writes the merged pairs and not just the rule
    // that was clicked.
    QCOMPARE(ValorUnico(b, "SELECT OperDstn FROM " + tabla + " WHERE ActPas = 'J' AND TerBan = 'N'").toString(),
        QString("NN"));
    // Rule 4 was stored as LL; the click changed only its first letter to S.
    QCOMPARE(ValorUnico(b, "SELECT OperCdDo FROM " + tabla + " WHERE ActPas = 'J' AND TerBan = 'N'").toString(),
        QString("SL"));
    elige(w.opbActPas, 3);
    elige(w.opbTerBan, 1);
    w.cmdMod->click();
    e.cajas().no();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro JN"));
    QCOMPARE(e.cajas().cajas().last().estilo, vbYesNo | vbExclamation | vbDefaultButton2);
    // After No the edit is still open, so Delete can be pressed again without choosing the kind
    // anew.
    QVERIFY(w.cmdUndo->isEnabled());
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + tabla + " WHERE ActPas = 'J'").toInt(), 0);
    QVERIFY(w.frameCodigo->isEnabled());

    // Undo without changes asks nothing; with changes it asks.
    elige(w.opbActPas, 2);
    elige(w.opbTerBan, 1);
    w.cmdNew->click();
    QCOMPARE(w.letrasActuales(4), QString("NN"));
    // No answer is queued for this Undo. The second round changes a rule first, and then the
    // question appears.
    w.cmdUndo->click();
    QVERIFY(w.frameCodigo->isEnabled());
    elige(w.opbActPas, 2);
    elige(w.opbTerBan, 1);
    w.cmdNew->click();
    elige(w.reglas[0][4], 0);
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().no();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    // The kind frame stays disabled, which shows that No kept the edit open.
    QVERIFY(!w.frameCodigo->isEnabled());
    e.cajas().si();
    w.cmdUndo->click();
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The operating rules from the menu, by the keyboard: the kind chosen with the arrows,
// Space and Tab, the window collapsed and expanded, the defaults of New by the
// settings and the row saved.
void TstFicherosConta::operatiDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    const QString tabla = b.tabla("Operati");
    // Removes only the rows with N, so G + N and P + N are offered as new while the rest of the
    // table stays.
    QVERIFY(Ejecuta(b, "DELETE FROM " + tabla + " WHERE TerBan = 'N'"));
    // Set before the window opens, since the defaults of New and the enabled frames depend on
    // them.
    Constantes().ComoCdSe = 1;
    Constantes().ComoDstn = 2;
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    // Takes a key of two letters, such as GN, splits it into G and N and returns the six stored
    // pairs as one text. A single comparison then covers the whole row.
    const auto fila = [&](const QString& clave) {
        QStringList r;
        for (const char* campo : { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" })
            r << ValorUnico(b, "SELECT " + QString(campo) + " FROM " + tabla + " WHERE ActPas = ? AND TerBan = ?",
                     { clave.left(1), clave.mid(1) })
                     .toString();
        return r.join(' ');
    };
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmOperatiAdo>(principal->accion("mnuOperati"), [&](frmOperatiAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero OPERATI"));
        QCOMPARE(w.frameCodigo->title(), QString(" T I P O   D E   C U E N T A "));
        QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
        QCOMPARE(w.cmdMnuMntos->toolTip(), QString("Mantenimiento de Ficheros"));
        QStringList rotulos;
        for (QButtonGroup* g : { w.opbActPas, w.opbTerBan })
            for (QAbstractButton* o : g->buttons())
                rotulos << o->text();
        // The captions are joined in button order, which also fixes what the numbers passed to
        // button() below stand for: 2 is Gestión and, in the second group, 1 is Normal.
        QCOMPARE(rotulos.join('|'), QString("Activo|Pasivo|Gestión|Jest (8/9)|Terceros|Normal|Bancos|Inmovilizado"));
        // Collapsed: the values frame lies below the window's edge.
        QVERIFY(w.frameDatos->geometry().top() >= w.height());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.opbActPas->button(0)));
        // The first button has the focus but is not chosen, so opening the window selects no kind.
        QCOMPARE(w.opbActPas->checkedId(), -1);
        QCOMPARE(w.opbTerBan->checkedId(), -1);
        // States what holds while no complete kind is chosen: the five record buttons are off, and
        // Exit and the maintenance menu are on.
        const auto soloSalir = [&] {
            for (QPushButton* c : { w.cmdNew, w.cmdMod, w.cmdGraba, w.cmdAnula, w.cmdUndo })
                QVERIFY(!c->isEnabled());
            QVERIFY(w.cmdSalir->isEnabled() && w.cmdMnuMntos->isEnabled());
        };
        // Gestión then Normal, by the keyboard: one group chosen leaves only Exit.
        QWidget* foco = QApplication::focusWidget();
        // Two Rights go from button 0 to button 2. The focus is read again for each key, because
        // the arrows move it to another button.
        QTest::keyClick(foco, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.opbActPas->checkedId(), 2);
        soloSalir();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w.frameCodigo->isAncestorOf(QApplication::focusWidget()));
        // Tab leaves the first group as a whole and lands on the first button of the second.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.opbTerBan->button(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.opbTerBan->checkedId(), 1);
        QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());

        // New on G + N: the section by ComoCdSe 1 and the destination by ComoDstn 2.
        w.cmdNew->click();
        QCOMPARE(w.frameDatos->title(), QString("     CUENTAS DE GESTION Y NORMALES      "));
        // The window has grown: the values frame that lay below its edge now ends inside it.
        QVERIFY(w.frameDatos->geometry().bottom() < w.height());
        // Settings 1 and 2 enable the section and destination frames here; with ComoCdSe at 0 the
        // section frame is disabled.
        QVERIFY(w.marcosSeccion[0]->isEnabled() && w.marcosDestino[1]->isEnabled());
        QVERIFY(!w.frameCodigo->isEnabled() && !w.cmdGraba->isEnabled() && !w.cmdAnula->isEnabled());
        QVERIFY(!w.cmdSalir->isEnabled() && w.cmdUndo->isEnabled());
        QStringList vistas;
        for (int i = 0; i < 6; ++i)
            vistas << w.letrasActuales(i);
        QCOMPARE(vistas.join(' '), QString("SS SS LL SS NN NN"));
        // The first click on a rule marks the record changed.
        w.reglas[1][3]->button(1)->click();
        QVERIFY(w.cmdGraba->isEnabled());
        w.cmdGraba->click();
        // Button 1 is N, so the click on the second letter of rule 3 turned SS into SN. The other
        // five pairs are stored as New proposed them.
        QCOMPARE(fila("GN"), QString("SS SS LL SN NN NN"));
        QVERIFY(w.frameCodigo->isEnabled());
        QCOMPARE(w.opbActPas->checkedId(), -1);
        // Saving collapses the window again, with the values frame back below its edge.
        QVERIFY(w.frameDatos->geometry().top() >= w.height());

        // New on P + N: no section for P under ComoCdSe 1, the mirror of A's rules.
        w.opbActPas->button(1)->click();
        w.opbTerBan->button(1)->click();
        w.cmdNew->click();
        QCOMPARE(w.frameDatos->title(), QString("     CUENTAS DE PASIVO Y NORMALES      "));
        vistas.clear();
        for (int i = 0; i < 6; ++i)
            vistas << w.letrasActuales(i);
        // The defaults SL AL of kind A appear here with their letters swapped, as LS LA.
        QCOMPARE(vistas.join(' '), QString("NN SS LL SS LS LA"));
        hecho = true;
        e.cajas().si();
        // Changes a rule so that the Undo below asks and uses the queued Yes. Nothing of P + N is
        // saved.
        w.reglas[0][0]->button(0)->click();
        w.cmdUndo->click();
        QVERIFY(w.frameCodigo->isEnabled());
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstFicherosConta::anchosDeCajas_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<int>("largoCodigo");
    QTest::addColumn<int>("largoTexto");
    QTest::addColumn<QString>("letraCodigo"); // the letters the code box is as wide as
    QTest::addColumn<QString>("letraTexto");
    // For concepts the code box has room for one m more than the code's length: 2 gives three and
    // 4 gives five. For sections it is as many W as the length.
    QTest::newRow("concepts") << "Concep" << 2 << 20 << "mmm" << QString(20, 'm');
    QTest::newRow("concepts, longer codes") << "Concep" << 4 << 30 << "mmmmm" << QString(30, 'm');
    // A text of 250 letters is meant to exceed the screen, so that the width comes from the space
    // left and not from the letters.
    QTest::newRow("concepts, a text wider than the screen") << "Concep" << 2 << 250 << "mmm" << QString(250, 'm');
    QTest::newRow("sections") << "Secion" << 3 << 30 << "WWW" << QString(30, 'W');
    QTest::newRow("sections, one letter") << "Secion" << 1 << 30 << "W" << QString(30, 'W');
    // A code of two characters is measured here with three W.
    QTest::newRow("due-date types") << "TipVto" << 2 << 30 << "WWW" << QString(30, 'W');
}

// The code box as wide as its letters; the text box as its letters, or what the screen
// leaves; the values frame a margin past it, the window three margins wider than the
// frame, and the side buttons' frame ending where the values frame ends.
void TstFicherosConta::anchosDeCajas()
{
    QFETCH(QString, ventana);
    QFETCH(int, largoCodigo);
    QFETCH(int, largoTexto);
    QFETCH(QString, letraCodigo);
    QFETCH(QString, letraTexto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // A reference to the shared settings, changed after the tables are created and before the
    // window is built. The window takes its sizes from them, so setting them later would come too
    // late.
    ConstantesDalVex& k = Constantes();
    k.LongCdCo = largoCodigo;
    k.LongTxCo = largoTexto;
    k.LongCdSe = largoCodigo;
    k.LongCdAs = largoCodigo;
    // Declared after the session, so the window is destroyed before the base it uses.
    std::unique_ptr<MantenimientoFichero> w;
    // Points to a box owned by the window and is taken from the derived class, because the base
    // class pointer kept in w does not offer it.
    QLineEdit* texto = nullptr;
    if (ventana == "Concep") {
        auto* v = new frmConcepAdo;
        texto = v->txtTxCo;
        w.reset(v);
    } else if (ventana == "Secion") {
        auto* v = new frmSecionAdo;
        texto = v->txtTxSe;
        w.reset(v);
    } else {
        auto* v = new frmTipVtoAdo;
        texto = v->txtTxTv;
        w.reset(v);
    }
    Activa(*w);
    const QFontMetrics fm(w->font());
    QCOMPARE(w->txtCodRgtro(1)->width(), fm.horizontalAdvance(letraCodigo));
    // The margin is read from the window itself, so the checks below test proportions and not
    // fixed pixels.
    const int margen = w->frameDatos1->x();
    // What the screen leaves for the text box. With a screen of 800, a margin of 8, 500 twips
    // taken as 33 pixels and the box at 20, that is 800 - 24 - 33 - 20 = 723.
    const int sitio = w->screen()->geometry().width() - 3 * margen - TwipsAPixeles(w.get(), 500) - texto->x();
    QCOMPARE(texto->width(), qMin(fm.horizontalAdvance(letraTexto), sitio));
    // With the same numbers the frame is 20 + 723 + 8 = 751 wide and the window 24 + 751 = 775,
    // which still fits the screen of 800.
    QCOMPARE(w->frameDatos1->width(), texto->x() + texto->width() + margen);
    QCOMPARE(w->width(), 3 * margen + w->frameDatos1->width());
    // Found by object name, so renaming that frame makes the next check fail.
    const QWidget* lado = w->findChild<QWidget*>("FrameSaleBusca");
    QVERIFY(lado);
    // QRect::right() is left + width - 1 for both frames, so the comparison is exact. Both have to
    // be placed in the same parent for it to mean anything.
    QCOMPARE(lado->geometry().right(), w->frameDatos1->geometry().right());
    QCOMPARE(w->cmdSalir->parentWidget(), lado);
    QVERIFY(!lado->geometry().intersects(w->frameDatos1->geometry()));
}

// Supplies main() with an application object and runs the slots. The class with Q_OBJECT is
// declared in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstFicherosConta)
#include "tst_ficherosconta.moc"
