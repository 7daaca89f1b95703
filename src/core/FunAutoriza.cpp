/*
 * Decides whether the active user may start a program, from the Autoriza row for the application,
 * company, user and program. No row means refusal, a row without a password means permission, and
 * a row with one asks for it up to three times. The chief user passes before the table is read.
 */
#include "core/FunAutoriza.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

namespace velmor {

QString UsuarioJefe() { return QStringLiteral("JEFE"); }

bool EsJefeEnSystem()
{
    const EstadoSesion& e = Estado();
    return e.KeyUsuActivo == UsuarioJefe() && e.KeyEmpActiva == QLatin1String("SYSTEM");
}

QString TextoSoloJefeEnSystem()
{
    return QStringLiteral("Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»");
}

bool VerSiLanza(const QString& programa)
{
    if (programa.isEmpty()) {
        MuestraMensaje(QStringLiteral("ERROR PARAMETROS: VerSiLanza sin programa"), vbCritical);
        return false;
    }
    EstadoSesion& e = Estado();
    // Comes before the query, so the chief user can work even when Autoriza cannot be read.
    if (e.KeyUsuActivo == UsuarioJefe())
        return true;
    const Base& b = e.ConexionVelmor;
    auto rs = AbreRecordsetLectura(b,
                                   QStringLiteral("SELECT AUT_Pasw FROM ") + b.tabla(QStringLiteral("Autoriza"))
                                       + QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_KeyEmp = ? AND AUT_KeyUsu = ? "
                                                        "AND AUT_QuePgm = ?"),
                                   {e.CodigoAplicacion(), e.KeyEmpActiva, e.KeyUsuActivo, programa});
    // A failed read refuses the program, just as a missing row does.
    if (!rs)
        return false;
    if (rs->vacio()) {
        MuestraMensaje(QStringLiteral("Ese programa NO puede ser utilizado sin autorización"), vbCritical);
        return false;
    }
    const QString hash = rs->texto(QStringLiteral("AUT_Pasw")).trimmed();
    if (hash.isEmpty())
        return true;
    for (int fallos = 0;;) {
        const QString tecleado = PideClave(SaltosDeLinea(5) + QStringLiteral("Indicar Password de Acceso al programa")
                                               + SaltosDeLinea(4),
                                           QStringLiteral("Control Acceso al Programa"));
        // Typed text is trimmed and put in capitals, so " abc " is checked as "ABC"; the stored
        // hash must have been made from capitals too.
        if (VerificaClave(tecleado.trimmed().toUpper(), hash))
            return true;
        // The first and second failures offer another try; the third ends without asking.
        if (++fallos >= 3) {
            MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Anulada la ejecución de este programa,") + SaltosDeLinea(1)
                            + QStringLiteral("por error en el password tras 3 intentos.") + SaltosDeLinea(5),
                        vbCritical, QStringLiteral("PASSWORD INCORRECTO"));
            return false;
        }
        const QString texto = SaltosDeLinea(6) + QStringLiteral("El Password indicado NO ES CORRECTO") + SaltosDeLinea(6)
                              + QStringLiteral("Lo ha intentado %1 vez y dispone de 3").arg(fallos) + SaltosDeLinea(6)
                              + QStringLiteral("¿Desea intentarlo otra vez?") + SaltosDeLinea(5);
        if (MuestraCaja(texto, vbYesNo + vbQuestion, QStringLiteral("PASSWORD DIGITADO INCORRECTO")) != vbYes)
            return false;
    }
}

} // namespace velmor
