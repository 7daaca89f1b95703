/*
 * Checks how the program finds its data: the drive letter and server name it asks for and saves as
 * settings, the turning of Windows paths into local ones, and the making of folders under them. A
 * test writes the settings it needs, queues the user's answers in EntornoPrueba, calls the
 * function, and then compares the recorded questions and boxes with the settings left behind.
 * Answers have to be queued before the call that asks. An end of the program arrives as the
 * exception FinDelPrograma, so the test can go on and look at what was saved.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

class TstUbicaciones : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function and, where there is data, before each row.
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); }
    void discoGuardadoSinPreguntar();
    void pideDisco_data();
    void pideDisco();
    void textoDeLaPregunta();
    void servidor_data();
    void servidor();
    void rutaLocal_data();
    void rutaLocal();
    void creaCarpetas();
    void creadirRechaza_data();
    void creadirRechaza();
    void creadirSinPadre();
};

// A drive already saved comes back as it stands: "q:" is neither upper-cased nor refused, although
// the same form typed as an answer ends the program (row "drive with colon"). It also wins over
// the proposed "C", and no question is recorded. The expected root path starts at the colon, with
// no drive letter in front.
void TstUbicaciones::discoGuardadoSinPreguntar()
{
    EntornoPrueba e;
    SaveSetting("DISCOS", "basesdevelmor", "Velmor", "q:");
    QCOMPARE(PideDiscoDeBase("Velmor", "C", true), QString("q:"));
    Estado().DiscoComodos = "C";
    QCOMPARE(DimeDiscoVelmor(), QString("q:"));
    QVERIFY(e.cajas().entradas().isEmpty());
    QCOMPARE(DimePaswVelmor(), QString());
    QCOMPARE(DimePathRaizDatos(), QString(":\\Velmor.Win\\"));
}

void TstUbicaciones::pideDisco_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("guardado"); // empty: the program ends
    QTest::addColumn<QStringList>("mensajes");
    QTest::newRow("lower case letter") << "d"
                                       << "D" << QStringList();
    QTest::newRow("letter Z") << "Z"
                              << "Z" << QStringList();
    // Cancelling is the same as an empty answer. It gives one message, while a wrong answer gives
    // two: the notice of the end and then the reason.
    QTest::newRow("cancel") << ""
                            << ""
                            << QStringList { "Se detiene programa a petición suya. NO SE HA GRABADO NADA" };
    QTest::newRow("drive with colon")
        << "D:"
        << "" << QStringList { "Se detiene programa por ERROR", "La unidad de Disco debe ser Solo 1 Letra" };
    // 'B' and '[' are the characters just outside the range, one before 'C' and one after 'Z', so
    // these two rows fix both limits.
    QTest::newRow("below C") << "B"
                             << ""
                             << QStringList { "Se detiene programa por ERROR",
                                    "Unidad de Disco: Desde 'C' hasta 'Z'" };
    QTest::newRow("not a letter") << "["
                                  << ""
                                  << QStringList { "Se detiene programa por ERROR",
                                         "Unidad de Disco: Desde 'C' hasta 'Z'" };
    // QString::toUpper turns "ß" into "SS". A length test made on that result would complain of
    // more than one letter; the row expects the range message instead, so the answer has to count
    // as one character.
    QTest::newRow("sharp s stays one character")
        << "ß"
        << "" << QStringList { "Se detiene programa por ERROR", "Unidad de Disco: Desde 'C' hasta 'Z'" };
}

void TstUbicaciones::pideDisco()
{
    QFETCH(QString, respuesta);
    QFETCH(QString, guardado);
    QFETCH(QStringList, mensajes);
    EntornoPrueba e;
    e.cajas().teclea(respuesta);
    // One OK for each box expected, queued before the call that shows them.
    for (int i = 0; i < mensajes.size(); ++i)
        e.cajas().ok();
    if (guardado.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(FinDelPrograma, PideDiscoDeBase("DalVex", "E", true));
        // The default "nada" comes back, which proves that neither the refused answer nor the
        // proposed "E" was saved.
        QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "DalVex", "nada"), QString("nada"));
    } else {
        QCOMPARE(PideDiscoDeBase("DalVex", "E", true), guardado);
        // Saved under "DalVex" and read under "DALVEX": the key is found whatever its letter case.
        QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "DALVEX"), guardado);
    }
    QCOMPARE(e.cajas().textos(), mensajes);
    for (const Caja& c : e.cajas().cajas())
        QCOMPARE(c.titulo, c.texto.trimmed()); // shown with an empty title
    // Two messages mean a wrong answer: the notice has style 64 and the reason style 48.
    if (mensajes.size() == 2) {
        QCOMPARE(e.cajas().cajas().at(0).estilo, 64);
        QCOMPARE(e.cajas().cajas().at(1).estilo, 48);
    }
}

// Fixes the question word for word, line breaks and indents included. The third argument of
// PideDiscoDeBase chooses the last line: true asks for a network drive, false for a local one. The
// two answers are used in the order typed, so "e" goes to Kum and "f" to FlsComodos.
void TstUbicaciones::textoDeLaPregunta()
{
    EntornoPrueba e;
    e.cajas().teclea("e").teclea("f");
    PideDiscoDeBase("Kum", "D", true);
    PideDiscoDeBase("FlsComodos", "C", false);
    const Entrada red = e.cajas().entradas().at(0);
    QCOMPARE(red.titulo, QString("1ª Utilización de la Base << Kum >>"));
    QCOMPARE(red.propuesta, QString("D"));
    const QString crlf = "\r\n";
    QCOMPARE(red.texto,
        crlf.repeated(2) + "      Por favor, indique o confirme la unidad de" + crlf
            + "disco que el sistema utilizará para la Base:" + crlf.repeated(4)
            + "                            << Kum >>" + crlf.repeated(3)
            + "      Pulse 'ACEPTAR' para aceptar el valor propuesto" + crlf + "o indique el nuevo valor."
            + crlf.repeated(2) + "Esta información será grabada en el Registro de" + crlf
            + "Windows y no se volverá a solicitar en este Puesto." + crlf.repeated(3)
            + "      Pulse 'CANCELAR' para detener el programa" + crlf
            + "y no grabar ningún valor. Si lo necesita, no dude" + crlf + "en contactar con nosotros."
            + crlf.repeated(4) + "      NOTA: DEBE SER un Disco de Red" + crlf);
    QVERIFY(e.cajas().entradas().at(1).texto.endsWith("      NOTA: DEBE SER un Disco Local\r\n"));
    // The typed "f" is saved as "F" in place of the proposed "C".
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "FlsComodos"), QString("F"));
}

// An empty guardado means that the program ends, and cajas tells whether a box is shown before
// that.
void TstUbicaciones::servidor_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<int>("cajas");
    QTest::newRow("name upper-cased") << "srv01"
                                      << "SRV01" << 0;
    // PostgreSQL's client library takes a host that starts with a slash as the folder of a Unix
    // socket. Such folder names depend on letter case, so upper-casing this one as in the row
    // above would point to another place.
    QTest::newRow("socket folder kept as typed") << "/var/run/postgresql"
                                                 << "/var/run/postgresql" << 0;
    QTest::newRow("one character ends silently") << "x"
                                                 << "" << 0;
    QTest::newRow("cancel ends with a box") << ""
                                            << "" << 1;
}

void TstUbicaciones::servidor()
{
    QFETCH(QString, respuesta);
    QFETCH(QString, guardado);
    QFETCH(int, cajas);
    EntornoPrueba e;
    e.cajas().teclea(respuesta);
    // The box of a cancelled question needs its own OK, queued after the answer to the question.
    if (cajas)
        e.cajas().ok();
    if (guardado.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(FinDelPrograma, PideServidorSql());
    } else {
        QCOMPARE(PideServidorSql(), guardado);
        QCOMPARE(PideServidorSql(), guardado); // asked only once
    }
    // Holds for both outcomes: after an end of the program nothing is saved, and GetSetting
    // without a default gives the empty text that guardado has.
    QCOMPARE(GetSetting("DISCOS", "BasesDeVelmor", "SERVIDORSQL"), guardado);
    // One question even in the rows that call PideServidorSql twice, because the second call finds
    // the saved name.
    QCOMPARE(e.cajas().entradas().size(), 1);
    const Entrada en = e.cajas().entradas().first();
    QCOMPARE(en.titulo, QString("1ª Instalación Base de Datos de la Aplicación 'TULMAR'"));
    QCOMPARE(en.propuesta, QString("SERVIDOR"));
    QVERIFY(en.texto.startsWith(
        "\r\n      Esta es la 1ª instalación de la Base\r\nde Datos de la Aplicación:  T U L M A R"
        "\r\n\r\n\r\n\r\n      Necesito su colaboración."));
    QVERIFY(en.texto.endsWith(
        "contacto con nosotros.\r\n\r\n\r\n\r\n\r\n      NOTA: DEBE SER un nombre existente."));
    QCOMPARE(e.cajas().cajas().size(), cajas);
    if (cajas) {
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.titulo, QString("Fin del Programa por su Peticion"));
        QCOMPARE(c.estilo, 64);
        QCOMPARE(c.texto,
            QString("\r\n").repeated(6) + "Se detiene el programa a peticion suya.\r\n\r\n"
                + "NO SE HA GRABADO NADA." + QString("\r\n").repeated(6));
    }
}

// The drive letter is replaced by its mapped folder, or by the home folder when there is no
// mapping, and backslashes become slashes. A final separator in the Windows path is kept:
// "D:\Velmor.Win\DalVex\" gives "~/Velmor.Win/DalVex/".
void TstUbicaciones::rutaLocal_data()
{
    QTest::addColumn<QString>("unidad"); // mapping of D; empty for none
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("esperada"); // "~" stands for the home folder
    QTest::newRow("unmapped drive is home") << ""
                                            << "D:\\Velmor.Win\\DalVex\\"
                                            << "~/Velmor.Win/DalVex/";
    QTest::newRow("mapped drive") << "/srv/datos"
                                  << "D:\\Velmor.Win\\Velmor.db"
                                  << "/srv/datos/Velmor.Win/Velmor.db";
    // The slash that ends the mapping must not be doubled in the result. The lower-case "d:" also
    // has to find the mapping saved under "D".
    QTest::newRow("mapping with final slash") << "/srv/datos/"
                                              << "d:\\Velmor.Win"
                                              << "/srv/datos/Velmor.Win";
    QTest::newRow("other drive unmapped") << "/srv/datos"
                                          << "E:\\Velmor.Win\\"
                                          << "~/Velmor.Win/";
    // With nothing after the drive, the result is the mapped folder itself, with no slash added.
    QTest::newRow("drive alone") << "/srv/datos"
                                 << "D:"
                                 << "/srv/datos";
    // Here the mapping is nothing but a slash. It has to stay as the root, yet not give
    // "//Velmor.Win/".
    QTest::newRow("root mapping") << "/"
                                  << "D:\\Velmor.Win\\"
                                  << "/Velmor.Win/";
    QTest::newRow("no drive is home") << "/srv/datos"
                                      << "Velmor.Win\\x"
                                      << "~/Velmor.Win/x";
}

void TstUbicaciones::rutaLocal()
{
    QFETCH(QString, unidad);
    QFETCH(QString, windows);
    QFETCH(QString, esperada);
    EntornoPrueba e;
    // With an empty unidad no setting is written, so the row tests a missing mapping and not one
    // saved as empty text.
    if (!unidad.isEmpty())
        SaveSetting("Discos", "Unidades", "D", unidad);
    esperada.replace("~", QDir::homePath());
    QCOMPARE(RutaLocal(windows), esperada);
}

// The calls build on one another: later ones reuse the folders made by the first, so their order
// matters.
void TstUbicaciones::creaCarpetas()
{
    EntornoPrueba e;
    SaveSetting("Discos", "Unidades", "D", e.ruta("unidadD"));
    // The folder a drive maps to has to exist beforehand, as CREADIR does not make it;
    // creadirSinPadre tests the case where it is missing.
    QDir().mkpath(e.ruta("unidadD"));
    QVERIFY(CREADIR("D:\\Velmor.Win\\DalVex\\Historia\\"));
    QVERIFY(QFileInfo(e.ruta("unidadD/Velmor.Win/DalVex/Historia")).isDir());
    // Letter case does not make another folder.
    QVERIFY(CREADIR("d:\\VELMOR.WIN\\dalvex\\Nueva"));
    // The new folder is looked for under the names as first written, which the lower and upper
    // case call must have reused. On a file system that tells case apart, a second "VELMOR.WIN"
    // would also show up in the listing below.
    QVERIFY(QFileInfo(e.ruta("unidadD/Velmor.Win/DalVex/Nueva")).isDir());
    QCOMPARE(QDir(e.ruta("unidadD")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList { "Velmor.Win" });
    // RutaLocal follows the case of the folders on disk too. "Otra.db" does not exist, so its name
    // stays as given.
    QCOMPARE(RutaLocal("D:\\VELMOR.WIN\\DALVEX\\Otra.db"), e.ruta("unidadD/Velmor.Win/DalVex/Otra.db"));
    // An existing folder answers at once; short paths are tested only when missing.
    QVERIFY(CREADIR("D:\\Velmor.Win\\"));
    QVERIFY(CREADIR("D:\\Velmor.Win"));
    QVERIFY(CREADIR("D:\\"));
    // A ".." level is a folder name like any other: the path it names is made.
    QVERIFY(CREADIR("D:\\Velmor.Win\\DalVex\\..\\Fuera\\"));
    // "DalVex\..\Fuera" goes up one level, so Fuera ends up beside DalVex and not inside it.
    QVERIFY(QFileInfo(e.ruta("unidadD/Velmor.Win/Fuera")).isDir());
    // The unmapped drive lives under the home folder.
    QVERIFY(CREADIR("E:\\Velmor.Win\\FilesPto"));
    QVERIFY(QFileInfo(QDir::homePath() + "/Velmor.Win/FilesPto").isDir());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Each path breaks one rule, and saltos is the number of line breaks between the heading and the
// reason, which is 5 or 6 depending on the message.
void TstUbicaciones::creadirRechaza_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<int>("saltos");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("four characters") << "D:\\A" << 5 << "Sinparámetro o con longitud < 5";
    QTest::newRow("empty") << "" << 5 << "Sinparámetro o con longitud < 5";
    QTest::newRow("starts with backslash")
        << "\\Velmor" << 6 << "Empieza con '\\', o sea, el indicativo de Directorio";
    QTest::newRow("starts with colon")
        << ":\\Velmor" << 6 << "Empieza con dos puntos, o sea, el indicativo de Fin de Unidad.";
    QTest::newRow("no colon backslash") << "D:A\\B" << 6 << "2ª y 3ª posiciones no igual a ':\\'";
    // Without the C++ escapes this is D:\\A, five characters, just long enough to pass the length
    // test and reach the one for a double backslash.
    QTest::newRow("double backslash") << "D:\\\\A" << 5 << "Exite '\\\\' el el parámetro";
    // The first colon is in its right place, second and followed by a backslash, so the later one
    // is what causes the refusal.
    QTest::newRow("second colon") << "D:\\A:B" << 6
                                  << "Se indica más de una vez los 2 puntos indicativos de Unidad";
}

void TstUbicaciones::creadirRechaza()
{
    QFETCH(QString, ruta);
    QFETCH(int, saltos);
    QFETCH(QString, motivo);
    EntornoPrueba e;
    SaveSetting("Discos", "Unidades", "D", e.ruta("unidadD/sub"));
    QDir().mkpath(e.ruta("unidadD/sub"));
    e.cajas().ok();
    QVERIFY(!CREADIR(ruta));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.estilo, 16);
    QCOMPARE(c.titulo, "ERROR PARÁMETRO «" + ruta + "»");
    QCOMPARE(c.texto,
        QString("\r\n").repeated(6) + "Función 'CREADIR' con Parámetro = <" + ruta + ">"
            + QString("\r\n").repeated(saltos) + motivo + QString("\r\n").repeated(5));
    QVERIFY(!QFileInfo::exists(e.ruta("unidadD/fuera")));
    // The mapped folder exists and is still empty: a refused path makes none of its levels.
    QCOMPARE(QDir(e.ruta("unidadD/sub")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TstUbicaciones::creadirSinPadre()
{
    EntornoPrueba e;
    // The drive maps to a folder that is not there.
    SaveSetting("Discos", "Unidades", "D", e.ruta("noexiste"));
    e.cajas().ok();
    QVERIFY(!CREADIR("D:\\Velmor.Win\\DalVex\\"));
    // The message names the first level that could not be made, in its Windows form and without
    // the final backslash, not the whole path asked for.
    QCOMPARE(e.cajas().textos(), QStringList { "Ruta << D:\\Velmor.Win >> no encontrada. REVISAR REGEDIT" });
    QCOMPARE(e.cajas().cajas().first().estilo, 16);
    // The missing folder of the drive is not made on the way either.
    QVERIFY(!QFileInfo::exists(e.ruta("noexiste")));
    // A level that cannot be made for another reason: the error box, and false.
    QFile f(e.ruta("fichero"));
    // Opening for writing and closing leaves an empty file. With the drive mapped to it,
    // Velmor.Win would have to be made inside a file, which fails although the mapped path exists.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    SaveSetting("Discos", "Unidades", "D", e.ruta("fichero"));
    // Forgets the box of the first half, so that the count of 1 below is for the second call
    // alone.
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!CREADIR("D:\\Velmor.Win\\"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
}

QTEST_MAIN(TstUbicaciones)
#include "tst_ubicaciones.moc"
