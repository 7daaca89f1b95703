#include "PuestoInformes.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Impresora.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/FunDefPrinter.h"
#include "reports/FunListado.h"
#include "reports/ImpresionListado.h"
#include "reports/YfkIFDefPrinterADO.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The print format window of a report variant: its master row, line classes and
// columns, and its save.
class TstDefPrinter : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        EstadoListado() = EstadoImpresionListado();
        OrientacionElegida() = 1;
        PonDialogosFormato({});
    }
    void alta_data() { FilasMotor(); }
    void alta();
    void anchoColumnas_data() { FilasMotor(); }
    void anchoColumnas();
    void flechasEnElEditor_data();
    void flechasEnElEditor();
    void columnaNoModificable_data() { FilasMotor(); }
    void columnaNoModificable();
    void editaClase_data() { FilasMotor(); }
    void editaClase();
    void borrado_data() { FilasMotor(); }
    void borrado();
    void grabaFallida_data() { FilasMotor(); }
    void grabaFallida();
    void medidaPropia();
    void anchosRejillas();
    void largoGuardado_data() { FilasMotor(); }
    void largoGuardado();
    void clasesGuardadas_data() { FilasMotor(); }
    void clasesGuardadas();
    void columnasTecleadas_data() { FilasMotor(); }
    void columnasTecleadas();
    void columnasGuardadas_data() { FilasMotor(); }
    void columnasGuardadas();
    void focoTrasColumnasYObjeto();
    void desplazar_data();
    void desplazar();
    void maxlargoAlGrabar();
    void camposPaginaCaretAlPrincipio();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }
const QString kBase = "ComodoEX";
const QString kCodigo = "ComodoEX      1";

void abreStore(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    Estado().DiscoComodos = QStringLiteral("D");
    QVERIFY(AbreBaseComodos());
    e.cajas().limpia();
}

// The work table: two control fields, a text, a double, a long and a date, then
// `extra` more texts; two rows.
void comodo(int extra = 0)
{
    QList<QStringList> campos { { "VM_Index", "10", "10" }, { "VM_linea", "10", "2" }, { "Texto", "10", "30" },
        { "Importe", "7", "8" }, { "Entero", "4", "4" }, { "Fecha", "8", "8" } };
    for (int i = 1; i <= extra; ++i)
        campos << QStringList { QString("Extra%1").arg(i), "10", "12" };
    QVERIFY(CreaTablaComodo(kBase, campos, { { kBase, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    for (const QString i : { "1", "2" })
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(kBase) + " (VM_Index, Texto) VALUES (?, ?)", { i, "Fila " + i }));
    TablaComodoListado() = kBase;
    QVERIFY(AbreComodoListado(kBase, kBase));
}

void maestro()
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOMTOIMPRES")
            + " (Codinforme, NombreImpres, Largo, Ancho, LineaInicio, Orientacion) VALUES (?, 'PDF', 50, 44, 2, 1)",
        { kCodigo }));
}

QVariant valor(const QString& tabla, const QString& campo, const QString& condicion = {}, const QVariantList& mas = {})
{
    return ValorUnico(store(),
        "SELECT " + campo + " FROM " + store().tabla(tabla) + " WHERE Codinforme = ?" + condicion,
        QVariantList { kCodigo } + mas);
}

int cuenta(const QString& tabla, const QString& condicion = {}, const QVariantList& mas = {})
{
    return valor(tabla, "COUNT(*)", condicion, mas).toInt();
}

void prepara(const QString& impresora = "PDF")
{
    EstadoImpresionListado& e = EstadoListado();
    e.CodInformeListado = kBase; // the variant character is taken as "1"
    e.ImpresoraListado = impresora;
    e.TxCabeceraListado = "Extracto";
}

} // namespace

