/*
 * Reads the fixed-record file in which a bank sends back unpaid direct debits, turns it into typed
 * rows and posts those rows as accounting entries. LeeSoporteDevoluciones passes the bytes to
 * LeeDatosDevoluciones, which checks sequence and group totals and makes a row from each record it
 * accepts. The row type steers all later work: CO opens a group, LR is a returned receipt, TO
 * closes the group, CP and TP are head and tail. GrabaDevoluciones checks date and accounts, asks
 * the user, restores record order and then has postaDevoluciones build and write the entries under
 * the accounting semaphore. Properties and owners are read from DaoBaseKum, accounts and entries
 * from ConexionDalVex.
 */
#include "receipts/FunRboDvBanco.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunLimitesFecha.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "receipts/AsientosRecibos.h"
#include "receipts/SqlRecibos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <optional>

namespace velmor
{

namespace
{

const QString kOrigenDv = QStringLiteral("frmRboDvBanco");
// Day zero of Automation dates; postaDevoluciones writes it in EfCan of each new line.
const QDate kDiaCeroDv(1899, 12, 30);

// Characters 0x80 to 0x9F of Windows-1252; the five it leaves free keep their code.
constexpr char16_t k1252[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };

// A field position of the record, counted from 1.
QString campo(const QString& r, int desde, int largo)
{
    // mid counts from 0, so position 5 with length 9 is mid(4, 9). The record is padded before it
    // gets here, so a field near its end still has its full width.
    return r.mid(desde - 1, largo);
}

// A count or amount field: digits with blanks around them.
std::optional<qint64> numero(const QString& t)
{
    const QString s = t.trimmed();
    // A field of blanks is not a number, rather than zero. Eighteen digits always fit a qint64,
    // whose maximum has nineteen, so the conversion below cannot overflow.
    if (s.isEmpty() || s.size() > 18)
        return std::nullopt;
    // Only the digits 0 to 9 pass: a sign, a decimal point or a blank between digits ("12 34")
    // makes the whole field not a number.
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return s.toLongLong();
}

// The ten-character count or amount field at desde of record ln; when it is not a
// number, the run-time error box and nothing.
std::optional<qint64> leeNumero(const QString& reg, int desde, const QString& ln)
{
    const QString t = campo(reg, desde, 10);
    const auto v = numero(t);
    if (!v) {
        // The box does not stop the reading. The caller gets nothing back and decides what to
        // leave out: the amount of a 56, or one comparison of a 58.
        PonErr(13, kOrigenDv,
            QStringLiteral("No coinciden los tipos: '") + t + QStringLiteral("' en la línea ") + ln
                + QStringLiteral(", posición ") + QString::number(desde));
        MuestraErrorProducido();
    }
    return v;
}

// Turns "150324" into "15/03/2024"; the century is fixed at 20. The digits are not checked here:
// the result is plain text, and the code that needs a date passes it through LeeFecha.
QString fechaDv(const QString& ddmmyy)
{
    return ddmmyy.left(2) + u'/' + ddmmyy.mid(2, 2) + QStringLiteral("/20") + ddmmyy.mid(4, 2);
}

// Importe counts in ten-thousandths, hence the factor 100: 12345 cents become 1234500
// ten-thousandths, that is 123.45.
QString importeCentimos(qint64 centimos)
{
    return FormateaImporte(Importe::deDiezmilesimas(centimos * 100));
}

void muestraFallo(const QString& t)
{
    MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(7), vbInformation, QString());
}

// A row with all its columns present, so they can be assigned by index; those the caller does not
// fill stay empty. DvReg keeps the record number, which OrdenaPorRegistro needs to bring back the
// order of the file.
FilaDevolucion fila(const QString& tipo, int n)
{
    FilaDevolucion f(NumColsDevolucion);
    f[DvTipo] = tipo;
    f[DvReg] = QString::number(n);
    return f;
}

} // namespace

// One byte gives exactly one QChar, so a position in the bytes is the same position in the text
// and the fixed fields stay aligned. The string starts uninitialized and the loop writes all of
// it. Outside 0x80 to 0x9F the byte value is already the Unicode code.
QString DeWindows1252(const QByteArray& bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? k1252[b - 0x80] : char16_t(b));
    }
    return r;
}

