#include "core/FunExcel.h"

#include "core/Mensajes.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"
#include "core/FunUbicaciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmor {

namespace {

constexpr int MaxLetras = 676;

QString nombrePrograma() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void avisoHoja(const QString& texto)
{
    MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(6), vbInformation, texto);
}

bool preguntaHoja(const QString& texto)
{
    return MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(6), vbYesNo + vbQuestion + vbDefaultButton2, texto)
           == vbYes;
}

// Workbooks are written as .xlsx: a name ending ".xls" gets its "x".
QString conExtensionXlsx(const QString& ruta)
{
    if (!ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return ruta;
    return ruta + (ruta.back().isUpper() ? u'X' : u'x');
}

// A path with a drive letter ("C:\...") in the form the system reads.
bool esRutaDeUnidad(const QString& ruta) { return ruta.size() >= 2 && ruta.at(1) == u':'; }

// The workbook's real path: a drive path goes to the drive's folder.
QString enFormaLocal(const QString& ruta)
{
    return conExtensionXlsx(esRutaDeUnidad(ruta) ? RutaLocal(ruta) : ruta);
}

QString textoEntradaHoja()
{
    const auto s = [](int n) { return SaltosDeLinea(n); };
    return QStringLiteral("      Indicar Carpeta y nombre de la") + s(1)
           + QStringLiteral("hoja Excel que se pretende grabar.") + s(4)
           + QStringLiteral("      Debera indicar la carpeta completa, desde") + s(1)
           + QStringLiteral("'/' o desde una unidad de disco seguida de ':\\',") + s(1)
           + QStringLiteral("y tras la ultima barra, el nombre de hoja Excel") + s(1)
           + QStringLiteral("que desee. DEBERA CONTENER LA EXTENSION '.XLSX',") + s(1)
           + QStringLiteral("o sea, debe finalizar con '.xlsx'") + s(4)
           + QStringLiteral("      Pulse 'ACEPTAR' para que el valor que se") + s(1)
           + QStringLiteral("indica sea considerado como correcto o, si lo") + s(1)
           + QStringLiteral("desea, indique un nuevo valor.") + s(4)
           + QStringLiteral("      Pulse 'CANCELAR' para no generar la hoja.") + s(3);
}

} // namespace

QStringList DimeLetrasColumnasExcel(int ultimo, QStringList& nombres)
{
    if (ultimo < 0 || ultimo > MaxLetras) {
        const QString n = QString::number(MaxLetras);
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("El número de letras no esta entre 0 y «") + n
                   + QStringLiteral("» A.I.") + SaltosDeLinea(6)
                   + QStringLiteral("Asume el Valor por defecto = «") + n + QStringLiteral("»")
                   + SaltosDeLinea(5),
               vbInformation, QStringLiteral("Número de Letras no entre 0 y «") + n + QStringLiteral("»"));
        ultimo = MaxLetras;
    }
    nombres.clear();
    for (int i = 0; i <= ultimo; ++i) {
        if (i < 26)
            nombres << QString(QChar(u'A' + i));
        else if (i < MaxLetras)
            nombres << QString(QChar(u'A' + (i / 26 - 1))) + QChar(u'A' + i % 26);
        else
            nombres << QString();
    }
    return nombres;
}

QString PideNombreHojaExcel(const QString& claveVentana, const QString& propuesta, bool preguntaAntesDeReusar)
{
    const QString programa = nombrePrograma();
    const QString seccion = QStringLiteral("HExcel");
    const QString clave = claveVentana.toUpper();
    QString propuesto = propuesta.trimmed();
    if (propuesto.isEmpty())
        propuesto = GetSetting(programa, seccion, clave).trimmed();
    if (!propuesto.isEmpty())
        propuesto = enFormaLocal(esRutaDeUnidad(propuesto) ? propuesto.toUpper() : propuesto);

    const QString texto = textoEntradaHoja();
    const QString titulo = QStringLiteral("Indicar el Nombre para esta Hoja Excel");
    for (;;) {
        const QString respuesta = InputBox(texto, titulo, propuesto).trimmed();
        if (respuesta.isEmpty())
            return QString();
        if (respuesta.size() <= 7) {
            avisoHoja(QStringLiteral("Un nombre de Excel debe tener un minimo de 8 posiciones"));
            continue;
        }
        QString ruta = respuesta;
        if (esRutaDeUnidad(ruta)) {
            ruta = ruta.toUpper();
            if (ruta.at(0) < u'C' || ruta.at(0) > u'Z') {
                avisoHoja(QStringLiteral("El rango de los discos va desde 'C' hasta 'Z', A.I."));
                continue;
            }
            if (ruta.mid(1, 2) != QLatin1String(":\\")) {
                avisoHoja(QStringLiteral("La 2ª y 3ª posiciones diferentes de ':\\'"));
                continue;
            }
        } else if (!QDir::isAbsolutePath(ruta)) {
            avisoHoja(QStringLiteral("Indicar la carpeta completa, desde '/' o desde una unidad de disco"));
            continue;
        }
        if (!ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)
            && !ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
            avisoHoja(QStringLiteral("El nombre Excel no tiene extensión '.XLSX'"));
            continue;
        }
        const QString local = enFormaLocal(ruta);
        if (QFileInfo::exists(local)) {
            // A workbook in use or protected stays as it is, and the name is asked again.
            if (preguntaAntesDeReusar
                && preguntaHoja(QStringLiteral("La hoja ya existe. ¿Borramos Formulas y Titulos Anteriores?"))
                && !QFile::remove(local)) {
                avisoHoja(QStringLiteral("No se puede reemplazar la hoja ") + local
                    + QStringLiteral(": está en uso o protegida"));
                propuesto = local;
                continue;
            }
        } else if (const QString carpeta = QFileInfo(local).path(); !CreaCarpetaPrivada(carpeta)) {
            avisoHoja(QStringLiteral("No se puede crear la carpeta ") + carpeta);
            propuesto = local;
            continue;
        }
        if (local != propuesto
            && preguntaHoja(QStringLiteral("Se ha cambiado el nombre. ¿Desea Predeterminar el Actual?")))
            SaveSetting(programa, seccion, clave, local);
        return local;
    }
}

} // namespace velmor
