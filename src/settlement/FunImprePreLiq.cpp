/*
 * Lays out a pre-settlement for a whole finca, either as a sheet with one amount column per group
 * or as a relation of groups with their lines, and holds the checks and look-ups that come before
 * it. LeeDatosImprePreLiq reads the header and the columns, and ImprimeColumnas or
 * ListaRelacionGastos then builds one Impresion, loads the model and walks the print lines. During
 * the walk the page position, sheet number and running totals live in the members of the shared
 * relation elements. The column form gathers the fee and private sums while it prints; the
 * relation has them from CargaVariablesDocumento before its first heading. A stop asked for
 * through the callback ends either form with no result.
 */
#include "settlement/FunImprePreLiq.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/ElementoModelo.h"
#include "layouts/FunListaTbq.h"
#include "layouts/PintaLogoModelo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "settlement/ControlesFinca.h"
#include "settlement/ElementosRelacion.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace velmor
{

namespace
{

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QString mascara(const Importe& i) { return FormateaImporte(i); }

// The maps are keyed by lower-case names, so the name is lowered here and callers may write it in
// any case. A missing or null field gives an empty string.
QString texto(const QVariantMap& m, const char* campo)
{
    const QVariant v = m.value(QString::fromLatin1(campo).toLower());
    return v.isNull() ? QString() : v.toString();
}

// A null date gives an empty string, which columnas() relies on to leave the period blank.
QString fechaDe(const QVariant& v) { return v.isNull() ? QString() : FechaDe(v).toString(kFormatoFecha); }

// One print run of a pre-settlement on the shared relation elements.
class Impresion : public ElementosRelacion
{
public:
    Impresion(const DatosImprePreLiq& d, const SigueImprePreLiq& sigue)
        : d(d)
        , m_sigue(sigue)
    {
    }

    // Both forms answer false when stopped; doc and vars are then only partly filled, so
    // resultado() is read only after true.
    bool columnas();
    bool relacion();
    ImpresionPreLiq resultado() const { return { doc, vars }; }
    // Both callbacks may be empty and are tested before each call. They have to be set before the
    // run starts, since nothing is reported again later.
    PistaImprePreLiq pista;
    ProgresoImprePreLiq progreso;

private:
    // Without a callback the run goes on to its end.
    bool sigue(bool cede) { return !m_sigue || m_sigue(cede); }
    // A stop check, then the window's pending events.
    bool pausa()
    {
        // The first call only asks; the second lets the events run and its answer is dropped. A
        // stop asked for during those events is therefore seen at the next check, not here.
        if (!sigue(false))
            return false;
        sigue(true);
        return true;
    }
    // The bar once `hechas` of the print lines are walked.
    void avanza(qsizetype hechas)
    {
        // With no lines, 0 >= 0 reports 100 at once and the division by zero is never reached.
        // With 3 lines, the first one done gives 33.
        const qsizetype n = d.lineas.size();
        if (progreso)
            progreso(hechas >= n ? 100 : qRound(100.0 * double(hechas) / double(n)));
    }

    // The column form.
    void cabeceraHoja();
    void lineaGasto(const LineaPreparada& l);
    void lineaEspecial(int i);
    void resumenGrupos();

    // The relation: a group's share is its whole sum.
    void grupo(bool inicio, int columna);

    // Held by reference: the data must outlive the object.
    const DatosImprePreLiq& d;
    SigueImprePreLiq m_sigue;
    // Fee and private expenses, kept apart from the group totals because they belong to no column.
    SumasImprePreLiq sumas;
};

// ---- The column form ----

void Impresion::cabeceraHoja()
{
    // From the second sheet on, row 11 closes the old sheet and row 12 opens the new one. No total
    // changes between the two, so both show the same carried sums. The new page must come after
    // row 11 and before the common heading, or these would land on the wrong sheet.
    ++HojaActual;
    if (HojaActual > 1) {
        PosicionY += gap(11);
        if (alto(11) > 0)
            lineaEspecial(11);
        doc.NuevaPagina();
    }
    cabeceraComun();
    if (HojaActual > 1) {
        PosicionY += gap(12);
        lineaEspecial(12);
        PosicionY += alto(12);
    }
    PosicionY += gap(0);
}

void Impresion::lineaGasto(const LineaPreparada& l)
{
    // The model names a variable for each of its columns, and a line's amount goes only where that
    // name matches its group: group 3 fills the column bound to PTS03. Other amount columns get an
    // empty cell. The total grows separately from the cells, so a group that the model does not
    // show still counts.
    const QString variable = QStringLiteral("PTS0") + QString::number(l.ndColumna);
    for (int k = 1; k <= nColumnas(); ++k) {
        if (anchoColumna(k) <= 0)
            continue;
        const QString v = m.ArrVarMemColumna.value(k);
        QString t;
        const bool importe = v.compare(variable, Qt::CaseInsensitive) == 0;
        if (v.compare(QLatin1String("TxCoKum"), Qt::CaseInsensitive) == 0) {
            t = l.txCoKum;
        } else if (importe) {
            // A column without its own mask prints the plain number.
            const QString mk = m.ArrMascaraColumna.value(k);
            t = mk.isEmpty() ? NumeroPlano(l.pts) : FormateaImporte(l.pts, mk);
        }
        celda(k, t, cuerpo.fuente, cuerpo.color, importe);
    }
    // The totals come from the lines, whatever columns the model shows.
    if (l.ndColumna >= 1 && l.ndColumna <= 8)
        TotalesColumna[l.ndColumna] += l.pts;
}

void Impresion::lineaEspecial(int i)
{
    // A model without this row gives -1, and nothing is printed for it.
    const FilaDefLista* f = fila(m.ArrRecnoLinea.value(i, -1));
    if (!f || !seImprime(*f))
        return;
    const FuenteTwips fuente = FuenteDeFila(*f);
    const qint32 color = f->ForeColor.toInt();
    // Printed column 1 carries the row's label, so group totals sit one place to the right: column
    // 2 shows group 1 and column 9 shows group 8. A total of zero leaves its cell blank.
    for (int k = 1; k <= nColumnas(); ++k) {
        if (anchoColumna(k) <= 0)
            continue;
        QString t;
        if (k == 1) {
            t = f->texto(f->TxLin);
        } else if (k <= 9 && !TotalesColumna.at(k - 1).esCero()) {
            const QString mk = m.ArrMascaraColumna.value(k);
            t = mk.isEmpty() ? NumeroPlano(TotalesColumna.at(k - 1)) : FormateaImporte(TotalesColumna.at(k - 1), mk);
        }
        celda(k, t, fuente, color, k > 1);
    }
}

void Impresion::resumenGrupos()
{
    for (int c = 1; c <= 8; ++c) {
        const QString n = QString::number(c);
        const Importe total = TotalesColumna.at(c);
        const auto col = d.columnas.constFind(c);
        if (total.esCero() || col == d.columnas.constEnd()) {
            // A group without a sum, or with no entry among the finca's columns, still gets its
            // three variables, but empty.
            anade(QStringLiteral("Parte0") + n, {});
            anade(QStringLiteral("TxParte0") + n, {});
            anade(QStringLiteral("ToCol0") + n, {});
            continue;
        }
        // The document is for the whole finca, so the share is the group's full sum, rounded. When
        // the column's total parts are zero there is nothing to share out and the share is zero.
        const Importe parte = col->total.esCero() ? Importe() : RedondeaMoneda(total);
        const QString partes = NumeroPlano(col->total);
        anade(QStringLiteral("Parte0") + n, mascara(parte));
        // The same figure stands on both sides of "de": with 100 total parts, group 2 reads "Grupo
        // 2: 100 de 100 S/" and then its sum.
        anade(QStringLiteral("TxParte0") + n,
            QStringLiteral("Grupo ") + n + QStringLiteral(": ") + partes + QStringLiteral(" de ") + partes
                + QStringLiteral(" S/") + mascara(total));
        anade(QStringLiteral("ToCol0") + n, mascara(total));
        // The share is added, not the raw sum, so the grand total matches the rounded figures
        // printed above it. A group with zero total parts adds nothing.
        TotalGeneral += parte;
    }
    anade(QStringLiteral("TotGral"), mascara(TotalGeneral));
    // The foot labels come after TotGral has been added, and the walk starts at entry 1, leaving
    // entry 0 out.
    for (qsizetype i = 1; i < m.ArrRecnoPie.size(); ++i)
        etiqueta(fila(m.ArrRecnoPie.at(i)));
}

bool Impresion::columnas()
{
    const QVariantMap& c = d.cabecera;
    QString periodo;
    // An ordinary settlement takes its period from the two dates, and stays blank if either is
    // missing. For the other types the stored text wins, and the fixed wording is used only when
    // that text is null.
    if (d.tipo.startsWith(QLatin1Char('O'))) {
        const QString ini = fechaDe(c.value(QStringLiteral("feiniliq")));
        const QString fin = fechaDe(c.value(QStringLiteral("fefinliq")));
        if (!ini.isEmpty() && !fin.isEmpty())
            periodo = QStringLiteral("Del ") + ini + QStringLiteral(" al ") + fin;
    } else if (c.value(QStringLiteral("txperiliq")).isNull()) {
        periodo = d.tipo.startsWith(QLatin1Char('E')) ? QStringLiteral("Liquidación ExtraOrdinaria")
                                                      : QStringLiteral("Liquidacion de Depósito");
    } else {
        periodo = texto(c, "TxPeriLiq");
    }
    const QList<ValorVarMem> cabecera { { QStringLiteral("FechaDoc"), d.fecha.toString(kFormatoFecha) },
        { QStringLiteral("FINCA_TxNif"), texto(c, "Finca_TxNif") },
        { QStringLiteral("Finca_Direc"), texto(c, "Finca_Direc") },
        { QStringLiteral("Finca_TxMuni"), texto(c, "Finca_TxMuni") },
        { QStringLiteral("Finca_Nif"), texto(c, "Finca_Nif") }, { QStringLiteral("TxPeriodo"), periodo },
        { QStringLiteral("TxLocal"), QStringLiteral("PreLiquidación a la Finca Completa") } };
    // Each value is followed by a pause, so the window stays responsive and a stop is noticed
    // between values.
    for (const ValorVarMem& v : cabecera) {
        vars.append(v);
        if (!pausa())
            return false;
    }
    // Added with empty values: this form works out none of them.
    for (const char* n : { "ParteDeposito", "RbosPdtesProp", "TxProvFon", "ImpoProvFon", "TxResLegal", "ImpoResLegal" })
        anade(QString::fromLatin1(n), {});
    HojaActual = 0;
    sumas = {};
    QString textoHonorarios;
    // Nine places so that the group number is the index, 1 to 8; place 0 is not used. The list
    // must exist before the first heading and line, which index into it.
    TotalesColumna = QList<Importe>(9);
    avanza(0);
    cabeceraHoja();
    for (qsizetype i = 0; i < d.lineas.size(); ++i) {
        const LineaPreparada& l = d.lineas.at(i);
        if (!sigue(false))
            return false;
        // The fee is tested before the column, so a fee line with column 0 is not also counted as
        // a private expense. With several fee lines the amounts add up and the text of the last
        // one stays.
        if (l.cdCo == QLatin1String("HO")) {
            sumas.SumaHonorarios += l.pts;
            textoHonorarios = l.txCoKum + QStringLiteral(", Iva Incluido.");
        } else if (l.ndColumna == 0) {
            // Column 0 marks a private expense: it is counted and summed but gets no row of its
            // own.
            ++sumas.NdGtosParticulares;
            sumas.SumaGtosParticulares += l.pts;
        } else {
            // A row may end exactly on the frontier. With a row height of 200 and a frontier of
            // 10000, position 9800 still fits, while 9801 starts a new sheet. After a sheet change
            // the row goes where the heading left the position.
            if (PosicionY + alto(0) > frontera(1))
                cabeceraHoja();
            else
                PosicionY += alto(0);
            lineaGasto(l);
        }
        avanza(i + 1);
    }
    if (!sigue(false))
        return false;
    // The totals row is placed from the frontier, not from the last line, so it stands at the same
    // height however few lines there are.
    PosicionY = frontera(1) + gap(10);
    lineaEspecial(10);
    // The grand total starts here and grows in three steps: private expenses, fee, and the groups'
    // shares in resumenGrupos, which prints it. That call therefore has to come last.
    TotalGeneral = Importe();
    // The sum decides, not the count: two expenses of 50 and -50 leave the texts empty even though
    // two were counted.
    const bool conParticulares = !sumas.SumaGtosParticulares.esCero();
    anade(QStringLiteral("TxGtoPar01"),
        conParticulares ? QStringLiteral("*** ") + QString::number(sumas.NdGtosParticulares)
                + QStringLiteral(" Gastos Particulares")
                        : QString());
    anade(QStringLiteral("GtoPar01"), conParticulares ? mascara(sumas.SumaGtosParticulares) : QString());
    for (const char* n : { "TxGtoPar02", "GtoPar02", "TxGtoPar03", "GtoPar03" })
        anade(QString::fromLatin1(n), {});
    TotalGeneral += sumas.SumaGtosParticulares;
    if (!pausa())
        return false;
    const bool conHonorarios = !sumas.SumaHonorarios.esCero();
    anade(QStringLiteral("TexHonor"), conHonorarios ? textoHonorarios : QString());
    anade(QStringLiteral("TotHonor"), conHonorarios ? mascara(sumas.SumaHonorarios) : QString());
    TotalGeneral += sumas.SumaHonorarios;
    if (!pausa())
        return false;
    resumenGrupos();
    return true;
}

// ---- The relation ----

void Impresion::grupo(bool inicio, int columna)
{
    // A column not found would give an empty title and zero parts; relacion() opens a group only
    // after checking that its column exists.
    const ColumnaImprePreLiq col = d.columnas.value(columna);
    const QString titulo = col.titulo.isNull() ? QString() : col.titulo.toString();
    const QString partes = NumeroPlano(col.total);
    // The share comes from place 1 of the totals whichever group is open, unlike the column form,
    // where the group number is the index. At a group's start there is no sum yet, so zero is
    // passed.
    const Importe parte = inicio || col.total.esCero() ? Importe() : RedondeaMoneda(TotalesColumna.at(1));
    lineaGrupo(inicio, columna, titulo, partes + QStringLiteral(" de ") + partes, parte);
}

bool Impresion::relacion()
{
    // This fills the fee and private sums as well as the variables, so the loop below can skip
    // those lines without losing their amounts.
    const auto variables = CargaVariablesDocumento(d, sumas, m_sigue, pista);
    if (!variables || !sigue(false))
        return false;
    vars = *variables;
    HojaActual = 0;
    TotalesColumna = QList<Importe>(9);
    // A copy is sorted because the data is read-only here. The stable sort brings each group's
    // lines together and keeps their original order within it: columns 2, 0, 1, 2 become 0, 1, 2,
    // 2.
    QList<LineaPreparada> lineas = d.lineas;
    std::stable_sort(lineas.begin(), lineas.end(),
        [](const LineaPreparada& a, const LineaPreparada& b) { return a.ndColumna < b.ndColumna; });
    avanza(0);
    cabeceraHojaRelacion();
    // The column of the group now open, or -1 for none.
    int abierto = -1;
    // One line: true when it is printed in its group.
    const auto enGrupo = [&](const LineaPreparada& l) {
        // The fee is counted as the fee only, never in a group.
        if (l.cdCo == QLatin1String("HO"))
            return false;
        // A change of column closes the open group and opens the next. With lines in columns 1, 1
        // and 3, and no entry for 3, group 1 is opened, then closed at the third line, and that
        // line is left out.
        if (l.ndColumna != abierto) {
            if (l.ndColumna == 0)
                return false;
            if (abierto >= 0) {
                grupo(false, abierto);
                abierto = -1;
            }
            if (!d.columnas.contains(l.ndColumna))
                return false;
            grupo(true, l.ndColumna);
            abierto = l.ndColumna;
        }
        return true;
    };
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaPreparada& l = lineas.at(i);
        // Leaves the loop without returning, so an open group is still closed; the check after it
        // then ends the run, provided the callback keeps answering false.
        if (!sigue(false))
            break;
        if (enGrupo(l)) {
            if (PosicionY + alto(0) > frontera(1))
                cabeceraHojaRelacion();
            else
                PosicionY += alto(0);
            lineaGastoRelacion(l.txCoKum, l.pts);
        }
        avanza(i + 1);
    }
    // No later line follows the last group to close it, so it is closed here.
    if (abierto >= 0)
        grupo(false, abierto);
    if (!sigue(false))
        return false;
    PosicionY = frontera(1) + gap(10);
    lineaEspecialRelacion(10);
    // Assigned, not added, so anything held from before is replaced by the charges outside the
    // groups. The fee joins them only in an ordinary settlement, whereas the column form adds it
    // for any type.
    TotalGeneral = sumas.SumaGtosParticulares;
    if (d.tipo == QLatin1String("O"))
        TotalGeneral += sumas.SumaHonorarios;
    pieRelacion();
    recuadroTotal();
    return true;
}

} // namespace

