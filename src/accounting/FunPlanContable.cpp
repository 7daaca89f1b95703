#include "accounting/FunPlanContable.h"

#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

#include <algorithm>
#include <optional>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("TransformaCdPlan08");
constexpr std::int32_t kErrObjetoNoAsignado = 91;
constexpr std::int32_t kErrArgumento = 5;
constexpr std::int32_t kErrSubindice = 9;
constexpr std::int32_t kErrMarcaPropia = 987987987;

// Shows the pending error unless it is one that this routine lets pass.
void muestraError()
{
    const std::int32_t n = Err().numero;
    if (n != kErrObjetoNoAsignado && n != E_FAIL_ && n != ErrBaseOcupada && n != kErrMarcaPropia)
        MuestraErrorProducido();
}

struct FilaTransforma {
    bool hay = false;
    QString nuevo;
    int cola = 0;
};

// First row of Transforma for an old title.
FilaTransforma leeTransforma(const Base& base, const QString& viejo)
{
    FilaTransforma f;
    if (!base.valida()) {
        PonErr(kErrObjetoNoAsignado, kOrigen, QStringLiteral("Base de contabilidad no abierta"));
        muestraError();
        return f;
    }
    // Inside the caller's transaction a refused read must not spoil it.
    std::optional<Transaccion> t;
    if (base.sesion()->profundidad() > 0)
        t.emplace(base.sesion());
    auto q = Consulta(base,
        QStringLiteral("SELECT New_CdTi, Cola FROM ") + base.tabla(QStringLiteral("Transforma"))
            + QStringLiteral(" WHERE Old_CdTi = ?"),
        { viejo });
    if (!q) {
        t.reset();
        muestraError();
        return f;
    }
    if (q->next()) {
        f.hay = true;
        f.nuevo = q->value(0).toString().trimmed();
        bool numerico = false;
        const int cola = q->value(1).toInt(&numerico);
        f.cola = numerico ? cola : 0;
    }
    q->finish();
    if (t)
        t->confirma();
    return f;
}

// Position of the first blank of s, or else of its first zero; -1 for neither.
qsizetype blancoOCero(const QString& s)
{
    const qsizetype i = s.indexOf(QLatin1Char(' '));
    return i >= 0 ? i : s.indexOf(QLatin1Char('0'));
}

// Position of the first character of s that is a blank or a zero; -1 for none.
qsizetype primerBlancoOCero(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('0'))
            return i;
    return -1;
}

// Cola character, or the subscript error shown.
QChar colaOError(int cola)
{
    const QChar c = CaracterCola(cola);
    if (c.isNull()) {
        PonErr(kErrSubindice, kOrigen, QStringLiteral("Subíndice fuera del intervalo"));
        muestraError();
    }
    return c;
}

// New title as long as the old one.
QString conNuevoIgual(const QString& cd, const QString& pasado, const QString& nuevo, int cola, int longTit4,
    int longCdCt)
{
    QString unido = nuevo + cd.mid(longTit4);
    if (cola == 0)
        return unido;
    // An old code longer than the accounts cannot be filled up: its digits are scanned as they are.
    if (unido.size() > longCdCt) {
        PonErr(kErrArgumento, kOrigen,
            QStringLiteral("La cuenta «") + pasado + QStringLiteral("» tiene más de ") + QString::number(longCdCt)
                + QStringLiteral(" posiciones"));
        muestraError();
    }
    QString resto = unido.leftJustified(longCdCt).mid(longTit4);
    const QChar c = colaOError(cola);
    if (c.isNull())
        return (nuevo + resto).trimmed();
    // The first blank, else the first zero, of the sub-account part.
    const qsizetype i = blancoOCero(resto);
    if (i < 0) {
        MuestraMensaje(QStringLiteral("Sin blancos ni ceros para utilizar «Cola» en la Cuenta «") + pasado
            + QStringLiteral("»"));
        MuestraMensaje(QStringLiteral("Al transformar código, cambia el mayor y Última Cifra de la SUBCUENTA"));
        unido[unido.size() - 1] = CaracterCola(1);
        return unido;
    }
    resto[i] = c;
    return (nuevo + resto).trimmed();
}

