/*
 * Turns a list of receipts into a file of fixed-length text records, optionally written twice, and
 * shows the user its totals. The records nest: one 51, then for each run of receipts with the same
 * property code a 53, its 56s and a closing 58, and one 59 at the end. Registro builds a record,
 * Escritor checks it, counts it and sends it out in blocks, and SumaBytes remembers those blocks
 * so that GrabaSoporteNorma19 can compare the closed files with them. CompruebaNorma19 goes the
 * other way and recomputes the counts and totals from the bytes. Failures stop at the first one,
 * after its message.
 */
#include "receipts/FunNorma19.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"

#include <QByteArrayView>
#include <QFile>
#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace velmor
{

namespace
{

constexpr qint64 kMaxCampo = 2147483647; // the value must fit a signed 32-bit number

// Characters 0x80 to 0x9F of Windows-1252; 0 where the code page has none.
constexpr char16_t kAltos[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161,
    0x203A, 0x0153, 0, 0x017E, 0x0178 };

char byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c && c != 0)
            return char(0x80 + i);
    return '?';
}

// A character the file can hold: no control character. One the code page lacks is
// written as "?".
bool cabeEnSoporte(char16_t c)
{
    return c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F);
}

// Returns the label of the first text with a character that cannot go out, in the order of the
// list, or an empty string when all pass. It looks at whole texts, also at the part that a field
// would cut off.
QString primerTextoNoValido(std::initializer_list<std::pair<const char*, const QString*>> textos)
{
    for (const auto& [nombre, t] : textos)
        for (const QChar c : *t)
            if (!cabeEnSoporte(c.unicode()))
                return QString::fromUtf8(nombre);
    return {};
}

// Length and checksum of a run of bytes, fed in pieces.
class SumaBytes
{
public:
    void anade(const char* d, qsizetype n)
    {
        // The hash so far is the seed of the next piece, so the result depends on where the pieces
        // were cut as well as on the bytes. That is why each length is kept for igual.
        m_h = qHash(QByteArrayView(d, n), m_h);
        m_piezas.append(n);
        bytes += n;
    }
    // Whether the n bytes at d are those fed, by length and checksum.
    bool igual(const char* d, qint64 n) const
    {
        // Besides being the quick answer, this keeps the loop below inside d, as the pieces add up
        // to exactly bytes.
        if (n != bytes)
            return false;
        size_t h = kSemilla;
        // Hashing all n bytes in one call would give another value, so the same cuts are repeated
        // from the same seed.
        for (const qsizetype p : m_piezas) {
            h = qHash(QByteArrayView(d, p), h);
            d += p;
        }
        return h == m_h;
    }
    qint64 bytes = 0;

private:
    static constexpr size_t kSemilla = 0x5bd1e995;
    size_t m_h = kSemilla;
    QList<qsizetype> m_piezas;
};

