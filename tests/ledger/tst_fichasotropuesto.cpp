// Maintenance windows while another workstation writes: a new sub-account, ledger
// title or exchange rate over a code the other added is refused, the other's record
// kept and shown, and Modify on it saves the change; a record the other deleted is not
// added again; a field both changed is refused naming its box as the window draws it.
// A sub-account another session adds between the save's read and its insert is refused
// by the insert itself.
// The small master windows' own save: a field only the other changed is kept, a record
// it deleted is not made again, one it added not overwritten. The same for a company of
// the installation and a personal help note.
#include "MultiProceso.h"
#include "PruebaCuenta.h"
#include "RespuestaSiATodo.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunTitulos.h"
#include "core/Estado.h"
#include "core/FunAyudaPuesto.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/frmCuentaAdo.h"
#include "ledger/frmTipVtoAdo.h"
#include "ledger/frmTituloAdo.h"
#include "masters/FunFicherosGenerales.h"
#include "masters/frmCambioAdo.h"
#include "masters/frmDatNifAdo.h"
#include "masters/frmDivisasAdo.h"
#include "masters/frmMunicipiosAdo.h"
#include "schema/FunEmpresas.h"
#include "shell/AyudaParticularxPuesto.h"
#include "shell/frmEmpresasAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kCuenta = QStringLiteral("430012345678");
const QString kTitulo = QStringLiteral("4301");

// A field of a master file as another workstation stores it: the base ("velmor" or
// "dalvex"), the table and the assignment.
struct OtroCambio {
    const char* base;
    const char* tabla;
    const char* asigna;
    const char* condicion;
};
const std::map<QString, OtroCambio> kCambios {
    { "TxTi", { "dalvex", "Titulo", "TxTi = 'DEL OTRO'", "CdTi = '4300'" } },
    { "UltSubC", { "dalvex", "Titulo", "UltSubC = '00000044'", "CdTi = '4300'" } },
    { "DIV_TxDiv", { "velmor", "Divisas", "DIV_TxDiv = 'DEL OTRO'", "DIV_CdDiv = 'EURO'" } },
    { "TxTipVto", { "dalvex", "TipVto", "TxTipVto = 'DEL OTRO'", "TipVto = 'T'" } },
    { "DN_TxNif", { "velmor", "DatNif", "DN_TxNif = 'DEL OTRO'", "DN_Nif = 'B12345678'" } },
    { "CAM_ndFin", { "velmor", "Cambio", "CAM_ndFin = 200", "CAM_DivIni = 'EURO' AND CAM_DivFin = 'PTAS'" } },
    { "TxMuni", { "velmor", "Municipios", "TxMuni = 'DEL OTRO'", "CdMuni = '99995'" } },
    { "DIV_Deci", { "velmor", "Divisas", "DIV_Deci = 3", "DIV_CdDiv = 'PTAS'" } },
    { "EM_TxAbr1", { "velmor", "Nw_Empresas", "EM_TxAbr1 = 'OTRO'", "EM_KeyEmp = 'ACME'" } },
    { "EM_TxAbr2", { "velmor", "Nw_Empresas", "EM_TxAbr2 = 'OTRO'", "EM_KeyEmp = 'ACME'" } },
};

// What the other workstation stores in the shared base, by task.
const std::map<QString, const char*> kSentencias {
    { "cambioAlta",
        "INSERT INTO %1 (CAM_DivIni, CAM_DivFin, CAM_ndIni, CAM_ndFin) VALUES ('FB', 'MA', 2, 3)" },
    { "cambioAnula", "DELETE FROM %1 WHERE CAM_DivIni = 'EURO' AND CAM_DivFin = 'FB'" },
    { "municipioAnula", "DELETE FROM %1 WHERE CdMuni = '99995'" },
    { "empresaAnula", "DELETE FROM %1 WHERE EM_KeyEmp = 'ACME'" },
};

Base baseDe(const OtroCambio& c)
{
    return QString(c.base) == "velmor" ? Estado().ConexionVelmor : Estado().ConexionDalVex;
}

