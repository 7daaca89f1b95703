/*
 * Tests the company maintenance window frmEmpresasAdo through simulated keys and clicks on a test
 * database, and checks its boxes, focus, enabled buttons and stored rows. The window has two
 * phases: a key is typed or searched for, then Enter or a button opens the data for editing, until
 * Save, Undo or Delete leads back to the key. The helper estado condenses the phase into nine
 * digits that the tests compare. A database test sets up environment, session and workplace in
 * that order before building the window; message boxes take queued answers, and searches go to a
 * replaceable callback.
 */
#include "BuscaDelPrograma.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "VentanaDelMenu.h"
#include "core/ClavesInstalacion.h"
#include "core/FunBusca.h"
#include "core/FunClaves.h"
#include "core/FunGuia.h"
#include "schema/FunAnulaEmpresa.h"
#include "schema/FunEmpresas.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/frmBusca.h"
#include "shell/frmEmpresasAdo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test calls init before and cleanup after every test function, once per row where a _data slot
// gives rows. The _data slots that only call FilasMotor supply the database engines their test
// runs on.
class TstFrmEmpresas : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup()
    {
        // A test's callback holds references to its local variables, so it is taken out here
        // before another test could call it. Being in cleanup, this also happens when a check
        // fails and the test returns early.
        PonBuscador({});
        ReiniciaEstadoPrueba();
    }
    void sesionRehusada_data();
    void sesionRehusada();
    void claveNueva_data() { FilasMotor(); }
    void claveNueva();
    void teclasDeLaClave();
    void empresaGuardada_data() { FilasMotor(); }
    void empresaGuardada();
    void nifFueraDelDirectorio();
    void altaCompleta_data() { FilasMotor(); }
    void altaCompleta();
    void claves();
    void borrarSegunEmpresa_data();
    void borrarSegunEmpresa();
    void deshacer();
    void busquedas();
    void paisSoloConEnter();
    void anulaDesdeLaVentana_data() { FilasMotor(); }
    void anulaDesdeLaVentana();
    void paisPorBusquedaYPorNif();
    void busquedaReal_data() { FilasMotor(); }
    void busquedaReal();
    void escapeDesdeMenu_data() { FilasMotor(); }
    void escapeDesdeMenu();
};

namespace
{

// Enabled state of frameCodigo, frameDatos1, New, Modify, Save, Delete, Undo, Search, Exit.
QString estado(const frmEmpresasAdo& w)
{
    // Each control gives one digit in the order of the list below. "100100011" therefore reads:
    // key frame open, Modify, Search and Exit enabled, everything else disabled. A control inside
    // a disabled frame counts as disabled too.
    QString r;
    for (const QWidget* c : std::initializer_list<const QWidget*> { w.frameCodigo, w.frameDatos1, w.cmdNew,
             w.cmdMod, w.cmdGraba, w.cmdAnula, w.cmdUndo, w.cmdBusca, w.cmdSalir })
        r += c->isEnabled() ? '1' : '0';
    return r;
}

// Stores the tax id first, since the company refers to it, then the company itself. The empty
// optional says there is no earlier row, so the company is new; claves passes the stored company
// instead to change it.
void altaAcme()
{
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL", "46", "46001"));
    QVERIFY(GrabaEmpresa(
        { "ACME", "ES", "12345678Z", "ACME", "ADMON", PaswSinCambio(), PaswSinCambio() }, std::nullopt)
                .grabada);
}

// Returns the password column as stored; the tests compare it with a typed password through
// VerificaClave, and a removed password reads as empty.
QString pasw(const QString& clave)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT EM_Pasw FROM " + b.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = ?", { clave })
        .toString();
}

// Finds the row number a search would return. The condition needs a question mark for each entry
// of valores, in the same order.
qint64 recno(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT RECNO FROM " + b.tabla(tabla) + " WHERE " + condicion, valores).toLongLong();
}

} // namespace

void TstFrmEmpresas::sesionRehusada_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("usuario");
    // The company is right here; only the case of the user name differs from JEFE, so the
    // comparison is case-sensitive.
    QTest::newRow("usuario Jefe") << "SYSTEM"
                                  << "Jefe";
    QTest::newRow("otra empresa") << "PRUEBA"
                                  << "JEFE";
    QTest::newRow("otro usuario") << "SYSTEM"
                                  << "ANA";
}

