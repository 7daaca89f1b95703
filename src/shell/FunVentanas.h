#pragma once
// Window placement kept per workstation (twips in the settings, one section per
// window), the caption-bar allowance, and the main window's colours and fonts.

#include <QColor>
#include <QFont>
#include <QtGlobal>
#include <functional>

class QEvent;
class QIcon;
class QKeyEvent;
class QRadioButton;
class QShortcut;
class QString;
class QToolButton;
class QWidget;

namespace velmor {

// Opens a fixed-size window where it was left, centred the first time or after a
// change of its layout version.
void ColocaFormulario(QWidget* ventana, int version);
void GrabaPosicionForm(QWidget* ventana);
// The same for a resizable window, with its size.
void ColocaFormularioConTamano(QWidget* ventana, int version);
void GrabaPosicionYTamanoForm(QWidget* ventana);

// Gives a box the focus and runs its entry step where no focus event brings it: the box
// had the focus already, or the window is not active (a box or a dialog has just
// closed; the focus that comes back with the activation is no entry).
void PonFocoYEntra(QWidget* caja, const std::function<void()>& entra);
// A focus event of the user's own move: not the focus coming back with the window's
// activation, nor the one a closing pop-up gives back.
bool EntradaPropia(const QEvent* e);
// A dialog's key event that no control took: Escape is swallowed (true), so that the
// window closes only by its own buttons; any other key is the dialog's (false).
bool TragaEscape(QKeyEvent* e);

// A key of the whole window that runs its action with or without Shift, Ctrl or Alt held.
QShortcut* TeclaDeVentana(QWidget* ventana, int tecla, const std::function<void()>& accion);

// A picture button. A click gives it the focus, so that the box or grid it is clicked
// from runs its leave step before the button's own work.
QToolButton* BotonDibujo(QWidget* padre, const QIcon& icono, const QString& ayuda);

// Clears an option of an exclusive group.
void DesmarcaOpcion(QRadioButton* o);

// Twips that windows add to their content when they set their own height.
qint16 DimeAltoBandaAzul();

// The colour and font dialogs of the main window; on cancel they hand back the
// starting values.
class DialogoComun {
public:
    virtual ~DialogoComun() = default;
    virtual QColor ShowColor(const QColor& inicial, QWidget* padre);
    virtual void ShowFont(QFont& fuente, QColor& color, QWidget* padre);
};

// Item of the header's colour menu: 0 background, 2 title font and colour, 3 data
// font and colour; stored under the program's name and applied at once.
void PersonalizaPantallaPrincipal(int item, QWidget* principal, DialogoComun* dialogo = nullptr);

} // namespace velmor
