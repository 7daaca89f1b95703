/*
 * Keeps the program's printer, paper, orientation and font in step between the printer object, the
 * workstation's settings and the configuration window. At start InstalaConfImpre registers the
 * window's opener and applies the stored choice to the printer object. A confirmed print setup
 * travels the other way: EligeImpresora runs the dialog directly on that object, and
 * AdoptaImpresora applies and stores the result. The font is set on the printer object only and is
 * not among the stored settings. Both dialogs go through a replaceable pair of functions, with
 * Qt's own as the fallback.
 */
#include "layouts/FunConfImpre.h"

#include "core/Estado.h"
#include "core/FunGuia.h"
#include "layouts/frmConfImpreAdo.h"
#include "platform/Impresora.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"

#include <QApplication>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <iterator>
#include <utility>

namespace velmor
{

namespace
{

const QString kSeccion = QStringLiteral("ConfImpre");
const QString kImpresora = QStringLiteral("Impresora");
const QString kPapel = QStringLiteral("Papel");
const QString kOrientacion = QStringLiteral("Orientacion");
const QString kVentana = QStringLiteral("frmConfImpreAdo");
const QString kElementoMenu = QStringLiteral("mnuSelImprePredeter");

// Function-local static: the hook pair is created on first use, so it does not depend on the order
// in which globals are initialised.
DialogosConfImpre& dialogos()
{
    static DialogosConfImpre d;
    return d;
}

// Qt's print setup: printer, paper and orientation; no pages, copies or file.
bool dialogoImpresora(QPrinter& impresora, QWidget* padre)
{
    QPrintDialog d(&impresora, padre);
    d.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    return d.exec() == QDialog::Accepted;
}

std::optional<QFont> dialogoFuente(const QFont& actual, QWidget* padre)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, actual, padre, QStringLiteral("TIPOS DE LETRAS"),
        QFontDialog::ScalableFonts);
    if (!ok)
        return std::nullopt;
    return f;
}

QString aplicacion() { return Estado().CodigoAplicacion(); }

