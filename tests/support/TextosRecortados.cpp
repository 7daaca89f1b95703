#include "TextosRecortados.h"

#include "shell/BotonVariasLineas.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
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

// A caption that is its tooltip cut inside a word.
bool ayudaCortada(const QString& texto, const QString& ayuda)
{
    const QString t = texto.trimmed();
    return t.contains(QLatin1Char(' ')) && t.size() < ayuda.size() && ayuda.startsWith(t)
           && ayuda.at(t.size()).isLetterOrNumber() && t.back().isLetterOrNumber();
}

// Pixels a line edit has for its text: its width less frame and margins.
int anchoUtil(const QLineEdit* t)
{
    const QMargins m = t->textMargins();
    const int marco = t->hasFrame() ? 2 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t) : 0;
    return t->width() - marco - m.left() - m.right() - 4;
}

// Grids whose columns keep the widths their windows are designed with, whatever their
// cells hold: the third-party entry lines, the concepts, the owners' parts and the
// pre-settlement lines (its code and due-date columns are narrower than their texts).
bool anchosDeDiseno(const QString& clase, const QTableView* g)
{
    static const QStringList grids { QStringLiteral("velmor::frmApundterAdo/Flex1"),
        QStringLiteral("velmor::frmConcpto/Flex1"), QStringLiteral("velmor::frmCoefPorCol/Flex1"),
        QStringLiteral("velmor::frmPreliq/Flex1") };
    // The views of a grid's fixed cells are part of it.
    for (const QWidget* v = g; v; v = v->parentWidget())
        if (qobject_cast<const QTableView*>(v) && grids.contains(clase + QLatin1Char('/') + v->objectName()))
            return true;
    return false;
}

} // namespace

QStringList TextosRecortados(QWidget* ventana)
{
    QStringList r;
    // Qt's own dialogs (the file chooser) lay themselves out: only the program's windows.
    if (QString::fromLatin1(ventana->metaObject()->className()).startsWith(QLatin1Char('Q')))
        return r;
    // A layout asked for by the last step (a text set, a widget shown) is applied first:
    // sizes are measured as the user sees them, not halfway.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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
        if (ayudaCortada(l->text(), l->toolTip()))
            anota(l, l->text() + QStringLiteral(" (ayuda cortada)"), l->toolTip().size(), l->text().size());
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
        if (ayudaCortada(texto, b->toolTip()))
            anota(b, texto + QStringLiteral(" (ayuda cortada)"), b->toolTip().size(), texto.size());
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
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>()) {
        if (!t->isVisibleTo(ventana) || t->parentWidget()->inherits("QAbstractSpinBox")
            || t->parentWidget()->inherits("QComboBox"))
            continue;
        const bool editorCelda = qobject_cast<QAbstractItemView*>(t->parentWidget()->parentWidget());
        if (!editorCelda)
            anota(t, QStringLiteral("(caja)"), t->minimumSizeHint().width(), t->width());
        // A code, a date, an amount or a sample shows whole, and an editor over a cell
        // has the height of its text.
        const QString texto = t->displayText();
        if (!texto.isEmpty() && (editorCelda || t->isReadOnly() || t->maxLength() <= 14))
            anota(t, texto, t->fontMetrics().horizontalAdvance(texto), anchoUtil(t));
        if (editorCelda)
            anota(t, QStringLiteral("(alto) ") + texto, t->fontMetrics().height(), t->height() - 2);
    }
    // Frames and group boxes lie inside the window.
    for (QFrame* f : ventana->findChildren<QFrame*>()) {
        const bool marco = qobject_cast<QGroupBox*>(f) || QLatin1String(f->metaObject()->className()) == QLatin1String("QFrame");
        if (!marco || !f->isVisibleTo(ventana) || f->window() != ventana)
            continue;
        bool desplazable = false;
        for (QWidget* p = f->parentWidget(); p && p != ventana; p = p->parentWidget())
            desplazable = desplazable || p->inherits("QAbstractScrollArea");
        if (desplazable)
            continue;
        const QRect enVentana(f->mapTo(ventana, QPoint(0, 0)), f->size());
        anota(f, QStringLiteral("(marco, derecha)"), enVentana.right(), ventana->rect().right());
        anota(f, QStringLiteral("(marco, abajo)"), enVentana.bottom(), ventana->rect().bottom());
    }
    // Every tab of a tab widget in sight, without scroll arrows.
    for (QTabWidget* p : ventana->findChildren<QTabWidget*>())
        if (p->isVisibleTo(ventana) && p->count() > 0)
            anota(p, QStringLiteral("(pestañas)"), p->tabBar()->sizeHint().width(), p->width());
    for (QTableView* g : ventana->findChildren<QTableView*>()) {
        if (!g->isVisibleTo(ventana) || !g->model() || anchosDeDiseno(clase, g))
            continue;
        const QAbstractItemModel* m = g->model();
        // A column's caption is not checked: the column is as wide as its layout says.
        const int margenCelda = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c) || g->columnWidth(c) == 0)
                continue;
            for (int f = 0; f < qMin(m->rowCount(), 64); ++f) {
                if (g->isRowHidden(f))
                    continue;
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
