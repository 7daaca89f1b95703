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
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};
enum RespuestaCaja : int { vbOK = 1, vbYes = 6, vbNo = 7 };

// One box as it is shown: caption, full text with its framing, style.
struct Caja {
    QString titulo;
    QString texto;
    int estilo = 0;
};

class Responder {
public:
    virtual ~Responder() = default;
    // Shows the box modally and answers vbOK, vbYes or vbNo.
    virtual int muestra(const Caja& caja) = 0;
    // Shows the input box (caption, prompt, proposed answer) and answers the text
    // typed, or the empty text on Cancel. A responder that cannot ask answers Cancel.
    virtual QString pideTexto(const Caja& caja, const QString& propuesta);
};

// Installs the responder of the program or of a test; returns the previous one.
Responder* PonResponder(Responder* r);
Responder* ResponderActual();

// CR LF repeated n times.
QString SaltosDeLinea(int n);

void MuestraMensaje(const QString& texto, int estilo = 0, const QString& titulo = QString());
bool PreguntaSiNo(const QStringList& lineas);
void MuestraErrorProducido();
// A box that its caller frames itself: text, style and caption shown as given.
// Answers vbOK, vbYes or vbNo.
int MsgBox(const QString& texto, int estilo, const QString& titulo);
// The input box: the text typed, or the empty text on Cancel.
QString InputBox(const QString& texto, const QString& titulo, const QString& propuesta);

// The pending run-time error: number (HRESULT for database failures), source, description.
struct ErrorProducido {
    std::int32_t numero = 0;
    QString origen;
    QString descripcion;
};

// Well-known error numbers.
constexpr std::int32_t E_FAIL_ = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t ErrSentenciaRechazada = static_cast<std::int32_t>(0x80040E14u);
constexpr std::int32_t ErrCampoYaExiste = static_cast<std::int32_t>(0x80040E21u);
constexpr std::int32_t ErrTablaNoExiste = static_cast<std::int32_t>(0x80040E37u);
constexpr std::int32_t ErrLoginFallido = static_cast<std::int32_t>(0x80044818u);
constexpr std::int32_t ErrNoCreaFichero = static_cast<std::int32_t>(0x80041403u);

const ErrorProducido& Err();
void PonErr(std::int32_t numero, const QString& origen, const QString& descripcion);
void LimpiaErr();

} // namespace velmor
