/*
 * Reads dBASE III tables record by record and turns their fields into QVariants, decoding text
 * from a DOS code page. abre checks the header, the field list and every record's deletion flag,
 * and keeps the numbers of the records not deleted. primero, siguiente and ultimo move through
 * that list, and lee loads the record they reach into m_registro. valor then converts fields from
 * that buffer, so a move must succeed before values can be read.
 */
#include "platform/LectorDbf.h"

#include <QDate>

#include <cmath>

namespace velmor
{

namespace
{

// Upper halves of the two DOS code pages, 0x80 to 0xFF.
const char16_t kCp437[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};
const char16_t kCp850[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'ø', u'£', u'Ø', u'×', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'®', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'Á', u'Â', u'À', u'©', u'╣', u'║', u'╗', u'╝', u'¢', u'¥', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'ã', u'Ã', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'¤',
    u'ð', u'Ð', u'Ê', u'Ë', u'È', u'ı', u'Í', u'Î', u'Ï', u'┘', u'┌', u'█', u'▄', u'¦', u'Ì', u'▀',
    u'Ó', u'ß', u'Ô', u'Ò', u'õ', u'Õ', u'µ', u'þ', u'Þ', u'Ú', u'Û', u'Ù', u'ý', u'Ý', u'¯', u'´',
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■', u'\u00A0',
};

quint16 u16(const char* p)
{
    // Low byte first: 0x41 0x01 gives 321. The cast to quint8 is needed because a signed char from
    // 0x80 up would spread its sign over the high bits.
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}
quint32 u32(const char* p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16)
        | (quint32(quint8(p[3])) << 24);
}

constexpr int kCabecera = 32;
constexpr int kDescriptor = 32;

} // namespace

QString DecodificaDos(const QByteArray& bytes, PaginaDos pagina)
{
    const char16_t* tabla = pagina == PaginaDos::CP437 ? kCp437 : kCp850;
    QString t;
    t.reserve(bytes.size());
    for (const char c : bytes) {
        const quint8 b = quint8(c);
        // Both tables start at 0x80. Byte 0x9B takes entry 27, a cent sign in CP437 but ø in
        // CP850.
        t += b < 0x80 ? QChar(b) : QChar(tabla[b - 0x80]);
    }
    return t;
}

LectorDbf::LectorDbf(PaginaDos pagina)
    : m_pagina(pagina)
{
}

// Leaves m_error alone, so that a failed abre can close the file and still tell why.
void LectorDbf::cierra()
{
    m_fichero.close();
    m_campos.clear();
    m_vivos.clear();
    m_actual = -1;
}

bool LectorDbf::abre(const QString& fichero)
{
    cierra();
    m_error.clear();
    m_fichero.setFileName(fichero);
    if (!m_fichero.open(QIODevice::ReadOnly)) {
        m_error = m_fichero.errorString();
        return false;
    }
    auto falla = [this](const QString& motivo) {
        m_error = motivo;
        cierra();
        return false;
    };
    const QByteArray cab = m_fichero.read(kCabecera);
    if (cab.size() < kCabecera)
        return falla(QStringLiteral("cabecera incompleta"));
    // Only the low three bits hold the version; a first byte of 0x83, a table with a memo file,
    // also gives 3.
    const quint8 version = quint8(cab.at(0)) & 0x07;
    if (version != 3)
        return falla(QStringLiteral("no es una tabla dBASE III"));
    const quint32 total = u32(cab.constData() + 4);
    const int largoCabecera = u16(cab.constData() + 8);
    m_longRegistro = u16(cab.constData() + 10);
    // After the 32 fixed bytes there must be room for at least the end mark, and a record has at
    // least its deletion flag.
    if (largoCabecera < kCabecera + 1 || m_longRegistro < 1)
        return falla(QStringLiteral("cabecera no valida"));

    const QByteArray desc = m_fichero.read(largoCabecera - kCabecera);
    if (desc.size() != largoCabecera - kCabecera)
        return falla(QStringLiteral("cabecera incompleta"));
    int desplazamiento = 0;
    // Ends at the carriage return that closes the list, or when fewer than 32 bytes are left; what
    // follows the mark is ignored.
    for (int i = 0; i + kDescriptor <= desc.size() && desc.at(i) != '\r'; i += kDescriptor) {
        const char* d = desc.constData() + i;
        CampoDbf c;
        // A name that fills all 11 bytes has no closing zero, hence the bounded length.
        const QByteArray nombre(d, qstrnlen(d, 11));
        c.nombre = QString::fromLatin1(nombre).trimmed();
        c.tipo = d[11];
        c.longitud = quint8(d[16]);
        c.decimales = quint8(d[17]);
        // For text, the decimals byte is the high half of the width: 44 and 1 give 44 + 256 = 300.
        if (c.tipo == 'C')
            c.longitud |= c.decimales << 8; // character fields wider than 255
        // Counted from the first field, without the deletion flag; convierte adds that byte.
        c.desplazamiento = desplazamiento;
        desplazamiento += c.longitud;
        if (c.nombre.isEmpty() || c.longitud == 0)
            return falla(QStringLiteral("descriptor de campo no valido"));
        m_campos << c;
    }
    // The extra 1 is the deletion flag: fields of 10 and 8 need records of 19 bytes.
    if (m_campos.isEmpty() || desplazamiento + 1 != m_longRegistro)
        return falla(QStringLiteral("los campos no suman la longitud del registro"));

    m_inicio = largoCabecera;
    // A file cut short is refused whole: it holds fewer records than its header says.
    const qint64 caben = qMax<qint64>((m_fichero.size() - m_inicio) / m_longRegistro, 0);
    if (caben < qint64(total))
        return falla(QStringLiteral("la cabecera dice %1 registros y el fichero tiene %2 completos; el registro %3 "
                                    "no se puede leer")
                         .arg(total)
                         .arg(caben)
                         .arg(caben + 1));
    m_vivos.reserve(size_t(total));
    if (!m_fichero.seek(m_inicio))
        return falla(QStringLiteral("el registro 1 no se puede leer: ") + m_fichero.errorString());
    for (qint64 r = 0; r < qint64(total); ++r) {
        const QByteArray reg = m_fichero.read(m_longRegistro);
        // Every record starts with its deletion flag: blank or "*".
        if (reg.size() != m_longRegistro || (reg.at(0) != ' ' && reg.at(0) != '*'))
            return falla(QStringLiteral("el registro %1 no se puede leer").arg(r + 1));
        // Numbers are stored from 0, while the messages count records from 1.
        if (reg.at(0) != '*')
            m_vivos.push_back(quint32(r));
    }
    // Stands before the first record, so siguiente also works as the first move.
    m_actual = -1;
    return true;
}

