/*
 * Turns the receipts prepared for collection into a Norma 19 bank file and its accounting entries.
 * BuscaRecibosPreparados joins receipts, owners and properties into grid rows, each with its own
 * error text, and only marked rows without errors go further. Other functions check the header
 * data with the user and put the rows in the order of the file. EjecutaRemesa then rechecks the
 * receipts under a semaphore, writes the file under a temporary name, posts one entry per property
 * group and finally puts the file in place. Corrida carries what the recheck read to the posting
 * steps.
 */
#include "receipts/FunConfecDkBanco.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunLimitesFecha.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunCCC.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "core/Transaccion.h"
#include "platform/Permisos.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "receipts/AsientosRecibos.h"
#include "receipts/SoportesRemesa.h"
#include "receipts/SqlRecibos.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("frmConfecDkBanco");

FilaRemesa filaVacia()
{
    // All columns exist from the start, so the code can write to any of them by index.
    return FilaRemesa(NumColsRemesa);
}

// Warning of the run: its text as title, framed by six and four line breaks.
void aviso(const QString& t)
{
    MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(4), vbExclamation, t);
}

int pregunta(const QString& texto, const QString& titulo, bool siPorDefecto = false)
{
    // No is the default button unless siPorDefecto is set, so a hasty Enter does not accept.
    return MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(5),
        vbYesNo + vbQuestion + (siPorDefecto ? 0 : vbDefaultButton2), titulo);
}

// Piece of a sort key: the first n characters, or the trimmed text filled with "0".
QString pieza(const QString& t, int n)
{
    // The cut comes before the trim, and the fill goes on the right: with n = 3, "7" gives "700",
    // an empty text "000" and "ABCD" gives "ABC". The result has exactly n characters, which keeps
    // the pieces of the sort key aligned.
    if (t.size() > n)
        return t.left(n);
    QString r = t.trimmed();
    return r + QString(n - r.size(), u'0');
}

// What a property's receipts take from it, and its own errors.
struct DatosFinca {
    QString titulo, ccc, nif, sufijo, seccion, error;
};

} // namespace

// The result ends in a backslash, so callers append the file name directly. It is built with
// Windows separators, and the code passes it through RutaLocal before testing for a file or naming
// one to be written.
QString CarpetaRemesas()
{
    const EstadoSesion& e = Estado();
    return e.DiscoKum + VlrIniPathNorma19(QStringLiteral("G")).trimmed() + e.EjerDeTrabajo + u'\\' + e.KeyEmpActiva
        + u'\\';
}

namespace
{

// The prepared receipts: one join of the three bases; a PreRbos row whose movement is
// gone drops out, one whose owner is gone keeps Nulls (o.CdPro tells).
bool leeRecibosPreparados(fincas::Filas& recibos)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& dalvex = Estado().ConexionDalVex;
    const Base& kum = Estado().DaoBaseKum;
    // The columns are read by position later: filaRecibo takes 0 to 8 as the receipt and its
    // codes, and everything from 9 on as the owner's data, so a column added in the middle shifts
    // the rest. The order by CdFin is needed too, because leeFincasDeRecibos and
    // BuscaRecibosPreparados notice a new property only by comparing it with the row before.
    return fincas::LeeFilas(liq,
        QStringLiteral(
            "SELECT m.RECNO, m.CSiCan, m.TipVto, m.TxCo, m.Vto, m.Pts, p.CdFin, p.CdPro, o.CdPro, "
            "o.PagoLiqOrdi, o.PagoLiqExtr, o.PagoLiqDepo, o.EnvRbPropi, o.EnvRbCorre, o.TituCtaPropi, "
            "o.CccCtaPropi, o.ReferBcoPropi, o.TituCtaCorre, o.CccCtaCorre, o.ReferBcoCorre, "
            "o.TxLocal01 FROM ")
            + recibos::Tabla(liq, "PreRbos") + QStringLiteral(" p INNER JOIN ")
            + recibos::Tabla(dalvex, "Movtos") + QStringLiteral(" m ON m.RECNO = p.RcnoMvto LEFT JOIN ")
            + recibos::Tabla(kum, "Propi")
            + QStringLiteral(
                " o ON o.CdFin = p.CdFin AND o.CdPro = p.CdPro ORDER BY p.CdFin, p.CdPro, m.RECNO"),
        {}, recibos);
}

// Each property's account and row, by code as the engine compares codes.
struct FincasDeRecibos {
    QHash<QString, QVariantList> cuentas, fincas;
};

bool leeFincasDeRecibos(const fincas::Filas& recibos, FincasDeRecibos& leidas)
{
    const Base& dalvex = Estado().ConexionDalVex;
    const Base& kum = Estado().DaoBaseKum;
    QHash<QString, QVariantList>& cuentas = leidas.cuentas;
    QHash<QString, QVariantList>& fincasLeidas = leidas.fincas;
    // Read for all of them at once.
    QStringList codigosFinca, cuentasFinca;
    for (const QVariantList& m : recibos.filas) {
        const QString cdFin = recibos::Texto(m.value(6));
        // Comparing with the last code is enough to drop repeats because the rows come sorted by
        // property. Both lists grow together, one code for each of the two tables read below.
        if (codigosFinca.isEmpty() || codigosFinca.last() != cdFin) {
            codigosFinca << cdFin;
            cuentasFinca << CodigoCuentaFinca(Mayores().MayorFinca, cdFin);
        }
    }
    // Builds the row handler for a map: the first column, in upper case, becomes the key and the
    // rest the value, so value(0) in datosFinca is the second column of the SELECT. Lookups must
    // convert their code with toUpper as well.
    const auto guarda = [](QHash<QString, QVariantList>& h) {
        return [&h](const QSqlQuery& q) {
            QVariantList v;
            for (int i = 1; i < q.record().count(); ++i)
                v << q.value(i);
            h.insert(q.value(0).toString().toUpper(), v);
        };
    };
    // The second read runs only if the first succeeds; a failure of either returns false, and
    // BuscaRecibosPreparados shows the error.
    return EjecutaEnLista(dalvex,
               QStringLiteral("SELECT CdCt, TxCt, CCC, Nif FROM ") + recibos::Tabla(dalvex, "Cuenta")
                   + QStringLiteral(" WHERE CdCt IN ("),
               {}, {}, QVariantList(cuentasFinca.cbegin(), cuentasFinca.cend()), guarda(cuentas))
        && EjecutaEnLista(kum,
            QStringLiteral("SELECT CdFin, Sufijo, SeConFin FROM ") + recibos::Tabla(kum, "Finca")
                + QStringLiteral(" WHERE CdFin IN ("),
            {}, {}, QVariantList(codigosFinca.cbegin(), codigosFinca.cend()), guarda(fincasLeidas));
}

