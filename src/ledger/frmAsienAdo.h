#pragma once
// Journal-entry templates: the code, the header (description, counter, entry form)
// and the lines grid, edited cell by cell with the checks of each cell and line left.

#include "accounting/FunPlantillas.h"
#include "core/FunFlexGrid.h"
#include "shell/MantenimientoFichero.h"

#include <QMap>

class QComboBox;
class QTableWidget;

namespace velmor
{

class frmAsienAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmAsienAdo(QWidget* parent = nullptr);

    QGroupBox* frameDatos = nullptr;
    QLineEdit* txtTxAs = nullptr;
    QLineEdit* txtCdCnt = nullptr;
    QComboBox* cmbFormu = nullptr;
    QComboBox* cmbQueImptos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLineEdit* TxtCelda = nullptr;
    QLabel* lblNormas1 = nullptr;
    QLabel* lblNormas2 = nullptr;

    // Default layout of the lines grid, then the stored one ("G") or stored ("P").
    void GnArrayFlexDelForm(ArrayDtsCol& a, int withDe1W, const QString& getPut);

    // Grid column of a column id; -1 when the layout lacks it.
    int columna(int id) const { return m_col.value(id, -1); }
    // Line k (from 1) as the grid holds it.
    LineaPlantilla linea(int k) const;
    int numLineas() const;
    bool fresco() const { return m_fresco; }

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override { return {}; }
    void muestraValores(const std::optional<QVariantList>&) override { }
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override { return true; }
    bool antesDeEditar(bool nuevo) override;
    void alEditar(bool nuevo) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    void entraValor(QWidget* caja) override;
    void busca(const QString& objetivo) override;
    QString objetivoDeValor(QWidget* caja) const override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
    void entraCodigo(int i) override;
    void vuelveACodigo() override;
    QWidget* focoUndo() const override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PonAltoVentana(const QString& modo);
    void ponLinea(int k, const LineaPlantilla& l);
    QString celda(int k, int id) const;
    void ponCelda(int k, int id, const QString& t);
    int idDe(int col) const;
    int fijas() const;
    bool anchoVisible(int col) const;
    QList<int> columnasControladas() const;
    void PintaLineaGrid(int k);
    void colores(int fila, int col, const QColor& fondo, const QColor& letra);
    bool CeldaNoEditable() const;
    void SiguienteCelda();
    void entraCelda();
    void dejaCelda(int fila, int col);
    void cambioCelda(int fila, int col, int filaAntes, int colAntes);
    bool teclaGrid(QKeyEvent* k);
    void TxtCelda_Change();
    void AnadeLineaAlFinal();
    void IntercalaLinea();
    void aLineaNueva(int k);
    int creceGrid();
    void marcaLineaNueva(int k);
    void copiaFila(int desde, int hacia);
    void MarcaCabeceraModificada();
    void cmdGraba_Propio();
    void cmdAnula_Propio();
    void cortaGrid();
    void despliega(QComboBox* cmb);
    void anchoColumna(int col, int pixeles);

    ArrayDtsCol m_layout;
    QMap<int, int> m_col;
    QString m_huella;
    bool m_llenando = false;
    bool m_fresco = false;
    QComboBox* m_listaMovida = nullptr; // the dropped-down list the user moved along
    int m_pendFila = -1;
    int m_pendCol = -1;
    QString m_entrada;
    QString m_alEntrar;
    int m_anchoW = 0;
};

} // namespace velmor
