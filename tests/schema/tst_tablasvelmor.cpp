#include "CatalogoPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// "name:kind" with the kinds T<n> text of n, M memo, I small integer, S double,
// F date, B bit; "Recno:K" is the identity key.
struct TablaComun {
    const char* nombre;
    const char* campos;
    QStringList indices; // "name(fields)" with " unique", the engine's name without its table
    bool control = false;
};

const QList<TablaComun>& tablasComunes()
{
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
        {"Usuarios", "RECNO:K USU_KeyUsu:T8 USU_TxUsu:T50 USU_Pasw:T128 USU_Nivel:T1 USU_Fallos:I USU_Espera:F",
         {"Usuarios(USU_KeyUsu) unique"}},
        {"TBLPaisesHP", "RECNO:K PaisHP:T2 TxPaisHP:T250 NewDefinicion:B", {"TBLPAISESHP(PaisHP,TxPaisHP) unique"}},
        {"QueTablas", "Recno:K QT_Aplica:T32 QT_Tabla:T32 QT_KeyEm:T6 QT_Version:T6",
         {"TABLA(QT_Aplica,QT_Tabla,QT_KeyEm) unique"}, true},
    };
    return t;
}

QString tipoDe(Motor motor, QChar k)
{
    const bool sqlite = motor == Motor::SQLite;
    switch (k.unicode()) {
    case 'K':
        return sqlite ? "INTEGER" : "bigint";
    case 'T':
    case 'M':
        return sqlite ? "TEXT" : "citext";
    case 'I':
        return sqlite ? "SMALLINT" : "smallint";
    case 'S':
        return sqlite ? "REAL" : "double precision";
    case 'F':
        return sqlite ? "DATE" : "timestamp without time zone";
    case 'B':
        return sqlite ? "BIT" : "smallint";
    }
    return "?";
}

} // namespace

class TstTablasVelmor : public QObject {
    Q_OBJECT
private slots:
    void disenos_data() { FilasMotor(); }
    void disenos();
};

// The shared and control bases of a first start hold every table in its layout:
// fields in order with their types and sizes, and the indexes.
void TstTablasVelmor::disenos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().DiscoVelmor = "D";
    Estado().MotorDeBase = motor == Motor::SQLite ? "A2000" : "SQL";
    QDir().mkpath(e.ruta("discoD"));
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
    if (motor == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseVelmor(false));

    for (const TablaComun& t : tablasComunes()) {
        const Base& b = t.control ? Estado().ConexionControl : Estado().ConexionVelmor;
        QStringList esperadas;
        for (const QString& c : QString(t.campos).split(' ')) {
            const QString nombre = c.section(':', 0, 0), tipo = c.section(':', 1);
            esperadas << nombre.toLower() + " " + tipoDe(motor, tipo.at(0)) + " "
                    + (tipo.at(0) == 'T' ? tipo.mid(1) : QString("0"));
        }
        const QStringList columnas = ColumnasDe(b, t.nombre);
        QVERIFY2(columnas == esperadas, qPrintable(QString(t.nombre) + ": " + columnas.join(", ")));
        QStringList indices;
        for (const QString& i : t.indices)
            indices << (QString(t.nombre) + "_" + i).toLower();
        indices.sort();
        const QStringList enBase = IndicesDe(b, t.nombre);
        QVERIFY2(enBase == indices, qPrintable(QString(t.nombre) + ": " + enBase.join(", ")));
    }
}

QTEST_MAIN(TstTablasVelmor)
#include "tst_tablasvelmor.moc"
