#include "LecturaPdf.h"
#include "OtroPuestoRetiene.h"
#include "PuestoInformes.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/FunAyudasListado.h"
#include "reports/FunListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFDefPrinterADO.h"
#include "reports/YfkIFlistAdo.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The listing window over a work table: the report definition brought in line with
// the table, the list of variants, their deletion and the print panel.
class TstListado : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        EstadoListado() = EstadoImpresionListado();
        GlobalesDeListado() = GlobalesListado();
        OpcionesListado().clear();
    }
    void adecua_data() { FilasMotor(); }
    void adecua();
    void definicionCambiada_data() { FilasMotor(); }
    void definicionCambiada();
    void sinTitulo_data() { FilasMotor(); }
    void sinTitulo();
    void orientacionAnterior();
    void anchosRejilla();
    void contrato();
    void panelImpresion_data() { FilasMotor(); }
    void panelImpresion();
    void lineasDeMas_data() { FilasMotor(); }
    void lineasDeMas();
    void variantes_data() { FilasMotor(); }
    void variantes();
    void borraVariante_data() { FilasMotor(); }
    void borraVariante();
    void textoInicioHoja_data() { FilasMotor(); }
    void textoInicioHoja();
    void mascara_data();
    void mascara();
    void enLineaSinEscribir();
    void editorAlPincharOtraFila();
    void columnasFijas_data();
    void columnasFijas();
    void desplaza_data();
    void desplaza();
    void botonesDesdeLaDerecha();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }
const QString kBase = "ComodoEX";
const QString kV1 = "ComodoEX      1";
const QString kV2 = "ComodoEX      2";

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

// The work table ComodoEX: VM_Index, VM_linea, Texto (text 30), Importe (double) and
// the extra fields given, with n plain rows.
void comodo(int n, const QList<QStringList>& extra = {})
{
    QList<QStringList> campos { { "VM_Index", "10", "10" }, { "VM_linea", "10", "2" }, { "Texto", "10", "30" },
        { "Importe", "7", "8" } };
    campos += extra;
    QVERIFY(CreaTablaComodo(kBase, campos, { { kBase, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    for (int i = 0; i < n; ++i)
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(kBase) + " (VM_Index, Texto, Importe) VALUES (?, ?, ?)",
            { QString::number(i).rightJustified(6, '0'), "Fila " + QString::number(i + 1), i + 0.5 }));
    TablaComodoListado() = kBase;
    EstadoListado().CodInformeListado = kBase;
}

void columna(const QString& cod, int orden, const QString& campo, int longitud, int reorden)
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOCOLIMPRES")
            + " (Codinforme, Orden, Descripcion, Ncampo, Longitud, Reorden, Tipo, Ndeci) VALUES (?, ?, ?, ?, ?, ?, 'C', 0)",
        { cod, orden, campo, campo, longitud, reorden }));
}

// A variant with its printer row, body class titled as given and the four columns.
void variante(const QString& cod, const QVariant& impresora, const QString& titulo)
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOMTOIMPRES")
            + " (Codinforme, NombreImpres, Largo, Ancho, LineaInicio, Orientacion) VALUES (?, ?, 66, 50, 0, 1)",
        { cod, impresora }));
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, ?)",
        { cod, titulo }));
    columna(cod, 1, "VM_Index", 10, 1);
    columna(cod, 2, "VM_linea", 2, 2);
    columna(cod, 3, "Texto", 20, 3);
    columna(cod, 4, "Importe", 12, 4);
}

int filas(const QString& tabla, const QString& cod)
{
    return ValorUnico(store(), "SELECT COUNT(*) FROM " + store().tabla(tabla) + " WHERE Codinforme = ?", { cod }).toInt();
}

QVariant valorColumna(const QString& cod, const QString& campo, const QString& que)
{
    return ValorUnico(store(), "SELECT " + que + " FROM " + store().tabla("ADOCOLIMPRES") + " WHERE Codinforme = ? AND Ncampo = ?",
        { cod, campo });
}

QString celda(const YfkIFlistAdo& w, int f, int c) { return w.RejaFL->item(f, c) ? w.RejaFL->item(f, c)->text() : QString(); }

// The window shown, its list of filas rows filled and its grid holding the focus.
void muestra(YfkIFlistAdo& w, int filas)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.RejaFL->rowCount(), filas);
    QTRY_VERIFY(w.RejaFL->hasFocus());
}

// A click on a cell of a grid.
void pincha(QTableWidget* t, int fila, int col)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(fila, col)).center());
}

} // namespace

