#pragma once
// The summary grid of the property duplication and deletion windows: cell colours
// taken from two sample boxes, Enter to the save button, and the column widths the
// user dragged stored as the grid's layout when it loses the focus.

#include "core/FunFlexGrid.h"

#include <QObject>

class QColor;
class QLabel;
class QLineEdit;
class QStyle;
class QWidget;
class QPushButton;
class QTableWidget;

namespace velmor
{

// Controls of the windows built around a summary grid.
QPushButton* BotonRejilla(QWidget* padre, const char* nombre, int icono, const QString& ayuda);
// Widest expected values of the data labels: a count, an amount.
inline const QString kMuestraNumero = QStringLiteral("0000");
inline const QString kMuestraImporte = QStringLiteral("9.999.999,99");
// A data label at least as wide as `muestra`, its widest expected value.
QLabel* EtiquetaRejilla(QWidget* padre, const QString& nombre, const QString& muestra = QString());
QLineEdit* MuestraColorRejilla(
    QWidget* padre, const QString& nombre, const QString& texto, const QColor& fondo, const QColor& letra);

class RejillaResumen : public QObject
{
    Q_OBJECT
public:
    RejillaResumen(QTableWidget* grid, ArrayDtsCol* columnas, QLineEdit* clrActual, QLineEdit* clrNormal,
        QPushButton* trasEnter);

    // A data row with an item in every column.
    int anadeFila();
    // First data row, first column after the fixed ones, scrolled into view.
    void alPrincipio();
    // Widths that differ from the layout go into it (at least 100 twips); stored when
    // one changed.
    void guardaAnchos();
    // Width and place of the grid under the status line.
    void ajustaAncho(int anchoNormas);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void colorea(int fila, int columna, bool actual);

    QTableWidget* m_grid;
    ArrayDtsCol* m_columnas;
    QLineEdit* m_actual;
    QLineEdit* m_normal;
    QPushButton* m_trasEnter;
};

} // namespace velmor