// The check sits in the constructor: the session values are set and the answer queued before the
// window is built, and the box has come before show. A refused window is not loaded and closes
// itself once shown, hence the wait.
void TstFrmEmpresas::sesionRehusada()
{
    QFETCH(QString, empresa);
    QFETCH(QString, usuario);
    EntornoPrueba e;
    Estado().KeyEmpActiva = empresa;
    Estado().KeyUsuActivo = usuario;
    e.cajas().ok();
    frmEmpresasAdo w;
    QCOMPARE(
        e.cajas().textos(), QStringList { "Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»" });
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    QVERIFY(!w.cargada());
    w.show();
    QTRY_VERIFY(!w.isVisible());
}

// A key with no stored company. The record is looked up while typing, without Enter: after acme
// the key is in capitals and New becomes available, while the data boxes are empty apart from the
// country, which starts as ES, and the passwords.
void TstFrmEmpresas::claveNueva()
{
    // Declares motor, the engine of the current data row, which the session below needs.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmEmpresasAdo w;
    QVERIFY(w.cargada());
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero EMPRESAS"));
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    QCOMPARE(estado(w), QString("100000011"));
    QTest::keyClicks(w.txtCodRgtro, "acme");
    QCOMPARE(w.txtCodRgtro->text(), QString("ACME"));
    QCOMPARE(estado(w), QString("101000011"));
    QCOMPARE(w.txtCdPais->text(), QString("ES"));
    QCOMPARE(w.lblTxPais->text(), QString("ESPAÑA"));
    for (QLineEdit* c : { w.txtNif, w.txtTxEmp, w.txtDirec, w.txtCdProvi, w.txtTxProvi, w.txtCdMuni,
             w.txtTxMuni, w.txtAbrev[0], w.txtAbrev[1] })
        QVERIFY2(c->text().isEmpty(), qPrintable(c->objectName()));
    // Password boxes show eight blanks rather than nothing, for a new and a stored company alike.
    // The difference counts when saving: claves shows that emptied boxes remove the password.
    QCOMPARE(w.txtPasw[0]->text(), QString(8, ' '));
    QCOMPARE(w.txtPasw[1]->text(), QString(8, ' '));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFrmEmpresas::teclasDeLaClave()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmEmpresasAdo w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    // A digit is refused as the first character, and so are the point, the apostrophe and the
    // blank, so nothing of this gets in.
    QTest::keyClicks(w.txtCodRgtro, "7.' ");
    QCOMPARE(w.txtCodRgtro->text(), QString());
    // Here the 7 is no longer first and is accepted. The box takes six characters: +, B, 7, -, C
    // and D fill it, and e to h are dropped.
    QTest::keyClicks(w.txtCodRgtro, "+b7-cdefgh");
    QCOMPARE(w.txtCodRgtro->text(), QString("+B7-CD"));
    // A digit over the selected key replaces it.
    w.txtCodRgtro->selectAll();
    QTest::keyClicks(w.txtCodRgtro, "9");
    QCOMPARE(w.txtCodRgtro->text(), QString("9"));
    // Escape puts back the key the box had on entry.
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtCodRgtro->text(), QString());
    QCOMPARE(estado(w), QString("100000011"));
}

void TstFrmEmpresas::empresaGuardada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "PRUEBA");
    QCOMPARE(estado(w), QString("100100011"));
    QCOMPARE(w.txtNif->text(), QString("P0000001H"));
    QCOMPARE(w.txtTxEmp->text(), QString("EMPRESA DE PRUEBAS"));
    QCOMPARE(w.txtAbrev[0]->text(), QString("PRUEBA"));
    QCOMPARE(w.txtAbrev[1]->text(), QString("S.L."));
    QCOMPARE(w.txtPasw[0]->text(), QString(8, ' '));
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    // Enter turns the window from choosing to editing. Save stays off because nothing has changed
    // yet, and Delete stays off for PRUEBA, as borrarSegunEmpresa checks.
    QCOMPARE(estado(w), QString("010000110"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A stored company whose tax id has no row in the directory. It is inserted with plain SQL,
// country Null included; the window still loads it, with replacement texts where the directory
// data would stand, and lets it be edited, but refuses to save it.
void TstFrmEmpresas::nifFueraDelDirectorio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Nw_Empresas")
            + " (EM_KeyEmp, EM_Nif, EM_CdPais, EM_TxAbr1, EM_TxAbr2) VALUES ('OTRA', '11111111H', NULL, 'O', "
              "'T')"));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "OTRA");
    QCOMPARE(w.txtCdPais->text(), QString("ES")); // a Null country shows as ES
    QCOMPARE(w.txtTxEmp->text(), QString("Empresa con Nif Inexistente"));
    QCOMPARE(w.txtDirec->text(), QString("Empresa con Nif Inexistente"));
    QCOMPARE(w.txtTxProvi->text(), QString("Provincia Inexistente"));
    QCOMPARE(estado(w), QString("100100011"));
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QTest::keyClick(w.txtNif, Qt::Key_Tab);
    QTest::keyClicks(w.txtAbrev[0], "x");
    QCOMPARE(estado(w), QString("010011100"));
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Nif Inexistente"));
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QCOMPARE(LeeEmpresa("OTRA")->abr1, QString("O"));
}