Importe RedondeaMoneda(const Importe& i)
{
    return i.redondeaPar(Constantes().NdDeciMonedaBase);
}

Importe BaseHonorarios(const Importe& honorarios, const Importe& tpcIva)
{
    // honorarios / ((tpc + 100) / 100) = honorarios x 100 / (tpc + 100).
    const Importe den = tpcIva + Importe::deEntero(100);
    // Only a rate of -100 makes the divisor zero; the fee is then returned unchanged.
    if (den.esCero())
        return honorarios;
    // Multiplying first leaves a single rounding, at the division. A fee of 121 at 21 gives 12100
    // / 121 = 100.
    return Importe::cociente(honorarios.por(Importe::deEntero(100)), den, Constantes().NdDeciMonedaBase);
}

QString TextoHonorarios(const Importe& honorarios, const Importe& tpcIva, const QString& desglosado)
{
    // Only the exact text "Si" splits the fee; any other value gives the short wording.
    if (desglosado != QLatin1String("Si"))
        return QStringLiteral("HONORARIOS, Iva Incluido");
    // The tax is what remains after the rounded base, so the two always add up to the fee. With
    // two decimals, 100 at 21 gives a base of 82.64 and a tax of 17.36.
    const Importe base = BaseHonorarios(honorarios, tpcIva);
    return QStringLiteral("HONORARIOS: ") + NumeroPlano(tpcIva) + QStringLiteral("% S/") + mascara(base)
        + QStringLiteral(" = ") + mascara(honorarios - base);
}

