/*
 * Holds the text grid and the number, setting and account helpers shared by the windows that edit
 * a property's columns. The grid keeps its cells in one list, row after row, so changes of shape
 * build a new list. Numbers pass through Importe, in ten-thousandths. Lookups take their
 * connection from the caller and mostly answer with a default when nothing is found.
 */
#include "properties/FunKum.h"

#include "accounting/AjustesKum.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/Sql.h"

#include <cmath>

namespace velmor
{

// Negative sizes become 0. celda still uses the old column count while copying, so the members
// change only afterwards.
void MallaTexto::redimensiona(int filas, int columnas)
{
    filas = qMax(filas, 0);
    columnas = qMax(columnas, 0);
    QList<QString> nuevas(qsizetype(filas) * columnas);
    for (int f = 0; f < qMin(filas, m_filas); ++f)
        for (int c = 0; c < qMin(columnas, m_columnas); ++c)
            nuevas[qsizetype(f) * columnas + c] = celda(f, c);
    m_celdas = std::move(nuevas);
    m_filas = filas;
    m_columnas = columnas;
}

// Shifts the later columns one place left, then drops the last; a column out of range changes
// nothing.
void MallaTexto::quitaColumna(int col)
{
    if (col < 0 || col >= m_columnas)
        return;
    for (int f = 0; f < m_filas; ++f)
        for (int c = col; c < m_columnas - 1; ++c)
            pon(f, c, celda(f, c + 1));
    redimensiona(m_filas, m_columnas - 1);
}

// Reads from the old grid while filling a new one. Rows beyond the end of `orden` come out empty,
// and its entries must be existing rows, as they are not checked.
void MallaTexto::reordenaFilas(const QList<int>& orden)
{
    QList<QString> nuevas(m_celdas.size());
    for (int i = 0; i < orden.size() && i < m_filas; ++i)
        for (int c = 0; c < m_columnas; ++c)
            nuevas[qsizetype(i) * m_columnas + c] = celda(orden[i], c);
    m_celdas = std::move(nuevas);
}

bool EsNumero(const QString& texto)
{
    return LeeImporte(texto, 4).has_value();
}

int EnteroDe(const QString& texto)
{
    const std::optional<Importe> i = LeeImporte(texto, 4);
    if (!i)
        return 0;
    const std::int64_t d = i->diezmilesimas();
    std::int64_t entero = d / 10000;
    const std::int64_t resto = d % 10000;
    const std::int64_t mitad = 5000;
    // 2,5 is 25000: whole part 2, remainder 5000, and 2 is even, so it stays 2. 3,5 goes to 4 and
    // -3,5 to -4.
    if (std::llabs(resto) > mitad || (std::llabs(resto) == mitad && (entero % 2 != 0)))
        entero += d < 0 ? -1 : 1;
    return int(entero);
}

QString FormatoCoef(const Importe& i)
{
    return i.texto().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString FormatoGeneral(const Importe& i) { return NumeroPlano(i); }

QString Formato000(int n)
{
    // The sign goes outside the padding: 7 gives "007" and -7 gives "-007".
    return n < 0 ? QLatin1Char('-') + QStringLiteral("%1").arg(-n, 3, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

Importe ImporteDeCampo(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Importe::deDouble(v.toDouble());
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Importe::deEntero(v.toLongLong());
    // Null and unreadable text both count as zero.
    return Importe::deTexto(v.toString()).value_or(Importe());
}

QString MayorFincaKum()
{
    // The session's value wins; the setting is read only when that is empty.
    return !Estado().MayorFinca.isEmpty() ? Estado().MayorFinca : VlrIniMayorFinca(QStringLiteral("G"));
}

QString PathHExcelKum() { return VlrIniPathHExcel(QStringLiteral("G")); }

// Anything except exactly "NO" counts as yes.
bool EnsenaHojaExcelKum() { return VlrIniEnsenaHojaExcel(QStringLiteral("G")) != QLatin1String("NO"); }

QString DibujoCaritaKum()
{
    const QString d = Constantes().DibujoCarita;
    return d.isEmpty() ? QString(QChar(0xAE)) : d.left(1);
}

QString RotuloCuentaFinca(const Base& dalVex, const QString& cdFin)
{
    auto q = Consulta(dalVex,
        QStringLiteral("SELECT TxCt FROM ") + dalVex.tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE CdCt = ?"),
        { MayorFincaKum() + cdFin });
    // A failed query gives the same label as a missing account.
    if (!q || !q->next())
        return QStringLiteral("Finca SIN CUENTA CONTABLE");
    if (q->value(0).isNull())
        return QStringLiteral("Finca CON TITULO CUENTA NULO");
    return q->value(0).toString();
}

bool ExisteFinca(const Base& kum, const QString& cdFin)
{
    return ValorUnico(kum,
               QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("Finca"))
                   + QStringLiteral(" WHERE CdFin = ?"),
               { cdFin })
               .toInt()
        > 0;
}

QString CdFinDeCuenta(const QString& cdCt)
{
    return cdCt.mid(LongTit4Kum(), 3);
}

QString CuentaDeRecno(const Base& dalVex, qint64 recno)
{
    auto q = Consulta(dalVex,
        QStringLiteral("SELECT CdCt FROM ") + dalVex.tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE Recno = ?"),
        { recno });
    return q && q->next() ? q->value(0).toString() : QString();
}

} // namespace velmor