void TstListado::adecua()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(2, { { "Fecha", "8", "8" } });
    QVERIFY(AbreComodoListado(kBase, kBase));
    // Every field has its column, in another order; a name in capitals still matches.
    columna(kV1, 1, "TEXTO", 20, 7);
    columna(kV1, 2, "Importe", 12, 5);
    columna(kV1, 3, "VM_Index", 10, 1);
    columna(kV1, 4, "VM_linea", 2, 2);
    columna(kV1, 5, "Fecha", 10, 9);
    columna("ComodoEX      @", 9, "Viejo", 5, 9);
    QCOMPARE(AdecuaColumnasInforme(kBase), DefinicionInforme::Igual);
    QCOMPARE(valorColumna(kV1, "Texto", "Orden").toInt(), 3);
    QCOMPARE(valorColumna(kV1, "Texto", "Reorden").toInt(), 7);
    QCOMPARE(valorColumna(kV1, "VM_Index", "Orden").toInt(), 1);
    QCOMPARE(valorColumna(kV1, "Fecha", "Orden").toInt(), 5);
    QCOMPARE(valorColumna(kV1, "Importe", "Reorden").toInt(), 5);

    // A second variant still has a field that is gone and lacks the date.
    columna(kV2, 1, "VM_Index", 10, 1);
    columna(kV2, 2, "VM_linea", 2, 2);
    columna(kV2, 3, "Texto", 20, 3);
    columna(kV2, 4, "Importe", 12, 4);
    columna(kV2, 5, "Borrado", 12, 5);
    QCOMPARE(AdecuaColumnasInforme(kBase), DefinicionInforme::Cambiada);
    QCOMPARE(filas("ADOCOLIMPRES", kV1), 5);
    QCOMPARE(filas("ADOCOLIMPRES", kV2), 5);
    QVERIFY(valorColumna(kV2, "Borrado", "Orden").isNull());
    QCOMPARE(valorColumna(kV2, "Fecha", "Tipo").toString(), QString("D"));
    QCOMPARE(valorColumna(kV2, "Fecha", "Longitud").toInt(), 8);
    QCOMPARE(valorColumna(kV2, "Fecha", "Ndeci").toInt(), 0);
    QCOMPARE(valorColumna(kV2, "Fecha", "Orden").toInt(), 5);
    QCOMPARE(valorColumna(kV2, "Fecha", "Reorden").toInt(), 5);
    QCOMPARE(filas("ADOCOLIMPRES", "ComodoEX      @"), 1);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstListado::definicionCambiada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(3, { { "Cuenta", "10", "12" } });
    variante(kV1, "PDF", "Extracto");
    e.cajas().ok();
    YfkIFlistAdo w;
    QVERIFY(w.ComodoAbierto);
    QVERIFY(!w.activa());
    QCOMPARE(e.cajas().textos(),
        QStringList({ "La definicion Basica del Informe ha cambiado,\r Deberá volver a pedir el mismo informe \r para que lo "
                      "adecue automaticamente" }));
    QCOMPARE(valorColumna(kV1, "Cuenta", "Longitud").toInt(), 12);
    QCOMPARE(valorColumna(kV1, "Cuenta", "Orden").toInt(), 5);
}

