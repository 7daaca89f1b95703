#include "mail/ColaCorreo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/FlsKum.h"

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

const QString kTabla = QStringLiteral("ENVIOSMAIL");
// First character of the document name of a row claimed before claims named their
// session: a claim of no running session.
const QString kMarca = QStringLiteral("*");
const QString kSalto = QStringLiteral("\r\n");
const QString kAceptado = QString::fromLatin1(kTestigoCorreoAceptado);

QString fecha(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDate d = FechaDe(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString importe(const QVariant& v, const QString& mascara)
{
    return v.isNull() ? QString() : FormateaImporte(ImporteDe(v), mascara);
}

// A row claimed the old way gets its name back; when the name was queued again
// meanwhile, the newer row stands for it.
void devuelveNombreAntiguo(const Base& kum, qint64 recno, const QString& doctoPdf)
{
    const QString tabla = kum.tabla(kTabla);
    const QString nombre = doctoPdf.mid(kMarca.size());
    bool ok = false;
    const QVariant otra
        = ValorUnico(kum, QStringLiteral("SELECT RECNO FROM ") + tabla + QStringLiteral(" WHERE DoctoPdf = ?"), {nombre}, &ok);
    if (!ok)
        return;
    if (otra.isValid() && !otra.isNull())
        Ejecuta(kum, QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE RECNO = ? AND DoctoPdf = ?"),
                {recno, doctoPdf});
    else
        Ejecuta(kum, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET DoctoPdf = ? WHERE RECNO = ? AND DoctoPdf = ?"),
                {nombre, recno, doctoPdf});
}

// The queue rows the condition selects, in its order.
QList<FilaEnvioMail> leeFilas(const Base& kum, const QString& condicion, const QVariantList& valores)
{
    auto q = Consulta(kum,
                      QStringLiteral("SELECT RECNO, DoctoPdf, DirecDelMail, TipoLiq, FeLiq, TxCo, TxLocal, PtsLiquid, "
                                     "RbosPdtesProp, Testigo FROM ")
                          + kum.tabla(kTabla) + condicion,
                      valores);
    QList<FilaEnvioMail> filas;
    while (q && q->next()) {
        FilaEnvioMail f;
        f.recno = q->value(0).toLongLong();
        f.doctoPdf = q->value(1).toString();
        f.direcDelMail = q->value(2).toString();
        f.tipoLiq = q->value(3);
        f.feLiq = q->value(4);
        f.txCo = q->value(5);
        f.txLocal = q->value(6);
        f.ptsLiquid = q->value(7);
        f.rbosPdtesProp = q->value(8);
        f.testigo = q->value(9).toString();
        filas << f;
    }
    return filas;
}

// The row as it stands while this session holds it; nothing once a print of the
// settlement has taken it over.
std::optional<FilaEnvioMail> filaRetenida(const Base& kum, qint64 recno, const QString& mio)
{
    const QList<FilaEnvioMail> f = leeFilas(kum, QStringLiteral(" WHERE RECNO = ? AND Testigo = ?"), {recno, mio});
    if (f.isEmpty())
        return std::nullopt;
    return f.first();
}

// The first row after despuesDe that no running session has claimed.
std::optional<FilaEnvioMail> filaDesde(const Base& kum, qint64 despuesDe)
{
    Sesion* sesion = kum.sesion();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const QList<FilaEnvioMail> filas = leeFilas(kum, QStringLiteral(" WHERE RECNO > ? ORDER BY RECNO"), {despuesDe});
        bool antiguas = false;
        for (const FilaEnvioMail& f : filas) {
            if (f.testigo == kAceptado)
                continue; // sent already
            if (f.testigo.isEmpty() && f.doctoPdf.startsWith(kMarca)) {
                devuelveNombreAntiguo(kum, f.recno, f.doctoPdf);
                antiguas = true;
                continue;
            }
            if (f.testigo.isEmpty() || (f.testigo != sesion->testigo() && !sesion->viva(f.testigo)))
                return f;
        }
        if (!antiguas)
            break;
    }
    return std::nullopt;
}

// The row of a mail the server accepted leaves the queue, only while this session
// still holds the version it sent: a print that took it over meanwhile queued a newer
// one, which stays. False when the delete failed.
bool sacaDeLaCola(const Base& kum, qint64 recno, const QString& mio)
{
    return Ejecuta(kum, QStringLiteral("DELETE FROM ") + kum.tabla(kTabla) + QStringLiteral(" WHERE RECNO = ? AND Testigo = ?"),
                   {recno, mio});
}

// A row that could not leave the queue is marked as sent, so that no later walk
// sends it again.
// False only when the base refused the update (a row another session claimed
// meanwhile is that session's).
bool marcaAceptada(const Base& kum, qint64 recno, const QString& mio)
{
    return Ejecuta(kum, QStringLiteral("UPDATE ") + kum.tabla(kTabla) + QStringLiteral(" SET Testigo = ? WHERE RECNO = ? AND Testigo = ?"),
                   {kAceptado, recno, mio});
}

// Rows still waiting to be sent.
int cuentaPendientes(const Base& kum)
{
    return ValorUnico(kum,
                      QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(kTabla)
                          + QStringLiteral(" WHERE COALESCE(Testigo, '') <> ?"),
                      {kAceptado})
        .toInt();
}

} // namespace

