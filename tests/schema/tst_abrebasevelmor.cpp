#include "CajasEnTransaccion.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsMunicipios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// A workstation whose drive D is a folder of the test.
void prepara(EntornoPrueba& e, SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    EstadoSesion& est = Estado();
    est.sesion = &s.sesion();
    est.DiscoVelmor = "D";
    est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? "A2000" : "SQL";
    QDir().mkpath(e.ruta("discoD"));
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
}

// A first start on the embedded engine: the shared base is created.
bool abreNueva(EntornoPrueba& e, SesionPrueba& s)
{
    prepara(e, s);
    e.cajas().si();
    return AbreBaseVelmor(false);
}

int cuenta(const Base& b, const QString& tabla, const QString& condicion = {})
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + (condicion.isEmpty() ? "" : " WHERE " + condicion))
        .toInt();
}

QString version(const QString& aplica, const QString& tabla, const QString& empresa)
{
    const Base& c = Estado().ConexionControl;
    return ValorUnico(c, "SELECT QT_Version FROM " + c.tabla("QueTablas")
                             + " WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?",
                      {aplica, tabla, empresa})
        .toString();
}

void ponVersion(const QString& tabla, const QString& v)
{
    const Base& c = Estado().ConexionControl;
    QVERIFY(Ejecuta(c, "UPDATE " + c.tabla("QueTablas") + " SET QT_Version = ? WHERE QT_Tabla = ?", {v, tabla}));
}

// Opens again as a new start of the program on the same files.
void reabre(SesionPrueba& s)
{
    const QString motor = Estado().MotorDeBase;
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().DiscoVelmor = "D";
    Estado().MotorDeBase = motor;
}

// Two more starts on the same files; neither shows a box.
void abreDosVeces(EntornoPrueba& e, SesionPrueba& s)
{
    for (int vez = 0; vez < 2; ++vez) {
        reabre(s);
        e.cajas().limpia();
        QVERIFY(AbreBaseVelmor(false));
        QVERIFY(e.cajas().cajas().isEmpty());
    }
}

// The rows the statement reads, each its columns joined by "|".
QStringList filas(const Base& b, const QString& sql)
{
    QStringList r;
    auto q = Consulta(b, sql);
    if (!q)
        return { "(error)" };
    while (q->next()) {
        QStringList columnas;
        for (int c = 0; c < q->record().count(); ++c)
            columnas << q->value(c).toString();
        r << columnas.join('|');
    }
    return r;
}

// DatNif as the first layout had it: no address number, kind or Social Security fields.
void datNifAntigua(const Base& b)
{
    QVERIFY(BorraIndice(b, "DatNif", "DatNif"));
    QVERIFY(BorraCampo(b, "DatNif", "CdDir"));
    QVERIFY(BorraCampo(b, "DatNif", "Identif"));
    QVERIFY(BorraCampo(b, "DatNif", "NumSegSoc"));
    QVERIFY(CreaIndice(b, "DatNif", "DatNif", "DN_CdPais,DN_Nif", true));
    ponVersion("DATNIF", "199901");
}

// Every update of the table refused by the base (the embedded engine), or only those
// of the rows that meet the condition.
void rehusaCambios(const Base& b, const QString& tabla, const QString& condicion = {})
{
    QVERIFY(Ejecuta(b, "CREATE TRIGGER " + b.tabla("sinCambios") + " BEFORE UPDATE ON " + tabla
                           + (condicion.isEmpty() ? QString() : " WHEN " + condicion)
                           + " BEGIN SELECT RAISE(ABORT, 'sin cambios'); END"));
}

void admiteCambios(const Base& b) { QVERIFY(Ejecuta(b, "DROP TRIGGER " + b.tabla("sinCambios"))); }

// The marker of the one-time town repair: put back to pending, and read.
const QString kMarcaReparacion = "Reparado el «TxMuni» de la Tabla «DatNif»";
void reparacionPendiente() { PonCosaDeGranGuia("Cualquiera", "Cualquiera", kMarcaReparacion, "NO"); }
QString marcaReparacion() { return DimeCosaDeGranGuia("Cualquiera", "Cualquiera", kMarcaReparacion, "NO"); }

