/*
 * Exercises the settlement bases, of which there is one for each two-digit year, beside the Kum
 * base. AbreBaseLiqDeFin opens a year and puts it in Estado().DaoBaseLiqDeFin as the year in use,
 * while BaseLiqDeFin finds an open year by its number, so several can be open together. The tests
 * cover queries across years, closing and reopening, version upgrades, repair of missing tables
 * and fields, a file under its former name and invalid years. Paths are written in Windows form
 * and go through RutaLocal before Qt looks for them.
 */
#include "ComunKum.h"
#include "EsperadasKum.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseLiqDeFin.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Writes a settlement for one owner with everything fixed but the owner and the amount. The same
// owner can so be entered in two years and told apart by the amount alone, which is bound as text
// and read back as a number.
void cabPuerta(const Base& b, const QString& cdPro, const char* importe)
{
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("CabPuerta")
                           + " (CdFin, CdPro, TipoLiq, FeLiq, PtsLiquid, DirMailPropi) VALUES ('001', ?, 'O', ?, ?, ?)",
                    {cdPro, QDate(2009, 6, 30), QString(importe), QString("a@b.es")}));
}

} // namespace

// The first two tests run on each engine row. The others fix SQLite, since they look at files on
// disk or alter tables with statements of their own.
class TstBaseLiqDeFin : public QObject {
    Q_OBJECT
private slots:
    void dosEjercicios_data() { FilasMotor(); }
    void dosEjercicios();
    void versiones_data() { FilasMotor(); }
    void versiones();
    void tablasRehechas();
    void formatoAnterior();
    void ejercicioNoValido();
};

// Follows two years through opening, a joint query and closing. AbreBaseKum brings in 09, and 08
// is then opened beside it.
void TstBaseLiqDeFin::dosEjercicios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base kum = Estado().DaoBaseKum;
    // Has to be taken before 08 is opened, as that replaces the base held in Estado().
    const Base ejer09 = Estado().DaoBaseLiqDeFin;
    QVERIFY(AbreBaseLiqDeFin("08", false));
    QVERIFY(e.cajas().cajas().isEmpty());
    const Base ejer08 = Estado().DaoBaseLiqDeFin;
    QCOMPARE(ejer08.esquema(), QString("kum_ejer08_prueba"));
    QCOMPARE(BaseLiqDeFin("09").esquema(), ejer09.esquema());
    QCOMPARE(BaseLiqDeFin("08").esquema(), ejer08.esquema());
    for (const TablaEsperada& t : TablasLiqDeFinEsperadas())
        QVERIFY(ExisteTabla(ejer08, t.nombre));

    // One owner, a settlement in each year, read together on the session connection.
    QVERIFY(Ejecuta(kum, "INSERT INTO " + kum.tabla("Propi") + " (CdFin, CdPro, TxPropi) VALUES ('001', '004', 'ANA')"));
    cabPuerta(ejer09, "004", "120.5");
    cabPuerta(ejer08, "004", "99.25");
    cabPuerta(ejer08, "005", "1");
    // Owner 005 has no row in Propi and no settlement in 09, so the inner joins leave the single
    // row of 004 with both amounts.
    auto q = Consulta(kum, "SELECT p.TxPropi, c9.PtsLiquid, c8.PtsLiquid, c9.DirMailPropi FROM " + kum.tabla("Propi")
                               + " p JOIN " + ejer09.tabla("CabPuerta") + " c9 ON c9.CdFin = p.CdFin AND c9.CdPro = p.CdPro"
                               + " JOIN " + ejer08.tabla("CabPuerta")
                               + " c8 ON c8.CdFin = p.CdFin AND c8.CdPro = p.CdPro WHERE p.cdfin = ?",
                      {QString("001")});
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QString("ANA"));
    QCOMPARE(q->value(1).toDouble(), 120.5);
    QCOMPARE(q->value(2).toDouble(), 99.25);
    QCOMPARE(q->value(3).toString(), QString("a@b.es"));
    QVERIFY(!q->next());

    // Back to an open year: taken as it is, no pairs added, and it is the year in use.
    const qsizetype pares = Estado().ArrAplicaVersiones.size();
    QVERIFY(AbreBaseLiqDeFin("09", false));
    QCOMPARE(Estado().ArrAplicaVersiones.size(), pares);
    QCOMPARE(Estado().DaoBaseLiqDeFin.esquema(), ejer09.esquema());

    // Closing the year in use leaves the other one open.
    CierraBaseLiqDeFin();
    QVERIFY(!Estado().DaoBaseLiqDeFin.valida());
    QVERIFY(!BaseLiqDeFin("09").valida());
    QVERIFY(BaseLiqDeFin("08").valida());
    QVERIFY(AbreBaseLiqDeFin("09", false));
    // The year was closed, so its two versions, MvPreLiq and PreRbos, are registered again with
    // two places each: 4 more.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), pares + 4);
    // The row entered before the closing is still there, so reopening did not make the table anew.
    QCOMPARE(ValorUnico(Estado().DaoBaseLiqDeFin, "SELECT COUNT(*) FROM " + ejer09.tabla("CabPuerta")).toInt(), 1);

    CierraBaseKum();
    // 08 was open but not in use; closing the Kum base closes it as well.
    QVERIFY(!BaseLiqDeFin("08").valida());
    QVERIFY(!Estado().DaoBaseKum.valida());
}