void TstDefPrinter::alta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    prepara(QString());
    const QString porDefecto = ImpresoraPorDefecto();
    e.cajas().ok();
    YfkIFDefPrinterADO w;
    QCOMPARE(e.cajas().textos(), QStringList({ "SE PROCEDE AL ALTA DE LA IMPRESORA" }));
    QVERIFY(e.cajas().cajas().at(0).texto.contains(" SE PROCEDE AL ALTA DE LA IMPRESORA"));
    QCOMPARE(w.QUE1->text(), kCodigo);
    QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 66);
    QCOMPARE(valor("ADOMTOIMPRES", "Ancho").toInt(), 80);
    QCOMPARE(valor("ADOMTOIMPRES", "LineaInicio").toInt(), 0);
    QCOMPARE(valor("ADOMTOIMPRES", "Orientacion").toInt(), 1);
    QCOMPARE(valor("ADOMTOIMPRES", "NombreImpres").toString(), ImpresoraInicialListado());
    QCOMPARE(w.Text3->text(), QString("66"));
    QCOMPARE(w.Text5->text(), QString("1"));
    // The eight classes, each with the default font and size 8 and the heading.
    QCOMPARE(cuenta("ADOLINIMPRES"), 8);
    QCOMPARE(cuenta("ADOLINIMPRES", " AND Tamaño = 8 AND Colinicio = 1 AND ColFinal = 1 AND TxCabecera = 'Extracto'"), 8);
    QCOMPARE(w.Flex1->item(4, 2)->text(), FuenteClaseDefecto());
    QVERIFY(!w.GrabaConfi->isEnabled());

    // Page fields take digits only.
    w.Text3->clear();
    QTest::keyClicks(w.Text3, "7x2-");
    QCOMPARE(w.Text3->text(), QString("72"));

    // The printer choice keeps the orientation at once, the printer at the save, and
    // leaves the system's default printer alone.
    PonDialogosFormato({ [](QString& impresora, int& orientacion, QWidget*) {
                            impresora = "Otra";
                            orientacion = 2;
                            return true;
                        },
        {} });
    w.QTipoImpres->click();
    QCOMPARE(valor("ADOMTOIMPRES", "Orientacion").toInt(), 2);
    QCOMPARE(valor("ADOMTOIMPRES", "NombreImpres").toString(), ImpresoraInicialListado());
    QCOMPARE(w.QUE2->text(), QString("Otra"));
    QCOMPARE(w.Orientacion->text(), QString("Horizontal"));
    // The length typed before the choice gives way to the stored one.
    QCOMPARE(w.Text3->text(), QString("66"));
    QVERIFY(!w.ConfiguracionGrabada);
    QCOMPARE(ImpresoraPorDefecto(), porDefecto);
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstDefPrinter::flechasEnElEditor_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("destino");
    QTest::newRow("up on the first row") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("down on the last row") << 3 << int(Qt::Key_Down) << 3;
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
}

