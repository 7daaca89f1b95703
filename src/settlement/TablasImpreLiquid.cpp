/*
 * Carries settlement documents to and from the work tables CabDeLiqui and LinDeLiqui, and
 * maintains the mail queue ENVIOSMAIL. A document becomes one header row plus numbered line rows,
 * written in one transaction and turned back into a document by the reverse function, so both
 * directions must agree on field order and on the texts they cut apart. The tables must exist
 * first; GeneraComodosLiquidacion creates them. In the queue, a print marks the rows of its files
 * with its session's mark, rewriting a row clears the mark, and the holder's destructor frees what
 * is still marked.
 */
#include "settlement/TablasImpreLiquid.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/SqlFincas.h"
#include "schema/FlsKum.h"
#include "schema/FunDefTabla.h"
#include "settlement/FunLiquid.h"

namespace velmor
{

namespace
{

const QString kCab = QStringLiteral("CabDeLiqui");
const QString kLin = QStringLiteral("LinDeLiqui");

// The header fields of a document, in their order.
const QStringList kVariables { QStringLiteral("FechaDoc"), QStringLiteral("CdFin"), QStringLiteral("CdPro"),
    QStringLiteral("Finca_TxNif"), QStringLiteral("Finca_Direc"), QStringLiteral("Finca_TxMuni"),
    QStringLiteral("Finca_Nif"), QStringLiteral("TxPeriodo"), QStringLiteral("TxLocal"), QStringLiteral("XXX_TxNif"),
    QStringLiteral("XXX_Direc"), QStringLiteral("XXX_TxMuni"), QStringLiteral("ParteDeposito"),
    QStringLiteral("RbosPdtesProp"), QStringLiteral("TxProvFon"), QStringLiteral("ImpoProvFon"),
    QStringLiteral("TxResLegal"), QStringLiteral("ImpoResLegal"), QStringLiteral("TexHonor"), QStringLiteral("TotHonor"),
    QStringLiteral("TxGtoPar01"), QStringLiteral("TxGtoPar02"), QStringLiteral("TxGtoPar03"), QStringLiteral("GtoPar01"),
    QStringLiteral("GtoPar02"), QStringLiteral("GtoPar03") };

// The header row's fields: the totals, then the document's values.
const QStringList kCamposCab = QStringList { QStringLiteral("VM_Index"), QStringLiteral("TotalGastos"),
                                   QStringLiteral("TotalImportePartes"), QStringLiteral("TotGral") }
    + kVariables;
// Position of the first document value in a header row: VM_Index and the three totals take 0 to 3.
// Another total in kCamposCab would move it.
const int kPrimeraVariable = 4;

// FilasComodosLiquidacion fills the line rows and DocumentoDeComodos reads them by position, so
// this order must stay in step with both.
const QStringList kCamposLin { QStringLiteral("VM_Index"), QStringLiteral("TxCoKum"), QStringLiteral("TotalGastos"),
    QStringLiteral("TxParte"), QStringLiteral("Importe"), QStringLiteral("GrupoIni"), QStringLiteral("GrupoFin") };

// DoctoPdf must stay first: the updates drop it with mid(1), since it is the key that finds the
// row and not a value to change. valoresCola gives its values in this same order.
const QStringList kCamposCola { QStringLiteral("DoctoPdf"), QStringLiteral("DirecDelMail"), QStringLiteral("TipoLiq"),
    QStringLiteral("FeLiq"), QStringLiteral("TxCo"), QStringLiteral("PtsLiquid"), QStringLiteral("TxLocal"),
    QStringLiteral("RbosPdtesProp") };

// An amount as written (the program's own type) or as read from either engine.
Importe importeDe(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>() : ImporteDe(v);
}

// The map's keys are expected in lower case, so the field name is lowered before the lookup.
Importe importe(const QVariantMap& m, const char* campo) { return ImporteDe(m.value(QString::fromLatin1(campo).toLower())); }

QVariantList valoresCola(const FilaColaLiquid& f)
{
    // puerta is null by default in FilaColaLiquid, so it must be set, and its map still alive,
    // before a row gets here.
    const QVariantMap& puerta = *f.puerta;
    return { f.fichero, f.direccion, puerta.value(QStringLiteral("tipoliq")), puerta.value(QStringLiteral("feliq")),
        puerta.value(QStringLiteral("txco")), QVariant::fromValue(importe(puerta, "PtsLiquid")),
        puerta.value(QStringLiteral("txlocal")), QVariant::fromValue(importe(puerta, "RbosPdtesProp")) };
}

// A row queued again is sent again: a mail accepted before included, and a row this
// print took over from a mailing run.
const QString kTestigoDeNuevo = QStringLiteral("Testigo = NULL");

// One queue row in its own savepoint: added, or the row of the same file updated.
bool grabaFilaCola(const FilaColaLiquid& f)
{
    const Base& kum = Estado().DaoBaseKum;
    Transaccion fila(kum.sesion());
    if (!fila.activa())
        return false;
    const QVariantList v = valoresCola(f);
    bool ok = false;
    // ok tells a failed read from a row that is not there; without it an error would pass for "no
    // row" and lead to an INSERT.
    const QVariant recno = ValorUnico(kum,
        QStringLiteral("SELECT RECNO FROM ") + kum.tabla(QStringLiteral("ENVIOSMAIL")) + QStringLiteral(" WHERE DoctoPdf = ?"),
        { f.fichero }, &ok);
    // The update binds the seven values after DoctoPdf and then RECNO for the eighth placeholder;
    // the insert binds all eight. confirma is reached only when the statement succeeded.
    return ok
        && (recno.isValid() && !recno.isNull()
                ? Ejecuta(kum,
                      QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("ENVIOSMAIL"))
                          + QStringLiteral(" SET DirecDelMail = ?, TipoLiq = ?, FeLiq = ?, TxCo = ?, PtsLiquid = ?, "
                                           "TxLocal = ?, RbosPdtesProp = ?, ")
                          + kTestigoDeNuevo + QStringLiteral(" WHERE RECNO = ?"),
                      v.mid(1) + QVariantList { recno })
                : Ejecuta(kum,
                      QStringLiteral("INSERT INTO ") + kum.tabla(QStringLiteral("ENVIOSMAIL")) + QStringLiteral(" (")
                          + kCamposCola.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      v))
        && fila.confirma();
}

} // namespace