// New title longer than the old one.
QString conNuevoMasLargo(const QString& cd, const QString& pasado, const QString& nuevo, int cola, int longTit4,
    int longCdCt)
{
    const QString unido = nuevo + cd.mid(longTit4);
    QString resto;
    if (unido.size() <= longCdCt) {
        resto = unido.leftJustified(longCdCt).mid(nuevo.size());
    } else {
        MuestraMensaje(QStringLiteral("NewCdTi=«") + nuevo + QStringLiteral("» con Longitud Superior al Mayor Anterior «")
            + cd.left(longTit4) + QStringLiteral("»"));
        resto = unido.mid(longTit4);
    }
    const QChar c = colaOError(cola);
    if (c.isNull())
        return (nuevo + resto).trimmed();
    const qsizetype i = primerBlancoOCero(resto);
    if (i < 0) {
        MuestraMensaje(QStringLiteral("No he encontrado ceros ni blancos para utilizar la «Cola» en Cuenta «") + pasado
            + QStringLiteral("»"));
        MuestraMensaje(QStringLiteral("Al transformar el código, solo cambia el mayor y deja la MISMA SUBCUENTA"));
        return unido;
    }
    resto[i] = c;
    return (nuevo + resto).trimmed();
}

// The repeat question: stop icon, No by default.
bool repiteMensajes()
{
    const QString pregunta = QStringLiteral("¿Desea que se repitan estos mensajes?");
    return MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(2), vbYesNo + vbCritical + vbDefaultButton2,
               pregunta)
        == vbYes;
}

} // namespace

QChar CaracterCola(int cola)
{
    if (cola == 0)
        return QLatin1Char('0');
    if (cola >= 1 && cola <= 26)
        return QLatin1Char(char('A' + cola - 1));
    if (cola >= 27 && cola <= 35)
        return QLatin1Char(char('1' + cola - 27));
    return {};
}

QString AmpliaCdTitulo(const QVariant& codigo, int longTit1, int longTit2, int longTit3, int longTit4)
{
    if (codigo.isNull())
        return {};
    const QString cd = codigo.toString().trimmed();
    const int anchos[4] = { longTit1, longTit2 - longTit1, longTit3 - longTit2, longTit4 - longTit3 };
    QString r;
    for (qsizetype k = 0; k < std::min<qsizetype>(cd.size(), 4); ++k) {
        // Lengths that do not grow give the level no characters.
        if (anchos[k] <= 0)
            continue;
        r += cd.at(k);
        r += QString(anchos[k] - 1, QLatin1Char('0'));
    }
    if (cd.size() > 4)
        r += cd.mid(4).trimmed();
    return r;
}

QString TransformaCdPlan08(const QVariant& codigo, int longTit4, int longCdCt, bool* rechazado)
{
    if (rechazado)
        *rechazado = false;
    if (codigo.isNull())
        return {};
    const QString pasado = codigo.toString();
    const QString cd = pasado.trimmed();
    if (cd.size() < longTit4)
        return cd;
    const FilaTransforma fila = leeTransforma(Estado().ConexionDalVex, cd.left(4));
    if (!fila.hay || fila.nuevo.size() < longTit4)
        return cd;
    QString resultado;
    if (cd.size() == longTit4)
        resultado = fila.nuevo;
    else if (fila.nuevo.size() == longTit4)
        resultado = conNuevoIgual(cd, pasado, fila.nuevo, fila.cola, longTit4, longCdCt);
    else
        resultado = conNuevoMasLargo(cd, pasado, fila.nuevo, fila.cola, longTit4, longCdCt);
    if (resultado.size() <= longCdCt)
        return resultado;
    // Cutting it would make it the code of some other account.
    do {
        MuestraMensaje(QStringLiteral("La nueva SubCuenta «") + resultado + QStringLiteral("» suponen ..."));
        MuestraMensaje(QString::number(resultado.size()) + QStringLiteral(" posiciones, y lo máximo son ")
            + QString::number(longCdCt));
        MuestraMensaje(QStringLiteral("Por ese motivo, no se transforma el código"));
    } while (repiteMensajes());
    if (rechazado)
        *rechazado = true;
    return {};
}

} // namespace velmor
