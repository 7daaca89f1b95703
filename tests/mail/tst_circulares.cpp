/*
 * Drives the circular mailing window by keys and clicks, then checks the dialogs shown, the table
 * of addresses, the workbook and the message that reached the test SMTP server; two tests call the
 * workbook generation directly. Each test builds its own Circular and prepares it before opening a
 * window or generating a workbook. Answers to dialogs are queued before the action that raises
 * them, and the texts shown are compared afterwards. Tests that send, or try to, also fill in
 * owners or save mail settings as they need.
 */
#include "../workbooks/LeeLibro.h"
#include "CarpetaSinEscritura.h"
#include "CircularPrueba.h"
#include "LlaveroMemoria.h"
#include "MuestraActiva.h"
#include "VentanaDelMenu.h"
#include "mail/VentanasCorreo.h"
#include "mail/frmMandaMails.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs a slot once per row of the slot with the same name plus `_data`, so the two names
// must stay paired. The class has no fields: what a test needs lives in its own locals.
class TstCirculares : public QObject {
    Q_OBJECT
private slots:
    void circularDesdeVentana_data() { FilasMotor(); }
    void circularDesdeVentana();
    void propietariosIdos();
    void adjuntoQueFalta_data() { FilasMotor(); }
    void adjuntoQueFalta();
    void ventanaAdjuntosYCierre_data() { FilasMotor(); }
    void ventanaAdjuntosYCierre();
    void normasDeCadaPestana();
    void teclasDelMensaje();
    void introEnElMensaje_data();
    void introEnElMensaje();
    void teclasDeLasListas();
    void ayudaDeLasListas_data() { FilasMotor(); }
    void ayudaDeLasListas();
    void unidadDesplegada();
    void hojaEnCarpetaPrivada_data();
    void hojaEnCarpetaPrivada();
    void hojaQueNoSeGraba();
};

