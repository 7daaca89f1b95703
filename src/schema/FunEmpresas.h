#pragma once
// The companies of the installation as the maintenance window keeps them: the
// company row of Nw_Empresas, its tax-id directory data, checks before saving, the
// save with the application row, and the key filters of the window's boxes.

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

namespace velmor
{

// Password boxes hold this while the stored password is to stay as it is.
QString PaswSinCambio();

struct FilaEmpresa {
    QString clave;
    QString cdPais; // "ES" when Null
    QString nif;
    QString abr1;
    QString abr2;
};
// The company row of the key; nothing when there is none (or after the error box).
std::optional<FilaEmpresa> LeeEmpresa(const QString& clave);

// Name of a country; "Pais Inexistente" without a row, empty for an empty code.
QString NombrePais(const QString& cdPais);
bool ExistePaisEnBase(const QString& cdPais);

// The directory row's data; a Null column stays Null.
struct DirectorioNif {
    QVariant cdPais;
    QVariant nif;
    QVariant txNif;
    QVariant direc;
    QVariant cdProvi;
    QVariant txProvi;
    QVariant cdMuni;
    QVariant txMuni;
};
// Main address ("000") of the tax id in the country; with an empty country, the first
// row of the tax id whatever its country and address.
std::optional<DirectorioNif> LeeDirectorioNif(const QString& cdPais, const QString& nif);
// Province and municipality names: the master row's, else the directory row's, else
// "Provincia Inexistente" / "Municipio Inexistente".
QString NombreProvincia(
    const QString& cdPais, const QString& cdProvi, const std::optional<DirectorioNif>& dir);
QString NombreMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni,
    const std::optional<DirectorioNif>& dir);

struct DatosEmpresa {
    QString clave;
    QString cdPais;
    QString nif;
    QString abr1;
    QString abr2;
    QString pasw1;
    QString pasw2;
};

// The box a failed check sends the focus to.
enum class CajaEmpresa { Ninguna, Clave, Pais, Nif, Abrev, Pasw };
// Checks before saving, in order; the first failure shows its box and answers where
// the focus goes.
CajaEmpresa ValidaDatosEmpresa(const DatosEmpresa& d);

// Stores the company (a new one with first month 1) and makes sure of its row of
// AplicaEmpresa for this application and program, in one transaction. The password
// stays when the first box holds PaswSinCambio(), is removed when it is empty, and is
// otherwise stored as a salted hash of it in capitals. False after the error box.
bool GrabaEmpresa(const DatosEmpresa& d);

// Key filters: the character to put in the box, or a null character to drop the key.
QChar FiltraTeclaClaveEmpresa(QChar tecla, bool cajaConTexto);

} // namespace velmor
