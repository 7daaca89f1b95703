#include "core/FunTablaTemporal.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <vector>

namespace velmor {

QString DimeNombreTablaTemporal(const QStringList& tablasExistentes)
{
    constexpr quint32 Cuantos = 999999;
    static QMutex cerrojo;
    static QSet<quint32> dados;
    QMutexLocker bloqueo(&cerrojo);

    // Numbers borne by the existing tables, their names compared without regard to case.
    std::vector<bool> existentes(tablasExistentes.isEmpty() ? 0 : Cuantos);
    for (const QString& t : tablasExistentes) {
        if (t.size() < 5 || t.size() > 10 || !t.startsWith(QLatin1String("TBQ_"), Qt::CaseInsensitive))
            continue;
        const QStringView cifras = QStringView(t).mid(4);
        if (cifras.size() > 1 && cifras.front() == u'0')
            continue;
        bool ok = false;
        const uint n = cifras.toUInt(&ok);
        if (ok && n < Cuantos && cifras.front().isDigit())
            existentes[n] = true;
    }
    // From a random start, the first number free of both.
    const quint32 inicio = QRandomGenerator::global()->bounded(Cuantos);
    for (quint32 i = 0; i < Cuantos; ++i) {
        const quint32 n = (inicio + i) % Cuantos;
        if (dados.contains(n) || (!existentes.empty() && existentes[n]))
            continue;
        dados.insert(n);
        return QStringLiteral("TBQ_") + QString::number(n);
    }
    return QString();
}

} // namespace velmor
