/*
 * Builds the province window, whose key is a country code (1) and a province code (2). The country
 * code is resolved on its own: buscaCodigo shows its name in a label and ponCodigoElegido fetches
 * the code from the countries, while the province code goes on to MantenimientoFichero.
 * DatosCorrectos runs the key and name through ControlaProvincia and writes back what that
 * changed.
 */
#include "masters/frmProvinciasAdo.h"

#include "masters/CajasFicha.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace velmor
{

frmProvinciasAdo::frmProvinciasAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmProvinciasAdo"), QStringLiteral("Mnto. Fichero PROVINCIAS"), parent)
{
    disena(6400, 1150, 750);
    Etiqueta(frameCodigo, QStringLiteral("Código del Pais"), sitio(200, 330, 1600, 285));
    anadeCodigo(sitio(1900, 300, 700, 315), 3);
    Etiqueta(frameCodigo, QStringLiteral("Código Provincia"), sitio(200, 730, 1600, 285));
    anadeCodigo(sitio(1900, 700, 700, 315), 3);
    txtTxProvi = anadeCajaValor(QStringLiteral("Nombre Provincia"), sitio(120, 330, 1600, 285), "txtTxProvi",
        sitio(1800, 300, 4400, 315), 50);
    // The typed country's name, beside its code.
    lblTxPais = new QLabel(frameCodigo);
    lblTxPais->setObjectName(QStringLiteral("lblTxPais"));
    lblTxPais->setGeometry(sitio(2800, 330, 3500, 285));
    carga(0);
    // Must follow the load: buscaCodigo writes "Pais Inexistente" for an empty country, and the
    // window should open with a blank label.
    lblTxPais->clear();
}

FichaTabla frmProvinciasAdo::ficha() const { return FichaProvincias(); }

// Built anew at each call from the country in the box at that moment.
QList<Dependencia> frmProvinciasAdo::dependencias() const { return DependenciasProvincia(texto(1)); }

QVariantList frmProvinciasAdo::valoresAGrabar() const { return { txtTxProvi->text() }; }

void frmProvinciasAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtTxProvi->setText(v ? v->value(0).toString() : QString());
}

void frmProvinciasAdo::buscaCodigo(int i)
{
    if (i == 1)
        // An empty country reads as a missing one here.
        lblTxPais->setText(texto(1).isEmpty() ? QStringLiteral("Pais Inexistente") : NombrePais(texto(1)));
    else
        MantenimientoFichero::buscaCodigo(i);
}

bool frmProvinciasAdo::DatosCorrectos()
{
    QString pais = texto(1);
    QString nombre = txtTxProvi->text();
    const auto a = ControlaProvincia(pais, texto(2), nombre);
    // Written back only when changed, as setText drops the selection and the undo history of the
    // box.
    if (pais != texto(1))
        txtCodRgtro(1)->setText(pais);
    if (nombre != txtTxProvi->text())
        rellena(txtTxProvi, nombre);
    if (!a)
        return true;
    MuestraAviso(*a);
    // Whatever positive number comes back, the focus goes to the name.
    if (a->foco > 0)
        ponFoco(txtTxProvi);
    return false;
}

bool frmProvinciasAdo::antesDeEditar(bool)
{
    // Code boxes count from 1. A code typed as "28 " becomes "28".
    for (int i = 1; i <= 2; ++i)
        if (const QString t = texto(i).trimmed(); t != texto(i))
            txtCodRgtro(i)->setText(t);
    return true;
}

QString frmProvinciasAdo::tecla(QWidget*, const QString& texto) { return FiltraYMayusculas(texto); }

PeticionBusca frmProvinciasAdo::peticionCodigo(int i) const
{
    // The province list depends on the country already typed.
    return i == 1 ? PeticionPaises() : PeticionProvincias(texto(1));
}

void frmProvinciasAdo::ponCodigoElegido(int i, qint64 recno)
{
    // Here recno belongs to a row of the countries, so it must not reach the base method. If no
    // code is found for it, the box stays as it was.
    if (i == 1) {
        if (const auto cd = CdPaisPorRecno(recno))
            txtCodRgtro(1)->setText(*cd);
        return;
    }
    MantenimientoFichero::ponCodigoElegido(i, recno);
}

} // namespace velmor
