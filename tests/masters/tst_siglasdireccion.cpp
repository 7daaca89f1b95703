#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "VentanaDelMenu.h"
#include "masters/VentanasMaestros.h"
#include "masters/frmDatNifAdo.h"
#include "shell/AAA_PrincipalAdo.h"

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
    void teclasDeDireccion_data();
    void teclasDeDireccion();
    void loQueMuestraLaLista_data();
    void loQueMuestraLaLista();
    void desplegadaDesdeMenu_data() { FilasMotor(); }
    void desplegadaDesdeMenu();
};

namespace
{

// Keys as from the keyboard: each one to the widget that has the focus then; "\b" is
// Backspace.
void tecleaEnFoco(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        if (c == u'\b')
            QTest::keyClick(foco, Qt::Key_Backspace);
        else
            QTest::keyClick(foco, c.toLatin1());
    }
}

void intro()
{
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key_Return);
}

// A new Spanish tax id typed up to its address, where the street-type list waits.
void hastaLaDireccion(frmDatNifAdo& w)
{
    Activa(w);
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    tecleaEnFoco("12345678z");
    intro();
    intro();
    intro();
    tecleaEnFoco("empresa uno");
    intro();
    intro();
    QVERIFY(w.cmbSiglas->hasFocus());
}

// The street-type list, or its drop-down, holds the focus.
bool enLaLista(const frmDatNifAdo& w, const QWidget* f)
{
    return f && (f == w.cmbSiglas || f == w.cmbSiglas->view());
}

// With the list waiting for a key, its drop-down open first.
void despliegaSiEspera(const frmDatNifAdo& w)
{
    if (!enLaLista(w, QApplication::focusWidget()))
        return;
    QCoreApplication::processEvents();
    QVERIFY(w.cmbSiglas->view()->isVisible());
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
        // A word, or a street without its type, stays as typed: no type is made up.
        QTest::addRow("%s word calle", nm) << int(m) << "calle mayor 12" << "CALLE MAYOR 12";
        QTest::addRow("%s word plaza", nm) << int(m) << "plaza espana 1" << "PLAZA ESPANA 1";
        QTest::addRow("%s word paseo", nm) << int(m) << "paseo alameda 5" << "PASEO ALAMEDA 5";
        QTest::addRow("%s word ronda", nm) << int(m) << "ronda norte 2" << "RONDA NORTE 2";
        QTest::addRow("%s no type", nm) << int(m) << "mayor 12" << "MAYOR 12";
        QTest::addRow("%s type letters then more", nm) << int(m) << "chopo 3" << "CHOPO 3";
        QTest::addRow("%s one letter and a blank", nm) << int(m) << "c mayor" << "C MAYOR";
    }
}