// The other workstation: "cuenta" adds the sub-account, "titulo" the ledger title, as
// their windows save a new record; "anula" deletes the sub-account; a field of
// kCambios is stored as given there.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    RespuestaSiATodo r;
    if (!EsperaBarrera())
        return 3;
    bool hecho = false;
    if (const auto c = kCambios.find(tarea); c != kCambios.end()) {
        const Base b = baseDe(c->second);
        hecho = Ejecuta(b,
            "UPDATE " + b.tabla(c->second.tabla) + " SET " + c->second.asigna + " WHERE " + c->second.condicion);
    } else if (const auto t = kSentencias.find(tarea); t != kSentencias.end()) {
        const Base& b = Estado().ConexionVelmor;
        const char* tabla = tarea.startsWith("cambio") ? "Cambio"
            : tarea.startsWith("empresa")                ? "Nw_Empresas"
                                                         : "Municipios";
        hecho = Ejecuta(b, QString(t->second).arg(b.tabla(tabla)));
    } else if (tarea == "anulaDivisa") {
        hecho = AnulaFicha(FichaDivisas(), { "PTAS" }) == ResultadoAnula::Anulado;
    } else if (tarea == "altaDivisa") {
        hecho = GrabaFicha(FichaDivisas(), { "PTAS" }, { "DEL OTRO", 3 }, std::nullopt) == ResultadoGraba::Grabado;
    } else if (tarea == "empresaAlta") {
        hecho = GrabaEmpresa(
            { "NUEVA", "ES", "12345678Z", "OTRO", "PUESTO", PaswSinCambio(), PaswSinCambio() }, std::nullopt)
                    .grabada;
    } else if (tarea.startsWith("nota")) {
        // The notes of user JEFE under help name PC1, kind 1.
        const bool sqlite = a.value(1) == "sqlite";
        sesion.adjunta("baselist", sqlite ? QDir(a.value(0)).filePath("baselist.db") : QString());
        const Base b(&sesion, "baselist");
        const QString t = b.tabla("Ayuda_UsuarioMasPuesto");
        const QString nota = "Usuario = 'JEFE' AND Puesto = 'PC1' AND Tipo = '1'";
        hecho = tarea == "notaAlta"
            ? GrabaAyuda(b, "JEFE", "PC1", "1", "DEL OTRO") == ResultadoAyuda::Grabada
            : Ejecuta(b,
                tarea == "notaCambia" ? "UPDATE " + t + " SET Coment = 'DEL OTRO' WHERE " + nota
                                      : "DELETE FROM " + t + " WHERE " + nota);
    } else if (tarea == "anula") {
        hecho = Ejecuta(Estado().ConexionDalVex,
            "DELETE FROM " + Estado().ConexionDalVex.tabla("Cuenta") + " WHERE CdCt = ?", { kCuenta });
    } else if (tarea == "cuenta") {
        PantallaCuenta p;
        p.cdCt = kCuenta;
        p.txCt = "CLIENTE DEL OTRO";
        p.siNoMovtosProh = "N";
        p.cdPais = "ES";
        p.banco = "BANCO DEL OTRO";
        hecho = GrabaCuentaConta(p) == ResultadoCuenta::Grabada;
    } else if (tarea == "titulo") {
        TituloEnPantalla t;
        t.CdTi = kTitulo;
        t.TxTi = "MAYOR DEL OTRO";
        t.ActPas = "A";
        t.TerBan = "N";
        t.LgSubC = "6";
        t.CodAuto = Casilla3::Marcada;
        t.UltSubC = "000007";
        t.PideDtsBco = Casilla3::Marcada;
        t.PideClaves = QStringList(20, "N");
        hecho = GrabaTitulo(t, std::nullopt) == ResultadoTitulo::Grabado;
    }
    return RespondeFin(hecho ? "Hecha" : "Fallida", r.textos);
}

#define OTRO_PUESTO(tarea)                                                                                         \
    do {                                                                                                           \
        const auto r = LanzaHijos(                                                                                 \
            1, QStringList { "--hijo", tarea, e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));     \
        QCOMPARE(r.size(), 1);                                                                                     \
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n'))); \
    } while (false)

void escribe(QLineEdit* c, const QString& texto)
{
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    QTest::keyClicks(c, texto);
}

// The town of the tests, alone under its postal code.
bool altaPueblo()
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Municipios")
            + " (CdPais, CdProvi, CdMuni, TxMuni) VALUES ('ES', '46', '99995', 'PUEBLO')");
}

