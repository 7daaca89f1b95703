/*
 * Checks how AbreBaseList gets the BaseList store ready: a first creation, a second start, older
 * tables brought up to date, default rows filled in, and openings that fail. A test sets up its
 * environment, session and report workstation in that order, queues the box answers it needs, and
 * opens the store. Results are read back through Estado().ConexionBaseList, the shared connection
 * that store() hands to the helpers. Tests that need a particular earlier state open the store
 * first with storeVacio, prepare its tables, and only then run the real opening.
 */
#include "CajasEnTransaccion.h"
#include "PuestoInformes.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/FlsListadosAdo.h"
#include "schema/FunDefTabla.h"

#include <QSqlRecord>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The column-report store: creation, upgrades and default rows of its eight tables,
// and the failures of its opening, on both engines.
class TstBaseList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the function named after a test plus "_data" first and then the test once for
    // each row it adds, here the engines.
    void creacion_data() { FilasMotor(); }
    void creacion();
    void actualizaColores_data() { FilasMotor(); }
    void actualizaColores();
    void siembraColores_data() { FilasMotor(); }
    void siembraColores();
    void columnasListados_data() { FilasMotor(); }
    void columnasListados();
    void falloTabla_data() { FilasMotor(); }
    void falloTabla();
    void cajaTabla_data() { FilasMotor(); }
    void cajaTabla();
    // These last two have no data function: they run once and name SQLite themselves.
    void sinAlmacen();
    void carpetaVieja();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

QStringList camposDe(const QString& tabla)
{
    // The condition is never true, so the query brings back the column list without reading any
    // row.
    auto q = Consulta(store(), QStringLiteral("SELECT * FROM ") + store().tabla(tabla) + QStringLiteral(" WHERE 1 = 0"));
    QStringList r;
    // A failed query leaves the list empty, so the caller's comparison fails instead of the helper
    // crashing. Names are lowered so that the expected lists do not depend on the case an engine
    // reports.
    if (q)
        for (int i = 0; i < q->record().count(); ++i)
            r << q->record().fieldName(i).toLower();
    return r;
}

int filas(const QString& tabla)
{
    return ValorUnico(store(), QStringLiteral("SELECT count(*) FROM ") + store().tabla(tabla)).toInt();
}

// The store's file is offered for creation on the embedded engine only.
void abre(EntornoPrueba& e, Motor motor, bool esperado = true)
{
    // The answer has to be queued before the opening asks. A store already made, by storeVacio or
    // by an earlier opening, has its file on disk and gets no answer queued.
    if (motor == Motor::SQLite && !QFileInfo::exists(e.ruta("discoD/Velmor.Win/KUM/BaseList.db")))
        e.cajas().si();
    // A QCOMPARE that fails here returns from this helper only; the test is marked as failed but
    // its following lines still run.
    QCOMPARE(AbreBaseList(QStringLiteral("D"), false), esperado);
}

// The store opened empty: a base of its own to which the test gives older tables.
Base storeVacio()
{
    // Stays a default Base if the opening fails; callers check valida() before using the result.
    Base b;
    // Opens straight into the shared connection without going through AbreBaseList, so the tables
    // planted next are what the later abre() finds.
    if (!AbreBaseAdo(Estado().ConexionBaseList, QStringLiteral("D"), QStringLiteral("KUM"), QStringLiteral("BaseList"),
            Estado().MotorDeBase, QString(), false, QString(), false))
        return b;
    return store();
}

// SQLite raises schema_version whenever the schema changes, so two equal readings mean that no
// table, column or index was altered between them. On the other engine the result is a constant 0,
// and comparing two readings proves nothing there.
int versionEsquema()
{
    if (store().motor() != Motor::SQLite)
        return 0;
    return ValorUnico(store(), QStringLiteral("PRAGMA ") + store().esquema() + QStringLiteral(".schema_version")).toInt();
}

} // namespace

