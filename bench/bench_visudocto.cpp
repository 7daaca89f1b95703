// Document preview of 1,000 sheets (three documents each, 3,000 preview rows) against a
// preview of one sheet of the same model, SQLite in a temporary folder. Times the
// window's painting of the sheet it opens on (the last one): the sheet's first row
// is sought by its keys, so the number of sheets must not count. The one-sheet
// preview, painted in the same run, is the baseline.

#include "PuestoBench.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "layouts/EntradaVistaDocto.h"
#include "layouts/FunListaTbq.h"
#include "layouts/TransitorioFunLista.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmor;

namespace
{

// The painting of the sheet opened on, within this factor of the one-sheet preview.
constexpr double kMeta = 2;

// A call and not a constant, since main reads the run's size with LeeTamano first; a global
// initialiser would ask for it too early.
int kHojas() { return medida::Tamano(1000, 3); }
// Used twice, and both uses must agree: modelo writes it in row 0 of the model and previa hands it
// to ConstruyeInicioHoja. 1,000 sheets therefore need 3,000 rows.
constexpr int kPorHoja = 3;
constexpr int kVariables = 20;
int kVueltas() { return medida::Tamano(40, 3); }

const QString kDocto = QStringLiteral("DocBench");
const QString kModelo = QStringLiteral("00");

// Order matters: the workstation comes first, as the rest uses its session and company; the
// program's bases open next; then ConexionVelmor is moved to the attached velmor_bench base, so
// that the GranGuia table is created there before AbreBaseComodos runs.
bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    if (!medida::AbrePuestoBench(dir, sesion))
        return false;
    QDir().mkpath(dir.filePath("discoD/Velmor.Win/LogosEmp"));
    EstadoSesion& e = Estado();
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The file is named with the company key and no extension, so QImage could not tell the format
    // from the name and "PNG" has to be given.
    logo.save(dir.filePath("discoD/Velmor.Win/LogosEmp/") + e.KeyEmpActiva, "PNG");
    if (!AbreBaseDeVelmor(false) || !AbreBaseListaTbq(QStringLiteral("D"), false))
        return false;
    sesion.adjunta("velmor_bench", dir.filePath("velmor_bench.db"));
    e.ConexionVelmor = Base(&sesion, "velmor_bench");
    return CreaTablaGranGuia(e.ConexionVelmor) && AbreBaseComodos();
}

QString variable(int v) { return QStringLiteral("V%1").arg(v, 2, 10, QLatin1Char('0')); }

// Writes one row of the model, placed by cola. Document and model are the same for the whole
// benchmark, so the caller must give each row a number of its own.
bool fila(int cola, const QVariant& zona, const QVariant& varMem, const QVariant& txLin, const QVariant& ndDeci,
    int top, int left, int width, int height)
{
    FilaDefLista f;
    PosicionaDefLista(f, qint16(cola), kDocto, kModelo);
    f.ZonaCampo = zona;
    f.VarMem = varMem;
    f.TxLin = txLin;
    f.SeImprime = QStringLiteral("S");
    f.NdDeci = ndDeci;
    f.Top = top;
    f.Left = left;
    f.Width = width;
    f.Height = height;
    return PonFuenteDefLista(f, 9, false, QStringLiteral("Arial"), false, false, 0, false);
}

// A fee-invoice-like model: a logo, a fixed label and a right-aligned value per variable.
bool modelo()
{
    if (!fila(0, "U", QVariant(), "", kPorHoja, 5612, 0, 0, 0)
        || !fila(999, "I", QVariant(), "", 0, 200, 8500, 1800, 900))
        return false;
    for (int v = 1; v <= kVariables; ++v) {
        // Two blocks of ten lines, 240 apart: v = 1 gives 400, v = 10 gives 2560, v = 11 jumps to
        // 3000 and v = 20 ends at 5160, which with its height of 240 stays under the 5612 of row
        // 0.
        const int top = 400 + (v - 1) % 10 * 240 + (v > 10 ? 2600 : 0);
        // Labels take rows 1 to 20 and values rows 101 to 120, clear of 0, 300 and 999; with more
        // than 100 variables the two ranges would meet.
        if (!fila(v, "U", QVariant(), "Concepto " + variable(v), 0, top, 800, 3000, 240)
            || !fila(100 + v, "U", ">" + variable(v), "", 0, top, 4000, 2500, 240))
            return false;
    }
    return fila(300, "U", "<NdHoja", "", 0, 5200, 800, 1000, 240)
        && AltoHojaDocumento(kDocto, kModelo, 16838, QStringLiteral("P")) == 16838;
}