// One record being built: blanks, its code and "80", CR LF.
class Registro
{
public:
    // Takes the two-character record code. Blanks go in first, so positions that no later call
    // fills stay blank; CR LF sits in positions 163 and 164.
    explicit Registro(const char* codigo)
    {
        std::memset(m_b, ' ', sizeof m_b);
        m_b[0] = codigo[0];
        m_b[1] = codigo[1];
        m_b[2] = '8';
        m_b[3] = '0';
        m_b[162] = '\r';
        m_b[163] = '\n';
    }
    // Text from position (1-based), left-justified and cut to the width.
    void texto(int pos, int ancho, const QString& t)
    {
        const qsizetype n = t.size() < ancho ? t.size() : ancho;
        const auto* c = reinterpret_cast<const char16_t*>(t.constData());
        char* d = m_b + pos - 1;
        for (const char16_t* fin = c + n; c != fin; ++c, ++d) {
            // Printable ASCII, the usual case, skips the code page lookup. Anything else is still
            // written but may clear valido, which stops the record in pon.
            if (*c >= 0x20 && *c < 0x7F) {
                *d = char(*c);
            } else {
                valido = valido && cabeEnSoporte(*c);
                *d = byte1252(*c);
            }
        }
    }
    // No text put in holds a character the file cannot carry.
    bool valido = true;
    // Every number put in fits its field.
    bool cabe = true;
    // Whole number right-justified with zeros; one that does not fit spoils the record.
    void numero(int pos, int ancho, qint64 v)
    {
        // The limit is 10 to the power of ancho: with ancho 4, 37 is written as "0037" and 9999
        // still fits, while 10000 clears cabe. The digits are written even then, but pon refuses
        // the record. An ancho above 18 would overflow tope.
        qint64 tope = 1;
        for (int i = 0; i < ancho; ++i)
            tope *= 10;
        cabe = cabe && v >= 0 && v < tope;
        for (int i = ancho - 1; i >= 0; --i) {
            m_b[pos - 1 + i] = char('0' + v % 10);
            v /= 10;
        }
    }
    // Six digits, ddmmyy: 5 March 2009 gives "050309". An invalid QDate has day, month and year 0
    // and gives "000000".
    void fecha(int pos, const QDate& d)
    {
        numero(pos, 2, d.day());
        numero(pos + 2, 2, d.month());
        numero(pos + 4, 2, d.year() % 100);
    }
    // Points into the record itself, without a closing zero: read exactly LargoRegistroNorma19
    // bytes while the record lives.
    const char* datos() const { return m_b; }

private:
    char m_b[LargoRegistroNorma19];
};

// The records go out in blocks, to the file and to the copy alike.
class Escritor
{
public:
    Escritor(QIODevice& f, QIODevice* copia)
        : m_f(f)
        , m_copia(copia)
    {
        // pon appends before it looks at the size, so a block can pass kBloque by less than one
        // record; the extra room avoids a reallocation.
        m_bloque.reserve(kBloque + LargoRegistroNorma19);
    }
    // The record checked as it goes out: its texts and numbers fit the file.
    bool pon(const Registro& r)
    {
        // The record is refused before it is appended, so registros + 1 is the position it would
        // have had in the file.
        if (!r.valido || !r.cabe) {
            PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
                QStringLiteral("Registro ") + QString::number(registros + 1) + QStringLiteral(": ")
                    + (r.valido ? QStringLiteral("un número no cabe en su campo")
                                : QStringLiteral("texto no admitido en el soporte")));
            return false;
        }
        m_bloque.append(r.datos(), LargoRegistroNorma19);
        ++registros;
        // Goes to disk only when the block is full. Whoever writes the last record must call
        // vacia, or the rest of the block is lost.
        return m_bloque.size() < kBloque || vacia();
    }
    bool vacia()
    {
        // A short write counts as a failure too. The block joins the checksum only after both
        // devices took it, so each piece of suma is one block written whole.
        if (m_f.write(m_bloque) != m_bloque.size())
            return falla(m_f);
        if (m_copia && m_copia->write(m_bloque) != m_bloque.size())
            return falla(*m_copia);
        suma.anade(m_bloque.constData(), m_bloque.size());
        m_bloque.resize(0); // keeps its room
        return true;
    }
    int registros = 0;
    // What went out, to compare with what the disk keeps.
    SumaBytes suma;

private:
    static constexpr qsizetype kBloque = 64 * 1024;
    bool falla(QIODevice& d)
    {
        // Only a QFile has a name to show; with another kind of device the message leaves it
        // blank.
        const auto* f = qobject_cast<QFile*>(&d);
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("No se ha podido grabar ") + (f ? f->fileName() : QString()) + QStringLiteral(": ")
                + d.errorString());
        return false;
    }
    QIODevice& m_f;
    QIODevice* m_copia;
    QByteArray m_bloque;
};

