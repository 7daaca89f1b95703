#include "OroModelosBase.h"
#include "PruebaListaTbq.h"
#include "PuestoPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/Mensajes.h"
#include "core/FunAbreBase.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "schema/FunDefTabla.h"
#include "layouts/FunConfigDoctos.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "platform/Impresora.h"

#include <QPageLayout>
#include <QPrinter>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

using namespace velmor;
using namespace velmor::prueba;

// The program's base layout models: every row of each one, the seeding of the ten
// listings with their default-model settings, the late receipt row, the base currency's
// decimals, and what a failure, a lost frontier or another workstation leave.
class TstModelosBase : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { PonSembradoresModelos({}); }
    void oro_data();
    void oro();
    void siembraCompleta_data() { FilasMotor(); }
    void siembraCompleta();
    void aplazadoSinDecimales_data() { FilasMotor(); }
    void aplazadoSinDecimales();
    void filaTardiaRecibo_data() { FilasMotor(); }
    void filaTardiaRecibo();
    void filaTardiaAlAbrir_data();
    void filaTardiaAlAbrir();
    void cajasAntiguasDelRecibo_data();
    void cajasAntiguasDelRecibo();
    void mayusculas_data() { FilasMotor(); }
    void mayusculas();
    void falloDentroDelModelo_data();
    void falloDentroDelModelo();
    void sinAltoDePagina_data() { FilasMotor(); }
    void sinAltoDePagina();
    void fronteraPerdida_data() { FilasMotor(); }
    void fronteraPerdida();
    void choqueConOtroPuesto();
};

namespace
{

constexpr int kA4 = 16838;
const QString kTipLibreTx = QString::fromUtf8(kTipLibre);
const QString kTipFronteraTx = QString::fromUtf8(kTipFrontera);

const Base& lista()
{
    return Estado().BaseListaTbq;
}

// Shared base, control base and layout base open, as the system company; the program's
// printer on A4. seeders: the program's own.
void abrePuesto(EntornoPrueba& e, SesionPrueba& s, bool sembradores = true)
{
    QVERIFY(AbrePuesto(e, s));
    ReiniciaConstantes();
    Estado().DiscoDalVex = QStringLiteral("D");
    ImpresoraPrograma().setPageSize(QPageSize(QPageSize::A4));
    ImpresoraPrograma().setPageOrientation(QPageLayout::Portrait);
    QCOMPARE(AltoPapelTwips(ImpresoraPrograma()), kA4);
    if (sembradores)
        InstalaModelosBase();
    else
        PonSembradoresModelos({});
    QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false));
}

// The company's base currency, added to the currency table when missing.
void ponMonedaBase(const QString& moneda, int decimales)
{
    const Base& v = Estado().ConexionVelmor;
    if (decimales >= 0
        && !ValorUnico(v, "SELECT 1 FROM " + v.tabla("Divisas") + " WHERE DIV_CdDiv = ?", { moneda })
                .isValid())
        QVERIFY(Ejecuta(v,
            "INSERT INTO " + v.tabla("Divisas") + " (DIV_CdDiv, DIV_TxDiv, DIV_Deci) VALUES (?, ?, ?)",
            { moneda, moneda, decimales }));
    bool ok = false;
    CosaDeGranGuiaAdo("P", "MONEDABASE", moneda, "DalVex", QString(), &ok);
    QVERIFY(ok);
}

QString campo(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("~") : v.toString();
}

QString fila(const FilaDefLista& f)
{
    QString tip = campo(f.ToolTip);
    if (tip == kTipLibreTx)
        tip = "$L";
    else if (tip == kTipFronteraTx)
        tip = "$F";
    return QStringList { QString::number(f.Cola), campo(f.ZonaCampo), campo(f.VarMem), campo(f.TxLin), tip,
        campo(f.SeImprime), campo(f.NdDeci), campo(f.Top), campo(f.Left), campo(f.Width), campo(f.Height),
        campo(f.Tamano) + (f.Negrita.toBool() ? "B" : "") }
        .join('|');
}

