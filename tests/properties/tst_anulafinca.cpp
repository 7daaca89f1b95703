/*
 * Tests the removal of a property together with its accounting section, through the window and by
 * calling RellenaAnulaFinca and AnulaFinca directly. A test prepares the bases, loads the same
 * rows with datos(), and usually drives the window to its summary before running or refusing the
 * removal. Answers to message boxes are queued before the key or click that raises them, and the
 * boxes shown are checked afterwards. Text snapshots of the tables taken before and after prove
 * that a failed run changed nothing, or that a good one left the other properties alone.
 */
#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "properties/FunAnulaFinca.h"
#include "properties/frmAnulaFinca.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Slots with a _data twin run once per engine and take it from the data row; the others fix
// SQLite. Each slot builds its own environment, session and rows, so none depends on the order in
// which they run.
class TstAnulaFinca : public QObject
{
    Q_OBJECT
private slots:
    void anulaLaSeccion_data() { FilasMotor(); }
    void anulaLaSeccion();
    void seccionCompartidaSeRehusa_data() { FilasMotor(); }
    void seccionCompartidaSeRehusa();
    void falloAMitadNoDejaNada_data() { FilasMotor(); }
    void falloAMitadNoDejaNada();
    void anulaLoQueHayAlGrabar_data();
    void anulaLoQueHayAlGrabar();
    void sumasQueFallanNoDejanNada_data() { FilasMotor(); }
    void sumasQueFallanNoDejanNada();
    void sumasQueAvisanSeBorranIgual_data() { FilasMotor(); }
    void sumasQueAvisanSeBorranIgual();
    void preguntasYCodigos();
    void inexistentesYResumen();
    void resumenQueFalla();
    void codigosTecleados();
};

