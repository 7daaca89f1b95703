/*
 * Queues settlement mails in a test fixture, runs MandaLiquidacionesPendientes over them and
 * compares its summary with what a local SMTP test server received and what is left in ENVIOSMAIL.
 * A row's Testigo column decides its fate: null is free, a running session's token holds it, an
 * ended session's token lets it be claimed again, and kTestigoCorreoAceptado marks it as accepted
 * by the server. The queue tests prepare the fixture, enqueue, alter tokens or server behaviour,
 * and then walk. The subject, body and PDF name are checked apart, without a database. The other
 * tests run on SQLite and PostgreSQL.
 */
#include "ColaPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"
#include "layouts/EscribePdf.h"
#include "core/Estado.h"
#include "core/Transaccion.h"
#include "mail/ColaCorreo.h"
#include "schema/FlsKum.h"
#include "settlement/TablasImpreLiquid.h"

#include <QDir>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>
#include <optional>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test calls a slot's _data twin first and then runs the slot once for each row it added. The
// queue tests never fetch the engine themselves: VELMOR_MOTOR() gives them the variable motor, so
// it has to come before Cola c(motor). The two tables written by hand here carry the engine as an
// int column named motorPrueba.
class TstColaCorreo : public QObject {
    Q_OBJECT
private slots:
    void textos_data();
    void textos();
    void nombrePdf();
    void mandaLaCola_data() { FilasMotor(); }
    void mandaLaCola();
    void fallidaSaleDeLaCola_data() { FilasMotor(); }
    void fallidaSaleDeLaCola();
    void paradaYFilaAjena_data() { FilasMotor(); }
    void paradaYFilaAjena();
    void reclamaDeSesionMuerta_data() { FilasMotor(); }
    void reclamaDeSesionMuerta();
    void aceptadaNoSeRepite_data() { FilasMotor(); }
    void aceptadaNoSeRepite();
    void encoladaDeNuevo_data() { FilasMotor(); }
    void encoladaDeNuevo();
    void detieneLaCola_data();
    void detieneLaCola();
    void unaConexion_data();
    void unaConexion();
};

namespace {

// Builds a row in memory, so the text functions can be tested without an engine. Only the type and
// the pending amount vary; the other fields are fixed because the expected sentences in textos()
// spell out their values.
FilaEnvioMail fila(const QVariant& tipo, const QVariant& pendiente)
{
    FilaEnvioMail f;
    f.tipoLiq = tipo;
    f.feLiq = QDate(2009, 3, 31);
    f.txCo = QStringLiteral("GASTOS");
    // The blanks around the name are deliberate: the expected body reads "correspondiente a LOCAL
    // 2, por", with one space before and none before the comma, so the text must trim the field.
    f.txLocal = QStringLiteral(" LOCAL 2 ");
    f.ptsLiquid = QVariant(1234.0); // as the engine answers it
    f.rbosPdtesProp = pendiente;
    return f;
}

// The server asks for the user and its password.
void conClave(Cola& c)
{
    // Sets the account that the test later hands to the walk, so it must be called before the
    // first walk. The tests that count login attempts use it; "clave" relies on this password
    // differing from the one its server expects.
    c.a.hayValid = true;
    c.a.usuDeCorreo = QStringLiteral("ofi");
    c.a.paswUsuario = QStringLiteral("Cl4ve");
}

} // namespace