namespace {

// Properties 001 to 004 with owners 004 to 011 each; the addresses of a few.
bool llena(Circular& c)
{
    // Four properties with eight owners each make 32. The range sent in the first test, properties
    // 001 to 003 and owners 005 to 010, takes 3 × 6 = 18 of them, the number its dialogs quote;
    // adding owners here changes those texts.
    for (const char* f : {"001", "002", "003", "004"}) {
        if (!c.finca(f))
            return false;
        // The number is padded to three digits, so 4 becomes "004".
        for (int p = 4; p <= 11; ++p)
            if (!c.propietario(f, QStringLiteral("%1").arg(p, 3, 10, QChar(u'0'))))
                return false;
    }
    // The field name goes into the SQL text, while the values are bound. The calls below are
    // chained with &&, so the first failure stops the filling and makes `llena` false.
    const auto pon = [&](const QString& fin, const QString& pro, const QString& campo, const QVariant& v) {
        return Ejecuta(c.kum, "UPDATE " + c.kum.tabla("Propi") + " SET " + campo + " = ? WHERE CdFin = ? AND CdPro = ?",
                       {v, fin, pro});
    };
    // Each address tests a rule: blanks around one are trimmed, a field with only blanks gives
    // none, and repeated addresses are kept. Those at "fuera" lie just outside the range: owner
    // 004, owner 011 and property 004. Owner 011 of property 002 matters most, because comparing
    // property and owner as one joined code would let 002011 in between 001005 and 003010.
    return pon("001", "005", "DirMailPropi", "  uno@correo.es ") && pon("001", "005", "DirMailCorre", "uno@correo.es")
           && pon("001", "010", "DirMailOtraD", "diez@correo.es") && pon("002", "006", "DirMailPropi", "   ")
           && pon("002", "007", "DirMailCorre", "siete@correo.es") && pon("003", "007", "DirMailCorre", "siete@correo.es")
           && pon("001", "004", "DirMailPropi", "fuera@correo.es") && pon("002", "011", "DirMailPropi", "fuera@correo.es")
           && pon("004", "005", "DirMailPropi", "fuera@correo.es");
}

// The expected rows in order, as account, kind, name and address. The account is 4302, then
// property and owner: 4302 + 001 + 005. The kind tells which field the address came from: C for
// DirMailCorre, P for DirMailPropi, O for DirMailOtraD. Owner 005 has two fields filled and so
// gives two rows, although the address is the same.
const QStringList kCirculares{
    "4302001005|C|CORRESPONDENCIA|uno@correo.es", "4302001005|P|PROPIETARIO 005|uno@correo.es",
    "4302001010|O||diez@correo.es", "4302002007|C|CORRESPONDENCIA|siete@correo.es",
    "4302003007|C|CORRESPONDENCIA|siete@correo.es"};

// Permission bits with the setuid, setgid and sticky ones, so 02770 can be told from 0770. A
// failed stat gives -1, which matches no expected mode.
int modo(const QString& ruta)
{
    struct stat s;
    return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

} // namespace

// The whole way from typing the range to the delivered mail. The numbers and rows checked here
// depend on `llena`.
void TstCirculares::circularDesdeVentana()
{
    VELMOR_MOTOR();
    Circular c(motor);
    QVERIFY(c.prepara());
    QVERIFY(llena(c));
    c.grabaAjustes();
    // Authentication with no credential store: the password is asked when sending.
    SaveSetting("Circulares", "ConfigCorreoSaliente", "HayValid", "Si");
    SaveSetting("Circulares", "ConfigCorreoSaliente", "UsuDeCorreo", "ofi");
    // Control bytes make the attachment more than plain text, so comparing it after decoding shows
    // that no byte changed on the way.
    const QByteArray pdf = "%PDF-1.4 circular\n" + QByteArray(300, '\x01');
    const QString adjunto1 = c.fichero("Convocatoria Junta.pdf", pdf);
    const QString adjunto2 = c.fichero("acta.txt", "ACTA\r\n");

    frmMandaMails v;
    v.show();
    QVERIFY(!v.modoCola());
    QCOMPARE(v.SSTab1->currentIndex(), 0);
    QCOMPARE(v.lblTxFin[0]->text(), QStringLiteral("Completar Código de la Finca «DESDE»"));
    QCOMPARE(v.lblTxPro[1]->text(), QStringLiteral("Indicar Código Propietario «HASTA»"));
    QTest::keyClicks(v.txtCdFin[0], "001");
    // The upper property code has followed the lower one without being typed.
    QCOMPARE(v.txtCdFin[1]->text(), QStringLiteral("001"));
    QCOMPARE(v.lblTxFin[1]->text(), QStringLiteral("COMUNIDAD"));
    v.txtCdFin[1]->setFocus();
    v.txtCdFin[1]->setSelection(2, 1); // a full code takes no key over part of it
    QTest::keyClicks(v.txtCdFin[1], "9");
    QCOMPARE(v.txtCdFin[1]->text(), QStringLiteral("001"));
    // With the whole code selected, typing replaces it, unlike the partial selection above.
    v.txtCdFin[1]->selectAll();
    QTest::keyClicks(v.txtCdFin[1], "003");
    QTest::keyClicks(v.txtCdPro[0], "005");
    v.txtCdPro[1]->setFocus();
    v.txtCdPro[1]->selectAll();
    QTest::keyClicks(v.txtCdPro[1], "010");
    // The label only informs: the code is kept, and Enter still goes on to the attachments.
    QCOMPARE(v.lblTxPro[1]->text(), QStringLiteral("Propietario Inexistente en Contabilidad"));
    QTest::keyClick(v.txtCdPro[1], Qt::Key_Return);
    QCOMPARE(v.SSTab1->currentIndex(), 1);
    QVERIFY(!v.cmdSalir->isEnabled());
    // Setting the label takes the place of choosing in the file list; the button attaches the path
    // it shows.
    for (const QString& a : {adjunto1, adjunto2}) {
        v.lblQueAdjunta->setText(a);
        v.cmdMas->click();
    }
    v.cmdPasa[1]->click();
    QTest::keyClicks(v.txtAsunto, "junta general");
    QCOMPARE(v.txtAsunto->text(), QStringLiteral("JUNTA GENERAL"));
    QTest::keyClicks(v.txtTxMensa, "se convoca a los propietarios.");
    QCOMPARE(v.txtTxMensa->toPlainText(), QStringLiteral("Se convoca a los propietarios."));

    // Drive C goes to the home folder.
    const QString libro = QDir::homePath() + "/REVISION/CIRCULARES.XLSX";
    // Consumed in this order: yes to the 18 possible messages, the workbook's name, no to making
    // it the default, yes to sending, the password, and OK to the final notice. A dialog added to
    // or taken from the run shifts the later answers.
    c.e.cajas().si().teclea("c:\\revision\\circulares.xlsx").no().si().teclea("Cl4ve").ok();
    v.cmdEnviarCorreo->click();
    const QStringList textos = c.e.cajas().textos();
    // Of the six answers, four were for message boxes and two for typed input, which is recorded
    // apart.
    QCOMPARE(textos.size(), 4);
    QCOMPARE(textos[0], QStringLiteral("Hay «18» POSIBLES mensajes ¿Desea Continuar?"));
    QCOMPARE(textos[1], QStringLiteral("Se ha cambiado el nombre. ¿Desea Predeterminar el Actual?"));
    QCOMPARE(textos[2], QStringLiteral("Hay «5» Direcciones de los «18» Propietarios encontrados\r\n\r\n"
                                       "¿Lanza el envio de los mensajes?"));
    QCOMPARE(textos[3], QStringLiteral("El Mensaje o Mensajes se han enviado correctamente"));
    QCOMPARE(c.e.cajas().entradas().size(), 2);
    QCOMPARE(c.circulares(), kCirculares);

    QCOMPARE(c.mostradas, QStringList{libro});
    // The workbook is read back as the sheet's name, its heading and then its rows, which must
    // match the table's.
    QStringList hoja{"Hoja1", "CdCt|Quien|Nombre|eMail"};
    for (const QString& f : kCirculares)
        hoja << f;
    QCOMPARE(Circular::leeLibro(libro), hoja);

    QCOMPARE(c.smtp->entregados.size(), 1);
    const ServidorSmtpPrueba::Entregado& m = c.smtp->entregados[0];
    QCOMPARE(m.remitente, QStringLiteral("oficina@example.com"));
    // One message goes to everybody: the sender first, then the five addresses in table order with
    // the repeated ones kept, six in all.
    QCOMPARE(m.destinatarios, (QStringList{"oficina@example.com", "uno@correo.es", "uno@correo.es", "diez@correo.es",
                                           "siete@correo.es", "siete@correo.es"}));
    // The length is explicit because the text holds NULs: 1 + 3 + 1 + 5 = 10 bytes. A plain C
    // string would end at the first one.
    QCOMPARE(c.smtp->credenciales, QByteArray("\0ofi\0Cl4ve", 10));
    // The login must not travel before the connection is encrypted.
    QVERIFY(!c.smtp->ordenesEnClaro.join(' ').contains("AUTH"));
    // The header ends at the first blank line. No owner's address may show there, since each
    // recipient would read those of the others; they belong in the envelope alone.
    const QString cabecera = QString::fromLatin1(m.datos.left(m.datos.indexOf("\r\n\r\n")));
    for (const char* d : {"uno@", "diez@", "siete@"})
        QVERIFY2(!cabecera.contains(d), qPrintable(cabecera));
    const QJsonObject j = ServidorSmtpPrueba::Analiza(m.datos, c.e.carpeta());
    QCOMPARE(j.value("To").toString(), QStringLiteral("oficina@example.com"));
    // An absent header comes from the parser as JSON null. A missing key is undefined, not null,
    // so an empty object from a failed parse does not pass here.
    QVERIFY(j.value("Cc").isNull());
    QVERIFY(j.value("Bcc").isNull());
    QCOMPARE(j.value("Subject").toString(), QStringLiteral("JUNTA GENERAL"));
    QCOMPARE(j.value("texto").toString().trimmed(), QStringLiteral("Se convoca a los propietarios."));
    const QJsonArray adj = j.value("adjuntos").toArray();
    QCOMPARE(adj.size(), 2);
    QCOMPARE(adj[0].toObject().value("nombre").toString(), QStringLiteral("Convocatoria Junta.pdf"));
    QCOMPARE(QByteArray::fromBase64(adj[0].toObject().value("datos").toString().toLatin1()), pdf);
    QCOMPARE(adj[1].toObject().value("nombre").toString(), QStringLiteral("acta.txt"));
    // After a successful sending the window is back on its first tab with its buttons enabled,
    // ready for another circular.
    QCOMPARE(v.SSTab1->currentIndex(), 0);
    QVERIFY(v.cmdSalir->isEnabled());
    QVERIFY(v.cmdEnviarCorreo->isEnabled());
}

// Another workstation deletes the owners between the count of the range and the
// reading that gathers them: the run says so, gathers nothing and sends nothing.
void TstCirculares::propietariosIdos()
{
    // SQLite only, because the moment of the deletion is caught through SQLite's own trace hook.
    Circular c(Motor::SQLite);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(llena(c));
    c.grabaAjustes();
    QSqlDatabase otro = QSqlDatabase::addDatabase("QSQLITE", "otro_puesto");
    // A second connection to the same file acts as the other workstation; its own name keeps it
    // apart from the program's connection.
    otro.setDatabaseName(c.s.sesion().ficheroDe(c.kum.esquema()));
    QVERIFY(otro.open());
    // What the trace callback needs, handed to it by pointer. `hecho` stops a second deletion once
    // one has succeeded, and later proves that the moment did come.
    struct Borra {
        QSqlDatabase* otro;
        bool hecho = false;
    } borra { &otro };
    // The statement that reads the owners in their order is traced as it starts, before
    // it takes its read lock: the other workstation deletes them then.
    const auto traza = [](unsigned, void* yo, void*, void* x) -> int {
        auto* b = static_cast<Borra*>(yo);
        const QString sql = QString::fromUtf8(static_cast<const char*>(x));
        // This matches the wording of the program's query. If that query changes its ORDER BY,
        // nothing is deleted and the check on `borra.hecho` fails.
        if (!b->hecho && sql.contains("Propi") && sql.contains("ORDER BY CdFin, CdPro"))
            b->hecho = QSqlQuery(*b->otro).exec("DELETE FROM Propi");
        return 0;
    };
    // The driver's handle is a variant that holds the sqlite3 pointer, so its data is read as a
    // pointer to that pointer.
    sqlite3* h = *static_cast<sqlite3* const*>(c.s.sesion().db().driver()->handle().constData());
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, traza, &borra);
    {
        frmMandaMails v;
        v.show();
        QTest::keyClicks(v.txtAsunto, "aviso");
        QTest::keyClicks(v.txtTxMensa, "texto");
        c.e.cajas().ok();
        v.cmdEnviarCorreo->click();
        // Unhooked before the checks: a failed one returns from the function, and `borra` would be
        // destroyed while the connection, which lives longer, could still call the hook with its
        // address.
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        QVERIFY(borra.hecho);
        QCOMPARE(c.e.cajas().textos(), QStringList { "No se han encontrado PROPIETARIOS de las fincas solicitadas" });
        QCOMPARE(c.e.cajas().cajas().at(0).estilo, int(vbInformation));
        QCOMPARE(v.SSTab1->currentIndex(), 0);
        QVERIFY(c.circulares().isEmpty());
        QVERIFY(c.smtp->entregados.isEmpty());
    }
    otro.close();
    // The last copy of the connection has to be released before its name is removed, or Qt warns
    // that it is still in use.
    otro = QSqlDatabase();
    QSqlDatabase::removeDatabase("otro_puesto");
}

