#pragma once
// The values of a model row as the twip renderer takes them: its font, the alignment
// its column title asks for, its whole-number fields, a picture's natural size.

#include "layouts/FunListaTbq.h"
#include "layouts/LienzoTwips.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace velmor
{

FuenteTwips FuenteDeFila(const FilaDefLista& f);
// The second character of a column title: '>' right, '^' centred, else left.
Alineacion AlineacionDeTitulo(const QString& titulo);
// A whole number of a model field; none for Null or a value that is not one.
std::optional<int> EnteroDeModelo(const QVariant& v);
// Pixels in twips at the picture's resolution (96 dpi when it has none).
int TwipsDePixeles(int pixeles, int puntosPorMetro);

} // namespace velmor