// A Spanish entry of the tax-id directory for the repair to mend.
void altaDatNif(const Base& b, const QString& nif, const QString& cdMuni, const QString& txMuni, const QString& cdProvi)
{
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("DatNif")
            + " (DN_CdPais, DN_Nif, CdDir, DN_CdMuni, DN_TxMuni, DN_CdProvi, DN_TxProvi) VALUES ('ES', ?, '000', ?, ?, ?, '')",
        { nif, cdMuni, txMuni, cdProvi }));
}

} // namespace

class TstAbreBaseVelmor : public QObject {
    Q_OBJECT
private slots:
    void primerArranque_data() { FilasMotor(); }
    void primerArranque();
    void modeloPredeterminadoRecibo_data() { FilasMotor(); }
    void modeloPredeterminadoRecibo();
    void codigosDeAutorizacion_data() { FilasMotor(); }
    void codigosDeAutorizacion();
    void datNifAnticuada_data() { FilasMotor(); }
    void datNifAnticuada();
    void pasoFallidoNoSeRegistra_data();
    void pasoFallidoNoSeRegistra();
    void granGuiaRechazada_data();
    void granGuiaRechazada();
    void copiaRehusada();
    void versionMasNueva();
    void nivelesAnticuados();
    void paisesHPEnSuPaso_data();
    void paisesHPEnSuPaso();
    void reparacionYServicios();
    void reparacionAvisaFueraDeTransaccion_data() { FilasMotor(); }
    void reparacionAvisaFueraDeTransaccion();
    void reparacionPuebloNulo();
    void reparacionFallida();
    void reparacionMarcaRehusada_data();
    void reparacionMarcaRehusada();
    void controlImposible_data();
    void controlImposible();
};

void TstAbreBaseVelmor::primerArranque()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    if (motor == Motor::SQLite)
        e.cajas().si(); // create the missing shared base
    QVERIFY(AbreBaseVelmor(false));
    QCOMPARE(e.cajas().pendientes(), 0);
    if (motor == Motor::SQLite) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        QVERIFY(QFileInfo::exists(e.ruta("discoD/Velmor.Win/Velmor.db")));
        QVERIFY(QFileInfo::exists(e.ruta("discoD/Velmor.Win/DeVelmor.db")));
    } else {
        QVERIFY(e.cajas().cajas().isEmpty());
    }
    const Base& b = Estado().ConexionVelmor;
    for (const char* t : {"Idiomas", "Autoriza", "Cambio", "Divisas", "DatNif", "Nw_Empresas", "Paises", "Provincias",
                          "Municipios", "Usuarios", "Identif", "GranGuia", "AplicaEmpresa", "TblZonas", "TblPaisesHP"})
        QVERIFY2(ExisteTabla(b, t), t);
    QVERIFY(ExisteCampo(b, "DatNif", "NumSegSoc"));
    QCOMPARE(cuenta(b, "Nw_Empresas", "EM_KeyEmp IN ('PRUEBA', 'SYSTEM')"), 2);
    QCOMPARE(cuenta(b, "Municipios", "CdPais = 'ES' AND CdProvi = '46'"), int(MunicipiosProvincia46().size()));
    QEXPECT_FAIL("", "547 localities built in", Continue);
    QCOMPARE(cuenta(b, "Municipios", "CdPais = 'ES' AND CdProvi = '46'"), 594);
    QEXPECT_FAIL("", "295 codes built in", Continue);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(DISTINCT CdMuni) FROM " + b.tabla("Municipios")).toInt(), 299);
    QCOMPARE(cuenta(b, "TblPaisesHP"), 273);
    QCOMPARE(version("TODAS", "DATNIF", "TODAS"), QString("200104"));
    QCOMPARE(version("TODAS", "QUETABLAS", "TODAS"), QString("199901"));
    QCOMPARE(version("KUM", "APLICAEMPRESA", "PRUEBA"), QString("200301"));
    QCOMPARE(version("TULMAR", "TBLZONAS", "PRUEBA"), QString("200601"));
    QCOMPARE(marcaReparacion(), QString("SI"));

    // A second start asks nothing and changes nothing.
    const int filas = cuenta(Estado().ConexionControl, "QueTablas");
    reabre(s);
    e.cajas().limpia();
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(AbreBaseVelmor(false));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(cuenta(Estado().ConexionControl, "QueTablas"), filas);
    QCOMPARE(cuenta(Estado().ConexionVelmor, "Municipios", "CdProvi = '46'"), int(MunicipiosProvincia46().size()));
}

