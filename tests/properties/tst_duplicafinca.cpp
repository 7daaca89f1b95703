/*
 * Tests the duplication of a property into another code, through the window frmDuplicaFinca and,
 * in one test, through RellenaDuplicaFinca and DuplicaFinca directly. Each test builds its own
 * environment, fills the source 001 with fuente(), adds what the target 002 needs, and then types
 * the codes, asks for the preview grid and saves. Results are read back from the Kum and DalVex
 * databases, and foto() taken before and after shows when nothing may have changed. Answers to
 * message boxes are queued in e.cajas() before the click that raises the boxes, in the order they
 * will appear.
 */
#include "CuentaReloj.h"
#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "properties/FunDuplicaFinca.h"
#include "properties/frmDuplicaFinca.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so both names must change together. The slots without one, comprobaciones and
// codigosTecleados, run once, on SQLite.
class TstDuplicaFinca : public QObject
{
    Q_OBJECT
private slots:
    void copiaEnFincaNueva_data() { FilasMotor(); }
    void copiaEnFincaNueva();
    void destinoOcupadoNoSeToca_data();
    void destinoOcupadoNoSeToca();
    void propietariosTrasLosDelDestino_data() { FilasMotor(); }
    void propietariosTrasLosDelDestino();
    void comprobaciones();
    void codigosTecleados();
    void falloAMitadNoDejaNada_data() { FilasMotor(); }
    void falloAMitadNoDejaNada();
};

namespace
{

// The tables foto() compares, by database. A table missing from these lists could change without
// the "nothing was touched" checks noticing, so one newly written by the duplication belongs here
// too.
const QStringList kKum { "Finca", "Propi", "Concpto", "TxDeCol", "ParteProp" };
const QStringList kDalVex { "Secion", "Cuenta", "Movtos" };

// Rows of a table without Recno and the fields left out, in key order.
QStringList filasMenos(const Base& b, const QString& tabla, const QString& condicion,
    const QVariantList& valores, const QStringList& fuera, const QString& orden)
{
    // This query serves to learn the table's field names from its record; the rows returned come
    // from the second read, by Filas, once the unwanted fields are known. Values are bound, while
    // table, condition and order go into the text as they are.
    auto q = Consulta(
        b, "SELECT * FROM " + b.tabla(tabla) + " WHERE " + condicion + " ORDER BY " + orden, valores);
    QStringList r;
    // A failed query gives the single row "error", which cannot be taken for the empty list of a
    // condition that matches nothing.
    if (!q)
        return { "error" };
    const QSqlRecord rec = q->record();
    QStringList campos;
    for (int i = 0; i < rec.count(); ++i) {
        const QString n = rec.fieldName(i);
        // Names are compared without case because PostgreSQL folds unquoted names to lower case
        // and SQLite keeps them as declared. RECNO is left out since it identifies the row, and a
        // copy has its own.
        if (n.compare("RECNO", Qt::CaseInsensitive) != 0 && !fuera.contains(n, Qt::CaseInsensitive))
            campos << n;
    }
    return Filas(b, tabla, campos, condicion, valores);
}

// A source property 001 with three owners, two concepts, two columns, parts, its
// section and its accounts; property 010 and its account are of another property.
void fuente()
{
    // NdPropi and NdCols must agree with the owners and columns added below: the window shows and
    // adds up the 3 stored here. A QVERIFY that fails in this helper returns from fuente() alone;
    // the calling test goes on with the failure recorded.
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "Sufijo", "001" }, { "NdPropi", 3 }, { "NdCols", 2 }, { "PeriLiq", "T" },
            { "ToHonor", 100.0 }, { "FaseLiq", "LIQUID" }, { "FeIniLiq", QDate(2024, 1, 1) },
            { "Presi01", "PRESIDENTE" }, { "Observa", "OBSERVACIONES" } }));
    // Three owners by two columns give the 6 ParteProp rows the preview counts. Each owner also
    // gets an account made of 4302, the property and the owner: 4302001001 to 4302001003.
    for (const char* p : { "001", "002", "003" }) {
        QVERIFY(AltaPropietario("001", p, QString("PROPIETARIO ") + p));
        QVERIFY(AltaParte("001", p, 1, "10.5"));
        QVERIFY(AltaParte("001", p, 2, "20"));
        QVERIFY(AltaCuentaFinca(QString("4302001") + p, QString("CUENTA PROPIETARIO ") + p));
    }
    QVERIFY(AltaConcepto("001", "01", "AGUA", 1));
    QVERIFY(AltaConcepto("001", "02", "LUZ", 2));
    QVERIFY(AltaColumna("001", 1, "GENERAL", "31.5"));
    QVERIFY(AltaColumna("001", 2, "ESCALERA", "60"));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    // Seven of the eight accounts of the property itself. The eighth, 1120, is missing on purpose
    // from this list: it is added below with a longer code, and a test that needs the plain
    // 1120001 adds it.
    for (const char* m : { "4202", "4102", "5722", "4300", "1852", "5550", "1172" })
        QVERIFY(AltaCuentaFinca(QString(m) + "001", QString("COMUNIDAD UNO ") + m));
    // An account with the owners' prefix but no owner digits. The duplication must pass it by, so
    // no 4302002 is expected in the target and the comparisons leave 4302001 out.
    QVERIFY(AltaCuentaFinca("4302001", "NO ES DE PROPIETARIO"));
    // The reserve account goes on after the property code: the target's drops it.
    QVERIFY(AltaCuentaFinca("112000199", "OTRA DE LA UNO", "BANCO DOS", "00491500051234567892"));
    QVERIFY(
        AltaFinca("010", { { "SeConFin", "010" }, { "NdPropi", 1 }, { "PeriLiq", "T" }, { "NdCols", 2 } }));
    QVERIFY(AltaCuentaFinca("4202010", "COMUNIDAD DIEZ"));
}

