/*
 * Loads a 2008 chart workbook into grid lines, checks them and rebuilds the title tables from
 * them. Lines carry their own state: a note that gathers error texts and a mark that shows the
 * line is free of them. GeneraComodo01 must run before RellenaControlaComodo01, which fills both
 * the work table and the index in destinos() that ControlaMayoresSinDesglose then searches.
 * GrabaPlan08 drives the writing: parameters, checks, permission, one transaction, and after it
 * the lengths in memory and the default workbook.
 */
#include "accounting/FunPlan08.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/LectorLibro.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("Plan08_GnTitulosTransforma");
const QString kSep = QStringLiteral("; ");

// Sheet columns A to I, compared letter for letter on loading. GrabaLibroPlan08 writes the same
// names from its own list, so a change here has to be made there as well.
const char* const kCabeceras[9]
    = { "NumLin", "Old_CdTi", "Old_ActPas", "Old_TerBan", "Old_TxTi", "New_CdTi", "New_ActPas", "New_TerBan", "New_TxTi" };
// Entry i is the grid column that receives sheet column i; the order has to follow kCabeceras.
const int kColumnaGrid[9] = { cpNumLin, cpCdTiV, cpActPasV, cpTerBanV, cpTxTiV, cpCdTiN, cpActPasN, cpTerBanN, cpTxTiN };

const QString& carita() { return Constantes().DibujoCarita; }

// The progress callback is optional; an empty one is passed over.
void aviso(const AvisoPlan08& normas, const QString& texto)
{
    if (normas)
        normas(texto);
}

void anade(QString& nota, const QString& texto)
{
    if (!nota.isEmpty())
        nota += kSep;
    nota += texto;
}

// Blanks at both ends, as Trim takes them.
QString sinBlancos(const QString& s)
{
    // Just the space character is removed; QString::trimmed would take tabs and line ends as well.
    // A text of blanks ends with i equal to j and gives an empty result.
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' '))
        ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' '))
        --j;
    return s.mid(i, j - i);
}

// A number as the regional settings write it: a sign, thousands points, a decimal
// comma and an exponent may come with the digits.
bool esNumerico(const QString& s)
{
    // The texts 1.234,5 and ,5 and 12E3 match; an empty text and 43A do not, so callers test for
    // emptiness first.
    static const QRegularExpression numero(
        QStringLiteral("^ *[+-]?([0-9][0-9.]*(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)? *$"));
    return numero.match(s).hasMatch();
}

// Keeps mark and note in step: an empty note earns the symbol, a filled one clears it. Code that
// changes a note has to refresh the mark, because ControlaDatosDelFlex decides by the mark in the
// end.
void ponMarca(LineaPlan08& l) { l[cpMarca] = l[cpNota].isEmpty() ? carita() : QString(); }

// The ten 2008 codes that are accounts, not titles.
bool esCuentaPlan08(const QString& cd)
{
    // GrabaTitulosPlan08 sends these to Cuenta instead of Titulo. The match is exact, so blanks
    // must be stripped first.
    static const QStringList k = { "76200", "76201", "76202", "76203", "76210", "76211", "76212", "76213", "79544",
        "79549" };
    return k.contains(cd);
}

bool pregunta(const QString& texto, const QString& titulo)
{
    // Only a Yes answered is a Yes.
    return MuestraCaja(texto, vbYesNo | vbQuestion, titulo) == vbYes;
}

// Two boxes in a row: the cause first, through the pending error, then the advice for the user.
void errorDeLibro(const QString& ruta, const QString& causa)
{
    PonErr(1004, kOrigen, causa);
    MuestraErrorProducido();
    MuestraCaja(SaltosDeLinea(7) + QStringLiteral("La hoja Excel correspondiente al listado ") + ruta + SaltosDeLinea(2)
            + QStringLiteral("NO SE HA ACTUALIZADO CORRECTAMENTE.") + SaltosDeLinea(6)
            + QStringLiteral("Repetir la actualización en caso de necesitarla.") + SaltosDeLinea(6)
            + QStringLiteral("Si persiste el error, REINICIAR EL EQUIPO.") + SaltosDeLinea(4),
        vbCritical, QStringLiteral("ERROR ACTUALIZACION HOJA EXCEL  ---> ") + ruta);
}

} // namespace