// A file deleted after being attached is noticed on sending, and nothing goes out.
void TstCirculares::adjuntoQueFalta()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(llena(c));
    c.grabaAjustes();
    const QString uno = c.fichero("uno.txt", "1");
    const QString dos = c.fichero("dos.txt", "2");
    frmMandaMails v;
    v.show();
    for (const QString& a : {uno, dos}) {
        v.lblQueAdjunta->setText(a);
        v.cmdMas->click();
    }
    QFile::remove(dos);
    v.txtAsunto->setText("AVISO");
    v.txtTxMensa->setPlainText("Texto");
    // Sending starts from the message tab, so finding the attachments' tab current afterwards
    // shows that the window went there by itself.
    v.SSTab1->setCurrentIndex(2);
    c.e.cajas().ok();
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.e.cajas().textos(), QStringList{"El archivo de la Línea « 2 » NO EXISTE"});
    QCOMPARE(v.SSTab1->currentIndex(), 1);
    QCOMPARE(v.Flex1->currentRow(), 1);
    QVERIFY(c.smtp->entregados.isEmpty());
}

void TstCirculares::ventanaAdjuntosYCierre()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    frmMandaMails v;
    v.show();
    QVERIFY(!v.cmdEnviarCorreo->isEnabled()); // no sender name stored
    // An owner code typed before its property code: told once, upper-cased.
    c.e.cajas().ok();
    // Two keys are typed but one answer is queued, as the warning comes once. The apostrophe is
    // dropped and the letter is kept as a capital.
    QTest::keyClicks(v.txtCdPro[0], "a'");
    QCOMPARE(v.txtCdPro[0]->text(), QStringLiteral("A"));
    QCOMPARE(c.e.cajas().textos(), QStringList{"Completar Código Finca Inicial"});
    QCOMPARE(v.lblTxPro[0]->text(), QStringLiteral("Indicar Código Propietario «DESDE»"));
    // Clears the recorded boxes so that the next comparison holds only those that follow.
    c.e.cajas().limpia();
    QStringList f;
    // Six files for five places: the sixth tries the limit and later fills the emptied row.
    for (int i = 0; i < 6; ++i)
        f << c.fichero(QStringLiteral("f%1.txt").arg(i), "x");
    v.SSTab1->setCurrentIndex(1);
    for (int i = 0; i < 5; ++i) {
        v.lblQueAdjunta->setText(f[i]);
        v.cmdMas->click();
    }
    // One OK for each refusal, in this order: a file already attached, a sixth file, removing from
    // a row already empty, and a path that does not exist. The first removal succeeds and asks
    // nothing.
    c.e.cajas().ok().ok().ok().ok();
    v.lblQueAdjunta->setText(f[1]);
    v.cmdMas->click();
    v.lblQueAdjunta->setText(f[5]);
    v.cmdMas->click();
    v.Flex1->setCurrentCell(1, 0);
    v.cmdMenos->click();
    v.cmdMenos->click();
    v.lblQueAdjunta->setText(c.e.ruta("no-esta.txt"));
    v.cmdMas->click();
    QCOMPARE(c.e.cajas().textos(),
             (QStringList{"Ese fichero ya está adjuntado", "Ya Existen 5 Ficheros Adjuntos",
                          "La línea actual del Flex no contiene ningun fichero que adjuntar",
                          "No existe el archivo que desea adjuntar"}));
    v.lblQueAdjunta->setText(f[5]);
    v.cmdMas->click();
    // Removing leaves a gap instead of moving the rows up, and the next file added takes it: f5
    // stands where f1 was.
    QCOMPARE(v.adjuntos(), (QStringList{f[0], f[5], f[2], f[3], f[4]}));

    // The window closes only from the range tab.
    QVERIFY(!v.close());
    v.cmdPasa[1]->click();
    QTest::keyClick(&v, Qt::Key_Escape);
    QVERIFY(!v.close());
    QVERIFY(v.isVisible());
    // The way back goes one tab at a time, from the message to the attachments and from there to
    // the range, where closing is allowed again.
    v.cmdUndo[2]->click();
    v.cmdUndo[1]->click();
    QCOMPARE(v.SSTab1->currentIndex(), 0);
    QVERIFY(v.cmdSalir->isEnabled());
    QVERIFY(v.close());
}

