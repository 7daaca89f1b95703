// Column-report preview of a 1,000-page listing (64,000 rows) against a listing of one
// page of the same report, SQLite in a temporary folder. Times the preview's opening on
// page 1 of the open work table: the print definitions, the page starts from one pass
// over the kinds of line read when the table was opened, without drawing, then page 1
// drawn. The one-page listing (page 1 with the same rows), opened in the same run, is
// the baseline.

#include "PuestoBench.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/ImpresionListado.h"
#include "reports/YfkIFvisADO.h"
#include "schema/AbreBaseVelmor.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmor;

namespace
{

// Page 1 of 1,000 pages within this factor of the one-page listing.
constexpr double kMeta = 2;

constexpr int kFilasPagina = 64; // a page of 66 lines holds 64 plain rows
int kPaginas() { return medida::Tamano(1000, 3); }
int kVueltas() { return medida::Tamano(31, 3); }

const QString kCodigo = QStringLiteral("ComodoBench  1");

const Base& store() { return Estado().ConexionBaseList; }

bool informe()
{
    const QString cod = kCodigo.leftJustified(15, QLatin1Char(' '));
    bool ok = Ejecuta(store(),
        QStringLiteral("INSERT INTO ") + store().tabla(QStringLiteral("ADOMTOIMPRES"))
            + QStringLiteral(" (Codinforme, Largo, Ancho, LineaInicio) VALUES (?, 66, 60, 0)"),
        { cod });
    ok = ok
        && Ejecuta(store(),
            QStringLiteral("INSERT INTO ") + store().tabla(QStringLiteral("ADOLINIMPRES"))
                + QStringLiteral(" (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal,"
                                 " TxCabecera) VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, 'Bench')"),
            { cod });
    const QString col = QStringLiteral("INSERT INTO ") + store().tabla(QStringLiteral("ADOCOLIMPRES"))
        + QStringLiteral(" (Codinforme, Orden, Descripcion, Longitud, Reorden, Ndeci, Ncampo) VALUES (?, ?, ?, ?, ?, ?, ?)");
    ok = ok && Ejecuta(store(), col, { cod, 1, QStringLiteral("VM_Index"), 10, 1, 0, QStringLiteral("VM_Index") });
    ok = ok && Ejecuta(store(), col, { cod, 2, QStringLiteral("VM_linea"), 2, 2, 0, QStringLiteral("VM_linea") });
    ok = ok && Ejecuta(store(), col, { cod, 3, QStringLiteral("Concepto"), 30, 3, 0, QStringLiteral("Concepto") });
    ok = ok && Ejecuta(store(), col, { cod, 4, QStringLiteral("Importe"), 14, 4, 2, QStringLiteral("Importe") });
    return ok;
}

// A work table of n plain rows, every 20th a double-ruled "D" row.
bool comodo(const QString& tabla, int n)
{
    if (!CreaTablaComodo(tabla,
            { { QStringLiteral("VM_Index"), QStringLiteral("10"), QStringLiteral("10") },
                { QStringLiteral("VM_linea"), QStringLiteral("10"), QStringLiteral("2") },
                { QStringLiteral("Concepto"), QStringLiteral("10"), QStringLiteral("40") },
                { QStringLiteral("Importe"), QStringLiteral("7"), QStringLiteral("8") } },
            { { tabla, QStringLiteral("VM_Index"), QStringLiteral("1"), QStringLiteral("1") } }))
        return false;
    const Base& b = Estado().BaseComodos;
    Transaccion t(b.sesion());
    QSqlQuery q(b.db());
    if (!t.activa()
        || !q.prepare(QStringLiteral("INSERT INTO ") + b.tabla(tabla)
            + QStringLiteral(" (VM_Index, VM_linea, Concepto, Importe) VALUES (?, ?, ?, ?)")))
        return false;
    for (int i = 0; i < n; ++i) {
        q.bindValue(0, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
        q.bindValue(1, i % 20 == 19 ? QVariant(QStringLiteral("D")) : QVariant());
        q.bindValue(2, QStringLiteral("Concepto del movimiento %1").arg(i + 1));
        q.bindValue(3, i * 1.25);
        if (!q.exec())
            return false;
    }
    return t.confirma();
}

// The preview of the table opened on page 1; its last page (from 0) in *ultima.
double previa(const QString& tabla, int* ultima)
{
    TablaComodoListado() = tabla;
    if (!AbreComodoListado(tabla, tabla))
        return -1;
    EstadoListado().CodInformeListado = kCodigo;
    YfkIFvisADO v;
    QElapsedTimer t;
    t.start();
    const bool ok = v.activa();
    const double ms = t.nsecsElapsed() / 1e6;
    *ultima = v.UltimaPagina;
    return ok && v.PaginaActual == 0 ? ms : -1;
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
    const int filasMil = kFilasPagina * kPaginas();
    if (!medida::AbrePuestoBench(dir, sesion) || !AbreBaseDeVelmor(false) || !AbreBaseVelmor(false)
        || !AbreBaseList(QStringLiteral("D"), false) || !AbreBaseComodos() || !informe()
        || !comodo(QStringLiteral("ComodoMil"), filasMil) || !comodo(QStringLiteral("ComodoUna"), 58)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    medida::Tiempos mil, una;
    int ultimaMil = 0, ultimaUna = 0;
    for (int i = 0; i < kVueltas(); ++i) {
        const double a = previa(QStringLiteral("ComodoMil"), &ultimaMil);
        const double b = previa(QStringLiteral("ComodoUna"), &ultimaUna);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "preview not opened: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        mil.anota(a);
        una.anota(b);
    }
    std::printf("Column-report preview, %d rows in %d pages, SQLite, %d runs\n", filasMil, ultimaMil + 1, kVueltas());
    if (ultimaMil + 1 < kPaginas() || ultimaUna != 0) {
        std::fprintf(stderr, "unexpected page counts: %d and %d\n", ultimaMil + 1, ultimaUna + 1);
        return 1;
    }
    medida::ImprimeTiempos("preview on page 1, 1,000 pages", mil);
    medida::ImprimeTiempos("preview on page 1, one page", una);
    PonResponder(nullptr);
    const double r = mil.mediana() / una.mediana();
    std::printf("medians: 1,000 pages %.3f ms, one page (baseline) %.3f ms\n", mil.mediana(), una.mediana());
    std::printf("bench_listado: ratio %.2f (goal %g)\n", r, kMeta);
    std::fflush(stdout);
    return r <= kMeta ? 0 : 3;
}
