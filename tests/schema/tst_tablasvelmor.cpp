/*
 * Runs a first start of the workstation on an empty folder, once per database engine, and compares
 * what it leaves in the bases with tables written out here. One test checks columns and indexes,
 * the other the seeded rows. Both go through primerArranque, which fills the global state and
 * opens the shared base; the bases are then read back from that same state, so the session object
 * has to live until the end of each test.
 */
#include "CatalogoPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDate>
#include <QDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// "name:kind", the kinds of TipoColumna, a text's with its size ("T32").
struct TablaComun {
    const char* nombre;
    // The order counts, since the columns are compared as a list: a field added or moved in the
    // schema must be added or moved here too.
    const char* campos;
    QStringList indices; // "name(fields)" with " unique", the engine's name without its table
    // True for a table that is looked up in the control base instead of the shared one.
    bool control = false;
};

const QList<TablaComun>& tablasComunes()
{
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const QList<TablaComun> t = {
        {"AplicaEmpresa", "RECNO:K Aplica:T32 Empresa:T32 EXEName:T32",
         {"AplicaEmpresa(Aplica,Empresa,EXEName) unique"}},
        {"Autoriza", "RECNO:K AUT_Aplica:T32 AUT_KeyEmp:T6 AUT_KeyUsu:T8 AUT_QuePgm:T32 AUT_Pasw:T128 AUT_Nivel:T1",
         {"Autoriza(AUT_Aplica,AUT_KeyEmp,AUT_KeyUsu,AUT_QuePgm) unique"}},
        {"GranGuia", "RECNO:K Aplica:T32 Empresa:T32 Clave:T100 Cosa:T64 Grupo:T16 Modificable:T1",
         {"GranGuia(Aplica,Empresa,Clave) unique"}},
        {"Identif", "RECNO:K Identif:T4 TxIdentif:T30", {"Identif(Identif) unique"}},
        {"Idiomas", "RECNO:K Codigo:T4 Nombre:T30", {"Idiomas(Codigo) unique"}},
        {"Divisas", "RECNO:K DIV_cddiv:T4 DIV_txdiv:T20 DIV_deci:I", {"Divisas(DIV_cddiv) unique"}},
        {"Cambio", "RECNO:K CAM_DivIni:T4 CAM_DivFin:T4 CAM_ndIni:S CAM_ndFin:S",
         {"Cambio(CAM_DivIni,CAM_DivFin) unique"}},
        {"DatNif",
         "RECNO:K DN_CdPais:T3 DN_Nif:T16 DN_TxNif:T50 DN_Seudonimo:T50 DN_Direc:T50 DN_CdMuni:T5 DN_TxMuni:T50 "
         "DN_CdProvi:T3 DN_TxProvi:T50 DN_Notas:M CdDir:T3 Identif:T4 NumSegSoc:T16",
         {"DatNif(DN_CdPais,DN_Nif,CdDir) unique", "Nif(DN_Nif)", "Seudonimo(DN_Seudonimo)"}},
        {"Municipios", "RECNO:K CdPais:T3 CdProvi:T3 CdMuni:T5 TxMuni:T50 ReExpedicion:B CdZona:T2",
         {"Municipios(CdPais,CdProvi,CdMuni)"}},
        {"Nw_Empresas",
         "RECNO:K EM_KeyEmp:T6 EM_MesDIni:I EM_FeIns:F EM_Pasw:T128 EM_TxAbr1:T8 EM_TxAbr2:T8 EM_Nif:T16 "
         "EM_CdPais:T3",
         {"Nw_Empresas(EM_KeyEmp) unique"}},
        {"Paises", "RECNO:K CdPais:T3 TxPais:T50 PaisHP:T2", {"Paises(CdPais) unique"}},
        {"Provincias", "RECNO:K CdPais:T3 CdProvi:T3 TxProvi:T50", {"Provincias(CdPais,CdProvi) unique"}},
        {"TblZonas", "RECNO:K ZO_Codigo:T2 ZO_TxZona:T40", {"TblZonas(ZO_Codigo) unique"}},
        {"Usuarios", "RECNO:K USU_KeyUsu:T8 USU_TxUsu:T50 USU_Pasw:T128 USU_Nivel:T1",
         {"Usuarios(USU_KeyUsu) unique"}},
        {"TBLPaisesHP", "RECNO:K PaisHP:T2 TxPaisHP:T250 NewDefinicion:B", {"TBLPAISESHP(PaisHP,TxPaisHP) unique"}},
        {"QueTablas", "Recno:K QT_Aplica:T32 QT_Tabla:T32 QT_KeyEm:T6 QT_Version:T6",
         {"TABLA(QT_Aplica,QT_Tabla,QT_KeyEm) unique"}, true},
    };
    return t;
}