void TstListado::sinTitulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(1);
    EstadoListado().OrientacionListado = 1;
    YfkIFlistAdo w;
    QCOMPARE(w.Label4->text(), kBase);
    QVERIFY(w.activa());
    QCOMPARE(w.RejaFL->rowCount(), 1);
    QCOMPARE(celda(w, 0, 0), kBase);
    QCOMPARE(celda(w, 0, 1), QString("1"));
    QCOMPARE(celda(w, 0, 3), QString(" !!!  DEFINA EL TITULO QUE DESEA PARA ESTE INFORME  ¡¡¡¡ "));
    QCOMPARE(celda(w, 0, 4), QString("Vertical"));
    QCOMPARE(EstadoListado().CodInformeListado, kV1);
    for (QPushButton* b : { w.Maslineas, w.Borralineas, w.DefineIMP, w.ImpreLmv, w.VerLS })
        QVERIFY(!b->isEnabled());
    QCOMPARE(e.cajas().cajas().size(), 0);

    // A key on the title opens the editor with that key; typing overwrites; Enter
    // takes the title, Esc leaves it.
    QTest::keyClick(w.RejaFL, 'X');
    QVERIFY(!w.TextFL->isHidden());
    QTest::keyClicks(w.TextFL, "YZ");
    w.TextFL->setCursorPosition(0);
    QTest::keyClick(w.TextFL, 'Q');
    QCOMPARE(w.TextFL->text(), QString("QYZ"));
    QTest::keyClick(w.TextFL, Qt::Key_Return);
    QVERIFY(w.TextFL->isHidden());
    QCOMPARE(celda(w, 0, 3), QString("QYZ"));
    QCOMPARE(w.CAB1->text(), QString("QYZ"));
    QCOMPARE(GlobalesDeListado().Cab1, QString("QYZ"));
    QVERIFY(w.Maslineas->isEnabled() && w.DefineIMP->isEnabled() && !w.ImpreLmv->isEnabled());
    QTest::keyClick(w.RejaFL, 'A');
    QTest::keyClick(w.TextFL, Qt::Key_Escape);
    QCOMPARE(celda(w, 0, 3), QString("QYZ"));
    // Enter and Backspace on the grid open the editor on the title, caret at its end.
    for (Qt::Key tecla : { Qt::Key_Return, Qt::Key_Backspace }) {
        QTest::keyClick(w.RejaFL, tecla);
        QVERIFY(!w.TextFL->isHidden());
        QCOMPARE(w.TextFL->text(), QString("QYZ"));
        QCOMPARE(w.TextFL->cursorPosition(), 3);
        QTest::keyClick(w.TextFL, Qt::Key_Escape);
    }
    QCOMPARE(celda(w, 0, 3), QString("QYZ"));
    // Tab moves on without opening it.
    QTest::keyClick(w.RejaFL, Qt::Key_Tab);
    QVERIFY(w.TextFL->isHidden());
    // In the editor Delete, with the character a keyboard sends with it, removes the
    // one it takes.
    QTest::keyClick(w.RejaFL, Qt::Key_Return);
    w.TextFL->setCursorPosition(1);
    QKeyEvent suprime(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(w.TextFL, &suprime);
    QCOMPARE(w.TextFL->text(), QString("QZ"));
    QTest::keyClick(w.TextFL, Qt::Key_Escape);
    QCOMPARE(celda(w, 0, 3), QString("QYZ"));
    // On the grid it types nothing: no editor opens.
    QApplication::sendEvent(w.RejaFL, &suprime);
    QVERIFY(w.TextFL->isHidden());
    QCOMPARE(celda(w, 0, 3), QString("QYZ"));

    // Escape on the window does not close it.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(e.cajas().cajas().isEmpty());

    // The exit names each row without printer, then asks.
    e.cajas().ok().no();
    w.Salir->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "¡ATENCION LA LINEA NO HA SIDO GRABADA!", "¿Está seguro de que desea salir?" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("No se a Determinado la Impresora a utilizar en la linea -->  1"));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Información"));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbYesNo | vbExclamation | vbDefaultButton2));
    QVERIFY(w.result() != QDialog::Accepted);

    // Closing clears the title and header, not the code.
    GlobalesDeListado().TituloListado = "E X T R A C T O S";
    w.reject();
    QVERIFY(GlobalesDeListado().TituloListado.isEmpty());
    QVERIFY(!RsComodoListado());
    QCOMPARE(EstadoListado().CodInformeListado, kV1);
}

// The orientation a listing's last row left stays for the next listing: its placeholder
// row shows it.
void TstListado::orientacionAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(1);
    variante(kV1, "PDF", "Apaisado");
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Orientacion = 2 WHERE Codinforme = ?", { kV1 }));
    {
        YfkIFlistAdo w;
        QVERIFY(w.activa());
        QCOMPARE(celda(w, 0, 4), QString("Horizontal"));
        w.reject();
    }
    EstadoListado().CodInformeListado = "ComodoDO";
    YfkIFlistAdo w;
    QVERIFY(w.activa());
    QCOMPARE(celda(w, 0, 3), kTituloPorDefinir);
    QCOMPARE(celda(w, 0, 4), QString("Horizontal"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The report list's columns keep their shares, 3, 1, 7, 9 and 2, and fill the grid
// less 360 twips.
void TstListado::anchosRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(1);
    variante(kV1, "PDF", "Extracto");
    YfkIFlistAdo w;
    w.resize(1200, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const double px = w.logicalDpiX() / 1440.0;
    int suma = 0;
    for (int c = 0; c < 5; ++c)
        suma += w.RejaFL->columnWidth(c);
    suma += w.RejaFL->columnWidth(5);
    const double util = w.RejaFL->width() - 360 * px;
    QVERIFY2(qAbs(suma - util) <= 4, qPrintable(QString("%1 %2").arg(suma).arg(util)));
    const int partes[5] = { 3, 1, 7, 9, 2 };
    for (int c = 0; c < 5; ++c)
        QVERIFY(qAbs(w.RejaFL->columnWidth(c) - w.RejaFL->columnWidth(1) * partes[c]) <= partes[c]);
    QCOMPARE(w.RejaFL->columnWidth(5), qRound(10 * px));
    w.reject();
}

void TstListado::contrato()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    e.cajas().aceptaAvisos();
    ContextoListado c;
    c.TablaComodoListado = "ComodoNO";
    c.CodInformeListado = "ComodoNO";
    c.TituloListado = "X";
    QVERIFY(!LanzaListado(c));
    QVERIFY(e.cajas().textos().contains("No puedo abrir el CÓMODO DE LISTADOS"));
    QVERIFY(GlobalesDeListado().TituloListado.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());

    // A filled work table: the window is shown modally over it, lists the variant and
    // gives the context back cleared of its title and header when it closes.
    comodo(3);
    variante(kV1, "PDF", "Extracto");
    c.TablaComodoListado = kBase;
    c.CodInformeListado = kBase;
    c.CabeceraListado = "Cuenta 4300001";
    c.OpcionesListado = QVariantList { 0, 0, 2 };
    c.FechaDesdeListado = QDate(2009, 1, 1);
    QString visto;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<YfkIFlistAdo*>(QApplication::activeModalWidget());
        QVERIFY(w);
        QTRY_VERIFY(w->RejaFL->rowCount() == 1);
        visto = w->RejaFL->item(0, 3)->text() + "|" + GlobalesDeListado().CabeceraListado + "|"
            + GlobalesDeListado().MascaraNumerosListado;
        w->reject();
    });
    QVERIFY(LanzaListado(c));
    QCOMPARE(visto, QString("Extracto|Cuenta 4300001|#,##0.#0"));
    QVERIFY(GlobalesDeListado().CabeceraListado.isEmpty());
    QCOMPARE(FechaDesdeListado(), QDate(2009, 1, 1));
}