void TstFrmEmpresas::altaCompleta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL", "46", "46001"));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "ACME");
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QCOMPARE(estado(w), QString("010000110"));
    // The directory row is found as soon as the whole number stands in the box, before Enter;
    // name, province and town come from it, and Save becomes available.
    QTest::keyClicks(w.txtNif, "12345678z");
    QCOMPARE(w.txtNif->text(), QString("12345678Z"));
    QCOMPARE(w.txtTxEmp->text(), QString("ACME SL"));
    QCOMPARE(w.txtTxProvi->text(), QString("VALENCIA"));
    QCOMPARE(w.txtTxMuni->text(), QString("VALENCIA"));
    QCOMPARE(estado(w), QString("010010110"));
    QTest::keyClick(w.txtNif, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtAbrev[0]);
    QTest::keyClicks(w.txtAbrev[0], "acme");
    QTest::keyClick(w.txtAbrev[0], Qt::Key_Return);
    QTest::keyClicks(w.txtAbrev[1], "admon");
    QTest::keyClick(w.txtAbrev[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtPasw[0]);
    // Letters A to Z in capitals and digits, at most 8.
    QTest::keyClicks(w.txtPasw[0], "s3.cr-x9abcd");
    // The point and the hyphen are skipped, so the box is full after the b, and c and d find no
    // room.
    QCOMPARE(w.txtPasw[0]->text(), QString("S3CRX9AB"));
    QTest::keyClick(w.txtPasw[0], Qt::Key_Return);
    QTest::keyClicks(w.txtPasw[1], "S3CRX9AB");
    QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdGraba);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY(e.cajas().cajas().isEmpty());
    // Back to choosing a company, which shows it as stored.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    QCOMPARE(estado(w), QString("100100011"));
    QCOMPARE(w.txtAbrev[1]->text(), QString("ADMON"));
    QVERIFY(VerificaClave("S3CRX9AB", pasw("ACME")));
    // Saving a new company also adds one AplicaEmpresa row, with KUM, and sets EM_MesDIni to 1.
    QCOMPARE(CuentaFilas("AplicaEmpresa", "Empresa = ? AND Aplica = ?", { "ACME", "KUM" }), 1);
    QCOMPARE(CuentaFilas("Nw_Empresas", "EM_KeyEmp = ? AND EM_MesDIni = 1", { "ACME" }), 1);
}

// The password boxes are compared with each other before saving: NUEVA in the first against the
// eight blanks left in the second is refused, and the old password stays. Two empty boxes agree,
// and they mean removal.
void TstFrmEmpresas::claves()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    QVERIFY(GrabaEmpresa({ "ACME", "ES", "12345678Z", "ACME", "ADMON", "VIEJA", "VIEJA" }, LeeEmpresa("ACME"))
                .grabada);
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "ACME");
    QTest::mouseClick(w.cmdMod, Qt::LeftButton);
    // Different boxes are refused.
    w.txtPasw[0]->setFocus();
    QTest::keyClicks(w.txtPasw[0], "NUEVA");
    QCOMPARE(w.txtPasw[0]->text(), QString("NUEVA"));
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Passwords Diferentes"));
    QCOMPARE(QApplication::focusWidget(), w.txtPasw[0]);
    QVERIFY(VerificaClave("VIEJA", pasw("ACME")));
    // Emptied boxes remove the password.
    w.txtPasw[0]->clear();
    w.txtPasw[1]->clear();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(pasw("ACME"), QString());
}