// Types the four codes; the target section may not exist.
void tecleaCodigos(frmDuplicaFinca& w, const QString& s, const QString& t, const QString& ts)
{
    // The window gets its focus through the event loop, so the first check waits. After that the
    // third digit of a code moves the focus at once, from the source to the target and from there
    // to the target's section, which plain comparisons can check.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClicks(w.txtCdFin[0], s);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    QTest::keyClicks(w.txtCdFin[1], t);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe[1]);
    // The section box may already hold the section taken from the target property; with its text
    // selected, the typed code replaces it instead of being added to it.
    w.txtCdSe[1]->selectAll();
    QTest::keyClicks(w.txtCdSe[1], ts);
}

// Contents of the listed tables of both databases as one list. Two of these compared equal show
// that neither database was changed in between.
QStringList foto()
{
    return Foto(Kum(), kKum) + Foto(DalVex(), kDalVex);
}

} // namespace

// Copies 001 to a code with no property record: checks the labels, the preview and its questions,
// the save with its hourglass, and then the copied records table by table. One target account
// exists beforehand, to show that the copy reuses its row.
void TstDuplicaFinca::copiaEnFincaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    fuente();
    // An account already in the ledger with the target's code, with a movement.
    const Base d = DalVex();
    QVERIFY(AltaCuentaFinca("5722002", "YA ESTABA", "BANCO VIEJO"));
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Movtos") + " (CdCt, CdSe, Chafe, DoH) VALUES (?, ?, ?, ?)",
        { "5722002", "002", QDate(2024, 3, 1), "D" }));
    // RECNO is kept along with the code so that the end of the test can tell an updated row from
    // one deleted and inserted again.
    const QStringList yaEstaba = Filas(d, "Cuenta", { "RECNO", "CdCt" }, "CdCt = '5722002'");
    const QStringList movtos = Filas(d, "Movtos", { "RECNO", "CdCt" });

    frmDuplicaFinca w;
    QStringList confirmados;
    // Stands in for the step that has the code confirmed before copying. It notes who asked and
    // for which code, and its 1 lets the copy go on; further down it must have been asked once,
    // for the source 001.
    w.confirmaCodigo = [&confirmados](QWidget* llamante, const QString& cdFin) {
        confirmados << llamante->objectName() + ":" + cdFin;
        return 1;
    };
    QCOMPARE(w.windowTitle(), QString("Duplicación Datos de Finca y TODOS SUS FICHEROS ASOCIADOS"));
    // The window's own picture buttons carry no tip.
    for (const QPushButton* b : { w.cmdVerFlex, w.cmdUndo, w.cmdGraba })
        QCOMPARE(b->toolTip(), QString());
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca Original a Leer Datos"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("Indicar Código de la Finca Destino"));
    tecleaCodigos(w, "001", "002", "002");
    QCOMPARE(w.txtCdSe[0]->text(), QString("001"));
    QCOMPARE(w.lblTxSe[0]->text(), QString("SECCION UNO"));
    QCOMPARE(w.lblTxFin[0]->text(), QString("COMUNIDAD UNO 4202"));
    QCOMPARE(w.lblNdProp[0]->text(), QString("3"));
    QCOMPARE(w.lblToHonor[0]->text(), QString("100,00 "));
    QVERIFY(w.lblNewFinca->isVisible());
    QCOMPARE(w.lblTxFin[1]->text(), QString("Finca Destino INEXISTENTE"));
    // The target's label shows its owners after the copy: none of its own plus the source's 3.
    // With 5 of its own it would show 8.
    QCOMPARE(w.lblNdProp[1]->text(), QString("3"));
    QCOMPARE(w.lblTxSe[1]->text(), QString("Sección INEXISTENTE"));
    QCOMPARE(QApplication::focusWidget(), w.cmdVerFlex);

    const QStringList antes = foto();
    // Two answers because neither the target property nor its section exists: the first box asks
    // about the property, the second about the section.
    e.cajas().si().si();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(),
        (QStringList { "Finca Destino INEXISTENTE\r\n\r\n\r\n       ¿CORRECTO?",
            "Finca Destino con Sección INEXISTENTE\r\n\r\n\r\n       ¿CORRECTO?" }));
    // With the second button as default, a plain Enter answers No, so going on with a missing
    // target takes a deliberate Yes.
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    // Five groups of Kum, one for the section and nine of accounts: eight for the property's own
    // accounts and one for the three owners' accounts together.
    QCOMPARE(w.Flex1->rowCount(), 15);
    QVERIFY(w.cmdGraba->isEnabled() && w.cmdUndo->isEnabled());
    QVERIFY(!w.cmdVerFlex->isEnabled() && !w.cmdSalir->isEnabled() && !w.FrameInicial->isEnabled());
    QCOMPARE(
        w.lblNormas->text(), QString("Para REALMENTE GRABAR la Duplicación, Pulsar Click en Botón DISCO"));
    QStringList filas;
    for (int f = 0; f < w.Flex1->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= 8; ++c)
            celdas << w.Flex1->item(f, c)->text();
        filas << celdas.join('|');
    }
    const QString m = Constantes().DibujoCarita;
    // The last two columns are the source and target codes, with XXX for the part that varies from
    // record to record. The +000 is what is added to each owner number, the owners the target
    // already has; it also applies to the parts and to the owners' accounts, which carry the same
    // number.
    QCOMPARE(filas,
        (QStringList { m + "|Kum||Finca|1 |Código Finca|001|002",
            m + "|Kum||Propi|3 |Nº de Propietarios|001 XXX|002 XXX+000",
            m + "|Kum||Concpto|2 |Conceptos Codificados de la Finca|001 XXX|002 XXX",
            m + "|Kum||TxDeCol|2 |Nombres de Columnas de Finca|001|002",
            m + "|Kum||ParteProp|6 |Coef.por Columna de Propietarios|001 XXX|002 XXX+000",
            m + "|DalVex||Secion|1 |Sección Contable Finca|001|002",
            m + "|DalVex||Cuenta|1 |Cuenta Finca, Receptora de Gastos|4202 001|4202 002",
            m + "|DalVex||Cuenta|1 |Cuenta del Administrador|4102 001|4102 002",
            m + "|DalVex||Cuenta|1 |Cuenta del Banco de la Finca|5722 001|5722 002",
            m + "|DalVex||Cuenta|1 |Cuenta Cliente (O sea, la Finca)|4300 001|4300 002",
            m + "|DalVex||Cuenta|1 |Cuenta Descuadre|5550 001|5550 002",
            m + "|DalVex||Cuenta|1 |Cuenta Deposito|1852 001|1852 002",
            m + "|DalVex|Propi|Cuenta|3 |Cuentas de Propietarios|4302 001 XXX|4302 002 XXX+000",
            m + "|DalVex||Cuenta|1 |Cuenta Provisión de Fondos|1172 001|1172 002",
            m + "|DalVex||Cuenta|1 |Cuenta Reserva Legal|1120 001|1120 002" }));
    // The preview only reads: up to here neither database may have changed.
    QCOMPARE(foto(), antes);

    e.cajas().limpia();
    e.cajas().si().ok();
    // Starts at -1 so that the later check for a positive level fails both when the end box never
    // shows and when it shows with the hourglass already gone.
    int relojAlFin = -1;
    e.cajas().alMostrar = [&](const Caja& c) {
        if (c.texto.contains("Fin del Proceso sin Detectar Errores"))
            relojAlFin = CuentaReloj::niveles();
    };
    {
        const CuentaReloj reloj;
        QTest::keyClick(w.Flex1, Qt::Key_F10);
        // The hourglass from the start of the copy through its end box; the entry state
        // restores the pointer.
        const QStringList llamadas = CuentaReloj::llamadas();
        int nivel = 0;
        // Adds up the calls, +1 for each that sets the pointer and -1 for each that restores it,
        // and wants the sum above zero before the last one. For + + - - the sums checked are 1, 2
        // and 1; the last call, which brings it to 0, is left out of the loop.
        for (int i = 0; i + 1 < llamadas.size(); ++i) {
            nivel += llamadas.at(i).startsWith('+') ? 1 : -1;
            QVERIFY2(nivel > 0, qPrintable(llamadas.join(' ')));
        }
        QVERIFY(relojAlFin > 0);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    // The hook refers to relojAlFin, which is declared after e and destroyed before it, so it is
    // dropped once its box has been seen.
    e.cajas().alMostrar = {};
    QCOMPARE(confirmados, QStringList { "frmDuplicaFinca:001" });
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿REALMENTE DUPLICA TODOS LOS REGISTROS?"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(e.cajas().textos().at(1), QString("Fin del Proceso sin Detectar Errores"));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.Flex1->rowCount(), 0);
    QVERIFY(w.cmdVerFlex->isEnabled() && !w.cmdGraba->isEnabled());

    // Record by record.
    const Base k = Kum();
    // The fields left out are those the copy sets or adds up for the target instead of taking them
    // as they are; the next two comparisons check them by value.
    QCOMPARE(filasMenos(k, "Finca", "CdFin = ?", { "002" }, { "CdFin", "SeConFin", "NdPropi", "ToHonor", "RevLiq" },
                 "CdFin"),
        filasMenos(
            k, "Finca", "CdFin = ?", { "001" }, { "CdFin", "SeConFin", "NdPropi", "ToHonor", "RevLiq" }, "CdFin"));
    // The copy is a write of the target's settlement cycle.
    QCOMPARE(Filas(k, "Finca", { "CdFin", "RevLiq" }, "CdFin IN (?, ?)", { "001", "002" }), (QStringList { "001|0", "002|1" }));
    QCOMPARE(Filas(k, "Finca", { "CdFin", "SeConFin", "NdPropi", "ToHonor * 1.0" }, "CdFin = ?", { "002" }),
        QStringList { "002|002|3|100.0000" });
    const QList<std::pair<QString, QString>> tablas { { "Propi", "CdPro" }, { "Concpto", "CdCo" },
        { "TxDeCol", "CdCol" }, { "ParteProp", "CdPro, CdCol" } };
    for (const auto& [tabla, orden] : tablas) {
        const QStringList copia = filasMenos(k, tabla, "CdFin = ?", { "002" }, { "CdFin" }, orden);
        // Without this, two empty lists would compare equal and a table that was not copied would
        // pass.
        QVERIFY(!copia.isEmpty());
        QCOMPARE(copia, filasMenos(k, tabla, "CdFin = ?", { "001" }, { "CdFin" }, orden));
    }
    QCOMPARE(Filas(d, "Secion", { "CdSe", "TxSe" }, "CdSe IN ('001', '002')"),
        (QStringList { "001|SECCION UNO", "002|SECCION UNO" }));
    // The four underscores stand for the account's first four digits, then comes the property,
    // then anything. Eleven accounts: eight of the property and three of owners. 112000199 arrives
    // as 1120002, without its last digits.
    QCOMPARE(Filas(d, "Cuenta", { "CdCt" }, "CdCt LIKE '____002%'"),
        (QStringList { "1120002", "1172002", "1852002", "4102002", "4202002", "4300002",
            "4302002001",
            "4302002002", "4302002003", "5550002", "5722002" }));
    QCOMPARE(filasMenos(d, "Cuenta", "CdCt LIKE '____002%'", {}, { "CdCt" }, "CdCt"),
        filasMenos(d, "Cuenta", "CdCt LIKE '____001%' AND CdCt <> '4302001'", {}, { "CdCt" }, "CdCt"));
    QCOMPARE(Cuenta(d, "Cuenta", "CdCt = '4202010'"), 1);
    // The account that was there took the source's data in its own row; its
    // movement stays where it was.
    QCOMPARE(Filas(d, "Cuenta", { "RECNO", "CdCt" }, "CdCt = '5722002'"), yaEstaba);
    QCOMPARE(Filas(d, "Cuenta", { "TxCt", "Banco" }, "CdCt = '5722002'"),
        QStringList { "COMUNIDAD UNO 5722|BANCO UNO" });
    QCOMPARE(Filas(d, "Movtos", { "RECNO", "CdCt" }), movtos);
}