QString AsuntoLiquidacion(const FilaEnvioMail& f)
{
    return QStringLiteral("Envio Liquidación del ") + fecha(f.feLiq);
}

QString TextoLiquidacion(const FilaEnvioMail& f, const QString& mascara)
{
    const QString tipo = f.tipoLiq.toString();
    QString t = QStringLiteral("Señores: ") + kSalto + kSalto + QStringLiteral("Adjunto ");
    if (tipo == QLatin1String("O"))
        t += QStringLiteral("Liquidación Ordinaria");
    else if (tipo == QLatin1String("E"))
        t += QStringLiteral("Liquidación ExtraOrdinaria");
    else
        t += QStringLiteral("Liquidación Depósito");
    t += QStringLiteral(" de Fecha ") + fecha(f.feLiq);
    t += QStringLiteral(", por ") + f.txCo.toString();
    t += QStringLiteral(" correspondiente a ") + f.txLocal.toString().trimmed();
    t += QStringLiteral(", por un importe de ") + importe(f.ptsLiquid, mascara);
    t += QStringLiteral(".");
    if (!f.rbosPdtesProp.isNull() && !ImporteDe(f.rbosPdtesProp).esCero())
        t += kSalto + kSalto + QStringLiteral("Les recordamos que tienen recibos pendientes de pago, ")
             + QStringLiteral("por un importe total de ") + importe(f.rbosPdtesProp, mascara) + QStringLiteral("€");
    t += kSalto + kSalto + QStringLiteral("Le saludamos atentamente.");
    return t;
}

std::optional<FilaEnvioMail> PrimeraFilaEnvioMail(const Base& kum)
{
    const QList<FilaEnvioMail> f = leeFilas(kum,
        QStringLiteral(" WHERE COALESCE(Testigo, '') <> ? ORDER BY RECNO LIMIT 1"), {kAceptado});
    if (f.isEmpty())
        return std::nullopt;
    return f.first();
}

QString TextoNoConfirmados(const ResumenCola& r)
{
    QString t = QStringLiteral("El servidor de correo ha aceptado ") + QString::number(r.sinConfirmar)
                + QStringLiteral(" liquidaciones que no se han podido quitar de la cola de envío (")
                + r.noConfirmados.join(QStringLiteral(", ")) + QStringLiteral("): ") + r.errorConfirmacion
                + SaltosDeLinea(2);
    if (r.baseRechaza)
        t += QStringLiteral("Tampoco se han podido marcar como enviadas, y se ha detenido el envío: siguen pendientes ")
             + QString::number(r.pendientes)
             + QStringLiteral(" liquidaciones. Corrija el problema de la base de datos y quite esas de la cola antes "
                              "de volver a enviar.");
    else
        t += QStringLiteral("Quedan marcadas como enviadas y no se volverán a enviar.");
    return t;
}

