/*
 * Exercises the life of the layout base against scripted message boxes: answers are queued through
 * e.cajas(), and the tests then check which boxes appeared. Opening is the centre:
 * AbreBaseListaTbq creates or upgrades the table, copies the older home into a new one and runs
 * the registered seeders for missing base models. Other tests write rows and read them back one by
 * one, by model or through the loader. The open base and the seeder list are shared state; an open
 * base is answered at once, so tests call CierraBaseListaTbq to have it examined anew.
 */
#include "CajasEnTransaccion.h"
#include "PruebaListaTbq.h"
#include "PuestoPrueba.h"
#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/FunListaTbq.h"
#include "layouts/TransitorioFunLista.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FunDefTabla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The layout base: creation, upgrade, the copy of the older home, seeding, the row
// writer and the list loader, on both engines.
class TstListaTbq : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row. The seeders capture local variables
    // of the test by reference, so one left registered would later write to variables that are
    // gone.
    void cleanup() { PonSembradoresModelos({}); }
    void creacion_data() { FilasMotor(); }
    void creacion();
    void actualizacion_data();
    void actualizacion();
    void rechazoActualizacion_data() { FilasMotor(); }
    void rechazoActualizacion();
    void hogarAntiguo_data() { FilasMotor(); }
    void hogarAntiguo();
    void hogarInalcanzable();
    void siembra_data() { FilasMotor(); }
    void siembra();
    void escritor_data() { FilasMotor(); }
    void escritor();
    void cargador_data() { FilasMotor(); }
    void cargador();
    void renumera_data() { FilasMotor(); }
    void renumera();
    void altoHoja_data() { FilasMotor(); }
    void altoHoja();
    void fuentePorDefecto();
};

namespace
{

int paresDefineLista2()
{
    return int(Estado().ArrAplicaVersiones.count(QStringLiteral("DefineLista2")));
}

// Refers to the global base itself, so after a close and a reopening it shows the current one.
const Base& lista() { return Estado().BaseListaTbq; }

QStringList camposDe(const Base& b, const QString& tabla)
{
    // The condition matches no row, yet the result still carries the column names in table order.
    // They are lowered so that both engines compare alike; a failed query gives an empty list.
    auto q = Consulta(b, QStringLiteral("SELECT * FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE 1 = 0"));
    QStringList r;
    if (q)
        for (int i = 0; i < q->record().count(); ++i)
            r << q->record().fieldName(i).toLower();
    return r;
}

// A table of the older home, its fields in another order and without NdDeci.
void hogarAntiguoCon(const QList<QVariantList>& filas)
{
    Base b;
    QVERIFY(AbreBaseAdo(b, QStringLiteral("D"), QStringLiteral("KUM"), QStringLiteral("BaseList"),
        Estado().MotorDeBase, QString(), false, QString(), false));
    DefTabla d;
    d.nombre = QStringLiteral("DefineLista2");
    // Ajeno has no counterpart in the new table and NdDeci is absent here, so a copy by position
    // would put values in the wrong fields.
    d.campos = { CampoTexto(QStringLiteral("TxLin"), 150), CampoEntero(QStringLiteral("Cola")),
        CampoTexto(QStringLiteral("QueModelo"), 2), CampoTexto(QStringLiteral("QueListado"), 10),
        CampoEntero(QStringLiteral("Top")), CampoTexto(QStringLiteral("Ajeno"), 5) };
    QVERIFY(CreaTablaDefinida(b, d));
    for (const QVariantList& f : filas)
        QVERIFY(Ejecuta(b,
            QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("DefineLista2"))
                + QStringLiteral(" (TxLin, Cola, QueModelo, QueListado, Top, Ajeno) VALUES (?, ?, ?, ?, ?, 'x')"),
            f));
    // The schema is detached once filled, so the opening under test does not start with the older
    // home still attached by this helper.
    b.sesion()->separa(b.esquema());
}

} // namespace

