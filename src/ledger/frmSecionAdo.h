#pragma once
// Sections of the accounting base (table Secion): code and description.

#include "masters/MantenimientoDescripcion.h"

namespace velmor
{

class frmSecionAdo : public MantenimientoDescripcion
{
    Q_OBJECT
public:
    explicit frmSecionAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxSe = nullptr;

protected:
    QString tecla(QWidget* caja, const QString& texto) override;
};

} // namespace velmor
