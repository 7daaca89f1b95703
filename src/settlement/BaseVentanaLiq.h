#pragma once
// The steps the settlement entry and posting windows share: the first showing, the
// close refused during a run, the button row, the hint line, the run panel with
// Stop, the data fields' entry value and focus events, the date field's change and
// the property lookups. Each window adds its own fields, checks and run.

#include "shell/Enlaces.h"
#include "shell/PanelProceso.h"

#include <QDialog>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;
class QGridLayout;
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
    using QDialog::QDialog;

    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;

protected:
    // Once, on the first showing.
    virtual void alPrimeraActivacion() { }
    // What a close stores when no run holds the window: its position.
    virtual void guardaAlCerrar();
    // A data field got the focus.
    virtual void entra(QLineEdit*) { }
    // Buscar, or F4 with Buscar enabled.
    virtual void busca() { }
    // A key pressed in a data field, past F4; true when taken.
    virtual bool teclaCampo(QLineEdit*, QKeyEvent*) { return false; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The data fields' events: focus through focoCampo, F4 through teclaBusca, the
    // other keys through teclaCampo.
    bool eventFilter(QObject* o, QEvent* e) override;

    // A button added to a row; never the default one.
    QPushButton* anadeBoton(
        QWidget* padre, QBoxLayout* fila, const char* nombre, const QString& texto, const QString& ayuda = QString());
    // Buscar searches, Salir closes, Mantenimientos opens the maintenance menu.
    void conectaBotones();
    // The hint line: a sunken panel.
    QLabel* creaNormas(const QString& nombre);
    // The run panel, its bar centred and Stop calling para.
    PanelProceso creaProceso(const std::function<void()>& para);
    // The parts one under the other, the window as large as they need.
    void apila(std::initializer_list<QWidget*> partes);
    // A data field with its label in row fila of g, its events through this window;
    // medido: wide enough for a code of maximo digits or, from 10, a date.
    QLineEdit* anadeCampo(QWidget* marco, QGridLayout* g, int fila, const QString& nombre, const QString& etiqueta,
        int maximo, bool medido = false);
    // An answer label in row fila, column col of g.
    static QLabel* anadeEtiqueta(QWidget* marco, QGridLayout* g, int fila, int col, const char* nombre);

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

    // A run holds the window: closing is refused.
    bool m_corriendo = false;

private:
    // A date field's text through the change rule; its own change does not re-enter.
    void cambioFecha(QLineEdit* c);

    QWidget* m_marcoCampos = nullptr;
    QList<QLineEdit*> m_fechas;
    bool m_primeraActivacion = true;
    bool m_enCambioFecha = false;
};

// A property's row "NdCols, FeFraHono", none when it does not exist; false, with the
// error shown, when the query failed.
bool LeeFincaLiquidacion(const QString& cdFin, std::optional<QVariantList>& fila);
// The name row "TxCt" of a property's account, none when it does not exist; false,
// with the error shown, when the query failed.
bool LeeCuentaFinca(const QString& cdFin, std::optional<QVariantList>& fila);
// The account's name, or why there is none.
QString TextoCuentaFinca(const std::optional<QVariantList>& fila);

} // namespace velmor
