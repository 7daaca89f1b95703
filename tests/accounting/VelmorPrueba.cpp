/*
 * Opens the shared base for session tests through the program's own opening routine, and gives
 * those tests direct SQL access to users, companies and passwords. AbreVelmorPrueba has to succeed
 * first: the other functions take their connection from Estado().ConexionVelmor. Passwords are
 * hashed here in the same way for users and companies, from their upper-case text.
 */
#include "EntornoPrueba.h"
#include "PlantillaPrueba.h"
#include "VelmorPrueba.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>

namespace velmor::prueba
{

bool AbreVelmorPrueba(EntornoPrueba& e, SesionPrueba& s)
{
    // Without a database the state is still reset, so nothing of an earlier test remains when this
    // returns false.
    if (!s.disponible()) {
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        return false;
    }
    return DesdePlantilla(e, s, QStringLiteral("velmor"), [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        EstadoSesion& est = Estado();
        est.sesion = &s.sesion();
        est.DiscoVelmor = QStringLiteral("D");
        est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? QStringLiteral("A2000") : QStringLiteral("SQL");
        // Drive D is a folder of the test. Folder and setting are put in place before
        // AbreBaseVelmor runs, since the state above names D as the drive to use.
        QDir().mkpath(e.ruta(QStringLiteral("discoD")));
        SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"),
            e.ruta(QStringLiteral("discoD")));
        if (s.sesion().motor() == Motor::SQLite && !copiadas)
            e.cajas().si(); // creates the missing shared base
        // An answer still queued means the question it was meant for did not appear, which counts
        // as a failure. This is read before limpia() empties the boxes, so the test itself starts
        // with none.
        const bool ok = AbreBaseVelmor(false) && e.cajas().pendientes() == 0;
        e.cajas().limpia();
        return ok;
    });
}

bool PonUsuario(const QString& clave, const QString& nombre, const QString& pasw)
{
    const Base b = Estado().ConexionVelmor;
    // Upper case before hashing: "abc" and "ABC" give the same stored password.
    const QString hash = HashClave(pasw.toUpper());
    // For a user already there only the password changes; nombre is used just when the row is
    // added.
    if (ValorUnico(b, "SELECT 1 FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = ?", { clave }).isValid())
        return Ejecuta(b, "UPDATE " + b.tabla("Usuarios") + " SET USU_Pasw = ? WHERE USU_KeyUsu = ?", { hash, clave });
    return Ejecuta(b, "INSERT INTO " + b.tabla("Usuarios") + " (USU_KeyUsu, USU_TxUsu, USU_Pasw) VALUES (?, ?, ?)",
        { clave, nombre, hash });
}

bool PonPaswEmpresa(const QString& empresa, const QString& pasw)
{
    const Base b = Estado().ConexionVelmor;
    return Ejecuta(b, "UPDATE " + b.tabla("Nw_Empresas") + " SET EM_Pasw = ? WHERE EM_KeyEmp = ?",
        { HashClave(pasw.toUpper()), empresa });
}

bool AltaEmpresa(const QString& empresa, const QString& nif, const QString& nombre, int mesInicio)
{
    const Base b = Estado().ConexionVelmor;
    // The address row is attempted only once the company row is in. Both carry the same country
    // and tax id, which is what ties them together.
    return Ejecuta(b,
               "INSERT INTO " + b.tabla("Nw_Empresas")
                   + " (EM_KeyEmp, EM_MesDIni, EM_Pasw, EM_Nif, EM_CdPais) VALUES (?, ?, ?, ?, ?)",
               { empresa, mesInicio, QString(), nif, "ES" })
        && Ejecuta(b, "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES (?, ?, ?, ?)",
            { "ES", nif, "000", nombre });
}

QString PaswUsuario(const QString& clave)
{
    const Base b = Estado().ConexionVelmor;
    // A user who does not exist and one with an empty password both read as an empty string.
    return ValorUnico(b, "SELECT USU_Pasw FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = ?", { clave }).toString();
}

} // namespace velmor::prueba