// Four reasons to refuse, each on both engines, make eight rows. The text caso chooses what the
// test adds to the data, and mensaje is the exact refusal expected, so both must be changed
// together.
void TstDuplicaFinca::destinoOcupadoNoSeToca_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    for (Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* n = m == Motor::SQLite ? "sqlite" : "postgres";
        // The target's record says 0 owners, so nothing is added to the source's numbers and its
        // owner 002 would land on the 002 already there.
        QTest::addRow("%s propietario", n)
            << int(m) << "propietario"
            << "La Finca Destino 002 ya tiene el Propietario 002: NO SE DUPLICA NADA";
        QTest::addRow("%s cuenta de propietario", n)
            << int(m) << "cuenta de propietario"
            << "Ya existe la Cuenta 4302002001 en Contabilidad: NO SE DUPLICA NADA";
        // The property's own accounts lose whatever follows the property code, so 1120001 and
        // 112000199 both become 1120002.
        QTest::addRow("%s dos cuentas de la finca en una", n)
            << int(m) << "dos cuentas de la finca en una"
            << "Las Cuentas 1120001 y 112000199 irían a la misma Cuenta 1120002: NO SE DUPLICA NADA";
        // A01 and B01 are not owner numbers; both come out as 000, so the two accounts would share
        // 4302002000.
        QTest::addRow("%s dos cuentas en una", n)
            << int(m) << "dos cuentas en una"
            << "Las Cuentas 4302001A01 y 4302001B01 irían a la misma Cuenta 4302002000: NO SE DUPLICA NADA";
    }
}

