#pragma once
// Checks of an owner before it is saved: the three address blocks, who pays each
// kind of settlement and where its receipts are collected, and the premises. A
// failed check has shown its message and answers where the user corrects it.

#include "properties/FunPropi.h"

#include <functional>
#include <optional>

namespace velmor {

// The field a failed check sends the user to.
enum class CampoPropi {
    CdPais,
    Nif,
    TxNif,
    Direc,
    TxMuni,
    TxProvi,
    PagoOrdi,
    PagoExtra,
    PagoDepos,
    EnvRb,
    TituCta,
    Clv1,
    ReferBco,
    Local1,
};

struct FocoPropi {
    int pestana = 0; // tab of the window: 0 to 2 the address blocks, 3 "Economicos"
    int bloque = 0;  // 1 to 3; 0 for the premises
    CampoPropi campo = CampoPropi::CdPais;
    bool operator==(const FocoPropi&) const = default;
};

struct EntornoControlesPropi {
    // The name of a country (Null possible); nothing when there is no such country.
    std::function<std::optional<QVariant>(const QString&)> pais = LeePaisPropi;
    // Shows a tab of the window and lets the pending events run; called where the
    // tab is to be shown before the message.
    std::function<void(int pestana)> muestraPestana;
};

// The country code of a block (1 to 3); shows its own message.
bool ControlaPais(const RegistroPropi& r, int bloque, const EntornoControlesPropi& e = {});
// Who pays, where the receipts go and, by bank, the bank data of block 1 or 2.
std::optional<FocoPropi> ControlaPagoYCobro(const RegistroPropi& r, int bloque, const EntornoControlesPropi& e = {});

std::optional<FocoPropi> ControlaDatosPropietario(const RegistroPropi& r, const EntornoControlesPropi& e = {});
std::optional<FocoPropi> ControlaDatosCorrespondencia(const RegistroPropi& r, const EntornoControlesPropi& e = {});
std::optional<FocoPropi> ControlaDatosOtraDireccion(const RegistroPropi& r, const EntornoControlesPropi& e = {});
std::optional<FocoPropi> ControlaDescripcionLocal(const RegistroPropi& r, const EntornoControlesPropi& e = {});

// The text of a number box, empty being 0: false, after a message naming the box by
// its label, when it does not read as a number of those decimals (pasted text).
bool ControlaNumeroCaja(const QString& texto, int decimales, const QString& rotulo);

// The four checks in order; nothing when the owner may be saved.
std::optional<FocoPropi> ControlaAntesDeGrabar(const RegistroPropi& r, const EntornoControlesPropi& e = {});

} // namespace velmor
