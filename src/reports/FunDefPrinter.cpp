/*
 * Loads, builds and saves the print format of a report, kept in three tables of the store and tied
 * together by Codinforme: the master row, the line classes and the columns. TraeMaestroInforme and
 * TraeClasesLinea add the rows they find missing, while ConstruyeColumnasFormato derives the
 * columns from the fields of the report's recordset. GrabaFormatoInforme writes the three tables
 * in one transaction and, once that is confirmed, copies the format into the state returned by
 * EstadoListado. It updates the master and the columns but does not insert them, so they must have
 * been created before a save. The printer and font dialogs are reached through a replaceable pair
 * of functions.
 */
#include "reports/FunDefPrinter.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Impresora.h"
#include "reports/ComodosListado.h"
#include "reports/FunListado.h"
#include "reports/ImpresionListado.h"
#include "reports/SentenciaInforme.h"

#include <QFontDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace velmor
{

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

// Only the right end is trimmed; blanks at the start belong to the name and stay.
QString recortaDerecha(QString t)
{
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// The leading whole number of a text; 0 when it does not begin with one.
int numeroInicial(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d+)"));
    const auto m = re.match(t);
    // The result is held within a signed 16-bit range: "12 cm" gives 12 and "40000" gives 32767.
    // Digits too many for an int make toInt return 0, so such a text gives 0 and not the upper
    // limit.
    return m.hasMatch() ? qBound(-32768, m.captured(1).toInt(), 32767) : 0;
}

// Returns false so that a bool function can show the error and leave in one statement; those
// returning an optional call it and then return nullopt.
bool fallo()
{
    MuestraErrorProducido();
    return false;
}

DialogosFormato& dialogos()
{
    static DialogosFormato d;
    return d;
}

// The name and the orientation are both the dialog's starting values and its result, and stay
// untouched when it is cancelled. Orientation 2 is landscape and any other value portrait, but
// only 1 or 2 comes back.
bool eligeImpresoraQt(QString& impresora, int& orientacion, QWidget* padre)
{
    QPrinter p;
    // kImpresoraPdf is not given to QPrinter as a name: it stands for a QPrinter without a printer
    // name, and is what the caller gets back in that case.
    if (!impresora.isEmpty() && impresora != kImpresoraPdf)
        p.setPrinterName(impresora);
    p.setPageOrientation(orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog d(&p, padre);
    if (d.exec() != QDialog::Accepted)
        return false;
    impresora = p.printerName().isEmpty() ? kImpresoraPdf : p.printerName();
    orientacion = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

bool eligeFuenteQt(ClaseLineaInforme& c, QWidget* padre)
{
    QFont f(c.fuente);
    // Qt wants a point size above zero, so a class without one opens the dialog at 8. The class
    // itself changes only once the dialog is accepted.
    f.setPointSizeF(c.tamano > 0 ? c.tamano : 8);
    f.setItalic(c.cursiva);
    f.setBold(c.negrita);
    f.setUnderline(c.subrayado);
    bool ok = false;
    const QFont r = QFontDialog::getFont(&ok, f, padre, QStringLiteral("TIPOS DE LETRAS"), QFontDialog::ScalableFonts);
    if (!ok)
        return false;
    c.fuente = r.family();
    c.tamano = r.pointSizeF();
    c.cursiva = r.italic();
    c.negrita = r.bold();
    c.subrayado = r.underline();
    return true;
}

} // namespace

// Hands back the previous pair so that the caller can put it back later. A member left empty is
// not an error: DialogosDeFormato fills it with the Qt dialog on its next call.
DialogosFormato PonDialogosFormato(DialogosFormato d)
{
    DialogosFormato previos = dialogos();
    dialogos() = std::move(d);
    return previos;
}

const DialogosFormato& DialogosDeFormato()
{
    static DialogosFormato qt { eligeImpresoraQt, eligeFuenteQt };
    DialogosFormato& d = dialogos();
    if (!d.impresora)
        d.impresora = qt.impresora;
    if (!d.fuente)
        d.fuente = qt.fuente;
    return d;
}

// The code has 15 characters, the last one telling the variants of a report apart. "VENTAS"
// becomes "VENTAS", eight blanks and "1"; a code with its 15th character set keeps it, and a
// longer one is cut. The padding also guarantees that position 14 exists.
QString CodigoFormatoInforme(const QString& codigo)
{
    QString c = codigo.left(15).leftJustified(15, QLatin1Char(' '));
    if (c.at(14) == QLatin1Char(' '))
        c[14] = QLatin1Char('1');
    return c;
}

// Finds the master row of a variant or creates it. The printer returned is the caller's in both
// cases, since the stored name is not read; the orientation passed in counts only for a new row,
// an existing one bringing its own.
std::optional<MaestroInforme> TraeMaestroInforme(const QString& codigo, const QString& impresora, int orientacion)
{
    const QString t = store().tabla(QStringLiteral("ADOMTOIMPRES"));
    auto q = Consulta(store(),
        QStringLiteral("SELECT Largo, Ancho, LineaInicio, Orientacion FROM ") + t
            + QStringLiteral(" WHERE Codinforme = ? ORDER BY Recno"),
        { codigo });
    if (!q) {
        fallo();
        return std::nullopt;
    }
    MaestroInforme m;
    m.impresora = impresora;
    m.orientacion = orientacion == 2 ? 2 : 1;
    if (!q->next()) {
        // The read is closed before the message box and the insert, so no open query on the table
        // waits behind them.
        q->finish();
        MuestraMensaje(QStringLiteral(" SE PROCEDE AL ALTA DE LA IMPRESORA"), vbExclamation, QStringLiteral("¡Atención!"));
        if (!Ejecuta(store(),
                QStringLiteral("INSERT INTO ") + t
                    + QStringLiteral(" (Codinforme, NombreImpres, Largo, Ancho, LineaInicio, Orientacion) VALUES (?, ?, ?, ?, ?, ?)"),
                { codigo, recortaDerecha(impresora), 66, 80, 0, m.orientacion })) {
            fallo();
            return std::nullopt;
        }
        return m;
    }
    const int largo = q->value(0).toInt();
    // A null Largo or one under 10 lines is passed over, and the length that MaestroInforme starts
    // with stays.
    if (!q->value(0).isNull() && largo >= 10)
        m.largo = largo;
    m.ancho = q->value(1).isNull() ? 80 : q->value(1).toInt();
    m.lineaInicio = q->value(2).isNull() ? 1 : q->value(2).toInt();
    m.orientacion = q->value(3).toInt() == 2 ? 2 : 1;
    return m;
}

// Classes count from 1 and the array from 0, so class 5 gives "Lineas de total niv 1". A number
// outside the range gives a null text instead of reading past the array.
QString TextoClaseLinea(int clase)
{
    static const char* const textos[kClasesLinea] = { "Lineas del cuerpo", "Lineas de la cabecera", "Linea titulos columnas",
        "Lineas de total Geral", "Lineas de total niv 1", "Lineas de total niv 2", "Lineas de total niv 3",
        "Lineas de total niv 4" };
    return clase >= 1 && clase <= kClasesLinea ? QString::fromUtf8(textos[clase - 1]) : QString();
}

// Falls back to the name Arial even when no printer font is listed, so that new classes get a font
// name: GrabaFormatoInforme stops saving classes at the first one without it.
QString FuenteClaseDefecto()
{
    const QStringList fuentes = FuentesDeImpresora();
    if (fuentes.contains(QStringLiteral("Arial")))
        return QStringLiteral("Arial");
    return fuentes.isEmpty() ? QStringLiteral("Arial") : fuentes.first();
}

// Works in two steps: it first adds a default row for each class that has none, then reads the
// classes back. Existing rows are not altered, so it can be called each time a format is opened.
std::optional<std::array<ClaseLineaInforme, kClasesLinea>> TraeClasesLinea(const QString& codigo, const QString& cabecera)
{
    const QString t = store().tabla(QStringLiteral("ADOLINIMPRES"));
    {
        // The inner block confines the transaction to the inserts, so it is over before the
        // recordset below is opened.
        Transaccion tr(store().sesion());
        if (!tr.activa()) {
            fallo();
            return std::nullopt;
        }
        SentenciaInforme hay(QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = ?"));
        SentenciaInforme alta(QStringLiteral("INSERT INTO ") + t
            + QStringLiteral(" (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal,"
                             " TxCabecera) VALUES (?, ?, ?, ?, ?, ?, 8, 1, 1, ?)"));
        const QString fuente = FuenteClaseDefecto();
        for (int c = 1; c <= kClasesLinea; ++c) {
            if (!hay.corre({ codigo, c })) {
                fallo();
                return std::nullopt;
            }
            if (hay.numero() > 0)
                continue;
            if (!alta.corre({ codigo, c, fuente, false, false, false, cabecera.left(80) })) {
                fallo();
                return std::nullopt;
            }
        }
        if (!tr.confirma()) {
            fallo();
            return std::nullopt;
        }
    }
    auto rs = AbreRecordsetLectura(store(),
        QStringLiteral("SELECT ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño FROM ") + t
            + QStringLiteral(" WHERE Codinforme = ? ORDER BY Recno"),
        { codigo });
    if (!rs)
        return std::nullopt;
    std::array<ClaseLineaInforme, kClasesLinea> clases;
    std::array<bool, kClasesLinea> leida {};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const int c = rs->valor(0).toInt();
        // With duplicate rows the lowest Recno wins, the same row that GrabaFormatoInforme keeps.
        // The range test comes first because the class number indexes both arrays.
        if (c < 1 || c > kClasesLinea || leida[c - 1])
            continue;
        leida[c - 1] = true;
        ClaseLineaInforme& k = clases[c - 1];
        k.fuente = rs->valor(1).isNull() ? QStringLiteral("Arial") : rs->valor(1).toString();
        k.cursiva = rs->valor(2).toBool();
        k.negrita = rs->valor(3).toBool();
        k.subrayado = rs->valor(4).toBool();
        k.tamano = rs->valor(5).isNull() ? 8 : rs->valor(5).toDouble();
    }
    return clases;
}

// Gives the columns in print order, without those whose description begins with "VM_" once trimmed
// and in upper case. Lengths and decimals stay as text, null becoming empty, and
// GrabaFormatoInforme turns them back into numbers.
std::optional<QList<ColumnaFormato>> LeeColumnasFormato(const QString& codigo)
{
    auto rs = AbreRecordsetListados(store(),
        QStringLiteral("SELECT Orden, Reorden, Descripcion, Longitud, Tipo, Ndeci, Codinforme FROM ")
            + store().tabla(QStringLiteral("ADOCOLIMPRES")) + QStringLiteral(" WHERE Codinforme = ? ORDER BY Reorden"),
        { codigo });
    if (!rs)
        return std::nullopt;
    QList<ColumnaFormato> cols;
    const auto texto = [&](int i) { return rs->valor(i).isNull() ? QString() : rs->valor(i).toString(); };
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        if (texto(2).trimmed().toUpper().startsWith(QLatin1String("VM_")))
            continue;
        // Blanks around the codes are ignored here, but upper and lower case still differ.
        if (texto(6).trimmed() != codigo.trimmed())
            continue;
        cols.append({ rs->valor(0).toInt(), rs->valor(1).toInt(), texto(2), texto(3), texto(4), texto(5) });
    }
    // Sorts on the whole-number value of Reorden; columns sharing a number keep the order in which
    // they were read.
    std::stable_sort(cols.begin(), cols.end(), [](const ColumnaFormato& a, const ColumnaFormato& b) { return a.reorden < b.reorden; });
    return cols;
}

// Matches field n of the recordset, counted from 1, with the column row whose Orden is n. Without
// `rehace` only missing rows are added; with it only existing rows are rewritten. With 5 rows
// stored and 7 fields, the first way adds 6 and 7, and the second refreshes 1 to 5 and adds
// nothing.
bool ConstruyeColumnasFormato(const QString& codigo, bool rehace)
{
    const RsLectura* rs = RsComodoListado().get();
    if (!rs || rs->RecordCount() == 0) {
        MuestraMensaje(QStringLiteral(" NO EXISTEN LOS DATOS SOLICITADOS "), vbCritical, QStringLiteral("E R R O R "));
        return false;
    }
    const QList<CampoListado> campos = CamposComodoListado();
    const QString t = store().tabla(QStringLiteral("ADOCOLIMPRES"));
    Transaccion tr(store().sesion());
    if (!tr.activa())
        return fallo();
    SentenciaInforme busca(QStringLiteral("SELECT Recno FROM ") + t + QStringLiteral(" WHERE Codinforme = ? AND Orden = ? ORDER BY Reorden"));
    // A new column takes n as both Orden and Reorden, so it starts out in field order.
    SentenciaInforme alta(QStringLiteral("INSERT INTO ") + t
        + QStringLiteral(" (Codinforme, Orden, Reorden, Longitud, Descripcion, Ncampo, Tipo, Ndeci) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Reorden is left out, so a rebuild keeps the print order already chosen; the description,
    // however, goes back to the field name.
    SentenciaInforme rehaz(QStringLiteral("UPDATE ") + t
        + QStringLiteral(" SET Longitud = ?, Descripcion = ?, Ncampo = ?, Tipo = ?, Ndeci = ? WHERE Recno = ?"));
    for (int n = 1; n <= campos.size(); ++n) {
        const CampoListado& c = campos.at(n - 1);
        const ColumnaDeCampo d = DefineColumnaCampo(c.tipo, c.tamano);
        const QString nombre = c.nombre.left(50);
        if (!busca.corre({ codigo, n }))
            return fallo();
        const QVariant recno = busca.q.next() ? busca.q.value(0) : QVariant();
        busca.q.finish();
        if (!recno.isValid()) {
            if (!rehace) {
                if (!alta.corre({ codigo, n, n, d.longitud, nombre, nombre, d.tipo, d.ndeci }))
                    return fallo();
            } else if (n == 1) {
                // Told once, for the first column, instead of once for each missing row.
                MuestraMensaje(QStringLiteral(" NO EXISTE el DATOS SOLICITADOS "), vbCritical,
                    QStringLiteral("E R R O R en columna ->1"));
            }
            continue;
        }
        if (rehace && !rehaz.corre({ d.longitud, nombre, nombre, d.tipo, d.ndeci, recno }))
            return fallo();
    }
    if (!tr.confirma())
        return fallo();
    return true;
}

// An empty text is valid and counts as 0 when saved. isDigit also accepts digits of other scripts,
// hence the limit of 127. Four digits mean 9999 at most, which fits the qint16 fields filled at
// the end of GrabaFormatoInforme.
bool CampoPaginaValido(const QString& texto)
{
    for (const QChar ch : texto)
        if (!ch.isDigit() || ch.unicode() > 127)
            return false;
    return texto.size() <= 4;
}

bool GrabaFormatoInforme(const FormatoInforme& f)
{
    // Checked before the transaction opens; an invalid box returns false without a message, so
    // telling the user is left to the caller.
    for (const QString* campo : { &f.largo, &f.lineaInicio, &f.colInicio, &f.colFinal })
        if (!CampoPaginaValido(*campo))
            return false;
    const int largo = f.largo.toInt();
    const int lineaInicio = f.lineaInicio.toInt();
    const int colInicio = f.colInicio.toInt();
    const int colFinal = f.colFinal.toInt();
    int ancho = f.ancho;

    // Boxes wait for the end of the transaction, in the order they arose.
    struct Aviso {
        QString texto;
        int estilo;
        QString titulo;
    };
    QList<Aviso> avisos;
    const auto avisa = [&avisos] {
        for (const Aviso& a : avisos)
            MuestraMensaje(a.texto, a.estilo, a.titulo);
    };

    Transaccion tr(store().sesion());
    if (!tr.activa())
        return fallo();
    const QString tl = store().tabla(QStringLiteral("ADOLINIMPRES"));
    SentenciaInforme clases(QStringLiteral("SELECT Recno FROM ") + tl + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = ? ORDER BY Recno"));
    SentenciaInforme borra(QStringLiteral("DELETE FROM ") + tl + QStringLiteral(" WHERE Recno = ?"));
    SentenciaInforme cambia(QStringLiteral("UPDATE ") + tl
        + QStringLiteral(" SET Fuente = ?, Cursiva = ?, Negrita = ?, Subrayado = ?, Tamaño = ?, Colinicio = ?, ColFinal = ?,"
                         " TxCabecera = ? WHERE Recno = ?"));
    // Codinforme and ClaseLinea stand last so that the insert and the update share their first
    // eight values in the same order.
    SentenciaInforme alta(QStringLiteral("INSERT INTO ") + tl
        + QStringLiteral(" (Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera, Codinforme, ClaseLinea)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Each class keeps its first row; the duplicates go first, for every class.
    QVariantList primeras;
    for (int c = 1; c <= kClasesLinea; ++c) {
        if (!clases.corre({ f.codigo, c }))
            return fallo();
        QVariantList recnos;
        while (clases.q.next())
            recnos << clases.q.value(0);
        clases.q.finish();
        for (int i = 1; i < recnos.size(); ++i)
            if (!borra.corre({ recnos.at(i) }))
                return fallo();
        // For a class without rows, value(0) gives an invalid QVariant, which the loop below takes
        // as the sign to insert. One entry is added per class, so position c - 1 belongs to class
        // c.
        primeras << recnos.value(0);
    }
    for (int c = 1; c <= kClasesLinea; ++c) {
        const ClaseLineaInforme& k = f.clases[c - 1];
        // A class without font ends the classes; the rest of the save goes on.
        if (k.fuente.isEmpty()) {
            avisos.append({ QStringLiteral("Debera identificar un tipo de Letra"), vbOKOnly, TituloAplicacion() });
            break;
        }
        // The size is stored as a whole number. In the usual rounding mode halves go to the even
        // neighbour: 8.5 becomes 8 and 9.5 becomes 10.
        QVariantList valores { k.fuente.left(125), k.cursiva, k.negrita, k.subrayado, int(std::nearbyint(k.tamano)),
            colInicio, colFinal, f.cabecera.left(80) };
        const QVariant recno = primeras.at(c - 1);
        const bool ok = recno.isValid() ? cambia.corre(valores << recno) : alta.corre(valores << f.codigo << c);
        if (!ok)
            return fallo();
    }

    if (f.columnas) {
        const QString tc = store().tabla(QStringLiteral("ADOCOLIMPRES"));
        SentenciaInforme busca(QStringLiteral("SELECT Recno FROM ") + tc + QStringLiteral(" WHERE Codinforme = ? AND Orden = ? ORDER BY Reorden"));
        SentenciaInforme graba(QStringLiteral("UPDATE ") + tc
            + QStringLiteral(" SET Reorden = ?, Descripcion = ?, Longitud = ?, Ndeci = ? WHERE Recno = ?"));
        // With columns given, their lengths replace the width passed in: each printed column takes
        // its length plus one, and one of length 0 takes nothing. Lengths 10, 0 and 20 give 11 +
        // 21 = 32.
        ancho = 0;
        int reorden = 0;
        for (const ColumnaFormato& col : *f.columnas) {
            // An Orden of 0 marks the end of the list; columns after it are not written.
            if (col.orden == 0)
                break;
            // Print order is numbered anew from the position in the list. The count rises before
            // the row is looked up, so a column without a row leaves a gap: if the second of three
            // is missing, the others get 1 and 3.
            ++reorden;
            if (!busca.corre({ f.codigo, col.orden }))
                return fallo();
            const QVariant recno = busca.q.next() ? busca.q.value(0) : QVariant();
            busca.q.finish();
            if (!recno.isValid()) {
                avisos.append({ QStringLiteral("No pudo grabarse la configuracion del fichero TblColsImpres"), vbCritical,
                    QStringLiteral("error grabacion --<") + f.codigo });
                continue;
            }
            const int longitud = numeroInicial(col.longitud);
            if (!graba.corre({ reorden, col.descripcion.left(50), longitud, numeroInicial(col.ndeci), recno }))
                return fallo();
            if (longitud != 0)
                ancho += longitud + 1;
        }
    }

    // The count of updated rows shows whether the master still exists. This update comes last, so
    // undoing the transaction takes back the class and column changes as well.
    int filas = 0;
    if (!Ejecuta(store(),
            QStringLiteral("UPDATE ") + store().tabla(QStringLiteral("ADOMTOIMPRES"))
                + QStringLiteral(" SET NombreImpres = ?, Largo = ?, Ancho = ?, LineaInicio = ?, Orientacion = ? WHERE Codinforme = ?"),
            { recortaDerecha(f.impresora), largo, qMin(ancho, 32767), lineaInicio, f.orientacion, f.codigo }, &filas))
        return fallo();
    if (filas == 0) {
        // The variant was deleted meanwhile: nothing of it is written again.
        tr.deshace();
        avisos.append({ QStringLiteral("NO encontrado el maestro de informes"), vbCritical,
            QStringLiteral("error no encontrado -->") + f.codigo });
        avisa();
        return false;
    }
    if (!tr.confirma())
        return fallo();
    avisa();

    // Reached only after the commit, so the printing state does not run ahead of the store. It
    // takes the font of class 1, the body lines; the header goes in whole, although the table
    // keeps 80 characters of it.
    EstadoImpresionListado& e = EstadoListado();
    e.CodInformeListado = f.codigo;
    e.ImpresoraListado = recortaDerecha(f.impresora);
    e.ClaseLineaListado = 1;
    e.FuenteListado = f.clases[0].fuente;
    e.CursivaListado = f.clases[0].cursiva;
    e.NegritaListado = f.clases[0].negrita;
    e.SubrayadoListado = f.clases[0].subrayado;
    e.TamanoListado = float(std::nearbyint(f.clases[0].tamano));
    e.ColInicioListado = qint16(colInicio);
    e.ColFinalListado = qint16(colFinal);
    e.LargoListado = qint16(largo);
    e.LineaInicioListado = qint16(lineaInicio);
    e.AnchoListado = qint16(qMin(ancho, 32767));
    e.OrientacionListado = qint16(f.orientacion);
    e.TxCabeceraListado = f.cabecera;
    return true;
}

// Null fields leave the values already in `k`, unlike TraeClasesLinea, which puts defaults in
// their place; the caller should therefore fill `k` beforehand. When the class has several rows,
// the one with the lowest Recno is read.
bool LeeClaseLinea(const QString& codigo, int clase, ClaseLineaInforme& k)
{
    auto q = Consulta(store(),
        QStringLiteral("SELECT Fuente, Cursiva, Negrita, Subrayado, Tamaño FROM ") + store().tabla(QStringLiteral("ADOLINIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = ? ORDER BY Recno"),
        { codigo, clase });
    if (!q)
        return fallo();
    if (!q->next()) {
        MuestraMensaje(QStringLiteral("La impresora predefinida NO ha sido todavia, dada de alta"), vbCritical, QStringLiteral("error"));
        return false;
    }
    if (!q->value(0).isNull())
        k.fuente = q->value(0).toString();
    if (!q->value(1).isNull())
        k.cursiva = q->value(1).toBool();
    if (!q->value(2).isNull())
        k.negrita = q->value(2).toBool();
    if (!q->value(3).isNull())
        k.subrayado = q->value(3).toBool();
    if (!q->value(4).isNull())
        k.tamano = q->value(4).toDouble();
    return true;
}

// Returns the number of rows deleted, 0 when there were none or the user declined, and -1 when the
// class is 1 or the database failed. A deleted class comes back with default values at the next
// TraeClasesLinea.
int BorraClaseLinea(const QString& codigo, int clase)
{
    if (clase == 1) {
        MuestraCaja(QStringLiteral("ESTA CLASE DELINEA NO SE PUEDE BORRAR"), vbOKOnly, QString());
        return -1;
    }
    if (clase < 1 || clase > kClasesLinea)
        return 0;
    const QString t = store().tabla(QStringLiteral("ADOLINIMPRES"));
    auto rs = AbreRecordsetLectura(store(),
        QStringLiteral("SELECT Recno FROM ") + t + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = ? ORDER BY Recno"),
        { codigo, clase });
    if (!rs)
        return -1;
    int borradas = 0;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        // Asked for each row, so with duplicates a No keeps that row and goes on to the next. No
        // transaction is opened here: after a failure, -1 does not mean that nothing was deleted.
        if (MuestraCaja(QStringLiteral(" SEGURO QUE QUIERE BORRAR ESTA LINEA DE INFORME"), vbYesNo + vbQuestion,
                QStringLiteral("A T E N C I O N "))
            != vbYes)
            continue;
        if (!Ejecuta(store(), QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE Recno = ?"), { rs->valor(0) })) {
            fallo();
            return -1;
        }
        ++borradas;
    }
    return borradas;
}

} // namespace velmor
