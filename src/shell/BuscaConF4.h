#pragma once
// The search button of a window with code fields: while a code field has the
// focus the button is enabled and its "Tag" property names the field; any other
// field empties the Tag and disables it. F4 anywhere in the window clicks the
// button when it is enabled; its click handler fills YfkSql for the field named
// in the Tag and calls LanzaBusca.

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace velmor {

class BuscaConF4 : public QObject {
    Q_OBJECT
public:
    BuscaConF4(QWidget* ventana, QAbstractButton* boton);
    // A code field that the button serves; the Tag takes its object name.
    void anadeCampo(QWidget* campo);

private:
    void cambiaFoco(QWidget* ahora);

    QPointer<QWidget> m_ventana;
    QPointer<QAbstractButton> m_boton;
    QList<QPointer<QWidget>> m_campos;
};

} // namespace velmor
