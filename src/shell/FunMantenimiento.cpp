/*
 * Reads, adds, changes and deletes single table rows, found by their key fields or by RECNO, and
 * answers with an outcome value. An add goes through an editable recordset here, while a change is
 * handed to GrabaCambiosFila with the values shown and the values wanted. GrabaBajoSemaforo wraps
 * a write in a semaphore job that first reads again the records it depends on. A refusal leaves
 * that job as Rehusado, and the caller can show it afterwards with AvisaGrabaRehusada.
 */
#include "shell/FunMantenimiento.h"

#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/TrabajoSemaforo.h"
#include "core/Estado.h"

namespace velmor
{

namespace
{

// Deletes the one row the condition finds.
ResultadoAnula anulaFila(const Base& base, const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    auto rs = AbreRecordsetEditable(base, tabla, condicion, valores);
    if (!rs)
        return ResultadoAnula::Fallo;
    // No row is an outcome of its own, kept apart from a failed opening: the record went before
    // this delete reached it.
    if (rs->vacio())
        return ResultadoAnula::Desaparecido;
    if (!rs->Delete())
        return ResultadoAnula::Fallo;
    // A failed Close turns the result into Fallo even though Delete answered true.
    return rs->Close() ? ResultadoAnula::Anulado : ResultadoAnula::Fallo;
}

} // namespace

// Values never enter the text: each key brings one "?", so the caller must pass the values in the
// order of `claves`. Keys A and B give "A = ? AND B = ?"; an empty list gives an empty condition.
QString CondicionClave(const QStringList& claves)
{
    QStringList c;
    for (const QString& k : claves)
        c << k + QStringLiteral(" = ?");
    return c.join(QStringLiteral(" AND "));
}

std::optional<QVariantList> LeeFicha(const FichaTabla& f, const QVariantList& clave, bool* ok, qint64* recno)
{
    // Both answers are set before anything can return. A failed read then leaves ok false, while a
    // missing row gives nullopt with ok true and recno 0; that is how a caller tells them apart.
    if (ok)
        *ok = false;
    if (recno)
        *recno = 0;
    // RECNO is selected in front, but the values are read back by name, so it does not shift the
    // result.
    const QString sql = QStringLiteral("SELECT RECNO, ") + f.valores.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + f.base.tabla(f.tabla) + QStringLiteral(" WHERE ") + CondicionClave(f.claves);
    auto rs = AbreRecordsetLectura(f.base, sql, clave);
    if (!rs)
        return std::nullopt;
    if (ok)
        *ok = true;
    if (rs->vacio())
        return std::nullopt;
    if (recno)
        *recno = rs->entero(QStringLiteral("RECNO"));
    QVariantList r;
    for (const QString& v : f.valores)
        r << rs->valor(v);
    return r;
}

namespace
{

// A modification under the rule of GrabaCambiosFila.
ResultadoGraba grabaCambios(const Base& base, const CambiosFila& c, QString* campo)
{
    const SalidaCambios s = GrabaCambiosFila(base, c);
    switch (s.resultado) {
    case ResultadoCambios::Grabado:
        return ResultadoGraba::Grabado;
    case ResultadoCambios::Cambiado:
        // The field is handed over for this outcome only; for the others `campo` keeps what the
        // caller had in it.
        if (campo)
            *campo = s.campo;
        return ResultadoGraba::Cambiado;
    case ResultadoCambios::Desaparecido:
        return ResultadoGraba::Desaparecido;
    case ResultadoCambios::Fallo:
        break;
    }
    return ResultadoGraba::Fallo;
}

} // namespace

ResultadoGraba GrabaFicha(const FichaTabla& f, const QVariantList& clave, const QVariantList& valores,
    const std::optional<QVariantList>& mostrados, qint64 recno, QString* campo)
{
    // Names and data are joined in the same order, so position pairs them: with two keys, index 2
    // is the first value field in both lists. The check comes before any opening, so a refused
    // text touches no table.
    if (const QString c = CampoConCaracterControl(f.base, f.tabla, f.claves + f.valores, clave + valores); !c.isEmpty()) {
        PonErrCaracterControl(c);
        return ResultadoGraba::Fallo;
    }
    // What chooses between a change and an add is whether `mostrados` is given, not `recno`.
    if (mostrados)
        return grabaCambios(f.base, { f.tabla, CondicionClave(f.claves), clave, recno, f.valores, *mostrados, valores },
            campo);
    // One recordset on the key serves twice: it shows whether the code is already stored and, when
    // empty, takes the new row.
    auto rs = AbreRecordsetEditable(f.base, f.tabla, CondicionClave(f.claves), clave);
    if (!rs)
        return ResultadoGraba::Fallo;
    if (!rs->vacio())
        return ResultadoGraba::YaExiste;
    rs->AddNew();
    for (qsizetype i = 0; i < f.claves.size(); ++i)
        rs->setValor(f.claves[i], clave.value(i));
    for (qsizetype i = 0; i < f.valores.size(); ++i)
        rs->setValor(f.valores[i], valores.value(i));
    if (!rs->Update()) {
        // Another workstation added the same code a moment earlier.
        if (Err().numero == ErrClaveDuplicada)
            return ResultadoGraba::YaExiste;
        return ResultadoGraba::Fallo;
    }
    return rs->Close() ? ResultadoGraba::Grabado : ResultadoGraba::Fallo;
}

ResultadoAnula AnulaFicha(const FichaTabla& f, const QVariantList& clave)
{
    return anulaFila(f.base, f.tabla, CondicionClave(f.claves), clave);
}

ResultadoGraba GrabaFichaPorRecno(const Base& base, const QString& tabla, const QStringList& campos,
    qint64 recno, const QVariantList& valores, const std::optional<QVariantList>& mostrados, QString* campo)
{
    if (const QString c = CampoConCaracterControl(base, tabla, campos, valores); !c.isEmpty()) {
        PonErrCaracterControl(c);
        return ResultadoGraba::Fallo;
    }
    if (recno > 0) {
        // A change is checked against what the window showed, never against the row as
        // it stands now.
        if (!mostrados) {
            PonErr(E_FAIL_, QStringLiteral("GrabaFichaPorRecno"),
                QStringLiteral("Falta lo que se mostró del registro de ") + tabla + QStringLiteral(": no se ha grabado"));
            return ResultadoGraba::Fallo;
        }
        // The RECNO is both the value of the condition and the identity the row is expected to
        // have.
        return grabaCambios(base, { tabla, QStringLiteral("RECNO = ?"), { recno }, recno, campos, *mostrados, valores },
            campo);
    }
    // Reached with `recno` 0 or below. The recordset is opened just to add through it and its rows
    // are not looked at, so YaExiste does not come from here.
    auto rs = AbreRecordsetEditable(base, tabla, QStringLiteral("RECNO = ?"), { recno });
    if (!rs)
        return ResultadoGraba::Fallo;
    rs->AddNew();
    for (qsizetype i = 0; i < campos.size(); ++i)
        rs->setValor(campos[i], valores.value(i));
    if (!rs->Update())
        return ResultadoGraba::Fallo;
    return rs->Close() ? ResultadoGraba::Grabado : ResultadoGraba::Fallo;
}

std::optional<Caja> FaltaDependencia(const QList<Dependencia>& dependencias)
{
    for (const Dependencia& d : dependencias) {
        // Blanks alone count as no key, and so does a null value. A numeric 0 becomes "0" and is
        // looked up like any other key.
        if (d.clave.toString().trimmed().isEmpty())
            continue;
        const auto faltan = RegistrosQueFaltan(d.base, d.tabla, d.campo, { d.clave }, d.donde, d.valoresDonde);
        if (!faltan)
            return std::nullopt;
        // The order of the list decides which refusal the user sees; those after it are not read.
        if (!faltan->isEmpty())
            return d.rechazo;
    }
    return Caja();
}

ResultadoAnula AnulaFichaPorRecno(const Base& base, const QString& tabla, qint64 recno)
{
    return anulaFila(base, tabla, QStringLiteral("RECNO = ?"), { recno });
}

std::optional<QVariantList> LeeCamposPorRecno(
    const Base& base, const QString& tabla, const QStringList& campos, qint64 recno)
{
    auto rs = AbreRecordsetLectura(base,
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + base.tabla(tabla)
            + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    // A failed read and a missing row give the same answer here, unlike in LeeFicha.
    if (!rs || rs->vacio())
        return std::nullopt;
    QVariantList r;
    for (const QString& c : campos)
        r << rs->valor(c);
    return r;
}

bool GrabaBajoSemaforo(
    const QString& origen, const QList<Dependencia>& dependencias, const std::function<PasoGraba()>& escribe)
{
    // Starts as Fallo so that a job ending before `escribe` runs is not taken for a refusal.
    PasoGraba paso = PasoGraba::Fallo;
    TrabajoSemaforo t;
    t.origen = origen;
    t.semaforo = Estado().ConexionDalVex;
    t.sinBaseSinMarca = true;
    // The job answers just true or false, so `paso` carries the finer outcome out by reference.
    t.trabajo = [&](SalidaTrabajo& s) {
        const auto falta = FaltaDependencia(dependencias);
        if (!falta)
            return false;
        // An empty text means that nothing is missing, so each Dependencia needs a `rechazo` with
        // text.
        if (!falta->texto.isEmpty()) {
            s.caja = *falta;
            return false;
        }
        paso = escribe();
        // The caller tells the refusal once the mark is released.
        s.avisado = paso == PasoGraba::Rehusado;
        return paso == PasoGraba::Grabado;
    };
    const FinTrabajo fin = TrabajaBajoSemaforo(t);
    // A refusal made the job answer false, so it may end as Fallido and still be the caller's to
    // tell. If the write gave Grabado but the job ended as Fallido, the answer is false.
    return fin == FinTrabajo::Hecho || (fin == FinTrabajo::Fallido && paso == PasoGraba::Rehusado);
}

// YaExiste, Cambiado and Desaparecido all fold into Rehusado.
PasoGraba PasoDe(ResultadoGraba r)
{
    return r == ResultadoGraba::Grabado ? PasoGraba::Grabado
        : r == ResultadoGraba::Fallo    ? PasoGraba::Fallo
                                        : PasoGraba::Rehusado;
}

ResultadoGraba GrabaFichaBajoSemaforo(const QString& origen, const FichaTabla& f, const QVariantList& clave,
    const QVariantList& valores, const std::optional<QVariantList>& mostrados, QString* campo)
{
    // Kept outside the job because PasoDe loses which refusal it was.
    ResultadoGraba r = ResultadoGraba::Fallo;
    const bool hecha = GrabaBajoSemaforo(origen, {}, [&] {
        r = GrabaFicha(f, clave, valores, mostrados, 0, campo);
        return PasoDe(r);
    });
    // Without this test a row written in a job that then failed would be reported as Grabado.
    return hecha ? r : ResultadoGraba::Fallo;
}

QString TextoCambiadoPorOtro(const QString& rotulo, const QString& clave)
{
    if (rotulo.isEmpty())
        return QStringLiteral("Otro puesto ha modificado el Registro ") + clave
            + QStringLiteral(" mientras tanto: NO SE HA GRABADO");
    // This text promises the record as it stands now, so the window has to read it again.
    return QStringLiteral("Otro puesto ha cambiado «") + rotulo + QStringLiteral("» del Registro ") + clave
        + QStringLiteral(" mientras tanto: NO SE HA GRABADO.") + SaltosDeLinea(2)
        + QStringLiteral("Se muestra el Registro como está ahora: repita su cambio si sigue siendo válido");
}

QString TextoAnuladoPorOtro(const QString& clave, bool conNuevo)
{
    const QString t = QStringLiteral("Otro puesto ha anulado el Registro ") + clave
        + QStringLiteral(" mientras tanto: NO SE HA GRABADO");
    return conNuevo ? t + QStringLiteral(". ") + TextoAltaOtraVez() : t;
}

void AvisaGrabaRehusada(ResultadoGraba r, const QString& clave, const QString& rotulo, bool conNuevo)
{
    auto enMarco = [](const QString& t) { return SaltosDeLinea(4) + t + SaltosDeLinea(3); };
    switch (r) {
    case ResultadoGraba::YaExiste:
        MuestraCaja(enMarco(TextoAltaPorOtro(QStringLiteral("el Registro"), clave)), vbExclamation,
            QStringLiteral("Registro ya Existente"));
        break;
    case ResultadoGraba::Cambiado:
        MuestraCaja(enMarco(TextoCambiadoPorOtro(rotulo, clave)), vbExclamation,
            QStringLiteral("Registro Cambiado por otro Puesto"));
        break;
    case ResultadoGraba::Desaparecido:
        MuestraCaja(enMarco(TextoAnuladoPorOtro(clave, conNuevo)), vbExclamation, QStringLiteral("Registro Anulado por otro Puesto"));
        break;
    // Neither shows a box: one has nothing to refuse, the other has its own error.
    case ResultadoGraba::Grabado:
    case ResultadoGraba::Fallo:
        break;
    }
}

} // namespace velmor
