/*
 * Checks the list of Excel column letters and the dialogue that asks for a workbook name. The
 * tests queue the answers to the input and message boxes in an EntornoPrueba, call the routine,
 * then compare the returned value, the recorded boxes, the stored setting and the files on disk.
 * The answers have to be queued before the call, in the order in which the boxes come up. Several
 * tests share one setting key and the same paths under the home folder, so each depends on
 * starting without leftovers from another.
 */
#include "EntornoPrueba.h"
#include "core/FunExcel.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

namespace {

// Settings are looked up under the executable's base name, so the checks keep working if the test
// binary is renamed. It needs a running QCoreApplication, which the main macro at the end creates.
QString programa() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// Turns the part of a drive path after "C:\" into the local path expected for it:
// "DATOS/FINCA001.XLSX" is where C:\DATOS\FINCA001.XLSX goes.
QString enCasa(const QString& relativa) { return QDir::homePath() + u'/' + relativa; }

// Mirrors the extension rule: "C:\A.XLS" becomes "C:\A.XLSX", while a name already ending in
// ".XLSX" is returned unchanged. The match is case sensitive, so the text must be in capitals
// first.
QString conX(const QString& ruta) { return ruta.endsWith(QLatin1String(".XLS")) ? ruta + u'X' : ruta; }

// Wording of the question shown when the accepted name differs from the proposed one; the box
// carries it both as title and as body.
const QString CambioNombre = QStringLiteral("Se ha cambiado el nombre. ¿Desea Predeterminar el Actual?");

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the rows for the slot of the same name, which then runs once per row.
class TstFunExcel : public QObject {
    Q_OBJECT
private slots:
    void letras_data();
    void letras();
    void nombreNuevoSeGuarda();
    void nombresRehusados_data();
    void nombresRehusados();
    void propuestaSinCambio_data();
    void propuestaSinCambio();
    void propuestaDelRegistro();
    void noPredeterminar();
    void hojaExistente_data();
    void hojaExistente();
    void hojaQueNoSeBorra();
    void carpetaQueNoSeHace();
};

// The argument is a zero-based last index, so a value in range gives one name more than its
// number. Two-letter names start after Z: index 26 is AA, 51 is AZ and 52 is BA.
void TstFunExcel::letras_data()
{
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<int>("cuantos");
    QTest::addColumn<QString>("ultimoNombre");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("0") << 0 << 1 << "A" << false;
    QTest::newRow("25") << 25 << 26 << "Z" << false;
    QTest::newRow("26") << 26 << 27 << "AA" << false;
    QTest::newRow("51") << 51 << 52 << "AZ" << false;
    QTest::newRow("52") << 52 << 53 << "BA" << false;
    // Last index with a real name: 675 - 26 = 649 = 24 * 26 + 25, so the first letter is Y and the
    // second is Z.
    QTest::newRow("675") << 675 << 676 << "YZ" << false;
    // Upper limit of the range. Entry 676 is an empty name, not ZA, and no notice appears.
    QTest::newRow("676") << 676 << 677 << "" << false;
    // A value above or below the range gives the same 677 entries as 676, but with a notice first.
    QTest::newRow("700") << 700 << 677 << "" << true;
    QTest::newRow("-1") << -1 << 677 << "" << true;
}

void TstFunExcel::letras()
{
    QFETCH(int, ultimo);
    QFETCH(int, cuantos);
    QFETCH(QString, ultimoNombre);
    QFETCH(bool, aviso);
    EntornoPrueba e;
    if (aviso)
        e.cajas().ok();
    // The old entry proves that the list is replaced, not extended: for 0 the result must be just
    // "A".
    QStringList nombres {QStringLiteral("viejo")};
    const QStringList r = DimeLetrasColumnasExcel(ultimo, nombres);
    // The names come back twice, as the return value and through the list passed in.
    QCOMPARE(r, nombres);
    QCOMPARE(r.size(), cuantos);
    QCOMPARE(r.last(), ultimoNombre);
    if (cuantos == 677)
        QCOMPARE(r.at(675), QStringLiteral("YZ"));
    if (cuantos > 27)
        QCOMPARE(r.at(27), QStringLiteral("AB"));
    // The empty name may appear only in the full list of 677, and there just once, at its end.
    QCOMPARE(r.count(QString()), cuantos == 677 ? 1 : 0);
    QStringList sinRepetir = r;
    // removeDuplicates edits the list in place and returns how many entries it took out, so it
    // works on a copy.
    QCOMPARE(sinRepetir.removeDuplicates(), qsizetype(0));
    QCOMPARE(e.cajas().cajas().size(), aviso ? 1 : 0);
    if (aviso) {
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.titulo, QStringLiteral("Número de Letras no entre 0 y «676»"));
        QCOMPARE(c.estilo, int(vbInformation));
        QCOMPARE(c.texto, SaltosDeLinea(6) + "El número de letras no esta entre 0 y «676» A.I."
                              + SaltosDeLinea(6) + "Asume el Valor por defecto = «676»" + SaltosDeLinea(5));
    }
}

