/*
 * Loads, checks, saves and deletes entry templates, kept as rows of table Asien that share a CdAs:
 * the row with Cola 0 is the header, the others are lines whose Cola is their position.
 * LeePlantilla turns the rows into grid lines and takes a fingerprint of what is stored, which
 * GrabaPlantilla compares again inside its transaction before it writes. In between come the
 * checks, from a cell to a line, to the header and to the rules of the form; they show their own
 * boxes and give back just the verdict. The marks OLD, MOD, DEL and ERR carry the state of a line
 * from the reading to the save.
 */
#include "accounting/FunPlantillas.h"

#include "accounting/ConstantesDalVex.h"
#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace velmor
{

namespace
{

const QString kAsien = QStringLiteral("Asien");
const QString kSi = QStringLiteral("Al pulsar 'Si' = Simulará que es correcto.");
const QString kNo = QStringLiteral("Al pulsar 'No' = Repetiremos la digitación");
// No is the default button, so a plain Enter sends the user back to the typing instead of
// accepting the doubtful value.
constexpr int kPregunta = vbYesNo + vbQuestion + vbDefaultButton2;

QString S(int n) { return SaltosDeLinea(n); }

// Takes the title before the body, the reverse of MuestraCaja.
int aviso(const QString& titulo, const QString& cuerpo, int estilo = vbExclamation)
{
    return MuestraCaja(cuerpo, estilo, titulo);
}

// Body of a form rule: first line, second line, framed by four breaks.
bool falla(const QString& titulo, const QString& l1, const QString& l2)
{
    // The answer is false in every case, so that a broken rule can be told and left with a single
    // return.
    aviso(titulo, S(4) + l1 + S(1) + l2 + S(4));
    return false;
}

// A row without a stored Recno: such a line has nothing to update or delete. "0" counts as none
// because LeePlantilla puts it in place of a null.
bool esNuevoRecno(const QString& r) { return r.isEmpty() || r == QLatin1String("0"); }

// Whether a row of the table has a code beginning with the text (taken literally);
// nothing after the error box.
std::optional<bool> empiezaAlguno(const QString& tabla, const QString& campo, const QString& texto)
{
    // A prefix is enough: "43" passes when some code is "430". The table and field names are
    // joined into the SQL, so they must be fixed names of the program; the typed text travels as a
    // parameter.
    const Base& b = Estado().ConexionDalVex;
    bool ok = false;
    const QVariant v = ValorUnico(b,
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM " + b.tabla(tabla) + " WHERE " + campo + " LIKE ?" + ClausulaEscape()
            + ") THEN 1 ELSE 0 END",
        { PatronEmpiezaPor(texto) }, &ok);
    // A failed read must stay apart from "no such code": the caller would otherwise offer to
    // accept a code that was never looked up.
    if (!ok) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    return v.toInt() != 0;
}

// What an existence check needs: where to look, the texts of its question, and the variants for
// the plain notice shown when no question is allowed.
struct Existencia {
    QString tabla, campo;
    QString titulo;
    int antes; // breaks before the body
    QString cuerpo;
    QString tituloSinPregunta; // empty: the same title
    QString cuerpoSinPregunta; // empty: the same body
    int estiloSinPregunta;
    int despuesSinPregunta = 6;
};

// Order of the verdict: an empty text passes without a query, a failed read refuses, a match
// passes. For an unknown code the user's Yes lets it through when conPregunta is set; without the
// question it is refused after a notice.
bool controlaExistencia(const QString& texto, bool conPregunta, const Existencia& e)
{
    if (texto.isEmpty())
        return true;
    const std::optional<bool> hay = empiezaAlguno(e.tabla, e.campo, texto);
    if (!hay)
        return false;
    if (*hay)
        return true;
    if (conPregunta)
        return MuestraCaja(S(e.antes) + e.cuerpo + S(7) + kSi + S(1) + kNo + S(6), kPregunta, e.titulo) == vbYes;
    MuestraCaja(S(e.antes) + (e.cuerpoSinPregunta.isEmpty() ? e.cuerpo : e.cuerpoSinPregunta)
            + S(e.despuesSinPregunta),
        e.estiloSinPregunta, e.tituloSinPregunta.isEmpty() ? e.titulo : e.tituloSinPregunta);
    return false;
}

// True means the fault was found and told. An empty text is not a fault here, just one made of
// blanks alone.
bool soloBlancos(const QString& t, const QString& aviso_)
{
    if (!t.isEmpty() && t.trimmed().isEmpty()) {
        aviso(aviso_, S(4) + t + S(6));
        return true;
    }
    return false;
}

// Three outcomes to keep apart: nothing when the read failed (box already shown), an empty list
// when the counter does not exist, and else the three values in the order CdCnt, CntAuto, CtrlDia,
// which callers pick by index.
std::optional<QVariantList> leeContador(const QString& cdCnt)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT CdCnt, CntAuto, CtrlDia FROM " + b.tabla(QStringLiteral("ContarDalVex"))
            + " WHERE CdCnt = ?",
        { cdCnt });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!q->next())
        return QVariantList {};
    return QVariantList { q->value(0), q->value(1), q->value(2) };
}

// Value of a percentage or amount cell that "counts" (a number other than 0).
bool cuentaTpc(const QString& celda)
{
    // Compared in single precision, the same narrowing camposLinea applies before storing. A cell
    // that is not a number does not count, so it reads as no percentage.
    const std::optional<Importe> v = LeeCeldaPlantilla(kColTpc1, celda);
    return v && float(v->aDouble()) != 0.0f;
}
bool cuentaPts(const QString& celda)
{
    const std::optional<Importe> v = LeeCeldaPlantilla(kColPts, celda);
    return v && !v->esCero();
}
// Text that is not a whole number gives 0, which the rules for 'T' and 'I' lines then refuse.
int numeroLineas(const QString& celda) { return celda.trimmed().toInt(); }