void TstFrmEmpresas::borrarSegunEmpresa_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("borrar");
    QTest::newRow("SYSTEM") << "SYSTEM" << false;
    QTest::newRow("PRUEBA") << "PRUEBA" << false;
    QTest::newRow("ACME") << "ACME" << true;
}

// ACME is created for every row, but only the ACME row opens it; with SYSTEM and PRUEBA Delete
// must stay disabled even while editing. Undo is available in each case.
void TstFrmEmpresas::borrarSegunEmpresa()
{
    QFETCH(QString, clave);
    QFETCH(bool, borrar);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, clave);
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QCOMPARE(w.cmdAnula->isEnabled(), borrar);
    QCOMPARE(w.cmdUndo->isEnabled(), true);
}

// Undo goes straight back while nothing has changed, but asks after a change. No returns to the
// tax id with the edit kept; Yes shows the stored company again.
void TstFrmEmpresas::deshacer()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "ACME");
    QTest::mouseClick(w.cmdMod, Qt::LeftButton);
    // Nothing changed: back without a question.
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QVERIFY(e.cajas().cajas().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    QCOMPARE(estado(w), QString("100100011"));

    QTest::mouseClick(w.cmdMod, Qt::LeftButton);
    w.txtAbrev[0]->setFocus();
    QTest::keyClicks(w.txtAbrev[0], "zz");
    e.cajas().no();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    const Caja& c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Registro?" + SaltosDeLinea(3));
    // The second button is the default, so a bare Enter on the box answers No and keeps the edit.
    QCOMPARE(c.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QCOMPARE(w.txtAbrev[0]->text(), QString("ZZ"));
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    QCOMPARE(w.txtAbrev[0]->text(), QString("ACME"));
    QCOMPARE(LeeEmpresa("ACME")->abr1, QString("ACME"));
}

// The callback stands in for the search dialog: it records each request and returns the row number
// to be taken as chosen, 0 for none. Both variables are captured by reference, so the test can
// change respuesta between searches. The size of pedidas counts the searches and so shows where F4
// does nothing.
void TstFrmEmpresas::busquedas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    QList<PeticionBusca> pedidas;
    qint64 respuesta = 0;
    PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return respuesta;
    });
    frmEmpresasAdo w;
    Activa(w);
    respuesta = recno("Nw_Empresas", "EM_KeyEmp = ?", { "ACME" });
    QTest::keyClick(w.txtCodRgtro, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Nw_Empresas"));
    QCOMPARE(pedidas[0].campos, QString("Recno, EM_KeyEmp, EM_TxAbr1, EM_TxAbr2, EM_Nif, EM_CdPais"));
    QCOMPARE(pedidas[0].campoOrden, QString("EM_KeyEmp"));
    QCOMPARE(pedidas[0].valorDesde, QString());
    QCOMPARE(pedidas[0].tipoCampo, QString("TEXTO"));
    QCOMPARE(pedidas[0].operador, QString(">="));
    QCOMPARE(w.txtCodRgtro->text(), QString("ACME"));
    QCOMPARE(w.txtTxEmp->text(), QString("ACME SL"));
    QCOMPARE(QApplication::focusWidget(), w.txtCodRgtro);

    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QVERIFY(AltaNif("ES", "11111111H", "OTRA SA"));
    respuesta = recno("DatNif", "DN_Nif = ?", { "11111111H" });
    // The button searches for the box that last had the focus, the tax id after the Enter above,
    // and gives the focus back to it.
    QTest::mouseClick(w.cmdBusca, Qt::LeftButton);
    QCOMPARE(pedidas.size(), 2);
    QCOMPARE(pedidas[1].tabla, QString("DatNif"));
    QCOMPARE(pedidas[1].campos, QString("Recno, DN_TxNif, DN_Nif"));
    QCOMPARE(pedidas[1].condicion, QString("CdDir='000'"));
    QCOMPARE(w.txtNif->text(), QString("11111111H"));
    QCOMPARE(w.txtTxEmp->text(), QString("OTRA SA"));
    QCOMPARE(QApplication::focusWidget(), w.txtNif);

    // Nothing chosen: the box keeps its value; the abbreviation boxes do not search.
    respuesta = 0;
    QTest::keyClick(w.txtNif, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 3);
    QCOMPARE(w.txtNif->text(), QString("11111111H"));
    w.txtAbrev[0]->setFocus();
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtAbrev[0], Qt::Key_F4);
    w.txtPasw[1]->setFocus();
    QTest::keyClick(w.txtPasw[1], Qt::Key_F4);
    QCOMPARE(pedidas.size(), 3);
    w.txtCdPais->setFocus();
    QTest::keyClick(w.txtCdPais, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 4);
    QCOMPARE(pedidas[3].tabla, QString("Paises"));
    QCOMPARE(pedidas[3].campos, QString("Recno, CdPais, TxPais"));
}

