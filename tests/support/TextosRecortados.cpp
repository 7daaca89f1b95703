#include "TextosRecortados.h"

#include "shell/BotonVariasLineas.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace velmor::prueba {

namespace {

// The widest line of a text as the font draws it.
int anchoTexto(const QFontMetrics& fm, const QString& texto)
{
    int r = 0;
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        r = qMax(r, fm.horizontalAdvance(linea));
    return r;
}

} // namespace

QStringList TextosRecortados(QWidget* ventana)
{
    QStringList r;
    const QString clase = QString::fromLatin1(ventana->metaObject()->className());
    auto anota = [&](const QWidget* w, const QString& texto, int necesita, int tiene) {
        if (necesita > tiene)
            r << QStringLiteral("%1 %2 «%3»: %4 > %5")
                     .arg(clase, w->objectName(), texto.simplified())
                     .arg(necesita)
                     .arg(tiene);
    };
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(ventana) || Qt::mightBeRichText(l->text()))
            continue;
        const QRect caja = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        if (l->text().isEmpty()) {
            // A framed data label waiting for its value is not squeezed shut.
            if (l->frameShape() != QFrame::NoFrame)
                anota(l, QStringLiteral("(vacía)"), 2 * fm.averageCharWidth(), caja.width());
            continue;
        }
        if (l->wordWrap()) {
            const QRect hace = fm.boundingRect(QRect(0, 0, caja.width(), 100000), Qt::TextWordWrap, l->text());
            anota(l, l->text(), hace.height(), caja.height());
        } else {
            anota(l, l->text(), anchoTexto(fm, l->text()), caja.width());
        }
    }
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        const QString texto = QString(b->text()).remove(QLatin1Char('&'));
        if (!b->isVisibleTo(ventana) || texto.isEmpty())
            continue;
        if (b->property("velmorVariasLineas").toBool()) {
            // Its caption breaks into lines: each word must fit, and the lines its height.
            const auto* v = static_cast<BotonVariasLineas*>(b);
            const QRect caja = v->rectanguloTexto();
            const QRect hace = b->fontMetrics().boundingRect(caja, BotonVariasLineas::kFlagsTexto, texto);
            anota(b, texto, hace.width(), caja.width());
            anota(b, texto, hace.height(), caja.height());
            continue;
        }
        int extra = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            extra += b->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                     + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        anota(b, texto, anchoTexto(b->fontMetrics(), texto) + extra, b->contentsRect().width());
    }
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>())
        if (t->isVisibleTo(ventana) && t->parentWidget()->inherits("QWidget")
            && !t->parentWidget()->inherits("QAbstractSpinBox") && !t->parentWidget()->inherits("QComboBox")
            && !qobject_cast<QAbstractItemView*>(t->parentWidget()->parentWidget()))
            anota(t, QStringLiteral("(caja)"), t->minimumSizeHint().width(), t->width());
    for (QTableView* g : ventana->findChildren<QTableView*>()) {
        if (!g->isVisibleTo(ventana) || !g->model())
            continue;
        const QAbstractItemModel* m = g->model();
        QHeaderView* h = g->horizontalHeader();
        const int margen = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin);
        const int margenCelda = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c) || g->columnWidth(c) == 0)
                continue;
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            if (h->isVisibleTo(ventana))
                anota(h, titulo, anchoTexto(h->fontMetrics(), titulo) + margen, h->sectionSize(c));
            for (int f = 0; f < qMin(m->rowCount(), 64); ++f) {
                const QModelIndex i = m->index(f, c);
                const QString texto = i.data().toString();
                const QVariant fuente = i.data(Qt::FontRole);
                const QFontMetrics fm(fuente.isValid() ? fuente.value<QFont>() : g->font());
                if (!texto.isEmpty())
                    anota(g, QStringLiteral("[%1,%2] ").arg(f).arg(c) + texto, anchoTexto(fm, texto) + margenCelda,
                          g->columnWidth(c));
            }
        }
    }
    return r;
}

} // namespace velmor::prueba
