/*
 * Imports the properties, concepts and owners of an MS-DOS program from dBASE files, adding only
 * the records whose key is not stored yet. EjecutaTraspaso drives a run: it reserves revision
 * numbers for properties, opens a transaction, calls one transfer function, sets the flag for that
 * file and commits, or undoes it all on a failure. The transfer functions share one path:
 * abreFuente opens the file, Recortador fits texts to their columns, and Preparada statements look
 * up and store each record. CorridaImporta carries the folder, the callbacks, the reserved
 * revisions and the lists of cut texts and omitted records, which are shown at the end.
 */
#include "import/FunImportaMS.h"

#include "accounting/AjustesKum.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/LectorDbf.h"
#include "platform/Registro.h"
#include "properties/FunFinca.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "accounting/ConstantesDalVex.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

namespace velmor
{

namespace
{

// Characters refused in a company key, because PathDatosMsDos uses the key as a folder name.
const QString kSeparadores = QStringLiteral("/\\:*?\"<>|");

// Anything but 437 in the setting, a blank included, selects code page 850.
PaginaDos paginaDos()
{
    return GetSetting(QStringLiteral("Discos"), QStringLiteral("BasesDeVelmor"), QStringLiteral("PaginaCodigosMsDos"))
               .trimmed()
            == QLatin1String("437")
        ? PaginaDos::CP437
        : PaginaDos::CP850;
}

// A statement prepared once and run for each record with bound values.
class Preparada
{
public:
    // A failed prepare leaves its error pending and the object in place; ejecuta then returns
    // false, so the transfer stops at the first use.
    Preparada(const Base& b, const QString& sql)
        : m_motor(b.motor())
        , m_q(b.db())
    {
        m_ok = m_q.prepare(sql);
        if (!m_ok)
            PonErrDeSql(m_q.lastError());
    }
    // Values are bound by position, so the list must follow the order of the question marks in the
    // statement.
    bool ejecuta(const QVariantList& valores)
    {
        if (!m_ok)
            return false;
        // Ends the result of the previous run, which a look-up that found no row leaves open,
        // before new values are bound.
        m_q.finish();
        for (int i = 0; i < valores.size(); ++i)
            m_q.bindValue(i, ValorParaMotor(m_motor, valores.at(i)));
        if (!m_q.exec()) {
            PonErrDeSql(m_q.lastError());
            return false;
        }
        return true;
    }
    // Runs a look-up; the first row's values, or nothing when there is none. ok false on failure.
    std::optional<QVariantList> fila(const QVariantList& valores, bool& ok)
    {
        ok = ejecuta(valores);
        // Nothing comes back both for a failure and for a missing row, so callers test ok before
        // they trust the answer.
        if (!ok || !m_q.next())
            return std::nullopt;
        QVariantList r;
        for (int i = 0; i < m_q.record().count(); ++i)
            r << m_q.value(i);
        // Closes the cursor once the row is copied, so it does not stay open while the same table
        // is written.
        m_q.finish();
        return r;
    }

private:
    Motor m_motor;
    QSqlQuery m_q;
    bool m_ok = false;
};

// Builds one question mark for each field: fields A and B give "(A, B) VALUES (?, ?)". The order
// of campos therefore fixes the order of the values given to ejecuta. Names go into the SQL as
// they are, so they must come from the code and not from data.
QString insercion(const Base& b, const QString& tabla, const QStringList& campos)
{
    return QStringLiteral("INSERT INTO ") + b.tabla(tabla) + QStringLiteral(" (") + campos.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// Text values on their way to one table: cut to the field's width and listed.
class Recortador
{
public:
    Recortador(CorridaImporta& c, const Base& b, const QString& tabla, const QString& fichero)
        : m_c(c)
        , m_b(b)
        , m_tabla(tabla)
        , m_fichero(fichero)
    {
    }
    // Set by the transfer loop before it converts a record; it is only used to name the record in
    // the list of cuts.
    int registro = 0;
    // Null stays null. For a column 3 wide, "ABCDE" is stored as "ABC" and the whole text is noted
    // in c.recortes. The name in origen serves that note only; the width comes from destino.
    QVariant texto(const QString& destino, const QVariant& v, const QString& origen)
    {
        if (v.isNull())
            return QVariant();
        const QString s = v.toString();
        // The width is asked of the base once per column and then kept, as this runs for several
        // fields of each record.
        auto i = m_anchos.find(destino);
        if (i == m_anchos.end())
            i = m_anchos.insert(destino, TamanoCampo(m_b, m_tabla, destino));
        // A width of zero or less sets no limit.
        if (*i > 0 && s.size() > *i) {
            m_c.recortes << Recorte { m_fichero, registro, origen + QStringLiteral(" -> ") + destino, s, *i };
            return s.left(*i);
        }
        // The empty literal in front turns a null string into an empty one, so it is not stored as
        // NULL.
        return QStringLiteral("") + s;
    }

private:
    CorridaImporta& m_c;
    Base m_b;
    QString m_tabla;
    QString m_fichero;
    QHash<QString, int> m_anchos;
};

// The result is false in every case, so a transfer can show the pending error and stop in one
// return.
bool falla()
{
    MuestraErrorProducido();
    return false;
}

void progreso(CorridaImporta& c, int valor)
{
    if (c.progreso)
        c.progreso(valor);
}

// EjecutaTraspaso counts the records through this same path, so the count and the transfer refer
// to one file.
QString rutaFuente(const CorridaImporta& c, const QString& tabla)
{
    return RutaLocal(c.pathDatos + QLatin1Char('\\') + tabla + QStringLiteral(".DBF"));
}

// Opens the source file in the folder of the run; false after the messages when it
// cannot be opened or holds no record.
bool abreFuente(CorridaImporta& c, LectorDbf& dbf, const QString& rotulo, const QString& tabla)
{
    if (c.rotulo)
        c.rotulo(rotulo);
    // An empty folder, or one that SubeDeCarpeta reports, is not opened at all and falls through
    // to the box for a file without records. A file that fails to open shows its own error first
    // and then that box too.
    if (!c.pathDatos.isEmpty() && !SubeDeCarpeta(c.pathDatos) && !dbf.abre(rutaFuente(c, tabla))) {
        PonErr(E_FAIL_, QStringLiteral("dBASE III"), dbf.error() + QStringLiteral(": ") + tabla);
        MuestraErrorProducido();
    }
    if (!dbf.abierto() || dbf.registros() == 0) {
        dbf.cierra();
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No existen ningun registro en el Fichero") + SaltosDeLinea(1)
                + QLatin1Char('<') + c.pathDatos + QLatin1Char('\\') + tabla + QLatin1Char('>') + SaltosDeLinea(3),
            vbInformation, QStringLiteral("Ese Fichero no tiene ningun Registro"));
        // A file without records is a failure for the caller as well: EjecutaTraspaso undoes the
        // transaction and sets no flag.
        return false;
    }
    dbf.primero();
    progreso(c, dbf.porcentaje());
    dbf.ultimo();
    // Leaves the file on its first record, where the transfer loops expect to start.
    dbf.primero();
    return true;
}

// A record that cannot be read stops the file: false after its message.
bool ilegible(LectorDbf& dbf, const QString& fichero)
{
    // The reader's error text is taken before the file is closed. The false that follows ends the
    // transfer, so the records already stored are undone too.
    PonErr(E_FAIL_, QStringLiteral("dBASE III"), dbf.error() + QStringLiteral(": ") + fichero);
    dbf.cierra();
    return falla();
}

// A value where a number is expected: one that is none is the run-time error of a type
// mismatch, shown, and leaves its field without value.
QVariant numerico(const QVariant& v)
{
    // Null and blank values pass without a box; entero and pesetas later turn them into null,
    // since NumeroDe finds no number in them.
    if (v.isNull() || v.toString().trimmed().isEmpty() || NumeroDe(v))
        return v;
    PonErr(13, QStringLiteral("TraspasaFincas"), QStringLiteral("No coinciden los tipos"));
    MuestraErrorProducido();
    // The import goes on after the box: only this field is lost, not the record.
    return QVariant();
}

void terminaFuente(CorridaImporta& c, LectorDbf& dbf)
{
    dbf.cierra();
    progreso(c, 100);
}

// A row whose key would be Null is not stored: the engine's refusal, shown.
void claveNula(const QString& rutina)
{
    PonErr(3058, rutina, QStringLiteral("El índice o la clave principal no puede contener un valor Null"));
    MuestraErrorProducido();
}

void omite(CorridaImporta& c, const QString& fichero, int registro, const QString& campo)
{
    // Only noted here; EjecutaTraspaso shows these lines together with the cut texts when the run
    // ends.
    c.omitidos << QStringLiteral("Fichero %1, registro %2: sin %3, no se importa").arg(fichero).arg(registro).arg(campo);
}

QVariant entero(const QVariant& v)
{
    const std::optional<Importe> n = NumeroDe(v);
    if (!n)
        return QVariant();
    // Rounds first and divides afterwards: 2.6 is 26000 ten-thousandths, becomes 30000 and gives
    // 3, where the division alone would give 2.
    const qint64 e = n->redondea(0).diezmilesimas() / 10000;
    return QVariant(e);
}

QVariant pesetas(const QVariant& v)
{
    const std::optional<Importe> n = NumeroDe(v);
    // A value that is no number stays null instead of becoming 0; the caller decides whether the
    // column takes NULL or zero.
    return n ? QVariant::fromValue(PesetasAMonedaBase(*n, Constantes().NdDeciMonedaBase)) : QVariant();
}

QVariant recortaEspacios(const QVariant& v)
{
    // Null stays null, while a text of blanks becomes an empty text.
    return v.isNull() ? v : QVariant(QStringLiteral("") + v.toString().trimmed());
}

// The first two characters of a trimmed postal code that reads as a number.
QString provinciaDe(const QVariant& cdPos)
{
    const QString t = cdPos.toString().trimmed();
    // Works on the text, so a leading zero is kept: "08001" gives "08". A blank code, or one that
    // is no number, gives an empty province.
    return NumeroDe(t) ? t.left(2) : QStringLiteral("");
}

} // namespace

QString NombreFicheroMsDos(FicheroMsDos f)
{
    switch (f) {
    case FicheroMsDos::Fincas:
        return QStringLiteral("FINCAS");
    case FicheroMsDos::Conceptos:
        return QStringLiteral("Concptos");
    case FicheroMsDos::Propietarios:
        // Goes to the return after the switch, so the function has a result for a value outside
        // the enum too.
        break;
    }
    return QStringLiteral("PROPIETA");
}

// Passes the mode and the value to the setting of the given file and returns what that setting
// answers; EjecutaTraspaso compares the answer with the value it sent to know that it was stored.
QString VlrIniTraspasado(FicheroMsDos f, const QString& modo, const QString& valor)
{
    switch (f) {
    case FicheroMsDos::Fincas:
        return VlrIniTraspaFincaMsDos(modo, valor);
    case FicheroMsDos::Conceptos:
        return VlrIniTraspaConcptoMsDos(modo, valor);
    case FicheroMsDos::Propietarios:
        break;
    }
    return VlrIniTraspaPropiMsDos(modo, valor);
}

// Divides by 166.386 in whole numbers, as times 1000 over 166386. For 1000 pesetas, 10000000
// ten-thousandths become 10000000000 / 166386 = 60101, that is 6.0101, or 6.01 with two decimals.
Importe PesetasAMonedaBase(const Importe& pesetas, int decimales)
{
    // An Importe counts ten-thousandths, so more than four decimals cannot be held.
    decimales = qBound(0, decimales, 4);
    // Ten-thousandths of the quotient, cut toward zero: rounding them to at most three
    // decimals gives the exact quotient's rounding.
    const __int128 num = __int128(pesetas.diezmilesimas()) * 1000;
    // The 128-bit type is needed for the product: times 1000, a 64-bit count would overflow from
    // about 922000 million pesetas.
    const __int128 den = 166386;
    if (decimales == 4) {
        const __int128 q = num / den;
        const __int128 r = num % den;
        // Rounds half away from zero. The remainder has the sign of the dividend, hence its
        // absolute value. For -5 pesetas the quotient is -300 and the remainder -84200; twice
        // 84200 is 168400, over 166386, so the result is -301, or -0.0301.
        const __int128 ajuste = (r < 0 ? -r : r) * 2 >= den ? (num < 0 ? -1 : 1) : 0;
        return Importe::deDiezmilesimas(std::int64_t(q + ajuste));
    }
    // Rounding to four decimals first would round twice: 0.00496 would pass through 0.0050 and
    // could end as 0.01 instead of 0.00.
    return Importe::deDiezmilesimas(std::int64_t(num / den)).redondea(decimales);
}

std::optional<QDate> InicioPeriodoLiquidado(const QDate& fin, const QString& periodo)
{
    // Months to go back from the month of the closing date. The letters are matched exactly, so a
    // lower-case one counts as unknown.
    static const QHash<QString, int> meses { { QStringLiteral("M"), 0 }, { QStringLiteral("B"), 1 },
        { QStringLiteral("T"), 2 }, { QStringLiteral("C"), 3 }, { QStringLiteral("S"), 5 },
        { QStringLiteral("A"), 11 } };
    const auto i = meses.find(periodo);
    if (!fin.isValid() || i == meses.end())
        return std::nullopt;
    // Starts from day 1, so a shorter month never alters the day: T with 30 June goes to 1 June
    // and, two months back, to 1 April.
    return QDate(fin.year(), fin.month(), 1).addMonths(-*i);
}

// Null, blank and unreadable values all give nothing; a caller that must tell a blank from a wrong
// value, as numerico does, tests for the blank itself.
std::optional<Importe> NumeroDe(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return Importe::deTexto(t);
}

std::optional<double> ParteDe(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

bool ClaveEmpresaUsable(const QString& clave)
{
    // The key becomes the last folder of a path, so it may neither stand for the current folder
    // nor hold two dots in a row: "A.B" passes, "A..B" does not.
    if (clave.trimmed().isEmpty() || clave == QLatin1String(".") || clave.contains(QLatin1String("..")))
        return false;
    for (const QChar ch : clave)
        if (ch.unicode() < 0x20 || kSeparadores.contains(ch))
            return false;
    return true;
}

bool LetraUsable(const QString& letra)
{
    if (letra.size() != 1)
        return false;
    // Compares the character's code, so an accented letter or Ñ is refused although it is a
    // letter.
    const char16_t u = letra.at(0).toUpper().unicode();
    return u >= u'A' && u <= u'Z';
}

QString PathDatosMsDos(const QString& letra, const QString& empresa)
{
    // An empty path means the letter or the key was refused; ExisteGuia and abreFuente both take
    // it as nothing to open.
    if (!LetraUsable(letra) || !ClaveEmpresaUsable(empresa))
        return QString();
    // Letter "c" and key "001" give C:\TBQ\KUM\001.
    return letra.toUpper() + QStringLiteral(":\\TBQ\\KUM\\") + empresa;
}

bool ExisteGuia(const QString& letra, const QString& empresa)
{
    const QString carpeta = PathDatosMsDos(letra, empresa);
    if (carpeta.isEmpty())
        return false;
    const QFileInfo f(RutaLocal(carpeta + QStringLiteral("\\GUIA.DBF")));
    // A folder that happens to bear the name does not count, only a file.
    return f.isFile() && f.fileName().toUpper() == QLatin1String("GUIA.DBF");
}

bool TraspasaConceptos(CorridaImporta& c)
{
    const QString fichero = NombreFicheroMsDos(FicheroMsDos::Conceptos);
    LectorDbf dbf(paginaDos());
    if (!abreFuente(c, dbf, QStringLiteral("Traspasa Fichero de Conceptos"), fichero))
        return false;
    const Base kum = Estado().DaoBaseKum;
    Recortador r(c, kum, QStringLiteral("Concpto"), fichero);
    Preparada busca(kum,
        QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Concpto"))
            + QStringLiteral(" WHERE CdFin = ? AND CdCo = ?"));
    Preparada alta(kum, insercion(kum, QStringLiteral("Concpto"), { "CdFin", "CdCo", "TxCoKUM", "NdColumna" }));
    for (; !dbf.fin(); dbf.siguiente()) {
        if (!dbf.leido())
            return ilegible(dbf, fichero);
        r.registro = dbf.numero();
        progreso(c, dbf.porcentaje());
        const QVariant clave = dbf.valor(QStringLiteral("C_CdCo"));
        if (clave.isNull()) {
            // A concept without its key is no failure: it goes into the final list and the import
            // continues.
            omite(c, fichero, r.registro, QStringLiteral("C_CdCo"));
            continue;
        }
        // The source joins both keys in one field: "00112" gives property "001" and concept "12".
        const QVariant cdFin = r.texto(QStringLiteral("CdFin"), clave.toString().left(3), QStringLiteral("C_CdCo"));
        const QVariant cdCo = r.texto(QStringLiteral("CdCo"), clave.toString().right(2), QStringLiteral("C_CdCo"));
        bool ok = false;
        const bool existe = busca.fila({ cdFin, cdCo }, ok).has_value();
        if (!ok)
            return falla();
        // A stored concept is left as it is. The look-up also sees rows added in this transaction,
        // so of two records with the same key the first one stays.
        if (existe)
            continue;
        const QVariant tx = dbf.valor(QStringLiteral("C_TxCo"));
        // A column that is no number is 0; one beyond a 16-bit integer is the run-time
        // overflow error, shown, and the concept is stored without its column.
        const QVariant columna = entero(dbf.valor(QStringLiteral("C_Colum")));
        QVariant col = qint64(0);
        if (!columna.isNull()) {
            const qint64 n = columna.toLongLong();
            if (n >= -32768 && n <= 32767) {
                col = n;
            } else {
                PonErr(6, QStringLiteral("TraspasaConceptos"), QStringLiteral("Desbordamiento"));
                MuestraErrorProducido();
                col = QVariant();
            }
        }
        // The values follow the field list of the insert; a missing text is stored as empty, not
        // as NULL.
        if (!alta.ejecuta({ cdFin, cdCo,
                tx.isNull() ? QVariant(QStringLiteral("")) : r.texto(QStringLiteral("TxCoKUM"), tx.toString().trimmed(),
                                                      QStringLiteral("C_TxCo")),
                col }))
            return falla();
    }
    terminaFuente(c, dbf);
    return true;
}

bool TraspasaFincas(CorridaImporta& c)
{
    const QString fichero = NombreFicheroMsDos(FicheroMsDos::Fincas);
    LectorDbf dbf(paginaDos());
    if (!abreFuente(c, dbf, QStringLiteral("Traspasa Fichero de Fincas"), fichero))
        return false;
    const Base kum = Estado().DaoBaseKum;
    Recortador rf(c, kum, QStringLiteral("Finca"), fichero);
    Recortador rc(c, kum, QStringLiteral("TxDeCol"), fichero);
    // These 11 fields, the 24 added by the loop and the last 4 make 39 columns. The list valores
    // below must be filled in this same order, because nothing but the position links a value to
    // its column.
    QStringList campos { "CdFin", "Sufijo", "SeConFin", "NdPropi", "ToHonor", "PeriLiq", "FeFraHono", "FeFinLiq",
        "FeIniLiq", "FaseLiq", "NdCols" };
    for (int i = 1; i <= 8; ++i)
        campos << QStringLiteral("Presi%1").arg(i, 2, 10, QLatin1Char('0'))
               << QStringLiteral("Servi%1").arg(i, 2, 10, QLatin1Char('0'))
               << QStringLiteral("VtoSrv%1").arg(i, 2, 10, QLatin1Char('0'));
    campos << "TxProvFon" << "TxResLegal" << "Observa" << "RevLiq";
    const QString tCol = kum.tabla(QStringLiteral("TxDeCol"));
    Preparada busca(kum, QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"));
    Preparada alta(kum, insercion(kum, QStringLiteral("Finca"), campos));
    Preparada buscaCol(kum, QStringLiteral("SELECT CdFin FROM ") + tCol + QStringLiteral(" WHERE CdFin = ? AND CdCol = ?"));
    Preparada altaCol(kum, insercion(kum, QStringLiteral("TxDeCol"), { "CdFin", "CdCol", "TxDeCol", "TotDeCol" }));
    Preparada cambiaCol(kum, QStringLiteral("UPDATE ") + tCol + QStringLiteral(" SET TxDeCol = ?, TotDeCol = ? WHERE CdFin = ? AND CdCol = ?"));
    Preparada borraCol(kum, QStringLiteral("DELETE FROM ") + tCol + QStringLiteral(" WHERE CdFin = ? AND CdCol = ?"));
    const QString vacio = QStringLiteral("");
    for (; !dbf.fin(); dbf.siguiente()) {
        if (!dbf.leido())
            return ilegible(dbf, fichero);
        rf.registro = dbf.numero();
        // Both cutters report on the same source record, so the two numbers must move together.
        rc.registro = rf.registro;
        progreso(c, dbf.porcentaje());
        auto v = [&dbf](const char* campo) { return dbf.valor(QLatin1String(campo)); };
        auto num = [&](const QString& campo) { return numerico(dbf.valor(campo)); };
        const QVariant codigo = v("F_CdFin");
        // A property without its code cannot be saved: left out after the error box.
        if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
            claveNula(QStringLiteral("TraspasaFincas"));
            continue;
        }
        const QVariant cdFin = rf.texto(QStringLiteral("CdFin"), codigo, QStringLiteral("F_CdFin"));
        bool ok = false;
        const bool existe = busca.fila({ cdFin }, ok).has_value();
        if (!ok)
            return falla();
        // A stored property is skipped whole: its columns in TxDeCol and its revision are not
        // touched either.
        if (existe)
            continue;

        const QDate feUliq = v("F_Feuliq").toDate();
        // An invalid date is stored as NULL in both FeFraHono and FeFinLiq, and it leaves FeIniLiq
        // without value as well.
        const QVariant fecha = feUliq.isValid() ? QVariant(feUliq) : QVariant();
        const QVariant periodo = v("F_Periodo");
        const std::optional<QDate> inicio = InicioPeriodoLiquidado(feUliq, periodo.toString());
        int ndCols = 0;
        for (const char* t : { "F_TxCol1", "F_TxCol2", "F_TxCol3", "F_TxCol4" })
            ndCols += v(t).isNull() ? 0 : 1;
        QString observa;
        for (const char* o : { "F_Obser1", "F_Obser2", "F_Obser3" }) {
            const QVariant linea = v(o);
            if (linea.isNull())
                continue;
            // The blank line goes only between texts: "A", null and "B" give A, an empty line and
            // B.
            if (!observa.isEmpty())
                observa += QStringLiteral("\r\n\r\n");
            observa += linea.toString();
        }
        // Only the last three characters of this field are stored, as Sufijo.
        const QVariant ordenante = v("F_Ordnante");
        QVariantList valores { cdFin,
            ordenante.isNull() ? QVariant() : rf.texto(QStringLiteral("Sufijo"), ordenante.toString().right(3), QStringLiteral("F_Ordnante")),
            rf.texto(QStringLiteral("SeConFin"), v("F_SeConFin"), QStringLiteral("F_SeConFin")), entero(num(QStringLiteral("F_NdVvdas"))),
            pesetas(num(QStringLiteral("F_ToHonor"))), rf.texto(QStringLiteral("PeriLiq"), periodo, QStringLiteral("F_Periodo")), fecha, fecha,
            inicio ? QVariant(*inicio) : QVariant(), QStringLiteral("CONTALIQ"), ndCols };
        const char* servicios[6] = { "F_Conser1", "F_Conser2", "F_Conser3", "F_Conser4", "F_Conser5", "F_Conser6" };
        // Adds Presi, Servi and VtoSrv for each number, in the order of campos. The source fills
        // only Presi01, Presi02 and Servi01 to Servi06; the other texts are empty.
        for (int i = 1; i <= 8; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            valores << (i == 1 ? rf.texto(QStringLiteral("Presi01"), v("F_Presidt"), QStringLiteral("F_Presidt"))
                            : i == 2 ? rf.texto(QStringLiteral("Presi02"), v("F_Telefo"), QStringLiteral("F_Telefo"))
                                     : QVariant(vacio));
            // The test on i also keeps the index inside the six names of servicios.
            valores << (i <= 6 ? rf.texto(QStringLiteral("Servi") + n, v(servicios[i - 1]), QLatin1String(servicios[i - 1]))
                               : QVariant(vacio));
            valores << QVariant(FechaCero());
        }
        // A code deleted and imported again never gets back a revision a window recorded.
        const auto revision = c.revisiones > 0 ? std::optional<qint64>(c.revision++) : NuevaRevisionLiq();
        // Uses up one reserved number: a reserve of 3 from 500 gives 500, 501 and 502. Skipped
        // records take none, and with the reserve at zero the next record asks NuevaRevisionLiq
        // for its own.
        if (c.revisiones > 0)
            --c.revisiones;
        if (!revision)
            return falla();
        valores << QStringLiteral("PROVISION FONDO VECINOS") << QStringLiteral("FONDO RESERVA LEGAL") << observa << *revision;
        if (!alta.ejecuta(valores))
            return falla();

        for (int n = 1; n <= 4; ++n) {
            const QString sufijo = QString::number(n);
            // The converted name is a temporary that lives until the end of this statement, which
            // is long enough for the call to v.
            const QVariant titulo = v(qPrintable(QStringLiteral("F_TxCol") + sufijo));
            const Importe total = NumeroDe(dbf.valor(QStringLiteral("F_ToCol") + sufijo)).value_or(Importe());
            if (total.esCero()) {
                // The property is new, but TxDeCol may still hold rows under its code. A column
                // whose total is zero, blank or unreadable must not keep such a row.
                if (!borraCol.ejecuta({ cdFin, n }))
                    return falla();
                continue;
            }
            const QVariant texto = titulo.isNull()
                ? QVariant(vacio)
                : rc.texto(QStringLiteral("TxDeCol"), titulo.toString().trimmed(), QStringLiteral("F_TxCol") + sufijo);
            const bool hay = buscaCol.fila({ cdFin, n }, ok).has_value();
            if (!ok)
                return falla();
            // The two statements take their values in different orders: the update has the keys
            // last, in its WHERE, and the insert has them first.
            if (!(hay ? cambiaCol.ejecuta({ texto, QVariant::fromValue(total), cdFin, n })
                      : altaCol.ejecuta({ cdFin, n, texto, QVariant::fromValue(total) })))
                return falla();
        }
    }
    terminaFuente(c, dbf);
    return true;
}

bool TraspasaPropietarios(CorridaImporta& c)
{
    const QString fichero = NombreFicheroMsDos(FicheroMsDos::Propietarios);
    LectorDbf dbf(paginaDos());
    if (!abreFuente(c, dbf, QStringLiteral("Traspasa Fichero de Propietarios"), fichero))
        return false;
    const Base kum = Estado().DaoBaseKum;
    const Base dalVex = Estado().ConexionDalVex;
    Recortador r(c, kum, QStringLiteral("Propi"), fichero);
    // There are 59 columns, and valores is filled by position in several steps below. A field
    // added or moved here needs the same change there, or the later values land in the wrong
    // columns.
    const QStringList campos { "CdFin", "CdPro", "CdPaisPropi", "NifPropi", "TxPropi", "DirPropi", "CdMuniPropi",
        "MuniPropi", "CdProviPropi", "ProviPropi", "TelefoPropi", "TituCtaPropi", "EnvRbPropi", "CccCtaPropi",
        "ReferBcoPropi", "CdPaisCorre", "NifCorre", "TxCorre", "DirCorre", "CdMuniCorre", "MuniCorre",
        "CdProviCorre", "ProviCorre", "TelefoCorre", "TituCtaCorre", "CccCtaCorre", "ReferBcoCorre", "EnvRbCorre",
        "CdPaisOtraD", "NifOtraD", "TxOtraD", "DirOtraD", "CdMuniOtraD", "MuniOtraD", "CdProviOtraD", "ProviOtraD",
        "TelefoOtraD", "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo", "NumDeRgtro", "ImProvFon", "ImResLegal",
        "Deposi", "PaHonor", "NdGtosPart", "CoefParti", "TxLocal01", "TxLocal02", "TxLocal03", "TxLocal04",
        "Obser01", "Obser02", "Obser03", "Obser04", "Obser05", "Obser06", "Obser07", "Obser08" };
    const QString tParte = kum.tabla(QStringLiteral("ParteProp"));
    Preparada busca(kum,
        QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Propi"))
            + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"));
    Preparada alta(kum, insercion(kum, QStringLiteral("Propi"), campos));
    // Stays empty when the DalVex base is not open; the owners are then imported with an empty
    // account number and an empty EnvRbPropi.
    std::optional<Preparada> cuenta;
    if (dalVex.valida())
        cuenta.emplace(dalVex,
            QStringLiteral("SELECT CCC, Clv09 FROM ") + dalVex.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ?"));
    Preparada buscaParte(kum, QStringLiteral("SELECT CdFin FROM ") + tParte + QStringLiteral(" WHERE CdFin = ? AND CdPro = ? AND CdCol = ?"));
    Preparada altaParte(kum, insercion(kum, QStringLiteral("ParteProp"), { "CdFin", "CdPro", "CdCol", "ParDeCol" }));
    Preparada cambiaParte(kum, QStringLiteral("UPDATE ") + tParte + QStringLiteral(" SET ParDeCol = ? WHERE CdFin = ? AND CdPro = ? AND CdCol = ?"));
    Preparada borraParte(kum, QStringLiteral("DELETE FROM ") + tParte + QStringLiteral(" WHERE CdFin = ? AND CdPro = ? AND CdCol = ?"));
    const QString mayor = Mayores().MayorPropietario;
    const QVariant vacio = QVariant(QStringLiteral(""));
    const QVariant espana = QVariant(QStringLiteral("ES"));
    const QVariant paga = QVariant(QStringLiteral("P"));
    const QVariant cero = QVariant::fromValue(Importe());

    for (; !dbf.fin(); dbf.siguiente()) {
        if (!dbf.leido())
            return ilegible(dbf, fichero);
        r.registro = dbf.numero();
        progreso(c, dbf.porcentaje());
        auto v = [&dbf](const char* campo) { return dbf.valor(QLatin1String(campo)); };
        // Takes the source text with its spaces; tr below trims it first and is used for the
        // postal codes and the towns. Both keep null as null.
        auto t = [&](const char* destino, const char* origen) {
            return r.texto(QLatin1String(destino), v(origen), QLatin1String(origen));
        };
        auto tr = [&](const char* destino, const char* origen) {
            return r.texto(QLatin1String(destino), recortaEspacios(v(origen)), QLatin1String(origen));
        };
        // For the columns that get an empty text where the source has no value.
        auto oVacio = [](const QVariant& x) { return x.isNull() ? QVariant(QStringLiteral("")) : x; };
        const QVariant codigo = v("P_Cdprop");
        // Without its code neither the owner nor a part of it can be stored.
        if (codigo.isNull()) {
            claveNula(QStringLiteral("TraspasaPropietarios"));
            // Shows the refusal once more for each of the four parts that is not zero, since those
            // rows would lack their key too.
            for (int n = 1; n <= 4; ++n)
                if (ParteDe(dbf.valor(QStringLiteral("P_PaCol%1").arg(n))).value_or(0) != 0)
                    claveNula(QStringLiteral("TraspasaPropietarios"));
            continue;
        }
        // The owner code joins two keys: "001002" gives property "001" and owner "002".
        const QVariant cdFin = r.texto(QStringLiteral("CdFin"), codigo.toString().left(3), QStringLiteral("P_Cdprop"));
        const QVariant cdPro = r.texto(QStringLiteral("CdPro"), codigo.toString().right(3), QStringLiteral("P_Cdprop"));
        bool ok = false;
        const bool existe = busca.fila({ cdFin, cdPro }, ok).has_value();
        if (!ok)
            return falla();
        // An owner already stored keeps its data and its parts as they are.
        if (existe)
            continue;

        const QString nif = v("P_Nif").toString().trimmed();
        QVariant ccc = vacio;
        QVariant envRb = vacio;
        if (cuenta) {
            // The account is looked up by the owners' ledger prefix followed by the whole source
            // code, not by the two halves stored as keys.
            const std::optional<QVariantList> fila = cuenta->fila({ mayor + codigo.toString() }, ok);
            if (!ok)
                return falla();
            if (fila) {
                if (!fila->at(0).isNull()) {
                    QString s = fila->at(0).toString().trimmed().left(20);
                    // The cut to 20 characters can leave a space at the end that trimmed did not
                    // see, for example when the 20th character separates two groups.
                    while (s.endsWith(QLatin1Char(' ')))
                        s.chop(1);
                    ccc = r.texto(QStringLiteral("CccCtaPropi"), s, QStringLiteral("Cuenta.CCC"));
                }
                if (!fila->at(1).isNull())
                    envRb = r.texto(QStringLiteral("EnvRbPropi"), fila->at(1), QStringLiteral("Cuenta.Clv09"));
            }
        }
        // Used twice: the trimmed code goes to CdMuniPropi and its first two digits to
        // CdProviPropi.
        const QVariant cdPos = v("P_Cdpos");
        const QVariant cdPosCor = v("P_CdpCor");
        // The first 41 columns, up to NumDeRgtro. A tax number that starts with seven zeros counts
        // as none and is stored empty.
        QVariantList valores { cdFin, cdPro, espana,
            nif.left(7) == QLatin1String("0000000") ? vacio : r.texto(QStringLiteral("NifPropi"), nif, QStringLiteral("P_Nif")),
            t("TxPropi", "P_TxProp"), t("DirPropi", "P_Direc"), tr("CdMuniPropi", "P_Cdpos"), tr("MuniPropi", "P_Pobla"),
            r.texto(QStringLiteral("CdProviPropi"), provinciaDe(cdPos), QStringLiteral("P_Cdpos")), vacio,
            t("TelefoPropi", "P_Telefo"), t("TituCtaPropi", "P_TitCta"), envRb, ccc, t("ReferBcoPropi", "P_ReferBco"),
            espana, vacio, t("TxCorre", "P_NomCor"), t("DirCorre", "P_DirCor"), tr("CdMuniCorre", "P_CdpCor"),
            tr("MuniCorre", "P_PobCor"),
            r.texto(QStringLiteral("CdProviCorre"), provinciaDe(cdPosCor), QStringLiteral("P_CdpCor")), vacio, vacio,
            vacio, vacio, vacio, vacio, espana, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, paga, paga, paga,
            vacio };
        // In the order ImProvFon, ImResLegal, Deposi, PaHonor. The empty name keeps the place of
        // ImResLegal, which has no source field; like any missing amount it is stored as zero.
        for (const char* importe : { "P_Otro1", "", "P_Deposi", "P_PaHonor" }) {
            const QVariant x = *importe ? pesetas(v(importe)) : QVariant();
            valores << (x.isNull() ? cero : x);
        }
        // Columns 46 to 52, from NdGtosPart to Obser01.
        valores << 0 << cero << oVacio(t("TxLocal01", "P_vvda")) << vacio << vacio << vacio
                << oVacio(t("Obser01", "P_Obser1"));
        // Obser02 to Obser08 have no source and complete the 59 values.
        for (int i = 2; i <= 8; ++i)
            valores << vacio;
        if (!alta.ejecuta(valores))
            return falla();

        for (int n = 1; n <= 4; ++n) {
            const std::optional<double> parte = ParteDe(dbf.valor(QStringLiteral("P_PaCol%1").arg(n)));
            // A part that is missing, unreadable or zero has no row; one left in ParteProp under
            // the same keys is deleted, as the owner itself is new.
            if (!parte || *parte == 0) {
                if (!borraParte.ejecuta({ cdFin, cdPro, n }))
                    return falla();
                continue;
            }
            // The column keeps four decimals, as every part of the base.
            QVariant guardada;
            // The exception is turned into a pending error here, so a part too large to store ends
            // the import through the usual failure path instead of leaving the function.
            try {
                guardada = QVariant::fromValue(Importe::deDouble(*parte));
            } catch (const std::overflow_error&) {
                PonErr(6, QStringLiteral("TraspasaPropietarios"), QStringLiteral("Desbordamiento"));
                return falla();
            }
            const bool hay = buscaParte.fila({ cdFin, cdPro, n }, ok).has_value();
            if (!ok)
                return falla();
            // As with the property columns, the update takes the new value first and the insert
            // takes it last.
            if (!(hay ? cambiaParte.ejecuta({ guardada, cdFin, cdPro, n })
                      : altaParte.ejecuta({ cdFin, cdPro, n, guardada })))
                return falla();
        }
    }
    terminaFuente(c, dbf);
    return true;
}

bool EjecutaTraspaso(FicheroMsDos f, CorridaImporta& c)
{
    bool ok = false;
    // Only the properties store a revision, so the other two files reserve nothing.
    if (f == FicheroMsDos::Fincas && !c.pathDatos.isEmpty() && !SubeDeCarpeta(c.pathDatos)) {
        // One revision a record, drawn before the transaction: the cycle's writers of
        // other workstations never wait for the import's commit.
        LectorDbf dbf(paginaDos());
        // A file that cannot be opened counts as 0 records: nothing is reserved, and
        // TraspasaFincas reports the failure when it tries the file itself.
        const qint64 n = dbf.abre(rutaFuente(c, NombreFicheroMsDos(f))) ? dbf.registros() : 0;
        dbf.cierra();
        if (n > 0) {
            // Asks for as many numbers as the file has records, so the reserve covers even a file
            // in which every property is new; numbers for skipped records stay unused.
            const auto primera = ReservaRevisionesLiq(n);
            if (!primera) {
                MuestraErrorProducido();
                return false;
            }
            c.revision = *primera;
            c.revisiones = n;
        }
    }
    {
        // The block ends before the final boxes, so neither the transaction nor the read-only mode
        // of one that failed to begin lasts while the user reads them.
        Transaccion t(Estado().sesion);
        if (t.activa()) {
            switch (f) {
            case FicheroMsDos::Fincas:
                ok = TraspasaFincas(c);
                break;
            case FicheroMsDos::Conceptos:
                ok = TraspasaConceptos(c);
                break;
            case FicheroMsDos::Propietarios:
                ok = TraspasaPropietarios(c);
                break;
            }
            // The flag goes with the rows it stands for.
            ok = ok && VlrIniTraspasado(f, QStringLiteral("P"), QStringLiteral("SI")) == QLatin1String("SI");
            // Reached with ok still true only when the rows and the flag were both written;
            // otherwise the commit is not tried.
            ok = ok && t.confirma();
        }
        // After a failed confirma, or when the transaction never began, this call does nothing.
        if (!ok)
            t.deshace();
    }
    // Called after a success and after an undone import alike, before the closing boxes.
    if (c.termina)
        c.termina();
    if (!ok)
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Como se han detectado errores, se procede a anular")
                + SaltosDeLinea(1) + QStringLiteral("TODOS los trabajos realizados en esta importacion.")
                + SaltosDeLinea(4),
            vbCritical, QStringLiteral("Errores detectados en la importacion"));
    // Shown after an undone import too, where the list helps to find the records at issue; each
    // cut names its file, record, field and width.
    if (!c.recortes.isEmpty() || !c.omitidos.isEmpty()) {
        QStringList lineas;
        for (const Recorte& r : c.recortes)
            lineas << QStringLiteral("Fichero %1, registro %2, campo %3: cortado a %4 caracteres")
                          .arg(r.fichero)
                          .arg(r.registro)
                          .arg(r.campo)
                          .arg(r.ancho);
        lineas << c.omitidos;
        MuestraCaja(SaltosDeLinea(2) + lineas.join(SaltosDeLinea(1)) + SaltosDeLinea(2), vbInformation,
            QStringLiteral("Datos recortados u omitidos en la importacion"));
    }
    return ok;
}

} // namespace velmor