void TstListaTbq::creacion()
{
    // This macro provides the motor variable used below, taken from the data row that FilasMotor
    // adds for each engine.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoListas(e, s);
    // The missing column-report store is created with the table, asked first on the
    // embedded engine.
    const bool sqlite = motor == Motor::SQLite;
    // The answer is queued only for SQLite, since PostgreSQL creates its schema without asking;
    // the count of boxes below checks both cases.
    if (sqlite)
        e.cajas().si();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(e.cajas().cajas().size(), sqlite ? 1 : 0);
    if (sqlite) {
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Desea Crea Base <<D:\\Velmor.Win\\KUM\\BaseList.db>> ?"));
        QVERIFY(QFileInfo::exists(RutaLocal("D:\\Velmor.Win\\KUM\\BaseList.db")));
    } else {
        QVERIFY(ValorUnico(lista(), "SELECT 1 FROM information_schema.schemata WHERE schema_name = 'kum_baselist'").isValid());
    }
    QVERIFY(ExisteTabla(lista(), QStringLiteral("VersionLista")));
    QCOMPARE(camposDe(lista(), QStringLiteral("VersionLista")), QStringList({ "recno", "quelistado", "queversion" }));
    // The order counts as well as the names, because the lists are compared whole.
    QCOMPARE(camposDe(lista(), QStringLiteral("DEFINELISTA2")),
        QStringList({ "recno", "quelistado", "quemodelo", "cola", "zonacampo", "varmem", "txlin", "tooltip",
            "seimprime", "nddeci", "top", "left", "width", "height", "negrita", "cursiva", "fuente", "tamaño",
            "tachado", "subrayado", "forecolor" }));
    QCOMPARE(VersionDefineLista2(), QString("200103"));
    QCOMPARE(paresDefineLista2(), 1);

    // Open: answered at once, no second version pair.
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(paresDefineLista2(), 1);

    // The model key is unique; a listing code longer than its field is refused.
    QVERIFY(FilaModelo("Liquid4C", "00", 701, "0", "TxConcpto", "N<Concepto", "SS", 0, 0, 100, 2000, 240) > 0);
    // f is filled by hand, without PosicionaDefLista looking for an existing row, so it goes in as
    // a new one and collides with LIQUID4C, 00, 701 just written.
    FilaDefLista f;
    f.QueListado = QStringLiteral("LIQUID4C");
    f.QueModelo = QStringLiteral("00");
    f.Cola = 701;
    QVERIFY(!GrabaFilaDefLista(f));
    // Eleven characters: the row must be refused, not stored with its code cut short.
    f.QueListado = QStringLiteral("LIQUIDAC11C");
    QVERIFY(!GrabaFilaDefLista(f));
}

void TstListaTbq::actualizacion_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QString>("final");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        // The first title is the question; those after it are notices. Versions 200101 and 200102
        // both end at 200103 with the same two notices.
        QTest::addRow("%s 200101", nm)
            << int(m) << "200101"
            << QStringList { "CAMBIO VERSION DEFINELISTA2: desde 200101",
                   "Información Cambio Versión Fichero 'DefineLista2'", "CAMBIADA VERSION DEFINELISTA2 a la 200103" }
            << "200103";
        QTest::addRow("%s 200102", nm)
            << int(m) << "200102"
            << QStringList { "CAMBIO VERSION DEFINELISTA2: desde 200102",
                   "Información Cambio Versión Fichero 'DefineLista2'", "CAMBIADA VERSION DEFINELISTA2 a la 200103" }
            << "200103";
        // A version before the first step is kept as it is and the base opens.
        QTest::addRow("%s 200012", nm)
            << int(m) << "200012"
            << QStringList { "CAMBIO VERSION DEFINELISTA2: desde 200012", "CAMBIADA VERSION DEFINELISTA2 a la 200012" }
            << "200012";
    }
}

