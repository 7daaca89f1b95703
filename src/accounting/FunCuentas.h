#pragma once
// Accounts of related ledgers and the bank notes of an account.

#include <QString>

namespace velmor
{

// Creates a missing account whose level-4 title (its first longTit4 characters) is
// a related ledger of RldMayor, as a copy of the base ledger's account with the
// same trailing characters. True when the account exists or has been created;
// false without a message when it cannot be (after the error box on a database
// failure).
bool AltaCtaDeMayorRelacionado(const QString& codigo, int longTit4);

// What the notes window is given.
struct NotasAMostrar {
    QString QuienMeLlama;   // the window keeps its place and size under this name
    bool TextoNotasFijo = true;
    QString txtNotas;
    QString caption;
};
// The notes window, installed by the windows layer: shows the notes modally.
using FnVentanaNotas = void (*)(const NotasAMostrar& notas);
// Installs the notes window; returns the previous one.
FnVentanaNotas PonVentanaNotas(FnVentanaNotas f);

// Shows the bank notes of an account read-only; a code that is no account is
// told. False after the error box on a database failure.
bool MuestraNotasBanco(const QString& codigo, const QString& quienMeLlama);

} // namespace velmor