// Errors are gathered one after another, each ending in a space, so the header row can show
// everything that is wrong with the property at once. Two cases return early: without an account
// nothing else is looked up, and without a property row the suffix and the section stay empty.
DatosFinca datosFinca(const QString& cdFin, const FincasDeRecibos& leidas)
{
    const QHash<QString, QVariantList>& cuentas = leidas.cuentas;
    const QHash<QString, QVariantList>& fincasLeidas = leidas.fincas;
    DatosFinca f;
    const auto c = cuentas.constFind(CodigoCuentaFinca(Mayores().MayorFinca, cdFin).toUpper());
    if (c == cuentas.cend()) {
        f.titulo = QStringLiteral("Finca Inexistente ");
        f.error = f.titulo;
        return f;
    }
    const QVariant txCt = c->value(0), ccc = c->value(1), nif = c->value(2);
    if (txCt.isNull()) {
        f.titulo = QStringLiteral("Titulo Cuenta Finca con Valor Nulo ");
        f.error += f.titulo;
    } else {
        f.titulo = txCt.toString();
    }
    if (ccc.isNull()) {
        f.error += QStringLiteral("CCC Finca con valor NULO ");
    } else {
        f.ccc = ccc.toString().trimmed();
        // The check answers with a text, empty when the account passes. The account is kept even
        // when it fails, so the row still shows it.
        const QString falta = ControlaCCCSinMensaje(f.ccc);
        if (!falta.isEmpty())
            f.error += falta + u' ';
    }
    if (nif.isNull())
        f.error += QStringLiteral("Nif Finca con valor NULO ");
    else
        f.nif = nif.toString();
    const auto fi = fincasLeidas.constFind(cdFin.toUpper());
    if (fi == fincasLeidas.cend()) {
        f.error += QStringLiteral("Finca DESAPARECIDA ");
        return f;
    }
    const QVariant sufijo = fi->value(0), seccion = fi->value(1);
    if (sufijo.isNull()) {
        f.error += QStringLiteral("Sufijo con Valor NULO ");
    } else {
        f.sufijo = sufijo.toString().trimmed();
        if (f.sufijo.size() != 3)
            f.error += QStringLiteral("Sufijo con Long <> 3 ");
    }
    if (seccion.isNull()) {
        f.error += QStringLiteral("Sec. Contable con Valor Nulo ");
    } else {
        f.seccion = seccion.toString().trimmed();
        if (f.seccion.size() != 3)
            f.error += QStringLiteral("Sec. Contable con Long <> 3 ");
    }
    return f;
}

// The row of receipt `m` of property `f`; false for a receipt not sent to the bank.
bool filaRecibo(const QVariantList& m, const DatosFinca& f, const QString& feDoc, FilaRemesa& c)
{
    const ConstantesDalVex& k = Constantes();
    const QString carita = k.DibujoCarita;
    const int decimales = k.NdDeciMonedaBase;
    const QString cdFin = recibos::Texto(m.value(6));
    const QString cdPro = recibos::Texto(m.value(7));
    QString error;
    QString titular, ccc, refer, concepto;
    // The LEFT JOIN leaves column 8 Null when the owner is gone. The receipt is still shown, with
    // an error, and its account and reference stay empty, which adds the missing reference error
    // below.
    if (m.value(8).isNull()) {
        error = QStringLiteral("Propietario DESAPARECIDO ");
        titular = QStringLiteral("Propietario DESAPARECIDO");
    } else {
        const QVariantList p = m.mid(9);
        const QString tipVto = recibos::Texto(m.value(2));
        // The receipt's TipVto picks which payment column decides whose bank data is used: D the
        // third, E the second, anything else the first. For a receipt of type E whose second
        // column holds P, fields 3, 5, 6 and 7 of p are used; any other value there takes 4, 8, 9
        // and 10.
        const int pagador = tipVto == QLatin1String("D") ? 2 : tipVto == QLatin1String("E") ? 1 : 0;
        const bool propio = recibos::Texto(p.value(pagador)) == QLatin1String("P");
        // Only a destination starting with B goes to the bank. Returning false at this point
        // leaves c untouched.
        const QString destino = recibos::Texto(p.value(propio ? 3 : 4));
        if (!destino.startsWith(u'B'))
            return false; // its row stays empty
        titular = recibos::Texto(p.value(propio ? 5 : 8));
        ccc = recibos::Texto(p.value(propio ? 6 : 9));
        refer = recibos::Texto(p.value(propio ? 7 : 10));
        // The cut at forty characters applies to both parts together with the @ between them, so a
        // long text of the movement pushes out the owner's TxLocal01.
        concepto
            = (recibos::Texto(m.value(3)).trimmed() + u'@' + recibos::Texto(p.value(11)).trimmed()).left(40);
        error = ControlaCCCSinMensaje(ccc);
    }
    if (titular.isEmpty())
        error += QStringLiteral("Sin Titular de Cuenta ");
    if (refer.isEmpty())
        error += QStringLiteral("Sin Referencia de Cuenta ");
    if (recibos::Texto(m.value(1)) == QLatin1String("C"))
        error += QStringLiteral("Movimiento Cancelado ");
    // The file has no sign and ten digits for an amount.
    const Importe pts = m.value(5).isNull() ? Importe() : ImporteDe(m.value(5));
    // At most one fault of the amount is named, the first that applies. With two decimals, 12.345
    // differs from its rounded value and gets the error on decimals, while 12.30 does not. A Null
    // amount is tested as zero.
    if (pts < Importe())
        error += QStringLiteral("Importe Negativo ");
    else if (!UnidadesNorma19(pts, decimales))
        error += QStringLiteral("Importe Excesivo ");
    else if (pts.redondea(decimales) != pts)
        error += QStringLiteral("Importe con más Decimales que la Moneda ");
    // A text the file cannot hold (a pasted line break, a tab) is named on its row.
    const QString noValido = TextoNoValidoNorma19(
        ReciboNorma19 { cdFin, cdPro, f.nif, f.sufijo, f.titulo, f.ccc, refer, titular, ccc, concepto, pts });
    if (!noValido.isEmpty())
        error += noValido + QStringLiteral(" con Caracteres no Válidos ");
    // An error of the property blocks all its receipts: the prefix makes the text non-empty even
    // when the receipt itself is right. The detail stays on the property's header row.
    if (!f.error.isEmpty())
        error = QStringLiteral("Errores en Finca ") + error;
    c[ColNombrePro] = titular;
    c[ColCccBcoPro] = ccc;
    c[ColReferBco] = refer;
    c[ColRecno] = QString::number(m.value(0).toLongLong());
    c[ColCccBcoFin] = f.ccc;
    c[ColNifFin] = f.nif;
    c[ColSufijoFin] = f.sufijo;
    c[ColNombreFin] = f.titulo;
    c[ColSeConFin] = f.seccion;
    c[ColCdFin] = cdFin;
    c[ColCdPro] = cdPro;
    c[ColConcepto] = concepto;
    c[ColNombre] = titular;
    const QDate vto = m.value(4).isNull() ? QDate() : FechaDe(m.value(4));
    // Without a valid due date the row shows the document date, exactly as the text received.
    c[ColVto] = vto.isValid() ? FechaLarga(vto) : feDoc;
    c[ColImporte] = FormateaImporte(pts);
    c[ColError] = error;
    // A receipt without errors comes already marked, so it goes into the run unless the mark is
    // taken off. One with errors gets type X and no mark.
    c[ColTipo] = error.isEmpty() ? QStringLiteral("P") : QStringLiteral("X");
    c[ColMarca] = error.isEmpty() ? carita : QString();
    return true;
}

} // namespace