// Walks the records with a small state machine whose state names what has just been read: CP
// nothing yet, CO between groups, LR inside a group, TP after the closing record. A bad record
// ends the loop at once, while totals that differ in a 58 let it go on. Either way the function
// returns false and the rows read so far stay in r.filas.
bool LeeDatosDevoluciones(const QByteArray& datos, LecturaDevoluciones& r)
{
    r.fallo.clear();
    r.filas.clear();
    // Records of 164 bytes, their count rounded half to even.
    const qint64 largo = datos.size();
    qint64 registros = largo / LargoRegistroDevolucion;
    const qint64 resto = largo % LargoRegistroDevolucion;
    // A last record without its CR LF (162 bytes) is over half and counts, while one stray byte at
    // the end does not. Exactly half, 82 bytes, goes to the even count: after 3 records it makes
    // 4, after 2 it stays 2.
    if (resto * 2 > LargoRegistroDevolucion || (resto * 2 == LargoRegistroDevolucion && registros % 2 == 1))
        ++registros;
    QString estado = QStringLiteral("CP");
    int regSoporte = 0, rbosSoporte = 0, regOrdenante = 0, rbosOrdenante = 0;
    qint64 sumaSoporte = 0, sumaOrdenante = 0;
    QString vtoOrdenante;
    for (qint64 n = 1; n <= registros; ++n) {
        const qint64 inicio = (n - 1) * LargoRegistroDevolucion;
        const QString ln = QString::number(n);
        // Fixed places; a last record cut short is read as blanks where it ends.
        const QString reg = DeWindows1252(datos.mid(inicio, LargoDatosDevolucion)).leftJustified(LargoDatosDevolucion);
        if (campo(reg, 3, 2) != QLatin1String("90")) {
            r.fallo = QStringLiteral("3ª y 4ª posición Línea ") + ln + QStringLiteral(", no igual '90'");
            break;
        }
        const QString codigo = campo(reg, 1, 2);
        static const QStringList kCodigos { QStringLiteral("51"), QStringLiteral("53"), QStringLiteral("56"),
            QStringLiteral("58"), QStringLiteral("59") };
        // Checked apart from the sequence so that an unknown code and a known code in the wrong
        // place give different messages.
        if (!kCodigos.contains(codigo)) {
            r.fallo = QStringLiteral("1ª Posición Línea ") + ln + QStringLiteral(" NO=5;   la 2ª NO=1,3,6,8 o 9");
            break;
        }
        // A 51 is valid only as the first record, a 53 or 59 only between groups, a 56 or 58 only
        // inside one. No code is accepted in state TP, so a record after the 59 is out of
        // sequence. A group without a 56 and a file without groups both pass.
        const bool enSecuencia = (estado == QLatin1String("CP") && codigo == QLatin1String("51"))
            || (estado == QLatin1String("CO") && (codigo == QLatin1String("53") || codigo == QLatin1String("59")))
            || (estado == QLatin1String("LR") && (codigo == QLatin1String("56") || codigo == QLatin1String("58")));
        if (!enSecuencia) {
            r.fallo = QStringLiteral("La línea ") + ln + QStringLiteral(" está fuera de secuencia");
            break;
        }
        if (codigo == QLatin1String("51")) {
            regSoporte = 1;
            rbosSoporte = 0;
            sumaSoporte = 0;
            estado = QStringLiteral("CO");
            FilaDevolucion f = fila(QStringLiteral("CP"), int(n));
            f[DvTxLocal] = campo(reg, 5, 9) + campo(reg, 14, 3);
            f[DvNombre] = campo(reg, 29, 40);
            f[DvConcepto] = campo(reg, 89, 4) + campo(reg, 93, 4);
            f[DvVto] = fechaDv(campo(reg, 17, 6));
            // The date of the 51 is also handed to the caller apart from the row, in feDoc.
            r.feDoc = f[DvVto];
            r.filas << f;
        } else if (codigo == QLatin1String("53")) {
            ++regSoporte;
            // The group counters start again with each 53, which counts as the first record of its
            // own group; those of the whole file run on.
            regOrdenante = 1;
            rbosOrdenante = 0;
            sumaOrdenante = 0;
            // The charge date stands only in the 53, so it is kept here and copied to each 56 of
            // the group.
            vtoOrdenante = fechaDv(campo(reg, 23, 6));
            estado = QStringLiteral("LR");
            FilaDevolucion f = fila(QStringLiteral("CO"), int(n));
            f[DvTxLocal] = campo(reg, 5, 9) + campo(reg, 14, 3);
            f[DvNombre] = campo(reg, 29, 40);
            f[DvConcepto] = campo(reg, 69, 20);
            r.filas << f;
        } else if (codigo == QLatin1String("56")) {
            FilaDevolucion f = fila(QStringLiteral("LR"), int(n));
            // Not a number: neither summed nor shown, so the posting gives it no line.
            if (const auto c = leeNumero(reg, 89, ln)) {
                sumaSoporte += *c;
                sumaOrdenante += *c;
                f[DvImporte] = importeCentimos(*c);
            }
            // Counted even when the amount could not be read: the 58 states how many records there
            // are, and the counts must match it whatever the amounts hold.
            ++regSoporte;
            ++regOrdenante;
            ++rbosSoporte;
            ++rbosOrdenante;
            const QString concepto = campo(reg, 115, 40);
            const QString motivo = campo(reg, 155, 1);
            // The 40 characters of text may carry the premises after an "@". "RECIBO MAYO@LOCAL 3"
            // with reason 2 gives the text "RECIBO MAYO M2" and the premises "LOCAL 3". Without an
            // "@" the whole field is the text and the premises stay empty.
            const qsizetype p = concepto.indexOf(u'@');
            f[DvMarca] = Constantes().DibujoCarita;
            f[DvMotivo] = motivo;
            f[DvCdFin] = campo(reg, 99, 6);
            f[DvCdPro] = campo(reg, 105, 10);
            f[DvTxLocal] = p < 0 ? QString() : concepto.mid(p + 1);
            f[DvNombre] = campo(reg, 29, 40);
            f[DvConcepto] = (p < 0 ? concepto : concepto.left(p)) + QStringLiteral(" M") + motivo;
            f[DvVto] = vtoOrdenante;
            r.filas << f;
        } else if (codigo == QLatin1String("58")) {
            // The closing record counts itself before the comparison: a 53, two 56 and the 58 make
            // 4 records and 2 returns.
            ++regSoporte;
            ++regOrdenante;
            estado = QStringLiteral("CO");
            // A field that is not a number skips its comparison after the error box.
            const auto compara = [&](int desde, qint64 calculado, const QString& t) {
                // A difference is shown at once and the reading goes on, so one pass reports the
                // faults of several groups. r.fallo keeps the last one, which is enough to make
                // the whole reading fail.
                if (const auto v = leeNumero(reg, desde, ln); v && *v != calculado) {
                    r.fallo = t;
                    muestraFallo(t);
                }
            };
            compara(115, regOrdenante, QStringLiteral("Nº de Registros Ordenante no coincide"));
            compara(105, rbosOrdenante, QStringLiteral("Nº Devoluciones Ordenante no coincide"));
            compara(89, sumaOrdenante, QStringLiteral("Total Ordenante no coincide con la suma de Recibos"));
            FilaDevolucion f = fila(QStringLiteral("TO"), int(n));
            f[DvNombre] = QStringLiteral("NºDev/NºRgtros");
            f[DvConcepto] = QStringLiteral("Totales Finca");
            // In total rows this column holds counts such as "2 / 4", not a date, so code that
            // reads DvVto as a date must look at the row type first.
            f[DvVto] = QString::number(rbosOrdenante) + QStringLiteral(" / ") + QString::number(regOrdenante);
            f[DvImporte] = importeCentimos(sumaOrdenante);
            r.filas << f;
        } else {
            // The 51 and the 59 count too: with one group of two returns the row shows "2 / 6".
            ++regSoporte;
            estado = QStringLiteral("TP");
            FilaDevolucion f = fila(QStringLiteral("TP"), int(n));
            f[DvNombre] = QStringLiteral("NºDev/NºRgtros");
            f[DvConcepto] = QStringLiteral("Totales Soporte");
            f[DvVto] = QString::number(rbosSoporte) + QStringLiteral(" / ") + QString::number(regSoporte);
            f[DvImporte] = importeCentimos(sumaSoporte);
            r.filas << f;
        }
    }
    // Catches a file that stops before its 59, and also an empty one, where the loop never runs
    // and the state is still CP. An earlier fault is kept, as it says more.
    if (r.fallo.isEmpty() && estado != QLatin1String("TP"))
        r.fallo = QStringLiteral("Última línea del soporte no es 'Línea Total Presentador'");
    if (!r.fallo.isEmpty()) {
        muestraFallo(r.fallo);
        return false;
    }
    return true;
}

