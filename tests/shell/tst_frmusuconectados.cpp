/*
 * Checks the list of connected sessions against a real database, on either engine for the normal
 * case and on SQLite for a failed read. A session is registered through whatever session and
 * connection Estado() holds at that moment, so the tests fill those first and swap them to sign in
 * a second workstation. The window gets its connection through PonAdoConexion before it is shown,
 * and its rows are read back as texts.
 */
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunConectados.h"
#include "core/Sql.h"
#include "shell/FrmUsuConectados.h"
#include "shell/Twips.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstFrmUsuConectados : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup()
    {
        BorraSesionConectada();
        ReiniciaEstadoPrueba();
    }
    void lista_data() { FilasMotor(); }
    void lista();
    void errorDeLectura();
};

namespace
{

QStringList fila(const QTableWidget* g, int f)
{
    QStringList r;
    // item() gives null for a cell that was never filled; it reads as an empty text, so the result
    // has one entry per column.
    for (int c = 0; c < g->columnCount(); ++c)
        r << (g->item(f, c) ? g->item(f, c)->text() : QString());
    return r;
}

} // namespace

void TstFrmUsuConectados::lista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Estado().sesion = &s.sesion();
    Estado().ConexionVelmor = s.base("velmor");
    QVERIFY(RegistraSesionConectada("PC-OFICINA 2", "JEFE"));

    FrmUsuConectados w;
    w.PonAdoConexion(Estado().ConexionVelmor);
    QCOMPARE(w.windowTitle(), QString("Usuarios Conectados"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QStringList cabecera;
    for (int c = 0; c < 4; ++c)
        cabecera << w.Grid1->horizontalHeaderItem(c)->text();
    QCOMPARE(cabecera, (QStringList { "Nombre Ordenador", "Nombre Usuario", "¿Conectado?", "¿Error?" }));
    Activa(w);
    QCOMPARE(w.Grid1->rowCount(), 1);
    // The hyphen and the blank are dropped from the computer name: PC-OFICINA 2 is listed as
    // PCOFICINA2.
    QCOMPARE(fila(w.Grid1, 0), (QStringList { "PCOFICINA2", "JEFE", "Verdadero", "" }));

    // Another workstation signs in: "Actual" reads again, twice gives the same rows.
    Sesion otra;
    if (motor == Motor::SQLite) {
        QVERIFY(otra.abreSqlite(e.ruta("otra.db")));
        QVERIFY(otra.adjunta("velmor", Estado().sesion->ficheroDe("velmor")));
    } else {
        QVERIFY(otra.abrePostgres(s.parametros()));
    }
    {
        // A copy, not a reference: it puts the first workstation's session and connection back
        // after the swap.
        const EstadoSesion antes = Estado();
        Estado().sesion = &otra;
        Estado().ConexionVelmor = Base(&otra, "velmor");
        QVERIFY(RegistraSesionConectada("PUESTO2", "ANA"));
        Estado() = antes;
    }
    QTest::mouseClick(w.actual, Qt::LeftButton);
    QTest::mouseClick(w.actual, Qt::LeftButton);
    QCOMPARE(w.Grid1->rowCount(), 2);
    QCOMPARE(fila(w.Grid1, 1).mid(0, 2), (QStringList { "PUESTO2", "ANA" }));

    // The columns keep their widths whatever the window's size.
    w.resize(w.width() * 2, w.height() * 2);
    QCoreApplication::processEvents();
    // Widths in twips, 1440 to the inch: 2000 is about 133 pixels at 96 dpi.
    const int anchos[4] = { 2000, 2000, 1100, 1100 };
    for (int c = 0; c < 4; ++c)
        QCOMPARE(w.Grid1->columnWidth(c), TwipsAPixeles(&w, anchos[c]));
    QVERIFY(w.Grid1->width() > w.width() / 2);
    QVERIFY(e.cajas().cajas().isEmpty());
    QTest::mouseClick(w.salir, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TstFrmUsuConectados::errorDeLectura()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Estado().sesion = &s.sesion();
    Estado().ConexionVelmor = s.base("velmor");
    // A sessions table that cannot be read as such.
    QVERIFY(Ejecuta(Estado().ConexionVelmor, "CREATE TABLE velmor.SesionesConectadas (Otra TEXT)"));
    // The answer is queued before the window is shown, since the box can appear as soon as it
    // loads.
    e.cajas().ok();
    FrmUsuConectados w;
    w.PonAdoConexion(Estado().ConexionVelmor);
    Activa(w);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(w.Grid1->rowCount(), 0);
    // The failed read must also give the normal cursor back; an override left set would cover the
    // whole application.
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TstFrmUsuConectados)
#include "tst_frmusuconectados.moc"