void TstColaCorreo::textos_data()
{
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QVariant>("pendiente");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("recordatorio");
    // Zero means nothing is owed and adds no reminder. The "sin tipo" row uses a null amount
    // instead and expects the same, so null and zero must read alike.
    const QVariant cero(0.0);
    const QString rec = QStringLiteral("\r\n\r\nLes recordamos que tienen recibos pendientes de pago, por un importe "
                                       "total de ");
    QTest::newRow("ordinaria") << QVariant("O") << cero << "Liquidación Ordinaria" << "";
    QTest::newRow("extra") << QVariant("E") << cero << "Liquidación ExtraOrdinaria" << "";
    // The type is case sensitive: "O" gives Ordinaria, while "o" falls to Depósito together with
    // "D" and a null type. Folding the case before comparing would break this row.
    QTest::newRow("o minuscula") << QVariant("o") << cero << "Liquidación Depósito" << "";
    QTest::newRow("deposito") << QVariant("D") << cero << "Liquidación Depósito" << "";
    QTest::newRow("sin tipo") << QVariant() << QVariant() << "Liquidación Depósito" << "";
    QTest::newRow("pendiente") << QVariant("O") << QVariant(50.0) << "Liquidación Ordinaria"
                               << rec + "50,00 €";
    // A negative amount also brings the reminder, so the condition is "not zero" and not "greater
    // than zero". The sign follows the digits: -5.0 gives "5,00-€", and 50.0 gives "50,00 €" with
    // a blank in the sign's place.
    QTest::newRow("negativo") << QVariant("O") << QVariant(-5.0)
                              << "Liquidación Ordinaria" << rec + "5,00-€";
}

void TstColaCorreo::textos()
{
    QFETCH(QVariant, tipo);
    QFETCH(QVariant, pendiente);
    QFETCH(QString, clase);
    QFETCH(QString, recordatorio);
    const FilaEnvioMail f = fila(tipo, pendiente);
    QCOMPARE(AsuntoLiquidacion(f), QStringLiteral("Envio Liquidación del 31/03/2009"));
    // The whole body is compared, so a changed space or line break fails. With two decimals 1234.0
    // becomes "1.234,00 ", whose trailing blank explains the space before the full stop. When
    // recordatorio is empty the greeting follows that stop directly.
    QCOMPARE(TextoLiquidacion(f, MascaraDeImporte(2)),
             QStringLiteral("Señores: \r\n\r\nAdjunto ") + clase
                 + QStringLiteral(" de Fecha 31/03/2009, por GASTOS correspondiente a LOCAL 2, por un importe de "
                                  "1.234,00 .")
                 + recordatorio + QStringLiteral("\r\n\r\nLe saludamos atentamente."));
}

void TstColaCorreo::nombrePdf()
{
    // The two codes are joined, then come the date as yymmdd and the two letters: 012 + 005,
    // 31/03/2009 as 090331, and O + P.
    QCOMPARE(NombreDocumentoPdf("012", "005", QDate(2009, 3, 31), "O", "P"), QStringLiteral("012005_090331_OP.pdf"));
}

