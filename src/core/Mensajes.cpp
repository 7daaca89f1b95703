/*
 * Sends messages, questions and input boxes to the responder held in g_responder, and keeps the
 * pending run-time error in g_err. Some functions build a Caja with a fixed framing of line
 * breaks, others pass text and style as given. Until PonResponder installs another responder, a
 * mute one answers without showing anything. PonErr has to fill the error before
 * MuestraErrorProducido is called, and showing it here does not clear it.
 */
#include "core/Mensajes.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Sesion.h"

#include <utility>

namespace velmor {

namespace {

// Without an installed responder nothing can be shown: answer OK / No.
class ResponderMudo : public Responder {
public:
    int muestra(const Caja& caja) override
    {
        // The low three bits hold the button set, the rest icon and default button: 4 + 32 + 256 =
        // 292 leaves 4, vbYesNo, so the question is answered No.
        const int botones = caja.estilo & 7;
        if (botones == vbYesNo)
            return vbNo;
        return botones == vbYesNoCancel || botones == vbOKCancel ? vbCancel : vbOK;
    }
    QString pide(const Entrada&) override { return {}; }
};

ResponderMudo g_mudo;
Responder* g_responder = &g_mudo;
ErrorProducido g_err;
FnTituloInicial g_tituloInicial = nullptr;

} // namespace

Responder* PonResponder(Responder* r)
{
    Responder* antes = g_responder;
    // Null brings back the mute responder, so g_responder is never null. The pointer is not owned:
    // an installed responder must outlive its use here.
    g_responder = r ? r : &g_mudo;
    return antes;
}

Responder* ResponderActual() { return g_responder; }

QString SaltosDeLinea(int n) { return QStringLiteral("\r\n").repeated(n); }

QString TituloInicial()
{
    return QStringLiteral("Iniciándose la aplicación ") + Estado().CodigoAplicacion()
        + QStringLiteral(":  -->  Por favor, ESPERE.");
}

FnTituloInicial PonTituloInicial(FnTituloInicial f)
{
    // After the swap f holds the previous function, null if there was none; passing null makes
    // MuestraTituloInicial do nothing.
    std::swap(f, g_tituloInicial);
    return f;
}

void MuestraTituloInicial(const QString& titulo, bool repinta)
{
    if (g_tituloInicial)
        g_tituloInicial(titulo, repinta);
}

QString Enmarca(const QString& texto, int antes, int despues)
{
    return SaltosDeLinea(antes) + texto + SaltosDeLinea(despues);
}

bool PreguntaFinPrograma(int antes, int despues)
{
    const QString q = QStringLiteral("¿Desea Finalizar este Programa?");
    return MuestraCaja(Enmarca(q, antes, despues), vbYesNo + vbQuestion + vbDefaultButton2, q) == vbYes;
}

bool PreguntaInterrumpeListado()
{
    return MuestraCaja(Enmarca(QStringLiteral("¿Seguro que desea interrumpir la Generación del Listado?"), 5, 5),
               vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("¿Desea interumpir la Generación del Listado?"))
        == vbYes;
}

void MuestraMensaje(const QString& texto, int estilo, const QString& titulo)
{
    g_responder->muestra(CajaDeMensaje(texto, estilo, titulo));
}

Caja CajaDeMensaje(const QString& texto, int estilo, const QString& titulo)
{
    // Compares the whole value, so a style combined with buttons, such as vbYesNo + vbQuestion,
    // becomes vbInformation: a message offers no choice.
    if (estilo != vbCritical && estilo != vbQuestion && estilo != vbExclamation)
        estilo = vbInformation;
    Caja c;
    c.titulo = titulo.isEmpty() ? texto : titulo;
    c.texto = SaltosDeLinea(6) + texto + SaltosDeLinea(5);
    c.estilo = estilo;
    return c;
}

bool PreguntaSiNo(const QStringList& lineas)
{
    Caja c;
    c.titulo = lineas.value(0);
    QString cuerpo;
    if (lineas.size() <= 1) {
        cuerpo = lineas.value(0);
    } else {
        for (qsizetype i = 1; i < lineas.size(); ++i)
            cuerpo += SaltosDeLinea(1) + lineas.at(i);
    }
    c.texto = SaltosDeLinea(6) + cuerpo + SaltosDeLinea(5);
    c.estilo = vbYesNo + vbQuestion + vbDefaultButton2;
    return g_responder->muestra(c) != vbNo;
}

void MuestraErrorProducido()
{
    // A lost server connection has its own box, told once.
    if (g_err.numero == ErrConexionPerdida)
        AtiendeConexionPerdida();
    else if (const auto c = CajaDeErrorProducido())
        g_responder->muestra(*c);
}

std::optional<Caja> CajaDeErrorProducido()
{
    // These two errors get no box here. A cleared record would still give one, with number 0, and
    // HRESULT values print as signed decimals: 0x80004005 shows as -2147467259.
    if (g_err.numero == ErrCanceladoUsuario || g_err.numero == ErrConexionPerdida)
        return std::nullopt;
    Caja c;
    c.titulo = QStringLiteral("Descripción del Error Producido");
    c.texto = SaltosDeLinea(5) + QStringLiteral("Se ha producido el error que se describe a continuación:")
              + SaltosDeLinea(5) + QStringLiteral("Error Número < ") + QString::number(g_err.numero)
              + QStringLiteral(" >.") + SaltosDeLinea(2) + QStringLiteral("Generado por < ") + g_err.origen
              + QStringLiteral(" >.") + SaltosDeLinea(6) + QStringLiteral("Descripción < ")
              + g_err.descripcion + QStringLiteral(" >.") + SaltosDeLinea(4);
    c.estilo = vbCritical;
    return c;
}

Caja CajaDirecta(const QString& texto, int estilo, const QString& titulo)
{
    return Caja { titulo.isEmpty() ? TituloAplicacion() : titulo, texto, estilo };
}

int MuestraCaja(const QString& texto, int estilo, const QString& titulo)
{
    return g_responder->muestra(CajaDirecta(texto, estilo, titulo));
}

int MuestraCaja(const Caja& caja) { return g_responder->muestra(caja); }

QString InputBox(const QString& texto, const QString& titulo, const QString& propuesta)
{
    // An empty answer may be Cancel or an empty entry; the caller cannot tell them apart.
    return g_responder->pide(Entrada{titulo, texto, propuesta});
}

QString PideClave(const QString& texto, const QString& titulo)
{
    return g_responder->pide(Entrada{titulo, texto, QString(), true});
}

// FinDelPrograma does not derive from std::exception, so handlers of that type let it pass; a
// catch-all on the way must rethrow it.
void TerminaPrograma() { throw FinDelPrograma(); }

// The reference follows the live record: copy it before any call that may set or clear the error.
const ErrorProducido& Err() { return g_err; }

void PonErr(std::int32_t numero, const QString& origen, const QString& descripcion)
{
    // The new record is built before the assignment, so the arguments may be strings of g_err
    // itself.
    g_err = {numero, origen, descripcion};
}

void LimpiaErr() { g_err = {}; }

} // namespace velmor
