#pragma once
// The bank's returned receipts: the Norma 19 returns file read and checked record by
// record into the rows of the review grid, the checks of the entry template, of the
// file and of the accounts, the grid's orders and totals, and the posting of one
// entry per ordering party under the semaphore.

#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmor
{

// Columns of the grid FlexRboDvBco.
enum ColDevolucion : int {
    DvTipo = 0, // "CP", "CO", "LR", "TO", "TP"
    DvMarca,
    DvReg,
    DvOrden,
    DvMotivo,
    DvCdFin,
    DvCdPro,
    DvTxLocal,
    DvNombre,
    DvConcepto,
    DvVto,
    DvImporte,
    NumColsDevolucion
};

// One grid row: NumColsDevolucion texts.
using FilaDevolucion = QStringList;

constexpr int LargoDatosDevolucion = 162;
constexpr int LargoRegistroDevolucion = 164;

// The text of a record of the file (Windows-1252).
QString DeWindows1252(const QByteArray& bytes);

struct LecturaDevoluciones {
    QList<FilaDevolucion> filas;
    QString fallo; // empty when the file is sound
    QString feDoc; // the date of the presenter header, as its row shows it
};

// Reads the returns file: every record tested in sequence, one row per accepted
// record. The count and sum mismatches of an ordering party are shown at once and
// the reading goes on; a stop or any last failure is shown at the end. True when the
// file passed every test.
bool LeeSoporteDevoluciones(const QString& fichero, LecturaDevoluciones& r);
// The file chooser works on Windows-style names ("A:\\DEVOL"), each drive letter
// mapped to a folder by the settings. Its drives: "a:", "c:" and every other letter
// mapped, in order.
QStringList UnidadesDevoluciones();
// The root of a drive ("a:" gives "A:\\"); nothing when its folder is not there.
std::optional<QString> RaizUnidadDevoluciones(const QString& unidad);
// One line of the folder list: the folders from the root down to the current one
// (abierta), then the current one's subfolders; ruta is the line's Windows-style name.
struct LineaCarpeta {
    QString nombre, ruta;
    int nivel = 0;
    bool abierta = false;
};
QList<LineaCarpeta> LineasCarpeta(const QString& carpeta);
// Every file of the folder, by name.
QStringList FicherosCarpeta(const QString& carpeta);
// The name the chooser gives a file: folder, a backslash unless it ends in one, file,
// in capitals.
QString NombreFicheroElegido(const QString& carpeta, const QString& fichero);
// The local file a chosen name stands for; a local path stays as it is.
QString FicheroLocalDevoluciones(const QString& nombre);
// The same over the file's bytes.
bool LeeDatosDevoluciones(const QByteArray& datos, LecturaDevoluciones& r);

// The template check: empty when it passes (its title then in txAs), else the
// reason.
QString CompruebaAsientoDevolucion(const QString& cdAs, QString& txAs);

// The check before reading: the template and the file, with their messages.
enum class CampoDevolucion { Ninguno, CdAs, Fichero };
CampoDevolucion CompruebaDatosLectura(const QString& cdAs, const QString& fichero);

// The check before posting: the day, then every receipt row's accounts (the
// property's bank account included), property and owner. False after its message; a
// day outside the working year names the year it belongs to.
bool CompruebaFechaYCuentas(const QString& feDoc, const QList<FilaDevolucion>& filas);

// The status line of the grid: properties, marked receipts and their sum.
QString TotalesDevolucion(const QList<FilaDevolucion>& filas);

// The order of the grid by a column (a stable sort on its key).
void OrdenaDevoluciones(QList<FilaDevolucion>& filas, int columna);
// Back into file order.
void OrdenaPorRegistro(QList<FilaDevolucion>& filas);

enum class FinDevolucion { Hecha, Rechazada, Fallida, SinSemaforo };

// The posting command: checks, the template header, the permission question; then
// empezar() (the window's posting state), the rows back into file order and, under
// the semaphore and in one transaction, one entry per ordering party. Anything
// failed leaves nothing written and the semaphore free. OrdAsto is the row's
// number in the grid, title row included.
FinDevolucion GrabaDevoluciones(const QString& cdAs, const QString& feDoc, QList<FilaDevolucion>& filas,
    const std::function<void()>& empezar = {});

} // namespace velmor