void TstListaTbq::actualizacion()
{
    VELMOR_MOTOR();
    QFETCH(QString, desde);
    QFETCH(QStringList, titulos);
    QFETCH(QString, final);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoListas(e, s);
    // A base of the first version: DefineLista2 without NdDeci.
    QVERIFY(AbreBaseAdo(Estado().BaseListaTbq, QStringLiteral("D"), QStringLiteral("KUM"), QStringLiteral("ListaTbq"),
        Estado().MotorDeBase, QString(), false, QString(), false));
    // Creates the table in its present shape; the next step takes NdDeci away when the row stands
    // for 200101, so 200102 and 200012 start with the field in place.
    QVERIFY(CreaTablaDefineLista2());
    if (desde == QLatin1String("200101"))
        QVERIFY(BorraCampo(lista(), QStringLiteral("DefineLista2"), QStringLiteral("NdDeci")));
    // Checks the starting point: NdDeci is missing exactly when the upgrade starts from 200101.
    QVERIFY(!ExisteCampo(lista(), QStringLiteral("DefineLista2"), QStringLiteral("NdDeci"))
        == (desde == QLatin1String("200101")));
    Estado().AnadeVersion(QStringLiteral("200103"), QStringLiteral("DefineLista2"));
    QCOMPARE(CtrlVersTabla(QStringLiteral("DefineLista2"), QString(), QStringLiteral("TODAS")), 0);
    // Overwrites the version just recorded, so that the next opening finds an older table and
    // starts the upgrade.
    PonVersionDefineLista2(desde);
    CierraBaseListaTbq();
    Estado().ArrAplicaVersiones = Estado().ArrAplicaVersiones.mid(0, 2);

    e.cajas().si();
    // Starts at 1 because title 0 is the question, answered by si(). Three titles queue two
    // acknowledgements, and the 200012 row queues one.
    for (qsizetype i = 1; i < titulos.size(); ++i)
        e.cajas().ok();
    // Set up before the opening so that it watches each box; dentro() lists the boxes shown inside
    // a transaction and must stay empty.
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QStringList vistos;
    for (const Caja& c : e.cajas().cajas())
        vistos << c.titulo;
    // Comparing the whole list fixes the order of the boxes and also catches an extra or a missing
    // one.
    QCOMPARE(vistos, titulos);
    // No box waits under the upgrade's lock: the question comes before it, the notices after it.
    QCOMPARE(vigia.dentro(), QStringList());
    QCOMPARE(VersionDefineLista2(), final);
    QVERIFY(ExisteCampo(lista(), QStringLiteral("DefineLista2"), QStringLiteral("NdDeci")));
}

void TstListaTbq::rechazoActualizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    PonVersionDefineLista2(QStringLiteral("200102"));
    CierraBaseListaTbq();
    e.cajas().no();
    // A "no" to the upgrade does not come back as false: the opening ends the program by
    // exception. The stored version stays at 200102, so the next start meets the same question.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(GetSetting(QStringLiteral("KUM"), QStringLiteral("UlSesion"), QStringLiteral("UltimoDia")),
        QString("0:0"));
    QCOMPARE(VersionDefineLista2(), QString("200102"));
}

void TstListaTbq::hogarAntiguo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoListas(e, s);
    // Values follow the INSERT's order: TxLin, Cola, QueModelo, QueListado, Top. Both rows belong
    // to model 01, so base model 00 is still missing after the copy.
    hogarAntiguoCon({ { "03650099850028S", 0, "01", "LIQUID4C", 15 }, { "N<Concepto", 701, "01", "LIQUID4C", 0 } });
    bool sembrado = false;
    // The lambda assigns and returns true at once: it records that it was called and reports
    // success without writing a row.
    PonSembradoresModelos({ { QStringLiteral("Liquid4C"), [&] { return sembrado = true; } } });
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    // Copied by field name; the missing base model waits for the next opening.
    QVERIFY(!sembrado);
    // Without this close the next call would be answered at once and the seeder would not run.
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(sembrado);
    const QList<FilaDefLista> m = LeeModelo(QStringLiteral("Liquid4C"), QStringLiteral("01"));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m.at(0).texto(m.at(0).TxLin), QString("03650099850028S"));
    QCOMPARE(m.at(0).Top.toInt(), 15);
    // The older table has no NdDeci, so the copied row keeps it null, which differs from a stored
    // 0.
    QVERIFY(m.at(0).NdDeci.isNull());
    QCOMPARE(m.at(1).Cola, 701);
}