// Returns the values in a fixed order and fills sumas on the way. When stopped it returns nothing,
// and sumas may then hold old or partial sums that must not be used.
std::optional<QList<ValorVarMem>> CargaVariablesDocumento(
    const DatosImprePreLiq& d, SumasImprePreLiq& sumas, const SigueImprePreLiq& sigue, const PistaImprePreLiq& pista)
{
    // Any type other than O or E is announced as a deposit.
    if (pista)
        pista(QStringLiteral("Liquidacion ")
            + (d.tipo == QLatin1String("O")       ? QStringLiteral("Ordinaria")
                  : d.tipo == QLatin1String("E") ? QStringLiteral("Extraordinaria")
                                                 : QStringLiteral("Depósito"))
            + QStringLiteral(" Nº ") + d.cabecera.value(QStringLiteral("ndliq")).toString());
    // A stop check, then (cede) the window's pending events; true when stopped.
    const auto para = [&](bool cede) {
        if (!sigue)
            return false;
        if (!sigue(false))
            return true;
        if (cede)
            sigue(true);
        return false;
    };
    const QVariantMap& c = d.cabecera;
    QList<ValorVarMem> v;
    const QList<ValorVarMem> primeras { { QStringLiteral("FechaDoc"), d.fecha.toString(kFormatoFecha) },
        { QStringLiteral("CdFin"), texto(c, "CdFin") }, { QStringLiteral("CdPro"), QStringLiteral("Todos") },
        { QStringLiteral("Finca_TxNif"), texto(c, "Finca_TxNif") },
        { QStringLiteral("Finca_Direc"), texto(c, "Finca_Direc") },
        { QStringLiteral("Finca_TxMuni"), texto(c, "Finca_TxMuni") },
        { QStringLiteral("Finca_Nif"), texto(c, "Finca_Nif") },
        { QStringLiteral("TxPeriodo"), texto(c, "TxPeriLiq") },
        { QStringLiteral("TxLocal"), QStringLiteral("PreLiquidación a la Finca Completa") },
        { QStringLiteral("xxx_TxNif"), texto(c, "Finca_TxNif") },
        { QStringLiteral("xxx_Direc"), texto(c, "Finca_Direc") },
        { QStringLiteral("xxx_TxMuni"), texto(c, "Finca_TxMuni") } };
    for (const ValorVarMem& x : primeras) {
        v.append(x);
        if (para(true))
            return std::nullopt;
    }
    for (const char* n : { "ParteDeposito", "RbosPdtesProp", "TxProvFon", "ImpoProvFon", "TxResLegal", "ImpoResLegal" })
        v.append({ QString::fromLatin1(n), {} });
    if (para(true))
        return std::nullopt;
    // Cleared before the walk, so sums left by an earlier use do not carry over.
    sumas = {};
    for (const LineaPreparada& l : d.lineas) {
        // Checks for a stop on each line but does not run the window's events.
        if (para(false))
            return std::nullopt;
        // The fee goes first, as in the column form, so it never counts as a private expense.
        // Lines of other columns are not summed here.
        if (l.cdCo == QLatin1String("HO")) {
            sumas.SumaHonorarios += l.pts;
        } else if (l.ndColumna == 0) {
            ++sumas.NdGtosParticulares;
            sumas.SumaGtosParticulares += l.pts;
        }
    }
    const bool conParticulares = !sumas.SumaGtosParticulares.esCero();
    v.append({ QStringLiteral("TxGtoPar01"),
        conParticulares ? QStringLiteral("*** ") + QString::number(sumas.NdGtosParticulares)
                + QStringLiteral(" Gastos Particulares")
                        : QString() });
    v.append({ QStringLiteral("GtoPar01"), conParticulares ? mascara(sumas.SumaGtosParticulares) : QString() });
    for (const char* n : { "TxGtoPar02", "GtoPar02", "TxGtoPar03", "GtoPar03" })
        v.append({ QString::fromLatin1(n), {} });
    // A fee of zero still leaves its two names in the list, with empty values.
    if (sumas.SumaHonorarios.esCero()) {
        v.append({ QStringLiteral("TexHonor"), {} });
        v.append({ QStringLiteral("TotHonor"), {} });
        return v;
    }
    v.append({ QStringLiteral("TexHonor"),
        TextoHonorarios(sumas.SumaHonorarios, ImporteDe(c.value(QStringLiteral("tpciva"))), d.honorIvaDesglosado) });
    v.append({ QStringLiteral("TotHonor"), mascara(sumas.SumaHonorarios) });
    return v;
}

