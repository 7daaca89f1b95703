#pragma once
// Changes the print order of the grid columns of one list model: the present order on
// the left, the new one built on the right by clicking entries across.

#include "layouts/FunCambiaOrdenColum.h"

#include <QDialog>

class QListWidget;
class QToolButton;

namespace velmor
{

class frmCambiaOrdenColumListaAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmCambiaOrdenColumListaAdo(QWidget* padre = nullptr);

    // The model, set before the window is shown.
    QString QueListado;
    QString QueModelo;

    QListWidget* List[2] = {};
    QToolButton* cmdMnuMntos = nullptr;
    QToolButton* cmdUndo = nullptr;
    QToolButton* cmdGraba = nullptr;
    QToolButton* cmdSalir = nullptr;
    const OrdenColumnas& orden() const { return m_orden; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carga();
    void pasa(int lista, int posicion);
    void deshaz();
    void graba();
    void muestra();

    OrdenColumnas m_orden;
    bool m_cargada = false;
};

} // namespace velmor