// ---- Work tables ----

bool GeneraComodosLiquidacion()
{
    const Base& comodos = Estado().BaseComodos;
    // Old tables are matched without regard to case and dropped under the name the base itself
    // gives, because an engine may keep names in another case than kCab and kLin.
    const QStringList hay = TablasDeBase(comodos);
    for (const QString& t : { kCab, kLin })
        for (const QString& h : hay)
            if (h.compare(t, Qt::CaseInsensitive) == 0 && !BorraTabla(comodos, h)) {
                MuestraErrorProducido();
                return false;
            }
    // The period text is as wide as the configured TxCo length, or 30 when none is set.
    const int longTxCo = Constantes().LongTxCo > 0 ? Constantes().LongTxCo : 30;
    // Each name in kVariables needs a field here, since the header's insert and select use them
    // all. Amounts such as ImpoProvFon are kept as text; only the three totals are money. The
    // order may differ from kCamposCab because the statements list their fields.
    DefTabla cab { kCab, true, {}, { { QStringLiteral("Comodo01"), QStringLiteral("VM_Index"), false } } };
    cab.campos << CampoTexto(QStringLiteral("VM_Index"), 50) << CampoTexto(QStringLiteral("FechaDoc"), 10)
               << CampoTexto(QStringLiteral("CdFin"), 3) << CampoTexto(QStringLiteral("CdPro"), 3)
               << CampoTexto(QStringLiteral("Finca_TxNif"), 50) << CampoTexto(QStringLiteral("Finca_Direc"), 50)
               << CampoTexto(QStringLiteral("Finca_TxMuni"), 50) << CampoTexto(QStringLiteral("Finca_Nif"), 16)
               << CampoTexto(QStringLiteral("TxPeriodo"), longTxCo) << CampoTexto(QStringLiteral("TxLocal"), 70)
               << CampoTexto(QStringLiteral("XXX_TxNif"), 50) << CampoTexto(QStringLiteral("XXX_Direc"), 50)
               << CampoTexto(QStringLiteral("XXX_TxMuni"), 50) << CampoTexto(QStringLiteral("ParteDeposito"), 255)
               << CampoTexto(QStringLiteral("RbosPdtesProp"), 255) << CampoTexto(QStringLiteral("TxProvFon"), 40)
               << CampoTexto(QStringLiteral("ImpoProvFon"), 25) << CampoTexto(QStringLiteral("TxResLegal"), 255)
               << CampoTexto(QStringLiteral("ImpoResLegal"), 25) << CampoTexto(QStringLiteral("TexHonor"), 255)
               << CampoTexto(QStringLiteral("TotHonor"), 25);
    for (const char* n : { "TxGtoPar01", "TxGtoPar02", "TxGtoPar03", "GtoPar01", "GtoPar02", "GtoPar03" })
        cab.campos << CampoTexto(QString::fromLatin1(n), 255);
    cab.campos << CampoMoneda(QStringLiteral("TotalGastos")) << CampoMoneda(QStringLiteral("TotalImportePartes"))
               << CampoMoneda(QStringLiteral("TotGral"));
    // VM_Index holds the document's name plus six digits here, so within its 50 characters the
    // name can take 44.
    DefTabla lin { kLin, true, {}, { { QStringLiteral("Comodo02"), QStringLiteral("VM_Index"), false } } };
    lin.campos << CampoTexto(QStringLiteral("VM_Index"), 50) << CampoTexto(QStringLiteral("TxCoKum"), 60)
               << CampoMoneda(QStringLiteral("TotalGastos")) << CampoTexto(QStringLiteral("TxParte"), 20)
               << CampoMoneda(QStringLiteral("Importe")) << CampoTexto(QStringLiteral("GrupoIni"), 60)
               << CampoTexto(QStringLiteral("GrupoFin"), 60);
    return CreaTablaDefinida(comodos, cab) && CreaTablaDefinida(comodos, lin);
}

