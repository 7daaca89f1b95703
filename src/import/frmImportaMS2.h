#pragma once
// The import window of the MS-DOS predecessor's files: the drive of the files, the
// file to import (only those not yet imported) and the run with its progress.

#include "import/FunImportaMS.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velmor
{

class frmImportaMS2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportaMS2(QWidget* parent = nullptr);

    QGroupBox* FrameDisco = nullptr;
    QComboBox* Drive1 = nullptr;
    QPushButton* cmdSalir = nullptr;
    QGroupBox* FrameAnnos = nullptr;
    QRadioButton* opcQueTraspa[3] = {};
    QGroupBox* FrameAccion = nullptr;
    QLabel* lblQueFile = nullptr;
    QRadioButton* opcSiNo[2] = {};
    QProgressBar* pbxEstado = nullptr;

    const QString& pathDatosMsDos() const { return m_pathDatos; }
    bool corriendo() const { return m_corriendo; }

    // The activation steps: first-use prompt, drive and its check.
    void activacion();
    // The drive check of the letter shown in Drive1.
    void compruebaDisco();
    // Entering the drive list: back to the drive of the data folder, checked again.
    void recompruebaDisco();
    // The run of the chosen option.
    void EjecutaTraspaso();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AjustaAlturaVentana(char banda);
    void pulsaSi();
    QString letraDrive() const;
    void ponDrive(const QString& letra);

    bool m_listo = false;
    bool m_activada = false;
    bool m_corriendo = false;
    QString m_pathDatos;
};

} // namespace velmor
