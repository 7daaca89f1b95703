#pragma once
// The texts of a field's column in the search dialog's grid, top to bottom.

#include "shell/frmBusca.h"

#include <QStringList>
#include <QTableWidget>

namespace velmor::prueba
{

inline QStringList ColumnaDeBusca(const frmBusca& f, const QString& campo)
{
    QStringList r;
    for (int c = 0; c < f.Flex1()->columnCount(); ++c)
        if (f.Flex1()->horizontalHeaderItem(c)->data(Qt::UserRole).toString() == campo)
            for (int i = 0; i < f.Flex1()->rowCount(); ++i)
                r << f.Flex1()->item(i, c)->text();
    return r;
}

} // namespace velmor::prueba
