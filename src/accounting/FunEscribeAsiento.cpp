/*
 * Turns lists of new entries into rows of Movtos and passes them on to the yearly sums.
 * EscribeAsientos runs the checks first (known fields, accounts, rounding, balance), then inserts
 * all rows, and last matches the returned Recno values to the movements and adds them up by date.
 * A movement keeps its values by place in CamposMovtos, with a 64-bit mask of the places set, and
 * the masks decide the columns of the insert. Rows may already be written when a later step fails,
 * so the caller must roll back. IvaFactura does its own arithmetic and touches no table.
 */
#include "accounting/FunEscribeAsiento.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuadreAsiento.h"
#include "core/ErroresBd.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/FlsDalVexAsientos.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <cmath>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("EscribeAsientos");
const QString kCdCt = QStringLiteral("CdCt");
const QString kDoH = QStringLiteral("DoH");
const QString kPts = QStringLiteral("Pts");
const QString kNdAs = QStringLiteral("NdAs");
const QString kChafe = QStringLiteral("Chafe");
const QString kOrdAsto = QStringLiteral("OrdAsto");
const QString kNoSeGraba = QStringLiteral(". No se graba nada");

// A field's place in the layout; -1 for no field.
int lugar(const QString& campo)
{
    // Built on the first call and kept; the look-up is case-sensitive, so "cdct" gives -1.
    static const QHash<QString, int> lugares = [] {
        QHash<QString, int> r;
        const QStringList& todos = CamposMovtos();
        for (int i = 0; i < todos.size(); ++i)
            r.insert(todos.at(i), i);
        return r;
    }();
    return lugares.value(campo, -1);
}

// For mistakes of the calling code rather than of the user: the text goes to the pending error and
// rechazo stays untouched.
FinAsiento falloInterno(const QString& texto)
{
    PonErr(E_FAIL_, kOrigen, texto);
    return FinAsiento::ErrorBd;
}