// An older home that cannot be opened: the new table is made and left empty, with the
// message and a refusal; the next opening finds the table and only seeds, copying nothing.
void TstListaTbq::hogarInalcanzable()
{
    EntornoPrueba e;
    // Only SQLite is used, because the failure is staged with a damaged file on disk.
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuestoListas(e, s);
    const QString fichero = RutaLocal(DimeUbicacionBase(
        QStringLiteral("D"), QStringLiteral("KUM"), QStringLiteral("BaseList"), Estado().MotorDeBase)
                                          .fichero);
    QVERIFY(QDir().mkpath(QFileInfo(fichero).absolutePath()));
    {
        // The inner block closes the file before the opening under test reads it. 4096 bytes of
        // "x" lack the header of an SQLite database, so the file exists but cannot be opened as
        // one.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    bool sembrado = false;
    // Unlike the seeder in hogarAntiguo, this one writes the frontier row of model 00, and reports
    // success only if the row got a positive number.
    PonSembradoresModelos(
        { { QStringLiteral("Liquid4C"), [&] {
               sembrado = true;
               return FilaModelo("Liquid4C", "00", 0, "F", {}, "036500998500285", "SS", 1, 0, 0, 0, 240) > 0;
           } } });
    e.cajas().ok().ok();
    QVERIFY(!AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(e.cajas().textos().last(), QString("No abre conexión a la Base 'BaseList'"));
    QCOMPARE(e.cajas().cajas().last().estilo, vbInformation);
    QVERIFY(!sembrado);

    // The store mended, with a model of its own.
    QVERIFY(QFile::remove(fichero));
    // Model 07 exists only in the older home, so finding it later in the new table would prove a
    // late copy.
    hogarAntiguoCon({ { "036500998500285", 0, "07", "LIQUID4C", 0 } });
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(sembrado);
    QVERIFY(LeeModelo(QStringLiteral("Liquid4C"), QStringLiteral("07")).isEmpty());
    QCOMPARE(LeeModelo(QStringLiteral("Liquid4C"), QStringLiteral("00")).size(), 1);
    // Both queued answers were used by the failed opening, and the second opening showed no box
    // that needed one.
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstListaTbq::siembra()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoListas(e, s);
    QStringList escritos;
    const auto sembrador = [&](const char* listado) {
        // listado is captured by value because it is a parameter of the outer lambda and is gone
        // when the seeder runs; escritos belongs to the test and is captured by reference.
        return SembradorModelo { QLatin1String(listado), [&, listado] {
                                    escritos << QLatin1String(listado);
                                    return FilaModelo(QLatin1String(listado), "00", 0, "F", {}, "036500998500285", "SS", 1,
                                               0, 0, 0, 240)
                                        > 0;
                                } };
    };
    PonSembradoresModelos({ sembrador("Preliq4C"), sembrador("FraHonor") });
    QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false));
    // Seeders run in the order of the list, which the failure case below relies on.
    QCOMPARE(escritos, QStringList({ "Preliq4C", "FraHonor" }));

    // Another workstation starting later finds the models there.
    escritos.clear();
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(escritos.isEmpty());

    // A missing model is written again; a seeder that fails leaves none of its rows and
    // fails the opening after its error box, told once the lock is given back; the models
    // after it wait for the next run.
    QVERIFY(Ejecuta(lista(), QStringLiteral("DELETE FROM ") + lista().tabla(QStringLiteral("DEFINELISTA2"))
            + QStringLiteral(" WHERE QueListado = 'FRAHONOR'")));
    CierraBaseListaTbq();
    escritos.clear();
    // Writes a row before failing, so the checks can tell a rollback from a seeder that wrote
    // nothing.
    const QList<SembradorModelo> roto { { QStringLiteral("Roto"), [] {
                                             FilaModelo("Roto", "00", 1, "U", {}, "a", "S", 0, 0, 0, 0, 0);
                                             PonErr(E_FAIL_, "prueba", "fallo de prueba");
                                             return false;
                                         } },
        sembrador("FraHonor") };
    PonSembradoresModelos(roto);
    e.cajas().ok();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    QVERIFY(!AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    // One box, shown at transaction depth 0: the lock had been given back before the user was made
    // to wait.
    QCOMPARE(vigia.profundidades(), QList<int> { 0 });
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().at(0).texto.contains("fallo de prueba"));
    QVERIFY(escritos.isEmpty());
    // With no seeders registered the base opens without writing models, so the next two checks see
    // just what the failed opening left.
    PonSembradoresModelos({});
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(!ExisteFronteraModelo(QStringLiteral("FraHonor"), QStringLiteral("00")));
    QVERIFY(LeeModelo(QStringLiteral("Roto"), QStringLiteral("00")).isEmpty());
    // Registers the same seeders again without opening: FaltanModelosBase must answer yes, as
    // neither model is stored.
    PonSembradoresModelos(roto);
    QVERIFY(FaltanModelosBase());
}

