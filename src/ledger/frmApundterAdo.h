#pragma once
// Entries on third-party accounts: a template and a date, the pending movements of a
// ledger and document or of one account pulled as lines that cancel them, their
// counter-entries, the lines edited under the posting rules of each ledger, and the
// save of the whole entry. The grid's pop-up opens the accounting inquiries.
// Sources: frmApundterAdo.cpp (construction, events, search, pop-up), ...Rejilla.cpp (the
// grid and its cell editor), ...Partida.cpp (template, pending items, counter-entries),
// ...Graba.cpp (totals and the save).

#include "accounting/FunApundter.h"
#include "core/FunFlexGrid.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QResizeEvent;

namespace velmor
{

class frmApundterAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmApundterAdo(QWidget* parent = nullptr);

    QGroupBox* fraInicial = nullptr;
    QFrame* frameSaleBusca = nullptr;
    QFrame* frameBotones = nullptr;
    QLineEdit* txtCdAs = nullptr;
    QLineEdit* txtFeAsto = nullptr;
    QLabel* lblTxAs = nullptr;
    QLabel* lblTipoContador = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdOrden = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QLabel* lblNormas1 = nullptr;
    QLabel* lblNormas2 = nullptr;
    QLabel* lblTxEjerAnte = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLineEdit* TxtCelda = nullptr;
    // The concept text is typed in this box, laid over its cell.
    QLineEdit* TxtTxCoFlex = nullptr;

    QGroupBox* sspPartida = nullptr;
    QLineEdit* txtCdCt = nullptr;
    QLineEdit* txtCdDo = nullptr;
    QLabel* lblCdDo = nullptr;
    QRadioButton* opbAsiento = nullptr;
    QRadioButton* opbTraspaso = nullptr;
    QPushButton* cmdPartida = nullptr;

    QGroupBox* sspContraPartida = nullptr;
    QRadioButton* opbOtroMayor = nullptr;
    QRadioButton* opbContraDeta = nullptr;
    QLineEdit* txtMayorContra = nullptr;
    QPushButton* cmdContrapartida = nullptr;
    QPushButton* cmdCerrarAsto = nullptr;

    QGroupBox* sspTotalAsto = nullptr;
    QLabel* lblTotDeb = nullptr;
    QLabel* lblTotHab = nullptr;
    QLabel* lblDescuadre = nullptr;

    QGroupBox* sspDtsCta = nullptr;
    QLabel* lblSldIni = nullptr;
    QLabel* lblMvtosDebe = nullptr;
    QLabel* lblMvtosHaber = nullptr;
    QLabel* lblTxSldFin = nullptr;
    QLabel* lblSldFin = nullptr;

    QMenu* mnuMsFlexgrid = nullptr;
    QAction* mnuCancel = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuOrden = nullptr;
    QAction* mnuGraba = nullptr;
    QAction* mnuExtracto = nullptr;
    QAction* mnuLsMovtos = nullptr;
    QAction* mnuVerNotas = nullptr;
    QAction* mnuLsDocto = nullptr;

    QString CdCntAsiento;
    QString CntAutoAsiento = QStringLiteral("N");
    QString MayorIncluidos;
    bool CeldaSinEditar = true;

    // Shows an inquiry window modally. Test seam: tests replace it.
    std::function<void(QDialog*)> MuestraConsulta;

    // Default layout of the grid, then the stored one ("G") or stored ("P").
    void GnArrayFlexDelForm(ArrayDtsCol& a, int withDe1W, const QString& getPut);
    int columna(int codigo) const { return m_col.value(codigo, -1); }
    QString celda(int fila, int codigo) const;
    void ponCelda(int fila, int codigo, const QString& texto);
    int numLineas() const;
    LineaApundter linea(int fila) const;
    QList<LineaApundter> lineas() const;

    void ColocaModoPantalla(const QString& modo);
    void SumaDebeHaber();
    void AnadeLinea();
    void AnadeLineaYEntra(int fila, int col);
    void IntercalaLinea();
    void PasaCeldaSiguiente();
    void RellenaDtsCta();
    // Types one key into the current cell as the user would.
    void teclea(int tecla, const QString& texto = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier);
    // The pop-up menu of the grid, as a right click opens it; false when it may not.
    bool preparaMenu();

    void cmdNew_Click();
    void cmdPartida_Click();
    void cmdContrapartida_Click();
    void cmdCerrarAsto_Click();
    void cmdGraba_Click();
    void cmdUndo_Click();
    void cmdAnula_Click();
    void cmdOrden_Click();
    void cmdBusca_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void entraEn(QObject* o);
    bool teclaEnCaja(QObject* o, QKeyEvent* k);
    bool teclaEnRejilla(QKeyEvent* k);
    bool escribeEnCelda(QKeyEvent* k, int c);
    void construyeCabecera();
    void construyePie();
    void colocaAlAbrir();
    int px(int twips, bool vertical = false) const;
    int altoCabecera() const;
    void construyeMenu();
    void preparaRejilla();
    void ponFechaInicial();
    void conecta();
    void ponLinea(int fila, const LineaApundter& l);
    void pintaLinea(int fila);
    void HabilitaNuevo();
    void HabilitaPartida();
    void LimpiaContrapartida();
    void cambioCdAs();
    void cambioCdCt();
    void cambioCdDo();
    void cambioMayorContra();
    void focoCdAs();
    void focoCdCt();
    void focoCdDo();
    void focoMayorContra();
    void normas(const QString& a, const QString& b = QString());
    void entraCelda(int fila, int col);
    void colorea(bool enEdicion);
    void entraTrasComprobar(int filaAntes, int colAntes, int fila, int col);
    void dejaCelda(int fila, int col);
    void cambioCelda(int fila, int col, int filaAntes, int colAntes);
    void cambioTexto(int fila, int col);
    void TxtCelda_Change();
    void ColocaTxtTxCoFlex(const QString& texto);
    void focoTxCoFlex();
    bool teclaEnTxCoFlex(QKeyEvent* k);
    bool compruebaPendiente(int filaAntes, int colAntes, int fila, int& filaIr, int& colIr);
    void vaA(int fila, int col);
    ContextoApundter contexto() const;
    QList<int> ordenControl() const;
    int primeraEditable() const;
    int ultimaEditable() const;
    bool celdaRehusa(int fila, int codigo) const;
    bool celdaProtegida(int fila, int codigo) const;
    bool celdaASaltar(int fila, int col) const;
    QString filtra(int codigo, const QString& actual, QString tecla) const;
    void periodoConsulta();
    void abreConsulta(QDialog* w);
    int codigoDe(int col) const;
    void guardaAnchos();

    ArrayDtsCol m_layout;
    QHash<int, int> m_largos; // the text columns' field sizes
    QHash<int, int> m_col;
    QSet<qint32> m_traidos;
    bool m_cargada = true;
    int m_altoMinimo = 0;  // pixels, lines mode
    int m_anchoMinimo = 0; // pixels
    bool m_primera = true;
    bool SinEventosCambio = false;
    bool SinEventosGrid = false;
    QString m_escape;
    QString m_tagCelda;
    QString m_tagTxCoFlex; // the concept as it was when its box opened
    QString m_tagBusca;
};

} // namespace velmor