// Flattens the groups into line rows under one running count, adding up expenses and shares on the
// way for the header. A group without lines leaves no row, yet its share, if it has one, still
// enters the totals.
FilasComodos FilasComodosLiquidacion(const QString& documento, const DocumentoLiquid& d)
{
    const int dec = Constantes().NdDeciMonedaBase;
    FilasComodos f;
    int n = 0;
    Importe gastos, partes;
    for (const GrupoLiquid& g : d.grupos) {
        Importe suma;
        // The share of the group so far, by the same rule as the group's.
        const QStringList p = g.partes.split(QStringLiteral(" de "));
        // With partes "25 de 100", par is 25 and tot is 100. A part that is missing or does not
        // parse counts as zero, and a zero tot keeps ParteDeColumna from being called below.
        const Importe par = Importe::deTexto(p.value(0)).value_or(Importe());
        const Importe tot = Importe::deTexto(p.value(1)).value_or(Importe());
        // Without the history rows what they give stays without a value; the group's
        // last line carries its share all the same.
        const QVariant partesTx = g.partes.isEmpty() ? QVariant() : QVariant(g.partes);
        const QVariant inicio = g.inicio.isEmpty() ? QVariant() : QVariant(g.inicio);
        // The title travels in GrupoFin behind the six characters of "Total ", which
        // DocumentoDeComodos cuts off with mid(6).
        const QVariant fin = g.inicio.isEmpty() ? QVariant() : QVariant(QStringLiteral("Total ") + g.titulo);
        for (qsizetype i = 0; i < g.lineas.size(); ++i) {
            const auto& l = g.lineas.at(i);
            suma += l.second;
            gastos += l.second;
            // hasta belongs to the running sum, not to this line: with lines of 40 and 60, the
            // second row's share is worked out from 100. The last row therefore stands for the
            // whole group, and that is the value the reader keeps.
            QVariant hasta;
            if (!g.sinParte && !tot.esCero())
                hasta = QVariant::fromValue(ParteDeColumna(suma, par, tot, dec));
            else if (g.parte && i == g.lineas.size() - 1)
                hasta = QVariant::fromValue(*g.parte);
            // The count runs on across groups and is padded to six digits, so that sorting
            // VM_Index as text keeps the line order: 000010 comes after 000009, whereas 10 would
            // come before 9.
            f.lineas << QVariantList { documento + QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0')), l.first,
                QVariant::fromValue(l.second), partesTx, hasta, inicio, fin };
        }
        partes += g.parte.value_or(Importe());
    }
    // TotGral is the other charges plus the shares: 20 and 80 are stored as 100, and the reader
    // recovers the 20 as 100 minus 80.
    f.cabecera = { documento, QVariant::fromValue(gastos), QVariant::fromValue(partes),
        QVariant::fromValue(d.otrosCargos + partes) };
    // Values follow the order of kVariables, whatever order the document has them in. The first
    // variable with a name wins, and a name the document lacks stays NULL.
    for (const QString& n : kVariables) {
        QVariant valor;
        for (const ValorVarMem& v : d.variables)
            if (n.compare(v.nombre, Qt::CaseInsensitive) == 0) {
                // An empty value is kept empty, not NULL: read back it prints empty.
                valor = v.valor.isNull() ? QStringLiteral("") : v.valor;
                break;
            }
        f.cabecera << valor;
    }
    return f;
}