namespace
{

// The model loaded, and its frontier row still there (else its failure text in `falta`).
bool cargaModelo(Impresion& i, const QString& listado, const QString& modelo, QString* falta)
{
    // A failed load leaves falta untouched; only a missing frontier row writes to it.
    if (!i.carga(listado, modelo))
        return false;
    // Both forms break pages and place their foot by the frontier, so a model without it cannot be
    // printed.
    if (i.hayFrontera())
        return true;
    if (falta)
        *falta = ElementosRelacion::TextoSinFrontera(listado, modelo);
    return false;
}

} // namespace

std::optional<ImpresionPreLiq> ImprimeColumnas(const DatosImprePreLiq& d, const QString& listado,
    const QString& modelo, const SigueImprePreLiq& sigue, QString* falta, const ProgresoImprePreLiq& progreso)
{
    Impresion i(d, sigue);
    i.progreso = progreso;
    // The order matters: printing starts only on a model that loaded and has its frontier. An
    // empty result means a failed load, a missing frontier or a stop, and falta is written only
    // for the second.
    if (!cargaModelo(i, listado, modelo, falta) || !i.columnas())
        return std::nullopt;
    return i.resultado();
}

std::optional<ImpresionPreLiq> ListaRelacionGastos(const DatosImprePreLiq& d, const QString& modelo,
    const SigueImprePreLiq& sigue, QString* falta, const PistaImprePreLiq& pista, const ProgresoImprePreLiq& progreso)
{
    Impresion i(d, sigue);
    // Set before the run because relacion() hands it to CargaVariablesDocumento, which announces
    // the title first of all.
    i.pista = pista;
    i.progreso = progreso;
    if (!cargaModelo(i, kListadoRelGtos, modelo, falta) || !i.relacion())
        return std::nullopt;
    return i.resultado();
}