bool esDel(const LineaPlantilla& l) { return l.Marca == QLatin1String("DEL"); }

// The first row of the grid, whatever its mark; nullptr when there is none.
const LineaPlantilla* primeraFila(const QList<LineaPlantilla>& lineas)
{
    return lineas.isEmpty() ? nullptr : &lineas.first();
}

// The order is a contract: LeePlantilla reads these columns by index, 0 for Recno to 16 for CdCnt.
// A new name belongs at the end, together with the bound of its copying loop.
const QString kCampos = QStringLiteral(
    "Recno, Cola, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, Pts, DoH, QueImpto, Tpc1, Tpc2, TxAs, CdCnt");

// Every stored row of the template, as one text: what a save compares with what was read.
std::optional<QString> huellaPlantilla(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    // The fixed order by Recno matters: without it the same rows might come back in another order
    // and pass for a change. The header row is part of the text, so a change to the description or
    // counter shows up as well.
    return HuellaFilas(b, "SELECT " + kCampos + " FROM " + b.tabla(kAsien) + " WHERE CdAs = ? ORDER BY Recno", { cdAs });
}

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// The header row decides: lines without a row of Cola 0 do not make a template. A failed read
// gives nothing and shows no box here, so telling it is left to the caller.
std::optional<bool> ExistePlantilla(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    bool ok = false;
    const QVariant v = ValorUnico(b,
        "SELECT COUNT(*) FROM " + b.tabla(kAsien) + " WHERE CdAs = ? AND Cola = 0", { cdAs }, &ok);
    if (!ok)
        return std::nullopt;
    return v.toInt() > 0;
}

// The code "@@" is reserved just while the old chart is in use.
bool PlantillaReservada(const QString& cdAs) { return EsPlanViejo() && cdAs == QLatin1String("@@"); }

// Reads the header and the lines in Cola order. Nothing comes back when either query fails; a
// template with no lines still gives one blank line.
std::optional<PlantillaLeida> LeePlantilla(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    // Taken before the rows on purpose: if another workstation writes between the two reads, the
    // fingerprint is the older one and the later save refuses, instead of overwriting rows that
    // differ from it.
    const std::optional<QString> huella = huellaPlantilla(cdAs);
    auto q = Consulta(b, "SELECT " + kCampos + " FROM " + b.tabla(kAsien) + " WHERE CdAs = ? ORDER BY Cola", { cdAs });
    if (!q || !huella) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    QList<QList<QVariant>> filas;
    while (q->next()) {
        QList<QVariant> f;
        // 17 is the number of names in kCampos.
        for (int i = 0; i < 17; ++i)
            f << q->value(i);
        filas << f;
    }
    PlantillaLeida r;
    r.huella = *huella;
    // In the header row QueImpto holds the type of form, not a tax; TxAs is the description and
    // CdCnt the counter.
    auto cabecera = [&](const QList<QVariant>& f) {
        r.cabecera = CabeceraPlantilla { cdAs, textoDe(f[15]), textoDe(f[16]), textoDe(f[12]) };
    };
    // With no row or a single one the grid gets one default line to type on. The single row fills
    // the header when its Cola is 0.
    if (filas.size() <= 1) {
        if (filas.size() == 1 && !filas[0][1].isNull() && filas[0][1].toInt() == 0)
            cabecera(filas[0]);
        r.lineas << LineaPlantilla {};
        return r;
    }
    for (const QList<QVariant>& f : filas) {
        if (f[1].isNull()) {
            MuestraCaja(S(4) + QStringLiteral("Existe un registro en este Asiento,") + S(1)
                    + QStringLiteral("que tiene NULO el campo 'COLA'"),
                vbCritical, QStringLiteral("Valor NULO inesperado en el Campo 'Cola'"));
            // Without a position the row cannot be placed in the grid, so it is told and left out;
            // the rest are still read.
            continue;
        }
        if (f[1].toInt() == 0) {
            cabecera(f);
            continue;
        }
        LineaPlantilla l;
        l.Marca = QStringLiteral("OLD");
        // Set when the line shown differs from the stored row, through a null replaced by a
        // default or a wrong position; it turns the mark into MOD below.
        bool nulo = false;
        auto campo = [&](int i, const QString& siNulo) {
            if (f[i].isNull()) {
                nulo = true;
                return siNulo;
            }
            return f[i].toString();
        };
        l.Recno = campo(0, QStringLiteral("0"));
        // Position the line takes in the grid, counted over the lines accepted so far, so the
        // header does not count.
        const QString fila = QString::number(r.lineas.size() + 1);
        l.Orden = fila;
        // A gap in the stored positions is closed here: with Cola 1 and 3, the second line gets
        // "2", which differs from its stored "3", and it is marked for rewriting.
        if (f[1].toString() != fila)
            nulo = true;
        l.TipoMvto = campo(2, QStringLiteral("M"));
        l.NdLinIgu = campo(3, QStringLiteral("0"));
        l.CdCt = campo(4, {});
        l.CdSe = campo(5, {});
        l.Dstn = campo(6, {});
        l.CdCo = campo(7, {});
        l.TxCo = campo(8, {});
        l.TipVto = campo(9, {});
        if (f[10].isNull())
            nulo = true;
        l.Pts = FormateaImporte(ImporteDe(f[10]));
        l.DoH = campo(11, {});
        l.QueImpto = campo(12, {});
        // Shown with two decimals and a decimal comma: 21 becomes "21,00", and a null becomes
        // "0,00".
        for (auto [i, celda] : { std::pair { 13, &l.Tpc1 }, std::pair { 14, &l.Tpc2 } }) {
            if (f[i].isNull())
                nulo = true;
            *celda = QString::number(f[i].toDouble(), 'f', 2).replace(u'.', u',');
        }
        // The next save will rewrite this row, even if the user does not touch it, and so replace
        // the nulls with the values shown.
        if (nulo)
            l.Marca = QStringLiteral("MOD");
        r.lineas << l;
    }
    return r;
}

