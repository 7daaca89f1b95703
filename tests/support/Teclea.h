#pragma once
// Keys typed as from the keyboard, each one to the widget that has the focus then.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace velmor::prueba {

// "\n" is Enter, "\x1b" Esc and "\b" Backspace; any other character is its own key.
inline void TecleaEnFoco(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        if (c == u'\n')
            QTest::keyClick(foco, Qt::Key_Return);
        else if (c == u'\x1b')
            QTest::keyClick(foco, Qt::Key_Escape);
        else if (c == u'\b')
            QTest::keyClick(foco, Qt::Key_Backspace);
        else
            QTest::keyClick(foco, c.toLatin1());
    }
}

// Keys typed one by one into the widget, accented letters as the keyboard sends them.
inline void TecleaEn(QWidget* w, const QString& texto)
{
    for (const QChar ch : texto) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, char(ch.unicode()));
            continue;
        }
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &suelta);
    }
}

} // namespace velmor::prueba