Importe importeDe(const QVariant& v)
{
    // The balance check, the insert and the sums all convert through here, so they work on the
    // same amount.
    return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>() : ImporteDe(v);
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

MovtoNuevo::MovtoNuevo(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    for (const auto& [campo, valor] : valores)
        insert(campo, valor);
}

CamposMovto::CamposMovto(std::initializer_list<QString> nombres)
{
    for (const QString& n : nombres) {
        const int i = lugar(n);
        // A place must fit the 64-bit mask of MovtoNuevo. The bad place is still added below, so
        // that places and values keep the same count; the name left here gets each movement built
        // from the list refused.
        if (i < 0 || i >= 64)
            m_desconocido = n;
        m_lugares << i;
    }
}

MovtoNuevo::MovtoNuevo(const CamposMovto& campos, std::initializer_list<QVariant> valores)
    : m_desconocido(campos.m_desconocido)
{
    // A constructor has no return value, so a wrong count is left as an impossible field name,
    // which camposEscritos later turns into a pending error.
    if (qsizetype(valores.size()) != campos.m_lugares.size()) {
        m_desconocido = QStringLiteral("(valores sin campo)");
        return;
    }
    if (!m_desconocido.isEmpty())
        return;
    m_v.resize(CamposMovtos().size());
    qsizetype i = 0;
    for (const QVariant& v : valores)
        pon(campos.m_lugares.at(i++), v);
}

// Callers have checked that lugar is from 0 to 63. A Null value still sets the bit, so the field
// counts as written.
void MovtoNuevo::pon(int lugar, const QVariant& valor)
{
    if (m_v.isEmpty())
        m_v.resize(CamposMovtos().size());
    m_v[lugar] = valor;
    m_puestos |= quint64(1) << lugar;
}

void MovtoNuevo::insert(const QString& campo, const QVariant& valor)
{
    const int i = lugar(campo);
    if (i < 0 || i >= 64)
        m_desconocido = campo;
    else
        pon(i, valor);
}

QVariant MovtoNuevo::value(const QString& campo) const
{
    return en(lugar(campo));
}

// With 2 decimals unidad is 100 ten-thousandths, so 3 rounded amounts allow a line up to 0.0150 (2
// x 150 <= 3 x 100) and 0.0151 is refused. With no rounded amounts only a zero line passes.
bool RedondeoPosible(const Importe& linea, qint64 redondeados, int decimales)
{
    qint64 unidad = 1;
    for (int i = qBound(0, decimales, 4); i < 4; ++i)
        unidad *= 10;
    const qint64 l = linea.diezmilesimas() < 0 ? -linea.diezmilesimas() : linea.diezmilesimas();
    // Twice the line against whole units: no half ten-thousandth is lost.
    return redondeados >= 0 && 2 * l <= redondeados * unidad;
}

Importe IvaFactura(const Importe& base, double porcentaje, bool* desborda)
{
    // The percentage to four decimals, as an amount holds it: the product is exact in integers.
    const double d4 = porcentaje * 10000.0;
    // Written as a negated comparison so that NaN is caught too; the bound lies just below 2^63,
    // so the result of llround fits in 64 bits.
    if (!(std::abs(d4) < 9.2e18)) {
        if (desborda)
            *desborda = true;
        return Importe();
    }
    const auto diezmilesimas = static_cast<__int128>(std::llround(d4));
    const int nd = std::clamp(Constantes().NdDeciMonedaBase, 0, 4);
    // The product carries ten decimals (four of the base, four of the percentage, two for the
    // division by 100), and unidad cuts it down to nd. With nd 2, 2.50 at 21 % is 25000 x 210000 =
    // 5250000000 against 100000000: q is 52 with a remainder of exactly half, so 53 and a VAT of
    // 0.53.
    __int128 unidad = 1000000;
    for (int i = nd; i < 4; ++i)
        unidad *= 10;
    const __int128 num = static_cast<__int128>(base.diezmilesimas()) * diezmilesimas;
    // The sign is set aside because the rounding works on the magnitude: -2.50 gives -0.53, the
    // mirror of the positive case.
    const __int128 negativo = num < 0 ? -1 : 1;
    const __int128 a = num * negativo;
    __int128 q = a / unidad;
    if ((a % unidad) * 2 >= unidad)
        ++q;
    __int128 d = q * negativo;
    for (int i = nd; i < 4; ++i)
        d *= 10;
    // Tested in 128 bits before narrowing, as the value is back in ten-thousandths and may no
    // longer fit in 64.
    const bool fuera = d > std::numeric_limits<std::int64_t>::max() || d < std::numeric_limits<std::int64_t>::min();
    if (desborda)
        *desborda = fuera;
    return fuera ? Importe() : Importe::deDiezmilesimas(static_cast<std::int64_t>(d));
}

namespace
{

// The places of the fields the writer reads or sets itself.
struct Sitios {
    int cdCt, doh, pts, ndAs, chafe, ordAsto, cdSe, dstn;
};

const Sitios& sitios()
{
    static const Sitios s { lugar(kCdCt), lugar(kDoH), lugar(kPts), lugar(kNdAs), lugar(kChafe), lugar(kOrdAsto),
        lugar(QStringLiteral("CdSe")), lugar(QStringLiteral("Dstn")) };
    return s;
}

// A movement's place in its entry: its OrdAsto, or its place in the list (from 1).
qint32 ordenDe(const MovtoNuevo& m, qsizetype i)
{
    // Used for the repeat check, the rows and the Recno match, which must agree. An unset order at
    // list index 1 gives 2, and clashes with another line of the entry that sets 2 itself.
    const QVariant orden = m.en(sitios().ordAsto);
    return orden.isNull() ? qint32(i + 1) : orden.toInt();
}

// The fields written: those of the table's layout that some movement sets. False,
// with the error pending, for a name that is no field.
bool camposEscritos(const QList<AsientoNuevo>& asientos, QStringList& campos, QList<int>& lugares)
{
    const Sitios& x = sitios();
    const QStringList& todos = CamposMovtos();
    // These six are columns whatever the movements set: three are supplied by filasDe and three
    // are required of the caller.
    quint64 puestos = (quint64(1) << x.ndAs) | (quint64(1) << x.chafe) | (quint64(1) << x.ordAsto)
        | (quint64(1) << x.cdCt) | (quint64(1) << x.doh) | (quint64(1) << x.pts);
    for (const AsientoNuevo& a : asientos)
        for (const MovtoNuevo& m : a.movtos) {
            if (!m.desconocido().isEmpty()) {
                falloInterno(QStringLiteral("Campo de Movtos desconocido: ") + m.desconocido());
                return false;
            }
            // One insert has one list of columns, so a field set by a single movement becomes a
            // column for all, Null in the rest.
            puestos |= m.puestos();
        }
    // Going through the layout in order keeps campos and lugares in step; filasDe builds its
    // values from lugares.
    for (int i = 0; i < todos.size() && i < 64; ++i)
        if (puestos & (quint64(1) << i)) {
            campos << todos.at(i);
            lugares << i;
        }
    return true;
}

// Every line once in its entry, every account existing (its destination too), the
// rounding line within what the roundings make.
FinAsiento compruebaCuentas(const Base& dalvex, const QList<AsientoNuevo>& asientos, QString& rechazo)
{
    const Sitios& x = sitios();
    QVariantList cuentas;
    QSet<QPair<qint32, qint32>> distintas;
    for (const AsientoNuevo& a : asientos)
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            cuentas << texto(m.en(x.cdCt));
            if (const QString dstn = texto(m.en(x.dstn)); !dstn.trimmed().isEmpty())
                cuentas << dstn;
            // The key is the entry's number with the line's order, so two entries of the list with
            // the same number clash too when an order coincides. sumaAsientos later finds each
            // Recno by this same pair.
            const QPair<qint32, qint32> clave { a.ndAs, ordenDe(m, i) };
            if (distintas.contains(clave))
                return falloInterno(QStringLiteral("Línea repetida en el Asiento ") + QString::number(a.ndAs));
            distintas.insert(clave);
        }
    const auto sinCuenta
        = RegistrosQueFaltan(dalvex, QStringLiteral("Cuenta"), QStringLiteral("CdCt"), cuentas);
    if (!sinCuenta)
        return FinAsiento::ErrorBd;
    // A blank account is refused whatever the look-up said; a blank destination is optional and is
    // not tested.
    const auto falta = [](const QStringList& faltan, const QString& clave) {
        return clave.trimmed().isEmpty() || faltan.contains(clave, Qt::CaseInsensitive);
    };
    const auto rechaza = [&rechazo](const AsientoNuevo& a, const QString& cdCt) {
        rechazo = TextoFaltaRegistro(QStringLiteral("Asiento ") + a.nombre + QStringLiteral(": "),
            QStringLiteral("la"), QStringLiteral("Cuenta"), cdCt, QStringLiteral("contabilizar"));
        return FinAsiento::Rechazado;
    };
    const int decimales = int(Constantes().NdDeciMonedaBase);
    for (const AsientoNuevo& a : asientos) {
        for (const MovtoNuevo& m : a.movtos) {
            const QString cdCt = texto(m.en(x.cdCt));
            if (falta(*sinCuenta, cdCt))
                return rechaza(a, cdCt);
            if (const QString dstn = texto(m.en(x.dstn));
                !dstn.trimmed().isEmpty() && falta(*sinCuenta, dstn))
                return rechaza(a, dstn);
        }
        if (a.lineaRedondeo >= 0) {
            if (a.lineaRedondeo >= a.movtos.size())
                return falloInterno(QStringLiteral("Línea de Redondeos fuera del Asiento"));
            const Importe linea = importeDe(a.movtos.at(a.lineaRedondeo).en(x.pts));
            if (!RedondeoPosible(linea, a.redondeados, decimales)) {
                // A line below the currency's decimals is shown with all four.
                const QString texto = linea.redondea(decimales) == linea ? FormateaImporte(linea)
                                                                          : FormateaImporte(linea, MascaraDeImporte(4));
                rechazo = QStringLiteral("Asiento ") + a.nombre + QStringLiteral(": Redondeos de ") + texto.trimmed()
                    + QStringLiteral(", más de lo que dan los redondeos de ") + QString::number(a.redondeados)
                    + QStringLiteral(" importes") + kNoSeGraba;
                return FinAsiento::Rechazado;
            }
        }
    }
    return FinAsiento::Hecho;
}

// Each entry balanced on the amounts it writes: the base stores each one as the amount
// checked here, to the ten-thousandth.
bool cuadrados(const QList<AsientoNuevo>& asientos, QString& rechazo)
{
    const Sitios& x = sitios();
    for (const AsientoNuevo& a : asientos) {
        if (a.movtos.isEmpty())
            continue;
        QList<LadoImporte> lados;
        lados.reserve(a.movtos.size());
        for (const MovtoNuevo& m : a.movtos)
            lados << LadoImporte { texto(m.en(x.doh)), importeDe(m.en(x.pts)) };
        if (CuadreDeLineas(lados, a.nombre, rechazo) != Cuadre::Cuadrado)
            return false;
    }
    return true;
}

// The rows of Movtos, the values of `lugares` in order.
QList<QVariantList> filasDe(const QList<AsientoNuevo>& asientos, const QList<int>& lugares)
{
    // The entry's number and date win over any value the movement holds for those fields. A Null
    // amount skips the conversion and stays Null.
    const Sitios& x = sitios();
    QList<QVariantList> filas;
    for (const AsientoNuevo& a : asientos)
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            QVariantList f;
            f.reserve(lugares.size());
            for (const int l : lugares) {
                if (l == x.ndAs)
                    f << a.ndAs;
                else if (l == x.chafe)
                    f << a.chafe;
                else if (l == x.ordAsto)
                    f << ordenDe(m, i);
                else if (l == x.pts && !m.en(l).isNull())
                    f << QVariant::fromValue(importeDe(m.en(l)));
                else
                    f << m.en(l);
            }
            filas << std::move(f);
        }
    return filas;
}