// ---- The window's checks and look-ups ----

QString ControlaFechaImprePreLiq(const QString& tipo, const QString& fecha)
{
    QString rechazo;
    // When the text cannot be accepted as a date for this type, the reader itself supplies the
    // refusal.
    const auto f = LeeFechaLiquidacion(fecha, tipo, rechazo);
    if (!f)
        return rechazo;
    const ConstantesDalVex& k = Constantes();
    // The working year decides the range: the previous year runs up to the start of the current
    // one, and the current year up to its top date. The first day is accepted and the closing day
    // is refused.
    const bool anterior = Estado().EjerDeTrabajo == k.AnnoEjerAnte;
    const QString desde = anterior ? k.FechaIniEjerAnte : k.FechaIniEjerActu;
    const QString hasta = anterior ? k.FechaIniEjerActu : k.FechaTopeEjerActu;
    // A limit that cannot be read as a date is not applied.
    const auto d = LeeFecha(desde);
    const auto h = LeeFecha(hasta);
    if (d && *f < *d)
        return QStringLiteral("Error: Fecha ANTERIOR a ") + desde;
    if (h && *f >= *h)
        return QStringLiteral("Error: Fecha IGUAL o Posterior a ") + hasta;
    return {};
}

RechazoImprePreLiq ControlaFincaImprePreLiq(const ClaveImprePreLiq& c)
{
    // Refusals point to the finca field unless told otherwise. The last member is true only for a
    // refused date.
    const auto rechazo = [](const QString& m, CampoImprePreLiq campo = CampoImprePreLiq::CdFin) {
        return RechazoImprePreLiq { m, campo, false };
    };
    if (c.tipoListado < 0)
        return rechazo(QStringLiteral("Indicar Tipo Listado a Imprimir (Columnas o Relación)"));
    bool numero = false;
    // The column form has totals for 8 groups, so a larger number is sent to the relation. Text
    // that is not a number passes this check.
    const int nd = c.ndCols.toInt(&numero);
    if (c.tipoListado == 0 && numero && nd > 8)
        return rechazo(QStringLiteral("Con ") + c.ndCols + QStringLiteral(" Columnas Imprimir SOLO Relación"));
    if (c.cdFin.isEmpty())
        return rechazo(QStringLiteral("Indicar Finca que se desea imprimir su Preliquidación"));
    c.cdFin.toInt(&numero);
    if (!numero)
        return rechazo(QStringLiteral("Lo indicado como Código Finca NO ES UN NÚMERO"));
    std::optional<QVariantList> fila;
    // A false answer is a failed read and shows the stored error; a good read with no row means
    // the finca is gone. The queries below keep the same distinction.
    if (!LeeFinca(c.cdFin, QStringLiteral("FaseLiq"), fila))
        return rechazo(Err().descripcion);
    if (!fila)
        return rechazo(QStringLiteral("La Finca ") + c.cdFin + QStringLiteral(" ha desaparecido"));
    if (fila->value(0).toString() != QLatin1String("PRELIQ"))
        return rechazo(QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'PRELIQ'"));
    // The same row variable is reused, so the phase has to be checked before this read replaces
    // it.
    if (!LeeTituloCuenta(CodigoCuentaFinca(Mayores().MayorClientes, c.cdFin), fila))
        return rechazo(Err().descripcion);
    if (!fila)
        return rechazo(QStringLiteral("Desaparecida Cuenta Cliente Finca ") + c.cdFin);
    if (fila->value(0).isNull())
        return rechazo(QStringLiteral("Cuenta Cliente Finca ") + c.cdFin + QStringLiteral(" con valor NULO"));
    if (c.tipo != QLatin1String("O") && c.tipo != QLatin1String("E") && c.tipo != QLatin1String("D"))
        return rechazo(QStringLiteral("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito"),
            CampoImprePreLiq::TipLiq);
    // The type has been checked by now, which the date check needs because it reads the date
    // according to the type.
    if (const QString m = ControlaFechaImprePreLiq(c.tipo, c.fecha); !m.isEmpty())
        return RechazoImprePreLiq { m, CampoImprePreLiq::FeDoc, true };
    const Base& liq = Estado().DaoBaseLiqDeFin;
    // The last check, since it searches by finca, type and date together.
    if (!fincas::PrimeraFila(liq,
            QStringLiteral("SELECT CdFin FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
            { c.cdFin, c.tipo, *LeeFecha(c.fecha) }, fila))
        return rechazo(Err().descripcion);
    if (!fila)
        return rechazo(QStringLiteral("No existe PreLiquidación para esa Finca, Fecha y Tipo"));
    return {};
}

DatosFincaImprePreLiq DimeDatosFincaImprePreLiq(const QString& cdFin)
{
    DatosFincaImprePreLiq r;
    if (cdFin.isEmpty()) {
        r.texto = QStringLiteral("Indicar Código de la Finca");
        return r;
    }
    std::optional<QVariantList> fila;
    // For the label, a failed read and a missing finca give the same text. The error is cleared so
    // that it does not remain for later code.
    if (!LeeFinca(cdFin, QStringLiteral("NdCols"), fila)
        || !fila) {
        LimpiaErr();
        r.texto = QStringLiteral("La finca ") + cdFin + QStringLiteral(" ha desaparecido");
        return r;
    }
    // Set before the account is read, so the number of columns is returned even when the title
    // cannot be.
    r.ndCols = fila->value(0).isNull() ? QString() : QString::number(fila->value(0).toInt());
    if (!LeeTituloCuenta(CodigoCuentaFinca(Mayores().MayorFinca, cdFin), fila) || !fila) {
        LimpiaErr();
        r.texto = QStringLiteral("Desaparecida Cuenta Finca ") + cdFin;
    } else if (fila->value(0).isNull()) {
        r.texto = QStringLiteral("Cuenta Finca ") + cdFin + QStringLiteral(" con valor NULO");
    } else {
        r.texto = fila->value(0).toString();
    }
    return r;
}

QString TextoTipoImprePreLiq(const QString& tipo)
{
    if (tipo.isEmpty())
        return QStringLiteral("Indicar Tipo de Liquidación");
    if (tipo == QLatin1String("O"))
        return QStringLiteral("Liquidación Ordinaria");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Liquidación Extraordinaria");
    if (tipo == QLatin1String("D"))
        return QStringLiteral("Liquidación de Deposito");
    return QStringLiteral("Solo 'O'rdinaria, 'E'xtraordinaria o 'D'eposito");
}

QString ListadoImprePreLiq(bool relacion, const QString& ndCols)
{
    if (relacion)
        return kListadoRelGtos;
    // The count is compared as text: 5 or 6 takes the six-column list and 7 or 8 the eight-column
    // one. Anything else, an empty count included, falls to the four-column list.
    if (ndCols == QLatin1String("5") || ndCols == QLatin1String("6"))
        return QStringLiteral("PreLiq6C");
    if (ndCols == QLatin1String("7") || ndCols == QLatin1String("8"))
        return QStringLiteral("PreLiq8C");
    return QStringLiteral("PreLiq4C");
}

bool LeeColumnasFechaFinca(const QString& cdFin, std::optional<QVariantList>& fila)
{
    const Base& kum = Estado().DaoBaseKum;
    return fincas::PrimeraFila(kum,
        QStringLiteral("SELECT NdCols, FeFraHono FROM ") + kum.tabla(QStringLiteral("Finca"))
            + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin }, fila);
}

std::optional<QStringList> ModelosImprePreLiq(const QString& listado)
{
    const Base& l = Estado().BaseListaTbq;
    fincas::Filas filas;
    // Stored names are trimmed and raised to upper case, but the name passed in is only raised, so
    // it must come without outer spaces. A failed read gives nothing, while a list without models
    // gives an empty one.
    if (!fincas::LeeFilas(l,
            QStringLiteral("SELECT DISTINCT QueModelo FROM ") + l.tabla(QStringLiteral("DefineLista2"))
                + QStringLiteral(" WHERE UPPER(TRIM(QueListado)) = ? AND ZonaCampo = 'F' AND Cola = 0 ORDER BY QueModelo"),
            { listado.toUpper() }, filas))
        return std::nullopt;
    QStringList r;
    for (const QVariantList& f : filas.filas)
        r << f.value(0).toString();
    return r;
}

QString ConRayasDeFrontera(const QString& txLin)
{
    // The mark is the 16th character, at index 15: "S" there gives "S". Shorter text has no such
    // character and gives "N", as any other mark does.
    if (txLin.size() == 15)
        return QStringLiteral("N");
    return txLin.mid(15, 1) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

bool LeeDatosImprePreLiq(
    const QString& cdFin, const QString& tipo, const QDate& fecha, DatosImprePreLiq& d, QString* falta)
{
    // Writes the reason for a missing row; after a failed read falta stays as it was.
    const auto falla = [&](const QString& t) {
        if (falta)
            *falta = t;
        return false;
    };
    // The key is stored and the header and columns are emptied before the first read, so a failure
    // can leave d half filled. The print lines are not touched here: the caller has to supply
    // them.
    d.cdFin = cdFin;
    d.tipo = tipo;
    d.fecha = fecha;
    d.cabecera.clear();
    d.columnas.clear();
    const Base& liq = Estado().DaoBaseLiqDeFin;
    fincas::Filas filas;
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT * FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
            { cdFin, tipo, fecha }, filas))
        return false;
    if (filas.filas.isEmpty())
        return falla(QStringLiteral("Desaparecida Liquidacion Finca ") + cdFin);
    // Only the first row found is kept, under the lower-case names that texto() looks up.
    for (int i = 0; i < filas.campos.count(); ++i)
        d.cabecera.insert(filas.campos.fieldName(i).toLower(), filas.filas.first().value(i));
    std::optional<QVariantList> finca;
    // Only the finca's existence matters here; the value read is not used.
    if (!LeeFinca(cdFin, QStringLiteral("CdFin"), finca))
        return false;
    if (!finca)
        return falla(QStringLiteral("Desaparecida Finca ") + cdFin);
    const Base& kum = Estado().DaoBaseKum;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, filas))
        return false;
    // Keyed by column number: if a number came twice, the later row would replace the earlier one.
    for (const QVariantList& f : filas.filas)
        d.columnas.insert(f.value(0).toInt(), { f.value(1), ImporteDe(f.value(2)) });
    d.honorIvaDesglosado = VlrIniHonorIvaDesglosado(QStringLiteral("G"));
    return true;
}

} // namespace velmor