// The paper receipt's default model stored under the older key reaches, at the next
// start, the key read now where that is not set; a value set there, and the other
// listings, are left alone.
void TstAbreBaseVelmor::modeloPredeterminadoRecibo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    if (motor == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseVelmor(false));
    const Base b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("GranGuia") + " WHERE Clave LIKE 'Modelo Predeterminado%'"));
    const QString antigua = "Modelo Predeterminado de <RBONEGKUM>";
    const QString nueva = "Modelo Predeterminado para el Listado<RBONEGKUM>";
    const QString ins = "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave, Cosa) VALUES ('KUM', ?, ?, ?)";
    QVERIFY(Ejecuta(b, ins, {"E1", antigua, "03"}));
    QVERIFY(Ejecuta(b, ins, {"E2", antigua, "04"}));
    QVERIFY(Ejecuta(b, ins, {"E2", nueva, "05"}));
    QVERIFY(Ejecuta(b, ins, {"E3", "Modelo Predeterminado de <RELGTOS>", "06"}));
    abreDosVeces(e, s);
    const Base& v = Estado().ConexionVelmor;
    QCOMPARE(filas(v, "SELECT Aplica, Empresa, Clave, Cosa FROM " + v.tabla("GranGuia")
                          + " WHERE Clave LIKE 'Modelo Predeterminado%' ORDER BY Empresa, Clave"),
        (QStringList {"KUM|E1|" + antigua + "|03", "KUM|E1|" + nueva + "|03", "KUM|E2|" + antigua + "|04",
                        "KUM|E2|" + nueva + "|05", "KUM|E3|Modelo Predeterminado de <RELGTOS>|06"}));
}

