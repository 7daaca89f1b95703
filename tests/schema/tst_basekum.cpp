/*
 * Exercises the opening of the Kum base and the upgrade of its tables: creation from nothing,
 * version steps, refusals, a failed step and a damaged file. A test sets up its environment and,
 * except for the disk question, a session prepared with PreparaPuesto. It then stages an older
 * state by altering tables and writing an older version with PonVersionKum. Answers are queued on
 * e.cajas() before the call under test, and the boxes shown are compared afterwards. The open
 * bases live in Estado(), and an open base is not checked again, so a test must close it or call
 * an Op function directly to reach the upgrade code.
 */
#include "EntornoPrueba.h"
#include "ComunKum.h"
#include "EsperadasKum.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseLiqDeFin.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// A row with an empty string in every text field and a value in every other field.
QVariantList filaDe(const TablaEsperada& t, QStringList& campos)
{
    QVariantList v;
    for (const QString& c : t.campos) {
        // An expected field is written NAME:type. "SECONFIN:t4" splits into SECONFIN and t4.
        const QString nombre = c.section(QLatin1Char(':'), 0, 0);
        const QString tipo = c.section(QLatin1Char(':'), 1);
        // A k field goes into neither list. Names and values are paired by position, so skipping
        // it in only one of them would shift the values after it.
        if (tipo == QLatin1String("k"))
            continue;
        campos << nombre;
        // A text type carries its width, as in t4, so only its first letter is tested; m and d are
        // compared whole.
        if (tipo.startsWith(QLatin1Char('t')) || tipo == QLatin1String("m"))
            v << QStringLiteral("");
        else if (tipo == QLatin1String("d"))
            v << QDate(2009, 3, 31);
        else
            v << 7;
    }
    return v;
}

// Returns false when the base refuses the row, which the caller uses to test the unique key. The
// values depend only on the field types, so a second call for the same table sends an identical
// row.
bool insertaFila(const Base& b, const TablaEsperada& t)
{
    // filaDe fills campos while it builds the values, so it has to run before the statement is put
    // together. Three fields give three names and "?, ?, ?", bound in the same order.
    QStringList campos;
    const QVariantList v = filaDe(t, campos);
    return Ejecuta(b, QStringLiteral("INSERT INTO ") + b.tabla(t.nombre) + QStringLiteral(" (") + campos.join(", ")
                          + QStringLiteral(") VALUES (") + QStringList(campos.size(), "?").join(", ") + ")",
                   v);
}

QString breaks(int n) { return SaltosDeLinea(n); }

// v is the version found in the registry before the upgrade, not the one it leads to.
QString preguntaCopia(const QString& t, const QString& v)
{
    return breaks(5) + "La tabla " + t + " esta anticuada, tiene la version " + v + breaks(2)
           + "Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios." + breaks(2)
           + "Pulse 'NO' para detener el programa y realizar dicha copia de seguridad." + breaks(4);
}

// The refusal repeats its own title in the body, so the callers pass one string and use it for
// both comparisons.
QString textoRechazo(const QString& titulo)
{
    return breaks(6) + titulo + breaks(6) + "Debe utilizar el programa 'Kum44a48' suministrado" + breaks(1)
           + "con la Versión 0049 del Programa KUM." + breaks(10);
}

// Puts back the numbered columns that an upgrade step removes: the root TxCol gives TxCol01 to
// TxCol08. The "0" is fixed text, which fits because the numbers stay below 10. A failed QVERIFY
// returns from this function only, so the calling test goes on, although it is already marked as
// failed.
void anadeColumnasViejas(const Base& b, const QString& tabla, const QStringList& raices, const QString& tipo)
{
    for (const QString& r : raices)
        for (int i = 1; i <= 8; ++i)
            QVERIFY(AnadeCampo(b, tabla, r + "0" + QString::number(i), tipo, "11"));
}

} // namespace

