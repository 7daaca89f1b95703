// Every base the program opens, each in its turn empty (0 bytes), cut short and with a
// damaged page: the start tells it with its own boxes, the file is left as it was and
// the company is not opened without its data. The bases are those the session holds
// after a first start.
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Sql.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

enum class Estropeo { Vacia, Cortada, PaginaDanada };

struct BaseDelPrograma {
    QString clave; // the schema, with the year and the workstation taken out
    // What the user is told, in order, when the file is empty and when it is damaged
    // (each box's text holds its line).
    QStringList vacia, danada;
    // The empty file is asked about as a missing base (and the user answers No).
    bool preguntaSiVacia = false;
    // Opened when a window loads its work tables, not at the start.
    bool alCargarVentana = false;
};

QString error(const QString& fichero)
{
    return "Descripción < La Base «" + fichero;
}

QList<BaseDelPrograma> basesDelPrograma()
{
    const QString raiz = "C:\\Velmor.Win\\";
    const auto pregunta = [](const QString& f) { return QStringList { "La Base <<" + f + ">> no existe." }; };
    const auto ilegible = [](const QString& f, const QString& fin) { return QStringList { error(f) + "» no se puede leer: ", fin }; };
    const QStringList deVelmor { "Error Apertura Base << DeVelmor >>", "Proceda a su Reparación y/o Compactación" };
    const QStringList listaTbq { "Error Apertura Base << ListaTbq >>", "Proceda a su Reparación y/o Compactación",
        "Imposible abrir base << ListaTBQ >>" };
    const QString fin = "Fin del Programa por Error Indicado";
    const QString velmor = raiz + "Velmor.db";
    const QString dalvex = raiz + "DalVex\\PRUEBA.db";
    const QString baseList = raiz + "KUM\\BaseList.db";
    const QStringList kum { "Error en Apertura de Base: " + raiz + "Kum\\PRUEBA.db" };
    const QStringList ejer { "Error en Apertura de Base de Datos" };
    const QStringList comodos { error(raiz + "FilesPto\\KUM\\Comodos"), "Error Apertura Base de Datos 'Comodos'" };
    return {
        { "develmor", deVelmor, deVelmor },
        { "velmor", pregunta(velmor), ilegible(velmor, fin), true },
        { "dalvex_prueba", pregunta(dalvex), ilegible(dalvex, fin), true },
        { "kum_baselist", pregunta(baseList),
            ilegible(baseList, "Fin Programa: Error Generación/Apertura Base 'BaseList'"), true },
        { "listatbq", listaTbq, listaTbq },
        { "kum_prueba", kum, kum },
        { "kum_ejer<aa>_prueba", ejer, ejer },
        { "comodos", comodos, comodos, false, true },
    };
}

// The session's bases and their files, named as the table above names them.
QMap<QString, QString> basesAdjuntas()
{
    const Base sistema(Estado().sesion, "main");
    QMap<QString, QString> r;
    auto q = Consulta(sistema, "SELECT name, file FROM pragma_database_list WHERE name NOT IN ('main', 'temp')");
    while (q && q->next()) {
        QString n = q->value(0).toString();
        if (n.startsWith("comodos_"))
            n = "comodos";
        r.insert(n.replace(QRegularExpression("_ejer[0-9]{2}_"), "_ejer<aa>_"), q->value(1).toString());
    }
    return r;
}

bool escribe(const QString& fichero, const QByteArray& bytes)
{
    QFile f(fichero);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The file as the row spoils it.
QByteArray estropea(QByteArray bytes, Estropeo como)
{
    const int pagina = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    switch (como) {
    case Estropeo::Vacia:
        return {};
    case Estropeo::Cortada:
        return bytes.left(qMax(pagina, int(bytes.size() / 2 / pagina * pagina)));
    case Estropeo::PaginaDanada:
        // The first page's tree, after the file's header: the base's list of tables.
        return bytes.replace(100, pagina - 100, QByteArray(pagina - 100, '\xA5'));
    }
    return bytes;
}

} // namespace

class TstBasesIlegibles : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LimpiaPrograma(); }
    void todas_data();
    void todas();
};

void TstBasesIlegibles::todas_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("estropeo");
    const QList<BaseDelPrograma> bases = basesDelPrograma();
    for (int i = 0; i < bases.size(); ++i) {
        const QByteArray c = bases.at(i).clave.toUtf8();
        QTest::addRow("%s/vacía", c.constData()) << i << int(Estropeo::Vacia);
        QTest::addRow("%s/cortada", c.constData()) << i << int(Estropeo::Cortada);
        QTest::addRow("%s/página dañada", c.constData()) << i << int(Estropeo::PaginaDanada);
    }
}

void TstBasesIlegibles::todas()
{
    QFETCH(int, base);
    QFETCH(int, estropeo);
    const BaseDelPrograma b = basesDelPrograma().at(base);
    const Estropeo como = Estropeo(estropeo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinPrograma fin;
    ConductorVentanas conductor;
    QString fichero;
    {
        std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, Motor::SQLite);
        QVERIFY(w && w->isVisible());
        QStringList claves;
        for (const BaseDelPrograma& d : basesDelPrograma())
            claves << d.clave;
        claves.sort();
        const QMap<QString, QString> adjuntas = basesAdjuntas();
        QCOMPARE(adjuntas.keys(), claves);
        fichero = adjuntas.value(b.clave);
        e.cajas().si();
        QVERIFY(w->close());
    }
    CierraSesionDeTrabajo();
    LiberaInstancia();

    const QByteArray estropeado = estropea(ContenidoFichero(fichero), como);
    QVERIFY(escribe(fichero, estropeado));
    QCOMPARE(QFileInfo(fichero).size(), qint64(estropeado.size()));

    // The start again on this workstation; the user answers No where an empty base is
    // asked about as a missing one.
    PreparaInstalacionNueva(e, s, Motor::SQLite);
    e.cajas().limpia();
    if (como == Estropeo::Vacia && b.preguntaSiVacia)
        e.cajas().no();
    // The company is not opened: the program ends, or its main window closes; a window
    // that would fill its work tables finds no scratch base.
    std::unique_ptr<AAA_PrincipalAdo> w;
    try {
        w = Main();
        if (b.alCargarVentana) {
            QVERIFY(w && w->isVisible());
            QVERIFY(!AbreBaseComodos());
            QVERIFY(!Estado().BaseComodos.valida());
        } else {
            QTRY_VERIFY(!w || !w->isVisible());
        }
    } catch (const FinDelPrograma&) {
        QVERIFY(!w);
    }
    const QStringList esperados = como == Estropeo::Vacia ? b.vacia : b.danada;
    // Told by its own boxes alone.
    const QStringList vistos = e.cajas().textos();
    QVERIFY2(vistos.size() == esperados.size(), qPrintable(vistos.join("\n|")));
    for (qsizetype i = 0; i < esperados.size(); ++i)
        QVERIFY2(vistos.at(i).contains(esperados.at(i)), qPrintable(vistos.at(i)));
    // Nothing written into the file, whatever was answered.
    QCOMPARE(ContenidoFichero(fichero), estropeado);
    QCOMPARE(e.cajas().pendientes(), 0);
    if (w && w->isVisible()) {
        e.cajas().si();
        QVERIFY(w->close());
    }
}

QTEST_MAIN(TstBasesIlegibles)
#include "tst_basesilegibles.moc"