ResumenCola MandaLiquidacionesPendientes(const Base& kum, const AjustesCorreo& a, const OpcionesCola& o)
{
    ResumenCola r;
    const QString tabla = kum.tabla(kTabla);
    // One login for the walk: every message goes on the same connection.
    ConexionSmtp conexion(a);
    // Rows an earlier walk sent but could not take out leave now; they stay marked
    // as sent when the base still refuses.
    Ejecuta(kum, QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Testigo = ?"), {kAceptado});
    const int total = cuentaPendientes(kum);
    int pasadas = 0;
    qint64 ultima = -1;
    while (true) {
        if (o.sigue && !o.sigue()) {
            r.interrumpido = filaDesde(kum, ultima).has_value();
            break;
        }
        const std::optional<FilaEnvioMail> f = filaDesde(kum, ultima);
        if (!f)
            break;
        ultima = f->recno;
        const QString mio = kum.sesion()->testigo();
        // A null text would bind as NULL: the claim's condition compares text.
        const QString visto = f->testigo.isEmpty() ? QStringLiteral("") : f->testigo;
        int filas = 0;
        if (!Ejecuta(kum,
                     QStringLiteral("UPDATE ") + tabla
                         + QStringLiteral(" SET Testigo = ? WHERE RECNO = ? AND COALESCE(Testigo, '') = ?"),
                     {mio, f->recno, visto}, &filas)
            || filas != 1)
            continue; // taken by another workstation, or gone
        // The text is the row's as held, read after the claim: a print that rewrote the
        // row before it is sent as it now stands.
        const std::optional<FilaEnvioMail> retenida = filaRetenida(kum, f->recno, mio);
        if (!retenida)
            continue;
        if (o.posicion && total > 0)
            o.posicion(std::min(100, int(std::nearbyint(pasadas * 100.0 / total))));
        ++pasadas;
        if (o.antesDeFila)
            o.antesDeFila(*retenida);
        MensajeCorreo m;
        m.para = QStringList{retenida->direcDelMail};
        m.adjuntos = QStringList{o.carpetaPdf + retenida->doctoPdf};
        m.asunto = AsuntoLiquidacion(*retenida);
        m.texto = TextoLiquidacion(*retenida, o.mascara);
        QString error;
        const std::optional<SobreCorreo> sobre = ComponeCorreo(conexion.ajustes(), m, &error);
        // A print takes the row over before it writes the PDF: the attachment just read
        // goes with this text only while the row is still held.
        if (sobre && !filaRetenida(kum, f->recno, mio))
            continue;
        if (sobre && o.normas)
            o.normas(QStringLiteral("Envia adjunto ") + m.adjuntos.first());
        const ResultadoEnvio e = sobre ? EnviaSobre(conexion, *sobre, o.progreso) : ResultadoEnvio{false, error};
        if (e.aceptado) {
            LimpiaErr();
            if (sacaDeLaCola(kum, f->recno, mio)) {
                ++r.enviados;
                continue;
            }
            // Sent, but the queue still holds it: told, and never sent again.
            ++r.sinConfirmar;
            r.noConfirmados << f->doctoPdf;
            r.errorConfirmacion = Err().descripcion;
            if (!marcaAceptada(kum, f->recno, mio)) {
                // The base takes no write: the next rows wait for a later walk.
                r.detenido = r.baseRechaza = true;
                r.ultimoError = r.errorConfirmacion;
                break;
            }
        } else {
            ++r.fallidos;
            r.ultimoError = e.explicacion;
            r.claveRechazada = r.claveRechazada || e.claveRechazada;
            if (o.fallo)
                o.fallo(*retenida, e.explicacion);
            // No mail can go while the connection fails: the row waits with the rest.
            const bool sinConexion = e.claveRechazada || e.certificadoRechazado || e.sinCifrado || e.servidorInaccesible;
            if (sinConexion || !sacaDeLaCola(kum, f->recno, mio))
                Ejecuta(kum, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Testigo = NULL WHERE RECNO = ? AND Testigo = ?"),
                        {f->recno, mio});
            if (sinConexion) {
                r.detenido = true;
                break;
            }
        }
    }
    r.pendientes = cuentaPendientes(kum);
    return r;
}

} // namespace velmor
