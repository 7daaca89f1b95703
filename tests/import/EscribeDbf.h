#pragma once
// A tiny writer of dBASE III tables for the tests: the header, the descriptors and
// the records, with the bytes given (CP850 for letters beyond ASCII).

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QSet>

namespace velmor::prueba
{

struct CampoDbfPrueba {
    QByteArray nombre;
    char tipo = 'C';
    int longitud = 10;
    int decimales = 0;
};

// A record's values in field order; "*" first in `borrados` marks a deleted record.
inline QByteArray BytesDbf(const QList<CampoDbfPrueba>& campos, const QList<QList<QByteArray>>& filas,
    const QSet<int>& borrados = {})
{
    int largo = 1;
    for (const CampoDbfPrueba& c : campos)
        largo += c.longitud;
    const int cabecera = 32 + 32 * int(campos.size()) + 1;
    QByteArray b(32, '\0');
    b[0] = 0x03;
    b[1] = char(99);
    b[2] = 1;
    b[3] = 1;
    const quint32 n = quint32(filas.size());
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((n >> (8 * i)) & 0xFF);
    b[8] = char(cabecera & 0xFF);
    b[9] = char(cabecera >> 8);
    b[10] = char(largo & 0xFF);
    b[11] = char(largo >> 8);
    for (const CampoDbfPrueba& c : campos) {
        QByteArray d(32, '\0');
        d.replace(0, c.nombre.size(), c.nombre);
        d[11] = c.tipo;
        d[16] = char(c.longitud);
        d[17] = char(c.decimales);
        b += d;
    }
    b += '\r';
    for (int f = 0; f < filas.size(); ++f) {
        b += borrados.contains(f) ? '*' : ' ';
        for (int i = 0; i < campos.size(); ++i) {
            const CampoDbfPrueba& c = campos.at(i);
            QByteArray v = filas.at(f).value(i).left(c.longitud);
            const QByteArray relleno(c.longitud - v.size(), ' ');
            b += c.tipo == 'N' ? relleno + v : v + relleno;
        }
    }
    b += '\x1A';
    return b;
}

inline bool EscribeDbf(const QString& fichero, const QList<CampoDbfPrueba>& campos,
    const QList<QList<QByteArray>>& filas, const QSet<int>& borrados = {})
{
    QFile f(fichero);
    return f.open(QIODevice::WriteOnly) && f.write(BytesDbf(campos, filas, borrados)) >= 0;
}

} // namespace velmor::prueba