// These clashes do not stop the preview, which still lists its 15 groups. They are found when
// saving, after the question is answered Yes, and must leave both databases as they were.
void TstDuplicaFinca::destinoOcupadoNoSeToca()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    fuente();
    if (caso == "propietario") {
        // The target's owner count does not say that it has owners already.
        QVERIFY(AltaFinca(
            "002", { { "SeConFin", "002" }, { "NdPropi", 0 }, { "NdCols", 2 }, { "PeriLiq", "T" } }));
        QVERIFY(AltaCuentaFinca("4202002", "PROPIA DE LA DOS"));
    }
    if (caso == "propietario")
        QVERIFY(AltaPropietario("002", "002", "YA ESTABA"));
    else if (caso == "cuenta de propietario")
        QVERIFY(AltaCuentaFinca("4302002001", "YA ESTABA"));
    else if (caso == "dos cuentas de la finca en una")
        QVERIFY(AltaCuentaFinca("1120001", "RESERVA DE LA UNO"));
    else
        for (const char* c : { "4302001A01", "4302001B01" })
            QVERIFY(AltaCuentaFinca(c, "NUMERO NO VALIDO"));
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    const QStringList antes = foto();

    frmDuplicaFinca w;
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    Activa(w);
    tecleaCodigos(w, "001", "002", "002");
    e.cajas().aceptaAvisos();
    // In the other cases property 002 does not exist, so the preview asks about it and needs a
    // Yes. Its section exists in all of them, so there is no second question.
    if (caso != "propietario")
        e.cajas().si();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 15);
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    // The first text is the question before saving; exactly one box, the refusal, may follow it.
    QCOMPARE(e.cajas().textos().mid(1), QStringList { mensaje });
    QCOMPARE(foto(), antes);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
}

