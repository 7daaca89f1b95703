/*
 * Checks an owner's record step by step and stops at the first failure, answering the tab, block
 * and field to correct; an empty answer means that the check passed. The owner and correspondence
 * blocks go through country, tax id and payment, the owner's with required texts in between; the
 * third block has only country and tax id. Blocks count from 1, while tabs and the record's arrays
 * count from 0. The record itself is never changed.
 */
#include "properties/ControlesPropi.h"

#include "core/FunCCC.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"

#include <algorithm>

namespace velmor {

namespace {

void aviso(const QString& mensaje) { MuestraMensaje(mensaje, vbInformation); }

void muestra(const EntornoControlesPropi& e, int pestana)
{
    // The callback is optional: with a default environment the checks run without switching tabs.
    if (e.muestraPestana)
        e.muestraPestana(pestana);
}

// The tab follows from the block: block 2 is on tab 1.
FocoPropi foco(int bloque, CampoPropi campo) { return { bloque - 1, bloque, campo }; }

// The tax id of a block, when one is typed.
bool nifValido(const RegistroPropi& r, int bloque, const EntornoControlesPropi& e)
{
    const DireccionPropi& d = r.dir[bloque - 1];
    // An empty tax id passes here, for the owner too; only a typed one is checked.
    if (d.nif.isEmpty())
        return true;
    return ControlaNifCif(d.cdPais, d.nif, [&e](const QString& p) { return e.pais(p).has_value(); });
}

} // namespace

bool ControlaPais(const RegistroPropi& r, int bloque, const EntornoControlesPropi& e)
{
    const QString& pais = r.dir[bloque - 1].cdPais;
    if (pais.isEmpty()) {
        // Only the owner's block must have a country; the other two may leave it empty.
        if (bloque != 1)
            return true;
        aviso(QStringLiteral("Indicar Código del Pais del Propietario"));
        return false;
    }
    static const char* const kQuien[] = { "Pais del Propietario", "Pais de Correspondencia", "Pais de Otra Direccion" };
    const QString quien = QString::fromUtf8(kQuien[bloque - 1]);
    // Two kinds of absence: no optional means that the country does not exist, a null value that
    // it exists without a name. Each fails with its own message.
    const auto nombre = e.pais(pais);
    if (!nombre)
        aviso(quien + QStringLiteral(" Inexistente"));
    else if (nombre->isNull())
        aviso(quien + QStringLiteral(" con Valor Nulo"));
    else
        return true;
    return false;
}

std::optional<FocoPropi> ControlaPagoYCobro(const RegistroPropi& r, int bloque, const EntornoControlesPropi& e)
{
    // Any block other than 1 is taken as correspondence, so only 1 and 2 make sense here.
    const Pagador este = bloque == 1 ? Pagador::Propietario : Pagador::Correspondencia;
    const BancoPropi& k = r.banco[bloque - 1];
    QString mensaje;
    // The field for the branches that set no other, those about the place of collection.
    CampoPropi campo = CampoPropi::EnvRb;

    // Somebody pays some kind; a kind nobody pays is allowed.
    if (std::all_of(r.pagador.begin(), r.pagador.end(), [](Pagador p) { return p == Pagador::Ninguno; })) {
        // This fails whichever block is being checked, since it looks at all the kinds of payment
        // together.
        mensaje = QStringLiteral("En esta Vivienda, ¿Quien paga los Recibos?");
        campo = CampoPropi::PagoOrdi;
    } else if (std::none_of(r.pagador.begin(), r.pagador.end(), [este](Pagador p) { return p == este; })) {
        // A block that pays nothing needs neither a place of collection nor bank data.
        return std::nullopt;
    } else if (k.envRb.isEmpty()) {
        mensaje = QStringLiteral("Indicar lugar de cobro de los recibos que se emitan (Destino)");
    } else {
        // Only the first character counts, in upper case: "Banco" is taken as B, while "b" is
        // refused. A, C, D and P need no bank data; B goes on to the account checks.
        const QChar lugar = k.envRb.at(0);
        if (lugar == u'A' || lugar == u'C' || lugar == u'D' || lugar == u'P')
            return std::nullopt;
        if (lugar != u'B') {
            mensaje = QStringLiteral("Cobro/Destino NO ES 'A'bogado, 'B'anco, 'C'obrador, 'D'espacho ni 'P'ortero");
        } else if (k.tituCta.isEmpty()) {
            mensaje = QStringLiteral("Indicar Titular de la Cuenta que pagará los recibos");
            campo = CampoPropi::TituCta;
        } else if (k.clv1.size() != 4 || k.clv2.size() != 4 || k.dc.size() != 2 || k.ctaCte.size() != 10) {
            // The parts must have 4, 4, 2 and 10 characters, 20 in all, before the account check
            // is called.
            mensaje = QStringLiteral("Completar los Campos del 'CCC'");
            campo = CampoPropi::Clv1;
        } else if (!ControlaCCC(k.ccc(), true)) {
            campo = CampoPropi::Clv1; // the fault was told by the bank code check
        } else if (k.referBco.isEmpty()) {
            mensaje = QStringLiteral("Indicar Referencia ante el Banco");
            campo = CampoPropi::ReferBco;
        } else {
            return std::nullopt;
        }
    }
    // The tab comes before the message, so that the user sees the block it speaks of. An empty
    // message means that one was already shown.
    muestra(e, bloque - 1);
    if (!mensaje.isEmpty())
        aviso(mensaje);
    return foco(bloque, campo);
}

std::optional<FocoPropi> ControlaDatosPropietario(const RegistroPropi& r, const EntornoControlesPropi& e)
{
    if (!ControlaPais(r, 1, e))
        return foco(1, CampoPropi::CdPais);
    if (!nifValido(r, 1, e))
        return foco(1, CampoPropi::Nif);
    const DireccionPropi& d = r.dir[0];
    // Listed in the order in which they are reported: with both name and town missing, the name is
    // asked for first.
    const std::pair<const QString*, std::pair<const char*, CampoPropi>> obligados[] = {
        { &d.txNif, { "Indicar Nombre del Propietario", CampoPropi::TxNif } },
        { &d.direc, { "Indicar Dirección del Propietario", CampoPropi::Direc } },
        { &d.txMuni, { "Indicar Municipio del Propietario", CampoPropi::TxMuni } },
        { &d.txProvi, { "Indicar Provincia del Propietario", CampoPropi::TxProvi } },
    };
    // Text made only of spaces counts as missing.
    for (const auto& [texto, falta] : obligados)
        if (texto->trimmed().isEmpty()) {
            aviso(QString::fromUtf8(falta.first));
            return foco(1, falta.second);
        }
    return ControlaPagoYCobro(r, 1, e);
}

std::optional<FocoPropi> ControlaDatosCorrespondencia(const RegistroPropi& r, const EntornoControlesPropi& e)
{
    if (!ControlaPais(r, 2, e))
        return foco(2, CampoPropi::CdPais);
    if (!nifValido(r, 2, e))
        return foco(2, CampoPropi::Nif);
    return ControlaPagoYCobro(r, 2, e);
}

std::optional<FocoPropi> ControlaDatosOtraDireccion(const RegistroPropi& r, const EntornoControlesPropi& e)
{
    if (!ControlaPais(r, 3, e))
        return foco(3, CampoPropi::CdPais);
    if (!nifValido(r, 3, e))
        return foco(3, CampoPropi::Nif);
    return std::nullopt;
}

std::optional<FocoPropi> ControlaDescripcionLocal(const RegistroPropi& r, const EntornoControlesPropi& e)
{
    if (!r.local[0].trimmed().isEmpty())
        return std::nullopt;
    // The premises have a tab of their own and no block, hence tab 3 and block 0 in place of the
    // helper's numbering.
    muestra(e, 3);
    aviso(QStringLiteral("La Descripción 1 del Local ES OBLIGATORIA (Recibos Banco)"));
    return FocoPropi { 3, 0, CampoPropi::Local1 };
}

bool ControlaNumeroCaja(const QString& texto, int decimales, const QString& rotulo)
{
    // A text without figures passes before any parsing, which is how an empty box is accepted.
    if (SinCifras(texto) || LeeImporte(texto, decimales))
        return true;
    MuestraMensaje(QStringLiteral("El campo ") + rotulo.trimmed() + QStringLiteral(" no es un número: ") + texto.trimmed(),
        vbExclamation);
    return false;
}

std::optional<FocoPropi> ControlaAntesDeGrabar(const RegistroPropi& r, const EntornoControlesPropi& e)
{
    // The order matters: later checks do not run after a failure, so the user corrects one thing
    // at a time. Default arguments do not apply through function pointers, so the environment is
    // passed explicitly.
    for (auto control : { ControlaDatosPropietario, ControlaDatosCorrespondencia, ControlaDatosOtraDireccion,
                          ControlaDescripcionLocal })
        if (auto f = control(r, e))
            return f;
    return std::nullopt;
}

} // namespace velmor
