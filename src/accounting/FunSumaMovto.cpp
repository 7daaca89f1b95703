#include "accounting/FunSumaMovto.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <map>
#include <memory>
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

// The sums' boxes wait for the end of the transaction they are said in.
Sesion* sesionSumas()
{
    return Estado().ConexionDalVex.sesion();
}

void muestraErrorSumas()
{
    ErrorFueraDeTransaccion(sesionSumas());
}

bool falla(std::int32_t numero, const QString& descripcion)
{
    PonErr(numero, kOrigen, descripcion);
    muestraErrorSumas();
    return false;
}

QString ajusta(const QString& s, int largo) { return s.leftJustified(largo, QLatin1Char(' '), true); }

const QString kLogico = QStringLiteral("ERROR LOGICO HARWARE/SOFTWARE:");
const QString kEstando = QStringLiteral("Estando en Procedimiento 'SumaMovto'");

void avisaSinRecno(qint32 recno)
{
    const QString n = QString::number(recno);
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL RECNO <") + n
            + QStringLiteral(">") + SaltosDeLinea(4) + kEstando + SaltosDeLinea(7)
            + QStringLiteral("RECORDAR: NO SE ACTUALIZA ESTE MOVTO") + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido el Recno ") + n);
}

void avisaSinCuenta(qint32 recno)
{
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(5) + QStringLiteral("El Recno <") + QString::number(recno)
            + QStringLiteral("> no tiene cuenta,") + SaltosDeLinea(5)
            + QStringLiteral("o es Nula. NO SE ACTUALIZA") + SaltosDeLinea(8),
        vbOKOnly + vbCritical, QStringLiteral("Recno sin Cuenta o Valor Nulo"));
}

void avisaSinMayor(qint32 recno, const QString& cdTi)
{
    const QString con = QStringLiteral("con Recno = <") + QString::number(recno) + QStringLiteral(">");
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL MAYOR <") + cdTi
            + QStringLiteral("> del Movimiento") + SaltosDeLinea(1) + con + SaltosDeLinea(4) + kEstando
            + SaltosDeLinea(7) + QStringLiteral("RECORDAR: NO SE ACTUALIZA EL MOVIMIENTO") + SaltosDeLinea(1)
            + con + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido Mayor ") + cdTi);
}

