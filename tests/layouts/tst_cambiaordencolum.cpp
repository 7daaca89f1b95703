/*
 * Exercises the reordering of a list model's grid columns, first through the functions and the
 * OrdenColumnas object and then through the window that drives them. Each database test opens its
 * own workstation, writes rows for one model, loads them into a left list, moves entries by
 * position to a right list and reads Cola back from the table to see what was saved. Answers to
 * message boxes are queued before the call that opens them, and the recorded boxes are compared
 * afterwards. Row identity is the Recno kept from the insertion, since Cola is the value that
 * changes.
 */
#include "PruebaListaTbq.h"
#include "TextosRecortados.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "layouts/FunCambiaOrdenColum.h"
#include "layouts/frmCambiaOrdenColumListaAdo.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

// The column order of a list model, picked and saved from 701, on both engines.
class TstCambiaOrdenColum : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot ending in _data first and then the test once per row it added; the
    // inline ones below only need a row per engine.
    void textoEntrada_data();
    void textoEntrada();
    void nuevoOrden_data();
    void nuevoOrden();
    void fueraDeRango_data();
    void fueraDeRango();
    void sinDefinicion_data() { FilasMotor(); }
    void sinDefinicion();
    void devuelta_data() { FilasMotor(); }
    void devuelta();
    void grabaIncompleto_data() { FilasMotor(); }
    void grabaIncompleto();
    void deshace_data() { FilasMotor(); }
    void deshace();
    void filaDesaparecida_data() { FilasMotor(); }
    void filaDesaparecida();
    void ventana_data() { FilasMotor(); }
    void ventana();
};

namespace
{

// Stored in capitals; the window test asks for the same listing in mixed case and must still find
// these rows.
const QString kListado = QStringLiteral("PRUEBA4C");
const QString kModelo = QStringLiteral("01");

// Returns the Recno of a zone "0" row, which tests keep to find the column after its Cola has
// changed. Everything but the position and the two texts is fixed, so differences between columns
// come from the arguments alone.
qint64 columna(int cola, const QVariant& varMem, const QVariant& txLin)
{
    return FilaModelo(kListado, kModelo, cola, "0", varMem, txLin, "SS", 2, 0, 300, 1200, 240);
}

// The frontier, a label, a total line and the logo around the columns.
QList<qint64> restoDelModelo()
{
    // None of these is in zone "0", and their Colas 0, 5, 951 and 999 lie outside 701 to 949. A
    // load that looked at Cola without the zone would refuse the model, and a renumbering that
    // ignored the zone would move them.
    return { FilaModelo(kListado, kModelo, 0, "F", {}, "036500998500285", "SS", 1, 60, 0, 0, 240),
        FilaModelo(kListado, kModelo, 5, "C", "<", "Titulo", "SS", 0, 600, 300, 3000, 240),
        FilaModelo(kListado, kModelo, 951, "1", {}, "Total", "SS", 0, 60, 300, 1200, 240),
        FilaModelo(kListado, kModelo, 999, "I", {}, "", "SS", 0, 0, 0, 900, 900) };
}

// Cola of each row, in the order given; -1 for a row not there.
QList<int> colas(const QList<qint64>& recnos)
{
    QList<int> r;
    for (qint64 n : recnos) {
        const std::optional<FilaDefLista> f = LeeFilaDefLista(n);
        r << (f ? f->Cola : -1);
    }
    return r;
}

// A refused load becomes an empty order here, so tests of refusal call CargaColumnasModelo
// directly. Rehace is what fills the left list; the constructor is only given the Recnos.
OrdenColumnas cargada()
{
    const std::optional<QList<qint64>> origen = CargaColumnasModelo(kListado, kModelo);
    OrdenColumnas o(origen.value_or(QList<qint64>()));
    o.Rehace();
    return o;
}

// Expected entries pad the field name to 17 characters: "Importe" has 7, so 10 blanks follow, and
// a Null name gives 17 blanks.
QString blancos(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

// The title is TxLin without its first two characters: "S>IMPORTE " gives "IMPORTE " with its
// trailing blank kept, and "S>" gives nothing. A name of 16 letters still leaves one blank before
// the title.
void TstCambiaOrdenColum::textoEntrada_data()
{
    QTest::addColumn<QVariant>("varMem");
    QTest::addColumn<QVariant>("txLin");
    QTest::addColumn<QString>("texto");
    QTest::newRow("campo y titulo") << QVariant("Importe") << QVariant("S>IMPORTE ") << "Importe" + blancos(10) + "IMPORTE ";
    QTest::newRow("VarMem Null") << QVariant() << QVariant("N<Descripcion del Gasto")
                                 << blancos(17) + "Descripcion del Gasto";
    QTest::newRow("TxLin Null") << QVariant("Grupo1") << QVariant() << "Grupo1" + blancos(11);
    QTest::newRow("ambos Null") << QVariant() << QVariant() << blancos(17);
    QTest::newRow("16 letras") << QVariant("ABCDEFGHIJKLMNOP") << QVariant("N^Centro") << "ABCDEFGHIJKLMNOP Centro";
    QTest::newRow("titulo vacio") << QVariant("X") << QVariant("S>") << "X" + blancos(16);
}

void TstCambiaOrdenColum::textoEntrada()
{
    QFETCH(QVariant, varMem);
    QFETCH(QVariant, txLin);
    QFETCH(QString, texto);
    FilaDefLista f;
    f.VarMem = varMem;
    f.TxLin = txLin;
    QCOMPARE(TextoEntradaColumna(f), texto);
}

// Positions refer to the left list as it stands at that click, because each move shortens it. With
// 701, 705, 720 and clicks 2, 0, 0, the picks are 720, 701 and 705; they become 701, 702 and 703,
// so the stored columns read 702, 703, 701.
void TstCambiaOrdenColum::nuevoOrden_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QList<int>>("guardadas");
    QTest::addColumn<QList<int>>("elegidas"); // position in the left list at each click
    QTest::addColumn<QList<int>>("nuevas"); // Cola of each stored column afterwards
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s: 720, 701, 705", nombre)
            << int(motor) << QList<int>({ 701, 705, 720 }) << QList<int>({ 2, 0, 0 }) << QList<int>({ 702, 703, 701 });
        // The order stays the same, yet saving renumbers from 701 without holes: 702 becomes 701
        // and 710 becomes 702.
        QTest::addRow("%s: gaps closed", nombre)
            << int(motor) << QList<int>({ 702, 710 }) << QList<int>({ 0, 0 }) << QList<int>({ 701, 702 });
        // 949 is the last Cola accepted. Clicks 1, 1, 0 pick 800, then 949 from the two left, then
        // 701.
        QTest::addRow("%s: up to 949", nombre)
            << int(motor) << QList<int>({ 701, 800, 949 }) << QList<int>({ 1, 1, 0 }) << QList<int>({ 703, 701, 702 });
    }
}

