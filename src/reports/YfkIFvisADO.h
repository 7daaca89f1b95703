#pragma once
// Preview of a column report: the page as it prints (the report's paper and
// orientation), one at a time, with first, previous, next and last, and two scroll
// bars that move the page.

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace velmor
{

class HojaPantalla;

// Page a navigation button leads to (0 first, 1 previous, 2 next, 3 last), pages
// counted from 0; -1 when the button does nothing there.
int PaginaDestinoVista(int boton, int actual, int ultima);

class YfkIFvisADO : public QDialog
{
    Q_OBJECT
public:
    explicit YfkIFvisADO(QWidget* parent = nullptr);
    ~YfkIFvisADO() override;

    QFrame* Picture2 = nullptr; // top bar
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Botones[4] = {}; // Inicial, Anterior, siguiente, Final
    QPushButton* Salir = nullptr;
    QFrame* Picture4 = nullptr; // left margin
    QFrame* Picture3 = nullptr; // right panel
    QScrollBar* VScroll1 = nullptr;
    QFrame* Picture5 = nullptr; // bottom bar
    QScrollBar* HScroll1 = nullptr;
    HojaPantalla* Picture1 = nullptr; // the page, as large as the paper and 360 twips more

    // Pages the open work table and draws page 1; false after its message when the window
    // closes (a report without columns shows its message and stays, nothing drawn).
    bool activa();
    // A page button: its page drawn under the hourglass.
    void mueve(int boton);
    int PaginaActual = 0;
    int UltimaPagina = 0;
    // The report's paper in twips.
    QSize papel() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void dibuja(int pagina);
    int px(double twips, bool vertical = false) const;
    QList<int> m_inicios;
    int m_pagina = 0;
    bool m_activada = false;
};

// The preview of the report in CodInformeListado over the open work table, modal.
void MuestraVistaListado(QWidget* parent = nullptr);

} // namespace velmor
