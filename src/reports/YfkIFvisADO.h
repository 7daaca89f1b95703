#pragma once
// Preview of a column report: the page as it prints (the report's paper and
// orientation), one at a time, with first, previous, next and last, and its zoom.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;

namespace velmor
{

class HojaPantalla;
class VisorHoja;

// Page a navigation button leads to (0 first, 1 previous, 2 next, 3 last), pages
// counted from 0; -1 when the button does nothing there.
int PaginaDestinoVista(int boton, int actual, int ultima);

class YfkIFvisADO : public QDialog
{
    Q_OBJECT
public:
    explicit YfkIFvisADO(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Botones[4] = {}; // Inicial, Anterior, siguiente, Final
    QPushButton* Salir = nullptr;
    QPushButton* Zoom[3] = {}; // width, whole page, 100 %
    VisorHoja* Marco = nullptr;
    HojaPantalla* Picture1 = nullptr;

    // Pages the open work table and draws page 1; false after its message (the window
    // is then closed).
    bool activa();
    void mueve(int boton);
    int PaginaActual = 0;
    int UltimaPagina = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void dibuja(int pagina);
    QList<int> m_inicios;
    int m_pagina = 0;
    bool m_activada = false;
};

// The preview of the report in CodInformeListado over the open work table, modal.
void MuestraVistaListado(QWidget* parent = nullptr);

} // namespace velmor