// Each movement's Recno from what the insert gave back (RECNO, NdAs, OrdAsto), then the
// sums, in one go for each date.
FinAsiento sumaAsientos(QList<AsientoNuevo>& asientos, const QList<QVariantList>& devueltas, qsizetype escritas,
    const ConstantesSumaMovto& sumas)
{
    const Sitios& x = sitios();
    QHash<QPair<qint32, qint32>, qint32> recnoDe;
    // Matched by entry number and order, so the sequence in which the rows come back does not
    // matter.
    for (const QVariantList& d : devueltas)
        recnoDe.insert({ d.at(1).toInt(), d.at(2).toInt() }, d.at(0).toInt());
    // Both counts are needed: the first catches missing rows, the second two rows with the same
    // key.
    if (devueltas.size() != escritas || recnoDe.size() != escritas)
        return falloInterno(QStringLiteral("Movimiento sin Recno"));
    QHash<QDate, QList<LineaSumaMovto>> sumasDe;
    for (AsientoNuevo& a : asientos)
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            const qint32 recno = recnoDe.value({ a.ndAs, ordenDe(m, i) });
            if (recno == 0)
                return falloInterno(QStringLiteral("Movimiento sin Recno"));
            a.recnos << recno;
            sumasDe[a.chafe] << LineaSumaMovto { recno, texto(m.en(x.cdCt)), texto(m.en(x.cdSe)),
                texto(m.en(x.dstn)), importeDe(m.en(x.pts)), texto(m.en(x.doh)) };
        }
    // A QHash gives its keys in no fixed order; sorting makes the sums run from the earliest date
    // on.
    QList<QDate> fechas = sumasDe.keys();
    std::sort(fechas.begin(), fechas.end());
    // Stops at the first date that fails, with all rows inserted and earlier dates already summed;
    // the caller's rollback has to undo them.
    for (const QDate& d : fechas)
        if (!SumaMovtosDeFecha(d, sumasDe.value(d), sumas))
            return FinAsiento::Avisado;
    return FinAsiento::Hecho;
}

} // namespace

