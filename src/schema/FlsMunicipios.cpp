/*
 * Creates the tables of towns and postal zones and fills in the towns of province 46 from a list
 * built into the program. MunicipiosProvincia46 reads that list, and GeneraMunicipiosProvincia46
 * writes the entries it is handed, provided the province has no towns yet. Loading the towns is
 * optional for the caller: problems are shown to the user but the answer is still true.
 */
#include "schema/FlsMunicipios.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Transaccion.h"
#include "schema/Siembra.h"

#include <QFile>

namespace velmor {

bool CreaTablaMunicipios(const Base& base)
{
    // Several towns may share one postal code: the index is not unique.
    return CreaTablaSiFalta(base, QStringLiteral("Municipios"),
                            {{"CdPais", "text", 3, ""},
                             {"CdProvi", "text", 3, ""},
                             {"CdMuni", "text", 5, ""},
                             {"TxMuni", "text", 50, ""},
                             {"ReExpedicion", "boolean", 1, ""},
                             {"CdZona", "text", 2, ""}},
                            {{"Municipios", "CdPais,CdProvi,CdMuni", false}});
}

bool CreaTablaTblZonas(const Base& base)
{
    return CreaTablaSiFalta(base, QStringLiteral("TblZonas"),
                            {{"ZO_Codigo", "text", 2, ""}, {"ZO_TxZona", "text", 40, ""}},
                            {{"TblZonas", "ZO_Codigo", true}});
}

// Gives an empty list when the resource cannot be opened. Trimming also removes the carriage
// return of files with Windows line ends.
QStringList MunicipiosProvincia46()
{
    QFile f(QStringLiteral(":/velmor/schema/municipios-46.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QString e = QString::fromUtf8(linea).trimmed();
        if (!e.isEmpty())
            r << e;
    }
    return r;
}

// The table must exist beforehand. A single town already stored for the province is enough to skip
// the whole load, so a partly filled province is not completed.
bool GeneraMunicipiosProvincia46(const Base& base, const QStringList& entradas)
{
    const QString pais = QStringLiteral("ES");
    const QString provi = QStringLiteral("46");
    // A failed read counts as a province without towns.
    auto rs = AbreRecordsetLectura(base,
                                   QStringLiteral("SELECT RECNO FROM ") + base.tabla(QStringLiteral("Municipios"))
                                       + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? LIMIT 1"),
                                   {pais, provi});
    if (rs && !rs->vacio())
        return true;
    // The name is part of the key, so towns sharing a postal code are all accepted; only the same
    // code with the same name counts as repeated.
    Sembrador s(base, QStringLiteral("Municipios"), {"CdPais", "CdProvi", "CdMuni", "TxMuni", "ReExpedicion", "CdZona"},
                {"CdPais", "CdProvi", "CdMuni", "TxMuni"});
    if (!s.listo()) {
        ErrorFueraDeTransaccion(base.sesion());
        return true;
    }
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QString& e = entradas[i];
        // The first five characters are the code and the rest is the name: "46001VALENCIA" gives
        // "46001" and "VALENCIA".
        const QVariantList fila{pais, provi, e.left(5), e.mid(5), false, QStringLiteral("")};
        // A failed look-up counts as a town not yet present.
        const auto hay = s.existe(fila);
        // A repeated town is reported with its place in the list, counted from one and padded to
        // three digits (index 6 shows as 007), and then skipped.
        if (hay && *hay) {
            MensajeFueraDeTransaccion(base.sesion(),
                QStringLiteral("¿Que pasa con «") + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))
                    + QStringLiteral("» «") + e + QStringLiteral("» ??"),
                vbInformation);
            continue;
        }
        s.inserta(fila);
    }
    // A town the base refuses is left out, the rest are written.
    if (!s.confirma(true))
        ErrorFueraDeTransaccion(base.sesion());
    return true;
}

} // namespace velmor
