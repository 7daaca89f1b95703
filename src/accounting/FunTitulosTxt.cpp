/*
 * Turns the chart held as a program resource into a fixed-width text file on disk. The rows are
 * parsed on first use and kept until the process ends, and the writers build the whole file in
 * memory from them. Both writers return at once unless EsPlanViejo() holds; one takes a folder and
 * converts the path with RutaLocal, the other a local file path.
 */
#include "accounting/FunTitulosTxt.h"

#include "accounting/FunPlanContable.h"
#include "core/Mensajes.h"
#include "core/FunUbicaciones.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmor
{

const QString kFicheroTitulos = QStringLiteral("Titulos.Txt");

namespace
{

QList<FilaPlanTitulo> leePlan()
{
    QList<FilaPlanTitulo> filas;
    QFile f(QStringLiteral(":/velmor/accounting/titulos-1990.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return filas;
    while (!f.atEnd()) {
        // Each line, the last one too, must end in a newline, as chopped(1) drops the final
        // character whatever it is.
        const QString linea = QString::fromLatin1(f.readLine()).chopped(1);
        const QStringList campos = linea.split(QLatin1Char('|'));
        // The second field packs ActPas and TerBan in two characters; a line of another shape is
        // skipped without notice.
        if (campos.size() != 3 || campos.at(1).size() != 2)
            continue;
        filas.append({ campos.at(0), campos.at(1).left(1), campos.at(1).mid(1), campos.at(2) });
    }
    return filas;
}

QByteArray campo(const QString& valor, int ancho)
{
    // Latin-1 gives one byte per character, so padding or cutting in characters also fixes the
    // width in bytes.
    return valor.leftJustified(ancho, QLatin1Char(' '), true).toLatin1();
}

} // namespace

const QList<FilaPlanTitulo>& PlanTitulos1990()
{
    static const QList<FilaPlanTitulo> plan = leePlan();
    return plan;
}

QByteArray RegistroTitulosTxt(const FilaPlanTitulo& fila)
{
    return campo(fila.CdTi, 4) + campo(fila.ActPas, 1) + campo(fila.TerBan, 1) + campo(fila.TxTi, 38)
        + QByteArrayLiteral("\r\n");
}

namespace
{

// Replaced whole: nothing of an older or longer file remains.
void escribeTitulos(const QString& ruta)
{
    QByteArray todo;
    todo.reserve(PlanTitulos1990().size() * kLargoRegistroTitulos);
    for (const FilaPlanTitulo& fila : PlanTitulos1990())
        todo += RegistroTitulosTxt(fila);
    QSaveFile f(ruta);
    // Without a successful commit QSaveFile drops its temporary file and the earlier file stays as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(todo) != todo.size() || !f.commit()) {
        PonErr(75, QStringLiteral("GrabaTitulosTxt"),
            QStringLiteral("No se puede grabar «") + ruta + QStringLiteral("»: ") + f.errorString());
        MuestraErrorProducido();
    }
}

} // namespace

void GrabaTitulosTxt(const QString& dirTitulosTxt)
{
    if (!EsPlanViejo())
        return;
    const QString ruta = RutaLocal(dirTitulosTxt + kFicheroTitulos);
    // The folder creator reports its own failure; the write then reports its own.
    if (!QFileInfo::exists(ruta))
        CREADIR(dirTitulosTxt);
    escribeTitulos(ruta);
}

void GrabaTitulosTxtEn(const QString& ruta)
{
    if (!EsPlanViejo())
        return;
    CreaCarpetaPrivada(QFileInfo(ruta).absolutePath());
    escribeTitulos(ruta);
}

} // namespace velmor
