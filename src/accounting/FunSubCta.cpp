/*
 * Adds one stored movement to the yearly sums, or takes it out again. SumaMovtoEnSubCta checks the
 * base and the sign, and aplicaMovimiento then reads the movement and works out its row key, year
 * and fiscal month inside one transaction. Each sums row is changed through aplica, once for a
 * movement of the current year and twice for one of the previous year. The company constants and
 * year limits must be loaded first. A failure returns false before the transaction is confirmed,
 * so its work is undone.
 */
#include "accounting/FunSubCta.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <functional>
#include <stdexcept>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("SumaMovtoEnSubCta");

// Returns false so that a check can tell its message and leave in one statement; both forms of
// fallo do the same.
bool aviso(const QString& linea)
{
    MuestraMensaje(linea + SaltosDeLinea(2) + QStringLiteral("ANULA ASIENTO O MODIFICACION"), vbInformation, linea);
    return false;
}

bool fallo()
{
    MuestraErrorProducido();
    return false;
}

bool fallo(const QString& descripcion)
{
    PonErr(E_FAIL_, kOrigen, descripcion);
    return fallo();
}

// The year becomes part of a table name, which SQL cannot take as a bound value, so only the plain
// digits 0 to 9 pass.
bool dosCifras(const QString& t)
{
    return t.size() == 2 && t.at(0) >= u'0' && t.at(0) <= u'9' && t.at(1) >= u'0' && t.at(1) <= u'9';
}

// Makes the text exactly `ancho` characters long: at width 5, "430" gets two blanks and "430001"
// is cut to "43000".
QString ajusta(const QString& t, int ancho) { return t.leftJustified(ancho, QLatin1Char(' '), true); }

QString dosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

using Cambio = std::function<void(RsEditable& rs)>;

// Finds the row of a key in a year's table, made first with zeros when missing (so
// that two workstations adding its first movement at once both find it and change
// it in turn), and saves it changed.
bool aplica(const Base& b, const QString& anno, const QString& clave, const Cambio& cambia)
{
    const int lc = Constantes().LongCdCt;
    const int ls = Constantes().LongCdSe;
    QStringList campos { QStringLiteral("QueKey"), QStringLiteral("CdCt"), QStringLiteral("CdSe"),
        QStringLiteral("Dstn"), QStringLiteral("SldIni") };
    // Cuts the key back into its three parts by their widths, so it depends on the order in which
    // ClaveSubCta joins them. With widths 6 and 2, the account is characters 0 to 5, the section 6
    // to 7 and the destination the rest.
    QVariantList valores { clave, clave.left(lc).trimmed(), clave.mid(lc, ls).trimmed(), clave.mid(lc + ls).trimmed(),
        QVariant::fromValue(Importe()) };
    for (int m = 1; m <= 12; ++m) {
        campos << QStringLiteral("DebFis") + dosDigitos(m) << QStringLiteral("HabFis") + dosDigitos(m);
        valores << QVariant::fromValue(Importe()) << QVariant::fromValue(Importe());
    }
    if (!InsertaSiFalta(b, TablaSubCta(anno), campos, valores))
        return fallo();
    auto rs = AbreRecordsetEditable(b, TablaSubCta(anno), QStringLiteral("QueKey = ?"), { clave });
    if (!rs)
        return false;
    // With two rows for one key there is no telling which holds the sum, so the posting stops
    // without changing either.
    if (rs->RecordCount() > 1)
        return aviso(QStringLiteral("Sumas SubCta ") + anno + QStringLiteral(" Clave <") + clave
            + QStringLiteral("> Repetida"));
    if (rs->vacio())
        return fallo(QStringLiteral("Sumas SubCta ") + anno + QStringLiteral(": falta la clave <") + clave
            + QStringLiteral(">"));
    // The callback just sets column values; saving and closing stay here, so each change is saved
    // the same way.
    cambia(*rs);
    if (!rs->Update() || !rs->Close())
        return fallo();
    return true;
}

// A column plus an amount; an empty column counts as zero.
void suma(RsEditable& rs, const QString& columna, const Importe& importe)
{
    rs.setValor(columna, QVariant::fromValue(rs.importe(columna) + importe));
}

