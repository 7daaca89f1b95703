/*
 * Drives the notes window the way a calling form does: QuienMeLlama, the optional QueTxt box and
 * the read-only flag are set first, then the window is shown, used and closed. Showing it loads
 * the box's text, and closing it writes the text back and saves the window's place under a section
 * named after the caller. The tests read those settings through lee and compare sizes with minimo,
 * the smallest size the window may take.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "platform/Registro.h"
#include "shell/Colocacion.h"
#include "shell/frmNotasAdo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstFrmNotas : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function, so no test depends on what an earlier one left
    // in the state.
    void init() { ReiniciaEstadoPrueba(); }
    void editaLaCajaDelLlamante();
    void soloLectura();
    void tamanoPorLlamante();
    void nuncaMenorQueDosTercios();
    void maximizadaNoGuardaTamano();
};

namespace {

QString lee(const QString& seccion, const char* clave)
{
    return GetSetting(Estado().CodigoAplicacion(), seccion, QLatin1String(clave));
}

// The size floor is two thirds of the primary screen, with fractions cut off: a 1024 x 768 screen
// gives 682 x 512.
QSize minimo()
{
    const QRect p = QGuiApplication::primaryScreen()->geometry();
    return {int(p.width() / 1.5), int(p.height() / 1.5)};
}

} // namespace

void TstFrmNotas::editaLaCajaDelLlamante()
{
    EntornoPrueba e;
    QLineEdit caja(QStringLiteral("Llamar al banco"));
    frmNotasAdo f;
    f.QuienMeLlama = QStringLiteral("frmNif");
    f.QueTxt = &caja;
    f.setWindowTitle(QStringLiteral("Notas del NIF"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.txtNotas()->toPlainText(), QString("Llamar al banco"));
    // The cursor has to be moved first, because loading plain text leaves it at the start and the
    // typed words would land before the old ones.
    f.txtNotas()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.txtNotas(), " el lunes");
    // The caller's box keeps its old text while the window is open; only closing copies the edit
    // over.
    QCOMPARE(caja.text(), QString("Llamar al banco"));
    // Escape goes to the text, which ignores it: the window stays open.
    QTest::keyClick(f.txtNotas(), Qt::Key_Escape);
    QVERIFY(f.isVisible());
    QCOMPARE(f.txtNotas()->toPlainText(), QString("Llamar al banco el lunes"));
    f.close();
    QCOMPARE(caja.text(), QString("Llamar al banco el lunes"));
    // The section is the caller's name plus "Notas", and the size is stored in twips, so the pixel
    // width is converted before comparing.
    QCOMPARE(lee("frmNifNotas", "WIDTH"), QString::number(Twips(&f, f.width())));
    QCOMPARE(lee("frmNifNotas", "HEIGHT"), QString::number(Twips(&f, f.height())));
    QVERIFY(!lee("frmNifNotas", "TOP").isEmpty());
    QVERIFY(!lee("frmNifNotas", "LEFT").isEmpty());
}

void TstFrmNotas::soloLectura()
{
    EntornoPrueba e;
    QLineEdit caja(QStringLiteral("no se toca"));
    frmNotasAdo f;
    f.QuienMeLlama = QStringLiteral("frmAcerca");
    // With the fixed flag set, the text given before show stays instead of being replaced by the
    // box's, and closing leaves the box alone.
    f.TextoNotasFijo = true;
    f.QueTxt = &caja;
    f.txtNotas()->setPlainText(QStringLiteral("Historia de cambios"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.txtNotas()->toPlainText(), QString("Historia de cambios"));
    QTest::keyClicks(f.txtNotas(), "xyz");
    QTest::keyClick(f.txtNotas(), Qt::Key_Delete);
    QCOMPARE(f.txtNotas()->toPlainText(), QString("Historia de cambios"));
    // Escape too is dropped: the window stays until its close box.
    QTest::keyClick(f.txtNotas(), Qt::Key_Escape);
    QVERIFY(f.isVisible());
    f.close();
    QCOMPARE(caja.text(), QString("no se toca"));
}

void TstFrmNotas::tamanoPorLlamante()
{
    EntornoPrueba e;
    // The size must lie above the floor; a smaller one would be raised to it, and A's saved size
    // could not be told from B's default.
    const QSize grande = minimo() + QSize(40, 30);
    {
        // No QueTxt is set here, so opening and closing must also work without a box to edit.
        // Closing is what saves the size under A.
        frmNotasAdo a;
        a.QuienMeLlama = QStringLiteral("A");
        a.show();
        a.resize(grande);
        a.close();
    }
    frmNotasAdo b;
    b.QuienMeLlama = QStringLiteral("B");
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QCOMPARE(b.size(), minimo()); // design size, raised to two thirds of the screen
    b.close();
    frmNotasAdo a;
    a.QuienMeLlama = QStringLiteral("A");
    a.show();
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    QCOMPARE(a.size(), grande);
}

void TstFrmNotas::nuncaMenorQueDosTercios()
{
    EntornoPrueba e;
    frmNotasAdo f;
    f.QuienMeLlama = QStringLiteral("X");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The floor holds for later resizes as well as on opening: asking for 100 x 80 gives minimo().
    f.resize(100, 80);
    QCOMPARE(f.size(), minimo());
}

void TstFrmNotas::maximizadaNoGuardaTamano()
{
    EntornoPrueba e;
    // A width is stored beforehand so that finding the same value after the close shows that a
    // maximized window did not overwrite it. The text is still handed back to the box.
    SaveSetting(Estado().CodigoAplicacion(), "frmNifNotas", "WIDTH", "12000");
    QLineEdit caja(QStringLiteral("a"));
    frmNotasAdo f;
    f.QuienMeLlama = QStringLiteral("frmNif");
    f.QueTxt = &caja;
    f.show();
    f.showMaximized();
    f.txtNotas()->setPlainText(QStringLiteral("b"));
    f.close();
    QCOMPARE(caja.text(), QString("b"));
    QCOMPARE(lee("frmNifNotas", "WIDTH"), QString("12000"));
}

QTEST_MAIN(TstFrmNotas)
#include "tst_frmnotas.moc"
