#pragma once
// Printing of a stored settlement: the choice of the year's settlement base, the
// checks and the selection of the settled owners, each owner's document values, the
// relation of expenses on paper, and for an addressee with an e-mail address the work
// tables CabDeLiqui and LinDeLiqui, the PDF file and its row of the mail queue.

#include "core/Importe.h"
#include "layouts/EntradaVistaDocto.h"
#include "settlement/DocumentoTwips.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace velmor
{

// ---- The base of the year ----

// The folder that holds the years' folders: data root + "KUM/Ejer", local form.
QString RaizEjerciciosLiquid();
// The base chosen as folder and file: the file must be the working company's, the
// folder the root of the years followed by two digits. On success the year's base is
// opened as the one in use and anno takes the year; every refusal and a base that does
// not open show their box and answer false (the base in use stays).
bool EligeBaseLiquidaciones(const QString& carpeta, const QString& fichero, QString& anno);
// The files that the folder offers: on SQLite its bases; on PostgreSQL the company's
// base when the year of the folder has its schema.
QStringList FicherosBaseLiquid(const QString& carpeta);
// The company's file name of a settlement base; on PostgreSQL, where no file exists,
// the base's name without the extension.
QString FicheroBaseLiquid();

// ---- Checks and selection ----

struct ClaveImpreLiquid {
    int orden = -1; // 0 door, 1 owner, 2 correspondence, 3 other address
    QString cdFin;
    QString tipo;
    QString fecha; // as typed
    QString desde, hasta; // owner range, empty for no limit
    QString annoBase; // two digits of the chosen base
};

enum class CampoImpreLiquid { CdFin, TipLiq, FeDoc, CdPro0, CdPro1 };

// The settlement's columns and each owner's parts, as the history copies hold them.
struct ColumnaLiquid {
    QVariant titulo; // TxDeCol
    std::optional<Importe> total; // TotDeCol
};

struct LineaImpreLiquid {
    int cola = 0;
    int ndColumna = 0;
    QString cdPro;
    QString txCoKum;
    Importe pts;
};

// Everything a run reads, once.
struct SeleccionImpreLiquid {
    QString cdFin, tipo;
    QDate fecha;
    QVariantMap dtsGrals; // by lower-case field name
    QList<QVariantMap> puertas; // CabPuerta rows in the chosen order, lower-case names
    QList<LineaImpreLiquid> lineas; // NdColumna, Cola order
    int nLineas = 0;
    QHash<int, ColumnaLiquid> columnas;
    QHash<QString, QHash<int, std::optional<Importe>>> partes; // owner (upper case) -> column -> ParDeCol
    QHash<QString, QStringList> correos; // owner (upper case) -> DirMailPropi, DirMailCorre, DirMailOtraD
    QString honorIvaDesglosado = QStringLiteral("No");
};

struct RechazoImpreLiquid {
    QString mensaje; // empty when everything passed
    CampoImpreLiquid campo = CampoImpreLiquid::CdFin;
    int despues = 4; // line breaks after the message in its box
};

// The text of an owner field's label (0 first owner, 1 last): the range's end when
// empty, else the owner's account title or why there is none; nothing after the error
// box when a read failed.
std::optional<QString> TextoPropietarioImpreLiquid(int indice, const QString& cdFin, const QString& cdPro);

// The movements search from the date field: the date of the movement chosen, from the
// date typed on when it is one; nothing when none was chosen or the read failed (the
// failure shown).
std::optional<QDate> BuscaFechaMovimientoImpreLiquid(const QString& fecha);

// The checks of the key and the range in their order, then the lines and the owners
// of the settlement read into s.
RechazoImpreLiquid CompruebaYSeleccionaPuertas(const ClaveImpreLiquid& c, SeleccionImpreLiquid& s);
// The date alone: empty when it is a date whose year is the base's.
QString CompruebaFechaBase(const QString& fecha, const QString& annoBase);
// The question before a run, with the counts.
bool ConfirmaImpreLiquid(const SeleccionImpreLiquid& s);

// ---- One owner's document ----

// The owner's private expenses: the three slots shown and the sum of all of them. With
// more expenses than slots, the last slot says how many more and carries their sum.
struct GastosParticulares {
    QString tx[3];
    Importe im[3];
    Importe total;
};

// sigue(cede): false once the user asked to stop; with cede the window's pending
// events run first.
using SigueImpreLiquid = std::function<bool(bool cede)>;
// The status text of the run: a document's title (documento) or a step of the run.
using RotuloImpreLiquid = std::function<void(const QString& texto, bool documento)>;
// The progress of one document, 0 to 100: 0 at its start, then as its lines are read.
using ProgresoImpreLiquid = std::function<void(int)>;

// The 26 values of the owner's document for the address kind ("P", "C", "O"; 23 for
// another), in their order; stops early with what it has when stopped.
QList<ValorVarMem> CargaVariablesDocumento(const SeleccionImpreLiquid& s, const QVariantMap& puerta,
    const QString& clase, GastosParticulares& g, const SigueImpreLiquid& sigue = {});

// The relation of one document: groups of expense lines by column with the owner's
// parts and share, and the charges outside the groups.
struct GrupoLiquid {
    int columna = 0;
    QString inicio; // "Grupo n: text"
    QString titulo; // TxDeCol
    QString partes; // "ParDeCol de TotDeCol"
    std::optional<Importe> parte; // none where the history rows give no share (total parts 0)
    bool sinParte = false; // its history rows do not give the share
    QList<QPair<QString, Importe>> lineas;
};
struct DocumentoLiquid {
    QList<ValorVarMem> variables;
    QList<GrupoLiquid> grupos;
    Importe otrosCargos; // private expenses and, in an ordinary one, fee, provision and reserve
};
// The owner's relation from the settlement. On paper a column without its history rows
// is left out; for a PDF (comoPdf) each is named in a box and its lines kept, the
// group's share taken from the settled amount.
DocumentoLiquid RelacionDePropietario(const SeleccionImpreLiquid& s, const QVariantMap& puerta,
    const QList<ValorVarMem>& variables, const GastosParticulares& g, bool comoPdf = false,
    const ProgresoImpreLiquid& progreso = {});

// Composes the document on the loaded relation model; nothing when stopped.
std::optional<DocumentoTwips> ComponeRelacionLiquid(
    const DocumentoLiquid& d, const QString& modelo, bool conRayas, const SigueImpreLiquid& sigue = {});

// ---- Work tables, PDF and mail queue ----

bool GeneraComodosLiquidacion();
// Writes the document into the work tables under its name, replacing what they held;
// false after the error box.
bool EscribeComodosLiquidacion(const QString& documento, const DocumentoLiquid& d);
// Reads the document of the work tables back.
std::optional<DocumentoLiquid> LeeComodosLiquidacion(const QString& documento);

// An e-mail address without line breaks or control characters: empty when so, else
// the refusal naming the owner.
QString CompruebaDireccionCorreo(const QString& direccion, const QString& cdFin, const QString& cdPro);
// Letters, digits, "_" and "-" only: safe as a part of a path.
bool ParteDeRutaSegura(const QString& s);

enum class FinPdfLiquid { Hecho, Parado, Fallido };
// The work tables, the PDF in the company's folder and its queue row (added, or the
// row of the same file updated) once the file is complete. A failure is reported
// naming the owner and queues nothing.
FinPdfLiquid GeneraPdfLiquidacion(const SeleccionImpreLiquid& s, const QVariantMap& puerta, const QString& clase,
    const QString& direccion, const DocumentoLiquid& d, const QString& modelo, const SigueImpreLiquid& sigue = {});

// ---- The run ----

struct ResumenImpreLiquid {
    int enPapel = 0; // printed, or in the run's file
    int enPdf = 0;
    int fallidos = 0;
    int sinPapel = 0; // paper documents not made: no file given for them
    bool parado = false;
};
// Every selected owner and each address kind with a name: a PDF when the addressee has
// an e-mail address, paper otherwise (each document one print job; without a printer,
// the run's paper documents go into one PDF file, asked for once).
// rotulo receives the title of each document as it starts, and the text of the
// work tables' building; progreso each document's progress; puntero(true) as an
// e-mailed document starts to be made, puntero(false) once a document is printed or
// an e-mailed one is composed and handed to the workers (the hourglass, then the
// default pointer); impreso once a document is printed on paper. Nothing after the
// model loader's message. The PDFs are drawn by the workers (HilosPdf); their queue rows and
// failures follow here in the run's order. Once stopped no further file starts, and
// those being drawn are finished and queued.
std::optional<ResumenImpreLiquid> ListaRelacionGastos(const SeleccionImpreLiquid& s, const QString& modelo,
    bool conRayas, const SigueImpreLiquid& sigue = {}, const RotuloImpreLiquid& rotulo = {},
    const ProgresoImpreLiquid& progreso = {}, const std::function<void(bool espera)>& puntero = {},
    const std::function<void()>& impreso = {});

// "Liquidacion 'Propietario' 002" ... by the address kind; empty for another kind.
QString TituloDocumentoLiquid(const QString& clase, const QString& cdPro);

} // namespace velmor