// Fills filas and preparados only when all the reads succeed. On a failure, or when there are no
// receipts, it tells the user, returns false and leaves both as they were.
bool BuscaRecibosPreparados(const QString& feDoc, QList<FilaRemesa>& filas, QVariantList& preparados)
{
    fincas::Filas recibos;
    if (!leeRecibosPreparados(recibos)) {
        MuestraErrorProducido();
        return false;
    }
    if (recibos.filas.isEmpty()) {
        const QString t = QStringLiteral("No existen Recibos Preparados para Remesar");
        MuestraCaja(SaltosDeLinea(4) + t + SaltosDeLinea(6), vbInformation, t);
        return false;
    }
    FincasDeRecibos leidas;
    if (!leeFincasDeRecibos(recibos, leidas)) {
        MuestraErrorProducido();
        return false;
    }
    QList<FilaRemesa> r;
    // Grows the list with empty rows up to row n, counted from 1, and returns that row. The
    // reference holds only until the next call, since growing the list can move its rows.
    const auto fila = [&](int n) -> FilaRemesa& {
        while (r.size() < n)
            r << filaVacia();
        return r[n - 1];
    };
    int contador = 0;
    // This starting value means that no property has been seen yet.
    QString finActual = QStringLiteral("MelMel");
    DatosFinca f;
    for (const QVariantList& m : recibos.filas) {
        const QString cdFin = recibos::Texto(m.value(6));
        if (cdFin != finActual) {
            // The first property takes row 1, and each later one skips a row to leave a blank line
            // before it. With two receipts in the first property, its header is row 1, the
            // receipts are 2 and 3, row 4 stays empty and the next header is row 5.
            contador += finActual == QLatin1String("MelMel") ? 1 : 2;
            finActual = cdFin;
            f = datosFinca(cdFin, leidas);
            FilaRemesa& c = fila(contador);
            c[ColTipo] = QStringLiteral("F");
            c[ColRecno] = QStringLiteral("0");
            c[ColNombre] = f.titulo;
            c[ColError] = f.error;
        }
        // The count moves on even for a receipt not sent to the bank, so its place is an empty row
        // if another row follows. If it is the last one, no row is added for it.
        ++contador;
        FilaRemesa c = filaVacia();
        if (filaRecibo(m, f, feDoc, c))
            fila(contador) = c;
    }
    filas = r;
    preparados.clear();
    // Every receipt read goes in, also those with errors or not sent to the bank. DatosRemesa
    // carries a list under the same name, which contabiliza takes out of PreRbos.
    for (const QVariantList& m : recibos.filas)
        preparados << m.value(0).toInt();
    return true;
}

QString TotalesRemesa(const QList<FilaRemesa>& filas, int filaActual)
{
    // A current row with an error takes priority: its text is returned instead of the totals. An
    // index outside the list, such as -1, simply gives the totals.
    if (filaActual >= 0 && filaActual < filas.size() && !filas.at(filaActual).value(ColError).isEmpty())
        return filas.at(filaActual).value(ColError);
    const QString carita = Constantes().DibujoCarita;
    int fincas = 0;
    int recibos = 0;
    Importe total;
    for (const FilaRemesa& f : filas) {
        if (!f.value(ColError).isEmpty())
            continue;
        // A property counts when its header row has no error, whether or not its receipts are
        // marked. The test for a non-empty carita in the other branch matters: without it, blank
        // rows would match an empty mark and be counted as receipts.
        if (f.value(ColTipo) == QLatin1String("F")) {
            ++fincas;
        } else if (f.value(ColMarca) == carita && !carita.isEmpty()) {
            ++recibos;
            // An amount that cannot be read back from the grid text adds zero.
            total += LeeImporte(f.value(ColImporte)).value_or(Importe());
        }
    }
    return QStringLiteral("Hay ") + QString::number(fincas) + QStringLiteral(" Fincas con ") + QString::number(recibos)
        + QStringLiteral(" Propietarios. Total Rbos ") + FormateaImporte(total) + u' ' + Constantes().TxMonedaBase;
}

// Returns the reason for a refusal, or an empty text when the entry can be used. txAs and cdCnt
// are cleared first and set only at the end, so after a refusal the caller does not keep the
// values of an earlier entry.
QString ControlaAsientoRemesa(const QString& cdAs, QString& txAs, QString& cdCnt)
{
    txAs.clear();
    cdCnt.clear();
    if (cdAs.isEmpty())
        return QStringLiteral("Indicar Asiento de la Remesa");
    if (!VlrIniAstoRemesa(QStringLiteral("G")).contains(cdAs, Qt::CaseSensitive))
        return QStringLiteral("El Asiento no esta en las Constantes");
    const Base& d = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    // A failed read comes back through the same return value, as the description of the last
    // error.
    if (!fincas::PrimeraFila(d,
            QStringLiteral("SELECT TxAs, CdCnt FROM ") + recibos::Tabla(d, "Asien")
                + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
            { cdAs }, fila))
        return Err().descripcion;
    if (!fila)
        return QStringLiteral("Código Asiento Inexistente");
    if (fila->value(0).isNull())
        return QStringLiteral("Asiento con titulo NULO");
    if (fila->value(0).toString().isEmpty())
        return QStringLiteral("Asiento sin titulo");
    // Both values are copied out now because the next query reuses fila.
    const QString cnt = recibos::Texto(fila->value(1));
    const QString titulo = fila->value(0).toString();
    if (!fincas::PrimeraFila(d,
            QStringLiteral("SELECT CntAuto, CtrlDia FROM ") + recibos::Tabla(d, "ContarDalVex")
                + QStringLiteral(" WHERE CdCnt = ?"),
            { cnt }, fila))
        return Err().descripcion;
    if (!fila)
        return QStringLiteral("Asiento con contador ") + cnt + QStringLiteral(" Inexistente");
    // NumerosDeAsientos draws the numbers in one block with nobody there to type them, so a
    // counter set to manual cannot serve. In this test and the next only an explicit N or S
    // refuses; other values pass.
    if (recibos::Texto(fila->value(0)) == QLatin1String("N"))
        return QStringLiteral("En 'KUM' el contador de Remesas debe ser Automático");
    if (recibos::Texto(fila->value(1)) == QLatin1String("S"))
        return QStringLiteral("En 'KUM' el contador de Remesas no debe controlar el dia");
    txAs = titulo;
    cdCnt = cnt;
    return {};
}