// Up and Down in the heading editor write the text typed and close the editor; the
// row moves unless it is the first or the last.
void TstDefPrinter::flechasEnElEditor()
{
    QFETCH(int, fila);
    QFETCH(int, tecla);
    QFETCH(int, destino);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.VerDefCol->click();
    QCOMPARE(w.RejaFL->rowCount(), 4);
    w.RejaFL->setFocus();
    w.RejaFL->setCurrentCell(fila, 2);
    QTest::keyClicks(w.RejaFL, "N");
    QLineEdit* editor = w.RejaFL->findChildren<QLineEdit*>().last();
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, "UEVO");
    QTest::keyClick(editor, Qt::Key(tecla));
    QCOMPARE(w.RejaFL->item(fila, 2)->text(), QString("NUEVO"));
    for (const QLineEdit* abierto : w.RejaFL->findChildren<QLineEdit*>())
        QVERIFY(!abierto->isVisible());
    QCOMPARE(w.RejaFL->currentRow(), destino);
    QCOMPARE(w.RejaFL->currentColumn(), 2);
    QVERIFY(w.RejaFL->hasFocus());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDefPrinter::anchoColumnas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    QCOMPARE(w.Text3->text(), QString("50"));
    QCOMPARE(w.Text5->text(), QString("2"));
    w.VerDefCol->click();
    QVERIFY(w.ColumnasCargadas);
    QVERIFY(!w.Frame1->isHidden());
    // Every field gets its row; the control fields are not shown.
    QCOMPARE(cuenta("ADOCOLIMPRES"), 6);
    QCOMPARE(w.RejaFL->rowCount(), 4);
    const QStringList esperado { "Texto", "Importe", "Entero", "Fecha" };
    const QStringList longitudes { "30", "8", "4", "10" };
    for (int f = 0; f < 4; ++f) {
        QCOMPARE(w.RejaFL->item(f, 2)->text(), esperado.at(f));
        QCOMPARE(w.RejaFL->item(f, 3)->text(), longitudes.at(f));
    }
    QCOMPARE(w.RejaFL->item(3, 5)->text(), QString("D"));
    // CRTL and TIPO open the editor, but Enter there keeps the cell and says why.
    for (int col : { 4, 5 }) {
        const QString antes = w.RejaFL->item(3, col)->text();
        w.RejaFL->setCurrentCell(3, col);
        QTest::keyClick(w.RejaFL, 'X');
        // The newest editor: the one closed before may wait for its deletion.
        const auto editores = w.RejaFL->findChildren<QLineEdit*>();
        QVERIFY(!editores.isEmpty());
        QLineEdit* editor = editores.last();
        QCOMPARE(editor->text(), QString("X"));
        e.cajas().ok();
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(e.cajas().textos(), QStringList({ "Campo no Modificable" }));
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¡ INFORMACION ESPECIFICA!"));
        QCOMPARE(w.RejaFL->item(3, col)->text(), antes);
        e.cajas().limpia();
    }
    // Typing in a heading overwrites from the caret.
    w.RejaFL->setCurrentCell(3, 2);
    QTest::keyClick(w.RejaFL, Qt::Key_Space);
    QLineEdit* titulo = w.RejaFL->findChildren<QLineEdit*>().last();
    QCOMPARE(titulo->text(), QString("Fecha"));
    QCOMPARE(titulo->cursorPosition(), 5);
    titulo->setCursorPosition(1);
    QTest::keyClicks(titulo, "AB");
    QCOMPARE(titulo->text(), QString("FABha"));
    // Delete, with the character a keyboard sends with it, removes the one it takes;
    // Backspace inside the text takes the character after the caret and the one before.
    QKeyEvent suprime(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QCoreApplication::sendEvent(titulo, &suprime);
    QCOMPARE(titulo->text(), QString("FABa"));
    QTest::keyClick(titulo, Qt::Key_Backspace);
    QCOMPARE(titulo->text(), QString("FA"));
    QTest::keyClick(titulo, Qt::Key_Escape);
    QCOMPARE(w.RejaFL->item(3, 2)->text(), QString("Fecha"));
    // Tab leaves the heading whole in its cell.
    w.RejaFL->setCurrentCell(3, 2);
    QTest::keyClick(w.RejaFL, Qt::Key_Space);
    titulo = w.RejaFL->findChildren<QLineEdit*>().last();
    titulo->setCursorPosition(1);
    QTest::keyClick(titulo, Qt::Key_Tab);
    QCOMPARE(w.RejaFL->item(3, 2)->text(), QString("Fecha"));
    // Delete on the grid types nothing: no editor opens and the heading stays.
    QCoreApplication::sendEvent(w.RejaFL, &suprime);
    for (const QLineEdit* abierto : w.RejaFL->findChildren<QLineEdit*>())
        QVERIFY(!abierto->isVisible());
    QCOMPARE(w.RejaFL->item(3, 2)->text(), QString("Fecha"));
    // Lengths 10, 0 and 5 printed, the date not printed; Entero moved first.
    w.RejaFL->item(0, 3)->setText("10");
    w.RejaFL->item(1, 3)->setText("0");
    w.RejaFL->item(2, 3)->setText("5");
    w.RejaFL->setCurrentCell(3, 2);
    w.Objeto->click();
    QCOMPARE(w.RejaFL->item(3, 3)->text(), QString("0"));
    w.mueveFila(2, 0);
    QVERIFY(w.graba());
    QVERIFY(w.ConfiguracionGrabada);
    QCOMPARE(valor("ADOMTOIMPRES", "Ancho").toInt(), 17);
    QCOMPARE(valor("ADOCOLIMPRES", "Reorden", " AND Ncampo = 'Entero'").toInt(), 1);
    QCOMPARE(valor("ADOCOLIMPRES", "Reorden", " AND Ncampo = 'Texto'").toInt(), 2);
    QCOMPARE(valor("ADOCOLIMPRES", "Longitud", " AND Ncampo = 'Texto'").toInt(), 10);
    QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 50);
    QCOMPARE(w.RejaFL->item(0, 1)->text(), QString("1"));
    QCOMPARE(e.cajas().cajas().size(), 0);

    // Building again, after the question, gives the headings and lengths of the fields
    // back and keeps the printing order.
    e.cajas().si();
    w.VerDefCol->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "LOS DATOS DEL LISTADO YA ESTAN DEFINIDOS\r¿QUIERE RECOMPONERLOS?\r SE PERDERAN SUS "
                                               "DEFINICIONES ANTERIORES" }));
    QCOMPARE(valor("ADOCOLIMPRES", "Longitud", " AND Ncampo = 'Texto'").toInt(), 30);
    QCOMPARE(valor("ADOCOLIMPRES", "Reorden", " AND Ncampo = 'Entero'").toInt(), 1);
    QCOMPARE(w.RejaFL->item(0, 2)->text(), QString("Entero"));
    e.cajas().limpia();

    // Saved, the window closes without asking; a changed field asks again.
    w.Salir->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    w.Text6->setText("2");
    e.cajas().no();
    w.salir();
    QCOMPARE(e.cajas().textos(), QStringList({ "¿ Desea salir sin actualizar ?" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¡ A T E N C I O N !"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
}

// The kind can be typed over but is never changed: Enter says so; Esc drops a heading.
void TstDefPrinter::columnaNoModificable()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.VerDefCol->click();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RejaFL->setFocus();
    w.RejaFL->setCurrentCell(0, 5);
    QTest::keyClick(w.RejaFL, Qt::Key_N);
    e.cajas().ok();
    QLineEdit* editor = w.RejaFL->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("n"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList({ "Campo no Modificable" }));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¡ INFORMACION ESPECIFICA!"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    QCOMPARE(w.RejaFL->item(0, 5)->text(), QString("C"));
    w.RejaFL->setCurrentCell(0, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(w.RejaFL, Qt::Key_X);
    editor = w.RejaFL->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(w.RejaFL->item(0, 2)->text(), QString("Texto"));
}

void TstDefPrinter::editaClase()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    const QString maximo = w.maxlargo->text();
    PonDialogosFormato({ {}, [](ClaseLineaInforme& k, QWidget*) {
                            k.fuente = "Courier New";
                            k.tamano = 14;
                            k.negrita = true;
                            return true;
                        } });
    // A title class: only its grid row changes until the save.
    w.Flex1->cellClicked(2, 1);
    QCOMPARE(w.Flex1->item(2, 2)->text(), QString("Courier New"));
    QCOMPARE(w.Flex1->item(2, 4)->text(), QString("Verdadero"));
    QCOMPARE(w.Flex1->item(2, 6)->text(), QString("14"));
    QCOMPARE(w.maxlargo->text(), maximo);
    QCOMPARE(cuenta("ADOLINIMPRES", " AND Fuente = 'Courier New'"), 0);
    // The body class sets the lines that fit on the page.
    w.Flex1->cellClicked(0, 1);
    QVERIFY(w.maxlargo->text().toInt() < maximo.toInt());
    QVERIFY(w.maxlargo->text().toInt() < 50);
    w.TEXT1->setText("3");
    // Answered No, the longer page stays.
    e.cajas().no();
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos(), QStringList({ "El numero de lineas excede al posible, SUSTITUIMOS por las Posibles" }));
    QCOMPARE(cuenta("ADOLINIMPRES", " AND Fuente = 'Courier New' AND Tamaño = 14 AND Negrita = ?", { true }), 2);
    QCOMPARE(cuenta("ADOLINIMPRES", " AND Colinicio = 3"), 8);
    QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 50);
}

