#pragma once
// The column order of a list model: its grid columns (zone "0", Cola 701 to 949) in
// their present order, picked one by one into the new order, and renumbered from 701.

#include "layouts/FunListaTbq.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor
{

// A column's list entry: VarMem padded with blanks to 17, then the title (TxLin from
// its third character).
QString TextoEntradaColumna(const FilaDefLista& f);

// The model's grid-column rows (Recno) in Cola order; nothing after the warning when
// the model has none, when one lies outside 701 to 949, or when the base fails.
std::optional<QList<qint64>> CargaColumnasModelo(const QString& listado, const QString& modelo);

// The two lists of the column order window.
class OrdenColumnas
{
public:
    explicit OrdenColumnas(QList<qint64> origen = {});

    const QList<qint64>& origen() const { return ArrRecnoOrigen; }
    const QList<qint64>& actual() const { return ArrRecnoActual; }
    const QList<qint64>& nuevo() const { return ArrRecnoNuevo; }
    const QStringList& textosActual() const { return m_textosActual; }
    const QStringList& textosNuevo() const { return m_textosNuevo; }
    // A move made since loading or the last undo.
    bool cambiado() const { return m_cambiado; }

    // Every column back in the left list as the table holds it now (a row no longer
    // there is left out); clean again. False after the error box when the base fails.
    bool Rehace();
    // Undo: asks first when changed; false when the user keeps the changes.
    bool Deshaz();
    // The entry of the left list at that position to the end of the new order, and back.
    void PasaANuevo(int posicion);
    void DevuelveAActual(int posicion);
    // Refused while the left list has entries; asks, then renumbers the columns from
    // 701 in the new order. True when saved.
    bool Graba();

private:
    QList<qint64> ArrRecnoOrigen;
    QList<qint64> ArrRecnoActual;
    QList<qint64> ArrRecnoNuevo;
    QStringList m_textosActual;
    QStringList m_textosNuevo;
    bool m_cambiado = false;
};

} // namespace velmor