// A slot ending in _data feeds the test of the same name, which then runs once for each engine row
// and gets motor through VELMOR_MOTOR(). The tests without such a slot fix SQLite, or open no
// session at all.
class TstBaseKum : public QObject {
    Q_OBJECT
private slots:
    void creaBases_data() { FilasMotor(); }
    void creaBases();
    void fincaColumnas_data() { FilasMotor(); }
    void fincaColumnas();
    void fincaRechazada_data() { FilasMotor(); }
    void fincaRechazada();
    void propiColumnas_data() { FilasMotor(); }
    void propiColumnas();
    void pasoFallido_data() { FilasMotor(); }
    void pasoFallido();
    void sinCambioDeDiseno();
    void propiSinCorreo();
    void fincaSinRevision_data() { FilasMotor(); }
    void fincaSinRevision();
    void aperturaFallida();
    void discoKum();
};

// Opens three times: first to create the bases, then while they are open, and last after a
// restart. Only the first two calls pass AnchosDePrueba(); the third goes without, to show that
// tables already made keep their widths.
void TstBaseKum::creaBases()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false, AnchosDePrueba()));
    QVERIFY(e.cajas().cajas().isEmpty());
    // A single AbreBaseKum sets both bases, the second one for year 09.
    const Base kum = Estado().DaoBaseKum;
    const Base liq = Estado().DaoBaseLiqDeFin;
    QCOMPARE(kum.esquema(), QString("kum_prueba"));
    QCOMPARE(liq.esquema(), QString("kum_ejer09_prueba"));
    if (motor == Motor::SQLite) {
        QVERIFY(QFileInfo::exists(RutaLocal("D:\\Velmor.Win\\Kum\\PRUEBA.db")));
        QVERIFY(QFileInfo::exists(RutaLocal("D:\\Velmor.Win\\KUM\\Ejer09\\PRUEBA.db")));
    }
    // The count catches a table too many, which the loop over the expected tables below would not
    // notice.
    QCOMPARE(TablasDeBase(kum).size(), 7);
    QCOMPARE(TablasDeBase(liq).size(), 7);
    for (const auto& [b, tablas] : {std::pair{kum, TablasKumEsperadas()}, std::pair{liq, TablasLiqDeFinEsperadas()}})
        for (const TablaEsperada& t : tablas) {
            QCOMPARE(CamposDe(b, t.nombre), t.campos);
            QCOMPARE(IndicesDe(b, t.nombre), t.indices);
            // Empty strings everywhere; the business key refuses a second row, except in PreRbos.
            QVERIFY2(insertaFila(b, t), qPrintable(t.nombre));
            QCOMPARE(insertaFila(b, t), t.nombre == QLatin1String("PreRbos"));
        }
    for (const auto& [tabla, version] : {std::pair{"CONCPTO", "200202"}, {"FINCA", "200204"}, {"PROPI", "200204"},
                                         {"TXDECOL", "200201"}, {"PARTEPROP", "200201"}, {"MVPRELIQ", "200201"},
                                         {"PRERBOS", "200101"}, {"ENVIOSMAIL", ""}})
        QCOMPARE(VersionKum(tabla), QString(version));
    // A longer text than the field is refused, not cut.
    QVERIFY(!Ejecuta(kum, "INSERT INTO " + kum.tabla("Concpto") + " (CdFin, CdCo) VALUES ('002', '123456')"));

    // Asked again while open: nothing is registered or checked.
    const qsizetype pares = Estado().ArrAplicaVersiones.size();
    QVERIFY(AbreBaseKum(false, AnchosDePrueba()));
    QCOMPARE(Estado().ArrAplicaVersiones.size(), pares);

    // A new start on the same bases runs no definition statement and asks nothing,
    // whatever the widths are now.
    const QString huellaKum = HuellaEsquema(kum);
    const QString huellaLiq = HuellaEsquema(liq);
    ReiniciaPuesto(e, s);
    e.cajas().limpia();
    QVERIFY(AbreBaseKum(false));
    QVERIFY(e.cajas().cajas().isEmpty());
    // Read through Estado() again, because kum and liq were taken before the restart.
    QCOMPARE(HuellaEsquema(Estado().DaoBaseKum), huellaKum);
    QCOMPARE(HuellaEsquema(Estado().DaoBaseLiqDeFin), huellaLiq);
    QCOMPARE(TamanoCampo(Estado().DaoBaseKum, "Concpto", "CdCo"), 5);
}

