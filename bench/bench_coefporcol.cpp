// Column editor on a large property: 999 owners, 12 columns, every owner with a part
// in each. Times the opening (columns, owners and parts into the grid) and the save,
// first as data, then through the window. SQLite in a temporary folder.

#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/frmCoefPorCol.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velmor;

namespace
{

constexpr int kPropietarios = 999;
constexpr int kColumnas = 12;
constexpr int kVueltas = 5;

// Answers Yes (or OK) to every box.
class SiATodo : public Responder
{
public:
    int muestra(const Caja& c) override { return (c.estilo & 7) == vbOKOnly ? vbOK : vbYes; }
    QString pide(const Entrada&) override { return {}; }
};

bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("registro"));
    QDir().mkpath(dir.filePath("discoD"));
    if (!sesion.abreSqlite(dir.filePath("principal.db")))
        return false;
    EstadoSesion& e = Estado();
    e.sesion = &sesion;
    e.DiscoVelmor = e.DiscoKum = e.DiscoComodos = QStringLiteral("D");
    e.EjerDeTrabajo = QStringLiteral("09");
    e.MotorDeBase = QStringLiteral("A2000");
    e.LongTit4 = 4;
    SaveSetting("Discos", "Unidades", "D", dir.filePath("discoD"));
    if (!AbreBaseDeVelmor(false) || !AbreBaseKum(false))
        return false;
    sesion.adjunta("velmor_bench", dir.filePath("velmor_bench.db"));
    e.ConexionVelmor = Base(&sesion, "velmor_bench");
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    return CreaTablaGranGuia(e.ConexionVelmor)
        && CreaTablaSiFalta(e.ConexionDalVex, "Cuenta",
            { { "CdCt", "text", 12, {} }, { "TxCt", "text", 40, {} } }, { { "CdCt", "CdCt", true } })
        && CreaTablaSemaDalVex(e.ConexionDalVex) && AbreBaseComodos();
}

bool siembra()
{
    const Base k = Estado().DaoBaseKum;
    QList<QVariantList> columnas;
    QList<QVariantList> propietarios;
    QList<QVariantList> partes;
    for (int c = 1; c <= kColumnas; ++c)
        columnas << QVariantList { "001", c, QString("Columna %1").arg(c),
            QVariant::fromValue(Importe::deEntero(999)) };
    for (int p = 1; p <= kPropietarios; ++p) {
        const QString cd = QString("%1").arg(p, 3, 10, QChar('0'));
        propietarios << QVariantList { "001", cd, "Local " + cd };
        for (int c = 1; c <= kColumnas; ++c)
            partes << QVariantList { "001", cd, c, QVariant::fromValue(Importe::deEntero(1)) };
    }
    return Ejecuta(k, "INSERT INTO " + k.tabla("Finca") + " (CdFin, NdCols) VALUES ('001', 12)")
        && InsertaFilas(k, "TxDeCol", { "CdFin", "CdCol", "TxDeCol", "TotDeCol" }, columnas)
        && InsertaFilas(k, "Propi", { "CdFin", "CdPro", "TxLocal01" }, propietarios)
        && InsertaFilas(k, "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol" }, partes);
}

struct Medida {
    QList<double> ms;
    void anota(const QElapsedTimer& t) { ms << t.nsecsElapsed() / 1e6; }
    void imprime(const char* que) const
    {
        QList<double> o = ms;
        std::sort(o.begin(), o.end());
        std::printf("%-34s min %8.1f ms   median %8.1f ms   max %8.1f ms\n", que, o.first(), o[o.size() / 2],
            o.last());
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Sesion sesion;
    SiATodo si;
    PonResponder(&si);
    if (!prepara(dir, sesion) || !siembra()) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    std::printf(
        "Column editor, %d owners x %d columns, SQLite, %d runs\n", kPropietarios, kColumnas, kVueltas);

    const Base kum = Estado().DaoBaseKum;
    const Base dalVex = Estado().ConexionDalVex;
    Medida cargaDatos, grabaDatos, abreVentana, grabaVentana;
    for (int i = 0; i < kVueltas; ++i) {
        QElapsedTimer t;
        t.start();
        MallaTexto m = MallaCoefVacia();
        QList<bool> sinCodigo;
        CargaColumnasFinca(kum, "001", m);
        CargaPartesPropietarios(kum, "001", m, sinCodigo);
        cargaDatos.anota(t);
        t.restart();
        if (GrabaColumnas(kum, dalVex, "001", m, sinCodigo) != Grabacion::Hecha) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        grabaDatos.anota(t);
    }
    for (int i = 0; i < kVueltas; ++i) {
        frmCoefPorCol w;
        w.show();
        app.processEvents();
        QElapsedTimer t;
        t.start();
        w.txtCdFin->setText("001");
        w.cmdSigue->click();
        abreVentana.anota(t);
        if (w.Flex1->rowCount() != 4 + kPropietarios || w.Flex1->columnCount() != 3 + kColumnas) {
            std::fprintf(stderr, "window not loaded: %d x %d\n", w.Flex1->rowCount(), w.Flex1->columnCount());
            return 1;
        }
        // As after a change; the grid is saved as loaded.
        w.cmdGraba->setEnabled(true);
        t.restart();
        w.cmdGraba->click();
        grabaVentana.anota(t);
        if (!w.txtCdFin->isEnabled()) {
            std::fprintf(stderr, "window not saved\n");
            return 1;
        }
    }
    cargaDatos.imprime("open, data (columns and parts)");
    grabaDatos.imprime("save, data");
    abreVentana.imprime("open, window (code + Sigue)");
    grabaVentana.imprime("save, window (checks + save)");
    const int filas = ValorUnico(kum, "SELECT COUNT(*) FROM " + kum.tabla("ParteProp")).toInt();
    std::printf("ParteProp rows after the saves: %d\n", filas);
    PonResponder(nullptr);
    return filas == kPropietarios * kColumnas ? 0 : 1;
}