// Permissions granted under the grid's older codes reach, at the next start, the codes
// the menu asks for; a user's several connected-users rows become one, keeping a
// password; other codes and the other application's rows are left alone.
void TstAbreBaseVelmor::codigosDeAutorizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    if (motor == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseVelmor(false));
    const Base b = Estado().ConexionVelmor;
    const QString ins = "INSERT INTO " + b.tabla("Autoriza")
        + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, ?, ?, ?)";
    const QList<QStringList> antes { { "KUM", "PRUEBA", "ANA", "PROVIN", "" },
        { "KUM", "PRUEBA", "ANA", "IMPREFRAHONOR", "" }, { "KUM", "PRUEBA", "ANA", "USUCONECTADOS0", "" },
        { "KUM", "PRUEBA", "ANA", "USUCONECTADOS2", "H" }, { "KUM", "PRUEBA", "LUIS", "UsuConectados1", "" },
        { "KUM", "OTRA", "ANA", "PROVIN", "" }, { "KUM", "OTRA", "ANA", "Provincias", "X" },
        { "KUM", "PRUEBA", "ANA", "FINCA", "" }, { "DALVEX", "PRUEBA", "ANA", "PROVIN", "" } };
    // Every code the grid derived where the menu asks for another, one user each.
    const QStringList derivados { "IMPREFRAHONOR", "BALANLIQUI0", "BALANLIQUI1", "PROVIN", "USUCONECTADOS0",
        "USUCONECTADOS1", "USUCONECTADOS2", "SELIMPREPREDETER" };
    for (int i = 0; i < derivados.size(); ++i)
        QVERIFY(Ejecuta(b, ins, { "KUM", "PRUEBA", QString("U%1").arg(i), derivados[i], "" }));
    for (const QStringList& f : antes)
        QVERIFY(Ejecuta(b, ins, { f[0], f[1], f[2], f[3], f[4] }));
    abreDosVeces(e, s);
    const Base& v = Estado().ConexionVelmor;
    QStringList permisos
        = filas(v, "SELECT AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw FROM " + v.tabla("Autoriza"));
    permisos.sort();
    QCOMPARE(permisos,
        QStringList({ "DALVEX|PRUEBA|ANA|PROVIN|", "KUM|OTRA|ANA|Provincias|X", "KUM|PRUEBA|ANA|FINCA|",
            "KUM|PRUEBA|ANA|ImpreFraHono|", "KUM|PRUEBA|ANA|Provincias|", "KUM|PRUEBA|ANA|UsuConectados|H",
            "KUM|PRUEBA|LUIS|UsuConectados|", "KUM|PRUEBA|U0|ImpreFraHono|", "KUM|PRUEBA|U1|BalLiqExc|",
            "KUM|PRUEBA|U2|BalLiqLis|", "KUM|PRUEBA|U3|Provincias|", "KUM|PRUEBA|U4|UsuConectados|",
            "KUM|PRUEBA|U5|UsuConectados|", "KUM|PRUEBA|U6|UsuConectados|", "KUM|PRUEBA|U7|ConfImpre|" }));
    // The menu's check now lets each of them in.
    QCOMPARE(Estado().CodigoAplicacion(), QString("KUM"));
    Estado().KeyEmpActiva = "PRUEBA";
    const QStringList pedidos { "ImpreFraHono", "BalLiqExc", "BalLiqLis", "Provincias", "UsuConectados",
        "UsuConectados", "UsuConectados", "ConfImpre" };
    for (int i = 0; i < pedidos.size(); ++i) {
        Estado().KeyUsuActivo = QString("U%1").arg(i);
        QVERIFY2(VerSiLanza(pedidos[i]), qPrintable(pedidos[i]));
    }
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstAbreBaseVelmor::datNifAnticuada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    e.cajas().aceptaAvisos();
    if (motor == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseVelmor(false));
    const Base b = Estado().ConexionVelmor;
    datNifAntigua(b);
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif, DN_TxNif) VALUES ('ES', 'B1', 'X')"));
    e.cajas().limpia();
    e.cajas().si().ok();
    QVERIFY(OpDatNifAdo());
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION DatNif: desde 199901"));
    QCOMPARE(e.cajas().cajas().at(0).texto,
             SaltosDeLinea(6) + "La tabla DatNif esta anticuada, tiene la version 199901" + SaltosDeLinea(2)
                 + "Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios." + SaltosDeLinea(2)
                 + "Pulse 'NO' para detener el programa y realizar dicha copia de seguridad." + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(0).estilo, 4 + 48 + 256);
    QCOMPARE(e.cajas().textos().at(1), QString("La Tabla DatNif se ha Actualizado a la Versión 200104"));
    QCOMPARE(ValorUnico(b, "SELECT CdDir FROM " + b.tabla("DatNif") + " WHERE DN_Nif = 'B1'").toString(),
             QString("000"));
    QVERIFY(ExisteCampo(b, "DatNif", "Identif"));
    QVERIFY(ExisteCampo(b, "DatNif", "NumSegSoc"));
    QCOMPARE(version("TODAS", "DATNIF", "TODAS"), QString("200104"));
    // A second address of the same holder is now allowed by the new index.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir) VALUES ('ES', 'B1', '001')"));
}

void TstAbreBaseVelmor::pasoFallidoNoSeRegistra_data()
{
    QTest::addColumn<bool>("indice");
    // Two rows that the new unique index cannot take.
    QTest::newRow("unique index refused") << true;
    // The filling of the new field refused by the base.
    QTest::newRow("update refused") << false;
}

