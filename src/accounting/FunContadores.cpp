/*
 * Draws numbers from counter rows that hold, for each of the two open fiscal years, the last
 * number given and its date. Both draws check the date against the year limits, pick that year's
 * columns, add one to the stored number, write back the last number of the block and answer the
 * first. ACTCONTADOR lets a number outgrow its width and leaves that to EnCodigoDeDocumento, to be
 * called after the draw with the same count; DimeNdCancel refuses such a number itself, and
 * creates its row when missing. Outcomes travel in NumeroContador, whose state callers test before
 * using the number.
 */
#include "accounting/FunContadores.h"

#include "accounting/ConstantesDalVex.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

#include <limits>

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("ContarDalVex");
const QString kCancel = QStringLiteral("NC");
// The date value 0 of the original engines.
const QDate kDiaCero(1899, 12, 30);

// The columns of one fiscal year.
struct Columnas {
    QString numero;
    QString dia;
    QDate inicio; // first day of that fiscal year
};

// Expects a date already passed by fueraDeEjercicios: whatever lies before iniActu, even a far
// earlier or invalid date, would fall to the previous year's columns.
Columnas columnasDe(const LimitesEjercicios& l, const QDate& fecha)
{
    if (fecha < l.iniActu)
        return { QStringLiteral("CntAnte"), QStringLiteral("UDiaAnte"), l.iniAnte };
    return { QStringLiteral("CntActu"), QStringLiteral("UDiaActu"), l.iniActu };
}

// Stops multiplying before qint64 could overflow, so a large n yields 10^18 at most; n of zero or
// less yields 1.
qint64 potencia10(int n)
{
    qint64 r = 1;
    for (int i = 0; i < n && r < std::numeric_limits<qint64>::max() / 10; ++i)
        r *= 10;
    return r;
}

// The first number of a fiscal year: the last digit of its year, then zeros, then 1.
qint64 primero(const QDate& inicio, int ancho)
{
    // With a width of 6, a year begun in 2024 starts at 4 * 100000 + 1 = 400001, and one begun in
    // 2030 at 1, shown as 000001.
    return (inicio.year() % 10) * potencia10(ancho - 1) + 1;
}

// Numbers are whole numbers of the database.
bool esEntero(qint64 n) { return n >= 0 && n <= std::numeric_limits<qint32>::max(); }

// A number fits when it is written in `ancho` digits at most.
bool cabe(qint64 n, int ancho) { return esEntero(n) && n < potencia10(ancho); }

NumeroContador resultado(Numeracion r) { return NumeroContador { r, 0, {} }; }

NumeroContador errorBd(const QString& origen, const QString& descripcion)
{
    PonErr(E_FAIL_, origen, descripcion);
    return resultado(Numeracion::ErrorBd);
}

// Told once the caller's transaction has ended, so that no box waits with the bases
// locked.
void aviso(const Base& base, const QString& titulo, const QString& l1, const QString& l2, int antes = 4)
{
    CajaFueraDeTransaccion(base.sesion(),
        SaltosDeLinea(antes) + l1 + SaltosDeLinea(1) + l2 + SaltosDeLinea(3), vbInformation, titulo);
}

// ACTCONTADOR's refusals: their message, then the closing one.
NumeroContador rechazaAct(const Base& base, const QString& l1, const QString& l2)
{
    const QString t = QStringLiteral("Funcion ACTCONTADOR");
    aviso(base, t, l1, l2);
    aviso(base, t, QStringLiteral("Por el error anteriormente descrito,"),
        QStringLiteral("devuelve un Nº de contador todo = '9»"));
    // The number stays 0 and the text empty, so callers must test the state rather than look for
    // nines.
    return resultado(Numeracion::Rechazado);
}

NumeroContador rechazaCancel(const Base& base, const QString& l1, const QString& l2)
{
    aviso(base, QStringLiteral("Funcion DimeNdCancel"), l1, l2);
    MensajeFueraDeTransaccion(base.sesion(),
        QStringLiteral("Por el error indicado, el Nº de Cancelación es «99999999»"), vbInformation);
    return resultado(Numeracion::Rechazado);
}

// The refusal of a date outside the two open fiscal years, or of no date; empty
// when the date is inside them.
QStringList fueraDeEjercicios(const LimitesEjercicios& l, const QDate& fecha, const QString& quePide)
{
    // Tested first because an invalid QDate compares as earlier than a valid one and would be told
    // as a date before iniAnte.
    if (!fecha.isValid())
        return { quePide + QLatin1Char(','), QStringLiteral("pero con fecha NO LOGICA.") };
    if (fecha < l.iniAnte)
        return { quePide + QStringLiteral(", pero la fecha"),
            QStringLiteral("indicada es anterior a ") + FechaLarga(l.iniAnte) };
    if (fecha >= l.tope)
        return { quePide + QStringLiteral(", pero la fecha"),
            QStringLiteral("indicada es igual o posterior a ") + FechaLarga(l.tope) };
    return {};
}

