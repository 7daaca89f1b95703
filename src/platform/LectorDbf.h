#pragma once
// Reader of dBASE III tables: the header, the field descriptors and the records in
// file order. Records marked deleted are skipped. Character fields arrive without
// the blanks that fill them on the right, decoded from the DOS code page; a blank
// field of any kind is Null. Numeric fields arrive as their trimmed text, so that
// amounts keep every digit; dates as QDate; logical fields as bool.

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace velmor
{

enum class PaginaDos { CP850, CP437 };

// A byte string of the DOS code page as text.
QString DecodificaDos(const QByteArray& bytes, PaginaDos pagina);

struct CampoDbf {
    QString nombre;
    char tipo = 'C';
    int longitud = 0;
    int decimales = 0;
    int desplazamiento = 0; // from the start of the record, after the deletion flag
};

class LectorDbf
{
public:
    explicit LectorDbf(PaginaDos pagina = PaginaDos::CP850);
    // Opens the file and checks its layout and that it holds every record its header
    // counts, each readable; false with error() on failure, naming the record.
    bool abre(const QString& fichero);
    void cierra();
    bool abierto() const { return m_fichero.isOpen(); }
    const QString& error() const { return m_error; }

    const QList<CampoDbf>& campos() const { return m_campos; }
    int indiceCampo(const QString& nombre) const;
    // Records not marked deleted.
    int registros() const { return int(m_vivos.size()); }

    // Moves to the first, last or next live record; false past the end, or when the
    // record cannot be read (error() names it and leido() is false).
    bool primero();
    bool ultimo();
    bool siguiente();
    bool fin() const { return m_actual < 0 || m_actual >= registros(); }
    // The current record was read whole.
    bool leido() const { return !fin() && m_registro.size() == m_longRegistro; }
    // Number of the current record in the file, deleted ones counted, from 1.
    int numero() const { return fin() ? 0 : int(m_vivos[size_t(m_actual)]) + 1; }
    // Place of the current record among the live ones, in whole percent.
    int porcentaje() const;
    // A field of the current record by name (letter case ignored); Null when blank
    // or when the file has no such field.
    QVariant valor(const QString& nombre) const;

private:
    bool lee();
    QVariant convierte(const CampoDbf& c) const;

    PaginaDos m_pagina;
    QFile m_fichero;
    QString m_error;
    QList<CampoDbf> m_campos;
    std::vector<std::uint32_t> m_vivos;
    qint64 m_inicio = 0;
    int m_longRegistro = 0;
    int m_actual = -1;
    QByteArray m_registro;
};

} // namespace velmor