// Typing alone does not fix a country; Enter does. FR is missing from the table and still
// accepted, with the label saying so. Leaving for another box or pressing Escape brings back the
// value the box had on entry, first ES and later FR.
void TstFrmEmpresas::paisSoloConEnter()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "NUEVA");
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    w.txtCdPais->setFocus();
    QTest::keyClicks(w.txtCdPais, "fr");
    QCOMPARE(w.txtCdPais->text(), QString("FR"));
    QCOMPARE(w.lblTxPais->text(), QString("Pais Inexistente"));
    // Left without Enter: the country goes back.
    w.txtAbrev[0]->setFocus();
    QCOMPARE(w.txtCdPais->text(), QString("ES"));
    QCOMPARE(w.lblTxPais->text(), QString("ESPAÑA"));
    w.txtCdPais->setFocus();
    QTest::keyClicks(w.txtCdPais, "fr");
    QTest::keyClick(w.txtCdPais, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QCOMPARE(w.txtCdPais->text(), QString("FR"));
    // Escape puts back the value on entry.
    w.txtCdPais->setFocus();
    QTest::keyClicks(w.txtCdPais, "it");
    QTest::keyClick(w.txtCdPais, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtCdPais->text(), QString("FR"));
}

void TstFrmEmpresas::anulaDesdeLaVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, "Borrar.Ya"));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "ACME");
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    // No to the confirming question: back to the tax id, nothing removed.
    e.cajas().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QVERIFY(LeeEmpresa("ACME"));
    // The whole walk: the same key then shows as a new company.
    e.cajas().aceptaAvisos();
    // The answers are consumed in this order: Yes to the question, then the further boxes of the
    // deletion, in which the key stored above has to be typed, and four last Yes. pendientes at 0
    // proves that the walk went through to its end, so a box added to or taken from the deletion
    // changes this line.
    e.cajas().si().ok().teclea("Borrar.Ya").ok().ok().ok().si().si().si().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QVERIFY(!LeeEmpresa("ACME"));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
    QCOMPARE(w.txtCodRgtro->text(), QString("ACME"));
    QCOMPARE(estado(w), QString("101000011"));
    QVERIFY(w.txtNif->text().isEmpty());
}

