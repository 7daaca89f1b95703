#pragma once
// Where a print goes. A workstation without any installed printer prints to a PDF file
// the user names, proposed in the company's PDF folder, and is told where it went.

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace velmor
{

// True when the system has at least one printer.
bool HayImpresoraInstalada();

// The question for the file: the proposed path in, the chosen path out (empty: cancelled).
using PideFicheroPdf = std::function<QString(const QString& propuesto, QWidget* padre)>;
// Installs another question (a test's); returns the previous one. Unset: Qt's file dialog.
PideFicheroPdf PonPideFicheroPdf(PideFicheroPdf f);

// One print on a printer object. With a printer installed, or a file already set on
// the object, it prints there. Without, it asks for the file (documento names the
// proposal) and points the object at it for this print only.
class DestinoImpresion
{
public:
    DestinoImpresion(QPrinter& impresora, const QString& documento, QWidget* padre = nullptr);
    ~DestinoImpresion();
    DestinoImpresion(const DestinoImpresion&) = delete;
    DestinoImpresion& operator=(const DestinoImpresion&) = delete;

    // False when the user gave no file: nothing is to be printed.
    bool listo() const { return m_listo; }
    // The file named for this print; empty when it goes elsewhere.
    const QString& fichero() const { return m_fichero; }
    // After a print that went well: says in which file it is.
    void avisa() const;

private:
    QPrinter& m_impresora;
    QString m_fichero;
    bool m_listo = true;
};

// Prints the image of a window on the program's printer, at its size on screen or
// smaller to fit the page; false, after its box, when nothing was printed.
bool ImprimeFormulario(QWidget* ventana);

} // namespace velmor