// The name is appended to the remittance folder and to the drive of the copy, so a separator, a
// colon or two dots in a row could lead to another place. A name such as a..b is refused too,
// while spaces inside the name pass.
bool NombreFicheroRemesaValido(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.contains(u':') || nombre.contains(u'\\') || nombre.contains(u'/')
        || nombre.contains(QStringLiteral("..")))
        return false;
    // The category test adds the control characters from 128 to 159 to those named by number.
    for (const QChar c : nombre)
        if (c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Stops at the first field that fails, after telling the user, and returns that field; Ninguno
// means that all of them passed. The only change made to d is the trimmed file name.
CampoRemesa ControlaDatosSoporte(DatosRemesa& d)
{
    const Base& v = Estado().ConexionVelmor;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(v,
            QStringLiteral("SELECT DN_TxNif FROM ") + recibos::Tabla(v, "DatNif")
                + QStringLiteral(" WHERE DN_Nif = ? ORDER BY DN_CdPais, CdDir LIMIT 1"),
            { d.nif }, fila)) {
        MuestraErrorProducido();
        return CampoRemesa::Nif;
    }
    if (!fila) {
        aviso(QStringLiteral("NIF Presentador Inexistente"));
        return CampoRemesa::Nif;
    }
    if (fila->value(0).isNull()) {
        aviso(QStringLiteral("Nombre NIF Presentador con valor Nulo"));
        return CampoRemesa::Nif;
    }
    // The lengths are measured on the trimmed text but d keeps what was typed, so EjecutaRemesa
    // trims suffix, entity and office again.
    if (d.sufijo.trimmed().size() != 3) {
        aviso(QStringLiteral("El 'SUFIJO' del Presentador no tiene 3 posiciones"));
        return CampoRemesa::Sufijo;
    }
    if (d.entidad.trimmed().size() != 4) {
        aviso(QStringLiteral("La 'ENTIDAD' del Presentador no tiene 4 posiciones"));
        return CampoRemesa::Entidad;
    }
    if (d.oficina.trimmed().size() != 4) {
        aviso(QStringLiteral("La 'OFICINA' del Presentador no tiene 4 posiciones"));
        return CampoRemesa::Oficina;
    }
    const auto vto = LeeFecha(d.vencimiento);
    if (!vto) {
        aviso(QStringLiteral("Fecha Vencimiento indicada, no es lógica"));
        return CampoRemesa::Vencimiento;
    }
    const auto feDoc = LeeFecha(d.feDoc);
    // Exactly seven days earlier still passes. For a document of the 20th, a due date of the 13th
    // is accepted without asking, and one of the 12th brings up the question, with No as its
    // default. If the document date cannot be read the test is skipped, and EjecutaRemesa stops on
    // that date later.
    if (feDoc && vto->addDays(7) < *feDoc) {
        const QString t = QStringLiteral("Vencimiento Remesa anterior a 7 Dias");
        const int r = MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(1) + QStringLiteral("        SI = Acepta el Vencimiento")
                + SaltosDeLinea(1) + QStringLiteral("        NO = Repite el Vencimiento") + SaltosDeLinea(8),
            vbYesNo + vbQuestion + vbDefaultButton2, t);
        if (r != vbYes)
            return CampoRemesa::Vencimiento;
    }
    const QString nombre = d.fichero.trimmed();
    if (nombre.isEmpty()) {
        aviso(QStringLiteral("Indicar Nombre Fichero del Soporte, tras ") + RutaLocal(CarpetaRemesas()));
        return CampoRemesa::Fichero;
    }
    // Written back so that the later steps build their paths from the trimmed name.
    d.fichero = nombre;
    if (!NombreFicheroRemesaValido(nombre)) {
        aviso(QStringLiteral("El nombre del fichero no debe llevar ':' ni '\\'"));
        return CampoRemesa::Fichero;
    }
    return CampoRemesa::Ninguno;
}

// Asks for consent and creates the folder, but writes and deletes no file: a yes about the
// existing file only lets the run go on. The name is joined to the folder as it comes, so it must
// have passed NombreFicheroRemesaValido before.
bool PidePermisoSoporte(const QList<FilaRemesa>& filas, const QString& fichero)
{
    // Header rows have type F and blank rows have none, so neither counts as something to send.
    const bool hay = std::any_of(filas.cbegin(), filas.cend(),
        [](const FilaRemesa& f) { return f.value(ColTipo) == QLatin1String("P") && f.value(ColError).isEmpty(); });
    if (!hay) {
        MuestraMensaje(QStringLiteral("No existe ninguna línea con la que hacer un soporte"), vbExclamation);
        return false;
    }
    const QString carpeta = CarpetaRemesas();
    if (!CREADIR(carpeta))
        return false;
    const QString ruta = carpeta + fichero;
    if (QFileInfo::exists(RutaLocal(ruta))) {
        const QString t = QStringLiteral("Ya existe ") + RutaLocal(ruta) + QStringLiteral(" ¿Se Borra?");
        if (pregunta(t + SaltosDeLinea(1) + QStringLiteral("        SI = Borrará Soporte Anterior") + SaltosDeLinea(1)
                    + QStringLiteral("        NO = Repite digitaciones"),
                t)
            != vbYes)
            return false;
    }
    const QString t = QStringLiteral("Permiso para ORDENAR Flex y GENERAR Soporte");
    return pregunta(t + SaltosDeLinea(1) + QStringLiteral("           SI = Grabará el Soporte") + SaltosDeLinea(1)
                   + QStringLiteral("           NO = Repite digitaciones"),
               t)
        == vbYes;
}

