#pragma once

#include "schema/FlsDalVexTitulos.h"
// Entry rules of ledger titles: the defaults of each kind pair (ActPas, TerBan),
// the rows of table Operati, and the rules that apply to an account.

#include <QString>

namespace velmor
{


// Adds the Operati row of the pair with its default rules when it is missing, on
// Estado().ConexionDalVex. comoCdSe and comoDstn are the company's ComoCdSe and
// ComoDstn. False with the pending error filled, for the caller to show, when the row
// could not be read or stored.
bool AltaOperatiPorDefecto(const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn);

// The twelve rule letters of an account: debit (D) and credit (H) side of section,
// destination, concept, document, concept text and due date. "@" in every field
// when no rules could be found.
struct RegOperativa {
    QString OperCdSeD, OperCdSeH;
    QString OperDstnD, OperDstnH;
    QString OperCdCoD, OperCdCoH;
    QString OperCdDoD, OperCdDoH;
    QString OperTxCoD, OperTxCoH;
    QString OperVtoD, OperVtoH;
};

// Fills the record from the account's level-4 title (its first longTit4
// characters) and the Operati row of the title's kind. False after the error box
// on a database failure (the record then holds "@").
bool TraeOperativaTitulo(const QString& codigo, RegOperativa& reg, int longTit4);

} // namespace velmor