// The codes typed box by box, Enter after each; the last opens the record.
void tecleaCodigos(MantenimientoFichero& w, const QStringList& codigos)
{
    for (int i = 0; i < codigos.size(); ++i) {
        QTest::keyClicks(w.txtCodRgtro(i + 1), codigos[i]);
        if (i + 1 < codigos.size())
            QTest::keyClick(w.txtCodRgtro(i + 1), Qt::Key_Return);
    }
}

QString cambioGuardado(const QString& ini, const QString& fin)
{
    const Base& b = Estado().ConexionVelmor;
    auto q = Consulta(b,
        "SELECT CAM_ndIni, CAM_ndFin FROM " + b.tabla("Cambio") + " WHERE CAM_DivIni = ? AND CAM_DivFin = ?",
        { ini, fin });
    if (!q || !q->next())
        return {};
    return QString::number(q->value(0).toDouble()) + "|" + QString::number(q->value(1).toDouble());
}

// Another session on the server that adds the sub-account in a transaction of its own
// and commits it only once this session waits on that row: the save has read then
// that the account is missing, and its insert meets the other's row.
class AltaMientrasGraba : public QThread
{
public:
    explicit AltaMientrasGraba(const QString& conexion)
        : m_conexion(conexion)
        , m_alta("INSERT INTO " + DalVex().tabla("Cuenta") + " (CdCt, TxCt, SiNoMovtosProh, Banco) VALUES (?, ?, 'N', ?)")
    {
    }
    // Released once the row is added and not yet committed.
    QSemaphore anadida;
    bool esperada = false;
    bool confirmada = false;

protected:
    void run() override
    {
        const QString nombre = "alta-mientras-graba";
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_conexion, nombre);
            QSqlQuery q(db);
            const bool anadio = db.open() && q.exec("BEGIN") && q.prepare(m_alta)
                && (q.addBindValue(kCuenta), q.addBindValue("CLIENTE DEL OTRO"), q.addBindValue("BANCO DEL OTRO"), q.exec());
            anadida.release();
            if (anadio) {
                QDeadlineTimer fin(30000);
                while (!esperada && !fin.hasExpired()) {
                    esperada = q.exec("SELECT count(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))")
                        && q.next() && q.value(0).toInt() > 0;
                    if (!esperada)
                        msleep(5);
                }
                confirmada = q.exec("COMMIT");
            }
        }
        QSqlDatabase::removeDatabase(nombre);
    }

private:
    QString m_conexion;
    QString m_alta;
};

} // namespace

class TstFichasOtroPuesto : public QObject
{
    Q_OBJECT
private slots:
    void cuentaNueva_data() { FilasMotor(); }
    void cuentaNueva();
    void cuentaNuevaAlInsertar_data();
    void cuentaNuevaAlInsertar();
    void tituloNuevo_data() { FilasMotor(); }
    void tituloNuevo();
    void cuentaAnuladaAlModificar_data() { FilasMotor(); }
    void cuentaAnuladaAlModificar();
    void cambioNuevo_data() { FilasMotor(); }
    void cambioNuevo();
    void anuladaAlModificar_data();
    void anuladaAlModificar();
    void campoNombrado_data();
    void campoNombrado();
    void divisaOtroPuesto_data();
    void divisaOtroPuesto();
    void empresaNueva_data() { FilasMotor(); }
    void empresaNueva();
    void empresaDeOtro_data();
    void empresaDeOtro();
    void notaDeOtro_data();
    void notaDeOtro();
};

void TstFichasOtroPuesto::cuentaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4300", { { "DaAltas", "S" }, { "CodAuto", "N" }, { "LgSubC", 8 } }));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, kCuenta);
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.cmdGraba->isEnabled());
    teclea(w.txtTxCt, "CLIENTE MIO");
    OTRO_PUESTO("cuenta");

    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro ya Existente"));
    QVERIFY2(e.cajas().textos().first().contains(
                 "Otro puesto ha dado de alta el Registro " + kCuenta + " mientras tanto: NO SE HA GRABADO"),
        qPrintable(e.cajas().textos().first()));
    const QStringList campos { "TxCt", "Banco" };
    QCOMPARE(Filas(DalVex(), "Cuenta", campos, "CdCt = '" + kCuenta + "'"),
        QStringList { "CLIENTE DEL OTRO|BANCO DEL OTRO" });
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE DEL OTRO"));

    // The remedy the box gives: Modify, and the change is saved over the other's record.
    e.cajas().limpia();
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    w.sstDatos->setCurrentIndex(0);
    escribe(w.txtTxCt, "CLIENTE MIO");
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(DalVex(), "Cuenta", campos, "CdCt = '" + kCuenta + "'"),
        QStringList { "CLIENTE MIO|BANCO DEL OTRO" });
}