// Goes through three outcomes for an old or too new version: the user says no, the upgrade is
// made, and the opening is refused.
void TstBaseLiqDeFin::versiones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    PonVersionKum("PreRbos", "200001");
    CierraBaseLiqDeFin();

    // The registry row belongs to the company: the question comes with any year.
    e.cajas().no();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AbreBaseLiqDeFin("10", false));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION PRERBOS: desde 200001"));
    QCOMPARE(VersionKum("PreRbos"), QString("200001"));
    // The program would have ended here, closing the base it had opened.
    CierraBaseLiqDeFin();

    e.cajas().limpia();
    e.cajas().si().ok();
    QVERIFY(AbreBaseLiqDeFin("10", false));
    QCOMPARE(e.cajas().pendientes(), 0);
    const Caja pregunta = e.cajas().cajas().at(0);
    QCOMPARE(pregunta.titulo, QString("CAMBIO VERSION PRERBOS: desde 200001"));
    QCOMPARE(pregunta.texto, SaltosDeLinea(5) + "La tabla PRERBOS esta anticuada, tiene la version 200001"
                                 + SaltosDeLinea(2)
                                 + "Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios."
                                 + SaltosDeLinea(2)
                                 + "Pulse 'NO' para detener el programa y realizar dicha copia de seguridad."
                                 + SaltosDeLinea(4));
    QCOMPARE(pregunta.estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    const Caja hecho = e.cajas().cajas().at(1);
    QCOMPARE(hecho.titulo, QString("CAMBIADA VERSION PRERBOS a la 200101"));
    QCOMPARE(hecho.texto, SaltosDeLinea(5) + "Actulizada la tabla PRERBOS a la version 200101" + SaltosDeLinea(4));
    QCOMPARE(VersionKum("PreRbos"), QString("200101"));

    // A newer MvPreLiq stops the opening before PreRbos is looked at.
    CierraBaseLiqDeFin();
    PonVersionKum("MvPreLiq", "209912");
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!AbreBaseLiqDeFin("11", false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("PENDIENTE ACTUALIZAR KUM"));
    // The base stays open and set: asked again, it answers at once.
    QCOMPARE(Estado().DaoBaseLiqDeFin.esquema(), QString("kum_ejer11_prueba"));
    QVERIFY(BaseLiqDeFin("11").valida());
    const qsizetype pares = Estado().ArrAplicaVersiones.size();
    e.cajas().limpia();
    QVERIFY(AbreBaseLiqDeFin("11", false));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(Estado().ArrAplicaVersiones.size(), pares);
    // Built from its name, to look straight into the base of the refused year.
    const Base ejer11(Estado().sesion, "kum_ejer11_prueba");
    // LinLiquid is made before the version of MvPreLiq is checked, the other two only after it.
    // The second call answered true without making them, because it does not look at the tables of
    // an open base.
    QVERIFY(ExisteTabla(ejer11, "LinLiquid"));
    QVERIFY(!ExisteTabla(ejer11, "MvPreLiq"));
    QVERIFY(!ExisteTabla(ejer11, "PreRbos"));
}

