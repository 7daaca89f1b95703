#pragma once
// Main window of the program.

#include <QMainWindow>

namespace velmor {

class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
};

} // namespace velmor
