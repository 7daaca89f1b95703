/*
 * Walks the windows of a property's billing cycle as a user would and gathers what goes wrong as
 * texts in a list the caller owns. A table of recipes, keyed by window name, holds the stage each
 * window needs, the steps to play and what must then show. prepara drives the cycle on to that
 * stage and has to come before anda, which hands the open window to an Andadura to play the
 * recipe. The stage lives in one Ciclo for the whole walk and only moves forward, also when a
 * window's own Save has stored something.
 */
#include "PaseoProcesos.h"

#include "CajaQueActiva.h"
#include "CaminoPrograma.h"
#include "CuentaReloj.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunUbicaciones.h"
#include "core/Importe.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunRboDvBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmLiquid.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace velmor::prueba
{

namespace
{

// How far the community's cycle has gone: nothing, the quarter's fee invoice, its
// pre-settlement, the settlement stored, posted, its receipts prepared for the bank, sent
// to the bank with the bank's returns file of one of them waiting to be read.
enum class Etapa { Nada, Facturada, Preliquidada, Liquidada, Contabilizada, Preparada, Remesada };

// A user's step: keys typed over a box's text, Enter in a box, a click on a button or a
// check box, an item of a list chosen.
struct Paso {
    // Teclea and Elige read `texto`; Enter and Pulsa act on the control alone.
    enum Tipo { Teclea, Enter, Pulsa, Elige } tipo;
    QString control, texto = {};
};

// A window of the walk: the stage its data needs; the buttons compared, with what they
// show after the steps that open it (`inicio`) and the control with the focus; the steps
// to its second state, answering Yes to the questions siA names, and the state there;
// back by Undo, the state and focus of the first state and the values then shown
// ("control=value"). Without second state, why; with `pregunta`, the box whose change
// puts Undo on and makes it ask before closing.
struct RecetaProceso {
    // A recipe that names no stage, as frmFraHonor's, leaves the cycle where it is: lleva then has
    // nothing to do.
    Etapa etapa = Etapa::Nada;
    // The order counts: each digit of a state such as `enEntrada` belongs to the button at the
    // same place here, 1 when enabled, 0 when disabled or hidden. With kLiq, 0110 means cmdGraba
    // and cmdUndo on, cmdSigue and cmdSalir off.
    QStringList botones;
    QList<Paso> inicio;
    QString enEntrada, focoEntrada;
    QList<Paso> hastaSegundo;
    // Given to the user at every Pulsa step, those of `inicio` too.
    QStringList siA;
    QString enSegundo, focoSegundo;
    // Need not equal `enEntrada`: frmRboDvBanco opens at 0001 and comes back to 1001. It is also
    // the state expected after the Save that follows the remedy.
    QString trasDeshacer;
    // A check box is written as its Qt check state, so 2 is checked and 0 unchecked; an option as
    // 1 or 0.
    QStringList valores;
    QString sinSegundo;
    QString pregunta;
    // Another workstation at work before a Save in the second state (a statement on the
    // property base or the accounting base, by the table it names, the property's own
    // account its parameter), the box that refuses the save, the questions of the save
    // answered Yes, the buttons after the box, the remedy the box names, the phase a save
    // after it leaves the property in and the stage of the cycle that is.
    QString otroPuesto;
    // Part of the box's text is enough, but exactly one of the boxes shown by the Save must
    // contain it.
    QString rechazo;
    QStringList siAGraba;
    QString trasRechazo;
    QList<Paso> remedio;
    QString fase;
    // Taken over by the cycle only when the last Save passed its checks, and only if it lies ahead
    // of the stage already reached.
    Etapa trasGrabar = Etapa::Nada;
};

const QStringList kLiq { "cmdSigue", "cmdGraba", "cmdUndo", "cmdSalir" };
// More than a list of names: a recipe whose buttons equal this one has its listing stopped in para
// and must have shown the hourglass. Changing a print window's buttons takes both checks away from
// it.
const QStringList kImpre { "cmdCasiLista", "cmdUndo", "cmdSalir" };
// da types it as bare digits when it is the whole text of a step; in expected values texto turns
// it into the date with its slashes.
const QString kFecha = QStringLiteral("{fecha}");
// Only the beginning of the question; lleva completes it with the quarter's end and the question
// mark.
const QString kEsCorrecto = QStringLiteral("¿Es correcto ");

const QHash<QString, RecetaProceso>& recetas()
{
    // Designated initialisers have to follow the order in which RecetaProceso declares its fields,
    // so a field moved there means reordering the entries here. Fields left out keep their
    // defaults, and an empty text mostly switches its check off.
    static const QHash<QString, RecetaProceso> r {
        { "frmFraHonor",
            { .botones = { "cmdSigue", "cmdUndo", "cmdSalir" },
                .enEntrada = "101",
                .focoEntrada = "txtFeDoc",
                .sinSegundo = "its Continue runs the invoicing and closes the window",
                .pregunta = "txtTxCo" } },
        { "frmImpreFraHono",
            { .etapa = Etapa::Facturada,
                .botones = kImpre,
                .inicio = { { Paso::Elige, "FileList", "{base}" }, { Paso::Pulsa, "cmdSigue" } },
                .enEntrada = "101",
                .focoEntrada = "txtFeDoc",
                .hastaSegundo = { { Paso::Teclea, "txtFeDoc", kFecha }, { Paso::Pulsa, "cmdCasiLista" } },
                .siA = { "¿Imprime " },
                .enSegundo = "010",
                .focoSegundo = "cmbModelo",
                .trasDeshacer = "101",
                .valores = { "txtFeDoc={corta}" } } },
        { "frmPreliq",
            { .etapa = Etapa::Facturada,
                .botones = kLiq,
                .enEntrada = "1001",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Pulsa, "chkIncluOmi" },
                    { Paso::Pulsa, "cmdSigue" } },
                .siA = { kEsCorrecto },
                .enSegundo = "0110",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtCdFin=012", "chkUnion=2", "chkIncluOmi=2" },
                .otroPuesto = "UPDATE {Movtos} SET CSiCan = 'C' WHERE RECNO = (SELECT MAX(RECNO) FROM "
                              "{Movtos} WHERE CdCt = ? AND "
                              "CdCo = 'SF' AND CSiCan = 'P')",
                .rechazo = "ya ha sido cancelado por otro puesto: pulse Deshacer y de nuevo Continuar",
                .siAGraba = { "Permiso para grabar la PreLiquidación" },
                .trasRechazo = "0110",
                .remedio = { { Paso::Pulsa, "cmdUndo" }, { Paso::Pulsa, "cmdSigue" } },
                .fase = "PRELIQ",
                .trasGrabar = Etapa::Preliquidada } },
        { "frmImprePreLiq",
            { .etapa = Etapa::Preliquidada,
                .botones = kImpre,
                .enEntrada = "101",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Teclea, "txtTipLiq", "O" },
                    { Paso::Teclea, "txtFeDoc", kFecha }, { Paso::Pulsa, "opcTipoListado0" },
                    { Paso::Pulsa, "cmdCasiLista" } },
                .siA = { kEsCorrecto },
                .enSegundo = "010",
                .focoSegundo = "cmbModelo",
                .trasDeshacer = "101",
                .valores = { "txtCdFin=012", "txtTipLiq=O" } } },
        { "frmLiquid",
            { .etapa = Etapa::Preliquidada,
                .botones = kLiq,
                .enEntrada = "1001",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Teclea, "txtTxCo", "CUOTA" },
                    { Paso::Pulsa, "cmdSigue" } },
                .siA = { kEsCorrecto, "SI -> Correcto" },
                .enSegundo = "0110",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtCdFin=012", "txtTipLiq=O", "txtTxCo=CUOTA" },
                .otroPuesto = "UPDATE {Finca} SET RevLiq = RevLiq + 1 WHERE ? LIKE '%' || CdFin",
                .rechazo
                = "Otro puesto ha grabado o contabilizado la Finca 012 desde que se abrió esta ventana",
                .siAGraba = { "Permiso para grabar la Liquidación" },
                .trasRechazo = "1001",
                .remedio = { { Paso::Pulsa, "cmdSigue" } },
                .fase = "LIQUID",
                .trasGrabar = Etapa::Liquidada } },
        { "frmImpreLiquid",
            { .etapa = Etapa::Liquidada,
                .botones = kImpre,
                .enEntrada = "101",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Teclea, "txtTipLiq", "O" },
                    { Paso::Teclea, "txtFeDoc", kFecha }, { Paso::Pulsa, "opcOrden0" },
                    { Paso::Pulsa, "cmdCasiLista" } },
                .siA = { kEsCorrecto, "¿Continua la Impresión" },
                .enSegundo = "010",
                .focoSegundo = "cmbModelo",
                .trasDeshacer = "101",
                .valores = { "txtCdFin=012", "opcOrden0=0", "opcOrden1=0", "opcOrden2=0", "opcOrden3=0" } } },
        { "frmSelecRbosBanco",
            { .etapa = Etapa::Contabilizada,
                .botones = kLiq,
                .enEntrada = "1001",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Teclea, "txtTipLiq", "T" },
                    { Paso::Pulsa, "chkIncluidos" }, { Paso::Pulsa, "cmdSigue" } },
                .enSegundo = "0110",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtCdFin=012", "txtTipLiq=T", "chkIncluidos=2" } } },
        { "frmConfecDkBanco",
            { .etapa = Etapa::Preparada,
                .botones = { "cmdNew", "cmdGraba", "cmdUndo", "cmdSalir" },
                .enEntrada = "1001",
                .focoEntrada = "txtCdAs",
                .hastaSegundo = { { Paso::Teclea, "txtFeDoc", kFecha }, { Paso::Teclea, "txtTxCo", "COBRO" },
                    { Paso::Pulsa, "cmdNew" } },
                .siA = { kEsCorrecto },
                .enSegundo = "0010",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtFeDoc={fecha}", "txtTxCo=COBRO" } } },
        { "frmImpreRbosPapel",
            { .etapa = Etapa::Preparada,
                .botones = { "cmdSigue", "cmdCasiLista", "cmdUndo", "cmdSalir" },
                .enEntrada = "1001",
                .focoEntrada = "txtCdFin",
                .hastaSegundo = { { Paso::Teclea, "txtCdFin", "012" }, { Paso::Pulsa, "opcDestino5" },
                    { Paso::Pulsa, "chkCsiCan1" }, { Paso::Pulsa, "cmdSigue" } },
                .enSegundo = "0110",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtCdFin=012", "opcDestino0=1", "chkCsiCan0=2", "chkCsiCan1=0",
                    "chkIncluidos=2", "chkSentido0=2", "chkSentido1=0" } } },
        { "frmRboDvBanco",
            { .etapa = Etapa::Remesada,
                .botones = kLiq,
                .enEntrada = "0001",
                .focoEntrada = "txtCdAs",
                .hastaSegundo = { { Paso::Enter, "txtCdAs" }, { Paso::Elige, "FileList", "DEVUELTOS.TXT" },
                    { Paso::Pulsa, "cmdSigue" } },
                .siA = { kEsCorrecto },
                .enSegundo = "0110",
                .focoSegundo = "Flex1",
                .trasDeshacer = "1001",
                .valores = { "txtCdAs=DR" } } },
    };
    return r;
}

