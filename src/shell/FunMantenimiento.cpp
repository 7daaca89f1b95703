#include "shell/FunMantenimiento.h"

#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

namespace velmor
{

namespace
{

bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool mismoValor(const QVariant& a, const QVariant& b)
{
    const QString ta = a.isNull() ? QString() : a.toString();
    const QString tb = b.isNull() ? QString() : b.toString();
    if (esNumero(a) || esNumero(b)) {
        bool oa = false;
        bool ob = false;
        const double x = ta.toDouble(&oa);
        const double y = tb.toDouble(&ob);
        if (oa && ob)
            return x == y;
    }
    return ta == tb;
}

// Deletes the one row the condition finds.
ResultadoAnula anulaFila(const Base& base, const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    auto rs = AbreRecordsetEditable(base, tabla, condicion, valores);
    if (!rs)
        return ResultadoAnula::Fallo;
    if (rs->vacio())
        return ResultadoAnula::Desaparecido;
    if (!rs->Delete())
        return ResultadoAnula::Fallo;
    return rs->Close() ? ResultadoAnula::Anulado : ResultadoAnula::Fallo;
}

} // namespace

QString CondicionClave(const QStringList& claves)
{
    QStringList c;
    for (const QString& k : claves)
        c << k + QStringLiteral(" = ?");
    return c.join(QStringLiteral(" AND "));
}

bool MismosValores(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!mismoValor(a[i], b[i]))
            return false;
    return true;
}

std::optional<QVariantList> LeeFicha(const FichaTabla& f, const QVariantList& clave, bool* ok)
{
    if (ok)
        *ok = false;
    const QString sql = QStringLiteral("SELECT ") + f.valores.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + f.base.tabla(f.tabla) + QStringLiteral(" WHERE ") + CondicionClave(f.claves);
    auto rs = AbreRecordsetLectura(f.base, sql, clave);
    if (!rs)
        return std::nullopt;
    if (ok)
        *ok = true;
    if (rs->vacio())
        return std::nullopt;
    QVariantList r;
    for (const QString& v : f.valores)
        r << rs->valor(v);
    return r;
}

ResultadoGraba GrabaFicha(const FichaTabla& f, const QVariantList& clave, const QVariantList& valores,
    const std::optional<QVariantList>& mostrados)
{
    if (const QString c = CampoConCaracterControl(f.base, f.tabla, f.claves + f.valores, clave + valores); !c.isEmpty()) {
        PonErrCaracterControl(c);
        return ResultadoGraba::Fallo;
    }
    auto rs = AbreRecordsetEditable(f.base, f.tabla, CondicionClave(f.claves), clave);
    if (!rs)
        return ResultadoGraba::Fallo;
    if (!mostrados) {
        if (!rs->vacio())
            return ResultadoGraba::YaExiste;
        rs->AddNew();
        for (qsizetype i = 0; i < f.claves.size(); ++i)
            rs->setValor(f.claves[i], clave.value(i));
    } else {
        if (rs->vacio())
            return ResultadoGraba::Cambiado;
        QVariantList ahora;
        for (const QString& v : f.valores)
            ahora << rs->valor(v);
        if (!MismosValores(ahora, *mostrados))
            return ResultadoGraba::Cambiado;
    }
    for (qsizetype i = 0; i < f.valores.size(); ++i)
        rs->setValor(f.valores[i], valores.value(i));
    if (!rs->Update()) {
        // Another workstation added the same code a moment earlier.
        if (!mostrados && Err().numero == ErrClaveDuplicada)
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
    qint64 recno, const QVariantList& valores, const std::optional<QVariantList>& mostrados)
{
    if (const QString c = CampoConCaracterControl(base, tabla, campos, valores); !c.isEmpty()) {
        PonErrCaracterControl(c);
        return ResultadoGraba::Fallo;
    }
    auto rs = AbreRecordsetEditable(base, tabla, QStringLiteral("RECNO = ?"), { recno });
    if (!rs)
        return ResultadoGraba::Fallo;
    if (recno <= 0) {
        rs->AddNew();
    } else {
        if (rs->vacio())
            return ResultadoGraba::Cambiado;
        QVariantList ahora;
        for (const QString& c : campos)
            ahora << rs->valor(c);
        if (mostrados && !MismosValores(ahora, *mostrados))
            return ResultadoGraba::Cambiado;
    }
    for (qsizetype i = 0; i < campos.size(); ++i)
        rs->setValor(campos[i], valores.value(i));
    if (!rs->Update())
        return ResultadoGraba::Fallo;
    return rs->Close() ? ResultadoGraba::Grabado : ResultadoGraba::Fallo;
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
    if (!rs || rs->vacio())
        return std::nullopt;
    QVariantList r;
    for (const QString& c : campos)
        r << rs->valor(c);
    return r;
}

} // namespace velmor
