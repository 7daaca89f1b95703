#include "ComodosSinCarpeta.h"
#include "BuscaDelPrograma.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "VentanaDelMenu.h"
#include "core/FunBuscaDisposicion.h"
#include "PruebaKum.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/frmConcpto.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"
#include "schema/AbreBaseKum.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kCarita = QString(QChar(0xAE));

QString celda(const frmConcpto& w, int f, int c)
{
    const QTableWidgetItem* i = w.Flex1->item(f, c);
    return i ? i->text() : QString("<sin celda>");
}

int fila(const frmConcpto& w, const QString& cdCo)
{
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        if (celda(w, f, ColCdCo) == cdCo)
            return f;
    return -1;
}

void pulsa(frmConcpto& w, int f, int c, Qt::KeyboardModifiers mods = {})
{
    QTableWidgetItem* i = w.Flex1->item(f, c);
    QVERIFY(i);
    w.Flex1->scrollToItem(i);
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, mods, w.Flex1->visualItemRect(i).center());
}

QColor fondo(const frmConcpto& w, int f, int c)
{
    return w.Flex1->item(f, c)->background().color();
}

// Property 001 with column 001, the concept BA and one whose accounting concept is gone.
void finca001()
{
    QVERIFY(AltaFinca("001", 1));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaConcepto("001", "BA", 1, "Banco liq"));
    QVERIFY(AltaConcepto("001", "HO", 1, "Honorarios"));
}

void abre(frmConcpto& w)
{
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.Flex1->isEnabled());
}

QStringList conceptos()
{
    return Filas("Concpto", "CdCo, NdColumna, TxCoKUM", "001", "CdCo");
}

} // namespace

class TstFrmConcpto : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void editaYGraba_data() { FilasMotor(); }
    void editaYGraba();
    void codigoDeFinca();
    void anulaOrdenaYDeshace();
    void teclasDeCeldas();
    void anuladoDesaparecido_data() { FilasMotor(); }
    void anuladoDesaparecido();
    void marcadaSinCambios_data() { FilasMotor(); }
    void marcadaSinCambios();
    void busquedas();
    void escapeTrasBuscar();
    void dosHuerfanas();
    void lugarDeLaBusquedaDeColumnas();
    void anchoDeColumna();
    void sinComodos();
};

void TstFrmConcpto::editaYGraba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    QVERIFY(w.hayComodos());
    Activa(w);
    abre(w);
    QVERIFY(!w.txtCdFin->isEnabled());
    QVERIFY(w.Flex1->hasFocus());
    // Every accounting concept but GP, and the one the accounting lost, first and
    // already marked in error.
    QCOMPARE(w.Flex1->rowCount(), 16);
    QCOMPARE(celda(w, 0, ColEstado), QString("E"));
    QCOMPARE(celda(w, 0, ColMarca), kCarita);
    QCOMPARE(fondo(w, 0, ColTxCoKUM), QColor(0, 255, 0));
    QCOMPARE(w.lblNormas->text(), QString("Código del Concepto Contable"));
    const int np = fila(w, "NP");
    QCOMPARE(celda(w, np, ColEstado), QString("N"));
    QCOMPARE(celda(w, np, ColTxCoKUM), QString("N/PAGO"));

    // A column the property lacks is refused at once, within the row too.
    pulsa(w, np, ColNdColumna);
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClicks(w.Flex1, "7");
    QCOMPARE(celda(w, np, ColNdColumna), QString("7"));
    QCOMPARE(fondo(w, np, ColNdColumna), QColor(255, 0, 0));
    QTest::keyClicks(w.Flex1, "1234");
    QCOMPARE(celda(w, np, ColNdColumna), QString("712"));
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    e.cajas().ok();
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList { "No existe Columna de Reparto con el Código Indicado" });
    QCOMPARE(w.Flex1->currentColumn(), ColNdColumna);
    QCOMPARE(celda(w, np, ColEstado), QString("E"));

    QTest::keyClicks(w.Flex1, "1");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(celda(w, np, ColNdColumna), QString("001"));
    QCOMPARE(w.Flex1->currentColumn(), ColTxCoKUM);
    QTest::keyClicks(w.Flex1, "pagos");
    QCOMPARE(celda(w, np, ColTxCoKUM), QString("Pagos"));

    // Saving: the lost concept passes its checks and is deleted, NP is added.
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja permiso = e.cajas().cajas().first();
    QCOMPARE(permiso.titulo, QString("Permiso para Grabar los Conceptos"));
    QCOMPARE(permiso.texto,
        SaltosDeLinea(4) + "Permiso para Grabar los Conceptos" + SaltosDeLinea(5)
            + "  Pulsar 'Si' para Grabar." + SaltosDeLinea(1) + "  Pulsar 'No' para Continuar"
            + SaltosDeLinea(3));
    QCOMPARE(permiso.estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(conceptos(), (QStringList { "BA|1|Banco liq", "NP|1|Pagos" }));
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QVERIFY(w.txtCdFin->isEnabled());
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.Flex1->rowCount(), 0);
    QCOMPARE(w.txtCdFin->text(), QString("001"));

    // Loaded again: NP has its record now.
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(w.Flex1->rowCount(), 15);
    QCOMPARE(celda(w, fila(w, "NP"), ColEstado), QString("V"));
    QCOMPARE(celda(w, fila(w, "NP"), ColNdColumna), QString("001"));
}