void TstListado::panelImpresion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(70);
    variante(kV1, "PDF", "Extracto");
    YfkIFlistAdo w;
    QList<QPair<int, int>> impresas;
    w.Imprime = [&](int ini, int fin) {
        impresas.append({ ini, fin });
        return true;
    };
    QVERIFY(w.activa());
    QCOMPARE(EstadoListado().CodInformeListado, kV1);
    QVERIFY(w.ImpreLmv->isEnabled());
    // A new variant follows a row that has its printer; it has none yet.
    w.anadeLinea();
    QCOMPARE(w.RejaFL->rowCount(), 2);
    QCOMPARE(w.RejaFL->item(1, 1)->text(), QString("2"));
    QVERIFY(!w.ImpreLmv->isEnabled());
    w.anadeLinea();
    QCOMPARE(w.RejaFL->rowCount(), 2);
    w.RejaFL->removeRow(1);
    w.seleccionaFila(0);
    QVERIFY(w.ImpreLmv->isEnabled());
    // The print format is opened for the row's variant, printer, orientation and title.
    QString formato;
    w.AbreFormato = [&](QWidget*) {
        const EstadoImpresionListado& f = EstadoListado();
        formato = f.CodInformeListado + "|" + f.ImpresoraListado + "|" + QString::number(OrientacionElegida()) + "|"
            + f.TxCabeceraListado;
    };
    w.DefineIMP->click();
    QCOMPARE(formato, kV1 + "|PDF|1|Extracto");
    QCOMPARE(w.RejaFL->rowCount(), 1);
    QVERIFY(w.ImpreLmv->isEnabled());
    w.imprimeLista();
    QCOMPARE(e.cajas().cajas().size(), 0);
    // The width of the printed columns that are not control columns is stored.
    QCOMPARE(ValorUnico(store(), "SELECT Ancho FROM " + store().tabla("ADOMTOIMPRES") + " WHERE Codinforme = ?", { kV1 }).toInt(),
        21 + 13);
    QVERIFY(!w.Qimprimir->isHidden());
    QCOMPARE(w.inipag->text(), QString("1"));
    QCOMPARE(w.finpag->text(), QString("2"));
    QCOMPARE(w.nomimp->text(), QString("PDF"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.nomimp->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Command2));

    w.Oppag[1]->click();
    w.finpag->setText("3");
    e.cajas().ok();
    QTest::keyClick(w.finpag, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList({ "El nº de páginas totales es 2" }));
    QCOMPARE(w.finpag->text(), QString("2"));
    w.inipag->clear();
    e.cajas().limpia();
    e.cajas().ok();
    w.Command1->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "No se ha digitado un valor numérico para la pág. inicial" }));
    QVERIFY(impresas.isEmpty());
    w.inipag->setText("2");
    e.cajas().limpia();
    w.Command1->click();
    QCOMPARE(impresas, (QList<QPair<int, int>> { { 2, 2 } }));
    QVERIFY(w.Qimprimir->isHidden());

    // "Todas" prints every page.
    w.imprimeLista();
    w.Command1->click();
    QCOMPARE(impresas.last(), (QPair<int, int> { 0, 0 }));

    // The first page is not checked: 0 prints from the first, one after the last
    // prints nothing, and neither says anything.
    const auto rango = [&](const QString& desde, const QString& hasta) {
        w.imprimeLista();
        w.Oppag[1]->click();
        for (QLineEdit* caja : { w.inipag, w.finpag }) {
            caja->setFocus();
            caja->clear();
        }
        QTest::keyClicks(w.inipag, desde);
        QTest::keyClicks(w.finpag, hasta);
        w.Command1->click();
        QVERIFY(w.Qimprimir->isHidden());
    };
    rango("0", "2");
    QCOMPARE(impresas.last(), (QPair<int, int> { 0, 2 }));
    rango("3", "2");
    rango("2", "1");
    QCOMPARE(impresas.size(), 3);
    QCOMPARE(e.cajas().cajas().size(), 0);

    // A row without printer stops the print button.
    w.RejaFL->item(0, 2)->setText(QString());
    e.cajas().ok();
    w.imprimeLista();
    QCOMPARE(e.cajas().textos(), QStringList({ "Debera asignarse una impresora" }));
    QCOMPARE(impresas.size(), 3);
}