void TstCambiaOrdenColum::nuevoOrden()
{
    VELMOR_MOTOR();
    QFETCH(QList<int>, guardadas);
    QFETCH(QList<int>, elegidas);
    QFETCH(QList<int>, nuevas);
    // The session is built on the environment, so the environment is declared first and destroyed
    // last.
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const QList<qint64> resto = restoDelModelo();
    QList<qint64> recnos;
    for (int c : guardadas)
        recnos << columna(c, "C" + QString::number(c), "N<Col " + QString::number(c));
    // Another model of the listing keeps its columns.
    const qint64 otro = FilaModelo(kListado, "02", 705, "0", "Z", "N<Z", "SS", 0, 0, 0, 500, 240);

    OrdenColumnas o = cargada();
    QCOMPARE(o.origen(), recnos);
    QCOMPARE(o.actual(), recnos);
    QVERIFY(!o.cambiado());
    for (int p : elegidas)
        o.PasaANuevo(p);
    // Moving entries counts as a change even when the final order equals the stored one, as in the
    // row with clicks 0, 0.
    QVERIFY(o.cambiado());
    QVERIFY(o.actual().isEmpty());
    e.cajas().si();
    QVERIFY(o.Graba());
    const Caja pregunta = e.cajas().cajas().constLast();
    QCOMPARE(pregunta.texto, SaltosDeLinea(5) + "¿Grabamos el nuevo orden?" + SaltosDeLinea(5));
    QCOMPARE(pregunta.titulo, QString("Completar infromacion del Nuevo Orden"));
    QCOMPARE(pregunta.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    // A complete order brings up the question alone, with no second box after the save.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(colas(recnos), nuevas);
    QCOMPARE(colas(resto), QList<int>({ 0, 5, 951, 999 }));
    QCOMPARE(colas({ otro }), QList<int>({ 705 }));

    // Declining the question saves nothing.
    OrdenColumnas otra = cargada();
    // Taking the last entry each time reverses the order, so a save made in spite of the No would
    // show in the Colas below.
    while (!otra.actual().isEmpty())
        otra.PasaANuevo(int(otra.actual().size()) - 1);
    e.cajas().no();
    QVERIFY(!otra.Graba());
    QCOMPARE(colas(recnos), nuevas);
}

// The two values just outside the accepted range of 701 to 949, each with the rule its message
// names.
void TstCambiaOrdenColum::fueraDeRango_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("cola");
    QTest::addColumn<QString>("regla");
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s: 950", nombre) << int(motor) << 950 << "Registro Zona '0' con Cola > 949";
        QTest::addRow("%s: 700", nombre) << int(motor) << 700 << "Registro Zona '0' con Cola < 701";
    }
}

