/*
 * Tests how the mail settings are checked, saved and read back. The table test starts from the
 * valid data of validos(), alters one field by its index and looks at the field and message that
 * CompruebaConfigCorreo gives. The other two write to the settings of an EntornoPrueba, with a
 * LlaveroMemoria as keyring, both created before the first read or save. They compare
 * LeeDatosConfigCorreo with LeeAjustesCorreo, which treat missing data and the stored
 * authentication text differently.
 */
#include "EntornoPrueba.h"
#include "LlaveroMemoria.h"
#include "mail/ConfigCorreo.h"
#include "platform/Registro.h"

#include <QDirIterator>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstConfigCorreo : public QObject {
    Q_OBJECT
private slots:
    void comprobaciones_data();
    void comprobaciones();
    void grabaSinClaveEnAjustes();
    void lecturaDeAutentificacion_data();
    void lecturaDeAutentificacion();
};

namespace {

DatosConfigCorreo validos()
{
    DatosConfigCorreo d;
    d.quienManda = QStringLiteral("Fincas Pérez");
    d.hostCorreo = QStringLiteral("smtp.example.com");
    d.direcRespu = QStringLiteral("oficina@example.com");
    d.si = true;
    d.usuDeCorreo = QStringLiteral("oficina");
    d.paswUsuario = QStringLiteral("s3creta");
    return d;
}

} // namespace

void TstConfigCorreo::comprobaciones_data()
{
    // An index into the campos array of comprobaciones(); -1 leaves the valid data as they are. In
    // foco, -1 means that no failure is expected.
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("si");
    QTest::addColumn<int>("foco");
    QTest::addColumn<QString>("mensaje");
    const QString servidor = QStringLiteral("El Nombre del Servidor de Correo, ");
    QTest::newRow("todo bien") << -1 << QString() << true << -1 << QString();
    QTest::newRow("sin remitente") << 0 << "" << true << 0 << "Indicar «Quien Manda» los mensajes por eMail";
    QTest::newRow("sin servidor") << 1 << "" << true << 1
                                  << "Indicar Nombre del «Servidor de Correo» que manda los mensajes por eMail";
    // Four characters fail and the five of "a.b.c" pass. "ab.c" also lacks a second dot, so the
    // expected message shows that the length is looked at earlier.
    QTest::newRow("corto") << 1 << "ab.c" << true << 1 << "El Nombre del «Servidor de Correo» ES MUY CORTO";
    QTest::newRow("cinco justos") << 1 << "a.b.c" << true << -1 << QString();
    QTest::newRow("empieza punto") << 1 << ".ab.cd" << true << 1 << servidor + "NO PUEDE EMPEZAR POR « . »";
    // Here and in "acaba blanco" there is one dot, yet the message is about the blank: the ends
    // are checked before a second dot is asked for.
    QTest::newRow("empieza blanco") << 1 << " ab.cd" << true << 1
                                    << servidor + "NO PUEDE EMPEZAR POR « 'espacio' »";
    QTest::newRow("acaba punto") << 1 << "ab.cd." << true << 1 << servidor + "NO PUEDE TERMINAR POR « . »";
    QTest::newRow("acaba blanco") << 1 << "ab.cd " << true << 1
                                  << servidor + "NO PUEDE TERMINAR POR « 'espacio' »";
    QTest::newRow("ningun punto") << 1 << "localhost" << true << 1 << servidor + "NO LLEVA NINGÚN « . »";
    QTest::newRow("un punto") << 1 << "smtp.example" << true << 1 << servidor + "NO LLEVA EL SEGUNDO « . »";
    QTest::newRow("blanco dentro") << 1 << "smtp.mi correo.es" << true << -1 << QString();
    QTest::newRow("respuesta con blancos")
        << 2 << " a@b.c" << true << 2 << "En la dirección de respuesta, NO PONER ESPACIOS AL INICIO y/o AL FINAL";
    QTest::newRow("respuesta sin arroba") << 2 << "oficina.example.com" << true << 2
                                          << "En la dirección de respuesta, FALTA PONER «@» y/o «.»";
    QTest::newRow("respuesta vacia") << 2 << "" << true << 2
                                     << "En la dirección de respuesta, FALTA PONER «@» y/o «.»";
    // Three blanks count as blanks at the ends, not as an empty user, which has its own message in
    // the next row.
    QTest::newRow("usuario en blanco") << 3 << "   " << true << 3
                                       << "En el Usuario de correo, NO PONER ESPACIOS AL INICIO y/o AL FINAL";
    QTest::newRow("sin usuario") << 3 << "" << true << 3 << "Indicar Usuario de Correo";
    QTest::newRow("clave con blancos") << 4 << "clave " << true << 4
                                       << "En la Contraseña del Usuario, NO PONER ESPACIOS AL INICIO y/o AL FINAL";
    QTest::newRow("sin clave") << 4 << "" << true << 4 << "Indicar Contraseña del Usuario de Correo";
    // Without authentication the user and password are not checked, so what fails above passes in
    // these two rows.
    QTest::newRow("sin clave ni autentificacion") << 4 << "" << false << -1 << QString();
    QTest::newRow("usuario con blancos sin autentificacion") << 3 << " x " << false << -1 << QString();
}

