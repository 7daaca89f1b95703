#include "receipts/FunNorma19.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"

#include <QFile>
#include <cstring>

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

// One record being built: blanks, its code and "80", CR LF.
class Registro
{
public:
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
        for (const char16_t* fin = c + n; c != fin; ++c, ++d)
            *d = *c < 0x80 ? char(*c) : byte1252(*c);
    }
    // Whole number right-justified with zeros.
    void numero(int pos, int ancho, qint64 v)
    {
        for (int i = ancho - 1; i >= 0; --i) {
            m_b[pos - 1 + i] = char('0' + v % 10);
            v /= 10;
        }
    }
    void fecha(int pos, const QDate& d)
    {
        numero(pos, 2, d.day());
        numero(pos + 2, 2, d.month());
        numero(pos + 4, 2, d.year() % 100);
    }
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
        m_bloque.reserve(kBloque + LargoRegistroNorma19);
    }
    bool pon(const Registro& r)
    {
        m_bloque.append(r.datos(), LargoRegistroNorma19);
        ++registros;
        return m_bloque.size() < kBloque || vacia();
    }
    bool vacia()
    {
        if (m_f.write(m_bloque) != m_bloque.size())
            return falla(m_f);
        if (m_copia && m_copia->write(m_bloque) != m_bloque.size())
            return falla(*m_copia);
        m_bloque.resize(0); // keeps its room
        return true;
    }
    int registros = 0;

private:
    static constexpr qsizetype kBloque = 64 * 1024;
    bool falla(QIODevice& d)
    {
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

bool unidades(const Importe& i, int decimales, qint64& u)
{
    const auto v = UnidadesNorma19(i, decimales);
    if (!v) {
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("Importe no representable en el soporte: ") + FormateaImporte(i));
        return false;
    }
    u = *v;
    return true;
}

// "#,##0": thousands point.
QString miles(qint64 n)
{
    QString t = QString::number(n);
    for (int i = int(t.size()) - 3; i > 0; i -= 3)
        t.insert(i, u'.');
    return t;
}

} // namespace

QByteArray Windows1252(const QString& texto)
{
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
    qint64 q = d / div;
    const qint64 resto = d % div;
    if (resto * 2 > div || (resto * 2 == div && q % 2 != 0))
        ++q;
    if (q > kMaxCampo)
        return std::nullopt;
    return q;
}

bool EscribeNorma19(QIODevice& fichero, QIODevice* copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen)
{
    resumen = ResumenNorma19();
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

    Importe totalFichero;
    Importe totalParte;
    int registrosParte = 0;
    int recibosParte = 0;
    QString finActual;
    QString nifParte, sufijoParte;
    const auto cierraParte = [&]() {
        Registro r("58");
        r.texto(5, 9, nifParte);
        r.texto(14, 3, sufijoParte);
        qint64 u = 0;
        if (!unidades(totalParte, decimales, u))
            return false;
        r.numero(89, 10, u);
        r.numero(105, 10, recibosParte);
        r.numero(115, 10, registrosParte + 1);
        ++registrosParte;
        return e.pon(r);
    };
    for (const ReciboNorma19& rb : recibos) {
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
            if (!e.pon(r))
                return false;
            nifParte = rb.nifFin.left(9);
            sufijoParte = rb.sufijoFin.left(3);
            finActual = rb.cdFin;
            totalParte = Importe();
            recibosParte = 0;
            registrosParte = 1;
            ++resumen.ordenantes;
        }
        qint64 u = 0;
        if (!unidades(rb.importe, decimales, u))
            return false;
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
        if (!e.pon(r))
            return false;
        totalParte += rb.importe;
        totalFichero += rb.importe;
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
    if (!unidades(totalFichero, decimales, resumen.totalUnidades))
        return false;
    r59.numero(89, 10, resumen.totalUnidades);
    r59.numero(105, 10, resumen.recibos);
    r59.numero(115, 10, e.registros + 1);
    if (!e.pon(r59) || !e.vacia())
        return false;
    resumen.registros = e.registros;
    return true;
}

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
    if (!abre(f))
        return false;
    QFile c(copia);
    if (!copia.isEmpty() && !abre(c))
        return false;
    if (!EscribeNorma19(f, copia.isEmpty() ? nullptr : &c, p, recibos, decimales, resumen))
        return false;
    const auto cierra = [](QFile& x) {
        if (x.flush() && x.error() == QFileDevice::NoError) {
            x.close();
            return true;
        }
        PonErr(E_FAIL_, QStringLiteral("GrabaSoporteNorma19"),
            QStringLiteral("No se ha podido grabar ") + x.fileName() + QStringLiteral(": ") + x.errorString());
        return false;
    };
    return cierra(f) && (copia.isEmpty() || cierra(c));
}

void MuestraResumenNorma19(const ResumenNorma19& r, int decimales)
{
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
    const QString pregunta = QStringLiteral("¿Lo recuerda?");
    do {
        for (const QString& l : lineas)
            MuestraMensaje(l, vbInformation);
    } while (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(5), vbYesNo + vbQuestion + vbDefaultButton2,
                 pregunta)
        != vbYes);
}

} // namespace velmor

namespace velmor
{

Importe ImporteDeMascara(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.endsWith(u'-')) {
        negativo = true;
        t.chop(1);
    } else if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    t.remove(u'.');
    t.remove(u' ');
    const auto v = Importe::deTexto(t);
    if (!v)
        return {};
    return negativo ? -*v : *v;
}

} // namespace velmor