// A counter with no number left in its width.
QStringList agotado(const QString& codigo, const QVariant& guardado, int ancho)
{
    return { QStringLiteral("El contador ") + codigo + QStringLiteral(" ha llegado al Nº ") + guardado.toString()
            + QLatin1Char(','),
        QStringLiteral("y no le quedan números de ") + QString::number(ancho) + QStringLiteral(" cifras.") };
}

// Writes the number (and the date, when given) and commits the set.
bool guarda(RsEditable& rs, const Columnas& c, qint64 n, const QDate& dia)
{
    // Callers must have checked the range with esEntero or cabe before this narrowing to 32 bits.
    rs.setValor(c.numero, qint32(n));
    if (dia.isValid())
        rs.setValor(c.dia, dia);
    const bool ok = rs.Update();
    // Close comes first in the condition so that the set is closed even when Update failed.
    return rs.Close() && ok;
}

NumeroContador dado(qint64 n, int ancho)
{
    return NumeroContador { Numeracion::Dado, qint32(n),
        QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')) };
}

// Adds the row of the cancellation counter, each year starting at its first number.
bool altaCancel(RsEditable& rs, const LimitesEjercicios& l, int ancho)
{
    rs.AddNew();
    rs.setValor(QStringLiteral("CdCnt"), kCancel);
    rs.setValor(QStringLiteral("TxCnt"), QStringLiteral("Contador de Cancelaciones"));
    rs.setValor(QStringLiteral("CtrlDia"), QStringLiteral("N"));
    rs.setValor(QStringLiteral("CntAuto"), QStringLiteral("S"));
    rs.setValor(QStringLiteral("UDiaAnte"), l.iniAnte);
    // One below the first number, since a draw adds one to what is stored: for width 8 and 2024 it
    // stores 40000000 and the first draw gives 40000001.
    rs.setValor(QStringLiteral("CntAnte"), qint32(primero(l.iniAnte, ancho) - 1));
    rs.setValor(QStringLiteral("UDiaActu"), l.iniActu);
    rs.setValor(QStringLiteral("CntActu"), qint32(primero(l.iniActu, ancho) - 1));
    rs.setValor(QStringLiteral("CntOld"), 0);
    rs.setValor(QStringLiteral("UDiaOld"), kDiaCero);
    return rs.Update();
}

} // namespace

NumeroContador NumeroContador::siguiente(int i) const
{
    if (!dado())
        return *this;
    const qint32 n = numero + i;
    // The width comes from this number's own text, so 000099 is followed by 000100.
    return NumeroContador { Numeracion::Dado, n, QStringLiteral("%1").arg(n, int(texto.size()), 10, QLatin1Char('0')) };
}

NumeroContador ACTCONTADOR(const QString& codigo, const QDate& fecha)
{
    return ACTCONTADOR(Estado().ConexionDalVex, codigo, fecha);
}

NumeroContador ACTCONTADOR(const Base& base, const QString& codigo, const QDate& fecha, int cuantos)
{
    const QString origen = QStringLiteral("ACTCONTADOR");
    const int ancho = Constantes().LongCdDo - Constantes().LongCdAs;
    const auto limites = LimitesDeEjercicios();
    if (!limites || ancho < 1)
        return errorBd(origen, QStringLiteral("Constantes de contabilidad sin cargar"));
    if (!base.valida())
        return errorBd(origen, QStringLiteral("La base de contabilidad no está abierta"));

    auto rs = AbreRecordsetEditable(base, kTabla, QStringLiteral("CdCnt = ?"), { codigo });
    if (!rs)
        return resultado(Numeracion::ErrorBd);
    if (rs->vacio())
        return rechazaAct(base, QStringLiteral("Se pide Nº del contador ") + codigo + QLatin1Char(','),
            QStringLiteral("pero no existe dicho contador."));
    const QStringList fuera = fueraDeEjercicios(*limites, fecha, QStringLiteral("Se pide Nº de un contador"));
    if (!fuera.isEmpty())
        return rechazaAct(base, fuera.at(0), fuera.at(1));

    const Columnas c = columnasDe(*limites, fecha);
    const QVariant guardado = rs->valor(c.numero);
    const QDate ultimo = rs->fecha(c.dia);
    // A draw on the same day as the last one passes; only an earlier date is refused, and a row
    // without a last date accepts the first draw.
    if (rs->texto(QStringLiteral("CtrlDia")) == QLatin1String("S") && ultimo.isValid() && fecha < ultimo) {
        aviso(base, QStringLiteral("Funcion ACTCONTADOR"),
            QStringLiteral("Contador ") + codigo + QStringLiteral(" con Nº ") + guardado.toString(),
            QStringLiteral("se utilizo con fecha ") + FechaLarga(ultimo), 3);
        rs->Close();
        return resultado(Numeracion::FechaAnterior);
    }
    const qint64 n = guardado.isNull() ? primero(c.inicio, ancho) : guardado.toLongLong() + 1;
    // A count below one is taken as one. Stored 400000 with cuantos 3 gives n = 400001 and
    // ultimoDado = 400003: the row keeps 400003 and the caller gets 400001.
    const qint64 ultimoDado = n + std::max(cuantos, 1) - 1;
    if (n < 0) {
        const QStringList l = agotado(codigo, guardado, ancho);
        return rechazaAct(base, l.at(0), l.at(1));
    }
    // Checked on the last of the block, since that is the one written; n is no longer negative
    // here, so a failure means a number above the 32-bit maximum.
    if (!esEntero(ultimoDado)) {
        rs->Close();
        return errorBd(origen, QStringLiteral("Desbordamiento"));
    }
    // The date is written whatever CtrlDia says, so in a counter without date control it can move
    // back.
    if (!guarda(*rs, c, ultimoDado, fecha))
        return resultado(Numeracion::ErrorBd);
    return dado(n, ancho);
}