// The stored rows of a model in the order they were written (Recno); every one Arial,
// black, not italic, underlined or struck through, keyed in capitals.
QStringList guardadas(const QString& listado, const QString& modelo = "00")
{
    bool ok = false;
    QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok)
        qWarning("model not read");
    std::sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.Recno < b.Recno; });
    QStringList r;
    for (const FilaDefLista& f : filas) {
        const bool fuente = f.Fuente.toString() == "Arial" && !f.Cursiva.toBool() && !f.Subrayado.toBool()
            && !f.Tachado.toBool() && !f.ForeColor.isNull() && f.ForeColor.toInt() == 0;
        const bool clave = f.QueListado == listado.toUpper() && f.QueModelo == modelo;
        r << fila(f) + (fuente ? "" : " (font)") + (clave ? "" : " (key)");
    }
    return r;
}

// The golden rows of a listing, runs expanded, with the decimals and page height given.
QStringList filasOro(const QString& listado, int decimales, int alto = kA4)
{
    QStringList r;
    bool dentro = false;
    for (const QString& l : QString::fromUtf8(kOroModelosBase).split('\n', Qt::SkipEmptyParts)) {
        if (l.startsWith('#')) {
            dentro = l.mid(1).section(' ', 0, 0) == listado;
            continue;
        }
        if (!dentro)
            continue;
        QStringList c = l.split('|');
        if (c[6] == "M")
            c[6] = QString::number(decimales);
        if (c[7] == "H")
            c[7] = QString::number(alto / c[6].toInt());
        const QString cola = c.takeFirst();
        const int desde = cola.section('-', 0, 0).toInt();
        const int hasta = cola.contains('-') ? cola.section('-', 1, 1).toInt() : desde;
        for (int n = desde; n <= hasta; ++n)
            r << QString::number(n) + '|' + c.join('|');
    }
    return r;
}

int cuenta(const QString& condicion = "1 = 1", const QVariantList& valores = {})
{
    return ValorUnico(
        lista(), "SELECT COUNT(*) FROM " + lista().tabla("DEFINELISTA2") + " WHERE " + condicion, valores)
        .toInt();
}

qint64 ultimoRecno()
{
    return ValorUnico(lista(), "SELECT MAX(Recno) FROM " + lista().tabla("DEFINELISTA2")).toLongLong();
}

QVariant valor(const QString& listado, int cola, const QString& campo)
{
    return ValorUnico(lista(),
        "SELECT " + campo + " FROM " + lista().tabla("DEFINELISTA2")
            + " WHERE QueListado = ? AND QueModelo = '00' AND Cola = ?",
        { listado, cola });
}

// The default-model settings of the system company: key -> value.
QMap<QString, QString> ajustesModelo()
{
    const Base& v = Estado().ConexionVelmor;
    auto q = Consulta(v,
        "SELECT Clave, Cosa FROM " + v.tabla("GranGuia")
            + " WHERE Aplica = ? AND Empresa = ? AND Clave LIKE ?",
        { "KUM", "SYSTEM", "Modelo Predeterminado de <%" });
    QMap<QString, QString> r;
    while (q && q->next())
        r.insert(q->value(0).toString(), q->value(1).toString());
    return r;
}

const QStringList kListados = { "Preliq4C", "Preliq6C", "Preliq8C", "Liquid4C", "Liquid6C", "Liquid8C",
    "RelGtos", "BalLiqLis", "FraHonor", "RboNegKum" };
const int kFilas[] = { 110, 110, 110, 112, 112, 112, 159, 157, 100, 55 };

} // namespace

void TstModelosBase::oro_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("listado");
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } })
        for (const char* l : { "PRELIQ4C", "LIQUID4C", "RELGTOS", "BALLIQLIS", "FRAHONOR", "RBONEGKUM" })
            QTest::addRow("%s/%s", nombre, l) << int(motor) << QString(l);
}