// True means the sheet was loaded, not that it is free of errors: those stay in the notes, and
// fila receives the index of the line to show. A wrong sheet name or header stops before lineas is
// touched.
bool RellenaFlexDesdeExcel(const QString& ruta, int ultimaFila, const AnchosPlan08& anchos, LineasPlan08& lineas,
    const AvisoPlan08& normas, int* fila)
{
    aviso(normas, QStringLiteral("Abriendo la hoja Excel"));
    HojaLeida hoja;
    QString causa;
    if (!LeePrimeraHoja(RutaLocal(ruta), hoja, &causa)) {
        errorDeLibro(ruta, causa);
        return false;
    }
    if (hoja.nombre != QLatin1String("Titulos")) {
        MuestraMensaje(QStringLiteral("La primera hoja del Libro Excel NO SE LLAMA « Titulos »"), vbInformation);
        return false;
    }
    for (int c = 0; c < 9; ++c)
        if (TextoDeCelda(hoja.valor(1, c + 1)) != QLatin1String(kCabeceras[c])) {
            // The column letter comes from the index: c = 0 names A and c = 8 names I.
            MuestraMensaje(QStringLiteral("La Columna « ") + QChar(u'A' + c) + QStringLiteral(" » de la hoja Excel NO SE LLAMA « ")
                    + QLatin1String(kCabeceras[c]) + QStringLiteral(" »"),
                vbInformation);
            return false;
        }
    aviso(normas, QStringLiteral("Rellena Flex realizando un primer control"));
    const ConstantesDalVex& k = Constantes();
    // Widths in the order of kCabeceras; NumLin keeps four characters and the letters one.
    const int anchoDe[9] = { 4, anchos.cdTi, 1, 1, anchos.txTi, anchos.cdTi, 1, 1, anchos.txTi };
    LineasPlan08 nuevas;
    // ultimaFila is a sheet row, not a count, and is itself read. A row without NumLin is skipped
    // and leaves no gap in the list.
    for (int f = 4; f <= ultimaFila; ++f) {
        if (TextoDeCelda(hoja.valor(f, 1)).isEmpty())
            continue;
        LineaPlan08 l;
        QString nota;
        for (int c = 0; c < 9; ++c) {
            const QVariant v = hoja.valor(f, c + 1);
            if (!v.isValid())
                continue;
            const QString texto = TextoDeCelda(v);
            // QString::left returns the whole text for a negative length, hence the floor of 0. A
            // cell that loses blanks or characters here, such as 430 with a leading space, is
            // noted as different from the sheet.
            const QString copia = sinBlancos(texto).left(qMax(0, anchoDe[c]));
            l[kColumnaGrid[c]] = copia;
            if (copia != texto)
                anade(nota, QStringLiteral("«") + QLatin1String(kCabeceras[c]) + QStringLiteral("» DIFERENTE a la Hoja Excel"));
        }
        if (const qsizetype n = l[cpCdTiV].size(); n > 0) {
            // The level is read off the code's length; a length that fits none of the four gives 0
            // and a note. With lengths 1, 2, 3 and 4, the code 430 is level 3.
            const int nivel = n == k.LongTit1 ? 1 : n == k.LongTit2 ? 2 : n == k.LongTit3 ? 3 : n == k.LongTit4 ? 4 : 0;
            l[cpOldNivel] = QString::number(nivel);
            if (nivel == 0)
                anade(nota, QStringLiteral("«Old_CdTi» con Longitud desconocida"));
        }
        if (const qsizetype n = l[cpCdTiN].size(); n > 0) {
            // Five characters count as level 4 as well, which lets in the accounts of
            // esCuentaPlan08, such as 76200.
            const int nivel = n == k.LongTit1 ? 1
                : n == k.LongTit2             ? 2
                : n == k.LongTit3             ? 3
                : n == k.LongTit4 || n == 5   ? 4
                                              : 0;
            l[cpNivelN] = QString::number(nivel);
            if (nivel == 0)
                anade(nota, QStringLiteral("«New_CdTi» con Longitud desconocida"));
        }
        aviso(normas, QStringLiteral("NumLin « ") + l[cpNumLin] + QStringLiteral(" » = ") + l[cpTxTiN]);
        l[cpNota] = nota;
        ponMarca(l);
        nuevas << l;
    }
    lineas = nuevas;
    // This needs the work table from an earlier GeneraComodo01; without its name it returns false.
    // The new lines are already in lineas by then.
    if (!RellenaControlaComodo01(lineas, anchos, normas)) {
        MuestraMensaje(QStringLiteral("Imposible Rellenar los comodos para controlar"), vbInformation);
        return false;
    }
    ControlaDatosDelFlex(lineas, anchos, false, fila, normas);
    return true;
}

