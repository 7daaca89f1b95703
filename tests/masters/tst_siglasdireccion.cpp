#include "PuestoPrueba.h"
#include "masters/frmDatNifAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The street type at the start of a Spanish address, typed with a mark.
class TstSiglasDireccion : public QObject
{
    Q_OBJECT
private slots:
    void siglaConMarca_data();
    void siglaConMarca();
};

namespace
{

void activa(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Keys as from the keyboard: each one to the widget that has the focus then.
void tecleaEnFoco(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QTest::keyClick(foco, c.toLatin1());
    }
}

void intro()
{
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key_Return);
}

} // namespace

void TstSiglasDireccion::siglaConMarca_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("direccion");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s street with a blank", nm) << int(m) << "c/ mayor 12" << "CL MAYOR 12";
        QTest::addRow("%s street without a blank", nm) << int(m) << "c/mayor 12" << "CL MAYOR 12";
        QTest::addRow("%s unknown mark", nm) << int(m) << "p. mayor 12" << "P. MAYOR 12";
        QTest::addRow("%s plain type", nm) << int(m) << "ch mayor 12" << "CH MAYOR 12";
    }
}

// A street type written with a mark gives the type it stands for, or stays as typed;
// never the first type that begins with its letter.
void TstSiglasDireccion::siglaConMarca()
{
    VELMOR_MOTOR();
    QFETCH(QString, tecleado);
    QFETCH(QString, direccion);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmDatNifAdo w;
    activa(w);
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    tecleaEnFoco("12345678z");
    intro();
    intro();
    intro();
    tecleaEnFoco("empresa uno");
    intro();
    intro();
    QVERIFY(w.cmbSiglas->hasFocus());
    tecleaEnFoco(tecleado);
    QCOMPARE(w.txtDirec->text(), direccion);
    QVERIFY(w.txtDirec->hasFocus());
    QVERIFY(!w.cmbSiglas->isVisible());
    QCOMPARE(e.cajas().cajas().size(), 0);
}

QTEST_MAIN(TstSiglasDireccion)
#include "tst_siglasdireccion.moc"