// When the file cannot be opened the user sees the system's reason first. The empty data then go
// through the normal reading, which clears the old rows, finds no closing record and returns
// false.
bool LeeSoporteDevoluciones(const QString& fichero, LecturaDevoluciones& r)
{
    QFile f(FicheroLocalDevoluciones(fichero));
    QByteArray datos;
    if (f.open(QIODevice::ReadOnly))
        datos = f.readAll();
    else {
        PonErr(53, kOrigenDv, QStringLiteral("No se puede abrir ") + fichero + QStringLiteral(": ") + f.errorString());
        MuestraErrorProducido();
    }
    return LeeDatosDevoluciones(datos, r);
}

// Returns the reason for refusing the entry code, or an empty text when it can be used. txAs is
// cleared first and filled only at the end, so a title means that all the checks passed.
QString CompruebaAsientoDevolucion(const QString& cdAs, QString& txAs)
{
    txAs.clear();
    if (cdAs.isEmpty())
        return QStringLiteral("Indicar Asiento Devolución Recibos");
    // The code must be among those set up for returned receipts, with the same upper and lower
    // case.
    if (!VlrIniAstoDevolRbos(QStringLiteral("G")).contains(cdAs, Qt::CaseSensitive))
        return QStringLiteral("El Asiento no esta en las Constantes");
    const Base& d = Estado().ConexionDalVex;
    std::optional<QVariantList> cab;
    if (!fincas::PrimeraFila(d,
            QStringLiteral("SELECT TxAs, CdCnt FROM ") + recibos::Tabla(d, "Asien")
                + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
            { cdAs }, cab))
        return Err().descripcion;
    if (!cab)
        return QStringLiteral("Código Asiento Inexistente");
    if (cab->value(0).isNull())
        return QStringLiteral("Asiento con titulo NULO");
    if (cab->value(0).toString().isEmpty())
        return QStringLiteral("Asiento sin titulo");
    const QString cdCnt = cab->value(1).toString();
    std::optional<QVariantList> cnt;
    if (!fincas::PrimeraFila(d,
            QStringLiteral("SELECT CntAuto, CtrlDia FROM ") + recibos::Tabla(d, "ContarDalVex")
                + QStringLiteral(" WHERE CdCnt = ?"),
            { cdCnt }, cnt))
        return Err().descripcion;
    if (!cnt)
        return QStringLiteral("Asiento con contador ") + cdCnt + QStringLiteral(" Inexistente");
    // The numbers of the new entries are drawn from this counter by postaDevoluciones, one for
    // each group and with no user to type them, so a manual counter is of no use here.
    if (cnt->value(0).toString() == QLatin1String("N"))
        return QStringLiteral("El contador de Devoluciones Banco debe ser Automático");
    if (cnt->value(1).toString() == QLatin1String("S"))
        return QStringLiteral("El contador de Devoluciones Banco no debe controlar el dia");
    txAs = cab->value(0).toString();
    return {};
}

// Shows the first fault and returns the field it belongs to, or Ninguno when both are right. It
// only sees that the file exists; opening it is left to LeeSoporteDevoluciones.
CampoDevolucion CompruebaDatosLectura(const QString& cdAs, const QString& fichero)
{
    QString txAs;
    if (const QString m = CompruebaAsientoDevolucion(cdAs, txAs); !m.isEmpty()) {
        MuestraMensaje(m, vbInformation);
        return CampoDevolucion::CdAs;
    }
    if (fichero.trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Disco y Nombre del Fichero Devuelto por el Banco"), vbInformation);
        return CampoDevolucion::Fichero;
    }
    if (!QFileInfo(FicheroLocalDevoluciones(fichero)).isFile()) {
        MuestraMensaje(QStringLiteral("El Nombre del Fichero Devuelto por el Banco NO EXISTE"), vbInformation);
        return CampoDevolucion::Fichero;
    }
    return CampoDevolucion::Ninguno;
}

