#pragma once
// The upper band of either designer, typed and read as the user does: the keys of the
// save model, Enter in it, the lists with no model read, the window's closing.

#include "Teclea.h"
#include "layouts/DisenadorModelo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velmor::prueba
{

// The dropped lists and focus moves of the band settled.
inline void AsientaBanda()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The combo given the focus, its dropped list closed again; false when the focus does
// not settle on it.
inline bool FocoSinLista(QComboBox* c)
{
    c->setFocus();
    AsientaBanda();
    c->hidePopup();
    return QTest::qWaitFor([c] { return c->hasFocus(); });
}

// Rows for ComprueboTeclasModeloGraba: typed first, the selection then (start, length),
// the key typed over it, the text left.
inline void FilasTeclasModeloGraba()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("queda");
    QTest::newRow("minusculas") << "" << 0 << 0 << "ab" << "AB";
    QTest::newRow("uno y letra") << "a" << 1 << 0 << "b" << "AB";
    QTest::newRow("nada seleccionado") << "ab" << 2 << 0 << "c" << "AB";
    QTest::newRow("parte seleccionada") << "ab" << 1 << 1 << "c" << "AB";
    QTest::newRow("todo y letra") << "ab" << 0 << 2 << "c" << "C";
    QTest::newRow("todo y signo") << "ab" << 0 << 2 << "-" << "";
    QTest::newRow("uno y guion") << "a" << 1 << 0 << "-" << "A";
    QTest::newRow("uno y enie") << "a" << 1 << 0 << QString::fromUtf8("ñ") << "A";
    QTest::newRow("uno y blanco") << "a" << 1 << 0 << " " << "A";
}

// The save model typed with the focus on it, the first model read chosen and "AB" listed:
// the text left, cmdMod for "AB", cmdNew for another two characters, neither for fewer;
// with two characters and none selected Backspace still goes on.
inline void ComprueboTeclasModeloGraba(DisenadorModelo& w)
{
    QFETCH(QString, tecleado);
    QFETCH(int, desde);
    QFETCH(int, largo);
    QFETCH(QString, tecla);
    QFETCH(QString, queda);
    w.cmbListados[1]->setCurrentIndex(0);
    QVERIFY(FocoSinLista(w.cmbListados[2]));
    QLineEdit* t = w.cmbListados[2]->lineEdit();
    TecleaEn(t, tecleado);
    t->setSelection(desde, largo);
    TecleaEn(t, tecla);
    QCOMPARE(t->text(), queda);
    QCOMPARE(w.cmdMod->isEnabled(), queda == "AB");
    QCOMPARE(w.cmdNew->isEnabled(), queda.size() == 2 && queda != "AB");
    if (queda.size() == 2) {
        t->setCursorPosition(2);
        QTest::keyClick(t, Qt::Key_Backspace);
        QCOMPARE(t->text(), queda.left(1));
    }
}

