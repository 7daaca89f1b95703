#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunUbicaciones.h"
#include "core/Sesion.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QDir>
#include <QTest>
#include <sys/stat.h>

using namespace velmor;
using namespace velmor::prueba;

// New bases, their journals, their folders and the settings files: nothing for other
// users; owner and group where the data folder is shared by a group.
class TstPermisos : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ficherosNuevos_data();
    void ficherosNuevos();
};

namespace
{

int modo(const QString& ruta)
{
    struct stat s;
    return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

} // namespace

void TstPermisos::cleanup()
{
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
}

void TstPermisos::ficherosNuevos_data()
{
    QTest::addColumn<int>("modoDatos");
    QTest::addColumn<int>("fichero");
    QTest::addColumn<int>("carpeta");
    // The data folder as the user's umask leaves it: files and new folders for the owner
    // alone.
    QTest::newRow("owner's folder") << 0755 << 0600 << 0700;
    // A folder shared by a group (group-writable, set-group-id): the group reads and
    // writes, and a new folder inside stays the group's.
    QTest::newRow("group's folder") << 02770 << 0660 << 02770;
}

void TstPermisos::ficherosNuevos()
{
    QFETCH(int, modoDatos);
    QFETCH(int, fichero);
    QFETCH(int, carpeta);
    EntornoPrueba e;
    const QString datos = e.ruta("discoD/Velmor.Win");
    QVERIFY(QDir().mkpath(datos));
    QCOMPARE(::chmod(QFile::encodeName(datos).constData(), mode_t(modoDatos)), 0);
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));

    Sesion s;
    QVERIFY(s.abreSqlite(QDir(datos).filePath("principal.db")));
    Estado().sesion = &s;
    Estado().MotorDeBase = "A2000";
    // A base created by the program, in a folder it makes.
    QVERIFY(CreaBaseDeDatos("A2000", "D:\\Velmor.Win\\DalVex\\", "D:\\Velmor.Win\\DalVex\\PRUEBA.db"));
    const QString dalvex = QDir(datos).filePath("DalVex");
    QCOMPARE(modo(dalvex), carpeta);
    // A base the engine creates when it is attached, and its journal while a write is open.
    QVERIFY(s.adjunta("kum", QDir(datos).filePath("kum.db")));
    const Base kum(&s, "kum");
    QVERIFY(Ejecuta(kum, "CREATE TABLE kum.t (a INTEGER)"));
    QVERIFY(Ejecuta(kum, "BEGIN"));
    QVERIFY(Ejecuta(kum, "INSERT INTO kum.t (a) VALUES (1)"));
    const QString diario = QDir(datos).filePath("kum.db-journal");
    QVERIFY(QFileInfo::exists(diario));
    QCOMPARE(modo(diario), fichero);
    QVERIFY(Ejecuta(kum, "ROLLBACK"));
    for (const QString& f : { QDir(dalvex).filePath("PRUEBA.db"), QDir(datos).filePath("kum.db"),
             QDir(datos).filePath("principal.db") })
        QCOMPARE(modo(f), fichero);

    // The workstation's settings, whatever folder the data is in.
    QVERIFY(SaveSetting("Velmor", "Instalacion", "Prueba", "1"));
    const QStringList ini = QDir(CarpetaRegistro()).entryList({ "*.ini" }, QDir::Files);
    QVERIFY(!ini.isEmpty());
    for (const QString& f : ini)
        QCOMPARE(modo(QDir(CarpetaRegistro()).filePath(f)), 0600);
}

QTEST_MAIN(TstPermisos)
#include "tst_permisos.moc"
