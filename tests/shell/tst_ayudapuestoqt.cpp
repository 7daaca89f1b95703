/*
 * Drives the personal help-note window through real Qt key, mouse and focus events, then checks
 * the widgets, the stored notes, the saved settings and the message boxes. A test usually stores
 * notes first, opens the window, queues the answers its message boxes will get, acts, and reads
 * the results back with LeeAyuda or NumeroDeAyudas. Answers must be queued before the action,
 * because a box comes up inside the call that causes it. Notes are found by user, help name and
 * kind, so many checks also confirm that neighbouring notes did not change.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAyudaPuesto.h"
#include "platform/Registro.h"
#include "shell/AyudaParticularxPuesto.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Fixture that a test builds on its stack. Members are destroyed in reverse order, so the window
// goes first, while the connection, the session and the environment it runs on still exist; keep w
// last.
struct Ventana {
    EntornoPrueba e;
    SesionPrueba s{e, Motor::SQLite};
    Base b;
    std::unique_ptr<AyudaParticularxPuesto> w;
    // The shared state is reset before it is filled, otherwise the reset would wipe the connection
    // and the user. The window is not created here, so a test can store notes before abre() builds
    // it.
    Ventana()
    {
        ReiniciaEstadoPrueba();
        b = s.base("baselist");
        Estado().ConexionBaseList = b;
        Estado().KeyUsuActivo = QStringLiteral("JEFE");
    }
    void abre()
    {
        w = std::make_unique<AyudaParticularxPuesto>();
        w->show();
        w->activateWindow();
        // The kind list drops down when it takes the focus; close it until the
        // window is active with the focus in one of its own boxes.
        QTRY_VERIFY(listaCerrada());
    }
    // Not a pure query: QTRY_VERIFY calls it repeatedly, and a call that finds a popup closes it,
    // reactivates the window and reports false so that the next poll looks again. It turns true
    // once the window is active and the focus is on one of its direct children.
    bool listaCerrada()
    {
        if (QApplication::activePopupWidget()) {
            w->Combo1()->hidePopup();
            w->activateWindow();
            return false;
        }
        return QApplication::activeWindow() == w.get() && QApplication::focusWidget()
               && QApplication::focusWidget()->parent() == w.get();
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand. The index is zero-based while the stored kind is one higher:
    // eligeTipo(1) works on kind "2".
    void eligeTipo(int i)
    {
        w->Combo1()->setCurrentIndex(i);
        emit w->Combo1()->activated(i);
    }
    // Selecting everything first makes the typed text replace the note instead of adding to it.
    // The window turns letters to capitals, so tests type "nota" and expect "NOTA".
    void escribe(const QString& texto)
    {
        w->txtComent()->setFocus();
        w->txtComent()->selectAll();
        QTest::keyClicks(w->txtComent(), texto);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and cambioDeNombre_data feeds rows to cambioDeNombre.
// Each test makes its own Ventana, so none relies on what another left behind.
class TstAyudaPuestoQt : public QObject {
    Q_OBJECT
private slots:
    void primerUso();
    void notaPorTipo();
    void notaSinTipo();
    void teclasDeLaNota();
    void cambioDeNombre_data();
    void cambioDeNombre();
    void grabaTrasCopiar();
    void cerrarSinGrabar();
    void grabarSinNombre();
    void deshacerYEscape();
    void teclasDelNombre();
    void clicEnGrabarDejaElNombre();
};

void TstAyudaPuestoQt::primerUso()
{
    Ventana v;
    v.abre();
    QCOMPARE(v.w->windowTitle(), QString("AYUDA PERSONAL"));
    QCOMPARE(v.w->LblUsuario()->text(), QString("JEFE"));
    QCOMPARE(v.w->TxtPto()->text(), QString("JEFE"));
    // With no help name chosen yet, the active user's name is taken and also written to the
    // settings.
    QCOMPARE(GetSetting("Velmor", "Cualquiera", "NombreDeLaAyuda"), QString("JEFE"));
    QCOMPARE(v.w->Combo1()->count(), 3);
    QCOMPARE(v.w->Combo1()->itemText(2), QString("3.- Otros Comentarios"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
    QVERIFY(v.w->cmdUndo()->isEnabled());
}

void TstAyudaPuestoQt::notaPorTipo()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "1", "SOBRE LA APLICACION") == ResultadoAyuda::Grabada);
    v.abre();
    // No kind is chosen, and no note read, until the user picks one.
    QCOMPARE(v.w->Combo1()->currentText(), QString());
    QCOMPARE(v.w->txtComent()->toPlainText(), QString());
    v.eligeTipo(0);
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("SOBRE LA APLICACION"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
    // A kind without a note keeps the text shown; saving stores it under that kind.
    v.eligeTipo(1);
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("SOBRE LA APLICACION"));
    QVERIFY(v.w->cmdGraba()->isEnabled());
    QVERIFY(!v.w->cmdUndo()->isEnabled());
    v.escribe("listado de saldos");
    // Typing locks the kind list, so the unsaved text cannot move to another kind; saving unlocks
    // it.
    QVERIFY(!v.w->Combo1()->isEnabled());
    v.w->cmdGraba()->click();
    // value_or("-") keeps a missing note apart from one stored with empty text.
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "2").value_or("-"), QString("LISTADO DE SALDOS"));
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "1").value_or("-"), QString("SOBRE LA APLICACION"));
    QVERIFY(v.w->Combo1()->isEnabled());
    QVERIFY(!v.w->cmdGraba()->isEnabled());
}

// A note typed before a kind is chosen is saved under the list's text as it stands,
// leaving the stored notes of every kind as they were.
void TstAyudaPuestoQt::notaSinTipo()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "1", "SOBRE LA APLICACION") == ResultadoAyuda::Grabada);
    v.abre();
    v.escribe("nueva");
    v.w->cmdGraba()->click();
    QCOMPARE(v.e.cajas().textos(), QStringList());
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "").value_or("-"), QString("NUEVA"));
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "1").value_or("-"), QString("SOBRE LA APLICACION"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
}

void TstAyudaPuestoQt::teclasDeLaNota()
{
    Ventana v;
    v.abre();
    v.eligeTipo(2);
    v.escribe("o'brien, ");
    // The ñ is sent as a key code with its own text and must come out as a capital. The apostrophe
    // typed earlier is dropped, so "o'brien, " plus "ñu" gives "OBRIEN, ÑU".
    QTest::sendKeyEvent(QTest::Click, v.w->txtComent(), Qt::Key_Ntilde, QStringLiteral("ñ"), Qt::NoModifier);
    QTest::keyClicks(v.w->txtComent(), "u");
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("OBRIEN, ÑU"));
    // Escape gives back the text the box had when it got the focus.
    QTest::keyClick(v.w->txtComent(), Qt::Key_Escape);
    QCOMPARE(v.w->txtComent()->toPlainText(), QString());
}

// respuestas holds the answers in the order the boxes ask: change the name, copy the notes,
// acknowledge a message. notasNuevo is the number of notes expected under PC1 afterwards.
void TstAyudaPuestoQt::cambioDeNombre_data()
{
    QTest::addColumn<QStringList>("respuestas");
    QTest::addColumn<bool>("yaTiene");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("notasNuevo");
    QTest::newRow("declined: the name comes back") << QStringList{"no"} << false << "JEFE" << 0;
    QTest::newRow("accepted and copied") << QStringList{"si", "si"} << false << "PC1" << 2;
    QTest::newRow("accepted, not copied") << QStringList{"si", "no"} << false << "PC1" << 0;
    QTest::newRow("new name has notes") << QStringList{"si", "si", "ok"} << true << "PC1" << 1;
}

void TstAyudaPuestoQt::cambioDeNombre()
{
    QFETCH(QStringList, respuestas);
    QFETCH(bool, yaTiene);
    QFETCH(QString, nombre);
    QFETCH(int, notasNuevo);
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "1", "A") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "2", "B") == ResultadoAyuda::Grabada);
    // The existing PC1 note uses kind 3, which JEFE lacks, so a count of 1 proves nothing was
    // copied; merging both sets would give 3.
    if (yaTiene)
        QVERIFY(GrabaAyuda(v.b, "JEFE", "PC1", "3", "C") == ResultadoAyuda::Grabada);
    v.abre();
    for (const QString& r : respuestas)
        r == QLatin1String("si") ? v.e.cajas().si() : r == QLatin1String("no") ? v.e.cajas().no() : v.e.cajas().ok();
    v.w->TxtPto()->setFocus();
    v.w->TxtPto()->selectAll();
    QTest::keyClicks(v.w->TxtPto(), "pc1");
    QCOMPARE(v.w->TxtPto()->text(), QString("PC1"));
    v.w->txtComent()->setFocus(); // leaves the help name
    // No answer left over means that as many boxes appeared as the row expected.
    QCOMPARE(v.e.cajas().pendientes(), 0);
    QCOMPARE(v.e.cajas().cajas().value(0).titulo, QString("¡ HA CAMBIADO EL NOMBRE DE LA AYUDA !"));
    QCOMPARE(v.e.cajas().textos().value(0).split("\r\n").size(), 15);
    // The box and the saved setting must agree: both hold PC1 when the change is accepted and JEFE
    // when it is declined.
    QCOMPARE(v.w->TxtPto()->text(), nombre);
    QCOMPARE(GetSetting("Velmor", "Cualquiera", "NombreDeLaAyuda"), nombre);
    QCOMPARE(NumeroDeAyudas(v.b, "JEFE", "PC1"), notasNuevo);
    // The declined row has a single answer and enters neither branch, as the copy question is not
    // reached.
    if (yaTiene)
        QCOMPARE(v.e.cajas().textos().last(), QString("El Usuario/Puesto «PC1» ya tiene sus ayudas"));
    else if (respuestas.size() > 1)
        QCOMPARE(v.e.cajas().textos().value(1), QString("¿Copia TODAS las ayudas de JEFE"));
}

// The note shown after its notes were copied to the new help name is saved over the
// copy, asking nothing.
void TstAyudaPuestoQt::grabaTrasCopiar()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "1", "A") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "2", "B") == ResultadoAyuda::Grabada);
    v.abre();
    v.eligeTipo(0);
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("A"));
    v.e.cajas().si().si();
    v.w->TxtPto()->setFocus();
    v.w->TxtPto()->selectAll();
    QTest::keyClicks(v.w->TxtPto(), "pc1");
    v.w->txtComent()->setFocus(); // leaves the help name: renamed and copied
    QCOMPARE(NumeroDeAyudas(v.b, "JEFE", "PC1"), 2);
    // Clears the record of the rename and copy boxes, so the empty list checked below speaks for
    // the save alone.
    v.e.cajas().limpia();
    v.escribe("x");
    QTest::mouseClick(v.w->cmdGraba(), Qt::LeftButton);
    QCOMPARE(v.e.cajas().textos(), QStringList());
    // Only kind 1 under PC1 becomes X. Its kind 2 keeps the copied B, and JEFE's own kind 1 keeps
    // A, which shows that the copy is separate from its source.
    QCOMPARE(LeeAyuda(v.b, "JEFE", "PC1", "1").value_or("-"), QString("X"));
    QCOMPARE(LeeAyuda(v.b, "JEFE", "PC1", "2").value_or("-"), QString("B"));
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "1").value_or("-"), QString("A"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
}

void TstAyudaPuestoQt::cerrarSinGrabar()
{
    Ventana v;
    v.abre();
    v.eligeTipo(0);
    v.escribe("pendiente");
    // One answer for each close: No keeps the window open, Yes lets the second attempt through.
    v.e.cajas().no().si();
    v.w->close();
    QVERIFY(v.w->isVisible());
    QCOMPARE(v.e.cajas().textos().value(0), QString("¿Desea finalizar SIN GRABAR?"));
    v.w->close();
    QVERIFY(!v.w->isVisible());
    QVERIFY(!GetSetting(Estado().CodigoAplicacion(), "AyudaParticularxPuesto", "WIDTH").isEmpty());
}

void TstAyudaPuestoQt::grabarSinNombre()
{
    Ventana v;
    v.abre();
    v.eligeTipo(0);
    v.escribe("x");
    // The name is emptied while the focus stays in the note, and click() moves no focus, so the
    // change-of-name question does not come up and the save itself must refuse the empty name.
    v.w->TxtPto()->clear();
    v.e.cajas().ok();
    v.w->cmdGraba()->click();
    QCOMPARE(v.e.cajas().textos(), QStringList{"Indicar Nombre o Clave de la Ayuda"});
}

// Undo asks before losing the typed note and before leaving; Esc on a button leaves
// the window open, so a note is never dropped without the closing question.
void TstAyudaPuestoQt::deshacerYEscape()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "JEFE", "1", "GUARDADA") == ResultadoAyuda::Grabada);
    v.abre();
    v.eligeTipo(0);
    v.escribe("nota");
    QVERIFY(v.w->cmdGraba()->isEnabled());
    v.w->cmdUndo()->setFocus();
    QTest::keyClick(v.w->cmdUndo(), Qt::Key_Escape);
    v.w->Combo1()->setFocus();
    // The list drops down on taking the focus; it is closed so that Esc is tried on the box
    // itself.
    v.w->Combo1()->hidePopup();
    QTest::keyClick(v.w->Combo1(), Qt::Key_Escape);
    QVERIFY(v.w->isVisible());
    QVERIFY(v.e.cajas().cajas().isEmpty());

    v.e.cajas().no();
    v.w->cmdUndo()->click();
    const Caja c = v.e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("¿Desea perder el trabajo SIN GRABAR?"));
    // The second button, No, is the default, so a hasty Enter keeps the typed note.
    QCOMPARE(c.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("NOTA"));
    QVERIFY(v.w->cmdGraba()->isEnabled());
    v.e.cajas().si();
    v.w->cmdUndo()->click();
    // Yes brings back the stored note and returns the buttons and the list to their unedited
    // state.
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("GUARDADA"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
    QVERIFY(v.w->Combo1()->isEnabled());

    // Nothing unsaved: Undo offers to leave; No reads the note again.
    v.e.cajas().limpia();
    v.e.cajas().no().si();
    v.w->cmdUndo()->click();
    QVERIFY(v.w->isVisible());
    v.w->cmdUndo()->click();
    QCOMPARE(v.e.cajas().textos().value(0), QString("¿Desea finalizar este formulario?"));
    QCOMPARE(v.e.cajas().pendientes(), 0);
    QVERIFY(!v.w->isVisible());
    QVERIFY(!GetSetting(Estado().CodigoAplicacion(), "AyudaParticularxPuesto", "WIDTH").isEmpty());
}

// A help name without notes opens the note for typing; Esc gives back the name the box
// had, then goes to Undo; Enter goes on to the note, asking nothing for the same name.
void TstAyudaPuestoQt::teclasDelNombre()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    QVERIFY(GrabaAyuda(v.b, "JEFE", "PC1", "1", "DEL PUESTO") == ResultadoAyuda::Grabada);
    v.abre();
    v.eligeTipo(0);
    v.w->TxtPto()->setFocus();
    v.w->TxtPto()->selectAll();
    QTest::keyClicks(v.w->TxtPto(), "pc1");
    // The note is looked up as the name is typed, before the box loses the focus: once "PC1" is
    // complete its note appears.
    QCOMPARE(v.w->txtComent()->toPlainText(), QString("DEL PUESTO"));
    QVERIFY(!v.w->cmdGraba()->isEnabled());
    QVERIFY(!v.w->cmdUndo()->isEnabled());
    QVERIFY(v.w->Combo1()->isEnabled());
    QTest::keyClick(v.w->TxtPto(), Qt::Key_Backspace);
    // "PC" has no notes, so Save and Undo are enabled and the kind list is locked, the reverse of
    // the state for "PC1".
    QCOMPARE(v.w->TxtPto()->text(), QString("PC"));
    QVERIFY(v.w->cmdGraba()->isEnabled());
    QVERIFY(v.w->cmdUndo()->isEnabled());
    QVERIFY(!v.w->Combo1()->isEnabled());
    QTest::keyClick(v.w->TxtPto(), Qt::Key_Escape);
    QCOMPARE(v.w->TxtPto()->text(), QString("JEFE"));
    QVERIFY(v.w->TxtPto()->hasFocus());
    QTest::keyClick(v.w->TxtPto(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), v.w->cmdUndo());
    v.w->TxtPto()->setFocus();
    QTest::keyClick(v.w->TxtPto(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), v.w->txtComent());
    QVERIFY(v.e.cajas().cajas().isEmpty());
    // Typing PC1 did not touch the setting, since the box was left with JEFE in it.
    QCOMPARE(GetSetting("Velmor", "Cualquiera", "NombreDeLaAyuda"), QString("JEFE"));
}

// A click on Save leaves the help-name box: the change of name is asked before the
// note is saved; declined, the note goes under the name put back.
void TstAyudaPuestoQt::clicEnGrabarDejaElNombre()
{
    Ventana v;
    QVERIFY(OpenAyudaxPuesto(v.b));
    v.abre();
    v.eligeTipo(0);
    v.escribe("nota");
    v.w->TxtPto()->setFocus();
    v.w->TxtPto()->selectAll();
    QTest::keyClicks(v.w->TxtPto(), "pc1");
    QVERIFY(v.w->cmdGraba()->isEnabled());
    v.e.cajas().no();
    // A real mouse click is needed here: click() would leave the focus in the name box, and the
    // question would not be asked before saving.
    QTest::mouseClick(v.w->cmdGraba(), Qt::LeftButton);
    QCOMPARE(v.e.cajas().pendientes(), 0);
    QCOMPARE(v.e.cajas().cajas().value(0).titulo, QString("¡ HA CAMBIADO EL NOMBRE DE LA AYUDA !"));
    QCOMPARE(v.w->TxtPto()->text(), QString("JEFE"));
    QCOMPARE(LeeAyuda(v.b, "JEFE", "JEFE", "1").value_or("-"), QString("NOTA"));
    QCOMPARE(NumeroDeAyudas(v.b, "JEFE", "PC1"), 0);
}

// The test class is declared in this source file, so the moc output is included after it.
QTEST_MAIN(TstAyudaPuestoQt)
#include "tst_ayudapuestoqt.moc"