// Takes Finca from 200203 to 200204, a step that drops the old numbered columns. OpFinca is called
// directly, since AbreBaseKum on an open base returns before it looks at any table.
void TstBaseKum::fincaColumnas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base kum = Estado().DaoBaseKum;
    anadeColumnasViejas(kum, "Finca", {"TxCol"}, "text");
    anadeColumnasViejas(kum, "Finca", {"ToCol"}, "currency");
    // Fills the first column of one root and the last of the other, so the drop runs on a table
    // with data. The row itself must survive, which is checked by its CdFin below.
    QVERIFY(Ejecuta(kum, "INSERT INTO " + kum.tabla("Finca") + " (CdFin, TxCol01, ToCol08) VALUES ('001', 'A', 3)"));
    PonVersionKum("Finca", "200203");

    // One answer for the backup question and one for the notice. pendientes() at 0 then shows that
    // both were used.
    e.cajas().si().ok();
    QVERIFY(OpFinca());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 2); // no done notice for Finca
    const Caja pregunta = e.cajas().cajas().at(0);
    QCOMPARE(pregunta.titulo, QString("CAMBIO VERSION FINCA: desde 200203"));
    QCOMPARE(pregunta.texto, preguntaCopia("FINCA", "200203"));
    QCOMPARE(pregunta.estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    const Caja aviso = e.cajas().cajas().at(1);
    QCOMPARE(aviso.titulo, QString("Tabla 'Finca' de Versión 200203 a 200204"));
    QCOMPARE(aviso.texto, breaks(6) + "Tabla 'Finca' con Versión 200203, con el Programa que se" + breaks(1)
                              + "utilizó antes de instalar la versión '0049', ya memorizó los" + breaks(1)
                              + "datos que ahora se van a borrar de este fichero de Fincas." + breaks(10));
    QCOMPARE(aviso.estilo, vbInformation);
    QCOMPARE(VersionKum("Finca"), QString("200204"));
    // The expected lists hold the widths of AnchosDePrueba(). This base was opened without them,
    // so SECONFIN is 3 wide instead of 4. The list is copied first because replaceInStrings
    // changes it in place.
    QCOMPARE(CamposDe(kum, "Finca"), QStringList(TablasKumEsperadas().at(0).campos).replaceInStrings("SECONFIN:t4", "SECONFIN:t3"));
    QCOMPARE(ValorUnico(kum, "SELECT CdFin FROM " + kum.tabla("Finca")).toString(), QString("001"));

    // Columns already gone: the step only records the version.
    PonVersionKum("Finca", "200203");
    // Clears the boxes recorded by the first run; otherwise the size checked below would count
    // them too.
    e.cajas().limpia();
    e.cajas().si().ok();
    QVERIFY(OpFinca());
    // The question and the notice depend on the recorded version and not on the columns, so both
    // appear even with nothing left to drop.
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(VersionKum("Finca"), QString("200204"));
}