void OrdenaFilasParaSoporte(QList<FilaRemesa>& filas)
{
    QList<QPair<QString, int>> claves;
    for (int i = 0; i < filas.size(); ++i) {
        FilaRemesa& f = filas[i];
        // The key orders by property, then by the two bank accounts, and closes with the row
        // number, so rows with the same accounts keep their order. The pieces have a fixed width:
        // row 12 ends in 0000012. Header and blank rows as BuscaRecibosPreparados builds them
        // carry no property code, so their pieces are zeros and they gather together, away from
        // their receipts.
        f[ColOrden] = u'X' + pieza(f.value(ColCdFin), 3) + pieza(f.value(ColCccBcoFin), 20)
            + pieza(f.value(ColCccBcoPro), 20) + QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
        claves << qMakePair(f.value(ColOrden), i);
    }
    // Pairs of key and index are sorted instead of the rows themselves. The indexes refer to filas
    // in its old order, so it is replaced only after the copy is complete.
    std::sort(claves.begin(), claves.end());
    QList<FilaRemesa> r;
    r.reserve(filas.size());
    for (const auto& c : claves)
        r << filas.at(c.second);
    filas = r;
}

// True when the disk is ready, false when the user says the mark was left on by mistake. Only a
// yes to one of the two questions ends the loop; two refusals show a message and start again. The
// first question defaults to Yes and the second to No.
bool ConfirmaDisquete(const QString& fichero)
{
    const QString disco = VlrIniLetraDisquetera(QStringLiteral("G"));
    for (;;) {
        const QString t = QStringLiteral("¿Está preparado el Disco para grabar '") + disco + QStringLiteral(":\\")
            + fichero + QStringLiteral("'?");
        if (pregunta(t, t, true) == vbYes)
            return true;
        const QString t2 = QStringLiteral("Entoces ¿Olvido quitar la marca?");
        if (pregunta(t2, t2) == vbYes)
            return false;
        MuestraMensaje(QStringLiteral("Respuestas no correctas"), vbInformation);
    }
}