namespace
{

const QStringList kKum { "Finca", "Propi", "Concpto", "TxDeCol", "ParteProp" };
// The semaphore's table is in the list, so a run that leaves it in another state shows up as a
// difference too.
const QStringList kDalVex { "Secion", "Cuenta", "Movtos", "SubCta23", "SubCta24", "SemaDalVex" };
// The suffixes 03, 04 and 06 match the months datos() posts in: March and April 2024 and June
// 2023.
const QStringList kCamposSumas { "QueKey", "SldIni", "DebFis03", "HabFis03", "DebFis04", "HabFis04",
    "DebFis06" };

// Property 001 with its masters and accounts, and balanced entries in its section 001,
// one of them an expense paid from its bank; property 002 in section 002 and 003 in
// section 003, with their own movements (one of 002's posted in section 001).
void datos()
{
    // These counts come back in the summary: one property, two owners, one concept, one column and
    // two shares. The shares, 60 and 40, add up to the column's total of 100. A QVERIFY that fails
    // in a helper like this one leaves the helper alone; the calling test goes on, already marked
    // as failed.
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "NdPropi", 2 }, { "NdCols", 1 }, { "PeriLiq", "M" },
            { "ToHonor", 80.0 } }));
    QVERIFY(AltaPropietario("001", "001", "UNO"));
    QVERIFY(AltaPropietario("001", "002", "DOS"));
    QVERIFY(AltaConcepto("001", "01", "AGUA", 1));
    QVERIFY(AltaColumna("001", 1, "GENERAL", "100"));
    QVERIFY(AltaParte("001", "001", 1, "60"));
    QVERIFY(AltaParte("001", "002", 1, "40"));
    QVERIFY(AltaFinca("002", { { "SeConFin", "002" }, { "NdPropi", 1 } }));
    QVERIFY(AltaPropietario("002", "001", "DE LA DOS"));
    QVERIFY(AltaFinca("003", { { "SeConFin", "003" }, { "NdPropi", 1 } }));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    QVERIFY(AltaSeccion("003", "SECCION TRES"));
    // The first five accounts belong to property 001, one each in ledgers 4202, 4102 and 5722 and
    // two in 4302. The expense account 628000000001 belongs to no property, so it has to outlive
    // the removal even though its movement goes.
    for (const char* c : { "4202001", "4102001", "5722001", "4302001001", "4302001002", "4202002", "5722002",
             "4202003", "5722003", "628000000001" })
        QVERIFY(AltaCuentaFinca(c, QString("CUENTA ") + c));
    const Base d = DalVex();
    // An existing 6280 title is removed first, so that the ledger ends up with ActPas 'A' whatever
    // the table held. anulaLoQueHayAlGrabar changes it to 'G' later.
    Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = '6280'");
    QVERIFY(Ejecuta(
        d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES ('6280', 'GASTOS', 'A')"));
    // Section 001 receives ten movements in all, eight here and the two of 2020 at the end, which
    // is the count its summary line must show. In 2024 it holds 100, 30 and 70 on each side, so
    // taking the whole section out keeps the ledger balanced.
    QVERIFY(AltaMovtoSumado("4202001", "001", QDate(2024, 3, 5), "100", "D"));
    QVERIFY(AltaMovtoSumado("5722001", "001", QDate(2024, 3, 5), "100", "H"));
    QVERIFY(AltaMovtoSumado("628000000001", "001", QDate(2024, 3, 6), "30", "D"));
    QVERIFY(AltaMovtoSumado("5722001", "001", QDate(2024, 3, 6), "30", "H"));
    QVERIFY(AltaMovtoSumado("4302001001", "001", QDate(2023, 6, 1), "50", "D"));
    QVERIFY(AltaMovtoSumado("4202001", "001", QDate(2023, 6, 1), "50", "H"));
    // An account of property 002 posted in section 001. The section decides what is deleted, so
    // this line goes while account 4202002 stays.
    QVERIFY(AltaMovtoSumado("4202002", "001", QDate(2024, 3, 5), "70", "D"));
    QVERIFY(AltaMovtoSumado("5722001", "001", QDate(2024, 3, 5), "70", "H"));
    // Sections 002 and 003 balance on their own, 15 against 15 and 20 against 20.
    QVERIFY(AltaMovtoSumado("4202002", "002", QDate(2024, 4, 1), "15", "D"));
    QVERIFY(AltaMovtoSumado("5722002", "002", QDate(2024, 4, 1), "15", "H"));
    QVERIFY(AltaMovtoSumado("4202003", "003", QDate(2024, 4, 1), "20", "H"));
    QVERIFY(AltaMovtoSumado("5722003", "003", QDate(2024, 4, 1), "20", "D"));
    QVERIFY(AltaMovtoSumado("4202001", "001", QDate(2020, 1, 1), "5", "D"));
    QVERIFY(AltaMovtoSumado("5722001", "001", QDate(2020, 1, 1), "5", "H"));
}

// Matches by prefix, so 4302001% takes in both owner accounts, 4302001001 and 4302001002. The
// outer parentheses are needed because the text is also used after NOT, which would otherwise bind
// to the first LIKE alone.
const QString kDeLaFinca = "(CdCt LIKE '4202001%' OR CdCt LIKE '4102001%' OR CdCt LIKE '5722001%' "
                           "OR CdCt LIKE '4302001%')";

// What is neither of property 001 nor of its section.
QStringList ajenas()
{
    // Sums, movements and sections are chosen by section code, accounts by their number and
    // property rows by property code. The sums and the movement of 4202002 in section 001 are
    // therefore left out, since the removal takes them, while the account itself is included and
    // must survive.
    const Base d = DalVex();
    return Filas(d, "SubCta23", kCamposSumas, "CdSe <> '001'")
        + Filas(d, "SubCta24", kCamposSumas, "CdSe <> '001'")
        + Filas(d, "Movtos", { "RECNO", "CdCt", "CdSe", "Pts * 1.0" }, "CdSe <> '001'")
        + Filas(d, "Cuenta", { "CdCt", "TxCt" }, "NOT " + kDeLaFinca)
        + Filas(d, "Secion", { "CdSe", "TxSe" }, "CdSe <> '001'")
        + Filas(Kum(), "Finca", { "CdFin" }, "CdFin <> '001'")
        + Filas(Kum(), "Propi", { "CdFin", "CdPro" }, "CdFin <> '001'");
}

// Opens the window: Yes to its first question, and the focus on the property code.
void abre(EntornoPrueba& e, frmAnulaFinca& w)
{
    // The Yes has to be waiting before the window is activated, because the question is raised as
    // it opens. The focus is then polled, as it settles once events have been processed.
    e.cajas().si();
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
}

// Equal snapshots of both bases mean that nothing was written to any table of the two lists.
QStringList todo()
{
    return Foto(Kum(), kKum) + Foto(DalVex(), kDalVex);
}

// Opens the window on property 001 and fills the summary.
void alResumen(EntornoPrueba& e, frmAnulaFinca& w)
{
    abre(e, w);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Las Secciones que pretende anular, ¿ESTAN CUADRADAS?"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion));
    // The third digit completes the code. Without an Enter it fills the labels, brings the section
    // from SeConFin and moves the focus on to it.
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(w.txtCdSe->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202001"));
    QCOMPARE(w.lblTxSe->text(), QString("SECCION UNO"));
    QCOMPARE(w.lblToHonor->text(), QString("80,00 "));
    QCOMPARE(w.lblNormas->text(),
        QString("Indicar Sección o pulsar INTRO para ver el Resumen de los Registros que se ANULARAN"));
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(w.Flex1->rowCount(), 18);
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    // Clears the opening question, so that index 0 is the first box of whatever the test does
    // next.
    e.cajas().limpia();
}

} // namespace

// Every row of the property's section goes, whatever its account: the ledger stays
// balanced; the other properties and sections keep everything.
void TstAnulaFinca::anulaLaSeccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    // The previous year's sums of the section have gone: the run makes none again.
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("SubCta23") + " WHERE CdSe = '001'"));
    // Taken after the delete above, so it describes the state just before the removal.
    const QStringList antes = ajenas();
    const qint64 sumas24 = Cuenta(DalVex(), "SubCta24", "CdSe = '001'");
    QVERIFY(sumas24 > 0);

    frmAnulaFinca w;
    QStringList confirmados;
    // Stands in for the code confirmation and accepts with 1. It notes the calling window and the
    // code, to prove that it was asked once and for the right property.
    w.confirmaCodigo = [&confirmados](QWidget* llamante, const QString& cdFin) {
        confirmados << llamante->objectName() + ":" + cdFin;
        return 1;
    };
    QCOMPARE(w.windowTitle(), QString("Anulación Datos de Finca y TODOS SUS FICHEROS ASOCIADOS"));
    // The window's own picture buttons carry no tip.
    for (const QPushButton* b : { w.cmdAnula, w.cmdGraba, w.cmdUndo })
        QCOMPARE(b->toolTip(), QString());
    alResumen(e, w);
    QStringList filas;
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        filas << w.Flex1->item(f, 2)->text() + "|" + w.Flex1->item(f, 3)->text() + "|"
                + w.Flex1->item(f, 4)->text() + "|" + w.Flex1->item(f, 5)->text();
    const QString m = Constantes().DibujoCarita;
    // The mark in the first column appears on lines whose count is not zero. Line H shows 0 and no
    // mark, because the sums of 2023 for the section were deleted above. The ten movements of line
    // G include the one on account 4202002.
    QCOMPARE(filas,
        (QStringList { m + "|     A|Fincas de KUM|1 ", m + "|     B|Propietarios de KUM|2 ",
            m + "|     C|Conceptos Codificados en esta Finca|1 ",
            m + "|     D|Textos o Nombres Columnas de esta Finca|1 ",
            m + "|     E|Parte o Coeficientes por Columna de Propietarios en esta Finca|2 ",
            m + "|     F|Sección Contable Finca|1 ",
            m + "|     G|Movimientos  de  la  Sección 001, de   ¡¡¡ CUALQUIER CUENTA !!!|10 ",
            "|     H|Sumas Ejerc.Anterior Sección 001, de   ¡¡¡ CUALQUIER CUENTA !!!|0 ",
            m + "|     I|Sumas Ejercc. Actual Sección 001, de   ¡¡¡ CUALQUIER CUENTA !!!|"
                + QString::number(sumas24) + " ",
            m + "|4102 A|Cuentas  de MAYOR 4102|1 ", m + "|5722 A|Cuentas  de MAYOR 5722|1 ",
            "|4300 A|Cuentas  de MAYOR 4300|0 ", "|1852 A|Cuentas  de MAYOR 1852|0 ",
            "|5550 A|Cuentas  de MAYOR 5550|0 ", m + "|4202 A|Cuentas  de MAYOR 4202|1 ",
            m + "|4302 A|Cuentas  de MAYOR 4302|2 ", "|1172 A|Cuentas  de MAYOR 1172|0 ",
            "|1120 A|Cuentas  de MAYOR 1120|0 " }));
    // The hidden part of a line: column 1 puts a digit before the title, 0 on this property table
    // and 1 on the accounting one below. Column 0 keeps the tail of the query with its
    // placeholder, and is empty on a line without rows.
    QCOMPARE(w.Flex1->item(0, 1)->text(), QString("0Fincas de KUM"));
    QCOMPARE(w.Flex1->item(6, 0)->text(), QString("* from Movtos Where CdSe = ?"));
    QCOMPARE(w.Flex1->item(6, 1)->text(),
        QString("1Movimientos  de  la  Sección 001, de   ¡¡¡ CUALQUIER CUENTA !!!"));
    QCOMPARE(w.Flex1->item(7, 0)->text(), QString());
    QCOMPARE(
        w.lblNormas->text(), QString("Para REALMENTE GRABAR las Anulaciones, Pulsar Click en Botón DISCO"));
    // On the summary just the save and undo buttons work; the way out and the search stay closed
    // until one of them is used.
    QVERIFY(w.cmdGraba->isEnabled() && w.cmdUndo->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled() && !w.cmdSalir->isEnabled() && !w.cmdBusca->isEnabled());

    // Two answers are enough: one for the balance question and one for the final warning. The code
    // confirmation falls between them and goes to the function set above, not to a box.
    e.cajas().si().si();
    QTest::keyClick(w.Flex1, Qt::Key_F10);
    QCOMPARE(e.cajas().textos().at(0), QString("¿Asegura que el BALANCE de la Sección 001 está CUADRADO?"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Asegura que el BALANCE de la Sección 001 está CUADRADO?"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion));
    // The last question has No as its default button, so a careless Enter does not delete.
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("¿REALMENTE ANULA TODOS LOS REGISTROS?"));
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(confirmados, QStringList { "frmAnulaFinca:001" });
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.txtCdFin->text(), QString());
    QCOMPARE(w.Flex1->rowCount(), 0);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca que desee anular"));

    const Base k = Kum();
    // The three kinds of rows are checked by their own key: property tables by CdFin, accounts by
    // prefix and ledger tables by section.
    for (const QString& t : kKum)
        QCOMPARE(Cuenta(k, t, "CdFin = '001'"), 0);
    QCOMPARE(Cuenta(d, "Cuenta", kDeLaFinca), 0);
    for (const char* t : { "Secion", "Movtos", "SubCta23", "SubCta24" })
        QCOMPARE(Cuenta(d, t, "CdSe = '001'"), 0);
    QCOMPARE(ajenas(), antes);
    // What stays adds up: the expense went with its bank line.
    const auto [debe, haber] = TotalMovtos24(0);
    // What remains of 2024 is 15 and 20 on each side, so both totals come to 35.
    QCOMPARE(debe, haber);
    const auto [debeSumas, haberSumas] = TotalSumas24();
    QCOMPARE(debeSumas, haberSumas);
    // The semaphore must be green again after a run that worked.
    QCOMPARE(Filas(d, "SemaDalVex", { "Codigo", "Estado" }, "Codigo = 'S'"), QStringList { "S|V" });
}

