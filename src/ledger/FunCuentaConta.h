#pragma once
// Sub-accounts of the accounting base (table Cuenta) as the sub-account window keeps
// them: the ledger title that heads a code, the record with its tax, bank, key and
// amortisation data, its save with the automatic code of the title and its deletion
// with the yearly sums rows that hold no amount.

#include "core/Sesion.h"
#include "shell/FunMantenimiento.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velmor
{

// The columns of a ledger title that the window reads.
struct TituloCuenta {
    QString cdTi;
    QString txTi;
    QString actPas;
    QString terBan;
    QString codAuto;
    QString daAltas;
    QString pideNif;
    QString pideDtsBco;
    QString pideAnexBco;
    QString pideAmorti;
    QString pideClaves;
    qint64 lgSubC = 0;
    QString ultSubC;
};
// Nothing when there is no such title; ok false when the read failed.
std::optional<TituloCuenta> LeeTituloCuenta(const QString& cdTi, bool* ok = nullptr);
// Whether a missing sub-account of that code length may be started under the title.
bool PermiteNuevaSubcuenta(const TituloCuenta& t, int longitud);
// Whether key i (0 to 19) may be filled under the title.
bool ClavePermitida(const TituloCuenta& t, int i);

// A sub-account as the window holds it.
struct PantallaCuenta {
    QString cdCt;
    QString txCt;
    QString siNoMovtosProh;
    QString ctaSgte;
    QString cdPais;
    QString nif;
    QString cdDir;
    QString banco;
    QString dirAge;
    QString pobBco;
    QString ccc; // the 40-character buffer
    std::array<QString, 20> clv;
    QString notasBanco;
    QString ctaFondoAmor;
    QString ctaGastoAmor;
    QString cdSeDeAmor;
    QString tpc1DeAmort; // as typed, decimal comma
    QString tipoDeAmort; // two letters, empty when none is chosen
    bool altaPorPlan08 = false;
    // What the save writes besides the general data.
    bool conAmortizacion = false;
    bool conSeccion = false;
    // Of a stored account as read: its RECNO and its fields as stored (lower-case names).
    qint64 recno = 0;
    QVariantMap guardada;
};
// The stored row; nothing when there is none; ok false when the read failed.
std::optional<PantallaCuenta> LeeCuentaConta(const QString& cdCt, bool* ok = nullptr);
// Name of an account, nothing when it does not exist.
std::optional<QString> NombreCuentaConta(const QString& cdCt);

// The bank account code as a buffer of 40 characters.
QString CadenaCCC(const QVariant& guardado);
// The buffer after a change of CCC box n: for Spain the box's place (entity 1-4,
// office 5-8, control 9-10, account 11-20; a change of the account ends the buffer
// there), else the text alone.
QString PonParteCCC(const QString& cadena, int n, const QString& texto, bool espana);
// The texts of the four boxes.
QStringList PartesCCC(const QString& cadena, bool espana);
// What the save stores: 20 characters for Spain, the whole buffer otherwise.
QString CCCAGrabar(const QString& cadena, const QString& cdPais);

// The percentage typed with the decimal comma; nothing when it is not a number.
std::optional<double> PorcentajeAmortizacion(const QString& texto);
// Shown with two decimals ("5,50"); a text that is not a number stays as it is.
QString FormatoPorcentaje(const QString& texto);
// Shown for editing: the number without trailing zeros ("5,5"), "0" when empty.
QString PorcentajeEditable(const QString& texto);
// The expense ledger of amortisation at the company's title widths ("68").
QString PrefijoGastoAmortizacion();
// The first other sub-account (by code) that has the fund as its own.
std::optional<QString> FondoYaAsignado(const QString& fondo, const QString& cdCt);
// The tax-id and the directory name agree when equal, or when the shorter trimmed
// one begins the other.
bool NombresConcuerdan(const QString& directorio, const QString& cuenta);
// The first key (0 to 19) that the title's list of values does not hold; nothing when
// all pass or the title has no key captions of its own.
std::optional<int> ClaveInexistente(const QString& cdTi, const std::array<QString, 20>& claves);
// A missing amortisation account added with the sub-account's name.
bool AltaCuentaAmortizacion(const QString& cdCt, const QString& txCt);

// The sub-code that follows the last one given, of `ancho` digits; nothing past
// the capacity.
std::optional<QString> SiguienteSubCodigo(const QString& ultSubC, int ancho);
// Digits of the sub-code of a title: LgSubC, or LongCdCt - LongTit4 when it is 0.
int AnchoSubCodigo(const TituloCuenta& t);

// The records the save of a sub-account hangs on besides its title: with the tax-id
// box enabled (conNif) its country and directory row; with amortisation its fund and
// expense accounts and section. Each refused in the check's own words.
QList<Dependencia> DependenciasCuenta(const PantallaCuenta& p, bool conNif);
// The boxes of a country or tax id that does not exist, and of an amortisation account
// (the fund's or the expense's) that does not exist.
Caja CajaDatoCuentaInexistente(const QString& texto);
Caja CajaAmortizacionInexistente(bool fondo);

enum class ResultadoCuenta { Grabada, SinTitulo, Capacidad, Cambiada, Desaparecida, YaExiste, Fallo };
// Stores the record: a new code under a title that numbers its sub-accounts gets the
// next free sub-code (written back into p.cdCt) with the title's last sub-code in the
// same transaction.
// A stored account changed from `cargada` (as the window read it) writes only the
// fields that differ from it, each while still as read: else Cambiada with the field
// in `campo`, or Desaparecida when the account is gone or made again; nothing written.
// A new account (no `cargada`) whose code another workstation added meanwhile gives
// YaExiste, nothing written.
ResultadoCuenta GrabaCuentaConta(
    PantallaCuenta& p, const PantallaCuenta* cargada = nullptr, QString* campo = nullptr);

enum class TrabaAnula { Ninguna, Movimientos, SumasAnterior, SumasActual, Fallo };
// Whether the sub-account may be deleted: no movement and no amount in the sums of
// either open year. The sums rows without amounts that it passes over, year by year in
// stored order up to the first row with amounts, are deleted.
TrabaAnula TrabaAnulaCuenta(const QString& cdCt);
// Shows the box of a refusal.
void AvisaTrabaAnula(TrabaAnula t);
// Deletes the sums rows without amounts and the sub-account in one transaction, the
// guards checked again inside it.
ResultadoAnula AnulaCuentaConta(const QString& cdCt, TrabaAnula* traba = nullptr);

// The automatic code is refused: its box.
void AvisaCapacidadSuperada();

} // namespace velmor