bool ControlaCdCt(const QString& texto, bool conPregunta)
{
    return controlaExistencia(texto, conPregunta,
        { QStringLiteral("Cuenta"), QStringLiteral("CdCt"), QStringLiteral("ERROR: Código Cuenta Inexistente"), 3,
            "Cuenta " + texto + " Inexistente", {}, {}, vbInformation });
}

bool ControlaCdSe(const QString& texto, bool conPregunta)
{
    return controlaExistencia(texto, conPregunta,
        { QStringLiteral("Secion"), QStringLiteral("CdSe"), "ERROR: Código de Sección " + texto + " Inexistente", 4,
            "Código Sección " + texto + " Inexistente", {}, {}, vbExclamation });
}

// Destinations are looked up among the accounts, in the same table and field as ControlaCdCt.
bool ControlaDstn(const QString& texto, bool conPregunta)
{
    return controlaExistencia(texto, conPregunta,
        { QStringLiteral("Cuenta"), QStringLiteral("CdCt"), QStringLiteral("ERROR: Código Destino Inexistente"), 3,
            "Destino " + texto + " Inexistente", {}, {}, vbInformation });
}

bool ControlaCdCo(const QString& texto, bool conPregunta)
{
    // Checked before the search because blanks are refused outright, even where an unknown code
    // could be accepted with a question.
    if (soloBlancos(texto, QStringLiteral("Poner un Código de Concepto, o QUITAR espacios")))
        return false;
    return controlaExistencia(texto, conPregunta,
        { QStringLiteral("Concep"), QStringLiteral("CdCo"), "ERROR: Código Concepto " + texto + " Inexistente", 4,
            "Código Concepto " + texto + " Inexistente", {}, {}, vbExclamation });
}

bool ControlaTipVto(const QString& texto, bool conPregunta)
{
    return controlaExistencia(texto, conPregunta,
        { QStringLiteral("TipVto"), QStringLiteral("TipVto"), "ERROR: Tipo de Vencimiento " + texto + "Inexistente", 4,
            "Tipo Vencimiento <" + texto + "> Inexistente", {}, "Tipo de Vencimiento " + texto + "Inexistente",
            vbExclamation });
}

// Unlike the codes above, a tax is compared with a list of the program and not with a table, and
// as a whole, with its case: the beginning of a name is not enough.
bool ControlaQueImpto(const QString& texto, bool conPregunta)
{
    if (texto.isEmpty() || Constantes().TiposImpuesto.contains(texto, Qt::CaseSensitive))
        return true;
    const QString cuerpo = "Impuesto <" + texto + "> Desconocido por el Programa";
    if (conPregunta)
        return MuestraCaja(S(4) + cuerpo + S(7) + kSi + S(1) + kNo + S(6), kPregunta, "ERROR: " + cuerpo) == vbYes;
    aviso(QStringLiteral("Tipo de Impuesto Desconocido por el Programa"), S(4) + cuerpo + S(4));
    return false;
}

// An empty concept passes; there is no question to let blanks through.
bool ControlaTxCo(const QString& texto)
{
    return !soloBlancos(texto, QStringLiteral("Poner un Concepto, o QUITAR espacios"));
}

// Picks the rule of the column by its id. Columns without a rule pass, so a new column is
// unchecked until it gets a case here.
bool ControlaCeldaPlantilla(const LineaPlantilla& l, int id, bool conPregunta)
{
    const QString t = CeldaPlantilla(l, id);
    switch (id) {
    case kColCdCt: return ControlaCdCt(t, conPregunta);
    case kColCdSe: return ControlaCdSe(t, conPregunta);
    case kColDstn: return ControlaDstn(t, conPregunta);
    case kColCdCo: return ControlaCdCo(t, conPregunta);
    case kColTipVto: return ControlaTipVto(t, conPregunta);
    case kColQueImpto: return ControlaQueImpto(t, conPregunta);
    case kColTxCo: return ControlaTxCo(t);
    case kColPts: {
        // A blank amount is accepted and later stored as zero by camposLinea; text that cannot be
        // read as an amount is refused without a question.
        if (t.trimmed().isEmpty() || LeeCeldaPlantilla(kColPts, t))
            return true;
        const QString m = QStringLiteral("Importe Movimiento no numérico");
        aviso(m, S(4) + m + S(3));
        return false;
    }
    default: return true;
    }
}

// Stops at the first column that fails, so the order of columnas decides which fault is told.
// *fallo is written just on a failure, and the caller's value stays otherwise.
bool ControlaLineaPlantilla(const LineaPlantilla& l, const QList<int>& columnas, bool conPregunta, int* fallo)
{
    for (int id : columnas)
        if (!ControlaCeldaPlantilla(l, id, conPregunta)) {
            if (fallo)
                *fallo = id;
            return false;
        }
    return true;
}

