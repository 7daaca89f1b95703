/*
 * Lays out the code and name window of the languages and hands the base class the record, the
 * check and the search fields it works with.
 */
#include "masters/frmIdiomasAdo.h"

#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmIdiomasAdo::frmIdiomasAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmIdiomasAdo"),
        QStringLiteral("Mantenimiento Fichero IDIOMAS"), FichaIdiomas, ControlaIdioma,
        QStringLiteral("Recno, Codigo, Nombre"), parent)
{
    disena(6000, 750, 750);
    cmdNew->setToolTip(QStringLiteral("Inicia  Alta de un NUEVO Registro"));
    cmdMod->setToolTip(QStringLiteral("inicia Modificación datos del Registro"));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    txtNombre = anadeDescripcion(4, "txtNombre", QStringLiteral("Nombre o Descripción"),
        sitio(120, 330, 2200, 285), sitio(2340, 300, 3540, 315), 30);
    txtNombre->setToolTip(QStringLiteral("Nombre o descripción del Idioma"));
    carga(0);
}

// The answer depends on the code in the box at the time of the call, so it must be asked again for
// each record.
bool frmIdiomasAdo::protegido() const { return IdiomaProtegido(texto(1)); }

} // namespace velmor