// A failed upgrade step shows the error box and nothing else; the step is rolled
// back whole, so the next start runs it again from the start.
void TstAbreBaseVelmor::pasoFallidoNoSeRegistra()
{
    QFETCH(bool, indice);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    datNifAntigua(b);
    QVERIFY(BorraIndice(b, "DatNif", "DatNif"));
    const QString ins = "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif) VALUES ('ES', 'B2')";
    QVERIFY(Ejecuta(b, ins));
    if (indice)
        QVERIFY(Ejecuta(b, ins));
    else
        rehusaCambios(b, "DatNif");
    e.cajas().limpia();
    e.cajas().si().aceptaAvisos();
    QVERIFY(!OpDatNifAdo());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("CAMBIO VERSION DatNif: desde 199901"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().at(1).texto.contains(indice ? "UNIQUE" : "sin cambios"));
    QCOMPARE(version("TODAS", "DATNIF", "TODAS"), QString("199901"));
    QVERIFY(!ExisteCampo(b, "DatNif", "CdDir"));
}

void TstAbreBaseVelmor::granGuiaRechazada_data()
{
    QTest::addColumn<bool>("comillas");
    // A quoted key the conversion cannot rewrite.
    QTest::newRow("key conversion") << true;
    // The group fields added, then their filling refused.
    QTest::newRow("group fields") << false;
}

// A write to the settings table that the base refuses at the opening: the error box,
// and the shared base does not open.
void TstAbreBaseVelmor::granGuiaRechazada()
{
    QFETCH(bool, comillas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    const QString marca = "Este Registro indica que las comillas ya se han sustituido por « o por »";
    const QString clave = "SELECT COUNT(*) FROM " + b.tabla("GranGuia") + " WHERE Clave = ?";
    if (comillas) {
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("GranGuia") + " WHERE Clave = ?", {marca}));
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave) VALUES ('KUM', 'E1', ?)",
                        {QString("Form 'X'")}));
    } else {
        QVERIFY(BorraCampo(b, "GranGuia", "Grupo"));
        QVERIFY(BorraCampo(b, "GranGuia", "Modificable"));
    }
    rehusaCambios(b, "GranGuia");
    reabre(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBaseVelmor(false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().first().texto.contains("sin cambios"));
    if (comillas) {
        // Nothing of the conversion stays: it runs again at the next opening.
        QCOMPARE(ValorUnico(b, clave, {QString("Form 'X'")}).toInt(), 1);
        QCOMPARE(ValorUnico(b, clave, {QString("Form «X»")}).toInt(), 0);
        QCOMPARE(ValorUnico(b, clave, {marca}).toInt(), 0);
    } else {
        // The fields added before the refused filling stay: the next opening finds Grupo.
        QVERIFY(ExisteCampo(b, "GranGuia", "Grupo"));
        QVERIFY(ExisteCampo(b, "GranGuia", "Modificable"));
    }
}

void TstAbreBaseVelmor::copiaRehusada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    ponVersion("IDIOMAS", "199901");
    e.cajas().no();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, OpIdiomasAdo());
    QCOMPARE(GetSetting("KUM", "UlSesion", "UltimoDia"), QString("0:0"));
    QCOMPARE(version("TODAS", "IDIOMAS", "TODAS"), QString("199901"));
    // Yes records the program's version, so the question does not come back.
    e.cajas().si().ok();
    QVERIFY(OpIdiomasAdo());
    QCOMPARE(version("TODAS", "IDIOMAS", "TODAS"), QString("200001"));
    QCOMPARE(e.cajas().textos().last(), QString("La Tabla Idiomas se ha Actualizado a la Versión 200001"));
}

void TstAbreBaseVelmor::versionMasNueva()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    ponVersion("CAMBIO", "209912");
    reabre(s);
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!AbreBaseVelmor(false));
    QVERIFY(e.cajas().cajas().first().titulo.startsWith("PENDIENTE ACTUALIZAR"));
}

