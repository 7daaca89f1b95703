#pragma once
// What the list and the document designers share: the upper band (a listing, the model
// to read and the model to save), the buttons, the rules line, the sheet's frame and its
// in-place editor, the common dialogs, and the steps of choosing, editing and saving.
// Each designer adds its sheet, its buttons' places, its menus and its test print.

#include "layouts/FunConfigComun.h"

#include <QDialog>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <functional>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace velmor
{

// The common dialogs of a designer: the printer of the test print (true when confirmed,
// the printer then set) and the font and colour dialog on the element's (true when
// confirmed). Unset ones are Qt's.
struct DialogosDisenador {
    std::function<bool(QPrinter& impresora, QWidget* padre)> impresora {};
    std::function<bool(FuenteTwips& fuente, qint32& color, QWidget* padre)> fuente {};
};

class DisenadorModelo;

// The sheet of a designer: the printer's page in twips at the screen's resolution.
class HojaDisenoWidget : public QWidget
{
public:
    HojaDisenoWidget(DisenadorModelo* ventana, QWidget* padre);
    QPoint aTwips(QPointF p) const { return QPoint(int(std::lround(p.x() / escala())), int(std::lround(p.y() / escala()))); }
    double escala() const { return logicalDpiX() / 1440.0; }
    // Sized to the sheet's page.
    virtual void ajusta() = 0;

protected:
    void ajustaA(int ancho, int alto) { resize(int(ancho * escala()) + 1, int(alto * escala()) + 1); }
    // A press while the editor is open gives it back the focus; true then.
    bool editorAbierto();
    // A right press on an element pops its menu up; true when it was a right press.
    bool menuDePulsacion(QMouseEvent* ev, int elemento);

    DisenadorModelo* m_ventana;
};

class DisenadorModelo : public QDialog
{
    Q_OBJECT
public:
    // Set by the opener before the window shows; empty leaves the listing to choose.
    QString QueListado;

    QFrame* frameCombos = nullptr;
    QComboBox* cmbListados[3] = {};
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdImprime = nullptr;
    QLabel* lblNormas = nullptr;
    QScrollArea* frameDeLaPicture = nullptr;
    // The in-place editor.
    QLineEdit* txtMovil = nullptr;

    bool editando() const { return m_editando; }
    // The sheet changed: the save button on, the sheet repainted.
    void HojaCambiada();
    // The pop-up menu of an element, built afresh; the window pops it up at the mouse.
    virtual QMenu* MenuDe(int elemento) = 0;
    // The in-place editor's Enter (the text written) and Escape (undone, then closed).
    void TeclaEdicion(int tecla);
    // The editor took the focus: its text selected and kept for Escape.
    void EditorConFoco();

protected:
    DisenadorModelo(QWidget* padre, DialogosDisenador& dialogos);
    ~DisenadorModelo() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Escape closes nothing; the close box closes in either state.
    void keyPressEvent(QKeyEvent* e) override;
    // The hint line shows these controls' tooltips while the pointer is over them.
    void normasAlPasar(std::initializer_list<QWidget*> controles);

    // What each designer does at its first showing, in its modes "P" (choosing) and
    // "G" (editing), back to choosing, filling the models of the listing, and with the
    // editor's text.
    virtual void primeraActivacion() = 0;
    virtual void ponModo(const QString& modo) = 0;
    virtual void reinicia() = 0;
    virtual bool llenaModelos() = 0;
    // The listings refilled as their combo takes the focus; false when there was none (told).
    virtual bool llenaListados() = 0;
    virtual void aplicaEdicion(const QString& texto) = 0;
    virtual bool& cambiado() = 0;

    // A text button and a picture button (the style's icon, its use in the tooltip).
    static QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda, const QRect& r);
    static QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda,
        const QRect& r);
    static void seleccionaTexto(QComboBox* c, const QString& texto);

    // The upper band's combos connected: the model to save held to two characters 0-9,
    // A-Z, the buttons enabled as the choice goes.
    void conectaCombos();
    // The in-place editor on the sheet; any change (or only the typed ones) turns the
    // save button on.
    void creaEditor(HojaDisenoWidget* hoja, bool todoCambio);
    // The sheet is one page of the program's printer.
    static void PaginaDeImpresora(int& ancho, int& alto);
    // The buttons' actions; the new model enters editing.
    void conectaBotones();

    // The listings of the first combo; with QueListado the one fixed, else the choice
    // left to the user. The index of the fixed one, -1 when the user chooses or nothing
    // was found (told).
    int colocaListados(const QStringList& listados, const QString& ninguno, const QString& normas,
        Qt::MatchFlags coincidencia);
    // The models of the listing chosen into the read and save combos (the base model "00"
    // only to read), the choices kept where they still exist. With no model the combos
    // keep their items, nothing chosen; false then.
    bool llenaModelosCon(const std::function<QStringList()>& consulta);
    // The listing combo refilled as it takes the focus (back to choosing, its hint shown,
    // the listing chosen kept where it still exists); false after telling there is none.
    bool llenaListadosCon(const std::function<QStringList()>& consulta, const QString& normas);
    // Only the button that the choice allows: modify an existing model or make a new one.
    void habilitaBotones();
    // Mode "P": every button off but exit, the sheet hidden.
    void modoEleccion();
    // Mode "G" entered: delete only a model read and saved alike, undo and test print on,
    // exit off, save on when the sheet differs from the stored model.
    void modoEdicion(bool anulable, bool cambiado);
    // Back to choosing: the listing (with its rules text) or the model takes the focus,
    // then mode "P" leaves every button off but exit.
    void reiniciaCon(const QString& normas);
    // The in-place editor over a box of the sheet (twips) with the element's text, font
    // and colour.
    void abreEditor(const QRect& caja, const QString& ayuda, const QString& texto, const FuenteTwips& fuente,
        qint32 color);
    void muestraHoja();

    void modifica();
    void deshaz();
    // The common dialogs (a test's when installed).
    bool pideFuente(FuenteTwips& f, qint32& color);
    // The test print's printer, from the program's choice: the one the user confirms
    // becomes the program's printer. False when cancelled.
    bool pideImpresora(QPrinter& impresora);
    // False after telling the printer cannot print.
    static bool impresoraValida(const LienzoTwips& l, const QPrinter& impresora);
    bool sueltaTeclaModelo(const QKeyEvent* e);

    HojaDisenoWidget* m_lamina = nullptr;
    QString m_textoEdicion;
    QMenu* m_menu = nullptr;
    bool m_editando = false;

private:
    virtual void graba() = 0;
    virtual void anula() = 0;
    virtual void imprime() = 0;

    DialogosDisenador& m_dialogos;
    bool m_primera = true;
    // The combo given the focus at the opening drops down once the window is active.
    bool m_despliegaAlActivar = false;
    // Telling there is no listing: the return to choosing does not refill again.
    bool m_sinListados = false;
};

} // namespace velmor
