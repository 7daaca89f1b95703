#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "settlement/FunFraHonor.h"
#include "settlement/frmFraHonor.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The first fee invoice of a fresh installation, typed into the window opened from the
// menu with the section and accounts it proposes.
class TstPrimeraFactura : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void primeraFactura_data() { FilasMotor(); }
    void primeraFactura();
};

namespace
{

// A user who records every box and answers Yes to the questions listed, No to any other.
class Usuario : public Responder
{
public:
    QStringList textos;
    QStringList siA;
    int muestra(const Caja& c) override
    {
        const QString t = c.texto.trimmed();
        textos << t;
        if ((c.estilo & 7) != vbYesNo && (c.estilo & 7) != vbYesNoCancel)
            return vbOK;
        for (const QString& s : siA)
            if (t.contains(s))
                return vbYes;
        return vbNo;
    }
    QString pide(const Entrada& en) override
    {
        textos << en.texto.trimmed();
        return {};
    }
};

// The modal windows as they open: the 2008 chart conversion of the first opening is
// carried out, the fee window handed to the test, any other closed.
class Conductor : public QObject
{
public:
    std::function<void(frmFraHonor*)> factura;

    Conductor()
    {
        m_reloj.setInterval(5);
        connect(&m_reloj, &QTimer::timeout, this, &Conductor::mira);
        m_reloj.start();
    }

private:
    void mira()
    {
        for (QWidget* m : QApplication::topLevelWidgets()) {
            if (!m->isModal() || !m->isVisible() || m->property("velmorConducida").toBool())
                continue;
            m->setProperty("velmorConducida", true);
            if (auto* plan = qobject_cast<Plan08_GnTitulosTransforma*>(m)) {
                Usuario u;
                u.siA << QStringLiteral("¿Da permiso para Grabar");
                Responder* antes = PonResponder(&u);
                plan->eligeFichero(QStringLiteral("NuevoPlan08.xlsx"));
                plan->cmdSigue->click();
                plan->cmdGraba->click();
                PonResponder(antes);
                if (plan->isVisible())
                    plan->close();
            } else if (auto* f = qobject_cast<frmFraHonor*>(m); f && factura) {
                QTimer::singleShot(0, f, [this, f] { factura(f); });
            } else {
                m->close();
            }
        }
    }

    QTimer m_reloj;
};

struct FinPrograma {
    ~FinPrograma()
    {
        CierraSesionDeTrabajo();
        LiberaInstancia();
    }
};

} // namespace

void TstPrimeraFactura::cleanup()
{
    Estado().sesion = nullptr;
    ReiniciaEstado();
    CierraDalVexDao();
    LiberaInstancia();
    PonEnlacesSesion({});
    ReiniciaEstado();
}

// The window proposes the office's section and a new installation has it: the invoice
// is posted on it with nothing created by hand but the community.
void TstPrimeraFactura::primeraFactura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    Conductor conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    Usuario usuario;
    Responder* guion = PonResponder(&usuario);
    const Base& d = Estado().ConexionDalVex;
    const QString despacho = VlrIniSecionDespacho("G");
    QCOMPARE(
        ValorUnico(d, "SELECT TxSe FROM " + d.tabla("Secion") + " WHERE CdSe = ?", { despacho }).toString(),
        QString("SECCION DESPACHO"));
    // The community: its own section, its property, owners and column.
    if (!ValorUnico(d, "SELECT 1 FROM " + d.tabla("Secion") + " WHERE CdSe = '001'").isValid())
        QVERIFY(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}));
    QVERIFY2(
        AltaComunidadPrueba("012", "21000418450200051332", { "ANA PEREZ", "LUIS GOMEZ" }, { "60", "40" }, {}),
        qPrintable(usuario.textos.join('|')));
    usuario.textos.clear();

    QString seccion, periodo;
    conductor.factura = [&](frmFraHonor* f) {
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) {
            f->close();
            return;
        }
        seccion = f->txtCdSe->text() + " " + f->lblTxSe->text();
        periodo = f->txtPeriLiq->text();
        // Enter from field to field, the period of the quarterly community typed.
        for (QLineEdit* c : { f->txtFeDoc, f->txtCdCnt, f->txtCdCt[1], f->txtCdCt[2] })
            QTest::keyClick(c, Qt::Key_Return);
        QTest::keyClicks(f->txtPeriLiq, "T");
        for (QLineEdit* c :
            { f->txtPeriLiq, f->txtTxCo, f->txtCdCt[3], f->txtImpto1, f->txtCdCt[4], f->txtCdSe })
            QTest::keyClick(c, Qt::Key_Return);
        if (QApplication::focusWidget() != f->cmdSigue) {
            f->close();
            return;
        }
        QTest::keyClick(f->cmdSigue, Qt::Key_Space);
        if (f->isVisible())
            f->close();
    };
    // The invoice date later than today, and the confirmation of the selection.
    usuario.siA << "¿Es correcto"
                << "¿Confecciona ";
    QAction* item = w->accion("mnuFraHonor");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QCOMPARE(seccion, despacho + " SECCION DESPACHO");
    QCOMPARE(periodo, PeriodoDelMes(FechaPropuestaFraHonor(QDate::currentDate()).month()));
    QVERIFY2(usuario.textos.filter("Inexistente").isEmpty(), qPrintable(usuario.textos.join('|')));
    QVERIFY2(usuario.textos.contains("¿Confecciona 1 Facturas de Honorarios?"),
        qPrintable(usuario.textos.join('|')));
    QCOMPARE(ValorUnico(d, "SELECT CdSe FROM " + d.tabla("Movtos") + " WHERE CdCt = ?",
                 { VlrIniCtaVentasHonorarios("G") })
                 .toString(),
        despacho);
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

QTEST_MAIN(TstPrimeraFactura)
#include "tst_primerafactura.moc"
