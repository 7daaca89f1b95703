#pragma once
// The bases of a sub-account test: the property fixture with the ledger titles of
// the tests, and small helpers to write titles and read account fields.

#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "core/Sql.h"

#include <QLineEdit>
#include <QTest>
#include <QVariantMap>

namespace velmor::prueba
{

// A ledger title with the flags given (name=value), the rest null.
inline bool titulo(const QString& cdTi, const QVariantMap& flags = {})
{
    const Base b = DalVex();
    Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { cdTi });
    QStringList campos { "CdTi", "TxTi", "ActPas", "TerBan" };
    QVariantList valores { cdTi, "TITULO " + cdTi, "A", "N" };
    for (auto i = flags.cbegin(); i != flags.cend(); ++i) {
        campos << i.key();
        valores << i.value();
    }
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Titulo") + " (" + campos.join(", ") + ") VALUES ("
            + QStringList(campos.size(), "?").join(", ") + ")",
        valores);
}

inline QVariant campo(const QString& tabla, const QString& c, const QString& clave, const QString& valor)
{
    const Base b = DalVex();
    return ValorUnico(b, "SELECT " + c + " FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valor });
}

inline bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaFincas(e, s, true))
        return false;
    for (const char* t : { "4", "43", "430", "5", "2", "28", "281", "68", "681", "62", "623" })
        if (!titulo(t))
            return false;
    return titulo("4300", { { "CodAuto", "S" }, { "LgSubC", 0 }, { "UltSubC", "00000041" } })
        && titulo("2810", { { "PideAmorti", "S" }, { "PideNif", "N" } }) && titulo("6810") && titulo("6230");
}

// Typed into the box the focus is on.
inline void teclea(QLineEdit* c, const QString& t)
{
    c->end(false);
    QTest::keyClicks(c, t);
}

} // namespace velmor::prueba
