/*
 * Converts the loosely typed values of a model row into the renderer's types, each function
 * standing alone.
 */
#include "layouts/ElementoModelo.h"

namespace velmor
{

FuenteTwips FuenteDeFila(const FilaDefLista& f)
{
    FuenteTwips r;
    r.negrita = f.Negrita.toBool();
    r.cursiva = f.Cursiva.toBool();
    r.nombre = f.texto(f.Fuente);
    r.tamano = f.Tamano.toDouble();
    r.tachado = f.Tachado.toBool();
    r.subrayado = f.Subrayado.toBool();
    return r;
}

Alineacion AlineacionDeTitulo(const QString& titulo)
{
    const QChar c = titulo.size() > 1 ? titulo.at(1) : QChar();
    return c == u'>' ? Alineacion::Derecha : c == u'^' ? Alineacion::Centro : Alineacion::Izquierda;
}

std::optional<int> EnteroDeModelo(const QVariant& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    // A null variant of a numeric type may still convert to 0, so ok alone is not enough.
    if (v.isNull() || !ok)
        return std::nullopt;
    return n;
}

int TwipsDePixeles(int pixeles, int puntosPorMetro)
{
    // Dots per metre times 0.0254 are dots per inch; 100 pixels without a resolution give 100 *
    // 1440 / 96 = 1500 twips.
    const double ppp = puntosPorMetro > 0 ? puntosPorMetro * 0.0254 : 96.0;
    return int(pixeles * 1440.0 / ppp + 0.5);
}

} // namespace velmor