// A section another property keeps is refused by name, at the summary and, when
// another workstation put that property there after it, at the run: nothing goes.
void TstAnulaFinca::seccionCompartidaSeRehusa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    // Set behind the window's back, before it opens. Property 003 keeps its own movements in
    // section 003.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET SeConFin = '001' WHERE CdFin = '003'"));
    const QString rehusa = "La Sección 001 es también la de la Finca 003: anularla borraría sus movimientos."
                           "\r\n\r\nCambie antes la Sección Contable de la Finca 003";
    const QStringList antes = todo();
    frmAnulaFinca w;
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    abre(e, w);
    QTest::keyClicks(w.txtCdFin, "001");
    // Drops the opening question and queues the OK for the refusal, the one box expected from the
    // Enter.
    e.cajas().limpia();
    e.cajas().ok();
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList { rehusa });
    QCOMPARE(w.Flex1->rowCount(), 0);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(todo(), antes);

    // Mended as the refusal says, the summary comes; then another workstation moves it back.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET SeConFin = '003' WHERE CdFin = '003'"));
    e.cajas().limpia();
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(w.Flex1->rowCount(), 18);
    // This also brings the tables back to the contents saved in antes, so the same snapshot serves
    // for the check after the run.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET SeConFin = '001' WHERE CdFin = '003'"));
    // Both questions are still asked and answered before the refusal, which is why three boxes are
    // expected and the refusal is the third.
    e.cajas().si().si().ok();
    QTest::keyClick(w.Flex1, Qt::Key_F10);
    QCOMPARE(e.cajas().textos().size(), 3);
    QCOMPARE(e.cajas().textos().at(2), rehusa);
    QCOMPARE(todo(), antes);
    QCOMPARE(w.Flex1->rowCount(), 18);
}

