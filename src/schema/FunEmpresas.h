#pragma once
// The companies of the installation as the maintenance window keeps them: the
// company row of Nw_Empresas, its tax-id directory data, checks before saving, the
// save with the application row, and the key filters of the window's boxes.

#include <QChar>
#include <QString>
#include <QVariant>
#include <QVariantList>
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
    // As stored, for a save of only what the user changed: the row's RECNO and
    // EM_CdPais, EM_Nif, EM_TxAbr1, EM_TxAbr2, EM_Pasw.
    qint64 recno = 0;
    QVariantList guardados;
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

// What a save did: stored, or refused with the box that says what another workstation
// did meanwhile and what to do (rechazo empty after the error box).
struct SalidaEmpresa {
    bool grabada = false;
    QString titulo;
    QString rechazo;
};

// Stores the company and makes sure of its row of AplicaEmpresa for this application
// and program, in one transaction. Without `cargada` (a new company, first month 1) the
// row is added only while no company has the key; with it (the row as the window
// showed it) only the fields the user changed are written, each only while it still
// holds what was loaded, and a company deleted meanwhile is not made again. The
// password stays when the first box holds PaswSinCambio(), is removed when it is
// empty, and is otherwise stored as a salted hash of it.
SalidaEmpresa GrabaEmpresa(const DatosEmpresa& d, const std::optional<FilaEmpresa>& cargada);

// Key filters: the character to put in the box, or a null character to drop the key.
QChar FiltraTeclaClaveEmpresa(QChar tecla, bool cajaConTexto);

} // namespace velmor
