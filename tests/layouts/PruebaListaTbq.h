#pragma once
// A workstation with the control base and the layout base open, on either engine: drive
// D is a folder of the test.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "layouts/FunConfigLista.h"
#include "layouts/FunListaTbq.h"

#include <QString>

namespace velmor::prueba
{

// The control base open, the layout base not yet.
void PreparaPuestoListas(EntornoPrueba& e, SesionPrueba& s);
// The same, then the column-report store made and the layout base opened (a test
// failure when it does not open).
void AbrePuestoListas(EntornoPrueba& e, SesionPrueba& s);

// One model row, written through the row writer: Cola, zone, VarMem, TxLin, SeImprime,
// NdDeci, Top, Left, Width, Height; Arial 10, black. An invalid variant stays Null.
qint64 FilaModelo(const QString& listado, const QString& modelo, int cola, const QVariant& zona,
    const QVariant& varMem, const QVariant& txLin, const QVariant& seImprime, const QVariant& ndDeci,
    const QVariant& top, const QVariant& left, const QVariant& width, const QVariant& height);

// Registry version of DefineLista2 (application KUM, company TODAS); empty without a row.
QString VersionDefineLista2();
void PonVersionDefineLista2(const QString& version);

// The designer's sheet of a list: read one model, save into another (the same by default).
HojaLista HojaDeLista(const QString& listado, const QString& lee, const QString& graba = QString());
// Every field of every row of a model, in Cola order, Recno included.
QStringList FilasDeModelo(const QString& listado, const QString& modelo);
// The model's row of the Cola; an empty row when there is none.
FilaDefLista FilaDeModelo(const QString& listado, const QString& modelo, int cola);

} // namespace velmor::prueba