// A stored page length under 10 lines opens as 66; 10 opens as it is, and a length
// typed over the lines that fit is replaced by them when the user agrees.
void TstDefPrinter::largoGuardado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    for (const auto& [largo, visto] : { std::pair { 9, "66" }, std::pair { 10, "10" } }) {
        QVERIFY(Ejecuta(store(),
            "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Largo = ? WHERE Codinforme = ?",
            { largo, kCodigo }));
        YfkIFDefPrinterADO w;
        QCOMPARE(w.Text3->text(), QString(visto));
        QVERIFY(e.cajas().cajas().isEmpty());
    }
    YfkIFDefPrinterADO w;
    const QString maximo = w.maxlargo->text();
    w.Text3->setFocus();
    w.Text3->selectAll();
    QTest::keyClicks(w.Text3, QString::number(maximo.toInt() + 5));
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos(),
        QStringList({ "El numero de lineas excede al posible, SUSTITUIMOS por las Posibles" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¡ATENCION! el listado puede no funcionar BIEN"));
    QCOMPARE(e.cajas().cajas().at(0).estilo & 0x70, int(vbQuestion));
    QCOMPARE(w.Text3->text(), maximo);
    QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), maximo.toInt());

    // The master row gone when a printer is chosen: asked whether to add it again.
    QVERIFY(Ejecuta(
        store(), "DELETE FROM " + store().tabla("ADOMTOIMPRES") + " WHERE Codinforme = ?", { kCodigo }));
    PonDialogosFormato({ [](QString& impresora, int& orientacion, QWidget*) {
                            impresora = "Otra";
                            orientacion = 2;
                            return true;
                        },
        {} });
    e.cajas().limpia();
    e.cajas().no();
    w.QTipoImpres->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "FALTA ALTA INFORME.¿DESEA DARLE DE ALTA?" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("ERROR"));
    QCOMPARE(e.cajas().cajas().at(0).estilo & 0x70, int(vbExclamation));
    QCOMPARE(cuenta("ADOMTOIMPRES"), 0);
    e.cajas().limpia();
    e.cajas().si().ok();
    w.QTipoImpres->click();
    QCOMPARE(e.cajas().textos(),
        QStringList({ "FALTA ALTA INFORME.¿DESEA DARLE DE ALTA?", "SE PROCEDE AL ALTA DE LA IMPRESORA" }));
    QCOMPARE(valor("ADOMTOIMPRES", "Orientacion").toInt(), 2);
    QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 66);
    QCOMPARE(w.Text3->text(), QString("66"));
}

