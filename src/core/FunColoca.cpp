/*
 * Works out where a window opens, from its size, the screen and what the settings hold. Each
 * placing function first takes the centred place, then compares the stored VERSION with the
 * layout's own, and last reads the stored values with the centred ones as defaults. The saving
 * functions write the same keys under the same application code, so a place saved at closing is
 * found at the next opening.
 */
#include "core/FunColoca.h"

#include "core/Estado.h"
#include "platform/Registro.h"

namespace velmor {

namespace {

int lee(const QString& aplica, const QString& seccion, const QString& clave, int porDefecto)
{
    bool ok = false;
    // A missing, empty or non-numeric setting fails the conversion and gives the default.
    const int v = GetSetting(aplica, seccion, clave).trimmed().toInt(&ok);
    return ok ? v : porDefecto;
}

} // namespace

int DimeAltoBandaAzul()
{
    const QString aplica = QStringLiteral("Velmor");
    const QString seccion = QStringLiteral("Cualquiera");
    const QString clave = QStringLiteral("AltoBandaAzulPantalla");
    if (GetSetting(aplica, seccion, clave).trimmed().isEmpty())
        SaveSetting(aplica, seccion, clave, QStringLiteral("450"));
    return qint16(lee(aplica, seccion, clave, 450));
}

LugarTwips Centrado(int ancho, int alto, int anchoPantalla, int altoPantalla)
{
    // The order is top, left, width, height. A height of 4000 on a screen of 9000 gives top 2500;
    // one of 10000 gives 0, so the title bar stays in view.
    return {alto > altoPantalla ? 0 : (altoPantalla - alto) / 2, ancho > anchoPantalla ? 0 : (anchoPantalla - ancho) / 2,
            ancho, alto};
}

LugarTwips ColocaFormularioTwips(const QString& seccion, int version, int ancho, int alto, int anchoPantalla,
                                 int altoPantalla)
{
    const QString aplica = Estado().CodigoAplicacion();
    LugarTwips l = Centrado(ancho, alto, anchoPantalla, altoPantalla);
    // A missing VERSION also counts as different. The centred place is stored before the reads
    // below, so they return it and not the old one. Width and height stay as asked.
    if (GetSetting(aplica, seccion, QStringLiteral("VERSION")) != QString::number(version)) {
        SaveSetting(aplica, seccion, QStringLiteral("VERSION"), QString::number(version));
        GrabaPosicionTwips(seccion, l);
    }
    l.top = lee(aplica, seccion, QStringLiteral("TOP"), l.top);
    l.left = lee(aplica, seccion, QStringLiteral("LEFT"), l.left);
    return l;
}

LugarTwips ColocaFormularioConTamanoTwips(const QString& seccion, int version, int ancho, int alto,
                                          int anchoPantalla, int altoPantalla)
{
    const QString aplica = Estado().CodigoAplicacion();
    const LugarTwips d = Centrado(ancho, alto, anchoPantalla, altoPantalla);
    const QString v = GetSetting(aplica, seccion, QStringLiteral("VERSION"));
    // Without a VERSION only the number is written: a place or size already stored stays in force,
    // unlike in ColocaFormularioTwips.
    if (v.isEmpty()) {
        SaveSetting(aplica, seccion, QStringLiteral("VERSION"), QString::number(version));
    } else if (v != QString::number(version)) {
        // The delete comes before the writes, so that VERSION and the design values are not lost
        // with the section.
        DeleteSetting(aplica, seccion);
        SaveSetting(aplica, seccion, QStringLiteral("VERSION"), QString::number(version));
        GrabaPosicionYTamanoTwips(seccion, d);
    }
    return {lee(aplica, seccion, QStringLiteral("TOP"), d.top), lee(aplica, seccion, QStringLiteral("LEFT"), d.left),
            lee(aplica, seccion, QStringLiteral("WIDTH"), d.width),
            lee(aplica, seccion, QStringLiteral("HEIGHT"), d.height)};
}

void GrabaPosicionTwips(const QString& seccion, const LugarTwips& lugar)
{
    const QString aplica = Estado().CodigoAplicacion();
    SaveSetting(aplica, seccion, QStringLiteral("TOP"), QString::number(lugar.top));
    SaveSetting(aplica, seccion, QStringLiteral("LEFT"), QString::number(lugar.left));
}

void GrabaPosicionYTamanoTwips(const QString& seccion, const LugarTwips& lugar)
{
    const QString aplica = Estado().CodigoAplicacion();
    SaveSetting(aplica, seccion, QStringLiteral("WIDTH"), QString::number(lugar.width));
    SaveSetting(aplica, seccion, QStringLiteral("HEIGHT"), QString::number(lugar.height));
    GrabaPosicionTwips(seccion, lugar);
}

} // namespace velmor
