/*
 * Runs the remittance code end to end against a fresh SQLite session: checking the run's data,
 * gathering prepared receipts, posting the remittance and writing the bank file, plus the two
 * windows that drive those steps. Each test builds its own environment and session, loads the
 * common data, and sets the answers to message boxes before the call that shows them. Results are
 * then read back from the tables, the record fields of the file, the boxes shown or the widgets.
 */
#include "LectorNorma19.h"
#include "MuestraActiva.h"
#include "PruebaRemesas.h"
#include "accounting/AjustesKum.h"
#include "core/FunUbicaciones.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "shell/FlexGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Probes of the remittance windows: each asserts what the behaviour should be.
class TstJuicioRemesas : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no row starts with global
    // state left by the one before.
    void init() { ReiniciaEstadoPrueba(); }
    void comprobacionesDelSoporte_data();
    void comprobacionesDelSoporte();
    void titularFueraDeLaPagina();
    void reciboBorradoTrasReunir();
    void totalesAlVolverALaRejilla();
    void totalesDeUnaSegundaBusqueda();
    void nombreDelPresentadorTecleado();
    void preguntaDePreparacionAnterior();
    void ningunoMarcado();
    void deshacerEnLaRemesa();
    void rejillaDeLaSeleccion();
};

namespace
{

// Receipts of owners 005, 006 and 007 of property 001, for 5, 6 and 7.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    // The session must be prepared before any insert. The fixed amounts matter below: 5 + 6 + 7 =
    // 18, and 13 once the first receipt is gone.
    if (!PreparaRemesas(e, s) || !AltaFincaRemesa("001"))
        return false;
    const QStringList pros { "005", "006", "007" };
    // The payer is created before the receipt, and the short circuit skips the receipt when the
    // payer fails. A receipt number of 0 means the insert failed.
    for (int i = 0; i < pros.size(); ++i)
        if (!AltaPagador("001", pros[i], "TITULAR " + pros[i]) || AltaRecibo("001", pros[i], QString::number(5 + i)) == 0)
            return false;
    const Base v = Estado().ConexionVelmor;
    return Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'S0000001H' WHERE EM_KeyEmp = 'SYSTEM'");
}

// Returns the keys of the receipts in ascending order, so index 0 is taken as the receipt of owner
// 005, the first one created. A failed query gives an empty list, which callers have to notice by
// its size.
QList<qint32> recnos()
{
    const Base d = DalVex();
    QSqlQuery q(d.sesion()->db());
    QList<qint32> r;
    if (q.exec("SELECT RECNO FROM " + d.tabla("Movtos") + " WHERE CdAs = 'LQ' ORDER BY RECNO"))
        while (q.next())
            r << q.value(0).toInt();
    return r;
}

// Pairs the receipts with their owners by position, which holds only while the keys ascend in the
// order prepara inserted them. The size test at the end turns an empty or unexpected list into a
// failure, since the loop alone would accept no rows at all.
bool preparaTodos()
{
    const QList<qint32> r = recnos();
    const QStringList pros { "005", "006", "007" };
    for (int i = 0; i < r.size(); ++i)
        if (!AltaPreparado(r[i], "001", pros.value(i)))
            return false;
    return r.size() == 3;
}

} // namespace

void TstJuicioRemesas::comprobacionesDelSoporte_data()
{
    QTest::addColumn<QString>("entidad");
    QTest::addColumn<QString>("oficina");
    QTest::addColumn<QString>("vencimiento");
    QTest::addColumn<QStringList>("titulos");
    // The expected field travels as an int, and both sides are cast to int when compared.
    QTest::addColumn<int>("campo");
    // The setting's own defaults pass the checks of the run without any question.
    QTest::newRow("default bank") << "1234" << "5678" << "05/04/2024" << QStringList() << int(CampoRemesa::Ninguno);
    // A due date left as the empty mask is "not a date": check 6's warning.
    QTest::newRow("empty mask") << "2100" << "0418" << "__/__/____"
                                << QStringList { "Fecha Vencimiento indicada, no es lógica" }
                                << int(CampoRemesa::Vencimiento);
}