// A change of tab moves the focus and writes nothing on the status line: the subject
// leaves it as the range field left it, the drive list shows its own help.
void TstCirculares::normasDeCadaPestana()
{
    Circular c(Motor::SQLite, std::nullopt);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    frmMandaMails v;
    // A widget reports focus only in the active window, so the checks below need the window
    // active, not merely shown.
    QVERIFY(MuestraActiva(v));
    QTabBar* b = v.SSTab1->tabBar();
    QVERIFY(v.txtCdFin[0]->hasFocus());
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Indicar Código Finca «DESDE»"));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(2).center());
    QVERIFY(v.txtAsunto->hasFocus());
    QVERIFY(!v.cmdSalir->isEnabled());
    // Still the text written by the range field, although the focus has moved to the subject.
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Indicar Código Finca «DESDE»"));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
    QVERIFY(v.QueDisco->hasFocus());
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Seleccionar Unidad donde Buscar"));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(0).center());
    QVERIFY(v.txtCdFin[0]->hasFocus());
    QVERIFY(v.cmdSalir->isEnabled());
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Indicar Código Finca «DESDE»"));
}

// Enter in the subject goes on to the text; Escape puts back what each held on entry,
// and once unchanged goes to the step back.
void TstCirculares::teclasDelMensaje()
{
    Circular c(Motor::SQLite);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    v.SSTab1->setCurrentIndex(2);
    QVERIFY(v.txtAsunto->hasFocus());
    QTest::keyClicks(v.txtAsunto, "aviso");
    // The subject was empty on entry, so the first Escape empties it; the second finds nothing to
    // restore and moves to the back button.
    QTest::keyClick(v.txtAsunto, Qt::Key_Escape);
    QCOMPARE(v.txtAsunto->text(), QString());
    QTest::keyClick(v.txtAsunto, Qt::Key_Escape);
    QVERIFY(v.cmdUndo[2]->hasFocus());
    // Entering the field again sets what a later Escape would restore. Here Enter is pressed
    // instead, and the text stays.
    v.txtAsunto->setFocus();
    QTest::keyClicks(v.txtAsunto, "aviso");
    QTest::keyClick(v.txtAsunto, Qt::Key_Return);
    QVERIFY(v.txtTxMensa->hasFocus());
    QCOMPARE(v.txtAsunto->text(), QStringLiteral("AVISO"));
    QTest::keyClicks(v.txtTxMensa, "hola");
    QTest::keyClick(v.txtTxMensa, Qt::Key_Escape);
    QCOMPARE(v.txtTxMensa->toPlainText(), QString());
    QTest::keyClick(v.txtTxMensa, Qt::Key_Escape);
    QVERIFY(v.cmdUndo[2]->hasFocus());
    // Escape pressed in the fields has not closed the window.
    QVERIFY(v.isVisible());
}

