/*
 * Declares three windows that differ only in the options they add to VentanaHojaPropi and in the
 * request their genera builds; the coherence check adds no options at all.
 */
#pragma once
// The three owner listing windows: meeting addresses, coherence check, owner data.

#include "workbooks/FunHojasPropi.h"
#include "workbooks/VentanaHojaPropi.h"

class QButtonGroup;
class QRadioButton;

namespace velmor
{

class frmImpreJuntaPropi : public VentanaHojaPropi
{
    Q_OBJECT
public:
    explicit frmImpreJuntaPropi(QWidget* parent = nullptr);
    QLineEdit* txtQueCol = nullptr;
    QLabel* lblQueCol = nullptr;
    // The index of the checked button is cast to BloqueDireccion, so the order matters.
    QRadioButton* opcQueDirec[3] = {};

protected:
    QWidget* siguienteTrasCodigo() override;
    void entraCodigo() override;
    bool compruebaOpciones() override;
    FinHojaExcel genera(const AvisosHojaExcel& avisos) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Leaves no address chosen, which compruebaOpciones then refuses.
    void limpiaDirecciones();
    void cambiaQueCol();
    // Kept as a member so that its exclusivity can be switched off while the buttons are cleared.
    QButtonGroup* m_direcciones = nullptr;
};

class frmImpreCtrlProFin : public VentanaHojaPropi
{
    Q_OBJECT
public:
    explicit frmImpreCtrlProFin(QWidget* parent = nullptr);

protected:
    FinHojaExcel genera(const AvisosHojaExcel& avisos) override;
};

class frmImpreDtsPropi : public VentanaHojaPropi
{
    Q_OBJECT
public:
    explicit frmImpreDtsPropi(QWidget* parent = nullptr);
    QRadioButton* opcDirec[3] = {};
    // Independent of opcDirec: one choice is needed in each array.
    QRadioButton* opcLiqui[3] = {};

protected:
    bool compruebaOpciones() override;
    FinHojaExcel genera(const AvisosHojaExcel& avisos) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace velmor