// Class rows as stored: one with its font, flags and size null, one class twice; the font
// dialog cancelled gives the stored class back to its grid row.
void TstDefPrinter::clasesGuardadas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    const QString t = store().tabla("ADOLINIMPRES");
    QVERIFY(Ejecuta(store(), "INSERT INTO " + t + " (Codinforme, ClaseLinea) VALUES (?, 2)", { kCodigo }));
    for (const char* fuente : { "Courier New", "Times New Roman" })
        QVERIFY(Ejecuta(store(),
            "INSERT INTO " + t
                + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, "
                  "ColFinal)"
                  " VALUES (?, 5, ?, ?, ?, ?, 10, 1, 1)",
            { kCodigo, fuente, false, false, false }));
    YfkIFDefPrinterADO w;
    const auto fila = [&](int f) {
        QStringList r;
        for (int c = 2; c <= 6; ++c)
            r << w.Flex1->item(f, c)->text();
        return r;
    };
    QCOMPARE(fila(1), QStringList({ "Arial", "Falso", "Falso", "Falso", "8" }));
    QCOMPARE(fila(4), QStringList({ "Courier New", "Falso", "Falso", "Falso", "10" }));

    // An unsaved edit of class 3 is lost when its font dialog is cancelled.
    const QStringList clase3 = fila(2);
    w.Flex1->item(2, 2)->setText("Times New Roman");
    PonDialogosFormato({ {}, [](ClaseLineaInforme&, QWidget*) { return false; } });
    w.Flex1->cellClicked(2, 1);
    QCOMPARE(fila(2), clase3);

    // The save keeps the first row of class 5 only.
    QVERIFY(w.graba());
    QCOMPARE(cuenta("ADOLINIMPRES", " AND ClaseLinea = 5"), 1);
    QCOMPARE(valor("ADOLINIMPRES", "Fuente", " AND ClaseLinea = 5").toString(), QString("Courier New"));
    QCOMPARE(cuenta("ADOLINIMPRES"), 8);
    QCOMPARE(valor("ADOLINIMPRES", "Fuente", " AND ClaseLinea = 2").toString(), QString("Arial"));
}

// The column grid as typed and dragged: a length of 0 shades the row, another length
// takes the shade off all but the order cells after Objeto; a row dragged by its "Nº".
void TstDefPrinter::columnasTecleadas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.VerDefCol->click();
    QTableWidget* g = w.RejaFL;
    const QColor gris(0xC0, 0xC0, 0xC0);
    const auto fondos = [&](int f) {
        QStringList r;
        for (int c = 0; c < 7; ++c)
            r << (g->item(f, c)->background().color() == gris ? "g" : "-");
        return r.join("");
    };
    const auto teclea = [&](int f, int c, const QString& texto) {
        g->setFocus();
        g->setCurrentCell(f, c);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClicks(g, texto.left(1));
        QLineEdit* editor = g->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(g->item(f, c)->text(), texto);
    };
    QCOMPARE(fondos(0), QString("-------"));
    teclea(0, 3, "0");
    QCOMPARE(fondos(0), QString("--ggggg"));
    teclea(0, 3, "12");
    QCOMPARE(fondos(0), QString("-------"));
    // Emptied, the length's value is 0: grey too.
    g->setFocus();
    g->setCurrentCell(0, 3);
    QTest::keyClick(g, Qt::Key_Space);
    QLineEdit* editor = g->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g->item(0, 3)->text(), QString());
    QCOMPARE(fondos(0), QString("--ggggg"));
    teclea(0, 3, "12");
    g->setCurrentCell(1, 2);
    w.Objeto->click();
    QCOMPARE(g->item(1, 3)->text(), QString("0"));
    QCOMPARE(fondos(1), QString("ggggggg"));
    QCOMPARE(g->currentColumn(), 2);
    teclea(1, 3, "5");
    QCOMPARE(fondos(1), QString("gg-----"));

    // Dragging by "Nº" moves the row; by its heading it moves nothing.
    const QStringList antes { g->item(0, 2)->text(), g->item(1, 2)->text(), g->item(2, 2)->text(),
        g->item(3, 2)->text() };
    const auto centro = [&](int f, int c) { return g->visualRect(g->model()->index(f, c)).center(); };
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, centro(3, 2));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, centro(0, 2));
    QCOMPARE(g->item(0, 2)->text(), antes.at(0));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, centro(3, 0));
    QCOMPARE(w.cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, centro(0, 0));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(QStringList({ g->item(0, 2)->text(), g->item(1, 2)->text(), g->item(2, 2)->text(),
                 g->item(3, 2)->text() }),
        QStringList({ antes.at(3), antes.at(0), antes.at(1), antes.at(2) }));
    QVERIFY(w.graba());
    QCOMPARE(valor("ADOCOLIMPRES", "Reorden", " AND Ncampo = ?", { antes.at(3) }).toInt(), 1);
    QCOMPARE(valor("ADOCOLIMPRES", "Reorden", " AND Ncampo = ?", { antes.at(0) }).toInt(), 2);
    QCOMPARE(valor("ADOCOLIMPRES", "Longitud", " AND Ncampo = ?", { antes.at(0) }).toInt(), 12);
    QCOMPARE(valor("ADOCOLIMPRES", "Longitud", " AND Ncampo = ?", { antes.at(1) }).toInt(), 5);
}