// Enter adds a blank line at the end of the text wherever the caret stands, and the
// caret goes to the end.
void TstCirculares::introEnElMensaje_data()
{
    // The text typed is ten characters long, so `caret` runs from 0 to 10. Each Enter adds two
    // line breaks at the end: two presses at position 0 give four, and none appears at the caret.
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("intros");
    QTest::addColumn<QString>("texto");
    QTest::newRow("en medio") << 4 << 1 << "Hola mundo\n\n";
    QTest::newRow("al principio, dos veces") << 0 << 2 << "Hola mundo\n\n\n\n";
    QTest::newRow("al final") << 10 << 1 << "Hola mundo\n\n";
}

void TstCirculares::introEnElMensaje()
{
    QFETCH(int, caret);
    QFETCH(int, intros);
    QFETCH(QString, texto);
    Circular c(Motor::SQLite, std::nullopt);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    v.cmdPasa[0]->click();
    v.txtTxMensa->setFocus();
    QTest::keyClicks(v.txtTxMensa, "hola mundo");
    QTextCursor k = v.txtTxMensa->textCursor();
    k.setPosition(caret);
    v.txtTxMensa->setTextCursor(k);
    for (int i = 0; i < intros; ++i)
        QTest::keyClick(v.txtTxMensa, Qt::Key_Return);
    QCOMPARE(v.txtTxMensa->toPlainText(), texto);
    // The caret ends after the last break: 10 + 2 = 12 for one Enter, 10 + 4 = 14 for two.
    QCOMPARE(v.txtTxMensa->textCursor().position(), int(texto.size()));
    // What is typed next goes at the end, as typed.
    QTest::keyClicks(v.txtTxMensa, "adios");
    QCOMPARE(v.txtTxMensa->toPlainText(), texto + "adios");
}