namespace
{

// The open year (two digits) a day belongs to: the previous or the current one;
// empty when the day lies in neither.
QString ejercicioAbiertoDe(const QDate& dia)
{
    // Each range takes its first day and leaves out its last limit, so the day iniActu belongs to
    // the current year only. If the limits cannot be had the result is empty too, and the caller
    // words it as a day of no open year.
    if (const auto l = LimitesDeEjercicios()) {
        if (dia >= l->iniAnte && dia < l->iniActu)
            return Constantes().AnnoEjerAnte;
        if (dia >= l->iniActu && dia < l->tope)
            return Constantes().AnnoEjerActu;
    }
    return {};
}

} // namespace

// Checks first the date and then, only if that is right, what the rows name in both databases. It
// reads in three queries and then walks the rows in memory, stopping at the first fault, which is
// shown to the user. A database error has its own box and also gives false.
bool CompruebaFechaYCuentas(const QString& feDoc, const QList<FilaDevolucion>& filas)
{
    QString m;
    if (!LeeFecha(feDoc)) {
        m = QStringLiteral("Indicar Fecha del Asiento Devolucion Recibos");
    } else if (!FechaDentroLimites(feDoc, QString())) {
        m = QStringLiteral("Fecha fuera Límites");
        // Adds how to get out of the refusal: a day of the other open year can be posted after
        // changing the working year, a day of neither needs another date. When the day is of the
        // working year itself, nothing is added.
        const QString y = ejercicioAbiertoDe(*LeeFecha(feDoc));
        if (y.isEmpty())
            m += SaltosDeLinea(2) + QStringLiteral("El ") + feDoc
                + QStringLiteral(" no es de ningún Ejercicio abierto: indique otra Fecha del Asiento.");
        else if (y != Estado().EjerDeTrabajo)
            m += SaltosDeLinea(2) + QStringLiteral("El ") + feDoc + QStringLiteral(" es del Ejercicio ") + y
                + QStringLiteral(": para grabar con esa fecha, cambie el Ejercicio de Trabajo a ") + y
                + QStringLiteral(" (o indique otra Fecha del Asiento).");
    }
    if (m.isEmpty()) {
        const Base& d = Estado().ConexionDalVex;
        const Base& k = Estado().DaoBaseKum;
        const MayoresFinca& my = Mayores();
        // What the rows name, read once: the properties with their sections, their
        // owners, and the accounts (codes compared as the engine does).
        QStringList codigosFinca;
        for (const FilaDevolucion& f : filas)
            if (f.value(DvTipo) == QLatin1String("LR"))
                codigosFinca << f.value(DvCdFin).trimmed();
        codigosFinca.removeDuplicates();
        QHash<QString, QString> secciones;
        QSet<QString> propis, cuentas;
        // The bank account of section XXX is always looked up, as a property with no section falls
        // back to it.
        QStringList codigosCuenta { my.MayorBancoFinca + QStringLiteral("XXX") };
        const auto falla = [&] {
            MuestraErrorProducido();
            return false;
        };
        if (!EjecutaEnLista(k,
                QStringLiteral("SELECT CdFin, SeConFin FROM ") + recibos::Tabla(k, "Finca")
                    + QStringLiteral(" WHERE CdFin IN ("),
                {}, {}, QVariantList(codigosFinca.cbegin(), codigosFinca.cend()),
                [&](const QSqlQuery& q) {
                    // This query has to run before the one on accounts: the bank account of a
                    // property is its ledger code plus the section read here. A null section
                    // becomes XXX, as in postaDevoluciones, so that the account checked is the
                    // account posted.
                    const QString seccion
                        = q.value(1).isNull() ? QStringLiteral("XXX") : q.value(1).toString();
                    secciones.insert(q.value(0).toString().toUpper(), seccion);
                    codigosCuenta << my.MayorBancoFinca + seccion;
                })
            || !EjecutaEnLista(k,
                QStringLiteral("SELECT CdFin, CdPro FROM ") + recibos::Tabla(k, "Propi")
                    + QStringLiteral(" WHERE CdFin IN ("),
                {}, {}, QVariantList(codigosFinca.cbegin(), codigosFinca.cend()), [&](const QSqlQuery& q) {
                    // The bar keeps the two codes apart: without it "A" with "BC" and "AB" with
                    // "C" would be the same key.
                    propis.insert((q.value(0).toString() + u'|' + q.value(1).toString()).toUpper());
                }))
            return falla();
        for (const FilaDevolucion& f : filas)
            if (f.value(DvTipo) == QLatin1String("LR")) {
                const QString cdFin = f.value(DvCdFin).trimmed();
                codigosCuenta << my.MayorFinca + cdFin
                              << my.MayorPropietario + cdFin + f.value(DvCdPro).trimmed();
            }
        codigosCuenta.removeDuplicates();
        if (!EjecutaEnLista(d,
                QStringLiteral("SELECT CdCt FROM ") + recibos::Tabla(d, "Cuenta")
                    + QStringLiteral(" WHERE CdCt IN ("),
                {}, {}, QVariantList(codigosCuenta.cbegin(), codigosCuenta.cend()),
                [&](const QSqlQuery& q) { cuentas.insert(q.value(0).toString().toUpper()); }))
            return falla();
        // Both sides are put in upper case, so codes that differ only in case count as one
        // account.
        const auto hayCuenta = [&](const QString& cdCt) { return cuentas.contains(cdCt.toUpper()); };
        QString seccion;
        for (const FilaDevolucion& f : filas) {
            const QString tipo = f.value(DvTipo);
            // A new group forgets the section of the one before, so that its total cannot be
            // checked against another group's bank account.
            if (tipo == QLatin1String("CO"))
                seccion.clear();
            if (tipo != QLatin1String("LR") && tipo != QLatin1String("TO"))
                continue;
            if (tipo == QLatin1String("TO")) {
                // The bank line goes on the section of the last receipt.
                if (seccion.isEmpty())
                    continue;
                const QString cta = my.MayorBancoFinca + seccion;
                if (!hayCuenta(cta)) {
                    m = QStringLiteral("Cuenta Banco ") + cta + QStringLiteral(" NO EXISTE en Contabilidad");
                    break;
                }
                continue;
            }
            const QString cdFin = f.value(DvCdFin).trimmed();
            const QString cdPro = f.value(DvCdPro).trimmed();
            // The accounts are looked for before the property and the owner, so a receipt lacking
            // both is reported for its account.
            if (!hayCuenta(my.MayorFinca + cdFin)) {
                m = QStringLiteral("Cuenta Finca ") + cdFin + QStringLiteral(" NO EXISTE en Contabilidad");
                break;
            }
            if (!hayCuenta(my.MayorPropietario + cdFin + cdPro)) {
                m = QStringLiteral("Cuenta Propietario ") + cdFin + u' ' + cdPro
                    + QStringLiteral(" NO EXISTE en Contabilidad");
                break;
            }
            // The iterator also tells a property that is gone from one with a null section: the
            // second was stored as XXX and is found.
            const auto hallada = secciones.constFind(cdFin.toUpper());
            seccion = hallada == secciones.cend() ? QStringLiteral("XXX") : *hallada;
            if (hallada == secciones.cend()) {
                m = QStringLiteral("Finca ") + cdFin + QStringLiteral(" DESAPARECIDA en KUM");
                break;
            }
            if (!propis.contains((cdFin + u'|' + cdPro).toUpper())) {
                m = QStringLiteral("Propietario ") + cdFin + u' ' + cdPro + QStringLiteral(" DESAPARECIDO en KUM");
                break;
            }
        }
    }
    if (m.isEmpty())
        return true;
    MuestraMensaje(m, vbInformation);
    return false;
}

