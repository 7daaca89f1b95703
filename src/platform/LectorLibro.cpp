/*
 * Loads the first sheet of a workbook into a sparse map from row and column to value.
 * LeePrimeraHoja chooses the route by extension: one unpacks the .xlsx zip parts in memory and
 * walks their XML, the other hands the file to FreeXL. Both routes fill the same map with
 * positions counted from 1 and leave a reason in the error string when they give up. On the .xlsx
 * route each step needs the one before: the workbook part gives the relationship id, the
 * relationships give the sheet's path, and the shared strings must be loaded before the cells that
 * index them.
 */
#include "platform/LectorLibro.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <optional>
#include <freexl.h>
#include <zlib.h>

namespace velmor
{

namespace
{

// Joins the bytes in little-endian order one at a time, so the alignment of p and the machine's
// byte order do not matter. There is no bounds check: the caller must know that four bytes lie at
// p.
quint32 u32(const QByteArray& d, qsizetype p)
{
    // Unsigned bytes are needed here, because a negative char would spread its sign over the
    // higher bits.
    const auto* b = reinterpret_cast<const uchar*>(d.constData() + p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}
quint16 u16(const QByteArray& d, qsizetype p)
{
    const auto* b = reinterpret_cast<const uchar*>(d.constData() + p);
    return quint16(b[0] | b[1] << 8);
}

// The members of a zip file, read from its central directory (stored or deflated).
class Zip
{
public:
    // Reads the whole file, up to 256 MiB, and indexes its members by name; nothing is unpacked
    // until lee asks for it. If a name occurs twice, the later entry replaces the earlier one.
    bool abre(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(256) << 20))
            return false;
        m_datos = f.readAll();
        const qsizetype n = m_datos.size();
        qsizetype fin = -1;
        // The end record takes 22 bytes plus a comment of up to 65535, so the search runs
        // backwards over just that stretch. With fewer than 22 bytes p starts negative, the loop
        // does not run and fin stays -1.
        for (qsizetype p = n - 22; p >= 0 && p >= n - 22 - 65535; --p)
            if (u32(m_datos, p) == 0x06054b50) {
                fin = p;
                break;
            }
        if (fin < 0)
            return false;
        const int entradas = u16(m_datos, fin + 10);
        qsizetype p = u32(m_datos, fin + 16);
        for (int i = 0; i < entradas; ++i) {
            // The fixed part of a directory entry is 46 bytes and must fit before any of its
            // fields is read.
            if (p + 46 > n || u32(m_datos, p) != 0x02014b50)
                return false;
            Miembro m;
            m.metodo = u16(m_datos, p + 10);
            m.comprimido = u32(m_datos, p + 20);
            m.tamano = u32(m_datos, p + 24);
            const int ln = u16(m_datos, p + 28), le = u16(m_datos, p + 30), lc = u16(m_datos, p + 32);
            m.local = u32(m_datos, p + 42);
            if (p + 46 + ln > n)
                return false;
            m_miembros.insert(QString::fromUtf8(m_datos.mid(p + 46, ln)), m);
            // The next entry starts after this one's name, extra field and comment, all of
            // variable length.
            p += 46 + ln + le + lc;
        }
        return true;
    }
    bool contiene(const QString& nombre) const { return m_miembros.contains(nombre); }
    // Returns the unpacked bytes of a member, or nullopt when it is absent, out of bounds, packed
    // by another method or not of the declared size.
    std::optional<QByteArray> lee(const QString& nombre) const
    {
        const auto it = m_miembros.constFind(nombre);
        if (it == m_miembros.cend())
            return std::nullopt;
        const Miembro& m = *it;
        const qsizetype l = m.local;
        // The declared size is limited before it is used to allocate the output buffer.
        if (l + 30 > m_datos.size() || u32(m_datos, l) != 0x04034b50 || m.tamano > (256u << 20))
            return std::nullopt;
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the one in the central directory.
        const qsizetype ini = l + 30 + u16(m_datos, l + 26) + u16(m_datos, l + 28);
        if (ini + qsizetype(m.comprimido) > m_datos.size())
            return std::nullopt;
        if (m.metodo == 0)
            return m_datos.mid(ini, m.comprimido);
        if (m.metodo != 8)
            return std::nullopt;
        QByteArray sal(qsizetype(m.tamano), Qt::Uninitialized);
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // Negative window bits select raw deflate data; zip members carry no zlib header or
        // checksum trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_datos.constData() + ini));
        z.avail_in = m.comprimido;
        z.next_out = reinterpret_cast<Bytef*>(sal.data());
        z.avail_out = m.tamano;
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        // One call with Z_FINISH must consume the whole stream and fill the buffer exactly.
        // Otherwise part of sal, which was allocated uninitialized, would be returned as content.
        if (r != Z_STREAM_END || z.total_out != m.tamano)
            return std::nullopt;
        return sal;
    }

private:
    struct Miembro {
        int metodo = 0;
        quint32 comprimido = 0;
        quint32 tamano = 0;
        quint32 local = 0;
    };
    QByteArray m_datos;
    QHash<QString, Miembro> m_miembros;
};

// "AB12" -> (12, 28).
bool posicion(QStringView ref, int& fila, int& col)
{
    // Letters work as base 26 digits with A as 1: A gives 1, then B gives 1 * 26 + 2 = 28. A
    // reference without letters leaves col at 0 and is refused.
    col = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    fila = ref.mid(i).toInt(&ok);
    return ok && col > 0 && fila > 0;
}

// The text of an <si> or <is> element: its <t> runs joined.
QString textoRico(QXmlStreamReader& x)
{
    // The reader must stand on the opening tag. Its name is kept so that the same loop can stop at
    // either closing tag.
    const QString fin = x.name().toString();
    QString t;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t"))
            t += x.readElementText();
        else if (x.isEndElement() && x.name() == fin)
            break;
    }
    return t;
}

