#include "mail/ColaCorreo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"

namespace velmor {

namespace {

const QString kTabla = QStringLiteral("ENVIOSMAIL");
// First character of the document name of a row claimed before claims named their
// session: a claim of no running session.
const QString kMarca = QStringLiteral("*");
const QString kSalto = QStringLiteral("\r\n");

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

// The first row after despuesDe that no running session has claimed.
std::optional<FilaEnvioMail> filaDesde(const Base& kum, qint64 despuesDe)
{
    Sesion* sesion = kum.sesion();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto q = Consulta(kum,
                          QStringLiteral("SELECT RECNO, DoctoPdf, DirecDelMail, TipoLiq, FeLiq, TxCo, TxLocal, PtsLiquid, "
                                         "RbosPdtesProp, Testigo FROM ")
                              + kum.tabla(kTabla) + QStringLiteral(" WHERE RECNO > ? ORDER BY RECNO"),
                          {despuesDe});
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
        q.reset();
        bool antiguas = false;
        for (const FilaEnvioMail& f : filas) {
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

std::optional<FilaEnvioMail> PrimeraFilaEnvioMail(const Base& kum) { return filaDesde(kum, -1); }

ResumenCola MandaLiquidacionesPendientes(const Base& kum, const AjustesCorreo& a, const OpcionesCola& o)
{
    ResumenCola r;
    const QString tabla = kum.tabla(kTabla);
    // One login for the walk: every message goes on the same connection.
    ConexionSmtp conexion(a);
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
        if (o.antesDeFila)
            o.antesDeFila(*f);
        MensajeCorreo m;
        m.para = QStringList{f->direcDelMail};
        m.adjuntos = QStringList{o.carpetaPdf + f->doctoPdf};
        m.asunto = AsuntoLiquidacion(*f);
        m.texto = TextoLiquidacion(*f, o.mascara);
        const ResultadoEnvio e = EnviaCorreo(conexion, m, o.progreso);
        if (e.aceptado) {
            Ejecuta(kum, QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE RECNO = ? AND Testigo = ?"),
                    {f->recno, mio});
            ++r.enviados;
        } else {
            Ejecuta(kum, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Testigo = NULL WHERE RECNO = ? AND Testigo = ?"),
                    {f->recno, mio});
            ++r.fallidos;
            r.ultimoError = e.explicacion;
            r.claveRechazada = r.claveRechazada || e.claveRechazada;
            if (e.claveRechazada || e.certificadoRechazado || e.sinCifrado || e.servidorInaccesible) {
                r.detenido = true;
                r.pendientes = ValorUnico(kum, QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
                break;
            }
            if (o.fallo)
                o.fallo(*f, e.explicacion);
        }
    }
    return r;
}

} // namespace velmor
