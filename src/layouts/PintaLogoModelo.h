#pragma once
// The logo of a model (its row at Cola 999): the file it names, or the company's logo.

#include "layouts/FunListaTbq.h"
#include "layouts/LienzoTwips.h"

#include <QImage>
#include <QString>

namespace velmor
{

// The company's logo file (DiscoDalVex, data root, "LogosEmp\" and the company key) as
// a local path; empty when it does not exist.
QString FicheroLogoEmpresa();
// The picture of a logo row's file name (":" first takes the drive letter DiscoDalVex;
// a full path is used as it is): an empty name or a missing file give the company's
// logo. Empty when there is none.
QString FicheroLogoModelo(const QString& txLin);
// The picture the main window shows: the data root's common "LogoEmp", else the
// company's logo; its format read from its content. Null when there is none.
QImage ImagenLogoComun();
// The size a logo row gives its picture: its Width and Height, each the main window's
// logo box's when Null (the picture's own without a main window).
QSize TamanoDeLogo(const FilaDefLista& fila, const QImage& imagen);

// Paints the logo row RecnoLogo on the canvas, its top shifted down by the offset
// (not applied when Top is Null). Nothing when RecnoLogo is 0, the row is missing or
// there is no picture. False (with the error pending) when the file is not a picture.
bool PintaLogoModelo(LienzoTwips& lienzo, int desplazamiento);

} // namespace velmor
