#pragma once
// Test responder for a real window system: every box is a real top-level window
// that takes the activation away from the window under test until it closes, as a
// modal box does; the answer comes from the test's responder (its script).

#include "RespuestaGuion.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace velmor::prueba {

class CajaQueActiva : public Responder {
public:
    explicit CajaQueActiva(Responder& guion)
        : m_guion(guion)
        , m_anterior(PonResponder(this))
    {
    }
    ~CajaQueActiva() override { PonResponder(m_anterior); }

    int muestra(const Caja& caja) override
    {
        QWidget ventana;
        ventana.setWindowTitle(caja.titulo);
        ventana.resize(300, 100);
        // Over a modal window, modal as a box is, so that the window does not block it.
        if (QApplication::activeModalWidget())
            ventana.setWindowModality(Qt::ApplicationModal);
        ventana.show();
        ventana.activateWindow();
        m_activadas += QTest::qWaitForWindowActive(&ventana) ? 1 : 0;
        ventana.hide();
        return m_guion.muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_guion.pide(entrada); }
    // Boxes that got the activation.
    int activadas() const { return m_activadas; }

private:
    Responder& m_guion;
    Responder* m_anterior;
    int m_activadas = 0;
};

} // namespace velmor::prueba