// With no proposal and nothing stored, the typed name counts as a change, so the question follows
// the input box. Answering yes stores the name.
void TstFunExcel::nombreNuevoSeGuarda()
{
    EntornoPrueba e;
    // A drive path goes to the drive's folder (the home folder when none is set).
    e.cajas().teclea(QStringLiteral("c:\\datos\\finca001.xls")).si();
    const QString local = enCasa(QStringLiteral("DATOS/FINCA001.XLSX"));
    // The typed lower-case ".xls" name comes back in capitals, with the X added and as a local
    // path.
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QString(), false), local);
    // The folder is created on the way, but the workbook itself is not.
    QVERIFY(QFileInfo(enCasa(QStringLiteral("DATOS"))).isDir());
    QVERIFY(!QFileInfo::exists(local));
    // The setting keeps the drive form of the name, not the local path, under the form's name in
    // capitals.
    QCOMPARE(GetSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA")),
             QStringLiteral("C:\\DATOS\\FINCA001.XLSX"));

    const auto& entrada = e.cajas().entradas().first();
    QCOMPARE(entrada.propuesta, QString());
    QCOMPARE(entrada.titulo, QStringLiteral("Indicar el Nombre para esta Hoja Excel"));
    const QString n = SaltosDeLinea(1);
    QCOMPARE(entrada.texto,
             "      Indicar Disco, Carpeta y nombre de la" + n + "hoja Excel que se pretende grabar."
                 + SaltosDeLinea(4) + "      Debera indicar una unidad de disco, seguida" + n
                 + "de  ':\\' (Dos Puntos y '\\' simbolo de Carpeta " + n
                 + "de directorio), todas las carpetas que desee, y" + n
                 + "tras el ultimo '\\', el nombre de hoja Excel que" + n
                 + "desee. DEBERA CONTENER LA EXTENSION '.XLSX'," + n + "o sea, debe finalizar con '.xlsx'"
                 + SaltosDeLinea(4) + "      Pulse 'ACEPTAR' para que el valor que se" + n
                 + "indica sea considerado como correcto o, si lo" + n + "desea, indique un nuevo valor."
                 + SaltosDeLinea(4) + "      Pulse 'CANCELAR' para no generar la hoja." + SaltosDeLinea(3));
    const Caja pregunta = e.cajas().cajas().first();
    QCOMPARE(pregunta.titulo, CambioNombre);
    // The second button, No, is the default, so pressing Enter does not replace the stored name.
    QCOMPARE(pregunta.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QCOMPARE(pregunta.texto, SaltosDeLinea(6) + CambioNombre + SaltosDeLinea(6));
}