// Checks one line by itself, old side and new side, and appends what it finds to the note already
// there. A note left from an earlier run therefore keeps the line failing until it is cleared,
// which GrabaPlan08 offers to do. A line without NumLin gets no new messages.
bool ControlaLineaDelFlex(LineaPlan08& l)
{
    QString h;
    if (!l[cpNumLin].isEmpty()) {
        const QString& nv = l[cpOldNivel];
        const QString& nn = l[cpNivelN];
        const bool distintos = !nv.isEmpty() && !nn.isEmpty() && nv != nn;
        if (distintos)
            anade(h, QStringLiteral("«CdTi» con DIFERENTE Longitud"));
        // With no old code to compare, a new level of 0, given to an unknown length, is caught
        // here.
        if (nv.isEmpty() && !nn.isEmpty() && !QStringList { "1", "2", "3", "4" }.contains(nn))
            anade(h, QStringLiteral("Error Longitud new «CdTi»"));
        if (distintos)
            anade(h, QStringLiteral("Error Longitud new «CdTi»"));
        if (!l[cpCdTiV].isEmpty() && !esNumerico(l[cpCdTiV]))
            anade(h, QStringLiteral("«Old_CdTi» NO ES numérico"));
        if (!l[cpCdTiN].isEmpty() && !esNumerico(l[cpCdTiN]))
            anade(h, QStringLiteral("«New_CdTi» NO ES numérico"));
        const auto eliminada = [](const QString& t) { return t.toUpper() == QLatin1String("ELIMINADA"); };
        const QString &apv = l[cpActPasV], &tbv = l[cpTerBanV], &txv = l[cpTxTiV];
        const qsizetype lv = l[cpCdTiV].size();
        // Code length sets what must go with it: no code, no other data; one or two characters, a
        // title but no letters; three or four, both letters and a title. So 43 with ActPas filled
        // is an error, and so is 430 without it.
        if (lv == 0) {
            if (!apv.isEmpty() || !tbv.isEmpty() || !txv.isEmpty())
                anade(h, QStringLiteral("Sin Old_CdTi y TIENE ActPas, TerBan o TxTi"));
        } else if (lv <= 2) {
            if (!apv.isEmpty() || !tbv.isEmpty())
                anade(h, QStringLiteral("«Old_CdTi» TIENE ActPas o TerBan"));
            if (txv.isEmpty())
                anade(h, QStringLiteral("«Old_CdTi» sin Título"));
            if (eliminada(txv))
                anade(h, QStringLiteral("«Old_CdTi» Eliminado"));
        } else if (lv <= 4) {
            if (apv.isEmpty() || tbv.isEmpty() || txv.isEmpty())
                anade(h, QStringLiteral("«Old_CdTi» SIN ActPas, TerBan o TxTi"));
            else {
                // Letters are compared with case, so a lower-case p is an error.
                if (!QStringList { "A", "P", "G" }.contains(apv))
                    anade(h, QStringLiteral("«Old_ActPas» erróneo"));
                if (!QStringList { "T", "B", "N", "I" }.contains(tbv))
                    anade(h, QStringLiteral("«Old_TerBan» erróneo"));
            }
            if (eliminada(txv))
                anade(h, QStringLiteral("«Old_CdTi» Eliminado"));
        }
        const QString &apn = l[cpActPasN], &tbn = l[cpTerBanN], &txn = l[cpTxTiN];
        const qsizetype ln = l[cpCdTiN].size();
        if (ln == 0) {
            if (!apn.isEmpty() || !tbn.isEmpty() || !txn.isEmpty())
                anade(h, QStringLiteral("Sin new_CdTi y TIENE ActPas, TerBan o TxTi"));
        } else if (ln <= 2) {
            if (!apn.isEmpty() || !tbn.isEmpty())
                anade(h, QStringLiteral("«New_CdTi» TIENE ActPas o TerBan"));
            if (txn.isEmpty())
                anade(h, QStringLiteral("«New_CdTi» sin Título"));
            if (eliminada(txn))
                anade(h, QStringLiteral("«New_CdTi» Eliminado"));
        } else if (ln <= 5) {
            // The new side takes five characters too, so the ten accounts must bring letters and
            // title as the titles do.
            if (apn.isEmpty() || tbn.isEmpty() || txn.isEmpty())
                anade(h, QStringLiteral("«New_CdTi» SIN ActPas, TerBan o TxTi"));
            else {
                // J is allowed when the new code starts with 8 or 9: 900 with J passes, 430 with J
                // gets the note.
                if (apn == QLatin1String("J") && !l[cpCdTiN].startsWith(u'8') && !l[cpCdTiN].startsWith(u'9'))
                    anade(h, QStringLiteral("«ActPas=J» Solo en grupos 8 y 9"));
                if (!QStringList { "A", "P", "G", "J" }.contains(apn))
                    anade(h, QStringLiteral("«New_ActPas» erróneo"));
                if (!QStringList { "T", "B", "N", "I" }.contains(tbn))
                    anade(h, QStringLiteral("«New_TerBan» erróneo"));
            }
            if (eliminada(txn))
                anade(h, QStringLiteral("«New_CdTi» Eliminado"));
        }
    }
    if (!h.isEmpty())
        anade(l[cpNota], h);
    ponMarca(l);
    return l[cpNota].isEmpty();
}

namespace
{

// The rows of the destination work table by their index: one per new title, the first
// line that named it.
QHash<QString, DestinoPlan08>& destinos()
{
    // Lives for the whole run and is shared by the functions below; it describes the lines last
    // passed to RellenaControlaComodo01 until BorraComodo01 empties it.
    static QHash<QString, DestinoPlan08> d;
    return d;
}

// Name of the current work table in BaseComodos, empty when there is none. It is set after the
// table has been created and cleared before it is dropped.
QString g_comodo01;

} // namespace

void BorraComodo01()
{
    const Base& b = Estado().BaseComodos;
    // The name is copied and the shared state cleared first, so a drop that fails cannot leave
    // later calls using the old table.
    const QString t = g_comodo01;
    g_comodo01.clear();
    destinos().clear();
    if (!t.isEmpty() && b.valida() && TablasDeBase(b).contains(t, Qt::CaseInsensitive) && !BorraTabla(b, t))
        MuestraErrorProducido();
}

