#pragma once
// Identification types (table Identif): code and description.

#include "masters/MantenimientoDescripcion.h"

namespace velmor
{

class frmIdentifAdo : public MantenimientoDescripcion
{
    Q_OBJECT
public:
    explicit frmIdentifAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxIdentif = nullptr;

protected:
    bool escapeSinCambio(int i) override;
};

} // namespace velmor