void TstFrmConcpto::codigoDeFinca()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero Conceptos de KUM"));
    for (const auto& [b, ayuda] :
        QList<std::pair<QPushButton*, QString>> { { w.cmdAnula, "Anula el Registro Actual" },
            { w.cmdSalir, "Finaliza la Ejecucion del Programa Actual" },
            { w.cmdBusca, "Busquedas con el Campo Actual" }, { w.cmdMnuMntos, "Mantenimiento de Ficheros" },
            { w.cmdGraba, "Graba los datos de todas las lineas mostradas que hayan sido modificadas" },
            { w.cmdUndo, "Vuelve a seleccionar criterios" }, { w.cmdOrden, "" } })
        QCOMPARE(b->toolTip(), ayuda);
    QCOMPARE(w.cmdSigue->text(), QString("Sigue"));
    Activa(w);
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código de la Finca"));
    QCOMPARE(w.lblNdCols->text(), QString("-1"));
    QTest::keyClicks(w.txtCdFin, "1");
    QCOMPARE(w.lblTxFin->text(), QString("Finca INEXISTENTE"));
    // Enter on an incomplete code only says so; Sigue asks to complete it.
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 0);
    e.cajas().ok();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Completar Código Finca"));
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(4) + "Completar Código Finca" + SaltosDeLinea(6));

    w.txtCdFin->clear();
    QTest::keyClicks(w.txtCdFin, "0015");
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    QCOMPARE(w.lblNdCols->text(), QString("1"));
    QCOMPARE(w.lblNormas->text(), QString("Ver y/o Modificar sus Conceptos: pulsar INTRO"));
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "9");
    QCOMPARE(w.txtCdFin->text(), QString("9"));
    // Escape brings back the code the box had when it took the focus (after the
    // message), a second one goes to Exit.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString("1"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
}

void TstFrmConcpto::anulaOrdenaYDeshace()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    Activa(w);
    abre(w);
    const int ba = fila(w, "BA");
    // Three rows selected from the bottom up.
    pulsa(w, ba + 2, ColCdCo);
    pulsa(w, ba, ColCdCo, Qt::ShiftModifier);
    QVERIFY(w.cmdAnula->isEnabled());
    QVERIFY(w.cmdOrden->isEnabled());
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Permiso para BORRAR o Activar 3 Lineas"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "¿Está SEGURO de Borrar o Activar" + SaltosDeLinea(1)
            + "la o las 3 Lineas Seleccionadas?" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    for (int f = ba; f <= ba + 2; ++f) {
        QCOMPARE(celda(w, f, ColEstado), QString("A"));
        QCOMPARE(celda(w, f, ColMarca), kCarita);
        QCOMPARE(fondo(w, f, ColTxCoKUM), QColor(255, 128, 128));
    }
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled());
    // Cancelled again, each row goes back to what its Recno says.
    pulsa(w, ba, ColCdCo);
    pulsa(w, ba + 2, ColCdCo, Qt::ShiftModifier);
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(celda(w, ba, ColEstado), QString("V"));
    QCOMPARE(celda(w, ba + 1, ColEstado), QString("N"));

    // Sorting on the column: rows without one first, equal codes in their order.
    pulsa(w, 1, ColNdColumna);
    pulsa(w, 2, ColNdColumna, Qt::ShiftModifier);
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QCOMPARE(celda(w, w.Flex1->rowCount() - 1, ColCdCo), QString("BA"));
    QCOMPARE(celda(w, w.Flex1->rowCount() - 2, ColCdCo), QString(""));
    QCOMPARE(w.Flex1->currentRow(), 0);

    // Undo with changes asks; No keeps the grid.
    e.cajas().limpia();
    e.cajas().no().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(
        e.cajas().cajas().first().titulo, QString("¿Pierde Modificaciones Realizadas en los Registros?"));
    QCOMPARE(w.Flex1->rowCount(), 16);
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 0);
    QVERIFY(w.txtCdFin->isEnabled());
    QCOMPARE(conceptos(), (QStringList { "BA|1|Banco liq", "HO|1|Honorarios" }));
}