void TstColaCorreo::mandaLaCola()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    QVERIFY(c.encola("012005_090331_OP.pdf", "uno@correo.es"));
    QVERIFY(c.encola("012006_090331_oC.pdf", "dos@correo.es", "o"));
    // The last argument is the pending amount. This row alone gets one, which is why the loop
    // below expects the reminder only at i == 2; the row before it has type "o" and is the only
    // deposit.
    QVERIFY(c.encola("012007_090331_OP.pdf", "tres@correo.es", "O", "10"));
    // Looking at the first row must not claim it or take it out: the walk below still has to send
    // three mails.
    const auto primera = PrimeraFilaEnvioMail(c.kum);
    QVERIFY(primera);
    QCOMPARE(AsuntoLiquidacion(*primera), QStringLiteral("Envio Liquidación del 31/03/2009"));

    OpcionesCola o = c.opciones();
    QList<int> posiciones;
    o.posicion = [&](int p) { posiciones << p; };
    const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, o);
    QCOMPARE(r.enviados, 3);
    QCOMPARE(r.fallidos, 0);
    // Progress is the rounded percentage of rows already done when a row begins: 0/3 is 0, 1/3 is
    // 33 and 2/3 is 67. There is no final call with 100, so a progress bar fed by this callback
    // must be completed by its owner.
    QCOMPARE(posiciones, (QList<int>{0, 33, 67}));
    QVERIFY(c.cola().isEmpty());
    QCOMPARE(c.smtp.entregados.size(), 3);
    const QStringList para{"uno@correo.es", "dos@correo.es", "tres@correo.es"};
    const QStringList pdf{"012005_090331_OP.pdf", "012006_090331_oC.pdf", "012007_090331_OP.pdf"};
    // Matching by index also checks the order: mails must go out in the order in which the rows
    // were queued.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(c.smtp.entregados[i].destinatarios, QStringList{para[i]});
        const QJsonObject m = ServidorSmtpPrueba::Analiza(c.smtp.entregados[i].datos, c.e.carpeta());
        QCOMPARE(m.value("To").toString(), para[i]);
        QCOMPARE(m.value("Subject").toString(), QStringLiteral("Envio Liquidación del 31/03/2009"));
        const QString texto = m.value("texto").toString();
        QVERIFY(texto.contains(QStringLiteral("correspondiente a PISO 1º A, por un importe de 123,45 .")));
        // Comparing with i == 1 checks both sides at once: the deposit wording must be in the
        // second mail and absent from the other two. The next line does the same for the reminder.
        QCOMPARE(texto.contains(QStringLiteral("Liquidación Depósito")), i == 1);
        QCOMPARE(texto.contains(QStringLiteral("Les recordamos")), i == 2);
        const QJsonArray adj = m.value("adjuntos").toArray();
        QCOMPARE(adj.size(), 1);
        QCOMPARE(adj[0].toObject().value("nombre").toString(), pdf[i]);
        // The attachment is decoded and compared byte for byte with the PDF the fixture keeps
        // under that name, so a mail carrying another row's document would fail even with the
        // right file name.
        QCOMPARE(QByteArray::fromBase64(adj[0].toObject().value("datos").toString().toLatin1()), c.pdfs[pdf[i]]);
    }
}

// A mail refused by the server, one whose address would break the dialogue and one
// whose PDF is missing are told each, and their rows leave the queue like the others;
// an address of two joined with ";" goes to both.
void TstColaCorreo::fallidaSaleDeLaCola()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    c.smtp.rechaza = QStringLiteral("dos@correo.es");
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    QVERIFY(c.encola("b.pdf", "dos@correo.es"));
    // Sent as it stands, the line break would end the command and the rest would reach the server
    // as a second RCPT TO. The row must fail before that, and the message shows CR and LF as one
    // blank each, hence the two spaces in the expected text.
    QVERIFY(c.encola("c.pdf", "dos@correo.es\r\nRCPT TO:<x@y.es>"));
    QVERIFY(c.encola("d.pdf", "tres@correo.es; cuatro@correo.es"));
    QVERIFY(c.encola("e.pdf", "cinco@correo.es"));
    // The file is removed after its row is queued, so the walk meets a valid row whose attachment
    // cannot be read.
    QFile::remove(c.carpetaPdf + "e.pdf");
    QStringList fallos;
    OpcionesCola o = c.opciones();
    o.fallo = [&](const FilaEnvioMail& f, const QString& explicacion) { fallos << f.doctoPdf + ": " + explicacion; };
    const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, o);
    QCOMPARE(r.enviados, 2);
    QCOMPARE(r.fallidos, 3);
    // These failures belong to single messages, so the walk goes on to the end: 2 sent + 3 failed
    // are the 5 rows queued, and none is pending. The mail to two addresses counts as one sent and
    // one delivery.
    QVERIFY(!r.detenido);
    QCOMPARE(fallos, (QStringList{"b.pdf: El servidor ha rechazado el destinatario dos@correo.es (550 5.1.1 Recipient "
                                  "address rejected); no se ha enviado nada",
                                  "c.pdf: La dirección de correo «dos@correo.es  RCPT TO:<x@y.es>» lleva un salto de "
                                  "línea o un carácter de control",
                                  "e.pdf: No se puede leer el archivo adjunto " + c.carpetaPdf + "e.pdf"}));
    QVERIFY(c.cola().isEmpty());
    QCOMPARE(r.pendientes, 0);
    QCOMPARE(c.smtp.entregados.size(), 2);
    QCOMPARE(c.smtp.entregados[0].destinatarios, QStringList{"uno@correo.es"});
    QCOMPARE(c.smtp.entregados[1].destinatarios, (QStringList{"tres@correo.es", "cuatro@correo.es"}));
    // The PDF of a failed mail stays in the folder.
    QVERIFY(QFile::exists(c.carpetaPdf + "b.pdf"));
}