// Copies onto a property that already has data. Its owners stay and the source's are numbered
// after them, fees are added up, and the remaining data checked here comes from the source,
// replacing records with the same code and keeping those the source lacks.
void TstDuplicaFinca::propietariosTrasLosDelDestino()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    fuente();
    QVERIFY(AltaFinca("002",
        { { "SeConFin", "002" }, { "NdPropi", 5 }, { "NdCols", 2 }, { "PeriLiq", "T" }, { "ToHonor", 50.0 },
            { "Presi01", "OTRO" } }));
    for (const char* p : { "001", "002", "003", "004", "005" })
        QVERIFY(AltaPropietario("002", p, "DE LA DOS"));
    QVERIFY(AltaConcepto("002", "01", "AGUA DE LA DOS", 1));
    QVERIFY(AltaConcepto("002", "09", "SOLO DE LA DOS", 1));
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    // The target's own accounts, made with it, take the source's data in their rows.
    for (const char* m : { "4202", "4102", "5722", "4300", "1852", "5550", "1172", "1120" })
        QVERIFY(AltaCuentaFinca(QString(m) + "002", QString("PROPIA DE LA DOS ") + m, "BANCO TRES"));
    // Without a final % this matches seven-character codes alone, so the owners' accounts added by
    // the copy do not enter the comparison of rows.
    const QString suyas = "CdCt LIKE '____002'";
    const QStringList recnos = Filas(DalVex(), "Cuenta", { "RECNO", "CdCt" }, suyas);
    QCOMPARE(recnos.size(), 8);

    frmDuplicaFinca w;
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    Activa(w);
    tecleaCodigos(w, "001", "002", "002");
    QVERIFY(!w.lblNewFinca->isVisible());
    QCOMPARE(w.lblNdProp[1]->text(), QString("8"));
    QCOMPARE(w.lblToHonor[1]->text(), QString("150,00 "));
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    // Row 1 is the owners' group. The target has 5, so the source's 001 becomes 006, 002 becomes
    // 007 and 003 becomes 008; the parts and accounts below must carry the same new numbers.
    QCOMPARE(w.Flex1->item(1, 8)->text(), QString("002 XXX+005"));
    e.cajas().si().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().value(1), QString("Fin del Proceso sin Detectar Errores"));
    const Base k = Kum();
    QCOMPARE(Filas(k, "Propi", { "CdPro", "TxPropi" }, "CdFin = '002'"),
        (QStringList { "001|DE LA DOS", "002|DE LA DOS", "003|DE LA DOS", "004|DE LA DOS", "005|DE LA DOS",
            "006|PROPIETARIO 001", "007|PROPIETARIO 002", "008|PROPIETARIO 003" }));
    QCOMPARE(Filas(k, "ParteProp", { "CdPro" }, "CdFin = '002' AND CdCol = 1"),
        (QStringList { "006", "007", "008" }));
    QCOMPARE(Filas(DalVex(), "Cuenta", { "CdCt", "TxCt" }, "CdCt LIKE '4302002%'"),
        (QStringList { "4302002006|CUENTA PROPIETARIO 001", "4302002007|CUENTA PROPIETARIO 002",
            "4302002008|CUENTA PROPIETARIO 003" }));
    QCOMPARE(Filas(DalVex(), "Cuenta", { "RECNO", "CdCt" }, suyas), recnos);
    // AND binds before OR: the seven-character accounts of 001 except 4302001, plus 112000199,
    // whose data goes to the target's 1120002.
    QCOMPARE(filasMenos(DalVex(), "Cuenta", suyas, {}, { "CdCt" }, "CdCt"),
        filasMenos(DalVex(), "Cuenta", "CdCt LIKE '____001' AND CdCt <> '4302001' OR CdCt = '112000199'", {},
            { "CdCt" }, "CdCt"));
    QCOMPARE(Filas(DalVex(), "Cuenta", { "CdCt", "TxCt", "Banco" }, "CdCt IN ('4202002', '1120002')"),
        (QStringList { "1120002|OTRA DE LA UNO|BANCO DOS", "4202002|COMUNIDAD UNO 4202|BANCO UNO" }));
    // 5 + 3 owners and 50 + 100 of fees, while the president is the source's and not the target's
    // OTRO.
    QCOMPARE(Filas(k, "Finca", { "NdPropi", "ToHonor * 1.0", "Presi01" }, "CdFin = '002'"),
        QStringList { "8|150.0000|PRESIDENTE" });
    // Concept 01 exists in both and takes the source's text, 02 is new, and 09, which the source
    // lacks, stays.
    QCOMPARE(Filas(k, "Concpto", { "CdCo", "TxCoKUM" }, "CdFin = '002'"),
        (QStringList { "01|AGUA", "02|LUZ", "09|SOLO DE LA DOS" }));
}