// A first start of the workstation on drive D, a folder of the test.
bool primerArranque(EntornoPrueba& e, SesionPrueba& s)
{
    // The reset comes first because the state is global: values left by an earlier test or engine
    // row would otherwise reach this start, and a later reset would wipe the settings below.
    ReiniciaEstadoPrueba();
    // The state keeps only the address of the session, which the caller owns.
    Estado().sesion = &s.sesion();
    Estado().DiscoVelmor = "D";
    Estado().MotorDeBase = s.sesion().motor() == Motor::SQLite ? "A2000" : "SQL";
    QDir().mkpath(e.ruta("discoD"));
    // Maps the drive letter to the test's own folder, so that the start finds its drive D there.
    // It must be in place before the base is opened.
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
    // Only the SQLite start gets a Yes scripted for a question.
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    return AbreBaseVelmor(false);
}

} // namespace

class TstTablasVelmor : public QObject {
    Q_OBJECT
private slots:
    void disenos_data() { FilasMotor(); }
    void disenos();
    void filasSembradas_data() { FilasMotor(); }
    void filasSembradas();
};

// The shared and control bases of a first start hold every table in its layout:
// fields in order with their types and sizes, and the indexes.
void TstTablasVelmor::disenos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(primerArranque(e, s));

    for (const TablaComun& t : tablasComunes()) {
        const Base& b = t.control ? Estado().ConexionControl : Estado().ConexionVelmor;
        QStringList esperadas;
        // For example "AUT_Pasw:T128" splits into the name AUT_Pasw and the kind T128, and the
        // expected entry becomes "aut_pasw", the engine's type for T and 128. A kind other than T,
        // such as I, expects size 0.
        for (const QString& c : QString(t.campos).split(' ')) {
            const QString nombre = c.section(':', 0, 0), tipo = c.section(':', 1);
            esperadas << nombre.toLower() + " " + TipoColumna(motor, tipo.at(0)) + " "
                    + (tipo.at(0) == 'T' ? tipo.mid(1) : QString("0"));
        }
        const QStringList columnas = ColumnasDe(b, t.nombre);
        QVERIFY2(columnas == esperadas, qPrintable(QString(t.nombre) + ": " + columnas.join(", ")));
        QStringList indices;
        // The table name goes in front and all is put in lower case: "Nif(DN_Nif)" of DatNif
        // becomes "datnif_nif(dn_nif)".
        for (const QString& i : t.indices)
            indices << (QString(t.nombre) + "_" + i).toLower();
        // Sorted after the change to lower case, so the order in which a table lists its indexes
        // above does not matter.
        indices.sort();
        const QStringList enBase = IndicesDe(b, t.nombre);
        QVERIFY2(enBase == indices, qPrintable(QString(t.nombre) + ": " + enBase.join(", ")));
    }
}

