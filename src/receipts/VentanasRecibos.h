#pragma once
// The windows of the bank remittances and of the paper and returned receipts,
// registered so that the main menu opens them, and the pieces their grids share.

class QFrame;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace velmor
{

void InstalaVentanasRecibos();

// The colour key under a receipts grid ("frameLeyenda"): the normal and the cancelled
// line, in a row the caller may extend.
QFrame* LeyendaRecibos(QWidget* padre, QLineEdit*& normal, QLineEdit*& anulado);
// A tab holding the grid over its colour key; the key, for the caller to extend.
QFrame* PaginaRejillaRecibos(
    QTabWidget* pestanas, const QString& titulo, QTableWidget* grid, QLineEdit*& normal, QLineEdit*& anulado);

} // namespace velmor