namespace
{

// The run's state: what the check under the semaphore read and the reason of a refusal.
struct Corrida {
    // Held by reference, so the data given to EjecutaRemesa must outlive the run. EjecutaRemesa
    // fills this struct by position, and a field added or moved here has to be matched there.
    const DatosRemesa& d;
    QDate fecha;
    QDate vencimiento;
    ConstantesSumaMovto sumas;
    QString error;
    bool avisado = false;
    // Only receipts that passed the recheck are in here. The later steps use it as the list of
    // what is really posted, so a receipt absent from it gets no credit and is not cancelled.
    QHash<qint32, QPair<QString, Importe>> leidos; // each receipt's account and amount
    QStringList fuera; // receipts another workstation cancelled, left out of the run
    QStringList sinMovimiento; // receipts another workstation deleted, left out of the run
    QVariantList borrados; // PreRbos rows whose movement another workstation deleted
    QHash<qint32, QString> nombres; // each receipt as the summary names it
    QHash<qint32, QString> deQuien; // each receipt by its owner's account and name
};

// The refusal of a run whose receipt another workstation deleted while it posted,
// and its remedy.
QString textoBorrado(const QString& recibo)
{
    return QStringLiteral("El Recibo ") + recibo
        + QStringLiteral(" ya no existe: lo ha borrado otro puesto. Vuelva a buscar los Recibos para remesar los demás");
}

// The refusal of a run over a receipt another workstation changed, and its remedy.
QString textoCambiado(const QString& nombre)
{
    return QStringLiteral("El Recibo <") + nombre
        + QStringLiteral("> ha cambiado en otro puesto: vuelva a buscar los Recibos");
}

// A receipt as the user knows it: account / document: amount.
QString nombreRecibo(const QVariant& cdCt, const QVariant& cdDo, const QVariant& pts)
{
    return recibos::Texto(cdCt) + QStringLiteral(" / ") + recibos::Texto(cdDo) + QStringLiteral(": ")
        + FormateaImporte(ImporteDe(pts)).trimmed();
}

bool numeroDado(Corrida& c, const NumeroContador& n, const QString& cnt)
{
    if (n.dado())
        return true;
    // A database failure that already set Err() keeps its own message. In the other cases the user
    // is told which counter gave no number and for which date.
    if (n.resultado != Numeracion::ErrorBd || Err().numero == 0)
        c.error = QStringLiteral("El Contador ") + cnt + QStringLiteral(" no da Número para el ") + c.d.feDoc;
    return false;
}

// The fields of a remittance's movements.
const CamposMovto& camposRemesa()
{
    // ContabilizaRemesa gives its values by position in this order, once for the credits and once
    // for the bank debit, so the three lists of sixteen must change together.
    static const CamposMovto r { QStringLiteral("TipoMvto"), QStringLiteral("OrdAsto"), QStringLiteral("CSiCan"),
    QStringLiteral("EfCan"), QStringLiteral("NdCancel"), QStringLiteral("CdAs"), QStringLiteral("CdCt"),
    QStringLiteral("CdSe"), QStringLiteral("TxCo"), QStringLiteral("CdDo"), QStringLiteral("Vto"),
    QStringLiteral("TipVto"), QStringLiteral("Pts"), QStringLiteral("DoH"), QStringLiteral("TipoDoc"),
    QStringLiteral("EstaHecho") };
    return r;
}

// One property's entry: a credit for each receipt, the bank debit.
void ContabilizaRemesa(
    Corrida& c, const QString& cdCnt, const NumerosAsiento& n, const QString& seConFin, const QList<qint32>& recnos, AsientoNuevo& a)
{
    // Only fills a; nothing is written until EscribeAsientos receives the whole set. The document
    // code joins the counter's code and the text of the number, and is the same on all the lines
    // of the entry.
    const NumeroContador& as = n.as;
    const NumeroContador& nc = n.nc;
    const QString cdDo = cdCnt + n.doc.texto;
    const QString cdAs = c.d.cdAs;
    a.ndAs = as.numero;
    a.chafe = c.fecha;
    a.nombre = NombreAsiento(as.numero, c.fecha) + QStringLiteral(" (") + cdDo + u')';
    Importe total;
    int cuenta = 0;
    int orden = 0;
    for (const qint32 recno : recnos) {
        // Counted before the test, so a deleted receipt leaves a gap. With the second of three
        // receipts deleted, the credits take places 1 and 3, the bank debit takes 4, and its text
        // says 2 Efectos.
        ++orden;
        if (!c.leidos.contains(recno))
            continue; // deleted meanwhile
        const auto& [cdCt, pts] = c.leidos.value(recno);
        total += pts;
        ++cuenta;
        // The credit is created already cancelled (C), with the date of the run and the same
        // cancellation number that cancelaRecibos writes on the receipt, which ties the two
        // together.
        a.movtos << MovtoNuevo(camposRemesa(),
            { QStringLiteral("M"), orden, QStringLiteral("C"), c.fecha, nc.numero, cdAs, cdCt, seConFin, c.d.txCo,
                cdDo, c.vencimiento, QStringLiteral("RM"), QVariant::fromValue(pts), QStringLiteral("H"),
                QStringLiteral("N19"), QStringLiteral("S") });
    }
    // With a total of zero there is no bank debit; the credits already added stay in the entry.
    if (total.esCero())
        return;
    // Typed Nulls: the bank debit is created pending (P), so it has no cancellation date or number
    // yet.
    const QVariant sinFecha(QMetaType::fromType<QDate>());
    const QVariant sinNumero(QMetaType::fromType<qint32>());
    const QString banco = CodigoCuentaFinca(Mayores().MayorBancoFinca, seConFin);
    // The debit carries the sum of the credits above, which balances the entry.
    a.movtos << MovtoNuevo(camposRemesa(),
        { QStringLiteral("M"), orden + 1, QStringLiteral("P"), sinFecha, sinNumero, cdAs, banco, seConFin,
            QStringLiteral("Norma 19: ") + QString::number(cuenta) + QStringLiteral(" Efectos"), cdDo, c.vencimiento,
            QStringLiteral("V"), QVariant::fromValue(total), QStringLiteral("D"), QStringLiteral("NMOD"),
            QStringLiteral("N") });
}

// The marked receipts of one property, which become one entry. seConFin gives both the section and
// the bank account of that entry, and comes from the first receipt of the group.
struct Grupo {
    QString cdFin;
    QString seConFin;
    QList<qint32> recnos;
};

// The receipts still pending cancelled, each with its entry's cancellation number:
// a few statements over the list, their row counts checked. One a workstation
// changed or deleted meanwhile is named by one read, and refuses the run.
bool cancelaRecibos(Corrida& c, const QList<QPair<qint32, qint32>>& recibos)
{
    const Base& dalvex = Estado().ConexionDalVex;
    const QString movtos = recibos::Tabla(dalvex, "Movtos");
    // Each receipt binds three values, two in the CASE and one in the list, and the statement adds
    // one date. A full chunk therefore binds 1201 values, however many receipts the run holds.
    constexpr qsizetype kTrozo = 400;
    for (qsizetype i = 0; i < recibos.size(); i += kTrozo) {
        const QList<QPair<qint32, qint32>> trozo = recibos.mid(i, kTrozo);
        QString casos;
        // The values must follow the order of the statement: the date, the pairs of the CASE, and
        // then the list of the WHERE, which is added when the statement runs.
        QVariantList v { c.fecha };
        QVariantList lista;
        for (const auto& [recno, nc] : trozo) {
            casos += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            v << recno << nc;
            lista << recno;
        }
        const QString enLista = QStringLiteral(" WHERE RECNO IN (")
            + QStringList(trozo.size(), QStringLiteral("?")).join(u',') + u')';
        int cancelados = 0;
        // The condition on P leaves alone a receipt that was cancelled or changed in the meantime,
        // which then shows as a row count lower than the chunk.
        if (!Ejecuta(dalvex,
                QStringLiteral("UPDATE ") + movtos
                    + QStringLiteral(" SET CSiCan = 'C', EfCan = ?, NdCancel = CASE RECNO") + casos
                    + QStringLiteral(" END") + enLista + QStringLiteral(" AND CSiCan = 'P'"),
                v + lista, &cancelados))
            return false;
        if (cancelados == trozo.size())
            continue;
        fincas::Filas ahora;
        if (!fincas::LeeFilas(dalvex,
                QStringLiteral("SELECT RECNO, CSiCan, NdCancel FROM ") + movtos + enLista, lista, ahora))
            return false;
        QHash<qint32, QVariantList> estados;
        for (const QVariantList& f : ahora.filas)
            estados.insert(f.value(0).toInt(), f);
        for (const auto& [recno, nc] : trozo) {
            const auto f = estados.constFind(recno);
            if (f == estados.cend()) {
                // Noted here as well so that quitaPreparadosSinMovimiento can take its PreRbos row
                // away after the refusal.
                c.borrados << recno;
                c.error = textoBorrado(c.deQuien.value(recno));
                return false;
            }
            // Cancelled with this run's number means that the UPDATE above did it. The first
            // receipt for which that is not so is the one to name.
            if (recibos::Texto(f->value(1)) == QLatin1String("C") && f->value(2).toInt() == nc)
                continue;
            c.error = textoCambiado(c.nombres.value(recno));
            return false;
        }
        // Reached when every receipt of the chunk looks as this run leaves it and yet the count
        // did not match. There is no receipt to name, so it is raised as an error and not as a
        // refusal.
        PonErr(E_FAIL_, QStringLiteral("ContabilizaRemesa"),
            QStringLiteral("Recibos cancelados que no se esperaban"));
        return false;
    }
    return true;
}

// The postings and the receipts gathered taken out of PreRbos, after the file; those
// handed over since the gathering stay for the next run.
bool contabiliza(Corrida& c, const QList<Grupo>& grupos, const QVariantList& reunidos)
{
    const Base& dalvex = Estado().ConexionDalVex;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    QList<AsientoNuevo> asientos;
    QList<QPair<qint32, qint32>> cancelados;
    FalloNumeracion fallo;
    // One set of numbers for each group, matched by index in the loop below. Cancellation numbers
    // are asked for because each entry cancels the receipts it credits.
    const auto numeros = NumerosDeAsientos(dalvex, c.d.cdCnt, c.fecha, int(grupos.size()), true, fallo);
    if (!numeros)
        return numeroDado(c, fallo.numero, fallo.contador);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const Grupo& g = grupos.at(i);
        AsientoNuevo a;
        ContabilizaRemesa(c, c.d.cdCnt, numeros->at(i), g.seConFin, g.recnos, a);
        // A receipt absent from leidos was deleted meanwhile and has nothing to cancel. The others
        // get the cancellation number of their own property's entry.
        for (const qint32 r : g.recnos)
            if (c.leidos.contains(r))
                cancelados << qMakePair(r, numeros->at(i).nc.numero);
        asientos << a;
    }
    // The steps run in this order and stop at the first failure. Cancelling first means that a
    // changed receipt refuses the run before any entry is written; the PreRbos rows go last, once
    // the entries are written.
    return cancelaRecibos(c, cancelados)
        && EscribeAsientos(dalvex, asientos, c.sumas, c.error, c.avisado)
        && EjecutaEnLista(liq,
            QStringLiteral("DELETE FROM ") + recibos::Tabla(liq, "PreRbos") + QStringLiteral(" WHERE RcnoMvto IN ("),
            {}, {}, reunidos);
}

// The PreRbos rows of movements deleted meanwhile go, even when the run is refused:
// no later selection asks about them. A failure leaves them for the next run.
void quitaPreparadosSinMovimiento(const QVariantList& borrados)
{
    if (borrados.isEmpty())
        return;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    // By now the run's own work has ended without success, so the delete gets a transaction of its
    // own, confirmed only if the statement worked.
    Transaccion t(liq.sesion());
    if (t.activa()
        && EjecutaEnLista(liq,
            QStringLiteral("DELETE FROM ") + recibos::Tabla(liq, "PreRbos") + QStringLiteral(" WHERE RcnoMvto IN ("), {},
            {}, borrados))
        t.confirma();
}

