/*
 * Prepares the fee invoices of one date and opens them in the document preview. Invoice rows
 * travel as maps keyed by lower-case field name; each map becomes one row of a preview table, next
 * to the date variables and the sheet starts. Table reference, variables and sheet starts live in
 * one static entry that outlasts the call filling it, so a new build first drops the table of the
 * one before. The remaining functions check a property code and tell which models and years can be
 * offered.
 */
#include "settlement/ControlesFinca.h"
#include "settlement/FunImpreFraHono.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/FunNumLet.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/FunListaTbq.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "settlement/FunFraHonor.h"

#include <QFileInfo>
#include <QSqlRecord>

namespace velmor
{

namespace
{

// Created on the first call and shared by the build, the read access and the drop below, so there
// is one preview at a time. A reference obtained earlier sees its contents change on the next
// build.
EntradaVistaDocto& vista()
{
    static EntradaVistaDocto v;
    return v;
}

void advierte(const QString& titulo, const QString& texto)
{
    MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbExclamation, titulo);
}

// The words of a whole number as NumLet writes them, without the fill.
QString enLetras(int n)
{
    QString l1, l2, resto;
    // The first character of the fill is read below, so it must not be empty; character 174 is
    // used when the constant is.
    const QString relleno = Constantes().DibujoCarita.isEmpty() ? QString(QChar(174)) : Constantes().DibujoCarita;
    if (!NumLet(QString::number(n), true, l1, l2, resto, 333, 0, relleno))
        return {};
    // Keeps the text before the first fill character, less the one character in front of it: a
    // fill at position 6 leaves 5 characters. The maximum with 0 matters because left() with a
    // negative length returns the whole string.
    const qsizetype i = l1.indexOf(relleno.at(0));
    return (i < 0 ? l1 : l1.left(std::max<qsizetype>(0, i - 1))).trimmed();
}

// Answers a printable text for a missing country or a null name too, so the invoice shows the
// problem in place of the name. A failed query gives an empty string.
QString pais(const QString& cd)
{
    const Base& v = Estado().ConexionVelmor;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(v,
            QStringLiteral("SELECT TxPais FROM ") + v.tabla(QStringLiteral("Paises")) + QStringLiteral(" WHERE CdPais = ?"),
            { cd }, fila))
        return {};
    if (!fila)
        return QStringLiteral("Código de Pais ") + cd + QStringLiteral(" INEXISTENTE");
    if (fila->value(0).isNull())
        return QStringLiteral("Pais ") + cd + QStringLiteral(" con Nombre NULO");
    return fila->value(0).toString();
}

QString tipoLiquidacion(const QString& t)
{
    if (t == QLatin1String("D"))
        return QStringLiteral("Liquidación de Deposito");
    if (t == QLatin1String("E"))
        return QStringLiteral("Liquidación Extraordinaria");
    return QStringLiteral("Liquidación Ordinaria");
}

} // namespace

std::optional<QList<QVariantMap>> SeleccionaFacturasHonorarios(
    const QDate& fecha, const QString& desde, const QString& hasta)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    QString sql = QStringLiteral("SELECT * FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
        + QStringLiteral(" WHERE TipoLiq = ? AND FeLiq = ?");
    QVariantList v { QStringLiteral("O"), fecha };
    // Each bound adds its condition and its value together, so the values stay in the order of the
    // placeholders.
    if (!desde.isEmpty()) {
        sql += QStringLiteral(" AND CdFin >= ?");
        v << desde;
    }
    if (!hasta.isEmpty()) {
        sql += QStringLiteral(" AND CdFin <= ?");
        v << hasta;
    }
    fincas::Filas filas;
    if (!fincas::LeeFilas(liq, sql + QStringLiteral(" ORDER BY CdFin"), v, filas))
        return std::nullopt;
    QList<QVariantMap> r;
    for (const QVariantList& f : filas.filas) {
        QVariantMap m;
        // Lower-case keys: ValoresFraHonor and ListaFacturasHonorarios look the fields up that
        // way, whatever case the database reports.
        for (int i = 0; i < filas.campos.count(); ++i)
            m.insert(filas.campos.fieldName(i).toLower(), f.value(i));
        r << m;
    }
    return r;
}

