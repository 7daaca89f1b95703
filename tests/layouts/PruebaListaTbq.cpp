/*
 * Builds a workstation for the column-report tests and gives them short ways to write and read
 * back model rows. The setup fills the shared Estado() and maps drive D to a folder before it
 * opens the bases, and the version helpers then query through the control connection kept in that
 * state. Rows are written one at a time and read back through LeeModelo, as text or as a single
 * row.
 */
#include "EntornoPrueba.h"
#include "PruebaListaTbq.h"
#include "PuestoPrueba.h"

#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>
#include <QTest>

namespace velmor::prueba
{

// The session's address is kept in the shared state, so s must outlive whatever still uses that
// state. QFAIL returns from this helper only; the calling test runs on unless it checks for the
// failure.
void PreparaPuestoListas(EntornoPrueba& e, SesionPrueba& s)
{
    // The reset goes first, since the fields set below belong to the same shared state.
    ReiniciaEstadoPrueba();
    EstadoSesion& est = Estado();
    est.sesion = &s.sesion();
    est.DiscoVelmor = QStringLiteral("D");
    est.DiscoKum = QStringLiteral("D");
    est.DiscoDalVex = QStringLiteral("D");
    est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? QStringLiteral("A2000") : QStringLiteral("SQL");
    QDir().mkpath(e.ruta(QStringLiteral("discoD")));
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"), e.ruta(QStringLiteral("discoD")));
    if (!AbreBaseDeVelmor(false))
        QFAIL("control base not opened");
}

void AbrePuestoListas(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoListas(e, s);
    if (!CreaBaseListPrueba() || !AbreBaseListaTbq(QStringLiteral("D"), false))
        QFAIL("layout base not opened");
}

// The cola is narrowed to 16 bits, so 40000 would be stored as -25536.
qint64 FilaModelo(const QString& listado, const QString& modelo, int cola, const QVariant& zona,
    const QVariant& varMem, const QVariant& txLin, const QVariant& seImprime, const QVariant& ndDeci,
    const QVariant& top, const QVariant& left, const QVariant& width, const QVariant& height)
{
    FilaDefLista f;
    PosicionaDefLista(f, qint16(cola), listado, modelo);
    f.ZonaCampo = zona;
    f.VarMem = varMem;
    f.TxLin = txLin;
    f.SeImprime = seImprime;
    f.NdDeci = ndDeci;
    f.Top = top;
    f.Left = left;
    f.Width = width;
    f.Height = height;
    // A failed write only warns: the test goes on and still gets the Recno held in f.
    if (!PonFuenteDefLista(f, 10, false, QStringLiteral("Arial"), false, false, 0, false))
        qWarning("model row not written: %s", qPrintable(Err().descripcion));
    return f.Recno;
}

QString VersionDefineLista2()
{
    const Base& c = Estado().ConexionControl;
    return ValorUnico(c,
        QStringLiteral("SELECT QT_Version FROM ") + c.tabla(QStringLiteral("QueTablas"))
            + QStringLiteral(" WHERE QT_Aplica = 'KUM' AND QT_Tabla = 'DEFINELISTA2' AND QT_KeyEm = 'TODAS'"))
        .toString();
}

// Only an UPDATE: without the registry row nothing is stored, and VersionDefineLista2 still
// returns empty.
void PonVersionDefineLista2(const QString& version)
{
    const Base& c = Estado().ConexionControl;
    QVERIFY(Ejecuta(c,
        QStringLiteral("UPDATE ") + c.tabla(QStringLiteral("QueTablas"))
            + QStringLiteral(" SET QT_Version = ? WHERE QT_Aplica = 'KUM' AND QT_Tabla = 'DEFINELISTA2' AND QT_KeyEm = 'TODAS'"),
        { version }));
}

// An empty graba means the model read: lee "00" with graba "" saves into "00".
HojaLista HojaDeLista(const QString& listado, const QString& lee, const QString& graba)
{
    HojaLista h;
    h.QueListado = listado;
    h.ModeloLeer = lee;
    h.ModeloGrabar = graba.isEmpty() ? lee : graba;
    return h;
}

// Each row becomes one string joined with bars, so two readings of a model can be compared as
// plain lists.
QStringList FilasDeModelo(const QString& listado, const QString& modelo)
{
    QStringList r;
    for (const FilaDefLista& f : LeeModelo(listado, modelo))
        r << QStringList { QString::number(f.Recno), QString::number(f.Cola), f.texto(f.ZonaCampo), f.texto(f.VarMem),
                 f.texto(f.TxLin), f.texto(f.ToolTip), f.texto(f.SeImprime), f.texto(f.NdDeci), f.texto(f.Top),
                 f.texto(f.Left), f.texto(f.Width), f.texto(f.Height), f.texto(f.Fuente), f.texto(f.Tamano),
                 f.texto(f.ForeColor) }
                 .join(QLatin1Char('|'));
    return r;
}

FilaDefLista FilaDeModelo(const QString& listado, const QString& modelo, int cola)
{
    for (const FilaDefLista& f : LeeModelo(listado, modelo))
        if (f.Cola == cola)
            return f;
    return {};
}

} // namespace velmor::prueba
