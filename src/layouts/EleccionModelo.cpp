/*
 * Fills a model combo, captions two buttons after its current model and handles its keys. The
 * functions keep no state of their own: what they share is the combo's current index, -1 meaning
 * no model.
 */
#include "layouts/EleccionModelo.h"

#include "core/Mensajes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace velmor
{

void PonModelosEnLista(QComboBox* cmb, const QStringList& modelos, const QString& predeterminado)
{
    // Filling an empty combo selects its first item by itself, and the blocker hides that passing
    // choice. A window that captions its buttons from the change signal must therefore call
    // RotulaModeloElegido after this.
    const QSignalBlocker bloqueo(cmb);
    cmb->clear();
    cmb->addItems(modelos);
    cmb->setCurrentIndex(int(modelos.indexOf(predeterminado)));
}

void AvisaSinModelos(const QString& listado)
{
    const QString t = QStringLiteral("NO EXISTE NINGUN MODELO de ") + listado;
    MuestraCaja(SaltosDeLinea(5) + t + SaltosDeLinea(4), vbCritical, QStringLiteral("NO EXISTE NINGUN MODELO de Listado ") + listado);
}

void RotulaModeloElegido(const QComboBox* cmb, QPushButton* listar, QPushButton* predetermina)
{
    const bool elegido = cmb->currentIndex() >= 0;
    const QString m = elegido ? cmb->currentText() : QStringLiteral("¿?");
    if (listar) {
        listar->setText(QStringLiteral("Listar Modelo ") + m);
        listar->setEnabled(elegido);
        // The new caption is never squeezed by the window's earlier size.
        listar->setMinimumWidth(listar->sizeHint().width());
    }
    predetermina->setText(QStringLiteral("Predetermina Modelo ") + m);
    predetermina->setEnabled(elegido);
    predetermina->setMinimumWidth(predetermina->sizeHint().width());
}

bool TeclaEleccionModelo(QComboBox* cmb, QEvent* e, const std::function<void()>& alElegir)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (tecla == Qt::Key_Delete) {
        // Not blocked here, so the combo signals the change if a model was chosen.
        cmb->setCurrentIndex(-1);
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        alElegir();
        return true;
    }
    // Escape counts as taken though nothing is done, so an event filter that returns this result
    // stops the key there.
    return tecla == Qt::Key_Escape;
}

} // namespace velmor