// A country chosen through the search button becomes the box's value; one chosen with
// F4 counts only once confirmed with Enter. With the country box emptied, a tax id
// typed finds its directory row in any country and brings that country.
void TstFrmEmpresas::paisPorBusquedaYPorNif()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL", "46", "46001"));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Paises") + " (CdPais, TxPais) VALUES ('FR', 'FRANCIA')"));
    const qint64 francia = recno("Paises", "CdPais = ?", { "FR" });
    PonBuscador([&](const PeticionBusca&) { return francia; });
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "NUEVA");
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    w.txtCdPais->setFocus();
    // F4 puts FR in the box but leaves it unconfirmed, so moving to the tax id brings ES back.
    QTest::keyClick(w.txtCdPais, Qt::Key_F4);
    QCOMPARE(w.txtCdPais->text(), QString("FR"));
    w.txtNif->setFocus();
    QCOMPARE(w.txtCdPais->text(), QString("ES"));
    w.txtCdPais->setFocus();
    // The same answer through the button counts as confirmed, and FR survives the loss of focus.
    QTest::mouseClick(w.cmdBusca, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtCdPais);
    QCOMPARE(w.lblTxPais->text(), QString("FRANCIA"));
    w.txtNif->setFocus();
    QCOMPARE(w.txtCdPais->text(), QString("FR"));

    w.txtCdPais->setFocus();
    // Two strokes empty the two-letter code. Enter accepts an empty country and clears its name,
    // so the tax id below is looked up without one.
    QTest::keyClick(w.txtCdPais, Qt::Key_Backspace);
    QTest::keyClick(w.txtCdPais, Qt::Key_Backspace);
    QTest::keyClick(w.txtCdPais, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QCOMPARE(w.lblTxPais->text(), QString());
    QTest::keyClicks(w.txtNif, "12345678z");
    QCOMPARE(w.txtCdPais->text(), QString("ES"));
    QCOMPARE(w.lblTxPais->text(), QString("ESPAÑA"));
    QCOMPARE(w.txtTxEmp->text(), QString("ACME SL"));
    QTest::keyClick(w.txtNif, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtAbrev[0]);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// F4 with the search dialog the program uses: companies from the first whatever the
// key typed, tax ids of main addresses only; the row chosen fills the box searched.
void TstFrmEmpresas::busquedaReal()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    // Address 001 is not a main one, so this tax id must be missing from the list later, while
    // 22222222J, stored without an address code given, must appear.
    QVERIFY(AltaNif("ES", "11111111H", "OTRA SA", {}, {}, {}, {}, "001"));
    QVERIFY(AltaNif("ES", "22222222J", "TERCERA SA"));
    // Not referred to again: it only has to exist while the searches run, so that they open the
    // real dialog.
    const BuscaDelPrograma dialogo;
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "pr");
    QAction f4;
    // EnVentanaDelMenu works with an action that opens a window, so F4 is wrapped in one; it goes
    // to whichever box has the focus when triggered, first the key and later the tax id.
    connect(&f4, &QAction::triggered, &w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
    QStringList vistas;
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        vistas = ColumnaDeBusca(f, "EM_KeyEmp");
        QTest::keyClicks(f.txtFiltro(), "ac");
        QCOMPARE(ColumnaDeBusca(f, "EM_KeyEmp"), QStringList({ "ACME" }));
        QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
    }));
    QCOMPARE(vistas, QStringList({ "ACME", "PRUEBA", "SYSTEM" }));
    QCOMPARE(w.txtCodRgtro->text(), QString("ACME"));
    QCOMPARE(w.txtTxEmp->text(), QString("ACME SL"));
    QVERIFY(w.cmdMod->isEnabled());
    // Closing the dialog may leave the window inactive, and without an active window the focus
    // check below has nothing to find.
    if (!w.isActiveWindow())
        QVERIFY(MuestraActiva(w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);

    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtNif);
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        vistas = ColumnaDeBusca(f, "DN_Nif");
        QTest::keyClicks(f.txtFiltro(), "2222");
        QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
    }));
    QVERIFY(!vistas.contains("11111111H"));
    QVERIFY(vistas.contains("22222222J"));
    QCOMPARE(w.txtNif->text(), QString("22222222J"));
    QCOMPARE(w.txtTxEmp->text(), QString("TERCERA SA"));
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// From its menu item, Esc on every control while choosing a company and while editing
// it: the window stays open and as it was; only Exit closes it.
void TstFrmEmpresas::escapeDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    AAA_PrincipalAdo principal;
    // The company is open: a window closing only refreshes the main window.
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    // Describes the window as one string, to tell whether Esc changed it. The Search digit, at
    // index 7, is cut out; the texts of the line boxes follow, so a changed value shows up as well
    // as a changed phase.
    const auto modo = [](const frmEmpresasAdo& w) {
        // The search follows the box in focus.
        QStringList r { estado(w).remove(7, 1) };
        for (const QLineEdit* t : w.findChildren<QLineEdit*>())
            r << t->text();
        return r.join('|');
    };
    // "10" and "01" are the first two digits of estado: key frame open, or data frame open. The
    // first pass stays at choosing and ends on Exit, the second presses Enter to edit.
    for (const bool modifica : { false, true })
        EscapeEnVentanaDelMenu<frmEmpresasAdo>(principal.accion("mnuEmpresas"), modifica ? "01" : "10",
            [&](frmEmpresasAdo& w) {
                QTRY_COMPARE(QApplication::focusWidget(), w.txtCodRgtro);
                // The menu button pops up the main window's maintenance menu.
                w.cmdMnuMntos->click();
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QCOMPARE(menu->title(), QString("&7 Mantenimientos"));
                menu->close();
                QTRY_VERIFY(!QApplication::activePopupWidget());
                w.txtCodRgtro->setFocus();
                QTest::keyClicks(w.txtCodRgtro, "acme");
                if (modifica)
                    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
                else
                    w.cmdSalir->setFocus();
            },
            modo, { "QPushButton", "QLineEdit" });
    QCOMPARE(e.cajas().textos(), QStringList());
}

QTEST_MAIN(TstFrmEmpresas)
#include "tst_frmempresas.moc"
