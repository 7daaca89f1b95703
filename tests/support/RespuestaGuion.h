#pragma once
// Test responder: records every box and answers from a script. A box that finds
// no scripted answer fails the running test at once with the box's text.

#include "core/Mensajes.h"

#include <QList>
#include <QQueue>
#include <functional>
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

    // Next answers, in order.
    RespuestaGuion& responde(int respuesta);
    RespuestaGuion& si() { return responde(vbYes); }
    RespuestaGuion& no() { return responde(vbNo); }
    RespuestaGuion& ok() { return responde(vbOK); }
    RespuestaGuion& cancela() { return responde(vbCancel); }
    // Text typed in the next input box; the empty text is Cancel.
    RespuestaGuion& teclea(const QString& texto);
    // OK-only boxes are accepted without a scripted answer.
    void aceptaAvisos(bool acepta = true) { m_aceptaAvisos = acepta; }
    // Called with each box as it is shown, before its answer.
    std::function<void(const Caja&)> alMostrar;

    int muestra(const Caja& caja) override;
    QString pide(const Entrada& entrada) override;

    const QList<Caja>& cajas() const { return m_cajas; }
    const QList<Entrada>& entradas() const { return m_entradas; }
    // Texts of the boxes shown, without their framing line breaks.
    QStringList textos() const;
    int pendientes() const { return int(m_guion.size()); }
    void limpia();

private:
    struct Paso {
        bool entrada = false;
        int respuesta = 0;
        QString texto;
    };
    [[noreturn]] void falla(const QByteArray& msg);

    QList<Caja> m_cajas;
    QList<Entrada> m_entradas;
    QQueue<Paso> m_guion;
    bool m_aceptaAvisos = false;
    Responder* m_anterior = nullptr;
};

} // namespace velmor::prueba
