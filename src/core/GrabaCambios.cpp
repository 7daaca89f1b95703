#include "core/GrabaCambios.h"

#include "core/Recordset.h"
#include "core/Sql.h"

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
        return v.typeId() == qMetaTypeId<Importe>();
    }
}

bool esFecha(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QString textoDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Importe>())
        return v.value<Importe>().texto();
    return v.toString();
}

} // namespace

bool MismoValor(const QVariant& a, const QVariant& b)
{
    const QString ta = textoDe(a);
    const QString tb = textoDe(b);
    if (esFecha(a) || esFecha(b)) {
        const QDateTime x = FechaHoraDe(a);
        const QDateTime y = FechaHoraDe(b);
        if (x.isValid() || y.isValid())
            return x == y;
    }
    if (esNumero(a) || esNumero(b)) {
        const auto x = Importe::deTexto(ta.trimmed());
        const auto y = Importe::deTexto(tb.trimmed());
        if (x && y)
            return *x == *y;
        bool oa = false;
        bool ob = false;
        const double dx = ta.toDouble(&oa);
        const double dy = tb.toDouble(&ob);
        if (oa && ob)
            return dx == dy;
    }
    return ta == tb;
}

bool MismosValores(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!MismoValor(a[i], b[i]))
            return false;
    return true;
}

QStringList CamposCambiados(const CambiosFila& c)
{
    QStringList r;
    for (qsizetype i = 0; i < c.campos.size(); ++i)
        if (!MismoValor(c.nuevos.value(i), c.cargados.value(i)))
            r << c.campos[i];
    return r;
}

SalidaCambios GrabaCambiosFila(const Base& base, const CambiosFila& c)
{
    SalidaCambios s;
    auto rs = AbreRecordsetEditable(base, c.tabla, c.condicion, c.valoresCondicion);
    if (!rs)
        return s;
    if (rs->RecordCount() != 1 || (c.recno > 0 && rs->entero(QStringLiteral("RECNO")) != c.recno)) {
        s.resultado = ResultadoCambios::Desaparecido;
        return s;
    }
    for (qsizetype i = 0; i < c.campos.size(); ++i) {
        const QVariant& nuevo = c.nuevos.value(i);
        const QVariant& cargado = c.cargados.value(i);
        if (MismoValor(nuevo, cargado))
            continue;
        const QVariant ahora = rs->valor(c.campos[i]);
        // Another workstation storing the same value is no conflict.
        if (!MismoValor(ahora, cargado) && !MismoValor(ahora, nuevo)) {
            s.resultado = ResultadoCambios::Cambiado;
            s.campo = c.campos[i];
            s.escritos.clear();
            return s;
        }
        rs->setValor(c.campos[i], nuevo);
        s.escritos << c.campos[i];
    }
    if (!s.escritos.isEmpty() && !rs->Update())
        return s;
    if (!rs->Close())
        return s;
    s.resultado = ResultadoCambios::Grabado;
    return s;
}

} // namespace velmor
