#pragma once
// Languages (table Idiomas): code and name; "ES" is never deleted.

#include "masters/MantenimientoDescripcion.h"

namespace velmor
{

class frmIdiomasAdo : public MantenimientoDescripcion
{
    Q_OBJECT
public:
    explicit frmIdiomasAdo(QWidget* parent = nullptr);

    QLineEdit* txtNombre = nullptr;

protected:
    bool protegido() const override;
};

} // namespace velmor
