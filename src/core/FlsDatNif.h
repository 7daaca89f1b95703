#pragma once
// The shared tax-id directory DatNif: its builder with the seed rows, and the
// look-ups that give one printable text each (never failing towards the caller).

#include "core/Sesion.h"

#include <QString>

namespace velmor {

// The supplying firm's row and the address of the seed rows, set at installation in
// the settings ("Velmor", "Instalacion", keys named after the fields).
struct DatosInstalacion {
    QString Nif;
    QString TxNif;
    QString Seudonimo;
    QString Notas;
    QString Direc;
    QString CdMuni;
    QString TxMuni;
};
DatosInstalacion DimeDatosInstalacion();

// Creates DatNif when missing and adds the missing seed rows; false with the pending
// error when a step fails.
bool CreaTablaDatNif(const Base& base);

// Look-ups on ConexionVelmor by country, tax id and address code ("000" the main one).
QString DimeTxDeNif(const QString& pais, const QString& nif, const QString& cdDir);
QString DimeDirNif(const QString& pais, const QString& nif, const QString& cdDir);
QString DimePobNif(const QString& pais, const QString& nif, const QString& cdDir);
QString DimeProviNif(const QString& pais, const QString& nif, const QString& cdDir);
// The answers of DimeTxDeNif, DimeDirNif and DimePobNif from one read of the row.
struct DireccionNif {
    QString txNif, direc, pobNif;
};
DireccionNif DimeDireccionNif(const QString& pais, const QString& nif, const QString& cdDir);
QString DimeTxPais(const QString& pais);

class AnchosCampos;
// A look-up's text to be stored in the field `campo` of the table of `anchos`: empty
// when it fits, else the refusal naming the tax id whose directory entry to shorten.
QString DatoNifQueNoCabe(
    AnchosCampos& anchos, const QString& campo, const QString& texto, const QString& pais, const QString& nif);

} // namespace velmor