// Counts groups by their CO rows, but receipts only while they carry the mark. A marked receipt
// with no readable amount adds one to the count and nothing to the sum.
QString TotalesDevolucion(const QList<FilaDevolucion>& filas)
{
    int fincas = 0, recibos = 0;
    Importe suma;
    const QString carita = Constantes().DibujoCarita;
    for (const FilaDevolucion& f : filas) {
        if (f.value(DvTipo) == QLatin1String("CO"))
            ++fincas;
        else if (f.value(DvTipo) == QLatin1String("LR") && f.value(DvMarca) == carita) {
            ++recibos;
            suma += LeeImporte(f.value(DvImporte)).value_or(Importe());
        }
    }
    return QStringLiteral("NºFincas=") + QString::number(fincas) + QStringLiteral(", con ") + QString::number(recibos)
        + QStringLiteral(" Rbos.Devueltos por ") + FormateaImporte(suma) + u' ' + Constantes().TxMonedaBase;
}

// Builds a text key for column c in DvOrden and sorts by it, ascending. The key ends in the row's
// present position in seven digits, so no two keys are equal and rows with the same value keep the
// order they had.
void OrdenaDevoluciones(QList<FilaDevolucion>& filas, int c)
{
    for (int r = 0; r < filas.size(); ++r) {
        FilaDevolucion& f = filas[r];
        const int fila = r + 1; // the grid's row, under its title row
        QString k;
        if (c == DvCdFin || c == DvCdPro) {
            // Both code columns share one key, property and then owner, so a click on either gives
            // the same order.
            k = f.value(DvCdFin) + f.value(DvCdPro);
        } else if (c == DvVto) {
            // The first digit sets the blocks: groups 1, group totals 2, file total 3, header 4,
            // receipts 5. A receipt of 15/03/2024 gives "520240315", filled to "5202403150"; one
            // with no valid date gives "5000000000" and comes before the dated ones. The ten
            // characters are needed so that the position added afterwards falls in the same place
            // in each key.
            const QString t = f.value(DvTipo);
            const QString nueve = QStringLiteral("%1").arg(fila, 9, 10, QLatin1Char('0'));
            if (t == QLatin1String("CP"))
                k = QStringLiteral("4");
            else if (t == QLatin1String("CO"))
                k = QStringLiteral("1") + nueve;
            else if (t == QLatin1String("TO"))
                k = QStringLiteral("2") + nueve;
            else if (t == QLatin1String("TP"))
                k = QStringLiteral("3") + nueve;
            else if (const auto d = LeeFecha(f.value(DvVto)))
                k = QStringLiteral("5") + d->toString(QStringLiteral("yyyyMMdd"));
            else
                k = QStringLiteral("5");
            k = k.leftJustified(10, u'0');
        } else if (c == DvImporte) {
            // An amount that cannot be read counts as zero, here and in the comparison below.
            k = QString::number(LeeImporte(f.value(DvImporte)).value_or(Importe()).aDouble(), 'f', 4)
                    .rightJustified(32, u' ');
        } else {
            // Filled with blanks to a common width, so that a short text sorts before a longer one
            // that begins with it.
            k = f.value(c).toUpper().leftJustified(128, u' ');
        }
        f[DvOrden] = k + QStringLiteral("%1").arg(fila, 7, 10, QLatin1Char('0'));
    }
    if (c == DvImporte) {
        // Compares the amounts themselves, as the text key fails with negatives: aligned to the
        // right, -5 has a blank where -10 has its sign, and the blank would put -5 first.
        std::stable_sort(filas.begin(), filas.end(), [](const FilaDevolucion& a, const FilaDevolucion& b) {
            const auto ia = LeeImporte(a.value(DvImporte)).value_or(Importe());
            const auto ib = LeeImporte(b.value(DvImporte)).value_or(Importe());
            return ia < ib;
        });
        return;
    }
    std::stable_sort(filas.begin(), filas.end(),
        [](const FilaDevolucion& a, const FilaDevolucion& b) { return a.value(DvOrden) < b.value(DvOrden); });
}