// Permissions and users registered older than the program: nothing changes, the
// permissions' notice names the version their row holds, the users' step says nothing.
void TstAbreBaseVelmor::nivelesAnticuados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    ponVersion("AUTORIZA", "199801");
    ponVersion("USUARIOS", "199801");
    reabre(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(AbreBaseVelmor(false));
    QCOMPARE(e.cajas().textos(), QStringList{"La Tabla Autoriza se ha Actualizado a la Versión 199801"});
    QCOMPARE(version("TODAS", "AUTORIZA", "TODAS"), QString("199801"));
    QCOMPARE(version("TODAS", "USUARIOS", "TODAS"), QString("199801"));
}

// The countries' step makes the tax office's codes when they are missing, and makes
// them again when they lack their marking field.
void TstAbreBaseVelmor::paisesHPEnSuPaso_data()
{
    QTest::addColumn<bool>("sinTabla");
    QTest::newRow("missing") << true;
    QTest::newRow("without NewDefinicion") << false;
}

void TstAbreBaseVelmor::paisesHPEnSuPaso()
{
    QFETCH(bool, sinTabla);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    if (sinTabla)
        QVERIFY(BorraTabla(b, "TblPaisesHP"));
    else
        QVERIFY(Ejecuta(b, "ALTER TABLE " + b.tabla("TblPaisesHP") + " DROP COLUMN NewDefinicion"));
    e.cajas().limpia();
    QVERIFY(OpPaisesAdo());
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(ExisteCampo(b, "TblPaisesHP", "NewDefinicion"));
    QCOMPARE(cuenta(b, "TblPaisesHP"), 273);
}

void TstAbreBaseVelmor::reparacionYServicios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    QVERIFY(!HayTblZonas());
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("TblZonas") + " (ZO_Codigo) VALUES ('01')"));
    QVERIFY(HayTblZonas());
    QCOMPARE(VlrIniTxtEspecialMedicos("G"), QString("N"));
    e.cajas().ok();
    QCOMPARE(VlrIniTxtEspecialMedicos("g"), QString("N"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Parámetro mal pasado"));

    // The repair runs once: directory rows get their postal code, town and province.
    reparacionPendiente();
    const QString ins = "INSERT INTO " + b.tabla("DatNif")
                        + " (DN_CdPais, DN_Nif, CdDir, DN_CdMuni, DN_TxMuni, DN_CdProvi, DN_TxProvi) VALUES (?, ?, '000', ?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, ins, {"ES", "A1", "", "46100 burjassot", "", ""}));
    QVERIFY(Ejecuta(b, ins, {"ES", "A2", "", "sin codigo", "", "X"}));
    QVERIFY(Ejecuta(b, ins, {"FR", "A3", "", "46100 paris", "", ""}));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // The start-up window tells each Spanish row, then gets its caption back.
    static QStringList titulos;
    titulos.clear();
    const FnTituloInicial antes
        = PonTituloInicial([](const QString& t, bool repinta) { titulos << t + (repinta ? "|R" : ""); });
    QVERIFY(ReparaTxMuniEnDatNif());
    PonTituloInicial(antes);
    const QString espera = "Iniciándose la aplicación KUM:  -->  Por favor, ESPERE.";
    const int espanoles = cuenta(b, "DatNif", "DN_CdPais = 'ES'");
    QVERIFY(espanoles >= 2);
    QCOMPARE(titulos.size(), espanoles + 1);
    for (int i = 0; i < espanoles; ++i)
        QCOMPARE(titulos.at(i), espera + " Modifica «TxMuni " + QString::number(i + 1) + "»");
    QCOMPARE(titulos.last(), espera + "|R");
    QCOMPARE(e.cajas().textos().last(), QString("Reparado «TxMuni» en «DatNif», sin detectar errores"));
    auto fila = [&](const char* nif, const char* campo) {
        return ValorUnico(b, QString("SELECT %1 FROM ").arg(campo) + b.tabla("DatNif") + " WHERE DN_Nif = ?",
                          {QString(nif)})
            .toString();
    };
    QCOMPARE(fila("A1", "DN_CdMuni"), QString("46100"));
    QCOMPARE(fila("A1", "DN_CdProvi"), QString("46"));
    QCOMPARE(fila("A1", "DN_TxProvi"), QString("VALENCIA"));
    QCOMPARE(fila("A2", "DN_TxProvi"), QString("X"));
    QCOMPARE(fila("A3", "DN_CdMuni"), QString(""));
    QCOMPARE(cuenta(b, "Municipios", "CdProvi = '46'"), int(MunicipiosProvincia46().size()));
    e.cajas().limpia();
    QVERIFY(ReparaTxMuniEnDatNif());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The repair's boxes come once its transaction has ended, in the order they are said.
void TstAbreBaseVelmor::reparacionAvisaFueraDeTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    if (motor == Motor::SQLite)
        e.cajas().si(); // create the missing shared base
    QVERIFY(AbreBaseVelmor(false));
    const Base b = Estado().ConexionVelmor;
    reparacionPendiente();
    // A directory row for the repair to mend.
    altaDatNif(b, "A1", "", "46100 burjassot", "");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    QVERIFY(ReparaTxMuniEnDatNif());
    QCOMPARE(e.cajas().textos(),
        (QStringList { "Repara «TxMuni» en «DatNif»: Existen Municipos con CdPostal COMPARTIDO",
            "Borra municipios de Valencia y los genera TODOS AUTOMÁTICAMENTE",
            "Reparado «TxMuni» en «DatNif», sin detectar errores" }));
    QCOMPARE(vigia.dentro(), QStringList());
    QCOMPARE(ValorUnico(b, "SELECT DN_CdMuni FROM " + b.tabla("DatNif") + " WHERE DN_Nif = 'A1'").toString(),
        QString("46100"));
}

// The only town of a postal code with a Null name leaves the entry's town as it is.
void TstAbreBaseVelmor::reparacionPuebloNulo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    reparacionPendiente();
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Municipios") + " (CdPais, CdProvi, CdMuni, TxMuni) VALUES ('ES', '28', '28999', NULL)"));
    altaDatNif(b, "Z1", "28999", "MI PUEBLO", "28");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(ReparaTxMuniEnDatNif());
    QCOMPARE(ValorUnico(b, "SELECT DN_TxMuni FROM " + b.tabla("DatNif") + " WHERE DN_Nif = 'Z1'").toString(),
             QString("MI PUEBLO"));
}

