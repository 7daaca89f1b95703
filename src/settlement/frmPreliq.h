#pragma once
// "Confección de Preliquidaciones": property, dates, entry code and type; Continue
// loads the pending movements into the grid, Save checks the lines and stores them.

#include "settlement/BaseVentanaLiq.h"
#include "settlement/FunPreliq.h"

#include <QColor>
#include <optional>

class QCheckBox;
class QGroupBox;
class QSpacerItem;
class QTableWidget;

namespace velmor
{

class frmPreliq : public BaseVentanaLiq
{
    Q_OBJECT
public:
    explicit frmPreliq(QWidget* parent = nullptr);

    QGroupBox* sspDatos = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QLineEdit* txtFecha[3] = {}; // 1 and 2
    QLineEdit* txtCdCnt = nullptr;
    QLabel* lblTxCnt = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLabel* lblPeriliq = nullptr;
    QLabel* lblNdCols = nullptr;
    QCheckBox* chkIncluOmi = nullptr;
    QCheckBox* chkUnion = nullptr;
    QTableWidget* Flex1 = nullptr;
    // Legend: line colours and the edit buffer of the current cell.
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtClrAnu = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrCan = nullptr;
    QLineEdit* TxtCelda = nullptr;

    // "P" entering the parameters, "G" editing the grid.
    void PonEstadoPreliq(const QString& modo);
    QString estado() const { return m_estado; }
    // Continue: true when the grid was loaded.
    bool sigue();
    // Save: the check, the permission and the storing; true when stored.
    bool graba();
    // The grid's lines as they stand.
    QList<LineaPreliq> lineas() const;
    // Switches the include marker of a data row (1 the first).
    void cambiaMarca(int fila);
    // The grid's column layout as loaded or last stored.
    const ArrayDtsCol& columnas() const { return m_dtsCol; }
    // Next editable cell: the next column, or the first editable column of the next row.
    void PasaSiguienteCelda();
    bool primeraTecla() const { return PrimeraTecla; }
    // Refused in the editing state.
    void reject() override;

protected:
    void alPrimeraActivacion() override;
    void entra(QLineEdit* c) override;
    void busca() override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioFinca();
    void cambioContador();
    void rellena(const QList<LineaPreliq>& l);
    void pintaFila(int fila);
    bool aviso(const QString& texto, QWidget* foco);
    // A refusal's text on the hint line, once the focus has gone where it sends it.
    void dejaEnNormas(const QString& texto);
    // Parameter fields.
    void cambioTipo();
    // Grid editing.
    void construyeRejilla();
    // The grid's place in the window, given once, at the first showing.
    void colocaRejilla();
    // The parameters typed and the phase Continue accepted.
    ParametrosPreliq parametros() const;
    QSpacerItem* m_izquierdaRejilla = nullptr;
    void cambiaCelda(int fila, int col);
    void EnterCell();
    void LeaveCell(int fila, int col);
    bool teclaRejilla(QKeyEvent* k);
    bool primeraEtapa(QKeyEvent* k);
    bool segundaEtapa(QKeyEvent* k);
    void cambiaBuffer();
    QString celda(int fila, int col) const;
    void ponCelda(int fila, int col, const QString& t);
    void colorCelda(int fila, int col, const QLineEdit* muestra, bool conLetra);
    QColor fondoDeFila(int fila) const;
    bool incluida(int fila) const;
    bool unida(int fila) const;

    QString m_estado;
    FaseAceptadaPreliq m_aceptada; // as Continue found it
    QString m_busca; // search target of the field with the focus
    // The last refusal's hint line, kept while the window gets its focus back from the box.
    std::optional<QString> m_rechazo;
    QString m_cdCntDefecto;
    ArrayDtsCol m_dtsCol;
    // The cell entered (data row from 0, grid column); -1 for none.
    int m_fila = -1;
    int m_col = -1;
    bool PrimeraTecla = true;
    bool m_llenando = false;
    int m_largoTxCoKum = 0;
};

} // namespace velmor
