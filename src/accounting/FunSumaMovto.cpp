#include "accounting/FunSumaMovto.h"

#include "core/Estado.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QRegularExpression>
#include <stdexcept>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("SumaMovto");
constexpr std::int32_t kErrDesbordamiento = 6;
constexpr std::int32_t kErrArgumento = 5;
constexpr std::int32_t kErrObjetoNoAsignado = 91;
constexpr std::int32_t kErrUsoNulo = 94;

bool falla(std::int32_t numero, const QString& descripcion)
{
    PonErr(numero, kOrigen, descripcion);
    MuestraErrorProducido();
    return false;
}

QString ajusta(const QString& s, int largo) { return s.leftJustified(largo, QLatin1Char(' '), true); }

const QString kLogico = QStringLiteral("ERROR LOGICO HARWARE/SOFTWARE:");
const QString kEstando = QStringLiteral("Estando en Procedimiento 'SumaMovto'");

void avisaSinRecno(qint32 recno)
{
    const QString n = QString::number(recno);
    MuestraCaja(SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL RECNO <") + n
            + QStringLiteral(">") + SaltosDeLinea(4) + kEstando + SaltosDeLinea(7)
            + QStringLiteral("RECORDAR: NO SE ACTUALIZA ESTE MOVTO") + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido el Recno ") + n);
}

void avisaSinCuenta(qint32 recno)
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("El Recno <") + QString::number(recno)
            + QStringLiteral("> no tiene cuenta,") + SaltosDeLinea(5) + QStringLiteral("o es Nula. NO SE ACTUALIZA")
            + SaltosDeLinea(8),
        vbOKOnly + vbCritical, QStringLiteral("Recno sin Cuenta o Valor Nulo"));
}

void avisaSinMayor(qint32 recno, const QString& cdTi)
{
    const QString con = QStringLiteral("con Recno = <") + QString::number(recno) + QStringLiteral(">");
    MuestraCaja(SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL MAYOR <") + cdTi
            + QStringLiteral("> del Movimiento") + SaltosDeLinea(1) + con + SaltosDeLinea(4) + kEstando
            + SaltosDeLinea(7) + QStringLiteral("RECORDAR: NO SE ACTUALIZA EL MOVIMIENTO") + SaltosDeLinea(1) + con
            + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido Mayor ") + cdTi);
}

void avisaSinFecha(qint32 recno)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El Movimiento con Recno=<") + QString::number(recno)
            + QStringLiteral(">,") + SaltosDeLinea(1) + QStringLiteral("tiene una fecha que no es Lógica")
            + SaltosDeLinea(4) + QStringLiteral("NO SE ACTUALIZA ESTE MOVIMIENTO") + SaltosDeLinea(6),
        vbOKOnly + vbInformation, QStringLiteral("Movimiento con Fecha NO LOGICA"));
}

// Whether every amount of the current row is zero once `columna` holds `nuevo`.
bool quedaACero(const RsEditable& rs, const QString& columna, Importe nuevo)
{
    if (nuevo != Importe())
        return false;
    for (int i = 0; i < rs.numCampos(); ++i) {
        const QString n = rs.nombreCampo(i);
        if (n.compare(columna, Qt::CaseInsensitive) == 0)
            continue;
        const bool esImporte = n.startsWith(QLatin1String("SldIni"), Qt::CaseInsensitive)
            || n.startsWith(QLatin1String("DebFis"), Qt::CaseInsensitive)
            || n.startsWith(QLatin1String("HabFis"), Qt::CaseInsensitive);
        if (esImporte && rs.importe(n) != Importe())
            return false;
    }
    return true;
}

