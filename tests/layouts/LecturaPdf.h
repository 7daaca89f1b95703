#pragma once
// A PDF file read back with poppler's tools: the words of every page with their boxes,
// the text of every page, the pictures per page.

#include <QList>
#include <QProcess>
#include <QSize>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace velmor::prueba
{

struct Palabra {
    QString texto;
    double xMin, yMin, xMax, yMax; // points
};

// The words of every page of a PDF, from pdftotext -bbox.
inline QList<QList<Palabra>> PalabrasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QList<Palabra>> r;
    static const QRegularExpression re(QStringLiteral(
        "<page|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            r.append(QList<Palabra>());
            continue;
        }
        r.last().append(Palabra { m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
            m.captured(3).toDouble(), m.captured(4).toDouble() });
    }
    return r;
}

// The places of a word on a page.
inline QList<Palabra> BuscaPalabra(const QList<Palabra>& pagina, const QString& texto)
{
    QList<Palabra> r;
    for (const Palabra& w : pagina)
        if (w.texto == texto)
            r.append(w);
    return r;
}

// The text of every page, from pdftotext -layout.
inline QStringList TextoPaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// Pictures per page of a PDF, from pdfimages -list.
inline QList<int> ImagenesPorPaginaPdf(const QString& pdf, int paginas)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfimages"), { QStringLiteral("-list"), pdf });
    p.waitForFinished(30000);
    QList<int> r(paginas, 0);
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& l : lineas.mid(2)) {
        const QStringList c = l.simplified().split(QLatin1Char(' '));
        bool es = false;
        const int pagina = c.value(0).toInt(&es);
        // Soft masks are listed apart from their pictures.
        if (es && pagina >= 1 && pagina <= paginas && c.value(2) == QLatin1String("image"))
            ++r[pagina - 1];
    }
    return r;
}

// The printed size in twips of each picture of a PDF's first page, from its pixels and
// resolution in pdfimages -list.
inline QList<QSize> TamanosImagenesPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfimages"), { QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
        QStringLiteral("-l"), QStringLiteral("1"), pdf });
    p.waitForFinished(30000);
    QList<QSize> r;
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& l : lineas.mid(2)) {
        const QStringList c = l.simplified().split(QLatin1Char(' '));
        if (c.value(2) != QLatin1String("image"))
            continue;
        const double ppiX = c.value(12).toDouble(), ppiY = c.value(13).toDouble();
        if (ppiX > 0 && ppiY > 0)
            r << QSize(qRound(c.value(3).toInt() * 1440 / ppiX), qRound(c.value(4).toInt() * 1440 / ppiY));
    }
    return r;
}

} // namespace velmor::prueba