// Enter in the folder list selects its first file, showing its path, and goes to the
// file list; Enter there selects the current file, the first when none is; the arrow
// keys move none of the three lists.
void TstCirculares::teclasDeLasListas()
{
    Circular c(Motor::SQLite, std::nullopt);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(QDir().mkpath(c.e.ruta("adjuntos/sub")));
    const QString a = c.fichero(QStringLiteral("adjuntos/a.txt"), "x");
    const QString b = c.fichero(QStringLiteral("adjuntos/b.txt"), "x");
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    // Forward to the message and one step back leaves the window on the attachments' tab.
    v.cmdPasa[0]->click();
    v.cmdUndo[2]->click();
    QCOMPARE(v.SSTab1->currentIndex(), 1);
    v.ponCarpeta(c.e.ruta("adjuntos"));
    // Starts on the second file, so that reaching the first one can be put down to Enter in the
    // folder list.
    v.QueFiles->setCurrentRow(1);
    v.QuePath->setFocus();
    v.QuePath->setCurrentRow(0);
    QTest::keyClick(v.QuePath, Qt::Key_Down);
    QCOMPARE(v.QuePath->currentRow(), 0);
    QTest::keyClick(v.QuePath, Qt::Key_Return);
    QVERIFY(v.QueFiles->hasFocus());
    QCOMPARE(v.QueFiles->currentRow(), 0);
    QCOMPARE(v.QueFiles->selectedItems().size(), 1);
    QCOMPARE(v.QueFiles->selectedItems().first()->text(), QStringLiteral("a.txt"));
    QCOMPARE(v.lblQueAdjunta->text(), a);
    QTest::keyClick(v.QueFiles, Qt::Key_Down);
    QCOMPARE(v.QueFiles->currentRow(), 0);
    // A click does change the current file, while the Up key after it leaves the row at 1.
    QTest::mouseClick(v.QueFiles->viewport(), Qt::LeftButton, {},
                      v.QueFiles->visualItemRect(v.QueFiles->item(1)).center());
    QCOMPARE(v.lblQueAdjunta->text(), b);
    QTest::keyClick(v.QueFiles, Qt::Key_Up);
    QCOMPARE(v.QueFiles->currentRow(), 1);
    // With no current file, Enter has to fall back on the first.
    v.QueFiles->setCurrentRow(-1);
    QTest::keyClick(v.QueFiles, Qt::Key_Return);
    QCOMPARE(v.QueFiles->currentRow(), 0);
    QVERIFY(v.QueFiles->item(0)->isSelected());
    QCOMPARE(v.lblQueAdjunta->text(), a);
    const int unidad = v.QueDisco->currentIndex();
    v.QueDisco->setFocus();
    // The drive list may be dropped down; it is closed so that the arrow keys act on the box
    // itself.
    v.QueDisco->hidePopup();
    QTest::keyClick(v.QueDisco, Qt::Key_Down);
    QTest::keyClick(v.QueDisco, Qt::Key_Up);
    QCOMPARE(v.QueDisco->currentIndex(), unidad);
}