// Under the semaphore: every receipt of the run still prepared, pending and of the
// amount gathered. One cancelled or deleted meanwhile leaves the file and the entry,
// and is named for the summary (a deleted one keeps its place in the entry's order);
// any other change refuses the run.
bool revisaPreparados(Corrida& c, QList<Grupo>& grupos, QList<ReciboNorma19>& recibos, QList<qint32>& recnos)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& dalvex = Estado().ConexionDalVex;
    fincas::Filas ahora;
    // A LEFT JOIN here, unlike the read that fills the grid, so that a prepared row whose movement
    // is gone is still seen, with Null in column 5.
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT p.RcnoMvto, m.CSiCan, m.Pts, m.CdCt, m.CdDo, m.RECNO FROM ")
                + recibos::Tabla(liq, "PreRbos") + QStringLiteral(" p LEFT JOIN ")
                + recibos::Tabla(dalvex, "Movtos") + QStringLiteral(" m ON m.RECNO = p.RcnoMvto"),
            {}, ahora))
        return false;
    if (ahora.filas.isEmpty()) {
        c.error = QStringLiteral("La Remesa ya ha sido contabilizada por otro puesto");
        return false;
    }
    QHash<qint32, QVariantList> preparados;
    for (const QVariantList& f : ahora.filas) {
        preparados.insert(f.value(0).toInt(), f);
        // All such rows are noted, also those that belong to no receipt of this run.
        if (f.value(5).isNull())
            c.borrados << f.value(0);
    }
    const int decimales = Constantes().NdDeciMonedaBase;
    QSet<qint32> fuera;
    QSet<qint32> borrados;
    // recnos and recibos are parallel: position i is the same receipt in both, and any removal
    // must be made in the two.
    for (qsizetype i = 0; i < recnos.size(); ++i) {
        const qint32 r = recnos.at(i);
        const ReciboNorma19& g = recibos.at(i);
        c.deQuien.insert(r,
            u'<' + CodigoCuentaPropietario(g.cdFin, g.cdPro) + QStringLiteral(" (") + g.nombrePro
                + QStringLiteral("): ") + FormateaImporte(g.importe).trimmed() + u'>');
        const auto it = preparados.constFind(r);
        // This test has to come before the next one: a deleted movement also has a Null CSiCan,
        // and would otherwise refuse the whole run as already posted by another workstation.
        if (it != preparados.cend() && it->value(5).isNull()) {
            c.sinMovimiento << c.deQuien.value(r);
            borrados.insert(r);
            continue;
        }
        if (it == preparados.cend() || it->value(1).isNull()) {
            c.error = QStringLiteral("El Recibo con Recno ") + QString::number(r)
                + QStringLiteral(" ya no está preparado: la Remesa ha sido contabilizada por otro puesto");
            return false;
        }
        const QString estado = it->value(1).toString();
        const QString nombre = nombreRecibo(it->value(3), it->value(4), it->value(2));
        c.nombres.insert(r, nombre);
        if (estado == QLatin1String("C")) {
            c.fuera << nombre;
            fuera.insert(r);
            continue;
        }
        // Both amounts are rounded to the decimals of the base currency, since the gathered one
        // was read back from the formatted text of the grid.
        const bool otroImporte
            = ImporteDe(it->value(2)).redondea(decimales) != recibos.at(i).importe.redondea(decimales);
        if (estado != QLatin1String("P") || otroImporte) {
            c.error = textoCambiado(nombre);
            return false;
        }
        // The account and the amount to post are those just read from the movement, not those of
        // the grid.
        c.leidos.insert(r, { recibos::Texto(it->value(3)), ImporteDe(it->value(2)) });
    }
    if (fuera.isEmpty() && borrados.isEmpty())
        return true;
    // Walking backwards keeps the positions still to be visited valid while both lists shrink.
    for (qsizetype i = recnos.size() - 1; i >= 0; --i)
        if (fuera.contains(recnos.at(i)) || borrados.contains(recnos.at(i))) {
            recnos.removeAt(i);
            recibos.removeAt(i);
        }
    // Only cancelled receipts leave the group. Deleted ones stay so that ContabilizaRemesa counts
    // their place, and it knows them by their absence from leidos.
    for (Grupo& g : grupos)
        g.recnos.removeIf([&](qint32 r) { return fuera.contains(r); });
    // A property left with no receipt to post gets no entry and draws no numbers.
    grupos.removeIf([&](const Grupo& g) {
        return std::none_of(g.recnos.cbegin(), g.recnos.cend(), [&](qint32 r) { return c.leidos.contains(r); });
    });
    if (recibos.isEmpty()) {
        c.error = borrados.isEmpty()
            ? QStringLiteral("Todos los Recibos de la Remesa han sido cancelados en otro puesto: vuelva a buscar los Recibos")
            : QStringLiteral("Todos los Recibos de la Remesa han sido cancelados o borrados en otro puesto: vuelva a buscar los Recibos");
        return false;
    }
    return true;
}

} // namespace

