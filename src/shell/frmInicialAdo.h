#pragma once
// The window that covers the screen while the program starts: its caption asks the
// user to wait, and start-up steps that take long write their progress there.

#include <QRect>
#include <QWidget>

class QLabel;

namespace velmor {

class frmInicialAdo : public QWidget {
    Q_OBJECT
public:
    explicit frmInicialAdo(QWidget* padre = nullptr);
    ~frmInicialAdo() override;

    // Puts the caption on the start-up window that is open, if any (the function the
    // program installs for the start-up steps).
    static void PonTitulo(const QString& titulo, bool repinta);

    // Places of the two pictures (twips) on a screen of the given size (twips).
    static QRect LugarImagen1(int anchoPantalla, int altoPantalla);
    static QRect LugarImagen2(int anchoPantalla, int altoPantalla);

    QLabel* Image1() const { return m_imagen1; }
    QLabel* Image2() const { return m_imagen2; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_imagen1;
    QLabel* m_imagen2;
};

} // namespace velmor
