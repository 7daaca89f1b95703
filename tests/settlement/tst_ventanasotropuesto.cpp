// The owner and property windows kept open while another workstation posts, changes
// fees, pre-settles or deletes: their save writes only what their user changed, a
// field the other changed is refused by name, and a deleted property never comes back.
#include "MuestraActiva.h"
#include "RespuestaSiATodo.h"
#include "MultiProceso.h"
#include "PruebaLiquid.h"
#include "properties/FunAnulaFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunLiquid.h"
#include "settlement/FunModHonor.h"
#include "settlement/FunPreliq.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QDate kFechaDeposito(2024, 3, 15);

// The other workstation. "deposito": the posting of the deposit settlement of
// 15/03/2024; "honorarios": a 10 % raise of the owners' fees; "preliq:R1,R2": the
// ordinary pre-settlement of 31/03/2024 of the movements with those Recnos.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    PonConstantesFraHonor();
    PonConstantesPreliq();
    RespuestaSiATodo r;
    if (!EsperaBarrera())
        return 3;
    QString fin = "Hecha";
    if (tarea == "deposito") {
        const auto m = BuscaMovimientosLiquidacion("001", "D", kFechaDeposito);
        const ParametrosContaLiq p { "001", "D", kFechaDeposito, kFechaDeposito.toString("dd/MM/yyyy"), RevisionFinca() };
        if (!m || ContabilizaLiquidacion(p, *m) != FinContaLiq::Hecha)
            fin = "Deposito";
    } else if (tarea == "honorarios") {
        const auto rango = SeleccionaHonorarios("001", "001");
        CambioHonorarios c;
        c.porPorcentaje = true;
        c.porcentaje = 10;
        if (!rango || !ModificaHonorarios(*rango, c))
            fin = "Honorarios";
    } else if (tarea.startsWith("preliq:")) {
        QList<qint32> recnos;
        for (const QString& n : tarea.mid(7).split(','))
            recnos << n.toInt();
        const QList<LineaPrueba> movtos { { "02", "8", "D", 1 }, { "GP", "5", "D", 0, "001" } };
        ParametrosPreliq p;
        p.cdFin = "001";
        p.tipo = "O";
        p.fechaLiq = kFechaLiq;
        p.fechaTexto = kFechaLiq.toString("dd/MM/yyyy");
        p.cdCnt = "LQ";
        if (!ControlaFasePreliq("001", "O", kFechaLiq, &p.aceptada).isEmpty()
            || GrabaPreLiquidacion(p, LineasPreliq(kFechaLiq, movtos, recnos, { 0, 1 })) != FinPreliq::Hecha)
            fin = "Preliquidacion";
    } else {
        fin = "Tarea";
    }
    return RespondeFin(fin, r.textos);
}

