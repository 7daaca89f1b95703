#include "../accounting/VelmorPrueba.h"
#include "CajaQueActiva.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "shell/frmCamEmpreAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

QString dosCifras(int anno) { return QStringLiteral("%1").arg(anno % 100, 2, 10, QLatin1Char('0')); }
const int kAnno = QDate::currentDate().year();

bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!AbreVelmorPrueba(e, s) || !PonUsuario("JEFE", QString(), "CLAVE1"))
        return false;
    SaveSetting("KUM", "UlSesion", "KeyEmp", "PRUEBA");
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().KeyUsuActivo = "JEFE";
    Estado().EjerDeTrabajo = "09";
    return true;
}

// The test company with its password "EMP1" and its accounting open on the last two years.
bool empresaIniciada()
{
    return PonPaswEmpresa("PRUEBA", "EMP1") && PonCosaDeGranGuia("KUM", "PRUEBA", "Iniciada", "SI")
        && PonCosaDeGranGuia("DalVex", "PRUEBA", "EjerAnte", dosCifras(kAnno - 1) + "OPEN")
        && PonCosaDeGranGuia("DalVex", "PRUEBA", "EjerActu", dosCifras(kAnno) + "OPEN");
}

// The dialog on screen, with the controls a test drives.
struct Dialogo {
    frmCamEmpreAdo w;
    QComboBox* empresas = w.findChild<QComboBox*>("cmbEmpresas");
    QComboBox* usuarios = w.findChild<QComboBox*>("cmbUsuarios");
    QLineEdit* paswEmp = w.findChild<QLineEdit*>("txtPaswEmp");
    QLineEdit* paswUsu = w.findChild<QLineEdit*>("txtPaswUsu");
    QLineEdit* ejercicio = w.findChild<QLineEdit*>("txtNdEjer");
    QPushButton* ok = w.findChild<QPushButton*>("cmdOK");
    QPushButton* cancel = w.findChild<QPushButton*>("cmdCancel");
    QLabel* lblTxEmp = w.findChild<QLabel*>("lblTxEmp");
    QLabel* lblTxUsu = w.findChild<QLabel*>("lblTxUsu");
    QLabel* lblNdEjer = w.findChild<QLabel*>("lblNdEjer");
    QLabel* lblEjAnteActu = w.findChild<QLabel*>("lblEjAnteActu");

    bool abre()
    {
        w.open();
        return QTest::qWaitForWindowActive(&w);
    }
    // Closes a list's drop-down, which opens as the list gets the focus.
    static void pliega()
    {
        QCoreApplication::processEvents();
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
    }
    void enter(QWidget* control)
    {
        QTest::keyClick(control, Qt::Key_Return);
        pliega();
    }
    void teclea(QWidget* control, const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(control, c.toLatin1());
    }
};

} // namespace

class TstFrmCamEmpreAdo : public QObject
{
    Q_OBJECT
private slots:
    void carga_data() { FilasMotor(); }
    void carga();
    void sesionCompleta_data() { FilasMotor(); }
    void sesionCompleta();
    void claveRechazada_data() { FilasMotor(); }
    void claveRechazada();
    void usuarioSinClave();
    void teclas();
    void listasDesplegadas();
    void listaSinSeleccion();
    void cierres();
    void avisoDeConstantes_data() { FilasMotor(); }
    void avisoDeConstantes();
    void sinUsuarios();
};

