#pragma once
// Circulars: the property and owner ranges, their checks, the recipients gathered
// into the work table CIRCULARES of the scratch base, its workbook and the run that
// sends one mail with every gathered address as a blind copy.

#include "core/Sesion.h"
#include "mail/Correo.h"

#include <QTemporaryFile>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace velmor {

// The four range fields as typed; an empty one sets no bound.
struct RangoCircular {
    QString finDesde, finHasta, proDesde, proHasta;
};

// Label under a property field (0 "Desde", 1 "Hasta") for the code typed.
QString EtiquetaFincaCircular(int i, const QString& cdFin);
// Label under an owner field; nothing, after its message, when the property code of
// the same side is not complete (the label keeps its text).
std::optional<QString> EtiquetaPropietarioCircular(int i, const QString& cdFin, const QString& cdPro);

// " WHERE ..." over Propi for the range, the codes bound in `valores`.
QString FiltroCircular(const RangoCircular& r, QVariantList& valores);

// Where the checks stopped.
enum class FinComprueba {
    Bien,
    FincaDesde,   // focus on the first property field
    FincaHasta,   // focus on the last property field
    OrdenFincas,
    OrdenPropietarios,
    SinPropietarios, // focus on the first owner field
    SinAsunto,
    SinMensaje,
};
// The checks before a circular, each with its message or question.
FinComprueba CompruebaDatosCircular(const Base& kum, const RangoCircular& r, const QString& asunto,
                                    const QString& texto);

struct PropietarioCircular {
    QString cdFin, cdPro;
    QVariant nombre[3], direccion[3]; // blocks "P", "C", "O"
};
// The owners of the range, by property and owner code.
QList<PropietarioCircular> PropietariosCircular(const Base& kum, const RangoCircular& r);

// An empty CIRCULARES in the scratch base, the one a previous circular left dropped
// first. False after its messages when another table of that name is in the way.
bool CreaTablaCirculares(const Base& comodos);
// Drops the work table of the last circular, if any.
void BorraTablaCirculares(const Base& comodos);

struct FilaCircular {
    QString cdCt, quien, nombre, eMail;
};
// The rows of CIRCULARES by account code, then block code.
QList<FilaCircular> FilasCirculares(const Base& comodos);

struct AvisosCircular {
    std::function<bool()> sigue;                // false: stop gathering
    std::function<void(int)> progreso;          // 0 to 100
    std::function<void(const QString&)> normas; // the window's hint line
    std::function<void()> muestraProceso;       // the process panel shown
};

// Writes each owner's non-empty addresses (blocks "P", "C", "O") into CIRCULARES;
// stops before an owner when `sigue` says so. Answers how many owners were passed.
int GrabaDireccionesPropietarios(const Base& comodos, const QList<PropietarioCircular>& propietarios,
                                 const QString& mayorPropietario, const AvisosCircular& avisos);

// The workbook of CIRCULARES (sheet "Hoja1", a row of column names, a row per address)
// at the name the user gives under the company's workbook folder, the old one deleted
// first; shown without waiting. When it cannot be written, the error box, and a new
// workbook with an empty sheet "frmMandaMails" shown instead, a temporary file kept in
// `vacia` for as long as the caller holds it. False when no name was given or nothing
// could be shown.
bool GeneraHojaCirculares(const Base& comodos, const AvisosCircular& avisos, std::unique_ptr<QTemporaryFile>& vacia);

// What a run of the circular has in hand.
struct DatosCircular {
    RangoCircular rango;
    QString asunto, texto;
    QStringList adjuntos; // the five rows of the attachment grid, empty ones allowed
};

struct FinCircular {
    enum Tipo {
        Comprobacion,  // `comprueba` says where
        SinComodo,
        SinPropietarios,
        PropietariosIdos, // gone before the gathering read them
        AdjuntoFalta,  // `fila` of the grid, from 1
        NoContinua,
        SinDirecciones,
        NoLanza,
        Enviado,
        Fallido,
    } tipo = Comprobacion;
    FinComprueba comprueba = FinComprueba::Bien;
    int fila = 0;
    QString explicacion;
};

// The whole circular: checks, owners, gathering, workbook, the final question and
// the one mail to `DirecRespu` with the gathered addresses only in the envelope.
FinCircular MandaCircular(const Base& kum, const Base& comodos, const AjustesCorreo& ajustes,
                          const DatosCircular& d, const AvisosCircular& avisos);

} // namespace velmor