QList<ResultadoHijo> otroPuesto(EntornoPrueba& e, SesionPrueba& s, const QString& tarea)
{
    return LanzaHijos(1, QStringList { "--hijo", tarea, e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
}

#define OTRO_PUESTO(tarea)                                                                                           \
    do {                                                                                                             \
        const auto r = otroPuesto(e, s, tarea);                                                                      \
        QCOMPARE(r.size(), 1);                                                                                       \
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n'))); \
    } while (false)

QString propi(const QString& campo, const QString& cdPro = "001")
{
    return Filas(Kum(), "Propi", { campo }, "CdPro = '" + cdPro + "'").value(0);
}

// Owners 001 and 002 of PreparaLiquid (fee 10, deposit 100) as the owner window
// saves them, and their deposit settlement of 15/03/2024 saved, awaiting its posting.
bool preparaPropietarios(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaLiquid(e, s, { { "02", "8", "D", 1 } }))
        return false;
    const Base k = Kum();
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (!Ejecuta(k,
            "UPDATE " + k.tabla("Propi")
                + " SET CdPaisPropi = 'ES', DirPropi = 'CL UNO', CdProviPropi = '46', ProviPropi = 'VALENCIA',"
                  " CdMuniPropi = '46001', MuniPropi = 'VALENCIA', EnvRbPropi = 'C', PagoLiqOrdi = 'P', PagoLiqExtr = 'P',"
                  " PagoLiqDepo = 'P', TxLocal01 = 'BAJO', CdPaisCorre = 'ES', CdPaisOtraD = 'ES'")
        || !Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET TipoLiq = 'D', FeLiq = ?", { kFechaDeposito }))
        return false;
    QList<LineaLiquid> l;
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = "D";
    p.fechaLiq = kFechaDeposito;
    p.fechaTexto = kFechaDeposito.toString("dd/MM/yyyy");
    p.txCo = "DEPOSITO";
    p.ndLiq = "LQ000001";
    p.revLiq = RevisionFinca();
    return BuscaMovimientosPreLiquidados("001", "LQ000001", l) && GrabaLiquidacion(p, l) == FinLiquid::Hecha;
}

// Property 001 at the last quarter of 2023 with its fee invoiced, and the movements
// (their Recnos) of the first quarter of 2024 to pre-settle.
bool preparaPeriodo(EntornoPrueba& e, SesionPrueba& s, QList<qint32>& recnos)
{
    if (!PreparaPreliqFinca(e, s, "FRAHONOR", { { "02", "8", "D", 1 }, { "GP", "5", "D", 0, "001" } }, recnos)
        || !AltaSeccion("001", "SECCION UNO"))
        return false;
    const Base k = Kum();
    return Ejecuta(k,
        "UPDATE " + k.tabla("Finca")
            + " SET PeriLiq = 'T', Sufijo = '000', NdPropi = 2, ToHonor = 20, FeIniLiq = ?, FeFinLiq = ?",
        { QDate(2023, 10, 1), QDate(2023, 12, 31) });
}

// The owner window on 001 001, in modification.
void abrePropietario(frmPropi& w)
{
    Activa(w);
    w.txtCdFin->setFocus();
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdPro);
    QTest::keyClicks(w.txtCdPro, "001");
    QTest::keyClick(w.txtCdPro, Qt::Key_Return);
    QTRY_VERIFY(w.sstDatos->isEnabled());
}

void escribe(QLineEdit* c, const QString& texto)
{
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    QTest::keyClicks(c, texto);
}

// The property window on 001, in modification.
void abreFinca(frmFinca& w)
{
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdMod->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdSe);
}

void notaFinca(frmFinca& w, const QString& nota)
{
    w.sstDatos->setCurrentIndex(4);
    w.txtObserva->setFocus();
    w.txtObserva->selectAll();
    QTest::keyClicks(w.txtObserva, nota);
}

QStringList periodo()
{
    return Filas(Kum(), "Finca", { "PeriLiq", "FeIniLiq", "FeFinLiq", "FaseLiq" });
}

} // namespace

class TstVentanasOtroPuesto : public QObject
{
    Q_OBJECT
private slots:
    void propietarioNoDeshace_data();
    void propietarioNoDeshace();
    void propietarioCampoDelCiclo_data();
    void propietarioCampoDelCiclo();
    void fincaNoDeshacePeriodo_data() { FilasMotor(); }
    void fincaNoDeshacePeriodo();
    void fincaCampoDelCiclo_data() { FilasMotor(); }
    void fincaCampoDelCiclo();
    void fincaAnulada_data();
    void fincaAnulada();
};

void TstVentanasOtroPuesto::propietarioNoDeshace_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    for (const auto& [m, n] : { std::pair { Motor::SQLite, "sqlite" }, std::pair { Motor::PostgreSQL, "postgres" } }) {
        QTest::newRow((QString("deposito/") + n).toUtf8()) << int(m) << "deposito" << "Deposi * 1.0" << "101.0000";
        QTest::newRow((QString("honorarios/") + n).toUtf8()) << int(m) << "honorarios" << "PaHonor * 1.0" << "11.0000";
    }
}

