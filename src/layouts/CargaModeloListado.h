#pragma once
// A list model turned into the arrays from which the list printers and the list
// preview compose their pages.

#include "layouts/LienzoTwips.h"

#include <QList>
#include <QString>

namespace velmor
{

// Font, colour and line height of the grid body (the body label of a print window).
struct CuerpoListado {
    FuenteTwips fuente;
    qint32 color = 0;
    int alto = 0;
};

// The last list model loaded. Element 0 of the header, footer and column lists holds
// 0 (or empty text); the line arrays run 0..12, -1 where absent.
struct ModeloListado {
    QList<qint32> ArrFrontera = { 0, 0, 0 };
    bool ConRayado = false;
    QList<qint32> ArrRecnoCabecera = { 0 };
    QList<qint32> ArrRecnoPie = { 0 };
    QList<qint32> ArrRecnoColumna = { 0 };
    QList<qint32> ArrLeftColumna = { 0 };
    QList<qint32> ArrWidthColumna = { 0 };
    QStringList ArrTituloColumna = { QString() };
    QStringList ArrVarMemColumna = { QString() };
    QStringList ArrMascaraColumna = { QString() };
    QList<qint32> ArrRecnoLinea = QList<qint32>(13, -1);
    QList<qint32> ArrAltoLinea = QList<qint32>(13, -1);
    QList<qint32> ArrTopLinea = QList<qint32>(13, -1);
};
ModeloListado& ModeloCargado();

// The Recno of the logo row of the model shown or printed; 0 when it has none.
qint32& RecnoLogo();

// The number format of a column by its decimals: "#,##0 ;#,##0-" for 0, "#,##0.00
// ;#,##0.00-" for 2; empty for none.
QString MascaraDecimales(const QVariant& ndDeci);

// Loads the model into ModeloCargado and RecnoLogo, and the frontier's font, colour and
// detail line height into the body. False after its message: no rows ("Sin definición
// Listado=..."; the arrays keep the previous model) or no frontier row. A frontier
// whose numbers are not digits, or a Null where a number is read, is a failure with
// the error box.
bool CargaModeloListado(const QString& listado, const QString& modelo, CuerpoListado& cuerpo);

} // namespace velmor
