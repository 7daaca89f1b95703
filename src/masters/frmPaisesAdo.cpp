/*
 * Builds the country window and fills in the hooks that MantenimientoMaestro calls for its table.
 * The values travel in one fixed order, name and then HP code, both when written and when shown.
 * DatosCorrectos passes them through ControlaPais, and the deletion hooks ask PaisNoAnulable. A
 * search from the HP box goes from objetivoDeValor to busca by way of a shared target name.
 */
#include "masters/frmPaisesAdo.h"

#include "core/Estado.h"
#include "masters/CajasFicha.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace velmor
{

namespace
{

const QString kObjetivoPaisHP = QStringLiteral("PaisHP");

} // namespace

frmPaisesAdo::frmPaisesAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmPaisesAdo"), QStringLiteral("Mantenimiento Fichero PAISES"), parent)
{
    disena(7600, 750, 1200);
    frameCodigo->setTitle(QStringLiteral("  Codigo del Pais "));
    anadeCodigo(sitio(240, 300, 800, 315), 3);
    txtTxPais = anadeCajaValor(QStringLiteral("Nombre Pais"), sitio(120, 330, 1200, 285), "txtTxPais",
        sitio(1400, 300, 6000, 315), 50);
    txtPaisHP = anadeCajaValor(QStringLiteral("Código Pais en las declaraciones HP .. .. .. .."),
        sitio(120, 750, 4400, 285), "txtPaisHP", sitio(4600, 720, 600, 315), 2);
    // Comes last because the boxes must exist before a load can fill them, and because virtual
    // calls made from here reach the overrides of this class.
    carga(0);
}

FichaTabla frmPaisesAdo::ficha() const { return FichaPaises(); }

// The order must match the indexes read in muestraValores: 0 is the name, 1 the HP code.
QVariantList frmPaisesAdo::valoresAGrabar() const { return { txtTxPais->text(), txtPaisHP->text() }; }

void frmPaisesAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtTxPais->setText(v ? v->value(0).toString() : QString());
    txtPaisHP->setText(v ? v->value(1).toString() : QString());
}

bool frmPaisesAdo::DatosCorrectos()
{
    // ControlaPais works on copies, which are written back before its verdict is looked at, so the
    // boxes show its text even when the data are refused.
    QString nombre = txtTxPais->text();
    QString hp = txtPaisHP->text();
    const auto a = ControlaPais(texto(1), nombre, hp);
    rellena(txtTxPais, nombre);
    rellena(txtPaisHP, hp);
    if (!a)
        return true;
    MuestraAviso(*a);
    // foco counts from 1, so 1 picks entry 0 of valores(); 0 leaves the focus where it is.
    if (a->foco > 0)
        ponFoco(valores().value(a->foco - 1));
    return false;
}

bool frmPaisesAdo::permiteAnular()
{
    if (const auto a = PaisNoAnulable(texto(1))) {
        MuestraAviso(*a);
        return false;
    }
    return true;
}

// Same test as permiteAnular, but silent: it only answers and shows no message.
bool frmPaisesAdo::protegido() const { return PaisNoAnulable(texto(1)).has_value(); }

bool frmPaisesAdo::antesDeEditar(bool)
{
    // A key with blanks around it is looked up again without them.
    if (const QString t = texto(1).trimmed(); t != texto(1))
        txtCodRgtro(1)->setText(t);
    return true;
}

QString frmPaisesAdo::tecla(QWidget*, const QString& texto) { return FiltraYMayusculas(texto); }

QString frmPaisesAdo::objetivoDeValor(QWidget* caja) const
{
    // The name box gives an empty target, which busca ignores.
    return caja == txtPaisHP ? kObjetivoPaisHP : QString();
}

void frmPaisesAdo::busca(const QString& objetivo)
{
    if (objetivo != kObjetivoPaisHP)
        return;
    const PeticionBusca p = PeticionGeneral(
        QStringLiteral("TblPaisesHP"), QStringLiteral("Recno, PaisHP, TxPaisHP"), QStringLiteral("PaisHP"));
    // Only the PaisHP column is asked back, so it is value 0. With nothing chosen the box keeps
    // its text, and the focus returns to it either way.
    if (const auto r = EligeEnBusqueda(buscador, p, { QStringLiteral("PaisHP") }))
        txtPaisHP->setText(r->value(0).toString());
    ponFoco(txtPaisHP);
}

QString frmPaisesAdo::camposBusca() const { return QStringLiteral("Recno, CdPais, TxPais"); }

} // namespace velmor