// Every row of each writer, in its order of writing, against the golden table; the base
// currency here has 3 decimals, so that its rows stand apart from constant ones.
void TstModelosBase::oro()
{
    VELMOR_MOTOR();
    QFETCH(QString, listado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s, false);
    bool ok = false;
    if (listado == "PRELIQ4C")
        ok = GeneraModeloPreliq("Preliq4C", "00", 3);
    else if (listado == "LIQUID4C")
        ok = GeneraModeloLiquid("Liquid4C", "00", 3);
    else if (listado == "RELGTOS")
        ok = GeneraModeloRelGtos("RelGtos", "00", 3);
    else if (listado == "BALLIQLIS")
        ok = GeneraModeloBalLiqLis("BalLiqLis", "00", 3);
    else if (listado == "FRAHONOR")
        ok = GeneraModeloFraHonor("FraHonor", "00", kA4);
    else
        ok = GeneraModeloRecibo("RboNegKum", "00", 3, kA4);
    QVERIFY2(ok, qPrintable(Err().descripcion));
    QCOMPARE(guardadas(listado), filasOro(listado, 3));
}

// An empty layout table at a start whose accounting constants are not loaded yet
// (NdDeciMonedaBase 0), with the company's base currency EURO: the ten models, their
// settings, the euro's decimals; a second run writes nothing and keeps the settings.
void TstModelosBase::siembraCompleta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s);
    QCOMPARE(Constantes().NdDeciMonedaBase, 0);
    QVERIFY(e.cajas().cajas().isEmpty());

    QCOMPARE(cuenta(), 1137);
    for (qsizetype i = 0; i < kListados.size(); ++i)
        QCOMPARE(cuenta("QueListado = ? AND QueModelo = '00'", { kListados[i].toUpper() }), kFilas[i]);
    QCOMPARE(guardadas("Liquid4C"), filasOro("LIQUID4C", 2));
    QCOMPARE(guardadas("Preliq4C"), filasOro("PRELIQ4C", 2));
    QCOMPARE(guardadas("RboNegKum"), filasOro("RBONEGKUM", 2));
    // The three codes of a list hold the same rows.
    for (const char* l : { "Preliq6C", "Preliq8C" })
        QCOMPARE(guardadas(l), guardadas("Preliq4C"));
    for (const char* l : { "Liquid6C", "Liquid8C" })
        QCOMPARE(guardadas(l), guardadas("Liquid4C"));
    for (int cola = 702; cola <= 709; ++cola)
        QCOMPARE(valor("LIQUID8C", cola, "NdDeci").toInt(), 2);
    QCOMPARE(valor("RBONEGKUM", 0, "Top").toInt(), 5612);
    QCOMPARE(valor("RBONEGKUM", 0, "NdDeci").toInt(), 3);
    QCOMPARE(valor("FRAHONOR", 0, "Top").toInt(), kA4);
    QCOMPARE(cuenta("QueListado = 'FRAHONOR' AND VarMem IS NULL"), 1);
    QCOMPARE(cuenta("QueListado = 'FRAHONOR' AND SeImprime = 'S'"), 27);

    QMap<QString, QString> ajustes = ajustesModelo();
    QCOMPARE(ajustes.size(), 10);
    for (const QString& l : kListados)
        QCOMPARE(ajustes.value("Modelo Predeterminado de <" + l.toUpper() + ">"), QString("00"));

    // Second run: nothing written, a chosen model kept, a lost setting created again.
    VlrIniModeloPredeter("Liquid4C", "P", "01");
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("GranGuia") + " WHERE Aplica = 'KUM' AND Clave = ?",
        { "Modelo Predeterminado de <RELGTOS>" }));
    const qint64 ultimo = ultimoRecno();
    QVERIFY(GeneraModelosBase());
    QCOMPARE(ultimoRecno(), ultimo);
    QCOMPARE(cuenta(), 1137);
    ajustes = ajustesModelo();
    QCOMPARE(ajustes.value("Modelo Predeterminado de <LIQUID4C>"), QString("01"));
    QCOMPARE(ajustes.value("Modelo Predeterminado de <RELGTOS>"), QString("00"));
    // Another opening finds every model and creates a lost setting again.
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("GranGuia") + " WHERE Aplica = 'KUM' AND Clave = ?",
        { "Modelo Predeterminado de <RELGTOS>" }));
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(ultimoRecno(), ultimo);
    ajustes = ajustesModelo();
    QCOMPARE(ajustes.size(), 10);
    QCOMPARE(ajustes.value("Modelo Predeterminado de <LIQUID4C>"), QString("01"));
    QCOMPARE(ajustes.value("Modelo Predeterminado de <RELGTOS>"), QString("00"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// While the base currency's decimals cannot be read, the models that take them wait and
// the others are written; they are written once the decimals can be read.
void TstModelosBase::aplazadoSinDecimales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    ponMonedaBase("XYZ", -1); // a currency the table does not have
    QVERIFY(!DecimalesMonedaBase());
    CierraBaseListaTbq();
    Estado().DiscoDalVex = QStringLiteral("D");
    InstalaModelosBase();
    QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(cuenta(), 100);
    QCOMPARE(cuenta("QueListado = 'FRAHONOR'"), 100);
    QCOMPARE(ajustesModelo().size(), 10);
    QVERIFY(FaltanModelosBase());
    // Models that still wait are no failure.
    QVERIFY(SiembraModelosAplazados());
    QCOMPARE(cuenta(), 100);
    QVERIFY(FaltanModelosBase());

    // The activation has loaded the company's accounting constants.
    ponMonedaBase("DIN3", 3);
    QVERIFY(SiembraModelosAplazados());
    QCOMPARE(cuenta(), 1137);
    QVERIFY(!FaltanModelosBase());
    QCOMPARE(valor("LIQUID4C", 702, "NdDeci").toInt(), 3);
    QCOMPARE(valor("BALLIQLIS", 703, "NdDeci").toInt(), 2);
    QCOMPARE(valor("RBONEGKUM", 3, "NdDeci").toInt(), 3);
    const qint64 ultimo = ultimoRecno();
    QVERIFY(SiembraModelosAplazados());
    QCOMPARE(ultimoRecno(), ultimo);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A receipt model of an older release (Cola 0 to 53) gets its row 54 alone, once; at
// revision 35 or below it gets none.
void TstModelosBase::filaTardiaRecibo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s);
    QVERIFY(Ejecuta(lista(),
        "DELETE FROM " + lista().tabla("DEFINELISTA2") + " WHERE QueListado = 'RBONEGKUM' AND Cola = 54"));
    const QStringList antes = guardadas("RboNegKum");
    QVERIFY(AnadeFilaTardiaRecibo(35));
    QCOMPARE(guardadas("RboNegKum"), antes);

    QVERIFY(GeneraModelosBase());
    QCOMPARE(cuenta(), 1137);
    QCOMPARE(guardadas("RboNegKum"),
        antes
            + QStringList {
                "54|U|<TxFin|~|Nombre o titulo de la cuenta de la Finca|S|~|2415|1770|8985|270|8" });
    const qint64 ultimo = ultimoRecno();
    QVERIFY(GeneraModelosBase());
    QCOMPARE(ultimoRecno(), ultimo);
    QCOMPARE(cuenta("QueListado = 'RBONEGKUM'"), 55);
}