// Breaks the run after part of its deletes and checks that both bases come back whole, so the
// accounting and property deletes must stand or fall together.
void TstAnulaFinca::falloAMitadNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    frmAnulaFinca w;
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    alResumen(e, w);
    // The owners' table goes away after the summary: the accounting deletes are done
    // by the time the run reaches it.
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "ALTER TABLE " + k.tabla("Propi") + " RENAME TO PropiFuera"));
    // Taken after the rename and with the table under its new name, because the usual list would
    // ask for a Propi that is no longer there.
    const QStringList antes
        = Foto(k, { "Finca", "Concpto", "TxDeCol", "ParteProp", "PropiFuera" }) + Foto(DalVex(), kDalVex);
    e.cajas().si().si().ok();
    // Saves with the disk button where other tests use F10, so both ways in are covered.
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(Foto(k, { "Finca", "Concpto", "TxDeCol", "ParteProp", "PropiFuera" }) + Foto(DalVex(), kDalVex),
        antes);
    // The window stays on the summary.
    QCOMPARE(w.Flex1->rowCount(), 18);
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.txtCdFin->text(), QString("001"));
}

// Crosses the two engines with a second case, which gives four rows. FilasMotor() is not used
// because the extra column has to be filled in the same row.
void TstAnulaFinca::anulaLoQueHayAlGrabar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("sinFilaDeResultados");
    for (Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* n = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s", n) << int(m) << false;
        QTest::addRow("%s sin fila de resultados", n) << int(m) << true;
    }
}

