#pragma once
// The program driven as its user drives it: a user who answers the boxes, a driver of
// the modal windows, the program's end, and the fee invoice and the settlement of
// property 012 through their windows' routines.

#include "core/Importe.h"
#include "core/Mensajes.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace velmor
{
struct ParametrosFraHonor;
}

namespace velmor::prueba
{

// A user who records every box and answers Yes to the questions listed, No to any other.
class UsuarioNuevo : public Responder
{
public:
    QStringList textos;
    QStringList siA;
    int muestra(const Caja& c) override
    {
        const QString t = c.texto.trimmed();
        textos << t;
        if ((c.estilo & 7) != vbYesNo && (c.estilo & 7) != vbYesNoCancel)
            return vbOK;
        for (const QString& s : siA)
            if (t.contains(s))
                return vbYes;
        return vbNo;
    }
    QString pide(const Entrada& en) override
    {
        textos << en.texto.trimmed();
        return respuesta;
    }
    // What the user types where a text is asked.
    QString respuesta;
    QStringList preguntasCorrecto() const { return textos.filter(QStringLiteral("CORRECTO?")); }
};

// Drives every modal window as it opens: the 2008 chart conversion of the first opening
// is carried out, a window with a driver is handed to it, any other is closed.
class ConductorVentanas : public QObject
{
public:
    QStringList vistas;
    QHash<QString, std::function<void(QWidget*)>> conductores;

    ConductorVentanas()
    {
        m_reloj.setInterval(5);
        connect(&m_reloj, &QTimer::timeout, this, &ConductorVentanas::mira);
        m_reloj.start();
    }

private:
    void mira();

    QTimer m_reloj;
};

struct FinPrograma {
    ~FinPrograma()
    {
        CierraSesionDeTrabajo();
        LiberaInstancia();
    }
};

// The quarter's fee invoice of property 012 with the fee window's defaults and the
// rate a user types over its default.
void FacturaDelTrimestre(const QDate& trimestre, UsuarioNuevo& usuario, ParametrosFraHonor& fh);
// The settlement of property 012's pre-settlement ndLiq and its posting; total gets the
// amount shared.
void LiquidaYContabiliza(const QDate& trimestre, const QString& ndLiq, UsuarioNuevo& usuario, Importe& total);

// The README's first expense typed in the entry window: template, date, "Cerrar
// Asiento", the expense's line on the property's account and the bank's line; F10.
void TecleaGasto(const QDate& dia, const QString& cuenta, const QString& concepto, const QString& importe,
    const QString& banco);

} // namespace velmor::prueba