void TstJuicioRemesas::comprobacionesDelSoporte()
{
    QFETCH(QString, entidad);
    QFETCH(QString, oficina);
    QFETCH(QString, vencimiento);
    QFETCH(QStringList, titulos);
    QFETCH(int, campo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaRemesas(e, s));
    DatosRemesa d = DatosDePrueba();
    d.entidad = entidad;
    d.oficina = oficina;
    d.vencimiento = vencimiento;
    e.cajas().aceptaAvisos();
    if (entidad == "1234")
        e.cajas().no(); // answers the question the program asks there
    const CampoRemesa r = ControlaDatosSoporte(d);
    QStringList vistos;
    // Titles are collected in the order shown, so an empty expected list demands that no box
    // appears, and a second box would fail the row as much as a wrong one.
    for (const Caja& c : e.cajas().cajas())
        vistos << c.titulo;
    QCOMPARE(vistos, titulos);
    QCOMPARE(int(r), campo);
}

// A holder whose name holds a letter outside Windows-1252 is a receipt without error.
void TstJuicioRemesas::titularFueraDeLaPagina()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    const Base k = Kum();
    // The two escaped bytes are the UTF-8 form of U+0141, which Windows-1252 cannot represent. The
    // escape ends at the U because that is no hexadecimal digit; a letter from A to F there would
    // be swallowed by it.
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET TituCtaPropi = ? WHERE CdPro = '005'",
        { QString::fromUtf8("\xc5\x81UKASZ NOWAK") }));
    QList<FilaRemesa> f;
    QVariantList prep;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f, prep));
    // Three receipts give four rows, and the one of owner 005 is looked for at index 1, not 0.
    QCOMPARE(f.size(), 4);
    QCOMPARE(f[1][ColError], QString());
    QCOMPARE(f[1][ColTipo], QString("P"));
}

// A receipt deleted after the gathering: neither cancelled nor counted, the others posted.
void TstJuicioRemesas::reciboBorradoTrasReunir()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    DatosRemesa d = DatosDePrueba();
    d.disquete = false;
    QList<FilaRemesa> f;
    QVERIFY(BuscaRecibosPreparados(d.feDoc, f, d.preparados));
    OrdenaFilasParaSoporte(f);
    const Base dv = DalVex();
    // The deletion has to come after the gathering, so that the rows in f and d.preparados still
    // refer to a receipt the table no longer has. It removes the 5,00 of owner 005, leaving 6 + 7
    // = 13 to post.
    QVERIFY(Ejecuta(dv, "DELETE FROM " + dv.tabla("Movtos") + " WHERE RECNO = ?", { recnos().value(0) }));
    RespondeResumen(e);
    const FinRemesa r = EjecutaRemesa(d, f);
    QCOMPARE(int(r), int(FinRemesa::Hecha));
    // Two credits and the bank debit of 13,00.
    QCOMPARE(Cuenta(dv, "Movtos", "CdAs = 'RM'"), 3);
}

// Back from the presenter's page to the grid, the status line shows the totals again.
void TstJuicioRemesas::totalesAlVolverALaRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtFeDoc->setText("31/03/2024");
    e.cajas().aceptaAvisos();
    // The answer is set before nuevo() because the question is asked inside that call.
    e.cajas().si(); // the date is far from today
    QVERIFY(w.nuevo());
    const QString totales = "Hay 1 Fincas con 3 Propietarios. Total Rbos 18,00  EUROS";
    QCOMPARE(w.lblNormas->text(), totales);
    w.sstDatos->setCurrentIndex(1);
    QCOMPARE(QApplication::focusWidget(), w.txtDts[0]);
    // Checking the intermediate text proves that the status line really changed; without it the
    // last comparison would pass even if the line were never rewritten.
    QCOMPARE(w.lblNormas->text(), QString("Sufijo del Presentador del Soporte Magnético"));
    w.sstDatos->setCurrentIndex(0);
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QCOMPARE(w.lblNormas->text(), totales);
}