std::optional<FalloPlantilla> ControlaLineasAntesDeGrabar(const QList<LineaPlantilla>& lineas,
    const QList<int>& columnas)
{
    for (int i = 0; i < lineas.size(); ++i) {
        // A line marked for deletion is checked as any other.
        const LineaPlantilla& l = lineas[i];
        // A line already marked as faulty stops the save without being checked again. Its faulty
        // column is not known here, so the first of columnas is given, or -1 when the list is
        // empty.
        if (l.Marca == QLatin1String("ERR")) {
            aviso(QStringLiteral("Se detecto Error y se intenta Grabar Asiento"),
                S(4) + "La linea " + QString::number(i + 1) + " tiene error detectado" + S(3));
            return FalloPlantilla { FalloPlantilla::Linea, i, columnas.value(0, -1) };
        }
        int col = -1;
        // Called without questions: an unknown code that the user could accept through a question
        // is refused at this point.
        if (!ControlaLineaPlantilla(l, columnas, false, &col))
            return FalloPlantilla { FalloPlantilla::Linea, i, col };
    }
    return std::nullopt;
}

Caja CajaContadorInexistente()
{
    const QString t = QStringLiteral("Contador Inexistente");
    return CajaDirecta(S(4) + t + S(3), vbInformation, t);
}

// Checks the description, then the counter, then the type of form and last the lines, and stops at
// the first fault, whose place is returned so that the caller can show it. Nothing returned means
// all is correct. The rules of the form itself are not run here; they are in ControlaFormulario.
std::optional<FalloPlantilla> ControlaCabeceraPlantilla(CabeceraPlantilla& c, const QList<LineaPlantilla>& lineas,
    const QList<int>& columnas)
{
    auto info = [](const QString& titulo, const QString& cuerpo) { aviso(titulo, cuerpo, vbInformation); };
    if (c.TxAs.isEmpty()) {
        const QString t = QStringLiteral("El Asiento debe tener una descripción");
        info(t, S(4) + t + S(3));
        return FalloPlantilla { FalloPlantilla::TxAs };
    }
    // The trimmed code stays in the caller's header and is therefore the one that gets saved.
    c.CdCnt = c.CdCnt.trimmed();
    const FalloPlantilla cnt { FalloPlantilla::CdCnt };
    if (c.CdCnt.size() != Constantes().LongCdAs) {
        MuestraMensaje("La longitud del código de contador es de «" + QString::number(Constantes().LongCdAs)
                + "» posiciones",
            vbInformation);
        return cnt;
    }
    const std::optional<QVariantList> contador = leeContador(c.CdCnt);
    // A failed read also points to the counter; its box was shown by leeContador.
    if (!contador)
        return cnt;
    if (contador->isEmpty()) {
        MuestraCaja(CajaContadorInexistente());
        return cnt;
    }
    // The three reserved counters are tested after the existence check, so one that is not in the
    // table is told as missing instead of reserved.
    if (c.CdCnt == QLatin1String("AS")) {
        info(QStringLiteral("ATENCION: Contador de Asientos RESERVADO AL PROGRAMA"),
            S(5) + "Contador de Asientos, RESERVADO AL PROGRAMA" + S(4));
        return cnt;
    }
    if (c.CdCnt == QLatin1String("NC")) {
        info(QStringLiteral("ATENCION: Contador Nº Cancelación RESERVADO AL PROGRAMA"),
            S(5) + "ATENCION: Es el Contador de " + S(1) + "Contador Nº Cancelación, RESERVADO AL PROGRAMA" + S(4));
        return cnt;
    }
    if (c.CdCnt == QLatin1String("ND")) {
        info(QStringLiteral("ATENCION: Contador Nuevos Documentos RESERVADO AL PROGRAMA"),
            S(5) + "ATENCION: Es el Contador de " + S(1) + "Contador Nuevos Documentos Asientos, RESERVADO AL PROGRAMA"
                + S(4));
        return cnt;
    }
    if (c.QueImpto.isEmpty()) {
        info(QStringLiteral("ERROR: Indicar si existe formulario especial"),
            S(4) + "Indicar tipo de formulario que" + S(1) + "se utilizará al hacer Asientos" + S(3));
        return FalloPlantilla { FalloPlantilla::Formulario };
    }
    return ControlaLineasAntesDeGrabar(lineas, columnas);
}

// An 'M' line may carry neither a tax nor percentages. Percentages of zero, such as the "0,00"
// that LeePlantilla writes, do not break the rule.
bool ControlaImptosLineaM(const LineaPlantilla& l)
{
    if (!l.QueImpto.isEmpty())
        return falla(QStringLiteral("Linea Tipo 'M' CON Tipo de Impuesto"), QStringLiteral("En las lineas de tipo 'M', NO"),
            QStringLiteral("se debe indicar Tipo de Impuesto"));
    if (cuentaTpc(l.Tpc1))
        return falla(QStringLiteral("Linea Tipo 'M' CON % de Impuesto 1"), QStringLiteral("En las lineas de 'M', NO"),
            QStringLiteral("indicar el % de Impuesto 1"));
    if (cuentaTpc(l.Tpc2))
        return falla(QStringLiteral("Linea Tipo 'M' CON % de Impuesto 2"), QStringLiteral("En las lineas de 'M', NO"),
            QStringLiteral("indicar el % de Impuesto 2"));
    return true;
}

namespace
{

// Counts the live lines of a form that takes only 'M' lines; nothing when a
// line is of another type or carries a tax (its box already shown).
std::optional<int> cuentaLineasSoloM(
    const QList<LineaPlantilla>& lineas, const QString& titulo, const QString& detalle)
{
    // Counts lines that are not marked DEL; deleted ones are passed over whatever their type.
    int n = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaPlantilla& l = lineas[i];
        if (esDel(l))
            continue;
        if (l.TipoMvto != QLatin1String("M")) {
            // The number told is the place in the grid with deleted lines included, so it matches
            // the row the user sees.
            falla(titulo, "La linea Nº <" + QString::number(i + 1) + ">, tiene", detalle);
            return std::nullopt;
        }
        if (!ControlaImptosLineaM(l))
            return std::nullopt;
        ++n;
    }
    return n;
}

} // namespace

