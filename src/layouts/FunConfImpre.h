#pragma once
// The program's printer, paper and font: what the printer configuration window shows,
// the printer choice kept in the workstation's settings, and the print setup and font
// dialogs behind a replaceable hook.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace velmor
{

// Name of a Windows paper-size code; empty for a code without one.
QString QPapel(qint16 codigo);

// What the configuration window shows of the printer object.
struct EstadoConfImpre {
    QString impresora;
    QString papel;
    bool horizontal = false;
    QString tipoLetra;
    QString tamano;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool tachado = false;
};
// The shown printer: the one kept from the print setup, else the default printer's name
// as its profile entry gives it, up to the first comma.
QString NombreImpresoraConfImpre();
// "Vertical" for orientation 1, "Horizontal" for any other value.
bool EsHorizontal(int orientacion);
// A font size as shown: its plain figures with a decimal comma.
QString TextoTamanoFuente(double puntos);
EstadoConfImpre LeeEstadoConfImpre();

// The program's printer choice, kept per workstation: printer name (empty: the
// system's default printer), paper-size code and orientation (0: not chosen).
struct EleccionImpresora {
    QString nombre;
    int papel = 0;
    int orientacion = 0;
};
EleccionImpresora LeeEleccionImpresora();
bool GrabaEleccionImpresora(const EleccionImpresora& e);
// The choice as the printer stands now.
EleccionImpresora EleccionDe(const QPrinter& impresora);
// Puts the printer on the chosen printer (when it is installed), paper and orientation.
void AplicaEleccionImpresora(QPrinter& impresora, const EleccionImpresora& e);
// The stored choice applied to the program's printer object; at start.
void AplicaImpresoraGuardada();
// A printer a print dialog confirmed becomes the program's printer: applied and stored.
void AdoptaImpresora(const QPrinter& elegida);

// The platform dialogs: print setup on the printer (true when confirmed, the printer
// then changed) and the font dialog (nothing when cancelled).
struct DialogosConfImpre {
    std::function<bool(QPrinter& impresora, QWidget* padre)> impresora;
    std::function<std::optional<QFont>(const QFont& actual, QWidget* padre)> fuente;
};
// Test seam: installs the dialogs of a test; returns the previous ones. Unset ones are Qt's.
DialogosConfImpre PonDialogosConfImpre(DialogosConfImpre d);

// Print setup on the program's printer object; a confirmed choice is stored. True when
// confirmed.
bool EligeImpresora(QWidget* padre);
// The font dialog titled "TIPOS DE LETRAS" on the printer object's font; a confirmed
// font becomes the printer object's. True when confirmed.
bool EligeFuenteImpresora(QWidget* padre);

// The printer buttons of the print windows: the main menu's printer item, with its
// permission check.
void AbreConfImpre();
// The registration: the window's opener and the stored choice applied.
void InstalaConfImpre();

} // namespace velmor
