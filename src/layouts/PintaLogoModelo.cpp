/*
 * Finds the picture for a logo row, works out its size in twips and draws it on a canvas.
 * PintaLogoModelo reads the row at RecnoLogo, turns its file name into a local path through
 * FicheroLogoModelo, decodes the file and lets TamanoDeLogo settle the size. Having nothing to
 * draw counts as success; false means that the row could not be read or the file could not be
 * decoded.
 */
#include "layouts/PintaLogoModelo.h"

#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/ElementoModelo.h"
#include "layouts/FunListaTbq.h"
#include "shell/AAA_PrincipalAdo.h"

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
        // With DiscoDalVex "C", a name like ":\Logos\a.bmp" becomes "C:\Logos\a.bmp".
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
    // The common path carries no extension, so the decoder is picked from the file's bytes.
    lector.setDecideFormatFromContent(true);
    return lector.read();
}

QSize TamanoDeLogo(const FilaDefLista& fila, const QImage& imagen)
{
    // Each side falls back on its own: Width 2000 with a Null Height and a 3000 x 1500 box gives
    // 2000 x 1500.
    const QSize caja = TamanoLogoPrincipal().value_or(QSize(TwipsDePixeles(imagen.width(), imagen.dotsPerMeterX()),
        TwipsDePixeles(imagen.height(), imagen.dotsPerMeterY())));
    return { EnteroDeModelo(fila.Width).value_or(caja.width()), EnteroDeModelo(fila.Height).value_or(caja.height()) };
}

bool PintaLogoModelo(LienzoTwips& lienzo, int desplazamiento)
{
    if (RecnoLogo() == 0)
        return true;
    bool ok = false;
    const auto fila = LeeFilaDefLista(RecnoLogo(), &ok);
    // Only a failed read is an error; a row that is not there is handled below as nothing to
    // paint.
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
    const auto top = EnteroDeModelo(fila->Top);
    // Top 300 with an offset of 1000 paints at 1300.
    const int y = top ? *top + desplazamiento : 0;
    const QSize tamano = TamanoDeLogo(*fila, imagen);
    lienzo.Imagen(imagen, EnteroDeModelo(fila->Left).value_or(0), y, tamano.width(), tamano.height());
    return true;
}

} // namespace velmor
