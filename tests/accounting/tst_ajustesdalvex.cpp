/*
 * Checks the settings accessors of the accounting program: what each returns, which row it leaves
 * in the settings table and which boxes it shows. Every test prepares company PRUEBA with two
 * fiscal years, calls an accessor with mode "G" or "P" and compares the answer, then reads the row
 * back with plain SQL, so a wrong key or scope is noticed as well as a wrong value. Large tables
 * of cases cover the common accessors and their defaults in both chart builds; the later tests
 * take settings with parameters, paths and folders.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"

#include <QDir>
#include "platform/Registro.h"

#include <QTest>
#include <set>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Shared by the case table and cuentaSinBase, which must address the same row.
const QString kPerdiGanan = "Código de la Cuenta de Perdidas y Ganancias";

// Both bases of company PRUEBA, fiscal years 2008 and 2009, the accounts and
// entry templates the checks look up. The old-chart build when asked.
bool prepara(SesionPrueba& s, bool viejo = false)
{
    // PreparaBases comes first because it resets the state; the fiscal years and the program name
    // set below would otherwise be lost.
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2009);
    // The accessors choose keys and defaults by this name, so it has to be set before the first
    // accessor is called.
    if (viejo)
        Estado().NombrePrograma = "velmor07";
    const Base b = Estado().ConexionDalVex;
    // 572000000001 is the only account that exists, so "999" serves as a missing one. Of the two
    // entry rows, AB has Cola 0 and CD has Cola 1; the cases accept AB as a template and refuse
    // CD, which shows that Cola takes part in the lookup.
    return CreaCuenta(b) && CreaAsien(b) && AltaCuenta(b, "572000000001")
        && Ejecuta(b, "INSERT INTO " + b.tabla("Asien") + " (CdAs, Cola) VALUES (?, ?), (?, ?)", { "AB", 0, "CD", 1 });
}

// Text of the box for an unknown mode. The line breaks around it differ between accessors: most
// use 4 and 3, VlrIniNdLetrasEnLin uses 6 and 5.
QString malModo(const QString& accesor, int antes = 4, int despues = 3)
{
    return SaltosDeLinea(antes) + "Funcion " + accesor + "," + SaltosDeLinea(1) + "con parametro desconocido"
        + SaltosDeLinea(despues);
}

// Key of a folder in the test's home, standing for a drive's root.
QString enCasa(const QString& relativa) { return QDir::home().filePath(relativa); }

// Fake chart routines that mark what they did.
QString ampliaFalsa(const QString& c) { return "a" + c; }
// The marks add up in the order of the calls: "5720" widened and then transformed reads "ta5720",
// so an expected value shows which routines ran and in what order.
QString transformaFalsa(const QString& c) { return "t" + c; }

} // namespace

class TstAjustesDalVex : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each of its data rows. The chart routines are
    // set for the whole process, so the fakes of defectos and mayoresPorPlan would otherwise stay
    // in place for later tests.
    void cleanup() { PonRutinasPlan(nullptr, nullptr); }
    // FilasMotor supplies the data rows for the database engines, and VELMOR_MOTOR in the test
    // body takes the current one as motor. The tests without it run on SQLite alone.
    void accesores_data() { FilasMotor(); }
    void accesores();
    void todos_data() { FilasMotor(); }
    void todos();
    void defectos_data();
    void defectos();
    void mayoresPorPlan_data();
    void mayoresPorPlan();
    void cancelaPosNeg();
    void ejercicios();
    void cagaetaYModelo();
    void numericas();
    void claveAntigua();
    void cuentaSinBase();
    void dirTitulosTxt_data();
    void dirTitulosTxt();
    void ficheros();
    void carpetas();
};

namespace
{

// One call of an accessor with everything it may touch: the row before, the answer, the row after
// and the box. The answer and the stored row are kept apart because they can differ, as with the
// "KK" prefix or a stored path that is refused.
struct CasoAccesor {
    const char* caso;
    Ajuste a;
    // "G" reads and "P" writes; other letters are given on purpose, as the accessors do not treat
    // them alike.
    const char* modo;
    QString valor;
    QVariant previo;   // the row before the call; invalid: none
    QString esperado;
    QVariant guardado; // the row after the call; invalid: none
    QString clave;
    QString empresa;
    QString caja;      // text of the one box shown; empty: none
};

QList<CasoAccesor> casosAccesores()
{
    // An invalid variant means no row, which is also what Guia returns when it finds none, so the
    // two compare equal.
    const QVariant sin;
    // The scope a setting is stored under: the working company for most, CUALQUIERA for those
    // shared by all companies. Looking in the wrong scope finds no row, so each case names its
    // own.
    const QString emp = "PRUEBA";
    const QString todas = "CUALQUIERA";
    // With no row, a lower-case "s" leads to the default "N", which is stored. A lower-case "p"
    // behaves as a read here and leaves "N" in place; only "P" writes the "S".
    const QString igic = "Este Cliente ¿Reside en Canarias y se le Aplica el IGIC sustituyendo al IVA?";
    // 31/02/2008 is no date, and even in mode "G" it makes the default 31/12/2007 replace the
    // stored day. That default is the day before the previous fiscal year starts, 01/01/2008. An
    // empty value leaves the stored 15/01/2008 alone.
    const QString fecha = "Fecha de Seguridad o Ultimo Dia que está prohibido hacer un Asiento";
    // A value outside the allowed letters, "A", puts the default "T" over the stored "M" even when
    // reading. With an allowed value, "G" only reads, while the unknown mode "Q" writes it.
    const QString ivaVto = "Vencimiento Movtos IVA, ¿(M)Mes o (T)Trimestre?";
    // These ledgers are stored behind the two letters "KK" and returned without them: "KK4300"
    // reads "4300". An unknown mode such as "x" only reads.
    const QString clte1 = "Remesas: Mayor Clientes 01";
    // There is no default ledger here, so the row becomes "KK" and the answer is empty. A row
    // without the prefix still loses its first two characters: "4300" reads "00".
    const QString clte2 = "Remesas: Mayor Clientes 02";
    // The code must be a template in the entries table: AB is accepted, while ZZ, which is
    // missing, and CD, whose row has Cola 1, both fall back to RG.
    const QString asto = "Código Asiento Confección Riesgo de Clientes";
    // A single "n" is kept as typed, in lower case. "no" is not that letter, so it becomes "S".
    const QString transac = "En el Cierre y Apertura ¿Hace Transacciones? (Diferente de «N» equivale a «S»)";
    // Names are put in upper case. One that climbs out of its drive is replaced by A:\NORMA19.CSB
    // when written; when such a name is already stored, the answer is the default but the row
    // stays as it was.
    const QString norma19 = "Nombre Archivo que Graba con Norma 19";
    // A letter that is not allowed, "Q", becomes "P". A lower-case "p" is an unknown mode here:
    // the value given comes back, a box is shown and no row is made.
    const QString riesgo = "Al hacer Remesas, ¿Debe hacer Asiento de Riesgo? (S/N/P)";
    // Only an upper-case "NO" turns this off, so "no" is stored as "SI".
    const QString posNeg = "Al Contabilizar una Factura de Impuestos, ¿Debe hacer Movtos Positivo y Negativo?";
    // Each case is independent of the others, as accesores deletes the rows between them. When a
    // mode is refused with a box, the answer still carries the default or the value given, but the
    // row stays missing. The last case gets a different text because its accessor leaves the check
    // of the mode to the common settings routine.
    return {
        { "igic lee s", Ajuste::IgicCanarias, "G", "s", sin, "N", "N", igic, emp, {} },
        { "igic p minuscula solo lee", Ajuste::IgicCanarias, "p", "S", "N", "N", "N", igic, emp, {} },
        { "igic graba", Ajuste::IgicCanarias, "P", "S", "N", "S", "S", igic, emp, {} },
        { "perdidas modo malo", Ajuste::CtaPerdiGanan, "X", "", sin, "12902008", sin, kPerdiGanan, emp,
            malModo("VlrIniCtaPerdiGanan") },
        { "perdidas por defecto", Ajuste::CtaPerdiGanan, "G", "", sin, "12902008", "12902008", kPerdiGanan, emp, {} },
        { "perdidas cuenta que existe", Ajuste::CtaPerdiGanan, "P", "572000000001", "1", "572000000001",
            "572000000001", kPerdiGanan, emp, {} },
        { "perdidas cuenta que no existe", Ajuste::CtaPerdiGanan, "P", "999", "1", "12902008", "12902008",
            kPerdiGanan, emp, {} },
        { "descuadres cuenta que no existe", Ajuste::CtaDescuadres, "P", "999", sin, "570000009999", "570000009999",
            "Código Cuenta Diferencias o Descuadres", emp, {} },
        { "prohibidos por defecto", Ajuste::CtaMovtosProhibidos, "G", "", sin, "555000000001", "555000000001",
            "Código Cuenta que recibe los Movtos de las Cuentas Prohibidas", emp, {} },
        { "seguridad no fecha", Ajuste::FechaSeguridad, "G", "31/02/2008", "15/01/2008", "31/12/2007", "31/12/2007",
            fecha, emp, {} },
        { "seguridad guardada", Ajuste::FechaSeguridad, "G", "", "15/01/2008", "15/01/2008", "15/01/2008", fecha,
            emp, {} },
        { "vto iva no permitido", Ajuste::VtoMovtosIva, "G", "A", "M", "T", "T", ivaVto, emp, {} },
        { "vto iva otro modo graba", Ajuste::VtoMovtosIva, "Q", "M", "T", "M", "M", ivaVto, emp, {} },
        { "vto iva lee", Ajuste::VtoMovtosIva, "G", "T", "M", "M", "M", ivaVto, emp, {} },
        { "remesa sin defecto", Ajuste::RemesasClte2, "G", "", sin, "", "KK", clte2, emp, {} },
        { "remesa sin prefijo", Ajuste::RemesasClte2, "G", "", "4300", "00", "4300", clte2, emp, {} },
        { "remesa por defecto", Ajuste::RemesasClte1, "G", "", sin, "4300", "KK4300", clte1, emp, {} },
        { "remesa graba", Ajuste::RemesasClte1, "P", "4301", "KK4300", "4301", "KK4301", clte1, emp, {} },
        { "remesa otro modo lee", Ajuste::RemesasClte1, "x", "4302", "KK4300", "4300", "KK4300", clte1, emp, {} },
        { "plantilla que no existe", Ajuste::AstoRgoCltes, "P", "ZZ", sin, "RG", "KKRG", asto, emp, {} },
        { "plantilla que existe", Ajuste::AstoRgoCltes, "P", "AB", sin, "AB", "KKAB", asto, emp, {} },
        { "linea de plantilla", Ajuste::AstoRgoCltes, "P", "CD", sin, "RG", "KKRG", asto, emp, {} },
        { "cancela sigue a posneg", Ajuste::CancelaPosNeg, "G", "", sin, "SI", "SI",
            "Al Contabilizar el Positivo y Negativo, ¿Debe Cancelar dichos Movimientos?", emp, {} },
        { "posneg", Ajuste::MovtosPosNeg, "P", "no", sin, "SI", "SI", posNeg, emp, {} },
        { "transac n", Ajuste::TransacCierreApertura, "P", "n", sin, "n", "n", transac, todas, {} },
        { "transac no", Ajuste::TransacCierreApertura, "P", "no", sin, "S", "S", transac, todas, {} },
        { "pagares modo malo", Ajuste::PagaresProvee3, "g", "", sin, "", sin, "Pagares: Mayor Proveedores 03", emp,
            malModo("VlrIniPagaresProvee3") },
        { "relleno corta", Ajuste::CaracterRelleno, "P", "*-", sin, "*", "*",
            "Carac.Relleno en Lineas de la Conversión Numero/Letras", todas, {} },
        { "relleno por defecto", Ajuste::CaracterRelleno, "G", "", sin, "=", "=",
            "Carac.Relleno en Lineas de la Conversión Numero/Letras", todas, {} },
        { "norma 19", Ajuste::NombreFileNorma19, "P", "b:\\remesa.txt", sin, "B:\\REMESA.TXT", "B:\\REMESA.TXT",
            norma19, emp, {} },
        { "norma 19 fuera de la unidad", Ajuste::NombreFileNorma19, "P", "b:\\..\\..\\etc\\remesa", sin,
            "A:\\NORMA19.CSB", "A:\\NORMA19.CSB", norma19, emp, {} },
        { "norma 19 guardada fuera", Ajuste::NombreFileNorma19, "G", "", "C:\\..\\x", "A:\\NORMA19.CSB",
            "C:\\..\\x", norma19, emp, {} },
        // A name without its drive is a file name like any other.
        { "norma 19 sin disco", Ajuste::NombreFileNorma19, "P", "remesa.txt", sin, "REMESA.TXT", "REMESA.TXT",
            norma19, emp, {} },
        { "norma 19 guardada sin disco", Ajuste::NombreFileNorma19, "G", "", "Remesas\\R1.TXT", "Remesas\\R1.TXT",
            "Remesas\\R1.TXT", norma19, emp, {} },
        { "norma 58 sin disco", Ajuste::NombreFileNorma58, "P", "n58.csb", sin, "N58.CSB", "N58.CSB",
            "Nombre Archivo que Graba con Norma 58", emp, {} },
        { "norma 58 cualquier modo graba", Ajuste::Norma58CccCeros, "g", "SI", "NO", "SI", "SI",
            "¿Puede confeccionar Norma 58 con CCC=20 Ceros? (SI/NO)", todas, {} },
        { "orden campos", Ajuste::OrdenCamposCuenta, "X", "TxCt,CdCt", sin, "TxCt,CdCt", "TxCt,CdCt",
            "Consulta Cuenta Contable, campos «CdCt,TxCt» o «TxCt,CdCt»", emp, {} },
        { "riesgo no permitido", Ajuste::HacerRgoCltes, "P", "Q", sin, "P", "P", riesgo, emp, {} },
        { "riesgo modo malo", Ajuste::HacerRgoCltes, "p", "S", sin, "S", sin, riesgo, emp,
            malModo("VlrIniHacerRgoCltes") },
        { "nivel mayor", Ajuste::CifrasNivelMayor, "G", "", sin, "3", "3",
            "LsRegMer: Nº de Cifras del Nivel de Mayor o de las Cuentas a Listar", emp, {} },
        { "directa modo malo", Ajuste::GruposPerdiGanan, "X", "", sin, "", sin,
            "LsRegMer: Grupos de las Cuentas para Calcular Perdidas y Ganancias (Separados por Coma)", emp,
            SaltosDeLinea(6) + "Error Parámetro Función CosaDeGranGuiaAdo" + SaltosDeLinea(2)
                + "Indicar si debe Leer(G) o Grabar(P)" + SaltosDeLinea(5) },
    };
}

} // namespace

void TstAjustesDalVex::accesores()
{
    // Declares motor from the current data row, so it has to come before the session that uses it.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    // The accessors write only their own rows: one company serves the whole table, each
    // case starting without any row of the application.
    const Base v = Estado().ConexionVelmor;
    const QString borra = "DELETE FROM " + v.tabla("GranGuia") + " WHERE Aplica = ?";
    // Confirms that preparing the company leaves no row of this application; otherwise the first
    // case would not start from the state it describes.
    QCOMPARE(ValorUnico(v, "SELECT COUNT(*) FROM " + v.tabla("GranGuia") + " WHERE Aplica = ?", { "DALVEX" }).toInt(), 0);
    for (const CasoAccesor& c : casosAccesores()) {
        const char* caso = c.caso;
        // A row left by the previous case would be read in place of the default. Boxes are cleared
        // for the same reason, since they are counted below.
        QVERIFY2(Ejecuta(v, borra, { "DALVEX" }), caso);
        e.cajas().limpia();
        if (c.previo.isValid())
            QVERIFY2(PonGuia("DalVex", c.empresa, c.clave, c.previo.toString()), caso);
        // The answer to the box must be queued before the call that shows it.
        if (!c.caja.isEmpty())
            e.cajas().ok();
        const QString leido = VlrIni(c.a, c.modo, c.valor);
        // The cases run in a loop and not as data rows, so the case name goes into the message;
        // without it a failure would not say which one broke.
        QVERIFY2(leido == c.esperado, qPrintable(QString("%1: %2").arg(caso, leido)));
        const QVariant fila = Guia("DalVex", c.empresa, c.clave);
        // Also covers the cases that must store nothing: a missing row gives an invalid variant,
        // equal to the invalid guardado.
        QVERIFY2(fila == c.guardado, qPrintable(QString("%1: %2").arg(caso, fila.toString())));
        // The count catches a box that nobody expected as well as one that did not appear.
        QVERIFY2(e.cajas().cajas().size() == (c.caja.isEmpty() ? 0 : 1), caso);
        if (!c.caja.isEmpty())
            QVERIFY2(e.cajas().cajas().at(0).texto == c.caja, caso);
    }
}

void TstAjustesDalVex::todos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    // Every setting reads and creates its own row; two share one key on purpose.
    std::set<QString> nombres;
    // Counts the settings in the list, while the set keeps distinct names; a name used twice would
    // leave the set smaller than n.
    int n = 0;
// VELMOR_AJUSTES_DALVEX applies this to each setting of its list, so a setting added there is
// tested without touching this code. It calls the accessor by its own name, VlrIni followed by the
// setting, with the value argument left to its default.
#define VELMOR_X(a)                                                                                       \
    nombres.insert(NombreAjuste(Ajuste::a));                                                              \
    ++n;                                                                                                  \
    VlrIni##a("G");
    VELMOR_AJUSTES_DALVEX(VELMOR_X)
#undef VELMOR_X
    QCOMPARE(int(nombres.size()), n);
    QVERIFY(e.cajas().cajas().isEmpty());
    // One row fewer than settings: SubfijoOrdenante and SubfijoPresentador use the same key and
    // company, so the second one read finds the row of the first.
    QCOMPARE(FilasGuia(), n - 1);
    // This setting is stored under CUALQUIERA as application too, not under DalVex, and its
    // default is the single character 0xAE.
    QCOMPARE(Guia("CUALQUIERA", "CUALQUIERA", "Dibujo del MsFlexGrid para poner «La Carita»"),
        QVariant(QString(QChar(0xAE))));
    QCOMPARE(Guia("DalVex", "PRUEBA", "Subfijo del Presentador, Norma 19 y/o 58"), QVariant("000"));
    // The name of a setting is the name of its accessor, prefix included; the test messages and
    // row names below rely on it.
    QCOMPARE(NombreAjuste(Ajuste::ModeloListado), QString("VlrIniModeloListado"));
    // The 2008 build's keys.
    QCOMPARE(Guia("DalVex", "PRUEBA", "Plan 08: Cuenta de Mayor para Impuesto IRPF Acreedor"), QVariant("475"));
    // Inventory groups of the 2008 build, with 8 and 9 added to the five of the old chart; the key
    // differs between the builds as well.
    QCOMPARE(Guia("DalVex", "PRUEBA",
                 "LsRegMer: Grupo de Ctas Inventario del Plan08 separados por Coma (Balances, Cierre y Apertura)"),
        QVariant("1,2,3,4,5,8,9"));
}

namespace
{

// Every row of the settings table, as "application|scope|key|value".
QStringList filasGuia()
{
    const Base v = Estado().ConexionVelmor;
    QStringList r;
    auto q = Consulta(v, "SELECT Aplica, Empresa, Clave, Cosa FROM " + v.tabla("GranGuia"));
    // A query that fails gives an empty list, so the checks that look for a row in it fail instead
    // of passing unnoticed.
    while (q && q->next())
        r << q->value(0).toString() + "|" + q->value(1).toString() + "|" + q->value(2).toString() + "|"
                + q->value(3).toString();
    return r;
}

// What one setting leaves in the table when it is read for the first time, in each chart build.
// The two null pointers save repeating a key or value that does not change between builds.
struct Defecto {
    Ajuste a;
    const char* aplica;
    const char* empresa;
    const char* clave08;
    const char* claveVieja; // nullptr: the same key in both builds
    const char* valor08;
    const char* valorViejo; // nullptr: the same value in both builds
};

// The row each setting creates when read with mode "G" and no value. The chart
// routines are the test's own: "a" marks a widened code, "t" a transformed one.
const Defecto kDefectos[] = {
    { Ajuste::IgicCanarias, "DALVEX", "PRUEBA",
        "Este Cliente ¿Reside en Canarias y se le Aplica el IGIC sustituyendo al IVA?", nullptr, "N", nullptr },
    { Ajuste::CtaDescuadres, "DALVEX", "PRUEBA", "Código Cuenta Diferencias o Descuadres", nullptr,
        "t57000009999", "a57000009999" },
    { Ajuste::CtaPerdiGanan, "DALVEX", "PRUEBA", "Código de la Cuenta de Perdidas y Ganancias", nullptr,
        "t12902008", "a12902008" },
    { Ajuste::CtaMovtosProhibidos, "DALVEX", "PRUEBA",
        "Código Cuenta que recibe los Movtos de las Cuentas Prohibidas", nullptr, "t55500000001",
        "555000000001" },
    { Ajuste::MayorIvaDiferido, "DALVEX", "PRUEBA", "Plan 08: Cuenta de Mayor para Impuesto Iva Diferido",
        nullptr, "4780", nullptr },
    { Ajuste::GeneradosTitulos08, "DALVEX", "PRUEBA", "Plan 08: Generados Titulos", nullptr, "N", nullptr },
    { Ajuste::FechaSeguridad, "DALVEX", "PRUEBA",
        "Fecha de Seguridad o Ultimo Dia que está prohibido hacer un Asiento", nullptr, "31/12/2007", nullptr },
    { Ajuste::TraspasadoPlan07, "DALVEX", "PRUEBA", "Plan 08: ¿Se ha Traspasado la Contabilidad Plan 07?",
        nullptr, "N", nullptr },
    { Ajuste::ProhibeApertura08, "DALVEX", "PRUEBA",
        "Plan 08: Apertura 08 Finalizada. ¿SE PROHÍBE YA el uso del Pgm Apertura 08?", nullptr, "N", nullptr },
    { Ajuste::MayorIrpfAcreedor, "DALVEX", "PRUEBA", "Plan 08: Cuenta de Mayor para Impuesto IRPF Acreedor",
        "Cuenta de Mayor para Impuesto IRPF Acreedor", "t475", "475" },
    { Ajuste::MayorIrpfDeudor, "DALVEX", "PRUEBA", "Plan 08: Cuenta de Mayor para Impuesto IRPF Deudor",
        "Cuenta de Mayor para Impuesto IRPF Deudor", "t473", "473" },
    { Ajuste::MayorIvaRepercutido, "DALVEX", "PRUEBA",
        "Plan 08: Cuenta de Mayor para Impuesto Iva Repercutido y Similares",
        "Cuenta de Mayor para Impuesto Iva Repercutido y Similares", "t477", "477" },
    { Ajuste::MayorIvaSoportado, "DALVEX", "PRUEBA",
        "Plan 08: Cuenta de Mayor para Impuesto Iva Soportado y Similares",
        "Cuenta de Mayor para Impuesto Iva Soportado y Similares", "t472", "472" },
    { Ajuste::GruposBalMeses, "DALVEX", "PRUEBA",
        "LsRegMer: Grupos de Cuentas de Balances por Meses para el Plan08 (Separados por Coma)",
        "LsRegMer: Grupos de las Cuentas de los Balances por Meses (Separados por Coma)", "1,2,3,4,5,6,7,8,9",
        "1,2,3,4,5,6,7" },
    { Ajuste::GruposInventario, "DALVEX", "PRUEBA",
        "LsRegMer: Grupo de Ctas Inventario del Plan08 separados por Coma (Balances, Cierre y Apertura)",
        "LsRegMer: Grupos de las Cuentas de Inventario Separados por Coma (Balances, Cierre y Apertura)",
        "1,2,3,4,5,8,9", "1,2,3,4,5" },
    { Ajuste::GruposPerdiGanan, "DALVEX", "PRUEBA",
        "LsRegMer: Grupos de las Cuentas para Calcular Perdidas y Ganancias (Separados por Coma)", nullptr, "6,7",
        nullptr },
    { Ajuste::SeparaSegunSaldo, "DALVEX", "PRUEBA", "LsRegMer: ¿Separa Cuentas segun Saldo? («Si,No»)", nullptr,
        "N", nullptr },
    { Ajuste::CifrasNivelMayor, "DALVEX", "PRUEBA",
        "LsRegMer: Nº de Cifras del Nivel de Mayor o de las Cuentas a Listar", nullptr, "3", nullptr },
    { Ajuste::AstoAjusteAutom, "DALVEX", "CUALQUIERA", "Código Asiento en los Ajustes Automáticos, tipo «PELNAR»",
        nullptr, "", nullptr },
    { Ajuste::MayorCuadreAjuste, "DALVEX", "CUALQUIERA",
        "Mayor Cuentas a realizar Cuadre Automático por Ajuste, tipo «PELNAR»", nullptr, "t4300", "4300" },
    { Ajuste::AjusteDefecto, "DALVEX", "CUALQUIERA",
        "Valor Defecto Ajuste Cuentas tipo «PELNAR», MULTIPLICADO POR 100, o sea, Centimos", nullptr, "", nullptr },
    { Ajuste::AjusteMaximo, "DALVEX", "CUALQUIERA",
        "Valor Máximo Ajuste Cuentas tipo «PELNAR», MULTIPLICADO POR 100, o sea, Nº de Centimos", nullptr, "",
        nullptr },
    { Ajuste::AstoRgoCltes, "DALVEX", "PRUEBA", "Código Asiento Confección Riesgo de Clientes", nullptr, "KKRG",
        nullptr },
    { Ajuste::DiasVtoRiesgo, "DALVEX", "PRUEBA", "Numero Dias Vencimiento Asiento Riesgo", nullptr, "15", nullptr },
    { Ajuste::HacerRgoCltes, "DALVEX", "PRUEBA", "Al hacer Remesas, ¿Debe hacer Asiento de Riesgo? (S/N/P)",
        nullptr, "P", nullptr },
    { Ajuste::VtoMovtosIrpf, "DALVEX", "PRUEBA", "Vencimiento Movtos IRPF, ¿(M)Mes, (T)Trim o (A)Año?", nullptr,
        "T", nullptr },
    { Ajuste::VtoMovtosIva, "DALVEX", "PRUEBA", "Vencimiento Movtos IVA, ¿(M)Mes o (T)Trimestre?", nullptr, "T",
        nullptr },
    { Ajuste::TransacCierreApertura, "DALVEX", "CUALQUIERA",
        "En el Cierre y Apertura ¿Hace Transacciones? (Diferente de «N» equivale a «S»)", nullptr, "S", nullptr },
    { Ajuste::TotalFraExtranjero, "DALVEX", "PRUEBA",
        "Asientos Impuestos Extranjero: Habilitar Cuadro para poner Total Factura", nullptr, "S", nullptr },
    { Ajuste::CambiaTxtRemesa, "DALVEX", "PRUEBA",
        "Al hacer la Remesa, ¿Cambia Texto Tecleado para indicar banco de remesa? (S/N=)", nullptr, "N", nullptr },
    { Ajuste::NombreTerceroIvaIrpf, "DALVEX", "CUALQUIERA",
        "Concepto en Formulario de IVA_IRPF, ¿Pone el Nombre Tercero? (SI/XX)", nullptr, "SI", nullptr },
    { Ajuste::MovtosPosNeg, "DALVEX", "PRUEBA",
        "Al Contabilizar una Factura de Impuestos, ¿Debe hacer Movtos Positivo y Negativo?", nullptr, "SI", nullptr },
    { Ajuste::CancelaPosNeg, "DALVEX", "PRUEBA",
        "Al Contabilizar el Positivo y Negativo, ¿Debe Cancelar dichos Movimientos?", nullptr, "SI", nullptr },
    { Ajuste::SeriesRectifRepercutidas, "DALVEX", "PRUEBA",
        "Series de Facturas Repercutidas, pero Rectificativas, separadas por comas", nullptr, ",FR,", nullptr },
    { Ajuste::SeriesRectifSoportadas, "DALVEX", "PRUEBA",
        "Series de Facturas Soportadas, pero Rectificativas, separadas por comas", nullptr, ",SR,", nullptr },
    { Ajuste::RemesasBcoClte1, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Clientes 01", nullptr, "KKta5720",
        "KKa5720" },
    { Ajuste::RemesasBcoClte2, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Clientes 02", nullptr, "KK", nullptr },
    { Ajuste::RemesasBcoClte3, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Clientes 03", nullptr, "KK", nullptr },
    { Ajuste::RemesasBcoRgoClte1, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Riesgo Clientes 01", nullptr,
        "KKta5208", "KKa5208" },
    { Ajuste::RemesasBcoRgoClte2, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Riesgo Clientes 02", nullptr, "KK",
        nullptr },
    { Ajuste::RemesasBcoRgoClte3, "DALVEX", "PRUEBA", "Remesas: Mayor Banco Riesgo Clientes 03", nullptr, "KK",
        nullptr },
    { Ajuste::RemesasClte1, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 01", nullptr, "KKta4300", "KKa4300" },
    { Ajuste::RemesasClte2, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 02", nullptr, "KK", nullptr },
    { Ajuste::RemesasClte3, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 03", nullptr, "KK", nullptr },
    { Ajuste::RemesasClte4, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 04", nullptr, "KK", nullptr },
    { Ajuste::RemesasClte5, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 05", nullptr, "KK", nullptr },
    { Ajuste::RemesasClte6, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 06", nullptr, "KK", nullptr },
    { Ajuste::RemesasClte7, "DALVEX", "PRUEBA", "Remesas: Mayor Clientes 07", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte1, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 01", nullptr, "KKta4311",
        "KKa4311" },
    { Ajuste::RemesasRgoClte2, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 02", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte3, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 03", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte4, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 04", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte5, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 05", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte6, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 06", nullptr, "KK", nullptr },
    { Ajuste::RemesasRgoClte7, "DALVEX", "PRUEBA", "Remesas: Mayor Riesgo Clientes 07", nullptr, "KK", nullptr },
    { Ajuste::PagaresBcoPro1, "DALVEX", "PRUEBA", "Pagares: Mayor Banco Proveedores 01", nullptr, "KK", nullptr },
    { Ajuste::PagaresBcoPro2, "DALVEX", "PRUEBA", "Pagares: Mayor Banco Proveedores 02", nullptr, "KK", nullptr },
    { Ajuste::PagaresBcoPro3, "DALVEX", "PRUEBA", "Pagares: Mayor Banco Proveedores 03", nullptr, "KK", nullptr },
    { Ajuste::PagaresProvee1, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 01", nullptr, "KKta4000",
        "KKa4000" },
    { Ajuste::PagaresProvee2, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 02", nullptr, "KKta4100",
        "KKa4100" },
    { Ajuste::PagaresProvee3, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 03", nullptr, "KK", nullptr },
    { Ajuste::PagaresProvee4, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 04", nullptr, "KK", nullptr },
    { Ajuste::PagaresProvee5, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 05", nullptr, "KKta4100",
        "KKa4100" },
    { Ajuste::PagaresProvee6, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 06", nullptr, "KK", nullptr },
    { Ajuste::PagaresProvee7, "DALVEX", "PRUEBA", "Pagares: Mayor Proveedores 07", nullptr, "KK", nullptr },
    { Ajuste::NombreFileNorma19, "DALVEX", "PRUEBA", "Nombre Archivo que Graba con Norma 19", nullptr,
        "A:\\NORMA19.CSB", nullptr },
    { Ajuste::NombreFileNorma58, "DALVEX", "PRUEBA", "Nombre Archivo que Graba con Norma 58", nullptr,
        "A:\\NORMA58.CSB", nullptr },
    { Ajuste::SubfijoOrdenante, "DALVEX", "PRUEBA", "Subfijo del Presentador, Norma 19 y/o 58", nullptr, "000",
        nullptr },
    { Ajuste::SubfijoPresentador, "DALVEX", "PRUEBA", "Subfijo del Presentador, Norma 19 y/o 58", nullptr, "000",
        nullptr },
    { Ajuste::CdPlazaINE, "DALVEX", "PRUEBA",
        "Código del Instituto Nacional de Estadística para la Plaza del Ordenante", nullptr, "000000000", nullptr },
    { Ajuste::Norma58CccCeros, "DALVEX", "CUALQUIERA", "¿Puede confeccionar Norma 58 con CCC=20 Ceros? (SI/NO)",
        nullptr, "NO", nullptr },
    { Ajuste::CaracterRelleno, "DALVEX", "CUALQUIERA", "Carac.Relleno en Lineas de la Conversión Numero/Letras",
        nullptr, "=", nullptr },
    { Ajuste::OrdenCamposCuenta, "DALVEX", "PRUEBA", "Consulta Cuenta Contable, campos «CdCt,TxCt» o «TxCt,CdCt»",
        nullptr, "CdCt,TxCt", nullptr },
    { Ajuste::ApundterConMovtos, "DALVEX", "PRUEBA", "En Form «Apundter»: ¿Incluye los movimientos?(S/N)",
        nullptr, "N", nullptr },
    { Ajuste::DibujoCarita, "CUALQUIERA", "CUALQUIERA", "Dibujo del MsFlexGrid para poner «La Carita»", nullptr,
        "\xC2\xAE", nullptr },
    { Ajuste::TraspaMsDos, "DALVEX", "PRUEBA", "La Contabilidad Vieja en Ms_Dos, ¿Ha sido Traspasada?", nullptr,
        "NO", nullptr },
};

} // namespace

void TstAjustesDalVex::defectos_data()
{
    QTest::addColumn<bool>("viejo");
    QTest::newRow("2008") << false;
    QTest::newRow("plan viejo") << true;
}

// Reads every setting once with mode "G" and no value, in one database, and checks the row it
// creates down to the spelling of its key. The rows pile up from one setting to the next, so each
// step compares the table before and after the call.
void TstAjustesDalVex::defectos()
{
    QFETCH(bool, viejo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s, viejo));
    // With the fakes in place a default shows its route: "KKta5720" was widened, transformed and
    // then given its prefix, while "4780" went through neither routine.
    PonRutinasPlan(ampliaFalsa, transformaFalsa);
    int n = 0;
// Only counts the settings. The comparison below makes the test fail when a setting joins the list
// without its line in kDefectos.
#define VELMOR_X(a) ++n;
    VELMOR_AJUSTES_DALVEX(VELMOR_X)
#undef VELMOR_X
    QCOMPARE(int(std::size(kDefectos)), n);
    for (const Defecto& d : kDefectos) {
        const QString nombre = NombreAjuste(d.a);
        // UTF-8 has to be decoded here: the keys hold accents and quotation marks, and they must
        // match the stored text exactly. The key of the 2008 build also serves the old one when no
        // other is given.
        const QString clave = QString::fromUtf8(viejo && d.claveVieja ? d.claveVieja : d.clave08);
        const QString valor = QString::fromUtf8(viejo && d.valorViejo ? d.valorViejo : d.valor08);
        const QString fila = QString::fromLatin1(d.aplica) + "|" + d.empresa + "|" + clave + "|" + valor;
        // Taken before the call, so that rows made by earlier settings are not mistaken for new
        // ones.
        const QStringList antes = filasGuia();
        const QString leido = VlrIni(d.a, "G", "");
        const QStringList despues = filasGuia();
        // The one row of the setting, with its key written exactly, and nothing else.
        QVERIFY2(despues.contains(fila), qPrintable(nombre + ": " + despues.join("\n")));
        // A row that is neither old nor the expected one means that the accessor wrote under a
        // second key or changed another setting. A setting whose row already exists, like the
        // second of the two subfijo settings, adds nothing and still passes.
        for (const QString& f : despues)
            QVERIFY2(antes.contains(f) || f == fila, qPrintable(nombre + ": " + f));
        // The prefix is stored but not returned: the row "KKta4300" answers "ta4300", and a bare
        // "KK" answers an empty string.
        QVERIFY2(leido == (valor.startsWith("KK") ? valor.mid(2) : valor), qPrintable(nombre + ": " + leido));
    }
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstAjustesDalVex::mayoresPorPlan_data()
{
    QTest::addColumn<bool>("viejo");
    // The setting travels as an int and is cast back to Ajuste in the test body.
    QTest::addColumn<int>("ajuste");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("esperado");
    // Defaults that pass through the chart routines in different ways. The old build widens some
    // codes ("a5720") and leaves others alone ("475"); the 2008 build transforms them, after
    // widening in the case of the remittance and promissory note ledgers ("ta5720").
    // MayorIvaDiferido is the same in both.
    const struct {
        Ajuste a;
        const char* claveVieja;
        const char* clave08;
        const char* viejo;
        const char* nuevo;
    } casos[] = {
        { Ajuste::MayorIrpfAcreedor, "Cuenta de Mayor para Impuesto IRPF Acreedor",
            "Plan 08: Cuenta de Mayor para Impuesto IRPF Acreedor", "475", "t475" },
        { Ajuste::MayorCuadreAjuste, "Mayor Cuentas a realizar Cuadre Automático por Ajuste, tipo «PELNAR»",
            nullptr, "4300", "t4300" },
        { Ajuste::CtaMovtosProhibidos, "Código Cuenta que recibe los Movtos de las Cuentas Prohibidas", nullptr,
            "555000000001", "t55500000001" },
        { Ajuste::CtaDescuadres, "Código Cuenta Diferencias o Descuadres", nullptr, "a57000009999",
            "t57000009999" },
        { Ajuste::CtaPerdiGanan, "Código de la Cuenta de Perdidas y Ganancias", nullptr, "a12902008",
            "t12902008" },
        { Ajuste::RemesasBcoClte1, "Remesas: Mayor Banco Clientes 01", nullptr, "a5720", "ta5720" },
        { Ajuste::PagaresProvee5, "Pagares: Mayor Proveedores 05", nullptr, "a4100", "ta4100" },
        { Ajuste::MayorIvaDiferido, "Plan 08: Cuenta de Mayor para Impuesto Iva Diferido", nullptr, "4780",
            "4780" },
    };
    // Each case gives two rows, one for each build, named after the setting, such as
    // viejo/VlrIniCtaDescuadres.
    for (const auto& c : casos) {
        const QString vieja = QString::fromUtf8(c.claveVieja);
        // Of these settings only MayorCuadreAjuste is shared by all companies.
        const QString empresa = c.a == Ajuste::MayorCuadreAjuste ? "CUALQUIERA" : "PRUEBA";
        QTest::addRow("viejo/%s", qPrintable(NombreAjuste(c.a))) << true << int(c.a) << vieja << empresa << c.viejo;
        // A null clave08 means that the 2008 build keeps the old key.
        QTest::addRow("2008/%s", qPrintable(NombreAjuste(c.a)))
            << false << int(c.a) << (c.clave08 ? QString::fromUtf8(c.clave08) : vieja) << empresa << c.nuevo;
    }
}

void TstAjustesDalVex::mayoresPorPlan()
{
    QFETCH(bool, viejo);
    QFETCH(int, ajuste);
    QFETCH(QString, clave);
    QFETCH(QString, empresa);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s, viejo));
    PonRutinasPlan(ampliaFalsa, transformaFalsa);
    const Ajuste a = Ajuste(ajuste);
    QCOMPARE(VlrIni(a, "G", ""), esperado);
    // In this table only these two settings are stored with "KK". The answer checked above has no
    // prefix, so it is put back to compare the row.
    const QString prefijo = a == Ajuste::RemesasBcoClte1 || a == Ajuste::PagaresProvee5 ? "KK" : "";
    QCOMPARE(Guia("DalVex", empresa, clave), QVariant(prefijo + esperado));
}

void TstAjustesDalVex::cancelaPosNeg()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    const QString posNeg = "Al Contabilizar una Factura de Impuestos, ¿Debe hacer Movtos Positivo y Negativo?";
    const QString cancela = "Al Contabilizar el Positivo y Negativo, ¿Debe Cancelar dichos Movimientos?";
    // Only the first setting gets a row; the second has none and must take its default from the
    // first, "NO" in place of the usual "SI".
    QVERIFY(PonGuia("DalVex", "PRUEBA", posNeg, "NO"));
    QCOMPARE(VlrIniCancelaPosNeg("G", ""), QString("NO"));
    // The value taken from the other setting is stored as the setting's own, so a later change to
    // the first one finds a row already there.
    QCOMPARE(Guia("DalVex", "PRUEBA", cancela), QVariant("NO"));
    // A value given wins; anything but "NO" is "SI".
    QCOMPARE(VlrIniCancelaPosNeg("P", "x"), QString("SI"));
    // The stored row holds the corrected value, not the "x" that was passed.
    QCOMPARE(Guia("DalVex", "PRUEBA", cancela), QVariant("SI"));
}

void TstAjustesDalVex::ejercicios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The default years follow today's date, not the fiscal years 2008 and 2009 set by prepara, so
    // the expected values are worked out at run time.
    const int hoy = QDate::currentDate().year();
    // Two digits and a leading zero, as in the stored value: a run in 2031 expects "31OPEN" for
    // the current year and "30OPEN" for the previous one.
    const QString actu = QString("%1").arg(hoy % 100, 2, 10, QChar('0'));
    const QString ante = QString("%1").arg((hoy - 1) % 100, 2, 10, QChar('0'));
    QCOMPARE(VlrIniEjerActu("G", "", "OPEN"), actu + "OPEN");
    QCOMPARE(VlrIniEjerAnte("G", "", "OPEN"), ante + "OPEN");
    // A read ignores the year and the status passed in, since the first call has already stored
    // the row.
    QCOMPARE(VlrIniEjerActu("G", "07", "CLOSE"), actu + "OPEN");
    QCOMPARE(VlrIniEjerActu("P", "09", "CLOSE"), QString("09CLOSE"));
    // The status is matched in upper case only: "close" is not taken as CLOSE and the year is
    // stored as open.
    QCOMPARE(VlrIniEjerActu("P", "09", "close"), QString("09OPEN"));
    QCOMPARE(Guia("DalVex", "PRUEBA", "EjerActu"), QVariant("09OPEN"));
    QCOMPARE(VlrIniAliasCliente(), QString("Indeterminado"));
    // Shared by all companies, so it is looked up under Cualquiera; Guia puts that in upper case.
    QCOMPARE(Guia("DalVex", "Cualquiera", "Nombre Cliente o Alias en Velmor"), QVariant("Indeterminado"));
}

void TstAjustesDalVex::cagaetaYModelo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The key is built from the form and control names in upper case, so frmDoctosUnidos is stored
    // as FRMDOCTOSUNIDOS.
    const QString mosca = "Cagaeta Mosca en Formulario «FRMDOCTOSUNIDOS» NameChk «CHKCRYSTALREPORT»";
    // "Si" is not kept: the row is created with "X". The plain "S" written further down is stored
    // as it is.
    QCOMPARE(VlrIniCagaetaMosca("G", "frmDoctosUnidos", "chkCrystalReport", "Si"), QString("X"));
    QCOMPARE(Guia("KUM", "PRUEBA", mosca), QVariant("X"));
    QCOMPARE(VlrIniCagaetaMosca("P", "frmDoctosUnidos", "chkCrystalReport", "S"), QString("S"));
    QCOMPARE(Guia("KUM", "PRUEBA", mosca), QVariant("S"));

    // Each listing has its own row, with the name of the listing in upper case inside the key.
    // These settings belong to application KUM, not DalVex.
    const QString modelo = "Modelo Predeterminado para el Listado<RECIBONEG>";
    QCOMPARE(VlrIniModeloListado("ReciboNeg", "G", ""), QString("00"));
    QCOMPARE(Guia("KUM", "PRUEBA", modelo), QVariant("00"));
    // The model code is put in upper case before it is stored, so "ab" is answered and saved as
    // "AB".
    QCOMPARE(VlrIniModeloListado("ReciboNeg", "P", "ab"), QString("AB"));
    QCOMPARE(Guia("KUM", "PRUEBA", modelo), QVariant("AB"));
}

void TstAjustesDalVex::numericas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // Listing, model and line number are all part of the key, so every line of a model keeps its
    // own length.
    const QString linea2 = "Convers.Num/Let: Listado<RECIBONEG> Modelo<00> Long.Linea<2>";
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 2, "G", 0), std::optional<int>(80));
    QCOMPARE(Guia("KUM", "PRUEBA", linea2), QVariant("80"));
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 1, "G", 0), std::optional<int>(57));
    QCOMPARE(Guia("KUM", "PRUEBA", "Convers.Num/Let: Listado<RECIBONEG> Modelo<00> Long.Linea<1>"), QVariant("57"));
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 2, "P", 75), std::optional<int>(75));
    // Reads back the 75 just written; the default of 80 applies only while there is no row.
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 2, "G", 0), std::optional<int>(75));

    const QString rbos = "NºMáx de Rbos a Desglosar Fra con el Form de «IVAS»";
    // Here the number passed to a read is the default: 60 is stored when no row exists, but once
    // 70 has been written, the same call answers 70.
    QCOMPARE(VlrIniNumMaxRbosDeFras("G", 60), std::optional<int>(60));
    QCOMPARE(Guia("DalVex", "PRUEBA", rbos), QVariant("60"));
    QCOMPARE(VlrIniNumMaxRbosDeFras("P", 70), std::optional<int>(70));
    QCOMPARE(VlrIniNumMaxRbosDeFras("G", 60), std::optional<int>(70));

    // Bad modes: the message of each, the number back, the row untouched.
    e.cajas().ok().ok();
    // With an unknown mode the number passed comes back, 10, and not the 70 in the table.
    QCOMPARE(VlrIniNumMaxRbosDeFras("g", 10), std::optional<int>(10));
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 2, "x", 0), std::optional<int>(80));
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).texto, malModo("VlrIniNumMaxRbosDeFras"));
    // Boxes are checked in the order of the calls; this accessor puts 6 line breaks before its
    // text and 5 after it.
    QCOMPARE(e.cajas().cajas().at(1).texto, malModo("VlrIniNdLetrasEnLin", 6, 5));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("ERROR: Parámetro mal pasado"));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbCritical));
    QCOMPARE(Guia("DalVex", "PRUEBA", rbos), QVariant("70"));

    // A stored text that is no number reaches the caller.
    const Base v = Estado().ConexionVelmor;
    // Written straight to the table, as the accessor takes an int and could not store such a text.
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("GranGuia") + " SET Cosa = ? WHERE Clave = ?", { "abc", linea2 }));
    // The failure travels as an empty optional, with its number left in Err(); a caller has to
    // test the result before using it as a length.
    QCOMPARE(VlrIniNdLetrasEnLin("ReciboNeg", "00", 2, "G", 0), std::nullopt);
    QCOMPARE(Err().numero, 13);
}

void TstAjustesDalVex::claveAntigua()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    const QString antigua = "¿Permite confeccionar Norma 58 con CCC=20 Ceros? (SI/NO)";
    // A row under an earlier wording of the key, holding the opposite of the default, so a value
    // carried over would show in the answer.
    QVERIFY(PonGuia("DalVex", "Cualquiera", antigua, "SI"));
    // The former value is not carried over.
    QCOMPARE(VlrIniNorma58CccCeros("G", ""), QString("NO"));
    // Reading the setting deletes the row with the old key, and the count below proves that only
    // the new row remains.
    QVERIFY(!Guia("DalVex", "Cualquiera", antigua).isValid());
    QCOMPARE(FilasGuia(), 1);
}

void TstAjustesDalVex::cuentaSinBase()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // A valid account is stored beforehand, to show that the failed write does not replace it.
    QVERIFY(PonGuia("DalVex", "PRUEBA", kPerdiGanan, "572000000001"));
    // An unconnected base in place of the accounting one, so that looking up account 999 fails
    // with an error instead of answering that it does not exist.
    Estado().ConexionDalVex = Base();
    e.cajas().ok();
    // The account cannot be checked: nothing is stored, nothing answered.
    QCOMPARE(VlrIniCtaPerdiGanan("P", "999"), QString());
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // In accesores an account that does not exist is replaced by the default; here the lookup
    // itself failed, so even the default is not written.
    QCOMPARE(Guia("DalVex", "PRUEBA", kPerdiGanan), QVariant("572000000001"));
    // A read without a value never asks the accounting base.
    QCOMPARE(VlrIniCtaPerdiGanan("G", ""), QString("572000000001"));
}

// Each row gives what is stored before, the call and its result. The setting holds a folder
// without its drive; the answer is the drive passed by the caller, always F in these rows,
// followed by that folder.
void TstAjustesDalVex::dirTitulosTxt_data()
{
    QTest::addColumn<bool>("viejo");
    QTest::addColumn<QVariant>("previo");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("carpeta");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("guardado");
    // The default folder of the old build as it is stored, beginning with the colon so that
    // putting a drive letter in front completes the path.
    const QString viejo = ":\\Velmor.Win\\DalVexViejo\\DtsEnTxt\\";
    // A stored full path is cut at both ends: the D and the file name go, the row is rewritten
    // with the folder alone, and the answer starts with F.
    QTest::newRow("viejo con disco y fichero")
        << true << QVariant("D:\\Velmor.Win\\DalVexViejo\\DtsEnTxt\\Titulos.Txt") << "G" << "" << "F" + viejo
        << viejo;
    QTest::newRow("viejo por defecto") << true << QVariant() << "G" << "" << "F" + viejo << viejo;
    QTest::newRow("2008 por defecto") << false << QVariant() << "G" << "" << "F:\\Velmor.Win\\"
                                      << ":\\Velmor.Win\\";
    // The E in the path given is dropped and F takes its place; the name of the workbook is
    // removed as well.
    QTest::newRow("2008 graba") << false << QVariant() << "P" << "E:\\Planes\\NUEVOPLAN08.XLS"
                                << "F:\\Planes\\" << ":\\Planes\\";
    // A stored folder that climbs above the drive is replaced by the default, in the answer and in
    // the row.
    QTest::newRow("fuera de la unidad") << false << QVariant(":\\..\\..\\etc\\") << "G" << ""
                                        << "F:\\Velmor.Win\\" << ":\\Velmor.Win\\";
    // A folder that does not begin with ":\" is taken as it stands, after the drive.
    QTest::newRow("sin dos puntos") << false << QVariant("Planes\\") << "G" << "" << "FPlanes\\"
                                    << "Planes\\";
    // The file name is removed, but no colon is added, so the answer is the F followed directly by
    // the stored text.
    QTest::newRow("viejo sin dos puntos") << true << QVariant("\\Velmor.Win\\Titulos.txt") << "G" << ""
                                          << "F\\Velmor.Win\\" << "\\Velmor.Win\\";
    QTest::newRow("graba sin disco") << false << QVariant() << "P" << "Planes\\" << "FPlanes\\"
                                     << "Planes\\";
}

void TstAjustesDalVex::dirTitulosTxt()
{
    QFETCH(bool, viejo);
    QFETCH(QVariant, previo);
    QFETCH(QString, modo);
    QFETCH(QString, carpeta);
    QFETCH(QString, esperado);
    QFETCH(QString, guardado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s, viejo));
    // The two builds differ in key and in scope: the old one keeps a folder for each company, the
    // 2008 one a single folder for all.
    const QString clave = viejo
        ? "Disco y Directorio Completo del fichero «Titulos.txt»"
        : "Plan 08: Directorio(sin disco) de la Hoja Excel, con los nuevos Títulos «NuevoPlan08.xls»";
    const QString empresa = viejo ? "PRUEBA" : "CUALQUIERA";
    // An invalid previo leaves the table without the row, so the default has to be created.
    if (previo.isValid())
        QVERIFY(PonGuia("DalVex", empresa, clave, previo.toString()));
    QCOMPARE(VlrIniDirTitulosTxt("F", modo, carpeta), esperado);
    QCOMPARE(Guia("DalVex", empresa, clave), QVariant(guardado));
}

void TstAjustesDalVex::ficheros()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The file name and the scope of the row come from the active company, and the drive of the
    // stored default comes from DiscoDalVex.
    Estado().KeyEmpActiva = "EMPRE1";
    Estado().DiscoDalVex = "D";
    const QString movtos = "Disco, Directorio y Nombre del Fichero con Movtos Contables";
    // The drive asked for and the one stored are independent: the row is created with D, from
    // DiscoDalVex, while the answer begins with the E passed in.
    QCOMPARE(VlrIniFileMovtosTxt("E", "G", ""), QString("E:\\Velmor.Win\\DalVex\\DtsEnTxt\\EMPRE1.Txt"));
    QCOMPARE(Guia("DalVex", "EMPRE1", movtos), QVariant("D:\\Velmor.Win\\DalVex\\DtsEnTxt\\EMPRE1.Txt"));
    // The G of the path given is replaced in the answer by the F of the call.
    QCOMPARE(VlrIniFileMovtosTxt("F", "P", "G:\\Otra\\Movtos.txt"), QString("F:\\Otra\\Movtos.txt"));
    // A path that goes up with ".." is refused and the company's default file is answered instead.
    QCOMPARE(VlrIniFileMovtosTxt("F", "P", "G:\\..\\Movtos.txt"), QString("F:\\Velmor.Win\\DalVex\\DtsEnTxt\\EMPRE1.Txt"));
    // The stored path from its second character, whatever the first.
    QCOMPARE(VlrIniFileMovtosTxt("F", "P", ":\\Otra\\Movtos.txt"), QString("F\\Otra\\Movtos.txt"));
    QCOMPARE(Guia("DalVex", "EMPRE1", movtos), QVariant(":\\Otra\\Movtos.txt"));
    Estado().NombrePrograma = "velmor07";
    // Another company, because EMPRE1 already has a row and would answer that path; EMPRE2 has
    // none and shows the default folder of the old build.
    Estado().KeyEmpActiva = "EMPRE2";
    QCOMPARE(VlrIniFileMovtosTxt("E", "G", ""), QString("E:\\Velmor.Win\\DalVexViejo\\DtsEnTxt\\EMPRE2.Txt"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstAjustesDalVex::carpetas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The active company names the last folder. The two drives differ on purpose, to show which
    // one each accessor takes when it is given none: C from DiscoComodos for the models, D from
    // DiscoDalVex for the listings.
    Estado().KeyEmpActiva = "EMPRE1";
    Estado().DiscoDalVex = "D";
    Estado().DiscoComodos = "C";

    // Tax-office models: the former rows go, the company's folder is made.
    const QString antigua = "Disco y Directorio de los Modelos HP";
    // Rows with the former key in both scopes, to check that the accessor removes both of them.
    QVERIFY(PonGuia("DalVex", "Cualquiera", antigua, "X:\\HP\\"));
    QVERIFY(PonGuia("DalVex", "EMPRE1", antigua, "X:\\HP\\"));
    QCOMPARE(VlrIniDirModelosHP("G", "", ""), QString("C:\\AEAT\\EMPRE1\\"));
    // Drives are folders under the test's home, so C:\AEAT\EMPRE1 appears there as AEAT/EMPRE1.
    // Reading the setting is enough to create it.
    QVERIFY(QDir(enCasa("AEAT/EMPRE1")).exists());
    // Both former rows are gone and one new row is left.
    QCOMPARE(FilasGuia(), 1);
    // The row holds the common folder alone, without drive or company; the accessor adds both to
    // its answer, so all companies share the row.
    QCOMPARE(Guia("DalVex", "Cualquiera", "Nuevo Directorio (Sin Disco), para los Modelos HP"), QVariant(":\\AEAT\\"));
    // The folder given climbs out of the drive, so the default is used on drive E, and the next
    // check makes sure that no folder was made outside.
    QCOMPARE(VlrIniDirModelosHP("P", "E", ":\\..\\..\\Fuera\\"), QString("E:\\AEAT\\EMPRE1\\"));
    QVERIFY(!QDir(enCasa("../../Fuera")).exists());

    // Report listings.
    const QString crystal = "Disco y Directorio de los listados con Crystal Report";
    // Queued for the notice that no drive was given; the call below shows it and goes on with D.
    e.cajas().ok();
    QCOMPARE(VlrIniFileCrystalReport_Tbq("", "G", ""), QString("D:\\Velmor.Win\\KUM\\Crystal\\EMPRE1\\"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).texto,
        SaltosDeLinea(6) + "VlrIniFileCrystalReport_Tbq sin Disco. Asume « D »" + SaltosDeLinea(5));
    QVERIFY(QDir(enCasa("Velmor.Win/KUM/Crystal/EMPRE1")).exists());
    // The F is dropped and the folder is made on drive D. Unlike the models folder, this one gets
    // no company name added: it is used as given.
    QCOMPARE(VlrIniFileCrystalReport_Tbq("D", "P", "F:\\Listados\\"), QString("D:\\Listados\\"));
    QVERIFY(QDir(enCasa("Listados")).exists());
    // Stored without its drive and under the company, which is why the next read can answer the
    // same folder on drive E.
    QCOMPARE(Guia("KUM", "EMPRE1", crystal), QVariant(":\\Listados\\"));
    QCOMPARE(VlrIniFileCrystalReport_Tbq("E", "G", ""), QString("E:\\Listados\\"));
    // A folder that climbs out of the drive is neither made nor stored.
    QCOMPARE(VlrIniFileCrystalReport_Tbq("D", "P", "F:\\..\\..\\Fuera\\"),
        QString("D:\\Velmor.Win\\KUM\\Crystal\\EMPRE1\\"));
    QVERIFY(!QDir(enCasa("../../Fuera")).exists());
    // The refused folder does not leave the former one in place: the row goes back to the default,
    // which includes the company.
    QCOMPARE(Guia("KUM", "EMPRE1", crystal), QVariant(":\\Velmor.Win\\KUM\\Crystal\\EMPRE1\\"));
    // Still the single box about the missing drive: refusing a folder shows none.
    QCOMPARE(e.cajas().cajas().size(), 1);
}

// Runs on a QCoreApplication, without a graphical interface, so code reached from these tests must
// not create widgets; the boxes are answered and recorded by EntornoPrueba.
QTEST_GUILESS_MAIN(TstAjustesDalVex)
#include "tst_ajustesdalvex.moc"
