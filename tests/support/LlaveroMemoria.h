#pragma once
// A credential store in memory, installed in place of the system keychain for one test.

#include "platform/Llavero.h"

#include <QMap>

namespace velmor::prueba {

class LlaveroMemoria : public Llavero {
public:
    LlaveroMemoria() { m_anterior = PonLlavero(this); }
    ~LlaveroMemoria() override { PonLlavero(m_anterior); }
    std::optional<QString> lee(const QString& cuenta) override
    {
        ++lecturas;
        if (!m_claves.contains(cuenta))
            return std::nullopt;
        return m_claves.value(cuenta);
    }
    bool guarda(const QString& cuenta, const QString& secreto) override
    {
        if (rechaza)
            return false;
        m_claves.insert(cuenta, secreto);
        return true;
    }
    void borra(const QString& cuenta) override { m_claves.remove(cuenta); }
    const QMap<QString, QString>& claves() const { return m_claves; }
    int lecturas = 0;
    // The store refuses every password, as a keychain with no service behind it.
    bool rechaza = false;

private:
    QMap<QString, QString> m_claves;
    Llavero* m_anterior = nullptr;
};

} // namespace velmor::prueba