// The checks made before the preview, one refusal at a time. Property 002 is there to exceed the
// owner limit and 003 to differ in its settlement period, M against the source's T.
void TstDuplicaFinca::comprobaciones()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    fuente();
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    QVERIFY(
        AltaFinca("002", { { "SeConFin", "002" }, { "NdPropi", 997 }, { "NdCols", 2 }, { "PeriLiq", "T" } }));
    QVERIFY(
        AltaFinca("003", { { "SeConFin", "002" }, { "NdPropi", 1 }, { "NdCols", 2 }, { "PeriLiq", "M" } }));
    frmDuplicaFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // The letter and the point are refused, which leaves two digits and the label asking to
    // complete the code. The third digit makes it 011, a complete code that is looked up and not
    // found.
    QTest::keyClicks(w.txtCdFin[0], "0a1.");
    QCOMPARE(w.txtCdFin[0]->text(), QString("01"));
    QCOMPARE(w.lblTxFin[0]->text(), QString("Completar Código de la Finca Original a Leer Datos"));
    QTest::keyClicks(w.txtCdFin[0], "1");
    QCOMPARE(w.txtCdFin[0]->text(), QString("011"));
    QCOMPARE(w.lblNdCols[0]->text(), QString("INEX"));
    QCOMPARE(w.lblTxFin[0]->text(), QString("Finca Original INEXISTENTE"));

    struct Paso {
        QString s, t, ts, mensaje;
        QLineEdit* foco;
    };
    // Each row is valid for the checks of the rows before it, so its own message is the one shown.
    // In the last, 997 owners plus the source's 3 make 1000, one over the limit.
    const QList<Paso> pasos {
        { "001", "", "", "Completar Código Finca Destino", w.txtCdFin[1] },
        { "001", "001", "001", "Finca Original y Destino con el Mismo Código", w.txtCdFin[0] },
        { "001", "003", "002", "Finca Original y Destino con Diferente Periodo de Liquidación",
            w.txtCdFin[0] },
        { "001", "002", "002", "La Finca Destino tendría más de 999 Propietarios", w.txtCdFin[0] },
    };
    for (const Paso& p : pasos) {
        w.txtCdFin[0]->setFocus();
        // The order matters: a change of source empties the target's section, and a target that
        // exists fills it in, so the section is written last.
        w.txtCdFin[0]->setText(p.s);
        w.txtCdFin[1]->setText(p.t);
        w.txtCdSe[1]->setText(p.ts);
        e.cajas().limpia();
        e.cajas().ok();
        QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
        QCOMPARE(e.cajas().textos().constLast(), p.mensaje);
        QCOMPARE(QApplication::focusWidget(), p.foco);
        QCOMPARE(w.Flex1->rowCount(), 0);
    }
    // A question answered No stops with the focus on its box.
    w.txtCdFin[1]->setText("004");
    w.txtCdSe[1]->setText("002");
    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Finca Destino INEXISTENTE\r\n\r\n\r\n       ¿CORRECTO?" });
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    // Undo answered No keeps the grid; F10 does nothing while the save button is off.
    e.cajas().limpia();
    QTest::keyClick(w.txtCdFin[0], Qt::Key_F10);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The codes as typed: the target's labels add the source's owners and fees, 997 + 3