// Stored column rows kept (No to rebuilding): ordered by Reorden as numbers, a heading
// " vm_..." not shown; over an empty work table Yes is refused and the frame stays hidden.
void TstDefPrinter::columnasGuardadas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    {
        YfkIFDefPrinterADO w;
        w.VerDefCol->click();
    }
    const QString t = store().tabla("ADOCOLIMPRES");
    const QString pon
        = "UPDATE " + t + " SET Reorden = ?, Descripcion = ? WHERE Codinforme = ? AND Ncampo = ?";
    QVERIFY(Ejecuta(store(), pon, { 10, "Texto", kCodigo, "Texto" }));
    QVERIFY(Ejecuta(store(), pon, { 9, "Importe", kCodigo, "Importe" }));
    QVERIFY(Ejecuta(store(), pon, { 2, " vm_Entero", kCodigo, "Entero" }));
    const Base& b = Estado().BaseComodos;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla(kBase)));
    QVERIFY(AbreComodoListado(kBase, kBase));
    YfkIFDefPrinterADO w;
    const auto titulos = [&] {
        QStringList r;
        for (int f = 0; f < w.RejaFL->rowCount(); ++f)
            r << w.RejaFL->item(f, 2)->text();
        return r;
    };
    e.cajas().si().ok();
    w.VerDefCol->click();
    QCOMPARE(e.cajas().textos().value(1), QString("NO EXISTEN LOS DATOS SOLICITADOS"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("E R R O R "));
    QVERIFY(w.Frame1->isHidden());
    QVERIFY(!w.ColumnasCargadas);
    e.cajas().limpia();
    e.cajas().no();
    w.VerDefCol->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(!w.Frame1->isHidden());
    QCOMPARE(titulos(), QStringList({ "Fecha", "Importe", "Texto" }));
    QCOMPARE(
        valor("ADOCOLIMPRES", "Descripcion", " AND Ncampo = 'Entero'").toString(), QString(" vm_Entero"));
}

void TstDefPrinter::borrado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    QCOMPARE(cuenta("ADOLINIMPRES"), 8);
    w.Flex1->setCurrentCell(0, 1);
    e.cajas().ok();
    w.Borrado->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "ESTA CLASE DELINEA NO SE PUEDE BORRAR" }));
    // OK alone, no icon, the application's title.
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbOKOnly));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Velmor"));
    QCOMPARE(cuenta("ADOLINIMPRES"), 8);
    // The selected class is the one deleted.
    w.Flex1->setCurrentCell(2, 1);
    e.cajas().limpia();
    e.cajas().si();
    w.Borrado->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "SEGURO QUE QUIERE BORRAR ESTA LINEA DE INFORME" }));
    QCOMPARE(cuenta("ADOLINIMPRES"), 7);
    QCOMPARE(cuenta("ADOLINIMPRES", " AND ClaseLinea = 3"), 0);
}

void TstDefPrinter::grabaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    { YfkIFDefPrinterADO w; }
    QCOMPARE(cuenta("ADOLINIMPRES"), 8);
    const auto teclea = [](QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    };

    // A class left without font: the classes before it are written, the rest of the save goes on.
    {
        YfkIFDefPrinterADO w;
        w.VerDefCol->click();
        const DialogosFormato antes = PonDialogosFormato({ {}, [](ClaseLineaInforme& k, QWidget*) {
                                                              k.fuente.clear();
                                                              return true;
                                                          } });
        e.cajas().ok();
        QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(w.Flex1->item(3, 1)).center());
        QCOMPARE(e.cajas().textos(), QStringList({ "Debera seleccionarse un tipo de letra" }));
        PonDialogosFormato(antes);
        teclea(w.TEXT1, "5");
        teclea(w.Text3, "40");
        e.cajas().limpia();
        e.cajas().ok();
        w.GrabaConfi->click();
        QCOMPARE(e.cajas().textos(), QStringList({ "Debera identificar un tipo de Letra" }));
        QCOMPARE(cuenta("ADOLINIMPRES", " AND Colinicio = 5"), 3);
        QCOMPARE(cuenta("ADOLINIMPRES", " AND Colinicio = 5 AND ClaseLinea < 4"), 3);
        QVERIFY(!valor("ADOLINIMPRES", "Fuente", " AND ClaseLinea = 4").toString().isEmpty());
        QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 40);
        QCOMPARE(valor("ADOMTOIMPRES", "Ancho").toInt(), 31 + 9 + 5 + 11);
        QVERIFY(w.ConfiguracionGrabada);
    }

    // A column whose row is gone meanwhile is passed over; the others and the master are written.
    {
        YfkIFDefPrinterADO w;
        e.cajas().limpia();
        e.cajas().no();
        w.VerDefCol->click();
        QVERIFY(Ejecuta(store(), "DELETE FROM " + store().tabla("ADOCOLIMPRES") + " WHERE Codinforme = ? AND Ncampo = 'Fecha'",
            { kCodigo }));
        teclea(w.TEXT1, "7");
        teclea(w.Text3, "45");
        e.cajas().limpia();
        e.cajas().ok();
        w.GrabaConfi->click();
        QCOMPARE(e.cajas().textos(), QStringList({ "No pudo grabarse la configuracion del fichero TblColsImpres" }));
        QCOMPARE(e.cajas().cajas().at(0).titulo, "error grabacion --<" + kCodigo);
        QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbCritical));
        QCOMPARE(cuenta("ADOLINIMPRES", " AND Colinicio = 7"), 8);
        QCOMPARE(valor("ADOMTOIMPRES", "Largo").toInt(), 45);
        QCOMPARE(valor("ADOMTOIMPRES", "Ancho").toInt(), 31 + 9 + 5);
        QVERIFY(w.ConfiguracionGrabada);
    }

    // The master row gone meanwhile: nothing of the variant is written again.
    YfkIFDefPrinterADO w;
    QVERIFY(Ejecuta(store(), "DELETE FROM " + store().tabla("ADOMTOIMPRES") + " WHERE Codinforme = ?", { kCodigo }));
    teclea(w.TEXT1, "9");
    e.cajas().limpia();
    e.cajas().ok();
    w.GrabaConfi->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "NO encontrado el maestro de informes" }));
    QCOMPARE(cuenta("ADOLINIMPRES", " AND Colinicio = 7"), 8);
    QVERIFY(!w.ConfiguracionGrabada);
}

