#pragma once
// Seeding of built-in rows in bulk, in one transaction for the whole list: the keys
// stored read in one statement, the rows to add kept and written in sets when the
// seeding is confirmed. A row is added only when no row has its key; an existing row
// is never changed.

#include "core/Sesion.h"
#include "core/Transaccion.h"

#include <QSet>
#include <QStringList>
#include <optional>

namespace velmor {

class Sembrador {
public:
    // campos: the fields written, in the order of each row's values; camposClave: those
    // of them that identify a row.
    Sembrador(const Base& base, const QString& tabla, const QStringList& campos, const QStringList& camposClave);
    Sembrador(const Sembrador&) = delete;
    Sembrador& operator=(const Sembrador&) = delete;

    // The transaction is open.
    bool listo() const { return m_listo; }
    // Whether a row stored or kept to add has the key of these values (compared as the
    // bases compare text, without case); nothing when the stored keys could not be read.
    std::optional<bool> existe(const QVariantList& fila);
    // Keeps the row to add.
    bool inserta(const QVariantList& fila);
    // Keeps the row to add when no row has its key.
    bool siembra(const QVariantList& fila);
    // Writes the rows kept and commits; false with the pending error filled. With
    // dejaRechazadas, a row the base refuses is left out and the others are written.
    bool confirma(bool dejaRechazadas = false);

private:
    QString claveDe(const QVariantList& valores, const QList<int>& posiciones) const;
    bool escribe(bool dejaRechazadas);
    Base m_base;
    QString m_tabla;
    QStringList m_campos;
    QStringList m_camposClave;
    Transaccion m_transaccion;
    QList<int> m_clave;
    std::optional<QSet<QString>> m_claves;
    QList<QVariantList> m_filas;
    bool m_listo = false;
};

} // namespace velmor