// The amount in units of the currency; refused when it has more decimals than the
// currency or does not fit its field.
bool unidades(const ReciboNorma19& r, int decimales, qint64& u)
{
    // Empty for a negative amount, a number of decimals outside 0 to 4 or a value above kMaxCampo;
    // the loop below can therefore rely on decimales being in range.
    const auto v = UnidadesNorma19(r.importe, decimales);
    const auto quien = [&r] {
        return QStringLiteral(" (Finca ") + r.cdFin + QStringLiteral(" Propietario ") + r.cdPro + u')';
    };
    if (!v) {
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("Importe no representable en el soporte: ") + FormateaImporte(r.importe) + quien());
        return false;
    }
    qint64 div = 1;
    for (int i = decimales; i < 4; ++i)
        div *= 10;
    // UnidadesNorma19 rounds, and here a rounded amount is not accepted. With 2 decimals div is
    // 100: 12.34 is 123400 and leaves 0, so u is 1234; 12.345 is 123450, leaves 50 and is refused.
    if (r.importe.diezmilesimas() % div != 0) {
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("Importe con más decimales que la moneda: ") + QString(r.importe.texto()).replace(u'.', u',') + quien());
        return false;
    }
    u = *v;
    return true;
}

// Adds units to a total whose field holds ten digits.
bool suma(qint64& total, qint64 u)
{
    // The limit is kMaxCampo, lower than ten digits allow: with 2 decimals, 21,474,836.47. The sum
    // is 64-bit and both terms are within the limit, so it cannot overflow before the comparison.
    // A refused total keeps the excess, so the caller must stop.
    total += u;
    if (total <= kMaxCampo)
        return true;
    PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"), QStringLiteral("Total de la remesa no representable en el soporte"));
    return false;
}

// "#,##0": thousands point.
QString miles(qint64 n)
{
    QString t = QString::number(n);
    // Goes from right to left so that an inserted point does not shift the places still to come:
    // 1234567 becomes 1234.567 and then 1.234.567. Expects n not negative.
    for (int i = int(t.size()) - 3; i > 0; i -= 3)
        t.insert(i, u'.');
    return t;
}

} // namespace

// The returned label goes into the user's message. The presenter is checked whole before anything
// is written.
QString TextoNoValidoNorma19(const PresentadorNorma19& p)
{
    return primerTextoNoValido({ { "Nif del Presentador", &p.nif }, { "Sufijo del Presentador", &p.sufijo },
        { "Nombre del Presentador", &p.nombre }, { "Entidad del Presentador", &p.entidad },
        { "Oficina del Presentador", &p.oficina } });
}

// The same check for one receipt. While writing it is called only after a record has failed, to
// find which field to name.
QString TextoNoValidoNorma19(const ReciboNorma19& r)
{
    return primerTextoNoValido({ { "Código de Finca", &r.cdFin }, { "Código de Propietario", &r.cdPro },
        { "Nif Finca", &r.nifFin }, { "Sufijo Finca", &r.sufijoFin }, { "Titulo Cuenta Finca", &r.nombreFin },
        { "CCC Finca", &r.cccFin }, { "Referencia de Cuenta", &r.referBco }, { "Titular de Cuenta", &r.nombrePro },
        { "CCC Propietario", &r.cccPro }, { "Concepto", &r.concepto } });
}

