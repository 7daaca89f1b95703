/*
 * Checks the accounting constants that are kept as rows of GranGuia. A test calls an accessor with
 * mode "G" (read) or "P" (write), then reads the row back on its own path through guia, so the
 * returned value and the stored text are checked separately. Tests open EntornoPrueba, then
 * SesionPrueba, then call prepara, in that order. Estado().KeyEmpActiva decides whose rows the
 * accessors use, and switching it to SYSTEM is how a test gets a missing row again. Answers to
 * message boxes are queued in e.cajas() before the call that shows them.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

using Accesor = QString (*)(const QString&, const QString&);

// One constant under test. nombre labels a failure and is also the key by which
// normalizaLoQueSeGraba finds its entry. clave and defecto are UTF-8 bytes, some with accents or
// «», so they have to go through QString::fromUtf8 before being compared.
struct Fila {
    const char* nombre;
    Accesor accesor;
    const char* clave;
    const char* defecto;
};

// Every (mode, value) constant with its key text and default.
// clang-format off
const Fila kFilas[] = {
    {"CtaIvaHonorarios", VlrIniCtaIvaHonorarios, "Codigo Cuenta de Iva (Honorarios)", "4770001"},
    {"CtaVentasHonorarios", VlrIniCtaVentasHonorarios, "Codigo Cuenta Ventas (Honorarios)", "7050001"},
    {"AstoContaLiq", VlrIniAstoContaLiq, "Cod.Asiento por Defecto en CONTALIQ", "LQ"},
    {"AstoDevolRbos", VlrIniAstoDevolRbos, "Cod.Asiento por Defecto Devolucion Recibos Banco", "DR"},
    {"AstoFraHonor", VlrIniAstoFraHonor, "Cod.Asiento por Defecto Factura Honorarios", "IR"},
    {"AstoRemesa", VlrIniAstoRemesa, "Cod.Asiento por Defecto Remesa al Banco", "RM"},
    {"CntLiquid", VlrIniCntLiquid, "Cod.Contador por Defecto de Liquidaciones", "LQ"},
    {"PathHExcel", VlrIniPathHExcel, "Disco y Path donde Graba la Hojas Excel en KUM", ":\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA"},
    {"EntidadPresentador", VlrIniEntidadPresentador, "Entidad Bancaria Presentador Soporte", "1234"},
    {"NifLibrador", VlrIniNifLibrador, "Librador de los Recibos en Papel: NIF", "Nif Librador"},
    {"PoblaLibrador", VlrIniPoblaLibrador, "Librador de los Recibos en Papel: POBLACION", "Poblacion del Librador"},
    {"NombreLibrador", VlrIniNombreLibrador, "Librador de los Recibos en Papel: NOMBRE NIF", "Nombre del Librador"},
    {"MonedaBase", VlrIniMonedaBase, "Moneda Base para el KUM de esta Empresa", "PTAS"},
    {"MayorAdministrador", VlrIniMayorAdministrador, "Mayor Administrador", "4102"},
    {"MayorBancoFinca", VlrIniMayorBancoFinca, "Mayor Banco Finca", "5722"},
    {"MayorClientes", VlrIniMayorClientes, "Mayor de Clientes", "4300"},
    {"MayorDeposito", VlrIniMayorDeposito, "Mayor de Deposito", "1852"},
    {"MayorDescuadres", VlrIniMayorDescuadres, "Mayor de Descuadres", "5550"},
    {"MayorFinca", VlrIniMayorFinca, "Mayor de la Finca", "4202"},
    {"MayorPropietario", VlrIniMayorPropietario, "Mayor Propietario", "4302"},
    {"PathNorma19", VlrIniPathNorma19, "Disco y Path donde Graba la Norma 19", ":\\VELMOR.WIN\\NORMA19\\EJER"},
    {"OficinaPresentador", VlrIniOficinaPresentador, "Oficina Bancaria Presentador Soporte", "5678"},
    {"AstosPermiFraHonor", VlrIniAstosPermiFraHonor, "Asientos Permitidos en Factura de Honorarios", ",IR,IR,"},
    {"AstosPermiLiquid", VlrIniAstosPermiLiquid, "Asientos Permitidos en Liquidaciones", ",LQ,"},
    {"MayorPGBalLiq", VlrIniMayorPGBalLiq, "Mayor Perdidas y Ganancias para Balance Liquidación", "1292"},
    {"MayorProvisionFondos", VlrIniMayorProvisionFondos, "Mayor Provision Fondos", "1172"},
    {"MayorReservaLegal", VlrIniMayorReservaLegal, "Mayor Reserva Legal", "1120"},
    {"SecionDespacho", VlrIniSecionDespacho, "Codigo Seccion Despacho", "000"},
    {"TpcIva", VlrIniTpcIva, "Porcentaje de IVA", "21"},
    {"TraspaConcptoMsDos", VlrIniTraspaConcptoMsDos, "¿Traspasados LosConceptos de Ms_Dos?", "NO"},
    {"TraspaFincaMsDos", VlrIniTraspaFincaMsDos, "¿Traspasadas  las Fincas  de Ms_Dos?", "NO"},
    {"TraspaPropiMsDos", VlrIniTraspaPropiMsDos, "¿Traspasados Propietarios de Ms_Dos?", "NO"},
    {"MontaConceptoColumna", VlrIniMontaConceptoColumna, "Al Imprimir LiquidPropDeFin ... ¿Se monta el concepto de la columna? (S/X)", "S"},
    {"LetraDisquetera", VlrIniLetraDisquetera, "Por el Problema con el «Terminal Server», SOLO Letra de la Disquetera (Sin Puntos ni \\)", "A"},
    {"EnsenaHojaExcel", VlrIniEnsenaHojaExcel, "Enseñar Hoja Excel tras su Generación. (Diferente de «NO», es «SI»)=", "SI"},
};
// clang-format on

const QString kMenu = "¿Habilita el Menu para acceder al listado Movtos Porf Clave Cobro?(S/X)";
// Like kMenu, this key is looked up under the company CUALQUIERA and not under the active one, so
// switching company still reaches the same row.
const QString kUsoPrivado = "Uso Privado de TBQ con Año Separado";

// Returns false instead of asserting, so that the QVERIFY around the call ends the test itself and
// not just this helper.
bool prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return false;
    // kFilas expects this same text as the default of MonedaBase.
    Constantes().CdMonedaBase = "PTAS";
    return true;
}

QVariant guia(const QString& clave, const QString& empresa = "PRUEBA") { return Guia("KUM", empresa, clave); }

} // namespace

// Qt Test runs a slot's _data partner first and then the slot once per row it added. The two slots
// fed by FilasMotor take their engine from the row; the others open SQLite directly.
class TstAjustesKum : public QObject
{
    Q_OBJECT
private slots:
    void todos_data() { FilasMotor(); }
    void todos();
    void normalizaLoQueSeGraba_data();
    void normalizaLoQueSeGraba();
    void carpetas();
    void modeloPredeter();
    void fijosYDeLaInstalacion_data() { FilasMotor(); }
    void fijosYDeLaInstalacion();
    void balanLiqui();
    void modoErroneo();
};

// Each constant: a missing row gets its default; what is stored is read back as it
// is (even a value its normalisation would change, and Null as empty); a write of
// an empty value stores the default.
void TstAjustesKum::todos()
{
    // Supplies the motor variable handed to the session below, so it has to come first.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    for (const Fila& f : kFilas) {
        const QString clave = QString::fromUtf8(f.clave);
        const QString defecto = QString::fromUtf8(f.defecto);
        // The row must not exist yet, or the next read would not prove that the default is
        // created. This also means two entries of kFilas cannot share a key.
        QVERIFY2(!guia(clave).isValid(), f.nombre);
        QCOMPARE(f.accesor("G", QString()), defecto);
        QCOMPARE(guia(clave).toString(), defecto);
        // Changed by SQL and not through the accessor, because a write may normalise: "si" written
        // to TraspaConcptoMsDos would be stored as "NO". The WHERE names just the key, which is
        // enough while PRUEBA is the one company with rows.
        QVERIFY(Ejecuta(Estado().ConexionVelmor,
            "UPDATE " + Estado().ConexionVelmor.tabla("GranGuia") + " SET Cosa = ? WHERE Clave = ?", { "si", clave }));
        QCOMPARE(f.accesor("G", QString()), QString("si"));
        QVERIFY(Ejecuta(Estado().ConexionVelmor,
            "UPDATE " + Estado().ConexionVelmor.tabla("GranGuia") + " SET Cosa = NULL WHERE Clave = ?", { clave }));
        // The row exists, though its value is Null, so the "X" passed as default is ignored and an
        // empty text comes back.
        QCOMPARE(f.accesor("G", "X"), QString());
        QCOMPARE(f.accesor("P", QString()), defecto);
        QCOMPARE(guia(clave).toString(), defecto);
    }
    // A value given in a read is the default of a missing row.
    QCOMPARE(VlrIniNifLibrador("G", "B12345678"), QString("Nif Librador"));
    // PRUEBA already holds "Nif Librador", which is why the value given above was ignored. SYSTEM
    // has no such row, so the same call now stores and returns "B12345678".
    Estado().KeyEmpActiva = "SYSTEM";
    QCOMPARE(VlrIniNifLibrador("G", "B12345678"), QString("B12345678"));
    QCOMPARE(guia("Librador de los Recibos en Papel: NIF", "SYSTEM").toString(), QString("B12345678"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The three Traspa constants keep "SI" when it is written exactly so, and the other spellings
// tried become "NO". EnsenaHojaExcel works the other way round: "NO" is kept, while "no" and "X"
// become "SI". AstoRemesa is the control that passes through unchanged.
void TstAjustesKum::normalizaLoQueSeGraba_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("grabado");
    for (const char* f : { "TraspaConcptoMsDos", "TraspaFincaMsDos", "TraspaPropiMsDos" }) {
        // addRow takes a printf-style format, so the constant's name becomes part of the row name,
        // as in "TraspaFincaMsDos si".
        QTest::addRow("%s si", f) << f << "si" << "NO";
        QTest::addRow("%s Si", f) << f << "Si" << "NO";
        QTest::addRow("%s X", f) << f << "X" << "NO";
        QTest::addRow("%s SI", f) << f << "SI" << "SI";
    }
    QTest::newRow("show workbook no") << "EnsenaHojaExcel" << "no" << "SI";
    QTest::newRow("show workbook X") << "EnsenaHojaExcel" << "X" << "SI";
    QTest::newRow("show workbook NO") << "EnsenaHojaExcel" << "NO" << "NO";
    QTest::newRow("other constants keep the case") << "AstoRemesa" << "rm" << "rm";
}

void TstAjustesKum::normalizaLoQueSeGraba()
{
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    QFETCH(QString, grabado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The names in the data rows must be spelled as in kFilas, since the entry found is used
    // directly.
    const Fila* f = std::find_if(std::begin(kFilas), std::end(kFilas), [&](const Fila& x) { return nombre == x.nombre; });
    QCOMPARE(f->accesor("P", valor), grabado);
    QCOMPARE(guia(QString::fromUtf8(f->clave)).toString(), grabado);
    // A read of a missing row stores the normalised value too.
    Estado().KeyEmpActiva = "SYSTEM";
    QCOMPARE(f->accesor("G", valor), grabado);
}

// Folder constants are stored in upper case with their separators, slashes and final backslash
// kept as given. The drive letter is optional: ":\datos\norma19\" becomes ":\DATOS\NORMA19\".
void TstAjustesKum::carpetas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    QCOMPARE(VlrIniPathNorma19("P", ":\\datos\\norma19\\"), QString(":\\DATOS\\NORMA19\\"));
    QCOMPARE(VlrIniPathHExcel("G", ":\\hojas\\finca"), QString(":\\HOJAS\\FINCA"));
    QCOMPARE(guia("Disco y Path donde Graba la Hojas Excel en KUM").toString(), QString(":\\HOJAS\\FINCA"));
    // Stored as given, whatever it names; only a folder climbing out of the drive's
    // root stores the default instead.
    QCOMPARE(VlrIniPathNorma19("P", "C:\\Norma"), QString("C:\\NORMA"));
    QCOMPARE(guia("Disco y Path donde Graba la Norma 19").toString(), QString("C:\\NORMA"));
    QCOMPARE(VlrIniPathHExcel("P", "hojas/finca"), QString("HOJAS/FINCA"));
    // One folder down and two up ends above the root, so the default is stored. The next call
    // climbs out at its first step, with a forward slash and no leading root, and is treated the
    // same.
    QCOMPARE(VlrIniPathHExcel("P", ":\\Velmor.Win\\..\\..\\etc"), QString(":\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA"));
    QCOMPARE(VlrIniPathNorma19("P", "../Norma"), QString(":\\VELMOR.WIN\\NORMA19\\EJER"));
    // The workbook folder follows the data root.
    Estado().PathRaizDatos = ":\\Otra.Win\\";
    // PRUEBA already has a stored folder that a read would return, so a company without the row is
    // needed to see the default. It is the data root in upper case followed by KUM\HEXCEL\FINCA.
    Estado().KeyEmpActiva = "SYSTEM";
    QCOMPARE(VlrIniPathHExcel("G"), QString(":\\OTRA.WIN\\KUM\\HEXCEL\\FINCA"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The report name is put in upper case inside the key, so "lsrecibos" and "LsRecibos" share one
// row. The value is put in upper case too, "a1" giving "A1", and an empty write or a read of a
// missing row stores "00".
void TstAjustesKum::modeloPredeter()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    QCOMPARE(VlrIniModeloPredeter("lsrecibos", "P", "a1"), QString("A1"));
    QCOMPARE(guia("Modelo Predeterminado de <LSRECIBOS>").toString(), QString("A1"));
    QCOMPARE(VlrIniModeloPredeter("LsRecibos", "G", QString()), QString("A1"));
    QCOMPARE(VlrIniModeloPredeter("lsrecibos", "P", QString()), QString("00"));
    QCOMPARE(VlrIniModeloPredeter("lspreliq", "G", QString()), QString("00"));
    QCOMPARE(guia("Modelo Predeterminado de <LSPRELIQ>").toString(), QString("00"));
}

// Fixed defaults, the installation-wide rows, and the menu flag worked out from the
// companies.
void TstAjustesKum::fijosYDeLaInstalacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QCOMPARE(VlrIniHonorIvaDesglosado("P"), QString("No"));
    QCOMPARE(guia("¿Imprime Texto Honorarios con el Iva Desglosando? («Si»/XX) =").toString(), QString("No"));
    QCOMPARE(VlrIniUsoPrivadoAnnoSeparado("G"), QString("MelMel"));
    QCOMPARE(guia(kUsoPrivado, "CUALQUIERA").toString(), QString("MelMel"));

    QCOMPARE(VlrIniMenuMovtosClvCob("G"), QString("N"));
    QCOMPARE(guia(kMenu, "CUALQUIERA").toString(), QString("N"));
    // A write stores what it is given, empty included.
    QCOMPARE(VlrIniMenuMovtosClvCob("P", QString()), QString());
    QCOMPARE(guia(kMenu, "CUALQUIERA").toString(), QString());
    // The installation names a company that exists: "S" on any call but a write.
    SaveSetting("Velmor", "Instalacion", "EmpresaMenuMovtosClvCob", "SYSTEM");
    // The row left empty by the write above still exists, so the read returns that empty text and
    // neither the "N" passed nor "S".
    QCOMPARE(VlrIniMenuMovtosClvCob("g", "N"), QString(""));
    QCOMPARE(VlrIniMenuMovtosClvCob("P", "S"), QString("S"));

    // Two companies: separate rows but for the two installation-wide constants.
    QCOMPARE(VlrIniTpcIva("P", "21"), QString("21"));
    Estado().KeyEmpActiva = "SYSTEM";
    QCOMPARE(VlrIniTpcIva("G"), QString("21"));
    QCOMPARE(VlrIniMenuMovtosClvCob("G"), QString("S"));
    QCOMPARE(VlrIniUsoPrivadoAnnoSeparado("G"), QString("MelMel"));
    // The five rows are the fee text and TpcIva for PRUEBA, TpcIva for SYSTEM, and one each for
    // the menu flag and the private use constant, which both companies share.
    QCOMPARE(FilasGuia(), 5);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstAjustesKum::balanLiqui()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // The position in this list is the index passed to ValorGGBalanLiquiDtsExcel, and defectos
    // runs in the same order, so both lists have to change together.
    const QStringList claves = { "Balance/Liquidación: Titulo del Balance", "Balance/Liquidación: NºUltima Línea Cabecera",
        "Balance/Liquidación: Color Fondo Cabecera", "Balance/Liquidación: Color Letras Cabecera",
        "Balance/Liquidación: Color Fondo Parciales", "Balance/Liquidación: Color Letras Parciales",
        "Balance/Liquidación: Titulo Totales", "Balance/Liquidación: Última Línea a imprimir en la Hoja",
        "Balance/Liquidación: Color Fondo Totales", "Balance/Liquidación: Color Letras Totales" };
    const QStringList defectos = { "Estado de Situación", "7", "6", "1", "6", "1", "L I Q U I D A C I Ó N", "66", "6",
        "1" };
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(ValorGGBalanLiquiDtsExcel("G", i), defectos.at(i));
        QCOMPARE(guia(claves.at(i)).toString(), defectos.at(i));
    }
    QCOMPARE(ValorGGBalanLiquiDtsExcel("P", 7, "60"), QString("60"));
    QCOMPARE(ValorGGBalanLiquiDtsExcel("G", 7), QString("60"));
    // An empty write brings back the default: index 7 goes from "66" to "60" and back to "66".
    QCOMPARE(ValorGGBalanLiquiDtsExcel("P", 7, QString()), QString("66"));
    QVERIFY(e.cajas().cajas().isEmpty());

    // Two boxes are accepted in advance, one for each of the calls below with an index outside 0
    // to 9.
    e.cajas().ok().ok();
    QCOMPARE(ValorGGBalanLiquiDtsExcel("G", 10), QString("MelMel"));
    QCOMPARE(ValorGGBalanLiquiDtsExcel("P", -1, "5"), QString("MelMel"));
    const QString aviso = "LLamada función «ValorGGBalanLiquiDtsExcel» con Dato Mayor 9";
    // The notice speaks of a value above 9, yet index -1 gives the same text as index 10.
    QCOMPARE(e.cajas().textos(), QStringList({ aviso, aviso }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, aviso);
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    // Ten rows for ten valid indexes: the two rejected calls stored nothing.
    QCOMPARE(FilasGuia(), 10);
}

// An unknown mode shows a box, returns an empty text and leaves GranGuia without rows, even though
// a value was passed.
void TstAjustesKum::modoErroneo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    e.cajas().ok();
    QCOMPARE(VlrIniTpcIva("X", "21"), QString());
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Error Parámetro Función CosaDeGranGuiaAdo"));
    QCOMPARE(FilasGuia(), 0);
    // Small letters are the store's to accept.
    QCOMPARE(VlrIniTpcIva("p", "21"), QString("21"));
    QCOMPARE(VlrIniTpcIva("g"), QString("21"));
}

// Supplies main(), which runs the test slots. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstAjustesKum)
#include "tst_ajusteskum.moc"
