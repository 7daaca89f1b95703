/*
 * Builds worksheet column names and asks the user for the path of a workbook to write. The dialog
 * loop takes an answer in capitals, completes its extension, tests it and then either explains the
 * refusal and asks again or goes on to prepare the disk. The path has two forms: the drive form,
 * which is shown, compared and kept in the settings by program and window, and the local form,
 * which is used for the file itself and returned.
 */
#include "core/FunExcel.h"

#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace velmor {

namespace {

// Highest index accepted, and also the one that gets an empty name: 26 single letters plus 25
// first letters with 26 seconds make 676 names, at indices 0 to 675.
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
    // A name already ending in .xlsx does not end in .xls, so it passes unchanged.
    if (!ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return ruta;
    return ruta + (ruta.back().isUpper() ? u'X' : u'x');
}

QString textoEntradaHoja()
{
    const auto s = [](int n) { return SaltosDeLinea(n); };
    return QStringLiteral("      Indicar Disco, Carpeta y nombre de la") + s(1)
           + QStringLiteral("hoja Excel que se pretende grabar.") + s(4)
           + QStringLiteral("      Debera indicar una unidad de disco, seguida") + s(1)
           + QStringLiteral("de  ':\\' (Dos Puntos y '\\' simbolo de Carpeta ") + s(1)
           + QStringLiteral("de directorio), todas las carpetas que desee, y") + s(1)
           + QStringLiteral("tras el ultimo '\\', el nombre de hoja Excel que") + s(1)
           + QStringLiteral("desee. DEBERA CONTENER LA EXTENSION '.XLSX',") + s(1)
           + QStringLiteral("o sea, debe finalizar con '.xlsx'") + s(4)
           + QStringLiteral("      Pulse 'ACEPTAR' para que el valor que se") + s(1)
           + QStringLiteral("indica sea considerado como correcto o, si lo") + s(1)
           + QStringLiteral("desea, indique un nuevo valor.") + s(4)
           + QStringLiteral("      Pulse 'CANCELAR' para no generar la hoja.") + s(3);
}

// The message that refuses a workbook name in capitals, ".XLS" already given its "X";
// empty when it passes.
QString rechazoHoja(const QString& ruta)
{
    // at(0) needs a text that is not empty; the caller has already refused answers of seven
    // characters or fewer.
    if (ruta.at(0) < u'C' || ruta.at(0) > u'Z')
        return QStringLiteral("El rango de los discos va desde 'C' hasta 'Z', A.I.");
    if (ruta.mid(1, 2) != QLatin1String(":\\"))
        return QStringLiteral("La 2ª y 3ª posiciones diferentes de ':\\'");
    if (!ruta.endsWith(QLatin1String(".XLSX")))
        return QStringLiteral("El nombre Excel no tiene extensión '.XLSX'");
    return {};
}

} // namespace

// The list has ultimo + 1 entries, since both ends count. A number out of range is reported and
// replaced by the maximum, which gives 677 entries.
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
        // From 26 on, the first letter is i / 26 - 1 and the second i % 26: 26 gives AA, 27 gives
        // AB, and 675 gives letters 24 and 25, YZ.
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
    QString propuesto = propuesta.trimmed().toUpper();
    // A proposal from the caller wins over the stored path, which is read only when there is none.
    if (propuesto.isEmpty())
        propuesto = GetSetting(programa, seccion, clave);
    propuesto = conExtensionXlsx(propuesto);

    const QString texto = textoEntradaHoja();
    const QString titulo = QStringLiteral("Indicar el Nombre para esta Hoja Excel");
    for (;;) {
        // Each round proposes the same path again, not the refused answer.
        const QString respuesta = InputBox(texto, titulo, propuesto);
        if (respuesta.isEmpty())
            return QString();
        if (respuesta.size() <= 7) {
            avisoHoja(QStringLiteral("Un nombre de Excel debe tener un minimo de 8 posiciones"));
            continue;
        }
        const QString ruta = conExtensionXlsx(respuesta.toUpper());
        if (const QString rechazo = rechazoHoja(ruta); !rechazo.isEmpty()) {
            avisoHoja(rechazo);
            continue;
        }
        // The drive's folder holds the workbook. One in use stays as it is; a folder
        // that cannot be made is told by CREADIR, and the name is kept either way.
        const QString local = RutaLocal(ruta);
        if (QFileInfo::exists(local)) {
            // The file is removed only when the caller wants the question and the user says Yes;
            // No is the default button.
            if (preguntaAntesDeReusar
                && preguntaHoja(QStringLiteral("La hoja ya existe. ¿Borramos Formulas y Titulos Anteriores?")))
                QFile::remove(local);
        } else {
            CREADIR(ruta.left(ruta.lastIndexOf(u'\\') + 1));
        }
        // An accepted proposal raises no question. The drive form is what gets stored, so that a
        // later call can propose it and pass it through the same tests.
        if (ruta != propuesto
            && preguntaHoja(QStringLiteral("Se ha cambiado el nombre. ¿Desea Predeterminar el Actual?")))
            SaveSetting(programa, seccion, clave, ruta);
        return local;
    }
}

} // namespace velmor