// Returns an empty string when the bytes are well formed, otherwise the first fault found. The
// first pass checks the form of each record, so that the second can read codes and numbers at
// fixed positions. Empty data passes the length check and is refused for lacking its 51 and 59.
QString CompruebaNorma19(const QByteArray& datos)
{
    constexpr int L = LargoRegistroNorma19;
    if (datos.size() % L != 0)
        return QStringLiteral("El largo del fichero no es múltiplo de ") + QString::number(L);
    const int n = int(datos.size() / L);
    const char* base = datos.constData();
    const auto reg = [&](int r) { return base + qsizetype(r) * L; };
    const auto codigo = [&](int r) { return QByteArray(reg(r), 2); };
    // Reads a field with pos counted from 1, as in Registro. Blanks and signs are refused too, so
    // a field left unfilled is not taken for 0.
    const auto numero = [&](int r, int pos, int ancho, qint64& v) {
        v = 0;
        for (const char* c = reg(r) + pos - 1; c != reg(r) + pos - 1 + ancho; ++c) {
            if (*c < '0' || *c > '9')
                return false;
            v = v * 10 + (*c - '0');
        }
        return true;
    };
    const auto falla = [](int r, const QString& que) {
        return QStringLiteral("Registro ") + QString::number(r + 1) + QStringLiteral(": ") + que;
    };
    for (int r = 0; r < n; ++r) {
        const char* d = reg(r);
        // A line break inside the 162 characters breaks the record.
        const void* cr = std::memchr(d, '\r', L - 2);
        const void* lf = std::memchr(d, '\n', L - 2);
        if (cr || lf) {
            // With both characters present the earlier one is reported.
            const char* p = static_cast<const char*>(!cr ? lf : !lf ? cr : std::min(cr, lf));
            return falla(r, QStringLiteral("salto de línea en la posición ") + QString::number(p - d + 1));
        }
        if (d[L - 2] != '\r' || d[L - 1] != '\n')
            return falla(r, QStringLiteral("no acaba en CR LF"));
        if (d[2] != '8' || d[3] != '0')
            return falla(r, QStringLiteral("sin dato 80"));
    }
    // n < 2 has to come first: with no records, codigo(0) and codigo(n - 1) would read outside the
    // data.
    if (n < 2 || codigo(0) != "51" || codigo(n - 1) != "59")
        return QStringLiteral("El fichero no empieza por un registro 51 o no acaba en un 59");
    qint64 v = 0;
    qint64 total = 0;
    qint64 recibos = 0;
    qint64 ordenantes = 0;
    int r = 1;
    while (r < n - 1) {
        if (codigo(r) != "53")
            return falla(r, QStringLiteral("se esperaba un registro 53"));
        ++ordenantes;
        qint64 sumaParte = 0;
        qint64 recibosParte = 0;
        const int primero = r++;
        // Stops before the last record, which is the 59. A 53 followed at once by its 58 is
        // accepted if the 58 holds a zero total and zero receipts.
        while (r < n - 1 && codigo(r) == "56") {
            if (!numero(r, 89, 10, v))
                return falla(r, QStringLiteral("importe no numérico"));
            sumaParte += v;
            ++recibosParte;
            ++r;
        }
        if (r >= n - 1 || codigo(r) != "58")
            return falla(r, QStringLiteral("se esperaba un registro 58"));
        if (!numero(r, 89, 10, v) || v != sumaParte)
            return falla(r, QStringLiteral("el total no es la suma de sus recibos"));
        if (!numero(r, 105, 10, v) || v != recibosParte)
            return falla(r, QStringLiteral("el número de recibos no es el de sus registros 56"));
        // r is on the 58 and primero on the 53, and both count. With the 53 at index 1, two
        // receipts and the 58 at index 4, the field must hold 4.
        if (!numero(r, 115, 10, v) || v != r - primero + 1)
            return falla(r, QStringLiteral("el número de registros no es el del ordenante"));
        total += sumaParte;
        recibos += recibosParte;
        ++r;
    }
    const int u = n - 1;
    if (!numero(u, 69, 4, v) || v != ordenantes)
        return falla(u, QStringLiteral("el número de ordenantes no es el de sus registros 53"));
    if (!numero(u, 89, 10, v) || v != total)
        return falla(u, QStringLiteral("el total no es la suma de los recibos"));
    if (!numero(u, 105, 10, v) || v != recibos)
        return falla(u, QStringLiteral("el número de domiciliaciones no es el de los registros 56"));
    // The file count takes in the 51 and the 59 itself: the example of one part with two receipts
    // gives 6.
    if (!numero(u, 115, 10, v) || v != n)
        return falla(u, QStringLiteral("el número de registros no es el del fichero"));
    return {};
}

