#pragma once
// Where a print goes. A workstation without any installed printer prints to a PDF file
// the user names, proposed in the company's PDF folder.

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace velmor
{

class LienzoTwips;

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

private:
    QPrinter& m_impresora;
    QString m_fichero;
    bool m_listo = true;
};

// A print run of several documents, each of them one print job on the program's
// printer. Without any printer (and no file set on the printer object) the run's
// documents go, in order, into one PDF file asked for once, at the first document,
// and written whole when the run ends; a file not given leaves the run's documents
// unprinted.
class TandaPapel
{
public:
    // nombre proposes the file, in the company's PDF folder.
    explicit TandaPapel(const QString& nombre, QWidget* padre = nullptr);
    // A file not ended is given up: nothing is left of it.
    ~TandaPapel();
    TandaPapel(const TandaPapel&) = delete;
    TandaPapel& operator=(const TandaPapel&) = delete;

    // One document of nHojas sheets, pinta painting each (false: it stops, its failure
    // already shown). False when it was neither printed nor added to the file.
    bool Imprime(int nHojas, const std::function<bool(int, LienzoTwips&)>& pinta);
    // Ends the run: the file is completed. Answers the documents printed, on paper or in
    // the file.
    int Termina();
    // The user gave no file.
    bool sinFichero() const { return m_sinFichero; }

private:
    struct Fichero;
    QString m_nombre;
    QWidget* m_padre = nullptr;
    std::unique_ptr<Fichero> m_fichero;
    bool m_sinFichero = false;
    bool m_fallido = false;
    bool m_terminada = false;
    int m_impresos = 0; // printed, or added to the file
};

// Prints the image of a window on the program's printer, at its size on screen or
// smaller to fit the page; false, after its box, when nothing was printed.
bool ImprimeFormulario(QWidget* ventana);

} // namespace velmor
