#include "shell/CampoFecha.h"

#include "core/FunFechas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velmor
{

namespace
{

// The selection or cursor the rules leave, applied only where they moved it.
void ponSeleccion(QLineEdit* c, const CajaFecha& caja, int inicio, int longitud)
{
    if (caja.selInicio == inicio && caja.selLongitud == longitud)
        return;
    if (caja.selLongitud > 0)
        c->setSelection(caja.selInicio, caja.selLongitud);
    else
        c->setCursorPosition(caja.selInicio);
}

// Width that shows a whole date dd/mm/yyyy, as the line edit measures its own hint.
int anchoDeFecha(const QLineEdit* c)
{
    QStyleOptionFrame o;
    o.initFrom(c);
    o.lineWidth = c->hasFrame() ? c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, c) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    o.features = QStyleOptionFrame::None;
    const QFontMetrics fm = c->fontMetrics();
    const QMargins m = c->textMargins();
    // Two pixels of the line edit's own margin each side, and the cursor.
    const int texto = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 4 + 1 + m.left() + m.right();
    const int alto = qMax(fm.height(), 14) + m.top() + m.bottom();
    return c->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(texto, alto), c).width();
}

} // namespace

bool EsMascaraFecha(const QString& texto)
{
    return texto == QLatin1String("__/__/____") || texto == QLatin1String("__/__/__");
}

namespace
{

// The key rule on the field: its text and selection or cursor as the rule leaves them;
// answers the character to insert, 0 for none.
int aplicaTecla(QLineEdit* c, int tecla, const QString& entrada)
{
    CajaFecha caja { c->text(), c->hasSelectedText() ? c->selectionStart() : c->cursorPosition(),
        int(c->selectedText().size()), entrada };
    const int r = ControlaTeclaFecha(tecla, caja);
    if (caja.texto != c->text())
        c->setText(caja.texto);
    if (caja.selLongitud > 0)
        c->setSelection(caja.selInicio, caja.selLongitud);
    else
        c->setCursorPosition(caja.selInicio);
    return r;
}

} // namespace

void TeclaCampoFecha(QLineEdit* c, int tecla, const QString& entrada)
{
    // The mask is no text: the key starts the date.
    if (EsMascaraFecha(c->text()) && c->selectedText() != c->text())
        c->selectAll();
    if (const int r = aplicaTecla(c, tecla, entrada); r != 0)
        c->insert(QString(QChar(r)));
}

bool TeclaFechaDeVentana(QLineEdit* c, const QKeyEvent* k, const QString& entrada)
{
    int codigo = 0;
    if (k->key() == Qt::Key_Backspace)
        codigo = TeclaBackspace;
    else if (k->key() == Qt::Key_Escape)
        codigo = TeclaEscape;
    else if (!k->text().isEmpty() && k->text().at(0).isPrint())
        codigo = k->text().at(0).unicode();
    else
        return false;
    const int r = aplicaTecla(c, codigo, entrada);
    if (r == 0 || codigo == TeclaEscape)
        return true;
    if (codigo == TeclaBackspace)
        return false;
    c->insert(QString(QChar(r)));
    return true;
}

bool CompletaFechaAntesDeAtajo(QLineEdit* c, const QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    const bool atajo = (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35);
    if (!atajo)
        return false;
    const QString t = ValidaFechaTecleada(c->text());
    if (t != c->text()) {
        c->setText(t);
        c->selectAll();
    }
    return true;
}

void CambioCampoFecha(QLineEdit* c, const QString& entrada)
{
    const int inicio = c->hasSelectedText() ? c->selectionStart() : c->cursorPosition();
    const int longitud = int(c->selectedText().size());
    CajaFecha caja { c->text(), inicio, longitud, entrada };
    ControlaCambioFecha(caja);
    if (caja.texto != c->text())
        c->setText(caja.texto);
    ponSeleccion(c, caja, inicio, longitud);
}

CampoDeFecha::CampoDeFecha(QLineEdit* campo)
    : QObject(campo)
    , m_campo(campo)
{
    setObjectName(QStringLiteral("CampoDeFecha"));
    m_campo->setMaxLength(10);
    m_campo->setMinimumWidth(qMax(m_campo->minimumWidth(), anchoDeFecha(m_campo)));
    if (!EsFecha(m_campo->text()))
        ponTexto(QStringLiteral("__/__/____"));
    m_campo->installEventFilter(this);
    connect(m_campo, &QLineEdit::textChanged, this, &CampoDeFecha::cambio);
}

void CampoDeFecha::ponTexto(const QString& t)
{
    const bool antes = m_sinCambio;
    m_sinCambio = true;
    m_campo->setText(t);
    m_sinCambio = antes;
}

void CampoDeFecha::cambio()
{
    if (m_sinCambio)
        return;
    m_sinCambio = true;
    CambioCampoFecha(m_campo, m_entrada);
    m_sinCambio = false;
}

void CampoDeFecha::entra()
{
    ponTexto(FormateaFechaCorta(m_campo->text()));
    m_campo->selectAll();
    m_entrada = m_campo->text();
    m_entrado = true;
}

void CampoDeFecha::sale()
{
    const QString t = ValidaFechaTecleada(m_campo->text());
    if (t != m_campo->text())
        ponTexto(t);
}

bool CampoDeFecha::eventFilter(QObject* o, QEvent* e)
{
    // A field being destroyed (no longer a line edit) still sends its focus-out.
    if (o != m_campo || !qobject_cast<QLineEdit*>(o))
        return false;
    if (e->type() == QEvent::ShortcutOverride) {
        const bool antes = m_sinCambio;
        m_sinCambio = true;
        CompletaFechaAntesDeAtajo(m_campo, e);
        m_sinCambio = antes;
        return false;
    }
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A message box or a pop-up taking the focus for a while is no entry nor leaving;
        // the window's first activation on the field is its first entry.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        const bool deVentana = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
        if (deVentana && (m_entrado || e->type() == QEvent::FocusOut))
            return false;
        m_porRaton = e->type() == QEvent::FocusIn && r == Qt::MouseFocusReason;
        if (e->type() == QEvent::FocusIn)
            entra();
        else
            sale();
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The click that brought the focus leaves the text wholly selected, as Enter does.
        if (m_porRaton) {
            m_porRaton = false;
            if (m_campo->hasFocus())
                m_campo->selectAll();
        }
        return false;
    case QEvent::KeyPress: {
        m_porRaton = false;
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (alEnter)
                alEnter();
            return true;
        case Qt::Key_Escape:
            if (m_campo->text() != m_entrada) {
                if (escapeConserva) {
                    // Entered again: the typed text, in its entry form, is the new entry value.
                    entra();
                } else {
                    ponTexto(m_entrada);
                    if (escapeSelecciona)
                        m_campo->selectAll();
                }
            } else if (alEscape) {
                alEscape();
            }
            return true;
        case Qt::Key_Backspace:
            // A separator put by the rules goes with the digit before it.
            if (!m_campo->hasSelectedText()) {
                CajaFecha caja { m_campo->text(), m_campo->cursorPosition(), 0, m_entrada };
                if (caja.selInicio == caja.texto.size()) {
                    ControlaTeclaFecha(TeclaBackspace, caja);
                    if (caja.texto != m_campo->text())
                        ponTexto(caja.texto);
                }
            }
            return false;
        default:
            break;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString t = k->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            return false;
        TeclaCampoFecha(m_campo, t.at(0).unicode(), m_entrada);
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmor
