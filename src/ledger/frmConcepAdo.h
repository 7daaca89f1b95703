#pragma once
// Entry concepts of the accounting base (table Concep): code and text.

#include "masters/MantenimientoDescripcion.h"

namespace velmor
{

class frmConcepAdo : public MantenimientoDescripcion
{
    Q_OBJECT
public:
    explicit frmConcepAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxCo = nullptr;

protected:
    QString tecla(QWidget* caja, const QString& texto) override;
    PeticionBusca peticionCodigo(int i) const override;
};

} // namespace velmor