// Finca at 200101 gets one step, up to 200202, and is refused there. The version left behind is
// therefore not the one it started with, and a second try takes a shorter path.
void TstBaseKum::fincaRechazada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    PonVersionKum("Finca", "200101");
    // The base must be closed, or the next AbreBaseKum would answer true at once and never look at
    // the old version.
    CierraBaseKum();
    QVERIFY(!Estado().DaoBaseKum.valida());

    // In order: yes to the backup question, then OK to the A4 notice and to the refusal.
    e.cajas().si().ok().ok();
    QVERIFY(!AbreBaseKum(false));
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION FINCA: desde 200101"));
    const Caja a4 = e.cajas().cajas().at(1);
    QCOMPARE(a4.titulo, QString("Entrar a configurar Recibos en Papel A4"));
    QCOMPARE(a4.texto, breaks(6) + "Recordar entrar a defininir el listado" + breaks(1)
                           + "de los 'Documentos' Recibos, si estan" + breaks(1)
                           + "configurados en papel A4 con 3 Doctos." + breaks(10));
    // The title names 200202 and not 200101, because the step with the A4 notice has already been
    // recorded when the refusal comes.
    const QString titulo = "Tabla 'Finca': Versión 200202 no puede ser cambiada por 'KUM'";
    const Caja rechazo = e.cajas().cajas().at(2);
    QCOMPARE(rechazo.titulo, titulo);
    QCOMPARE(rechazo.texto, textoRechazo(titulo));
    QCOMPARE(rechazo.estilo, vbInformation);
    QCOMPARE(VersionKum("Finca"), QString("200202"));
    // What was opened before the refusal stays open; the settlement base is not reached.
    QVERIFY(Estado().DaoBaseKum.valida());
    QVERIFY(!Estado().DaoBaseLiqDeFin.valida());
    // Asked again while it is open: true at once, nothing asked.
    e.cajas().limpia();
    QVERIFY(AbreBaseKum(false));
    QVERIFY(e.cajas().cajas().isEmpty());

    // The next opening, once the session has closed it, goes from the question
    // straight to the refusal.
    CierraBaseKum();
    e.cajas().limpia();
    // One OK fewer than before: the version now starts at 200202, so the A4 notice is not
    // repeated.
    e.cajas().si().ok();
    QVERIFY(!AbreBaseKum(false));
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION FINCA: desde 200202"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, titulo);

    // Propi of the first layout is refused in the same way.
    PonVersionKum("Finca", "200204");
    PonVersionKum("Propi", "200101");
    CierraBaseKum();
    e.cajas().limpia();
    e.cajas().si().ok();
    QVERIFY(!AbreBaseKum(false));
    const QString tituloPropi = "Tabla 'Propi': Versión 200101 no puede ser cambiada por 'KUM'";
    QCOMPARE(e.cajas().cajas().at(1).titulo, tituloPropi);
    QCOMPARE(e.cajas().cajas().at(1).texto, textoRechazo(tituloPropi));
    // Propi keeps its version, as no step comes before its refusal, unlike Finca above.
    QCOMPARE(VersionKum("Propi"), QString("200101"));
}

// Propi goes from 200202 through 200203 to 200204 in one call of OpPropi, with one backup question
// for both steps.
void TstBaseKum::propiColumnas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base kum = Estado().DaoBaseKum;
    anadeColumnasViejas(kum, "Propi", {"PaCol"}, "currency");
    PonVersionKum("Propi", "200202");

    // No to the backup question ends the program before any change.
    e.cajas().no();
    // The end of the program arrives as a FinDelPrograma exception, which lets the test go on and
    // see that neither the version nor the columns were touched.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, OpPropi());
    QCOMPARE(VersionKum("Propi"), QString("200202"));
    QVERIFY(ExisteCampo(kum, "Propi", "PaCol01"));

    e.cajas().limpia();
    // Three answers: the question, the notice that data will be deleted, and the done notice,
    // which Finca does not have.
    e.cajas().si().ok().ok();
    QVERIFY(OpPropi());
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Tabla 'Propi' de Versión 200202 a 200203"));
    QCOMPARE(e.cajas().cajas().at(1).texto,
             breaks(6) + "Tabla 'Propi' con Versión 200202, con el Programa que se" + breaks(1)
                 + "utilizó antes de instalar la versión '0049', ya memorizó los" + breaks(1)
                 + "datos que ahora se van a borrar de este fichero de Propietarios." + breaks(10));
    const Caja hecho = e.cajas().cajas().at(2);
    QCOMPARE(hecho.titulo, QString("CAMBIADA VERSION PROPI a la 200204"));
    QCOMPARE(hecho.texto, breaks(5) + "Actulizada la tabla PROPI a la version 200204" + breaks(4));
    QCOMPARE(hecho.estilo, vbInformation);
    // The notice in the middle speaks of 200203 only. The last step adds no box of its own, and
    // the done notice gives the final version.
    QCOMPARE(VersionKum("Propi"), QString("200204"));
    QCOMPARE(CamposDe(kum, "Propi"), TablasKumEsperadas().at(6).campos);

    // An older registry row for a missing table: the upgrade first, then the table.
    QVERIFY(BorraTabla(kum, "Propi"));
    PonVersionKum("Propi", "200202");
    e.cajas().limpia();
    e.cajas().si().ok().ok();
    QVERIFY(OpPropi());
    // A missing table does not shorten the dialogue: the same three boxes appear as when the
    // columns were there to drop.
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(VersionKum("Propi"), QString("200204"));
    QCOMPARE(CamposDe(kum, "Propi"), TablasKumEsperadas().at(6).campos);
}

