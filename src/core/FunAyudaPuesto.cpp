/*
 * Keeps help notes in one table, each identified by user, workstation and type. OpenAyudaxPuesto
 * has to run first so that the table is there. An editor reads a note with LeeAyuda and hands that
 * same result back to GrabaAyuda, which uses it to choose between adding and changing and to
 * notice what others did meanwhile.
 */
#include "core/FunAyudaPuesto.h"

#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

namespace velmor {

namespace {

const QString kTabla = QStringLiteral("Ayuda_UsuarioMasPuesto");
// Values are bound in the order user, type, workstation, which differs from the parameter order of
// the functions below; a swap would find no row without raising an error.
const QString kCondicion = QStringLiteral("Usuario = ? AND Tipo = ? AND Puesto = ?");

} // namespace

bool OpenAyudaxPuesto(const Base& base)
{
    if (!base.valida())
        return false;
    if (ExisteTabla(base, kTabla))
        return true;
    // The unique index allows one note per user, workstation and type.
    return CreaTablaSiFalta(base, kTabla,
                            {{QStringLiteral("Usuario"), QStringLiteral("text"), 8, {}},
                             {QStringLiteral("Puesto"), QStringLiteral("text"), 16, {}},
                             {QStringLiteral("Tipo"), QStringLiteral("text"), 1, {}},
                             {QStringLiteral("Coment"), QStringLiteral("memo"), 254, {}}},
                            {{kTabla, QStringLiteral("Usuario,Puesto,Tipo"), true}}, QStringLiteral("RECNO"));
}

// The user's name is stored only the first time. If "ANA" was saved then, a later call with "LUIS"
// still returns "ANA" until GuardaNombreDeLaAyuda changes it.
QString NombreDeLaAyuda(const QString& usuario)
{
    QString n = GetSetting(QStringLiteral("Velmor"), QStringLiteral("Cualquiera"), QStringLiteral("NombreDeLaAyuda"));
    if (n.isEmpty()) {
        n = usuario;
        GuardaNombreDeLaAyuda(n);
    }
    return n;
}

void GuardaNombreDeLaAyuda(const QString& nombre)
{
    SaveSetting(QStringLiteral("Velmor"), QStringLiteral("Cualquiera"), QStringLiteral("NombreDeLaAyuda"), nombre);
}

// No value means either that there is no note or that the read failed. A note with empty text
// comes back as an empty string, which GrabaAyuda treats as an existing row.
std::optional<QString> LeeAyuda(const Base& base, const QString& usuario, const QString& puesto, const QString& tipo)
{
    auto rs = AbreRecordsetLectura(base, QStringLiteral("SELECT Coment FROM ") + base.tabla(kTabla)
                                             + QStringLiteral(" WHERE ") + kCondicion,
                                   {usuario, tipo, puesto});
    if (!rs || rs->EOF_())
        return std::nullopt;
    return rs->texto(QStringLiteral("Coment"));
}

ResultadoAyuda GrabaAyuda(const Base& base, const QString& usuario, const QString& puesto,
    const QString& tipo, const QString& texto, const std::optional<QString>& leida)
{
    // Nothing read means a new note; if another user added it in the meantime, the answer is
    // YaExiste and no box is shown.
    if (!leida) {
        switch (AnadeFilaSiNoExiste(base, kTabla,
            { QStringLiteral("Usuario"), QStringLiteral("Puesto"), QStringLiteral("Tipo"),
                QStringLiteral("Coment") },
            { usuario, puesto, tipo, texto })) {
        case ResultadoAlta::Anadida:
            return ResultadoAyuda::Grabada;
        case ResultadoAlta::YaExiste:
            return ResultadoAyuda::YaExiste;
        case ResultadoAlta::Fallo:
            break;
        }
    } else {
        // The text read earlier goes along as the old value, so a note changed or deleted since
        // then is reported as Cambiada or Borrada.
        const CambiosFila c { kTabla, kCondicion, { usuario, tipo, puesto }, 0, { QStringLiteral("Coment") },
            { *leida }, { texto } };
        switch (GrabaCambiosFila(base, c).resultado) {
        case ResultadoCambios::Grabado:
            return ResultadoAyuda::Grabada;
        case ResultadoCambios::Cambiado:
            return ResultadoAyuda::Cambiada;
        case ResultadoCambios::Desaparecido:
            return ResultadoAyuda::Borrada;
        case ResultadoCambios::Fallo:
            break;
        }
    }
    // Only the two Fallo cases reach this point; the other outcomes are left for the caller to
    // explain.
    MuestraErrorProducido();
    return ResultadoAyuda::Fallo;
}

int NumeroDeAyudas(const Base& base, const QString& usuario, const QString& puesto)
{
    return ValorUnico(base, QStringLiteral("SELECT COUNT(*) FROM ") + base.tabla(kTabla)
                                + QStringLiteral(" WHERE Usuario = ? AND Puesto = ?"),
                      {usuario, puesto})
        .toInt();
}

// Adds the notes of one workstation to another without removing those already there. Under the
// unique index, a type that the target already has makes Update fail, and then nothing is copied.
bool CopiaAyudas(const Base& base, const QString& usuario, const QString& viejo, const QString& nuevo)
{
    auto origen = AbreRecordsetLectura(base, QStringLiteral("SELECT Tipo, Coment FROM ") + base.tabla(kTabla)
                                                 + QStringLiteral(" WHERE Usuario = ? AND Puesto = ? ORDER BY Tipo"),
                                       {usuario, viejo});
    if (!origen)
        return false;
    // All the notes or none.
    Transaccion todo(base.sesion());
    if (!todo.activa())
        return false;
    auto destino = AbreRecordsetEditable(base, kTabla, QStringLiteral("Usuario = ? AND Puesto = ?"), {usuario, nuevo});
    if (!destino)
        return false;
    // With no notes to copy the loop does not run, and the call still succeeds.
    for (origen->MoveFirst(); !origen->EOF_(); origen->MoveNext()) {
        destino->AddNew();
        destino->setValor(QStringLiteral("Usuario"), usuario);
        destino->setValor(QStringLiteral("Puesto"), nuevo);
        destino->setValor(QStringLiteral("Tipo"), origen->texto(QStringLiteral("Tipo")));
        destino->setValor(QStringLiteral("Coment"), origen->texto(QStringLiteral("Coment")));
        if (!destino->Update()) {
            MuestraErrorProducido();
            return false;
        }
    }
    // The recordset must close without error before the transaction is confirmed; any earlier
    // return leaves it unconfirmed.
    if (!destino->Close() || !todo.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace velmor
