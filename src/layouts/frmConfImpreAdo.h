#pragma once
// Printer, paper and font of the program's printer object: shows them and opens the
// print setup and font dialogs. The boxes only show; nothing is read back from them.

#include <QDialog>

class QCheckBox;
class QIcon;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace velmor
{

// The printer's picture, on this window's printer button and on the print windows'.
QIcon IconoImpresora(const QWidget* w);

class frmConfImpreAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfImpreAdo(QWidget* padre = nullptr);

    QToolButton* cmdSalir = nullptr;
    QToolButton* cmdSelImpre = nullptr;
    QToolButton* cmdSelTipoFuente = nullptr;
    QLineEdit* nomimpre = nullptr;
    QLineEdit* papel = nullptr;
    QRadioButton* Orientacion[2] = {};
    QLineEdit* tipoletra = nullptr;
    QLineEdit* tamano = nullptr;
    QCheckBox* chbOpcion[4] = {}; // Negrita, Cursiva, Subrayado, Tachado

    void done(int r) override;

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void muestraImpresora();
    void muestraFuente();
};

} // namespace velmor
