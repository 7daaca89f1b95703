// A new sub-account or ledger title typed in its window while another workstation
// adds the same code: the save is refused, the other's record is kept and shown, and
// Modify on it saves the change.
#include "MultiProceso.h"
#include "PruebaCuenta.h"
#include "RespuestaSiATodo.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunTitulos.h"
#include "core/Estado.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/frmCuentaAdo.h"
#include "ledger/frmTituloAdo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The same executable plays both workstations: started plainly it runs the tests, and with
// "--hijo" it becomes the second process, which adds one record and reports the outcome. Each test
// types a new code in its window while that code is still free, has the child add it, and only
// then saves; with the child run earlier, the window would meet an existing record instead of a
// clash. The two processes share the bases, which the child reaches through the session arguments
// it is passed. Both tests then correct the record with Modify and compare the stored row.
const QString kCuenta = QStringLiteral("430012345678");
const QString kTitulo = QStringLiteral("4301");

// The other workstation: "cuenta" adds the sub-account, "titulo" the ledger title, as
// their windows save a new record.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    // Its texts travel back with the result, so a failed child can be explained by the parent.
    RespuestaSiATodo r;
    if (!EsperaBarrera())
        return 3;
    bool hecho = false;
    if (tarea == "cuenta") {
        PantallaCuenta p;
        p.cdCt = kCuenta;
        p.txCt = "CLIENTE DEL OTRO";
        p.siNoMovtosProh = "N";
        p.cdPais = "ES";
        p.banco = "BANCO DEL OTRO";
        hecho = GrabaCuentaConta(p) == ResultadoCuenta::Grabada;
    } else if (tarea == "titulo") {
        // These values differ from what the test types in its window, so the stored row tells
        // whose save wrote it.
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
    // The macro below expects this word as the first line of the reply and prints all the lines
    // when it is another.
    return RespondeFin(hecho ? "Hecha" : "Fallida", r.textos);
}

// A macro rather than a function, because a failed QCOMPARE returns only from the function it
// stands in: here it ends the test itself. It uses the caller's locals e and s by name.
#define OTRO_PUESTO(tarea)                                                                                         \
    do {                                                                                                           \
        const auto r = LanzaHijos(                                                                                 \
            1, QStringList { "--hijo", tarea, e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));     \
        QCOMPARE(r.size(), 1);                                                                                     \
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n'))); \
    } while (false)

// Selecting all first makes the typed text replace what the box holds, whereas teclea adds to its
// end.
void escribe(QLineEdit* c, const QString& texto)
{
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    QTest::keyClicks(c, texto);
}

} // namespace

class TstAltaOtroPuesto : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each _data slot with the test of that name, which runs once for every row.
    void cuentaNueva_data() { FilasMotor(); }
    void cuentaNueva();
    void tituloNuevo_data() { FilasMotor(); }
    void tituloNuevo();
};

void TstAltaOtroPuesto::cuentaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // Replaces the 4300 that prepara wrote with automatic codes. The lengths fit kCuenta: 4 digits
    // of ledger plus 8 of sub-account make its 12.
    QVERIFY(titulo("4300", { { "DaAltas", "S" }, { "CodAuto", "N" }, { "LgSubC", 8 } }));
    frmCuentaAdo w;
    activa(w);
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
    // Both fields are still the child's, so the refused save wrote neither of them.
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
    // Only the name changes; the bank the child stored survives the second save.
    QCOMPARE(Filas(DalVex(), "Cuenta", campos, "CdCt = '" + kCuenta + "'"),
        QStringList { "CLIENTE MIO|BANCO DEL OTRO" });
}

void TstAltaOtroPuesto::tituloNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Constantes().LongTxTi = 40;
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, kTitulo);
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(cd, Qt::Key_Return);
    QTest::keyClicks(w.txtTxTit[4], "mayor mio");
    OTRO_PUESTO("titulo");

    // Drops the boxes gathered while typing, so that the count of one below covers the save alone.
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
    // The queued Yes was used up, so the question really was asked.
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Ultima Subcuenta Inexistente"));
    // Typed in small letters, the title is stored in capitals; the other four fields stay as the
    // child wrote them.
    QCOMPARE(Filas(DalVex(), "Titulo", campos, "CdTi = '" + kTitulo + "'"),
        QStringList { "MAYOR MIO|S|6|S|000007" });
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    // value(1) gives an empty string when there are no arguments, so a plain start falls through
    // to the tests. For a child, the task is argument 2 and mid(3) passes on the folder and the
    // session arguments.
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstAltaOtroPuesto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_altaotropuesto.moc"