// Owner window open on 001 (deposit 100,00, fee 10,00); the other workstation posts
// the deposit settlement, or raises the fees 10 %; the window saves a remark: the
// deposit and the fee stay as the other left them.
void TstVentanasOtroPuesto::propietarioNoDeshace()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPropietarios(e, s));
    frmPropi w;
    abrePropietario(w);
    QCOMPARE(propi("Deposi * 1.0"), QString("100.0000"));
    OTRO_PUESTO(tarea);
    QCOMPARE(propi(campo), valor);

    w.sstDatos->setCurrentIndex(4);
    escribe(w.txtObser[1], "LLAVE EN PORTERIA");
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(!w.sstDatos->isEnabled(), qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(propi("Obser01"), QString("LLAVE EN PORTERIA"));
    QCOMPARE(propi(campo), valor);
    QCOMPARE(propi("Deposi * 1.0", "002"), tarea == "deposito" ? QString("107.0000") : QString("100.0000"));
}

void TstVentanasOtroPuesto::propietarioCampoDelCiclo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<int>("caja");      // txtNumero: 4 the deposit, 5 the fee
    QTest::addColumn<QString>("campo"); // as stored after the other
    QTest::addColumn<QString>("rotulo");
    for (const auto& [m, n] : { std::pair { Motor::SQLite, "sqlite" }, std::pair { Motor::PostgreSQL, "postgres" } }) {
        QTest::newRow((QString("deposito/") + n).toUtf8())
            << int(m) << "deposito" << 4 << "Deposi * 1.0" << "Deposito Vecino (Economicos)";
        QTest::newRow((QString("honorarios/") + n).toUtf8())
            << int(m) << "honorarios" << 5 << "PaHonor * 1.0" << "Honorarios (Sin Iva) (Economicos)";
    }
}

// The owner window changes the deposit or the fee that the other workstation's
// posting or fee change writes meanwhile: refused naming the box, nothing written;
// typed again over the value shown, it is saved.
void TstVentanasOtroPuesto::propietarioCampoDelCiclo()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(int, caja);
    QFETCH(QString, campo);
    QFETCH(QString, rotulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPropietarios(e, s));
    frmPropi w;
    abrePropietario(w);
    w.sstDatos->setCurrentIndex(3);
    escribe(w.txtNumero[caja], "50");
    OTRO_PUESTO(tarea);
    const QString suyo = propi(campo);

    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «" + rotulo + "» del Propietario 001 001"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(propi(campo), suyo);

    e.cajas().limpia();
    escribe(w.txtNumero[caja], "50");
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(!w.sstDatos->isEnabled(), qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(propi(campo), QString("50.0000"));
}

// Property window loaded at the last quarter of 2023; the other workstation
// pre-settles the first of 2024: the window's note leaves the period dates and the
// phase as the other wrote them. A period date typed in the old window is refused;
// opened again, the window saves it.
void TstVentanasOtroPuesto::fincaNoDeshacePeriodo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(preparaPeriodo(e, s, recnos));
    const QStringList antes { "T|01/10/2023|31/12/2023|FRAHONOR" };
    const auto fechas = [] { return periodo(); };
    QCOMPARE(fechas(), antes);
    {
        frmFinca w;
        abreFinca(w);
        OTRO_PUESTO("preliq:" + QString::number(recnos.value(0)) + "," + QString::number(recnos.value(1)));
        const QStringList trasOtro = fechas();
        QVERIFY2(trasOtro != antes && trasOtro.value(0).endsWith("PRELIQ"), qPrintable(trasOtro.join(' ')));

        notaFinca(w, "PORTERO NUEVO");
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY2(e.cajas().textos().isEmpty(), qPrintable(e.cajas().textos().join('\n')));
        QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
        QCOMPARE(Filas(Kum(), "Finca", { "Observa" }), QStringList { "PORTERO NUEVO" });
        QCOMPARE(fechas(), trasOtro);
    }
}

