#include "layouts/PintaLogoModelo.h"

#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/ElementoModelo.h"
#include "layouts/FunListaTbq.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace velmor
{

namespace
{

// The file a logo row names: a path of this machine as it is, a Windows one through
// its drive letter.
QString ficheroLocal(const QString& ruta)
{
    return QDir::isAbsolutePath(ruta) ? ruta : RutaLocal(ruta);
}

} // namespace

QString FicheroLogoEmpresa()
{
    const EstadoSesion& e = Estado();
    const QString f = RutaLocal(e.DiscoDalVex + e.PathRaizDatos + QStringLiteral("LogosEmp\\") + e.KeyEmpActiva);
    return QFileInfo(f).isFile() ? f : QString();
}

QString FicheroLogoModelo(const QString& txLin)
{
    if (!txLin.isEmpty()) {
        const QString candidato = txLin.startsWith(QLatin1Char(':')) ? Estado().DiscoDalVex + txLin : txLin;
        if (const QString f = ficheroLocal(candidato); QFileInfo(f).isFile())
            return f;
    }
    return FicheroLogoEmpresa();
}

QImage ImagenLogoComun()
{
    const EstadoSesion& e = Estado();
    QString f = RutaLocal(e.DiscoDalVex + e.PathRaizDatos + QStringLiteral("LogoEmp"));
    if (!QFileInfo(f).isFile())
        f = FicheroLogoEmpresa();
    QImageReader lector(f);
    lector.setDecideFormatFromContent(true);
    return lector.read();
}

bool PintaLogoModelo(LienzoTwips& lienzo, int desplazamiento)
{
    if (RecnoLogo() == 0)
        return true;
    bool ok = false;
    const auto fila = LeeFilaDefLista(RecnoLogo(), &ok);
    if (!ok)
        return false;
    if (!fila)
        return true;
    const QString fichero = FicheroLogoModelo(fila->texto(fila->TxLin));
    if (fichero.isEmpty())
        return true;
    QImageReader lector(fichero);
    lector.setDecideFormatFromContent(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        PonErr(E_FAIL_, QStringLiteral("PintaLogoModelo"),
            QStringLiteral("El fichero ") + fichero + QStringLiteral(" no es una imagen: ") + lector.errorString());
        return false;
    }
    auto numero = [](const QVariant& v, bool& es) {
        const int n = v.isNull() ? 0 : v.toInt(&es);
        if (v.isNull())
            es = false;
        return n;
    };
    bool conTop = false, conLeft = false, conAncho = false, conAlto = false;
    const int top = numero(fila->Top, conTop);
    const int left = numero(fila->Left, conLeft);
    const int ancho = numero(fila->Width, conAncho);
    const int alto = numero(fila->Height, conAlto);
    // Without a size of its own, the picture keeps its natural size in twips.
    const int y = conTop ? top + desplazamiento : 0;
    const int x = conLeft ? left : 0;
    const int w = conAncho ? ancho : TwipsDePixeles(imagen.width(), imagen.dotsPerMeterX());
    const int h = conAlto ? alto : TwipsDePixeles(imagen.height(), imagen.dotsPerMeterY());
    lienzo.Imagen(imagen, x, y, w, h);
    return true;
}

} // namespace velmor
