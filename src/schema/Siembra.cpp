/*
 * Gathers rows in memory and writes them in bulk within a transaction opened by the constructor.
 * The first call to existe loads the stored keys into a set, and rows kept after that join it, so
 * a key repeated in the list is caught like one already in the table. No row is written before
 * confirma, which ends the work.
 */
#include "schema/Siembra.h"

#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <numeric>

namespace velmor {

Sembrador::Sembrador(const Base& base, const QString& tabla, const QStringList& campos, const QStringList& camposClave)
    : m_base(base)
    , m_tabla(tabla)
    , m_campos(campos)
    , m_camposClave(camposClave)
    , m_transaccion(base.sesion())
{
    if (!m_transaccion.activa())
        return;
    // m_clave holds where each key field sits in a row's values. A key field missing from campos
    // leaves m_listo false, and the other methods then refuse to work.
    for (const QString& c : camposClave) {
        const int i = int(campos.indexOf(c));
        if (i < 0) {
            PonErr(E_FAIL_, QStringLiteral("Velmor"),
                   QStringLiteral("Campo clave ") + c + QStringLiteral(" sin valor"));
            return;
        }
        m_clave << i;
    }
    m_listo = true;
}

// A key as the bases compare it: text without case, numbers by value. Empty when a
// value is Null: such a key equals no other.
QString Sembrador::claveDe(const QVariantList& valores, const QList<int>& posiciones) const
{
    QStringList partes;
    for (int i : posiciones) {
        const QVariant v = ValorParaMotor(m_base.motor(), valores.value(i));
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
            return {};
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            // Every number goes through double, so an integer 1 and a 1.0 give the same text; 17
            // digits keep different doubles apart.
            partes << QString::number(v.toDouble(), 'g', 17);
            break;
        default:
            partes << v.toString().toLower();
        }
    }
    // The separator keeps ("ab", "c") from giving the same key as ("a", "bc").
    return partes.join(QChar(0x1f));
}

std::optional<bool> Sembrador::existe(const QVariantList& fila)
{
    if (!m_listo)
        return std::nullopt;
    if (!m_claves) {
        auto q = Consulta(m_base, QStringLiteral("SELECT ") + m_camposClave.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                + m_base.tabla(m_tabla));
        if (!q)
            return std::nullopt;
        // The query returns only the key fields, so their positions are 0, 1, 2 and so on, not
        // those in m_clave.
        QList<int> todas(m_clave.size());
        std::iota(todas.begin(), todas.end(), 0);
        QSet<QString> claves;
        while (q->next()) {
            QVariantList v;
            for (int i = 0; i < m_clave.size(); ++i)
                v << q->value(i);
            claves.insert(claveDe(v, todas));
        }
        m_claves = std::move(claves);
    }
    const QString c = claveDe(fila, m_clave);
    // Keys with a Null are in the set as an empty text; without the first test they would match
    // each other.
    return !c.isEmpty() && m_claves->contains(c);
}

bool Sembrador::inserta(const QVariantList& fila)
{
    if (!m_listo)
        return false;
    m_filas << fila;
    if (m_claves)
        m_claves->insert(claveDe(fila, m_clave));
    return true;
}

bool Sembrador::siembra(const QVariantList& fila)
{
    const auto hay = existe(fila);
    if (!hay)
        return false;
    // A key already present counts as success, so false means that the keys could not be read or
    // the object is not ready.
    return *hay || inserta(fila);
}

bool Sembrador::escribe(bool dejaRechazadas)
{
    if (m_filas.isEmpty())
        return true;
    if (!dejaRechazadas)
        return InsertaFilas(m_base, m_tabla, m_campos, m_filas);
    InsertaFilasAceptadas(m_base, m_tabla, m_campos, m_filas);
    return true;
}

bool Sembrador::confirma(bool dejaRechazadas)
{
    if (!m_listo || !escribe(dejaRechazadas))
        return false;
    // Emptied once written, so a second call would not insert the same rows again.
    m_filas.clear();
    return m_transaccion.confirma();
}

} // namespace velmor
