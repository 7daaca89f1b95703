/*
 * Ties a search button and F4 to the fields registered with anadeCampo: the button is enabled
 * while one of them has the focus, and its Tag property holds that field's object name.
 */
#include "shell/BuscaConF4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcut>

namespace velmor {

BuscaConF4::BuscaConF4(QWidget* ventana, QAbstractButton* boton)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_boton(boton)
{
    m_boton->setProperty("Tag", QString());
    m_boton->setEnabled(false);
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), ventana);
    f4->setContext(Qt::WindowShortcut);
    // The shortcut goes through click, so F4 does nothing while the button is disabled.
    connect(f4, &QShortcut::activated, this, [this] {
        if (m_boton && m_boton->isEnabled())
            m_boton->click();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { cambiaFoco(ahora); });
}

void BuscaConF4::anadeCampo(QWidget* campo) { m_campos << campo; }

void BuscaConF4::cambiaFoco(QWidget* ahora)
{
    // Focus moving to the button itself changes nothing, or clicking it would disable it and lose
    // the field's name.
    if (!ahora || !m_boton || !m_ventana || ahora == m_boton || !m_ventana->isAncestorOf(ahora))
        return;
    const bool esCampo = m_campos.contains(ahora);
    m_boton->setProperty("Tag", esCampo ? ahora->objectName() : QString());
    m_boton->setEnabled(esCampo);
}

} // namespace velmor
