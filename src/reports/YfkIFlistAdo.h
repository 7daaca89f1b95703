#pragma once
// The listing window: a work table of the scratch base printed or previewed as a column
// report, with the list of the report's variants and the print panel.

#include <QDate>
#include <QDialog>
#include <QVariantList>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velmor
{

// What a caller hands to a listing before the modal show. The work table, filled by the
// caller, has its own index named like it; the period, the options and the extra page
// header are changed only when given, and otherwise keep what the last caller left.
struct ContextoListado {
    QString TablaComodoListado;
    QString CodInformeListado;
    QString TituloListado;
    QString CabeceraListado;
    std::optional<QDate> FechaDesdeListado;
    std::optional<QDate> FechaHastaListado;
    std::optional<QVariantList> OpcionesListado;
    std::optional<QString> CabeceraHoja;
};

// Sets the listing's context and shows the listing window modally. False when the work
// table could not be opened: its message, and no window.
bool LanzaListado(const ContextoListado& contexto, QWidget* parent = nullptr);

class YfkIFlistAdo : public QDialog
{
    Q_OBJECT
public:
    // Load: the work table opened, the printer, the number mask. ComodoAbierto tells
    // whether the window may be shown.
    explicit YfkIFlistAdo(QWidget* parent = nullptr);
    ~YfkIFlistAdo() override;

    QPushButton* Salir = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTableWidget* RejaFL = nullptr;
    QLineEdit* TextFL = nullptr;
    QFrame* Image1 = nullptr; // Maslineas and Borralineas
    QPushButton* Maslineas = nullptr;
    QPushButton* Borralineas = nullptr;
    QPushButton* DefineIMP = nullptr;
    QFrame* Image2 = nullptr; // ImpreLmv and VerLS
    QPushButton* ImpreLmv = nullptr;
    QPushButton* VerLS = nullptr;
    QGroupBox* Qimprimir = nullptr;
    QLineEdit* nomimp = nullptr;
    QRadioButton* Oppag[2] = {};
    QLineEdit* inipag = nullptr;
    QLineEdit* finpag = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* CAB1 = nullptr;

    bool ComodoAbierto = false;
    int UltimaPaginaListado = 0;
    QString UltimoNumeroVariante;

    // What the buttons hand over to; replaced by tests.
    std::function<bool(int ini, int fin)> Imprime;
    std::function<void(QWidget*)> AbreVista;
    std::function<void(QWidget*)> AbreFormato;

    // The first activation: the definition check and the report list. False when the
    // window closes.
    bool activa();
    void TRAETIPOSLISTA();
    void seleccionaFila(int fila);
    void editaCelda(const QString& inicial, bool conTexto);
    void validaCelda();
    void anadeLinea();
    void borraLinea();
    void defineFormato();
    void imprimeLista();
    void aceptaImpresion();
    void eligeRango(bool todas);
    void enterPagina(bool final);
    void vistaLista();
    void salir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ponAnchosRejilla();
    void cierra();
    void ponCab1(const QString& texto);
    void pintaFilas(int seleccionada);
    void habilitaSegunFila(int fila);
    QString celda(int fila, int col) const;
    void ponCelda(int fila, int col, const QString& texto);
    QString codigoDeFila(int fila) const;
    bool compruebaImpresora(int fila);
    // The row's listing and printer taken for the print or the preview (the printer made
    // current when asked), and the page length confirmed when the listing is longer than
    // its page (less margenLineas); false after its box.
    bool tomaListadoDeFila(int fila, bool ponImpresora, int margenLineas);
    void pasaTextoARejilla();
    void colocaBotones();
    QWidget* m_botones = nullptr;
    QWidget* m_sitioBotones = nullptr;
    int m_filaEditada = -1;
    bool m_primeraActivacion = true;
    bool m_activadoYa = false;
    bool m_cerrada = false;
};

} // namespace velmor