bool aplicaMovimiento(const Base& b, qint32 recno, int signo, const QString& indicador)
{
    const ConstantesDalVex& k = Constantes();
    const auto limites = LimitesDeEjercicios();
    if (!limites || !dosCifras(k.AnnoEjerAnte) || !dosCifras(k.AnnoEjerActu) || k.LongCdCt < 1)
        return fallo(QStringLiteral("Constantes de contabilidad sin cargar"));
    const QString n = QString::number(recno);

    // Everything the movement changes, or nothing.
    Transaccion todo(b.sesion());
    if (!todo.activa())
        return fallo();
    auto mov = AbreRecordsetEditable(b, QStringLiteral("Movtos"), QStringLiteral("RECNO = ?"), { recno });
    if (!mov)
        return false;
    if (mov->vacio())
        return aviso(QStringLiteral("Error: Perdido el Recno <") + n + QLatin1Char('>'));

    // Applies only when adding. When taking out, the account stays as stored, so the amount leaves
    // the account that the movement names now.
    if (indicador != QLatin1String("S") && signo == 1) {
        auto q = Consulta(b,
            QStringLiteral("SELECT 1 FROM ") + b.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ? AND SiNoMovtosProh = ?"),
            { mov->valor(QStringLiteral("CdCt")), QStringLiteral("S") });
        if (!q)
            return fallo();
        if (q->next()) {
            mov->setValor(QStringLiteral("CdCt"), VlrIniCtaMovtosProhibidos(QStringLiteral("G"), QString()));
            if (!mov->Update())
                return fallo();
        }
    }
    // Read after the possible move, so that the title, the key and the sums below all use the
    // account the movement ends up with.
    const QVariant cuenta = mov->valor(QStringLiteral("CdCt"));
    if (cuenta.isNull())
        return aviso(QStringLiteral("Error: El Recno <") + n + QStringLiteral("> no tiene cuenta"));
    const QString cdct = cuenta.toString();

    // The ledger code is the first LongTit4 characters of the account.
    auto tit = Consulta(b,
        QStringLiteral("SELECT ActPas FROM ") + b.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { cdct.left(k.LongTit4) });
    if (!tit)
        return fallo();
    if (!tit->next())
        return aviso(QStringLiteral("Perdido el mayor del Recno <") + n + QLatin1Char('>'));
    const QString actPas = tit->value(0).toString();

    const QString clave = ClaveSubCta(
        cdct, mov->texto(QStringLiteral("CdSe")), mov->texto(QStringLiteral("Dstn")));
    const QDate fecha = mov->fecha(QStringLiteral("Chafe"));
    if (!fecha.isValid())
        return aviso(QStringLiteral("Movimiento con Recno <") + n + QStringLiteral("> no tiene Fecha Lógica"));
    // The upper limit is exclusive: a movement dated on `tope` itself is refused. Here the pending
    // error is set but no box is shown.
    if (fecha < limites->iniAnte || fecha >= limites->tope) {
        PonErr(E_FAIL_, kOrigen,
            QStringLiteral("El Recno <") + n + QStringLiteral("> es de una fecha fuera de los ejercicios abiertos"));
        return false;
    }

    const Importe pts = mov->importe(QStringLiteral("Pts"));
    const Importe importe = signo < 0 ? -pts : pts;
    const bool debe = mov->texto(QStringLiteral("DoH")) == QLatin1String("D");
    // Fiscal months count from the first month of the year. If it starts in April, April gives 4 +
    // 1 - 4 = 1, while March gives 0 and becomes 12.
    int mes = fecha.month() + 1 - limites->iniActu.month();
    if (mes <= 0)
        mes += 12;
    const QString columna = (debe ? QStringLiteral("DebFis") : QStringLiteral("HabFis")) + dosDigitos(mes);
    const bool actual = fecha >= limites->iniActu;
    const auto alMes = [&](RsEditable& rs) { suma(rs, columna, importe); };
    if (!aplica(b, actual ? k.AnnoEjerActu : k.AnnoEjerAnte, clave, alMes))
        return false;

    if (!actual) {
        // The previous year's movement carries into the current year's opening
        // balance; management ledgers carry into the profit-and-loss account.
        QString claveSaldo = clave;
        // Only the account part of the key is replaced, so the section and destination keep their
        // own balances under the profit-and-loss account.
        if (actPas == QLatin1String("G") || actPas == QLatin1String("J"))
            claveSaldo = ajusta(VlrIniCtaPerdiGanan(QStringLiteral("G"), QString()), k.LongCdCt)
                + clave.mid(k.LongCdCt);
        const auto alSaldo = [&](RsEditable& rs) {
            // The opening balance is debit less credit: a debit of 100 adds 100 and a credit of
            // 100 takes 100 away. Taking a movement out turns both round, as `importe` already
            // carries the sign.
            suma(rs, QStringLiteral("SldIni"), debe ? importe : -importe);
        };
        if (!aplica(b, k.AnnoEjerActu, claveSaldo, alSaldo))
            return false;
    }
    if (!mov->Close() || !todo.confirma())
        return fallo();
    return true;
}

} // namespace

QString TablaSubCta(const QString& anno) { return QStringLiteral("SubCta") + anno; }

QString ClaveSubCta(const QString& cuenta, const QString& seccion, const QString& destino)
{
    const ConstantesDalVex& k = Constantes();
    // The parts have fixed widths, so different codes cannot run together into the same key unless
    // they are cut.
    return ajusta(cuenta, k.LongCdCt) + ajusta(seccion, k.LongCdSe) + ajusta(destino, k.LongCdCt);
}

bool SumaMovtoEnSubCta(qint32 recno, int signo, const QString& indicador)
{
    return SumaMovtoEnSubCta(Estado().ConexionDalVex, recno, signo, indicador);
}

bool SumaMovtoEnSubCta(const Base& base, qint32 recno, int signo, const QString& indicador)
{
    if (!base.valida())
        return fallo(QStringLiteral("La base de contabilidad no está abierta"));
    // The posting below looks only at whether the sign is negative, so a 2 would otherwise count
    // as +1.
    if (signo != 1 && signo != -1)
        return fallo(QStringLiteral("Signo no válido: ") + QString::number(signo));
    // An overflow in the amounts becomes a pending error and a false, so the caller has one kind
    // of failure to handle.
    try {
        return aplicaMovimiento(base, recno, signo, indicador);
    } catch (const std::overflow_error&) {
        // The work of the movement has been undone on the way out.
        PonErr(6, kOrigen, QStringLiteral("Desbordamiento"));
        return fallo();
    }
}

} // namespace velmor