// What was posted after the summary goes too, and the sums that stay end as if it
// had never been posted; a sums row that had gone is gone at the end.
void TstAnulaFinca::anulaLoQueHayAlGrabar()
{
    VELMOR_MOTOR();
    QFETCH(bool, sinFilaDeResultados);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const Base d = DalVex();
    // Property 004 starts without movements, so whatever the run finds in its section was posted
    // after the summary.
    QVERIFY(AltaFinca("004", { { "SeConFin", "004" }, { "NdPropi", 0 } }));
    QVERIFY(AltaSeccion("004", "SECCION CUATRO"));
    QVERIFY(AltaCuentaFinca("4202004", "CUENTA 4202004"));
    QVERIFY(AltaCuentaFinca("1120004", "RESERVA 4202004"));
    // Result ledgers: a previous year's movement carries into profit and loss.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Titulo") + " SET ActPas = 'G' WHERE CdTi IN ('1120', '6280')"));
    QVERIFY(AltaMovtoSumado("628000000001", "001", QDate(2023, 5, 2), "12", "H"));
    const QString resultados = "12902023";
    // The 12 posted in 2023 to a ledger marked 'G' must already have made this row in the sums of
    // 2024. It belongs to no property, and the removal of 004 has to leave it with its earlier
    // figures.
    QCOMPARE(Cuenta(d, "SubCta24", "CdCt = ?", { resultados }), 1);

    const QString deLa004 = "(CdCt LIKE '4202004%' OR CdCt LIKE '1120004%')";
    // When the results row is deleted on purpose it is left out of both snapshots, as it cannot
    // match. In the plain case "-" equals no account, so the filter excludes nothing and the row
    // is compared.
    const QVariantList fuera { sinFilaDeResultados ? resultados : QString("-") };
    const auto resto = [&] {
        const QString c = "NOT " + deLa004 + " AND CdCt <> ?";
        return Filas(d, "SubCta23", kCamposSumas, c, fuera) + Filas(d, "SubCta24", kCamposSumas, c, fuera)
            + Filas(d, "Movtos", { "RECNO", "CdCt", "CdSe", "Pts * 1.0" }, c, fuera)
            + Filas(d, "Cuenta", { "CdCt", "TxCt" }, c, fuera);
    };
    const QStringList antes = resto();
    QList<GrupoAnula> grupos;
    QVERIFY(RellenaAnulaFinca("004", "004", grupos));
    // Groups 6 and 8 are the movements and the sums of 2024, both empty before the postings that
    // follow.
    QCOMPARE(grupos.at(6).registros, 0);
    QCOMPARE(grupos.at(8).registros, 0);

    // The 40 of 2023 goes to a 'G' ledger and so reaches the shared results row as well. Taking it
    // out has to leave in that row what the earlier 12 alone had made.
    QVERIFY(AltaMovtoSumado("1120004", "004", QDate(2023, 6, 1), "40", "D"));
    QVERIFY(AltaMovtoSumado("4202004", "004", QDate(2024, 2, 1), "40", "H"));
    // With the row gone, taking the movement out must not leave a new one behind: the count at the
    // end is 0 here and 1 in the plain case.
    if (sinFilaDeResultados)
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("SubCta24") + " WHERE CdCt = ?", { resultados }));
    // Called without the window, so no question comes up and an empty list of boxes means that the
    // sums raised no warning.
    QVERIFY(AnulaFinca("004", "004"));
    QVERIFY(e.cajas().cajas().isEmpty());
    for (const char* t : { "Movtos", "Cuenta", "SubCta23", "SubCta24" })
        QCOMPARE(Cuenta(d, t, deLa004), 0);
    QCOMPARE(Cuenta(d, "SubCta24", "CdCt = ?", { resultados }), sinFilaDeResultados ? 0 : 1);
    QCOMPARE(resto(), antes);
    QCOMPARE(Cuenta(Kum(), "Finca", "CdFin = '004'"), 0);
    QCOMPARE(Cuenta(d, "Secion", "CdSe = '004'"), 0);
}