QString CompruebaFincaImpresion(const QString& cdFin)
{
    bool numero = false;
    // Only the flag is used; the code goes on as text, so leading zeros are kept. An empty code
    // fails here.
    cdFin.toInt(&numero);
    if (!numero)
        return QStringLiteral("Lo indicado como Código Finca NO ES UN NÚMERO");
    std::optional<QVariantList> fila;
    // A database failure is answered as a refusal with the pending error's text; there is no
    // separate failure value.
    if (!LeeFinca(cdFin, QStringLiteral("CdFin"), fila))
        return Err().descripcion;
    if (!fila)
        return QStringLiteral("La Finca ") + cdFin + QStringLiteral(" ha desaparecido");
    if (!LeeTituloCuenta(CodigoCuentaFinca(Mayores().MayorClientes, cdFin), fila))
        return Err().descripcion;
    if (!fila)
        return QStringLiteral("Desaparecida Cuenta Cliente Finca ") + cdFin;
    if (fila->value(0).isNull())
        return QStringLiteral("Cuenta Cliente Finca ") + cdFin + QStringLiteral(" con valor NULO");
    return {};
}

QList<ValorVarMem> VariablesFechaDocto(const QDate& fecha)
{
    const QString f = FechaLarga(fecha);
    const QString dia = enLetras(fecha.day());
    const QString mes = DimeNombreMes(fecha.month());
    const QString anno = enLetras(fecha.year());
    // The cuts go by position and so need a dd/mm/yyyy text: 05/03/2024 gives 05, 03, 2.024 for
    // the year with its point and 24 for the short year.
    return { { QStringLiteral("FechaDoc"), f }, { QStringLiteral("DiaDoc"), f.mid(0, 2) },
        { QStringLiteral("MesDoc"), f.mid(3, 2) },
        { QStringLiteral("AñoDoc"), f.mid(6, 1) + u'.' + f.mid(7, 3) }, { QStringLiteral("ADoc"), f.mid(8, 2) },
        { QStringLiteral("TxDiaDoc"), dia }, { QStringLiteral("TxMesDoc"), mes },
        { QStringLiteral("TxAñoDoc"), anno },
        { QStringLiteral("TxFechaDoc"), dia + QStringLiteral(" de ") + mes + QStringLiteral(" de ") + anno },
        { QStringLiteral("WCdDiv"), Constantes().CdMonedaBase }, { QStringLiteral("WTxDiv"), Constantes().TxMonedaBase } };
}

QStringList ColumnasFraHonor()
{
    return { QStringLiteral("CdFin"), QStringLiteral("TxTipLiq"), QStringLiteral("NdFra"), QStringLiteral("NdVvdas"),
        QStringLiteral("PtsBase"), QStringLiteral("TpcIva"), QStringLiteral("PtsIva"), QStringLiteral("TotFra"),
        QStringLiteral("KUM_TxPais"), QStringLiteral("KUM_Nif"), QStringLiteral("KUM_TxNif"),
        QStringLiteral("KUM_Direc"), QStringLiteral("KUM_TxMuni"), QStringLiteral("KUM_TxProvi"),
        QStringLiteral("Finca_TxPais"), QStringLiteral("Finca_Nif"), QStringLiteral("Finca_TxNif"),
        QStringLiteral("Finca_Direc"), QStringLiteral("Finca_TxMuni"), QStringLiteral("Finca_TxProvi"),
        // The settlement type again, by the name the base model stored in existing layout bases.
        QStringLiteral("TxTipoLiq") };
}

QVariantList ValoresFraHonor(const QVariantMap& fa)
{
    const auto t = [&](const char* c) { return fa.value(QString::fromLatin1(c).toLower()).toString(); };
    const Importe base = ImporteDe(fa.value(QStringLiteral("ptsbase")));
    const Importe tpc = ImporteDe(fa.value(QStringLiteral("tpciva")));
    // The VAT that the run posted: rounded once, half away from zero.
    const Importe iva = IvaFactura(base, tpc.aDouble());
    bool numero = false;
    const int vvdas = fa.value(QStringLiteral("ndvvdas")).toInt(&numero);
    const QString tipo = tipoLiquidacion(t("TipoLiq"));
    // The positions must match ColumnasFraHonor, which is why the settlement type comes twice,
    // second and last. The total adds the VAT already rounded, so the three printed amounts agree:
    // a base of 100 at 21 per cent gives 21 and 121. The rate is written with two decimals and a
    // comma, as 21,00.
    return { t("CdFin"), tipo, t("NdFra"), QString::number(numero ? vvdas : 0),
        FormateaImporte(base), QString::number(tpc.redondea(2).aDouble(), 'f', 2).replace(u'.', u','), FormateaImporte(iva),
        FormateaImporte(base + iva), pais(t("KUM_CdPais")), t("KUM_Nif"), t("KUM_TxNif"), t("KUM_Direc"),
        t("KUM_TxMuni"), t("KUM_TxProvi"), pais(t("Finca_CdPais")), t("Finca_Nif"), t("Finca_TxNif"),
        t("Finca_Direc"), t("Finca_TxMuni"), t("Finca_TxProvi"), tipo };
}