bool ControlaFormularioNormal(const QList<LineaPlantilla>& lineas)
{
    const std::optional<int> n = cuentaLineasSoloM(lineas, QStringLiteral("Tipo movimiento no previsto en Formulario NORMAL"),
        QStringLiteral("un tipo mivimiento diferente de 'M'"));
    // No value means a fault already told; zero is a separate case that still needs its own
    // message.
    if (!n)
        return false;
    if (*n == 0) {
        aviso(QStringLiteral("Formulario NORMAL sin lineas en su de Plantilla"),
            S(4) + "Este Asiento NO tiene lineas en su Plantilla" + S(4));
        return false;
    }
    return true;
}

// Two passes: the first counts the types and refuses unknown ones, the second checks the cells of
// each live line. A valid template has one 'T' line, in first place, from one to four 'I' lines
// and at least one 'M' line.
bool ControlaFormularioIvaIrpf(const QList<LineaPlantilla>& lineas)
{
    int nT = 0, nI = 0, nM = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaPlantilla& l = lineas[i];
        if (esDel(l))
            continue;
        if (l.TipoMvto == QLatin1String("T"))
            ++nT;
        else if (l.TipoMvto == QLatin1String("I"))
            ++nI;
        else if (l.TipoMvto == QLatin1String("M"))
            ++nM;
        else {
            aviso(QStringLiteral("Tipo movimiento no previsto"),
                S(4) + "La linea Nº <" + QString::number(i + 1) + ">, tiene" + S(1) + "un tipo mivimiento raro. No es uno"
                    + S(1) + "de los previstos entre 'T', 'I' o 'M'" + S(4));
            return false;
        }
    }
    const QString debe = QStringLiteral("Formulario IVA_IRPF: Debe");
    if (nT != 1) {
        aviso(QStringLiteral("Nº lineas Tipo Movimiento = 'T' Incorrecto"),
            S(4) + debe + S(1) + "tener solo una linea con" + S(1) + "Tipo Movimiento igual 'T'" + S(4));
        return false;
    }
    // For example, a fifth 'I' line is refused even if the other counts are right.
    if (nI < 1 || nI > 4) {
        aviso(QStringLiteral("Nº lineas Tipo Movimiento = 'I' Incorrecto"),
            S(4) + debe + S(1) + "tener entre 1/4 lineas del" + S(1) + "Tipo Movimiento igual 'I'" + S(4));
        return false;
    }
    if (nM < 1) {
        aviso(QStringLiteral("Nº lineas Tipo Movimiento = 'M' Incorrecto"),
            S(4) + debe + S(1) + "tener 1 lineas del Tipo de" + S(1) + "Movimiento 'M', como minimo" + S(4));
        return false;
    }
    // Looks at the first row of the grid even if it is marked DEL: a deleted 'M' above the 'T'
    // line makes this check fail.
    const LineaPlantilla* primera = primeraFila(lineas);
    if (!primera || primera->TipoMvto != QLatin1String("T"))
        return falla(QStringLiteral("Lineas Tipo 'T', no es la 1ª"), QStringLiteral("En el formulario IVA_IRPF, la"),
            QStringLiteral("linea de tipo 'T' debe ser la 1ª"));

    const QString enLas = QStringLiteral("En el formulario IVA_IRPF, en las lineas de");
    const QString enLasTipo = QStringLiteral("En el formulario IVA_IRPF, en las lineas de tipo");
    const QString lasTipo = QStringLiteral("En el formulario IVA_IRPF, las lineas de tipo");
    // Variant of falla for the concept rules, with the instruction to leave it blank set apart
    // below.
    auto concepto = [&](const QString& titulo, const QString& l2) {
        aviso(titulo, S(4) + lasTipo + S(1) + l2 + S(3) + "DEJAR EL CONCEPTO EN BLANCO." + S(4));
        return false;
    };
    for (const LineaPlantilla& l : lineas) {
        if (esDel(l))
            continue;
        if (l.TipoMvto == QLatin1String("T")) {
            // On the 'T' line NdLinIgu is the number of instalments, so it must be at least 1; an
            // empty cell reads as 0 and fails.
            if (numeroLineas(l.NdLinIgu) < 1)
                return falla(QStringLiteral("Nº 'Lineas Iguales' en linea de Tipo 'T' Incorrecto"),
                    QStringLiteral("En el formulario IVA_IRPF, en las lineas de tipo 'T',"),
                    QStringLiteral("se debe indicar el Nº de Plazos para liquidar Docto."));
            if (!l.QueImpto.isEmpty())
                return falla(QStringLiteral("Linea Tipo 'T' CON Tipo de Impuesto"), enLas,
                    QStringLiteral("tipo 'T', NO se debe indicar Tipo de Impuesto"));
            if (l.DoH.isEmpty())
                return falla(QStringLiteral("Linea Tipo 'T' sin sentido del movimiento"), enLasTipo,
                    QStringLiteral("'T', se debe indicar el sentido del movimiento."));
            if (cuentaTpc(l.Tpc1) || cuentaTpc(l.Tpc2))
                return falla(QStringLiteral("Linea Tipo 'T' CON % de Impuesto"), enLas,
                    QStringLiteral("tipo 'T', NO se debe indicar el % de Impuesto"));
        } else if (l.TipoMvto == QLatin1String("I")) {
            // Compared as a number, so blanks around the 1 do no harm.
            if (numeroLineas(l.NdLinIgu) != 1)
                return falla(QStringLiteral("Nº 'Lineas Iguales' en linea de Tipo 'I' Incorrecto"),
                    QStringLiteral("En el formulario IVA_IRPF, en las lineas de tipo 'I',"),
                    QStringLiteral("el Número de 'Lineas Iguales', debe ser igual a UNO."));
            if (!l.TxCo.isEmpty())
                return concepto(QStringLiteral("Linea Tipo 'I': Dejar en blanco en concepto"),
                    QStringLiteral("'I', tendrán el mismo concepto que el Tercero."));
            if (l.QueImpto.isEmpty())
                return falla(QStringLiteral("Linea Tipo 'I' sin Tipo de Impuesto"), enLas,
                    QStringLiteral("tipo 'I', se debe indicar Tipo de Impuesto"));
            if (l.DoH.isEmpty())
                return falla(QStringLiteral("Linea Tipo 'I' sin sentido del movimiento"), enLasTipo,
                    QStringLiteral("'I', se debe indicar el sentido del movimiento."));
            // A blank amount or a zero passes; a value other than zero is refused.
            if (cuentaPts(l.Pts))
                return falla(QStringLiteral("Linea Tipo 'I' CON Importe Movimiento"), enLas,
                    QStringLiteral("tipo 'I', NO indicar Importe Movimiento"));
            if (l.TipVto.isEmpty())
                return falla(QStringLiteral("Linea Tipo 'I' sin Tipo de Vencimiento"), enLas,
                    QStringLiteral("tipo 'I', se debe indicar Tipo de Vencimiento"));
        } else {
            // Only 'M' lines get here, because the first pass refused types other than 'T', 'I'
            // and 'M'.
            if (!l.TxCo.isEmpty())
                return concepto(QStringLiteral("Linea Tipo 'M': Dejar en blanco en concepto"),
                    QStringLiteral("'M', tendrán el mismo concepto que el Tercero."));
            if (!ControlaImptosLineaM(l))
                return false;
        }
    }
    return true;
}

