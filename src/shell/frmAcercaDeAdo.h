#pragma once
// About box: application title, code and version, description, notices, the
// button that shows the change history and the hidden system-information button.

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmor
{

class frmAcercaDeAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmAcercaDeAdo(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;

    void done(int r) override;
    // Starts the system-information program, or says it is not there.
    void StartSysInfo();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_primeraActivacion = true;
};

} // namespace velmor
