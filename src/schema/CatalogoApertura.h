#pragma once
// The tables, columns and indexes of one base, read in one statement while an opening
// runs, so that its checks of each table and column cost no statement of their own.
// While a CatalogoApertura of a base lives, HayTabla, HayCampo and HayIndice answer
// for that base from the catalogue read; otherwise they ask the engine. A change of
// layout made in the meantime is kept through the functions below or announced with
// CatalogoCambiado (the next check reads the catalogue again).

#include "core/Sesion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmor {

class CatalogoApertura
{
public:
    explicit CatalogoApertura(const Base& base);
    ~CatalogoApertura();
    CatalogoApertura(const CatalogoApertura&) = delete;
    CatalogoApertura& operator=(const CatalogoApertura&) = delete;

private:
    QString m_clave;
};

bool HayTabla(const Base& base, const QString& tabla);
bool HayCampo(const Base& base, const QString& tabla, const QString& campo);
// An index by its engine name (NombreIndiceMotor).
bool HayIndice(const Base& base, const QString& nombreMotor);
// The base's layout changed: the next check reads the catalogue again.
void CatalogoCambiado(const Base& base);

// The table exists, or crea() has just made it.
bool HayTablaOCrea(const Base& base, const QString& tabla, const std::function<bool()>& crea);
// AnadeCampoSiFalta, with nothing asked when the catalogue has the field.
bool AnadeCampoSiNoHay(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
    bool anuncia = false, int tamano = 0, const QString& defecto = QString());
// Layout changes in one transaction. A transaction that does not begin or does not
// commit shows the pending error; a change that fails has shown its own.
bool CambiaEnTransaccion(const Base& base, const std::function<bool()>& cambios);
// BorraCampo, kept in the catalogue.
bool QuitaCampo(const Base& base, const QString& tabla, const QString& campo);

// The search's text columns of a table: the columns whose "begins with" filter has an
// index on the server (empty for any other table).
QStringList CamposBuscaPlegados(const QString& tabla);
// On PostgreSQL, the indexes of the folded form of those columns (text_pattern_ops,
// so that a prefix LIKE can use them), each made when missing; nothing on SQLite.
// False with the error pending.
bool IndicesBuscaPlegados(const Base& base, const QString& tabla);

} // namespace velmor