// From the menu, on the attachments' tab: the help line of the drive, folder and file
// lists on their focus, and of the folder and file lists under the pointer.
void TstCirculares::ayudaDeLasListas()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    InstalaVentanasCorreo();
    AAA_PrincipalAdo principal;
    // The help lines are gathered inside the callback and compared outside it, because a failed
    // QCOMPARE in the lambda leaves only the lambda.
    QStringList vistas;
    QVERIFY(EnVentanaDelMenu<frmMandaMails>(principal.accion("mnuMandaMails"), [&](frmMandaMails& v) {
        QTabBar* b = v.SSTab1->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        QCOMPARE(v.SSTab1->currentIndex(), 1);
        for (QWidget* lista : std::initializer_list<QWidget*>{v.QueDisco, v.QuePath, v.QueFiles}) {
            lista->setFocus();
            vistas << v.lblNormas->text();
        }
        // Focus goes to the grid and the line is cleared, so the texts that follow can only come
        // from the pointer passing over the lists.
        v.Flex1->setFocus();
        v.lblNormas->clear();
        QTest::mouseMove(v.QuePath);
        vistas << v.lblNormas->text();
        QTest::mouseMove(v.QueFiles);
        vistas << v.lblNormas->text();
    }));
    QCOMPARE(vistas, (QStringList{"Seleccionar Unidad donde Buscar", "Seleccionar Carpetas donde Buscar",
                                  "Seleccionar Fichero a Importar", "Seleccionar Carpetas donde Buscar",
                                  "Seleccionar Fichero a Importar"}));
}

