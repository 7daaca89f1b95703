#pragma once
// The layout base ListaTbq: the model table DefineLista2 (one row per element of a
// list or document model) and VersionLista; its opening, creation and upgrade; the
// reads of a model and the writer of model rows.

#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmor
{

// Version of DefineLista2 this program expects.
inline constexpr const char* kVersionDefineLista2 = "200103";

// One row of DefineLista2. Fields that may be Null are kept as variants (an invalid
// variant is Null).
struct FilaDefLista {
    qint64 Recno = 0; // 0: a row not yet stored
    QString QueListado;
    QString QueModelo;
    int Cola = 0;
    QVariant ZonaCampo;
    QVariant VarMem;
    QVariant TxLin;
    QVariant ToolTip;
    QVariant SeImprime;
    QVariant NdDeci;
    QVariant Top;
    QVariant Left;
    QVariant Width;
    QVariant Height;
    QVariant Negrita;
    QVariant Cursiva;
    QVariant Fuente;
    QVariant Tamano;
    QVariant Tachado;
    QVariant Subrayado;
    QVariant ForeColor;

    QString texto(const QVariant& v) const { return v.isNull() ? QString() : v.toString(); }
};

// A row about to be saved (f) over its stored row (guardada): each field that equals the
// field of the row as the sheet gave it at the load (comoLeida) was not changed by the
// user and keeps its stored value.
void ConservaNoCambiado(FilaDefLista& f, const FilaDefLista& comoLeida, const FilaDefLista& guardada);

// Opens the layout base on the drive (creating it when missing), then VersionLista and
// DefineLista2: the version checked and upgraded, the table created (with the one-time
// copy of the rows of the older home in the column-report store) and the missing base
// models written, all under the table's version lock, so that a second workstation
// waits and finds the work done. A base model that cannot be written fails the opening
// after its run-time error box (the models written before it stay). A second call on an
// open base answers true at once.
bool AbreBaseListaTbq(const QString& disco, bool exclusivo);
bool OpVersionLista();
bool CreaTablaVersionLista();
bool OpDefineLista2(const QString& disco);
bool CreaTablaDefineLista2();
// Closes the layout base.
void CierraBaseListaTbq();

// The seeders of the program's base models ("00"), run in their order by
// GeneraModelosBase, each model in its own transaction and only when its frontier row
// is missing. escribe writes the model (false with the error pending); listo, when set,
// says whether it can be written now (one that cannot is left for a later run);
// despues runs after the model on every run, whether it was written or not.
struct SembradorModelo {
    QString listado;
    std::function<bool()> escribe;
    std::function<bool()> listo = {};
    std::function<void()> despues = {};
    // Of the remate only: whether it has anything to write (a plain read).
    std::function<bool()> falta = {};
};
// remate (its listado names it in a failure) runs last on every run, in its own
// transaction, whatever the frontier rows.
void PonSembradoresModelos(QList<SembradorModelo> sembradores, SembradorModelo remate = {});
// Writes every missing base model. A model that fails leaves none of its rows and ends
// the run (the later ones are written by the next): false with its error pending, told
// by the caller. A model that another workstation wrote at the same moment counts as
// written.
bool GeneraModelosBase();
// Whether any base model of the program lacks its frontier row, or the remate has
// something to write.
bool FaltanModelosBase();
// Runs the seeding again when the last run left models for later (their listo said
// no); false, after the run-time error box, when a model fails. Models that still wait
// are no failure.
bool SiembraModelosAplazados();

// The rows of a model (listing and model compared without regard to case), in
// ascending Cola. ok is false when the base could not be read (error pending).
QList<FilaDefLista> LeeModelo(const QString& listado, const QString& modelo, bool* ok = nullptr);
// The rows of one zone of a model, in ascending Cola.
QList<FilaDefLista> LeeModeloZona(
    const QString& listado, const QString& modelo, const QString& zona, bool* ok = nullptr);
// One row by its Recno; nothing when there is none (ok false on a failed read).
std::optional<FilaDefLista> LeeFilaDefLista(qint64 recno, bool* ok = nullptr);
// Whether the model has its frontier row (Cola 0).
bool ExisteFronteraModelo(const QString& listado, const QString& modelo, bool* ok = nullptr);

// The warnings of a model without rows and of one whose first row is not the frontier
// (clase names the kind: "Listado" or "Documento").
void AvisaSinDefinicionListado(const QString& listado, const QString& modelo);
void AvisaModeloSinFrontera(const QString& listado, const QString& modelo, const QString& clase = QStringLiteral("Listado"));
// The documents per sheet of a document model (NdDeci of its frontier, 1 to 4); nothing
// after the error box or the warning of a model without frontier or out of range.
std::optional<int> DoctosPorHojaModelo(const QString& listado, const QString& modelo);

// The writer of model rows: PosicionaDefLista places the row on the element (the stored
// one, or a new row with every field Null), the caller assigns fields on it, and
// PonFuenteDefLista writes the font and saves the row. Listing and model are stored in
// capitals. False with the error pending.
void PosicionaDefLista(FilaDefLista& fila, qint16 cola, const QString& listado, const QString& modelo);
bool PonFuenteDefLista(FilaDefLista& fila, qint16 tamano, bool negrita, const QString& fuente, bool subrayado,
    bool cursiva, qint32 color, bool tachado);
// The face stored for an empty font name: the first of Arial, Courier, Courier New,
// Times New Roman, Microsoft Sans Serif or MS Sans Serif that the printer lists (as it
// lists it), else its first face.
QString FuentePorDefectoDeImpresora(const QStringList& fuentesImpresora);
// Saves every field of the row (added when it has no Recno); false with the error pending.
bool GrabaFilaDefLista(FilaDefLista& fila);
// The font PonFuenteDefLista writes, set on the row without saving it.
void AsignaFuenteDefLista(FilaDefLista& fila, qint16 tamano, bool negrita, const QString& fuente, bool subrayado,
    bool cursiva, qint32 color, bool tachado);
// Adds the rows (their Recno is not written) in statements of many rows, in order;
// false with the error pending.
bool InsertaFilasDefLista(const QList<FilaDefLista>& filas);
// Deletes every row of a model in one transaction; filas gets how many went. False
// with the error pending.
bool BorraModelo(const QString& listado, const QString& modelo, int* filas = nullptr);

// A box of a model row, in twips.
struct CajaTwips {
    qint32 top = 0, left = 0, width = 0, height = 0;
};
// A mended default: the row Cola with VarMem that still holds the old box takes the new.
struct CajaMendada {
    qint16 cola = 0;
    QString varMem;
    CajaTwips antigua, nueva;
};
// Once per layout base, marked in VersionLista under the listing with marca: moves, in
// every model of the listing, each row that still holds exactly an old box to its new
// box, unless the new box would print over another printed row of that model (a row the
// user changed, or a place he gave another row, is left alone; rows moved together are
// seen in their new boxes). A base that holds the mark is not touched again. False with
// the error pending.
bool MiendaCajasModelo(const QString& listado, const QList<CajaMendada>& cajas, const QString& marca);
// Whether the listing's mend marca is still to be done in this base (a plain read).
bool FaltaMendarCajasModelo(const QString& listado, const QString& marca);

// Renumbers the given rows (by Recno) to Cola 701, 702 ... in the order given, in one
// transaction; a row that no longer exists undoes it all. False after the error box.
bool RenumeraColumnasModelo(const QList<qint64>& recnos);

} // namespace velmor
