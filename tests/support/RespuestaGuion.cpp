#include "RespuestaGuion.h"

#include <QTest>

namespace velmor::prueba {

RespuestaGuion::RespuestaGuion() { m_anterior = PonResponder(this); }

RespuestaGuion::~RespuestaGuion() { PonResponder(m_anterior); }

RespuestaGuion& RespuestaGuion::responde(int respuesta)
{
    m_guion.enqueue(respuesta);
    return *this;
}

int RespuestaGuion::muestra(const Caja& caja)
{
    m_cajas.append(caja);
    const bool pregunta = caja.estilo & vbYesNo;
    if (m_guion.isEmpty()) {
        if (!pregunta && m_aceptaAvisos)
            return vbOK;
        const QByteArray msg = "box without a scripted answer: [" + caja.titulo.toUtf8() + "] "
                               + caja.texto.trimmed().toUtf8();
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        throw CajaSinRespuesta(msg.toStdString());
    }
    const int r = m_guion.dequeue();
    if (pregunta != (r != vbOK)) {
        const QByteArray msg = "scripted answer does not fit the box: " + caja.texto.trimmed().toUtf8();
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        throw CajaSinRespuesta(msg.toStdString());
    }
    return r;
}

RespuestaGuion& RespuestaGuion::teclea(const QString& texto)
{
    m_tecleos.enqueue(texto);
    return *this;
}

QString RespuestaGuion::pideTexto(const Caja& caja, const QString& propuesta)
{
    m_entradas.append({caja, propuesta});
    if (m_tecleos.isEmpty()) {
        const QByteArray msg = "input box without a scripted answer: [" + caja.titulo.toUtf8() + "] "
                               + caja.texto.trimmed().toUtf8();
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        throw CajaSinRespuesta(msg.toStdString());
    }
    return m_tecleos.dequeue();
}

QStringList RespuestaGuion::textos() const
{
    QStringList r;
    for (const Caja& c : m_cajas)
        r << c.texto.trimmed();
    return r;
}

} // namespace velmor::prueba
