/*
 * Finds the entry rules that apply to an account, debit and credit side apart. TraeOperativaTitulo
 * cuts the code to its title, reads that title and then the Operati row of its ActPas and TerBan,
 * and picks for each side which of the two supplies the letters. The record is filled with @
 * before anything can fail, so a caller that gets true may still hold @ and has to allow for it.
 */
#include "accounting/FunOperativa.h"

#include "accounting/BaseContaAbierta.h"

#include "schema/FlsDalVexTitulos.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

namespace velmor
{

namespace
{

const QString kOperati = QStringLiteral("Operati");
const QString kTitulo = QStringLiteral("Titulo");

// The rule pairs in the order of the record's fields.
const char* const kPares[6] = { "OperCdSe", "OperDstn", "OperCdCo", "OperCdDo", "OperTxCo", "OperVto" };

// A null pair cannot be split into its two letters, so one null is enough to reject the row.
bool algunParNulo(const RsBase& rs)
{
    for (const char* par : kPares)
        if (rs.valor(QLatin1String(par)).isNull())
            return true;
    return false;
}

void arrobas(RegOperativa& r)
{
    const QString a = QStringLiteral("@");
    r = RegOperativa { a, a, a, a, a, a, a, a, a, a, a, a };
}

void avisaNula(const QString& cdTi)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Modificar el mayor ") + cdTi + QStringLiteral(".") + SaltosDeLinea(1)
            + QStringLiteral("Alguna de sus Operativas tiene valor nulo") + SaltosDeLinea(3),
        vbOKOnly + vbCritical, QStringLiteral("Titulo de Mayor ") + cdTi + QStringLiteral(" con operativa Nula"));
}

} // namespace

bool AltaOperatiPorDefecto(const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn)
{
    const Base base = Estado().ConexionDalVex;
    // The base is tested first; the && then keeps the overload that takes a base from running on
    // one that is not ready.
    return BaseContaLista(base, QStringLiteral("AltaOperatiPorDefecto"))
        && AltaOperatiPorDefecto(base, actPas, terBan, comoCdSe, comoDstn);
}

bool TraeOperativaTitulo(const QString& codigo, RegOperativa& reg, int longTit4)
{
    arrobas(reg);
    // A code shorter than a title has no rules to look up: the record stays at @ and this is no
    // error.
    if (codigo.size() < longTit4)
        return true;
    const Base base = Estado().ConexionDalVex;
    if (!BaseContaAbierta(base, QStringLiteral("TraeOperativaTitulo")))
        return false;
    const QString cdTi = codigo.left(longTit4);
    auto titulo = AbreRecordsetLectura(
        base, QStringLiteral("SELECT * FROM ") + base.tabla(kTitulo) + QStringLiteral(" WHERE CdTi = ?"), { cdTi });
    if (!titulo)
        return false;
    if (titulo->vacio())
        return true;
    const QString deHa = titulo->texto(QStringLiteral("OperDeHa"));
    if (deHa == QLatin1String("11") && algunParNulo(*titulo)) {
        avisaNula(cdTi);
        return true;
    }
    auto operati = AbreRecordsetLectura(base,
        QStringLiteral("SELECT * FROM ") + base.tabla(kOperati) + QStringLiteral(" WHERE ActPas = ? AND TerBan = ?"),
        { titulo->valor(QStringLiteral("ActPas")), titulo->valor(QStringLiteral("TerBan")) });
    if (!operati)
        return false;
    if (operati->vacio()) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Desaparecida la operativa de los titulos <")
                + titulo->texto(QStringLiteral("ActPas")) + titulo->texto(QStringLiteral("TerBan"))
                + QStringLiteral(">") + SaltosDeLinea(3),
            vbOKOnly + vbCritical, QStringLiteral("Operativa Desaparecida"));
        return true;
    }
    // OperDeHa has one digit per side, debit then credit; 1 takes the title's own pairs, anything
    // else those of Operati. With 10 the debit letters come from Titulo and the credit letters
    // from Operati.
    const bool debeDelTitulo = deHa.left(1) == QLatin1String("1");
    const bool haberDelTitulo = deHa.right(1) == QLatin1String("1");
    // A side taken from the title needs the title's rules as much as the other
    // side needs those of Operati.
    if (algunParNulo(*operati) || ((debeDelTitulo || haberDelTitulo) && algunParNulo(*titulo))) {
        avisaNula(cdTi);
        return true;
    }
    const RsBase& debe = debeDelTitulo ? static_cast<const RsBase&>(*titulo) : *operati;
    const RsBase& haber = haberDelTitulo ? static_cast<const RsBase&>(*titulo) : *operati;
    // Row i belongs to kPares[i], so both lists must keep the same order. A pair gives its first
    // letter to debit and its last to credit: SN yields S and N when both sides come from one row.
    QString* const campos[6][2] = { { &reg.OperCdSeD, &reg.OperCdSeH }, { &reg.OperDstnD, &reg.OperDstnH },
        { &reg.OperCdCoD, &reg.OperCdCoH }, { &reg.OperCdDoD, &reg.OperCdDoH }, { &reg.OperTxCoD, &reg.OperTxCoH },
        { &reg.OperVtoD, &reg.OperVtoH } };
    for (int i = 0; i < 6; ++i) {
        const QString par = QLatin1String(kPares[i]);
        *campos[i][0] = debe.texto(par).left(1);
        *campos[i][1] = haber.texto(par).right(1);
    }
    return true;
}

} // namespace velmor