// Checks that a walk can be stopped between rows without losing any, and that it passes over a row
// held by a running session.
void TstColaCorreo::paradaYFilaAjena()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    for (const char* p : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        QVERIFY(c.encola(p, "uno@correo.es"));
    // Row b is being sent by a running session.
    QVERIFY(Ejecuta(c.kum,
                    "UPDATE " + c.kum.tabla("ENVIOSMAIL") + " SET Testigo = ? WHERE DoctoPdf = ?",
                    {c.s.sesion().testigo(), "b.pdf"}));
    int filas = 0;
    OpcionesCola o = c.opciones();
    // The row counter rises when a row is about to be sent, and the walk stops once it reaches 2.
    // Row a makes it 1, b is held and does not count, c makes it 2, and d is left. That leaves b
    // and d queued with two mails sent.
    o.sigue = [&] { return filas < 2; };
    o.antesDeFila = [&](const FilaEnvioMail&) { ++filas; };
    ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, o);
    QCOMPARE(r.enviados, 2);
    QVERIFY(r.interrumpido);
    QCOMPARE(c.cola(), (QStringList{"b.pdf", "d.pdf"}));
    // Fresh options carry no stop condition, so this walk reaches the end and sends d. Row b stays
    // because its holder is still running, and that does not count as an interruption.
    r = MandaLiquidacionesPendientes(c.kum, c.a, c.opciones());
    QCOMPARE(r.enviados, 1);
    QVERIFY(!r.interrumpido);
    QCOMPARE(c.cola(), QStringList{"b.pdf"});
    QCOMPARE(c.smtp.entregados.size(), 3);
}