QByteArray Windows1252(const QString& texto)
{
    // One byte for each UTF-16 unit, so the length is known beforehand and the loop fills every
    // byte left uninitialized.
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        r[i] = byte1252(texto.at(i).unicode());
    return r;
}

std::optional<qint64> UnidadesNorma19(const Importe& importe, int decimales)
{
    const qint64 d = importe.diezmilesimas();
    if (d < 0 || decimales < 0 || decimales > 4)
        return std::nullopt;
    qint64 div = 1;
    for (int i = decimales; i < 4; ++i)
        div *= 10;
    // Rounds to the nearest unit, and an exact half to the even one. With 2 decimals, 1.2350 has q
    // 123 and remainder 50, so it becomes 124; 1.2450 has q 124 and stays there. With 4 decimals
    // div is 1 and nothing is rounded.
    qint64 q = d / div;
    const qint64 resto = d % div;
    if (resto * 2 > div || (resto * 2 == div && q % 2 != 0))
        ++q;
    if (q > kMaxCampo)
        return std::nullopt;
    return q;
}

namespace
{

// Writes the whole sequence of records and fills resumen on the way, so resumen is complete only
// when the result is true; escrito, which may be null, is set only then. Receipts of one property
// must come together: a code that returns after another opens a second 53 and counts as another
// orderer. An empty list gives just the 51 and the 59, with zero counts.
bool escribe(QIODevice& fichero, QIODevice* copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen, SumaBytes* escrito)
{
    resumen = ResumenNorma19();
    const QString noAdmitidos = QStringLiteral(" con caracteres de control o no admitidos en el soporte");
    if (const QString campo = TextoNoValidoNorma19(p); !campo.isEmpty()) {
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"), campo + noAdmitidos);
        return false;
    }
    // A receipt's texts are checked as its records are built (the common case costs
    // nothing more); its field is looked for only when one fails.
    const auto noValido = [&](const ReciboNorma19& rb) {
        const QString campo = TextoNoValidoNorma19(rb);
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("Finca ") + rb.cdFin + QStringLiteral(" Propietario ") + rb.cdPro + QStringLiteral(": ")
                + (campo.isEmpty() ? QStringLiteral("Texto") : campo) + noAdmitidos);
        return false;
    };
    // Every amount checked before the first byte goes out.
    for (const ReciboNorma19& rb : recibos) {
        qint64 u = 0;
        if (!unidades(rb, decimales, u))
            return false;
    }
    Escritor e(fichero, copia);
    Registro r51("51");
    r51.texto(5, 9, p.nif);
    r51.texto(14, 3, p.sufijo);
    r51.fecha(17, p.fecha);
    r51.texto(29, 40, p.nombre);
    r51.texto(89, 4, p.entidad);
    r51.texto(93, 4, p.oficina);
    if (!e.pon(r51))
        return false;