// A repair the base refuses half-way: the opening stops with the error box, what
// the repair wrote before stays, and it runs again from the start at the next start.
void TstAbreBaseVelmor::reparacionFallida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    reparacionPendiente();
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Municipios")
                           + " (CdPais, CdProvi, CdMuni, TxMuni, ReExpedicion) VALUES ('ES', '28', '28001', 'MADRID', 1)"));
    // A town of province 46 that is not built in: the repair deletes it.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Municipios")
                           + " (CdPais, CdProvi, CdMuni, TxMuni) VALUES ('ES', '46', '46999', 'NINGUNO')"));
    altaDatNif(b, "A1", "", "46100 burjassot", "");
    altaDatNif(b, "A2", "", "28001 madrid", "");
    rehusaCambios(b, "DatNif", "OLD.DN_Nif = 'A2'");
    const auto tx = [&](const QString& nif) {
        return ValorUnico(b, "SELECT DN_CdMuni || ' ' || DN_TxMuni FROM " + b.tabla("DatNif") + " WHERE DN_Nif = ?",
                          {nif})
            .toString();
    };
    reabre(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    QVERIFY(!AbreBaseVelmor(false));
    QCOMPARE(e.cajas().textos().mid(0, 2),
        (QStringList { "Repara «TxMuni» en «DatNif»: Existen Municipos con CdPostal COMPARTIDO",
            "Borra municipios de Valencia y los genera TODOS AUTOMÁTICAMENTE" }));
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().last().texto.contains("sin cambios"));
    QCOMPARE(vigia.dentro(), QStringList());
    QCOMPARE(cuenta(b, "Municipios", "ReExpedicion = 1"), 0);
    QCOMPARE(cuenta(b, "Municipios", "CdProvi = '46'"), int(MunicipiosProvincia46().size()));
    QCOMPARE(tx("A1"), QString("46100 BURJASSOT"));
    QCOMPARE(tx("A2"), QString(" 28001 madrid"));
    QCOMPARE(marcaReparacion(), QString("NO"));

    // Still pending: the next start runs it again and ends it.
    admiteCambios(b);
    reabre(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(AbreBaseVelmor(false));
    QCOMPARE(e.cajas().textos().last(), QString("Reparado «TxMuni» en «DatNif», sin detectar errores"));
    QCOMPARE(tx("A2"), QString("28001 MADRID"));
    QCOMPARE(marcaReparacion(), QString("SI"));
}

