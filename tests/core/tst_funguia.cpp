/*
 * Runs the settings functions against their two stores: the "win.ini" profile and the GranGuia
 * table of a base. Every test resets the shared program state before it creates its own
 * environment, whose message boxes are answered in advance and inspected after the call. The table
 * test also puts its base and engine name into that shared state, because the functions under test
 * take no base as an argument.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunGuia.h"
#include "core/FunMotorBase.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstFunGuia : public QObject {
    Q_OBJECT
private slots:
    void leeYGraba_data() { FilasMotor(); }
    void leeYGraba();
    void claveVacia();
    void perfil();
    void ficheroDelPerfil();
};

void TstFunGuia::perfil()
{
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    QCOMPARE(LeeWinIni("Prueba", "Clave", " ", false), QString(" "));
    QVERIFY(GrabaWinIni("Prueba", "Clave", QString(300, 'x')));
    // Section and key match without regard to case, and the answer is cut at 254 characters: of
    // the 300 written, 46 are not returned.
    QCOMPARE(LeeWinIni("prueba", "clave", " ", false), QString(254, 'x'));
    // A new entry with the announcement: OK keeps it, Cancel ends the program.
    e.cajas().ok();
    QCOMPARE(LeeWinIni("Prueba", "Otra", "v", true), QString("v"));
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Inicio ejecucion KUM"));
    QVERIFY(e.cajas().cajas().first().texto.contains("pone el Valor <v>" + QString(21, ' ') + SaltosDeLinea(5)));
    e.cajas().cancela();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, LeeWinIni("Prueba", "Tercera", "w", true));
    // The default printer entry always answers something usable.
    QVERIFY(!LeeWinIni("windows", "device", " ", false).isEmpty());
}

void TstFunGuia::leeYGraba()
{
    VELMOR_MOTOR();
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaGranGuia(b));
    Estado().ConexionVelmor = b;
    Estado().MotorDeBase = motor == Motor::SQLite ? "A2000" : "SQL";
    // Empty application and company: the program's code and the working company.
    QCOMPARE(DimeCosaDeGranGuia("", "", "Mayor Propietario", "4300"), QString("4300"));
    // Reading a key that has no row also stores the default, so 4300 must now be in the table
    // under the filled-in names.
    QCOMPARE(ValorUnico(b, "SELECT Cosa FROM " + b.tabla("GranGuia") + " WHERE Aplica = 'KUM' AND Empresa = 'PRUEBA'")
                 .toString(),
             QString("4300"));
    QVERIFY(PonCosaDeGranGuia("", "", "Mayor Propietario", "4301"));
    // The stored value wins over the default "x", and the lower-case names reach the row written
    // as KUM and PRUEBA.
    QCOMPARE(DimeCosaDeGranGuia("kum", "prueba", "Mayor Propietario", "x"), QString("4301"));
    // The engine row of a base answers the installation's engine and is kept in the store.
    QCOMPARE(DimeMotorBase("DalVex", "G"), Estado().MotorDeBase);
    QVERIFY(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("GranGuia") + " WHERE Aplica = 'DALVEX'").toInt() == 1);
    // The shared state still holds this session's base and engine, so it is emptied before the
    // local objects go.
    ReiniciaEstadoPrueba();
}

void TstFunGuia::claveVacia()
{
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    e.cajas().ok();
    QVERIFY(!PonCosaDeGranGuia("", "", "", "x"));
    // value(0) gives an empty box when none was shown, so the comparisons fail cleanly instead of
    // reading past the list.
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Error Parámetro Funcion OldIniAlGranGuia"));
    QCOMPARE(c.texto, SaltosDeLinea(6) + "Error Parámetro Funcion OldIniAlGranGuia" + SaltosDeLinea(2)
                          + "No se ha indicado Clave del Guia" + SaltosDeLinea(5));
    QCOMPARE(c.estilo, 48);
}

// The profile is the settings file "win.ini", with one extension; the values of a
// "win.ini.ini" written before are found in it.
void TstFunGuia::ficheroDelPerfil()
{
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    const QString carpeta = CarpetaRegistro();
    QVERIFY(QDir().mkpath(carpeta));
    {
        // The block closes the file on leaving, so its text is on disk before the profile is read.
        QFile viejo(carpeta + "/win.ini.ini");
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("[Antes]\nClave=guardado\n");
    }
    QCOMPARE(LeeWinIni("Antes", "Clave", " ", false), QString("guardado"));
    QVERIFY(GrabaWinIni("Prueba", "Clave", "valor"));
    QStringList ficheros = QDir(carpeta).entryList({ "win*" }, QDir::Files);
    ficheros.sort(Qt::CaseInsensitive);
    // An exact list: the old file must be gone as well as the new one present.
    QCOMPARE(ficheros, QStringList { "win.ini" });
    QFile f(carpeta + "/win.ini");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray dentro = f.readAll();
    QVERIFY(dentro.contains("Clave=valor"));
    QVERIFY(dentro.contains("Clave=guardado"));
}

QTEST_GUILESS_MAIN(TstFunGuia)
#include "tst_funguia.moc"