bool ControlaFormularioUnaLinea(const QString& formulario, const QString& cdCnt, const QList<LineaPlantilla>& lineas)
{
    // Changes nothing but the name shown in the messages; the tests below keep using formulario.
    QString nombre = formulario;
    if (formulario == QLatin1String("PAGARES"))
        nombre = QStringLiteral("PAGARE");
    else if (formulario == QLatin1String("REMESAS") || formulario == QLatin1String("RIESGO"))
        nombre = QStringLiteral("Remesas");
    else if (formulario == QLatin1String("COBROPAG"))
        nombre = QStringLiteral("Cobros y Pagos");
    else if (formulario == QLatin1String("AMORTIZA"))
        nombre = QStringLiteral("Amortizaciones");

    if (formulario == QLatin1String("AMORTIZA")) {
        // Depreciation asks more of its counter: it must exist, be automatic and not control the
        // day. The values are reached by the index leeContador gives them: 1 is CntAuto and 2 is
        // CtrlDia.
        const std::optional<QVariantList> c = leeContador(cdCnt);
        if (!c)
            return false;
        if (c->isEmpty()) {
            const QString t = "No existe Contador <" + cdCnt + ">";
            aviso(t, S(6) + t + S(5), vbInformation);
            return false;
        }
        // A null CntAuto passes, as does a null CtrlDia in the next test, since it reads as an
        // empty text.
        if (!(*c)[1].isNull() && (*c)[1].toString() != QLatin1String("S")) {
            aviso(QStringLiteral("Error: Contador Amortizaciones NO AUTOMATICO"),
                S(4) + "Contador Amortizaciones NO AUTOMATICO" + S(3));
            return false;
        }
        if ((*c)[2].toString() == QLatin1String("S")) {
            aviso(QStringLiteral("Error: Contador Amortizaciones NO DEBE CONTROLAR EL DIA"),
                S(4) + "Contador Amortizaciones NO DEBE CONTROLAR EL DIA" + S(3));
            return false;
        }
    }
    const std::optional<int> n = cuentaLineasSoloM(lineas, "Tipo movimiento no previsto en Formulario " + nombre,
        QStringLiteral("un tipo de movimiento diferente de 'M'"));
    if (!n)
        return false;
    // Deleted lines are not counted, so replacing the line by marking the old one DEL and adding
    // another still gives one.
    if (*n != 1) {
        aviso("Formulario " + nombre + " con Nº Lineas <> 1",
            S(4) + "Este Asiento solo debe tener una linea en su Plantilla" + S(4));
        return false;
    }
    const LineaPlantilla* primera = primeraFila(lineas);
    // Compared as text: an empty cell or "00" is refused, although both would read as zero.
    if (primera && primera->NdLinIgu == QLatin1String("0"))
        return true;
    aviso("Formulario " + nombre + " con Nº Lineas <> 0",
        S(4) + "Asiento con Tratamiento Especial por" + S(2) + "parte del programa: El Nº de Líneas" + S(2)
            + "Iguales solo debemos poner el '0'" + S(4));
    return false;
}

