/*
 * Collects the account and document pairs touched by new movements and cancels the pending
 * movements of a pair once debit equals credit. AddArrayCdDo_SiNew joins each pair into one
 * fixed-width key; CancelaMovtosDocto takes the two padded pieces of such a key, so it strips the
 * padding before it queries. Both read through ConexionDalVex after checking that it is open, and
 * both return true when there is simply nothing to do, keeping false for failures.
 */
#include "accounting/FunCancelaciones.h"

#include "accounting/BaseContaAbierta.h"

#include "core/Estado.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Transaccion.h"

#include <stdexcept>

namespace velmor
{

namespace
{

constexpr std::int32_t kErrDesbordamiento = 6;

QString delMvto(qint32 recno, const QString& resto)
{
    return QStringLiteral("El Mvto con Recno ") + QString::number(recno) + resto;
}

// A stored code without the blanks that pad it in a list entry.
QString sinBlancosFinales(const QString& s)
{
    // Only trailing spaces go: "4300001 " becomes "4300001", leading blanks stay, and a text of
    // blanks alone becomes empty.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

bool AddArrayCdDo_SiNew(qint32 recno, QStringList& arrayCdDo, int longCdCt, int longCdDo, int longTit4)
{
    if (recno == 0) {
        const QString texto = QStringLiteral("El Recno indicado con valor igual CERO");
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Error Procedimiento 'AddArrayCdDo_SiNew':") + SaltosDeLinea(1)
                + texto + SaltosDeLinea(5),
            vbOKOnly + vbCritical, texto);
        return true;
    }
    const Base base = Estado().ConexionDalVex;
    if (!BaseContaAbierta(base, QStringLiteral("AddArrayCdDo_SiNew")))
        return false;
    auto mvto = AbreRecordsetLectura(base,
        QStringLiteral("SELECT CsiCan, CdDo, CdCt FROM ") + base.tabla(QStringLiteral("Movtos"))
            + QStringLiteral(" WHERE Recno = ?"),
        { recno });
    if (!mvto)
        return false;
    // From here on a data problem returns true with the list untouched, so the caller goes on with
    // its other movements; only a failed read returns false.
    if (mvto->vacio()) {
        MuestraMensaje(delMvto(recno, QStringLiteral(" ha desaparecido")), vbInformation);
        return true;
    }
    const QVariant csiCan = mvto->valor(QStringLiteral("CsiCan"));
    if (csiCan.isNull()) {
        MuestraMensaje(delMvto(recno, QStringLiteral(" tiene CsiCan con valor NULO")), vbInformation);
        return true;
    }
    if (csiCan.toString() == QLatin1String("C"))
        return true;
    const QVariant cdDo = mvto->valor(QStringLiteral("CdDo"));
    if (cdDo.isNull()) {
        MuestraMensaje(delMvto(recno, QStringLiteral(" tiene CdDo con valor NULO")), vbInformation);
        return true;
    }
    const QVariant cdCt = mvto->valor(QStringLiteral("CdCt"));
    if (cdCt.isNull()) {
        MuestraMensaje(delMvto(recno, QStringLiteral(" tiene CdCt con valor NULO")), vbInformation);
        return true;
    }
    // The ledger is found by the first longTit4 characters of the account: with 4, account
    // "43000012" looks up "4300".
    const QString cdTi = cdCt.toString().left(longTit4);
    auto titulo = AbreRecordsetLectura(base,
        QStringLiteral("SELECT TerBan FROM ") + base.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { cdTi });
    if (!titulo)
        return false;
    if (titulo->vacio()) {
        MuestraMensaje(QStringLiteral("El Titulo <") + cdTi + QStringLiteral("> no Existe"), vbInformation);
        return true;
    }
    const QVariant terBan = titulo->valor(QStringLiteral("TerBan"));
    if (terBan.isNull()) {
        const QString texto = QStringLiteral("El Titulo <") + cdTi + QStringLiteral("> tiene 'TerBan' con valor NULO");
        MuestraCaja(SaltosDeLinea(4) + texto + SaltosDeLinea(3), vbOKOnly + vbInformation, texto);
        return true;
    }
    if (terBan.toString() != QLatin1String("T"))
        return true;
    // The last argument cuts text that is too long, so the key has one fixed length and can be
    // split by position. With lengths 8 and 6, "4300001" and "F12" give "4300001 F12   ", 14
    // characters.
    const QString clave = cdCt.toString().leftJustified(longCdCt, QLatin1Char(' '), true)
        + cdDo.toString().leftJustified(longCdDo, QLatin1Char(' '), true);
    // Several movements of one document yield a single key, so the document is examined once.
    if (!arrayCdDo.contains(clave))
        arrayCdDo.append(clave);
    return true;
}

bool CancelaMovtosDocto(
    qint32 ndCancel, const QString& cdCt, const QString& cdDo, const QDate& efCan, const EtiquetaProgreso& etiqueta)
{
    // Calling an empty std::function throws, hence the test before each text.
    const auto progreso = [&](const QString& texto) {
        if (etiqueta)
            etiqueta(texto);
    };
    progreso(QStringLiteral("Localiza Cuenta <") + cdCt + QStringLiteral("> del Docto <") + cdDo + QStringLiteral(">"));
    const Base base = Estado().ConexionDalVex;
    if (!BaseContaAbierta(base, QStringLiteral("CancelaMovtosDocto")))
        return false;
    // Marks of this call are undone together when one of them fails.
    Transaccion t(base.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    // Only rows still marked "P" are taken, so movements cancelled earlier count in neither sum.
    auto rs = AbreRecordsetEditable(base, QStringLiteral("Movtos"), QStringLiteral("CsiCan = ? AND CdCt = ? AND CdDo = ?"),
        { QStringLiteral("P"), sinBlancosFinales(cdCt), sinBlancosFinales(cdDo) });
    if (!rs)
        return false;
    if (rs->vacio()) {
        progreso(QStringLiteral("Documento <") + cdDo + QStringLiteral("> en Cuenta <") + cdCt
            + QStringLiteral("> Sin Movimientos"));
        rs->Close();
        return t.confirma();
    }
    Importe debe;
    Importe haber;
    try {
        // The first pass only adds up; no row is written until both totals are known.
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            progreso(QStringLiteral("Suma Movimiento con Recno <") + rs->texto(QStringLiteral("Recno"))
                + QStringLiteral(">"));
            const QVariant doh = rs->valor(QStringLiteral("DoH"));
            // A movement without a side joins neither sum but stays in the recordset, so the
            // second pass marks it too when the rest balance.
            if (doh.isNull())
                continue;
            if (rs->valor(QStringLiteral("Pts")).isNull()) {
                PonErr(ErrUsoNulo, QStringLiteral("CancelaMovtosDocto"),
                    QStringLiteral("Uso no válido de Null: movimiento ") + rs->texto(QStringLiteral("Recno"))
                        + QStringLiteral(" sin importe"));
                MuestraErrorProducido();
                return false;
            }
            // Any side other than "D" counts as credit.
            if (doh.toString() == QLatin1String("D"))
                debe += rs->importe(QStringLiteral("Pts"));
            else
                haber += rs->importe(QStringLiteral("Pts"));
        }
    } catch (const std::overflow_error&) {
        PonErr(kErrDesbordamiento, QStringLiteral("CancelaMovtosDocto"), QStringLiteral("Desbordamiento"));
        MuestraErrorProducido();
        return false;
    }
    // The comparison is exact: a debit of 100.00 against credits of 60.00 and 40.00 is cancelled,
    // while against 60.00 alone all stay pending and the call still succeeds.
    if (debe != haber) {
        progreso(QStringLiteral("Movtos Cta <") + cdCt + QStringLiteral("> Docto <") + cdDo
            + QStringLiteral("> no cuadran"));
        rs->Close();
        return t.confirma();
    }
    progreso(QStringLiteral("Cancela Movtos Cta<") + cdCt + QStringLiteral("> Docto<") + cdDo + QStringLiteral(">"));
    // The summing pass ended past the last row, so the walk has to start again from the first.
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        rs->setValor(QStringLiteral("CsiCan"), QStringLiteral("C"));
        rs->setValor(QStringLiteral("EfCan"), efCan);
        rs->setValor(QStringLiteral("NdCancel"), ndCancel);
        if (!rs->Update()) {
            MuestraErrorProducido();
            return false;
        }
    }
    // The order matters: a failed Close skips the confirmation, and the marks are not kept.
    if (!rs->Close() || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace velmor
