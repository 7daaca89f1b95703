#include "EntornoPrueba.h"
#include "shell/CampoFecha.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// A window with the date field between two plain boxes; Enter in the field goes on.
struct Ventana {
    QWidget w;
    QLineEdit* antes = new QLineEdit(&w);
    QLineEdit* fecha = new QLineEdit(&w);
    QLineEdit* despues = new QLineEdit(&w);
    CampoDeFecha* campo;

    explicit Ventana(const QString& texto)
    {
        auto* l = new QVBoxLayout(&w);
        for (QLineEdit* c : { antes, fecha, despues })
            l->addWidget(c);
        fecha->setText(texto);
        campo = new CampoDeFecha(fecha);
        campo->alEnter = [this] { despues->setFocus(Qt::TabFocusReason); };
        w.show();
        w.activateWindow();
    }
    // Where a click lands before the character at `posicion` of the text shown; -1: past
    // the end of the text.
    QPoint punto(int posicion) const
    {
        const QString t = fecha->text();
        const int x0 = fecha->contentsRect().left() + fecha->textMargins().left() + 2;
        const int x = posicion < 0 ? fecha->width() - 4
                                   : x0 + fecha->fontMetrics().horizontalAdvance(t.left(posicion)) + 1;
        return { x, fecha->height() / 2 };
    }
};

} // namespace

class TstCampoFecha : public QObject
{
    Q_OBJECT
private slots:
    void tecleaTrasClic_data();
    void tecleaTrasClic();
    void clicDentroDelCampo();
    void atajoConLaFechaPropuesta();
    void teclasDeLaFecha_data();
    void teclasDeLaFecha();
    void escapeTrasCambio_data();
    void escapeTrasCambio();
};

void TstCampoFecha::tecleaTrasClic_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("posicion"); // -2: reached by Enter instead of a click
    const QStringList textos { "__/__/____", "15/06/2025" };
    for (const QString& t : textos) {
        const QByteArray n = t.startsWith('_') ? "empty " : "date ";
        QTest::newRow(n + "by Enter") << t << -2;
        for (const int p : { 0, 1, 2, 3, 4, 6, 8, 10 })
            QTest::newRow(n + "click at " + QByteArray::number(p)) << t << p;
        QTest::newRow(n + "click past the end") << t << -1;
    }
}

