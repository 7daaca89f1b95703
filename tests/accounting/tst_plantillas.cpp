/*
 * Tests how entry templates are loaded, saved, deleted and checked, mostly against a real database
 * on the engine each data row names. The database tests build an environment and a session, create
 * tables and masters through prepara, and compare what the program loads (lee) with what the table
 * holds (filas). A load returns a huella that goes back with the save, which is how a save finds
 * that rows have changed since. Message boxes get their answers through e.cajas() before the call
 * that shows them, and their titles are checked afterwards. teclas works on constants alone,
 * without a session.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunPlantillas.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Masters and templates of a company with two-letter templates and counters.
bool prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2025);
    // The constants have to be in place before MedidasDeConstantes() is called, as its result goes
    // into creating the tables.
    ConstantesDalVex& k = Constantes();
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = MascaraDeImporte(2);
    // campos relies on this list: "IVASOP" passes and "ivasop" is refused.
    k.TiposImpuesto = { "IVASOP", "IVAREP", "IRPFDEU" };
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    // The chain stops at the first step that fails, so tables come before the rows that go into
    // them. Later tests lean on these rows: "43" and "4300" pass as leading parts of the only
    // account added here, "F" as a leading part of "FV", and the AMORTIZA rules need AM with
    // CntAuto "N".
    return CreaCuenta(b) && CreaTablaSecion(b, m) && CreaTablaConcep(b, m) && CreaTablaTipVto(b)
        && CreaTablaContarDalVex(b, m) && CreaTablaAsien(b, m) && AltaCuenta(b, "430000000001", "CLIENTE")
        && Ejecuta(b, "INSERT INTO " + b.tabla("Concep") + " (CdCo, TxCo) VALUES (?, ?)", { "FV", "FACTURA VENTA" })
        && Ejecuta(b, "INSERT INTO " + b.tabla("ContarDalVex") + " (CdCnt, TxCnt, CntAuto, CtrlDia) VALUES (?, ?, ?, ?)",
            { "AM", "AMORTIZACIONES", "N", "N" });
}

// Builds a line as the grid holds a new one: Recno "0" stands for no row yet, and "MOD" asks for
// it to be written. Amounts and percentages are text with a decimal comma.
LineaPlantilla linea(const QString& tipo, const QString& cdct, const QString& pts = "0,00",
    const QString& nd = "0")
{
    LineaPlantilla l;
    l.Recno = "0";
    l.Marca = "MOD";
    l.TipoMvto = tipo;
    l.CdCt = cdct;
    l.Pts = pts;
    l.NdLinIgu = nd;
    l.Tpc1 = l.Tpc2 = "0,00";
    return l;
}

// The description follows from the code, so "ZZ" gives "PLANTILLA ZZ"; perdidoRecno looks for that
// text to prove that a header change was undone.
CabeceraPlantilla cabeza(const QString& cdAs, const QString& formu = "NORMAL")
{
    return { cdAs, "PLANTILLA " + cdAs, "GR", formu };
}

// Cola and CdCt of each row of the template, header first.
QStringList filas(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    // The header has Cola 0 and so sorts first, as "0::GR:NORMAL", while a line reads "1:4300::"
    // because its counter and form are empty. SQLite and PostgreSQL sort a NULL Cola at opposite
    // ends, so a template holding such a row is better checked with separate queries, as borra
    // does.
    auto q = Consulta(b, "SELECT Cola, CdCt, CdCnt, QueImpto FROM " + b.tabla("Asien") + " WHERE CdAs = ? ORDER BY Cola",
        { cdAs });
    QStringList r;
    // Without a usable query the list stays empty, which makes the comparison in the calling test
    // fail.
    while (q && q->next())
        r << q->value(0).toString() + ":" + q->value(1).toString() + ":" + q->value(2).toString() + ":"
                + q->value(3).toString();
    return r;
}

PlantillaLeida lee(const QString& cdAs)
{
    const std::optional<PlantillaLeida> p = LeePlantilla(cdAs);
    // A load that fails comes back as an empty value without a header, so check cabecera before
    // dereferencing it where the template may not exist.
    return p.value_or(PlantillaLeida {});
}

// Joins position and mark, such as "2MOD", so one comparison covers both the numbering and the
// lines considered changed.
QStringList marcas(const PlantillaLeida& p)
{
    QStringList r;
    for (const LineaPlantilla& l : p.lineas)
        r << l.Orden + l.Marca;
    return r;
}

// Gives an empty text when no box was shown; reglas uses this to expect silence from the rows that
// pass.
QString ultimoTitulo(EntornoPrueba& e)
{
    return e.cajas().cajas().isEmpty() ? QString() : e.cajas().cajas().last().titulo;
}

} // namespace

// Each _data slot supplies the rows for the test of the same name. Tests on a database take their
// engine from VELMOR_MOTOR(), which brings motor into scope, and build their own EntornoPrueba and
// SesionPrueba, so none needs templates saved by another.
class TstPlantillas : public QObject
{
    Q_OBJECT
private slots:
    void numeracion_data() { FilasMotor(); }
    void numeracion();
    void perdidoRecno_data() { FilasMotor(); }
    void perdidoRecno();
    void dosPuestos_data() { FilasMotor(); }
    void dosPuestos();
    void carga_data() { FilasMotor(); }
    void carga();
    void borra_data() { FilasMotor(); }
    void borra();
    void reglas_data();
    void reglas();
    void campos_data() { FilasMotor(); }
    void campos();
    void cabecera_data() { FilasMotor(); }
    void cabecera();
    void teclas_data();
    void teclas();
};

// Deleting, reopening and inserting: the lines always end numbered by position; the
// header row alone holds the counter.
void TstPlantillas::numeracion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QList<LineaPlantilla> l { linea("M", "4300"), linea("M", "5700"), linea("M", "6000") };
    // Loading a code with no rows gives no header, but its huella is still needed for the first
    // save.
    PlantillaLeida p = lee("ZZ");
    QVERIFY(!p.cabecera);
    QCOMPARE(GrabaPlantilla(cabeza("ZZ"), l, p.huella), ResultadoGrabaPlantilla::Grabada);
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::", "2:5700::", "3:6000::" }));

    p = lee("ZZ");
    QCOMPARE(marcas(p), QStringList({ "1OLD", "2OLD", "3OLD" }));
    p.lineas[1].Marca = "DEL";
    QCOMPARE(GrabaPlantilla(*p.cabecera, p.lineas, p.huella), ResultadoGrabaPlantilla::Grabada);
    // Deleting the middle line leaves a gap at first: 6000 keeps Cola 3, since this save does not
    // renumber the lines after the deleted one.
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::", "3:6000::" }));

    p = lee("ZZ");
    // Loading numbers the lines by position, so the row stored with Cola 3 shows as 2 and is
    // marked "MOD" because the two differ. Saving again without any edit then closes the gap.
    QCOMPARE(marcas(p), QStringList({ "1OLD", "2MOD" }));
    QCOMPARE(GrabaPlantilla(*p.cabecera, p.lineas, p.huella), ResultadoGrabaPlantilla::Grabada);
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::", "2:6000::" }));

    // A copy of line 1 inserted below it, as the grid does: the former line 2 keeps "OLD".
    p = lee("ZZ");
    LineaPlantilla nueva = p.lineas[0];
    nueva.Recno = "0";
    nueva.Marca = "MOD";
    nueva.CdCt = "4310";
    p.lineas.insert(1, nueva);
    QCOMPARE(GrabaPlantilla(*p.cabecera, p.lineas, p.huella), ResultadoGrabaPlantilla::Grabada);
    // 6000 moved from second to third place with its mark still "OLD", yet it is stored as 3. A
    // save therefore cannot skip a line on its mark alone; its position counts too.
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::", "2:4310::", "3:6000::" }));
    QCOMPARE(marcas(lee("ZZ")), QStringList({ "1OLD", "2OLD", "3OLD" }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A line marked for deletion whose row has gone: the whole save is undone and the
// lines keep what the user had.
void TstPlantillas::perdidoRecno()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QList<LineaPlantilla> l { linea("M", "4300"), linea("M", "5700") };
    QCOMPARE(GrabaPlantilla(cabeza("ZZ"), l, lee("ZZ").huella), ResultadoGrabaPlantilla::Grabada);
    PlantillaLeida p = lee("ZZ");
    // The first line and the header are changed as well, so that there are good changes to undo
    // when the second line fails.
    p.lineas[0].CdCt = "4399";
    p.lineas[0].Marca = "MOD";
    p.lineas[1].Marca = "DEL";
    // Taken before the save to prove that a failed one leaves marks, texts and Recno values as
    // they were.
    const QList<LineaPlantilla> antes = p.lineas;
    const Base& b = Estado().ConexionDalVex;
    // The row is removed behind the loaded copy's back. The result expected is PerdidoRecno, not
    // the Cambiada that dosPuestos gets.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Asien") + " WHERE Recno = ?", { p.lineas[1].Recno.toLongLong() }));
    e.cajas().ok();
    CabeceraPlantilla c = *p.cabecera;
    c.TxAs = "OTRA";
    QCOMPARE(GrabaPlantilla(c, p.lineas, p.huella), ResultadoGrabaPlantilla::PerdidoRecno);
    QCOMPARE(ultimoTitulo(e), QString("ERROR GRAVE: Se ha Perdido un Recno"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(4) + "ERROR GRAVE EN LA APLICACION:" + SaltosDeLinea(1)
            + " SE HA PERDIDO EL RECNO <" + antes[1].Recno + ">" + SaltosDeLinea(3));
    QCOMPARE(p.lineas, antes);
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::" }));
    // The header still has its first description and not "OTRA", so the undo covers the header
    // too.
    QCOMPARE(ValorUnico(b, "SELECT TxAs FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola = 0", { "ZZ" }).toString(),
        QString("PLANTILLA ZZ"));

    // A value the table refuses undoes the save as well, after its error box.
    p = lee("ZZ");
    p.lineas[0].Marca = "MOD";
    // Two letters in a field that holds a single "D" or "H" in the other tests.
    p.lineas[0].DoH = "DH";
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPlantilla(*p.cabecera, p.lineas, p.huella), ResultadoGrabaPlantilla::Fallo);
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::" }));
}

// Two workstations open one template: the second save finds the rows changed and
// writes nothing.
void TstPlantillas::dosPuestos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QList<LineaPlantilla> l { linea("M", "4300"), linea("M", "5700") };
    QCOMPARE(GrabaPlantilla(cabeza("ZZ"), l, lee("ZZ").huella), ResultadoGrabaPlantilla::Grabada);

    Sesion otra;
    // Opens a second connection to the same data: the same files on SQLite, the same connection
    // parameters on PostgreSQL.
    QVERIFY(motor == Motor::SQLite ? otra.abreSqlite(e.ruta("principal.db")) : otra.abrePostgres(s.parametros()));
    QVERIFY(otra.adjunta(kEsquemaDalVex, motor == Motor::SQLite ? s.sesion().ficheroDe(kEsquemaDalVex) : QString()));
    const EstadoSesion mio = Estado();
    // The template functions take no connection argument, so the other workstation is played by
    // swapping the session and connection in the global state, running f and putting the saved
    // state back. A comparison that fails inside f returns from f alone, so the state is still
    // restored.
    auto enOtro = [&](auto f) {
        Estado().sesion = &otra;
        Estado().ConexionDalVex = Base(&otra, kEsquemaDalVex);
        f();
        Estado() = mio;
    };
    PlantillaLeida suya;
    enOtro([&] { suya = lee("ZZ"); });
    // Both copies are loaded before either is saved, so both huellas describe the same rows.
    // Moving this load after a save would remove the conflict.
    PlantillaLeida mia = lee("ZZ");
    mia.lineas[1].Marca = "DEL";
    mia.lineas << linea("M", "6000");
    QCOMPARE(GrabaPlantilla(*mia.cabecera, mia.lineas, mia.huella), ResultadoGrabaPlantilla::Grabada);

    suya.lineas[0].CdCt = "4777";
    suya.lineas[0].Marca = "MOD";
    suya.lineas << linea("M", "7000");
    e.cajas().ok();
    ResultadoGrabaPlantilla r {};
    enOtro([&] { r = GrabaPlantilla(*suya.cabecera, suya.lineas, suya.huella); });
    QCOMPARE(r, ResultadoGrabaPlantilla::Cambiada);
    QCOMPARE(ultimoTitulo(e), QString("Asiento modificado por otro puesto"));
    // 6000 was third in a list whose second line was marked "DEL", so it has Cola 3: deleted lines
    // still count towards the position. Neither 4777 nor 7000 was written.
    QCOMPARE(filas("ZZ"), QStringList({ "0::GR:NORMAL", "1:4300::", "3:6000::" }));

    // A new template made meanwhile by the other is not mixed either.
    PlantillaLeida vacia = lee("YY");
    QList<LineaPlantilla> otras { linea("M", "5700") };
    enOtro([&] { QCOMPARE(GrabaPlantilla(cabeza("YY"), otras, lee("YY").huella), ResultadoGrabaPlantilla::Grabada); });
    vacia.lineas = { linea("M", "4300") };
    e.cajas().ok();
    // vacia was loaded while YY had no rows, so its huella stands for an absent template and no
    // longer fits once the other workstation has created it.
    QCOMPARE(GrabaPlantilla(cabeza("YY"), vacia.lineas, vacia.huella), ResultadoGrabaPlantilla::Cambiada);
    QCOMPARE(filas("YY"), QStringList({ "0::GR:NORMAL", "1:5700::" }));
}

// Stored rows with Null fields: a Null Cola is reported and left out, other Nulls
// show their defaults with the line marked changed.
void TstPlantillas::carga()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    // Rows go in by direct SQL because the test needs NULL fields and a gap in Cola that a normal
    // save would not leave.
    const QString ins = "INSERT INTO " + b.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt, QueImpto, TipoMvto, CdCt, Pts, "
                                                            "NdLinIgu, Tpc1, Tpc2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // An invalid QVariant is bound as SQL NULL.
    const QVariant n;
    QVERIFY(Ejecuta(b, ins, { "ZZ", 0, "CABECERA", "GR", "IVA_IRPF", n, n, n, n, n, n }));
    // The missing TipoMvto is read as "M" and the line becomes "MOD". The amount 1234 shows as
    // "1.234,00 " with a trailing space, and 16.0 as "16,00".
    QVERIFY(Ejecuta(b, ins, { "ZZ", 1, "CABECERA", n, n, n, "4300", QVariant::fromValue(Importe::deEntero(1234)), 1, 16.0, 0.0 }));
    QVERIFY(Ejecuta(b, ins, { "ZZ", n, "CABECERA", n, n, "M", "5700", 0, 0, 0.0, 0.0 }));
    // Cola 5 loads as position 2, because the row with the NULL Cola is left out of the count; the
    // difference marks the line "MOD".
    QVERIFY(Ejecuta(b, ins, { "ZZ", 5, "CABECERA", n, n, "M", "6000", 0, 0, 0.0, 0.0 }));
    e.cajas().ok();
    const PlantillaLeida p = lee("ZZ");
    // One box for the whole load: the NULL Cola is reported, while the NULL TipoMvto is replaced
    // silently.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(ultimoTitulo(e), QString("Valor NULO inesperado en el Campo 'Cola'"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    QVERIFY(p.cabecera);
    QCOMPARE(p.cabecera->TxAs, QString("CABECERA"));
    QCOMPARE(p.cabecera->CdCnt, QString("GR"));
    QCOMPARE(p.cabecera->QueImpto, QString("IVA_IRPF"));
    QCOMPARE(p.lineas.size(), 2);
    QCOMPARE(p.lineas[0].TipoMvto, QString("M"));
    QCOMPARE(p.lineas[0].Marca, QString("MOD"));
    QCOMPARE(p.lineas[0].Pts, QString("1.234,00 "));
    QCOMPARE(p.lineas[0].Tpc1, QString("16,00"));
    QCOMPARE(p.lineas[0].Tpc2, QString("0,00"));
    QCOMPARE(p.lineas[1].Orden, QString("2"));
    QCOMPARE(p.lineas[1].Marca, QString("MOD"));

    // A template with its header row alone gets one empty line.
    QVERIFY(Ejecuta(b, ins, { "XX", 0, "SOLA", "GR", "NORMAL", n, n, n, n, n, n }));
    const PlantillaLeida sola = lee("XX");
    QVERIFY(sola.cabecera);
    QCOMPARE(sola.lineas, QList<LineaPlantilla> { LineaPlantilla {} });
}

// Deleting a template removes the lines it was given and its header row; a row left
// out at loading (NULL Cola) and a line another workstation added stay.
void TstPlantillas::borra()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QList<LineaPlantilla> l { linea("M", "4300") };
    QCOMPARE(GrabaPlantilla(cabeza("ZZ"), l, lee("ZZ").huella), ResultadoGrabaPlantilla::Grabada);
    QCOMPARE(GrabaPlantilla(cabeza("YY"), l, lee("YY").huella), ResultadoGrabaPlantilla::Grabada);
    const Base& b = Estado().ConexionDalVex;
    // Read before the two inserts below, so the deletion is given a list that knows nothing of
    // those rows.
    const QString recno = lee("ZZ").lineas.at(0).Recno;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Asien") + " (CdAs, Cola) VALUES (?, NULL)", { "ZZ" }));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Asien") + " (CdAs, Cola, CdCt) VALUES (?, 2, '5700')", { "ZZ" }));
    QVERIFY(BorraPlantilla("ZZ", { recno }));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola = 1", { "ZZ" })
                 .toInt(),
        0);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola IS NULL", { "ZZ" })
                 .toInt(),
        1);
    QCOMPARE(ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola = 2", { "ZZ" })
                 .toString(),
        QString("5700"));
    QCOMPARE(filas("YY").size(), 2);
    // Two rows with code ZZ are still stored, one with a NULL Cola and one with Cola 2, but
    // without the header row the template no longer counts as existing.
    QCOMPARE(ExistePlantilla("ZZ"), std::optional<bool>(false));
    QCOMPARE(ExistePlantilla("YY"), std::optional<bool>(true));
}

// Rows of rules per entry form. Indexes in extra start at 0 and count deleted lines too; an empty
// titulo means the lines must pass.
void TstPlantillas::reglas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("formu");
    QTest::addColumn<QString>("cdCnt");
    QTest::addColumn<QStringList>("tipos"); // kind, "*" for a deleted line
    QTest::addColumn<QStringList>("extra"); // line:field=value
    QTest::addColumn<QString>("titulo"); // empty: passes
    const QStringList iva { "T", "I", "M" };
    // What a T, I, M template needs to pass. Failing rows add to this list, so that the fault
    // under test is the one reported.
    const QStringList ivaBien { "0:NdLinIgu=3", "0:DoH=H", "1:NdLinIgu=1", "1:QueImpto=IVASOP", "1:DoH=D",
        "1:TipVto=TR" };
    // The values are streamed in the order of the columns above; a new column needs its place in
    // both.
    auto fila = [&](const char* nombre, int motor, const QString& formu, const QString& cnt, const QStringList& tipos,
                    const QStringList& extra, const QString& titulo) {
        QTest::newRow(nombre) << motor << formu << cnt << tipos << extra << titulo;
    };
    const int sq = int(Motor::SQLite);
    fila("iva correcta", sq, "IVA_IRPF", "GR", iva, ivaBien, "");
    // Together with the two rows below this fixes the limits on "I" lines: one and four pass, none
    // and five are refused.
    fila("iva cuatro I", sq, "IVA_IRPF", "GR", { "T", "I", "I", "I", "I", "M" },
        ivaBien + QStringList { "2:NdLinIgu=1", "2:QueImpto=IVASOP", "2:DoH=D", "2:TipVto=TR", "3:NdLinIgu=1",
            "3:QueImpto=IVASOP", "3:DoH=D", "3:TipVto=TR", "4:NdLinIgu=1", "4:QueImpto=IVASOP", "4:DoH=D",
            "4:TipVto=TR" },
        "");
    fila("iva sin I", sq, "IVA_IRPF", "GR", { "T", "M" }, {}, "Nº lineas Tipo Movimiento = 'I' Incorrecto");
    fila("iva cinco I", sq, "IVA_IRPF", "GR", { "T", "I", "I", "I", "I", "I", "M" }, {},
        "Nº lineas Tipo Movimiento = 'I' Incorrecto");
    // These lines have a second "T" and no "I" as well, so the row also fixes the order of the
    // checks: the unknown type is told first.
    fila("iva tipo raro antes que T", sq, "IVA_IRPF", "GR", { "T", "T", "X" }, {}, "Tipo movimiento no previsto");
    fila("iva I con importe", sq, "IVA_IRPF", "GR", iva, ivaBien + QStringList { "1:Pts=10,00 " },
        "Linea Tipo 'I' CON Importe Movimiento");
    fila("iva T segunda", sq, "IVA_IRPF", "GR", { "M", "T", "I" }, {}, "Lineas Tipo 'T', no es la 1ª");
    // The first grid row is read whatever its mark.
    const QStringList ivaTrasBorrada { "1:NdLinIgu=3", "1:DoH=H", "2:NdLinIgu=1", "2:QueImpto=IVASOP", "2:DoH=D",
        "2:TipVto=TR" };
    fila("iva T tras borrada", sq, "IVA_IRPF", "GR", { "*M", "T", "I", "M" }, ivaTrasBorrada,
        "Lineas Tipo 'T', no es la 1ª");
    fila("iva T tras T borrada", sq, "IVA_IRPF", "GR", { "*T", "T", "I", "M" }, ivaTrasBorrada, "");
    // The extras are applied in order, so the empty value at the end replaces the 3 set by
    // ivaBien.
    fila("iva T sin plazos", sq, "IVA_IRPF", "GR", iva, ivaBien + QStringList { "0:NdLinIgu=" },
        "Nº 'Lineas Iguales' en linea de Tipo 'T' Incorrecto");
    fila("iva M con concepto", sq, "IVA_IRPF", "GR", iva, ivaBien + QStringList { "2:TxCo=X" },
        "Linea Tipo 'M': Dejar en blanco en concepto");
    fila("normal", sq, "NORMAL", "GR", { "M", "M" }, { "1:Tpc1=0,00" }, "");
    fila("normal con T", sq, "NORMAL", "GR", { "M", "M", "T" }, {}, "Tipo movimiento no previsto en Formulario NORMAL");
    fila("normal M con %", sq, "NORMAL", "GR", { "M" }, { "0:Tpc1=16" }, "Linea Tipo 'M' CON % de Impuesto 1");
    // A line marked for deletion does not count, which leaves the template with no lines at all.
    fila("normal todo borrado", sq, "NORMAL", "GR", { "*M" }, {}, "Formulario NORMAL sin lineas en su de Plantilla");
    fila("pagares", sq, "PAGARES", "GR", { "M" }, {}, "");
    // The field is compared as text: "0", the default of linea, passes, but "00" is refused
    // although its number is the same.
    fila("pagares 00", sq, "PAGARES", "GR", { "M" }, { "0:NdLinIgu=00" }, "Formulario PAGARE con Nº Lineas <> 0");
    fila("pagares tras borrada", sq, "PAGARES", "GR", { "*M", "M" }, { "0:NdLinIgu=1" },
        "Formulario PAGARE con Nº Lineas <> 0");
    // The reverse of the row above: the first grid row decides even when deleted, so its 0 passes
    // and the 5 in the live line is not told.
    fila("pagares primera borrada con 0", sq, "PAGARES", "GR", { "*M", "M" }, { "1:NdLinIgu=5" }, "");
    fila("riesgo dos lineas", sq, "RIESGO", "GR", { "M", "M" }, {}, "Formulario Remesas con Nº Lineas <> 1");
    fila("amortiza manual", sq, "AMORTIZA", "AM", { "T" }, {}, "Error: Contador Amortizaciones NO AUTOMATICO");
    // prepara creates no counter QQ, so the lookup finds nothing.
    fila("amortiza sin contador", sq, "AMORTIZA", "QQ", { "M" }, {}, "No existe Contador <QQ>");
    fila("sin reglas", sq, "OTRO", "GR", { "M" }, {}, "Decidir si la lógica del formulario es correcta");
    const int pg = int(Motor::PostgreSQL);
    // Repeats on PostgreSQL the refusal of a counter that is not automatic; the other rows run on
    // SQLite.
    fila("postgres amortiza manual", pg, "AMORTIZA", "AM", { "M" }, {}, "Error: Contador Amortizaciones NO AUTOMATICO");
}

// The rules of each entry form on the lines; the first fault alone is told.
void TstPlantillas::reglas()
{
    VELMOR_MOTOR();
    QFETCH(QString, formu);
    QFETCH(QString, cdCnt);
    QFETCH(QStringList, tipos);
    QFETCH(QStringList, extra);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QList<LineaPlantilla> lineas;
    // t is a copy, so removing the star from it leaves tipos intact for the test on the mark
    // below.
    for (QString t : tipos) {
        LineaPlantilla l = linea(t.remove('*'), "4300");
        // The current line has not been added yet, so the size of lineas is its index in tipos.
        if (tipos[lineas.size()].startsWith('*'))
            l.Marca = "DEL";
        lineas << l;
    }
    for (const QString& x : extra) {
        const int i = x.section(':', 0, 0).toInt();
        const QString campo = x.section(':', 1).section('=', 0, 0);
        const QString valor = x.section('=', 1);
        // A field used in extra must be listed here: an unknown name gives id 0 instead of an
        // error.
        const QMap<QString, int> ids { { "NdLinIgu", kColNdLinIgu }, { "DoH", kColDoH }, { "QueImpto", kColQueImpto },
            { "TipVto", kColTipVto }, { "Pts", kColPts }, { "TxCo", kColTxCo }, { "Tpc1", kColTpc1 } };
        *CeldaPlantilla(lineas[i], ids.value(campo)) = valor;
    }
    // The form without rules asks a question instead of giving a notice; answering No makes the
    // check fail.
    if (titulo.startsWith("Decidir"))
        e.cajas().no();
    else
        e.cajas().aceptaAvisos();
    const bool ok = ControlaFormulario(formu, cdCnt, lineas);
    QCOMPARE(ok, titulo.isEmpty());
    QCOMPARE(ultimoTitulo(e), titulo);
    QVERIFY(e.cajas().cajas().size() <= 1);
}

// Field checks: a leading part of a code passes, the text is taken literally, and
// blanks alone are refused without question.
void TstPlantillas::campos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(ControlaCdCt("43", false));
    QVERIFY(ControlaCdCt("", false));
    QVERIFY(e.cajas().cajas().isEmpty());
    e.cajas().ok();
    // Used as a search pattern, "4%" would match the account added by prepara. The refusal shows
    // that the percent sign is taken as an ordinary character; "4_" below tests the other
    // wildcard.
    QVERIFY(!ControlaCdCt("4%", false));
    QCOMPARE(ultimoTitulo(e), QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(3) + "Cuenta 4% Inexistente" + SaltosDeLinea(6));
    // With the question, Yes lets the code stand.
    e.cajas().si();
    QVERIFY(ControlaDstn("4_", true));
    // The second button, No, is the default, so a code that does not exist needs a deliberate Yes.
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    e.cajas().ok();
    // Even with the question allowed, blanks get a plain notice and no chance to be accepted.
    QVERIFY(!ControlaCdCo("  ", true));
    QCOMPARE(ultimoTitulo(e), QString("Poner un Código de Concepto, o QUITAR espacios"));
    QVERIFY(ControlaCdCo("F", false));
    e.cajas().ok();
    QVERIFY(!ControlaTxCo(" "));
    QCOMPARE(ultimoTitulo(e), QString("Poner un Concepto, o QUITAR espacios"));
    QVERIFY(ControlaQueImpto("IVASOP", false));
    e.cajas().ok();
    QVERIFY(!ControlaQueImpto("ivasop", false));
    QCOMPARE(ultimoTitulo(e), QString("Tipo de Impuesto Desconocido por el Programa"));
    e.cajas().no();
    QVERIFY(!ControlaTipVto("ZZ", true));
    QCOMPARE(ultimoTitulo(e), QString("ERROR: Tipo de Vencimiento ZZInexistente"));

    // Before a save a deleted line is checked as any other; a line marked "ERR" stops it.
    QList<LineaPlantilla> l { linea("M", "4300"), linea("M", "9999"), linea("M", "4300") };
    const QList<int> cols { kColNdLinIgu, kColTipoMvto, kColCdCt, kColCdCo };
    l[1].Marca = "DEL";
    l[2].Marca = "ERR";
    // Boxes pile up over the whole test, so only the difference from this count shows that a call
    // raised exactly one.
    int antes = int(e.cajas().cajas().size());
    e.cajas().ok();
    auto f = ControlaLineasAntesDeGrabar(l, cols);
    QVERIFY(f);
    QCOMPARE(f->fila, 1);
    QCOMPARE(f->columna, int(kColCdCt));
    QCOMPARE(int(e.cajas().cajas().size()), antes + 1);
    QCOMPARE(ultimoTitulo(e), QString("ERROR: Código Cuenta Inexistente"));
    l[1].CdCt = "4300";
    antes = int(e.cajas().cajas().size());
    e.cajas().ok();
    f = ControlaLineasAntesDeGrabar(l, cols);
    QVERIFY(f);
    QCOMPARE(f->fila, 2);
    // The "ERR" mark belongs to the whole line; the column given back is the first of cols.
    QCOMPARE(f->columna, int(kColNdLinIgu));
    QCOMPARE(int(e.cajas().cajas().size()), antes + 1);
    QCOMPARE(ultimoTitulo(e), QString("Se detecto Error y se intenta Grabar Asiento"));
}

// Header checks in their order, each leaving the user on its field.
void TstPlantillas::cabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const QList<LineaPlantilla> l { linea("M", "4300") };
    const QList<int> cols { kColCdCt };
    struct Caso {
        QString txAs, cdCnt, formu, titulo;
        FalloPlantilla::Campo campo;
    };
    // Each case has a single fault, with the fields checked before it correct. The last one also
    // shows that " GR " passes as a counter despite its blanks, since the fault told is the empty
    // form.
    const QList<Caso> casos {
        { "", "GR", "NORMAL", "El Asiento debe tener una descripción", FalloPlantilla::TxAs },
        { "X", "GRA", "NORMAL", "La longitud del código de contador es de «2» posiciones", FalloPlantilla::CdCnt },
        { "X", "QQ", "NORMAL", "Contador Inexistente", FalloPlantilla::CdCnt },
        { "X", "AS", "NORMAL", "ATENCION: Contador de Asientos RESERVADO AL PROGRAMA", FalloPlantilla::CdCnt },
        { "X", "NC", "NORMAL", "ATENCION: Contador Nº Cancelación RESERVADO AL PROGRAMA", FalloPlantilla::CdCnt },
        { "X", " GR ", "", "ERROR: Indicar si existe formulario especial", FalloPlantilla::Formulario },
    };
    for (const Caso& k : casos) {
        CabeceraPlantilla c { "ZZ", k.txAs, k.cdCnt, k.formu };
        e.cajas().ok();
        const auto f = ControlaCabeceraPlantilla(c, l, cols);
        // f is tested before it is read: an empty result means that no fault was found.
        QVERIFY2(f && f->campo == k.campo, qPrintable(k.titulo));
        QCOMPARE(ultimoTitulo(e), k.titulo);
    }
    CabeceraPlantilla c { "ZZ", "X", " GR", "NORMAL" };
    QVERIFY(!ControlaCabeceraPlantilla(c, l, cols));
    // The check trims the code in the caller's header, which is also why the loop above builds a
    // new one for each case.
    QCOMPARE(c.CdCnt, QString("GR"));
}

void TstPlantillas::teclas_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("fresco");
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("formu");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("queda"); // "-" refused
    QTest::newRow("cuenta letra antes del mayor") << int(kColCdCt) << "430" << false << 1 << "" << "a" << "-";
    // With "430" a letter is refused, and from the fourth character on it is taken in capitals:
    // the first four places are for digits.
    QTest::newRow("cuenta letra tras el mayor") << int(kColCdCt) << "4300" << false << 1 << "" << "a" << "4300A";
    QTest::newRow("cuenta decimotercera") << int(kColCdCt) << "4300ABCDEFGH" << false << 1 << "" << "1" << "-";
    // In a fresh cell the key replaces the text instead of adding to it: "4300" and "5" give "5".
    // A letter in the row below would thus land in first place and is refused.
    QTest::newRow("cuenta fresca") << int(kColCdCt) << "4300" << true << 1 << "" << "5" << "5";
    QTest::newRow("cuenta fresca letra") << int(kColDstn) << "4300" << true << 1 << "" << "x" << "-";
    QTest::newRow("tim iva fila 1") << int(kColTipoMvto) << "" << true << 1 << "IVA_IRPF" << "t" << "T";
    QTest::newRow("tim iva fila 1 m") << int(kColTipoMvto) << "" << true << 1 << "IVA_IRPF" << "m" << "-";
    QTest::newRow("tim iva fila 2") << int(kColTipoMvto) << "M" << false << 2 << "IVA_IRPF" << "i" << "I";
    QTest::newRow("tim normal") << int(kColTipoMvto) << "" << true << 2 << "NORMAL" << "i" << "-";
    QTest::newRow("sentido") << int(kColDoH) << "H" << false << 1 << "" << "d" << "D";
    QTest::newRow("porcentaje sin coma") << int(kColTpc1) << "12" << false << 1 << "" << "3" << "-";
    // The point key is written as a comma. Two digits before it and two after are the limit: "12"
    // refuses "3", and "12,50" refuses "1".
    QTest::newRow("porcentaje coma") << int(kColTpc1) << "12" << false << 1 << "" << "." << "12,";
    QTest::newRow("porcentaje decimal") << int(kColTpc1) << "12,5" << false << 1 << "" << "0" << "12,50";
    QTest::newRow("porcentaje tercer decimal") << int(kColTpc2) << "12,50" << false << 1 << "" << "1" << "-";
    QTest::newRow("concepto lleno") << int(kColCdCo) << "FV" << false << 1 << "" << "x" << "-";
    QTest::newRow("concepto texto") << int(kColTxCo) << "" << true << 1 << "" << "f" << "F";
    QTest::newRow("apostrofo") << int(kColTxCo) << "A" << false << 1 << "" << "'" << "-";
    QTest::newRow("lineas iguales") << int(kColNdLinIgu) << "1" << false << 1 << "" << "x" << "-";
}

// Keys typed into the cells: what each column takes.
void TstPlantillas::teclas()
{
    QFETCH(int, id);
    QFETCH(QString, texto);
    QFETCH(bool, fresco);
    QFETCH(int, fila);
    QFETCH(QString, formu);
    QFETCH(QString, tecla);
    QFETCH(QString, queda);
    // There is no session here, so the constants are reset and set by hand; otherwise values from
    // earlier tests would remain.
    ReiniciaConstantes();
    PonEjercicios(1, 2025);
    Constantes().NdDeciMonedaBase = 2;
    const std::optional<QString> r = TeclaCeldaPlantilla(id, tecla.at(0), texto, fresco, fila, formu);
    // A refused key gives an empty result, shown as "-", which no accepted row uses as its text.
    QCOMPARE(r.value_or("-"), queda);
}

QTEST_MAIN(TstPlantillas)
#include "tst_plantillas.moc"
