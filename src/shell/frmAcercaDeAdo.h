#pragma once
// About box: application title, code and version, description, notices, and the
// button that shows the change history.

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
    QPushButton* cmdOK = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_primeraActivacion = true;
};

} // namespace velmor