// Entered with a click anywhere or with Enter, the digits typed make the same date, with
// no message on the way.
void TstCampoFecha::tecleaTrasClic()
{
    QFETCH(QString, inicial);
    QFETCH(int, posicion);
    EntornoPrueba e;
    Ventana v(inicial);
    QVERIFY(QTest::qWaitForWindowActive(&v.w));
    v.antes->setFocus();
    if (posicion == -2) {
        QTest::keyClick(v.antes, Qt::Key_Tab);
    } else {
        const QPoint p = v.punto(qMin(posicion, int(v.fecha->text().size())));
        QTest::mouseClick(v.fecha, Qt::LeftButton, Qt::NoModifier, p);
    }
    QVERIFY(v.fecha->hasFocus());
    QTest::keyClicks(v.fecha, "01022026");
    QCOMPARE(v.fecha->text(), QString("01/02/2026"));
    QTest::keyClick(v.fecha, Qt::Key_Return);
    QVERIFY(v.despues->hasFocus());
    QCOMPARE(v.fecha->text(), QString("01/02/2026"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// A click in a field that has the focus puts the caret there, and the next key is taken
// by where the caret stands: at the end the date goes on, at the start only a day's
// first digit passes and goes in before the text.
void TstCampoFecha::clicDentroDelCampo()
{
    EntornoPrueba e;
    Ventana v("__/__/____");
    QVERIFY(QTest::qWaitForWindowActive(&v.w));
    v.fecha->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(v.fecha, "0102");
    QCOMPARE(v.fecha->text(), QString("01/02/"));
    QTest::mouseClick(v.fecha, Qt::LeftButton, Qt::NoModifier, v.punto(-1));
    QTest::keyClicks(v.fecha, "20");
    QCOMPARE(v.fecha->text(), QString("01/02/20"));
    QTest::mouseClick(v.fecha, Qt::LeftButton, Qt::NoModifier, v.punto(0));
    QCOMPARE(v.fecha->cursorPosition(), 0);
    QTest::keyClicks(v.fecha, "9");
    QCOMPARE(v.fecha->text(), QString("01/02/20"));
    QTest::keyClicks(v.fecha, "1");
    QCOMPARE(v.fecha->text(), QString("101/02/20"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// A button's shortcut pressed with the proposed date still selected in the field reads
// that date whole; the field keeps the focus and a digit typed starts a new date.
void TstCampoFecha::atajoConLaFechaPropuesta()
{
    EntornoPrueba e;
    Ventana v("31/12/2026");
    auto* sigue = new QPushButton("&Continuar", &v.w);
    sigue->show();
    QString leida;
    QObject::connect(sigue, &QPushButton::clicked, [&] { leida = v.fecha->text(); });
    QVERIFY(QTest::qWaitForWindowActive(&v.w));
    v.fecha->setFocus(Qt::TabFocusReason);
    QCOMPARE(v.fecha->selectedText(), QString("31/12/26"));
    QSignalSpy pulsado(sigue, &QPushButton::clicked);
    QTest::keyClick(v.fecha, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(pulsado.count(), 1);
    QCOMPARE(leida, QString("31/12/2026"));
    QVERIFY(v.fecha->hasFocus());
    QTest::keyClicks(v.fecha, "01022026");
    QCOMPARE(v.fecha->text(), QString("01/02/2026"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

void TstCampoFecha::teclasDeLaFecha_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("teclas"); // "<" Backspace, "#" Enter (the field is left)
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("aviso"); // title of the message shown, if any
    QTest::newRow("the separators written") << "__/__/____" << "15032009" << "15/03/2009" << "";
    QTest::newRow("first key 4 to 9 swallowed, after 3 only 0 or 1") << "" << "49321" << "31/" << "";
    QTest::newRow("no day 00") << "" << "0010" << "01/0" << "";
    QTest::newRow("month: 0 or 1, then 0 to 2") << "" << "012132" << "01/12/" << "";
    QTest::newRow("letters swallowed") << "" << "1a5b0c3x" << "15/03/" << "";
    QTest::newRow("day 31 in April") << "" << "3104" << "31/0" << "Error al digitar Día en meses de 30 Días";
    QTest::newRow("day 30 in February") << "" << "3002" << "30/0" << "Error al digitar Día de FEBRERO";
    QTest::newRow("day 31 in November") << "" << "3111" << "31/1" << "Error al digitar Día en meses de 30 Días";
    QTest::newRow("29 February while typing") << "" << "2902" << "29/02/" << "";
    QTest::newRow("plus rolls the year") << "31/12/2008" << "+" << "01/01/2009" << "";
    QTest::newRow("minus to a leap day") << "01/03/2008" << "-" << "29/02/2008" << "";
    QTest::newRow("Backspace after the day") << "" << "15<" << "1" << "";
    QTest::newRow("a one-digit year when left") << "" << "15039#" << "15/03/2009" << "";
    QTest::newRow("no date when left") << "" << "15#" << "__/__/____" << "";
}

// Keys typed into a date field, as the user types them.
void TstCampoFecha::teclasDeLaFecha()
{
    QFETCH(QString, inicial);
    QFETCH(QString, teclas);
    QFETCH(QString, final);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    Ventana v(inicial);
    QVERIFY(QTest::qWaitForWindowActive(&v.w));
    v.fecha->setFocus(Qt::TabFocusReason);
    for (const QChar t : teclas) {
        if (t == '<')
            QTest::keyClick(v.fecha, Qt::Key_Backspace);
        else if (t == '#')
            QTest::keyClick(v.fecha, Qt::Key_Return);
        else
            QTest::keyClick(v.fecha, t.toLatin1());
    }
    QCOMPARE(v.fecha->text(), final);
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    QCOMPARE(titulos, aviso.isEmpty() ? QStringList() : QStringList { aviso });
}

void TstCampoFecha::escapeTrasCambio_data()
{
    QTest::addColumn<bool>("conserva");
    QTest::addColumn<bool>("selecciona");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("seleccion");
    QTest::addColumn<QString>("teclas");
    QTest::newRow("put back and selected") << false << true << "15/03/09" << "15/03/09" << "";
    QTest::newRow("put back, not selected") << false << false << "15/03/09" << "" << "";
    // Kept: the field is entered again, so the text takes its entry form.
    QTest::newRow("kept, not a date") << true << true << "__/__/__" << "__/__/__" << "";
    QTest::newRow("kept, a date") << true << true << "15/03/2000" << "15/03/2000" << "0";
}

// Escape over a changed date, then Escape over the unchanged one leaves the field.
void TstCampoFecha::escapeTrasCambio()
{
    QFETCH(bool, conserva);
    QFETCH(bool, selecciona);
    QFETCH(QString, texto);
    QFETCH(QString, seleccion);
    QFETCH(QString, teclas);
    EntornoPrueba e;
    Ventana v("15/03/2009");
    v.campo->escapeConserva = conserva;
    v.campo->escapeSelecciona = selecciona;
    bool salido = false;
    v.campo->alEscape = [&salido] { salido = true; };
    QVERIFY(QTest::qWaitForWindowActive(&v.w));
    v.fecha->setFocus(Qt::TabFocusReason);
    QTest::keyClick(v.fecha, Qt::Key_End);
    QTest::keyClick(v.fecha, Qt::Key_Backspace);
    QTest::keyClicks(v.fecha, teclas);
    QTest::keyClick(v.fecha, Qt::Key_Escape);
    QCOMPARE(v.fecha->text(), texto);
    QCOMPARE(v.fecha->selectedText(), seleccion);
    QVERIFY(v.fecha->hasFocus());
    QVERIFY(!salido);
    QTest::keyClick(v.fecha, Qt::Key_Escape);
    QVERIFY(salido);
    QCOMPARE(e.cajas().textos(), QStringList());
}

QTEST_MAIN(TstCampoFecha)
#include "tst_campofecha.moc"
