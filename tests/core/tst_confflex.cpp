/*
 * Checks the column layouts of a grid from storage to editing and back. plantilla() gives a
 * layout, GetPutArrayFlexGrid stores it under the active company, ListaDeFlex and CargaFlexElegido
 * find it again, FilasDeDisposicion turns it into rows to edit and ConstruyeDisposicion puts the
 * edited rows back. The checks on titles, positions, widths, alignments and keystrokes work on
 * bare values and need no stored layout. Where a check shows a box, the test queues the answer in
 * EntornoPrueba before the call and compares the recorded box after it.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunConfFlex.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Two heading rows at -1 and 0, then four columns appended from row 1, so ultima() is 4. A column
// holds its code, its title and its width. The titles cover the marks >, ^ and <, no mark at all,
// and a last title without the closing bar, which must gain one when construye() moves that column
// forward.
ArrayDtsCol plantilla()
{
    ArrayDtsCol a;
    a.fila(-1) = {"000", "", ""};
    a.fila(0) = {"001", "FlexPlantilla", ""};
    a.anade("100", ">Recno|", "0000");
    a.anade("101", "^TextoMarca|", "0300");
    a.anade("104", "Importe|", "1200");
    a.anade("105", "<Concepto", "2500");
    return a;
}

// The whole text expected in a Yes/No box around the message m. The line breaks are compared too,
// so their counts must match the program's text exactly.
QString pregunta(const QString& m)
{
    return SaltosDeLinea(4) + m + SaltosDeLinea(4) + "Pulsar 'Si' para Aceptar la Diferencia" + SaltosDeLinea(1)
           + "Pulsar 'No' para Repetir Introducción." + SaltosDeLinea(6);
}

} // namespace

class TstConfFlex : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each data row as well as each plain test, so no row depends on
    // what another left in Estado().
    void init() { ReiniciaEstadoPrueba(); }
    void listaYCarga();
    void cargaImposible_data();
    void cargaImposible();
    void titulos_data();
    void titulos();
    void validaOrden_data();
    void validaOrden();
    void preguntas_data();
    void preguntas();
    void ordenColumnas_data();
    void ordenColumnas();
    void construye();
    void teclas_data();
    void teclas();
};

// Names are stored in mixed case, such as FlexPlantilla, and listed as PRUEBA_FLEXPLANTILLA: the
// company, an underscore and the name in capitals. The alias given back by the load is the same
// name without the company.
void TstConfFlex::listaYCarga()
{
    EntornoPrueba e;
    ArrayDtsCol a = plantilla();
    GetPutArrayFlexGrid("G", a);
    ArrayDtsCol otra = plantilla();
    otra.fila(0).e2 = "FlexRecibos";
    GetPutArrayFlexGrid("G", otra);
    // The third layout has the same name as the first, so only the company tells them apart.
    // PRUEBA must be active again before the list is asked for, because the list is expected to
    // hold that company's layouts alone.
    Estado().KeyEmpActiva = "OTRA";
    ArrayDtsCol ajena = plantilla();
    GetPutArrayFlexGrid("G", ajena);
    Estado().KeyEmpActiva = "PRUEBA";
    QStringList lista = ListaDeFlex();
    // Sorted so that the test does not depend on the order in which the stored layouts are listed.
    lista.sort();
    QCOMPARE(lista, (QStringList{"PRUEBA_FLEXPLANTILLA", "PRUEBA_FLEXRECIBOS"}));

    ArrayDtsCol b;
    QString alias;
    QCOMPARE(CargaFlexElegido("PRUEBA_FLEXPLANTILLA", b, alias), CargaFlex::Cargado);
    QCOMPARE(alias, QString("FLEXPLANTILLA"));
    QCOMPARE(b.ultima(), 4);
    QCOMPARE(b.fila(-1).e1, QString("000"));
    QCOMPARE(b.fila(0).e1, QString("001"));
    QCOMPARE(b.fila(3), (FilaDtsCol{"104", "Importe|", "1200"}));
    // The heading rows are left out, so filas[2] is row 3 of the layout, code 104. Its orden is
    // the place counted from zero, 002, and its title "Importe|" loses the bar and, having no
    // mark, counts as centred.
    const QList<FilaConfFlex> filas = FilasDeDisposicion(b);
    QCOMPARE(filas.size(), 4);
    QCOMPARE(filas[2].orden, QString("002"));
    QCOMPARE(filas[2].titulo, QString("Importe"));
    QCOMPARE(filas[2].ajuste, QString("C"));
    QCOMPARE(filas[0].ancho, QString("0000"));
    QCOMPARE(filas[3].ajuste, QString("I"));
}

// Each row spoils one setting of a layout that was stored whole. DEFINIDO set to NO gives
// NoDefinido, while a missing column count or version gives Inutilizable, so callers can tell an
// unused layout from a damaged one.
void TstConfFlex::cargaImposible_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("resultado");
    QTest::newRow("not used") << "DEFINIDO" << "NO" << int(CargaFlex::NoDefinido);
    QTest::newRow("no column count") << "NDCOLTOTAL" << "" << int(CargaFlex::Inutilizable);
    QTest::newRow("no version") << "VERSION" << "" << int(CargaFlex::Inutilizable);
}

void TstConfFlex::cargaImposible()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    QFETCH(int, resultado);
    EntornoPrueba e;
    ArrayDtsCol a = plantilla();
    GetPutArrayFlexGrid("G", a);
    // An empty valor removes the setting altogether, so those rows test a missing value, not a
    // blank one. The section is written in plantilla()'s mixed case although the load below asks
    // for it in capitals.
    if (valor.isEmpty())
        DeleteSetting(Estado().CodigoAplicacion(), "PRUEBA_FlexPlantilla", clave);
    else
        SaveSetting(Estado().CodigoAplicacion(), "PRUEBA_FlexPlantilla", clave, valor);
    ArrayDtsCol b;
    QString alias;
    QCOMPARE(int(CargaFlexElegido("PRUEBA_FLEXPLANTILLA", b, alias)), resultado);
}

// The mark before the title decides the alignment: < gives I, > gives D, and both ^ and no mark
// give C. The text loses the mark and the closing bar, so "^|" leaves an empty title.
void TstConfFlex::titulos_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("texto");
    QTest::newRow("left") << "<Concepto|" << "I" << "Concepto";
    QTest::newRow("right") << ">Importe" << "D" << "Importe";
    QTest::newRow("centre") << "^Fecha|" << "C" << "Fecha";
    QTest::newRow("no mark") << "Cuenta|" << "C" << "Cuenta";
    QTest::newRow("empty") << "^|" << "C" << "";
}

void TstConfFlex::titulos()
{
    QFETCH(QString, titulo);
    QFETCH(QString, ajuste);
    QFETCH(QString, texto);
    QCOMPARE(AjusteDeTitulo(titulo), ajuste);
    QCOMPARE(TituloSinAjuste(titulo), texto);
}

// Rows count from 1 and positions from 0. With two fixed columns out of five, row 1 belongs at 000
// and row 2 at 001, and the other rows may take 002 to 004. So 005 is already beyond the columns,
// and row 3 may not move onto 001.
void TstConfFlex::validaOrden_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("posicion");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("fixed row keeps its place") << 1 << "000" << "";
    QTest::newRow("fixed row moved") << 2 << "003" << "Para las Columnas Fijas, no debe cambiarse el ORDEN";
    QTest::newRow("onto a fixed column") << 3 << "001" << "El Orden incado, pertenece a una Columna Fija";
    QTest::newRow("beyond the columns") << 3 << "005" << "El Orden no debe ser superior al Nº de Columnas";
    QTest::newRow("last place") << 3 << "004" << "";
}

void TstConfFlex::validaOrden()
{
    QFETCH(int, fila);
    QFETCH(QString, posicion);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    if (!mensaje.isEmpty())
        e.cajas().ok();
    // The last two arguments are the number of fixed columns and the total number of columns.
    QCOMPARE(ValidaOrden(fila, posicion, 2, 5), mensaje.isEmpty());
    if (!mensaje.isEmpty()) {
        QCOMPARE(e.cajas().cajas().value(0).titulo, mensaje);
        QCOMPARE(e.cajas().cajas().value(0).texto, SaltosDeLinea(4) + mensaje + SaltosDeLinea(6));
        QCOMPARE(e.cajas().cajas().value(0).estilo, int(vbExclamation));
    }
}

// A respuesta of 0 stands for "no box expected", which is possible because vbYes and vbNo are not
// zero. The widths test the edges of the questioned range: 0 and 100 pass in silence, 99 still
// asks, and a negative width has a question of its own. Answering Yes accepts the questioned
// value.
void TstConfFlex::preguntas_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("pasa");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("mensaje");
    const QString entre = "Anchos entre 1 y 99 (inclusives), están prohibidos";
    const QString ajuste = "Las Columnas debe de ajustarse a:" + SaltosDeLinea(1) + "'I'zquierda, 'D'erecha o 'C'entro";
    QTest::newRow("width 0") << "ancho" << "0000" << 0 << true << "" << "";
    QTest::newRow("width 100") << "ancho" << "0100" << 0 << true << "" << "";
    QTest::newRow("width 50, no") << "ancho" << "0050" << int(vbNo) << false << entre << entre;
    QTest::newRow("width 99, yes") << "ancho" << "99" << int(vbYes) << true << entre << entre;
    QTest::newRow("negative, yes") << "ancho" << "-5" << int(vbYes) << true
                                   << "El ancho de la columna no debe ser negativo"
                                   << "El ancho de la columna no debe ser negativo";
    QTest::newRow("alignment D") << "ajuste" << "D" << 0 << true << "" << "";
    QTest::newRow("alignment empty") << "ajuste" << "" << int(vbNo) << false << "Ajuste Desconocido" << ajuste;
}

void TstConfFlex::preguntas()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(int, respuesta);
    QFETCH(bool, pasa);
    QFETCH(QString, titulo);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    if (respuesta)
        e.cajas().responde(respuesta);
    QCOMPARE(campo == "ancho" ? ValidaAncho(valor) : ValidaAjuste(valor), pasa);
    // Counted even when no answer was queued, so a needless question on a valid value fails here.
    QCOMPARE(e.cajas().cajas().size(), respuesta ? 1 : 0);
    if (respuesta) {
        const Caja c = e.cajas().cajas().value(0);
        QCOMPARE(c.titulo, titulo);
        QCOMPARE(c.texto, pregunta(mensaje));
        // No is the default button, so pressing Enter by habit does not accept a doubtful value.
        QCOMPARE(c.estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    }
}

void TstConfFlex::ordenColumnas_data()
{
    QTest::addColumn<QStringList>("posiciones");
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("a permutation") << QStringList{"000", "002", "001", "003"} << 0 << "";
    // Four rows can only take 000 to 003, so 004 is the first position out of range, and the row
    // that holds it, the second, is reported.
    QTest::newRow("position equal to the count") << QStringList{"000", "004", "001", "002"} << 2
                                                 << "Existe/n Valor Posición de Columna/s Erroneo/s";
    // Rows 2 and 4 both ask for 003 and nobody takes 002. The expected result is 3, which is
    // neither of the two rows that clash.
    QTest::newRow("two rows share one") << QStringList{"000", "003", "001", "003"} << 3
                                        << "Existe/n Columna/s MAL Ordenada/s";
}

void TstConfFlex::ordenColumnas()
{
    QFETCH(QStringList, posiciones);
    QFETCH(int, fila);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    QList<FilaConfFlex> filas;
    for (const QString& p : posiciones)
        filas << FilaConfFlex{"OLD", "1", p, "T", "0100", "C"};
    if (fila)
        e.cajas().ok();
    // Zero means the positions are a permutation; any other result goes with a box, whose answer
    // was queued above.
    QCOMPARE(ValidaOrdenColumnas(filas), fila);
    if (fila) {
        QCOMPARE(e.cajas().cajas().value(0).titulo, QString("ERROR POSICION DE COLUMNAS"));
        QCOMPARE(e.cajas().cajas().value(0).texto, SaltosDeLinea(4) + mensaje + SaltosDeLinea(3));
    }
}

// Swaps the last two columns and changes one width and one alignment. A row with orden 003 lands
// in row 4 of the layout, one further because rows count from 1. The marks and bars are written
// anew: Concepto with D becomes ">Concepto|", and Importe, now last, becomes "^Importe" without a
// bar.
void TstConfFlex::construye()
{
    ArrayDtsCol a = plantilla();
    QList<FilaConfFlex> filas = FilasDeDisposicion(a);
    filas[2].orden = "003";
    filas[3].orden = "002";
    filas[3].ajuste = "D";
    filas[2].ancho = "0900";
    ConstruyeDisposicion(a, filas, "1", "FLEXPLANTILLA");
    QCOMPARE(a.ultima(), 4);
    QCOMPARE(a.fila(0).e1, QString("001"));
    QCOMPARE(a.fila(0).e2, QString("FLEXPLANTILLA"));
    QCOMPARE(a.fila(3), (FilaDtsCol{"105", ">Concepto|", "2500"}));
    QCOMPARE(a.fila(4), (FilaDtsCol{"104", "^Importe", "0900"}));
    QCOMPARE(a.fila(1).e2, QString(">Recno|"));
}

// nueva tells that the cell has just been entered: the key then replaces the text, otherwise it is
// appended, so "1" and "2" give "12". In a fixed row the position and the title are locked, but
// the width can still be typed.
void TstConfFlex::teclas_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<bool>("filaFija");
    QTest::addColumn<bool>("nueva");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("resultado");
    const QString no = "<refused>";
    QTest::newRow("position replaces when new") << int(cfOrdenPanta) << false << true << "003" << "1" << "1";
    QTest::newRow("position appends") << int(cfOrdenPanta) << false << false << "1" << "2" << "12";
    QTest::newRow("position at most 3") << int(cfOrdenPanta) << false << false << "123" << "4" << no;
    QTest::newRow("position digits only") << int(cfOrdenPanta) << false << true << "" << "a" << no;
    QTest::newRow("position of a fixed row") << int(cfOrdenPanta) << true << true << "000" << "1" << no;
    QTest::newRow("title first letter up") << int(cfTitulo) << false << true << "Importe" << "s" << "S";
    QTest::newRow("title appends as typed") << int(cfTitulo) << false << false << "S" << "a" << "Sa";
    QTest::newRow("title of a fixed row") << int(cfTitulo) << true << false << "A" << "b" << no;
    QTest::newRow("bar in a title") << int(cfTitulo) << false << false << "A" << "|" << no;
    QTest::newRow("apostrophe") << int(cfTitulo) << false << false << "A" << "'" << no;
    QTest::newRow("width at most 4") << int(cfAncho) << false << false << "1234" << "5" << no;
    QTest::newRow("width of a fixed row") << int(cfAncho) << true << true << "0300" << "5" << "5";
    // The alignment holds a single letter, so the key replaces it even when the cell is not new,
    // and it is put in capitals.
    QTest::newRow("alignment") << int(cfAjuste) << false << false << "C" << "d" << "D";
    QTest::newRow("unknown alignment") << int(cfAjuste) << false << true << "C" << "x" << no;
    QTest::newRow("fixed column") << int(cfOrdenPgm) << false << true << "100" << "1" << no;
}

void TstConfFlex::teclas()
{
    QFETCH(int, columna);
    QFETCH(bool, filaFija);
    QFETCH(bool, nueva);
    QFETCH(QString, texto);
    QFETCH(QString, tecla);
    QFETCH(QString, resultado);
    const auto r = TeclaConfFlex(columna, filaFija, nueva, texto, tecla.at(0));
    // A refused key gives no value, which is different from an empty text; the marker keeps the
    // two apart in the comparison.
    QCOMPARE(r.value_or("<refused>"), resultado);
}

QTEST_MAIN(TstConfFlex)
#include "tst_confflex.moc"