// A view on one of the old columns makes its drop fail: the other drops run, the new
// version is recorded all the same, and the opener goes on with the rest of its work
// before it answers false. The next opening asks nothing.
void TstBaseKum::pasoFallido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base kum = Estado().DaoBaseKum;
    // The view is named after its table, such as VFINCA. SQLite looks up a bare table name inside
    // a view in the view's own database, so the prefix can be left out there; otherwise the full
    // name from tabla() is used.
    const auto vista = [&](const QString& tabla, const QString& campo) {
        QVERIFY(Ejecuta(kum, "CREATE VIEW " + kum.tabla("V" + tabla) + " AS SELECT " + campo + " FROM "
                                 + (motor == Motor::SQLite ? tabla : kum.tabla(tabla))));
    };
    // Lists the old columns still present, by root and then by number. Comparing the whole list
    // shows both that the blocked column stayed and that the other drops ran: of 16 columns in
    // Finca only TxCol05 is left.
    const auto quedan = [&](const QString& tabla, const QStringList& raices) {
        QStringList r;
        for (const QString& raiz : raices)
            for (int i = 1; i <= 8; ++i)
                if (ExisteCampo(kum, tabla, raiz + "0" + QString::number(i)))
                    r << raiz + "0" + QString::number(i);
        return r;
    };
    anadeColumnasViejas(kum, "Finca", {"TxCol", "ToCol"}, "text");
    vista("FINCA", "TxCol05");
    // Added again by the opener after the failed step.
    QVERIFY(BorraCampo(kum, "Finca", "RevLiq"));
    PonVersionKum("Finca", "200203");
    e.cajas().si().ok();
    QVERIFY(!OpFinca());
    QCOMPARE(e.cajas().pendientes(), 0);
    // The failed drop brings no box of its own. The count is the same as in a good run, and only
    // the false result tells them apart.
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Tabla 'Finca' de Versión 200203 a 200204"));
    QCOMPARE(VersionKum("Finca"), QString("200204"));
    QCOMPARE(quedan("Finca", {"TxCol", "ToCol"}), QStringList{"TxCol05"});
    QVERIFY(ExisteCampo(kum, "Finca", "RevLiq"));
    e.cajas().limpia();
    // TxCol05 is still in the table, but the version already reads 200204, so the drop is not
    // tried again and the answer is true.
    QVERIFY(OpFinca());
    QVERIFY(e.cajas().cajas().isEmpty());

    anadeColumnasViejas(kum, "Propi", {"PaCol"}, "currency");
    vista("PROPI", "PaCol03");
    PonVersionKum("Propi", "200202");
    e.cajas().limpia();
    e.cajas().si().ok().ok();
    QVERIFY(!OpPropi());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Tabla 'Propi' de Versión 200202 a 200203"));
    // The step to 200203 failed in part, yet the one to 200204 follows and the done notice still
    // appears.
    QCOMPARE(e.cajas().cajas().last().titulo, QString("CAMBIADA VERSION PROPI a la 200204"));
    QCOMPARE(VersionKum("Propi"), QString("200204"));
    QCOMPARE(quedan("Propi", {"PaCol"}), QStringList{"PaCol03"});
    // Each field is named in the failure message, as the loop would otherwise not tell which one
    // is absent.
    for (const char* c : {"DirMailPropi", "DirMailCorre", "DirMailOtraD"})
        QVERIFY2(ExisteCampo(kum, "Propi", c), c);
    e.cajas().limpia();
    QVERIFY(OpPropi());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Here the upgrade shows just the question and the done notice, with no notice about deleted data
