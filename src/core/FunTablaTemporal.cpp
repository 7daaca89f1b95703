#include "core/FunTablaTemporal.h"

#include <QRandomGenerator>
#include <vector>

namespace velmor {

QString DimeNombreTablaTemporal(const QStringList& tablasExistentes)
{
    constexpr quint32 Cuantos = 999999;

    // Numbers borne by the existing tables, their names compared without regard to case.
    std::vector<bool> existentes(tablasExistentes.isEmpty() ? 0 : Cuantos);
    quint32 ocupados = 0;
    for (const QString& t : tablasExistentes) {
        if (t.size() < 5 || t.size() > 10 || !t.startsWith(QLatin1String("TBQ_"), Qt::CaseInsensitive))
            continue;
        const QStringView cifras = QStringView(t).mid(4);
        if (cifras.size() > 1 && cifras.front() == u'0')
            continue;
        bool ok = false;
        const uint n = cifras.toUInt(&ok);
        if (ok && n < Cuantos && cifras.front().isDigit() && !existentes[n]) {
            existentes[n] = true;
            ++ocupados;
        }
    }
    // Every name taken: drawing again would never end.
    if (ocupados == Cuantos)
        return QString();
    // Drawn again while a table bears the name.
    for (;;) {
        const quint32 n = QRandomGenerator::global()->bounded(Cuantos);
        if (existentes.empty() || !existentes[n])
            return QStringLiteral("TBQ_") + QString::number(n);
    }
}

} // namespace velmor