// Chooses the rules by the type of form held in the header. Forms without rules in the program are
// left to the user's judgement.
bool ControlaFormulario(const QString& formulario, const QString& cdCnt, const QList<LineaPlantilla>& lineas)
{
    if (formulario == QLatin1String("NORMAL"))
        return ControlaFormularioNormal(lineas);
    if (formulario == QLatin1String("IVA_IRPF"))
        return ControlaFormularioIvaIrpf(lineas);
    if (QStringList { "REMESAS", "RIESGO", "PAGARES", "COBROPAG", "AMORTIZA" }.contains(formulario))
        return ControlaFormularioUnaLinea(formulario, cdCnt, lineas);
    // No is the default answer, so the unknown form is accepted just by an explicit Yes.
    return MuestraCaja(S(4) + "Pendiente Programar Control Lógico" + S(1) + "del Formulario <" + formulario + ">" + S(4)
                   + "Pulsar 'Si' para indicar que es correcto" + S(1) + "Pulsar 'No' para modifcar lo tecleado" + S(8),
               kPregunta, QStringLiteral("Decidir si la lógica del formulario es correcta"))
        == vbYes;
}

namespace
{

// A prepared statement run once per row; the pending error filled on failure.
struct Sentencia {
    QSqlQuery q;
    Motor motor;
    QString origen;
    Sentencia(const Base& b, const QString& sql)
        : q(b.db())
        , motor(b.motor())
    {
        q.prepare(sql);
    }
    // Values are bound by position and must follow the order of the question marks. *filas is
    // written just when the statement ran, and a failure leaves the pending error for the caller
    // to show.
    bool ejecuta(const QVariantList& valores, int* filas = nullptr)
    {
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, ValorParaMotor(motor, valores[i]));
        if (!q.exec()) {
            PonErr(E_FAIL_, QStringLiteral("GrabaPlantilla"), q.lastError().text());
            return false;
        }
        if (filas)
            *filas = q.numRowsAffected();
        return true;
    }
};

void avisaRecnoPerdido(const QString& recno)
{
    MuestraCaja(S(4) + "ERROR GRAVE EN LA APLICACION:" + S(1) + " SE HA PERDIDO EL RECNO <" + recno + ">" + S(3),
        vbCritical, QStringLiteral("ERROR GRAVE: Se ha Perdido un Recno"));
}

// The fifteen values of a line, in the order shared by the SET list and the INSERT list of
// GrabaPlantilla; the callers append the key values after them. A change of order here must be
// made in both statements.
QVariantList camposLinea(const CabeceraPlantilla& c, const LineaPlantilla& l, int cola)
{
    bool ok = false;
    // Text that is not a number, or does not fit in a short, is stored as 0: "40000" goes beyond
    // 32767 and gives 0.
    const short nd = l.NdLinIgu.trimmed().toShort(&ok);
    auto real = [](const QString& t) {
        // The percentage goes through single precision, and an unreadable cell becomes 0.
        return double(float(LeeCeldaPlantilla(kColTpc1, t).value_or(Importe()).aDouble()));
    };
    const std::optional<Importe> pts = LeeCeldaPlantilla(kColPts, l.Pts);
    // An empty cell is an empty text, never a Null.
    auto tx = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    return { tx(c.TxAs), cola, tx(l.TipoMvto), ok ? nd : 0, tx(l.CdCt), tx(l.CdSe), tx(l.Dstn), tx(l.CdCo), tx(l.TxCo), tx(l.TipVto),
        QVariant::fromValue(pts.value_or(Importe())), tx(l.DoH), tx(l.QueImpto), real(l.Tpc1),
        real(l.Tpc2) };
}

} // namespace