// A second search that finds the same rows: once the grid has the focus the counter line
// is shown, not the search's text.
void TstJuicioRemesas::totalesDeUnaSegundaBusqueda()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    const QString cero = "Seleccionados 0 por " + FormateaImporte(Importe()) + " EUROS";
    QTest::keyClicks(w.txtCdFin, "001");
    // With this box cleared the search marks no row, hence the expected count of 0 and an amount
    // of zero.
    w.chkIncluidos->setChecked(false);
    QVERIFY(w.sigue());
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QCOMPARE(w.lblNormas->text(), cero);
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("P"));
    // The box is cleared again after the undo so that the second search uses the same criteria.
    // The property code is not typed again: the search relies on the window keeping it.
    w.chkIncluidos->setChecked(false);
    QVERIFY(w.sigue());
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QCOMPARE(w.lblNormas->text(), cero);
}

// The presenter's name of record 51 is the text of txtPresen.
void TstJuicioRemesas::nombreDelPresentadorTecleado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtFeDoc->setText("31/03/2024");
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QVERIFY(w.nuevo());
    w.sstDatos->setCurrentIndex(1);
    w.txtPresen->setText("OTRO PRESENTADOR SA");
    w.txtDts[3]->setText("05/04/2024");
    w.txtDts[4]->setText("RBX.CSB");
    w.chkDiskBanco->setChecked(false);
    // Forgets the boxes of the search, then sets the handling of notices again before the answers
    // that graba() needs.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    RespondeResumen(e);
    QVERIFY(w.graba());
    QFile fichero(RutaLocal(CarpetaRemesas() + "RBX.CSB"));
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    const LectorNorma19 l(fichero.readAll());
    // Positions 29 to 68 count both ends, so the field is 40 wide: the 19 characters of the name
    // followed by 21 blanks.
    QCOMPARE(l.campo(0, 29, 68), QByteArray("OTRO PRESENTADOR SA").leftJustified(40, ' '));
}

// The question on an earlier preparation has Yes as its default button.
void TstJuicioRemesas::preguntaDePreparacionAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    CriteriosSelec c;
    c.cdFin = "001";
    e.cajas().aceptaAvisos();
    e.cajas().no();
    // Answering No must stop the selection at the property field. The refusal leaves a second box
    // with the same title and the three prepared rows untouched.
    QCOMPARE(int(ControlaCriteriosSeleccion(c)), int(CampoSelec::CdFin));
    const QString t = "Hay 3 Recibos Preparados Anteriormente";
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja& q = e.cajas().cajas().at(0);
    QCOMPARE(q.titulo, t);
    // The exact style is the check on the default button: with no default-button flag added, the
    // first button, Yes, is the default.
    QCOMPARE(q.estilo, vbYesNo + vbQuestion);
    QCOMPARE(q.texto, SaltosDeLinea(6) + t + SaltosDeLinea(5) + "Antes de Seguir, ¿Anula esa Preparacion?" + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().at(1).titulo, t);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 3);
}

// Every receipt unmarked: records 51 and 59 only, nothing posted, PreRbos emptied.
void TstJuicioRemesas::ningunoMarcado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    DatosRemesa d = DatosDePrueba();
    d.disquete = false;
    QList<FilaRemesa> f;
    QVERIFY(BuscaRecibosPreparados(d.feDoc, f, d.preparados));
    // The mark is cleared in every row, not just in those of receipts, while d.preparados still
    // lists what was gathered. That is why the preparation can be emptied although nothing is
    // posted.
    for (FilaRemesa& x : f)
        x[ColMarca].clear();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    QVERIFY(PidePermisoSoporte(f, d.fichero));
    OrdenaFilasParaSoporte(f);
    RespondeResumen(e);
    QCOMPARE(int(EjecutaRemesa(d, f)), int(FinRemesa::Hecha));
    const LectorNorma19 l(LeeFichero(RutaSoporte()));
    QCOMPARE(l.registros.size(), 2);
    // The closing record counts itself and the opening one, giving 2, padded with zeros to the ten
    // positions 115 to 124. The summary box must show the same number.
    QCOMPARE(l.campo(1, 115, 124), QByteArray("0000000002"));
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 0);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    QVERIFY(e.cajas().textos().contains("Nº Registros o Lineas: 2"));
}