// Opening: no working year from now on; lists preselected only for exact keys.
void TstFrmCamEmpreAdo::carga()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Estado().KeyUsuActivo = "Jefe";
    Dialogo d;
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));
    QCOMPARE(d.empresas->count(), 2);
    QCOMPARE(d.empresas->currentText(), QString("PRUEBA      EMPRESA DE PRUEBAS"));
    QCOMPARE(d.usuarios->itemText(0), QString("JEFE        USUARIO JEFE"));
    QCOMPARE(d.usuarios->currentIndex(), -1);
    QCOMPARE(d.ejercicio->text(), dosCifras(kAnno - 1));
    QVERIFY(!d.lblNdEjer->isHidden());
    QCOMPARE(d.w.windowTitle(), QString("CAMBIO DE EMPRESA, EJERCICIO Y/O USUARIO"));
    QCOMPARE(d.paswEmp->echoMode(), QLineEdit::Password);
    QCOMPARE(d.paswEmp->maxLength(), 8);
    QCOMPARE(d.paswUsu->maxLength(), 8);
    QCOMPARE(d.ejercicio->maxLength(), 2);
    QVERIFY(d.abre());
    QCOMPARE(d.w.windowTitle(), QString("Cambia Empresa, Ejercicio y/o Usuario en KUM"));
    QVERIFY(d.empresas->hasFocus());
    Dialogo::pliega();
    d.w.close();
    QVERIFY(e.cajas().cajas().isEmpty());
}

// An initiated company, its password, the proposed year, the user and the user's
// password typed: the session opens.
void TstFrmCamEmpreAdo::sesionCompleta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(empresaIniciada());
    Estado().KeyEmpActiva = "SYSTEM";
    Dialogo d;
    QCOMPARE(d.empresas->currentText(), QString("SYSTEM      CUENTA DEL SISTEMA"));
    QCOMPARE(d.ejercicio->text(), dosCifras(kAnno));
    QVERIFY(d.lblNdEjer->isHidden());
    QVERIFY(d.abre());
    QVERIFY(d.empresas->hasFocus());
    Dialogo::pliega();
    d.empresas->setCurrentIndex(0);
    d.enter(d.empresas);
    QVERIFY(d.paswEmp->hasFocus());
    QCOMPARE(Estado().KeyEmpActiva, QString("PRUEBA"));
    QCOMPARE(d.lblTxEmp->text(), QString("EMPRESA DE PRUEBAS"));
    QVERIFY(d.lblNdEjer->isHidden());
    QCOMPARE(d.lblEjAnteActu->text(), QString("EJERCICIO"));
    QCOMPARE(d.ejercicio->text(), dosCifras(kAnno));
    d.teclea(d.paswEmp, "EMP1");
    QCOMPARE(d.paswEmp->text(), QString("EMP1"));
    d.enter(d.paswEmp);
    QVERIFY(d.ejercicio->hasFocus());
    QCOMPARE(d.ejercicio->selectedText(), dosCifras(kAnno));
    QCOMPARE(d.ejercicio->toolTip(), QString("Indicar Ejercicio Trabajo"));
    d.enter(d.ejercicio);
    QVERIFY(d.usuarios->hasFocus());
    d.usuarios->setCurrentIndex(0);
    d.enter(d.usuarios);
    QVERIFY(d.paswUsu->hasFocus());
    QCOMPARE(Estado().KeyUsuActivo, QString("JEFE"));
    QCOMPARE(d.lblTxUsu->text(), QString("JEFE"));
    // Enter in the user's password goes to "Aceptar", and Enter there accepts: a wrong
    // password asks to type it again (Yes back in the box, emptied), the right one,
    // typed in small letters, opens the session.
    d.teclea(d.paswUsu, "CLAVE2");
    d.enter(d.paswUsu);
    QVERIFY(d.ok->hasFocus());
    QVERIFY(e.cajas().cajas().isEmpty());
    e.cajas().si();
    d.enter(d.ok);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().first().contains("Password del Usuario no es correcto"));
    QVERIFY(d.w.isVisible());
    QVERIFY(d.paswUsu->hasFocus());
    QVERIFY(d.paswUsu->text().isEmpty());
    e.cajas().limpia();
    d.teclea(d.paswUsu, "clave1");
    QCOMPARE(d.paswUsu->text(), QString("CLAVE1"));
    d.enter(d.paswUsu);
    QVERIFY(d.w.isVisible());
    d.enter(d.ok);
    QCOMPARE(d.w.result(), int(QDialog::Accepted));
    QVERIFY(!d.w.isVisible());
    QCOMPARE(Estado().EjerDeTrabajo, dosCifras(kAnno));
    QVERIFY(Estado().UsuarioIdentificado);
    QCOMPARE(GetSetting("KUM", "UlSesion", "KeyUsu"), QString("JEFE"));
    QVERIFY(!GetSetting("KUM", "frmCamEmpreAdo", "TOP").isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A refused password leaves its box empty, also when the box of the question takes the
// activation away: the next try is typed alone, and the right password opens the session.
void TstFrmCamEmpreAdo::claveRechazada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(empresaIniciada());
    Dialogo d;
    QVERIFY(d.abre());
    Dialogo::pliega();
    d.empresas->setCurrentIndex(0);
    d.enter(d.empresas);
    CajaQueActiva cajas(e.cajas());
    // The company's password: "Aceptar" refuses it; Yes to try again.
    d.teclea(d.paswEmp, "EMP2");
    e.cajas().si();
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(cajas.activadas(), 1);
    QVERIFY(e.cajas().textos().first().contains("Password de la Empresa no es correcto"));
    d.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.w));
    QTRY_VERIFY(d.paswEmp->hasFocus());
    QVERIFY(d.paswEmp->text().isEmpty());
    d.teclea(d.paswEmp, "EMP1");
    d.enter(d.paswEmp);
    d.enter(d.ejercicio);
    d.usuarios->setCurrentIndex(0);
    d.enter(d.usuarios);
    // The user's password: "Aceptar" refuses it; Yes, and the right one is typed.
    e.cajas().limpia();
    d.teclea(d.paswUsu, "CLAVE2");
    e.cajas().si();
    d.enter(d.paswUsu);
    d.enter(d.ok);
    QCOMPARE(cajas.activadas(), 2);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().first().contains("Password del Usuario no es correcto"));
    d.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.w));
    QTRY_VERIFY(d.paswUsu->hasFocus());
    QVERIFY(d.paswUsu->text().isEmpty());
    e.cajas().limpia();
    d.teclea(d.paswUsu, "CLAVE1");
    d.enter(d.paswUsu);
    d.enter(d.ok);
    QCOMPARE(d.w.result(), int(QDialog::Accepted));
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(Estado().UsuarioIdentificado);
}