bool previa(EntradaVistaDocto& en, int hojas, double* msInicio = nullptr)
{
    QStringList variables;
    for (int v = 1; v <= kVariables; ++v)
        variables << variable(v);
    en.RsVistaPrevia = CreaTablaVistaPrevia(variables);
    if (!en.RsVistaPrevia.valida())
        return false;
    QList<FilaVistaPrevia> filas;
    for (int d = 1; d <= hojas * kPorHoja; ++d) {
        QVariantList valores;
        // For document 2 and variable 3 this is "6,03": the product, a comma and the variable in
        // two digits.
        for (int v = 1; v <= kVariables; ++v)
            valores << QStringLiteral("%1,%2").arg(d * v).arg(v % 100, 2, 10, QLatin1Char('0'));
        // Six padded digits keep the text order of the keys equal to their number order: F000002
        // comes before F000010, while F2 would come after F10.
        filas.append({ QStringLiteral("F%1").arg(d, 6, 10, QLatin1Char('0')), QStringLiteral("A"), valores });
    }
    if (!AnadeFilasVistaPrevia(en.RsVistaPrevia, variables, filas))
        return false;
    // The clock starts once the rows are in, so msInicio holds the building of the sheet table
    // alone.
    QElapsedTimer t;
    t.start();
    bool ok = false;
    en.ArrInicioHoja = ConstruyeInicioHoja(en.RsVistaPrevia, kPorHoja, &ok);
    if (msInicio)
        *msInicio = t.nsecsElapsed() / 1e6;
    return ok && en.NdHojas() == hojas;
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    // Must be set before QApplication is built, which picks its platform then; a value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    PonResponder(&si);
    EntradaVistaDocto grande;
    EntradaVistaDocto una;
    double msInicio = 0;
    if (!prepara(dir, sesion) || !modelo() || !previa(grande, kHojas(), &msInicio) || !previa(una, 1)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    std::printf("Document preview, %d sheets x %d documents, %d variables, SQLite, %d runs\n", kHojas(), kPorHoja,
        kVariables, kVueltas());
    std::printf("sheet table of %d sheets built in %.2f ms\n", kHojas(), msInicio);

    medida::Tiempos abreGrande, abreUna, pintaGrande, pintaUna;
    frmVisuLisDoctoAdo wGrande(grande);
    frmVisuLisDoctoAdo wUna(una);
    // Same list and model in both windows, so the number of sheets is what sets them apart.
    for (auto* w : { &wGrande, &wUna }) {
        w->QueListado = kDocto;
        w->QueModelo = kModelo;
    }
    abreGrande.mide([&] { wGrande.activa(); });
    abreUna.mide([&] { wUna.activa(); });
    // The loop below repaints sheet kHojas() and sheet 1; the labels confirm that these are the
    // sheets the windows opened on.
    if (wGrande.lblNdHoja->text() != QString::number(kHojas()) || wUna.lblNdHoja->text() != QStringLiteral("1")) {
        std::fprintf(stderr, "previews not opened on their last sheet\n");
        return 1;
    }
    // Runs of both, in turn.
    for (int i = 0; i < kVueltas(); ++i) {
        // Taking turns spreads a slow spell of the machine over both series instead of loading it
        // on one.
        pintaGrande.mide([&] { wGrande.ponHoja(kHojas()); });
        pintaUna.mide([&] { wUna.ponHoja(1); });
    }
    medida::ImprimeTiempos("first activation, 1,000 sheets", abreGrande);
    medida::ImprimeTiempos("first activation, one sheet", abreUna);
    medida::ImprimeTiempos("paint of the sheet opened on, 1,000 sheets", pintaGrande);
    medida::ImprimeTiempos("paint of the sheet opened on, one sheet", pintaUna);
    PonResponder(nullptr);
    // Medians, so that one slow run does not decide: 3 ms against 2 ms gives 1.50, within the goal
    // of 2.
    const double r = pintaGrande.mediana() / pintaUna.mediana();
    std::printf("medians: 1,000 sheets %.3f ms, one sheet (baseline) %.3f ms\n", pintaGrande.mediana(),
        pintaUna.mediana());
    std::printf("bench_visudocto: ratio %.2f (goal %g)\n", r, kMeta);
    std::fflush(stdout);
    // Exit codes: 0 within the goal, 3 beyond it, and 1 from the returns above when the data or
    // the windows were not ready.
    return r <= kMeta ? 0 : 3;
}
