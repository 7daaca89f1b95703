/*
 * Writes a PDF through a save file, so the final path holds either the earlier document or the
 * complete new one. EscribePdf checks the name, creates the folder, opens the file, lets the
 * caller's function draw on a canvas laid over the PDF writer, and commits as the last step.
 * Failures leave through one lambda that fills the optional error text and returns false. The
 * other two functions build the file name and the folder path a caller can pass in.
 */
#include "layouts/EscribePdf.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "layouts/LienzoTwips.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace velmor {

bool EscribePdf(const QString& carpeta, const QString& nombre, const std::function<bool(LienzoTwips&)>& dibuja,
                QString* error)
{
    auto falla = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    // A separator in the name could lead the file out of the folder. Control characters are
    // refused too, and appear as "?" in the message only.
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || TieneCaracterControl(nombre)) {
        QString visible = nombre;
        for (QChar& c : visible)
            if (EsCaracterControl(c))
                c = u'?';
        return falla(QStringLiteral("Nombre de fichero PDF no válido: ") + visible);
    }
    if (!CreaCarpetaPrivada(carpeta))
        return falla(QStringLiteral("No se puede crear la carpeta ") + carpeta);
    QSaveFile fichero(QDir(carpeta).filePath(nombre));
    if (!fichero.open(QIODevice::WriteOnly) || !HazPrivado(fichero))
        return falla(QStringLiteral("No se puede escribir el fichero ") + fichero.fileName() + QStringLiteral(": ")
                     + fichero.errorString());
    bool dibujado = false;
    {
        // Writer and canvas live in this inner block so that both are destroyed before the file is
        // committed or cancelled; they still hold the device until then.
        QPdfWriter pdf(&fichero);
        pdf.setCreator(QStringLiteral("Velmor"));
        LienzoTwips lienzo(pdf);
        if (!lienzo.valido())
            return falla(QStringLiteral("No se puede escribir el fichero ") + fichero.fileName());
        dibujado = dibuja(lienzo);
        if (!dibujado)
            lienzo.Aborta();
        else if (!lienzo.Termina())
            return falla(QStringLiteral("No se puede escribir el fichero ") + fichero.fileName());
    }
    if (!dibujado) {
        fichero.cancelWriting();
        return falla(QStringLiteral("No se ha podido generar el documento ") + nombre);
    }
    // A QSaveFile destroyed without a commit discards what was written, which is why the early
    // returns above need no cleanup.
    if (!fichero.commit())
        return falla(QStringLiteral("No se puede escribir el fichero ") + fichero.fileName() + QStringLiteral(": ")
                     + fichero.errorString());
    return true;
}

QString NombreDocumentoPdf(const QString& cdFin, const QString& cdPro, const QDate& fecha, const QString& tipo,
                           const QString& bloque)
{
    return cdFin + cdPro + u'_' + fecha.toString(QStringLiteral("yyMMdd")) + u'_' + tipo + bloque
           + QStringLiteral(".pdf");
}

QString CarpetaPdfs()
{
    const EstadoSesion& e = Estado();
    return RutaLocal(e.DiscoKum + e.PathRaizDatos + e.NombrePrograma + QStringLiteral("\\DirPdfs\\")
                     + e.KeyEmpActiva + QStringLiteral("\\"));
}

} // namespace velmor
