#pragma once
// Who has a base open: one grid row per connected session, with its computer, its
// user, whether it is connected and whether the engine suspects it.

#include "core/Sesion.h"

#include <QDialog>

class QKeyEvent;
class QPushButton;
class QTableWidget;

namespace velmor
{

class FrmUsuConectados : public QDialog
{
    Q_OBJECT
public:
    explicit FrmUsuConectados(QWidget* parent = nullptr);

    // The base whose users are listed, set before the window is shown.
    void PonAdoConexion(const Base& base) { m_conexion = base; }
    const Base& AdoConexion() const { return m_conexion; }

    void PonCabeceraUsuarios();
    void PonAnchosUsuarios();
    void RellenaUsuariosConectados();

    QTableWidget* Grid1 = nullptr;
    QPushButton* actual = nullptr;
    QPushButton* salir = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Escape closes nothing: Salir does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Base m_conexion;
    bool m_primeraActivacion = true;
};

} // namespace velmor