// On the server only: on SQLite the save's first write holds the file until its commit,
// so no other session writes between its read and its insert.
void TstFichasOtroPuesto::cuentaNuevaAlInsertar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::newRow("postgres") << int(Motor::PostgreSQL);
}

void TstFichasOtroPuesto::cuentaNuevaAlInsertar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4300", { { "DaAltas", "S" }, { "CodAuto", "N" }, { "LgSubC", 8 } }));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, kCuenta);
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.cmdGraba->isEnabled());
    teclea(w.txtTxCt, "CLIENTE MIO");
    AltaMientrasGraba otro(s.sesion().nombreConexion());
    otro.start();
    otro.anadida.acquire();

    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QVERIFY(otro.wait(60000));
    QVERIFY(otro.esperada && otro.confirmada);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro ya Existente"));
    QVERIFY2(e.cajas().textos().first().contains(
                 "Otro puesto ha dado de alta el Registro " + kCuenta + " mientras tanto: NO SE HA GRABADO"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(Filas(DalVex(), "Cuenta", { "TxCt", "Banco" }, "CdCt = '" + kCuenta + "'"),
        QStringList { "CLIENTE DEL OTRO|BANCO DEL OTRO" });
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE DEL OTRO"));
}

void TstFichasOtroPuesto::tituloNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Constantes().LongTxTi = 40;
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, kTitulo);
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(cd, Qt::Key_Return);
    QTest::keyClicks(w.txtTxTit[4], "mayor mio");
    OTRO_PUESTO("titulo");

    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains(
                 "Otro puesto ha dado de alta el Registro " + kTitulo + " mientras tanto: NO SE HA GRABADO"),
        qPrintable(e.cajas().textos().first()));
    const QStringList campos { "TxTi", "PideDtsBco", "LgSubC", "CodAuto", "UltSubC" };
    const QString suyo = "MAYOR DEL OTRO|S|6|S|000007";
    QCOMPARE(Filas(DalVex(), "Titulo", campos, "CdTi = '" + kTitulo + "'"), QStringList { suyo });
    QCOMPARE(w.txtTxTit[4]->text(), QString("MAYOR DEL OTRO"));

    e.cajas().limpia();
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    escribe(w.txtTxTit[4], "mayor mio");
    // The other's last sub-account has no account yet: kept.
    e.cajas().si();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Ultima Subcuenta Inexistente"));
    QCOMPARE(Filas(DalVex(), "Titulo", campos, "CdTi = '" + kTitulo + "'"),
        QStringList { "MAYOR MIO|S|6|S|000007" });
}

// The account shown by its code, deleted by the other workstation before Modify: the
// window's save does not add it again.
void TstFichasOtroPuesto::cuentaAnuladaAlModificar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4300", { { "DaAltas", "S" }, { "CodAuto", "N" }, { "LgSubC", 8 } }));
    QVERIFY(AltaCuentaFinca(kCuenta, "CLIENTE"));
    frmCuentaAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), kCuenta);
    QVERIFY(w.cmdMod->isEnabled());
    OTRO_PUESTO("anula");

    e.cajas().aceptaAvisos();
    w.cmdMod->click();
    w.sstDatos->setCurrentIndex(0);
    escribe(w.txtTxCt, "CLIENTE MIO");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro Anulado por otro Puesto"));
    QCOMPARE(Cuenta(DalVex(), "Cuenta", "CdCt = ?", { kCuenta }), 0);
}