const EntradaVistaDocto& VistaFacturasHonorarios()
{
    return vista();
}

void BorraVistaFacturasHonorarios()
{
    EntradaVistaDocto& v = vista();
    // The whole entry is emptied after the drop, table reference included, so that it does not go
    // on naming a table that is gone.
    if (v.RsVistaPrevia.valida())
        BorraTabla(v.RsVistaPrevia.base, v.RsVistaPrevia.tabla);
    v = EntradaVistaDocto {};
}

bool ListaFacturasHonorarios(const QList<QVariantMap>& facturas, const QDate& fecha, const QString& modelo,
    const AvisosImpreFraHono& avisos)
{
    const auto para = [&] { return avisos.sigue && !avisos.sigue(); };
    // Asked before anything is dropped: a model that does not serve leaves the previous preview as
    // it was.
    const std::optional<int> doctos = DoctosPorHojaModelo(kListadoFraHonor, modelo);
    if (!doctos)
        return false;
    const int n = *doctos;
    EntradaVistaDocto& v = vista();
    BorraVistaFacturasHonorarios();
    for (const ValorVarMem& x : VariablesFechaDocto(fecha)) {
        v.anadeValor(x.nombre, x.valor);
        if (para())
            return false;
    }
    const QStringList columnas = ColumnasFraHonor();
    v.RsVistaPrevia = CreaTablaVistaPrevia(columnas);
    if (!v.RsVistaPrevia.valida() || para())
        return false;
    if (avisos.normas)
        avisos.normas(QStringLiteral("Rellena el Comodo del Listado"));
    QList<FilaVistaPrevia> documentos;
    for (const QVariantMap& fa : facturas) {
        const QString cdFin = fa.value(QStringLiteral("cdfin")).toString();
        documentos.append({ cdFin.leftJustified(100, u' '), QStringLiteral("U"), ValoresFraHonor(fa) });
    }
    // The table exists by now. This return leaves it in the entry, where the next build or
    // BorraVistaFacturasHonorarios drops it.
    if (documentos.isEmpty()) {
        advierte(QStringLiteral("No existen Facturas que Listar"), QStringLiteral("No existen Facturas que Listar"));
        return false;
    }
    if (!AnadeFilasVistaPrevia(v.RsVistaPrevia, columnas, documentos))
        return false;
    bool ok = true;
    // Runs after the rows are in, since the sheets are worked out from the table, with n as the
    // documents per sheet.
    v.ArrInicioHoja = ConstruyeInicioHoja(v.RsVistaPrevia, n, &ok);
    if (!ok || para())
        return false;
    if (avisos.antesDeVer)
        avisos.antesDeVer();
    AbreVistaDocto(v, kListadoFraHonor, modelo);
    return true;
}

} // namespace velmor

namespace velmor
{

std::optional<QStringList> ModelosFraHonor()
{
    const Base& l = Estado().BaseListaTbq;
    fincas::Filas filas;
    if (!fincas::LeeFilas(l,
            QStringLiteral("SELECT DISTINCT QueModelo FROM ") + l.tabla(QStringLiteral("DefineLista2"))
                + QStringLiteral(" WHERE UPPER(TRIM(QueListado)) = ? AND Cola = 0 ORDER BY QueModelo"),
            { kListadoFraHonor.toUpper() }, filas))
        return std::nullopt;
    QStringList r;
    for (const QVariantList& f : filas.filas)
        r << f.value(0).toString();
    return r;
}

QStringList EjerciciosConLiquidaciones()
{
    const EstadoSesion& e = Estado();
    QStringList r;
    // Goes by number, not by age: with 98, 99 and 24 in use the list reads 24, 98, 99.
    for (int i = 0; i < 100; ++i) {
        const QString yy = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const UbicacionBase u = DimeUbicacionBase(
            e.DiscoKum, QStringLiteral("KUM\\Ejer") + yy, QStringLiteral("LiqDeFin"), e.MotorDeBase);
        // The working year is taken without looking. The others are sought as a schema on the
        // server or as a file elsewhere.
        bool existe = yy == e.EjerDeTrabajo;
        if (!existe && e.sesion && e.sesion->motor() == Motor::PostgreSQL) {
            const Base& v = e.ConexionVelmor;
            existe = ValorUnico(v,
                QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"),
                { u.esquema.toLower() })
                         .toInt()
                > 0;
        } else if (!existe) {
            existe = QFileInfo::exists(RutaLocal(u.fichero));
        }
        if (existe)
            r << yy;
    }
    return r;
}

} // namespace velmor
