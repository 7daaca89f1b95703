#pragma once
// Rules of the small accounting master files of the working company: sections,
// kinds of due date and entry concepts.

#include "masters/FunFicherosGenerales.h"

namespace velmor
{

FichaTabla FichaSecion();
std::optional<AvisoFichero> ControlaSecion(const QString& txSe);

FichaTabla FichaTipVto();
// The class is the text of the chosen list entry, empty without a choice.
std::optional<AvisoFichero> ControlaTipVto(const QString& txTipVto, const QString& clase);

FichaTabla FichaConcep();
std::optional<AvisoFichero> ControlaConcep(const QString& txCo);

// A key typed into a description box: upper case only into an empty box.
QString PrimeraMayuscula(const QString& caja, const QString& tecla);

// The twenty key captions: a ledger title's TxPorTi row, or the general row "T" of
// TextoClaves for an empty title. Nothing when the row is missing; ok false when the
// read failed.
std::optional<QStringList> LeeTextosClaves(const QString& cdTi, bool* ok = nullptr);
// Writes the twenty captions under the semaphore: a row missing when they were loaded
// (no `cargados`) is added while no row has the key; a stored one gets only the captions
// changed, each while as loaded. Fallo once its failure has been told.
ResultadoGraba GrabaTextosClaves(const QString& cdTi, const QStringList& textos,
    const std::optional<QStringList>& cargados, QString* campo = nullptr);
// The first empty caption, -1 when none is.
int PrimeraClaveVacia(const QStringList& textos);
// A key typed into a caption: upper case into an empty or wholly selected box or
// after a blank.
QString TeclaTextoClave(const QString& caja, bool todoSeleccionado, const QString& tecla);

// The six rule fields of Operati, in screen order.
const QStringList& CamposOperati();
// Whether the letter is an option of rule i (0 to 5; 5 is the due date).
bool LetraOperatiValida(int regla, QChar letra);
// The rules a new kind starts with, by its first letter and the use of sections and
// destinations (0 none, 1 only management accounts, else all).
QStringList OperatiPorDefecto(const QString& actPas, int comoCdSe, int comoDstn);
// The stored letters over the defaults: first letter the debit, last the credit;
// a null field or a letter outside the rule keeps the default of that side.
QStringList MezclaOperati(const QStringList& porDefecto, const QVariantList& guardados);
// The stored rule fields of a kind (nulls kept); nothing when it has no row.
std::optional<QVariantList> LeeOperati(const QString& actPas, const QString& terBan, bool* ok = nullptr);
// Writes the kind's row under the semaphore, as GrabaTextosClaves does: added while no
// row has the kind, or only the rules changed, each while as loaded (`cargados`).
ResultadoGraba GrabaOperati(const QString& actPas, const QString& terBan, const QStringList& reglas,
    const std::optional<QVariantList>& cargados, QString* campo = nullptr);
ResultadoAnula AnulaOperati(const QString& actPas, const QString& terBan);
// Caption of the values frame for a kind.
QString TituloOperati(const QString& actPas, const QString& terBan);

} // namespace velmor