// between them. Each table thus takes two boxes.
void TstBaseKum::sinCambioDeDiseno()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    PonVersionKum("Concpto", "200101");
    PonVersionKum("TxDeCol", "200112");
    // Answers for both calls are queued together; OpConcpto uses the first two and OpTxDeCol the
    // rest.
    e.cajas().si().ok().si().ok();
    QVERIFY(OpConcpto());
    QVERIFY(OpTxDeCol());
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION CONCPTO: desde 200101"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("CAMBIADA VERSION CONCPTO a la 200202"));
    // Boxes 0 and 1 belong to Concpto and box 2 is the question for TxDeCol, so its done notice is
    // box 3.
    QCOMPARE(e.cajas().cajas().at(3).titulo, QString("CAMBIADA VERSION TXDECOL a la 200201"));
    QCOMPARE(VersionKum("Concpto"), QString("200202"));
    QCOMPARE(VersionKum("TxDeCol"), QString("200201"));
    // A newer registry row is refused by the version check.
    PonVersionKum("ParteProp", "209912");
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!OpParteProp());
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("PENDIENTE ACTUALIZAR KUM"));
}

// An owner table older than the owners' mail addresses gets them in one more
// version step, its rows kept.
void TstBaseKum::propiSinCorreo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    const Base kum = Estado().DaoBaseKum;
    QVERIFY(BorraTabla(kum, "Propi"));
    DefTabla vieja = DefineTablaPropi();
    // The cut goes by position: it removes the mail fields only as long as they are the last three
    // of DefineTablaPropi().
    vieja.campos.resize(vieja.campos.size() - 3);
    QVERIFY(CreaTablaDefinida(kum, vieja));
    QVERIFY(Ejecuta(kum, "INSERT INTO " + kum.tabla("Propi") + " (CdFin, CdPro) VALUES ('001', '001')"));
    // 200203 is the version just before the mail fields, so a single step is left and no notice
    // about deleted data comes up.
    PonVersionKum("Propi", "200203");
    CierraBaseKum();

    e.cajas().si().ok();
    QVERIFY(AbreBaseKum(false));
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION PROPI: desde 200203"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("CAMBIADA VERSION PROPI a la 200204"));
    QCOMPARE(VersionKum("Propi"), QString("200204"));
    // Compares names, types and order, so the added fields must end up where a new table has them.
    QCOMPARE(CamposDe(kum, "Propi"), TablasKumEsperadas().at(6).campos);
    QCOMPARE(ValorUnico(kum, "SELECT COUNT(*) FROM " + kum.tabla("Propi")).toInt(), 1);
}

