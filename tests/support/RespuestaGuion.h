#pragma once
// Test responder: records every box and answers from a script. A box that finds
// no scripted answer fails the running test at once with the box's text.

#include "core/Mensajes.h"

#include <QList>
#include <QQueue>
#include <stdexcept>

namespace velmor::prueba {

class CajaSinRespuesta : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RespuestaGuion : public Responder {
public:
    RespuestaGuion();
    ~RespuestaGuion() override;

    // Next answers, in order: vbOK, vbYes or vbNo.
    RespuestaGuion& responde(int respuesta);
    RespuestaGuion& si() { return responde(vbYes); }
    RespuestaGuion& no() { return responde(vbNo); }
    RespuestaGuion& ok() { return responde(vbOK); }
    // Next answer of an input box: the text typed, or Cancel.
    RespuestaGuion& teclea(const QString& texto);
    RespuestaGuion& cancela() { return teclea(QString()); }
    // OK-only boxes are accepted without a scripted answer.
    void aceptaAvisos(bool acepta = true) { m_aceptaAvisos = acepta; }

    int muestra(const Caja& caja) override;
    QString pideTexto(const Caja& caja, const QString& propuesta) override;

    const QList<Caja>& cajas() const { return m_cajas; }
    // Input boxes shown, with the answer they proposed.
    struct Entrada {
        Caja caja;
        QString propuesta;
    };
    const QList<Entrada>& entradas() const { return m_entradas; }
    // Texts of the boxes shown, without their framing line breaks.
    QStringList textos() const;
    int pendientes() const { return int(m_guion.size() + m_tecleos.size()); }
    void limpia()
    {
        m_cajas.clear();
        m_guion.clear();
        m_entradas.clear();
        m_tecleos.clear();
    }

private:
    QList<Caja> m_cajas;
    QQueue<int> m_guion;
    QList<Entrada> m_entradas;
    QQueue<QString> m_tecleos;
    bool m_aceptaAvisos = false;
    Responder* m_anterior = nullptr;
};

} // namespace velmor::prueba