// A rate for a pair the other workstation stored while it was typed here: refused, the
// other's amounts shown, and Modify on them saves this user's change.
void TstFichasOtroPuesto::cambioNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCambioAdo w;
    Activa(w);
    tecleaCodigos(w, { "fb", "ma" });
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro(2), Qt::Key_Return);
    QTest::keyClicks(w.txtNdDiv[0], "1");
    QTest::keyClick(w.txtNdDiv[0], Qt::Key_Return);
    QTest::keyClicks(w.txtNdDiv[1], "0,0485");
    OTRO_PUESTO("cambioAlta");

    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro ya Existente"));
    QVERIFY2(e.cajas().textos().first().contains("mientras tanto: NO SE HA GRABADO"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(cambioGuardado("FB", "MA"), QString("2|3"));
    QCOMPARE(w.txtNdDiv[0]->text() + " " + w.txtNdDiv[1]->text(), QString("2 3"));

    // The remedy: Modify, and the change is saved over the other's row, the amount
    // this user left alone kept.
    e.cajas().limpia();
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    escribe(w.txtNdDiv[1], "0,0485");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(cambioGuardado("FB", "MA"), QString("2|0.0485"));
}

void TstFichasOtroPuesto::anuladaAlModificar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    for (const auto& [n, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* t : { "Cambio", "Municipios" })
            QTest::addRow("%s/%s", n, t) << int(m) << QString(t);
}

// A record in Modify that the other workstation deletes: the save says so and does not
// add it again.
void TstFichasOtroPuesto::anuladaAlModificar()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(altaPueblo());
    std::unique_ptr<MantenimientoFichero> w;
    QLineEdit* caja = nullptr;
    QString condicion;
    if (tabla == "Cambio") {
        auto* v = new frmCambioAdo;
        w.reset(v);
        Activa(*w);
        tecleaCodigos(*v, { "euro", "fb" });
        QVERIFY(v->cmdMod->isEnabled());
        QTest::keyClick(v->txtCodRgtro(2), Qt::Key_Return);
        caja = v->txtNdDiv[1];
        condicion = "CAM_DivIni = 'EURO' AND CAM_DivFin = 'FB'";
    } else {
        auto* v = new frmMunicipiosAdo;
        w.reset(v);
        Activa(*w);
        tecleaCodigos(*v, { "es", "46", "99995" });
        QVERIFY(v->opcModNew[0]->isChecked());
        QTest::keyClick(v->txtCodRgtro(3), Qt::Key_Return);
        caja = v->txtTxMuni;
        condicion = "CdMuni = '99995'";
    }
    QVERIFY(w->frameDatos1->isEnabled());
    escribe(caja, "7");
    OTRO_PUESTO(tabla == "Cambio" ? "cambioAnula" : "municipioAnula");

    e.cajas().aceptaAvisos();
    w->cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro Anulado por otro Puesto"));
    QCOMPARE(Cuenta(Estado().ConexionVelmor, tabla, condicion), 0);
    QVERIFY(w->frameCodigo->isEnabled());
}

void TstFichasOtroPuesto::campoNombrado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("campo");   // the field both change
    QTest::addColumn<QString>("tecleado"); // what this window's user types over it
    QTest::addColumn<QString>("rotulo");  // how the refusal names it
    const struct {
        const char* campo;
        const char* tecleado;
        const char* rotulo;
    } casos[] = {
        { "TxTi", "MIO", "Descripción del Titulo" },
        { "UltSubC", "00000043", "Ultima SubCuenta" },
        { "DIV_TxDiv", "MIO", "Descripción" },
        { "TxTipVto", "MIO", "Descripción" },
        { "DN_TxNif", "MIO", "Nombre o R.Social" },
        { "CAM_ndFin", "150", "Importe A" },
        { "TxMuni", "MIO", "Descripción" },
    };
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& c : casos)
            QTest::addRow("%s/%s", n, c.campo) << int(m) << QString(c.campo) << QString(c.tecleado) << QString(c.rotulo);
}

