#pragma once
// The three boxes through which the program speaks to the user, and the pending
// run-time error record. Every box goes through one replaceable responder.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace velmor {

// Message box styles and answers, as the box integer of the program.
enum EstiloCaja : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCancelTryContinue = 6,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};
enum RespuestaCaja : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7, vbTryAgain = 10, vbContinue = 11 };

// One box as it is shown: caption, full text with its framing, style.
struct Caja {
    QString titulo;
    QString texto;
    int estilo = 0;
};

// A one-line input box: caption, prompt text, proposed answer.
struct Entrada {
    QString titulo;
    QString texto;
    QString propuesta;
    bool oculta = false; // what is typed is masked
};

class Responder {
public:
    virtual ~Responder() = default;
    // Shows the box modally and answers vbOK, vbYes, vbNo or vbCancel.
    virtual int muestra(const Caja& caja) = 0;
    // Shows the input box modally; Cancel answers the empty text.
    virtual QString pide(const Entrada& entrada) = 0;
};

// Installs the responder of the program or of a test; returns the previous one.
Responder* PonResponder(Responder* r);
Responder* ResponderActual();

// CR LF repeated n times.
QString SaltosDeLinea(int n);
// The text between antes and despues line breaks, as the boxes frame it.
QString Enmarca(const QString& texto, int antes, int despues);

void MuestraMensaje(const QString& texto, int estilo = 0, const QString& titulo = QString());
bool PreguntaSiNo(const QStringList& lineas);
void MuestraErrorProducido();
// A box shown directly with its own framing, style and icon; without a title of its own
// it bears the application's title. Answers the button pressed.
Caja CajaDirecta(const QString& texto, int estilo, const QString& titulo);
int MuestraCaja(const QString& texto, int estilo, const QString& titulo);
// A box already built, as it stands.
int MuestraCaja(const Caja& caja);
// The windows' questions before closing ("¿Desea Finalizar este Programa?") and before
// stopping a run ("¿Seguro que desea interrumpir la Generación del Listado?"), No by
// default; true on Yes.
bool PreguntaFinPrograma(int antes = 5, int despues = 4);
bool PreguntaInterrumpeListado();
// The input box; Cancel answers the empty text.
QString InputBox(const QString& texto, const QString& titulo, const QString& propuesta = QString());
// The input box with what is typed masked.
QString PideClave(const QString& texto, const QString& titulo);

// The caption of the start-up window ("Iniciándose la aplicación KUM:  -->  Por favor,
// ESPERE."), which long start-up steps extend with their progress.
QString TituloInicial();
// The shell installs the function that puts a caption on the start-up window while it
// is open (repainting it when asked). Returns the previous one.
using FnTituloInicial = void (*)(const QString& titulo, bool repinta);
FnTituloInicial PonTituloInicial(FnTituloInicial f);
void MuestraTituloInicial(const QString& titulo, bool repinta);

// Ends the program: unwinds to the main routine, which closes the bases and quits.
class FinDelPrograma {
};
[[noreturn]] void TerminaPrograma();

// The pending run-time error: number (HRESULT for database failures), source, description.
struct ErrorProducido {
    std::int32_t numero = 0;
    QString origen;
    QString descripcion;
};

// Well-known error numbers.
constexpr std::int32_t E_FAIL_ = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t ErrSentenciaRechazada = static_cast<std::int32_t>(0x80040E14u);
// Invalid use of Null.
constexpr std::int32_t ErrUsoNulo = 94;
constexpr std::int32_t ErrCampoYaExiste = static_cast<std::int32_t>(0x80040E21u);
constexpr std::int32_t ErrTablaNoExiste = static_cast<std::int32_t>(0x80040E37u);
constexpr std::int32_t ErrLoginFallido = static_cast<std::int32_t>(0x80044818u);
constexpr std::int32_t ErrNoCreaFichero = static_cast<std::int32_t>(0x80041403u);
// The user chose not to wait for a busy base: nothing was written, and the box that
// asked has said so, so the error box shows nothing for it.
constexpr std::int32_t ErrCanceladoUsuario = static_cast<std::int32_t>(0x800704C7u);

const ErrorProducido& Err();
void PonErr(std::int32_t numero, const QString& origen, const QString& descripcion);
void LimpiaErr();

} // namespace velmor