// Stored variants as the grid lists them: "@" never, a null orientation as " "; the
// orientation cell never current; a variant added after "9" and after one without printer.
void TstListado::variantes()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(2);
    variante(kV1, "PDF", "Primero");
    variante("ComodoEX      9", "PDF", "Noveno");
    variante("ComodoEX      @", "PDF", "Oculto");
    QVERIFY(Ejecuta(store(),
        "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Orientacion = NULL WHERE Codinforme = ?",
        { "ComodoEX      9" }));
    YfkIFlistAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.RejaFL->rowCount(), 2);
    QCOMPARE(celda(w, 0, 1) + celda(w, 1, 1), QString("19"));
    QCOMPARE(celda(w, 0, 4), QString("Vertical"));
    QCOMPARE(celda(w, 1, 4), QString(" "));
    // Standing on the orientation lands on the title.
    w.RejaFL->setFocus();
    QTest::mouseClick(
        w.RejaFL->viewport(), Qt::LeftButton, {}, w.RejaFL->visualItemRect(w.RejaFL->item(1, 4)).center());
    QTRY_COMPARE(w.RejaFL->currentColumn(), 3);
    QCOMPARE(w.RejaFL->currentRow(), 1);
    QTest::keyClick(w.RejaFL, Qt::Key_Right);
    QTRY_COMPARE(w.RejaFL->currentColumn(), 3);
    QCOMPARE(EstadoListado().CodInformeListado, QString("ComodoEX      9"));
    QCOMPARE(int(EstadoListado().OrientacionListado), 2);
    int elegida = 0;
    w.AbreFormato = [&](QWidget*) { elegida = OrientacionElegida(); };
    w.DefineIMP->click();
    QCOMPARE(elegida, 1);
    // After "9" comes ":"; with no printer yet, nothing more is added.
    w.Maslineas->click();
    QCOMPARE(w.RejaFL->rowCount(), 3);
    QCOMPARE(celda(w, 2, 1), QString(":"));
    QCOMPARE(celda(w, 2, 2), QString());
    w.Maslineas->click();
    QCOMPARE(w.RejaFL->rowCount(), 3);
    QCOMPARE(celda(w, 2, 4), QString("Vertical"));
    QVERIFY(e.cajas().cajas().isEmpty());
    // Its print format defined and left: the row shows the printer the format took.
    w.AbreFormato = [](QWidget* p) {
        YfkIFDefPrinterADO f(p);
        QTimer::singleShot(0, &f, [&f] { f.Salir->click(); });
        f.exec();
    };
    w.RejaFL->setFocus();
    w.RejaFL->setCurrentCell(2, 3);
    QTest::keyClicks(w.RejaFL, "N");
    QTest::keyClicks(w.TextFL, "uevo");
    QTest::keyClick(w.TextFL, Qt::Key_Return);
    QCOMPARE(celda(w, 2, 3), QString("Nuevo"));
    e.cajas().ok().si();
    w.DefineIMP->click();
    QCOMPARE(e.cajas().textos(),
        QStringList({ "SE PROCEDE AL ALTA DE LA IMPRESORA", "¿ Desea salir sin actualizar ?" }));
    QCOMPARE(w.RejaFL->rowCount(), 3);
    QCOMPARE(celda(w, 2, 1), QString(":"));
    QCOMPARE(celda(w, 2, 2), ImpresoraInicialListado());
    QCOMPARE(celda(w, 2, 3), QString("Nuevo"));
}