// The rows a first start writes into the shared tables, in the order they are written.
void TstTablasVelmor::filasSembradas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(primerArranque(e, s));
    const Base& b = Estado().ConexionVelmor;
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    // Currency and units per euro, in seeding order. EURO has no rate and counts as 1 below.
    const QStringList cambios = {"EURO", "FB|40.3399", "MA|1.95583", "FF|6.55957", "LIRL|0.787564", "LITA|1936.27",
                                 "FL|40.3399", "FLH|2.20371", "EP|200.482", "MF|5.94573"};
    // Builds the Cambio rows from that list: first the ten from PTAS, such as
    // "PTAS|FB|166.386|40.3399", then those from EURO, such as "EURO|FB|1|40.3399".
    QStringList tasas;
    for (const QString& c : cambios)
        tasas << "PTAS|" + c.section('|', 0, 0) + "|166.386|" + (c.contains('|') ? c.section('|', 1) : "1");
    // Skips the first entry, as EURO has no row against itself.
    for (const QString& c : cambios.mid(1))
        tasas << "EURO|" + c.section('|', 0, 0) + "|1|" + c.section('|', 1);
    // Position 10 is just after the ten PTAS rows, so this becomes the first of the EURO rows.
    tasas.insert(10, "EURO|PTAS|1|166.386");
    // The fields are those to read back, and each row holds their values joined with bars. An
    // empty list of rows means that the table must exist without any.
    const struct {
        const char* tabla;
        QStringList campos;
        QStringList filas;
    } casos[] = {
        {"Identif", {"Identif", "TxIdentif"}, {"CL|CLIENTE", "PR|PROVEEDOR"}},
        {"Idiomas", {"Codigo", "Nombre"}, {"ES|ESPAÑOL"}},
        {"Divisas", {"DIV_cddiv", "DIV_txdiv", "DIV_deci"},
         {"EURO|EUROS|2", "PTAS|PESETAS|0", "FB|FRANCOS BELGAS|2", "MA|MARCOS ALEMANES|2", "FF|FRANCO FRANCES|2",
          "LIRL|LIBRA IRLANDESA|2", "LITA|LIRA ITALIANA|0", "FL|FRANCO LUXEMBURGUES|2", "FLH|FLORIN HOLANDES|2",
          "EP|ESCUDO PORTUGUES|0", "MF|MARCO FINLANDES|2"}},
        {"Cambio", {"CAM_DivIni", "CAM_DivFin", "#CAM_ndIni", "#CAM_ndFin"}, tasas},
        {"DatNif", {"DN_CdPais", "DN_Nif", "CdDir", "DN_CdProvi", "DN_TxProvi"},
         {"ES|P0000001H|000|46|VALENCIA", "ES|S0000001H|000|46|VALENCIA"}},
        {"Nw_Empresas", {"EM_KeyEmp", "EM_MesDIni", "@EM_FeIns", "EM_TxAbr1", "EM_TxAbr2", "EM_Nif", "EM_CdPais"},
         {"PRUEBA|1|" + hoy + "|PRUEBA|S.L.|P0000001H|ES", "SYSTEM|1|" + hoy + "|SYS|TEM|S0000001H|ES"}},
        {"Paises", {"CdPais", "TxPais", "PaisHP"}, {"ES|ESPAÑA|~"}},
        {"Provincias", {"CdPais", "CdProvi", "TxProvi"}, {"ES|46|VALENCIA"}},
        {"Usuarios", {"USU_KeyUsu", "USU_TxUsu", "USU_Pasw", "USU_Nivel"}, {"JEFE|USUARIO JEFE||0"}},
        {"AplicaEmpresa", {"Aplica"}, {}},
        {"Autoriza", {"AUT_Aplica"}, {}},
        {"TblZonas", {"ZO_Codigo"}, {}},
    };
    for (const auto& c : casos) {
        const QStringList filas = FilasDe(b, c.tabla, c.campos);
        // Compares whole lists, so a missing, extra or reordered row fails, and the message shows
        // the rows actually found.
        QVERIFY2(filas == c.filas, qPrintable(QString(c.tabla) + ": " + filas.join(", ")));
    }
}

QTEST_MAIN(TstTablasVelmor)
#include "tst_tablasvelmor.moc"