bool GeneraComodo01(const AnchosPlan08& anchos, const AvisoPlan08& normas)
{
    aviso(normas, QStringLiteral("Genera Comodo01 para posterior control"));
    // The former table goes before a name is chosen, so that one work table at most is on record.
    BorraComodo01();
    const Base& b = Estado().BaseComodos;
    // An invalid base gives an empty name, which skips the creation and ends in the error box.
    const QString t = b.valida() ? DimeNombreTablaTemporal(TablasDeBase(b)) : QString();
    if (t.isEmpty()
        || !CreaTablaSiFalta(b, t,
            { { QStringLiteral("NumLin"), QStringLiteral("long"), 0, {} },
                { QStringLiteral("New_CdTi"), QStringLiteral("text"), anchos.cdTi, {} },
                { QStringLiteral("New_ActPas"), QStringLiteral("text"), 1, {} },
                { QStringLiteral("New_TerBan"), QStringLiteral("text"), 1, {} },
                { QStringLiteral("New_TxTi"), QStringLiteral("text"), anchos.txTi, {} },
                { QStringLiteral("CdNivel"), QStringLiteral("smallint"), 0, {} } },
            { { QStringLiteral("New_CdTi"), QStringLiteral("New_CdTi"), true } })) {
        MuestraErrorProducido();
        return false;
    }
    g_comodo01 = t;
    return true;
}