// Enter in the save model, the first model read chosen and "AB" listed: with one
// character the focus stays, for "AB" it goes to cmdMod, for a new model to cmdNew;
// Escape leaves the text and the window.
inline void ComprueboEnterModeloGraba(DisenadorModelo& w)
{
    w.cmbListados[1]->setCurrentIndex(0);
    QComboBox* g = w.cmbListados[2];
    QVERIFY(FocoSinLista(g));
    QLineEdit* t = g->lineEdit();
    QTest::keyClicks(t, "a");
    QTest::keyClick(t, Qt::Key_Escape);
    QCOMPARE(t->text(), QString("A"));
    QVERIFY(w.isVisible());
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(g->hasFocus());
    QTest::keyClicks(t, "b");
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(w.cmdMod->hasFocus());
    QVERIFY(FocoSinLista(g));
    t->selectAll();
    QTest::keyClicks(t, "cd");
    QCOMPARE(t->text(), QString("CD"));
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(w.cmdNew->hasFocus());
    // With its list dropped on taking the focus, what is typed goes to the text.
    t->clear();
    g->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(g->view()->isVisible());
    QTest::keyClick(w.windowHandle(), Qt::Key_0);
    QTest::keyClick(w.windowHandle(), Qt::Key_4);
    QCOMPARE(t->text(), QString("04"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    AsientaBanda();
    QCOMPARE(g->currentText(), QString("04"));
    QVERIFY(w.cmdNew->hasFocus());
    // A listed model typed there, none chosen in the list, Enter through the window as
    // the user's: cmdMod.
    g->setCurrentIndex(-1);
    g->setEditText(QString());
    g->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(g->view()->isVisible());
    QTest::keyClick(w.windowHandle(), Qt::Key_A);
    QTest::keyClick(w.windowHandle(), Qt::Key_B);
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    AsientaBanda();
    QCOMPARE(g->currentText(), QString("AB"));
    QVERIFY(w.cmdMod->hasFocus());
    // Backspace with the list dropped goes to the text too.
    g->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(g->view()->isVisible());
    t->end(false);
    QTest::keyClick(w.windowHandle(), Qt::Key_Backspace);
    QCOMPARE(t->text(), QString("A"));
}

// The listing chosen, then none (Delete) and Enter: the model to read takes the focus
// with no model to read; both model lists keep their items, nothing chosen, none dropped.
// The window opened with no listing given, the listing's only model "00".
inline void ComprueboSinModelosNoDespliega(DisenadorModelo& w, const QString& listado)
{
    QComboBox* l = w.cmbListados[0];
    QComboBox* lee = w.cmbListados[1];
    QTRY_VERIFY(l->view()->isVisible());
    l->hidePopup();
    l->setCurrentIndex(l->findText(listado));
    QTest::keyClick(l, Qt::Key_Return);
    QTRY_VERIFY(lee->view()->isVisible());
    lee->hidePopup();
    QCOMPARE(lee->count(), 1);
    QVERIFY(FocoSinLista(l));
    QTest::keyClick(l, Qt::Key_Delete);
    QCOMPARE(l->currentIndex(), -1);
    QTest::keyClick(l, Qt::Key_Return);
    QTRY_VERIFY(lee->hasFocus());
    AsientaBanda();
    QCOMPARE(lee->count(), 1);
    QCOMPARE(lee->currentIndex(), -1);
    QVERIFY2(!lee->view()->isVisible(), "the model list drops down with no model read");
    QVERIFY(!w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());
}

// Escape in each combo while choosing and on the sheet while editing closes nothing; the
// window's close box closes it while editing. The window shown for a listing whose
// first model read and saved alike can be modified.
inline void ComprueboCierreEditando(DisenadorModelo& w)
{
    for (QComboBox* c : w.cmbListados) {
        if (!c->isEnabled())
            continue;
        QVERIFY(FocoSinLista(c));
        QTest::keyClick(c->isEditable() ? static_cast<QWidget*>(c->lineEdit()) : c, Qt::Key_Escape);
        QVERIFY(w.isVisible());
    }
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QVERIFY(w.editando());
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    QVERIFY(lamina);
    lamina->setFocus();
    QTest::keyClick(lamina, Qt::Key_Escape);
    QVERIFY(w.isVisible() && w.editando());
    QVERIFY(!w.cmdSalir->isEnabled());
    QVERIFY(w.close());
    QVERIFY2(!w.isVisible(), "the close box is refused while editing");
}

// Back to choosing: the model read and the model saved chosen as before, and only after
// an undo an editing button on; the model read picked again from its list offers it.
inline void ComprueboBotonesAlVolver(DisenadorModelo& w, const QString& lee, const QString& graba, bool conBoton)
{
    QVERIFY(!w.editando());
    QComboBox* l = w.cmbListados[1];
    QTRY_VERIFY(l->view()->isVisible());
    QCOMPARE(l->currentText(), lee);
    QCOMPARE(w.cmbListados[2]->currentText(), graba);
    QCOMPARE(w.cmdMod->isEnabled(), conBoton);
    QVERIFY(!w.cmdNew->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    // Near the item's left edge: a narrow combo's list is narrower than its items.
    const QRect r = l->view()->visualRect(l->model()->index(l->currentIndex(), 0));
    QTest::mouseClick(l->view()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, r.center().y()));
    QTRY_VERIFY(!l->view()->isVisible());
    QCOMPARE(l->currentText(), lee);
    QVERIFY(w.cmdMod->isEnabled());
}

} // namespace velmor::prueba