void TstBaseList::creacion()
{
    // Supplies the local "motor" of the current data row, so it must come before the session that
    // takes it.
    VELMOR_MOTOR();
    EntornoPrueba e;
    // Declared after the environment it uses, and therefore destroyed before it.
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    // A marker value: finding "NO" at the end shows that the opening wrote it, not that it was
    // there already.
    PrivadoYfk() = QStringLiteral("antes");
    abre(e, motor);
    // No answer left over means that the creation question really was asked where one was queued.
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), motor == Motor::SQLite ? 1 : 0);

    QCOMPARE(camposDe("TBLRCOLORS"), QStringList({ "recno", "codigo", "descripcion", "backcolor", "forecolor", "form", "ctrl" }));
    QCOMPARE(camposDe("ADOCOLIMPRES"),
        QStringList({ "recno", "codinforme", "orden", "descripcion", "longitud", "reorden", "ncampo", "tipo", "ndeci" }));
    QCOMPARE(camposDe("ADOLINIMPRES"),
        QStringList({ "recno", "codinforme", "claselinea", "fuente", "cursiva", "negrita", "subrayado", "tamaño",
            "colinicio", "txcabecera", "colfinal" }));
    QCOMPARE(camposDe("ADOMTOIMPRES"),
        QStringList({ "recno", "codinforme", "nombreimpres", "largo", "ancho", "lineainicio", "orientacion" }));
    QCOMPARE(camposDe("TBLDATOSLIS"), QStringList({ "recno", "codinforme", "cuenta", "subcta" }));
    QCOMPARE(camposDe("TblDatosRecordsListados"),
        QStringList({ "recno", "nombreform", "nombreobjeto", "nombresubobjeto", "valor", "activo" }));
    QCOMPARE(camposDe("TblColumnasListados"),
        QStringList({ "recno", "codinforme", "infobase", "orden", "descripcion", "longini", "longitud", "reorden",
            "ncampo", "tipo", "ndeci", "tipobase", "ncampover", "empresa", "fijo" }));
    QCOMPARE(camposDe("TblControlQCuentasLista"), QStringList({ "recno", "empresa", "usuarios", "cuentas", "listado" }));
    // 128 applies to a table created new; an older table that gains Form gets 50, as
    // actualizaColores checks.
    QCOMPARE(TamanoCampo(store(), "TBLRCOLORS", "Form"), 128);
    QCOMPARE(TamanoCampo(store(), "TBLDATOSLIS", "cuenta"), 4);
    QCOMPARE(TamanoCampo(store(), "TBLDATOSLIS", "Subcta"), 8);

    QStringList datos;
    // Ordered by Recno so that the rows compare in a fixed order.
    auto q = Consulta(store(), "SELECT Codinforme, Cuenta, Subcta FROM " + store().tabla("TblDatosLis") + " ORDER BY Recno");
    QVERIFY(q);
    // Each row becomes one string, such as "PFPAGOS/40/null". A Subcta that is not null shows as
    // "?", which matches no expected entry.
    while (q->next())
        datos << q->value(0).toString() + "/" + q->value(1).toString() + "/" + (q->value(2).isNull() ? "null" : "?");
    QCOMPARE(datos, QStringList({ "PFPAGOS/40/null", "PFPAGOS/41/null", "PFCOBROS/43/null" }));

    QCOMPARE(filas("TBLRCOLORS"), 23);
    // As many distinct codes as rows: no default code is repeated.
    QCOMPARE(ValorUnico(store(), "SELECT count(DISTINCT Codigo) FROM " + store().tabla("TBLRCOLORS")).toInt(), 23);
    // Gives an empty list when the code is missing, so the comparison fails without touching an
    // absent row.
    const auto color = [](const char* codigo) {
        auto c = Consulta(store(), "SELECT Backcolor, Forecolor, Form, Ctrl FROM " + store().tabla("TBLRCOLORS")
                + " WHERE Codigo = ?",
            { codigo });
        return c && c->next() ? QStringList { c->value(0).toString(), c->value(1).toString(),
                                    c->value(2).isNull() ? "null" : "?", c->value(3).isNull() ? "null" : "?" }
                              : QStringList();
    };
    QCOMPARE(color("A0001"), QStringList({ "16777215", "0", "null", "null" }));
    QCOMPARE(color("VITOT"), QStringList({ "16711680", "16777215", "null", "null" }));
    QCOMPARE(color("SUMVS"), QStringList({ "16776960", "0", "null", "null" }));
    QCOMPARE(ValorUnico(store(), "SELECT Descripcion FROM " + store().tabla("TBLRCOLORS") + " WHERE Codigo = 'BASE'")
                 .toString(),
        QString("REJAS VARIAS  , Color del fondo y texto linea para NORMAL"));
    QCOMPARE(PrivadoYfk(), QString("NO"));

    // A second start changes nothing.
    const int esquema = versionEsquema();
    // Boxes and marker are cleared so that the checks below see only what the second opening does.
    e.cajas().limpia();
    PrivadoYfk().clear();
    abre(e, motor);
    QCOMPARE(e.cajas().cajas().size(), 0);
    // Backs up the row counts: tables rebuilt with the same contents would keep the counts but
    // move the version on SQLite.
    QCOMPARE(versionEsquema(), esquema);
    QCOMPARE(filas("TBLRCOLORS"), 23);
    QCOMPARE(filas("TBLDATOSLIS"), 3);
    QCOMPARE(PrivadoYfk(), QString("NO"));
}