bool leeXlsx(const QString& ruta, HojaLeida& hoja, QString* error)
{
    Zip z;
    if (!z.abre(ruta)) {
        *error = QStringLiteral("No es un libro Excel");
        return false;
    }
    const auto libro = z.lee(QStringLiteral("xl/workbook.xml"));
    if (!libro) {
        *error = QStringLiteral("No es un libro Excel");
        return false;
    }
    QString rid;
    {
        QXmlStreamReader x(*libro);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                hoja.nombre = x.attributes().value(QLatin1String("name")).toString();
                // The id attribute carries a namespace prefix, so it is matched by its local name;
                // sheetId has another local name and does not match.
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
                break;
            }
    }
    // Used when there is no relationships part or no entry matches the id.
    QString destino = QStringLiteral("xl/worksheets/sheet1.xml");
    if (const auto rels = z.lee(QStringLiteral("xl/_rels/workbook.xml.rels")); rels && !rid.isEmpty()) {
        QXmlStreamReader x(*rels);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == rid) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                // A target with a leading slash counts from the root of the zip, any other from
                // xl/: "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
                destino = t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
                break;
            }
    }
    // Cells refer to these texts by position, so each <si> adds one entry, even an empty one. A
    // book without this part is accepted.
    QStringList compartidos;
    if (const auto sst = z.lee(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*sst);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                compartidos << textoRico(x);
    }
    const auto datos = z.lee(destino);
    if (!datos) {
        *error = QStringLiteral("No es un libro Excel");
        return false;
    }
    QXmlStreamReader x(*datos);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c"))
            continue;
        int fila = 0, col = 0;
        const bool pos = posicion(x.attributes().value(QLatin1String("r")), fila, col);
        const QString tipo = x.attributes().value(QLatin1String("t")).toString();
        QString v;
        bool hayV = false;
        QString rico;
        // Reads on to the closing tag of the cell, so the outer loop resumes at the next one.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                v = x.readElementText();
                hayV = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                rico = textoRico(x);
                hayV = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
        }
        // Cells that hold just a style have no value, and type "e" marks an error such as a
        // division by zero; neither enters the map.
        if (!pos || !hayV || tipo == QLatin1String("e"))
            continue;
        QVariant valor;
        if (tipo == QLatin1String("s")) {
            const int i = v.toInt();
            // An index outside the table leaves valor invalid, and the cell is then not inserted.
            if (i >= 0 && i < compartidos.size())
                valor = compartidos.at(i);
        } else if (tipo == QLatin1String("inlineStr"))
            valor = rico;
        else if (tipo == QLatin1String("str"))
            valor = v;
        else if (tipo == QLatin1String("b"))
            valor = v == QLatin1String("1") ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        else {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                valor = d;
        }
        if (valor.isValid())
            hoja.celdas.insert(HojaLeida::clave(fila, col), valor);
    }
    // A parse error also ends the loop above, so it is told apart from a normal end here. The
    // cells gathered so far are dropped by LeePrimeraHoja.
    if (x.hasError()) {
        *error = x.errorString();
        return false;
    }
    return true;
}

bool leeXls(const QString& ruta, HojaLeida& hoja, QString* error)
{
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(ruta).constData(), &h) != FREEXL_OK) {
        *error = QStringLiteral("No es un libro Excel");
        return false;
    }
    bool ok = false;
    const char* nombre = nullptr;
    unsigned int filas = 0;
    unsigned short cols = 0;
    // The sheet must be selected before its dimensions or cells are asked for, because those calls
    // work on the active sheet.
    if (freexl_get_worksheet_name(h, 0, &nombre) == FREEXL_OK && freexl_select_active_worksheet(h, 0) == FREEXL_OK
        && freexl_worksheet_dimensions(h, &filas, &cols) == FREEXL_OK) {
        hoja.nombre = QString::fromUtf8(nombre ? nombre : "");
        for (unsigned int f = 0; f < filas; ++f)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, f, c, &v) != FREEXL_OK)
                    continue; // an unreadable cell reads as empty
                QVariant valor;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    // Integers are widened to double so that numeric cells have one type, as on
                    // the .xlsx route.
                    valor = double(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    valor = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // The text belongs to the FreeXL handle, so it is copied into a QString before
                    // the handle is closed.
                    valor = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                    break;
                default:
                    break;
                }
                // FreeXL counts from 0 and the map from 1, so its cell (0, 0) is stored as (1, 1).
                if (valor.isValid())
                    hoja.celdas.insert(HojaLeida::clave(int(f) + 1, int(c) + 1), valor);
            }
        ok = true;
    } else
        *error = QStringLiteral("No se puede leer la primera hoja");
    freexl_close(h);
    return ok;
}

} // namespace

bool LeePrimeraHoja(const QString& ruta, HojaLeida& hoja, QString* error)
{
    QString e;
    // The sheet is emptied at the start and again on failure, so the caller sees neither old cells
    // nor a half-read sheet.
    hoja = HojaLeida();
    bool ok = false;
    if (!QFileInfo(ruta).isFile())
        e = QStringLiteral("No existe el fichero");
    else if (ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        ok = leeXlsx(ruta, hoja, &e);
    else
        ok = leeXls(ruta, hoja, &e);
    if (!ok)
        hoja = HojaLeida();
    if (error)
        *error = e;
    return ok;
}

QString TextoDeCelda(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers below 1e15 are printed without an exponent, and the limit keeps the cast
        // within qint64. Other values get 15 significant digits, which hides binary rounding: 0.1
        // + 0.2 reads "0.3".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

} // namespace velmor