// Adds the amount to a column of the sums row of account, section and destination
// (the parts padded to their widths), adding the row when it is missing. An empty
// column takes the amount as it is. `sinRastro`: see ConstantesSumaMovto.
bool sumaEnFila(const Base& base, const QString& tabla, const QString& cuenta, const QString& seccion,
    const QString& destino, const QString& columna, Importe importe, bool sinRastro)
{
    const QString clave = cuenta + seccion + destino;
    // A missing row is made first, so that two workstations adding the first movement
    // of the account at once both find it and add to it in turn.
    if (!sinRastro
        && !InsertaSiFalta(base, tabla,
            { QStringLiteral("QueKey"), QStringLiteral("CdCt"), QStringLiteral("CdSe"), QStringLiteral("Dstn") },
            { clave, cuenta.trimmed(), seccion.trimmed(), destino.trimmed() })) {
        MuestraErrorProducido();
        return false;
    }
    auto rs = AbreRecordsetEditable(base, tabla, QStringLiteral("QueKey = ?"), { clave });
    if (!rs)
        return false;
    if (!rs->tieneCampo(columna))
        return falla(ErrSentenciaRechazada,
            QStringLiteral("La tabla ") + tabla + QStringLiteral(" no tiene la columna ") + columna);
    if (rs->vacio())
        return rs->Close();
    const Importe nuevo = rs->valor(columna).isNull() ? importe : rs->importe(columna) + importe;
    if (sinRastro && quedaACero(*rs, columna, nuevo)) {
        if (!rs->Delete() || !rs->Close()) {
            MuestraErrorProducido();
            return false;
        }
        return true;
    }
    rs->setValor(columna, QVariant::fromValue(nuevo));
    if (!rs->Update() || !rs->Close()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

bool suma(const Base& base, qint32 recno, int signo, const ConstantesSumaMovto& c)
{
    auto mvto = AbreRecordsetLectura(base,
        QStringLiteral("SELECT CdCt, CdSe, Dstn, Chafe, Pts, DoH FROM ") + base.tabla(QStringLiteral("Movtos"))
            + QStringLiteral(" WHERE Recno = ?"),
        { recno });
    if (!mvto)
        return false;
    if (mvto->vacio()) {
        avisaSinRecno(recno);
        return false;
    }
    QVariant cdCt = mvto->valor(QStringLiteral("CdCt"));
    if (signo > 0 && !cdCt.isNull()) {
        auto cerrada = AbreRecordsetLectura(base,
            QStringLiteral("SELECT CdCt FROM ") + base.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ? AND SiNoMovtosProh = ?"),
            { cdCt, QStringLiteral("S") });
        if (!cerrada)
            return false;
        if (!cerrada->vacio()) {
            if (!Ejecuta(base,
                    QStringLiteral("UPDATE ") + base.tabla(QStringLiteral("Movtos"))
                        + QStringLiteral(" SET CdCt = ? WHERE Recno = ?"),
                    { c.CtaMovtosProhibidos, recno })) {
                MuestraErrorProducido();
                return false;
            }
            cdCt = c.CtaMovtosProhibidos;
        }
    }
    if (cdCt.isNull()) {
        avisaSinCuenta(recno);
        return false;
    }
    const QString cdTi = cdCt.toString().left(c.LongTit4);
    auto titulo = AbreRecordsetLectura(base,
        QStringLiteral("SELECT ActPas FROM ") + base.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { cdTi });
    if (!titulo)
        return false;
    if (titulo->vacio()) {
        avisaSinMayor(recno, cdTi);
        return false;
    }
    QString cuenta = ajusta(cdCt.toString(), c.LongCdCt);
    const QString seccion = ajusta(mvto->texto(QStringLiteral("CdSe")), c.LongCdSe);
    const QString destino = ajusta(mvto->texto(QStringLiteral("Dstn")), c.LongCdCt);

    const QDate chafe = mvto->fecha(QStringLiteral("Chafe"));
    if (!chafe.isValid()) {
        avisaSinFecha(recno);
        return false;
    }
    if (chafe < c.FechaIniEjerAnte || chafe >= c.FechaTopeEjerActu)
        return true;

    if (mvto->valor(QStringLiteral("Pts")).isNull())
        return falla(kErrUsoNulo,
            QStringLiteral("Uso no válido de Null: el movimiento ") + QString::number(recno)
                + QStringLiteral(" no tiene importe"));
    const Importe pts = mvto->importe(QStringLiteral("Pts"));
    const Importe importe = signo > 0 ? pts : -pts;
    int mes = chafe.month() + 1 - c.MesIniEjer;
    if (mes < 1)
        mes += 12;
    const bool debe = mvto->texto(QStringLiteral("DoH")) == QLatin1String("D");
    const QString columna
        = (debe ? QStringLiteral("DebFis") : QStringLiteral("HabFis")) + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString tablaActu = QStringLiteral("SubCta") + c.AnnoEjerActu;

    if (chafe >= c.FechaIniEjerActu)
        return sumaEnFila(base, tablaActu, cuenta, seccion, destino, columna, importe, c.SinRastro);

    if (!sumaEnFila(base, QStringLiteral("SubCta") + c.AnnoEjerAnte, cuenta, seccion, destino, columna, importe,
            c.SinRastro))
        return false;
    // The previous year's result goes to the profit-and-loss account.
    if (titulo->texto(QStringLiteral("ActPas")) == QLatin1String("G"))
        cuenta = ajusta(c.CtaPerdiGanan, c.LongCdCt);
    return sumaEnFila(base, tablaActu, cuenta, seccion, destino, QStringLiteral("SldIni"), debe ? importe : -importe,
        c.SinRastro);
}

} // namespace

bool SumaMovto(qint32 recno, int signo, const QString& flag, const ConstantesSumaMovto& c)
{
    Q_UNUSED(flag);
    const Base base = Estado().ConexionDalVex;
    if (!base.valida())
        return falla(kErrObjetoNoAsignado, QStringLiteral("Base de contabilidad no abierta"));
    if (signo != 1 && signo != -1)
        return falla(kErrArgumento, QStringLiteral("Signo no válido: ") + QString::number(signo));
    // The years name the sums tables.
    static const QRegularExpression dosCifras(QStringLiteral("^[0-9]{2}$"));
    if (!dosCifras.match(c.AnnoEjerAnte).hasMatch() || !dosCifras.match(c.AnnoEjerActu).hasMatch())
        return falla(kErrArgumento,
            QStringLiteral("Ejercicios abiertos no válidos: «") + c.AnnoEjerAnte + QStringLiteral("» y «")
                + c.AnnoEjerActu + QStringLiteral("»"));
    if (c.MesIniEjer < 1 || c.MesIniEjer > 12 || !c.FechaIniEjerAnte.isValid() || !c.FechaIniEjerActu.isValid()
        || !c.FechaTopeEjerActu.isValid())
        return falla(kErrArgumento, QStringLiteral("Fechas de los ejercicios abiertos no válidas"));

    // Everything this call writes stands or falls together.
    Transaccion t(base.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    try {
        if (!suma(base, recno, signo, c))
            return false;
    } catch (const std::overflow_error&) {
        return falla(kErrDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    if (!t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace velmor
