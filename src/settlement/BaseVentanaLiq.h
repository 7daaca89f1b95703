#pragma once
// The steps the settlement entry and posting windows share: the first showing, the
// close refused during a run, the button row, the hint line, the run panel with
// Stop, the data fields' entry value and focus events, the date field's change and
// the property lookups, the stored position. Each window adds its own fields, checks
// and run.

#include "shell/Enlaces.h"
#include "shell/PanelProceso.h"

#include <QDate>
#include <QDialog>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor
{

class BaseVentanaLiq : public QDialog
{
    Q_OBJECT
public:
    BaseVentanaLiq(QWidget* parent, const QString& nombre, const QString& titulo);

    // The button row; a button the window does not have stays null.
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    // The hint line.
    QLabel* lblNormas = nullptr;

protected:
    // Once, on the first showing.
    virtual void alPrimeraActivacion() { }
    // What a close stores when no run holds the window: what coloca took.
    virtual void guardaAlCerrar();
    // A data field got the focus.
    virtual void entra(QLineEdit*) { }
    // Buscar, or F4 with Buscar enabled.
    virtual void busca() { }
    // A key pressed in a data field, past F4; true when taken.
    virtual bool teclaCampo(QLineEdit*, QKeyEvent*) { return false; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape that no field took closes nothing: the window is left by its buttons.
    void keyPressEvent(QKeyEvent* e) override;
    // The data fields' events: focus through focoCampo, F4 through teclaBusca, the
    // other keys through teclaCampo.
    bool eventFilter(QObject* o, QEvent* e) override;

    // The stored position of this version of the window, and with conTamano its size;
    // the close stores them again.
    void coloca(int version, bool conTamano = false);
    enum class Boton { Sigue, Graba, Busca, Undo, Salir, Mantenimientos };
    // The row's buttons in this order, none the default one: Buscar searches, Salir
    // closes, Mantenimientos opens the maintenance menu; the others are the window's.
    void anadeBotones(QWidget* padre, QBoxLayout* fila, std::initializer_list<Boton> botones);
    // The hint line, a sunken panel.
    QLabel* creaNormas(const QString& nombre = QStringLiteral("lblNormas"));
    // The run panel, its bar centred, Stop calling para and its moving picture going
    // (AnimaPanelProceso with avanzaAntes).
    PanelProceso creaProceso(const std::function<void()>& para, bool avanzaAntes = false);
    // The parts one under the other, the window as large as they need.
    void apila(std::initializer_list<QWidget*> partes);
    // The group of the data fields, on a grid.
    QGroupBox* creaMarcoDatos(const char* nombre);
    QGridLayout* rejillaDatos() const { return m_rejilla; }
    // A data field with its label in row fila of the grid, its events through this
    // window; medido: wide enough for a code of maximo digits or, from 10, a date.
    QLineEdit* anadeCampo(int fila, const QString& nombre, const QString& etiqueta, int maximo, bool medido = false);
    // An answer label in row fila, column col of the grid.
    QLabel* anadeEtiqueta(int fila, int col, const char* nombre);

    // A data field that holds a date.
    void campoFecha(QLineEdit* c);
    // The field selected whole and its text kept as its entry value.
    static void marcaEntrada(QLineEdit* c);
    static QString valorEntrada(const QLineEdit* c);
    // A data field's focus events: getting it runs entra and selects the text whole,
    // leaving a date field leaves a date or the mask (Salir as it was). True when e
    // was one of them.
    bool focoCampo(QLineEdit* c, QEvent* e, bool esFecha);
    // True when k is F4, which searches when Buscar is enabled.
    bool teclaBusca(const QKeyEvent* k);
    // An information box with blank lines around, then the focus to foco; false.
    bool aviso(const QString& texto, QWidget* foco, int antes = 6, int despues = 6);
    // The property search: the code chosen goes to c, which gets the focus.
    static void buscaFinca(QLineEdit* c);
    // The record search of p: the field p.campoOrden of the record chosen goes to c,
    // which gets the focus.
    static void buscaRegistro(const PeticionBusca& p, QLineEdit* c);
    // The search of the VAT entry templates of the invoice series.
    static PeticionBusca peticionAsientos();
    // Every wait cursor set is taken off.
    static void quitaEspera();

    // Opens and empties the workstation's scratch base at loading; when it cannot, the
    // critical box with `porque` under its first line, and the window closes at its
    // first activation. False then.
    bool abreComodos(const QString& porque);

    // A run holds the window: closing is refused.
    bool m_corriendo = false;

private:
    // A date field's text through the change rule; its own change does not re-enter.
    void cambioFecha(QLineEdit* c);

    QGroupBox* m_marcoCampos = nullptr;
    QGridLayout* m_rejilla = nullptr;
    QList<QLineEdit*> m_fechas;
    bool m_conTamano = false;
    bool m_primeraActivacion = true;
    bool m_sinComodos = false;
    bool m_enCambioFecha = false;
};

// A property's row "NdCols, FeFraHono", none when it does not exist, its column count
// shown in ndCols ("X" without the row); false, with the error shown, when the query
// failed.
bool LeeFincaLiquidacion(const QString& cdFin, std::optional<QVariantList>& fila, QLabel* ndCols);
// The invoice date of a property's row, none when it holds none.
std::optional<QDate> FechaFacturaFinca(const QVariantList& fila);
// The name row "TxCt" of a property's account, none when it does not exist; false,
// with the error shown, when the query failed.
bool LeeCuentaFinca(const QString& cdFin, std::optional<QVariantList>& fila);
// The account's name, or why there is none.
QString TextoCuentaFinca(const std::optional<QVariantList>& fila);

} // namespace velmor