// A movement the sums cannot take out, half-way through: its message, and both
// bases as they were.
void TstAnulaFinca::sumasQueFallanNoDejanNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const Base d = DalVex();
    // Pts is left out and stays null, which is what the expected message about the missing amount
    // refers to. The row is inserted directly, since posting it through the sums is not what is
    // being tested.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Movtos") + " (CdCt, CdSe, Chafe, DoH) VALUES (?, ?, ?, ?)",
        { "4102001", "001", QDate(2024, 3, 5), "D" }));
    // A good movement after the faulty one, so the failure comes with work done before it and work
    // still to do.
    QVERIFY(AltaMovtoSumado("4202001", "001", QDate(2024, 4, 1), "8", "D"));
    const QStringList antes = todo();
    e.cajas().ok();
    QVERIFY(!AnulaFinca("001", "001"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().textos().at(0).contains("no tiene importe"));
    QCOMPARE(todo(), antes);
}

// Movements the sums cannot take out (no ledger title, no account): each one's
// message, and the run deletes them with the rest of the section.
void TstAnulaFinca::sumasQueAvisanSeBorranIgual()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const Base d = DalVex();
    // Plain inserts that do not touch the sums, as these rows have no ledger or no account to be
    // added to.
    const QString alta = "INSERT INTO " + d.tabla("Movtos") + " (CdCt, CdSe, Chafe, Pts, DoH) VALUES (?, ?, ?, ?, ?)";
    Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = '7777'");
    // The first four characters of the account give the ledger, 7777, that the warning must name.
    QVERIFY(Ejecuta(d, alta, { "777700000001", "001", QDate(2024, 3, 5), 7.0, "D" }));
    QVERIFY(Ejecuta(d, alta, { QVariant(), "001", QDate(2024, 3, 5), 7.0, "H" }));
    // Read right after the insert, so the highest Recno is that of the movement without an
    // account, which its message has to quote.
    const qint64 sinCuenta = ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toLongLong();
    const QStringList antes = ajenas();

    frmAnulaFinca w;
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    alResumen(e, w);
    // Two questions and then one warning for each odd movement, in the order they were inserted:
    // the missing ledger first and the missing account second.
    e.cajas().si().si().ok().ok();
    QTest::keyClick(w.Flex1, Qt::Key_F10);
    QCOMPARE(e.cajas().cajas().size(), 4);
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("En procedimiento 'SumaMovto', perdido Mayor 7777"));
    QCOMPARE(e.cajas().cajas().at(2).estilo, int(vbOKOnly + vbCritical));
    QCOMPARE(e.cajas().cajas().at(3).titulo, QString("Recno sin Cuenta o Valor Nulo"));
    QVERIFY(e.cajas().textos().at(3).contains("El Recno <" + QString::number(sinCuenta) + "> no tiene cuenta,"));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.Flex1->rowCount(), 0);
    // The deletes go by section, so the two movements left out of the sums are removed as well.
    for (const char* t : { "Secion", "Movtos", "SubCta23", "SubCta24" })
        QCOMPARE(Cuenta(d, t, "CdSe = '001'"), 0);
    QCOMPARE(Cuenta(Kum(), "Finca", "CdFin = '001'"), 0);
    QCOMPARE(ajenas(), antes);
}

// Walks through each point where the user can turn back, on SQLite alone, and compares both bases
// at the end of each group to show that nothing was written.
void TstAnulaFinca::preguntasYCodigos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const QStringList antes = todo();
    {
        // No at the first question closes the window.
        frmAnulaFinca w;
        // A window of its own in an inner block, so that it is destroyed before the one used for
        // the rest of the test.
        e.cajas().no();
        w.show();
        QTRY_VERIFY(!w.isVisible());
    }
    e.cajas().limpia();
    frmAnulaFinca w;
    int pedidos = 0;
    // A result of -1 refuses the code. The counter shows whether the confirmation was reached at
    // all.
    w.confirmaCodigo = [&pedidos](QWidget*, const QString&) {
        ++pedidos;
        return -1;
    };
    alResumen(e, w);
    // No to the balance question, a refused code, No to the last question: nothing moves.
    e.cajas().no();
    // No to the balance question stops the run before the code is asked for, so the counter stays
    // at 0.
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(pedidos, 0);
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(pedidos, 1);
    // One balance question from each of the two clicks. The refused code ended the second one
    // before its last question.
    QCOMPARE(e.cajas().cajas().size(), 2);
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    e.cajas().si().no();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    // Two more boxes, the balance question and the final one, which is answered No.
    QCOMPARE(e.cajas().cajas().size(), 4);
    QCOMPARE(w.Flex1->rowCount(), 18);
    QCOMPARE(todo(), antes);

    // Undo answered No keeps the summary; Yes goes back to the codes.
    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 18);
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);

    // Letters are refused; different codes are asked about, Yes by default.
    w.txtCdFin->selectAll();
    // The x is dropped as it is typed and the three digits left make a full code.
    QTest::keyClicks(w.txtCdFin, "0x03");
    QCOMPARE(w.txtCdFin->text(), QString("003"));
    // Replaces the section that property 003 brought with it, so the two codes differ and the
    // question must come up.
    w.txtCdSe->setText("001");
    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Códigos Finca y Sección DIFERENTES ¿Es CORRECTO?" });
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    // Still different and now also short of a digit: Yes to the question leads on to the notice
    // about the incomplete section.
    w.txtCdSe->setText("01");
    e.cajas().limpia();
    e.cajas().si().ok();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().at(1), QString("Completar Código de la Sección que desee anular"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(w.Flex1->rowCount(), 0);
    QCOMPARE(todo(), antes);
}