DocumentoLiquid DocumentoDeComodos(const FilasComodos& f)
{
    DocumentoLiquid d;
    for (int i = 0; i < kVariables.size(); ++i) {
        const QVariant v = f.cabecera.value(kPrimeraVariable + i);
        // NULL means the document did not have the variable, so it is left out; an empty text
        // comes back as a variable with an empty value.
        if (!v.isNull())
            d.variables.append({ kVariables.at(i), v.toString() });
    }
    d.otrosCargos = importeDe(f.cabecera.value(3)) - importeDe(f.cabecera.value(2));
    for (const QVariantList& l : f.lineas) {
        // A new group starts where GrupoIni changes, so the rows must arrive in VM_Index order.
        // Neighbouring groups with the same GrupoIni come back as one.
        const QString inicio = l.value(5).toString();
        if (d.grupos.isEmpty() || d.grupos.last().inicio != inicio) {
            GrupoLiquid g;
            g.inicio = inicio;
            const qsizetype dosPuntos = inicio.indexOf(QStringLiteral(": "));
            // The column number is the text after the first six characters, up to the ": ". toInt
            // gives 0 when that is not a number.
            g.columna = inicio.mid(6, dosPuntos - 6).toInt();
            g.titulo = l.value(6).toString().mid(6);
            g.partes = l.value(3).toString();
            d.grupos << g;
        }
        GrupoLiquid& g = d.grupos.last();
        g.lineas << qMakePair(l.value(1).toString(), importeDe(l.value(2)));
        // Each line overwrites the value of the one before, so the group ends with the share of
        // its last row, or with none if that is NULL.
        g.parte = l.value(4).isNull() ? std::nullopt : std::optional(importeDe(l.value(4)));
    }
    return d;
}

bool EscribeComodosDocumentos(const QList<const FilasComodos*>& documentos)
{
    const Base& comodos = Estado().BaseComodos;
    Transaccion t(comodos.sesion(), BloqueoTransaccion::SoloLoEscrito);
    if (!t.activa())
        return false;
    // The rows of all the documents are gathered first, so that each table is filled by a single
    // InsertaFilas call.
    QList<QVariantList> cabeceras, lineas;
    for (const FilasComodos* f : documentos) {
        cabeceras << f->cabecera;
        lineas += f->lineas;
    }
    // The tables hold the documents being drawn: these replace what they held.
    for (const QString& tabla : { kLin, kCab })
        if (!Ejecuta(comodos, QStringLiteral("DELETE FROM ") + comodos.tabla(tabla)))
            return false;
    return InsertaFilas(comodos, kLin, kCamposLin, lineas) && InsertaFilas(comodos, kCab, kCamposCab, cabeceras)
        && t.confirma();
}

