#pragma once
// Where an owner's receipts are collected: the code kept as the first letter of
// EnvRbPropi / EnvRbCorre, and its name.

#include <QList>
#include <QString>

namespace velmor
{

struct LugarCobro {
    QChar codigo;
    QString nombre;
};

// In the order the paper-receipt window offers them: lawyer, collector, office,
// porter's lodge, bank.
const QList<LugarCobro>& LugaresCobro();

} // namespace velmor
