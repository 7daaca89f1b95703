#pragma once
// The data look-up grid: one screenful of the rows of the request in YfkSql at a
// time, narrowed and ordered by the beginning of a value of any column; the chosen
// row's first column goes to RecnoElegido (or, when it is not a number, ValorDesde).

#include "core/ConsultaBusca.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor {

class YfkBuscaNewSqlAdo : public QDialog {
    Q_OBJECT
public:
    explicit YfkBuscaNewSqlAdo(QWidget* padre = nullptr);

    // Closes the window as its close box does.
    QVariant salirdeAQUI();

    QTableWidget* VerFlex() const { return m_flex; }
    QLineEdit* VerTexT() const { return m_texto; }
    QPushButton* IrAPrimero() const { return m_primero; }
    QPushButton* VerSiEstaA() const { return m_anterior; }
    QPushButton* VerSiEstaB() const { return m_siguiente; }
    QPushButton* IrAUltimo() const { return m_ultimo; }
    QPushButton* VerSiEstaF() const { return m_salir; }
    int ColumnaActiva() const { return m_activa; }
    int LineasPagina() const { return m_lineas; }
    // Clicks the button of column i.
    void pulsaColumna(int i);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Desde { Principio, Siguiente, Anterior, Final };
    void arranca();
    void preparaReja();
    bool abre(const QString& columna, const QString& texto, bool* hay);
    void cargaPagina(Desde desde);
    void muestraPagina();
    void buscaPorColumna(const QString& texto);
    void paginaSiguiente();
    void paginaAnterior();
    void irAPrimero();
    void irAUltimo();
    void filaActual(int fila);
    void elige(int fila);
    void pintaBotones();
    int lineasQueCaben() const;

    QTableWidget* m_flex;
    QLineEdit* m_texto;
    QLabel* m_tabla;
    QPushButton* m_primero;
    QPushButton* m_anterior;
    QPushButton* m_siguiente;
    QPushButton* m_ultimo;
    QPushButton* m_salir;

    ConsultaBusca m_consulta;
    QList<ColumnaBusca> m_campos;
    bool m_hay = false;         // the current select has rows
    CursorBusca m_primera;      // first counted row of the page
    CursorBusca m_final;        // last row shown (counted or not)
    bool m_masAlla = true;      // nothing after the page
    int m_lineas = 0;
    int m_activa = 0;
    int m_ultimoBoton = 0;
    bool m_activado = false;
    bool m_moviendo = false;
    bool m_barra = false; // the columns are wider than the grid
    int m_filaAnterior = -1;
};

} // namespace velmor
