#pragma once
// The report store's twin, which on every engine is the store itself: the checks of
// its tables when the property base opens, the tables of the built-in financial
// report "MODELO" and the model's rows and print definitions.

#include <QString>

namespace velmor
{

// Checks the store's tables for the twin and the four tables of the financial report
// model, seeding the "MODELO" rows that are missing; false after the message of the
// table that failed.
bool AbreBaselistDao(bool exclusivo);

// Adds the "MODELO" rows of one model table: "TblIFtxcdif", "TblIFlineas",
// "TblIFTxCols" (then its print definitions) or "TblIFctacol", the name written so;
// any other name writes nothing. False with the error pending.
bool GeneraModeloIF(const QString& tabla);

// The print definitions of the model for the current printer: master, body line class
// and printed columns, each only when missing. False with the error pending.
bool GeneraDefImpresionModeloIF();

// The model's report code: "MODELO", eight blanks and the variant "1".
QString CodigoImpresionModelo();

} // namespace velmor