// A property and a section that do not exist: Yes goes back to the code, No goes on
// to a summary of empty rows. The summary's progress, a count in thousands and a
// ledger prefix that is no ledger title.
void TstAnulaFinca::inexistentesYResumen()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    frmAnulaFinca w;
    abre(e, w);
    QTest::keyClicks(w.txtCdFin, "09");
    e.cajas().limpia();
    // The single Yes is for the question about different codes. The notice after it has just an OK
    // button and is left to aceptaAvisos().
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    const QString corto = "Completar Código Finca que desee anular";
    QCOMPARE(e.cajas().textos(), (QStringList { "Códigos Finca y Sección DIFERENTES ¿Es CORRECTO?", corto }));
    // texto keeps the blank lines that centre the message in its box, six before and five after,
    // while textos() gives the bare sentence.
    QCOMPARE(e.cajas().cajas().at(1).texto, SaltosDeLinea(6) + corto + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(1).titulo, corto);
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbOKOnly + vbInformation));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "009");
    // Both codes are the same here, so the question about different codes does not come up and the
    // first box is about the missing property.
    QTest::keyClicks(w.txtCdSe, "009");
    const QString finca = "Finca INEXISTENTE ¿Repite Introducción Código?";
    const QString seccion = "Sección INEXISTENTE ¿Repite Introducción Código?";
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).texto, SaltosDeLinea(6) + finca + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(0).titulo, finca);
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    e.cajas().limpia();
    // No accepts the unknown property and goes on to the section; Yes there returns the focus to
    // the section box.
    e.cajas().no().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), (QStringList { finca, seccion }));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(w.Flex1->rowCount(), 0);
    e.cajas().limpia();
    // Accepting both unknown codes still builds the full summary, with no mark and a zero on each
    // of its 18 lines.
    e.cajas().no().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(w.Flex1->rowCount(), 18);
    for (int f = 0; f < 18; ++f) {
        QCOMPARE(w.Flex1->item(f, 2)->text(), QString());
        QCOMPARE(w.Flex1->item(f, 5)->text(), QString("0 "));
    }
    QCOMPARE(w.Flex1->item(1, 4)->text(), QString("Propietarios de KUM"));
    QVERIFY(w.cmdGraba->isEnabled());

    const Base d = DalVex();
    // Adds 1224 movements to the ten of datos(), which makes 1234, enough for a thousands
    // separator. Their amount is 0, so no balance changes.
    QVERIFY(Ejecuta(d,
        "INSERT INTO " + d.tabla("Movtos")
            + " (CdCt, CdSe, Chafe, Pts, DoH) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
              "WHERE i < 1224) SELECT '4202001', '001', ?, 0, 'D' FROM n",
        { QDate(2024, 3, 5) }));
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = '1120'"));
    QStringList progreso;
    QList<GrupoAnula> grupos;
    QVERIFY(RellenaAnulaFinca("001", "001", grupos, [&progreso](const QString& t) { progreso << t; }));
    // Two messages for each of the 18 groups, one when the search starts and one with its result,
    // and a closing one.
    QCOMPARE(progreso.size(), 37);
    QCOMPARE(progreso.mid(0, 4),
        (QStringList { "Busca Fincas de KUM", "Encontrados 1 Fincas de KUM", "Busca Propietarios de KUM",
            "Encontrados 2 Propietarios de KUM" }));
    const QString movtos = "Movimientos  de  la  Sección 001, de   ¡¡¡ CUALQUIER CUENTA !!!";
    // Position 13 is the result of group 6, since 2 x 6 + 1 = 13. The count has no thousands
    // separator here, unlike in the grid.
    QCOMPARE(progreso.at(13), "Encontrados 1234 " + movtos);
    // Position 23 is the result of group 11, ledger 4300, which has no accounts and so gets the
    // other wording.
    QCOMPARE(progreso.at(23), QString("No Existen Cuentas de Clientes"));
    QCOMPARE(progreso.last(), QString("Fin Rellenado del Fichero Comodo"));
    // The last group is ledger 1120, whose title was deleted above. The group is still listed,
    // under a fixed text.
    QCOMPARE(grupos.last().titulo, QString("Cuentas  de Titulo Inexistente"));

    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(w.Flex1->rowCount(), 18);
    // The grid writes the same 1234 with a point and a trailing space.
    QCOMPARE(w.Flex1->item(6, 5)->text(), QString("1.234 "));
    QCOMPARE(w.Flex1->item(17, 4)->text(), QString("Cuentas  de Titulo Inexistente"));
}

