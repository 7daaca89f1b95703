#pragma once
// The frame every per-property workbook is written in: the file name asked of the user,
// the sheet named after the window in front of a new workbook's empty ones, the save
// (to a temporary file in the same folder that replaces the old workbook only once
// complete), the failure boxes and the showing of the saved workbook.

#include "platform/LibroExcel.h"

#include <QString>
#include <functional>

namespace velmor
{

// Where a run of the frame ended.
enum class FinHojaExcel {
    Cancelada, // no name given: nothing touched
    Terminada, // ended before writing (its notice shown)
    Fallida, // a failure reported: nothing saved, the old workbook as it was
    Grabada,
};

// Notices of a run: the window's hint line and its progress bar (0 to 100).
struct AvisosHojaExcel {
    std::function<void(const QString&)> normas;
    std::function<void(int)> progreso;
};

// Shows a saved workbook; the program opens it with the desktop's application.
using MuestraHojaExcel = std::function<void(const QString& fichero)>;
void PonMuestraHojaExcel(MuestraHojaExcel muestra);
// The one in force (none until installed).
const MuestraHojaExcel& MuestraHojaExcelActual();

class HojaExcelDeFinca
{
public:
    HojaExcelDeFinca(const QString& ventana, const QString& cdFin, AvisosHojaExcel avisos = {});

    // "Generando Hoja Excel" and the name prompt with the proposal under the property's
    // workbook folder; false when the user cancels.
    bool abre();
    // The proposed path: DiscoKum, the folder setting, the code, "\", the window, ".xls".
    QString propuesta() const;

    HojaExcel& hoja() { return m_libro.hoja(0); }
    const QString& ruta() const { return m_ruta; }
    const QString& ventana() const { return m_ventana; }

    // Height 18, Arial bold 14, letters colour 32 on fill 6, on the whole row.
    void ponEstiloTitulos(int fila) { EstiloTitulos(hoja(), fila); }
    static void EstiloTitulos(HojaExcel& h, int fila);
    // Writes the workbook beside the file it replaces, which changes only once the new
    // one is complete; false with the reason in error (nothing shown).
    static bool GrabaLibro(const LibroExcel& libro, const QString& ruta, QString* error = nullptr, bool* reemplazo = nullptr);
    // "Rellenando Hoja Excel", progress at 0.
    void rellenando();
    // Progress before source row `hecha` (from 0) of `total`; the window's pending events
    // are processed unless `atiende` is false.
    void progreso(qint64 hecha, qint64 total, bool atiende = true);
    void normas(const QString& texto);

    // Saves; on failure shows its box and answers false, the old workbook untouched.
    bool graba();
    // Progress 100, the writer's notice, then the workbook shown when the setting says so.
    void cierra(const std::function<void()>& avisoTrasGrabar = {});
    // The end of every writer's run: saves, then closes; Fallida after the save's box.
    FinHojaExcel termina(const std::function<void()>& avisoTrasGrabar = {});

    // The box of a failed save: the file not replaced (reemplazo) names the path, a
    // workbook not written names the window.
    static void MuestraFalloGrabacion(bool reemplazo, const QString& ventana, const QString& ruta);

private:
    QString m_ventana;
    QString m_cdFin;
    AvisosHojaExcel m_avisos;
    QString m_ruta;
    LibroExcel m_libro;
};

// Formats of the workbooks.
inline const QString kFormatoCoeficiente = QStringLiteral("#,##0.0000");

// Premises text of an owner: the non-empty of the four, one blank between two.
QString TextoLocales(const QVariant& l1, const QVariant& l2, const QVariant& l3, const QVariant& l4);

} // namespace velmor