void TstModelosBase::filaTardiaAlAbrir_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("copiada");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s reopened", nm) << int(m) << false;
        QTest::addRow("%s copied from the older home", nm) << int(m) << true;
    }
}

// A receipt model without its row 54, in a current layout base or in the older home the
// table is copied from, gets the row at the next opening (after the one that copies),
// once.
void TstModelosBase::filaTardiaAlAbrir()
{
    VELMOR_MOTOR();
    QFETCH(bool, copiada);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s);
    const QString tabla = lista().tabla("DEFINELISTA2");
    QVERIFY(Ejecuta(lista(), "DELETE FROM " + tabla + " WHERE QueListado = 'RBONEGKUM' AND Cola = 54"));
    const QStringList antes = guardadas("RboNegKum");
    if (copiada) {
        // The model as an older release left it in the column-report store.
        Base b;
        QVERIFY(AbreBaseAdo(b, "D", Estado().CodigoAplicacion(), "BaseList", Estado().MotorDeBase, QString(), false,
            QString(), false));
        DefTabla d;
        d.nombre = "DefineLista2";
        d.campos = { CampoTexto("QueListado", 10), CampoTexto("QueModelo", 2), CampoEntero("Cola"),
            CampoTexto("TxLin", 150) };
        QVERIFY(CreaTablaDefinida(b, d));
        for (const FilaDefLista& f : LeeModelo("RboNegKum", "00"))
            QVERIFY(Ejecuta(b,
                "INSERT INTO " + b.tabla("DefineLista2") + " (QueListado, QueModelo, Cola, TxLin) VALUES (?, ?, ?, ?)",
                { f.QueListado, f.QueModelo, f.Cola, f.TxLin }));
        b.sesion()->separa(b.esquema());
        QVERIFY(BorraTabla(lista(), "DefineLista2"));
    }
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    if (copiada) {
        // The opening that copies the older home seeds nothing; the next one does.
        QCOMPARE(cuenta("QueListado = 'RBONEGKUM'"), 54);
        CierraBaseListaTbq();
        QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    }
    QCOMPARE(cuenta("QueListado = 'RBONEGKUM'"), 55);
    QCOMPARE(cuenta("QueListado = 'RBONEGKUM' AND Cola = 54 AND VarMem = '<TxFin' AND Top = 2415"), 1);
    if (!copiada)
        QCOMPARE(guardadas("RboNegKum").mid(0, antes.size()), antes);
    QVERIFY(e.cajas().cajas().isEmpty());

    const qint64 ultimo = ultimoRecno();
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(ultimoRecno(), ultimo);
}