// A user without a password signs in with the box empty; anything typed is a wrong
// password: No goes to the user list, Yes back to the emptied box.
void TstFrmCamEmpreAdo::usuarioSinClave()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(empresaIniciada());
    QVERIFY(PonUsuario("ANA", "Ana", QString()));
    Dialogo d;
    QVERIFY(d.abre());
    Dialogo::pliega();
    d.empresas->setCurrentIndex(0);
    d.enter(d.empresas);
    d.teclea(d.paswEmp, "EMP1");
    d.enter(d.paswEmp);
    d.enter(d.ejercicio);
    d.usuarios->setCurrentIndex(0);
    d.enter(d.usuarios);
    QCOMPARE(Estado().KeyUsuActivo, QString("ANA"));
    const QString caja = SaltosDeLinea(5) + "Password del Usuario no es correcto" + SaltosDeLinea(2)
        + "¿Desea intentarlo nuevamente?" + SaltosDeLinea(5);
    for (const int respuesta : { int(vbNo), int(vbYes) }) {
        if (!d.paswUsu->hasFocus()) {
            d.usuarios->setFocus();
            Dialogo::pliega();
            d.enter(d.usuarios);
        }
        d.teclea(d.paswUsu, "ANA1");
        d.enter(d.paswUsu);
        e.cajas().limpia();
        e.cajas().responde(respuesta);
        d.enter(d.ok);
        Dialogo::pliega();
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().at(0).texto, caja);
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Error en el Password Indicado"));
        QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
        QVERIFY(d.w.isVisible());
        QVERIFY((respuesta == vbYes ? static_cast<QWidget*>(d.paswUsu) : d.usuarios)->hasFocus());
    }
    QVERIFY(d.paswUsu->text().isEmpty());
    e.cajas().limpia();
    d.enter(d.paswUsu);
    d.enter(d.ok);
    QCOMPARE(d.w.result(), int(QDialog::Accepted));
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(Estado().UsuarioIdentificado);
}