// owners are refused; Escape puts back the code on entry, then goes to Exit; a changed
// source empties what the target took from it but its owner count.
void TstDuplicaFinca::codigosTecleados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    fuente();
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    QVERIFY(AltaFinca("002",
        { { "SeConFin", "002" }, { "NdPropi", 997 }, { "NdCols", 2 }, { "PeriLiq", "T" },
            { "ToHonor", 50.0 } }));
    // The name shown for a property is the title of its account 4202 plus the code; this one gives
    // the target the label COMUNIDAD DOS.
    QVERIFY(AltaCuentaFinca("4202002", "COMUNIDAD DOS"));
    frmDuplicaFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClicks(w.txtCdFin[0], "001");
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    QCOMPARE(w.lblNormas->text(), QString("COMUNIDAD UNO 4202"));
    QTest::keyClicks(w.txtCdFin[1], "002");
    QVERIFY(w.lblNewFinca->isHidden());
    QCOMPARE(w.lblTxFin[1]->text(), QString("COMUNIDAD DOS"));
    QCOMPARE(w.lblNdProp[1]->text(), QString("1000"));
    QCOMPARE(w.lblToHonor[1]->text(), QString("150,00 "));
    QCOMPARE(w.lblPeriLiq[1]->text(), QString("T"));
    QCOMPARE(w.txtCdSe[1]->text(), QString("002"));
    QCOMPARE(w.lblTxSe[1]->text(), QString("SECCION DOS"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe[1]);
    e.cajas().ok();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "La Finca Destino tendría más de 999 Propietarios" });
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.Flex1->rowCount(), 0);

    w.txtCdFin[1]->setFocus();
    // Entering the box selects its text, so the first accepted key replaces 002 instead of being
    // added to it; the x is refused and the 5 stays alone.
    QTest::keyClicks(w.txtCdFin[1], "x5");
    QCOMPARE(w.txtCdFin[1]->text(), QString("5"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("Completar Código de la Finca Destino"));
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Escape);
    QCOMPARE(w.txtCdFin[1]->text(), QString("002"));
    QCOMPARE(w.txtCdFin[1]->selectedText(), QString("002"));
    QCOMPARE(w.lblNdProp[1]->text(), QString("1000"));
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);

    w.txtCdFin[0]->setFocus();
    QTest::keyClicks(w.txtCdFin[0], "0");
    QCOMPARE(w.lblTxFin[0]->text(), QString("Completar Código de la Finca Original a Leer Datos"));
    for (QLabel* l : { w.lblTxFin[1], w.lblNdCols[1], w.lblPeriLiq[1], w.lblToHonor[1] })
        QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName() + " " + l->text()));
    QCOMPARE(w.txtCdSe[1]->text(), QString());
    QCOMPARE(w.lblNdProp[1]->text(), QString("1000"));
    QCOMPARE(w.txtCdFin[1]->text(), QString("002"));
}