void TstModelosBase::cajasAntiguasDelRecibo_data()
{
    // Rows as "cola:top,left,width,height", written over the seeded model before the
    // opening; mended: the rows the opening puts back to the seed.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("antiguas");
    QTest::addColumn<QStringList>("mendadas");
    const QStringList solapadas { "25:3240,8445,1770,270", "29:3240,8445,1770,270" };
    const QStringList ensanchadas { "3:285,8415,1650,300", "4:645,1755,1140,300", "10:645,8415,1140,300",
        "17:1395,2565,8190,270", "25:3495,7215,3540,270", "29:3240,7215,3540,270", "50:1875,5270,1100,270",
        "51:1875,6370,4385,270", "52:1875,1770,3500,270" };
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/tax id over the name", nombre) << int(motor) << solapadas << solapadas;
        QTest::addRow("%s/widened boxes", nombre) << int(motor) << ensanchadas << ensanchadas;
        QTest::addRow("%s/tax id moved by the user", nombre)
            << int(motor) << QStringList { "25:3780,6000,1770,270", "29:3240,8445,1770,270" } << QStringList();
        QTest::addRow("%s/amount widened by the user", nombre)
            << int(motor) << QStringList { "3:285,8415,1700,300", "25:3240,8445,1770,270" }
            << QStringList { "25:3240,8445,1770,270" };
        // The user already put the name a line down: the tax id's new box is taken.
        QTest::addRow("%s/name moved down by the user", nombre)
            << int(motor) << QStringList { "25:3240,8445,1770,270", "29:3495,8445,1770,270" } << QStringList();
        QTest::addRow("%s/name moved onto the new box, other rows old", nombre)
            << int(motor) << QStringList { "3:285,8415,1650,300", "25:3240,8445,1770,270", "29:3480,8500,1500,270" }
            << QStringList { "3:285,8415,1650,300" };
    }
}