void TstListaTbq::escritor()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    FilaDefLista f;
    // Looks for the row with this number, listing and model. Recno stays 0 when there is none, and
    // the row gets its number on saving.
    PosicionaDefLista(f, 701, QStringLiteral("Liquid4C"), QStringLiteral("00"));
    QCOMPARE(f.Recno, 0);
    f.ZonaCampo = QStringLiteral("0");
    f.TxLin = QStringLiteral("N<Concepto");
    f.Width = 2000;
    QVERIFY(PonFuenteDefLista(f, 9, true, QStringLiteral("Arial"), false, false, 255, false));
    const qint64 recno = f.Recno;

    // The same element again: the one row updated, unassigned fields kept.
    FilaDefLista g;
    // The lower-case code finds the same row, since listing codes are stored in capitals.
    PosicionaDefLista(g, 701, QStringLiteral("liquid4c"), QStringLiteral("00"));
    QCOMPARE(g.Recno, recno);
    // Only Width and the font values are assigned in g. TxLin is left alone, and the read below
    // must still find "N<Concepto" from the first save.
    g.Width = 1500;
    QVERIFY(PonFuenteDefLista(g, 10, false, QStringLiteral("Arial"), false, false, 0, false));
    const auto leida = LeeFilaDefLista(recno);
    QVERIFY(leida);
    QCOMPARE(leida->QueListado, QString("LIQUID4C"));
    QCOMPARE(leida->texto(leida->TxLin), QString("N<Concepto"));
    QCOMPARE(leida->Width.toInt(), 1500);
    QCOMPARE(leida->Tamano.toInt(), 10);
    // A field never assigned stays null in the table instead of turning into an empty text.
    QVERIFY(leida->VarMem.isNull());
    QCOMPARE(LeeModelo(QStringLiteral("Liquid4C"), QStringLiteral("00")).size(), 1);
}

