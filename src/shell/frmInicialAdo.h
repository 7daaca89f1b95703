#pragma once
// The splash window shown while the program starts, with the busy pointer.

#include <QWidget>

namespace velmor
{

class frmInicialAdo : public QWidget
{
    Q_OBJECT
public:
    explicit frmInicialAdo(QWidget* parent = nullptr);
};

} // namespace velmor