// The lines a page holds are measured on the variant's own orientation and font, never
// on what a landscape listing with another font left; the program's printer is untouched.
void TstDefPrinter::medidaPropia()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    const int orientacion = OrientacionImpresora(ImpresoraPrograma());
    QString antes;
    {
        YfkIFDefPrinterADO w;
        antes = w.maxlargo->text();
        QVERIFY(antes.toInt() > 50);
    }
    EstadoImpresionListado& st = EstadoListado();
    st.OrientacionListado = 2;
    st.FuenteListado = "Courier New";
    st.TamanoListado = 20;
    ReiniciaImpresora();
    PreparaImpresora();
    QCOMPARE(OrientacionImpresora(ImpresoraPrograma()), orientacion);
    st = EstadoImpresionListado();
    prepara();
    YfkIFDefPrinterADO w;
    QCOMPARE(w.maxlargo->text(), antes);
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The class grid's widths and headings as set, the column grid's shared out over its frame.
void TstDefPrinter::anchosRejillas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const double px = w.logicalDpiX() / 1440.0;
    const int clases[7] = { 360, 2360, 1360, 460, 460, 460, 460 };
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(w.Flex1->columnWidth(c), qRound(clases[c] * px));
        QCOMPARE(w.Flex1->horizontalHeaderItem(c)->textAlignment() & Qt::AlignHorizontal_Mask,
            int(c == 6 ? Qt::AlignRight : Qt::AlignLeft));
    }
    w.VerDefCol->click();
    QVERIFY(!w.Frame1->isHidden());
    const double unidad = (w.Frame1->width() / px - 620) / 5002;
    const int columnas[7] = { 400, 2, 2600, 600, 600, 400, 400 };
    const char* alineadas = "RRLRLLR";
    for (int c = 0; c < 7; ++c) {
        QVERIFY2(qAbs(w.RejaFL->columnWidth(c) - columnas[c] * unidad * px) <= 1, qPrintable(QString::number(c)));
        QCOMPARE(w.RejaFL->horizontalHeaderItem(c)->textAlignment() & Qt::AlignHorizontal_Mask,
            int(alineadas[c] == 'R' ? Qt::AlignRight : Qt::AlignLeft));
    }
    QVERIFY(w.RejaFL->columnWidth(2) > 100);
    // The "0" button, with no tip, stands beside "LONG", level with the current row.
    QCOMPARE(w.Objeto->toolTip(), QString());
    int largo = w.RejaFL->x() + w.RejaFL->frameWidth();
    for (int c = 0; c <= 3; ++c)
        largo += w.RejaFL->columnWidth(c);
    const auto nivel = [&](int fila) {
        return w.RejaFL->y() + w.RejaFL->frameWidth() + w.RejaFL->horizontalHeader()->height()
            + w.RejaFL->rowViewportPosition(fila);
    };
    QVERIFY(w.Objeto->x() > largo && w.Objeto->x() <= largo + 4);
    QCOMPARE(w.Objeto->y(), nivel(0));
    w.RejaFL->setFocus();
    QTest::keyClick(w.RejaFL, Qt::Key_Down);
    QTest::keyClick(w.RejaFL, Qt::Key_Down);
    QCOMPARE(w.RejaFL->currentRow(), 2);
    QCOMPARE(w.Objeto->y(), nivel(2));
    e.cajas().si();
    w.Salir->click();
}