void TstCambiaOrdenColum::fueraDeRango()
{
    VELMOR_MOTOR();
    QFETCH(int, cola);
    QFETCH(QString, regla);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    // The bad row stands among valid ones: one column out of range must refuse the whole model,
    // not just drop that column.
    const QList<qint64> recnos = { columna(702, "A", "N<A"), columna(cola, "B", "N<B"), columna(703, "C", "N<C") };
    e.cajas().ok();
    QVERIFY(!CargaColumnasModelo(kListado, kModelo));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja aviso = e.cajas().cajas().first();
    QCOMPARE(aviso.titulo, regla);
    QCOMPARE(aviso.estilo, int(vbExclamation));
    QCOMPARE(aviso.texto,
        SaltosDeLinea(5) + "Definiciones Listado PRUEBA4C Mod=01," + SaltosDeLinea(1) + regla + "."
            + SaltosDeLinea(5) + "FINALIZA ESTE FORMULARIO" + SaltosDeLinea(4));
    // The refusal only reports; the offending row and its neighbours keep their numbers.
    QCOMPARE(colas(recnos), QList<int>({ 702, cola, 703 }));
}

void TstCambiaOrdenColum::sinDefinicion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    restoDelModelo(); // a model without grid columns
    e.cajas().ok().ok();
    // The model does have rows, but none in zone "0", and that counts as having no definition.
    QVERIFY(!CargaColumnasModelo(kListado, kModelo));
    QVERIFY(!CargaColumnasModelo(QString(), QString()));
    QCOMPARE(e.cajas().textos(), QStringList({ "Sin definición Listado=PRUEBA4C Modelo=01",
                                     "Sin definición Listado= Modelo=" }));
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Velmor"));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbExclamation));
}

// An entry moved back lands at the end of the left list.
void TstCambiaOrdenColum::devuelta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const qint64 a = columna(701, "A", "N<Alfa");
    const qint64 b = columna(702, "B", "N<Beta");
    const qint64 c = columna(703, "C", "N<Gamma");
    OrdenColumnas o = cargada();
    // Position 0 twice takes a and then b, since b moves up once a has gone.
    o.PasaANuevo(0);
    o.PasaANuevo(0);
    QCOMPARE(o.nuevo(), QList<qint64>({ a, b }));
    o.DevuelveAActual(0);
    QCOMPARE(o.actual(), QList<qint64>({ c, a }));
    QCOMPARE(o.nuevo(), QList<qint64>({ b }));
    QCOMPARE(o.textosActual(), QStringList({ "C" + blancos(16) + "Gamma", "A" + blancos(16) + "Alfa" }));
    QCOMPARE(o.textosNuevo(), QStringList({ "B" + blancos(16) + "Beta" }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstCambiaOrdenColum::grabaIncompleto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const QList<qint64> recnos = { columna(701, "A", "N<A"), columna(705, "B", "N<B") };
    OrdenColumnas o = cargada();
    // Only 705 is moved, so 701 is still waiting on the left and the order is incomplete.
    o.PasaANuevo(1);
    e.cajas().ok();
    QVERIFY(!o.Graba());
    // The notice takes the place of the save question; both lists stay as they were, so the user
    // can go on picking.
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.texto, SaltosDeLinea(5) + "Para grabar el nuevo orden, debemos" + SaltosDeLinea(1)
            + "indicar completamente el nuevo orden" + SaltosDeLinea(5));
    QCOMPARE(c.titulo, QString("Completar infromacion del Nuevo Orden"));
    QCOMPARE(c.estilo, int(vbInformation));
    QCOMPARE(o.actual(), QList<qint64>({ recnos[0] }));
    QCOMPARE(o.nuevo(), QList<qint64>({ recnos[1] }));
    QCOMPARE(colas(recnos), QList<int>({ 701, 705 }));
}

void TstCambiaOrdenColum::deshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const qint64 a = columna(701, "A", "N<Alfa");
    const qint64 b = columna(702, "B", "N<Beta");
    OrdenColumnas o = cargada();
    // Clean: no question, the entries rebuilt as the table holds them now.
    const Base& l = Estado().BaseListaTbq;
    // Changes the row behind the object's back, so the new text can only appear if Deshaz reads
    // the table again.
    QVERIFY(Ejecuta(l, "UPDATE " + l.tabla("DefineLista2") + " SET VarMem = ? WHERE Recno = ?", { "Nuevo", a }));
    QVERIFY(o.Deshaz());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(o.textosActual(), QStringList({ "Nuevo" + blancos(12) + "Alfa", "B" + blancos(16) + "Beta" }));

    o.PasaANuevo(1);
    e.cajas().no();
    // A No returns false and keeps the entry moved on the right.
    QVERIFY(!o.Deshaz());
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Cambio Orden de Columnas?"
            + SaltosDeLinea(3));
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(c.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QVERIFY(o.cambiado());
    QCOMPARE(o.nuevo(), QList<qint64>({ b }));

    e.cajas().si();
    QVERIFY(o.Deshaz());
    QVERIFY(!o.cambiado());
    QCOMPARE(o.actual(), QList<qint64>({ a, b }));
    QVERIFY(o.nuevo().isEmpty());
}