// An older colour table gets Form (50) and Ctrl and its key on the code within the form;
// a table holding "A0001" keeps its rows as they are.
void TstBaseList::actualizaColores()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    const Base b = storeVacio();
    QVERIFY(b.valida());
    DefTabla d;
    d.nombre = "TBLRCOLORS";
    d.campos = { CampoTexto("Codigo", 5), CampoTexto("Descripcion", 128), CampoLargo("Backcolor"), CampoLargo("Forecolor") };
    // The old key is unique on the code alone, which would refuse the same code in two forms.
    d.indices = { { "TblRcolors", "Codigo", true } };
    QVERIFY(CreaTablaDefinida(b, d));
    // The presence of "A0001" is what stops the default colours from being added. Its values 5 and
    // 6 differ from the defaults 16777215 and 0, so an overwrite would show.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("TBLRCOLORS") + " (Codigo, Backcolor, Forecolor) VALUES ('A0001', 5, 6)"));

    abre(e, motor);
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(camposDe("TBLRCOLORS"), QStringList({ "recno", "codigo", "descripcion", "backcolor", "forecolor", "form", "ctrl" }));
    QCOMPARE(TamanoCampo(store(), "TBLRCOLORS", "Form"), 50);
    QCOMPARE(filas("TBLRCOLORS"), 1);
    QCOMPARE(ValorUnico(store(), "SELECT Backcolor FROM " + store().tabla("TBLRCOLORS")).toInt(), 5);
    // Unique on the code within its form.
    const QString alta = "INSERT INTO " + store().tabla("TBLRCOLORS") + " (Codigo, Form) VALUES ('X', ?)";
    // X/F1 and X/F2 can stand together only if the old key on the code alone is gone; the second
    // X/F1 must be refused by the new one.
    QVERIFY(Ejecuta(store(), alta, { "F1" }));
    QVERIFY(Ejecuta(store(), alta, { "F2" }));
    QVERIFY(!Ejecuta(store(), alta, { "F1" }));
}

// Without "A0001" the missing codes are added; a code the user changed is kept.
void TstBaseList::siembraColores()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    const Base b = storeVacio();
    QVERIFY(b.valida());
    // Builds the colour table ahead of the full opening; the steps below rely on it holding
    // "PANEX".
    QVERIFY(OpenTblRcolors());
    // Leaves one row of the 23 and removes "A0001" with the others, so the next opening has 22
    // codes to add.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("TBLRCOLORS") + " WHERE Codigo <> 'PANEX'"));
    // Needs no condition, since only "PANEX" is left.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("TBLRCOLORS") + " SET Backcolor = 1, Forecolor = 2"));

    abre(e, motor);
    QCOMPARE(filas("TBLRCOLORS"), 23);
    QCOMPARE(ValorUnico(store(), "SELECT count(*) FROM " + store().tabla("TBLRCOLORS") + " WHERE Codigo = 'PANEX'").toInt(), 1);
    // The changed values 1 and 2 add up to 3; default colours written over them would give another
    // sum.
    QCOMPARE(ValorUnico(store(), "SELECT Backcolor + Forecolor FROM " + store().tabla("TBLRCOLORS") + " WHERE Codigo = 'PANEX'")
                 .toInt(),
        3);
    // Running it again writes nothing.
    QVERIFY(GrabaColoresDefecto());
    QCOMPARE(filas("TBLRCOLORS"), 23);
}

void TstBaseList::columnasListados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    const Base b = storeVacio();
    QVERIFY(b.valida());
    DefTabla d;
    d.nombre = "TblColumnasListados";
    // Has NcampoVER and Empresa but not Fijo, nor several other columns of a new table.
    d.campos = { CampoTexto("Codinforme", 15), CampoLargo("Orden"), CampoTexto("NcampoVER", 50), CampoTexto("Empresa", 32) };
    QVERIFY(CreaTablaDefinida(b, d));
    // A table without upgrades is left as it is, whatever it lacks.
    d.nombre = "ADOLINIMPRES";
    d.campos = { CampoTexto("Codinforme", 15) };
    QVERIFY(CreaTablaDefinida(b, d));

    abre(e, motor);
    // Only Fijo is added. Others that a new table has, such as Infobase or Longitud, stay absent,
    // so the upgrade does not complete the whole definition.
    QCOMPARE(camposDe("TblColumnasListados"), QStringList({ "recno", "codinforme", "orden", "ncampover", "empresa", "fijo" }));
    QCOMPARE(camposDe("ADOLINIMPRES"), QStringList({ "recno", "codinforme" }));
}

