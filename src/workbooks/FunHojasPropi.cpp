/*
 * Turns the owner records of one property into three workbooks, and checks the property and labels
 * the windows show before that. A caller loads the owners once with SeleccionaPropietarios and
 * hands them over inside the request. The generators share one runner, ejecuta, which finds the
 * share columns, opens the sheet, confirms the property still exists, runs the body given as a
 * lambda, and then saves. Bodies read plain fields from the records in memory, but query the
 * database per owner for shares and per column for titles and totals. Sums stay in Importe until a
 * cell is written.
 */
#include "workbooks/FunHojasPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunListados.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunKum.h"

#include <QDate>
#include <QSqlField>
#include <optional>

namespace velmor
{

namespace
{

// The suffix completes field names: Propietario turns "Tx" into "TxPropi" and "Dir" into
// "DirPropi". A new address block needs a case here and columns in the owner table following the
// same naming.
QString sufijo(BloqueDireccion b)
{
    switch (b) {
    case BloqueDireccion::Propietario:
        return QStringLiteral("Propi");
    case BloqueDireccion::Correspondencia:
        return QStringLiteral("Corre");
    case BloqueDireccion::Otra:
        break;
    }
    // Otra leaves the switch by break and lands here, so a value outside the enum would also read
    // the OtraD fields.
    return QStringLiteral("OtraD");
}

// QSqlRecord gives an invalid variant for a name it does not hold, and that counts as Null. A
// misspelt field name therefore shows up as an empty cell, not as an error.
QVariant campo(const QSqlRecord& r, const QString& nombre) { return r.value(nombre); }

// Null and empty text become the same here; callers that must tell them apart read the variant
// with campo.
QString texto(const QSqlRecord& r, const QString& nombre)
{
    const QVariant v = r.value(nombre);
    return v.isNull() ? QString() : v.toString();
}

// A text cell, or nothing for a Null field.
void ponTexto(HojaExcel& h, int fila, int col, const QVariant& v)
{
    if (!v.isNull())
        h.ponValor(fila, col, v.toString());
}

// The change to double happens at the cell alone, so totals and comparisons keep working on
// Importe and gather no binary rounding.
void ponImporte(HojaExcel& h, int fila, int col, const Importe& i) { h.ponValor(fila, col, i.aDouble()); }

// An amount or coefficient of the owner: nothing written and nothing added when Null.
void ponImporteSiHay(HojaExcel& h, int fila, int col, const QVariant& v, Importe& suma)
{
    // Returning before both steps leaves a Null as a blank cell instead of a zero, and keeps the
    // caller's running total in step with the cells written.
    if (v.isNull())
        return;
    const Importe i = ImporteDe(v);
    suma += i;
    ponImporte(h, fila, col, i);
}

// For columns without a total: the sum goes to a local that is thrown away.
void ponImporteSiHay(HojaExcel& h, int fila, int col, const QVariant& v)
{
    Importe nada;
    ponImporteSiHay(h, fila, col, v, nada);
}

QString locales(const QSqlRecord& r)
{
    return TextoLocales(campo(r, QStringLiteral("TxLocal01")), campo(r, QStringLiteral("TxLocal02")),
        campo(r, QStringLiteral("TxLocal03")), campo(r, QStringLiteral("TxLocal04")));
}

// With no format given the column's number format is left as it was; only the width is set.
void columna(HojaExcel& h, int col, double ancho, const QString& formato = QString())
{
    h.ponAnchoColumna(col, ancho);
    if (!formato.isEmpty())
        h.formatoColumna(col).formatoNumero = formato;
}

QString mascaraImporte() { return Constantes().MascaraImporte; }

// The reads of the bodies. A failed one has shown its error box and gives nothing: the
// step that needed it is passed over and the sheet goes on.
std::optional<Importe> parteDe(const QString& cdFin, const QSqlRecord& r, qint16 cdCol)
{
    // The flag separates a failed read from a share that is really zero, which the amount alone
    // could not tell.
    bool ok = true;
    const Importe i = DimeParDeCol(Estado().DaoBaseKum, cdFin, texto(r, QStringLiteral("CdPro")), cdCol, &ok);
    return ok ? std::optional<Importe>(i) : std::nullopt;
}

std::optional<Importe> totalDe(const QString& cdFin, qint16 cdCol)
{
    bool ok = true;
    const Importe i = DimeTotDeCol(Estado().DaoBaseKum, cdFin, cdCol, &ok);
    return ok ? std::optional<Importe>(i) : std::nullopt;
}

void ponTituloColumna(HojaExcel& h, int fila, int col, const QString& cdFin, qint16 cdCol)
{
    bool ok = true;
    const QString t = DimeTxDeCol(Estado().DaoBaseKum, cdFin, cdCol, &ok);
    // On a failed read the heading stays blank while the column keeps its place, so later columns
    // do not shift.
    if (ok)
        h.ponValor(fila, col, t);
}

// The property's owner count and fee total; nothing after its box on a failed read.
struct DatosFinca {
    qint64 ndPropi = 0;
    Importe toHonor;
};

std::optional<DatosFinca> datosFinca(const QString& cdFin)
{
    const Base& kum = Estado().DaoBaseKum;
    auto q = Consulta(kum,
        QStringLiteral("SELECT NdPropi, ToHonor FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin });
    // A property row that is missing is handled like a failed query: the error box is shown and
    // the caller gets nothing, so it must leave out the figures that depend on it.
    if (!q || !q->next()) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    return DatosFinca { q->value(0).toLongLong(), ImporteDe(q->value(1)) };
}

// The common road of the owner listings: columns of the property, name, the property
// still there, the body, the save and the showing. A failed read on the way is reported
// and the run goes on to the save.
FinHojaExcel ejecuta(HojaExcelDeFinca& hoja, const QString& cdFin, const QList<QSqlRecord>& propietarios,
    const std::function<void(const QList<qint16>&)>& cuerpo, const std::function<void()>& aviso = {})
{
    const Base& kum = Estado().DaoBaseKum;
    QList<qint16> columnas;
    bool ok = true;
    // A false answer has two meanings. With ok still true the run ends as Terminada, with ok false
    // as Fallida; in both cases no workbook has been opened yet.
    if (!DimeColumnasFinca(kum, cdFin, columnas, &ok))
        return ok ? FinHojaExcel::Terminada : FinHojaExcel::Fallida;
    if (!hoja.abre())
        return FinHojaExcel::Cancelada;
    // The existence check uses the property code carried by the first owner record, and the
    // request's own code when the list is empty, so the query has a code to look for either way.
    const QString cdFinPropi = propietarios.isEmpty() ? cdFin : texto(propietarios.first(), QStringLiteral("CdFin"));
    const QVariant n = ValorUnico(kum,
        QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
        { cdFinPropi }, &ok);
    // Only a count that was read and is zero stops the run. A failed count shows its error and
    // still goes on to the body, since it does not prove that the property is gone.
    if (!ok) {
        MuestraErrorProducido();
    } else if (n.toInt() == 0) {
        const QString t = QStringLiteral("La finca ") + cdFinPropi + QStringLiteral(" ha desaparecido");
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5), vbCritical, t);
        return FinHojaExcel::Terminada;
    }
    // The first column of the property is dropped before the body sees the list. With columns 0,
    // 1, 2 found, the body gets 1, 2 and its n is 2.
    cuerpo(columnas.mid(1));
    // The notice is handed over after the body has run, so it can rely on results the body left in
    // captured variables. The earlier returns never reach it.
    return hoja.termina(aviso);
}

} // namespace

// The checks go from cheap to specific: a code typed, the property present, its account present,
// its title not Null. The account code is the MayorFincaKum prefix followed by the property code.
// txCt is written only when all of them pass, so a caller must not read it after a finding.
QString CompruebaFincaListado(const Base& kum, const Base& dalVex, const QString& cdFin, QString* txCt)
{
    if (cdFin.isEmpty())
        return QStringLiteral("Indicar Código Finca");
    if (!ExisteFinca(kum, cdFin))
        return QStringLiteral("La finca ") + cdFin + QStringLiteral(" ha desaparecido");
    auto q = Consulta(dalVex,
        QStringLiteral("SELECT TxCt FROM ") + dalVex.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { MayorFincaKum() + cdFin });
    if (!q || !q->next())
        return QStringLiteral("Desaparecida Cuenta Finca ") + cdFin;
    if (q->value(0).isNull())
        return QStringLiteral("Cuenta Finca ") + cdFin + QStringLiteral(" con valor NULO");
    if (txCt)
        *txCt = q->value(0).toString();
    return QString();
}

// The label shows either the account title or the finding itself, so the user sees the reason in
// the place where the name would be.
QString RotuloFincaListado(const Base& kum, const Base& dalVex, const QString& cdFin)
{
    QString txCt;
    const QString fallo = CompruebaFincaListado(kum, dalVex, cdFin, &txCt);
    return fallo.isEmpty() ? txCt : fallo;
}

// The list is emptied first, so after a false answer it holds no owners of a property chosen
// earlier. A property without owners gives true and an empty list.
bool SeleccionaPropietarios(const Base& kum, const QString& cdFin, QList<QSqlRecord>& filas)
{
    filas.clear();
    auto q = Consulta(kum,
        QStringLiteral("SELECT * FROM ") + kum.tabla(QStringLiteral("Propi"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdPro"),
        { cdFin });
    if (!q)
        return false;
    // Whole records are kept, with their field names, because the sheets build names at run time
    // from a prefix and a suffix. They stay usable once the query is gone.
    while (q->next())
        filas.append(q->record());
    return true;
}

QString PreguntaPropietarios(int n)
{
    return QStringLiteral("¿Confecciona Hoja Excel con ") + QString::number(n) + QStringLiteral(" Propietarios?");
}

// Empty text and text that is not a number give the same prompt. Zero stands for the ownership
// coefficient, which is a field of the owner and has no column to look up; other numbers are
// searched among the property's columns.
QString RotuloColumnaJunta(const Base& kum, const QString& cdFin, const QString& columna)
{
    if (columna.isEmpty())
        return QStringLiteral("Indicar Columna. 0=Coef.Prop.");
    bool esNumero = false;
    const int n = columna.toInt(&esNumero);
    if (!esNumero)
        return QStringLiteral("Indicar Columna. 0=Coef.Prop.");
    if (n == 0)
        return QStringLiteral("Coef.Prop.");
    return DimeTxDeCol(kum, cdFin, qint16(n));
}

// A plain list with titles in row 1 and no totals. The body ignores the column list from ejecuta
// because this sheet shows a single share, the one chosen in p.columna.
FinHojaExcel GeneraHojaJunta(const PeticionJunta& p, const AvisosHojaExcel& avisos)
{
    const QString ventana = QStringLiteral("frmImpreJuntaPropi");
    HojaExcelDeFinca hoja(ventana, p.cdFin, avisos);
    return ejecuta(hoja, p.cdFin, p.propietarios, [&](const QList<qint16>&) {
        HojaExcel& h = hoja.hoja();
        hoja.ponEstiloTitulos(1);
        const double anchos[] = { 30, 10, 45, 30, 30, 15 };
        // Column 2 alone gets the coefficient format, as it holds either the coefficient or the
        // chosen share.
        for (int c = 1; c <= 6; ++c)
            columna(h, c, anchos[c - 1], c == 2 ? kFormatoCoeficiente : QString());
        const QStringList titulos
            = { QStringLiteral("Descrip Local"), p.tituloColumna, QStringLiteral("Nombre"),
                  QStringLiteral("Direccion"), QStringLiteral("Poblacion"), QStringLiteral("Telefono") };
        for (int c = 1; c <= 6; ++c)
            h.ponValor(1, c, titulos.at(c - 1));
        hoja.rellenando();
        const QString s = sufijo(p.bloque);
        // The other address block carries the owner's telephone.
        const QString telefono = p.bloque == BloqueDireccion::Otra ? QStringLiteral("TelefoPropi") : QStringLiteral("Telefo") + s;
        // The row is advanced before writing, so the first owner goes to row 2, right below the
        // titles.
        int fila = 1;
        for (qsizetype i = 0; i < p.propietarios.size(); ++i) {
            const QSqlRecord& r = p.propietarios.at(i);
            hoja.progreso(i, p.propietarios.size());
            ++fila;
            h.ponValor(fila, 1, locales(r));
            // The coefficient comes from the record already in memory, while another column costs
            // one read per owner. If that read fails, the cell stays blank and the rest of the row
            // is still written.
            if (p.columna == 0) {
                ponImporteSiHay(h, fila, 2, campo(r, QStringLiteral("CoefParti")));
            } else if (const auto parte = parteDe(p.cdFin, r, qint16(p.columna))) {
                ponImporte(h, fila, 2, *parte);
            }
            ponTexto(h, fila, 3, campo(r, QStringLiteral("Tx") + s));
            ponTexto(h, fila, 4, campo(r, QStringLiteral("Dir") + s));
            // The code is trimmed before the test, so one made of blanks counts as empty and
            // leaves no leading space: "123 " with "Soria" gives "123 Soria", and "  " with
            // "Soria" gives "Soria".
            const QString cp = texto(r, QStringLiteral("CdMuni") + s).trimmed();
            const QString pueblo = texto(r, QStringLiteral("Muni") + s);
            h.ponValor(fila, 5, cp.isEmpty() ? pueblo : cp + u' ' + pueblo);
            ponTexto(h, fila, 6, campo(r, telefono));
        }
    });
}

// Sets the owners' sums against the property's own figures. Rows 5 to 8 hold the summary, row 10
// the titles, and owners start at row 12. The summary is filled last because it needs the sums
// from the owner loop.
FinHojaExcel GeneraHojaCoherencia(const PeticionCoherencia& p, const AvisosHojaExcel& avisos)
{
    const QString ventana = QStringLiteral("frmImpreCtrlProFin");
    HojaExcelDeFinca hoja(ventana, p.cdFin, avisos);
    // Lives outside both lambdas, which capture it by reference: the body sets it and the notice
    // reads it afterwards.
    bool diferencias = false;
    const FinHojaExcel fin = ejecuta(hoja, p.cdFin, p.propietarios, [&](const QList<qint16>& cols) {
        HojaExcel& h = hoja.hoja();
        h.ponValor(1, 2,
            QStringLiteral("Coherencia Finca ") + p.cdFin + u' ' + p.txFin + QStringLiteral(". Dia ")
                + FechaLarga(QDate::currentDate()));
        hoja.ponEstiloTitulos(10);
        const QString mascara = mascaraImporte();
        columna(h, 1, 1);
        columna(h, 2, 30);
        columna(h, 3, 1);
        columna(h, 4, 20, QString(20, u'#'));
        columna(h, 5, 8, kFormatoCoeficiente);
        columna(h, 6, 1);
        for (int c = 7; c <= 10; ++c)
            columna(h, c, 12, mascara);
        columna(h, 11, 1);
        // Share columns follow the eleven fixed ones, so share i sits in column 11 + i and its
        // code is cols.at(i - 1): the first is in column 12. Adding a fixed column means moving
        // this offset in headings, rows and totals alike.
        const int n = int(cols.size());
        for (int i = 1; i <= n; ++i)
            columna(h, 11 + i, 10, kFormatoCoeficiente);
        h.ponValor(10, 2, QStringLiteral("Descrip Local/es"));
        h.ponValor(10, 4, QStringLiteral("CCC del Propietario"));
        h.ponValor(10, 5, QStringLiteral("CoefPartic"));
        h.ponValor(10, 7, QStringLiteral("Honorarios"));
        h.ponValor(10, 8, QStringLiteral("Deposito"));
        h.ponValor(10, 9, QStringLiteral("ImpProvFon"));
        h.ponValor(10, 10, QStringLiteral("ImpResLegal"));
        for (int i = 1; i <= n; ++i)
            ponTituloColumna(h, 10, 11 + i, p.cdFin, cols.at(i - 1));
        hoja.rellenando();
        qint64 cuenta = 0;
        Importe coef, honor, deposi, provFon, resLegal;
        QList<Importe> partes(n);
        // Advanced before each owner, so row 11 stays blank between the titles and the first owner
        // in row 12.
        int fila = 11;
        for (qsizetype k = 0; k < p.propietarios.size(); ++k) {
            const QSqlRecord& r = p.propietarios.at(k);
            hoja.progreso(k, p.propietarios.size());
            ++cuenta;
            ++fila;
            h.ponValor(fila, 2, locales(r));
            ponTexto(h, fila, 4, campo(r, QStringLiteral("CccCtaPropi")));
            ponImporteSiHay(h, fila, 5, campo(r, QStringLiteral("CoefParti")), coef);
            ponImporteSiHay(h, fila, 7, campo(r, QStringLiteral("PaHonor")), honor);
            ponImporteSiHay(h, fila, 8, campo(r, QStringLiteral("Deposi")), deposi);
            ponImporteSiHay(h, fila, 9, campo(r, QStringLiteral("ImProvFon")), provFon);
            ponImporteSiHay(h, fila, 10, campo(r, QStringLiteral("ImResLegal")), resLegal);
            for (int i = 1; i <= n; ++i) {
                const auto parte = parteDe(p.cdFin, r, cols.at(i - 1));
                // A zero share is left blank, like a failed read, so the sheet shows just the
                // columns an owner takes part in. The sum is unaffected by skipping a zero.
                if (!parte || *parte == Importe())
                    continue;
                partes[i - 1] += *parte;
                ponImporte(h, fila, 11 + i, *parte);
            }
        }
        // Without the property's data its count, its fees and their differences stay blank and the
        // fees are not compared; the coefficient and share checks go on.
        const std::optional<DatosFinca> finca = datosFinca(p.cdFin);
        const Importe cien = Importe::deEntero(100);
        h.ponValor(5, 2, QStringLiteral("NºProp"));
        if (finca) {
            h.ponValor(6, 2, double(finca->ndPropi));
            ponImporte(h, 6, 7, finca->toHonor);
        }
        h.ponValor(6, 3, QStringLiteral("Datos Finca"));
        h.ponValor(6, 5, 100.0);
        h.ponValor(7, 2, double(cuenta));
        h.ponValor(7, 3, QStringLiteral("Tot.Listado"));
        ponImporte(h, 7, 5, coef);
        ponImporte(h, 7, 7, honor);
        ponImporte(h, 7, 8, deposi);
        ponImporte(h, 7, 9, provFon);
        ponImporte(h, 7, 10, resLegal);
        if (finca)
            h.ponValor(8, 2, double(finca->ndPropi - cuenta));
        h.ponValor(8, 3, QStringLiteral("DIFERENCIAS"));
        // Coefficients are expected to add up to exactly 100. If they add up to 99.5, the
        // difference cell shows 0.5 and the notice is raised.
        ponImporte(h, 8, 5, cien - coef);
        // This first assignment sets the flag and the later tests can only raise it, so it must
        // stay ahead of them. Coefficient, fees and shares feed it; the owner count difference is
        // shown in the sheet without raising it.
        diferencias = coef != cien;
        if (finca) {
            ponImporte(h, 8, 7, finca->toHonor - honor);
            diferencias = diferencias || finca->toHonor != honor;
        }
        for (int i = 1; i <= n; ++i) {
            ponImporte(h, 7, 11 + i, partes.at(i - 1));
            const auto total = totalDe(p.cdFin, cols.at(i - 1));
            // When the property's total cannot be read, the listed sum in row 7 remains but there
            // is nothing to compare. Otherwise a total of 100 against shares of 98 writes 2 in row
            // 8 and raises the flag.
            if (!total)
                continue;
            ponImporte(h, 6, 11 + i, *total);
            ponImporte(h, 8, 11 + i, *total - partes.at(i - 1));
            if (*total != partes.at(i - 1))
                diferencias = true;
        }
    }, [&] {
        if (diferencias) {
            const QString t = QStringLiteral("Comprobar listado, existen diferencias");
            MuestraMensaje(t, vbInformation, t);
        }
    });
    return fin;
}

// The space is added only when both parts are there: "123" and "Soria" give "123 Soria", an empty
// code gives "Soria", and a Null town gives "123". The code is not trimmed here, unlike in the
// meeting sheet.
QString DimePoblacionDirec(const QSqlRecord& r, BloqueDireccion b)
{
    const QString s = sufijo(b);
    const QString cp = texto(r, QStringLiteral("CdMuni") + s);
    const QVariant pueblo = r.value(QStringLiteral("Muni") + s);
    if (pueblo.isNull())
        return cp;
    return cp + (cp.isEmpty() ? QString() : QStringLiteral(" ")) + pueblo.toString();
}

// A Null province is spelled out in the cell so that it stands out in the listing; a province that
// is merely empty text comes back empty.
QString DimeProvinciaDirec(const QSqlRecord& r, BloqueDireccion b)
{
    const QVariant v = r.value(QStringLiteral("Provi") + sufijo(b));
    return v.isNull() ? QStringLiteral("Provincia con VALOR NULO") : v.toString();
}

QString DimeTelefonoDirec(const QSqlRecord& r, BloqueDireccion b)
{
    // For Otra this reads TelefoOtraD, whereas the meeting sheet takes the owner's telephone for
    // that block.
    return texto(r, QStringLiteral("Telefo") + sufijo(b));
}

// Uses the same frame as the coherence sheet, with the summary in rows 5 to 8, titles in row 10
// and owners from row 12, but with 22 fixed columns. It passes no notice to ejecuta, so
// differences are seen only in the sheet.
FinHojaExcel GeneraHojaDatosPropi(const PeticionDatosPropi& p, const AvisosHojaExcel& avisos)
{
    const QString ventana = QStringLiteral("frmImpreDtsPropi");
    HojaExcelDeFinca hoja(ventana, p.cdFin, avisos);
    return ejecuta(hoja, p.cdFin, p.propietarios, [&](const QList<qint16>& cols) {
        HojaExcel& h = hoja.hoja();
        const int n = int(cols.size());
        h.ponValor(1, 2,
            QStringLiteral("Listado de la Finca ") + p.cdFin + QStringLiteral(" el ") + FechaLarga(QDate::currentDate())
                + QStringLiteral(", con Siguientes Datos Solicitados:"));
        h.ponValor(3, 6,
            p.bloque == BloqueDireccion::Propietario          ? QStringLiteral("Dirección del Propietario")
                : p.bloque == BloqueDireccion::Correspondencia ? QStringLiteral("Dirección Inquilino (Si Hay)")
                                                               : QStringLiteral("Otra Dirección (Si Hay)"));
        h.ponValor(4, 6,
            p.cobro == CobroLiquidacion::Ordinaria          ? QStringLiteral("Cobro Liquidación Ordinaria")
                : p.cobro == CobroLiquidacion::Extraordinaria ? QStringLiteral("Cobro Liquidación ExtraOrdinaria")
                                                              : QStringLiteral("Cobro Liquidación de Depósito"));
        hoja.ponEstiloTitulos(10);
        const QString mascara = mascaraImporte();
        // One width per fixed column, 22 in all. The list, the titles, the column numbers in the
        // owner loop and the 22 + i offset of the shares must change together.
        const double anchos[] = { 1, 10, 10, 30, 30, 30, 30, 15, 30, 25, 8, 1, 30, 1, 10, 10, 4, 12, 12, 12, 12, 1 };
        for (int c = 1; c <= 22; ++c)
            columna(h, c, anchos[c - 1],
                c == 10         ? QString(20, u'#')
                    : c == 16   ? kFormatoCoeficiente
                    : c >= 18 && c <= 21 ? mascara
                                         : QString());
        for (int i = 1; i <= n; ++i)
            columna(h, 22 + i, 10, kFormatoCoeficiente);
        // One title fewer than the fixed columns: column 22 is a narrow gap before the shares,
        // which start at 23. The single letters head other narrow columns.
        const QStringList titulos = { "A", "Puerta", "Nif.Prop", "Nombre", "Dirección", "Población", "Provincia",
            "Telefono", "Titular Cuenta", "Cuenta Corriente", "Destino", "L", "Descrip Local/es", "N", "NumRgtro",
            "CoefPartic", "Q", "Honorarios", "Deposito", "ImpProvFon", "ImpResLegal" };
        for (int c = 1; c <= titulos.size(); ++c)
            h.ponValor(10, c, titulos.at(c - 1));
        for (int i = 1; i <= n; ++i)
            ponTituloColumna(h, 10, 22 + i, p.cdFin, cols.at(i - 1));
        hoja.rellenando();
        // The settlement kind picks which field says who pays; that field is read for each owner
        // further down.
        const QString pagador = p.cobro == CobroLiquidacion::Ordinaria ? QStringLiteral("PagoLiqOrdi")
            : p.cobro == CobroLiquidacion::Extraordinaria                ? QStringLiteral("PagoLiqExtr")
                                                                         : QStringLiteral("PagoLiqDepo");
        const QString s = sufijo(p.bloque);
        qint64 leidos = 0;
        Importe honor, deposi, provFon, resLegal;
        QList<Importe> sumas(n);
        int fila = 11;
        for (qsizetype k = 0; k < p.propietarios.size(); ++k) {
            const QSqlRecord& r = p.propietarios.at(k);
            hoja.progreso(k, p.propietarios.size());
            const QString nombre = texto(r, QStringLiteral("Tx") + s);
            const QString direccion = texto(r, QStringLiteral("Dir") + s);
            ++leidos;
            const QVariant vHonor = campo(r, QStringLiteral("PaHonor"));
            const QVariant vDeposi = campo(r, QStringLiteral("Deposi"));
            const QVariant vProv = campo(r, QStringLiteral("ImProvFon"));
            const QVariant vRes = campo(r, QStringLiteral("ImResLegal"));
            // Counted and added before the name test, so the count, fees, deposits and both funds
            // in row 7 include owners that get no row of their own.
            honor += ImporteDe(vHonor);
            deposi += ImporteDe(vDeposi);
            provFon += ImporteDe(vProv);
            resLegal += ImporteDe(vRes);
            // An owner with no name in the chosen block is not listed, which is usual for an
            // optional address. The row number advances after this test, so skipped owners leave
            // no gaps.
            if (nombre.isEmpty())
                continue;
            ++fila;
            // The number shown is the count of owners read, not the sheet row, so it jumps when
            // owners have been skipped.
            hoja.normas(QString::number(leidos) + u' ' + nombre);
            ponTexto(h, fila, 2, campo(r, QStringLiteral("CdPro")));
            ponTexto(h, fila, 3, campo(r, QStringLiteral("NifPropi")));
            h.ponValor(fila, 4, nombre);
            if (!direccion.isEmpty())
                h.ponValor(fila, 5, direccion);
            const QString pueblo = DimePoblacionDirec(r, p.bloque);
            if (!pueblo.isEmpty())
                h.ponValor(fila, 6, pueblo);
            h.ponValor(fila, 7, DimeProvinciaDirec(r, p.bloque));
            const QString telefono = DimeTelefonoDirec(r, p.bloque);
            if (!telefono.isEmpty())
                h.ponValor(fila, 8, telefono);
            // The bank details follow the payer, not the address block chosen. "P" in the payer
            // field reads TituCtaPropi, CccCtaPropi and EnvRbPropi; any other value, Null
            // included, reads the Corre fields.
            const QString banco = texto(r, pagador) == QLatin1String("P") ? QStringLiteral("Propi") : QStringLiteral("Corre");
            ponTexto(h, fila, 9, campo(r, QStringLiteral("TituCta") + banco));
            ponTexto(h, fila, 10, campo(r, QStringLiteral("CccCta") + banco));
            ponTexto(h, fila, 11, campo(r, QStringLiteral("EnvRb") + banco));
            const QString loc = locales(r);
            if (!loc.isEmpty())
                h.ponValor(fila, 13, loc);
            ponTexto(h, fila, 15, campo(r, QStringLiteral("NumDeRgtro")));
            ponImporteSiHay(h, fila, 16, campo(r, QStringLiteral("CoefParti")));
            ponImporteSiHay(h, fila, 18, vHonor);
            ponImporteSiHay(h, fila, 19, vDeposi);
            ponImporteSiHay(h, fila, 20, vProv);
            ponImporteSiHay(h, fila, 21, vRes);
            for (int i = 1; i <= n; ++i) {
                const auto parte = parteDe(p.cdFin, r, cols.at(i - 1));
                // Only a failed read is skipped; a zero share is written as zero here, while the
                // coherence sheet leaves it blank.
                if (!parte)
                    continue;
                sumas[i - 1] += *parte;
                ponImporte(h, fila, 22 + i, *parte);
            }
        }
        const std::optional<DatosFinca> finca = datosFinca(p.cdFin);
        h.ponValor(5, 17, QStringLiteral("Viviendas"));
        h.ponValor(6, 16, QStringLiteral("Datos Finca"));
        if (finca)
            h.ponValor(6, 17, double(finca->ndPropi));
        h.ponValor(7, 16, QStringLiteral("Tot.Listado"));
        h.ponValor(7, 17, double(leidos));
        ponImporte(h, 7, 18, honor);
        ponImporte(h, 7, 19, deposi);
        ponImporte(h, 7, 20, provFon);
        ponImporte(h, 7, 21, resLegal);
        h.ponValor(8, 16, QStringLiteral("DIFERENCIAS"));
        if (finca) {
            // Property minus listing, so a positive figure means owners are lacking: 24 recorded
            // and 23 read give 1.
            h.ponValor(8, 17, double(finca->ndPropi - leidos));
            ponImporte(h, 8, 18, finca->toHonor - honor);
        }
        for (int i = 1; i <= n; ++i) {
            ponImporte(h, 7, 22 + i, sumas.at(i - 1));
            // The listed sum is written in any case; the property's total and the difference need
            // a successful read and otherwise stay blank.
            if (const auto total = totalDe(p.cdFin, cols.at(i - 1))) {
                ponImporte(h, 6, 22 + i, *total);
                ponImporte(h, 8, 22 + i, *total - sumas.at(i - 1));
            }
        }
    });
}

} // namespace velmor