// Columns pressed from the keyboard, and Objeto clicked: the heading of the row is
// current and the grid has the focus, so the next key edits it.
void TstDefPrinter::focoTrasColumnasYObjeto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.VerDefCol->setFocus();
    QTest::keyClick(w.VerDefCol, Qt::Key_Space);
    QVERIFY(w.ColumnasCargadas);
    QCOMPARE(w.RejaFL->currentRow(), 0);
    QCOMPARE(w.RejaFL->currentColumn(), 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.RejaFL));
    w.RejaFL->setCurrentCell(1, 3);
    QTest::mouseClick(w.Objeto, Qt::LeftButton);
    QCOMPARE(w.RejaFL->item(1, 3)->text(), QString("0"));
    QCOMPARE(w.RejaFL->currentRow(), 1);
    QCOMPARE(w.RejaFL->currentColumn(), 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.RejaFL));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDefPrinter::desplazar_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("conEditor");
    QTest::addColumn<int>("bajadas");
    QTest::newRow("editor abierto") << 0 << true << 0;
    QTest::newRow("editor cerrado") << 0 << false << 0;
    QTest::newRow("la fila actual queda arriba") << 5 << false << 0;
    QTest::newRow("flechas abajo") << 0 << false << 30;
}

// A scroll with the editor open writes the edit and closes the editor; open or not, the
// top row in sight becomes current in the same column, and Objeto stands on that row and
// zeroes it. Down past the rows in sight scrolls the grid after the cursor, which stays
// on the row reached.
void TstDefPrinter::desplazar()
{
    QFETCH(int, fila);
    QFETCH(bool, conEditor);
    QFETCH(int, bajadas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(40);
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.VerDefCol->click();
    QTableWidget* g = w.RejaFL;
    g->setFocus();
    g->setCurrentCell(fila, 2);
    const QString titulo = g->item(0, 2)->text();
    const QString longitud = g->item(0, 3)->text();
    QVERIFY(longitud != "0");
    if (conEditor) {
        QTest::keyClicks(g, "N");
        QLineEdit* editor = g->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, "UEVO");
    }
    QScrollBar* barra = g->verticalScrollBar();
    QVERIFY(barra->maximum() > 5);
    if (bajadas == 0)
        barra->setValue(5);
    for (int n = 0; n < bajadas; ++n)
        QTest::keyClick(g, Qt::Key_Down);
    QVERIFY(barra->value() > 0);
    QCOMPARE(g->item(0, 2)->text(), conEditor ? QString("NUEVO") : titulo);
    for (const QLineEdit* abierto : g->findChildren<QLineEdit*>())
        QVERIFY(!abierto->isVisible());
    const int actual = bajadas ? bajadas : g->rowAt(0);
    QVERIFY(actual > 0);
    QCOMPARE(g->currentRow(), actual);
    QCOMPARE(g->currentColumn(), 2);
    const QRect celda = g->visualItemRect(g->item(actual, 3));
    QCOMPARE(w.Objeto->y(), g->viewport()->mapTo(w.Objeto->parentWidget(), celda.topLeft()).y());
    QVERIFY(g->item(actual, 3)->text() != "0");
    QTest::mouseClick(w.Objeto, Qt::LeftButton);
    QCOMPARE(g->item(actual, 3)->text(), QString("0"));
    QCOMPARE(g->item(0, 3)->text(), longitud);
}

// The save measures the page again with the first line typed.
void TstDefPrinter::maxlargoAlGrabar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.VerDefCol->click();
    const QString antes = w.maxlargo->text();
    w.Text3->setText("10");
    w.Text5->setText("30");
    e.cajas().aceptaAvisos();
    w.GrabaConfi->click();
    QVERIFY(w.ConfiguracionGrabada);
    EstadoImpresionListado& k = EstadoListado();
    QCOMPARE(k.LineaInicioListado, qint16(30));
    ReiniciaImpresora();
    QCOMPARE(w.maxlargo->text(), QString::number(k.LineasPaginaListado));
    QVERIFY(w.maxlargo->text() != antes);
}

// A page field entered, by Tab or otherwise, has its caret at the start and nothing selected.
void TstDefPrinter::camposPaginaCaretAlPrincipio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo();
    maestro();
    prepara();
    YfkIFDefPrinterADO w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (QLineEdit* f : { w.TEXT1, w.Text3, w.Text5, w.Text6 }) {
        f->setText("12");
        f->setFocus(Qt::TabFocusReason);
        QCOMPARE(f->cursorPosition(), 0);
        QCOMPARE(f->selectedText(), QString());
    }
    w.Text5->setFocus();
    QTest::keyClick(w.Text5, Qt::Key_Tab);
    auto* siguiente = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(siguiente && siguiente != w.Text5);
    QCOMPARE(siguiente->cursorPosition(), 0);
    QCOMPARE(siguiente->selectedText(), QString());
}

QTEST_MAIN(TstDefPrinter)
#include "tst_defprinter.moc"
