#pragma once
// The owner record of a property as the owner window keeps it: its field map, the
// codes and accounts it hangs on, the geography look-ups of its address blocks,
// and its load, save and delete.

#include "core/Importe.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace velmor {

// Ledger prefixes of property and owner accounts and the length of those prefixes.
struct MayoresPropi {
    QString mayorFinca = QStringLiteral("4202");
    QString mayorPropietario = QStringLiteral("4302");
    int longTit4 = 4;
};
// The prefixes of the working company ("Mayor de la Finca", "Mayor Propietario")
// and the level-4 title length of its accounting.
MayoresPropi MayoresDeSesion();

// A property or owner code in the form it is stored: without surrounding blanks, in
// capitals, and a number of fewer than three digits filled with leading zeros.
QString CodigoGuardado(const QString& texto);
// A code is complete when it has three characters once its blanks are removed.
bool CodigoCompleto(const QString& texto);
QString CodigoCuentaFinca(const MayoresPropi& m, const QString& cdFin);
QString CodigoCuentaPropietario(const MayoresPropi& m, const QString& cdFin, const QString& cdPro);

// Who pays one kind of settlement.
enum class Pagador { Ninguno, Propietario, Correspondencia };
enum TipoLiquidacion { LiqOrdinaria = 0, LiqExtraordinaria = 1, LiqDeposito = 2 };

// Stored value of a payer field: "P" when the owner block pays, "C" otherwise (clear or grey).
QString PagoGuardado(Pagador p);
// "P" is the owner block; any other value, Null included, the correspondence block.
Pagador PagadorGuardado(const QVariant& v);

// One address block: 0 the owner ("Propi"), 1 tenant or correspondence ("Corre"),
// 2 another address ("OtraD").
struct DireccionPropi {
    QString cdPais, nif, txNif, direc, cdProvi, txProvi, cdMuni, txMuni, tele, dirMail;
};
// Bank and receipt data of a paying block (owner and correspondence only).
struct BancoPropi {
    QString tituCta, clv1, clv2, dc, ctaCte, referBco, envRb;
    // The four parts of the account code joined: bank, branch, control digits, account.
    QString ccc() const { return clv1 + clv2 + dc + ctaCte; }
    // Splits a stored code over the four parts (4, 4, 2, 10).
    void ponCcc(const QString& ccc);
};

struct RegistroPropi {
    QString cdFin, cdPro;
    std::array<DireccionPropi, 3> dir;
    std::array<BancoPropi, 2> banco;
    // Undetermined until the user chooses who pays each kind.
    std::array<Pagador, 3> pagador { Pagador::Ninguno, Pagador::Ninguno, Pagador::Ninguno };
    QString numDeRgtro;
    std::array<QString, 4> local;
    std::array<QString, 8> obser;
    Importe coefParti, imProvFon, imResLegal, deposi, paHonor;
    int ndGtosPart = 0;
    // Parts of distribution columns 1 to 8: shown, never written here.
    std::array<Importe, 8> parCol;
    // Of a stored owner: its row and the property's cycle revision when it was loaded.
    qint64 recno = 0;
    qint64 revLiq = 0;
    // The stored values of the fields the save writes, as read.
    QVariantList guardados;
};

// Suffix of the Propi fields of a block (0 to 2).
QString SufijoBloque(int bloque);

// The values a new owner starts with: country "ES" in the three blocks, no payer
// chosen for any kind of settlement, everything else empty or zero.
RegistroPropi PropietarioNuevo(const QString& cdFin = {}, const QString& cdPro = {});

// Look-ups on the shared base (exact keys, values bound). A failing read shows the
// error box and counts as no row.
// Country name (Null possible); nothing when the country does not exist.
std::optional<QVariant> LeePaisPropi(const QString& cdPais);
// The country label of a block: the name, "Pais Inexistente" or "Pais con Nombre Nulo".
QString TextoPais(const QString& cdPais);
std::optional<QVariant> LeeProvinciaPropi(const QString& cdPais, const QString& cdProvi);
// Names of the towns with that postal code in the province.
QList<QVariant> LeeMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);
// What a town box shows when the postal code names no town.
QString MunicipioInexistente();

// Account of the accounting base.
struct CuentaPropi {
    bool existe = false;
    QVariant txCt;
};
CuentaPropi LeeCuenta(const QString& cdCt);
// The label beside a code: the account title or why there is none.
QString TextoCuentaFinca(const CuentaPropi& c);
QString TextoCuentaPropietario(const CuentaPropi& c);

bool ExisteFinca(const QString& cdFin);
bool ExistePropietario(const QString& cdFin, const QString& cdPro);
// Titles of distribution columns 1 to 8 of a property; empty where there is none.
std::array<QString, 8> TitulosColumnas(const QString& cdFin);

// The test every edit starts with: the owner's account must exist with a title and
// the property must exist. False after its message.
bool ControlaCuentaYFinca(const MayoresPropi& m, const QString& cdFin, const QString& cdPro);

// The stored owner as the window shows it: Null texts empty, a Null country "ES",
// the CCC split, amounts zero when not numeric, the parts of columns 1 to 8, and
// the province and town names completed from the shared base. Nothing when the
// owner does not exist (or could not be read, after the error box).
std::optional<RegistroPropi> CargaPropietario(const QString& cdFin, const QString& cdPro);

enum class ResultadoPropi { Hecho, Desaparecido, Rechazado, YaExiste, Fallo };

// Writes the owner and gives its name to the owner's account, in one transaction. A
// new owner is added only while no owner has its codes: one another workstation added
// meanwhile is left as it stands, YaExiste after the message that says so. A
// change writes only the fields that differ from `cargado` (the owner as its window
// loaded it, which a change must give: Fallo without it), each only while the stored
// value is still the loaded one: else Rechazado after the message naming the field.
// A change of the deposit or the fee is part of the property's cycle: under the
// semaphore, while the revision read with `cargado` stands, and it raises it. An owner being changed whose
// row has gone, or was made again, is not written: Desaparecido. Desaparecido,
// Rechazado, YaExiste and Fallo leave nothing written; Fallo has told why.
// `rotulo` names a field in the refusal as the window shows it (else the field itself).
ResultadoPropi GrabaPropietario(const RegistroPropi& r, bool esNuevo, const MayoresPropi& m,
    const RegistroPropi* cargado = nullptr, const std::function<QString(const QString&)>& rotulo = {});

// The box of a save refused because another workstation deleted the owner.
void AvisaPropietarioAnuladoPorOtro(const QString& cdFin, const QString& cdPro);

// Deletes the owner's row, under the semaphore; his parts and his ledger account stay.
// Desaparecido when the row had already gone.
ResultadoPropi AnulaPropietario(const QString& cdFin, const QString& cdPro);

// The "Propietario Desaparecido" box.
void AvisaPropietarioDesaparecido();

// Number boxes, read back with LeeImporte and shown for editing with NumeroPlano.
// "#0.0000": the coefficient and the parts.
QString FormatoCoeficiente(const Importe& i);

} // namespace velmor
