#pragma once
// Notice shown when a session opens on a company where the application is not yet
// initiated: its constants are defined by the program.

#include <QDialog>

namespace velmor {

class frmConstantesAdo : public QDialog {
    Q_OBJECT
public:
    explicit frmConstantesAdo(QWidget* parent = nullptr);

protected:
    void done(int r) override;
};

} // namespace velmor