bool RellenaControlaComodo01(LineasPlan08& lineas, const AnchosPlan08& anchos, const AvisoPlan08& normas)
{
    aviso(normas, QStringLiteral("Rellena Comodo01 y CONTROLA datos del Flex"));
    QHash<QString, DestinoPlan08>& d = destinos();
    d.clear();
    const Base& b = Estado().BaseComodos;
    // The index has been emptied before this test, so after a failure here it holds nothing from
    // an older run.
    if (g_comodo01.isEmpty() || !b.valida())
        return false;
    QList<QVariantList> filas;
    for (LineaPlan08& l : lineas) {
        const QString clave = sinBlancos(l[cpCdTiN]);
        if (clave.isEmpty())
            continue;
        auto it = d.find(clave);
        if (it == d.end()) {
            it = d.insert(clave,
                { l[cpNumLin].left(4).toInt(), l[cpActPasN].left(1), l[cpTerBanN].left(1),
                    l[cpTxTiN].left(qMax(0, anchos.txTi)), l[cpNivelN].toInt() });
            filas << QVariantList { it->numLin, clave, it->actPas, it->terBan, it->txTi, it->nivel };
        }
        const DestinoPlan08& p = *it;
        QString nota;
        const QString linea = QString::number(p.numLin);
        // The reference line passes through here as well and is compared with its own values, cut
        // to the table's widths.
        if (p.actPas != l[cpActPasN])
            anade(nota, QStringLiteral("«New_ActPas» diferente a línea ") + linea);
        if (p.terBan != l[cpTerBanN])
            anade(nota, QStringLiteral("«TerBan» diferente a línea ") + linea);
        if (p.txTi != l[cpTxTiN])
            anade(nota, QStringLiteral("«TxTi» diferente a línea ") + linea);
        if (!nota.isEmpty())
            anade(l[cpNota], nota);
        // The mark is just taken away here; lines without a note keep the one they had.
        if (!l[cpNota].isEmpty())
            l[cpMarca].clear();
    }
    if (!InsertaFilas(b, g_comodo01,
            { QStringLiteral("NumLin"), QStringLiteral("New_CdTi"), QStringLiteral("New_ActPas"),
                QStringLiteral("New_TerBan"), QStringLiteral("New_TxTi"), QStringLiteral("CdNivel") },
            filas)) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

// A title of level 1 to 3 must have a deeper one that begins with its code: 43 at level 2 is
// satisfied by 430 at level 3. The search goes through the index filled by
// RellenaControlaComodo01, so that has to run first.
bool ControlaMayoresSinDesglose(LineasPlan08& lineas)
{
    const QHash<QString, DestinoPlan08>& d = destinos();
    bool ok = true;
    for (LineaPlan08& l : lineas) {
        const QString& nv = l[cpNivelN];
        const int nivel = nv.toInt();
        if (!nv.isEmpty() && nivel >= 1 && nivel <= 3) {
            const QString& cd = l[cpCdTiN];
            bool desglose = false;
            // The level has to be greater, otherwise a title would count as its own breakdown.
            for (auto it = d.cbegin(); it != d.cend() && !desglose; ++it)
                desglose = it.key().startsWith(cd) && it->nivel > nivel;
            if (!desglose) {
                ok = false;
                const QString m = QStringLiteral("El mayor «") + cd + QStringLiteral("» NO TIENE DESGLOSE");
                // This message goes in front of the earlier ones, whereas anade appends.
                l[cpNota] = l[cpNota].isEmpty() ? m : m + kSep + l[cpNota];
            }
        }
        ponMarca(l);
    }
    return ok;
}

// Works in two stages. Lines are first checked one by one; when that finds nothing, the work table
// is rebuilt to compare lines with each other and to look for titles without breakdown. fila
// receives a position in lineas, counted from 0, not a NumLin.
bool ControlaDatosDelFlex(
    LineasPlan08& lineas, const AnchosPlan08& anchos, bool grabando, int* fila, const AvisoPlan08& normas)
{
    aviso(normas, QStringLiteral("Controla datos del Flex"));
    bool ok = true;
    int primera = -1;
    // The loop does not stop at the first error, so one pass leaves notes on every faulty line and
    // still remembers the first.
    for (int i = 0; i < lineas.size(); ++i)
        if (!ControlaLineaDelFlex(lineas[i])) {
            ok = false;
            if (primera < 0)
                primera = i;
        }
    int tag = qMax(0, primera);
    if (!ok) {
        if (grabando)
            MuestraMensaje(QStringLiteral("No se puede actualizar con errores"), vbInformation);
    } else {
        // Back to false until the second stage has passed as a whole; a failed step then falls
        // through to the common exit.
        ok = false;
        if (!GeneraComodo01(anchos, normas))
            MuestraMensaje(QStringLiteral("Imposible Generar el Comodo01 para controlar"), vbInformation);
        else if (!RellenaControlaComodo01(lineas, anchos, normas))
            MuestraMensaje(QStringLiteral("Imposible Rellenar los comodos para controlar"), vbInformation);
        else if (ControlaMayoresSinDesglose(lineas)) {
            ok = true;
            // RellenaControlaComodo01 returns true even when it notes differences between lines,
            // so the marks have to be read here.
            for (int i = 0; i < lineas.size(); ++i)
                if (lineas[i][cpMarca] != carita()) {
                    ok = false;
                    tag = i;
                    if (grabando) {
                        MuestraMensaje(QStringLiteral("No se puede actualizar con errores"), vbInformation);
                        break;
                    }
                    break;
                }
        }
    }
    if (fila)
        *fila = tag;
    return ok;
}

// Accepts a last row from 50 to 32767, a title length from 38 to 99 and the four code lengths, and
// shows a box for the first value that fails. dtsTit[0] is the title length, dtsTit[1] to
// dtsTit[4] the code lengths by level.
bool ControlaParametrosPlan08(const ParametrosPlan08& p)
{
    // Text that is not a number converts to 0, which lies below the lower limits of the lengths;
    // ndLins alone uses the flag, to get its own message.
    const auto numero = [](const QString& s, bool* ok = nullptr) { return s.trimmed().toLongLong(ok); };
    const auto falla = [](const char* texto) {
        MuestraMensaje(QString::fromUtf8(texto), vbInformation);
        return false;
    };
    bool esNumero = false;
    const qint64 nd = numero(p.ndLins, &esNumero);
    if (!esNumero)
        return falla("Indicar HASTA que Número Línea de la hoja Excel debe de leer");
    if (nd < 50 || nd > 32767)
        return falla("Indicar que debe de leer un mínimo de 50 Líneas desde hoja Excel");
    const qint64 tx = numero(p.dtsTit[0]);
    if (tx < 38 || tx > 99)
        return falla("La Longitud del Nombre de los Títulos de Mayor es desde 38 a 99 A.I.");
    // Index 0 is a filler, so that the index equals the level.
    const int desde[5] = { 0, 1, 2, 3, 4 }, hasta[5] = { 0, 2, 4, 6, 8 };
    qint64 n[5] = {};
    for (int i = 1; i <= 4; ++i) {
        n[i] = numero(p.dtsTit[i]);
        // The temporary byte array behind constData lives until the full expression ends, so falla
        // can still read it.
        if (n[i] < desde[i] || n[i] > hasta[i])
            return falla(QStringLiteral("La Longitud del Código del Mayor en su Nivel %1º es desde %2 a %3 A.I.")
                             .arg(i)
                             .arg(desde[i])
                             .arg(hasta[i])
                             .toUtf8()
                             .constData());
    }
    // Lengths must grow from level to level. 2, 2, 3, 4 is within the ranges but stops at levels 1
    // and 2.
    for (int i = 1; i <= 3; ++i)
        if (n[i] >= n[i + 1])
            return falla(QStringLiteral("Longitud Código Mayor Nivel %1º MENOR Longitud Mayor Nivel %2º")
                             .arg(i)
                             .arg(i + 1)
                             .toUtf8()
                             .constData());
    return true;
}

// Sorts the lines into accounts to change, accounts to add and titles to add, and writes after the
// whole list has been gone through, so an unforeseen combination stops before the first write. A
// failure later on leaves earlier writes in place for the caller's transaction to undo.
bool GrabaTitulosPlan08(const LineasPlan08& lineas, int longTit4, const AvisoPlan08& normas)
{
    const Base& b = Estado().ConexionDalVex;
    const ConstantesDalVex& k = Constantes();
    const int tamTxCt = TamanoCampo(b, QStringLiteral("Cuenta"), QStringLiteral("TxCt"));
    // This order serves both the SELECT on Operati and the columns of Titulo, so the values can be
    // appended as read.
    static const QStringList reglas = { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" };
    static const QStringList camposTitulo = QStringList { "CdTi", "ActPas", "TerBan", "TxTi", "OperDeHa" } + reglas
        + QStringList { "LgSubC", "DaAltas", "CodAuto", "UltSubC", "PideClaves", "PideNif", "PideDtsBco", "PideAnexBco",
              "PideAmorti" };
    const auto duplicados = [] {
        MuestraMensaje(QStringLiteral("Existen Códigos Duplicados"), vbInformation);
        return false;
    };
    const auto falla = [] {
        MuestraErrorProducido();
        return false;
    };
    const auto sinCombinacion = [](const LineaPlan08& l, const QString& ap, const QString& tb) {
        MuestraMensaje(QStringLiteral("En la Hoja Excel, NumLin = «") + l[cpNumLin] + QStringLiteral("» ")
                + QStringLiteral("Combinación ActPas/TerBan = «") + ap + QLatin1Char(' ') + tb + QStringLiteral("» no prevista"),
            vbExclamation, QStringLiteral("Generarla con el programa 'Operati'"));
        return false;
    };
    // Codes compare as the bases compare them, without case.
    const auto clave = [](const QString& c) { return c.toUpper(); };
    // What is stored already, read once: the accounts and titles the lines name, and
    // every rule of Operati (the first row of each combination).
    QVariantList cuentas, titulos;
    for (const LineaPlan08& l : lineas) {
        const QString cd = sinBlancos(l[cpCdTiN]);
        // Account codes are filled with zeros on the right up to the account length: with LongCdCt
        // at 9, 76200 becomes 762000000.
        if (esCuentaPlan08(cd))
            cuentas << cd.leftJustified(k.LongCdCt, QLatin1Char('0'));
        else if (!cd.isEmpty())
            titulos << cd;
    }
    QSet<QString> cuentasGuardadas, titulosVistos;
    const auto leeCodigos = [&](const QString& tabla, const QString& campo, const QVariantList& codigos, QSet<QString>& r) {
        return EjecutaEnLista(b,
            QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ")
                + campo + QStringLiteral(" IN ("),
            {}, {}, codigos, [&](const QSqlQuery& q) { r.insert(clave(q.value(0).toString())); });
    };
    if (!leeCodigos(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), cuentas, cuentasGuardadas)
        || !leeCodigos(QStringLiteral("Titulo"), QStringLiteral("CdTi"), titulos, titulosVistos))
        return falla();
    QHash<QString, QVariantList> operaciones;
    {
        auto q = Consulta(b, QStringLiteral("SELECT ActPas, TerBan, ") + reglas.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + b.tabla(QStringLiteral("Operati")));
        if (!q)
            return falla();
        while (q->next()) {
            const QString c = clave(q->value(0).toString()) + QLatin1Char('|') + clave(q->value(1).toString());
            if (operaciones.contains(c))
                continue;
            QVariantList v;
            for (int i = 0; i < reglas.size(); ++i)
                v << q->value(2 + i);
            operaciones.insert(c, v);
        }
    }
    // The rows to write, in the lines' order; an account named again takes the later text.
    QList<QVariantList> cambios, altasCuenta, altasTitulo;
    // Holds positions in altasCuenta, not pointers, because that list goes on growing while the
    // lines are read.
    QHash<QString, qsizetype> altaDeCuenta;
    for (const LineaPlan08& l : lineas) {
        const QString cd = sinBlancos(l[cpCdTiN]);
        if (esCuentaPlan08(cd)) {
            const QString cdCt = cd.leftJustified(k.LongCdCt, QLatin1Char('0'));
            const QString txCt = tamTxCt > 0 ? l[cpTxTiN].left(tamTxCt) : l[cpTxTiN];
            // CdCt stands last because it fills the WHERE of the UPDATE; the INSERT names its
            // columns in the same order.
            const QVariantList fila { txCt, true, QStringLiteral("S"), cdCt };
            const auto alta = altaDeCuenta.constFind(clave(cdCt));
            if (alta != altaDeCuenta.constEnd())
                altasCuenta[*alta][0] = fila[0];
            else if (cuentasGuardadas.contains(clave(cdCt)))
                cambios << fila;
            else {
                altaDeCuenta.insert(clave(cdCt), altasCuenta.size());
                altasCuenta << fila;
            }
            continue;
        }
        // For titles the first line wins, and one already stored is left as it is.
        if (cd.isEmpty() || titulosVistos.contains(clave(cd)))
            continue;
        titulosVistos.insert(clave(cd));
        const QString ap = sinBlancos(l[cpActPasN]);
        const QString tb = sinBlancos(l[cpTerBanN]);
        const QString tx = sinBlancos(l[cpTxTiN]);
        aviso(normas, QStringLiteral("NumLin «") + l[cpNumLin] + QStringLiteral("» = ") + cd + QLatin1Char(' ') + tx);
        QVariantList fila = { cd, ap, tb, tx };
        // A title of the last level needs a rule row for its letters; without one nothing is
        // written and the user is told which combination has to be added.
        if (cd.size() == longTit4) {
            const auto regla = operaciones.constFind(clave(ap) + QLatin1Char('|') + clave(tb));
            if (regla == operaciones.constEnd())
                return sinCombinacion(l, ap, tb);
            // Appending a list to a list adds its six values one by one. With 00 neither side is
            // marked as the title's own, so TraeOperativaTitulo goes to Operati for both.
            fila << QStringLiteral("00") << *regla;
            // These follow camposTitulo from LgSubC to PideClaves; a field added there needs its
            // value here, in the same place.
            fila << 0 << QStringLiteral("S") << QStringLiteral("N") << QString() << QString(20, QLatin1Char('N'));
            const QString pides = DimePidesPorDefecto(ap, tb);
            for (int i = 0; i < 4; ++i) {
                // The letters are read by position and fill PideNif, PideDtsBco, PideAnexBco and
                // PideAmorti; one other than S or N counts as an unforeseen combination.
                const QChar c = pides.at(i);
                if (c != u'S' && c != u'N')
                    return sinCombinacion(l, ap, tb);
                fila << QString(c);
            }
        } else {
            // The rules of a title above the last level stay empty.
            while (fila.size() < camposTitulo.size())
                fila << QVariant();
        }
        altasTitulo << fila;
    }
    for (const QVariantList& c : cambios)
        if (!Ejecuta(b, QStringLiteral("UPDATE ") + b.tabla(QStringLiteral("Cuenta"))
                    + QStringLiteral(" SET TxCt = ?, AltaPorPlan08 = ?, SiNoMovtosProh = ? WHERE CdCt = ?"), c))
            return Err().numero == ErrTextoDemasiadoLargo ? duplicados() : falla();
    if (!InsertaFilas(b, QStringLiteral("Cuenta"), { "TxCt", "AltaPorPlan08", "SiNoMovtosProh", "CdCt" }, altasCuenta))
        return Err().numero == ErrTextoDemasiadoLargo ? duplicados() : falla();
    if (!InsertaFilas(b, QStringLiteral("Titulo"), camposTitulo, altasTitulo))
        return Err().numero == ErrTextoDemasiadoLargo || Err().numero == ErrClaveDuplicada ? duplicados() : falla();
    return true;
}

// Stores a pair of old and new code for lines where either side is level 4, and numbers the pairs
// that share a new title. Old 4300 and 4301 going to the same new title get Cola 0 and 1.
bool GrabaTransforma(const LineasPlan08& lineas, const AvisoPlan08& normas)
{
    const Base& b = Estado().ConexionDalVex;
    struct Par {
        QString viejo;
        QString nuevo;
        int cola = 0;
    };
    QList<Par> pares;
    for (const LineaPlan08& l : lineas)
        if (l[cpOldNivel] == QLatin1String("4") || l[cpNivelN] == QLatin1String("4")) {
            pares.append({ l[cpCdTiV], l[cpCdTiN] });
            aviso(normas, QStringLiteral("«") + l[cpCdTiN] + QStringLiteral("» ") + l[cpTxTiN]);
        }
    // Cola: the place among the rows of one new title, in ascending order of old code.
    QList<int> orden(pares.size());
    // Positions are sorted instead of the pairs, so the rows are still inserted in the order of
    // the lines.
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int c) {
        if (pares[a].nuevo != pares[c].nuevo)
            return pares[a].nuevo < pares[c].nuevo;
        return pares[a].viejo < pares[c].viejo;
    });
    QString destino = QStringLiteral("MelMel");
    int cuenta = -1;
    for (int i : orden) {
        Par& p = pares[i];
        // A change of title restarts the count; this works because the sort has put equal titles
        // together.
        if (p.nuevo != destino) {
            destino = p.nuevo;
            cuenta = -1;
        }
        // Pairs without a new title keep Cola 0 and are stored all the same.
        if (p.nuevo.isEmpty())
            continue;
        // Cola runs from 0 to 35, so a title takes 36 pairs and one more stops the conversion.
        if (cuenta == 35) {
            MuestraMensaje(QStringLiteral("Existen más de 35 veces un mismo destino en el Plan 08"), vbInformation);
            return false;
        }
        p.cola = ++cuenta;
        aviso(normas, QStringLiteral("«") + QString::number(cuenta) + QStringLiteral("» ") + p.nuevo);
    }
    QList<QVariantList> filas;
    for (const Par& p : pares)
        filas.append(QVariantList { p.viejo, p.nuevo, p.cola });
    if (InsertaFilas(b, QStringLiteral("Transforma"), { "Old_CdTi", "New_CdTi", "Cola" }, filas))
        return true;
    MuestraErrorProducido();
    return false;
}

