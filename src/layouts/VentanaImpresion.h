#pragma once
// The base of the print windows: the message line, the column of buttons, the model
// list with its printer and designer buttons, the process panel with its Stop, the
// modes "P" (input), "M" (model choice) and "G" (run), the way back with the closing
// question, and no closing while a run goes on. Each window builds the pieces it has
// and adds its own fields and run.

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace velmor
{

class ArrayDtsCol;

// The property a field keeps its text in on getting the focus (what Escape goes back to).
inline constexpr const char* kEntradaCampo = "valorEntrada";

class VentanaImpresion : public QDialog
{
    Q_OBJECT
public:
    explicit VentanaImpresion(QWidget* parent = nullptr);
    ~VentanaImpresion() override;

    // Each is built by the window that has it; null otherwise.
    QLabel* lblNormas = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdCasiLista = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QGroupBox* frameImpresion = nullptr;
    QComboBox* cmbModelo = nullptr;
    QPushButton* cmdListarModelo = nullptr;
    QPushButton* cmdPredetermina = nullptr;
    QPushButton* cmdConfigLista = nullptr;
    QPushButton* cmdImprePredeter = nullptr;
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;

    // Not while a run goes on; the position is kept, then the window's own ending.
    void done(int r) override;

protected:
    // cmbModelo's keys, then each field through filtraCampo.
    bool eventFilter(QObject* o, QEvent* e) override;
    // Escape that no field or grid took closes nothing: the window lives until Salir.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // A button with its name and tooltip, never the default one, added to l when given.
    QPushButton* boton(QWidget* padre, QLayout* l, const char* nombre, const QString& texto, const QString& ayuda = {});
    // cmdImprePredeter: the printer's picture, opening the printer choice.
    QPushButton* botonImpresora(QWidget* padre, QLayout* l);
    // lblNormas, a sunken panel.
    QLabel* creaNormas();
    // The pointer entering w writes texto in the help line (w's events come to this
    // window, which passes them to muestraAyudaAlPasar).
    void ayudaAlPasar(QWidget* w, const QString& texto);
    void muestraAyudaAlPasar(const QObject* o, const QEvent* e);
    // The column "frameBotones": Buscar, Continuar, Deshacer, Salir and, when asked,
    // Mantenimientos; Continuar calls continua(), Buscar busca(), Deshacer deshaz().
    QFrame* creaColumnaBotones(const QString& ayudaContinuar, bool mantenimientos);
    // frameImpresion: the model list and "Calcula y Lista", the default, designer and
    // printer buttons; mensajes adds the designer's two lines of help.
    void creaMarcoImpresion(const QString& rotulo, const QString& predetermina, bool mensajes);
    // The process panel with Stop (para()).
    void creaProceso();
    // The data frames and the button column on top, then the message line,
    // frameImpresion and the process panel; the window takes its size.
    void colocaImpresion(std::initializer_list<QWidget*> datos, QWidget* botones);
    // The row "frameBotones" for the buttons of a window with a grid.
    QFrame* creaFilaBotones();
    // Mantenimientos, Deshacer and Salir closing the row.
    void cierraFilaBotones(QFrame* botones);
    // The input frame, the button row and the message line one under another.
    QVBoxLayout* colocaFilas(QWidget* entrada, QWidget* botones);
    // The choice of a year's base shown instead of the input fields, or back.
    void muestraEleccionBase(QWidget* eleccion, QWidget* entrada);
    void ocultaEleccionBase(QWidget* eleccion, QWidget* entrada);
    // F4 anywhere runs busca() while cmdBusca is enabled.
    void atajoBusca();

    // "P" input, "M" the model choice, "G" the run; a window with other frames lays
    // its own modes out.
    QString m_modo;
    virtual void preparaModo(const QString& modo);
    // Back one mode; from "P" the closing question.
    void deshaz();
    // The Stop button: after its question the run ends and the window goes back to "M".
    void para();
    // The run's check between steps: events are served (when cede) while it goes on.
    bool sigueGenerando(bool cede = true);
    // A run begins with a model chosen and none going: mode "G", the bar at 0, normas.
    bool empiezaGeneracion(const QString& normas);
    // The bar full, the run over.
    void terminaGeneracion();

    // A field's events: getting the focus to entraCampo, leaving the date field through
    // the date rule, a key to teclaCampo (true when taken).
    bool filtraCampo(QLineEdit* c, QEvent* e, const QLineEdit* fecha = nullptr);
    virtual void entraCampo(QLineEdit*) {}
    virtual bool teclaCampo(QLineEdit*, QKeyEvent*) { return false; }
    // The date field among the window's fields.
    virtual QLineEdit* campoFecha() const { return nullptr; }

    // The listing's models into cmbModelo with its default chosen; false when none.
    bool cargaModelosImpresion();
    // The setting of the listing's default model, read ("G") or stored ("P").
    virtual QString modeloPredeterminado(const QString& modo, const QString& modelo = {}) const;
    virtual void cambioModelo();
    void predetermina();
    // The events of cmbModelo: taking the focus (not back from its drop-down or another
    // window) through entraModelo, which answers whether the list then drops down; its
    // keys, a choice going on to trasElegirModelo.
    bool teclaModelo(QEvent* e);
    // The list read again each time it takes the focus.
    virtual bool entraModelo()
    {
        cargaModelosImpresion();
        return true;
    }
    // "Calcula y Lista" or else the designer; none stays in the list.
    virtual QWidget* trasElegirModelo() const;
    // A date field's change through the date rule (not again while it sets the text).
    void cambioFecha(QLineEdit* c);

    // What each window adds.
    virtual void continua() {}
    virtual void busca() {}
    virtual void ejecutaListado() {}
    // The first showing: mode "P" unless the window says otherwise.
    virtual void alActivar();
    virtual void alTerminar() {}
    virtual bool puedeAbrir() const { return m_cargaCorrecta; }
    // The fields set back on going to "P", and the field that then takes the focus.
    virtual void alPrepararEntrada() {}
    virtual QWidget* campoInicial() const { return nullptr; }
    // The frame of the input fields, enabled only in "P".
    virtual QWidget* marcoEntrada() const { return nullptr; }
    // The list designer on the listing.
    virtual void abreDisenador();
    virtual std::optional<QStringList> modelosListado() const;
    // A listing without models: its box, then back one mode.
    virtual void sinModelos();

    QString m_listado;
    bool m_cargaCorrecta = true;
    bool m_generando = false;
    bool m_sigue = true;
    bool m_primeraActivacion = true;
    bool m_enCambioFecha = false;
    // The field that holds the focus, also while a box or another program is active.
    QPointer<QLineEdit> m_campoConFoco;
    // The position is kept on close() (not on every ending).
    bool m_posicionAlCerrar = false;
};

// A sunken panel label.
QLabel* EtiquetaHundida(QWidget* padre, const QString& nombre);
// The two lines of help beside the designer's button.
QVBoxLayout* NotasDelDisenador(QWidget* padre);
// The short form of a date field's text on entering it.
void FormateaFechaAlEntrar(QLineEdit* c);
// A key in a date field: a printable one through the date rule (true), else false.
bool TeclaFecha(QLineEdit* c, const QKeyEvent* k, const QString& entrada);
// The printable character of a key (not Backspace), none otherwise.
std::optional<QChar> CaracterTecleado(const QKeyEvent* k);
// The mark of a grid row put or taken away.
void AlternaMarca(QTableWidget* grid, int fila, int col);
// The comodos base opened; when it cannot be, the critical box with `porque` (a
// listing's by default) under its first line.
bool AbreComodosListado(const QString& porque = QStringLiteral("    No se puede realizar el listado"));
// The working year's settlement base in use again; its box when it cannot be opened.
void ReabreBaseLiqDeTrabajo();
// A box of information with the text framed by blank lines.
void AvisoImpresion(const QString& texto, int despues = 5);
// The grid of a window: named "Flex1", read-only, its events to the window.
QTableWidget* CreaRejillaVentana(QWidget* padre, QObject* filtro);
// The grid laid out from its columns read in mode "G", with no rows yet.
void PreparaRejillaVentana(QTableWidget* grid, ArrayDtsCol& a);
// A field's entry: its text kept as the value Escape goes back to, then all selected.
void EntraCampo(QLineEdit* c, const char* etiqueta = kEntradaCampo);
// Escape in a field: a changed text goes back to entrada (when devuelve) and the answer
// is true, so the caller enters the field again; an unchanged one sends the focus to salida.
bool EscapeCampo(QLineEdit* c, const QString& entrada, QWidget* salida, bool devuelve = true);
// Leaving a date field: its text a date or the empty mask.
void SaleCampoFecha(QLineEdit* c);
// F4 in a field: busca() when the search is enabled; true for F4.
bool TeclaBusca(const QKeyEvent* k, const QPushButton* cmdBusca, const std::function<void()>& busca);

} // namespace velmor