// A property table made before the settlement revision: opening adds it, 0 on every
// row, without a question; the next opening leaves it as it is.
void TstBaseKum::fincaSinRevision()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    // A function and not a stored copy, because the base is closed and opened several times below
    // and each use must take the one now in Estado().
    const auto kum = [] { return Estado().DaoBaseKum; };
    QVERIFY(BorraTabla(kum(), "Finca"));
    DefTabla vieja = DefineTablaFinca();
    // Taken out by name, so its position among the fields does not matter.
    vieja.campos.removeIf([](const CampoDef& c) { return c.nombre == "RevLiq"; });
    QVERIFY(CreaTablaDefinida(kum(), vieja));
    QVERIFY(Ejecuta(kum(), "INSERT INTO " + kum().tabla("Finca") + " (CdFin, FaseLiq) VALUES ('001', 'CONTALIQ'), ('002', 'PRELIQ')"));
    // Makes sure the field is really missing; without this the check after the opening would prove
    // nothing.
    QVERIFY(!CamposDe(kum(), "Finca").contains("REVLIQ:l"));
    CierraBaseKum();

    QVERIFY(AbreBaseKum(false));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QVERIFY(CamposDe(kum(), "Finca").contains("REVLIQ:l"));
    QCOMPARE(ValorUnico(kum(), "SELECT COUNT(*) FROM " + kum().tabla("Finca") + " WHERE RevLiq = 0").toInt(), 2);
    // From here a value other than 0 is present, so an opening that set the field again would be
    // noticed.
    QVERIFY(Ejecuta(kum(), "UPDATE " + kum().tabla("Finca") + " SET RevLiq = 3 WHERE CdFin = '001'"));
    QVERIFY(Ejecuta(kum(), "INSERT INTO " + kum().tabla("Finca") + " (CdFin) VALUES ('003')"));
    CierraBaseKum();

    QVERIFY(AbreBaseKum(false));
    QCOMPARE(e.cajas().cajas().size(), 0);
    // 3 for '001' plus 0 for each of the other two rows. A reset during the opening would give 0.
    QCOMPARE(ValorUnico(kum(), "SELECT SUM(RevLiq) FROM " + kum().tabla("Finca")).toInt(), 3);
    QCOMPARE(ValorUnico(kum(), "SELECT RevLiq FROM " + kum().tabla("Finca") + " WHERE CdFin = '003'").toInt(), 0);

    // A base made before the revision counter: it starts at the highest revision, once.
    const auto contador = [&] {
        return ValorUnico(kum(), "SELECT COUNT(*) FROM " + kum().tabla("ContaRevLiq")).toString() + "|"
               + ValorUnico(kum(), "SELECT UltRevLiq FROM " + kum().tabla("ContaRevLiq") + " WHERE Codigo = 'R'")
                     .toString();
    };
    // Still 0 although Finca already holds a 3: an existing counter is not worked out again from
    // the table.
    QCOMPARE(contador(), QString("1|0"));
    QVERIFY(BorraTabla(kum(), "ContaRevLiq"));
    CierraBaseKum();
    QVERIFY(AbreBaseKum(false));
    // The table was missing, so it is made again and starts at the highest of 3, 0 and 0.
    QCOMPARE(contador(), QString("1|3"));
    // 9 is more than any revision in Finca, so a counter recalculated on opening would fall back
    // to 3.
    QVERIFY(Ejecuta(kum(), "UPDATE " + kum().tabla("ContaRevLiq") + " SET UltRevLiq = 9"));
    CierraBaseKum();
    QVERIFY(AbreBaseKum(false));
    QCOMPARE(contador(), QString("1|9"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// Puts a file that is no SQLite database where the base should be. The opening must report it and
// leave every byte as it was.
void TstBaseKum::aperturaFallida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    // QFile creates the file but not its folder, so the folder has to be there first.
    QVERIFY(CREADIR("D:\\Velmor.Win\\Kum\\"));
    const QString fichero = RutaLocal("D:\\Velmor.Win\\Kum\\PRUEBA.db");
    const QByteArray basura(4096, 'x');
    {
        // The inner block ends the life of f, which closes the file and writes out its content
        // before the opening reads it.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(basura);
    }
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBaseKum(false));
    // Only the last box is compared, and the test does not fix how many came before it.
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("Error Apertura Base D:\\Velmor.Win\\Kum\\PRUEBA.db"));
    QCOMPARE(c.texto, breaks(4) + "Error en Apertura de Base: D:\\Velmor.Win\\Kum\\PRUEBA.db" + breaks(2)
                          + "Proceda a su Reparación y/o Compactación" + breaks(4));
    QCOMPARE(c.estilo, vbCritical);
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), basura);
    // The five expected versions stay registered in the program's list.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), 2 + 2 * 1 + 2 * 5);
}

// Needs no session, because only the question for the drive and its stored answer are tested and
// no base is opened.
void TstBaseKum::discoKum()
{
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    Estado().DiscoVelmor = "F";
    // Asked once per workstation, proposing the shared base's drive, on a network disk.
    e.cajas().teclea("g");
    // The letter is typed in lower case and comes back as a capital, both here and in the stored
    // setting.
    QCOMPARE(DimeDiscoKum(), QString("G"));
    QCOMPARE(e.cajas().entradas().size(), 1);
    const Entrada pide = e.cajas().entradas().at(0);
    QCOMPARE(pide.titulo, QString("1ª Utilización de la Base << Kum >>"));
    QCOMPARE(pide.propuesta, QString("F"));
    QVERIFY(pide.texto.contains("NOTA: DEBE SER un Disco de Red"));
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "Kum"), QString("G"));
    // The stored setting answers this time, so the number of questions stays at 1.
    QCOMPARE(DimeDiscoKum(), QString("G"));
    QCOMPARE(e.cajas().entradas().size(), 1);
}

QTEST_GUILESS_MAIN(TstBaseKum)
#include "tst_basekum.moc"