// A stored concept cancelled here and deleted meanwhile elsewhere: the save says so and
// writes nothing, the grid keeps its rows, marks and states with the first cell current;
// once the property is opened again the cancellation is saved.
void TstFrmConcpto::anuladoDesaparecido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    Activa(w);
    abre(w);
    const int ba = fila(w, "BA");
    pulsa(w, ba, ColCdCo);
    pulsa(w, ba, ColTxCoCon, Qt::ShiftModifier);
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(celda(w, ba, ColEstado), QString("A"));
    const Base k = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Concpto") + " WHERE CdCo = ?", { "BA" }));
    QVERIFY(AltaConcepto("001", "BA", 1, "Otra vez"));

    e.cajas().limpia();
    e.cajas().si().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja c = e.cajas().cajas().at(1);
    QCOMPARE(c.titulo, QString("Concepto 'BA' HA DESAPARECIDO"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "Concepto 'BA' HA DESAPARECIDO" + SaltosDeLinea(6));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(conceptos(), (QStringList { "BA|1|Otra vez", "HO|1|Honorarios" }));
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QVERIFY(!w.txtCdFin->isEnabled());
    QCOMPARE(w.Flex1->rowCount(), 16);
    QCOMPARE(celda(w, ba, ColEstado), QString("A"));
    QCOMPARE(celda(w, ba, ColMarca), kCarita);
    QCOMPARE(w.Flex1->currentRow(), 0);
    QVERIFY(w.Flex1->hasFocus());

    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    const int otra = fila(w, "BA");
    pulsa(w, otra, ColCdCo);
    pulsa(w, otra, ColTxCoCon, Qt::ShiftModifier);
    e.cajas().limpia();
    e.cajas().si().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(conceptos(), QStringList());
    QVERIFY(w.txtCdFin->hasFocus());
}

// Keys on the concept cells: Enter switches a fresh cell to editing, then moves on (from
// the last column to the next row); Escape restores and then goes to Undo; the fixed
// texts refuse keys; a changed row left with "000" asks, with an empty column says so.
void TstFrmConcpto::teclasDeCeldas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    Activa(w);
    abre(w);
    const int np = fila(w, "NP");
    pulsa(w, np, ColCdCo);
    QTest::keyClicks(w.Flex1, "x");
    QCOMPARE(celda(w, np, ColCdCo), QString("NP"));
    QCOMPARE(celda(w, np, ColMarca), QString());
    QCOMPARE(w.lblNormas->text(), QString("Código del Concepto Contable"));

    pulsa(w, np, ColNdColumna);
    QCOMPARE(w.lblNormas->text(), QString("Columna donde se Reparte el Gasto"));
    QCOMPARE(w.Flex1->toolTip(), w.lblNormas->text());
    QCOMPARE(fondo(w, np, ColNdColumna), QColor(255, 255, 0));
    QCOMPARE(w.Flex1->item(np, ColNdColumna)->foreground().color(), QColor(0, 0, 255));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), ColNdColumna);
    QCOMPARE(fondo(w, np, ColNdColumna), QColor(255, 0, 0));
    QTest::keyClicks(w.Flex1, "0a00");
    QCOMPARE(celda(w, np, ColNdColumna), QString("000"));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), ColTxCoKUM);
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(w.lblNormas->text(), QString("Concepto a Imprimir en las Liquidaciones"));
    const int ancho = TamanoCampo(Estado().DaoBaseKum, "Concpto", "TxCoKUM");
    QVERIFY(ancho > 0);
    QTest::keyClicks(w.Flex1, QString(ancho + 3, u'g'));
    QCOMPARE(celda(w, np, ColTxCoKUM), "G" + QString(ancho - 1, u'g'));
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(celda(w, np, ColTxCoKUM), QString("N/PAGO"));
    QCOMPARE(celda(w, np, ColMarca), kCarita);
    QVERIFY(w.cmdGraba->isEnabled());
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());

    // From the last column Enter goes to the next row; leaving the changed row asks
    // about "000", and No keeps the user there with the row in error.
    w.Flex1->setFocus();
    QCOMPARE(w.Flex1->currentColumn(), ColTxCoKUM);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    e.cajas().no();
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Con valor '000' ... ¿Decidirá la Columna al Liquidar'?"));
    QCOMPARE(c.texto,
        SaltosDeLinea(5) + "Con valor '000' ... ¿Decidirá la Columna al Liquidar'?" + SaltosDeLinea(5)
            + "Para decidir la Columna al Liquidar, pulsar 'SI'" + SaltosDeLinea(3)
            + "Pulsar 'No' para indicar la Columna a Repartir." + SaltosDeLinea(5));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.Flex1->currentRow(), np);
    QCOMPARE(w.Flex1->currentColumn(), ColNdColumna);
    QCOMPARE(celda(w, np, ColEstado), QString("E"));
    QCOMPARE(fondo(w, np, ColTxCoKUM), QColor(0, 255, 0));

    // Emptied, the column is asked for when the row is left.
    e.cajas().limpia();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.Flex1, Qt::Key_Backspace);
    QCOMPARE(celda(w, np, ColNdColumna), QString());
    e.cajas().ok();
    pulsa(w, np + 1, ColTxCoKUM);
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar Columna de Reparto del Concepto, aunque sea CERO" });
    QCOMPARE(e.cajas().cajas().value(0).estilo, int(vbCritical));
    QCOMPARE(w.Flex1->currentRow(), np);
    QTest::keyClicks(w.Flex1, "1");
    pulsa(w, np + 1, ColTxCoKUM);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(celda(w, np, ColNdColumna), QString("001"));
    QCOMPARE(celda(w, np, ColEstado), QString("N"));

    // Two cells of one row may be cancelled, not sorted.
    pulsa(w, np + 1, ColCdCo);
    pulsa(w, np + 1, ColTxCoKUM, Qt::ShiftModifier);
    QVERIFY(w.cmdAnula->isEnabled());
    QVERIFY(!w.cmdOrden->isEnabled());
}