// A claim of a session that no longer runs is taken again, and so is one made before
// claims named their session; a name of the field's full length is claimed and sent.
void TstColaCorreo::reclamaDeSesionMuerta()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    // 251 letters plus ".pdf" make 255 characters. A claim that added anything to the name would
    // not fit, so this row shows that claiming leaves DoctoPdf alone.
    const QString largo = QString(251, 'n') + ".pdf";
    for (const QString& p : {QString("a.pdf"), QString("b.pdf"), largo, QString("d.pdf")})
        QVERIFY(c.encola(p, "uno@correo.es"));
    const QString tabla = c.kum.tabla("ENVIOSMAIL");
    // Tokens have a different form on each engine, so a dead one is made for each. The check that
    // follows matters: if a running session owned this token, b.pdf would be skipped and the test
    // would prove nothing.
    const QString muerta = motor == Motor::SQLite ? QString(32, '0') : QString("123457");
    QVERIFY(!c.s.sesion().viva(muerta));
    QVERIFY(Ejecuta(c.kum, "UPDATE " + tabla + " SET Testigo = ? WHERE DoctoPdf = ?", {c.s.sesion().testigo(), "a.pdf"}));
    QVERIFY(Ejecuta(c.kum, "UPDATE " + tabla + " SET Testigo = ? WHERE DoctoPdf = ?", {muerta, "b.pdf"}));
    // A leading asterisk in the name is the older form of claim, which names no session. The row
    // must be taken again and the mark dropped: "*d.pdf" is reported and attached as "d.pdf", the
    // name its file has in the folder.
    QVERIFY(Ejecuta(c.kum, "UPDATE " + tabla + " SET DoctoPdf = ? WHERE DoctoPdf = ?", {"*d.pdf", "d.pdf"}));
    // The claimed row keeps its name, so that printing it again finds it.
    QCOMPARE(c.cola(), (QStringList{"a.pdf", "b.pdf", largo, "*d.pdf"}));
    // The window's preview is the queue's first row, held or not.
    QCOMPARE(PrimeraFilaEnvioMail(c.kum).value_or(FilaEnvioMail()).doctoPdf, QString("a.pdf"));
    QStringList enviadas;
    OpcionesCola o = c.opciones();
    o.antesDeFila = [&](const FilaEnvioMail& f) { enviadas << f.doctoPdf; };
    QStringList normas;
    o.normas = [&](const QString& t) { normas << t; };
    const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, o);
    QCOMPARE(r.fallidos, 0);
    // a.pdf is missing because its token belongs to a session still running. The dead claim, the
    // long name and the old mark all go out, in queue order.
    QCOMPARE(enviadas, (QStringList{"b.pdf", largo, "d.pdf"}));
    QCOMPARE(normas, (QStringList{"Envia adjunto " + c.carpetaPdf + "b.pdf", "Envia adjunto " + c.carpetaPdf + largo,
                                  "Envia adjunto " + c.carpetaPdf + "d.pdf"}));
    QCOMPARE(c.cola(), QStringList{"a.pdf"});
    QCOMPARE(c.smtp.entregados.size(), 3);
}

// A mail the server accepted whose row cannot leave the queue is told and counted
// apart; no later walk, of another session once the first has ended, sends it again.
void TstColaCorreo::aceptadaNoSeRepite()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    for (const char* p : {"a.pdf", "b.pdf", "c.pdf"})
        QVERIFY(c.encola(p, "uno@correo.es"));
    QVERIFY(c.impideBorrar("b.pdf"));
    {
        // The first walk needs a session of its own that can end while the fixture's stays open.
        // On SQLite it opens another main file and attaches the same kum_prueba.db; on PostgreSQL
        // it connects with the fixture's parameters. Both sessions therefore see one queue.
        Sesion primera;
        QVERIFY(motor == Motor::SQLite ? primera.abreSqlite(c.e.ruta("primera.db"))
                                       : primera.abrePostgres(c.s.parametros()));
        QVERIFY(primera.adjunta("kum_prueba", motor == Motor::SQLite ? c.e.ruta("kum_prueba.db") : QString()));
        const ResumenCola r = MandaLiquidacionesPendientes(Base(&primera, "kum_prueba"), c.a, c.opciones());
        QCOMPARE(r.enviados, 2);
        // Three mails were delivered but only two count as sent: b.pdf was accepted and its row
        // could not be deleted. Adding it to enviados or fallidos would hide that the customer has
        // the mail while the row remains.
        QCOMPARE(r.sinConfirmar, 1);
        QCOMPARE(r.noConfirmados, QStringList{"b.pdf"});
        QVERIFY(!r.detenido);
        QVERIFY2(r.errorConfirmacion.contains("borrado impedido"), qPrintable(r.errorConfirmacion));
        QCOMPARE(TextoNoConfirmados(r),
                 "El servidor de correo ha aceptado 1 liquidaciones que no se han podido quitar de la cola de envío "
                 "(b.pdf): " + r.errorConfirmacion + "\r\n\r\nQuedan marcadas como enviadas y no se volverán a enviar.");
        QCOMPARE(c.smtp.entregados.size(), 3);
        // An accepted row is not offered as a preview although it is still in the table, unlike a
        // row merely held by a session, which is.
        QVERIFY(!PrimeraFilaEnvioMail(Base(&primera, "kum_prueba")));
        // The token is read while the session is open, then checked as dead. Without that check,
        // the next walk might skip b.pdf just because its holder was alive, not because the mail
        // was accepted.
        const QString suyo = primera.testigo();
        primera.cierra();
        QVERIFY(!c.s.sesion().viva(suyo));
    }
    ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, c.opciones());
    QCOMPARE(r.enviados + r.fallidos + r.sinConfirmar, 0);
    QCOMPARE(c.smtp.entregados.size(), 3);
    QCOMPARE(c.cola(), QStringList{"b.pdf"});
    // Once the base lets it go, the next walk takes it out without sending it.
    QVERIFY(c.impideBorrar("b.pdf", true));
    QVERIFY(c.encola("d.pdf", "dos@correo.es"));
    // Row b leaves the queue without counting as sent: enviados is 1, for d.pdf, and deliveries
    // rise from 3 to 4.
    r = MandaLiquidacionesPendientes(c.kum, c.a, c.opciones());
    QCOMPARE(r.enviados, 1);
    QCOMPARE(c.smtp.entregados.size(), 4);
    QCOMPARE(c.smtp.entregados.last().destinatarios, QStringList{"dos@correo.es"});
    QVERIFY(c.cola().isEmpty());
}

