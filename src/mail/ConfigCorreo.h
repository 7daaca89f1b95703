#pragma once
// The workstation's outgoing-mail settings: five values under "Circulares" /
// "ConfigCorreoSaliente", the password in the credential store.

#include <QString>
#include <optional>

namespace velmor {

enum class SeguridadCorreo { StartTls, Tls };

struct AjustesCorreo {
    QString quienManda;
    QString hostCorreo;
    QString direcRespu;
    bool hayValid = false;
    QString usuDeCorreo;
    QString paswUsuario;
    int puerto = 587;
    SeguridadCorreo seguridad = SeguridadCorreo::StartTls;
    // Extra trusted certificate file; empty: the system's authorities only.
    QString ficheroCA;
    // Seconds the server has to take the connection and to give each answer.
    int segundosEspera = 30;
};

// What the settings window edits: the texts as typed and the "Si" option.
struct DatosConfigCorreo {
    QString quienManda, hostCorreo, direcRespu, usuDeCorreo, paswUsuario;
    bool si = false;
    int puerto = 587;
    SeguridadCorreo seguridad = SeguridadCorreo::StartTls;
    QString ficheroCA; // "CertificadoCA": the authority of a private or self-signed server
};

// The field of a failed check that takes the focus: 0 to 4 the texts, then the CA file.
constexpr int kCampoFicheroCA = 5;

struct FalloConfigCorreo {
    int campo;
    QString mensaje;
};

// The settings as the mail window reads them: empty defaults, authentication only
// when "HayValid" is exactly "Si", the password from the credential store.
AjustesCorreo LeeAjustesCorreo();

// The settings as the settings window shows them: installation defaults when
// nothing is stored, any "HayValid" other than "No" taken as "Si".
DatosConfigCorreo LeeDatosConfigCorreo();

// The first failed check, in their order; nothing when all pass.
std::optional<FalloConfigCorreo> CompruebaConfigCorreo(const DatosConfigCorreo& d);

// Stores the values as typed; the password only in the credential store. False
// when the password could not be kept there: it is then kept in memory for this run.
bool GrabaConfigCorreo(const DatosConfigCorreo& d);

// With authentication and no password known (no credential store, or nothing in
// it), asks for it in a masked box and keeps it in memory for this run, never on
// disk. False when the user gives none.
bool CompletaClaveCorreo(AjustesCorreo& a, const QString& titulo);
// Forgets the password kept for this run (refused by the server).
void OlvidaClaveCorreoDeSesion();

// The credential-store entry of the password.
QString CuentaClaveCorreo();

QString TextoSeguridad(SeguridadCorreo s);

} // namespace velmor