// The attachments' tab opens on the drive list dropped down; Enter on a drive shows its
// root in the folder list, which takes the focus.
void TstCirculares::unidadDesplegada()
{
    Circular c(Motor::SQLite);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    InstalaVentanasCorreo();
    AAA_PrincipalAdo principal;
    bool desplegada = false;
    bool enCarpetas = false;
    QStringList carpetas;
    QVERIFY(EnVentanaDelMenu<frmMandaMails>(principal.accion("mnuMandaMails"), [&](frmMandaMails& v) {
        QTabBar* b = v.SSTab1->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        // The list may drop down only after more events are handled, so the wait keeps them
        // running. On a timeout the callback returns early and the check after it fails the test.
        desplegada = QTest::qWaitFor([&] { return v.QueDisco->view()->isVisible(); });
        if (!desplegada)
            return;
        // The key goes to the dropped-down view, which takes the choice, and not to the box.
        QTest::keyClick(v.QueDisco->view(), Qt::Key_Return);
        enCarpetas = !v.QueDisco->view()->isVisible() && v.QuePath->hasFocus();
        for (int i = 0; i < v.QuePath->count(); ++i)
            carpetas << v.QuePath->item(i)->text();
    }));
    QVERIFY(desplegada);
    QVERIFY(enCarpetas);
    // Read from the same disk with folders only, sorted by name without regard to case and without
    // "." and "..", as the list must show them.
    const QStringList raiz = QDir(QDir::rootPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QCOMPARE(carpetas, raiz);
}

void TstCirculares::hojaEnCarpetaPrivada_data()
{
    QTest::addColumn<int>("modoDisco");
    QTest::addColumn<int>("carpeta");
    QTest::addColumn<int>("fichero");
    // Modes are octal. The leading 2 is the setgid bit, which marks a group's folder: there the
    // new folders keep it and the workbook is 0660. In an ordinary folder they are 0700 and 0600.
    QTest::newRow("owner's folder") << 0755 << 0700 << 0600;
    QTest::newRow("group's folder") << 02770 << 02770 << 0660;
}

// The workbook of the circulars' addresses, under the proposed name: every folder made
// on the way is its owner's alone (its group's too inside a group's folder), as is the
// workbook.
void TstCirculares::hojaEnCarpetaPrivada()
{
    QFETCH(int, modoDisco);
    QFETCH(int, carpeta);
    QFETCH(int, fichero);
    Circular c(Motor::SQLite, std::nullopt);
    const QString disco = c.e.ruta("discoD");
    QVERIFY(QDir().mkpath(disco));
    // Set explicitly, because the mode given by mkpath depends on the process's umask.
    QCOMPARE(::chmod(QFile::encodeName(disco).constData(), mode_t(modoDisco)), 0);
    QVERIFY(c.prepara());
    // No window is opened here, so the table the workbook is made from has to be created first.
    QVERIFY(CreaTablaCirculares(Estado().BaseComodos));
    const EstadoSesion& est = Estado();
    // The name is in Windows form, with a drive and backslashes; the checks below expect it to end
    // up under `disco`.
    const QString propuesta = est.DiscoComodos + est.PathRaizDatos + "HojasExcel\\"
                              + est.KeyEmpActiva + "\\CIRCULARES.xls";
    c.e.cajas().aceptaAvisos();
    c.e.cajas().teclea(propuesta).no();
    std::unique_ptr<QTemporaryFile> vacia;
    QVERIFY(GeneraHojaCirculares(Estado().BaseComodos, {}, vacia));
    // This pointer is filled only when an empty workbook has to be shown instead, so it stays null
    // after a successful save.
    QVERIFY(!vacia);
    QCOMPARE(c.mostradas.size(), 1);
    const QString libro = c.mostradas.first();
    QVERIFY2(libro.startsWith(disco + "/"), qPrintable(libro));
    QCOMPARE(modo(libro), fichero);
    // Climbs from the workbook's folder and stops before `disco`, whose mode the test set itself.
    // Each parent path is shorter, so comparing lengths ends the loop.
    for (QString d = QFileInfo(libro).absolutePath(); d.size() > disco.size(); d = QFileInfo(d).absolutePath())
        QCOMPARE(modo(d), carpeta);
}

// A workbook that cannot be written where the user named it: the error box, and the
// spreadsheet shows a new workbook with one empty sheet named after the window, whose
// file is gone once the run lets it go.
void TstCirculares::hojaQueNoSeGraba()
{
    Circular c(Motor::SQLite, std::nullopt);
    QVERIFY(c.prepara());
    QVERIFY(CreaTablaCirculares(Estado().BaseComodos));
    const QString carpeta = QDir::homePath() + "/CERRADA";
    QVERIFY(QDir().mkpath(carpeta));
    const QString libro = carpeta + "/CIRCULARES.XLSX";
    QStringList mostradas;
    std::unique_ptr<QTemporaryFile> vacia;
    {
        // The folder is closed to writing for this block only. The check that follows stops the
        // test if that did not take effect, as the save would then succeed.
        CarpetaSinEscritura cerrada(carpeta);
        QVERIFY(cerrada.cerrada());
        c.e.cajas().teclea("C:\\CERRADA\\CIRCULARES.XLSX").no().ok();
        // The result is true although the named file was not written: the failure is told in the
        // box, and the run goes on with the empty workbook.
        QVERIFY(GeneraHojaCirculares(Estado().BaseComodos, {}, vacia));
        mostradas = c.mostradas;
    }
    QCOMPARE(mostradas.size(), 1);
    // The sheet's name alone, with no heading or rows after it, means that the sheet is empty.
    QCOMPARE(Circular::leeLibro(mostradas.first()), QStringList{"frmMandaMails"});
    QCOMPARE(LeeLibroXlsx(mostradas.first()).value("hojas"), HojasLibroNuevo("frmMandaMails").value("hojas"));
    // The pointer owns the temporary file, so releasing it deletes the workbook that was shown.
    vacia.reset();
    QVERIFY(!QFile::exists(mostradas.first()));
    QVERIFY(!QFile::exists(libro));
    const QList<Caja> cajas = c.e.cajas().cajas();
    // The name was typed into an input, which is not counted here; the boxes are the question
    // about the default name and then the error.
    QCOMPARE(cajas.size(), 2);
    QCOMPARE(cajas[1].titulo, QStringLiteral("Descripción del Error Producido"));
    QCOMPARE(cajas[1].estilo, int(vbCritical));
    // The error gives the path as translated to the home folder, not the drive C name that was
    // typed.
    QVERIFY2(cajas[1].texto.contains("No se puede grabar el libro «" + libro + "»"), qPrintable(cajas[1].texto));
}

// The test class is declared in a source file and has Q_OBJECT, so its moc code must be included
// after it.
QTEST_MAIN(TstCirculares)
#include "tst_circulares.moc"