// Undo in "M" goes back to "P" without a box (in "P" the button is disabled).
void TstJuicioRemesas::deshacerEnLaRemesa()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtFeDoc->setText("31/03/2024");
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QVERIFY(w.nuevo());
    // Drops the date question from the list of boxes, so that the count of 0 below speaks for the
    // undo alone.
    e.cajas().limpia();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QVERIFY(!w.cmdUndo->isEnabled());
    QVERIFY(w.cmdNew->isEnabled() && w.cmdSalir->isEnabled());
    QVERIFY(w.isVisible());
}

// The selection grid: a double click unmarks and paints light red, again marks and
// paints white; an error row keeps its state and shows its error; sorting by amount is
// numeric and keeps ties in order.
void TstJuicioRemesas::rejillaDeLaSeleccion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    // Adds a second receipt for owner 005 and one for owner 008, whose holder name is empty. That
    // makes five rows, of which four are marked: 5 + 10 + 6 + 7 = 28, with the 6 of owner 008 left
    // out as an error.
    QVERIFY(AltaRecibo("001", "005", "10") > 0);
    QVERIFY(AltaPagador("001", "008", QString()));
    QVERIFY(AltaRecibo("001", "008", "6") > 0);
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, "001");
    e.cajas().aceptaAvisos();
    QVERIFY(w.sigue());
    QTableWidget* g = w.Flex1;
    QCOMPARE(g->rowCount(), 5);
    QCOMPARE(w.lblNormas->text(), "Seleccionados 4 por " + FormateaImporte(*Importe::deTexto("28")) + " EUROS");
    // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to the
    // table itself.
    const QRect r0 = g->visualItemRect(g->item(0, SelCodCta));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r0.center());
    // Row 0 holds the 5,00 of owner 005, so unmarking it takes the counter from 4 and 28 to 3 and
    // 23.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r0.center());
    QCOMPARE(TextoCeldaFlex(g, 0, SelMarca), QString());
    QCOMPARE(g->item(0, SelTitCta)->background().color(), QColor(255, 128, 128));
    QCOMPARE(w.lblNormas->text(), "Seleccionados 3 por " + FormateaImporte(*Importe::deTexto("23")) + " EUROS");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r0.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r0.center());
    QCOMPARE(TextoCeldaFlex(g, 0, SelMarca), QString(QChar(174)));
    QCOMPARE(g->item(0, SelTitCta)->background().color(), QColor(255, 255, 255));
    // Row 4 is the receipt of owner 008. The double click must leave its mark empty and put the
    // error in the status line in place of the counter.
    const QRect r4 = g->visualItemRect(g->item(4, SelCodCta));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r4.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r4.center());
    QCOMPARE(TextoCeldaFlex(g, 4, SelMarca), QString());
    QCOMPARE(w.lblNormas->text(), QString("Cuenta de Pago sin Titular. "));
    g->setCurrentCell(0, SelImporte);
    // The sort works on the selected column, so all five amounts are selected first. The button is
    // then checked as enabled, because a click on a disabled one would do nothing.
    g->setRangeSelected(QTableWidgetSelectionRange(0, SelImporte, 4, SelImporte), true);
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QStringList importes;
    for (int f = 0; f < g->rowCount(); ++f)
        importes << TextoCeldaFlex(g, f, SelImporte).trimmed() + "/" + TextoCeldaFlex(g, f, SelCodCta).right(3);
    // Sorting as text would put 10,00 before 5,00; here it comes last. The two receipts of 6,00
    // keep the order they had, 006 before 008.
    QCOMPARE(importes, (QStringList { "5,00/005", "6,00/006", "6,00/008", "7,00/007", "10,00/005" }));
}

QTEST_MAIN(TstJuicioRemesas)
#include "tst_juicioremesas.moc"