void TstFrmCamEmpreAdo::teclas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    Dialogo d;
    QVERIFY(d.abre());
    Dialogo::pliega();
    // Password boxes: letters A to Z in capitals, digits and ".", at most 8.
    d.paswEmp->setFocus();
    d.paswEmp->setText("OLD");
    d.paswEmp->clearFocus();
    d.paswEmp->setFocus();
    QVERIFY(d.paswEmp->text().isEmpty());
    d.teclea(d.paswEmp, "a-B1.z");
    QTest::keyClick(d.paswEmp, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, d.paswEmp, Qt::Key_unknown, QString(QChar(0xF1)), Qt::NoModifier);
    QTest::keyClicks(d.paswEmp, "'x yZw9");
    QCOMPARE(d.paswEmp->text(), QString("AB1.XYZW"));
    QTest::keyClick(d.paswEmp, Qt::Key_Tab);
    QVERIFY(d.ejercicio->hasFocus());

    // Year box: digits, and "-" only into an empty or wholly selected box; Escape
    // brings back the text it had when it got the focus.
    QCOMPARE(d.ejercicio->selectedText(), d.ejercicio->text());
    const QString antes = d.ejercicio->text();
    QTest::keyClicks(d.ejercicio, "x-");
    QCOMPARE(d.ejercicio->text(), QString("-"));
    QTest::keyClicks(d.ejercicio, "a-7");
    QCOMPARE(d.ejercicio->text(), QString("-7"));
    QTest::keyClick(d.ejercicio, Qt::Key_Escape);
    QCOMPARE(d.ejercicio->text(), antes);
    QVERIFY(d.w.isVisible());
    d.w.close();
}

// The keys typed into a list as it drops down on taking the focus: Enter chooses the
// entry shown and moves on, so that the password typed next reaches its box; a user
// list that starts with no user (a workstation's first sign-in) takes Down and Enter.
void TstFrmCamEmpreAdo::listasDesplegadas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    Estado().KeyUsuActivo = "Jefe";
    Dialogo d;
    QCOMPARE(d.usuarios->currentIndex(), -1);
    QVERIFY(d.abre());
    const auto foco = [] { return QApplication::focusWidget(); };
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(foco(), static_cast<QWidget*>(d.paswEmp));
    QCOMPARE(Estado().KeyEmpActiva, QString("PRUEBA"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), static_cast<QWidget*>(d.usuarios));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(foco(), Qt::Key_Down);
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(foco(), static_cast<QWidget*>(d.paswUsu));
    QCOMPARE(Estado().KeyUsuActivo, QString("JEFE"));
    QTest::keyClicks(foco(), "clave1");
    QCOMPARE(d.paswUsu->text(), QString("CLAVE1"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), static_cast<QWidget*>(d.ok));
    // Delete in the dropped list leaves it without an entry.
    d.usuarios->setFocus();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(foco(), Qt::Key_Delete);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(d.usuarios->currentIndex(), -1);
    d.w.close();
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Delete leaves a list without a selection; "Aceptar" then asks for it.
void TstFrmCamEmpreAdo::listaSinSeleccion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    Dialogo d;
    QVERIFY(d.abre());
    QVERIFY(d.empresas->hasFocus());
    Dialogo::pliega();
    QTest::keyClick(d.empresas, Qt::Key_Delete);
    QCOMPARE(d.empresas->currentIndex(), -1);
    d.ejercicio->setFocus();
    QVERIFY(d.lblTxEmp->isHidden());
    e.cajas().ok();
    QTest::mouseClick(d.ok, Qt::LeftButton);
    Dialogo::pliega();
    QCOMPARE(e.cajas().textos(), QStringList({ "Seleccionar Empresa de Trabajo" }));
    QVERIFY(d.empresas->hasFocus());
    QVERIFY(d.w.isVisible());
    d.w.close();
}

