#pragma once
// The program's main window: background, header panel with its clock, company logo
// and the menu from which every program is opened. Its life (loading, activation
// with the opening of the company's bases, closing) is CicloPrincipal.

#include "shell/FunPrincipal.h"

#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QSize>
#include <functional>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTimer;

namespace velmor
{

// Width and height in twips of the main window's logo box; none without a main window.
std::optional<QSize> TamanoLogoPrincipal();

// The header panel: a raised panel that draws its caption and that the user drags.
class PanelEntrada : public QFrame
{
    Q_OBJECT
public:
    explicit PanelEntrada(QWidget* parent = nullptr);
    QString caption() const { return m_caption; }
    void ponCaption(const QString& caption);

signals:
    // Right button: the colour menu at that screen point.
    void pideColores(const QPoint& global);
    // The panel was dragged and dropped at its new place.
    void soltado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_caption;
    QPoint m_agarre;
    bool m_arrastra = false;
};

class AAA_PrincipalAdo : public QMainWindow, public VistaPrincipal
{
    Q_OBJECT
public:
    explicit AAA_PrincipalAdo(QWidget* parent = nullptr);
    ~AAA_PrincipalAdo() override;

    // Loading, showing and the first activation; ends the program by FinDelPrograma
    // when the company's accounting is not initiated.
    void Muestra();
    CicloPrincipal& ciclo() { return m_ciclo; }

    // The handler of a menu item, as choosing it; other windows call it too.
    void EjecutaMenu(const QString& nombre, int indice = -1);
    // The clock's tick.
    void Timer1_Timer();
    // The menu action of an item ("mnuBalanLiqui(1)" for an item of an array).
    QAction* accion(const QString& nombreCompleto) const;

    PanelEntrada* sspEntrada = nullptr;
    QLabel* lblTxNdEjer = nullptr;
    QLabel* lblTxEmp = nullptr;
    QLabel* lblTelefono = nullptr;
    QLabel* lblTxUsu = nullptr;
    QLabel* lblTxHora = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QMenu* xxxColores = nullptr;
    QMenu* xxxMantenimientos = nullptr;
    QTimer* Timer1 = nullptr;

    // Shows a window of the menu modally; tests replace it.
    std::function<void(QDialog&)> muestraModal;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    void PintaFondoPrincipal() override;
    void PonLogoEmpresa() override;
    void RellenaCabeceraPrincipal() override;
    void CierraVentana() override;

private:
    void construyeCabecera();
    void construyeMenu();
    void actualizaMenus();
    bool ventanaDisponible(const QString& ventana) const;
    void abreVentana(const QString& ventana);
    void usuConectados(int indice);
    void aplicaAspecto();
    void guardaSitioPanel();
    // Runs a handler; FinDelPrograma inside it ends the program's event loops.
    void protege(const std::function<void()>& f);

    CicloPrincipal m_ciclo;
    QWidget* m_fondo = nullptr;
    QHash<QString, QAction*> m_acciones;
    QSet<QString> m_abiertas; // windows of the menu open now
    bool m_mostrada = false;
};

} // namespace velmor
