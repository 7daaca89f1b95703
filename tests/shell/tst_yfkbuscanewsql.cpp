/*
 * Drives the YfkBuscaNewSqlAdo search window against a test table and checks what the user sees
 * and what the caller gets back. Data goes in and out through the shared YfkSql() settings: a test
 * fills them, opens the window, clicks or types, then reads the grid and the chosen record.
 * Because the window works from those settings, they must be set before it is opened. Message
 * boxes are answered by a script that has to be queued before the action that raises them.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "TablaBuscaPrueba.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Sql.h"
#include "shell/YfkBuscaNewSqlAdo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Members are declared in dependency order: the session is built from the environment, and the
// window, declared last, is destroyed first, while the session and base still exist.
struct Mirada {
    EntornoPrueba e;
    SesionPrueba s;
    Base b;
    std::unique_ptr<YfkBuscaNewSqlAdo> w;
    // With filas at 0 no table is created, so a test can make one with its own rows.
    explicit Mirada(Motor m = Motor::SQLite, int filas = 200)
        : s(e, m)
    {
        // YfkSql() outlives each Mirada, so values left by an earlier test are reset before the
        // new ones are filled in.
        ReiniciaEstadoPrueba();
        ReiniciaYfkSql();
        b = s.base("dalvex");
        if (filas > 0)
            CreaCuentasPrueba(b, CuentasNumeradas(filas));
        TipoYfkSql& y = YfkSql();
        y.ConexionBusca = b;
        y.Tabla = QStringLiteral("Cuenta");
        y.Campos = QStringLiteral("Recno, Cdct, Txct, Saldo");
        y.CampoOrden = QStringLiteral("Cdct");
        y.TipoCampo = QStringLiteral("TEXTO");
    }
    void abre()
    {
        // Assigning over a window still held would build the new one before destroying the old, so
        // tests that reopen reset w first.
        w = std::make_unique<YfkBuscaNewSqlAdo>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Texts of one column on the page, spacer rows left out.
    QStringList columna(int c) const
    {
        QStringList r;
        // Row 0 and the last row are the spacers, so records run from 1 to rowCount - 2. With no
        // records the list is empty and primera() gives an empty string.
        for (int i = 1; i + 1 < w->VerFlex()->rowCount(); ++i)
            r << w->VerFlex()->item(i, c)->text();
        return r;
    }
    QString primera() const { return columna(1).value(0); }
};

// Pads the number to ten digits after the prefix, so text order equals numeric order: 150 gives
// 430000000150.
QString cuenta(int i) { return QStringLiteral("43%1").arg(i, 10, 10, QChar('0')); }

} // namespace

class TstYfkBuscaNewSql : public QObject {
    Q_OBJECT
private slots:
    void eligeUnaFila();
    void paginas();
    void espaciadores();
    // Qt Test calls the _data slot first and then runs the test once for each row it adds, here
    // one per engine row.
    void buscaPorColumna_data() { FilasMotor(); }
    void buscaPorColumna();
    void buscaConAcentos_data() { FilasMotor(); }
    void buscaConAcentos();
    void desdeConAcentos_data() { FilasMotor(); }
    void desdeConAcentos();
    void salidas();
    void sinTablaOSinDatos();
};

void TstYfkBuscaNewSql::eligeUnaFila()
{
    Mirada c;
    YfkSql().ValorDesde = cuenta(150);
    c.abre();
    QCOMPARE(c.w->windowTitle(), QString("CONSULTAS DE DATOS"));
    // Recno is the first of Campos and is hidden, so Cdct is column 1, Txct 2 and Saldo 3.
    QVERIFY(c.w->VerFlex()->isColumnHidden(0));
    QCOMPARE(c.w->ColumnaActiva(), 1);
    QCOMPARE(c.primera(), cuenta(150));
    QCOMPARE(c.columna(3).value(0), QString("225,00 "));
    c.w->VerFlex()->setFocus();
    // Row 0 is the spacer, so row 2 is the second record: the page starts at 150 and Return picks
    // 151.
    c.w->VerFlex()->setCurrentCell(2, 1);
    QTest::keyClick(c.w->VerFlex(), Qt::Key_Return);
    QVERIFY(!c.w->isVisible());
    const qint32 recno = YfkSql().RecnoElegido;
    // The code is read back through the returned RECNO, which proves the number identifies the
    // picked row without assuming how records are numbered.
    QCOMPARE(ValorUnico(c.b, "SELECT Cdct FROM " + c.b.tabla("Cuenta") + " WHERE RECNO = ?", {recno}).toString(),
             cuenta(151));
}

void TstYfkBuscaNewSql::paginas()
{
    Mirada c;
    c.abre();
    const int l = c.w->LineasPagina();
    QVERIFY(l >= 3);
    // A full page shows one row more than it counts; the next page starts after it.
    QCOMPARE(c.columna(1).size(), l + 1);
    // With l = 10 the pages start at 1, 12 and 23, each holding 11 records.
    QCOMPARE(c.primera(), cuenta(1));
    c.w->VerSiEstaB()->click();
    QCOMPARE(c.primera(), cuenta(l + 2));
    c.w->VerSiEstaB()->click();
    QCOMPARE(c.primera(), cuenta(2 * l + 3));
    // Back: the page ends on the record just above the old first row.
    c.w->VerSiEstaA()->click();
    QCOMPARE(c.primera(), cuenta(l + 2));
    QCOMPARE(c.columna(1).last(), cuenta(2 * l + 2));
    c.w->VerSiEstaA()->click();
    // One click more than needed: going back from the first page stays there.
    c.w->VerSiEstaA()->click();
    QCOMPARE(c.primera(), cuenta(1));
    c.w->IrAUltimo()->click();
    QCOMPARE(c.columna(1).last(), cuenta(200));
    // The jump to the end shows l records, one fewer than a full page.
    QCOMPARE(c.columna(1).size(), l);
    c.w->VerSiEstaB()->click();
    QCOMPARE(c.columna(1).last(), cuenta(200));
    c.w->IrAPrimero()->click();
    QCOMPARE(c.primera(), cuenta(1));
}

void TstYfkBuscaNewSql::espaciadores()
{
    Mirada c;
    c.abre();
    const int l = c.w->LineasPagina();
    QTableWidget* g = c.w->VerFlex();
    // Moving onto the trailing spacer shows the next page, cursor on its first row.
    g->setCurrentCell(g->rowCount() - 1, 1);
    QCOMPARE(c.primera(), cuenta(l + 2));
    QCOMPARE(g->currentRow(), 1);
    // Onto the leading spacer: the previous page, cursor on its bottom row.
    g->setCurrentCell(0, 1);
    QCOMPARE(c.primera(), cuenta(1));
    // A full page holds l + 1 records from row 1 on, so its bottom record is at row l + 1.
    QCOMPARE(g->currentRow(), l + 1);
}

void TstYfkBuscaNewSql::buscaPorColumna()
{
    VELMOR_MOTOR();
    Mirada c(motor, 0);
    QList<FilaCuenta> filas;
    // Each text's first three characters become its Cdct, so "50% DTO" has code "50%" and either
    // column can be searched with related keys.
    for (const char* t : {"O'BRIEN", "OBRA", "50% DTO", "500", "A_B", "AXB"})
        filas << FilaCuenta{QString::fromUtf8(t).left(3), QString::fromUtf8(t)};
    QVERIFY(CreaCuentasPrueba(c.b, filas));
    c.abre();
    c.w->pulsaColumna(2);
    QCOMPARE(c.w->ColumnaActiva(), 2);
    // The apostrophe is dropped.
    QTest::keyClicks(c.w->VerTexT(), "o'");
    QCOMPARE(c.w->VerTexT()->text(), QString("o"));
    QCOMPARE(c.columna(2), (QStringList{"O'BRIEN", "OBRA"}));
    // A key that finds nothing: the message, the grid as it was, the key in the box.
    c.e.cajas().ok();
    QTest::keyClicks(c.w->VerTexT(), "x");
    QCOMPARE(c.e.cajas().textos(), QStringList{"No existen datos que correspondan a los solicitados"});
    QCOMPARE(c.e.cajas().cajas().value(0).titulo, QString("¡¡ATENCION!!"));
    QCOMPARE(c.w->VerTexT()->text(), QString("ox"));
    QCOMPARE(c.columna(2), (QStringList{"O'BRIEN", "OBRA"}));
    QTest::keyClick(c.w->VerTexT(), Qt::Key_Backspace);
    QCOMPARE(c.w->VerTexT()->text(), QString("o"));
    QTest::keyClick(c.w->VerTexT(), Qt::Key_Backspace);
    QCOMPARE(c.w->VerTexT()->text(), QString());
    QCOMPARE(c.columna(2).size(), 6);
    // "%" and "_" are the pattern's wildcards.
    QTest::keyClicks(c.w->VerTexT(), "50%");
    QCOMPARE(c.columna(2), (QStringList{"50% DTO", "500"}));
    // Another column empties the box.
    c.w->pulsaColumna(1);
    QVERIFY(c.w->VerTexT()->text().isEmpty());
    // The key is matched against Cdct, ignoring case, while the check reads Txct; "_" stands for
    // one character, so it accepts both "A_B" and "AXB".
    QTest::keyClicks(c.w->VerTexT(), "a_");
    QCOMPARE(c.columna(2), (QStringList{"A_B", "AXB"}));
    // The asterisk becomes "%".
    c.w->pulsaColumna(2);
    // Each key searches at once: "o" and "o%" still match both O rows, and the final "n" drops
    // OBRA, which has no N.
    QTest::keyClicks(c.w->VerTexT(), "o*n");
    QCOMPARE(c.w->VerTexT()->text(), QString("o%n"));
    QCOMPARE(c.columna(2), QStringList{"O'BRIEN"});
    c.w->pulsaColumna(1);
    QTest::keyClicks(c.w->VerTexT(), "*0");
    QCOMPARE(c.columna(2), (QStringList{"50% DTO", "500"}));
}

// A typed beginning finds the values that begin with it in any case, accents as typed.
void TstYfkBuscaNewSql::buscaConAcentos()
{
    VELMOR_MOTOR();
    Mirada c(motor, 0);
    QVERIFY(CreaCuentasPrueba(c.b, {{"1", "ÁLVAREZ"}, {"2", "ALONSO"}, {"3", "ÁLAMO"}, {"4", "NÚÑEZ"}}));
    c.abre();
    c.w->pulsaColumna(2);
    QTest::keyClicks(c.w->VerTexT(), "al");
    QCOMPARE(c.columna(2), QStringList{"ALONSO"});
    QTest::keyClick(c.w->VerTexT(), Qt::Key_Backspace);
    QTest::keyClick(c.w->VerTexT(), Qt::Key_Backspace);
    // The accented letter is sent as an event carrying its own text, so the box receives exactly
    // "á".
    QTest::sendKeyEvent(QTest::Click, c.w->VerTexT(), Qt::Key_Aacute, QStringLiteral("á"), Qt::NoModifier);
    QCOMPARE(c.w->VerTexT()->text(), QString("á"));
    QCOMPARE(c.columna(2), (QStringList{"ÁLAMO", "ÁLVAREZ"}));
    QTest::keyClick(c.w->VerTexT(), Qt::Key_Backspace);
    c.e.cajas().ok();
    // "n" still finds NÚÑEZ; "nu" does not, since U differs from Ú, so just one box appears.
    QTest::keyClicks(c.w->VerTexT(), "nu");
    QCOMPARE(c.e.cajas().textos(), QStringList{"No existen datos que correspondan a los solicitados"});
    // The start value of a Like key compares the same way.
    c.w.reset();
    c.e.cajas().limpia();
    YfkSql().Operador = QStringLiteral("Like");
    YfkSql().CampoOrden = QStringLiteral("Txct");
    YfkSql().ValorDesde = QStringLiteral("ál");
    c.abre();
    QCOMPARE(c.columna(2), (QStringList{"ÁLAMO", "ÁLVAREZ"}));
    // "_" and "%" in it are the pattern's wildcards.
    c.w.reset();
    // "á_a" needs an A in third place: ÁLAMO has it, ÁLVAREZ has V there.
    YfkSql().ValorDesde = QStringLiteral("á_a");
    c.abre();
    QCOMPARE(c.columna(2), QStringList{"ÁLAMO"});
}

// A text start value compared by its operator ignores the letter case, accented
// letters' too, but not the accents.
void TstYfkBuscaNewSql::desdeConAcentos()
{
    VELMOR_MOTOR();
    Mirada c(motor, 0);
    QVERIFY(CreaCuentasPrueba(c.b, {{"1", "ÑANDÚ"}, {"2", "ÁLAMO"}, {"3", "NANDO"}, {"4", "OSO"}}));
    YfkSql().CampoOrden = QStringLiteral("Txct");
    // The expected rows rest on accented capitals sorting after the plain letters, Á before Ñ. So
    // "<=" with "álamo" also takes in NANDO and OSO, and ÑANDÚ comes after "ñandu" because Ú is
    // above U.
    for (const auto& [operador, desde, vistas] : QList<std::tuple<QString, QString, QStringList>>{
             {">=", "ña", {"ÑANDÚ"}}, {">", "ñandu", {"ÑANDÚ"}}, {"=", "ñandú", {"ÑANDÚ"}},
             {"<=", "álamo", {"NANDO", "OSO", "ÁLAMO"}}}) {
        c.w.reset();
        c.e.cajas().limpia();
        YfkSql().Operador = operador;
        YfkSql().ValorDesde = desde;
        c.abre();
        QCOMPARE(c.columna(2), vistas);
        // An empty list shows that every case found rows without raising the no-data message.
        QCOMPARE(c.e.cajas().textos(), QStringList());
    }
}

void TstYfkBuscaNewSql::salidas()
{
    {
        Mirada c;
        c.abre();
        c.w->VerSiEstaF()->click();
        QCOMPARE(YfkSql().RecnoElegido, -1);
    }
    {
        // A first column that is not a number goes to the start value.
        Mirada c;
        // Without Recno in front, the first field is Cdct; its value comes back in ValorDesde and
        // RecnoElegido is 0.
        YfkSql().Campos = QStringLiteral("Cdct, Txct");
        c.abre();
        c.w->VerFlex()->setCurrentCell(1, 1);
        QTest::keyClick(c.w->VerFlex(), Qt::Key_Enter);
        QCOMPARE(YfkSql().RecnoElegido, 0);
        QCOMPARE(YfkSql().ValorDesde, cuenta(1));
    }
    {
        Mirada c;
        c.abre();
        // Set after opening, so the 9 surviving shows that salirdeAQUI() closes without touching
        // the result, unlike the exit button, which leaves -1.
        YfkSql().RecnoElegido = 9;
        c.w->salirdeAQUI();
        QVERIFY(!c.w->isVisible());
        QCOMPARE(YfkSql().RecnoElegido, 9);
    }
}

void TstYfkBuscaNewSql::sinTablaOSinDatos()
{
    {
        Mirada c;
        YfkSql().Tabla.clear();
        // The 7 is a marker: with no table name it stays as it was, while a search without data
        // turns it into 0.
        YfkSql().RecnoElegido = 7;
        c.e.cajas().ok();
        // Built here and not through abre(), which requires the window to become exposed; this one
        // closes by itself, so the test waits for it to be hidden.
        c.w = std::make_unique<YfkBuscaNewSqlAdo>();
        c.w->show();
        QTRY_VERIFY(!c.w->isVisible());
        QCOMPARE(c.e.cajas().textos(),
                 QStringList{"Falta definir el YfkSql.Tabla en el programa que llama a la YfkBuscaNewSqlAdo"});
        QCOMPARE(c.e.cajas().cajas().value(0).titulo, QString("ERROR"));
        QCOMPARE(YfkSql().RecnoElegido, 7);
    }
    {
        Mirada c;
        // "9" sorts after every code beginning with 43, so no record lies at or beyond the start
        // value.
        YfkSql().ValorDesde = QStringLiteral("9");
        YfkSql().RecnoElegido = 7;
        c.e.cajas().ok();
        c.w = std::make_unique<YfkBuscaNewSqlAdo>();
        c.w->show();
        QTRY_VERIFY(!c.w->isVisible());
        QCOMPARE(c.e.cajas().textos(), QStringList{"No existen datos que correspondan a los solicitados"});
        QCOMPARE(YfkSql().RecnoElegido, 0);
    }
}

// The test class is declared in this source file, so its moc output has to be included here after
// the class.
QTEST_MAIN(TstYfkBuscaNewSql)
#include "tst_yfkbuscanewsql.moc"
