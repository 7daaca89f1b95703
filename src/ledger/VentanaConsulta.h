#pragma once
// What the three accounting inquiry windows share: the movements grid with its totals
// line, the colours of TBLRCOLORS, the sum of a marked block in PanelSuma, the grid's
// pop-up menu, the stored column widths and the typing over of their code boxes.

#include "accounting/FunConsultasConta.h"
#include "core/FunFlexGrid.h"
#include "reports/YfkIFlistAdo.h"

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QHash>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace velmor
{

// The keyboard's Insert toggle as the program keeps it: on at start, switched by the
// Insert key in any inquiry box. Off, a key typed in a box that is not blank replaces
// the character at the caret.
bool& TeclaInsertActiva();

// A colour pair of TBLRCOLORS (Windows values, red in the lowest byte).
struct ParColores {
    qint64 fondo = 0;
    qint64 texto = 0;
};
QColor ColorWindows(qint64 valor);
// The pairs of TBLRCOLORS by trimmed code, a later row of a code winning; nothing
// when the table cannot be read.
QHash<QString, ParColores> LeeColoresConsulta();

class VentanaConsulta : public QDialog
{
    Q_OBJECT
public:
    enum class Marca { Importes, Bloque, Filas };

    QTableWidget* RejaFL = nullptr;
    QTableWidget* RejaFL2 = nullptr;
    QPushButton* PanelSuma = nullptr;
    QFrame* PANDOCU = nullptr; // the heading panel, holding PandocuTX
    QLabel* PandocuTX = nullptr;
    QPushButton* VeteaListar = nullptr;
    QPushButton* MasCtas = nullptr;
    QPushButton* Salir = nullptr;
    QMenu* menu_emergente = nullptr;

    ArrayDtsCol Layout;
    ParColores ColorSumas { 16711680, 16777215 };
    ParColores ColorSumVs { 16777088, 0 };
    ParColores ColorVitot { 16711680, 16777215 };

    int ModoSuma = 0;
    int FilaIni = 0, ColIni = 0, FilaFin = 0, ColFin = 0;

    // The listing runtime and the document window the window opens; tests replace them.
    std::function<bool(const ContextoListado&)> Lista;
    std::function<void()> AbreDocumento;
    // The movements of one entry, in the document window; tests replace it.
    std::function<void(qint32 ndAs, int anno)> AbreAsiento;
    // The entry of the current row: CodigoConsulta takes its number and the entry's
    // movements are shown. Nothing on a row without a number.
    void verAsiento();

    // Column of a program column code; -1 when the layout lacks it.
    virtual int columna(int codigo) const;
    // Writes a row's cells by code.
    void ponFila(int fila, const FilaConsulta& celdas);
    // A row written after the last.
    void anadeFila(const FilaConsulta& celdas);
    QString celda(int fila, int col) const;

    // The block between (FilaIni, ColIni) and (FilaFin, ColFin) marked and summed.
    void DatosaSumaryPonerColor();
    void DatosaSumarQuitarColor();
    // The marks taken away, the panel hidden, the sum mode off.
    void borraSuma();
    // The selection table emptied for the grid's size.
    void vaciaMatrizSuma();
    // Totals grid under the main one, its columns under the amount columns.
    void AjustaWidthRejafl2();
    // Stores the grid's column widths in its layout.
    void guardaAnchos();
    // A marked block as a drag would leave it.
    void marca(int filaIni, int colIni, int filaFin, int colFin);
    // Leaves with the inquiry code the caller had, the sum mode off.
    void sale(const QString& codigo);

protected:
    VentanaConsulta(const QString& nombre, Marca marca, QWidget* parent);
    // Grid, colours, totals grid; codigoGrid colours the grid itself.
    void preparaRejilla(const QString& codigoGrid);
    // Boxes that type over the character at the caret while Insert is off.
    void tecleaSobre(QLineEdit* caja);
    // Called for Enter in a box registered by tecleaSobre.
    virtual void enterEn(QLineEdit*) {}
    virtual void dejaCaja(QLineEdit*) {}
    virtual void entraCaja(QLineEdit*) {}
    // The caret at the box's first place, after the focus has put it where it puts it.
    static void caretAlPrincipio(QLineEdit* caja);
    bool eventFilter(QObject* o, QEvent* e) override;
    // Runs once, when the window is first shown.
    virtual void activa() {}
    // Runs when the window is active again after a view opened from it.
    virtual void reactiva() {}
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The place and size kept whichever way the window closes, unless GuardaLugar is off.
    void done(int r) override;
    bool GuardaLugar = true;
    // Places the window's controls for its width and height in pixels, at every resize.
    virtual void coloca(int ancho, int alto) = 0;
    // The controls placed by coloca besides the grids, the heading and the three buttons.
    void colocados(std::initializer_list<QWidget*> controles);
    // The controls of the top line, whose highest sets its height, and the panels shown
    // over the grid; the window asks for room for them.
    QList<QWidget*> m_franja;
    QList<QWidget*> m_paneles;
    // The width the grid asks for when the window opens at the size it asks for.
    virtual int anchoRejillaPedido() const;
    // Twips in pixels, across and down.
    int tx(double twips) const;
    int ty(double twips) const;
    // A control's width; MasCtas hidden is one twip wide.
    int anchoDe(const QWidget* w) const;
    // Right to left on the top line: the first 100 twips short of the window's right edge,
    // each next one just left of the one before. Answers the left edge of the last.
    int colocaALaDerecha(int ancho, const QList<QWidget*>& controles);
    // PANDOCU from the left edge to 30 twips short of hasta; PandocuTX 260 twips narrower,
    // and narrower by the width of boton, which follows it 20 twips to its right.
    void colocaCabecera(int hasta, QWidget* boton = nullptr);
    // RejaFL at that left and width under the top line, the totals grid under it: its top
    // 420 twips and the grid's bottom 450 twips above the window's height, less its own.
    void colocaRejillas(int izquierda, int ancho, int alto);
    // Centred across the window.
    void centra(QWidget* panel, int ancho);
    int arribaFranja() const { return ty(20); }
    virtual int altoFranja() const;
    int arribaRejilla() const { return arribaFranja() + altoFranja() + ty(30); }
    bool activada() const { return m_activada; }
    void marcaCelda(int fila, int col);
    // Grid, totals line and selection table emptied.
    void vaciaRejillas();
    // Blank rows up to `filas` when the grid has fewer.
    void completaConBlancas(int filas);
    // Pop-up entry that shows the document of the current row.
    void anadeVerDocumento(const QString& texto);
    // Pop-up entries of the sum: a separator, start summing, clear.
    void anadeAccionesSuma(const QString& sumar, const QString& borrar);
    // The button that shows a selection panel again, the focus in its first box.
    void conectaMasCuentas(QWidget* panel, QLineEdit* caja);
    // Debit and credit columns, sign column (movements).
    int m_colDebe = -1;
    int m_colHaber = -1;
    int m_colSigno = -1;
    int m_colTotales = -1; // the column RejaFL2's column 1 lies under

private:
    Marca m_marca;
    bool m_activada = false;
    class Colocacion;
    Colocacion* m_colocacion = nullptr;
    // The totals' columns under the amount column and the one after it.
    void alineaTotales();
    QSize tamanoPedido() const;
    int m_filaMarcada = -1; // movements: the row whose amount and sign the last click lit
    void clicFila();
    QHash<quint64, Importe> m_suma;
    int filaEn(const QPoint& p) const;
    int colEn(const QPoint& p) const;
};

// The hourglass while an inquiry computes its grid, from its making; the pointer given
// back once, at quita() or at its end.
class RelojConsulta
{
public:
    RelojConsulta();
    ~RelojConsulta() { quita(); }
    RelojConsulta(const RelojConsulta&) = delete;
    RelojConsulta& operator=(const RelojConsulta&) = delete;
    void quita();

private:
    bool m_puesto = true;
};

// A button of an inquiry panel with its name and tooltip.
QPushButton* BotonConsulta(
    QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = QString());
// A named framed panel of an inquiry window.
QFrame* MarcoConsulta(QWidget* padre, const char* nombre, QFrame::Shape forma = QFrame::Panel);

// A movement's amount in the debit (137) or credit (138) cell; a debit without a side
// shows 0. Answers the amount on each side.
struct DebeHaber {
    Importe debe;
    Importe haber;
};
DebeHaber PonDebeHaber(const QSqlRecord& r, FilaConsulta& f);

// A notice shown whole in a code box narrower than it ("Cuenta Inexistente"); the box
// takes its own length again once its text is no longer than that.
void PonAvisoEnCaja(QLineEdit* caja, const QString& aviso);

// The ledger typed in an account panel: an existing title is cut to the title
// length; otherwise the field shows the title's text or "Titulo Inexistente".
// True when the title exists.
bool MayorConsultaValido(QLineEdit* mayor);

} // namespace velmor