void TstListaTbq::cargador()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    CuerpoListado cuerpo;

    e.cajas().ok();
    QVERIFY(!CargaModeloListado(QStringLiteral("Liquid4C"), QStringLiteral("07"), cuerpo));
    QCOMPARE(e.cajas().cajas().at(0).texto, QString("Sin definición Listado=Liquid4C Modelo=07"));

    const QString L = QStringLiteral("LIQUID4C");
    // The frontier text is three numbers of five digits: 03650, 09985 and 00285, read as 3650,
    // 9985 and 285.
    const qint64 frontera = FilaModelo(L, "07", 0, "F", {}, "036500998500285", "SS", 1, 120, 0, 0, 240);
    const qint64 cabecera = FilaModelo(L, "07", 1, "C", "<TxFin", {}, "SS", 0, 500, 500, 3000, 240);
    // Marked "NN", this heading must not reach ArrRecnoCabecera, whereas the footing with "SN" is
    // kept.
    FilaModelo(L, "07", 2, "C", "<Nada", {}, "NN", 0, 500, 500, 3000, 240);
    const qint64 pie = FilaModelo(L, "07", 3, "P", "<Total", {}, "SN", 0, 500, 500, 3000, 240);
    // NdDeci is null here, which gives an empty mask; the 0 of column 703 gives a mask without
    // decimals.
    const qint64 c1 = FilaModelo(L, "07", 701, "0", "TxConcpto", "N<Concepto", "SS", {}, 0, 100, 100, 250);
    // Width 99 falls just under the limit of 100 that column 701 meets. The column keeps its place
    // and its Recno, but its left and width become -1, its title "N<" and its variable and mask
    // empty.
    const qint64 c2 = FilaModelo(L, "07", 702, "0", "Importe", "S>Importe", "SS", 2, 0, 3000, 99, 260);
    const qint64 c3 = FilaModelo(L, "07", 703, "0", "Cuota", "S>Cuota", "SS", 0, 0, 4000, 1200, 270);
    // Line rows are placed by their number less 950, so 960 goes to place 10 and 961 to place 11.
    const qint64 total = FilaModelo(L, "07", 960, "G", {}, "Total Liquidación", "NS", 0, 60, 100, 2000, 300);
    FilaModelo(L, "07", 961, "Y", {}, "Suma y Sigue", "NN", 0, 60, 100, 2000, 300);
    FilaModelo(L, "07", 963, "Y", {}, "fuera", "SS", 0, 60, 100, 2000, 300);
    // The logo row is found although it is marked "NN", which would leave out a heading or a line.
    const qint64 logo = FilaModelo(L, "07", 999, "I", {}, {}, "NN", 0, 0, 0, {}, {});

    e.cajas().limpia();
    QVERIFY(CargaModeloListado(QStringLiteral("Liquid4C"), QStringLiteral("07"), cuerpo));
    const ModeloListado& m = ModeloCargado();
    QCOMPARE(m.ArrFrontera, QList<qint32>({ 3650, 9985, 285 }));
    QVERIFY(!m.ConRayado);
    // Place 0 is a filler, so headings, footings and columns count from 1. ArrRecnoLinea differs:
    // its place 0 holds the frontier.
    QCOMPARE(m.ArrRecnoCabecera, QList<qint32>({ 0, qint32(cabecera) }));
    QCOMPARE(m.ArrRecnoPie, QList<qint32>({ 0, qint32(pie) }));
    QCOMPARE(m.ArrRecnoColumna, QList<qint32>({ 0, qint32(c1), qint32(c2), qint32(c3) }));
    QCOMPARE(m.ArrLeftColumna, QList<qint32>({ 0, 100, -1, 4000 }));
    QCOMPARE(m.ArrWidthColumna, QList<qint32>({ 0, 100, -1, 1200 }));
    QCOMPARE(m.ArrTituloColumna, QStringList({ "", "N<Concepto", "N<", "S>Cuota" }));
    QCOMPARE(m.ArrVarMemColumna, QStringList({ "", "TxConcpto", "", "Cuota" }));
    QCOMPARE(m.ArrMascaraColumna, QStringList({ "", "", "", "#,##0 ;#,##0-" }));
    QCOMPARE(m.ArrRecnoLinea.at(0), qint32(frontera));
    QCOMPARE(m.ArrRecnoLinea.at(10), qint32(total));
    QCOMPARE(m.ArrRecnoLinea.at(11), -1);
    QCOMPARE(m.ArrAltoLinea.at(0), 270); // the last column decides the line height
    QCOMPARE(m.ArrTopLinea.at(0), 120);
    QCOMPARE(m.ArrTopLinea.at(10), 60);
    QCOMPARE(RecnoLogo(), qint32(logo));
    QCOMPARE(cuerpo.alto, 270);
    QCOMPARE(cuerpo.fuente.nombre, QString("Arial"));
    QCOMPARE(MascaraDecimales(2), QString("#,##0.00 ;#,##0.00-"));

    // The ruling letter, and a model without its frontier.
    FilaDefLista f;
    // Positions on the existing frontier row, number 0, so each save below changes that row
    // instead of adding another.
    PosicionaDefLista(f, 0, L, "07");
    // The sixteenth character, after the three numbers, turns the ruling on with S; with N, or
    // with no letter as above, it is off.
    f.TxLin = QStringLiteral("036500998500285S");
    QVERIFY(GrabaFilaDefLista(f));
    QVERIFY(CargaModeloListado(L, QStringLiteral("07"), cuerpo));
    QVERIFY(ModeloCargado().ConRayado);
    f.TxLin = QStringLiteral("036500998500285N");
    QVERIFY(GrabaFilaDefLista(f));
    QVERIFY(CargaModeloListado(L, QStringLiteral("07"), cuerpo));
    QVERIFY(!ModeloCargado().ConRayado);
    // The fifth character is the letter O, not a zero, so the first number cannot be read and the
    // load fails with an error box.
    f.TxLin = QStringLiteral("0365O0998500285");
    QVERIFY(GrabaFilaDefLista(f));
    // Clears the recorded boxes, so that at(0) below is the box of this load.
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!CargaModeloListado(L, QStringLiteral("07"), cuerpo));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));

    // Model 08 has a column but no row 0, a different case from the empty model 07 at the start,
    // and it gets its own message.
    FilaModelo(L, "08", 701, "0", "TxConcpto", "N<Concepto", "SS", 0, 0, 100, 2000, 250);
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!CargaModeloListado(L, QStringLiteral("08"), cuerpo));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Definición Formulario sin Frontera"));
    QVERIFY(e.cajas().cajas().at(0).texto.contains("Definiciones Listado LIQUID4C Mod=08,"));
}