// Calls the two functions without the window, to break the data between the preview and the copy.
// Both failures must show one box, return false and leave no trace of property 002.
void TstDuplicaFinca::falloAMitadNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, false));
    fuente();
    // The same values the window shows for this pair: the owners of source and target as text, and
    // the source's fees with the label's trailing blank.
    DuplicacionFinca d { "001", "002", "001", "002", true, "3", "3", "100,00 " };
    QList<GrupoDuplica> grupos;
    QVERIFY(RellenaDuplicaFinca(d, grupos));
    QCOMPARE(grupos.size(), 15);
    // ParteProp is left out because it will have another name when the second snapshot is taken.
    // Comparing both databases shows that what was written before the failure is undone in each.
    const QStringList antes
        = Foto(Kum(), { "Finca", "Propi", "Concpto", "TxDeCol" }) + Foto(DalVex(), kDalVex);
    // The parts' table goes away after the preview: the run stops half-way.
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "ALTER TABLE " + k.tabla("ParteProp") + " RENAME TO PartePropFuera"));
    e.cajas().ok();
    QVERIFY(!DuplicaFinca(d, grupos));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(Foto(Kum(), { "Finca", "Propi", "Concpto", "TxDeCol" }) + Foto(DalVex(), kDalVex), antes);

    // A group whose records went away stops the run with its message.
    QVERIFY(Ejecuta(k, "ALTER TABLE " + k.tabla("PartePropFuera") + " RENAME TO ParteProp"));
    // The groups are still those of the preview, with two concepts, while the table is now empty.
    // The copy must notice that when it reads the source again and undo what it had written by
    // then.
    QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Concpto")));
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!DuplicaFinca(d, grupos));
    QCOMPARE(e.cajas().textos(), QStringList { "La Finca 001 NO TIENE CONCEPTOS" });
    QCOMPARE(Cuenta(k, "Finca", "CdFin = '002'"), 0);
    QCOMPARE(Cuenta(k, "Propi", "CdFin = '002'"), 0);
}

QTEST_MAIN(TstDuplicaFinca)
#include "tst_duplicafinca.moc"