// A row marked by typing and then put back by Escape writes nothing of its own: a text
// another workstation gave it meanwhile stays, and the save goes through.
void TstFrmConcpto::marcadaSinCambios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    Activa(w);
    abre(w);
    const int ba = fila(w, "BA");
    pulsa(w, ba, ColTxCoKUM);
    QTest::keyClicks(w.Flex1, "x");
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(celda(w, ba, ColTxCoKUM), QString("Banco liq"));
    QCOMPARE(celda(w, ba, ColMarca), kCarita);
    const Base k = Estado().DaoBaseKum;
    QVERIFY(
        Ejecuta(k, "UPDATE " + k.tabla("Concpto") + " SET TxCoKUM = ? WHERE CdCo = ?", { "Del otro", "BA" }));
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(conceptos(), QStringList { "BA|1|Del otro" });
    QVERIFY(w.txtCdFin->hasFocus());
}

void TstFrmConcpto::busquedas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    const Base d = Estado().ConexionDalVex;
    const Base k = Estado().DaoBaseKum;
    QList<PeticionBusca> pedidas;
    qint64 respuesta
        = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = '4202001'").toLongLong();
    frmConcpto w;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return respuesta;
    };
    Activa(w);
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Cuenta"));
    QCOMPARE(pedidas[0].valorDesde, QString("4202"));
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));

    abre(w);
    // F4 in the code column does nothing; in Columna it lists the property's columns.
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    const int np = fila(w, "NP");
    pulsa(w, np, ColNdColumna);
    respuesta
        = ValorUnico(k, "SELECT RECNO FROM " + k.tabla("TxDeCol") + " WHERE CdFin = '001'").toLongLong();
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 2);
    QCOMPARE(pedidas[1].tabla, QString("TxDeCol"));
    QCOMPARE(pedidas[1].valorDesde, QString("001"));
    QCOMPARE(celda(w, np, ColNdColumna), QString("001"));
    QCOMPARE(celda(w, np, ColMarca), kCarita);
    QVERIFY(w.Flex1->hasFocus());
}

// A property chosen in the search is the code the box holds on entry: Esc keeps it and
// goes to Exit.
void TstFrmConcpto::escapeTrasBuscar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    const Base d = Estado().ConexionDalVex;
    const qint64 recno
        = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = '4202001'").toLongLong();
    frmConcpto w;
    w.buscador = [&](const PeticionBusca&) { return recno; };
    Activa(w);
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QVERIFY(w.cmdSalir->hasFocus());
}