// A street type written with a mark gives the type it stands for, or stays as typed;
// never the first type that begins with its letter. Only the letters of a type become
// it; anything else stays as typed, for the save's check to refuse.
void TstSiglasDireccion::siglaConMarca()
{
    VELMOR_MOTOR();
    QFETCH(QString, tecleado);
    QFETCH(QString, direccion);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmDatNifAdo w;
    hastaLaDireccion(w);
    tecleaEnFoco(tecleado);
    QCOMPARE(w.txtDirec->text(), direccion);
    QVERIFY(w.txtDirec->hasFocus());
    QVERIFY(!w.cmbSiglas->isVisible());
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstSiglasDireccion::teclasDeDireccion_data()
{
    QTest::addColumn<bool>("desplegada");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<QString>("foco");
    const QList<QStringList> filas {
        { "digits first", "12 mayor", "MAYOR", "txtDirec" },
        { "digit, blank, word", "1 de mayo 3", "DE MAYO 3", "txtDirec" },
        { "quote first", "\"el cano\" 4", "EL CANO\" 4", "txtDirec" },
        { "dash first", "-a 3", "A 3", "txtDirec" },
        { "only digits and marks", "12 -/.", "", "cmbSiglas" },
        { "a letter held", "c", "C", "cmbSiglas" },
        { "two letters of a type", "cl", "CL", "cmbSiglas" },
        { "a letter taken back", "c\b", "", "cmbSiglas" },
        { "a letter taken back, then the street", "c\bmayor 12", "MAYOR 12", "txtDirec" },
        { "a type taken back", "cl\b\bpz sol", "PZ SOL", "txtDirec" },
        { "backspace on nothing", "\b\bcl mayor", "CL MAYOR", "txtDirec" },
        { "type and street", "cl mayor 12", "CL MAYOR 12", "txtDirec" },
        { "word and street", "calle mayor 12", "CALLE MAYOR 12", "txtDirec" },
    };
    // Typed at once; those that stay in the list or take from it, also with its
    // drop-down open before each key.
    const QStringList desplegadas { "digits first", "only digits and marks", "a letter held", "a letter taken back",
        "a type taken back", "type and street", "word and street" };
    for (const QStringList& f : filas) {
        QTest::newRow(qPrintable(f[0])) << false << f[1] << f[2] << f[3];
        if (desplegadas.contains(f[0]))
            QTest::newRow(qPrintable("dropped: " + f[0])) << true << f[1] << f[2] << f[3];
    }
}

// Every key typed from the start of an empty Spanish address stays in the address or in
// its street-type list, which shows what it holds: a digit or a mark cannot begin it
// and is dropped with the list still waiting; Backspace takes back what the list holds.
// The focus never leaves the two (the list or its drop-down), and no box is shown.
void TstSiglasDireccion::teclasDeDireccion()
{
    QFETCH(bool, desplegada);
    QFETCH(QString, tecleado);
    QFETCH(QString, direccion);
    QFETCH(QString, foco);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmDatNifAdo w;
    hastaLaDireccion(w);
    for (const QChar c : tecleado) {
        if (desplegada)
            despliegaSiEspera(w);
        tecleaEnFoco(QString(c));
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QVERIFY2(f == w.txtDirec || enLaLista(w, f),
            qPrintable(QString("after '%1' the focus is on %2").arg(c, f->objectName())));
        QCOMPARE(w.cmbSiglas->isVisible(), enLaLista(w, f));
    }
    QCOMPARE(w.txtDirec->text(), direccion);
    QWidget* f = QApplication::focusWidget();
    QCOMPARE(enLaLista(w, f) ? QString("cmbSiglas") : f->objectName(), foco);
    QCOMPARE(e.cajas().textos(), QStringList());
    QVERIFY(w.isVisible());
}

void TstSiglasDireccion::loQueMuestraLaLista_data()
{
    QTest::addColumn<QString>("direccion"); // typed first, then Enter, when not empty
    QTest::addColumn<QString>("tecleado"); // then, from the end of the address; "\b" Backspace, "~" Escape
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("lista"); // what the list shows; empty: hidden
    QTest::newRow("a letter held") << "" << "c" << "C" << "C";
    QTest::newRow("two letters of a type") << "" << "cl" << "CL" << "CL";
    // At the type, the first Backspace only opens the list.
    QTest::newRow("type taken back letter by letter") << "av mayor" << "\b\b\b\b\b\b\b\b\b" << "" << "";
    QTest::newRow("one letter of the type left") << "av mayor" << "\b\b\b\b\b\b\b\b" << "A" << "A";
    QTest::newRow("escape after a street without type") << "" << "12 mayor~" << "" << "";
    QTest::newRow("escape after a type and street") << "" << "pz sol~" << "" << "";
}

// The list over the start of the address shows what the address holds there: the
// letters held, the type, nothing once the address is empty; Escape in the address
// brings back the address it had when the user entered it.
void TstSiglasDireccion::loQueMuestraLaLista()
{
    QFETCH(QString, direccion);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    QFETCH(QString, lista);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmDatNifAdo w;
    hastaLaDireccion(w);
    if (!direccion.isEmpty()) {
        tecleaEnFoco(direccion);
        QVERIFY(w.txtDirec->hasFocus());
        QTest::keyClick(w.txtDirec, Qt::Key_End);
    }
    for (const QChar c : tecleado) {
        if (c == u'~')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            tecleaEnFoco(QString(c));
    }
    QCOMPARE(w.txtDirec->text(), queda);
    const QString muestra = w.cmbSiglas->currentIndex() >= 0 ? w.cmbSiglas->currentText() : w.cmbSiglas->placeholderText();
    QCOMPARE(muestra, lista);
    if (queda.isEmpty()) {
        // An empty Spanish address waits in its list.
        QVERIFY(w.cmbSiglas->isVisible());
        QVERIFY(w.cmbSiglas->hasFocus());
    }
    QCOMPARE(e.cajas().textos(), QStringList());
}

// From the menu: the list of an empty Spanish address drops down, and the street type
// is spelt in it and the street typed on.
void TstSiglasDireccion::desplegadaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    InstalaVentanasMaestros();
    AAA_PrincipalAdo principal;
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmDatNifAdo>(principal.accion("mnuDatNif"), [&](frmDatNifAdo& w) {
        hastaLaDireccion(w);
        QCoreApplication::processEvents();
        QVERIFY(w.cmbSiglas->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.cmbSiglas->view());
        for (const QChar c : QString("pz sol 3")) {
            despliegaSiEspera(w);
            tecleaEnFoco(QString(c));
        }
        QCOMPARE(w.txtDirec->text(), QString("PZ SOL 3"));
        QVERIFY(w.txtDirec->hasFocus());
        QVERIFY(!w.cmbSiglas->isVisible());
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().textos(), QStringList());
}

QTEST_MAIN(TstSiglasDireccion)
#include "tst_siglasdireccion.moc"