NumeroContador EnCodigoDeDocumento(const Base& base, const QString& codigo, const NumeroContador& n, int cuantos)
{
    const int cifras = Constantes().LongCdDo - int(codigo.size());
    // The last number of the block is the longest, so testing it covers the others. With LongCdDo
    // 8 and a two-character code, 999999 drawn with cuantos 2 ends in 1000000, seven digits for
    // six places, and is refused.
    if (!n.dado() || n.siguiente(std::max(cuantos, 1) - 1).texto.size() <= cifras)
        return n;
    const QStringList l = agotado(codigo, n.numero - 1, cifras);
    return rechazaAct(base, l.at(0), l.at(1));
}

NumeroContador DimeNdCancel(const QDate& fecha) { return DimeNdCancel(Estado().ConexionDalVex, fecha); }

NumeroContador DimeNdCancel(const Base& base, const QDate& fecha, int cuantos)
{
    const QString origen = QStringLiteral("DimeNdCancel");
    // Cancellation numbers are whole numbers of the database: nine digits at most.
    const int ancho = std::min(Constantes().LongCdDo, 9);
    const auto limites = LimitesDeEjercicios();
    if (!limites || ancho < 1)
        return errorBd(origen, QStringLiteral("Constantes de contabilidad sin cargar"));
    const QStringList fuera = fueraDeEjercicios(*limites, fecha, QStringLiteral("Se pide Nº de cancelación"));
    if (!fuera.isEmpty())
        return rechazaCancel(base, fuera.at(0), fuera.at(1));
    if (!base.valida())
        return errorBd(origen, QStringLiteral("La base de contabilidad no está abierta"));

    auto rs = AbreRecordsetEditable(base, kTabla, QStringLiteral("CdCnt = ?"), { kCancel });
    if (!rs)
        return resultado(Numeracion::ErrorBd);
    if (rs->vacio()) {
        // Another workstation may add it at the same moment: its row then holds.
        if (!altaCancel(*rs, *limites, ancho) && Err().numero != ErrClaveDuplicada)
            return resultado(Numeracion::ErrorBd);
        if (!rs->Close())
            return resultado(Numeracion::ErrorBd);
        // Read again rather than used as added, so that numbering continues from the row that is
        // really there, this one's or the other workstation's.
        rs = AbreRecordsetEditable(base, kTabla, QStringLiteral("CdCnt = ?"), { kCancel });
        if (!rs)
            return resultado(Numeracion::ErrorBd);
        if (rs->vacio()) {
            rs->Close();
            return rechazaCancel(base, QStringLiteral("Se pide Nº del contador 'NC', y dicho"),
                QStringLiteral("contador no existe, tras darlo de alta."));
        }
    }
    const Columnas c = columnasDe(*limites, fecha);
    const QVariant guardado = rs->valor(c.numero);
    const qint64 n = guardado.isNull() ? primero(c.inicio, ancho) : guardado.toLongLong() + 1;
    // The whole block must fit, or nothing is written: in 8 digits, a stored 99999998 still allows
    // one number but not two.
    if (!cabe(n + std::max(cuantos, 1) - 1, ancho)) {
        rs->Close();
        const QStringList l = agotado(kCancel, guardado, ancho);
        return rechazaCancel(base, l.at(0), l.at(1));
    }
    // The last date only moves forward; an empty one stays empty.
    const QDate ultimo = rs->fecha(c.dia);
    // An invalid QDate tells guarda to leave the date column alone, which happens for an equal or
    // earlier date as well as for an empty one.
    if (!guarda(*rs, c, n + std::max(cuantos, 1) - 1, ultimo.isValid() && ultimo < fecha ? fecha : QDate()))
        return resultado(Numeracion::ErrorBd);
    return dado(n, ancho);
}

} // namespace velmor
