/*
 * Drops a combo box's list when it has the focus, and filters the keys pressed in that list. The
 * filter sits on the list's view: it closes the list, then sends a copy of the key to the combo or
 * its line edit, where the usual key handling runs. In the Todas mode the list is then dropped
 * again.
 */
#include "shell/ListaDesplegada.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

namespace velmor
{

namespace
{

const char* const kTeclasDesplegada = "velmorTeclasDesplegada";

void despliega(QComboBox* cmb)
{
    // The zero timer waits until the current event is done, so the focus is tested once it has
    // settled. With cmb as context, nothing runs if the combo is destroyed first.
    QTimer::singleShot(0, cmb, [cmb] {
        if (cmb->hasFocus() && cmb->isVisible() && cmb->count() > 0)
            cmb->showPopup();
    });
}

// The keys of a dropped list that belong to the list itself.
class TeclasDesplegadas : public QObject
{
public:
    TeclasDesplegadas(QComboBox* cmb, TeclasDesplegada teclas)
        : QObject(cmb)
        , m_cmb(cmb)
        , m_teclas(teclas)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const int tecla = k->key();
        const bool elige = tecla == Qt::Key_Return || tecla == Qt::Key_Enter
            || (m_teclas == TeclasDesplegada::Todas && tecla == Qt::Key_Space);
        // A character typed into a list that takes text goes to its text, under its rule.
        if (m_teclas == TeclasDesplegada::Eleccion && m_cmb->isEditable() && m_cmb->lineEdit() && !elige
            && tecla != Qt::Key_Delete && tecla != Qt::Key_Escape
            && (tecla == Qt::Key_Backspace || (!k->text().isEmpty() && k->text().front().isPrint()))) {
            m_cmb->hidePopup();
            QKeyEvent copia(QEvent::KeyPress, tecla, k->modifiers(), k->text());
            QCoreApplication::sendEvent(m_cmb->lineEdit(), &copia);
            return true;
        }
        if (m_teclas == TeclasDesplegada::Eleccion) {
            if (!elige && tecla != Qt::Key_Delete && tecla != Qt::Key_Escape)
                return false;
        } else if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp
            || tecla == Qt::Key_PageDown || tecla == Qt::Key_Home || tecla == Qt::Key_End) {
            return false;
        }
        // Set before the key is passed on, so that the rule sees the highlighted item as the
        // current one.
        if (elige && m_cmb->view()->currentIndex().isValid())
            m_cmb->setCurrentIndex(m_cmb->view()->currentIndex().row());
        m_cmb->hidePopup();
        if (m_teclas == TeclasDesplegada::Todas || tecla != Qt::Key_Escape) {
            QKeyEvent copia(QEvent::KeyPress, tecla, k->modifiers(), k->text());
            QCoreApplication::sendEvent(m_cmb, &copia);
        }
        if (m_teclas == TeclasDesplegada::Todas)
            despliega(m_cmb);
        return true;
    }

private:
    QComboBox* m_cmb;
    TeclasDesplegada m_teclas;
};

} // namespace

void DespliegaLista(QComboBox* cmb, TeclasDesplegada teclas)
{
    // The property marks the filter as installed: later calls add no second one, and the key mode
    // of the first call stays in force.
    if (!cmb->property(kTeclasDesplegada).isValid()) {
        cmb->setProperty(kTeclasDesplegada, int(teclas));
        cmb->view()->installEventFilter(new TeclasDesplegadas(cmb, teclas));
    }
    despliega(cmb);
}

} // namespace velmor