// A stored record in Modify while the other workstation changes the field this user
// changes too: the save is refused naming the box by its caption, nothing is written.
void TstFichasOtroPuesto::campoNombrado()
{
    VELMOR_MOTOR();
    QFETCH(QString, campo);
    QFETCH(QString, tecleado);
    QFETCH(QString, rotulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Constantes().LongTxTi = 40;
    Constantes().ClasesVencimiento = { "CORRIENTE", "IMPAGADOS" };
    QVERIFY(AltaCuentaFinca("430000000041", "CLIENTE 41") && AltaCuentaFinca("430000000042", "CLIENTE 42"));
    // The last sub-account typed is one that exists.
    if (campo == "UltSubC")
        QVERIFY(AltaCuentaFinca("430000000043", "CLIENTE 43"));
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("TipVto") + " SET ClaseVencimiento = 'CORRIENTE' WHERE TipVto = 'T'"));
    QVERIFY(AltaNif("ES", "B12345678", "EMPRESA UNO", "46", "46001", "VALENCIA", "VALENCIA"));
    QVERIFY(titulo("4300",
        { { "DaAltas", "S" }, { "CodAuto", "S" }, { "LgSubC", 8 }, { "UltSubC", "00000042" }, { "PideNif", "N" },
            { "PideDtsBco", "N" }, { "PideAnexBco", "N" }, { "PideAmorti", "N" }, { "PideClaves", QString(20, 'N') } }));

    std::unique_ptr<MantenimientoFichero> w;
    QLineEdit* caja = nullptr;
    const auto abre = [&](MantenimientoFichero* v, const QStringList& codigos) {
        w.reset(v);
        Activa(*w);
        for (int i = 0; i < codigos.size(); ++i) {
            w->txtCodRgtro(i + 1)->setFocus();
            QTest::keyClicks(w->txtCodRgtro(i + 1), codigos[i]);
            if (i + 1 < codigos.size())
                QTest::keyClick(w->txtCodRgtro(i + 1), Qt::Key_Return);
        }
        QVERIFY(w->cmdMod->isEnabled());
        w->cmdMod->click();
    };
    const QString tabla = kCambios.at(campo).tabla;
    if (tabla == "Titulo") {
        auto* t = new frmTituloAdo;
        abre(t, { "4300" });
        caja = campo == "TxTi" ? t->txtTxTit[4] : t->txtUltSubCta;
    } else if (tabla == "Divisas") {
        auto* v = new frmDivisasAdo;
        abre(v, { "euro" });
        caja = v->txtTxDiv;
    } else if (tabla == "TipVto") {
        auto* v = new frmTipVtoAdo;
        abre(v, { "t" });
        caja = v->txtTxTv;
    } else if (tabla == "DatNif") {
        auto* v = new frmDatNifAdo;
        w.reset(v);
        Activa(*w);
        QTest::keyClicks(v->txtCodRgtro(2), "B12345678");
        QVERIFY(v->cmdMod->isEnabled());
        v->cmdMod->click();
        caja = v->txtTxNif;
    } else if (tabla == "Municipios") {
        QVERIFY(altaPueblo());
        auto* v = new frmMunicipiosAdo;
        w.reset(v);
        Activa(*w);
        tecleaCodigos(*v, { "es", "46", "99995" });
        QTest::keyClick(v->txtCodRgtro(3), Qt::Key_Return);
        caja = v->txtTxMuni;
    } else {
        auto* v = new frmCambioAdo;
        abre(v, { "euro", "ptas" });
        caja = v->txtNdDiv[1];
    }
    QVERIFY(caja);
    escribe(caja, tecleado);
    QCOMPARE(caja->text(), tecleado);
    OTRO_PUESTO(campo);

    const OtroCambio& o = kCambios.at(campo);
    const Base b = baseDe(o);
    const auto guardado = [&] {
        return ValorUnico(b, "SELECT " + campo + " FROM " + b.tabla(o.tabla) + " WHERE " + o.condicion).toString();
    };
    const QString suyo = guardado();
    e.cajas().aceptaAvisos();
    w->cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().cajas().first().titulo == QString("Registro Cambiado por otro Puesto"), qPrintable(e.cajas().textos().first()));
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «" + rotulo + "» del Registro"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(guardado(), suyo);
}

void TstFichasOtroPuesto::divisaOtroPuesto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");   // what the other workstation does
    QTest::addColumn<QString>("titulo");  // the box of this one's save, empty for none
    QTest::addColumn<QString>("tras");    // the row after that save
    QTest::addColumn<QString>("remedio"); // the button the box leads to, empty for none
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/otro campo", n) << int(m) << "DIV_Deci" << "" << "Pesetas mias|3" << "";
        QTest::addRow("%s/anulada", n) << int(m) << "anulaDivisa" << "Registro Anulado por otro Puesto" << ""
                                       << "cmdNew";
        QTest::addRow("%s/alta", n) << int(m) << "altaDivisa" << "Registro ya Existente" << "DEL OTRO|3" << "cmdMod";
    }
}

// The currency "PTAS" being written here while the other workstation changes its
// decimals, deletes it, or (deleted before) adds it again; then the box's remedy.
void TstFichasOtroPuesto::divisaOtroPuesto()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QString, titulo);
    QFETCH(QString, tras);
    QFETCH(QString, remedio);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    if (tarea == "altaDivisa")
        QCOMPARE(AnulaFicha(FichaDivisas(), { "PTAS" }), ResultadoAnula::Anulado);
    const auto fila = [] {
        return Filas(Estado().ConexionVelmor, "Divisas", { "DIV_TxDiv", "DIV_Deci" }, "DIV_CdDiv = 'PTAS'")
            .join(' ');
    };
    frmDivisasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "ptas");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtTxDiv->hasFocus());
    escribe(w.txtTxDiv, "Pesetas mias");
    if (tarea == "altaDivisa") {
        QTest::keyClick(w.txtTxDiv, Qt::Key_Return);
        QTest::keyClicks(w.txtDeci, "0");
    }
    OTRO_PUESTO(tarea);

    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), titulo.isEmpty() ? 0 : 1);
    if (!titulo.isEmpty())
        QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    QCOMPARE(fila(), tras);
    QVERIFY(w.txtCodRgtro(1)->hasFocus());
    if (remedio.isEmpty())
        return;

    // The window shows the record as it stands; the button the state offers saves.
    QPushButton* b = w.findChild<QPushButton*>(remedio);
    QVERIFY(b && b->isEnabled());
    e.cajas().limpia();
    b->click();
    escribe(w.txtTxDiv, "Pesetas mias");
    QTest::keyClick(w.txtTxDiv, Qt::Key_Return);
    escribe(w.txtDeci, "0");
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(fila(), QString("Pesetas mias|0"));
}

namespace
{

// The system company's session with ACME stored, and the company window showing it.
bool preparaEmpresas(EntornoPrueba& e, SesionPrueba& s)
{
    return AbrePuesto(e, s) && AltaNif("ES", "12345678Z", "ACME SL")
        && GrabaEmpresa(
            { "ACME", "ES", "12345678Z", "ACME", "ADMON", PaswSinCambio(), PaswSinCambio() }, std::nullopt)
               .grabada;
}

QStringList abreviados(const QString& clave)
{
    return Filas(
        Estado().ConexionVelmor, "Nw_Empresas", { "EM_TxAbr1", "EM_TxAbr2" }, "EM_KeyEmp = '" + clave + "'");
}

// The one box of a refused save: its title, and a text holding `texto`.
void rechazada(EntornoPrueba& e, const QString& titulo, const QString& texto)
{
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    QVERIFY2(e.cajas().textos().first().contains(texto), qPrintable(e.cajas().textos().first()));
}

} // namespace

// A company the other workstation added while it was typed here as new: refused, the
// other's kept and shown; Modify, as the box says, saves the change over it.
void TstFichasOtroPuesto::empresaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaEmpresas(e, s));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "nueva");
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QTest::keyClicks(w.txtNif, "12345678Z");
    escribe(w.txtAbrev[0], "mia");
    escribe(w.txtAbrev[1], "sl");
    OTRO_PUESTO("empresaAlta");

    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    rechazada(e, "Registro ya Existente",
        "Otro puesto ha dado de alta la Empresa NUEVA mientras tanto: NO SE HA GRABADO");
    QCOMPARE(abreviados("NUEVA"), QStringList { "OTRO|PUESTO" });
    QCOMPARE(w.txtAbrev[0]->text(), QString("OTRO"));

    e.cajas().limpia();
    QVERIFY(w.cmdMod->isEnabled());
    w.cmdMod->click();
    escribe(w.txtAbrev[0], "mia");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(abreviados("NUEVA"), QStringList { "MIA|PUESTO" });
}

void TstFichasOtroPuesto::empresaDeOtro_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("tras"); // ACME's abbreviations after the save
    for (const auto& [n, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/otro campo", n) << int(m) << "EM_TxAbr2"
                                          << ""
                                          << "" << QStringList { "MIA|OTRO" };
        QTest::addRow("%s/el mismo campo", n)
            << int(m) << "EM_TxAbr1"
            << "Registro Cambiado por otro Puesto"
            << "Otro puesto ha cambiado «Nombre Abreviado de la 1ª linea» de la Empresa ACME mientras tanto"
            << QStringList { "OTRO|ADMON" };
        QTest::addRow("%s/anulada", n)
            << int(m) << "empresaAnula"
            << "Registro Anulado por otro Puesto"
            << "Otro puesto ha anulado la Empresa ACME mientras tanto" << QStringList();
    }
}