// The folder text is joined as it comes, so it has to end in its separator. Callers pass the
// result through RutaLocal before touching the disk.
QString LibroPlan08PorDefecto(const QString& extension)
{
    return VlrIniDirTitulosTxt(Estado().DiscoDalVex, QStringLiteral("G"), QString()) + QStringLiteral("NuevoPlan08.")
        + extension;
}

namespace
{

// Steps from the drop of Titulo to the stored lengths, undone together on failure.
bool reconstruye(const LineasPlan08& lineas, int longTxTi, int longTit4, const AvisoPlan08& normas)
{
    const Base& b = Estado().ConexionDalVex;
    Transaccion t(Estado().sesion);
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    const auto falla = [](const char* texto) {
        MuestraMensaje(QString::fromUtf8(texto), vbInformation);
        return false;
    };
    if (ExisteTabla(b, QStringLiteral("Titulo")) && !BorraTabla(b, QStringLiteral("Titulo")))
        return falla("No se ha podido eliminar la tabla «Titulo»");
    // The new lengths go into a local copy of the measures; Constantes keeps the old ones until
    // the whole rebuild is confirmed.
    MedidasDalVex m = MedidasDeConstantes();
    m.longTit4 = longTit4;
    // The column is at least 60 wide even for a shorter title length: 38 gives 60 and 99 stays 99.
    // The length stored further down is the one asked for.
    m.longTxTi = qMax(60, longTxTi);
    if (!CreaTablaTitulo(b, m, false))
        return falla("No se ha podido generar la tabla «Titulo»");
    // Transforma is kept when it exists and emptied later, whereas Titulo is built anew.
    if (!ExisteTabla(b, QStringLiteral("Transforma")) && !CreaTablaTransforma(b, m))
        return falla("No se ha podido generar la tabla «Transforma»");
    if (!GrabaTitulosPlan08(lineas, longTit4, normas))
        return falla("No se han podido grabar los titulos");
    // The pairs of an earlier conversion go first: numbered with this run's they would
    // change its marks and pair one old title twice.
    if (!Ejecuta(b, QStringLiteral("DELETE FROM ") + b.tabla(QStringLiteral("Transforma")))
        || !GrabaTransforma(lineas, normas))
        return falla("No se ha podido rellenar la tabla «Transforma»");
    const QString empresa = Estado().KeyEmpActiva;
    // The operands run in order and stop at the first failure, so t.confirma() is reached after
    // the settings have been stored.
    if (!PonCosaDeGranGuia(QStringLiteral("DalVex"), empresa, QStringLiteral("LongTxTi"), QString::number(longTxTi))
        || !PonCosaDeGranGuia(QStringLiteral("DalVex"), empresa, QStringLiteral("LongTit4"), QString::number(longTit4))
        || VlrIniGeneradosTitulos08(QStringLiteral("P"), QStringLiteral("S")) != QLatin1String("S") || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace

// Questions and checks come before the first change to the database: a refusal up to the
// permission box touches just the notes, the marks and the work table. Once the rebuild is
// confirmed the result is true, whatever happens with the workbook copy.
bool GrabaPlan08(LineasPlan08& lineas, const GrabacionPlan08& g, int* fila)
{
    if (!ControlaParametrosPlan08(g.parametros))
        return false;
    const auto hayNota = std::any_of(lineas.cbegin(), lineas.cend(), [](const LineaPlan08& l) { return !l[cpNota].isEmpty(); });
    const QString borra = QStringLiteral("¿Borra los mensajes de error anteriores?");
    // Old notes make ControlaLineaDelFlex fail again, so a No here leads to the error branch
    // below.
    if (hayNota && pregunta(borra, borra))
        for (LineaPlan08& l : lineas) {
            l[cpNota].clear();
            l[cpMarca] = carita();
        }
    if (!ControlaDatosDelFlex(lineas, g.anchos, true, fila, g.normas)) {
        const QString listado = QStringLiteral("¿Confecciona Listado con los errores?");
        // The listing needs both a Yes and a callback.
        if (pregunta(listado, listado) && g.listaErrores)
            g.listaErrores(lineas);
        return false;
    }
    if (!pregunta(SaltosDeLinea(6) + QStringLiteral("Sin Detectar Errores Lógicos") + SaltosDeLinea(3)
                + QStringLiteral("¿Da permiso para Grabar los datos Expuestos?") + SaltosDeLinea(3),
            QStringLiteral("¿Da permiso para Grabar los datos del Flex?")))
        return false;
    ConstantesDalVex& k = Constantes();
    // ControlaParametrosPlan08 has already held these to 38 to 99 and 4 to 8, so the conversions
    // cannot fail.
    const int longTxTi = g.parametros.dtsTit[0].trimmed().toInt();
    const int longTit4 = g.parametros.dtsTit[4].trimmed().toInt();
    if (!reconstruye(lineas, longTxTi, longTit4, g.normas))
        return false; // the working lengths stay those stored
    // Done after the commit, because RellenaFlexDesdeExcel works out the level of a code from
    // LongTit4 in memory.
    k.LongTxTi = longTxTi;
    k.LongTit4 = longTit4;

    const QString origen = RutaLocal(g.rutaLibro);
    // The copy keeps the kind of the source: LIBRO.XLSX gives xlsx, another suffix gives xls.
    const QString ext = QFileInfo(origen).suffix().toLower() == QLatin1String("xlsx") ? QStringLiteral("xlsx")
                                                                                      : QStringLiteral("xls");
    const QString destino = LibroPlan08PorDefecto(ext);
    const QString local = RutaLocal(destino);
    const QString copia = QStringLiteral("¿Desea PREDETERMINAR la Hoja Excel leida?");
    // There is no question when the workbook read is already the default one; the paths are
    // compared without case.
    if (QFileInfo(origen).absoluteFilePath().compare(QFileInfo(local).absoluteFilePath(), Qt::CaseInsensitive) != 0
        && pregunta(SaltosDeLinea(6) + copia + SaltosDeLinea(2), copia)) {
        const QString temporal = local + QStringLiteral(".nuevo");
        // QFile::copy does not overwrite, so a leftover temporary file would block it. The default
        // workbook is removed after the copy is complete.
        QFile::remove(temporal);
        bool ok = QFile::copy(origen, temporal);
        if (ok) {
            QFile::remove(local);
            ok = QFile::rename(temporal, local);
        }
        // A copy that fails leaves the default workbook as it was, without a word.
        if (!ok)
            QFile::remove(temporal);
    }
    MuestraMensaje(QStringLiteral("Fin del proceso sin detectar errores"), vbInformation);
    return true;
}

} // namespace velmor