// A receipt model written by an earlier release, in model "00" and in a copy of it: the
// opening puts every row still holding an old default box where the model has it now,
// unless another row already prints there, once; a row the user moved keeps its place.
void TstModelosBase::cajasAntiguasDelRecibo()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, antiguas);
    QFETCH(QStringList, mendadas);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s);
    const QString tabla = lista().tabla("DEFINELISTA2");
    const QStringList actual = guardadas("RboNegKum");
    // A base of an earlier release has no mark of the mend.
    QVERIFY(Ejecuta(lista(), "DELETE FROM " + lista().tabla("VERSIONLISTA") + " WHERE QueListado = 'RBONEGKUM'"));
    // What the opening should leave: the seed, but for the rows the user moved.
    QStringList esperadas = actual;
    for (const QString& a : antiguas) {
        const int cola = a.section(':', 0, 0).toInt();
        const QStringList c = a.section(':', 1).split(',');
        QVERIFY(Ejecuta(lista(),
            "UPDATE " + tabla + " SET Top = ?, \"Left\" = ?, Width = ?, Height = ? WHERE QueListado = 'RBONEGKUM' AND Cola = ?",
            { c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt(), cola }));
        if (!mendadas.contains(a)) {
            QStringList f = esperadas[cola].split('|');
            for (int i = 0; i < 4; ++i)
                f[7 + i] = c[i];
            esperadas[cola] = f.join('|');
        }
    }
    QVERIFY(Ejecuta(lista(),
        "INSERT INTO " + tabla + " (QueListado, QueModelo, Cola, ZonaCampo, VarMem, TxLin, ToolTip, SeImprime, NdDeci, "
            "Top, \"Left\", Width, Height, Negrita, Cursiva, Fuente, Tamaño, Tachado, Subrayado, ForeColor) "
            "SELECT QueListado, '01', Cola, ZonaCampo, VarMem, TxLin, ToolTip, SeImprime, NdDeci, Top, \"Left\", Width, "
            "Height, Negrita, Cursiva, Fuente, Tamaño, Tachado, Subrayado, ForeColor FROM "
            + tabla + " WHERE QueListado = 'RBONEGKUM' AND QueModelo = '00' ORDER BY Recno"));
    QVERIFY(FaltanModelosBase());

    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(guardadas("RboNegKum"), esperadas);
    QCOMPARE(guardadas("RboNegKum", "01"), esperadas);
    // Done once: the next opening finds nothing to mend, and a box the user sets back to
    // an old default stays where he put it.
    QVERIFY(!FaltanModelosBase());
    const qint64 ultimo = ultimoRecno();
    QVERIFY(Ejecuta(lista(),
        "UPDATE " + tabla + " SET Top = 3240, \"Left\" = 8445, Width = 1770, Height = 270 WHERE QueListado = 'RBONEGKUM' "
        "AND Cola = 25"));
    QVERIFY(!FaltanModelosBase());
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    for (const char* m : { "00", "01" }) {
        const QStringList f = guardadas("RboNegKum", m)[25].split('|');
        QCOMPARE(f.mid(7, 4), (QStringList { "3240", "8445", "1770", "270" }));
    }
    QCOMPARE(ultimoRecno(), ultimo);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Codes in any mixture of capitals and small letters name one model, stored in capitals.
void TstModelosBase::mayusculas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s, false);
    QVERIFY(GeneraModeloLiquid("liquid4c", "00", 2));
    QVERIFY(GeneraModeloPreliq("PreLiq4C", "00", 2));
    QCOMPARE(cuenta("QueListado = 'LIQUID4C'"), 112);
    QCOMPARE(cuenta("QueListado = 'PRELIQ4C'"), 110);
    QCOMPARE(LeeModelo("Liquid4C", "00").size(), 112);
    QVERIFY(ExisteFronteraModelo("preliq4c", "00"));
    const qint64 ultimo = ultimoRecno();
    QVERIFY(GeneraModeloLiquid("LIQUID4C", "00", 2));
    QVERIFY(GeneraModeloPreliq("Preliq4C", "00", 2));
    QCOMPARE(ultimoRecno(), ultimo);
}

void TstModelosBase::falloDentroDelModelo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("quien");
    QTest::addColumn<int>("despues"); // rows of the listing after the failing one
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } })
        for (const auto& [quien, despues] : { std::pair { "opening", 0 }, { "deferred seeding", 157 },
                 { "list designer", 0 }, { "document designer", 0 } })
            QTest::addRow("%s/%s", nombre, quien) << int(motor) << QString(quien) << despues;
}