// A settlement printed again after its mail was accepted but kept in the queue is
// sent again, and so is one whose row a mailing run held: its new version is free.
void TstColaCorreo::encoladaDeNuevo()
{
    VELMOR_MOTOR();
    Cola c(motor);
    QVERIFY(c.prepara());
    ReiniciaEstado();
    // GrabaColaLiquid is given neither a session nor a base below, so the shared state is pointed
    // at this fixture's first.
    Estado().sesion = &c.s.sesion();
    Estado().DaoBaseKum = c.kum;
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    QVERIFY(c.encola("b.pdf", "dos@correo.es"));
    const QString tabla = c.kum.tabla("ENVIOSMAIL");
    // Left like this, neither row would be sent: a is marked as accepted and b is held by a
    // running session. Queuing them again has to clear both marks.
    QVERIFY(Ejecuta(c.kum, "UPDATE " + tabla + " SET Testigo = ? WHERE DoctoPdf = ?", {kTestigoCorreoAceptado, "a.pdf"}));
    QVERIFY(Ejecuta(c.kum, "UPDATE " + tabla + " SET Testigo = ? WHERE DoctoPdf = ?", {c.s.sesion().testigo(), "b.pdf"}));
    const QVariantMap puerta{{"tipoliq", "O"}, {"feliq", QDate(2009, 6, 30)}, {"txco", "GASTOS"}, {"txlocal", "PISO"},
                             {"ptsliquid", 10.0}, {"rbospdtesprop", 0.0}};
    std::vector<ErrorProducido> rechazos;
    {
        // The new versions are written in one transaction and confirmed before the walk starts.
        // The entries hold a pointer to puerta, which must outlive the call.
        Transaccion t(&c.s.sesion());
        QVERIFY(t.activa());
        QCOMPARE(GrabaColaLiquid({{"a.pdf", "tres@correo.es", &puerta}, {"b.pdf", "tres@correo.es", &puerta}}, rechazos),
                 (QList<bool>{true, true}));
        QVERIFY(t.confirma());
    }
    QVERIFY(rechazos.empty());
    // Both tokens are null again, so the rows are free. Together with two mails sent and an empty
    // queue, this shows that the old rows were replaced and not duplicated; the new address shows
    // that their contents were too.
    QCOMPARE(ValorUnico(c.kum, "SELECT COUNT(*) FROM " + tabla + " WHERE Testigo IS NULL").toInt(), 2);
    const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, c.opciones());
    QCOMPARE(r.enviados, 2);
    QCOMPARE(c.smtp.entregados.size(), 2);
    for (const auto& m : c.smtp.entregados)
        QCOMPARE(m.destinatarios, QStringList{"tres@correo.es"});
    QVERIFY(c.cola().isEmpty());
}