    qint64 totalFichero = 0;
    qint64 totalParte = 0;
    int registrosParte = 0;
    int recibosParte = 0;
    QString finActual;
    QString nifParte, sufijoParte;
    // The 58 counts itself, hence the + 1: a part with two receipts has registrosParte at 3 here
    // and writes 4.
    const auto cierraParte = [&]() {
        Registro r("58");
        r.texto(5, 9, nifParte);
        r.texto(14, 3, sufijoParte);
        r.numero(89, 10, totalParte);
        r.numero(105, 10, recibosParte);
        r.numero(115, 10, registrosParte + 1);
        ++registrosParte;
        return e.pon(r);
    };
    for (const ReciboNorma19& rb : recibos) {
        // A change of property code closes the open part before the next 53. The first receipt
        // finds finActual empty, so there is nothing to close.
        if (rb.cdFin != finActual || finActual.isEmpty()) {
            if (!finActual.isEmpty() && !cierraParte())
                return false;
            Registro r("53");
            r.texto(5, 9, rb.nifFin);
            r.texto(14, 3, rb.sufijoFin);
            r.fecha(17, p.fecha);
            r.fecha(23, p.vencimiento);
            r.texto(29, 40, rb.nombreFin);
            r.texto(69, 20, rb.cccFin);
            r.texto(97, 2, QStringLiteral("01"));
            // Checked before pon, which would refuse the record as well but could name only its
            // number, not the property, the owner and the field.
            if (!r.valido)
                return noValido(rb);
            if (!e.pon(r))
                return false;
            // Kept for the closing 58, which is written when rb is already a receipt of another
            // property or the list has ended. The part thus closes with the data of its first
            // receipt.
            nifParte = rb.nifFin.left(9);
            sufijoParte = rb.sufijoFin.left(3);
            finActual = rb.cdFin;
            totalParte = 0;
            recibosParte = 0;
            // The 53 just written is the first record of the part.
            registrosParte = 1;
            ++resumen.ordenantes;
        }
        qint64 u = 0;
        // The part total is tested before the file total; either one over the limit ends the
        // writing, even though blocks may already be out.
        if (!unidades(rb, decimales, u) || !suma(totalParte, u) || !suma(totalFichero, u))
            return false;
        // These fields lie edge to edge from position 5 to 154, so widening one would overwrite
        // its neighbour. Longer texts are cut to their width.
        Registro r("56");
        r.texto(5, 9, rb.nifFin);
        r.texto(14, 3, rb.sufijoFin);
        r.texto(17, 12, rb.referBco);
        r.texto(29, 40, rb.nombrePro);
        r.texto(69, 20, rb.cccPro);
        r.numero(89, 10, u);
        r.texto(99, 6, rb.cdFin);
        r.texto(105, 10, rb.cdPro);
        r.texto(115, 40, rb.concepto);
        if (!r.valido)
            return noValido(rb);
        if (!e.pon(r))
            return false;
        ++recibosParte;
        ++registrosParte;
        ++resumen.recibos;
    }
    if (!finActual.isEmpty() && !cierraParte())
        return false;
    Registro r59("59");
    r59.texto(5, 9, p.nif);
    r59.texto(14, 3, p.sufijo);
    r59.numero(69, 4, resumen.ordenantes);
    resumen.totalUnidades = totalFichero;
    r59.numero(89, 10, resumen.totalUnidades);
    r59.numero(105, 10, resumen.recibos);
    // e.registros does not yet include the 59, which counts itself.
    r59.numero(115, 10, e.registros + 1);
    // The explicit vacia sends the last block, which is seldom full.
    if (!e.pon(r59) || !e.vacia())
        return false;
    resumen.registros = e.registros;
    if (escrito)
        *escrito = e.suma;
    return true;
}

} // namespace

bool EscribeNorma19(QIODevice& fichero, QIODevice* copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen)
{
    return escribe(fichero, copia, p, recibos, decimales, resumen, nullptr);
}