// A model that fails on its way leaves none of its rows and ends the run: the models
// before it stay, the ones after it wait, and the next run writes them. Its error
// reaches the caller with no box of the seeding: the opening (at the main window's load
// or with the deferred models at its activation) fails after the run-time error box;
// the list designer shows the box and lays the model it finds; the document designer
// shows it and refuses the model.
void TstModelosBase::falloDentroDelModelo()
{
    VELMOR_MOTOR();
    QFETCH(QString, quien);
    QFETCH(int, despues);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const bool abriendo = quien == "opening" || quien == "deferred seeding";
    abrePuesto(e, s, false);
    bool listo = quien != "deferred seeding";
    PonSembradoresModelos({ { "FraHonor", [] { return GeneraModeloFraHonor("FraHonor", "00", kA4); } },
        { "Liquid4C", [] { return GeneraModeloLiquid("Liquid4C", "00", 2); } },
        { "RelGtos",
            [] {
                if (!GeneraModeloRelGtos("RelGtos", "00", 2))
                    qWarning("rows not written");
                PonErr(E_FAIL_, "prueba", "Fallo a mitad del modelo");
                return false;
            },
            [&listo] { return listo; } },
        { "BalLiqLis", [] { return GeneraModeloBalLiqLis("BalLiqLis", "00", 2); } } });
    bool hecho = true;
    if (quien == "opening") {
        CierraBaseListaTbq();
        e.cajas().ok();
        hecho = AbreBaseListaTbq(QStringLiteral("D"), false);
        QVERIFY(!Estado().BaseListaTbq.valida());
    } else if (quien == "deferred seeding") {
        CierraBaseListaTbq();
        QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
        QVERIFY(e.cajas().cajas().isEmpty());
        listo = true;
        e.cajas().ok();
        hecho = SiembraModelosAplazados();
    } else if (quien == "list designer") {
        HojaLista hojaLista = HojaDeLista("LIQUID4C", "00");
        e.cajas().si().ok();
        hecho = CargaListadoEnHoja(hojaLista);
        QVERIFY(hojaLista.HojaVisible);
        QCOMPARE(hojaLista.Flex1.Cols(), 10);
    } else {
        HojaDocto docto;
        docto.QueListado = "FRAHONOR";
        docto.QueModeloLee = docto.QueModeloGraba = "00";
        docto.AltoHoja = kA4;
        e.cajas().si().ok();
        hecho = LeeModeloDocto(docto);
        QVERIFY(!docto.HojaVisible);
    }
    QCOMPARE(hecho, quien == "list designer");
    const QList<Caja> cajas = e.cajas().cajas();
    QVERIFY(!cajas.isEmpty());
    if (!abriendo)
        QCOMPARE(cajas.first().titulo,
            QString(quien == "list designer" ? "No existe el Listado LIQUID4C con el modelo 00."
                                             : "No existe el Documento FRAHONOR con el modelo 00."));
    QCOMPARE(cajas.size(), abriendo ? 1 : 2);
    QCOMPARE(cajas.last().titulo, QString("Descripción del Error Producido"));
    QVERIFY2(cajas.last().texto.contains("Fallo a mitad del modelo"), qPrintable(cajas.last().texto));
    QCOMPARE(e.cajas().pendientes(), 0);

    if (quien == "opening") {
        PonSembradoresModelos({});
        QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    }
    QCOMPARE(cuenta("QueListado = 'FRAHONOR'"), 100);
    QCOMPARE(cuenta("QueListado = 'LIQUID4C'"), 112);
    QCOMPARE(cuenta("QueListado = 'RELGTOS'"), 0);
    QCOMPARE(cuenta("QueListado = 'BALLIQLIS'"), despues);

    // The next run writes what was left.
    InstalaModelosBase();
    e.cajas().limpia();
    CierraBaseListaTbq();
    QVERIFY(AbreBaseListaTbq(QStringLiteral("D"), false));
    QCOMPARE(cuenta(), 1137);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Without the printer's page height no row of a document model is written.
void TstModelosBase::sinAltoDePagina()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s, false);
    QVERIFY(!GeneraModeloRecibo("RboNegKum", "00", 2, 0));
    QVERIFY(Err().descripcion.contains("alto del papel"));
    QVERIFY(!GeneraModeloFraHonor("FraHonor", "00", 0));
    QCOMPARE(cuenta(), 0);
}