// ACME in Modify, its first abbreviation typed, while the other workstation changes
// the second (kept, the save goes on), the same first one, or deletes the company: the
// save is refused by name, nothing written, the company shown as it stands; the remedy
// the box names (Modify, or New for a company gone) then saves.
void TstFichasOtroPuesto::empresaDeOtro()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(QStringList, tras);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaEmpresas(e, s));
    frmEmpresasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro, "ACME");
    QTest::keyClick(w.txtCodRgtro, Qt::Key_Return);
    QVERIFY(w.cmdUndo->isEnabled());
    escribe(w.txtAbrev[0], "mia");
    OTRO_PUESTO(tarea);
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(abreviados("ACME"), tras);
    if (titulo.isEmpty()) {
        QCOMPARE(e.cajas().textos(), QStringList());
        return;
    }
    rechazada(e, titulo, texto);

    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    const bool anulada = tras.isEmpty();
    if (anulada) {
        QVERIFY(w.cmdNew->isEnabled());
        w.cmdNew->click();
        QTest::keyClicks(w.txtNif, "12345678Z");
        escribe(w.txtAbrev[1], "sl");
    } else {
        QCOMPARE(w.txtAbrev[0]->text(), QString("OTRO"));
        w.cmdMod->click();
    }
    escribe(w.txtAbrev[0], "mia");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(abreviados("ACME"), QStringList { anulada ? "MIA|SL" : "MIA|ADMON" });
}

void TstFichasOtroPuesto::notaDeOtro_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("hecho"); // what the box says the other did
    QTest::addColumn<QString>("tras"); // the note stored after the refused save
    for (const auto& [n, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/alta", n) << int(m) << "notaAlta"
                                    << "Registro ya Existente"
                                    << "grabado"
                                    << "DEL OTRO";
        QTest::addRow("%s/cambio", n) << int(m) << "notaCambia"
                                      << "Registro Cambiado por otro Puesto"
                                      << "cambiado"
                                      << "DEL OTRO";
        QTest::addRow("%s/borrado", n) << int(m) << "notaBorra"
                                       << "Registro Anulado por otro Puesto"
                                       << "borrado"
                                       << "";
    }
}

// A personal note typed here while the other workstation, on the same help name,
// stores, changes or deletes it: refused, the other's kept and shown; saved again after.
void TstFichasOtroPuesto::notaDeOtro()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QString, titulo);
    QFETCH(QString, hecho);
    QFETCH(QString, tras);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base b = s.base("baselist");
    Estado().ConexionBaseList = b;
    QVERIFY(OpenAyudaxPuesto(b));
    GuardaNombreDeLaAyuda("PC1");
    if (tarea != "notaAlta")
        QVERIFY(GrabaAyuda(b, "JEFE", "PC1", "1", "VIEJA") == ResultadoAyuda::Grabada);
    AyudaParticularxPuesto w;
    w.show();
    w.activateWindow();
    // The kind list drops down as it takes the focus.
    QTRY_VERIFY(QApplication::activePopupWidget());
    w.Combo1()->hidePopup();
    w.Combo1()->setCurrentIndex(0);
    emit w.Combo1()->activated(0);
    w.txtComent()->setFocus();
    w.txtComent()->selectAll();
    QTest::keyClicks(w.txtComent(), "mia");
    OTRO_PUESTO(tarea);

    e.cajas().aceptaAvisos();
    w.cmdGraba()->click();
    rechazada(e, titulo,
        "Otro puesto ha " + hecho + " la nota «1.- Mis Notas sobre la Aplicacion» de PC1 mientras tanto");
    QCOMPARE(LeeAyuda(b, "JEFE", "PC1", "1").value_or(""), tras);
    QCOMPARE(w.txtComent()->toPlainText(), tras.isEmpty() ? QString("MIA") : tras);

    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    if (!tras.isEmpty()) {
        w.txtComent()->setFocus();
        w.txtComent()->selectAll();
        QTest::keyClicks(w.txtComent(), "mia");
    }
    w.cmdGraba()->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(LeeAyuda(b, "JEFE", "PC1", "1").value_or(""), QString("MIA"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstFichasOtroPuesto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fichasotropuesto.moc"
