#pragma once
// Ledger titles of the chart (table Titulo): the level of a code, the title as the
// title window holds it, the checks before it is written, its write, and the guard
// and delete of a title with its key captions.

#include "core/GrabaCambios.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace velmor
{

// Level of a title code: 4, 3, 2 or 1 when its length is LongTit4..LongTit1 (tested
// in that order), 0 for any other length.
int NivelTitulo(const QString& cdTi);

// A three-state flag box: grey means not stated.
enum class Casilla3 { Clara, Marcada, Gris };
// "S" checked, any other text clear, Null (or no row) grey.
Casilla3 MarcaDeValor(const QVariant& v);
// The ask-for default letter of a new title: "S" checked, "N" clear, other grey.
Casilla3 MarcaDeLetra(QChar c);

// The six posting rules in the order of the screen and of the loaders.
const QStringList& CamposReglasTitulo();
// Letters of the options of rule i (0 to 5), by option index; a blank where the rule
// has no option of that index.
const QString& LetrasRegla(int regla);

// The title on screen: the boxes of its own level and, for a level-4 title, the
// extras, the key flags and the posting rules.
struct TituloEnPantalla {
    QString CdTi;
    QString TxTi;
    QString ActPas;
    QString TerBan;
    QString LgSubC; // as typed
    Casilla3 DaAltas = Casilla3::Marcada;
    Casilla3 CodAuto = Casilla3::Clara;
    QString UltSubC;
    Casilla3 PideNif = Casilla3::Clara;
    Casilla3 PideDtsBco = Casilla3::Clara;
    Casilla3 PideAnexBco = Casilla3::Clara;
    Casilla3 PideAmorti = Casilla3::Clara;
    QStringList PideClaves; // the twenty key flags as shown
    bool Especial[2] = { false, false };
    // The letter chosen in each group of each side (0 debit, 1 credit); empty for none.
    QString Reglas[2][6];
};

// Where a refused check leaves the user.
enum class CampoTitulo { TxTit, ActPas, TerBan, LgSubCta, UltSubCta, DaAltas, CodAuto, Nif, DtsBco, AnexBco,
    Amorti, SN, Pestanas };
struct FalloTitulo {
    int pestana = -1; // -1: the tab is not changed
    CampoTitulo campo = CampoTitulo::TxTit;
    int indice = 0; // key flag index
};

// The checks before a title is written, in their order, each fault told through the
// message layer. For a level-3 or level-4 title *operati receives the stored rules of
// the kind on screen (nothing when it has no row); a missing kind is added once with
// its defaults, except on the 1990 chart. Nothing when the title may be written.
std::optional<FalloTitulo> ControlaDatosTitulo(const TituloEnPantalla& t, std::optional<QVariantList>* operati);

// The six rule fields and OperDeHa a level-4 title is written with: a special side
// gives its chosen letters, the other side the kind's letter of that side ("@" when
// the kind's field holds none).
QStringList LetrasReglasAGrabar(const TituloEnPantalla& t, const std::optional<QVariantList>& operati);

// A stored title as its window loaded it: the screen and the row's fields as stored
// (lower-case names).
struct TituloCargado {
    TituloEnPantalla pantalla;
    QVariantMap guardado;
};

// Writes the title. Without `cargado` it is a new title, added only while no row
// holds its code (YaExiste otherwise, nothing written); the fields written are those
// of the code's level. With `cargado` only the fields that differ from it are
// written, each while still as loaded: Cambiado names the field in `campo`, and a
// title gone is not added again (Desaparecido). Fallo leaves the pending error filled.
enum class ResultadoTitulo { Grabado, Cambiado, Desaparecido, YaExiste, Fallo };
ResultadoTitulo GrabaTitulo(const TituloEnPantalla& t, const std::optional<QVariantList>& operati,
    const TituloCargado* cargado = nullptr, QString* campo = nullptr);

// What stands in the way of deleting a title.
enum class TraboTitulo { Ninguno, Desglose, SinNivel, Fallo };
// Accounts under the title, its yearly sums (level 4) or its sub-titles (levels 1 to
// 3) give Desglose. Fallo leaves the pending error filled.
TraboTitulo ControlaAnulaTitulo(const QString& cdTi);

enum class ResultadoAnulaTitulo { Anulado, Desaparecido, Trabado, Fallo };
// Deletes the title's row alone (its key captions and relations stay) in one
// transaction, the guard read again inside it; *trabo tells what stopped it.
ResultadoAnulaTitulo AnulaTitulo(const QString& cdTi, TraboTitulo* trabo = nullptr);

// Shows the refusal of a delete; nothing for Ninguno and Fallo.
void AvisaTraboTitulo(TraboTitulo trabo);

} // namespace velmor