// A column deleted by another workstation while the window is open: the renumbering
// fails on its second pass, the error is shown and no column changes.
void TstCambiaOrdenColum::filaDesaparecida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const QList<qint64> recnos = { columna(701, "A", "N<A"), columna(702, "B", "N<B"), columna(703, "C", "N<C") };
    OrdenColumnas o = cargada();
    // The new order is C, B, A, which puts the column about to be deleted last. C would become
    // 701, so finding it still at 703 shows that the failed save left no partial numbering.
    o.PasaANuevo(2);
    o.PasaANuevo(1);
    o.PasaANuevo(0);
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DefineLista2") + " WHERE Recno = ?", { recnos[0] }));
    // One answer for the save question and one for the error box.
    e.cajas().si().ok();
    QVERIFY(!o.Graba());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(colas(recnos), QList<int>({ -1, 702, 703 }));
    // Undo lists the columns still there; they save as 701 and 702.
    e.cajas().si().si();
    // The first Yes accepts losing the changes, the second is used by the save below.
    QVERIFY(o.Deshaz());
    QCOMPARE(o.actual(), recnos.mid(1));
    // Of B and C, C is taken first and gets 701; B gets 702.
    o.PasaANuevo(1);
    o.PasaANuevo(0);
    QVERIFY(o.Graba());
    QCOMPARE(colas(recnos), QList<int>({ -1, 702, 701 }));
}

// The window: loaded at its first showing, entries clicked across, saved and closed.
void TstCambiaOrdenColum::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const QList<qint64> recnos = { columna(701, "A", "N<Alfa"), columna(705, "B", "N<Beta"), columna(720, "C", "N<Gamma") };
    frmCambiaOrdenColumListaAdo w;
    QCOMPARE(w.windowTitle(), QString("Cambia Orden de Impresión de las Columnas de un Listado"));
    // The listing is given before show because the first showing loads the columns; the title
    // keeps the letters as given.
    w.QueListado = "Prueba4C";
    w.QueModelo = kModelo;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Cambia Orden Columnas del Listado Prueba4C en su Modelo 01"));
    QCOMPARE(w.List[0]->count(), 3);
    QCOMPARE(w.List[0]->item(2)->text(), "C" + blancos(16) + "Gamma");
    // Entries are aligned with blanks, so the titles only line up in a fixed-width font.
    QCOMPARE(w.List[0]->font().family(), QString("Courier New"));
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    QCOMPARE(TextosRecortados(&w), QStringList());
    // Nothing changed, and still Escape closes nothing: the buttons are the way out.
    QTest::keyClick(w.List[0], Qt::Key_Escape);
    QVERIFY(w.isVisible());

    // Clicks go to the viewport, where the list receives its mouse events, and the row's place is
    // worked out at each click because earlier moves shift the rows.
    const auto pulsa = [&](int lista, int fila) {
        QListWidget* l = w.List[lista];
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
    };
    pulsa(0, 2);
    // Save and exit swap: with a change pending only saving is offered, and exit returns once
    // nothing is pending.
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    // While changed, the window does not close but by saving or undoing.
    w.reject();
    QVERIFY(w.isVisible());
    pulsa(0, 0);
    pulsa(0, 0);
    QCOMPARE(w.List[0]->count(), 0);
    QCOMPARE(w.List[1]->item(0)->text(), "C" + blancos(16) + "Gamma");
    e.cajas().si();
    w.cmdGraba->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Gamma was clicked first, then Alfa and Beta, so 720 becomes 701, 701 becomes 702 and 705
    // becomes 703.
    QCOMPARE(colas(recnos), QList<int>({ 702, 703, 701 }));

    // A model without columns reports it and closes at once.
    frmCambiaOrdenColumListaAdo vacia;
    // Queued before show, since the notice appears while the window is loading. No listing or
    // model was set, hence the blanks in its text.
    e.cajas().ok();
    vacia.show();
    // Waits for the closing instead of testing at once, as it may come after show has returned.
    QTRY_VERIFY(!vacia.isVisible());
    QCOMPARE(e.cajas().textos().last(), QString("Sin definición Listado= Modelo="));
}

// Supplies main with the application object that the window test needs; the moc file is included
// because the Q_OBJECT class is declared in this source.
QTEST_MAIN(TstCambiaOrdenColum)
#include "tst_cambiaordencolum.moc"