void TstListaTbq::renumera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const qint64 a = FilaModelo("L", "00", 701, "0", "A", "N<A", "SS", 0, 0, 0, 500, 240);
    const qint64 b = FilaModelo("L", "00", 705, "0", "B", "N<B", "SS", 0, 0, 0, 500, 240);
    const qint64 c = FilaModelo("L", "00", 720, "0", "C", "N<C", "SS", 0, 0, 0, 500, 240);
    // Gives number and Cola of each row in reading order, so one comparison checks both the new
    // numbers and the resulting order.
    const auto colas = [] {
        QList<int> r;
        for (const FilaDefLista& f : LeeModeloZona("L", "00", "0"))
            r << int(f.Recno) << f.Cola;
        return r;
    };
    // The list gives the new order, counted from 701 without gaps. c must take 701 while a still
    // holds it, and the model key is unique, so the rows cannot simply be renumbered one after
    // another.
    QVERIFY(RenumeraColumnasModelo({ c, a, b }));
    QCOMPARE(colas(), QList<int>({ int(c), 701, int(a), 702, int(b), 703 }));
    // A row gone between passes: nothing changes, and the box comes after the rollback.
    e.cajas().ok();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    // a and b exist and could have been renumbered, but the missing third row must undo the whole
    // change.
    QVERIFY(!RenumeraColumnasModelo({ a, b, 999999 }));
    QCOMPARE(vigia.profundidades(), QList<int> { 0 });
    QCOMPARE(colas(), QList<int>({ int(c), 701, int(a), 702, int(b), 703 }));
}

void TstListaTbq::altoHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    // Answers the question about creating the main base, which holds the heights and is not opened
    // by AbrePuestoListas.
    e.cajas().si();
    QVERIFY(AbreBaseVelmor(false));
    // The first use stores the given height; later reads answer what is stored.
    QCOMPARE(AltoHojaDocumento("FraHonor", "00", 16838, "G"), 16838);
    // With "G" a height already stored wins over the one given; each model keeps its own, as the
    // next check shows for 01.
    QCOMPARE(AltoHojaDocumento("FraHonor", "00", 15000, "G"), 16838);
    QCOMPARE(AltoHojaDocumento("FraHonor", "01", 15000, "G"), 15000);
    // "P" replaces the stored 16838 with 14000, and the following "X" call reads 14000 back,
    // ignoring its 0.
    QCOMPARE(AltoHojaDocumento("FraHonor", "00", 14000, "P"), 14000);
    QCOMPARE(AltoHojaDocumento("FraHonor", "00", 0, "X"), 14000);
}

void TstListaTbq::fuentePorDefecto()
{
    // Names are compared without regard to case, and the answer keeps the printer's own spelling.
    // Courier alone does not win over Arial, although it comes first.
    QCOMPARE(FuentePorDefectoDeImpresora({ "Courier", "ARIAL" }), QString("ARIAL"));
    QCOMPARE(FuentePorDefectoDeImpresora({ "Gothic", "courier new", "Times New Roman" }), QString("courier new"));
    QCOMPARE(FuentePorDefectoDeImpresora({ "Gothic", "MS Sans Serif" }), QString("MS Sans Serif"));
    // When no preferred font is in the list, its first entry is the answer.
    QCOMPARE(FuentePorDefectoDeImpresora({ "Gothic", "Roman" }), QString("Gothic"));
}

QTEST_MAIN(TstListaTbq)
#include "tst_listatbq.moc"
