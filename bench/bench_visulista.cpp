// List preview of about 1,000 pages (27,000 rows) against a list of one page of the
// same model, SQLite in a temporary folder. Times the window's composition of the page
// it opens on (the first one): the page's rows are sought by the keys of its first row
// and of the next page's, and the running totals come from the inputs, so the pages
// before it and after it must not count. The one-page list, composed in the same run,
// is the baseline. Also times the one-pass opener (page table and running totals).

#include "PuestoBench.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "layouts/EntradaVistaLista.h"
#include "layouts/FunListaTbq.h"
#include "layouts/frmVisuLisListaAdo.h"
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

// The composition of the page opened on, within this factor of the one-page list.
constexpr double kMeta = 2;

int kFilas() { return medida::Tamano(27000, 300); }
int kVueltas() { return medida::Tamano(40, 3); }

const QString kLista = QStringLiteral("LisBench");
const QString kModelo = QStringLiteral("00");

bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    if (!medida::AbrePuestoBench(dir, sesion))
        return false;
    return AbreBaseDeVelmor(false) && AbreBaseListaTbq(QStringLiteral("D"), false) && AbreBaseComodos();
}

bool fila(int cola, const QString& zona, const QVariant& varMem, const QVariant& txLin, const QString& seImprime,
    const QVariant& ndDeci, int top, int left, int width, int height)
{
    FilaDefLista f;
    PosicionaDefLista(f, qint16(cola), kLista, kModelo);
    f.ZonaCampo = zona;
    f.VarMem = varMem;
    f.TxLin = txLin;
    f.SeImprime = seImprime;
    f.NdDeci = ndDeci;
    f.Top = top;
    f.Left = left;
    f.Width = width;
    f.Height = height;
    return PonFuenteDefLista(f, 8, false, QStringLiteral("Arial"), false, false, 0, false);
}

// A settlement-like list: four columns, header and footer labels, the special lines.
bool modelo()
{
    return fila(0, "F", {}, "036500998500285", "SS", 1, 45, 0, 0, 210)
        && fila(1, "C", "<Titulo", {}, "SS", 0, 1000, 500, 6000, 240)
        && fila(2, "C", "<NdHoja", {}, "SS", 0, 1000, 9000, 1000, 240)
        && fila(3, "P", {}, "Pie de la lista", "SS", 0, 15500, 500, 4000, 240)
        && fila(701, "0", "Concepto", "N<Concepto", "SS", {}, 0, 500, 3500, 210)
        && fila(702, "0", "Grupo1", "S>Grupo 1", "SS", 2, 0, 4100, 1500, 210)
        && fila(703, "0", "Grupo2", "S>Grupo 2", "SS", 2, 0, 5700, 1500, 210)
        && fila(704, "0", "Importe", "S>Importe", "SS", 2, 0, 7300, 1800, 210)
        && fila(960, "G", {}, "Total Liquidación", "NS", 0, 585, 500, 3000, 285)
        && fila(961, "Y", {}, "Suma y Sigue", "SN", 0, 585, 500, 3000, 285)
        && fila(962, "A", {}, "Suma Anterior", "NS", 0, 45, 500, 3000, 285);
}

const QList<CampoVistaLista> kCampos { { "Concepto", TipoCelda::Texto }, { "Grupo1", TipoCelda::Numero },
    { "Grupo2", TipoCelda::Numero }, { "Importe", TipoCelda::Numero } };

bool previa(EntradaVistaLista& en, int filas, double* msPaginas = nullptr)
{
    QList<FilaVistaLista> r;
    r.reserve(filas);
    for (int i = 1; i <= filas; ++i)
        r.append({ QStringLiteral("F%1").arg(i, 6, 10, QLatin1Char('0')), 0,
            { QStringLiteral("Concepto del gasto %1").arg(i), i * 1.25, i * 2.5, i * 3.75 } });
    if (!CreaVistaLista(en, kCampos, r))
        return false;
    QElapsedTimer t;
    t.start();
    const bool ok = ConstruyePaginasLista(en);
    if (msPaginas)
        *msPaginas = t.nsecsElapsed() / 1e6;
    en.anadeValor(QStringLiteral("Titulo"), QStringLiteral("Liquidación de gastos"));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    PonResponder(&si);
    CuerpoListado cuerpo;
    if (!prepara(dir, sesion) || !modelo() || !CargaModeloListado(kLista, kModelo, cuerpo)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    EntradaVistaLista grande;
    EntradaVistaLista una;
    double msPaginas = 0;
    if (!previa(grande, kFilas(), &msPaginas) || !previa(una, 20) || una.NdHojas() != 1) {
        std::fprintf(stderr, "preview rows not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    std::printf("List preview, %d rows in %d pages, SQLite, %d runs\n", kFilas(), grande.NdHojas(), kVueltas());
    std::printf("page table and running totals of %d rows built in %.2f ms (one pass)\n", kFilas(), msPaginas);

    medida::Tiempos abreGrande, abreUna, pintaGrande, pintaUna;
    frmVisuLisListaAdo wGrande(grande);
    frmVisuLisListaAdo wUna(una);
    for (auto* w : { &wGrande, &wUna }) {
        w->QueListado = kLista;
        w->QueModelo = kModelo;
    }
    abreGrande.mide([&] { wGrande.activa(); });
    abreUna.mide([&] { wUna.activa(); });
    if (wGrande.lblNdHoja->text() != QStringLiteral("1") || wUna.lblNdHoja->text() != QStringLiteral("1")) {
        std::fprintf(stderr, "previews not opened on their first page\n");
        return 1;
    }
    // Runs of both, in turn.
    for (int i = 0; i < kVueltas(); ++i) {
        pintaGrande.mide([&] { wGrande.ponHoja(1); });
        pintaUna.mide([&] { wUna.ponHoja(1); });
    }
    medida::ImprimeTiempos("first activation, 1,000 pages", abreGrande);
    medida::ImprimeTiempos("first activation, one page", abreUna);
    medida::ImprimeTiempos("composition of page 1, 1,000 pages", pintaGrande);
    medida::ImprimeTiempos("composition of page 1, one page", pintaUna);
    PonResponder(nullptr);
    const double r = pintaGrande.mediana() / pintaUna.mediana();
    std::printf("medians: 1,000 pages %.3f ms, one page (baseline) %.3f ms\n", pintaGrande.mediana(),
        pintaUna.mediana());
    std::printf("bench_visulista: ratio %.2f (goal %g)\n", r, kMeta);
    std::fflush(stdout);
    return r <= kMeta ? 0 : 3;
}