void avisaSinFecha(qint32 recno)
{
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + QStringLiteral("El Movimiento con Recno=<") + QString::number(recno)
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
        muestraErrorSumas();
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
            muestraErrorSumas();
            return false;
        }
        return true;
    }
    rs->setValor(columna, QVariant::fromValue(nuevo));
    if (!rs->Update() || !rs->Close()) {
        muestraErrorSumas();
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
                muestraErrorSumas();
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

// The years name the sums tables.
bool constantesValidas(const ConstantesSumaMovto& c)
{
    static const QRegularExpression dosCifras(QStringLiteral("^[0-9]{2}$"));
    if (!dosCifras.match(c.AnnoEjerAnte).hasMatch() || !dosCifras.match(c.AnnoEjerActu).hasMatch())
        return falla(kErrArgumento,
            QStringLiteral("Ejercicios abiertos no válidos: «") + c.AnnoEjerAnte + QStringLiteral("» y «")
                + c.AnnoEjerActu + QStringLiteral("»"));
    if (c.MesIniEjer < 1 || c.MesIniEjer > 12 || !c.FechaIniEjerAnte.isValid() || !c.FechaIniEjerActu.isValid()
        || !c.FechaTopeEjerActu.isValid())
        return falla(kErrArgumento, QStringLiteral("Fechas de los ejercicios abiertos no válidas"));
    return true;
}

// A statement prepared once and run with its values; a failure fills the pending error.
class Sentencia
{
public:
    Sentencia(const Base& base, const QString& sql)
        : m_motor(base.motor())
        , m_q(base.db())
    {
        m_q.setForwardOnly(m_motor == Motor::SQLite);
        m_ok = m_q.prepare(sql);
        if (!m_ok)
            PonErrDeSql(m_q.lastError());
    }
    bool valida() const { return m_ok; }
    bool ejecuta(const QVariantList& valores)
    {
        if (!m_ok)
            return false;
        for (int i = 0; i < valores.size(); ++i)
            m_q.bindValue(i, ValorParaMotor(m_motor, valores.at(i)));
        if (m_q.exec())
            return true;
        PonErrDeSql(m_q.lastError());
        return false;
    }
    // The first column of the row, if there is one.
    bool lee(const QVariantList& valores, bool& hay, QVariant& valor)
    {
        if (!ejecuta(valores))
            return false;
        hay = m_q.next();
        valor = hay ? m_q.value(0) : QVariant();
        m_q.finish();
        return true;
    }
    int cambiadas()
    {
        const int n = m_q.numRowsAffected();
        m_q.finish();
        return n;
    }

private:
    Motor m_motor;
    QSqlQuery m_q;
    bool m_ok = false;
};

// The statements of one grouped posting. They outlive its transaction: PostgreSQL
// frees none inside a transaction that has failed.
struct Sentencias {
    std::unique_ptr<Sentencia> cerrada, mueve, titulo;
    std::map<qsizetype, std::unique_ptr<Sentencia>> lotes;
    struct DeColumna {
        std::unique_ptr<Sentencia> lee, alta, cambia;
    };
    std::map<QString, DeColumna> porColumna;
};

// One column of one sums row and what the lines add to it.
struct Escritura {
    QString tabla;
    QString cuenta; // padded
    QString seccion;
    QString destino;
    QString columna;
    Importe importe;
};

// The lines checked one by one as SumaMovto checks each of them (its account rule
// applied), their amounts gathered by sums row and column in the order the rows are
// first touched.
bool reuneLineas(const Base& base, const QDate& chafe, const QList<LineaSumaMovto>& lineas,
    const ConstantesSumaMovto& c, Sentencias& ss, QList<Escritura>& escrituras)
{
    ss.cerrada = std::make_unique<Sentencia>(base,
        QStringLiteral("SELECT CdCt FROM ") + base.tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE CdCt = ? AND SiNoMovtosProh = ?"));
    ss.mueve = std::make_unique<Sentencia>(base,
        QStringLiteral("UPDATE ") + base.tabla(QStringLiteral("Movtos")) + QStringLiteral(" SET CdCt = ? WHERE Recno = ?"));
    ss.titulo = std::make_unique<Sentencia>(base,
        QStringLiteral("SELECT ActPas FROM ") + base.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"));
    Sentencia& cerrada = *ss.cerrada;
    Sentencia& mueve = *ss.mueve;
    Sentencia& titulo = *ss.titulo;
    if (!cerrada.valida() || !mueve.valida() || !titulo.valida()) {
        muestraErrorSumas();
        return false;
    }
    QHash<QString, bool> cerradas;
    // The accounts asked for in batches: a batch without a closed account clears all
    // of them; the others are asked for one by one below.
    {
        QStringList distintas;
        QSet<QString> vistas;
        for (const LineaSumaMovto& l : lineas)
            if (!l.cdCt.isNull() && !vistas.contains(l.cdCt)) {
                vistas.insert(l.cdCt);
                distintas << l.cdCt;
            }
        constexpr qsizetype kLote = 100;
        auto& porTamano = ss.lotes;
        for (qsizetype i = 0; i < distintas.size(); i += kLote) {
            const QStringList lote = distintas.mid(i, kLote);
            auto& q = porTamano[lote.size()];
            if (!q)
                q = std::make_unique<Sentencia>(base,
                    QStringLiteral("SELECT CdCt FROM ") + base.tabla(QStringLiteral("Cuenta"))
                        + QStringLiteral(" WHERE SiNoMovtosProh = ? AND CdCt IN (")
                        + QStringList(lote.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')');
            QVariantList v { QStringLiteral("S") };
            for (const QString& cd : lote)
                v << cd;
            bool hay = false;
            QVariant x;
            if (!q->lee(v, hay, x)) {
                muestraErrorSumas();
                return false;
            }
            if (!hay)
                for (const QString& cd : lote)
                    cerradas.insert(cd, false);
        }
    }
    QHash<QString, std::optional<QString>> actPas;
    const bool enAnnos = chafe.isValid() && chafe >= c.FechaIniEjerAnte && chafe < c.FechaTopeEjerActu;
    const bool anterior = chafe < c.FechaIniEjerActu;
    int mes = chafe.month() + 1 - c.MesIniEjer;
    if (mes < 1)
        mes += 12;
    const QString sufijo = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString tablaActu = QStringLiteral("SubCta") + c.AnnoEjerActu;
    const QString tablaAnte = QStringLiteral("SubCta") + c.AnnoEjerAnte;
    QHash<QString, qsizetype> indice;
    const auto anota = [&](const QString& tabla, const QString& cta, const QString& se, const QString& ds,
                           const QString& columna, Importe importe) {
        const QString clave = tabla + u'|' + cta + se + ds + u'|' + columna;
        auto it = indice.constFind(clave);
        if (it == indice.constEnd()) {
            indice.insert(clave, escrituras.size());
            escrituras.append({ tabla, cta, se, ds, columna, importe });
        } else {
            escrituras[*it].importe += importe;
        }
    };
    for (const LineaSumaMovto& l : lineas) {
        QString cdCt = l.cdCt;
        bool sinCuenta = cdCt.isNull();
        if (!sinCuenta) {
            auto it = cerradas.constFind(cdCt);
            if (it == cerradas.constEnd()) {
                bool hay = false;
                QVariant v;
                if (!cerrada.lee({ cdCt, QStringLiteral("S") }, hay, v)) {
                    muestraErrorSumas();
                    return false;
                }
                it = cerradas.insert(cdCt, hay);
            }
            if (*it) {
                if (!mueve.ejecuta({ c.CtaMovtosProhibidos, l.recno })) {
                    muestraErrorSumas();
                    return false;
                }
                mueve.cambiadas();
                cdCt = c.CtaMovtosProhibidos;
            }
        }
        if (sinCuenta) {
            avisaSinCuenta(l.recno);
            return false;
        }
        const QString cdTi = cdCt.left(c.LongTit4);
        auto t = actPas.constFind(cdTi);
        if (t == actPas.constEnd()) {
            bool hay = false;
            QVariant v;
            if (!titulo.lee({ cdTi }, hay, v)) {
                muestraErrorSumas();
                return false;
            }
            t = actPas.insert(cdTi, hay ? std::optional<QString>(v.toString()) : std::nullopt);
        }
        if (!t->has_value()) {
            avisaSinMayor(l.recno, cdTi);
            return false;
        }
        if (!chafe.isValid()) {
            avisaSinFecha(l.recno);
            return false;
        }
        if (!enAnnos)
            continue;
        const QString cta = ajusta(cdCt, c.LongCdCt);
        const QString se = ajusta(l.cdSe, c.LongCdSe);
        const QString ds = ajusta(l.dstn, c.LongCdCt);
        const bool debe = l.doh == QLatin1String("D");
        const QString columna = (debe ? QStringLiteral("DebFis") : QStringLiteral("HabFis")) + sufijo;
        if (!anterior) {
            anota(tablaActu, cta, se, ds, columna, l.pts);
            continue;
        }
        anota(tablaAnte, cta, se, ds, columna, l.pts);
        // The previous year's result goes to the profit-and-loss account.
        const QString destinoSaldo = **t == QLatin1String("G") ? ajusta(c.CtaPerdiGanan, c.LongCdCt) : cta;
        anota(tablaActu, destinoSaldo, se, ds, QStringLiteral("SldIni"), debe ? l.pts : -l.pts);
    }
    return true;
}

// Each column read and written back once, its row made with the amount when missing.
bool escribe(const Base& base, const QList<Escritura>& escrituras, Sentencias& ss)
{
    const bool pg = base.motor() == Motor::PostgreSQL;
    const auto fallo = [] {
        muestraErrorSumas();
        return false;
    };
    for (const Escritura& e : escrituras) {
        Sentencias::DeColumna& s = ss.porColumna[e.tabla + u'|' + e.columna];
        if (!s.lee) {
            const QString t = base.tabla(e.tabla);
            s.lee = std::make_unique<Sentencia>(base,
                QStringLiteral("SELECT ") + e.columna + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE QueKey = ?")
                    + (pg ? QStringLiteral(" FOR UPDATE") : QString()));
            s.alta = std::make_unique<Sentencia>(base,
                QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (QueKey, CdCt, CdSe, Dstn, ") + e.columna
                    + QStringLiteral(") VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
            s.cambia = std::make_unique<Sentencia>(base,
                QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + e.columna + QStringLiteral(" = ? WHERE QueKey = ?"));
            if (!s.lee->valida() || !s.alta->valida() || !s.cambia->valida())
                return fallo();
        }
        const QString clave = e.cuenta + e.seccion + e.destino;
        bool hay = false;
        QVariant actual;
        if (!s.lee->lee({ clave }, hay, actual))
            return fallo();
        if (!hay) {
            if (!s.alta->ejecuta({ clave, e.cuenta.trimmed(), e.seccion.trimmed(), e.destino.trimmed(),
                    QVariant::fromValue(e.importe) }))
                return fallo();
            if (s.alta->cambiadas() == 1)
                continue;
            // Made meanwhile by another workstation: add to it.
            if (!s.lee->lee({ clave }, hay, actual))
                return fallo();
            if (!hay)
                continue;
        }
        const Importe nuevo = actual.isNull() ? e.importe : ImporteDe(actual) + e.importe;
        if (!s.cambia->ejecuta({ QVariant::fromValue(nuevo), clave }))
            return fallo();
        s.cambia->cambiadas();
    }
    return true;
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
    if (!constantesValidas(c))
        return false;

    // Everything this call writes stands or falls together.
    Transaccion t(base.sesion());
    if (!t.activa()) {
        muestraErrorSumas();
        return false;
    }
    try {
        if (!suma(base, recno, signo, c))
            return false;
    } catch (const std::overflow_error&) {
        return falla(kErrDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    if (!t.confirma()) {
        muestraErrorSumas();
        return false;
    }
    return true;
}

bool SumaMovtosDeFecha(const QDate& chafe, const QList<LineaSumaMovto>& lineas, const ConstantesSumaMovto& c)
{
    const Base base = Estado().ConexionDalVex;
    if (!base.valida())
        return falla(kErrObjetoNoAsignado, QStringLiteral("Base de contabilidad no abierta"));
    if (c.SinRastro)
        return falla(kErrArgumento, QStringLiteral("Una suma de movimientos nuevos no se quita sin rastro"));
    if (!constantesValidas(c))
        return false;
    Sentencias ss;
    Transaccion t(base.sesion());
    if (!t.activa()) {
        muestraErrorSumas();
        return false;
    }
    try {
        QList<Escritura> escrituras;
        if (!reuneLineas(base, chafe, lineas, c, ss, escrituras) || !escribe(base, escrituras, ss))
            return false;
    } catch (const std::overflow_error&) {
        return falla(kErrDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    if (!t.confirma()) {
        muestraErrorSumas();
        return false;
    }
    return true;
}

std::optional<ConstantesSumaMovto> ConstantesSumaMovtoEmpresa(const QString& rutina)
{
    const ConstantesDalVex& k = Constantes();
    const auto limites = LimitesDeEjercicios();
    if (!limites) {
        PonErr(E_FAIL_, rutina, QStringLiteral("Constantes de contabilidad sin cargar"));
        return std::nullopt;
    }
    ConstantesSumaMovto c;
    c.LongCdCt = k.LongCdCt;
    c.LongCdSe = k.LongCdSe;
    c.LongTit4 = k.LongTit4 > 0 ? k.LongTit4 : 4;
    c.AnnoEjerAnte = k.AnnoEjerAnte;
    c.AnnoEjerActu = k.AnnoEjerActu;
    c.MesIniEjer = k.MesIniEjer.toInt();
    c.FechaIniEjerAnte = limites->iniAnte;
    c.FechaIniEjerActu = limites->iniActu;
    c.FechaTopeEjerActu = limites->tope;
    c.CtaMovtosProhibidos = VlrIniCtaMovtosProhibidos(QStringLiteral("G"));
    c.CtaPerdiGanan = VlrIniCtaPerdiGanan(QStringLiteral("G"));
    return c;
}

} // namespace velmor
