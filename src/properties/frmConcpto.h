#pragma once
// Concept window: for one property, the distribution column and the settlement text
// of every accounting concept, edited cell by cell in a grid.

#include "properties/EditorRejillaFinca.h"
#include "properties/FunConcpto.h"

namespace velmor
{

class frmConcpto : public EditorRejillaFinca
{
    Q_OBJECT
public:
    explicit frmConcpto(QWidget* parent = nullptr);

    QLabel* lblNdCols = nullptr;
    QLabel* lblNormas = nullptr;
    QPushButton* cmdOrden = nullptr;
    QLineEdit* txtClrCan = nullptr;
    QLineEdit* txtClrAnu = nullptr;

    // Rebuilds the grid layout; "P" stores it, anything else loads the stored one.
    void GnArrayFlexConcepKUM(ArrayDtsCol& a, int withDe1W, const QString& getPut);
    bool hayComodos() const { return HayComodos; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void creaControles();
    void ponTexto(int fila, int col, const QString& t) override;
    bool esFija(int fila, int col) const override;
    QColor fondoDeFila(int fila) const;
    ContextoConcepto contexto();
    void copiaEstado(const MallaTexto& m, int fila);
    void aviso(const QString& texto, int estilo);

    bool CargaGrid();
    void PintaFila(int fila);
    bool DebeSaltarCelda() const;
    void PasaSiguienteCelda();

    void alEntrarCdFin() override;
    void introCdFin() override;
    void cambiaCdFin();
    void EnterCell() override;
    void LeaveCell(int fila, int col) override;
    void alRecibirFoco() override;
    void alPerderFoco() override;
    void alCerrar() override;
    bool teclaRejilla(QKeyEvent* k) override;
    void cambiaBuffer();
    void cambiaSeleccion();

    void cmdSigue_Click();
    void cmdBusca_Click() override;
    void cmdOrden_Click();
    void cmdUndo_Click();
    void cmdGraba_Click();
    void cmdAnula_Click();

    bool HayComodos = false;
    bool PrimeraVez = false;
    ArrayDtsCol m_dtsCol;
    // The grid as loaded: a save writes only what the user changed in it.
    MallaTexto m_cargada;
    bool IgnoraEventos = false;
    bool SinMarcar = false;
    bool m_enEntrada = false;
};

} // namespace velmor