void TstColaCorreo::detieneLaCola_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("detenido");
    // The connection and login figures are those of a single walk; the test doubles them for the
    // second. They show how far a walk got: a rejected certificate gives 1 connection and 0
    // logins, a closed port 0 and 0.
    QTest::addColumn<int>("conexiones");
    QTest::addColumn<int>("intentosAuth");
    QTest::addColumn<QStringList>("fallos");
    QTest::addColumn<QStringList>("quedan");
    QTest::addColumn<int>("enviados");
    const QStringList todas{"a.pdf", "b.pdf", "c.pdf"};
    const QStringList primera{"a.pdf"};
    for (const Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        // No mail can go: the first row's failure is told, one attempt, every row kept.
        QTest::newRow(motor + "clave rechazada") << int(m) << "clave" << true << 1 << 1 << primera << todas << 0;
        QTest::newRow(motor + "certificado ajeno") << int(m) << "certificado" << true << 1 << 0 << primera << todas << 0;
        // A server that offers no STARTTLS: nothing goes in clear, the rows stay queued.
        QTest::newRow(motor + "sin STARTTLS") << int(m) << "plano" << true << 1 << 0 << primera << todas << 0;
        // Nobody listens on the port, or the server never answers: one wait, not one per row.
        QTest::newRow(motor + "puerto cerrado") << int(m) << "puerto" << true << 0 << 0 << primera << todas << 0;
        QTest::newRow(motor + "servidor mudo") << int(m) << "mudo" << true << 1 << 0 << primera << todas << 0;
        // A refused recipient concerns its message alone: told, its row gone, the next rows
        // sent (the failed message ends its connection: they go on a second one).
        QTest::newRow(motor + "destinatario rechazado")
            << int(m) << "destinatario" << false << 2 << 2 << primera << QStringList() << 2;
    }
}

