#pragma once
// Statement helpers shared by the property modules: statements prepared once and run
// many times, first rows, and prefix patterns.

#include "core/Sesion.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmor::fincas
{

// A statement prepared once on a base and run with fresh values each time.
class Preparada
{
public:
    Preparada(const Base& base, const QString& sql);
    bool valida() const { return m_ok; }
    // Runs with the values; false with the pending error filled.
    bool ejecuta(const QVariantList& valores);
    QSqlQuery& q() { return m_q; }

private:
    Base m_base;
    QSqlQuery m_q;
    bool m_ok = false;
};

// First row of a query as values; false with the pending error filled.
bool PrimeraFila(
    const Base& base, const QString& sql, const QVariantList& valores, std::optional<QVariantList>& fila);

// Every row of a query with its field names; false with the pending error filled.
struct Filas {
    QSqlRecord campos;
    QList<QVariantList> filas;
    int indice(const QString& campo) const { return campos.indexOf(campo); }
};
bool LeeFilas(const Base& base, const QString& sql, const QVariantList& valores, Filas& r);

// LIKE pattern for the codes that begin with the text (its wildcards escaped); use
// with " LIKE ? ESCAPE '\'".
QString PatronEmpieza(const QString& texto);
QString CondicionEmpieza(const QString& campo);

// The identity key, whatever the case the engine answers its name in.
bool EsRecno(const QString& campo);

} // namespace velmor::fincas
