#pragma once
// Reserved programs of the application: the four tools open once the working
// company's key has been typed twice.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor
{

class frmReserAplica : public QDialog
{
    Q_OBJECT
public:
    explicit frmReserAplica(QWidget* parent = nullptr);

    QLineEdit* txtPasw[2] = {};
    QPushButton* cmdProgs[4] = {};
    QGroupBox* framePassWord = nullptr;
    QGroupBox* frameProgs = nullptr;
    QLabel* lblNormas = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdSalir = nullptr;

    // Client heights in pixels of the two phases.
    int altoFaseClave() const;
    int altoFaseProgramas() const;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* primeraHerramienta() const;
    void compruebaClaves();
    void pulsaTecla(int caja, QKeyEvent* k);
    void ponAyuda(QObject* o);

    QString m_esperada;
    bool m_primeraActivacion = true;
};

} // namespace velmor