// A missing entry or one that is not a whole number gives 0, the value that stands for "not
// chosen" in EleccionImpresora.
int numero(const QString& clave)
{
    bool ok = false;
    const int v = GetSetting(aplicacion(), kSeccion, clave).trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

QString QPapel(qint16 codigo)
{
    // The position in the table is the code minus 1, so the order of the entries matters and the
    // two equal A4 entries must both stay: code 9 reads entry 8 and code 10 reads entry 9.
    // Removing or inserting one would shift the names of all the codes after it.
    static const char* const kNombres[] = {
        "Carta, 216 x 279 mm",
        "Carta pequeña, 216 x 279 mm",
        "Tabloide, 279 x 432 mm",
        "Doble carta, 432 x 280 mm",
        "Oficio, 216 x 356 mm",
        "Estamento, 140 x 216 mm",
        "Ejecutivo, 184 x 267 mm",
        "A3, 297 x 420 mm",
        "A4, 210 x 297 mm",
        "A4, 210 x 297 mm",
        "A5, 148 x 210 mm ",
        "B4, 250 x 354 mm",
        "B5, 182 x 257 mm",
        "Folio, 216 x 330 mm",
        "Cuarto, 215 x 275 mm",
        "254 x 356 mm",
        "279 x 431 mm",
        "Nota, 216 x 279 mm",
        "Sobre Nº 9, 98 x 225 mm",
        "Sobre Nº 10, 105 x 241 mm",
        "Sobre Nº 11, 114 x 264 mm",
        "Sobre Nº 12, 114 x 279 mm",
        "Sobre Nº 14, 127 x 292 mm",
        "Hoja tamaño C",
        "Hoja tamaño D",
        "Hoja tamaño E",
        "Sobre DL, 110 x 220 mm",
        "Sobre C5, 162 x 229 mm",
        "Sobre C3, 324 x 458 mm",
        "Sobre C4, 229 x 324 mm",
        "Sobre C6, 114 x 162 mm",
        "Sobre C65, 114 x 229 mm",
        "Sobre B4, 250 x 353 mm",
        "Sobre B5, 176 x 250 mm",
        "Sobre B6, 176 x 125 mm",
        "Sobre, 110 x 230 mm",
        "Sobre monarca, 98 x 190 mm",
        "Sobre, 6 3/4 (92 x165 mm).",
        "Continuo USA estándar, 310 x 280 mm",
        "Continuo alemán estándar, 216 x 305 mm",
        "Continuo alemán oficio, 216 x 330 mm",
    };
    // Code 0 and negative codes fail the first test and drop to the switch, which answers them
    // with an empty text.
    if (codigo >= 1 && codigo <= qint16(std::size(kNombres)))
        return QString::fromUtf8(kNombres[codigo - 1]);
    switch (codigo) {
    case 256: return QStringLiteral("Definido por el usuario");
    case 263: return QStringLiteral("Fanfold, 8.5 x 12 in.");
    case 264: return QStringLiteral("Fanfold, 8 x 6 in.");
    case 265: return QStringLiteral("Fanfold, 210mm x 12 in.");
    case 267: return QStringLiteral("Fanfold, 8.5 x 13 in.");
    default: return QString();
    }
}

QString NombreImpresoraConfImpre()
{
    // The printer chosen in the print setup stands for the default one; without a choice,
    // the default printer's profile entry ("name,driver,port") up to its first comma. A
    // printer a column report pointed the printer object at is not shown.
    const QString elegida = LeeEleccionImpresora().nombre;
    if (!elegida.isEmpty())
        return elegida;
    return LeeWinIni(QStringLiteral("windows"), QStringLiteral("device"), QStringLiteral(" "), false)
        .section(QLatin1Char(','), 0, 0);
}

bool EsHorizontal(int orientacion) { return orientacion != 1; }

QString TextoTamanoFuente(double puntos)
{
    // Up to 15 significant figures without trailing zeros: 8.25 becomes "8,25" and 10 becomes
    // "10".
    return QString::number(puntos, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

EstadoConfImpre LeeEstadoConfImpre()
{
    const QPrinter& p = ImpresoraPrograma();
    EstadoConfImpre e;
    e.impresora = NombreImpresoraConfImpre();
    e.papel = QPapel(qint16(PapelImpresora(p)));
    e.horizontal = EsHorizontal(OrientacionImpresora(p));
    const QFont f = FuenteImpresora();
    e.tipoLetra = f.family();
    e.tamano = TextoTamanoFuente(f.pointSizeF());
    e.negrita = f.bold();
    e.cursiva = f.italic();
    e.subrayado = f.underline();
    e.tachado = f.strikeOut();
    return e;
}

EleccionImpresora LeeEleccionImpresora()
{
    EleccionImpresora e;
    e.nombre = GetSetting(aplicacion(), kSeccion, kImpresora);
    e.papel = numero(kPapel);
    e.orientacion = numero(kOrientacion);
    return e;
}

bool GrabaEleccionImpresora(const EleccionImpresora& e)
{
    // The three values are written one after another and the chain stops at the first failure, so
    // a false result can leave the name stored without the new paper or orientation.
    return SaveSetting(aplicacion(), kSeccion, kImpresora, e.nombre)
        && SaveSetting(aplicacion(), kSeccion, kPapel, QString::number(e.papel))
        && SaveSetting(aplicacion(), kSeccion, kOrientacion, QString::number(e.orientacion));
}

EleccionImpresora EleccionDe(const QPrinter& impresora)
{
    // Output to a file format such as PDF has no system printer behind it, so the name is left
    // empty, which means the default printer.
    return { impresora.outputFormat() == QPrinter::NativeFormat ? impresora.printerName() : QString(),
        PapelImpresora(impresora), OrientacionImpresora(impresora) };
}

void AplicaEleccionImpresora(QPrinter& impresora, const EleccionImpresora& e)
{
    // The program's own printer object is switched through PonImpresoraPorNombre, any other object
    // directly. The name comes first so that paper and orientation are set on the printer already
    // chosen.
    if (!e.nombre.isEmpty()) {
        if (&impresora == &ImpresoraPrograma())
            PonImpresoraPorNombre(e.nombre);
        else if (QPrinterInfo::availablePrinterNames().contains(e.nombre))
            impresora.setPrinterName(e.nombre);
    }
    // An invalid page size, or an orientation other than 1 or 2, leaves the printer's present
    // setting alone; a stored orientation of 0 therefore changes nothing.
    if (const QPageSize papel = PapelDeCodigo(e.papel); papel.isValid())
        impresora.setPageSize(papel);
    if (e.orientacion == 1 || e.orientacion == 2)
        impresora.setPageOrientation(e.orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void AplicaImpresoraGuardada()
{
    AplicaEleccionImpresora(ImpresoraPrograma(), LeeEleccionImpresora());
}

void AdoptaImpresora(const QPrinter& elegida)
{
    // EligeImpresora passes the program's printer object itself as `elegida`. Choice and page
    // layout are copied before the switch of printer, because the switch may alter the very object
    // they are read from.
    const EleccionImpresora e = EleccionDe(elegida);
    const QPageLayout pagina = elegida.pageLayout();
    // The program's current printer follows the one chosen, keeping the paper chosen.
    if (!e.nombre.isEmpty() && e.nombre != ImpresoraActual())
        PonImpresoraPorNombre(e.nombre);
    ImpresoraPrograma().setPageLayout(pagina);
    GrabaEleccionImpresora(e);
}

DialogosConfImpre PonDialogosConfImpre(DialogosConfImpre d)
{
    // The previous hooks go back to the caller, who can install them again afterwards.
    return std::exchange(dialogos(), std::move(d));
}

bool EligeImpresora(QWidget* padre)
{
    QPrinter& p = ImpresoraPrograma();
    const auto dialogo = dialogos().impresora ? dialogos().impresora : dialogoImpresora;
    // The dialog works on the live printer object, not on a copy; a cancelled dialog returns
    // before anything is stored.
    if (!dialogo(p, padre))
        return false;
    AdoptaImpresora(p);
    return true;
}

bool EligeFuenteImpresora(QWidget* padre)
{
    const auto dialogo = dialogos().fuente ? dialogos().fuente : dialogoFuente;
    const std::optional<QFont> f = dialogo(FuenteImpresora(), padre);
    if (!f)
        return false;
    PonFuenteImpresora(*f);
    return true;
}

void AbreConfImpre()
{
    // The main window is looked for among the open top-level windows and the first match runs the
    // menu item. Without a main window the call does nothing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* principal = qobject_cast<AAA_PrincipalAdo*>(w)) {
            principal->EjecutaMenu(kElementoMenu);
            return;
        }
    }
}

void InstalaConfImpre()
{
    // The opener builds a new window at each call, so it reads the printer's state afresh, and
    // exec() holds the caller until the window closes.
    PonAbridorVentana(kVentana, [] {
        frmConfImpreAdo w(QApplication::activeWindow());
        w.exec();
    });
    AplicaImpresoraGuardada();
}

} // namespace velmor
