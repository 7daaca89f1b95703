#pragma once
// The twenty captions of the analysis keys: the general row "T" of TextoClaves, or the
// TxPorTi row of the ledger title the opener names.

#include <QDialog>
#include <QStringList>
#include <optional>
#include <QList>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor
{

class frmTextoClavesAdo : public QDialog
{
    Q_OBJECT
public:
    // An empty title edits the general captions.
    explicit frmTextoClavesAdo(QWidget* parent = nullptr, const QString& cdTi = {});

    QLabel* lblCdTi = nullptr;
    QLabel* lblTxTi = nullptr;
    QList<QLineEdit*> txtTxClave;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape that no box took closes nothing: Salir does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool modoTitulo() const { return !m_cdTi.isEmpty(); }
    void CargaTextos();
    void MarcaCambio();
    void cmdGraba_Click();
    void cmdUndo_Click();
    void ponFoco(QLineEdit* t);

    QString m_cdTi;
    // The captions as loaded; none when the row was missing.
    std::optional<QStringList> m_cargados;
    bool PuedeSeguir = true;
    bool PrimeraVez = true;
    bool CargandoDatos = false;
};

} // namespace velmor