// Writes the file and, unless copia is empty, its copy; then closes both and reads each one back.
// Opening truncates, so what the paths held before is lost even if the writing fails later.
// resumen has meaning only when this returns true.
bool GrabaSoporteNorma19(const QString& fichero, const QString& copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen)
{
    const auto abre = [](QFile& f) {
        // The writer hands over whole blocks: no second buffer.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return true;
        PonErr(ErrNoCreaFichero, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("No se puede crear ") + f.fileName() + QStringLiteral(": ") + f.errorString());
        return false;
    };
    QFile f(fichero);
    QFile c(copia);
    // A file that was not written whole and sound is not left behind.
    const auto borra = [&]() {
        f.close();
        c.close();
        QFile::remove(fichero);
        if (!copia.isEmpty())
            QFile::remove(copia);
        return false;
    };
    // Returns without borra: a file that could not be opened has not been touched and must not be
    // deleted.
    if (!abre(f))
        return false;
    if (!copia.isEmpty() && !abre(c))
        return borra();
    SumaBytes escrito;
    if (!escribe(f, copia.isEmpty() ? nullptr : &c, p, recibos, decimales, resumen, &escrito))
        return borra();
    const auto cierra = [](QFile& x) {
        // close() ignores errors of its own flush, so the flush and the error state are looked at
        // while they can still be reported.
        if (x.flush() && x.error() == QFileDevice::NoError) {
            x.close();
            return true;
        }
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("No se ha podido grabar ") + x.fileName() + QStringLiteral(": ") + x.errorString());
        return false;
    };
    // Both files are closed before the read-back, which opens them anew by path.
    if (!cierra(f) || (!copia.isEmpty() && !cierra(c)))
        return borra();
    // The records were checked as they were built: what the disk keeps is read back
    // only to see that it is what went out.
    const auto comprueba = [&escrito](const QString& ruta) {
        QFile x(ruta);
        QString falta;
        if (!x.open(QIODevice::ReadOnly)) {
            falta = x.errorString();
        } else if (x.size() != escrito.bytes) {
            falta = QStringLiteral("tiene ") + QString::number(x.size()) + QStringLiteral(" bytes de ")
                + QString::number(escrito.bytes) + QStringLiteral(" grabados");
        } else {
            const uchar* m = x.size() > 0 ? x.map(0, x.size()) : nullptr;
            const QByteArray todo = m ? QByteArray() : x.readAll();
            const char* d = m ? reinterpret_cast<const char*>(m) : todo.constData();
            if (!escrito.igual(d, m ? x.size() : todo.size()))
                falta = QStringLiteral("lo leído del disco no es lo grabado");
        }
        if (falta.isEmpty())
            return true;
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("El soporte ") + ruta + QStringLiteral(" no es válido: ") + falta);
        return false;
    };
    if (!comprueba(fichero) || (!copia.isEmpty() && !comprueba(copia)))
        return borra();
    return true;
}

// fuera and borrados list the receipts left out because they were cancelled or deleted at another
// workstation; each list that is not empty gets its own message.
void MuestraResumenNorma19(const ResumenNorma19& r, int decimales, const QStringList& fuera, const QStringList& borrados)
{
    // Undoes the scaling of UnidadesNorma19: with 2 decimals mult is 100, so 1234 units become
    // 123400 ten-thousandths, that is 12.34.
    qint64 mult = 1;
    for (int i = decimales; i < 4; ++i)
        mult *= 10;
    const Importe total = Importe::deDiezmilesimas(r.totalUnidades * mult);
    const QStringList lineas { QStringLiteral("Hasta hacer 'Form' informativo ... Tomar NOTA:"),
        QStringLiteral("Hecho Soporte con los Siguientes Datos:"),
        QStringLiteral("Nº de Ordenantes: ") + QString::number(r.ordenantes),
        QStringLiteral("Total Importe Recibos ") + FormateaImporte(total),
        QStringLiteral("Nº Domiciliaciones ") + miles(r.recibos),
        QStringLiteral("Nº Registros o Lineas: ") + QString::number(r.registros) };
    QStringList noRemesados;
    const auto anota = [&noRemesados](const QString& como, const QStringList& cuales) {
        if (!cuales.isEmpty())
            noRemesados << QStringLiteral("Recibos no Remesados, ") + como + QStringLiteral(" en otro puesto: ")
                    + QString::number(cuales.size()) + SaltosDeLinea(1) + cuales.join(SaltosDeLinea(1));
    };
    anota(QStringLiteral("cancelados"), fuera);
    anota(QStringLiteral("borrados"), borrados);
    const auto caja = [](const QString& t, int estilo) {
        return MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5), estilo, t);
    };
    // Shows the whole series again until the user answers Yes. The default button is the second
    // one, No, so pressing Enter without reading repeats it.
    do {
        for (const QString& l : lineas)
            caja(l, vbInformation);
        for (const QString& t : noRemesados)
            MuestraMensaje(t, vbInformation);
    } while (caja(QStringLiteral("¿Lo recuerda?"), vbYesNo + vbQuestion + vbDefaultButton2) != vbYes);
}

} // namespace velmor
