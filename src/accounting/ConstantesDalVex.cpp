/*
 * Fills one process-wide set of accounting constants for the working company and derives from it
 * the measures that table builders take. CargaConstantesDalVex must run first; it reads the
 * settings store and the shared base in an order that matters, since the fiscal-year dates need
 * the company's first month. A bad number or month is reported and the load goes on, while a
 * missing company or currency ends the program. The accessors further down read the loaded values,
 * and some also ask the settings store again at each call.
 */
#include "accounting/ConstantesDalVex.h"

#include "accounting/FunPlanContable.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/FunTitulosTxt.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunFechas.h"
#include "core/FunMotorBase.h"
#include "core/FunPuesto.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

#include <QFileInfo>

#include <limits>

namespace velmor
{

namespace
{

// The only instance. Constantes() hands it out by reference, so a change of company is seen at
// once by whoever holds that reference.
ConstantesDalVex g_constantes;

const QString kDalVex = QStringLiteral("DalVex");
// Error number of a value of the wrong kind.
constexpr std::int32_t ErrTipos = 13;

QString origen() { return QStringLiteral("CargaConstantesDalVex"); }

// A setting of the working company in the accounting application.
QString dimeCosa(const QString& clave, const QString& defecto)
{
    // Mode "G" creates a missing row with the default. The explicit application code keeps these
    // rows under the accounting, whichever program is running.
    return CosaDeGranGuiaAdo(QStringLiteral("G"), clave, defecto, kDalVex, QString());
}

// A whole-number setting. A text that is no whole number (or a length below 1)
// keeps the constant as it was, after the error box.
void leeEntero(qint32& destino, const QString& clave, const QString& defecto,
    int minimo = std::numeric_limits<int>::min())
{
    // Surrounding blanks are accepted, so " 12 " gives 12; an empty text, "3,5" or a number too
    // large for an int is refused. With a minimum of 1, "0" is refused too. The target is written
    // only on success, so after a first load that fails it still holds its initial 0.
    const QString texto = dimeCosa(clave, defecto);
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < minimo) {
        PonErr(ErrTipos, origen(),
            QStringLiteral("No coinciden los tipos: ") + clave + QStringLiteral(" = '") + texto
                + QStringLiteral("'"));
        MuestraErrorProducido();
        return;
    }
    destino = n;
}

// The company or currency the accounting rests on is gone: the program ends.
[[noreturn]] void desaparecida(const QString& titulo, const QString& queFalta)
{
    MuestraCaja(SaltosDeLinea(6) + queFalta + QStringLiteral(" HA DESAPARECIDO") + SaltosDeLinea(11)
            + QStringLiteral("Por este motivo, se cancela el Programa") + SaltosDeLinea(5),
        vbCritical, titulo);
    // Callers rely on this never returning: right after their check they read the recordset
    // without testing it again.
    TerminaPrograma();
}

// A row of the shared base; nothing after the error box.
std::unique_ptr<RsLectura> leeVelmor(const QString& tabla, const QString& campos, const QString& clave,
    const QString& valor)
{
    const Base velmor = Estado().ConexionVelmor;
    // The null answer is treated by both callers like a missing row, so a closed base also ends
    // the program, after this box.
    if (!velmor.valida()) {
        PonErr(E_FAIL_, origen(), QStringLiteral("La base Velmor no está abierta"));
        MuestraErrorProducido();
        return nullptr;
    }
    // Table and column names are joined into the SQL and must be fixed texts from this file; only
    // the value is bound as a parameter.
    return AbreRecordsetLectura(velmor,
        QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + velmor.tabla(tabla)
            + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"),
        { valor });
}

bool dosCifras(const QString& t)
{
    // The size is tested first so that both positions exist. isDigit also accepts digits of other
    // scripts, hence the limit to codes below 128.
    return t.size() == 2 && t.at(0).isDigit() && t.at(1).isDigit() && t.at(0).unicode() < 128
        && t.at(1).unicode() < 128;
}

void cargaTiposImpuesto(ConstantesDalVex& c)
{
    const bool dorfel = VlrIniAliasCliente() == QLatin1String("Dorfel");
    const bool igic = VlrIniIgicCanarias(QStringLiteral("G"), QStringLiteral("N")) != QLatin1String("N");
    // Only the first two entries depend on the tax regime; the rest keep their positions. IVADIFER
    // goes at the end, at index 18, so that it moves none of them.
    c.TiposImpuesto = { igic ? QStringLiteral("IGICSOP") : QStringLiteral("IVASOP"),
        igic ? QStringLiteral("IGICREP") : QStringLiteral("IVAREP"), QStringLiteral("INMOVSOP"),
        QStringLiteral("INMOVREP"), QStringLiteral("INTRASOP"), QStringLiteral("INTRAREP"),
        QStringLiteral("INTRAENT"), QStringLiteral("EXTRASOP"), QStringLiteral("EXTRAREP"),
        QStringLiteral("INSPASOP"), QStringLiteral("INSPAREP"), QStringLiteral("IRPFDEU"),
        QStringLiteral("IRPFACR"), QStringLiteral("CANARSOP"), QStringLiteral("CANARREP"),
        QStringLiteral("INTRSSOP"), QStringLiteral("INTRSREP"), QStringLiteral("INTRSENT") };
    if (dorfel)
        c.TiposImpuesto << QStringLiteral("IVADIFER");
    c.ClasesVencimiento = { QStringLiteral("CORRIENTE"), QStringLiteral("IMPAGADOS") };
    c.TiposMovto = { QStringLiteral("NORMAL"), QStringLiteral("IVA_IRPF"), QStringLiteral("REMESAS"),
        QStringLiteral("RIESGO"), QStringLiteral("PAGARES"), QStringLiteral("COBROPAG"),
        QStringLiteral("AMORTIZA") };
}

void cargaMesInicial(ConstantesDalVex& c)
{
    const QString empresa = Estado().KeyEmpActiva;
    auto rs = leeVelmor(QStringLiteral("Nw_Empresas"), QStringLiteral("EM_MesDIni"), QStringLiteral("EM_KeyEmp"),
        empresa);
    if (!rs || rs->vacio())
        desaparecida(QStringLiteral("EMPRESA DESAPARECIDA"), QStringLiteral("La Empresa ") + empresa);
    // Kept as text and only trimmed; cargaEjercicios checks that it is a month.
    c.MesIniEjer = rs->texto(QStringLiteral("EM_MesDIni")).trimmed();
}

void cargaMoneda(ConstantesDalVex& c)
{
    c.CdMonedaBase = dimeCosa(QStringLiteral("MONEDABASE"), QStringLiteral("EURO"));
    auto rs = leeVelmor(QStringLiteral("Divisas"), QStringLiteral("DIV_Deci, DIV_TxDiv"), QStringLiteral("DIV_CdDiv"),
        c.CdMonedaBase);
    if (!rs || rs->vacio())
        desaparecida(QStringLiteral("DIVISA DESAPARECIDA"), QStringLiteral("La divisa ") + c.CdMonedaBase);
    c.TxMonedaBase = rs->texto(QStringLiteral("DIV_TxDiv"));
    // The mask is made from the decimals just read. Amounts are shown with the mask and read back
    // with the decimals, so the two must change together.
    c.NdDeciMonedaBase = qint32(rs->entero(QStringLiteral("DIV_Deci")));
    c.MascaraImporte = MascaraDeImporte(c.NdDeciMonedaBase);
}

void cargaEjercicios(ConstantesDalVex& c)
{
    const int hoy = QDate::currentDate().year();
    // Keeps the last two figures with a leading zero: 2009 gives "09" and 2100 gives "00".
    const auto anno = [](int a) { return QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')); };
    // A setting that does not begin with two digits, such as "5" or an empty text, gives way to
    // the calendar: last year here, this year for the current one.
    c.AnnoEjerAnte = VlrIniEjerAnte(QStringLiteral("G"), QString(), QStringLiteral("OPEN")).left(2);
    if (!dosCifras(c.AnnoEjerAnte))
        c.AnnoEjerAnte = anno(hoy - 1);
    c.AnnoEjerActu = VlrIniEjerActu(QStringLiteral("G"), QString(), QStringLiteral("OPEN")).left(2);
    if (!dosCifras(c.AnnoEjerActu))
        c.AnnoEjerActu = anno(hoy);
    // Estado() holds its own copy of both years, which has to follow every load.
    Estado().AnnoEjerAnte = c.AnnoEjerAnte;
    Estado().AnnoEjerActu = c.AnnoEjerActu;

    bool ok = false;
    const int mes = c.MesIniEjer.toInt(&ok);
    if (!ok || mes < 1 || mes > 12) {
        // No first day can be made: no date of any fiscal year is accepted until
        // the company's first month is mended.
        c.FechaIniEjerActu.clear();
        // All three dates are cleared together so that none from the previously loaded company
        // survives beside the new years.
        c.FechaIniEjerAnte.clear();
        c.FechaTopeEjerActu.clear();
        PonErr(ErrTipos, origen(),
            QStringLiteral("Mes de inicio del ejercicio no válido: '") + c.MesIniEjer + QStringLiteral("'"));
        MuestraErrorProducido();
        // Only the dates are given up; both years are already set, and the caller goes on to load
        // the lengths.
        return;
    }
    // "44" becomes 2044 and "45" becomes 1945. Comparing as text is sound because both sides have
    // exactly two digits. With year "09" and month 4 the dates are 01/04/2009 for the start,
    // 01/04/2008 for the previous start and 01/04/2010 for the limit; the previous start is
    // counted back from the current year, not taken from AnnoEjerAnte.
    const int y = (c.AnnoEjerActu < QLatin1String("45") ? 2000 : 1900) + c.AnnoEjerActu.toInt();
    c.FechaIniEjerActu = FechaLarga(QDate(y, mes, 1));
    c.FechaIniEjerAnte = FechaLarga(QDate(y - 1, mes, 1));
    c.FechaTopeEjerActu = FechaLarga(QDate(y + 1, mes, 1));
}

} // namespace

ConstantesDalVex& Constantes() { return g_constantes; }

// Assigns over the same object, so references already taken stay valid and see the emptied values.
void ReiniciaConstantes() { g_constantes = ConstantesDalVex(); }

// Zero means not loaded, or refused at the first load; 4 is also the default of the setting.
int LongTit4Kum() { return g_constantes.LongTit4 > 0 ? g_constantes.LongTit4 : 4; }

void CargaConstantesDalVex()
{
    ConstantesDalVex& c = g_constantes;
    // Keep this order: cargaEjercicios reads the MesIniEjer that cargaMesInicial stores.
    cargaTiposImpuesto(c);
    cargaMesInicial(c);
    cargaMoneda(c);
    cargaEjercicios(c);

    // These two are choices, not lengths, so no minimum is given and zero is valid.
    leeEntero(c.ComoCdSe, QStringLiteral("ComoCdSe"), QStringLiteral("0"));
    leeEntero(c.ComoDstn, QStringLiteral("ComoDstn"), QStringLiteral("0"));
    // Only the three text widths differ between the charts: LongTxTi, for example, starts at 60,
    // or at 38 with the old chart. A default counts only when the company has no row yet.
    const struct {
        qint32* destino;
        const char* clave;
        const char* defecto;
        const char* defectoViejo;
    } longitudes[] = {
        { &c.LongTit1, "LongTit1", "1", "1" },
        { &c.LongTit2, "LongTit2", "2", "2" },
        { &c.LongTit3, "LongTit3", "3", "3" },
        { &c.LongTit4, "LongTit4", "4", "4" },
        { &c.LongCdAs, "LongCdAs", "2", "2" },
        { &c.LongCdCo, "LongCdCo", "2", "2" },
        { &c.LongCdSe, "LongCdSe", "3", "3" },
        { &c.LongCdDo, "LongCdDo", "8", "8" },
        { &c.LongCdCt, "LongCdCt", "12", "12" },
        { &c.LongTxTi, "LongTxTi", "60", "38" },
        { &c.LongTxCo, "LongTxCo", "30", "20" },
        { &c.LongTxCt, "LongTxCt", "40", "30" },
    };
    const bool viejo = EsPlanViejo();
    for (const auto& l : longitudes)
        leeEntero(*l.destino, QString::fromLatin1(l.clave),
            QString::fromLatin1(viejo ? l.defectoViejo : l.defecto), 1);

    c.DibujoCarita = VlrIniDibujoCarita(QStringLiteral("G"), QString());

    // The engine rows of the company's bases exist once it has been opened.
    for (const char* base : { "BaseList", "DalVex", "Tulmar", "Historia" })
        DimeMotorBase(QString::fromLatin1(base), QStringLiteral("G"));

    // The old chart's file is written where the titles will be read from.
    if (viejo && !QFileInfo::exists(RutaLocal(DirTitulosTxt() + kFicheroTitulos)))
        GrabaTitulosTxt(DirTitulosTxt());
}

std::optional<LimitesEjercicios> LimitesDeEjercicios()
{
    const auto ante = LeeFecha(g_constantes.FechaIniEjerAnte);
    const auto actu = LeeFecha(g_constantes.FechaIniEjerActu);
    const auto tope = LeeFecha(g_constantes.FechaTopeEjerActu);
    // All three dates or none, so a caller never works with half a range. As the limit is the day
    // after the year ends, a date of the current year is on or after iniActu and before tope.
    if (!ante || !actu || !tope)
        return std::nullopt;
    return LimitesEjercicios { *ante, *actu, *tope };
}

MedidasDalVex MedidasDeConstantes()
{
    const ConstantesDalVex& k = Constantes();
    // Starts from the measures of the chart in use, so that a member not assigned below keeps that
    // chart's value.
    MedidasDalVex m = EsPlanViejo() ? MedidasDalVex::PlanViejo() : MedidasDalVex();
    m.longCdCt = k.LongCdCt;
    m.longTxCt = k.LongTxCt;
    m.longCdSe = k.LongCdSe;
    m.longCdDo = k.LongCdDo;
    m.longCdAs = k.LongCdAs;
    m.longCdCo = k.LongCdCo;
    m.longTxCo = k.LongTxCo;
    m.longTit1 = k.LongTit1;
    m.longTit2 = k.LongTit2;
    m.longTit3 = k.LongTit3;
    m.longTit4 = k.LongTit4;
    m.longTxTi = k.LongTxTi;
    m.comoCdSe = k.ComoCdSe;
    m.comoDstn = k.ComoDstn;
    m.planViejo = EsPlanViejo();
    m.igic = VlrIniIgicCanarias(QStringLiteral("G")) == QLatin1String("S");
    m.annoEjerAnte = k.AnnoEjerAnte;
    m.annoEjerActu = k.AnnoEjerActu;
    // A date that cannot be read becomes an invalid QDate and the other measures are still
    // delivered, unlike LimitesDeEjercicios, which answers nothing.
    m.fechaIniEjerAnte = LeeFecha(k.FechaIniEjerAnte).value_or(QDate());
    m.fechaIniEjerActu = LeeFecha(k.FechaIniEjerActu).value_or(QDate());
    m.ctaPerdiGanan = VlrIniCtaPerdiGanan(QStringLiteral("G"));
    m.ctaMovtosProhibidos = VlrIniCtaMovtosProhibidos(QStringLiteral("G"));
    m.ctaDescuadres = VlrIniCtaDescuadres(QStringLiteral("G"));
    if (m.planViejo)
        m.ficheroTitulos = RutaLocal(DirTitulosTxt() + kFicheroTitulos);
    return m;
}

// Both the writing of the titles file during the load and the path given in MedidasDeConstantes go
// through here, which keeps them on the same folder.
QString DirTitulosTxt() { return VlrIniDirTitulosTxt(Estado().DiscoDalVex, QStringLiteral("G"), QString()); }

LongitudesKum LongitudesDeConstantes()
{
    const ConstantesDalVex& k = Constantes();
    // Filled by position: the order must match the declaration of LongitudesKum, since two swapped
    // lengths would still compile.
    return LongitudesKum{k.LongCdSe, k.LongCdCo, k.LongTxCo, k.LongCdDo};
}

} // namespace velmor
