/*
 * Runs a caller's work under the semaphore mark and in a transaction, then reports a single
 * outcome. The steps are take the mark, `antes`, the transaction with `trabajo`, `despues`,
 * `suelta`, release the mark, and only then the final messages, so that no box waits for a click
 * while the mark is held. The callbacks pass their reasons through one SalidaTrabajo, and the
 * pending error supplies the rest. While the transaction is open, a temporary Responder puts off
 * plain notices.
 */
#include "core/TrabajoSemaforo.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sesion.h"

#include <stdexcept>

namespace velmor
{

namespace
{

// "P" takes the mark and "Q" releases it. Without an open base, and where the caller allows that,
// only the pointer changes and the answer is true, so the run goes on.
bool semaforo(const TrabajoSemaforo& t, const QString& ponQuita)
{
    if (t.sinBaseSinMarca && !t.semaforo.valida()) {
        if (ponQuita == QLatin1String("P"))
            PunteroEspera(true);
        else if (t.relojHastaElFin)
            PunteroEspera(false);
        else
            PunteroNormal();
        return true;
    }
    return t.textos == TextosSemaforo::Dao
        ? SemaforoDao(ponQuita, t.semaforo, t.espera, !t.relojHastaElFin)
        : SemaforoAdo(ponQuita, QStringLiteral("SemaDalVex"), t.semaforo, t.espera, !t.relojHastaElFin);
}

// While the work's transaction is open a notice waits for its end: on SQLite a box
// would hold every base for every workstation until it is clicked. Questions are
// asked before the transaction.
class AvisosTrasTrabajo : public Responder
{
public:
    explicit AvisosTrasTrabajo(Sesion* sesion)
        : m_sesion(sesion)
        , m_anterior(PonResponder(this))
    {
    }
    // Puts the previous responder back, so instances must end in the reverse order of their
    // making.
    ~AvisosTrasTrabajo() override { PonResponder(m_anterior); }
    AvisosTrasTrabajo(const AvisosTrasTrabajo&) = delete;
    AvisosTrasTrabajo& operator=(const AvisosTrasTrabajo&) = delete;

    int muestra(const Caja& caja) override
    {
        // The low four bits of the style choose the buttons; the icon bits above them do not
        // matter. Only an OK box can be put off, as its answer is known beforehand; a question
        // still goes to the previous responder.
        if (m_sesion->profundidad() > 0 && (caja.estilo & 0xF) == vbOKOnly) {
            AvisaFueraDeTransaccion(m_sesion, caja);
            return vbOK;
        }
        return m_anterior->muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_anterior->pide(entrada); }

private:
    Sesion* m_sesion;
    Responder* m_anterior;
};

} // namespace

QString TextoCorridaCancelada()
{
    return QStringLiteral("Proceso cancelado: otro puesto estaba grabando en la base de datos.")
        + SaltosDeLinea(2) + QStringLiteral("No se ha grabado nada.");
}

FinTrabajo TrabajaBajoSemaforo(const TrabajoSemaforo& t)
{
    Sesion* sesion = t.semaforo.valida() ? t.semaforo.sesion() : Estado().sesion;
    // Made before the mark is asked for, so that a cancel during that wait is also seen by
    // cancelada().
    Tanda tanda(sesion);
    const auto suelta = [&t] {
        if (t.suelta)
            t.suelta();
    };
    if (!semaforo(t, QStringLiteral("P"))) {
        PunteroEspera(false);
        suelta();
        if (tanda.cancelada()) {
            MuestraMensaje(TextoCorridaCancelada(), vbInformation);
            return FinTrabajo::Cancelado;
        }
        // A database failure is told by its error box alone.
        if (Err().numero != 0)
            MuestraErrorProducido();
        else if (!t.sinSemaforo.isEmpty())
            MuestraMensaje(t.sinSemaforo, vbInformation);
        return FinTrabajo::SinSemaforo;
    }
    // An error left from before would otherwise be read below as the cause of this run's failure.
    LimpiaErr();
    SalidaTrabajo s;
    bool hecho = false;
    try {
        // A false answer or a cancel skips the transaction, yet `despues` still runs, with false.
        const bool previo = !t.antes || t.antes(s);
        if (previo && !tanda.cancelada()) {
            // Declared before the transaction and so destroyed after it: notices raised while the
            // transaction closes still pass through here.
            const AvisosTrasTrabajo avisos(sesion);
            Transaccion tr(sesion, t.bloqueo);
            if (tr.activa()) {
                try {
                    hecho = t.trabajo(s);
                } catch (const std::overflow_error&) {
                    // An amount overflow becomes an ordinary failure with error 6; other
                    // exceptions leave through the outer catch.
                    PonErr(6, t.origen, QStringLiteral("Desbordamiento"));
                    hecho = false;
                }
            }
            // A failed commit counts as work not done, so the rollback below follows and `despues`
            // gets false.
            if (hecho && !tr.confirma())
                hecho = false;
            if (!hecho)
                tr.deshace();
        }
        if (t.despues)
            t.despues(hecho);
    } catch (...) {
        // The transaction is rolled back by now; the mark goes green before the
        // exception goes on, or every save on the base would wait for it.
        suelta();
        if (!semaforo(t, QStringLiteral("Q")) && Err().numero != 0)
            MuestraErrorProducido();
        throw;
    }
    // The messages come once the mark is green again.
    const ErrorProducido e = Err();
    // Settled before `suelta` and the release, either of which may change the pending error.
    const bool cancelada = tanda.cancelada() || e.numero == ErrCanceladoUsuario;
    suelta();
    // Failing to release the mark is told but does not change the outcome: committed work still
    // ends as Hecho.
    if (!semaforo(t, QStringLiteral("Q"))) {
        if (Err().numero != 0)
            MuestraErrorProducido();
        else
            MuestraMensaje(QStringLiteral("No se ha podido quitar el semaforo"), vbInformation);
    }
    // The order sets which reason wins: committed, cancelled, abandoned, the refusal's own box,
    // its text, and last a plain failure.
    if (hecho) {
        if (!t.hecho.isEmpty())
            MuestraMensaje(t.hecho, vbInformation);
        return FinTrabajo::Hecho;
    }
    if (cancelada) {
        MuestraMensaje(TextoCorridaCancelada(), vbInformation);
        return FinTrabajo::Cancelado;
    }
    if (s.abandona)
        return FinTrabajo::Abandonado;
    if (!s.caja.texto.isEmpty()) {
        MuestraCaja(s.caja);
        return FinTrabajo::Rechazado;
    }
    if (!s.rechazo.isEmpty()) {
        if (t.muestraRechazo)
            t.muestraRechazo(s.rechazo);
        else
            MuestraMensaje(s.rechazo, vbInformation);
        return FinTrabajo::Rechazado;
    }
    if (!s.avisado) {
        // With no error noted, the box still gets E_FAIL_ and the caller's origin.
        PonErr(e.numero != 0 ? e.numero : E_FAIL_, e.origen.isEmpty() ? t.origen : e.origen, e.descripcion);
        MuestraErrorProducido();
    }
    return FinTrabajo::Fallido;
}

} // namespace velmor