FinAsiento EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo)
{
    const Sesion* sesion = dalvex.sesion();
    // Tested before anything else, since a failure after the insert needs a transaction to undo
    // it.
    if (!sesion || sesion->profundidad() <= 0)
        return falloInterno(QStringLiteral("Asiento grabado fuera de una transacción"));
    QStringList campos;
    QList<int> lugares;
    if (!camposEscritos(asientos, campos, lugares))
        return FinAsiento::ErrorBd;
    if (const FinAsiento f = compruebaCuentas(dalvex, asientos, rechazo); f != FinAsiento::Hecho)
        return f;
    if (!cuadrados(asientos, rechazo))
        return FinAsiento::Rechazado;
    const QList<QVariantList> filas = filasDe(asientos, lugares);
    // Cleared after the checks, so a refused call keeps the old values, and before sumaAsientos,
    // which appends and would otherwise double the list on a repeated call.
    for (AsientoNuevo& a : asientos)
        a.recnos.clear();
    if (filas.isEmpty())
        return FinAsiento::Hecho;
    QList<QVariantList> devueltas;
    if (!InsertaFilasDevolviendo(dalvex, QStringLiteral("Movtos"), campos, filas,
            { QStringLiteral("RECNO"), kNdAs, kOrdAsto }, devueltas))
        return FinAsiento::ErrorBd;
    return sumaAsientos(asientos, devueltas, filas.size(), sumas);
}

bool EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo, bool& avisado)
{
    const FinAsiento f = EscribeAsientos(dalvex, asientos, sumas, rechazo);
    // The flag is set here but not cleared, so one variable can serve several calls; the caller
    // gives it its first value.
    if (f == FinAsiento::Avisado)
        avisado = true;
    return f == FinAsiento::Hecho;
}

} // namespace velmor