// Two concept rows of the property that no accounting concept matches: the first shows
// with an empty code, the second is reported as a duplicate and left out, and the save
// leaves its record as it is.
void TstFrmConcpto::dosHuerfanas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    QVERIFY(AltaConcepto("001", "ZZ", 1, "Perdido"));
    frmConcpto w;
    Activa(w);
    e.cajas().aceptaAvisos();
    abre(w);
    QCOMPARE(e.cajas().textos(), QStringList { "Hay mas de 1 Rgtro del concepto ZZ en Conta. Se desprecia" });
    int vacias = 0;
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        vacias += celda(w, f, ColCdCo).isEmpty() ? 1 : 0;
    QCOMPARE(vacias, 1);
    QCOMPARE(celda(w, 0, ColTxCoKUM), QString("Honorarios"));

    // A concept given a column and saved: the orphan shown is deleted, the other is left.
    pulsa(w, fila(w, "NP"), ColNdColumna);
    QTest::keyClicks(w.Flex1, "1");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(conceptos(), (QStringList { "BA|1|Banco liq", "NP|1|N/PAGO", "ZZ|1|Perdido" }));
}

// The column search window keeps its place under its own key, "BuscaCdCol".
void TstFrmConcpto::lugarDeLaBusquedaDeColumnas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    const BuscaDelPrograma busca;
    frmConcpto w;
    Activa(w);
    abre(w);
    pulsa(w, fila(w, "BA"), ColNdColumna);
    QAction f4;
    connect(&f4, &QAction::triggered, &w, [&w] { QTest::keyClick(w.Flex1, Qt::Key_F4); });
    QString clave;
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        clave = YfkSql().ClaveRegistro;
        f.reject();
    }));
    QCOMPARE(clave, ExtiendeClaveRegistro("BuscaCdCol", "TxDeCol", "Recno,CdFin,CdCol,TxDeCol,TotDeCol"));
    QVERIFY(!GetSetting(Estado().NombrePrograma, SeccionLugarBusca(clave), "VERSION_FORM").isEmpty());
}

void TstFrmConcpto::anchoDeColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmConcpto w;
    Activa(w);
    abre(w);
    // Loaded, every column is as wide as the layout says, a text wider than its column
    // included, and the grid as wide as its columns.
    QList<int> anchos;
    for (int c = 0; c < w.Flex1->columnCount(); ++c)
        anchos << AnchoColumnaTwips(w.Flex1, c);
    QCOMPARE(anchos, QList<int>({ 300, 300, 0, 0, 600, 1500, 600, 3000 }));
    // 6600 twips under a hint line of 7100: the left edge at (7100 - 6600 - 100) / 2.
    QCOMPARE(w.Flex1->width(), TwipsAPixeles(&w, 6600));
    QVERIFY(qAbs(w.Flex1->x() - TwipsAPixeles(&w, 200)) <= 1);
    const int ingreso = fila(w, "IE");
    QVERIFY(ingreso >= 0);
    QVERIFY(w.Flex1->fontMetrics().horizontalAdvance(celda(w, ingreso, ColTxCoCon)) > w.Flex1->columnWidth(ColTxCoCon));
    // Narrowed below 100 twips: leaving the grid widens it and stores the layout.
    w.Flex1->setColumnWidth(ColTxCoCon, 1);
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());
    ArrayDtsCol a;
    GnArrayFlexConcepKUM(a, 0, "G");
    QCOMPARE(a.fila(ColTxCoCon + 1).e3, QString("0100"));
    QCOMPARE(a.fila(ColTxCoKUM + 1).e3, QString("3000"));
    QVERIFY(w.Flex1->columnWidth(ColTxCoCon) > 1);
    // Enter on a focused button presses it.
    QTest::keyClick(w.cmdUndo, Qt::Key_Return);
    QVERIFY(w.txtCdFin->isEnabled());
}

void TstFrmConcpto::sinComodos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    PreparaPuesto(e, s);
    QVERIFY(AbreBaseKum(false));
    ComodosSinCarpeta(e, "E");
    e.cajas().aceptaAvisos();
    e.cajas().ok();
    frmConcpto w;
    QVERIFY(!w.hayComodos());
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("ERROR APERTURA BASE FLSCOMODOS"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "No se ha podido abrir Base de Datos para los Ficheros Comodos" + SaltosDeLinea(4)
            + "No se puede utilizar este programa sin los comodos" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbCritical));
    w.show();
    QTRY_VERIFY(!w.isVisible());
}

QTEST_MAIN(TstFrmConcpto)
#include "tst_frmconcpto.moc"
