#pragma once
// The document layout designer without its window: a document model (fee invoice,
// paper receipt) laid on a sheet of the printer's page, its first document edited and
// documents 2 to 4 drawn as copies, the sample values of its variables, the save and
// the deletion of a model and the test print of two pages of the sheet as it stands.

#include "layouts/FunConfigComun.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velmor
{

// The designer's sheet: the frontier bar lblCam(0) and the fields lblCam(1..200).
struct HojaDocto {
    QString QueListado;
    QString QueModeloLee;
    QString QueModeloGraba;
    // The printer's page in twips.
    int AnchoHoja = 11906;
    int AltoHoja = 16838;
    bool HojaVisible = true;
    QString ToolTipHoja;
    // The cut lines between documents 2 and 3, 3 and 4 (their y when shown).
    bool SeparaVisible[2] = { false, false };
    int SeparaY[2] = { 0, 0 };
    qint32 RecnoLogo = 0;
    // cmdGraba enabled: the sheet holds changes not stored.
    bool Cambiado = false;
    // The sheet as loaded: a save writes over the stored rows only what differs from it.
    std::shared_ptr<const HojaDocto> Leida;
    // The sheet as its copies were last painted: documents 2 to n are drawn from it.
    std::shared_ptr<const HojaDocto> Copias;

    static constexpr int kCampos = 200;
    static constexpr int kAltoFrontera = 90;
    EtiquetaHoja lblCam[kCampos + 1];

    // Documents per sheet from the frontier's tag (0 when it holds no digit 1 to 9).
    int Doctos() const;
    // The first document's cut: the frontier bar's top.
    int Corte() const { return lblCam[0].top; }
};

// The sample text of a document variable (name compared without regard to case).
QString ValorEjemploDocto(const HojaDocto& h, const QString& variable);

// Documents 2 to n painted again as copies of the first as it stands now; until the
// next call the copies stay as they are.
void PintaCopiasHoja(HojaDocto& h);

// Reads the model (QueListado, QueModeloLee) onto the sheet, every row checked; false
// after telling why. A missing "00" model of the program can be generated on the spot.
bool LeeModeloDocto(HojaDocto& h);

// Documents per sheet n (1..4): the frontier and the cut lines placed. False, after its
// message, when a field would not fit above the new cut; nothing changes then.
bool CambiaDoctosHoja(HojaDocto& h, int n);

// A drop of field el at (nl, nt): on the bare sheet (its top tested against the cut) or
// on a field (its bottom edge). True when it moved; a refusal below the cut is told.
bool MueveCampoDocto(HojaDocto& h, int el, int nl, int nt, bool sobreCampo);

// The field menu's micro-adjust: the 30 captions (1..30) and the move of entry i, with
// no limit of sheet or cut.
QStringList TextosMicroAjusteDocto(const HojaDocto& h, int campo);
bool MicroAjusteDocto(HojaDocto& h, int campo, int i);

// "Ocultar/Enseñar al Imprimir", the alignment, the decimals (0..4) of a field.
void CambiaImpresionDocto(HojaDocto& h, int campo);
void AlineaCampoDocto(HojaDocto& h, int campo, Alineacion a);
void DecimalesDocto(HojaDocto& h, int campo, int decimales);
// A fixed text written back by the in-place editor (held to kLargoTxLin), a new font.
void AplicaTextoDocto(HojaDocto& h, int campo, const QString& texto);
void AplicaFuenteDocto(HojaDocto& h, int campo, const FuenteTwips& fuente, qint32 color);
// A field label sized to its caption in its font.
void AjustaCampoDocto(EtiquetaHoja& e);

// Saves the sheet into (QueListado, QueModeloGraba) after its question; a save into "00"
// of a window opened for one document writes nothing. All rows in one transaction. True
// when the designer goes back to choosing; false when the user said No or the save
// failed (told, nothing changed).
bool GrabaModeloDocto(HojaDocto& h, bool documentoFijo);
// Deletes every row of (QueListado, QueModeloGraba) after its question, in one
// transaction; "00" never. True when rows were deleted.
bool AnulaModeloDocto(const HojaDocto& h);

// Documents desde..n-1 of the sheet on the canvas: the logo and every printed field,
// each document shifted down by its slot (the canvas's page height over n).
void PintaDocumentos(const HojaDocto& h, LienzoTwips& l, int desde);
// The test print: two pages of the sheet's n documents, the canvas's document begun.
void ImprimePruebaDocto(const HojaDocto& h, LienzoTwips& l);

} // namespace velmor
