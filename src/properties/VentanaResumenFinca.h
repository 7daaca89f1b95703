#pragma once
// What the property's duplication and deletion windows share: code boxes above a
// summary grid, the search and save keys, the confirmation code and the rule line.

#include "core/FunFlexGrid.h"
#include "properties/ConfirmaCodigoFinca.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

class RejillaResumen;

class VentanaResumenFinca : public QDialog
{
    Q_OBJECT
public:
    explicit VentanaResumenFinca(QWidget* parent = nullptr);

    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;
    ConfirmaCodigoFinca confirmaCodigo = ConfirmaCodigoConDialogo;
    int ResDeCon = 0;

    QGroupBox* frameLeyenda = nullptr;
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLabel* lblNormas = nullptr;

    const ArrayDtsCol& columnas() const { return m_columnas; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // A code box got the focus, or Enter was pressed in it.
    virtual void entraCaja(QLineEdit* caja) = 0;
    virtual void enterCaja(QLineEdit* caja) = 0;
    virtual void busca() = 0;
    virtual void graba() = 0;
    void ponNormas(const QString& texto);
    // A key in a code box (true: the key is used): Escape and Enter as the window says,
    // digits up to the box's length.
    bool teclaCaja(QLineEdit* caja, QKeyEvent* k);
    // One of the window's own buttons of the command bar and what its click does.
    struct BotonPropio {
        QPushButton** boton;
        const char* nombre;
        int icono;
        QString ayuda;
        std::function<void()> accion;
    };
    // Lays the window out: the code boxes `arriba`, the command bar with the window's
    // own buttons then search, maintenance and exit, the rule line, the summary grid and
    // its colour legend.
    void construyePartes(QWidget* arriba, const QList<BotonPropio>& propios);

    // A code box keeps the text it had on entry under this property; the search button
    // keeps which code it looks for.
    static constexpr const char* kTag = "Tag";
    // Entry into a code box: the pointer restored, the text selected and kept.
    static void entraCodigo(QLineEdit* caja);
    // Gives code box c the focus; its entry runs also where no focus event brings it
    // (the window not active yet after a box), once.
    void enfoca(QLineEdit* c);
    // Escape in a code box: the entry text back, or on to the exit button.
    void escapeCodigo(QLineEdit* caja);
    // The section's name for its label, or its state; nothing when it could not be read.
    static std::optional<QString> textoSeccion(const QString& cdSe);
    static QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
    static int largoSeccion();

    ArrayDtsCol m_columnas;
    RejillaResumen* m_rejilla = nullptr;
    bool m_primeraActivacion = true;

private:
    void entra(QLineEdit* c);
    bool m_entrando = false;
};

} // namespace velmor