// A summary whose query cannot run: the error box, and the window back on the codes
// with an empty grid.
void TstAnulaFinca::resumenQueFalla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "ALTER TABLE " + d.tabla("SubCta24") + " RENAME TO SubCtaFuera"));
    frmAnulaFinca w;
    abre(e, w);
    QTest::keyClicks(w.txtCdFin, "001");
    e.cajas().limpia();
    e.cajas().ok();
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(w.Flex1->rowCount(), 0);
    // The buttons are back as they were before the summary, so the user can try again or leave.
    QVERIFY(w.cmdAnula->isEnabled() && w.cmdSalir->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled() && !w.cmdUndo->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca que desee anular"));
}

// The two code boxes as typed: every finding in the labels and the status line, never a
// box; Escape back to the code on entry, then to Exit; F10 idle before the preview; the
// search over the property accounts; the first question asked only once.
void TstAnulaFinca::codigosTecleados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    // A longer account under the same property: 4202, then 001, then 99. The search will return
    // this one, to show that the property code is cut out of it.
    QVERIFY(AltaCuentaFinca("420200199", "OTRA DE LA UNO"));
    frmAnulaFinca w;
    QList<PeticionBusca> pedidas;
    // Keeps the request and answers with the Recno of the longer account, as a user picking that
    // row would.
    w.buscador = [&pedidas](const PeticionBusca& p) {
        pedidas << p;
        return ValorUnico(
            p.conexion, "SELECT RECNO FROM " + p.conexion.tabla("Cuenta") + " WHERE CdCt = '420200199'")
            .toLongLong();
    };
    abre(e, w);
    e.cajas().limpia();
    QTest::keyClicks(w.txtCdFin, "0");
    QCOMPARE(w.lblTxFin->text(), QString("Completar Código de la Finca que desee anular"));
    QCOMPARE(w.lblNormas->text(), w.lblTxFin->text());
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    // With the 0 already typed this makes 009, a full code without a property. The focus still
    // moves on, because typing reports in the labels and does not stop the user.
    QTest::keyClicks(w.txtCdFin, "09");
    for (QLabel* l : { w.lblNdCols, w.lblPeriLiq, w.lblToHonor })
        QCOMPARE(l->text(), QString("INEX"));
    QCOMPARE(w.lblTxFin->text(), QString("Finca INEXISTENTE"));
    QCOMPARE(w.txtCdSe->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);

    // The section: incomplete, then unknown, which sends the focus on to the preview.
    QTest::keyClicks(w.txtCdSe, "0a0");
    QCOMPARE(w.txtCdSe->text(), QString("00"));
    QCOMPARE(w.lblTxSe->text(), QString("Completar Código de la Sección que desee anular"));
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QTest::keyClicks(w.txtCdSe, "9");
    QCOMPARE(w.lblTxSe->text(), QString("Sección INEXISTENTE"));
    QCOMPARE(QApplication::focusWidget(), w.cmdAnula);
    QCOMPARE(w.lblNormas->text(), QString("Para ver el Resumen de Registros a ANULAR: pulsar INTRO"));
    // Without a summary F10 must not even ask the first question of the run.
    QTest::keyClick(w.cmdAnula, Qt::Key_F10);
    QVERIFY(e.cajas().cajas().isEmpty());

    w.txtCdFin->setFocus();
    // Entering the box selects its text, so the 4 replaces 009 instead of being added to it.
    QTest::keyClicks(w.txtCdFin, "4");
    QCOMPARE(w.txtCdFin->text(), QString("4"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    // The first Escape brings back the code the box had on entry, selected again; the second, with
    // nothing to undo, goes to the Exit button.
    QCOMPARE(w.txtCdFin->text(), QString("009"));
    QCOMPARE(w.txtCdFin->selectedText(), QString("009"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);

    w.txtCdFin->setFocus();
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas.at(0).tabla, QString("Cuenta"));
    QCOMPARE(pedidas.at(0).valorDesde, QString("4202"));
    // The code is the three characters after 4202 in the chosen account. The label then shows the
    // title of the property's own account, 4202001, not that of the longer one.
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202001"));
    QCOMPARE(w.txtCdSe->text(), QString("001"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);

    // Back from another window: no question.
    QWidget otra;
    // Activating another window and coming back repeats the activation that asked the first
    // question. The boxes were cleared at the start, so an empty list proves that it was not asked
    // again.
    Activa(otra);
    Activa(w);
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(w.isVisible());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstAnulaFinca)
#include "tst_anulafinca.moc"