// Saves the template as a whole or not at all: it looks for lost rows, compares the fingerprint,
// deletes and sets aside, writes the lines, then the header, and confirms. The caller's lines
// change just when the answer is Grabada.
ResultadoGrabaPlantilla GrabaPlantilla(const CabeceraPlantilla& c, QList<LineaPlantilla>& lineas, const QString& huella)
{
    const Base& b = Estado().ConexionDalVex;
    auto fallo = [] {
        MuestraErrorProducido();
        return ResultadoGrabaPlantilla::Fallo;
    };
    // Confirmed at the very end; the returns before that leave it unconfirmed.
    Transaccion t(b.sesion());
    if (!t.activa())
        return fallo();
    const QString asien = b.tabla(kAsien);
    // Locks the stored rows of the template until the transaction ends, so that another
    // workstation cannot change them between the fingerprint check and the writes.
    if (b.motor() == Motor::PostgreSQL && !Consulta(b, "SELECT Recno FROM " + asien + " WHERE CdAs = ? FOR UPDATE", { c.CdAs }))
        return fallo();

    // Marks and positions are changed in a copy, so a failure halfway leaves the caller's lines
    // ready for another try.
    QList<LineaPlantilla> nuevas = lineas;
    Sentencia existe(b, "SELECT COUNT(*) FROM " + asien + " WHERE Recno = ? AND CdAs = ?");
    for (const LineaPlantilla& l : std::as_const(nuevas)) {
        // Checked before the fingerprint so that a row to be deleted that is already gone gets its
        // own message and result, not the general one about changes.
        if (!esDel(l) || esNuevoRecno(l.Recno))
            continue;
        if (!existe.ejecuta({ l.Recno.toLongLong(), c.CdAs }))
            return fallo();
        existe.q.next();
        if (existe.q.value(0).toInt() == 0) {
            avisaRecnoPerdido(l.Recno);
            return ResultadoGrabaPlantilla::PerdidoRecno;
        }
    }
    existe.q.finish();
    const std::optional<QString> ahora = huellaPlantilla(c.CdAs);
    if (!ahora)
        return fallo();
    // A difference in any stored column of kCampos, or a row more or less, stops the save before
    // the first write.
    if (*ahora != huella) {
        MuestraCaja(S(4) + "Otro puesto ha modificado este Asiento" + S(1) + "desde que se abrió: no se graba nada."
                + S(1) + "Anular y volver a abrir el Asiento." + S(3),
            vbExclamation, QStringLiteral("Asiento modificado por otro puesto"));
        return ResultadoGrabaPlantilla::Cambiada;
    }

    Sentencia borra(b, "DELETE FROM " + asien + " WHERE Recno = ? AND CdAs = ?");
    Sentencia aparca(b, "UPDATE " + asien + " SET Cola = ? WHERE Recno = ? AND CdAs = ?");
    Sentencia cambia(b, "UPDATE " + asien
            + " SET TxAs = ?, Cola = ?, TipoMvto = ?, NdLinIgu = ?, CdCt = ?, CdSe = ?, Dstn = ?, CdCo = ?, TxCo = ?,"
              " TipVto = ?, Pts = ?, DoH = ?, QueImpto = ?, Tpc1 = ?, Tpc2 = ? WHERE Recno = ? AND CdAs = ?");
    Sentencia anade(b, "INSERT INTO " + asien
            + " (TxAs, Cola, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, Pts, DoH, QueImpto, Tpc1, Tpc2,"
              " CdAs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    // Deleted rows go first and rewritten ones are set aside, so that no position is
    // held twice while the lines take theirs.
    QList<int> aReescribir;
    for (int i = 0; i < nuevas.size(); ++i) {
        LineaPlantilla& l = nuevas[i];
        const QString fila = QString::number(i + 1);
        // New lines have no row to delete or set aside; those marked MOD are inserted in the
        // second loop.
        if (esNuevoRecno(l.Recno))
            continue;
        if (esDel(l)) {
            if (!borra.ejecuta({ l.Recno.toLongLong(), c.CdAs }))
                return fallo();
            continue;
        }
        // An untouched line that has moved must be rewritten too: one read as "2" that now stands
        // third becomes MOD with Orden "3".
        if (l.Marca == QLatin1String("OLD") && l.Orden != fila) {
            l.Marca = QStringLiteral("MOD");
            l.Orden = fila;
        }
        if (l.Marca != QLatin1String("MOD"))
            continue;
        // Negative positions cannot clash with the real ones, which start at 0 for the header: the
        // line at index 2 waits at -3 until it takes 3.
        if (!aparca.ejecuta({ -(i + 1), l.Recno.toLongLong(), c.CdAs }))
            return fallo();
        aReescribir << i;
    }
    for (int i = 0; i < nuevas.size(); ++i) {
        LineaPlantilla& l = nuevas[i];
        if (l.Marca != QLatin1String("MOD"))
            continue;
        // Positions count the deleted lines as well. Deleting the second of three leaves Cola 1
        // and 3, and LeePlantilla closes that gap at the next reading.
        const QVariantList v = camposLinea(c, l, i + 1);
        int filas = 0;
        if (aReescribir.contains(i)) {
            if (!cambia.ejecuta(v + QVariantList { l.Recno.toLongLong(), c.CdAs }, &filas))
                return fallo();
        }
        // Zero rows means a new line, or a stored one whose UPDATE found no row; in both cases the
        // line is inserted.
        if (filas == 0 && !anade.ejecuta(v + QVariantList { c.CdAs }))
            return fallo();
    }
    int filas = 0;
    if (!Ejecuta(b, "UPDATE " + asien + " SET TxAs = ?, QueImpto = ?, CdCnt = ? WHERE CdAs = ? AND Cola = 0",
            { c.TxAs, c.QueImpto, c.CdCnt, c.CdAs }, &filas))
        return fallo();
    // No header row was updated, so the template has none yet and it is made now with Cola 0.
    if (filas == 0
        && !Ejecuta(b, "INSERT INTO " + asien + " (CdAs, Cola, TxAs, QueImpto, CdCnt) VALUES (?, 0, ?, ?, ?)",
            { c.CdAs, c.TxAs, c.QueImpto, c.CdCnt }))
        return fallo();
    if (!t.confirma())
        return fallo();
    // Handed over after the commit. The marks are not reset and inserted lines keep their empty or
    // "0" Recno, so the template has to be read again before another save.
    lineas = nuevas;
    return ResultadoGrabaPlantilla::Grabada;
}

// Deletes the given rows and the header in one transaction. Rows found missing beforehand are told
// and skipped; they do not stop the deletion.
bool BorraPlantilla(const QString& cdAs, const QStringList& recnos)
{
    const Base& b = Estado().ConexionDalVex;
    QStringList guardados;
    for (const QString& r : recnos) {
        if (esNuevoRecno(r))
            continue;
        bool ok = false;
        const QVariant hay = ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(kAsien) + " WHERE Recno = ? AND CdAs = ?",
            { r.toLongLong(), cdAs }, &ok);
        // When the lookup itself failed the row stays in the list, since it is not known to be
        // missing.
        if (ok && hay.toInt() == 0)
            avisaRecnoPerdido(r);
        else
            guardados << r;
    }
    // Only the rows the window holds and the header row: others stay.
    Transaccion t(b.sesion());
    bool ok = t.activa();
    // After the first failure ok stays false and the remaining deletions are not tried.
    for (const QString& r : std::as_const(guardados))
        ok = ok
            && Ejecuta(b, "DELETE FROM " + b.tabla(kAsien) + " WHERE Recno = ? AND CdAs = ?", { r.toLongLong(), cdAs });
    // The header goes last, and the deletion counts as done just when the commit succeeds too.
    if (!ok || !Ejecuta(b, "DELETE FROM " + b.tabla(kAsien) + " WHERE CdAs = ? AND Cola = 0", { cdAs })
        || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace velmor