int LectorDbf::indiceCampo(const QString& nombre) const
{
    // Letter case is ignored, and of two fields with the same name the first is found.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool LectorDbf::lee()
{
    // Emptied first, so that after a failed move valor gives null and not data of the previous
    // record.
    m_registro.clear();
    if (fin())
        return false;
    // m_actual is a place in the list of live records, not in the file. If the second of four
    // records is deleted the list is 0, 2, 3, and place 1 reads record 2.
    if (m_fichero.seek(m_inicio + qint64(m_vivos[size_t(m_actual)]) * m_longRegistro))
        m_registro = m_fichero.read(m_longRegistro);
    // This one test covers both a failed seek and a short read, as the buffer is empty after the
    // first.
    if (m_registro.size() == m_longRegistro)
        return true;
    m_registro.clear();
    m_error = QStringLiteral("el registro %1 no se puede leer").arg(numero());
    return false;
}

bool LectorDbf::primero()
{
    m_actual = registros() > 0 ? 0 : -1;
    return lee();
}

bool LectorDbf::ultimo()
{
    // With no live records this gives -1, just as primero does.
    m_actual = registros() - 1;
    return lee();
}

bool LectorDbf::siguiente()
{
    // Stops one place past the last record, however often it is called.
    if (m_actual < registros())
        ++m_actual;
    return lee();
}

int LectorDbf::porcentaje() const
{
    if (registros() == 0)
        return 0;
    if (m_actual >= registros())
        return 100;
    // Based on live records: with three, the second gives 33 and the third 67, and moving past the
    // end gives 100.
    return int(std::lround(100.0 * qMax(m_actual, 0) / registros()));
}

QVariant LectorDbf::valor(const QString& nombre) const
{
    const int i = indiceCampo(nombre);
    if (i < 0 || m_registro.size() != m_longRegistro)
        return QVariant();
    return convierte(m_campos.at(i));
}

QVariant LectorDbf::convierte(const CampoDbf& c) const
{
    // The 1 skips the deletion flag.
    QByteArray b = m_registro.mid(1 + c.desplazamiento, c.longitud);
    const int nulo = b.indexOf('\0');
    // Whatever follows a zero byte is padding and not part of the value.
    if (nulo >= 0)
        b.truncate(nulo);
    switch (c.tipo) {
    case 'N':
    case 'F': {
        const QByteArray t = b.trimmed();
        // The number stays as text, so "12.50" keeps its digits with no rounding through a double;
        // a blank field gives null.
        return t.isEmpty() ? QVariant() : QVariant(QString::fromLatin1(t));
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(b.trimmed()), QStringLiteral("yyyyMMdd"));
        // Blank or impossible dates give null.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L': {
        const char v = b.isEmpty() ? '?' : b.at(0);
        if (v == 'T' || v == 't' || v == 'Y' || v == 'y')
            return true;
        if (v == 'F' || v == 'f' || v == 'N' || v == 'n')
            return false;
        // A mark such as "?" or a blank means not filled in, which null keeps apart from false.
        return QVariant();
    }
    case 'C': {
        // Only blanks at the end are dropped, as fields are padded there; leading ones stay. A
        // field of nothing but blanks gives null.
        while (!b.isEmpty() && b.endsWith(' '))
            b.chop(1);
        return b.isEmpty() ? QVariant() : QVariant(DecodificaDos(b, m_pagina));
    }
    default: // memo and others: not kept in the table file
        return QVariant();
    }
}

} // namespace velmor