void TstAbreBaseVelmor::reparacionMarcaRehusada_data()
{
    QTest::addColumn<bool>("municipios");
    // The marker written at the end of the repair.
    QTest::newRow("after the repair") << true;
    // No town at all: the marker written at once.
    QTest::newRow("no towns") << false;
}

// The marker's write refused: the settings store's own error box, the repair goes on
// and the opening with it; the repair stays pending.
void TstAbreBaseVelmor::reparacionMarcaRehusada()
{
    QFETCH(bool, municipios);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(abreNueva(e, s));
    const Base b = Estado().ConexionVelmor;
    reparacionPendiente();
    altaDatNif(b, "A1", "", "46100 burjassot", "");
    if (!municipios)
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Municipios")));
    rehusaCambios(b, "GranGuia", "NEW.Clave = '" + kMarcaReparacion + "'");
    reabre(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(AbreBaseVelmor(false));
    // Each box by its text, the error box by its title.
    QStringList vistas = e.cajas().textos();
    for (qsizetype i = 0; i < vistas.size(); ++i)
        if (e.cajas().cajas().at(i).titulo == "Descripción del Error Producido")
            vistas[i] = e.cajas().cajas().at(i).titulo;
    const QStringList esperadas = municipios
        ? QStringList { "Repara «TxMuni» en «DatNif»: Existen Municipos con CdPostal COMPARTIDO",
              "Borra municipios de Valencia y los genera TODOS AUTOMÁTICAMENTE", "Descripción del Error Producido",
              "Reparado «TxMuni» en «DatNif», sin detectar errores" }
        : QStringList { "Descripción del Error Producido" };
    QCOMPARE(vistas, esperadas);
    QCOMPARE(ValorUnico(b, "SELECT DN_CdMuni FROM " + b.tabla("DatNif") + " WHERE DN_Nif = 'A1'").toString(),
             QString(municipios ? "46100" : ""));
    QCOMPARE(marcaReparacion(), QString("NO"));
    QCOMPARE(cuenta(b, "Municipios", "CdProvi = '46'"), int(MunicipiosProvincia46().size()));
}

void TstAbreBaseVelmor::controlImposible_data()
{
    // What stands where the data root should be made.
    QTest::addColumn<QString>("estorbo");
    QTest::newRow("a file named like the data root") << "discoD/Velmor.Win";
    QTest::newRow("a file named like the drive") << "discoD";
}

// A control base that cannot be created is told by two messages, with no error box,
// and the start stops there.
void TstAbreBaseVelmor::controlImposible()
{
    QFETCH(QString, estorbo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QDir(e.ruta("discoD")).removeRecursively();
    QDir().mkpath(QFileInfo(e.ruta(estorbo)).path());
    QFile f(e.ruta(estorbo));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBaseVelmor(false));
    QCOMPARE(e.cajas().textos(),
        (QStringList { "No existe Base «D:\\Velmor.Win\\DeVelmor.db»", "Compruebe «Regedit» llamando a Velmor, S.L." }));
    for (const Caja& c : e.cajas().cajas())
        QCOMPARE(c.estilo, int(vbInformation));
    QVERIFY(!Estado().ConexionControl.valida());
}

QTEST_GUILESS_MAIN(TstAbreBaseVelmor)
#include "tst_abrebasevelmor.moc"