// Digits only, for the keyboard; fechaCompleta gives the same day as boxes and questions show it.
QString digitosFecha()
{
    return FinDeTrimestre(QDate::currentDate()).toString(QStringLiteral("ddMMyyyy"));
}
QString fechaCompleta()
{
    return FinDeTrimestre(QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy"));
}

// What the tables of the cycle hold.
QString huellaCiclo()
{
    QStringList r;
    // Ordering by RECNO makes two prints comparable: without it the engine could return the same
    // rows in another order and look like a change. A table whose print gives no value is noted as
    // "?".
    const auto una = [&r](const Base& b, const char* tabla) {
        r << QString::fromLatin1(tabla) + '='
                + HuellaFilas(b,
                    QStringLiteral("SELECT * FROM ") + b.tabla(QString::fromLatin1(tabla))
                        + QStringLiteral(" ORDER BY RECNO"))
                      .value_or(QStringLiteral("?"));
    };
    // The cycle's tables are spread over three bases, so each is read through its own connection.
    una(Estado().DaoBaseKum, "Finca");
    una(Estado().DaoBaseKum, "Propi");
    for (const char* t : { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid", "PreRbos" })
        una(Estado().DaoBaseLiqDeFin, t);
    una(Estado().ConexionDalVex, "Movtos");
    return r.join('\n');
}

} // namespace

// The bank's returns file, where the returns window's file chooser opens.
QString devueltos()
{
    // Drive a: when it has a root here, c: otherwise. lleva writes the file and ~Ciclo removes it
    // through this same function, so both have to find the same drive.
    const QString unidad
        = RaizUnidadDevoluciones(QStringLiteral("a:")) ? QStringLiteral("a:") : QStringLiteral("c:");
    return QDir(RutaLocal(RaizUnidadDevoluciones(unidad).value_or(QString())))
        .filePath(QStringLiteral("DEVUELTOS.TXT"));
}

struct PaseoProcesos::Ciclo {
    AAA_PrincipalAdo& w;
    // The last stage passed, not the one being worked on.
    Etapa etapa = Etapa::Nada;
    explicit Ciclo(AAA_PrincipalAdo& v)
        : w(v)
    {
    }
    ~Ciclo()
    {
        // The file is written by the step that ends in Remesada, so at an earlier stage there is
        // nothing of ours to remove.
        if (etapa == Etapa::Remesada)
            QFile::remove(devueltos());
    }
    bool lleva(Etapa hasta, QStringList& fallos);
};

// Each stage as the user reaches it from the menu.
bool PaseoProcesos::Ciclo::lleva(Etapa hasta, QStringList& fallos)
{
    // Only while the cycle goes on: it drives the windows it opens and closes any other.
    ConductorVentanas conductor;
    UsuarioNuevo usuario;
    // The responder points at a local object, so the former one must be back before this method
    // ends. That is why the stages leave with break and nothing returns from inside the loop.
    Responder* antes = PonResponder(&usuario);
    const QDate trimestre = FinDeTrimestre(QDate::currentDate());
    // The quarter's end confirmed wherever it is typed.
    usuario.siA << kEsCorrecto + fechaCompleta() + '?';
    bool bien = true;
    // Adds the texts of all boxes shown since lleva began, since the box that explains the failure
    // is often an earlier one.
    const auto falla = [&](const QString& que) {
        fallos << QStringLiteral("the cycle: ") + que + QStringLiteral(": ")
                + usuario.textos.join(QStringLiteral(" / "));
        bien = false;
    };
    // A case names the stage already reached and does the work of the next. From Nada to
    // Preliquidada the passes are case Nada, with the fee invoice, and case Facturada, with the
    // pre-settlement. A stage at or behind the present one costs no pass at all.
    while (bien && etapa < hasta) {
        switch (etapa) {
        case Etapa::Nada: {
            const Base& v = Estado().ConexionVelmor;
            // Inserted only when missing, so a base that already has the row does not get it
            // twice.
            if (!ValorUnico(v, "SELECT 1 FROM " + v.tabla("DatNif") + " WHERE DN_Nif = ?", { "S0000001H" })
                     .isValid())
                Ejecuta(v,
                    "INSERT INTO " + v.tabla("DatNif")
                        + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES ('ES', 'S0000001H', '000', "
                          "'ADMINISTRADOR SL')");
            // The templates come first because the expense and the invoice below are postings. The
            // break leaves only the switch; the end of the loop still runs.
            if (!creaLoQueUsanLosAsientos(conductor, w)) {
                falla(QStringLiteral("the templates of the postings"));
                break;
            }
            // Two expenses of the property paid from its bank, for the settlement's lines.
            const MayoresFinca& m = Mayores();
            // Answers are added, never taken away, so this permission stays granted for the later
            // stages of the same call.
            usuario.siA << QStringLiteral("Permiso para Grabar Asiento");
            // Registered before the menu action is triggered, as the driver has to be known by the
            // time the window opens.
            conductor.conductores.insert(QStringLiteral("velmor::frmApundterAdo"), [&](QWidget* x) {
                // Two lines of 350,00 and 250,00, so 600,00 in all, with the property's bank
                // account as the other side.
                tecleaGasto(QDate::currentDate(), {},
                    { { m.MayorFinca + "012", "SF", "AGUA", "350,00" },
                        { m.MayorFinca + "012", "SF", "LIMPIEZA", "250,00" } },
                    m.MayorBancoFinca + "001");
                pulsa(Qt::Key_F10);
                x->close();
            });
            // The texts are read as soon as trigger returns, so the driver must have typed, saved
            // and closed by then. The notice with "Creado Asiento" is the only sign of success;
            // only after it is the invoice tried.
            w.accion(QStringLiteral("mnuApundter"))->trigger();
            if (!usuario.textos.join(' ').contains(QStringLiteral("Creado Asiento")))
                falla(QStringLiteral("the expense"));
            else if (!facturaDelTrimestre(conductor, w, trimestre, usuario, QStringLiteral("21")).hecha)
                falla(QStringLiteral("the fee invoice"));
            break;
        }
        case Etapa::Facturada:
            if (!preliquida(conductor, w, usuario, [](const QString&) { return QString(); }).grabada)
                falla(QStringLiteral("the pre-settlement"));
            break;
        case Etapa::Preliquidada: {
            Importe total;
            // Does two stages in one pass: `etapa` is set to Liquidada below and the end of the
            // loop makes it Contabilizada. A call asking for Liquidada from here therefore ends
            // one stage further on.
            liquidaYContabiliza(conductor, w, trimestre, usuario, total);
            if (total.esCero())
                falla(QStringLiteral("the settlement"));
            // Posted as well.
            etapa = Etapa::Liquidada;
            break;
        }
        // Entered only when a walked window stored the settlement itself, since the case above
        // passes over this stage. Just the posting is left to do.
        case Etapa::Liquidada:
            contabilizaLiquidacion(conductor, w, trimestre, usuario);
            break;
        case Etapa::Contabilizada: {
            // Done through the window's routines and not the window. The check of the criteria,
            // the search and the storing work on the same `cs`, each only if the one before
            // succeeded; storing fewer than one receipt is a failure.
            CriteriosSelec cs;
            cs.cdFin = QStringLiteral("012");
            cs.tipLiq = QStringLiteral("T");
            QList<FilaSelec> elegidos;
            if (ControlaCriteriosSeleccion(cs) != CampoSelec::Ninguno
                || !BuscaRecibosDomiciliados(cs, elegidos) || GrabaRecibosPreparados(elegidos, cs.tipLiq) < 1)
                falla(QStringLiteral("the receipts for the bank"));
            break;
        }
        case Etapa::Preparada: {
            DatosRemesa r = remesaDePrueba(trimestre);
            QString txAs;
            QList<FilaRemesa> filas;
            usuario.siA << QStringLiteral("¿Lo recuerda?") << QStringLiteral("Permiso");
            // An empty answer from the check of the entry means it was accepted. `cdAs`, `cdCnt`
            // and `preparados` of `r` are passed to these calls before the remittance reads `r`,
            // so the order has to stay.
            if (!ControlaAsientoRemesa(r.cdAs, txAs, r.cdCnt).isEmpty()
                || !BuscaRecibosPreparados(r.feDoc, filas, r.preparados))
                falla(QStringLiteral("the receipts prepared"));
            // The rows are put in order before the permission and the remittance, which both take
            // them as they then stand.
            OrdenaFilasParaSoporte(filas);
            if (bien
                && (ControlaDatosSoporte(r) != CampoRemesa::Ninguno || !PidePermisoSoporte(filas, r.fichero)
                    || EjecutaRemesa(r, filas) != FinRemesa::Hecha))
                falla(QStringLiteral("the remittance"));
            // Written only after the remittance is done. QFile closes the file at the end of this
            // block, so its content is on disk before a window is opened to read it.
            QFile f(devueltos());
            if (bien && (!f.open(QIODevice::WriteOnly) || f.write(FicheroDevolucion(trimestre, 31260)) < 0))
                falla(QStringLiteral("the returns file"));
            break;
        }
        // The loop does not get here, as no stage lies beyond this one; the case is there so that
        // the switch names every value.
        case Etapa::Remesada:
            break;
        }
        // The stage counts as passed even after a failure. The failure is reported once, and a
        // later window does not run the same step again.
        etapa = Etapa(int(etapa) + 1);
        // A failed QTest check inside a helper also stops the cycle, though it adds no text to
        // `fallos` here.
        bien = bien && !QTest::currentTestFailed();
    }
    PonResponder(antes);
    return bien;
}

namespace
{

// The walk's user, who also notes the notices shown under the hourglass.
class UsuarioPaseo : public UsuarioNuevo
{
public:
    QStringList bajoReloj;
    int muestra(const Caja& c) override
    {
        // The mask keeps the part of the style that says which buttons a box has and drops the
        // icon: 64, an information box with OK, gives 0 and is a notice, while 4, Yes and No,
        // stays 4 and is not noted.
        if ((c.estilo & 7) == vbOKOnly && CuentaReloj::niveles() > 0)
            bajoReloj << c.texto.trimmed();
        return UsuarioNuevo::muestra(c);
    }
};

// One window walked with boxes that take the activation.
class Andadura
{
public:
    // The recipe and the list of failures are held by reference and must outlive this object.
    Andadura(const QString& ventana, QDialog* d, const RecetaProceso& r, QStringList& fallos)
        : m_ventana(ventana)
        , m_d(d)
        , m_r(r)
        , m_fallos(fallos)
    {
    }
    // The walk's own Save stored.
    bool grabado = false;
    void anda();

private:
    // Always false, so that a caller can note a failure and return it in one statement.
    bool falla(const QString& que)
    {
        m_fallos << m_ventana + QStringLiteral(": ") + que;
        return false;
    }
    bool comprueba(bool bien, const QString& que) { return bien || falla(que); }
    // A control hidden in its window counts as missing, as a user could not reach it. isVisibleTo
    // asks only up to the dialog, so the answer does not depend on the dialog itself being shown.
    QWidget* control(const QString& nombre) const
    {
        QWidget* c = m_d->findChild<QWidget*>(nombre);
        return c && c->isVisibleTo(m_d) ? c : nullptr;
    }
    // {base} becomes "Ejer" and the last two digits of the working year: 2024 gives Ejer24. A text
    // without placeholders comes back unchanged.
    QString texto(const QString& t) const
    {
        return QString(t)
            .replace(kFecha, fechaCompleta())
            .replace(QStringLiteral("{corta}"),
                FinDeTrimestre(QDate::currentDate()).toString(QStringLiteral("dd/MM/yy")))
            .replace(QStringLiteral("{base}"), QStringLiteral("Ejer") + Estado().EjerDeTrabajo.right(2));
    }
    QString botones() const
    {
        QString r;
        for (const QString& n : m_r.botones) {
            // A button that is missing or hidden reads as 0 and is not reported by itself; it
            // shows up when the state is compared.
            const QWidget* b = control(n);
            r += b && b->isEnabled() ? '1' : '0';
        }
        return r;
    }
    // The control with the focus, by its name: a list's drop-down or a grid's cell
    // editor by the list's or grid's.
    QString foco() const
    {
        // Climbs from the focused widget to its parents until one has a name the recipes can use.
        // A grid's cell editor without a name leads to the viewport, whose name Qt starts with
        // "qt_", and then to the grid, as in Flex1.
        for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget()) {
            if (auto* l = qobject_cast<QComboBox*>(f))
                return l->objectName();
            // A dropped list lives in a window of its own, so it is recognised by comparing it
            // with the view of each combo box.
            for (QComboBox* l : m_d->findChildren<QComboBox*>())
                if (l->view() == f)
                    return l->objectName();
            if (!f->objectName().isEmpty() && f->window() == m_d
                && !f->objectName().startsWith(QLatin1String("qt_")))
                return f->objectName();
        }
        return {};
    }
    QString valor(const QString& nombre) const
    {
        QWidget* c = control(nombre);
        if (auto* t = qobject_cast<QLineEdit*>(c))
            return t->text();
        if (auto* k = qobject_cast<QCheckBox*>(c))
            return QString::number(k->checkState());
        if (auto* o = qobject_cast<QRadioButton*>(c))
            return QString::number(o->isChecked());
        // Differs from every value a recipe expects, so a missing control or one of another kind
        // ends as a reported difference.
        return QStringLiteral("(none)");
    }
    void vuelve()
    {
        // Lets a pending close or drop-down happen first, so that the two tests below see the
        // window as it ends up.
        QCoreApplication::processEvents();
        if (!m_d->isVisible())
            return;
        // An open drop-down keeps the activation; raising the window over it would disturb the
        // state about to be compared.
        if (QApplication::activePopupWidget())
            return;
        activa(m_d);
        QCoreApplication::processEvents();
    }
    // A click with the boxes it brings taking the activation; a list dropped down is
    // closed first, as a user does.
    void pulsa(QAbstractButton* b, const QStringList& siA)
    {
        if (QWidget* p = QApplication::activePopupWidget())
            QTest::keyClick(p, Qt::Key_Escape);
        // Replaces the answers of the previous click, so a Yes meant for one button does not reach
        // the next one's question.
        m_usuario.siA = siA;
        {
            // Lives only for the click. The block ends it before vuelve gives the activation back
            // to the window.
            CajaQueActiva cajas(m_usuario);
            // An option or a check box takes a click on its mark.
            if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            else
                QTest::mouseClick(b, Qt::LeftButton);
        }
        vuelve();
    }
    bool da(const Paso& p);
    bool enEstado(const QString& cuando, const QString& estado, const QString& enfoque)
    {
        // An empty name asks nothing of the focus, as after a refused Save. The wait ends early
        // when both match and lasts a second at most; its result is dropped because the checks
        // below say which of the two is wrong.
        const auto enFoco = [&] { return enfoque.isEmpty() || foco() == enfoque; };
        (void)QTest::qWaitFor([&] { return botones() == estado && enFoco(); }, 1000);
        bool bien = comprueba(botones() == estado,
            cuando + QStringLiteral(" the buttons ") + m_r.botones.join(' ') + QStringLiteral(" are ")
                + botones() + QStringLiteral(", not ") + estado + QStringLiteral(" (boxes: ")
                + m_usuario.textos.join(QStringLiteral(" / ")) + ')');
        // Joined with &= and not &&, so a wrong focus is reported even when the buttons are wrong
        // too.
        bien &= comprueba(enFoco(),
            cuando + QStringLiteral(" the focus is in ") + foco() + QStringLiteral(", not ") + enfoque);
        return bien;
    }
    void pregunta();
    void para();
    void rechazoPorOtro();

    QString m_ventana;
    QDialog* m_d;
    const RecetaProceso& m_r;
    QStringList& m_fallos;
    UsuarioPaseo m_usuario;
};

bool Andadura::da(const Paso& p)
{
    QWidget* c = control(p.control);
    // A disabled control is a failure as well: synthetic events to it would do nothing and the
    // error would only surface later.
    if (!c || !c->isEnabled())
        return falla(QStringLiteral("no ") + p.control + QStringLiteral(" to use"));
    switch (p.tipo) {
    case Paso::Teclea: {
        auto* t = qobject_cast<QLineEdit*>(c);
        QTest::mouseClick(t, Qt::LeftButton);
        // Everything is selected so that the first key replaces the old text, whatever the click
        // did to the cursor.
        t->selectAll();
        QTest::keyClicks(t, p.texto == kFecha ? digitosFecha() : p.texto);
        break;
    }
    case Paso::Enter:
        QTest::keyClick(c, Qt::Key_Return);
        break;
    case Paso::Pulsa:
        pulsa(qobject_cast<QAbstractButton*>(c), m_r.siA);
        break;
    case Paso::Elige: {
        auto* l = qobject_cast<QListWidget*>(c);
        // Matched by its end, so an entry may carry something before the name.
        const auto items = l->findItems(texto(p.texto), Qt::MatchEndsWith);
        if (items.isEmpty())
            return falla(QStringLiteral("no ") + texto(p.texto) + QStringLiteral(" in ") + p.control);
        // The click goes to the viewport, which receives a list's mouse events and in whose
        // coordinates visualItemRect answers.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
        break;
    }
    }
    return true;
}

// A box changed, Undo on and Exit off; Undo asks, No keeps the window as it was, Yes
// closes it.
void Andadura::pregunta()
{
    QWidget* c = control(m_r.pregunta);
    auto* t = qobject_cast<QLineEdit*>(c);
    if (!t)
        return (void)falla(QStringLiteral("no ") + m_r.pregunta + QStringLiteral(" to change"));
    da({ Paso::Teclea, m_r.pregunta, QStringLiteral("Z") });
    // Kept because the No below must bring back exactly this state. The 110 it is compared with is
    // fixed, so it fits a recipe with three buttons in the order Continue, Undo, Exit.
    const QString cambiado = botones();
    comprueba(
        cambiado == QStringLiteral("110"), QStringLiteral("a change leaves the buttons at ") + cambiado);
    auto* deshaz = qobject_cast<QAbstractButton*>(control(QStringLiteral("cmdUndo")));
    m_usuario.textos.clear();
    // No answers are named, which makes the user say No.
    pulsa(deshaz, {});
    // The whole list is compared: another box, or the same question asked twice, fails too.
    comprueba(m_usuario.textos == QStringList { QStringLiteral("¿Desea Finalizar este Programa?") },
        QStringLiteral("Undo asked ") + m_usuario.textos.join(QStringLiteral(" / ")));
    if (!comprueba(m_d->isVisible(), QStringLiteral("No to the Undo question closed the window")))
        return;
    comprueba(botones() == cambiado && t->text() == QStringLiteral("Z"),
        QStringLiteral("after No to the Undo question the buttons are ") + botones() + QStringLiteral(" and ")
            + m_r.pregunta + QStringLiteral(" shows ") + t->text());
    m_usuario.textos.clear();
    // The Yes closes the window, so this has to be the last use of its controls.
    pulsa(deshaz, { QStringLiteral("¿Desea Finalizar este Programa?") });
    comprueba(!m_d->isVisible(), QStringLiteral("Yes to the Undo question left the window open"));
}

void Andadura::anda()
{
    (void)QTest::qWaitForWindowActive(m_d);
    // Taken before the first step, so that whatever the walk writes on the way shows in the
    // comparison near the end.
    const QString antes = huellaCiclo();
    for (const Paso& p : m_r.inicio)
        if (!da(p))
            return;
    // A window that starts wrong is left at once; the steps after it would only add failures that
    // follow from the first.
    if (!enEstado(QStringLiteral("at the start"), m_r.enEntrada, m_r.focoEntrada))
        return;
    // Leaves the window closed, so a recipe with `pregunta` needs `sinSegundo` too: the steps
    // below would find nothing to use.
    if (!m_r.pregunta.isEmpty())
        pregunta();
    if (m_r.sinSegundo.isEmpty()) {
        for (const Paso& p : m_r.hastaSegundo)
            if (!da(p))
                return;
        if (!enEstado(QStringLiteral("past its first state"), m_r.enSegundo, m_r.focoSegundo))
            return;
        if (m_r.botones == kImpre)
            para();
        // Emptied so that only boxes brought by this Undo are counted. From the second state it
        // has to go back without asking.
        m_usuario.textos.clear();
        pulsa(qobject_cast<QAbstractButton*>(control(QStringLiteral("cmdUndo"))),
            { QStringLiteral("¿Desea Finalizar este Programa?") });
        comprueba(m_usuario.textos.isEmpty(),
            QStringLiteral("Undo asked ") + m_usuario.textos.join(QStringLiteral(" / ")));
        if (!comprueba(m_d->isVisible(), QStringLiteral("Undo closed the window")))
            return;
        enEstado(QStringLiteral("after Undo"), m_r.trasDeshacer, m_r.focoEntrada);
        // Split at the first "=": "txtCdFin=012" gives the control txtCdFin and the value 012.
        // Every value is compared, also after one has failed.
        for (const QString& v : m_r.valores) {
            const QString nombre = v.section('=', 0, 0);
            const QString esperado = texto(v.section('=', 1));
            comprueba(valor(nombre) == esperado,
                QStringLiteral("after Undo ") + nombre + QStringLiteral(" shows ") + valor(nombre)
                    + QStringLiteral(", not ") + esperado);
        }
    }
    // Has to stand before rechazoPorOtro, which changes the tables on purpose.
    comprueba(huellaCiclo() == antes, QStringLiteral("the walk wrote in the cycle's tables"));
    if (!m_r.otroPuesto.isEmpty())
        rechazoPorOtro();
    // A notice shows with the normal pointer: a run gives its hourglass back first.
    comprueba(m_usuario.bajoReloj.isEmpty(),
        QStringLiteral("shown under the hourglass: ") + m_usuario.bajoReloj.join(QStringLiteral(" / ")));
}

// A model chosen and its listing stopped at once, the question answered Yes; then at the
// model list again.
void Andadura::para()
{
    auto* modelo = qobject_cast<QComboBox*>(control(QStringLiteral("cmbModelo")));
    auto* lista = qobject_cast<QAbstractButton*>(control(QStringLiteral("cmdListarModelo")));
    if (!modelo || !lista)
        return (void)falla(QStringLiteral("no model list to run"));
    modelo->setFocus();
    // Down moves to a model and Return chooses it, with the list focused first so that the keys
    // arrive there.
    QTest::keyClick(modelo, Qt::Key_Down);
    QTest::keyClick(modelo, Qt::Key_Return);
    bool parado = false;
    // -1 means not measured; the two levels are judged only when Stop was really clicked.
    int nivelAlParar = -1;
    int nivelTrasParar = -1;
    // Set before the listing is started because the click returns only when the listing is over:
    // the timer gets its turn while the listing handles events. It writes to locals of this
    // method, and the events handled in vuelve see to it that it has fired before they are gone.
    QTimer::singleShot(0, m_d, [&] {
        if (auto* stop = qobject_cast<QAbstractButton*>(control(QStringLiteral("cmdStop")))) {
            // Read on both sides of the click: above zero before it, while the listing runs, and
            // zero right after it.
            nivelAlParar = CuentaReloj::niveles();
            QTest::mouseClick(stop, Qt::LeftButton);
            nivelTrasParar = CuentaReloj::niveles();
            parado = true;
        }
    });
    m_usuario.textos.clear();
    // The recipe's answers are still needed, as starting the listing may ask its own questions
    // before the one about stopping.
    pulsa(lista, m_r.siA + QStringList { QStringLiteral("interrumpir") });
    comprueba(parado, QStringLiteral("its listing ran without a Stop: ") + m_usuario.textos.join(QStringLiteral(" / ")));
    // The listing runs under the hourglass; Stop gives the normal pointer back.
    comprueba(!parado || nivelAlParar > 0, QStringLiteral("its listing ran without the hourglass"));
    comprueba(!parado || nivelTrasParar == 0, QStringLiteral("the hourglass stays after Stop"));
    // Where a stopped run leaves the window is its own: the walk goes on from the model list.
    if (botones() != m_r.enSegundo)
        for (const Paso& p : m_r.hastaSegundo)
            da(p);
    enEstado(QStringLiteral("after Stop"), m_r.enSegundo, m_r.focoSegundo);
}

// Back in the second state, another workstation's change: the Save refused with the box
// that names its remedy, the window still in its second state; the remedy, then Save.
void Andadura::rechazoPorOtro()
{
    // Only the last step, the Continue: Undo left the boxes filled. With the three steps of
    // frmPreliq, mid(2) is the click on cmdSigue.
    for (const Paso& p : m_r.hastaSegundo.mid(m_r.hastaSegundo.size() - 1))
        if (!da(p))
            return;
    if (!enEstado(QStringLiteral("continued again"), m_r.enSegundo, m_r.focoSegundo))
        return;
    // The table named in braces decides the base: {Finca} is in the property base, and otherwise
    // the statement is taken to be about Movtos in the accounting base.
    const bool enFincas = m_r.otroPuesto.contains(QStringLiteral("{Finca}"));
    const Base& b = enFincas ? Estado().DaoBaseKum : Estado().ConexionDalVex;
    const QString tabla = enFincas ? QStringLiteral("Finca") : QStringLiteral("Movtos");
    // Each statement has a single parameter, the account ending in 012. The one on Finca finds its
    // property by that ending, the one on Movtos by the whole account.
    if (!Ejecuta(b, QString(m_r.otroPuesto).replace('{' + tabla + '}', b.tabla(tabla)),
            { Mayores().MayorFinca + QStringLiteral("012") }))
        return (void)falla(QStringLiteral("the other workstation's change failed"));
    // Taken after the other workstation's change, so a difference can only come from the refused
    // Save.
    const QString antes = huellaCiclo();
    auto* graba = qobject_cast<QAbstractButton*>(control(QStringLiteral("cmdGraba")));
    // The print window a save opens is not walked here.
    const LanzadorImprePreLiq imprePreLiq = PonLanzadorImprePreLiq({});
    // The former launchers are kept to be put back at the end, so no return may be added between
    // here and there.
    const LanzadorImpreLiquid impreLiquid = PonLanzadorImpreLiquid({});
    m_usuario.textos.clear();
    pulsa(graba, m_r.siAGraba);
    // Other boxes, such as the permission to save, may appear beside the refusal.
    const QStringList refusal = m_usuario.textos.filter(m_r.rechazo);
    comprueba(refusal.size() == 1,
        QStringLiteral("the Save showed ") + m_usuario.textos.join(QStringLiteral(" / ")));
    comprueba(huellaCiclo() == antes, QStringLiteral("the refused Save wrote"));
    // Where the focus goes after a refused storing is not the window's to say.
    if (enEstado(QStringLiteral("after the refused Save's box"), m_r.trasRechazo, {})) {
        // The remedy the box names, then Save.
        for (const Paso& p : m_r.remedio)
            da(p);
        if (enEstado(QStringLiteral("after the remedy"), m_r.enSegundo, m_r.focoSegundo)) {
            m_usuario.textos.clear();
            pulsa(graba, m_r.siAGraba);
            const Base& kum = Estado().DaoBaseKum;
            // Read from the base and not from the window, so the Save has to have reached the
            // table. Trimmed because the column may hold trailing blanks.
            const QString fase
                = ValorUnico(kum, "SELECT FaseLiq FROM " + kum.tabla("Finca") + " WHERE CdFin = '012'")
                      .toString()
                      .trimmed();
            // Needs both the first state's buttons and the new phase. Only then does
            // PaseoProcesos::anda move the cycle on.
            grabado = comprueba(botones() == m_r.trasDeshacer && fase == m_r.fase,
                QStringLiteral("the Save after the remedy left the buttons at ") + botones()
                    + QStringLiteral(" and the phase ") + fase + QStringLiteral(": ")
                    + m_usuario.textos.join(QStringLiteral(" / ")));
        }
    }
    PonLanzadorImprePreLiq(imprePreLiq);
    PonLanzadorImpreLiquid(impreLiquid);
}

} // namespace

PaseoProcesos::PaseoProcesos(AAA_PrincipalAdo& w, QStringList& fallos)
    : m_ciclo(std::make_unique<Ciclo>(w))
    , m_fallos(fallos)
{
}

// Defined here, where Ciclo is complete, because unique_ptr needs the whole type to delete it.
PaseoProcesos::~PaseoProcesos() = default;

bool PaseoProcesos::esSuya(const QString& ventana)
{
    return recetas().contains(ventana);
}

// A window without a recipe is passed over in silence. What fails on the way goes to the list, so
// the result of lleva is not used.
void PaseoProcesos::prepara(const QString& ventana)
{
    if (esSuya(ventana))
        m_ciclo->lleva(recetas().value(ventana).etapa, m_fallos);
}

void PaseoProcesos::anda(const QString& ventana, QDialog* d)
{
    // operator[] of a const QHash returns a copy, which this reference keeps alive until the
    // method ends; the Andadura below refers to it.
    const RecetaProceso& r = recetas()[ventana];
    if (!r.sinSegundo.isEmpty())
        qInfo().noquote() << ventana << "walked in its first state only:" << r.sinSegundo;
    int maximo = 0;
    int niveles = 0;
    Andadura a(ventana, d, r, m_fallos);
    {
        // Counts while it lives, so both figures are read before the block ends.
        const CuentaReloj reloj;
        a.anda();
        maximo = CuentaReloj::maximo();
        niveles = CuentaReloj::niveles();
    }
    // A print or a save run under the hourglass, given back on every way out: a refused
    // save too.
    if ((r.botones == kImpre || !r.otroPuesto.isEmpty()) && maximo == 0)
        m_fallos << ventana + QStringLiteral(": its run showed no hourglass");
    if (niveles != 0)
        m_fallos << ventana + QStringLiteral(": the hourglass is left after its run");
    // The larger stage is kept: a pre-settlement saved again after the cycle was posted must not
    // send it back, while a settlement saved at Preliquidada moves it to Liquidada, and lleva then
    // only posts it.
    if (a.grabado)
        m_ciclo->etapa = std::max(m_ciclo->etapa, r.trasGrabar);
}

} // namespace velmor::prueba
