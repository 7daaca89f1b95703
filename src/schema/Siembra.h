#pragma once
// Seeding of built-in rows in bulk: one transaction for the whole list, one prepared
// look-up and one prepared insert reused for every row. A row is added only when no
// row has its key; an existing row is never changed.

#include "core/Sesion.h"
#include "core/Transaccion.h"

#include <QSqlQuery>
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

    // The transaction is open and both statements are prepared.
    bool listo() const { return m_listo; }
    // Whether a row has the key of these values; nothing when the look-up failed.
    std::optional<bool> existe(const QVariantList& fila);
    // Inserts the row; false with the pending error filled.
    bool inserta(const QVariantList& fila);
    // Inserts the row when no row has its key.
    bool siembra(const QVariantList& fila);
    // Commits the rows added; false with the pending error filled.
    bool confirma();

private:
    Base m_base;
    QSqlQuery m_busca;
    QSqlQuery m_inserta;
    // Declared after the statements: a failed seeding is rolled back before they are freed.
    Transaccion m_transaccion;
    QList<int> m_clave;
    bool m_listo = false;
};

} // namespace velmor
