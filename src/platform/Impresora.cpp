/*
 * Keeps the program's chosen printer, its single QPrinter and its font, and translates between Qt
 * papers and Windows paper codes. The choice is a name that can be set before the QPrinter exists:
 * ImpresoraPrograma applies it on creation, and later choices are passed on to the live object.
 * The paper functions share one table, read by code in one direction and by paper or size in the
 * other. All this state is global to the process.
 */
#include "platform/Impresora.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>


namespace velmor {

namespace {
QString g_impresora;
// Lives to the end of the process: its print system may be gone before static destructors run.
QPrinter* g_objeto = nullptr;
}

void PonImpresoraPorNombre(const QString& nombre, const QStringList& instaladas)
{
    for (const QString& i : instaladas) {
        if (i == nombre) {
            g_impresora = i;
            // An object already handed out must follow the new choice; one not yet created will
            // read g_impresora when it is.
            if (g_objeto)
                g_objeto->setPrinterName(i);
            return;
        }
    }
}

void PonImpresoraPorNombre(const QString& nombre)
{
    PonImpresoraPorNombre(nombre, QPrinterInfo::availablePrinterNames());
}

QString ImpresoraActual()
{
    return g_impresora;
}

QString ImpresoraPorDefecto() { return QPrinterInfo::defaultPrinterName(); }

QPrinter& ImpresoraPrograma()
{
    // Created at the first request, and the same object is returned from then on, so settings made
    // through the reference last. An empty name leaves the system's default printer.
    if (!g_objeto) {
        g_objeto = new QPrinter(QPrinter::HighResolution);
        if (!g_impresora.isEmpty())
            g_objeto->setPrinterName(g_impresora);
    }
    return *g_objeto;
}

namespace {

// The width, height and unit are read only when id is Custom; other entries take their size from
// Qt.
struct PapelWindows {
    int codigo;
    QPageSize::PageSizeId id; // Custom: the size below
    double ancho = 0;
    double alto = 0;
    QPageSize::Unit unidad = QPageSize::Millimeter;
};

// Sizes without a paper of their own in Qt are kept as their own size.
const PapelWindows kPapeles[] = {
    { 1, QPageSize::Letter },
    { 2, QPageSize::LetterSmall },
    { 3, QPageSize::Tabloid },
    { 4, QPageSize::Ledger },
    { 5, QPageSize::Legal },
    { 6, QPageSize::Statement },
    { 7, QPageSize::ExecutiveStandard },
    { 8, QPageSize::A3 },
    { 9, QPageSize::A4 },
    { 10, QPageSize::A4Small },
    { 11, QPageSize::A5 },
    { 12, QPageSize::B4 },
    { 13, QPageSize::JisB5 },
    { 14, QPageSize::Custom, 216, 330 },
    { 15, QPageSize::Quarto },
    { 16, QPageSize::Imperial10x14 },
    { 17, QPageSize::Custom, 279, 431 },
    { 18, QPageSize::Note },
    { 19, QPageSize::Envelope9 },
    { 20, QPageSize::Comm10E },
    { 21, QPageSize::Envelope11 },
    { 22, QPageSize::Envelope12 },
    { 23, QPageSize::Envelope14 },
    { 24, QPageSize::AnsiC },
    { 25, QPageSize::AnsiD },
    { 26, QPageSize::AnsiE },
    { 27, QPageSize::DLE },
    { 28, QPageSize::C5E },
    { 29, QPageSize::EnvelopeC3 },
    { 30, QPageSize::EnvelopeC4 },
    { 31, QPageSize::EnvelopeC6 },
    { 32, QPageSize::EnvelopeC65 },
    { 33, QPageSize::EnvelopeB4 },
    { 34, QPageSize::EnvelopeB5 },
    { 35, QPageSize::EnvelopeB6 },
    { 36, QPageSize::EnvelopeItalian },
    { 37, QPageSize::EnvelopeMonarch },
    { 38, QPageSize::EnvelopePersonal },
    { 39, QPageSize::FanFoldUS },
    { 40, QPageSize::FanFoldGerman },
    { 41, QPageSize::FanFoldGermanLegal },
    { 263, QPageSize::Custom, 8.5, 12, QPageSize::Inch },
    { 264, QPageSize::Custom, 8, 6, QPageSize::Inch },
    { 265, QPageSize::Custom, 210, 304.8 },
    { 267, QPageSize::Custom, 8.5, 13, QPageSize::Inch },
};

QPageSize papelDe(const PapelWindows& p)
{
    if (p.id != QPageSize::Custom)
        return QPageSize(p.id);
    // ExactMatch keeps Qt from replacing the size with a standard paper that is merely close to
    // it.
    return QPageSize(QSizeF(p.ancho, p.alto), p.unidad, QString(), QPageSize::ExactMatch);
}

// Same size within a millimetre, either way round.
bool mismoTamano(const QSizeF& a, const QSizeF& b)
{
    // Strictly under 1 mm on each side. 216 x 330 matches 330.4 x 215.6 through the swapped
    // comparison, with 0.4 left on both sides.
    const auto cerca = [](double x, double y) { return std::abs(x - y) < 1.0; };
    return (cerca(a.width(), b.width()) && cerca(a.height(), b.height()))
        || (cerca(a.width(), b.height()) && cerca(a.height(), b.width()));
}

} // namespace

QPageSize PapelDeCodigo(int codigo)
{
    for (const PapelWindows& p : kPapeles)
        if (p.codigo == codigo)
            return papelDe(p);
    // A default QPageSize, for which isValid() is false.
    return {};
}

int CodigoDePapel(const QPageSize& papel)
{
    if (!papel.isValid())
        return 0;
    // Custom is left out of the search by id because several entries share it and would all answer
    // to the first one. Papers missing from the table fall back on Qt's own Windows code.
    if (papel.id() != QPageSize::Custom) {
        for (const PapelWindows& p : kPapeles)
            if (p.id == papel.id())
                return p.codigo;
        if (papel.windowsId() > 0)
            return papel.windowsId();
    }
    const QSizeF mm = papel.size(QPageSize::Millimeter);
    // The first entry that fits wins, so table order counts. A custom paper of 210 x 305 mm gives
    // 265, whose 304.8 is within the millimetre.
    for (const PapelWindows& p : kPapeles)
        if (p.id == QPageSize::Custom && mismoTamano(mm, papelDe(p).size(QPageSize::Millimeter)))
            return p.codigo;
    return 256;
}

int PapelImpresora(const QPrinter& impresora)
{
    return CodigoDePapel(impresora.pageLayout().pageSize());
}

int OrientacionImpresora(const QPrinter& impresora)
{
    return impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

int AnchoPapelTwips(const QPrinter& impresora)
{
    // fullRect is the whole sheet, margins included, and already turned to the orientation. An A4
    // sheet 210 mm wide gives 210 * 1440 / 25.4 = 11905.5, rounded to 11906.
    return int(std::nearbyint(impresora.pageLayout().fullRect(QPageLayout::Millimeter).width() * 1440 / 25.4));
}

int AltoPapelTwips(const QPrinter& impresora)
{
    // For A4 this is 16838 upright and 11906 in landscape.
    return int(std::nearbyint(impresora.pageLayout().fullRect(QPageLayout::Millimeter).height() * 1440 / 25.4));
}

QStringList FuentesDeImpresora()
{
    QStringList r;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isScalable(f))
            r << f;
    return r;
}

namespace {
QFont& fuenteObjeto()
{
    // Built at the first call and not at program start, since a QFont needs the application object
    // to exist.
    static QFont f(QStringLiteral("Arial"), 10);
    return f;
}
}

// Returns a copy; changing it has no effect until it is passed to PonFuenteImpresora.
QFont FuenteImpresora() { return fuenteObjeto(); }

void PonFuenteImpresora(const QFont& fuente) { fuenteObjeto() = fuente; }

} // namespace velmor