void TstFunExcel::nombresRehusados_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("mensaje");
    // Eight characters, so it gets past the length check and fails on the drive letter.
    QTest::newRow("drive A") << "A:\\X.XLS"
                             << "El rango de los discos va desde 'C' hasta 'Z', A.I.";
    QTest::newRow("no colon backslash") << "C:DATOS.XLS"
                                        << "La 2ª y 3ª posiciones diferentes de ':\\'";
    QTest::newRow("text file") << "C:\\DATOS\\LISTA.TXT"
                               << "El nombre Excel no tiene extensión '.XLSX'";
    // A name without a drive: "~/" stands for the test's home folder.
    QTest::newRow("absolute path") << "~/hojas/lista.xls"
                                   << "El rango de los discos va desde 'C' hasta 'Z', A.I.";
    // The "d" passes as a drive letter, so the refusal comes from "at" standing where ":\" is
    // required.
    QTest::newRow("relative path") << "datos/hoja.xlsx"
                                   << "La 2ª y 3ª posiciones diferentes de ':\\'";
    // The answer is tested as typed, blanks included.
    QTest::newRow("leading blank") << " C:\\DATOS\\A.XLS"
                                   << "El rango de los discos va desde 'C' hasta 'Z', A.I.";
    // A blank is an answer that is too short; only an empty one ends the dialogue.
    QTest::newRow("blank") << " "
                           << "Un nombre de Excel debe tener un minimo de 8 posiciones";
    QTest::newRow("7 characters") << "C:\\A.XL"
                                  << "Un nombre de Excel debe tener un minimo de 8 posiciones";
}

// A refused name brings one notice and then the input box again, so the script holds an answer, an
// OK and an empty answer that ends the dialogue with an empty result.
void TstFunExcel::nombresRehusados()
{
    QFETCH(QString, respuesta);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    e.cajas().teclea(respuesta.replace(QLatin1String("~/"), QDir::homePath() + u'/')).ok().teclea(QString());
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QStringLiteral("c:\\p\\q.xls"), false),
             QString());
    QCOMPARE(e.cajas().entradas().size(), 2);
    // The second input box proposes the original name again, not the refused answer.
    QCOMPARE(e.cajas().entradas().at(1).propuesta, QStringLiteral("C:\\P\\Q.XLSX"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, mensaje);
    QCOMPARE(c.estilo, int(vbInformation));
    QCOMPARE(c.texto, SaltosDeLinea(6) + mensaje + SaltosDeLinea(6));
    // Neither the refused name nor the cancelled dialogue may leave a setting behind.
    QCOMPARE(GetSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA")), QString());
}

void TstFunExcel::propuestaSinCambio_data()
{
    // "~/" stands for the test's home folder, where drive C goes.
    QTest::addColumn<QString>("propuesta");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("ruta");
    QTest::newRow("old extension typed") << "c:\\datos\\a.xls"
                                         << "C:\\DATOS\\A.XLS"
                                         << "~/DATOS/A.XLSX";
    // Blanks around the proposal and differences in case do not count as a change of name.
    QTest::newRow("lower case") << " C:\\DATOS\\A.XLSX "
                                << "c:\\datos\\a.xlsx"
                                << "~/DATOS/A.XLSX";
    // "c:\a.xls" has exactly the minimum of eight characters.
    QTest::newRow("eight characters") << "C:\\A.XLS"
                                      << "c:\\a.xls"
                                      << "~/A.XLSX";
}

// An answer that matches the proposal once case and extension are evened out is accepted without a
// question and without storing anything.
void TstFunExcel::propuestaSinCambio()
{
    QFETCH(QString, propuesta);
    QFETCH(QString, respuesta);
    QFETCH(QString, ruta);
    EntornoPrueba e;
    // Takes its text by value because replace edits the string in place, and the fetched values
    // are needed unchanged afterwards.
    const auto enLaCasa = [](QString t) { return t.replace(QLatin1String("~/"), QDir::homePath() + u'/'); };
    e.cajas().teclea(enLaCasa(respuesta));
    const QString r = PideNombreHojaExcel(QStringLiteral("frmPrueba"), enLaCasa(propuesta), false);
    QCOMPARE(r, enLaCasa(ruta));
    // Proposed in capitals, as the workbook is named.
    QCOMPARE(e.cajas().entradas().first().propuesta, conX(propuesta.trimmed().toUpper()));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(GetSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA")), QString());
}

// A proposal of blanks counts as none, so the stored name is offered instead. Cancelling leaves
// that setting as it was.
void TstFunExcel::propuestaDelRegistro()
{
    EntornoPrueba e;
    SaveSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA"),
                QStringLiteral("C:\\H\\B.XLSX"));
    e.cajas().teclea(QString());
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QStringLiteral("  "), false), QString());
    QCOMPARE(e.cajas().entradas().first().propuesta, QStringLiteral("C:\\H\\B.XLSX"));
    QCOMPARE(GetSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA")),
             QStringLiteral("C:\\H\\B.XLSX"));
}

