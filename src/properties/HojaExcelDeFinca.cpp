/*
 * Takes a workbook from the question about its name to its display on screen. The order of calls
 * is abre, which fixes m_ruta and creates m_libro, then the writer filling hoja(), then termina,
 * which saves with graba and finishes with cierra. GrabaLibro and EstiloTitulos are static, so a
 * writer that builds its own workbook can use them without the rest. The notice callbacks are
 * optional and are tested before use.
 */
#include "properties/HojaExcelDeFinca.h"

#include "core/Estado.h"
#include "core/FunExcel.h"
#include "core/Mensajes.h"
#include "properties/FunKum.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace velmor
{

namespace
{

// Function-local, so it is built on first use, whatever the start-up order of other static
// objects, and is shared by the whole program.
MuestraHojaExcel& muestraInstalada()
{
    static MuestraHojaExcel m;
    return m;
}

constexpr int kAltoTitulos = 18;
constexpr int kTamanoTitulos = 14;
constexpr int kColorLetraTitulos = 32;
constexpr int kColorFondoTitulos = 6;

} // namespace

void PonMuestraHojaExcel(MuestraHojaExcel muestra)
{
    muestraInstalada() = std::move(muestra);
}

const MuestraHojaExcel& MuestraHojaExcelActual()
{
    return muestraInstalada();
}

HojaExcelDeFinca::HojaExcelDeFinca(const QString& ventana, const QString& cdFin, AvisosHojaExcel avisos)
    : m_ventana(ventana)
    , m_cdFin(cdFin)
    , m_avisos(std::move(avisos))
{
}

QString HojaExcelDeFinca::propuesta() const
{
    // The parts are joined as they come, with a separator added only after the code. With "K:",
    // "\X\", "001" and window "V" the result is "K:\X\001\V.xls", so the folder setting must bring
    // its own separators.
    return Estado().DiscoKum + PathHExcelKum() + m_cdFin + u'\\' + m_ventana + QStringLiteral(".xls");
}

bool HojaExcelDeFinca::abre()
{
    normas(QStringLiteral("Generando Hoja Excel"));
    m_ruta = PideNombreHojaExcel(m_ventana, propuesta(), false);
    // An empty name means the user cancelled; the workbook is not created, so the caller must not
    // go on to fill or save it.
    if (m_ruta.isEmpty())
        return false;
    m_libro = LibroExcel::NuevoConHoja(m_ventana);
    return true;
}

void HojaExcelDeFinca::EstiloTitulos(HojaExcel& h, int fila)
{
    h.ponAltoFila(fila, kAltoTitulos);
    FormatoCelda& f = h.formatoFila(fila);
    f.fuente = QStringLiteral("Arial");
    f.negrita = true;
    f.tamano = kTamanoTitulos;
    f.colorLetra = kColorLetraTitulos;
    f.colorFondo = kColorFondoTitulos;
}

void HojaExcelDeFinca::normas(const QString& texto)
{
    if (m_avisos.normas)
        m_avisos.normas(texto);
}

void HojaExcelDeFinca::rellenando()
{
    normas(QStringLiteral("Rellenando Hoja Excel"));
    if (m_avisos.progreso)
        m_avisos.progreso(0);
}

void HojaExcelDeFinca::progreso(qint64 hecha, qint64 total, bool atiende)
{
    // Worked out in floating point because integer division would give 0 until the end: row 1 of 8
    // is 12.5, rounded to 13. A total of 0 is left out to avoid dividing by it.
    if (m_avisos.progreso && total > 0)
        m_avisos.progreso(int(std::lround(100.0 * double(hecha) / double(total))));
    // Keeps the window painting during a long run, but it also lets user actions run in the middle
    // of it; writers that cannot bear that pass atiende as false.
    if (atiende)
        QCoreApplication::processEvents();
}

bool HojaExcelDeFinca::GrabaLibro(const LibroExcel& libro, const QString& ruta, QString* error, bool* reemplazo)
{
    const QFileInfo destino(ruta);
    // In the same folder because a rename cannot cross file systems, and with the process number
    // so that two programs writing the same workbook do not share it. For "/x/a.xls" and process
    // 42 this is "/x/.a.xls.42.tmp".
    const QString temporal = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".")
        + QString::number(::getpid()) + QStringLiteral(".tmp");
    // Cleared before the first exit, so that after a false result the caller can tell a failed
    // write (false) from a failed replacement (true).
    if (reemplazo)
        *reemplazo = false;
    if (!libro.guarda(temporal, error)) {
        // A failed write may leave a partial file behind.
        QFile::remove(temporal);
        return false;
    }
    // The POSIX rename replaces an existing file in one step, whereas QFile::rename refuses when
    // the target exists. Readers see either the old workbook or the complete new one.
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(temporal);
        if (reemplazo)
            *reemplazo = true;
        if (error)
            *error = QStringLiteral("No se puede reemplazar ") + ruta;
        return false;
    }
    return true;
}