// A model that lost its frontier row is written again on its own slots: a slot that
// exists is edited (fields the writer does not assign keep their value), a missing one
// added, and rows at other slots stay.
void TstModelosBase::fronteraPerdida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abrePuesto(e, s, false);
    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    QVERIFY(GeneraModeloRecibo("RboNegKum", "00", 2, kA4));
    const QString tabla = lista().tabla("DEFINELISTA2");
    QVERIFY(Ejecuta(lista(), "DELETE FROM " + tabla + " WHERE QueModelo = '00' AND Cola IN (0, 17, 960)"));
    QVERIFY(Ejecuta(
        lista(), "UPDATE " + tabla + " SET \"Left\" = 1, TxLin = 'x', Fuente = 'Courier' WHERE Cola = 702"));
    QVERIFY(Ejecuta(lista(),
        "UPDATE " + tabla
            + " SET TxLin = 'viejo', NdDeci = 7, VarMem = 'otra' WHERE Cola = 1 AND QueListado = "
              "'RBONEGKUM'"));
    const qint64 otra = FilaModelo("Liquid4C", "00", 500, "C", "<Mio", "", "SS", 0, 10, 10, 10, 10);
    QVERIFY(otra > 0);

    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    QVERIFY(GeneraModeloRecibo("RboNegKum", "00", 2, kA4));
    QStringList liquid = guardadas("Liquid4C");
    QCOMPARE(liquid.size(), 113);
    QVERIFY(liquid.removeOne("500|C|<Mio||~|SS|0|10|10|10|10|10"));
    liquid.sort();
    QStringList esperadas = filasOro("LIQUID4C", 2);
    esperadas.sort();
    QCOMPARE(liquid, esperadas);
    QStringList recibo = guardadas("RboNegKum");
    QCOMPARE(recibo.size(), 55);
    QVERIFY(recibo.contains(
        "1|U|<CdDo|viejo|Nº o Código para identificar el Documento o Recibo|S|7|285|1770|1140|300|10B"));
}

// Another workstation writes a model's frontier row between this one's look-up and its
// save: the unique key refuses the save, and the model counts as written, without a
// message. (On SQLite each model is written under the write lock: no other workstation
// can add a row meanwhile.)
void TstModelosBase::choqueConOtroPuesto()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    abrePuesto(e, s, false);
    QSqlDatabase otroPuesto = s.sesion().conexionAparte();
    QVERIFY(otroPuesto.isOpen());
    const QString tabla = lista().tabla("DEFINELISTA2");
    PonSembradoresModelos(
        { { "Liquid4C",
              [&] {
                  FilaDefLista f;
                  PosicionaDefLista(f, 0, "Liquid4C", "00");
                  QSqlQuery q(otroPuesto);
                  if (!q.exec("INSERT INTO " + tabla
                          + " (QueListado, QueModelo, Cola, ZonaCampo) VALUES ('LIQUID4C', '00', 0, 'F')"))
                      qWarning("the other workstation did not write");
                  f.ZonaCampo = "F";
                  return PonFuenteDefLista(f, 8, false, "Arial", false, false, 0, false);
              } },
            { "FraHonor", [] { return GeneraModeloFraHonor("FraHonor", "00", kA4); } } });
    QVERIFY(GeneraModelosBase());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(cuenta("QueListado = 'LIQUID4C'"), 1);
    QCOMPARE(cuenta("QueListado = 'FRAHONOR'"), 100);
}

QTEST_MAIN(TstModelosBase)
#include "tst_modelosbase.moc"