// A page longer than the printer's lines: printing asks whether to go on, No prints
// nothing and Yes prints; the preview of a page one line over the lines does not ask.
void TstListado::lineasDeMas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(3);
    variante(kV1, "PDF", "Extracto");
    const QString largo = "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Largo = ? WHERE Codinforme = ?";
    QVERIFY(Ejecuta(store(), largo, { 500, kV1 }));
    YfkIFlistAdo w;
    int impresos = 0;
    w.Imprime = [&](int, int) { return ++impresos > 0; };
    int vistas = 0;
    w.AbreVista = [&](QWidget*) { ++vistas; };
    QVERIFY(w.activa());
    w.ImpreLmv->click();
    QVERIFY(!w.Qimprimir->isHidden());
    e.cajas().no();
    w.Command1->click();
    QCOMPARE(e.cajas().textos(), QStringList({ "El numero de lineas excede al posible, ¿CONTINUAMOS?" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¡ATENCION! el listado puede NO funcionar BIEN"));
    QCOMPARE(e.cajas().cajas().at(0).estilo & 0x70, int(vbQuestion));
    QCOMPARE(impresos, 0);
    e.cajas().limpia();
    e.cajas().si();
    w.Command1->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(impresos, 1);
    QVERIFY(w.Qimprimir->isHidden());
    // One line over what fits: the preview goes on without asking.
    e.cajas().limpia();
    QVERIFY(Ejecuta(store(), largo, { EstadoListado().LineasPaginaListado + 1, kV1 }));
    w.VerLS->click();
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(vistas, 1);
}

void TstListado::borraVariante()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(2);
    variante(kV1, "PDF", "Primero");
    variante(kV2, "PDF", "Segundo");
    YfkIFlistAdo w;
    QVERIFY(w.activa());
    QCOMPARE(w.RejaFL->rowCount(), 2);
    QCOMPARE(EstadoListado().CodInformeListado, kV1);
    // The row standing current is deleted, though the last selection was row 1.
    w.RejaFL->setCurrentCell(1, 3);
    e.cajas().si();
    w.borraLinea();
    QCOMPARE(e.cajas().textos(), QStringList({ "¿DESEA BORRAR EL INFORME MARCADO" }));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("A T E N C I O N "));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion)); // Yes the default button
    for (const QString t : { "ADOLINIMPRES", "ADOMTOIMPRES", "ADOCOLIMPRES" }) {
        QCOMPARE(filas(t, kV2), 0);
        QVERIFY(filas(t, kV1) > 0);
    }
    QCOMPARE(w.RejaFL->rowCount(), 1);
    QCOMPARE(celda(w, 0, 3), QString("Primero"));

    // Row 1 stays, numbered 1 and emptied; nothing left to delete then.
    w.RejaFL->setCurrentCell(0, 3);
    e.cajas().limpia();
    e.cajas().si();
    w.borraLinea();
    QCOMPARE(filas("ADOLINIMPRES", kV1), 0);
    QCOMPARE(w.RejaFL->rowCount(), 1);
    QCOMPARE(celda(w, 0, 1), QString("1"));
    QVERIFY(celda(w, 0, 2).isEmpty() && celda(w, 0, 3).isEmpty());
    e.cajas().limpia();
    e.cajas().si().ok();
    w.borraLinea();
    QCOMPARE(e.cajas().textos(), QStringList({ "¿DESEA BORRAR EL INFORME MARCADO", "El informe no puso ser borrado" }));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbOKOnly));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Velmor"));
}