// Expects data that ControlaDatosSoporte has already accepted: the dates are read again here, but
// the lengths and the file name are not checked a second time.
FinRemesa EjecutaRemesa(const DatosRemesa& d, const QList<FilaRemesa>& filas)
{
    // The run's Cancel holds from its first statement.
    const Tanda corrida(Estado().sesion);
    // Clears any earlier error, so that the later tests on Err().numero speak of this run.
    LimpiaErr();
    const ConstantesDalVex& k = Constantes();
    const QString carita = k.DibujoCarita;
    // The marked receipts in grid order, grouped by property.
    QList<Grupo> grupos;
    QList<ReciboNorma19> recibos;
    QList<qint32> recnos; // of each receipt of the file
    QSet<qint32> vistos;
    for (const FilaRemesa& f : filas) {
        if (carita.isEmpty() || f.value(ColMarca) != carita || !f.value(ColError).isEmpty())
            continue;
        // A receipt prepared twice is charged once.
        const qint32 recno = f.value(ColRecno).toInt();
        if (vistos.contains(recno))
            continue;
        vistos.insert(recno);
        recnos << recno;
        // Only neighbouring rows are joined, so the rows must come with each property's receipts
        // together. The same property further down would open a second group and get a second
        // entry.
        if (grupos.isEmpty() || grupos.last().cdFin != f.value(ColCdFin))
            grupos << Grupo { f.value(ColCdFin), f.value(ColSeConFin), {} };
        grupos.last().recnos << f.value(ColRecno).toInt();
        recibos << ReciboNorma19 { f.value(ColCdFin), f.value(ColCdPro), f.value(ColNifFin), f.value(ColSufijoFin),
            f.value(ColNombreFin), f.value(ColCccBcoFin), f.value(ColReferBco), f.value(ColNombrePro),
            f.value(ColCccBcoPro), f.value(ColConcepto),
            LeeImporte(f.value(ColImporte)).value_or(Importe()) };
    }
    // Every property's bank account is there before anything is written.
    const Base& dalvex = Estado().ConexionDalVex;
    {
        QStringList bancos;
        for (const Grupo& g : grupos)
            bancos << CodigoCuentaFinca(Mayores().MayorBancoFinca, g.seConFin);
        // Properties with the same section share a bank account, so repeats are dropped for the
        // query. The loop below still goes by property, to name the one affected.
        bancos.removeDuplicates();
        QSet<QString> hay; // as the engine compares codes
        if (!EjecutaEnLista(dalvex,
                QStringLiteral("SELECT CdCt FROM ") + recibos::Tabla(dalvex, "Cuenta") + QStringLiteral(" WHERE CdCt IN ("),
                {}, {}, QVariantList(bancos.cbegin(), bancos.cend()), [&hay](const QSqlQuery& q) { hay.insert(q.value(0).toString().toUpper()); })) {
            MuestraErrorProducido();
            return FinRemesa::Fallida;
        }
        for (const Grupo& g : grupos) {
            const QString cta = CodigoCuentaFinca(Mayores().MayorBancoFinca, g.seConFin);
            if (!hay.contains(cta.toUpper())) {
                aviso(QStringLiteral("Cuenta Banco ") + cta + QStringLiteral(" de la Finca ") + g.cdFin
                    + QStringLiteral(" INEXISTENTE"));
                return FinRemesa::Rechazada;
            }
        }
    }
    const auto sumas = ConstantesSumaMovtoEmpresa(kOrigen);
    const auto fecha = LeeFecha(d.feDoc);
    const auto vto = LeeFecha(d.vencimiento);
    if (!sumas || !fecha || !vto) {
        // An error already set is shown as it is. Without one the message speaks of the dates, so
        // there is something to tell in either case.
        if (Err().numero == 0)
            PonErr(E_FAIL_, kOrigen, QStringLiteral("Fechas de la remesa no válidas"));
        MuestraErrorProducido();
        return FinRemesa::Fallida;
    }
    PresentadorNorma19 p;
    p.nif = d.nif;
    p.nombre = d.presentador;
    p.sufijo = d.sufijo.trimmed();
    p.entidad = d.entidad.trimmed();
    p.oficina = d.oficina.trimmed();
    p.fecha = *fecha;
    p.vencimiento = *vto;
    const QString final = RutaLocal(CarpetaRemesas() + d.fichero);
    // Empty when no copy is asked for, and finales then has a single name. The temporary names
    // keep the same positions: 0 for the file and 1 for the copy.
    const QString finalCopia
        = d.disquete ? RutaLocal(VlrIniLetraDisquetera(QStringLiteral("G")) + QStringLiteral(":\\") + d.fichero) : QString();
    QStringList finales { final };
    if (!finalCopia.isEmpty())
        finales << finalCopia;
    SoportesRemesa soportes(dalvex, finales);
    const QString temporal = soportes.temporales().at(0);
    const QString temporalCopia = finalCopia.isEmpty() ? QString() : soportes.temporales().at(1);

    // The folder of the file, as the writer opens it; CREADIR tells its own failure.
    if (!CREADIR(CarpetaRemesas()))
        return FinRemesa::Fallida;
    RecuperacionSoportes recuperados;
    Corrida c { d, *fecha, *vto, *sumas, {}, false, {}, {}, {}, {}, {}, {} };
    ResumenNorma19 resumen;
    bool enSuSitio = true;
    // The lambdas refer to locals of this function and hand their results back through them:
    // recuperados, resumen, c and enSuSitio are read after the work ends. For that reason t must
    // not outlive the function.
    TrabajoSemaforo t;
    t.origen = kOrigen;
    t.semaforo = dalvex;
    // Under the mark no other run is writing its files: those of dead sessions are
    // put in place or removed.
    t.antes = [&](SalidaTrabajo&) { return RecuperaSoportes(dalvex, finales, recuperados); };
    t.trabajo = [&](SalidaTrabajo& s) {
        // The chain stops at the first step that fails. The check comes first because it can take
        // receipts out of the lists from which the file and the entries are built. The file is
        // written before the posting, so a failure to write it means that nothing is posted.
        const bool hecho = revisaPreparados(c, grupos, recibos, recnos) && soportes.crea()
            && GrabaSoporteNorma19(temporal, temporalCopia, p, recibos, k.NdDeciMonedaBase, resumen)
            && contabiliza(c, grupos, d.preparados + c.borrados) && soportes.anota();
        s.rechazo = c.error;
        s.avisado = c.avisado;
        return hecho;
    };
    t.despues = [&](bool hecho) {
        if (!hecho) {
            // On success contabiliza has already deleted these rows together with the gathered
            // ones, so this separate step is needed only when the run did not succeed.
            quitaPreparadosSinMovimiento(c.borrados);
            return;
        }
        TrasContabilizarRemesa();
        // The files take their final names only after a successful run, so a refused one does not
        // put its file in place.
        enSuSitio = soportes.ponEnSuSitio();
    };
    t.muestraRechazo = [](const QString& rechazo) {
        MuestraMensaje(rechazo + SaltosDeLinea(2) + QStringLiteral("No se ha grabado la Remesa"), vbExclamation, rechazo);
    };
    const FinTrabajo fin = TrabajaBajoSemaforo(t);
    // Told whatever the outcome, since the recovery concerns files of earlier runs and not of this
    // one.
    if (const QString aviso = TextoRecuperacion(recuperados); !aviso.isEmpty())
        MuestraMensaje(aviso, vbExclamation);
    if (fin != FinTrabajo::Hecho)
        return FinDeTrabajo<FinRemesa>(fin);
    if (!enSuSitio) {
        // Posted: the file stays under its temporary name for the user to rename.
        PonErr(E_FAIL_, kOrigen,
            QStringLiteral("Remesa contabilizada; el soporte queda en ") + temporal
                + (temporalCopia.isEmpty() ? QString() : QStringLiteral(" y ") + temporalCopia));
        // The run still ends as Hecha after this message, because its entries are written, and the
        // summary follows as usual.
        MuestraErrorProducido();
    }
    // The two lists name receipts that were marked on the grid but are neither in the file nor in
    // the entries, so the user can see why the totals differ.
    MuestraResumenNorma19(resumen, k.NdDeciMonedaBase, c.fuera, c.sinMovimiento);
    return FinRemesa::Hecha;
}

} // namespace velmor