// The zeros on the left make text order equal to number order: "X000000009" comes before
// "X000000010", while "9" would come after "10". postaDevoluciones depends on this order to keep
// each receipt inside its group.
void OrdenaPorRegistro(QList<FilaDevolucion>& filas)
{
    for (FilaDevolucion& f : filas)
        f[DvOrden] = u'X' + f.value(DvReg).rightJustified(9, u'0');
    std::stable_sort(filas.begin(), filas.end(),
        [](const FilaDevolucion& a, const FilaDevolucion& b) { return a.value(DvOrden) < b.value(DvOrden); });
}

namespace
{

// What one posting carries from GrabaDevoluciones to the job and back. An empty error after a
// failure means that the reason is in Err().
struct PostaDv {
    QDate dia;
    QString cdAs;
    QString cdCnt;
    ConstantesSumaMovto sumas;
    QString error; // a refusal with its reason
    bool avisado = false;
};

// True when the counter gave its number. Otherwise it writes a refusal naming counter and day,
// except for a database failure that already has an error number: there c.error stays empty so
// that the original error is the one reported.
bool numeroDv(PostaDv& c, const NumeroContador& n, const QString& cnt)
{
    if (n.dado())
        return true;
    if (n.resultado != Numeracion::ErrorBd || Err().numero == 0)
        c.error = QStringLiteral("El Contador ") + cnt + QStringLiteral(" no da Número para el ")
            + c.dia.toString(QStringLiteral("dd/MM/yyyy"));
    return false;
}

// A returned receipt already posted: its account, due date and amount.
using ClaveDv = std::tuple<QString, QDate, qint64>;

// Account in upper case and amount as a whole number of ten-thousandths, so that a row of the file
// and a line read from the database compare exactly.
ClaveDv claveDv(const QString& cdCt, const QDate& vto, const Importe& pts)
{
    return { cdCt.toUpper(), vto, pts.diezmilesimas() };
}

// Builds one entry for each CO row: a debit on the owner's account for each receipt and a credit
// on the bank account for the group total. The rows must come in record order. Nothing is written
// until all of them have been gone through, so a refusal halfway leaves no entry of the file
// behind.
bool postaDevoluciones(PostaDv& c, const QList<FilaDevolucion>& filas)
{
    const Base& dalvex = Estado().ConexionDalVex;
    const Base& kum = Estado().DaoBaseKum;
    // What the rows look up, read once: the properties' sections and the receipts'
    // accounts' returns already posted.
    QStringList fincasDv, cuentas;
    {
        // The sets hold the codes in upper case to drop repeats, and the lists keep the first
        // spelling found for the queries.
        QSet<QString> vistasF, vistasC;
        for (const FilaDevolucion& f : filas) {
            if (f.value(DvTipo) != QLatin1String("LR"))
                continue;
            const QString cdFin = f.value(DvCdFin).trimmed();
            const QString cdCt = Mayores().MayorPropietario + cdFin + f.value(DvCdPro).trimmed();
            if (!vistasF.contains(cdFin.toUpper())) {
                vistasF.insert(cdFin.toUpper());
                fincasDv << cdFin;
            }
            if (!vistasC.contains(cdCt.toUpper())) {
                vistasC.insert(cdCt.toUpper());
                cuentas << cdCt;
            }
        }
    }
    QHash<QString, QString> secciones;
    if (!EjecutaEnLista(kum,
            QStringLiteral("SELECT CdFin, SeConFin FROM ") + recibos::Tabla(kum, "Finca")
                + QStringLiteral(" WHERE CdFin IN ("),
            {}, {}, QVariantList(fincasDv.cbegin(), fincasDv.cend()), [&](const QSqlQuery& q) {
                // Null sections are not stored: the lookup further down gives XXX for a property
                // that is not in the table.
                if (!q.value(1).isNull())
                    secciones.insert(q.value(0).toString().toUpper(), q.value(1).toString());
            }))
        return false;
    // A returned receipt already posted from this or another workstation, collected
    // since or not: another return of the same receipt has another charge date.
    QMap<ClaveDv, std::pair<qint32, QString>> previas; // the first one by Recno
    {
        QList<std::pair<qint64, std::pair<ClaveDv, std::pair<qint32, QString>>>> leidas;
        if (!EjecutaEnLista(dalvex,
                QStringLiteral("SELECT RECNO, CdCt, Vto, Pts, NdAs, Chafe, CdDo FROM ")
                    + recibos::Tabla(dalvex, "Movtos")
                    + QStringLiteral(" WHERE TipVto = 'DR' AND DoH = 'D' AND CdCt IN ("),
                {}, {}, QVariantList(cuentas.cbegin(), cuentas.cend()), [&](const QSqlQuery& q) {
                    // Without a due date or an amount there is no key to compare with.
                    if (q.value(2).isNull() || q.value(3).isNull())
                        return;
                    leidas.append({ q.value(0).toLongLong(),
                        { claveDv(q.value(1).toString(), FechaDe(q.value(2)), ImporteDe(q.value(3))),
                            { q.value(4).toInt(),
                                NombreAsiento(q.value(4).toInt(), FechaDe(q.value(5))) + QStringLiteral(" (")
                                    + q.value(6).toString() + u')' } } });
                }))
            return false;
        // The query asks for no order, so the lines are sorted by RECNO before filling the map.
        // The first one stays, and the refusal names the oldest entry when there are several.
        std::sort(
            leidas.begin(), leidas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& l : leidas)
            if (!previas.contains(l.second.first))
                previas.insert(l.second.first, l.second.second);
    }
    // Length allowed for the text of a line, 20 when the constant is not set.
    const int largoTxCo = Constantes().LongTxCo > 0 ? Constantes().LongTxCo : 20;
    const QVariant sinVto(QMetaType::fromType<QDate>());
    const auto cabeceras = std::count_if(
        filas.begin(), filas.end(), [](const FilaDevolucion& f) { return f.value(DvTipo) == QLatin1String("CO"); });
    FalloNumeracion fallo;
    // All the numbers are asked for at once, one for each CO row.
    const auto numeros = NumerosDeAsientos(Estado().ConexionDalVex, c.cdCnt, c.dia, int(cabeceras), false, fallo);
    if (!numeros)
        return numeroDv(c, fallo.numero, fallo.contador);
    QList<AsientoNuevo> asientos;
    qint32 ndAs = 0;
    QString cdDo, seccion;
    for (int i = 0; i < filas.size(); ++i) {
        const FilaDevolucion& f = filas.at(i);
        const QString tipo = f.value(DvTipo);
        const int ordAsto = i + 1;
        if (tipo == QLatin1String("CO")) {
            seccion.clear();
            // The entries made so far are the index of the next number, so each CO row has to add
            // exactly one entry.
            const NumerosAsiento& n = numeros->at(asientos.size());
            ndAs = n.as.numero;
            cdDo = c.cdCnt + n.doc.texto;
            asientos << AsientoNuevo { ndAs, c.dia,
                NombreAsiento(ndAs, c.dia) + QStringLiteral(" (") + cdDo + u')', {}, -1, 0, {} };
            continue;
        }
        if (tipo != QLatin1String("LR") && tipo != QLatin1String("TO"))
            continue;
        QString cdCt, txCo;
        QVariant vto;
        QString doH;
        if (tipo == QLatin1String("LR")) {
            const QString cdFin = f.value(DvCdFin).trimmed();
            seccion = secciones.value(cdFin.toUpper(), QStringLiteral("XXX"));
            cdCt = Mayores().MayorPropietario + cdFin + f.value(DvCdPro).trimmed();
            txCo = f.value(DvConcepto).left(largoTxCo);
            // With no valid date the line is posted with a null due date and skips the search for
            // an earlier posting.
            const auto d = LeeFecha(f.value(DvVto));
            vto = d ? QVariant(*d) : sinVto;
            doH = QStringLiteral("D");
        } else {
            // The credit goes to the bank account of the last receipt's section, or to XXX when
            // the group had none.
            if (seccion.isEmpty())
                seccion = QStringLiteral("XXX");
            cdCt = Mayores().MayorBancoFinca + seccion;
            txCo = QStringLiteral("Total Recibos Devueltos");
            vto = c.dia;
            doH = QStringLiteral("H");
        }
        // An amount that is not a number, or zero, gives no line.
        const auto pts = LeeImporte(f.value(DvImporte));
        // An unreadable amount was left out of the group total as well, so skipping its line keeps
        // the entry balanced: receipts of 100.00 and 50.00 plus an unreadable one give debits of
        // 100.00 and 50.00 and a credit of 150.00.
        if (!pts || pts->esCero())
            continue;
        if (tipo == QLatin1String("LR") && !vto.isNull()) {
            // The same account, due date and amount already in a DR debit means that this return
            // was posted before, for instance by reading the same file twice. The whole posting is
            // refused, not just this row.
            const auto previa = previas.constFind(claveDv(cdCt, vto.toDate(), *pts));
            if (previa != previas.cend()) {
                c.error = QStringLiteral("El Recibo devuelto de la cuenta ") + cdCt
                    + QStringLiteral(" con Vto ") + f.value(DvVto).trimmed()
                    + QStringLiteral(" ya está contabilizado en el Asiento ") + previa->second;
                return false;
            }
        }
        if (asientos.isEmpty())
            asientos << AsientoNuevo { ndAs, c.dia,
                NombreAsiento(ndAs, c.dia) + QStringLiteral(" (") + cdDo + u')', {}, -1, 0, {} };
        asientos.last().movtos << MovtoNuevo { { QStringLiteral("TipoMvto"), QStringLiteral("M") },
            { QStringLiteral("OrdAsto"), ordAsto }, { QStringLiteral("CSiCan"), QStringLiteral("P") },
            { QStringLiteral("EfCan"), kDiaCeroDv }, { QStringLiteral("NdCancel"), 0 },
            { QStringLiteral("CdAs"), c.cdAs }, { QStringLiteral("CdCt"), cdCt }, { QStringLiteral("CdSe"), seccion },
            { QStringLiteral("Dstn"), QString() }, { QStringLiteral("CdCo"), QString() },
            { QStringLiteral("TxCo"), txCo }, { QStringLiteral("CdDo"), cdDo }, { QStringLiteral("Vto"), vto },
            { QStringLiteral("TipVto"), QStringLiteral("DR") }, { QStringLiteral("Pts"), QVariant::fromValue(*pts) },
            { QStringLiteral("DoH"), doH }, { QStringLiteral("TipoDoc"), QString() },
            { QStringLiteral("EstaHecho"), QString() } };
    }
    return EscribeAsientos(dalvex, asientos, c.sumas, c.error, c.avisado);
}

} // namespace
// Offers a: and c: in any case and the other letters only when the settings hold a text for them.
QStringList UnidadesDevoluciones()
{
    QStringList u;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const QString letra(QLatin1Char { l });
        if (l == 'A' || l == 'C' || !GetSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), letra).isEmpty())
            u << letra.toLower() + QLatin1Char(':');
    }
    return u;
}