// Answering no still returns the typed name for this one use, but the stored one stays. Drive D
// goes to the home folder just as C does.
void TstFunExcel::noPredeterminar()
{
    EntornoPrueba e;
    SaveSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA"),
                QStringLiteral("C:\\H\\B.XLSX"));
    e.cajas().teclea(QStringLiteral("D:\\OTRA\\C.XLS")).no();
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QString(), false), enCasa(QStringLiteral("OTRA/C.XLSX")));
    QCOMPARE(GetSetting(programa(), QStringLiteral("HExcel"), QStringLiteral("FRMPRUEBA")),
             QStringLiteral("C:\\H\\B.XLSX"));
}

void TstFunExcel::hojaExistente_data()
{
    QTest::addColumn<bool>("pregunta");
    QTest::addColumn<bool>("borrar");
    QTest::newRow("not asked") << false << false;
    QTest::newRow("asked, yes") << true << true;
    QTest::newRow("asked, no") << true << false;
}

// The answer repeats the proposal, so the question about the changed name does not come up and the
// only possible box is the one about the existing workbook.
void TstFunExcel::hojaExistente()
{
    QFETCH(bool, pregunta);
    QFETCH(bool, borrar);
    EntornoPrueba e;
    QDir().mkpath(enCasa(QStringLiteral("H")));
    QFile f(enCasa(QStringLiteral("H/B.XLSX")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Typed with the old extension on purpose: the existing file is found under its ".XLSX" name.
    e.cajas().teclea(QStringLiteral("C:\\H\\B.XLS"));
    if (pregunta)
        borrar ? e.cajas().si() : e.cajas().no();
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QStringLiteral("C:\\H\\B.XLS"), pregunta),
             enCasa(QStringLiteral("H/B.XLSX")));
    // The file disappears only after a yes; without the question it is kept.
    QCOMPARE(QFileInfo::exists(enCasa(QStringLiteral("H/B.XLSX"))), !borrar);
    // Nothing left in the queue means that the scripted answers were all asked for.
    QCOMPARE(e.cajas().pendientes(), 0);
    if (pregunta)
        QCOMPARE(e.cajas().cajas().first().titulo,
                 QStringLiteral("La hoja ya existe. ¿Borramos Formulas y Titulos Anteriores?"));
}

// A workbook that cannot be removed stays as it is, and its name is accepted.
void TstFunExcel::hojaQueNoSeBorra()
{
    EntornoPrueba e;
    // A folder where the workbook should be cannot be removed, whoever runs this.
    QVERIFY(QDir().mkpath(enCasa(QStringLiteral("H/B.XLSX/dentro"))));
    e.cajas().teclea(QStringLiteral("C:\\H\\B.XLS")).si();
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QStringLiteral("C:\\H\\B.XLS"), true),
             enCasa(QStringLiteral("H/B.XLSX")));
    QCOMPARE(e.cajas().pendientes(), 0);
    // Only the question itself was shown: the failed removal brings neither a notice nor a second
    // input box.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().entradas().size(), 1);
    QVERIFY(QFileInfo(enCasa(QStringLiteral("H/B.XLSX"))).isDir());
}

// A folder that cannot be made: the name is accepted all the same.
void TstFunExcel::carpetaQueNoSeHace()
{
    EntornoPrueba e;
    // A file where the folder should be.
    QFile f(enCasa(QStringLiteral("BLOQUEO")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The no belongs to the question about the changed name, which comes up because nothing was
    // proposed or stored.
    e.cajas().teclea(QStringLiteral("C:\\BLOQUEO\\HOJA.XLS")).no();
    QCOMPARE(PideNombreHojaExcel(QStringLiteral("frmPrueba"), QString(), false),
             enCasa(QStringLiteral("BLOQUEO/HOJA.XLSX")));
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().entradas().size(), 1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    // The single box is that question, so the folder failure goes unannounced.
    QCOMPARE(e.cajas().cajas().first().titulo, CambioNombre);
    QVERIFY(QFileInfo(enCasa(QStringLiteral("BLOQUEO"))).isFile());
}

// Supplies main with a QCoreApplication and no window system. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstFunExcel)
#include "tst_funexcel.moc"
