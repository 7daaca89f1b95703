/*
 * Stands in for the user: installed as the responder while it lives, it records each box and input
 * request and takes the replies from one queue shared by both. A reply must match the kind of box
 * that comes next, so the script also checks the order of the dialogs. A mismatch or an empty
 * queue fails the test and throws.
 */
#include "RespuestaGuion.h"

#include <QTest>

namespace velmor::prueba {

RespuestaGuion::RespuestaGuion() { m_anterior = PonResponder(this); }

// Puts back the responder found on construction, so nested objects must be destroyed in reverse
// order.
RespuestaGuion::~RespuestaGuion() { PonResponder(m_anterior); }

RespuestaGuion& RespuestaGuion::responde(int respuesta)
{
    m_guion.enqueue({false, respuesta, {}});
    return *this;
}

RespuestaGuion& RespuestaGuion::teclea(const QString& texto)
{
    m_guion.enqueue({true, 0, texto});
    return *this;
}

void RespuestaGuion::falla(const QByteArray& msg)
{
    // qFail only records the failure and returns; the exception is what leaves the code waiting
    // for an answer.
    QTest::qFail(msg.constData(), __FILE__, __LINE__);
    throw CajaSinRespuesta(msg.toStdString());
}

int RespuestaGuion::muestra(const Caja& caja)
{
    m_cajas.append(caja);
    if (alMostrar)
        alMostrar(caja);
    // The low three bits hold the button set, the rest icon and default button: vbYesNo +
    // vbQuestion is 4 + 32 = 36, and 36 & 7 = 4.
    const int botones = caja.estilo & 7;
    const bool aceptarCancelar = botones == vbOKCancel;
    const bool pregunta = botones == vbYesNo || botones == vbYesNoCancel || aceptarCancelar;
    const QByteArray cuerpo = "[" + caja.titulo.toUtf8() + "] " + caja.texto.trimmed().toUtf8();
    if (m_guion.isEmpty()) {
        // Applies only with the queue empty: while answers are pending, a notice takes the next
        // one, which must then be vbOK.
        if (!pregunta && m_aceptaAvisos)
            return vbOK;
        falla("box without a scripted answer: " + cuerpo);
    }
    const Paso p = m_guion.dequeue();
    const bool valida = !p.entrada
                        && (aceptarCancelar ? (p.respuesta == vbOK || p.respuesta == vbCancel)
                            : pregunta      ? (p.respuesta == vbYes || p.respuesta == vbNo
                                          || (p.respuesta == vbCancel && botones == vbYesNoCancel))
                                            : p.respuesta == vbOK);
    if (!valida)
        falla("scripted answer does not fit the box: " + cuerpo);
    return p.respuesta;
}

QString RespuestaGuion::pide(const Entrada& entrada)
{
    m_entradas.append(entrada);
    if (m_guion.isEmpty() || !m_guion.head().entrada)
        falla("input box without a scripted answer: [" + entrada.titulo.toUtf8() + "] "
              + entrada.texto.trimmed().toUtf8());
    return m_guion.dequeue().texto;
}

QStringList RespuestaGuion::textos() const
{
    QStringList r;
    for (const Caja& c : m_cajas)
        r << c.texto.trimmed();
    return r;
}

void RespuestaGuion::limpia()
{
    // The accept-notices setting and alMostrar are kept.
    m_cajas.clear();
    m_entradas.clear();
    m_guion.clear();
}

} // namespace velmor::prueba