// A refused login, an untrusted certificate, a closed port or a server that never
// answers stops the walk at the first row, told, each walk trying the server once; a
// refused recipient lets the next rows go.
void TstColaCorreo::detieneLaCola()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(bool, detenido);
    QFETCH(int, conexiones);
    QFETCH(int, intentosAuth);
    QFETCH(QStringList, fallos);
    QFETCH(QStringList, quedan);
    QFETCH(int, enviados);
    Cola c(motor);
    QVERIFY(c.prepara());
    conClave(c);
    // Points at the server whose counters are checked. "plano" moves it to its own server, which
    // is declared outside the branch so that it lives through both walks.
    ServidorSmtpPrueba* servidor = &c.smtp;
    std::optional<ServidorSmtpPrueba> plano;
    if (caso == "plano") {
        const QString otra = c.e.ruta("plano");
        QVERIFY(QDir().mkpath(otra));
        plano.emplace(ServidorSmtpPrueba::Modo::Plano, otra);
        QVERIFY(plano->arrancado());
        c.a.puerto = plano->serverPort();
        servidor = &*plano;
    } else if (caso == "clave") {
        c.smtp.claveEsperada = "Otra";
    } else if (caso == "certificado") {
        // The certificate of another server: this one's is not trusted.
        const QString otra = c.e.ruta("otra");
        QVERIFY(QDir().mkpath(otra));
        ServidorSmtpPrueba ajeno(ServidorSmtpPrueba::Modo::StartTls, otra);
        QVERIFY(ajeno.arrancado());
        c.a.ficheroCA = ajeno.ficheroCertificado();
    } else if (caso == "puerto") {
        // Listening without a port number lets the system choose a free one; closing the socket
        // then leaves a port where nobody answers.
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        c.a.puerto = libre.serverPort();
        libre.close();
    } else if (caso == "mudo") {
        c.smtp.mudo = true;
        // A short wait keeps the case quick, since the silent server makes each of the two walks
        // last until the time runs out.
        c.a.segundosEspera = 1;
    } else {
        c.smtp.rechaza = QStringLiteral("dos@correo.es");
    }
    // The address that "destinatario" refuses goes first, so the failure comes before the rows
    // that must still be sent. In the other cases the walk stops at this same row.
    QVERIFY(c.encola("a.pdf", "dos@correo.es"));
    QVERIFY(c.encola("b.pdf", "uno@correo.es"));
    QVERIFY(c.encola("c.pdf", "tres@correo.es"));
    QStringList vistos;
    OpcionesCola o = c.opciones();
    o.fallo = [&](const FilaEnvioMail& f, const QString&) { vistos << f.doctoPdf; };
    // The second walk shows that a stopped one leaves its rows free: they are found again, with
    // the same failure told. Server counters add up between walks, so the expected figures double
    // (1 connection becomes 2), whereas vistos is emptied each time.
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        vistos.clear();
        const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, o);
        QCOMPARE(r.detenido, detenido);
        QCOMPARE(r.pendientes, quedan.size());
        QCOMPARE(r.enviados, enviados);
        QCOMPARE(c.cola(), quedan);
        QCOMPARE(vistos, fallos);
        QCOMPARE(servidor->conexiones, conexiones);
        QCOMPARE(servidor->intentosAuth, intentosAuth);
        // The refused recipient does not stop the walk, so the queue is already empty and a second
        // one would have nothing to check.
        if (!detenido)
            break;
        QVERIFY(!r.ultimoError.isEmpty());
        if (caso == "puerto")
            QCOMPARE(r.ultimoError, "No se puede conectar con el servidor de correo «127.0.0.1:"
                                        + QString::number(c.a.puerto) + "»; no se ha enviado nada");
        if (caso == "plano") {
            QCOMPARE(r.ultimoError,
                     "El servidor de correo no admite conexión cifrada (TLS); no se ha enviado nada");
            QVERIFY(servidor->entregados.isEmpty() && servidor->credenciales.isEmpty());
        }
        if (caso == "mudo")
            QCOMPARE(r.ultimoError,
                     "El servidor de correo «127.0.0.1:" + QString::number(c.a.puerto)
                         + "» no ha respondido a tiempo; no se ha enviado nada");
        conexiones *= 2;
        intentosAuth *= 2;
    }
}

void TstColaCorreo::unaConexion_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("cierra");
    QTest::addColumn<int>("logins");
    for (const Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "conexion abierta") << int(m) << false << 1;
        // Three messages with the server closing after each need three logins; with the connection
        // left open one is enough.
        QTest::newRow(motor + "el servidor cierra tras cada mensaje") << int(m) << true << 3;
    }
}

// The walk logs in once and sends every row on that connection; it logs in again only
// when the server has closed it.
void TstColaCorreo::unaConexion()
{
    VELMOR_MOTOR();
    QFETCH(bool, cierra);
    QFETCH(int, logins);
    Cola c(motor);
    QVERIFY(c.prepara());
    conClave(c);
    c.smtp.cierraTrasMensaje = cierra;
    for (const char* p : {"a.pdf", "b.pdf", "c.pdf"})
        QVERIFY(c.encola(p, "uno@correo.es"));
    const ResumenCola r = MandaLiquidacionesPendientes(c.kum, c.a, c.opciones());
    QCOMPARE(r.enviados, 3);
    QCOMPARE(r.fallidos, 0);
    QVERIFY(c.cola().isEmpty());
    QCOMPARE(c.smtp.entregados.size(), 3);
    // Connections and logins must both match: a second connection without a login, or a repeated
    // login on the same one, would fail here.
    QCOMPARE(c.smtp.conexiones, logins);
    QCOMPARE(c.smtp.intentosAuth, logins);
}

// The tests need an event loop but no windows, so the application is created without a GUI. The
// .moc include below is required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstColaCorreo)
#include "tst_colacorreo.moc"