void TstFrmCamEmpreAdo::cierres()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    {
        // The close box: no question, no session.
        Dialogo d;
        QVERIFY(d.abre());
        Dialogo::pliega();
        d.w.move(40, 30);
        d.w.close();
        QCOMPARE(d.w.result(), int(QDialog::Rejected));
        QVERIFY(Estado().EjerDeTrabajo.isEmpty());
        QVERIFY(e.cajas().cajas().isEmpty());
        QCOMPARE(GetSetting("KUM", "frmCamEmpreAdo", "VERSION"), QString("3"));
        QVERIFY(!GetSetting("KUM", "frmCamEmpreAdo", "LEFT").isEmpty());
    }
    Dialogo d;
    QVERIFY(d.abre());
    Dialogo::pliega();
    e.cajas().no().si();
    d.cancel->click();
    QVERIFY(d.w.isVisible());
    d.cancel->click();
    QVERIFY(!d.w.isVisible());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CONTESTAR A LA PREGUNTA"));
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));

    // Escape on a list, a password box or a button does nothing: no question, the
    // dialog stays.
    e.cajas().limpia();
    Dialogo otro;
    QVERIFY(otro.abre());
    Dialogo::pliega();
    for (QWidget* w : std::initializer_list<QWidget*> { otro.empresas, otro.paswEmp, otro.paswUsu, otro.cancel }) {
        w->setFocus();
        Dialogo::pliega();
        QTest::keyClick(w, Qt::Key_Escape);
        Dialogo::pliega();
        QVERIFY(otro.w.isVisible());
    }
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(otro.w.result(), 0);
    otro.w.close();
}

// A session opened for a company where the application is not initiated shows the
// notice of the constants before the dialog is gone.
void TstFrmCamEmpreAdo::avisoDeConstantes()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Estado().NombrePrograma = "KumDalVex";
    Dialogo d;
    QVERIFY(d.abre());
    Dialogo::pliega();
    d.usuarios->setCurrentIndex(0);
    d.usuarios->setFocus();
    Dialogo::pliega();
    d.paswUsu->setFocus();
    d.teclea(d.paswUsu, "CLAVE1");
    QString titulo;
    QString texto;
    // Answers the notice as soon as it is up.
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, this, [&] {
        QWidget* aviso = QApplication::activeModalWidget();
        if (!aviso || aviso->objectName() != "frmConstantesAdo")
            return;
        vigia.stop();
        titulo = aviso->windowTitle();
        texto = aviso->findChild<QLabel*>()->text();
        aviso->findChild<QPushButton*>("Command1")->click();
    });
    vigia.start(0);
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(titulo, QString("Constantes para la Aplicación de Plenavox"));
    QCOMPARE(texto, QString("   Las Constantes están Definidas Autómaticamente por Programa"));
    QCOMPARE(d.w.result(), int(QDialog::Accepted));
    // The previous year typed, the current one worked in.
    QCOMPARE(Estado().EjerDeTrabajo, dosCifras(kAnno));
    QCOMPARE(DimeCosaDeGranGuia("DalVex", "PRUEBA", "EjerActu", ""), dosCifras(kAnno) + "OPEN");
    QVERIFY(!GetSetting("KUM", "frmConstantesAdo", "WIDTH").isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// No user to list: the message, then the question; Yes closes without a session.
void TstFrmCamEmpreAdo::sinUsuarios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    const Base b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Usuarios")));
    e.cajas().ok().si();
    Dialogo d;
    QCOMPARE(e.cajas().textos(), QStringList({ "Los Usuarios ¡¡¡ HAN DESAPARECIDO !!!", "¿Desea Finalizar la Aplicación?" }));
    d.w.open();
    QCoreApplication::processEvents();
    QVERIFY(!d.w.isVisible());
    QCOMPARE(d.w.result(), int(QDialog::Rejected));
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
}

QTEST_MAIN(TstFrmCamEmpreAdo)
#include "tst_frmcamempreado.moc"