bool HojaExcelDeFinca::graba()
{
    bool reemplazo = false;
    if (GrabaLibro(m_libro, m_ruta, nullptr, &reemplazo))
        return true;
    MuestraFalloGrabacion(reemplazo, m_ventana, m_ruta);
    return false;
}

void HojaExcelDeFinca::cierra(const std::function<void()>& avisoTrasGrabar)
{
    if (m_avisos.progreso)
        m_avisos.progreso(100);
    if (avisoTrasGrabar)
        avisoTrasGrabar();
    // Needs both the setting and an installed viewer; without one the function is empty and
    // calling it would throw.
    if (EnsenaHojaExcelKum() && MuestraHojaExcelActual())
        MuestraHojaExcelActual()(m_ruta);
}

FinHojaExcel HojaExcelDeFinca::termina(const std::function<void()>& avisoTrasGrabar)
{
    // After a failed save cierra is skipped: no progress of 100, no notice and no workbook shown.
    if (!graba())
        return FinHojaExcel::Fallida;
    cierra(avisoTrasGrabar);
    return FinHojaExcel::Grabada;
}

void HojaExcelDeFinca::MuestraFalloGrabacion(bool reemplazo, const QString& ventana, const QString& ruta)
{
    if (reemplazo) {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("La hoja ") + ruta + SaltosDeLinea(1)
                + QStringLiteral("NO SE HA PODIDO INICIALIZAR CORRECTAMENTE.") + SaltosDeLinea(4)
                + QStringLiteral("Repetir la petición programa o proceso y ...") + SaltosDeLinea(1)
                + QStringLiteral("si persiste el error, REINICIAR EL EQUIPO.") + SaltosDeLinea(5),
            vbCritical, QStringLiteral("ERROR INICIALIZACION HOJA --> ") + ruta);
        return;
    }
    MuestraCaja(SaltosDeLinea(7) + QStringLiteral("La hoja Excel correspondiente al listado ") + ventana
            + SaltosDeLinea(2) + QStringLiteral("NO SE HA ACTUALIZADO CORRECTAMENTE.") + SaltosDeLinea(6)
            + QStringLiteral("Repetir la actualización en caso de necesitarla.") + SaltosDeLinea(6)
            + QStringLiteral("Si persiste el error, REINICIAR EL EQUIPO.") + SaltosDeLinea(4),
        vbCritical, QStringLiteral("ERROR ACTUALIZACION HOJA EXCEL  ---> ") + ventana);
}

QString TextoLocales(const QVariant& l1, const QVariant& l2, const QVariant& l3, const QVariant& l4)
{
    QString r;
    // Null and empty values add neither text nor blank: "1", null, "" and "4" give "1 4".
    for (const QVariant& l : { l1, l2, l3, l4 }) {
        const QString t = l.isNull() ? QString() : l.toString();
        if (t.isEmpty())
            continue;
        if (!r.isEmpty())
            r += u' ';
        r += t;
    }
    return r;
}

} // namespace velmor
