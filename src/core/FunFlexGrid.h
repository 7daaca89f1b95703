#pragma once
// Column layouts of the grids: a window's default layout, replaced by the one the
// user stored for the working company in the workstation settings.

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace velmor {

// One row of a layout: three texts.
struct FilaDtsCol {
    QString e1;
    QString e2;
    QString e3;
    bool operator==(const FilaDtsCol&) const = default;
};

// Layout rows -1 to n. Row -1: layout version. Row 0: fixed columns, grid alias,
// total width. Rows 1 to n, one per grid column in display order: program column
// number, title ("<", "^" or ">" marker, caption, "|"), width in twips ("0000" hides).
class ArrayDtsCol {
public:
    ArrayDtsCol() : m_filas(2) {}
    // Highest row number, n.
    int ultima() const { return int(m_filas.size()) - 2; }
    FilaDtsCol& fila(int k) { return m_filas[k + 1]; }
    const FilaDtsCol& fila(int k) const { return m_filas[k + 1]; }
    // Rows -1 to n; rows kept up to the new size, new rows empty.
    void redimensiona(int n) { m_filas.resize(qMax(n, 0) + 2); }
    // Appends a grid column row.
    void anade(const QString& colPgm, const QString& titulo, const QString& ancho)
    {
        m_filas.append({colPgm, titulo, ancho});
    }

private:
    QList<FilaDtsCol> m_filas;
};

// "G" loads the stored layout into the record (storing the record when none is
// stored or the program's version changed); "P" stores the record. Either case.
// Element 3 of row 0 receives the total width.
void GetPutArrayFlexGrid(const QString& modo, ArrayDtsCol& a);

// A window's default layout: version, fixed columns and grid alias, then one
// {title, width} per column numbered from 0; "P" stores it, any other mode loads
// the stored one over it.
void GnArrayFlexDefecto(ArrayDtsCol& a, const char* version, const char* fijas, const char* alias,
    std::initializer_list<std::pair<const char*, const char*>> columnas, const QString& modo);

// Grid column (0-based) of a program column number; -1 when the layout lacks it.
int DiIndiceColPgm(const ArrayDtsCol& a, int colPgm);
// Of one grid column: 0 its program column number, 1 its title as stored, 2 its
// width; an invalid value for a column the record lacks or a number that is not one.
// Any other request says so and ends the program.
QVariant DiColPgm(const ArrayDtsCol& a, int columna, int que);

} // namespace velmor