void TstBaseLiqDeFin::tablasRehechas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // A table deleted outside the program comes back empty; a CabPuerta made without
    // the mail fields gets them.
    QVERIFY(BorraTabla(liq, "LinLiquid"));
    // Dropped one at a time, leaving the rest of CabPuerta in place, so the opening has to add
    // fields to an existing table.
    for (const char* c : {"DirMailPropi", "DirMailCorre", "DirMailOtraD"})
        QVERIFY(BorraCampo(liq, "CabPuerta", c));
    // A table whose name is written in other letters counts as present.
    QVERIFY(Ejecuta(liq, "ALTER TABLE " + liq.tabla("HISTOTXDECOL") + " RENAME TO otra"));
    QVERIFY(Ejecuta(liq, "ALTER TABLE " + liq.tabla("otra") + " RENAME TO histotxdecol"));
    // The row serves as a mark: had the opening replaced the table with an empty one, the count at
    // the end would be 0.
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("histotxdecol") + " (CdFin, CdCol) VALUES ('001', 1)"));
    CierraBaseLiqDeFin();
    QVERIFY(AbreBaseLiqDeFin("09", false));
    QVERIFY(e.cajas().cajas().isEmpty());
    for (const TablaEsperada& t : TablasLiqDeFinEsperadas())
        if (t.nombre == QLatin1String("CabPuerta") || t.nombre == QLatin1String("LinLiquid"))
            QCOMPARE(CamposDe(liq, t.nombre),
                     QStringList(t.campos).replaceInStrings(QRegularExpression(":t25$"), ":t30").replaceInStrings("NDLIQ:t10", "NDLIQ:t8"));
    QCOMPARE(ValorUnico(liq, "SELECT COUNT(*) FROM " + liq.tabla("HistoTxDeCol")).toInt(), 1);
}

// A base under the former path stops the opening with a request to rename it. Nothing is moved or
// created by the program.
void TstBaseLiqDeFin::formatoAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    QVERIFY(CREADIR("D:\\Velmor.Win\\KUM\\LQPRUEBA\\"));
    QFile f(RutaLocal("D:\\Velmor.Win\\KUM\\LQPRUEBA\\Ejer09.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file stays empty: its presence under the old name is enough to bring up the notice.
    f.close();
    e.cajas().ok();
    QVERIFY(!AbreBaseLiqDeFin("09", false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Cambiar Nombre de las Bases de Datos de Liquidaciones"));
    QCOMPARE(c.texto, SaltosDeLinea(6) + "Cambiar Nombre Base Datos" + SaltosDeLinea(1)
                          + "D:\\Velmor.Win\\KUM\\LQPRUEBA\\Ejer09.db" + SaltosDeLinea(2) + "por el siguiente Nombre"
                          + SaltosDeLinea(1) + "D:\\Velmor.Win\\KUM\\Ejer09\\PRUEBA.db" + SaltosDeLinea(5));
    QCOMPARE(c.estilo, vbInformation);
    QVERIFY(!QFileInfo::exists(RutaLocal("D:\\Velmor.Win\\KUM\\Ejer09\\PRUEBA.db")));
    QVERIFY(!Estado().DaoBaseLiqDeFin.valida());
    // Just the 4 places from before: the refusal comes ahead of the registration of the two
    // settlement versions, which would make it 8.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), 4);
}

// A year must be two digits. The cases are an empty text, a single digit, two characters that are
// no digits, and a digit followed by a letter.
void TstBaseLiqDeFin::ejercicioNoValido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    e.cajas().aceptaAvisos();
    for (const char* yy : {"", "9", "..", "0a"}) {
        // Emptied on each round, so that the size of 1 counts the box of this year alone.
        e.cajas().limpia();
        QVERIFY(!AbreBaseLiqDeFin(yy, false));
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    }
    // Checked after all four cases: the year is refused before any folder is made for it.
    QVERIFY(!QFileInfo::exists(RutaLocal("D:\\Velmor.Win\\KUM")));
}

QTEST_GUILESS_MAIN(TstBaseLiqDeFin)
#include "tst_baseliqdefin.moc"