// A table that cannot be made ready: its box, false, the later tables not built and
// nothing of the failed opening kept.
void TstBaseList::falloTabla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    const Base b = storeVacio();
    QVERIFY(b.valida());
    DefTabla d;
    d.nombre = "TBLDATOSLIS";
    // Lacks Cuenta and Subcta, which the default rows of this table fill in.
    d.campos = { CampoTexto("Codinforme", 10) };
    QVERIFY(CreaTablaDefinida(b, d));
    PrivadoYfk() = QStringLiteral("antes");

    // Queued ahead because the box comes up inside the opening.
    e.cajas().ok();
    {
        // The box waits for the user with nothing of the store held.
        CajasEnTransaccion vigia(e.cajas(), s.sesion());
        abre(e, motor, false);
        QCOMPARE(vigia.dentro(), QStringList());
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().textos(), QStringList({ "error apertura tabla Datos para listados" }));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbOKOnly)); // OK alone, no icon
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Velmor"));
    // This table comes after the failing one in the building order.
    QVERIFY(!ExisteTabla(store(), "TblDatosRecordsListados"));
    // The tables built before the failing one stay.
    for (const QString t : { "TBLRCOLORS", "ADOCOLIMPRES", "ADOLINIMPRES", "ADOMTOIMPRES" })
        QVERIFY2(ExisteTabla(store(), t), qPrintable(t));
    // The default colours survive as well, so the work done on earlier tables is not undone.
    QVERIFY(ValorUnico(store(), "SELECT COUNT(*) FROM " + store().tabla("TBLRCOLORS")).toInt() == 23);
    // The marker is untouched: a failed opening does not reach the point where it becomes "NO".
    QCOMPARE(PrivadoYfk(), QString("antes"));
}

// A table that cannot be made: its box asks with Cancel, Try Again and Continue, and
// whichever is pressed the opening fails.
void TstBaseList::cajaTabla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    const Base b = storeVacio();
    QVERIFY(b.valida());
    DefTabla d;
    d.nombre = "TBLRCOLORS";
    // The code column alone, without the description and colours that the default rows need.
    d.campos = { CampoTexto("Codigo", 5) };
    QVERIFY(CreaTablaDefinida(b, d));
    e.cajas().aceptaAvisos();
    {
        // Its own error and the builder's box come once nothing of the store is held.
        CajasEnTransaccion vigia(e.cajas(), s.sesion());
        abre(e, motor, false);
        QCOMPARE(vigia.dentro(), QStringList());
    }
    const QString texto = "No ha podido generarse la tabla Colores para Visualizaciones y listados:";
    const auto cajas = e.cajas().cajas();
    // Looked up by its text because other boxes may come before or after it.
    const auto caja = std::find_if(cajas.begin(), cajas.end(), [&](const Caja& c) { return c.texto.contains(texto); });
    // Must hold before the iterator is dereferenced below.
    QVERIFY(caja != cajas.end());
    QCOMPARE(caja->texto, SaltosDeLinea(4) + texto + SaltosDeLinea(4) + QString(20, ' ') + "Avisar a Velmor S.L.");
    // 38 is 32 for the question icon plus 6 for the Cancel, Try Again and Continue buttons.
    QCOMPARE(caja->estilo, 38);
    QCOMPARE(caja->titulo, QString("'Generacion Colores para Visualizaciones'"));
    // The opening stops at the colour table, so the next one is never started.
    QVERIFY(!ExisteTabla(store(), "ADOCOLIMPRES"));
}

// A store that cannot be opened ends the program.
void TstBaseList::sinAlmacen()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuestoInformes(e, s);
    // Makes a folder with the name of the database file, which SQLite cannot open as a database.
    QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/KUM/BaseList.db")));
    e.cajas().aceptaAvisos();
    // Under test the end of the program arrives as an exception, so the test can go on and read
    // the boxes.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AbreBaseList(QStringLiteral("D"), false));
    QCOMPARE(e.cajas().textos().last(), QString("Fin Programa: Error Generación/Apertura Base 'BaseList'"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
}

// A program whose file name holds "07" keeps its store in "KUMViejo".
void TstBaseList::carpetaVieja()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuestoInformes(e, s);
    // Set before the opening, which picks the folder from this name.
    Estado().NombrePrograma = "Velmor07";
    e.cajas().si();
    QVERIFY(AbreBaseList(QStringLiteral("D"), false));
    // The box shows the path as the user knows it, on drive D:, while the file itself lies under
    // the environment's "discoD" folder.
    QVERIFY(e.cajas().cajas().at(0).titulo.contains("D:\\Velmor.Win\\KUMViejo\\BaseList.db"));
    QVERIFY(QFileInfo::exists(e.ruta("discoD/Velmor.Win/KUMViejo/BaseList.db")));
    // The usual folder must stay without a store, otherwise two copies would exist side by side.
    QVERIFY(!QFileInfo::exists(e.ruta("discoD/Velmor.Win/KUM/BaseList.db")));
}

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included at the end
// for the test to link.
QTEST_MAIN(TstBaseList)
#include "tst_baselist.moc"