// The property window changes the period's first day while the other workstation
// pre-settles the next quarter, which writes it: refused naming the box; opened again,
// the day typed is saved.
void TstVentanasOtroPuesto::fincaCampoDelCiclo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(preparaPeriodo(e, s, recnos));
    const auto fecha = [](frmFinca& v, const QString& dia) {
        for (int i = 0; i < v.sstDatos->count(); ++i)
            if (v.sstDatos->widget(i)->isAncestorOf(v.txtFechas[9]))
                v.sstDatos->setCurrentIndex(i);
        escribe(v.txtFechas[9], dia);
    };
    frmFinca w;
    abreFinca(w);
    fecha(w, "01/11/2023");
    OTRO_PUESTO("preliq:" + QString::number(recnos.value(0)) + "," + QString::number(recnos.value(1)));
    const QStringList trasOtro = periodo();

    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «Inicio Ultima Liquid» de la Finca 001"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(periodo(), trasOtro);

    frmFinca otra;
    abreFinca(otra);
    e.cajas().limpia();
    fecha(otra, "01/02/2024");
    QTest::mouseClick(otra.cmdGraba, Qt::LeftButton);
    QVERIFY2(e.cajas().textos().isEmpty(), qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(periodo().value(0).section('|', 1, 1), QString("01/02/2024"));
}

void TstVentanasOtroPuesto::fincaAnulada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("rehecha");
    for (const auto& [m, n] : { std::pair { Motor::SQLite, "sqlite" }, std::pair { Motor::PostgreSQL, "postgres" } }) {
        QTest::newRow((QString("anulada/") + n).toUtf8()) << int(m) << false;
        QTest::newRow((QString("rehecha/") + n).toUtf8()) << int(m) << true;
    }
}

// Window loaded on 001 (section 001, letter T, 3 dwellings); 001 deleted, and made
// again with section 002, letter M and 9 dwellings: the old window's note writes
// nothing, neither over the new property nor as a half row, says another workstation
// deleted it and shows code entry.
void TstVentanasOtroPuesto::fincaAnulada()
{
    VELMOR_MOTOR();
    QFETCH(bool, rehecha);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaSeccion("001", "SECCION UNO") && AltaSeccion("002", "SECCION DOS"));
    QVERIFY(AltaFincaFacturable("001", "T", 20.0));
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET NdPropi = 3, Sufijo = '000', FeIniLiq = ?, FeFinLiq = ?",
        { QDate(2023, 10, 1), QDate(2023, 12, 31) }));
    const QStringList campos { "SeConFin", "PeriLiq", "NdPropi", "FaseLiq", "Observa" };
    frmFinca w;
    abreFinca(w);
    QCOMPARE(w.txtCdSe->text(), QString("001"));

    QVERIFY(AnulaFinca("001", "001"));
    // Its account and section as the window's checks want them.
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    if (Cuenta(DalVex(), "Secion", "CdSe = '001'") == 0)
        QVERIFY(AltaSeccion("001", "SECCION UNO"));
    if (rehecha)
        QVERIFY(AltaFinca("001", { { "SeConFin", "002" }, { "PeriLiq", "M" }, { "NdPropi", 9 }, { "FaseLiq", "CONTALIQ" } }));
    const QStringList despues = Filas(k, "Finca", campos);

    notaFinca(w, "NOTA VIEJA");
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha anulado la Finca 001"), qPrintable(e.cajas().textos().first()));
    QCOMPARE(Filas(k, "Finca", campos), despues);
    QCOMPARE(Cuenta(k, "Finca"), rehecha ? 1 : 0);
    // Back at code entry: the property made again as stored, or New for a deleted one.
    QVERIFY(!w.cmdGraba->isEnabled());
    QCOMPARE(w.cmdMod->isEnabled(), rehecha);
    QCOMPARE(w.cmdNew->isEnabled(), !rehecha);
    if (rehecha)
        QCOMPARE(w.txtCdSe->text(), QString("002"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstVentanasOtroPuesto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_ventanasotropuesto.moc"
