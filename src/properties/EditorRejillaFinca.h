#pragma once
// Base of the windows that edit one property's grid cell by cell (distribution
// columns, concepts): the property code box and its search, the grid's current
// cell, the keys of the hidden cell buffer and the mouse tracking of a selection.

#include "core/FunFlexGrid.h"
#include "properties/FunKum.h"
#include "shell/Enlaces.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QStyle>
#include <functional>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTableWidget;

namespace velmor
{

class EditorRejillaFinca : public QDialog
{
    Q_OBJECT
public:
    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QLineEdit* TxtCelda = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrActual = nullptr;

    // The searches (F4): answer the Recno chosen, 0 for none.
    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;

    // What the grid holds now, as data.
    MallaTexto malla() const;

protected:
    explicit EditorRejillaFinca(QWidget* parent);

    // The property under which the code box, the cell buffer and the search button keep
    // their entry text or what they look for.
    static constexpr const char* kEtiqueta = "etiqueta";

    // A button of the column on the right.
    struct BotonLateral {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        QStyle::StandardPixmap icono; // SP_CustomBase: none
        const char* ayuda;
    };
    // The buttons one under the other from 200 twips down, each ancho x alto twips.
    void creaBotones(QGroupBox* marco, std::initializer_list<BotonLateral> lista, int ancho, int alto, int paso);
    // A hidden box whose colours the grid's cells take.
    static QLineEdit* muestraColor(
        QWidget* padre, const char* nombre, const QColor& fondo, const QColor& letra = QColor());
    // Creates the buffer and the colours of a normal and of the current cell in the
    // hidden legend; filters of the code box and of the grid, and F4.
    void preparaEditor(QGroupBox* leyenda);

    // Focus moves caused by another window or a pop-up menu are not the user's.
    static bool focoPropio(QEvent* e);

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Grid cells.
    QString texto(int fila, int col) const;
    virtual void ponTexto(int fila, int col, const QString& t) = 0;
    virtual bool esFija(int fila, int col) const = 0;
    int ultimaFila() const;
    int ultimaCol() const;
    void pintaCelda(int fila, int col, const QColor& fondo, const QColor& letra = QColor());
    // The colours of the current cell, and of a cell being typed in.
    void pintaActual(int fila, int col);
    void pintaEditada();
    // A row's editable cells from column desde on in one colour; nothing while a
    // selection spans several rows.
    void pintaFondoFila(int fila, int desde, const QColor& fondo);
    void ponerCursor(int fila, int col);
    bool extendiendoSeleccion() const;
    bool enUltimaCelda() const;
    // The current cell moved: leaves the one before and enters the new one.
    void cambiaCelda(int fila, int col);
    void daFocoRejilla();
    virtual void EnterCell() = 0;
    virtual void LeaveCell(int fila, int col) = 0;
    virtual void alRecibirFoco() = 0;
    virtual void alPerderFoco();
    virtual bool teclaRejilla(QKeyEvent* k) = 0;
    // A right button on the grid: true when the window took it.
    virtual bool pulsacionDerecha(QMouseEvent* m);
    virtual void alCerrar() { }

    // Keys of the cell buffer. Enter: false when it only marks a cell just entered.
    bool introEnCelda();
    void retrocesoEnCelda();
    // Escape: back to the cell's text on entry, or to Undo when it has not changed.
    void escapeEnCelda();
    // A character that passed the column's filter: replaces or extends the cell.
    void escribeEnCelda(QChar c);

    // The property code box.
    void vuelveACodigo();
    void entraCdFin();
    virtual void alEntrarCdFin() = 0;
    bool teclaCdFin(QKeyEvent* k);
    virtual void introCdFin() = 0;
    virtual void cmdBusca_Click() = 0;
    // The property picked from the accounting's property accounts, then the code box's
    // entry steps.
    void buscaFinca();

    // A Yes/No box with its text between blank lines, No the default.
    static bool preguntaNo(const QString& t, int antes, int despues);
    // The save permission box.
    static bool permisoGrabar(const QString& t, int antes, int entre, int despues);

    QPoint CeldaPendiente { -33, -33 }; // x column, y row
    // The next character typed replaces the cell's text.
    bool CeldaNueva = false;
    int m_fila = -1;
    int m_col = -1;
    bool m_arrastrando = false;
    bool m_extiende = false;
    bool m_cursorPrograma = false;
};

} // namespace velmor