bool EscribeComodosLiquidacion(const QString& documento, const DocumentoLiquid& d)
{
    const FilasComodos f = FilasComodosLiquidacion(documento, d);
    if (!EscribeComodosDocumentos({ &f })) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

// A missing header row counts as a failure, just like a read error. A header without lines gives a
// document without groups.
std::optional<DocumentoLiquid> LeeComodosLiquidacion(const QString& documento)
{
    const Base& comodos = Estado().BaseComodos;
    fincas::Filas filas;
    if (!fincas::LeeFilas(comodos,
            QStringLiteral("SELECT ") + kCamposCab.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + comodos.tabla(kCab) + QStringLiteral(" WHERE VM_Index = ?"),
            { documento }, filas)
        || filas.filas.isEmpty()) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    FilasComodos f;
    f.cabecera = filas.filas.first();
    // The prefix search also finds lines of documents whose name begins with this one: for A1 it
    // returns A1000001 but also A10000001, which belongs to A10. The length check below keeps only
    // the first, which has 2 + 6 characters.
    if (!fincas::LeeFilas(comodos,
            QStringLiteral("SELECT ") + kCamposLin.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + comodos.tabla(kLin) + QStringLiteral(" WHERE ") + fincas::CondicionEmpieza(QStringLiteral("VM_Index"))
                + QStringLiteral(" ORDER BY VM_Index"),
            { fincas::PatronEmpieza(documento) }, filas)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // The document's lines: its name and their count.
    for (const QVariantList& l : filas.filas)
        if (l.value(0).toString().size() == documento.size() + 6)
            f.lineas << l;
    return DocumentoDeComodos(f);
}

// ---- Mail queue ----

QList<bool> GrabaColaLiquid(const QList<FilaColaLiquid>& filas, std::vector<ErrorProducido>& rechazos)
{
    // hechas answers by position in filas, while rechazos gets one entry per refusal, without its
    // position.
    QList<bool> hechas(filas.size(), false);
    if (filas.isEmpty())
        return hechas;
    const Base& kum = Estado().DaoBaseKum;
    {
        // The inner block ends this transaction before the row by row attempt starts, so that the
        // later ones are not opened inside a failed one.
        Transaccion todas(kum.sesion());
        QList<QVariantList> valores;
        for (const FilaColaLiquid& f : filas)
            valores << valoresCola(f);
        // excluded is the row the insert tried to add, so an existing row takes every new value
        // except its key. ON CONFLICT relies on a unique index on DoctoPdf.
        QStringList cambia;
        for (const QString& c : kCamposCola.mid(1))
            cambia << c + QStringLiteral(" = excluded.") + c;
        cambia << kTestigoDeNuevo;
        if (todas.activa()
            && InsertaFilas(kum, QStringLiteral("ENVIOSMAIL"), kCamposCola, valores,
                QStringLiteral(" ON CONFLICT (DoctoPdf) DO UPDATE SET ") + cambia.join(QStringLiteral(", ")))
            && todas.confirma()) {
            hechas.fill(true);
            return hechas;
        }
    }
    // The pending error is stored before the next row runs. If a file comes twice, its second turn
    // finds the row written by the first and updates it.
    for (qsizetype i = 0; i < filas.size(); ++i) {
        hechas[i] = grabaFilaCola(filas.at(i));
        if (!hechas.at(i))
            rechazos.push_back(Err());
    }
    return hechas;
}

bool RetencionColaLiquid::retiene(const QStringList& ficheros)
{
    if (ficheros.isEmpty())
        return true;
    // COALESCE is needed for free rows: in SQL, NULL <> ? is not true, so without it the rows with
    // no mark would not be taken.
    const Base& kum = Estado().DaoBaseKum;
    // A row marked as accepted is sent by no run: it stays as it is until rewritten.
    if (!EjecutaEnLista(kum,
            QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("ENVIOSMAIL"))
                + QStringLiteral(" SET Testigo = ? WHERE COALESCE(Testigo, '') <> ? AND DoctoPdf IN ("),
            {}, { kum.sesion()->testigo(), QString::fromLatin1(kTestigoCorreoAceptado) },
            QVariantList(ficheros.cbegin(), ficheros.cend())))
        return false;
    // Added only once the update has worked, so the destructor deals with the files of successful
    // calls; several calls add up.
    m_ficheros += ficheros;
    return true;
}

RetencionColaLiquid::~RetencionColaLiquid()
{
    if (m_ficheros.isEmpty())
        return;
    // The condition on Testigo limits this to rows that still carry this session's mark. Those
    // rewritten by GrabaColaLiquid are NULL by now, and one that another session has since marked
    // is left to it.
    const Base& kum = Estado().DaoBaseKum;
    EjecutaEnLista(kum,
        QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("ENVIOSMAIL"))
            + QStringLiteral(" SET Testigo = NULL WHERE Testigo = ? AND DoctoPdf IN ("),
        {}, { kum.sesion()->testigo() }, QVariantList(m_ficheros.cbegin(), m_ficheros.cend()));
}

} // namespace velmor
