#pragma once
// The window keys of the property and owner windows: F4 runs the search while its
// button is enabled, and Escape, which every box uses, never closes the window.

#include <QAbstractButton>
#include <QKeyEvent>
#include <functional>

namespace velmor
{

// True when the key was one of them and is used up.
inline bool TeclaBuscaOEscape(const QKeyEvent* e, const QAbstractButton* cmdBusca, const std::function<void()>& busca)
{
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return true;
    }
    return e->key() == Qt::Key_Escape;
}

} // namespace velmor
