#pragma once
// Store access shared by the accounting settings (not for other modules).

#include <QString>

namespace velmor::ajustes
{

// Where a setting's row lives: application ("DalVex", the program's own code, or
// "Cualquiera") and scope (working company or "Cualquiera").
enum class Aplic : quint8 { DalVex, Kum, Cualquiera };
enum class Ambito : quint8 { Empresa, Cualquiera };

struct Fila {
    QString clave;
    Aplic aplica = Aplic::DalVex;
    Ambito ambito = Ambito::Empresa;
};

// Reads the row (created with the default when missing) / writes it; the answer of
// the settings store.
QString lee(const Fila& f, const QString& porDefecto);
QString graba(const Fila& f, const QString& valor);
// The mode handed to the store as it comes (it checks "G"/"P" itself).
QString directa(const Fila& f, const QString& modo, const QString& valor);
// Deletes the row of a key that is no longer used.
void borra(const Fila& f);

// The message of a strict setting called with a mode other than "G" or "P".
void malModo(const QString& accesor, int saltosAntes = 4, int saltosDespues = 3);

// A path on a drive ("X:\...") or on the caller's drive (":\..."), not climbing out
// of that drive's root.
bool rutaSegura(const QString& ruta);
// Creates a folder (drive-letter path) when it is missing; false when it cannot.
bool creaCarpeta(const QString& ruta);

} // namespace velmor::ajustes
