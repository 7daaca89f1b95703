#pragma once
// What every workbook window shares: the hint line, the progress panel with its bar and
// the notices handed to the writer, the F4 search, the code fields' keys, the first
// activation in input mode and the position saved on closing.

#include "properties/HojaExcelDeFinca.h"
#include "shell/Enlaces.h"
#include "shell/PanelProceso.h"

#include <QDialog>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace velmor
{

// The search of a property code: the property accounts of the accounting base.
PeticionBusca PeticionBuscaFinca();

class VentanaHojaExcel : public QDialog
{
    Q_OBJECT
public:
    explicit VentanaHojaExcel(QWidget* parent);

    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QLabel* lblNormas = nullptr;
    QFrame* sspProceso = nullptr;
    QProgressBar* hsb = nullptr; // hsb(0) with its bar
    // The panel's moving picture; it moves only while the panel shows.
    const AnimacionProceso& animacion() const { return m_animacion; }

    // "P" input, "G" processing.
    virtual void CambiaModo(const QString& modo) = 0;

protected:
    // The hint line and the hidden progress panel, added to raiz.
    void creaNormasYProceso(QVBoxLayout* raiz);
    // F4 runs the search while its button is enabled.
    void atajoBusca(const std::function<void()>& busca);
    // The writer's notices: the hint line and the bar.
    AvisosHojaExcel avisos();
    // Enter moves on, Escape restores the text on entry (then `restaura`) or goes to the
    // exit, and only digits are typed; true when the key is taken.
    bool teclaCodigo(QLineEdit* campo, QKeyEvent* k, QWidget* siguiente, const std::function<void()>& restaura = {});

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape that no field took closes nothing: the window is left by its buttons.
    void keyPressEvent(QKeyEvent* e) override;
    // A reject leaves through the closing steps, as the exit button does.
    void reject() override;

    // Set at the opening when the window cannot work: it closes at its first activation.
    bool m_cierraAlActivar = false;

private:
    AnimacionProceso m_animacion;
    bool m_primeraActivacion = true;
    bool m_cerrando = false;
};

} // namespace velmor