// "c:" gives "C:\". Nothing is returned when the root is not a folder that can be reached, such as
// a drive with no disk in it.
std::optional<QString> RaizUnidadDevoluciones(const QString& unidad)
{
    const QString raiz = unidad.left(1).toUpper() + QStringLiteral(":\\");
    if (!QFileInfo(RutaLocal(raiz)).isDir())
        return std::nullopt;
    return raiz;
}

namespace
{
// Only a root ends in a backslash, and it must not get a second one: "C:\" with "BANCO" gives
// "C:\BANCO", and that with "DEV" gives "C:\BANCO\DEV".
QString hijo(const QString& carpeta, const QString& nombre)
{
    return carpeta + (carpeta.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + nombre;
}
} // namespace

// The folder tree as lines: first the path down to the folder, then its subfolders one level
// deeper. "C:\BANCO" gives "c:\" at level 0 and "BANCO" at level 1, both marked true, and its
// subfolders at level 2 marked false.
QList<LineaCarpeta> LineasCarpeta(const QString& carpeta)
{
    QList<LineaCarpeta> l;
    const QStringList partes = carpeta.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString ruta;
    for (const QString& p : partes) {
        ruta = ruta.isEmpty() ? p + QLatin1Char('\\') : hijo(ruta, p);
        // The size before adding is the level of the line. Only the root path ends in a backslash,
        // so it alone is shown as a path in lower case; the others show their bare name.
        l.append({ ruta.endsWith(QLatin1Char('\\')) ? ruta.toLower() : p, ruta, int(l.size()), true });
    }
    const int nivel = int(l.size());
    const QDir d(RutaLocal(carpeta));
    for (const QString& h : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        l.append({ h, hijo(carpeta, h), nivel, false });
    return l;
}

QStringList FicherosCarpeta(const QString& carpeta)
{
    // Hidden and system files are listed too, which Qt leaves out unless asked.
    return QDir(RutaLocal(carpeta)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

QString NombreFicheroElegido(const QString& carpeta, const QString& fichero) { return hijo(carpeta, fichero).toUpper(); }

QString FicheroLocalDevoluciones(const QString& nombre)
{
    // Only a name with a drive letter, such as "C:\DEV.TXT", is translated to a local path; any
    // other is used as it stands.
    return nombre.size() >= 2 && nombre.at(1) == QLatin1Char(':') ? RutaLocal(nombre) : nombre;
}

// Runs the whole posting. Rechazada means that a check or the user stopped it before the job
// began, Fallida a database error on the way there; from the job on, the result is that of
// TrabajaBajoSemaforo. The caller's rows are left in record order once the user has said Yes.
FinDevolucion GrabaDevoluciones(
    const QString& cdAs, const QString& feDoc, QList<FilaDevolucion>& filas, const std::function<void()>& empezar)
{
    // The run's Cancel holds from its first statement.
    const Tanda corrida(Estado().sesion);
    LimpiaErr();
    if (!CompruebaFechaYCuentas(feDoc, filas))
        return FinDevolucion::Rechazada;
    const Base& dalvex = Estado().ConexionDalVex;
    std::optional<QVariantList> cab;
    // The code was checked when the file was read, but another user may have deleted it since. The
    // counter is also taken from here, as it stands now.
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT CdCnt FROM ") + recibos::Tabla(dalvex, "Asien")
                + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
            { cdAs }, cab)) {
        MuestraErrorProducido();
        return FinDevolucion::Fallida;
    }
    if (!cab) {
        const QString t = QStringLiteral("El Código Asiento HA DESAPARECIDO: ¿Quien lo ha Borrado?");
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(8), vbCritical, t);
        return FinDevolucion::Rechazada;
    }
    const QString permiso = QStringLiteral("Permiso para ORDENAR Flex y GENERAR Movimientos de Devolución");
    // No is the default button, so pressing Enter without reading posts nothing.
    if (MuestraCaja(SaltosDeLinea(6) + permiso + SaltosDeLinea(5) + QStringLiteral("           SI = Grabará el Soporte")
                + SaltosDeLinea(1) + QStringLiteral("           NO = Repite digitaciones") + SaltosDeLinea(8),
            vbYesNo + vbQuestion + vbDefaultButton2, permiso)
        != vbYes)
        return FinDevolucion::Rechazada;
    // Called only after the Yes and before the rows are moved, so the caller can get ready for the
    // long part.
    if (empezar)
        empezar();
    OrdenaPorRegistro(filas);
    const auto sumas = ConstantesSumaMovtoEmpresa(kOrigenDv);
    if (!sumas) {
        MuestraErrorProducido();
        return FinDevolucion::Fallida;
    }
    // The date can be dereferenced because CompruebaFechaYCuentas has already refused a text that
    // is not one.
    PostaDv c { *LeeFecha(feDoc), cdAs, cab->value(0).toString(), *sumas, {}, false };
    TrabajoSemaforo t;
    t.origen = kOrigenDv;
    t.semaforo = dalvex;
    // The job holds c and filas by reference, so both must outlive the call to TrabajaBajoSemaforo
    // below.
    t.trabajo = [&](SalidaTrabajo& s) {
        const bool hecho = postaDevoluciones(c, filas);
        s.rechazo = c.error;
        s.avisado = c.avisado;
        // A failure with neither a refusal nor an error text would tell the user nothing, so it
        // gets a general description and keeps the number and origin it had.
        if (!hecho && s.rechazo.isEmpty() && Err().descripcion.isEmpty())
            PonErr(Err().numero, Err().origen, QStringLiteral("No se han grabado las Devoluciones"));
        return hecho;
    };
    t.muestraRechazo = [](const QString& rechazo) {
        MuestraMensaje(rechazo + SaltosDeLinea(2) + QStringLiteral("No se han grabado las Devoluciones"), vbExclamation,
            rechazo);
    };
    const FinDevolucion fin = FinDeTrabajo<FinDevolucion>(TrabajaBajoSemaforo(t));
    if (fin == FinDevolucion::Hecha)
        MuestraMensaje(QStringLiteral("No se han detectado errores en esta actualización"), vbInformation);
    return fin;
}

} // namespace velmor
