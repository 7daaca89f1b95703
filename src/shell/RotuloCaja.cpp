/*
 * Links the boxes of a window with the names a user knows them by, in both directions.
 * RotuloDeCaja goes from a box to its caption, trying explicit links first and then the position
 * of the labels around it. CajaDeCampo goes from a field name to its box by matching object names.
 */
#include "shell/RotuloCaja.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

namespace velmor
{

namespace
{

// Strips access key marks, closing dots and colons, and spare blanks: "&Fecha  alta :" becomes
// "Fecha alta".
QString limpio(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.simplified();
}

bool esNumero(const QString& t)
{
    // all_of is true for an empty range, so empty text is ruled out first.
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// A label's text, a bare number preceded by its frame's title.
QString textoDe(const QLabel* l)
{
    const QString t = limpio(l->text());
    if (!esNumero(t))
        return t;
    // The nearest titled group box wins: label "2" inside "Domicilio:" gives "Domicilio 2". With
    // no such frame the number stands alone.
    for (const QWidget* p = l->parentWidget(); p; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p); g && !limpio(g->title()).isEmpty())
            return limpio(g->title()) + QLatin1Char(' ') + t;
    return t;
}

} // namespace

QString RotuloDeCaja(const QWidget* caja)
{
    if (!caja)
        return {};
    // A box with no caption beside it carries its own.
    if (!caja->accessibleName().isEmpty())
        return caja->accessibleName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(caja); b && !limpio(b->text()).isEmpty())
        return limpio(b->text());
    const QWidget* padre = caja->parentWidget();
    if (!padre)
        return {};
    for (const QLabel* l : caja->window()->findChildren<QLabel*>())
        if (l->buddy() == caja)
            return textoDe(l);
    const QRect c = caja->geometry();
    const QLabel* izquierda = nullptr;
    const QLabel* encima = nullptr;
    // Geometry is relative to the parent, so just the labels that share the box's parent can be
    // compared with it.
    for (const QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (limpio(l->text()).isEmpty())
            continue;
        const QRect g = l->geometry();
        if (g.center().y() >= c.top() && g.center().y() <= c.bottom() && g.right() <= c.left()) {
            // The greatest right edge is the label closest to the box.
            if (!izquierda || g.right() > izquierda->geometry().right())
                izquierda = l;
        } else if (g.bottom() <= c.top() && g.right() >= c.left() && g.left() <= c.right()) {
            // Above the box, the lowest bottom edge is the closest; the label must also overlap
            // the box in width.
            if (!encima || g.bottom() > encima->geometry().bottom())
                encima = l;
        }
    }
    if (izquierda)
        return textoDe(izquierda);
    return encima ? textoDe(encima) : QString();
}

QWidget* CajaDeCampo(const QWidget* ventana, const QString& campo)
{
    // The name part is taken as short as possible, so a closing number is left out: "txtImporte_2"
    // and "txtImporte2" both give "Importe".
    static const QRegularExpression nombre(QStringLiteral("^(?:txt|chk|Check|cbo|cmb|opt)(.+?)(?:_?\\d+)?$"));
    // A field named with its table's prefix ("DIV_TxDiv") has a box without it.
    static const QRegularExpression prefijo(QStringLiteral("^[A-Za-z]+_"));
    QString sinPrefijo = campo;
    sinPrefijo.remove(prefijo);
    QWidget* hallada = nullptr;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const auto m = nombre.match(w->objectName());
        if (!m.hasMatch()
            || (m.captured(1).compare(campo, Qt::CaseInsensitive) != 0
                && m.captured(1).compare(sinPrefijo, Qt::CaseInsensitive) != 0))
            continue;
        // A second match makes the field ambiguous, as with the numbered boxes of one array, and
        // no box is returned.
        if (hallada)
            return nullptr;
        hallada = w;
    }
    return hallada;
}

} // namespace velmor
