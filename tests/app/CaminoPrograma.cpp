#include "CaminoPrograma.h"

#include "accounting/AjustesKum.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunLiquid.h"

#include <QApplication>
#include <QTest>

namespace velmor::prueba
{

void ConductorVentanas::mira()
{
    for (QWidget* m : QApplication::topLevelWidgets()) {
        if (!m->isModal() || !m->isVisible() || m->property("velmorConducida").toBool())
            continue;
        m->setProperty("velmorConducida", true);
        const QString clase = QString::fromLatin1(m->metaObject()->className());
        vistas << clase;
        if (auto* plan = qobject_cast<Plan08_GnTitulosTransforma*>(m)) {
            UsuarioNuevo u;
            u.siA << QStringLiteral("¿Da permiso para Grabar");
            Responder* antes = PonResponder(&u);
            plan->eligeFichero(QStringLiteral("NuevoPlan08.xlsx"));
            plan->cmdSigue->click();
            plan->cmdGraba->click();
            PonResponder(antes);
            if (plan->isVisible())
                plan->close();
            continue;
        }
        const auto c = conductores.find(clase);
        if (c == conductores.end()) {
            m->close();
            continue;
        }
        // Run outside the timer, so that the window's own loop is running; on a
        // display with a window manager, once the window is active and holds the
        // focus, as a user waits to see it before typing.
        QTimer::singleShot(0, m, [f = *c, m] {
            m->activateWindow();
            (void)QTest::qWaitFor([m] {
                QWidget* foco = QApplication::focusWidget();
                return m->isActiveWindow() && foco && foco->window() == m;
            });
            f(m);
        });
    }
}

// The quarter's fee invoice of property 012 with the fee window's defaults and the
// rate a user types over its default.
void FacturaDelTrimestre(const QDate& trimestre, UsuarioNuevo& usuario, ParametrosFraHonor& fh)
{
    fh.fecha = trimestre;
    fh.periodo = "T";
    fh.cdAs = VlrIniAstoFraHonor("G");
    const AsientoFraHonor af = ControlaAsientoYContador(fh.cdAs, trimestre);
    QCOMPARE(af.mensaje, QString());
    fh.cdCntFactura = af.cdCntFactura;
    fh.ctaIva = VlrIniCtaIvaHonorarios("G");
    fh.ctaVentas = VlrIniCtaVentasHonorarios("G");
    fh.cdSe = VlrIniSecionDespacho("G");
    fh.txCo = "HONORARIOS PROFESIONALES";
    fh.tpcIva = "21";
    usuario.siA << "¿Confecciona ";
    QList<FincaAFacturar> aFacturar;
    QVERIFY2(BuscaFincasAFacturar(fh, aFacturar), qPrintable(usuario.textos.join('|')));
    QCOMPARE(aFacturar.size(), 1);
    QCOMPARE(ConfeccionaFacturasHonorarios(fh, aFacturar), FinFraHonor::Hecha);
}

// The settlement of property 012's pre-settlement ndLiq and its posting; total gets the
// amount shared.
void LiquidaYContabiliza(const QDate& trimestre, const QString& ndLiq, UsuarioNuevo& usuario, Importe& total)
{
    QList<LineaLiquid> ll;
    QVERIFY2(BuscaMovimientosPreLiquidados("012", ndLiq, ll), qPrintable(usuario.textos.join('|')));
    for (const LineaLiquid& l : ll)
        total += l.pts;
    const QString fecha = trimestre.toString("dd/MM/yyyy");
    QCOMPARE(CompruebaAntesDeGrabar("012", "O", fecha), QString());
    ParametrosLiquid pl;
    pl.cdFin = "012";
    pl.tipo = "O";
    pl.fechaLiq = trimestre;
    pl.fechaTexto = fecha;
    pl.txCo = "CUOTA";
    pl.ndLiq = ndLiq;
    pl.revLiq = ControlaSigueLiquid("012", "O", pl.txCo, trimestre).revLiq;
    QCOMPARE(GrabaLiquidacion(pl, ll), FinLiquid::Hecha);
    const ControlContaLiq control = ControlaFincaContaLiq("012", "O", fecha);
    QCOMPARE(control.mensaje, QString());
    const auto aContabilizar = BuscaMovimientosLiquidacion("012", "O", trimestre);
    QVERIFY(aContabilizar && !aContabilizar->isEmpty());
    ParametrosContaLiq pc;
    pc.cdFin = "012";
    pc.tipo = "O";
    pc.fechaLiq = trimestre;
    pc.fechaTexto = fecha;
    pc.revLiq = control.revLiq;
    QVERIFY2(ContabilizaLiquidacion(pc, *aContabilizar) == FinContaLiq::Hecha,
        qPrintable(usuario.textos.join('|')));
    QCOMPARE(usuario.textos.filter("Proceso Finalizado").size(), 1);
    usuario.textos.clear();
}

// The README's first expense typed in the entry window: template, date, "Cerrar
// Asiento", the expense's line on the property's account and the bank's line; F10.
void TecleaGasto(const QDate& dia, const QString& cuenta, const QString& concepto, const QString& importe,
    const QString& banco)
{
    const auto teclas = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    teclas("GR");
    tecla(Qt::Key_Return);
    teclas(dia.toString("ddMMyyyy"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Space);
    tecla(Qt::Key_A, Qt::AltModifier);
    teclas(cuenta);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    teclas(concepto);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Right);
    teclas(dia.toString("ddMMyyyy"));
    tecla(Qt::Key_Return);
    teclas("L");
    tecla(Qt::Key_Return);
    teclas(importe);
    tecla(Qt::Key_Return);
    teclas("D");
    tecla(Qt::Key_Return);
    teclas(banco);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_F10);
}

} // namespace velmor::prueba