void TstListado::textoInicioHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    comodo(70, { { "VM_textiniHoja", "10", "40" }, { "VM_coltextIniHoja", "10", "20" } });
    const Base& b = Estado().BaseComodos;
    const QString pon = "UPDATE " + b.tabla(kBase) + " SET VM_textiniHoja = ?, VM_coltextIniHoja = ? WHERE VM_Index = ?";
    QVERIFY(Ejecuta(b, pon, { "Suma anterior de la cuenta del ejercicio", "texto", "000000" }));
    QVERIFY(Ejecuta(b, pon, { "Nada", "Texto; DROP TABLE x", "000064" }));
    variante(kV1, "PDF", "Extracto");
    QVERIFY(AbreComodoListado(kBase, kBase));
    EstadoListado().CodInformeListado = kV1;
    QTemporaryDir dir;
    QVERIFY(ImprimeListadoPdf(dir.filePath("l.pdf"), 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const auto texto = [&](const QString& indice) {
        return ValorUnico(b, "SELECT Texto FROM " + b.tabla(kBase) + " WHERE VM_Index = ?", { indice }).toString();
    };
    // Cut to the 30 characters of the field, and kept in the work table.
    QCOMPARE(texto("000000"), QString("Suma anterior de la cuenta del"));
    QCOMPARE(texto("000064"), QString("Fila 65"));
    const QStringList paginas = TextoPaginasPdf(dir.filePath("l.pdf"));
    QCOMPARE(paginas.size(), 2);
    QVERIFY(paginas.at(0).contains("Suma anterior de la cuenta del"));
    QVERIFY(paginas.at(1).contains("Fila 65"));
}

void TstListado::mascara_data()
{
    QTest::addColumn<QVariantList>("opciones");
    QTest::addColumn<QString>("mascara");
    QTest::addRow("not set") << QVariantList() << "#,##0";
    QTest::addRow("one element") << QVariantList { 0 } << "#,##0";
    QTest::addRow("1 decimal") << QVariantList { 0, 0, 1 } << "#,##0.0";
    QTest::addRow("2 decimals") << QVariantList { 0, 0, 2 } << "#,##0.#0";
    QTest::addRow("3 decimals") << QVariantList { 0, 0, 3 } << "#,##0.##0";
}

void TstListado::mascara()
{
    QFETCH(QVariantList, opciones);
    QTEST(MascaraNumerosDeOpciones(opciones), "mascara");
}

// A definition in line with its table is read, not written: another workstation holding
// the store's write lock does not hold the listing up.
void TstListado::enLineaSinEscribir()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(1);
    variante(kV1, "PDF", "Primero");
    QVERIFY(AbreComodoListado(kBase, kBase));
    QSqlDatabase otro;
    {
        QSqlQuery espera(store().db());
        QSqlQuery aparte(store().db());
        QVERIFY(RetieneOtroPuesto(s, Motor::SQLite, false, store(), "otroPuesto", otro, espera, aparte));
        QCOMPARE(AdecuaColumnasInforme(kBase), DefinicionInforme::Igual);
        QCOMPARE(e.cajas().cajas().size(), 0);
        otro.rollback();
        otro.close();
    }
    otro = QSqlDatabase();
    QSqlDatabase::removeDatabase("otroPuesto");
    // A column out of place is renumbered.
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOCOLIMPRES") + " SET Orden = 9 WHERE Ncampo = 'Texto'"));
    QCOMPARE(AdecuaColumnasInforme(kBase), DefinicionInforme::Igual);
    QCOMPARE(valorColumna(kV1, "Texto", "Orden").toInt(), 3);
}

// A title typed in a grid's cell editor goes into the cell it was typed on when the user
// clicks another row: the report list's title and the column grid's heading.
void TstListado::editorAlPincharOtraFila()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(2);
    variante(kV1, "PDF", "Primero");
    variante(kV2, "PDF", "Segundo");
    {
        YfkIFlistAdo w;
        muestra(w, 2);
        QCOMPARE(w.RejaFL->currentRow(), 0);
        QTest::keyClick(w.RejaFL, 'N');
        QTest::keyClicks(w.TextFL, "uevo");
        pincha(w.RejaFL, 1, 3);
        QVERIFY(w.TextFL->isHidden());
        QCOMPARE(celda(w, 0, 3) + "|" + celda(w, 1, 3), QString("Nuevo|Segundo"));
        QCOMPARE(w.RejaFL->currentRow(), 1);
        QCOMPARE(EstadoListado().CodInformeListado, kV2);
        w.reject();
    }
    QVERIFY(AbreComodoListado(kBase, kBase));
    EstadoListado().CodInformeListado = kV1;
    EstadoListado().ImpresoraListado = "PDF";
    EstadoListado().TxCabeceraListado = "Primero";
    YfkIFDefPrinterADO f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    e.cajas().no(); // the stored columns kept
    f.VerDefCol->click();
    QCOMPARE(f.RejaFL->rowCount(), 2);
    const QString segunda = f.RejaFL->item(1, 2)->text();
    f.RejaFL->setFocus();
    f.RejaFL->setCurrentCell(0, 2);
    QTest::keyClick(f.RejaFL, 'N');
    QLineEdit* editor = f.RejaFL->findChildren<QLineEdit*>().last();
    QTest::keyClicks(editor, "UEVO");
    pincha(f.RejaFL, 1, 2);
    QCOMPARE(f.RejaFL->item(0, 2)->text() + "|" + f.RejaFL->item(1, 2)->text(), "NUEVO|" + segunda);
}

void TstListado::columnasFijas_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificador");
    QTest::addRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier);
    QTest::addRow("home") << int(Qt::Key_Home) << int(Qt::NoModifier);
    QTest::addRow("control home") << int(Qt::Key_Home) << int(Qt::ControlModifier);
}