void TstConfigCorreo::comprobaciones()
{
    QFETCH(int, campo);
    QFETCH(QString, valor);
    QFETCH(bool, si);
    QFETCH(int, foco);
    QFETCH(QString, mensaje);
    DatosConfigCorreo d = validos();
    d.si = si;
    QString* campos[] = {&d.quienManda, &d.hostCorreo, &d.direcRespu, &d.usuDeCorreo, &d.paswUsuario};
    // Skips -1, which would point before the array.
    if (campo >= 0)
        *campos[campo] = valor;
    const auto fallo = CompruebaConfigCorreo(d);
    QCOMPARE(fallo.has_value(), foco >= 0);
    if (fallo) {
        QCOMPARE(fallo->campo, foco);
        QCOMPARE(fallo->mensaje, mensaje);
    }
}

void TstConfigCorreo::grabaSinClaveEnAjustes()
{
    EntornoPrueba e;
    LlaveroMemoria llavero;
    // Nothing is saved yet: this reader offers a sender name of its own, while LeeAjustesCorreo
    // leaves it empty.
    const DatosConfigCorreo nada = LeeDatosConfigCorreo();
    QVERIFY(!nada.si);
    QVERIFY(!nada.quienManda.isEmpty());
    QVERIFY(LeeAjustesCorreo().quienManda.isEmpty());

    DatosConfigCorreo d = validos();
    d.puerto = 465;
    d.seguridad = SeguridadCorreo::Tls;
    QVERIFY(GrabaConfigCorreo(d));
    QCOMPARE(llavero.claves().value(CuentaClaveCorreo()), QStringLiteral("s3creta"));
    // Looks through the files under the test folder, at any depth, for the password in plain
    // bytes.
    QDirIterator it(e.carpeta(), QDir::Files, QDirIterator::Subdirectories);
    int ficheros = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("s3creta"), qPrintable(f.fileName()));
        ++ficheros;
    }
    // With no file found the loop above would prove nothing.
    QVERIFY(ficheros > 0);

    // The password comes back joined to the rest, although the files do not show it.
    const AjustesCorreo a = LeeAjustesCorreo();
    QCOMPARE(a.quienManda, d.quienManda);
    QCOMPARE(a.hostCorreo, d.hostCorreo);
    QCOMPARE(a.direcRespu, d.direcRespu);
    QVERIFY(a.hayValid);
    QCOMPARE(a.usuDeCorreo, d.usuDeCorreo);
    QCOMPARE(a.paswUsuario, d.paswUsuario);
    QCOMPARE(a.puerto, 465);
    QCOMPARE(a.seguridad, SeguridadCorreo::Tls);
    QCOMPARE(GetSetting("Circulares", "ConfigCorreoSaliente", "Seguridad"), QStringLiteral("TLS"));
}

void TstConfigCorreo::lecturaDeAutentificacion_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("ventana");
    QTest::addColumn<bool>("envio");
    QTest::newRow("Si") << "Si" << true << true;
    QTest::newRow("No") << "No" << false << false;
    // LeeDatosConfigCorreo takes "SI" and "si" as yes too, whereas LeeAjustesCorreo takes neither
    // and wants "Si".
    QTest::newRow("SI") << "SI" << true << false;
    QTest::newRow("si") << "si" << true << false;
}

void TstConfigCorreo::lecturaDeAutentificacion()
{
    QFETCH(QString, guardado);
    QFETCH(bool, ventana);
    QFETCH(bool, envio);
    EntornoPrueba e;
    LlaveroMemoria llavero;
    // Stored directly rather than through GrabaConfigCorreo, so both readers meet this exact
    // spelling.
    SaveSetting("Circulares", "ConfigCorreoSaliente", "HayValid", guardado);
    QCOMPARE(LeeDatosConfigCorreo().si, ventana);
    QCOMPARE(LeeAjustesCorreo().hayValid, envio);
}

QTEST_GUILESS_MAIN(TstConfigCorreo)
#include "tst_configcorreo.moc"