// The code, number and printer columns are fixed: no key puts the cursor on them, so a
// letter typed then opens the title's editor; a click on them selects no other row.
void TstListado::columnasFijas()
{
    QFETCH(int, tecla);
    QFETCH(int, modificador);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(2);
    variante(kV1, "PDF", "Primero");
    variante(kV2, "PDF", "Segundo");
    YfkIFlistAdo w;
    muestra(w, 2);
    QCOMPARE(w.RejaFL->currentColumn(), 3);
    QTest::keyClick(w.RejaFL, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
    QCOMPARE(w.RejaFL->currentColumn(), 3);
    QTest::keyClick(w.RejaFL, 'X');
    QVERIFY(!w.TextFL->isHidden());
    QCOMPARE(w.TextFL->text(), QString("X"));
    QTest::keyClick(w.TextFL, Qt::Key_Escape);
    pincha(w.RejaFL, 1, 0);
    QCOMPARE(w.RejaFL->currentRow(), 0);
    QCOMPARE(w.RejaFL->currentColumn(), 3);
    QCOMPARE(EstadoListado().CodInformeListado, kV1);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstListado::desplaza_data()
{
    QTest::addColumn<bool>("conEditor");
    QTest::addColumn<int>("bajadas");
    QTest::newRow("editor abierto") << true << 0;
    QTest::newRow("editor cerrado") << false << 0;
    QTest::newRow("flechas abajo") << false << 14;
}

// A scroll with the editor open writes its text into the cell it was opened on and
// closes it; open or not, the first row in sight becomes the current row, so that the
// next key edits that row. Down past the rows in sight scrolls the grid after the
// cursor, which stays on the row reached.
void TstListado::desplaza()
{
    QFETCH(bool, conEditor);
    QFETCH(int, bajadas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(1);
    for (int n = 1; n <= 15; ++n)
        variante(PrefijoInforme(kBase) + QChar('0' + n), "PDF", "Titulo " + QString::number(n));
    YfkIFlistAdo w;
    muestra(w, 15);
    QScrollBar* barra = w.RejaFL->verticalScrollBar();
    QVERIFY(barra->isVisible());
    QCOMPARE(barra->value(), 0);
    QCOMPARE(w.RejaFL->currentRow(), 0);
    if (conEditor) {
        QTest::keyClick(w.RejaFL, 'N');
        QTest::keyClicks(w.TextFL, "uevo");
    }
    // The grid scrolled (as the wheel does), the editor keeping the focus.
    if (bajadas == 0)
        barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    for (int n = 0; n < bajadas; ++n)
        QTest::keyClick(w.RejaFL, Qt::Key_Down);
    QVERIFY2(barra->value() > 0, qPrintable(QString("%1 of %2").arg(barra->value()).arg(barra->maximum())));
    QVERIFY(w.TextFL->isHidden());
    QCOMPARE(celda(w, 0, 3), QString(conEditor ? "Nuevo" : "Titulo 1"));
    const int actual = bajadas ? bajadas : w.RejaFL->rowAt(0);
    QVERIFY(actual > 0);
    QCOMPARE(w.RejaFL->currentRow(), actual);
    QCOMPARE(w.RejaFL->currentColumn(), 3);
    QTest::keyClick(w.RejaFL, 'X');
    QTest::keyClick(w.TextFL, Qt::Key_Return);
    QCOMPARE(celda(w, actual, 3), QString("X"));
    QCOMPARE(celda(w, 0, 3), QString(conEditor ? "Nuevo" : "Titulo 1"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The add and delete buttons stand 100 twips left of the print format button, which
// stands 100 twips left of the print and preview pair, 100 twips in from the frame's
// right edge; so at any width.
void TstListado::botonesDesdeLaDerecha()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    comodo(1);
    variante(kV1, "PDF", "Primero");
    YfkIFlistAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int cien = TwipsAPixeles(&w, 100);
    const auto x = [&](QWidget* b, bool derecha) { return b->mapTo(w.Frame1, QPoint(derecha ? b->width() : 0, 0)).x(); };
    for (const int ancho : { 760, 640 }) {
        w.resize(ancho, 520);
        QTRY_COMPARE(w.width(), ancho);
        QTRY_COMPARE(x(w.VerLS, true), w.Frame1->width() - cien);
        QCOMPARE(x(w.ImpreLmv, true), x(w.VerLS, false));
        QCOMPARE(x(w.DefineIMP, true), x(w.ImpreLmv, false) - cien);
        QCOMPARE(x(w.Borralineas, true), x(w.DefineIMP, false) - cien);
        QCOMPARE(x(w.Maslineas, true), x(w.Borralineas, false));
        QCOMPARE(w.Maslineas->mapTo(w.Frame1, QPoint()).y(), w.DefineIMP->mapTo(w.Frame1, QPoint()).y());
    }
    w.reject();
}

QTEST_MAIN(TstListado)
#include "tst_listado.moc"
