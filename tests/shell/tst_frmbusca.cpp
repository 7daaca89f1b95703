#include "EntornoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "SesionPrueba.h"
#include "TablaBuscaPrueba.h"
#include "Teclea.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/FlsMunicipios.h"
#include "shell/frmBusca.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// A search of the test accounts, or of another table's columns ordered by `orden`.
struct Peticion {
    QString tabla = QStringLiteral("Cuenta");
    QString campos = QStringLiteral("Recno, Cdct, Txct, Saldo");
    QString orden = QStringLiteral("Cdct");
    QString condicion;
    QVariantList valores;
};

void pide(const Base& b, const QString& desde = QString(), const Peticion& p = {})
{
    ReiniciaYfkSql();
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = b;
    y.Tabla = p.tabla;
    y.Campos = p.campos;
    y.CampoOrden = p.orden;
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = QStringLiteral(">=");
    y.ValorDesde = desde;
    y.Condicion = p.condicion;
    y.ValoresCondicion = p.valores;
    QVERIFY(PreparaBusca());
}

// The grid column of a field.
int indiceColumna(const frmBusca& f, const QString& nombre)
{
    for (int c = 0; c < f.Flex1()->columnCount(); ++c)
        if (f.Flex1()->horizontalHeaderItem(c)->data(Qt::UserRole).toString() == nombre)
            return c;
    return -1;
}

QString celda(const frmBusca& f, int fila, const QString& columna)
{
    const int c = indiceColumna(f, columna);
    if (c < 0)
        return QStringLiteral("?");
    return f.Flex1()->item(fila, c) ? f.Flex1()->item(fila, c)->text() : QString();
}

QStringList columna(const frmBusca& f, const QString& nombre)
{
    QStringList r;
    for (int i = 0; i < f.Flex1()->rowCount(); ++i)
        r << celda(f, i, nombre);
    return r;
}

void muestra(frmBusca& f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
}

// Shown and active, so that the focus moves as the user sees it.
void muestraActiva(frmBusca& f)
{
    muestra(f);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Types in the filter box, leaves it for the grid and gives it the focus back.
void tecleaYVuelve(frmBusca& f, const QString& texto)
{
    QTest::keyClicks(f.txtFiltro(), texto);
    QTest::keyClick(f.txtFiltro(), Qt::Key_Up);
    f.txtFiltro()->show();
    f.txtFiltro()->setFocus();
    QCoreApplication::processEvents();
}

} // namespace

class TstFrmBusca : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ReiniciaEstadoPrueba();
        ReiniciaYfkSql();
    }
    void buscaPaginaOrdenaYElige_data() { FilasMotor(); }
    void buscaPaginaOrdenaYElige();
    void escapeNoCierra();
    void importeEnFiltro_data();
    void importeEnFiltro();
    void filtroConCaracteresEspeciales_data();
    void filtroConCaracteresEspeciales();
    void salirPregunta();
    void sinFilas();
    void anchosDeLaDisposicion();
    void disposicionRecordada();
    void acentosYMayusculas_data() { FilasMotor(); }
    void acentosYMayusculas();
    void flechaAbajoEIntro_data();
    void flechaAbajoEIntro();
    void fechaSinSeparadores();
    void flechasPorColumnaOculta();
    void flechasConTodoSeleccionado();
    void clicEnOrdenDejaElFiltro();
};

void TstFrmBusca::buscaPaginaOrdenaYElige()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(300)));
    pide(b, QStringLiteral("430000000010"));
    frmBusca f;
    QVERIFY(f.cargado());
    QCOMPARE(f.windowTitle(), QString("Ayuda para Realizar Busquedas en la Tabla « Cuenta »"));
    muestra(f);
    QTableWidget* g = f.Flex1();
    // The key is fixed and hidden; the list starts at the start value, ordered by it.
    QVERIFY(g->isColumnHidden(0));
    QCOMPARE(g->rowCount(), 127);
    QCOMPARE(f.cmdSalirOk()->text(), QString("127"));
    QCOMPARE(celda(f, 0, "Cdct"), QString("430000000010"));
    QCOMPARE(celda(f, 126, "Cdct"), QString("430000000136"));
    QCOMPARE(celda(f, 0, "Saldo"), QString("15,00 ")); // the amount mask: a blank after a positive amount
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Cdct"));
    // Headers show the field names.
    QCOMPARE(g->horizontalHeaderItem(indiceColumna(f, "Cdct"))->text(), QString("Cdct"));
    QCOMPARE(g->horizontalHeaderItem(indiceColumna(f, "Txct"))->text(), QString("Txct"));

    // More appends the next rows, however deep.
    QTest::mouseClick(f.cmdMas(), Qt::LeftButton);
    QCOMPARE(g->rowCount(), 255);
    QCOMPARE(celda(f, 127, "Cdct"), QString("430000000137"));
    QCOMPARE(g->currentRow(), 126);
    QTest::mouseClick(f.cmdMas(), Qt::LeftButton);
    QCOMPARE(g->rowCount(), 291);
    QCOMPARE(celda(f, 290, "Cdct"), QString("430000000300"));
    QCOMPARE(f.cmdSalirOk()->text(), QString("291"));

    // A title click orders by that column; the order button turns it round.
    g->horizontalHeader()->sectionClicked(indiceColumna(f, "Txct"));
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Txct"));
    QCOMPARE(g->rowCount(), 127);
    QCOMPARE(celda(f, 0, "Txct"), QString("Cuenta 10"));
    QCOMPARE(celda(f, 1, "Txct"), QString("Cuenta 100"));
    QTest::mouseClick(f.cmdOrden(), Qt::LeftButton);
    QCOMPARE(f.cmdOrden()->property("Tag").toString(), QString("ZA"));
    QCOMPARE(celda(f, 0, "Txct"), QString("Cuenta 99"));

    // Typing in the filter box keeps the rows that begin with the text.
    f.cmdOrden()->click();
    QLineEdit* filtro = f.txtFiltro();
    QTest::keyClicks(filtro, "cuenta 25");
    QCOMPARE(columna(f, "Txct"), (QStringList{"Cuenta 25", "Cuenta 250", "Cuenta 251", "Cuenta 252", "Cuenta 253",
                                              "Cuenta 254", "Cuenta 255", "Cuenta 256", "Cuenta 257", "Cuenta 258",
                                              "Cuenta 259"}));
    QTest::keyClick(filtro, Qt::Key_Backspace);
    QCOMPARE(g->rowCount(), 110); // "Cuenta 20" to "29" and "Cuenta 200" to "299": the start value stays
    QTest::keyClicks(filtro, "53");
    QCOMPARE(g->rowCount(), 1);

    // Enter with one row left chooses it.
    QTest::keyClick(filtro, Qt::Key_Return);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    RecogeBusca();
    const qint32 recno = YfkSql().RecnoElegido;
    QVERIFY(recno > 0);
    QCOMPARE(ValorUnico(b, "SELECT Txct FROM " + b.tabla("Cuenta") + " WHERE RECNO = ?", {recno}).toString(),
             QString("Cuenta 253"));
    QVERIFY(YfkSql().ClaveRegistro.isEmpty());
}

// Escape puts back the filter text the box had on entry, and closes nothing, in the
// filter box or on the grid.
void TstFrmBusca::escapeNoCierra()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(20)));
    pide(b);
    frmBusca f;
    muestra(f);
    QLineEdit* filtro = f.txtFiltro();
    filtro->setFocus();
    QTest::keyClicks(filtro, "43");
    QTest::keyClick(filtro, Qt::Key_Escape);
    QCOMPARE(filtro->text(), QString());
    QCOMPARE(f.Flex1()->rowCount(), 20);
    QTest::keyClick(filtro, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    f.Flex1()->setFocus();
    QTest::keyClick(f.Flex1(), Qt::Key_Escape);
    QVERIFY(f.isVisible());
    QCOMPARE(f.result(), 0);
}

// An amount column's filter takes the decimals of the base currency.
void TstFrmBusca::importeEnFiltro_data()
{
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("visto");
    QTest::newRow("sin decimales") << 0 << "12345";
    QTest::newRow("tres") << 3 << "12,345";
}

void TstFrmBusca::importeEnFiltro()
{
    QFETCH(int, decimales);
    QFETCH(QString, visto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(3)));
    Constantes().NdDeciMonedaBase = decimales;
    pide(b);
    frmBusca f;
    muestra(f);
    f.Flex1()->horizontalHeader()->sectionClicked(indiceColumna(f, "Saldo"));
    QTest::keyClicks(f.txtFiltro(), "12,345");
    QCOMPARE(f.txtFiltro()->text(), visto);
}

void TstFrmBusca::filtroConCaracteresEspeciales_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QStringList>("esperados");
    const QStringList todas{"50%DTO", "500", "A_B1", "AXB1", "O'BRIEN", "o'brien2", "OBZ", "OXB"};
    for (const auto& [nombre, m] : {std::pair{"sqlite", Motor::SQLite}, std::pair{"postgres", Motor::PostgreSQL}}) {
        QTest::addRow("%s: apostrophe", nombre) << int(m) << "o'b" << "ob" << QStringList{"OBZ"};
        QTest::addRow("%s: percent inside", nombre) << int(m) << "o%b" << "o%b"
                                                    << QStringList{"O'BRIEN", "o'brien2", "OBZ", "OXB"};
        QTest::addRow("%s: percent last", nombre) << int(m) << "50%" << "50%" << QStringList{"50%DTO", "500"};
        QTest::addRow("%s: percent alone", nombre) << int(m) << "%" << "%" << todas;
        QTest::addRow("%s: underscore", nombre) << int(m) << "A_" << "A_" << QStringList{"A_B1", "AXB1"};
        QTest::addRow("%s: asterisk inside", nombre) << int(m) << "o*b" << "o%b"
                                                     << QStringList{"O'BRIEN", "o'brien2", "OBZ", "OXB"};
        QTest::addRow("%s: asterisk alone", nombre) << int(m) << "*" << "%" << todas;
    }
}

void TstFrmBusca::filtroConCaracteresEspeciales()
{
    VELMOR_MOTOR();
    QFETCH(QString, tecleado);
    QFETCH(QString, mostrado);
    QFETCH(QStringList, esperados);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QList<FilaCuenta> filas;
    for (const char* c : {"50%DTO", "500", "A_B1", "AXB1", "O'BRIEN", "o'brien2", "OBZ", "OXB"})
        filas << FilaCuenta{c, "x"};
    QVERIFY(CreaCuentasPrueba(b, filas));
    pide(b);
    frmBusca f;
    muestra(f);
    QCOMPARE(f.Flex1()->rowCount(), 8);
    QTest::keyClicks(f.txtFiltro(), tecleado);
    QCOMPARE(f.txtFiltro()->text(), mostrado);
    QCOMPARE(columna(f, "Cdct"), esperados);
}

void TstFrmBusca::salirPregunta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(3)));
    pide(b);
    frmBusca f;
    muestra(f);
    e.cajas().no().si();
    f.cmdSalirFin()->click();
    QVERIFY(f.isVisible());
    f.cmdSalirFin()->click();
    QVERIFY(!f.isVisible());
    const QString q = QStringLiteral("¿Finaliza sin seleccionar NADA?");
    QCOMPARE(e.cajas().cajas().value(0).titulo, q);
    QCOMPARE(e.cajas().cajas().value(0).texto, SaltosDeLinea(6) + q + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().value(0).estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    RecogeBusca();
    QCOMPARE(YfkSql().RecnoElegido, 0);
}

void TstFrmBusca::sinFilas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(3)));
    pide(b, QStringLiteral("9"));
    e.cajas().ok();
    frmBusca f;
    QVERIFY(!f.cargado());
    QCOMPARE(e.cajas().textos(), QStringList{"No existe Ningún Registro para enseñar"});
    f.show();
    QTRY_VERIFY(!f.isVisible());
    RecogeBusca();
    QCOMPARE(YfkSql().RecnoElegido, 0);
}

// Each column is as wide as its layout says, a field's defined size in letters "m" (3 at
// least), even where its caption is wider: the yes/no column gets 3 letters.
void TstFrmBusca::anchosDeLaDisposicion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(3)));
    Peticion p;
    p.campos = QStringLiteral("Recno, Cdct, Activa");
    pide(b, {}, p);
    frmBusca f;
    muestra(f);
    QTableWidget* g = f.Flex1();
    const QString seccion = QStringLiteral("frmBusca_Cuenta_RecnoCdctActiva_RecnoCdctActiva");
    const int m = qRound(f.fontMetrics().horizontalAdvance(u'm') * 1440.0 / f.logicalDpiX());
    const int activa = indiceColumna(f, "Activa");
    QCOMPARE(GetSetting(Estado().NombrePrograma, seccion, "Ancho002"), QString("%1").arg(3 * m, 5, 10, QChar('0')));
    QVERIFY(g->horizontalHeader()->fontMetrics().horizontalAdvance(g->horizontalHeaderItem(activa)->text())
            > g->columnWidth(activa));
    for (int c = 1; c < g->columnCount(); ++c) {
        const QString ancho = GetSetting(Estado().NombrePrograma, seccion, QString("Ancho%1").arg(c, 3, 10, QChar('0')));
        QCOMPARE(g->columnWidth(c), qRound(ancho.toInt() * f.logicalDpiX() / 1440.0));
    }
    // The grid is centred, then moved 60 twips to the left.
    QVERIFY(qAbs(g->x() - ((f.width() - g->width()) / 2 - qRound(60 * f.logicalDpiX() / 1440.0))) <= 1);
}

void TstFrmBusca::disposicionRecordada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(3)));
    const QString app = Estado().NombrePrograma;
    const QString seccion = QStringLiteral("frmBusca_Cuenta_RecnoCdctTxctSaldo_RecnoCdctTxctSaldo");
    int ancho = 0;
    {
        pide(b);
        frmBusca f;
        muestra(f);
        QCOMPARE(GetSetting(app, seccion, "Definido"), QString("SI"));
        QCOMPARE(GetSetting(app, seccion, "Version"), QString("301105b"));
        QCOMPARE(GetSetting(app, seccion, "NdColTotal"), QString("003"));
        QCOMPARE(GetSetting(app, seccion, "NdColFijas"), QString("001"));
        QCOMPARE(GetSetting(app, "frmBusca_DtsDePanta_Cuenta_RecnoCdctTxctSaldo_RecnoCdctTxctSaldo", "VERSION_FORM"),
                 QString("1"));
        // The user widens a column; leaving the grid keeps it.
        const int c = indiceColumna(f, "Txct");
        f.Flex1()->setFocus();
        ancho = f.Flex1()->columnWidth(c) + 40;
        f.Flex1()->setColumnWidth(c, ancho);
        f.txtFiltro()->show();
        f.txtFiltro()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(GetSetting(app, seccion, "Ancho002").size() == 4);
        f.move(f.x() + 7, f.y() + 5);
        f.reject();
    }
    pide(b);
    frmBusca f;
    muestra(f);
    QCOMPARE(f.Flex1()->columnWidth(indiceColumna(f, "Txct")), ancho);
}

// The filter ignores the letter case, accented letters' too, but not the accents.
void TstFrmBusca::acentosYMayusculas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base v = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(v));
    QVERIFY(GeneraMunicipiosProvincia46(v, {"46001VALÈNCIA", "46100BURJASSOT", "46410SUECA"}));
    pide(v, {}, {"Municipios", "Recno,TxMuni,CdMuni,CdProvi,CdPais", "TxMuni", "CdPais = ? And CdProvi = ?", {"ES", "46"}});
    {
        frmBusca f;
        muestra(f);
        QTest::keyClicks(f.txtFiltro(), "VALENCIA");
        QCOMPARE(columna(f, "TxMuni"), QStringList());
        f.txtFiltro()->clear();
        QTest::keyClicks(f.txtFiltro(), "val");
        QCOMPARE(columna(f, "TxMuni"), QStringList{"VALÈNCIA"});
    }

    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, {{"430000000001", "NAVARRO"}, {"430000000002", "NÚÑEZ GARCÍA"},
                                  {"430000000003", "Nuñez Pérez"}, {"430000000004", "NUNO"}}));
    pide(b);
    frmBusca f;
    muestra(f);
    f.Flex1()->horizontalHeader()->sectionClicked(indiceColumna(f, "Txct"));
    const QList<std::pair<QString, QStringList>> casos{
        {"nuñez", {"Nuñez Pérez"}}, {"NÚÑ", {"NÚÑEZ GARCÍA"}}, {"nunez", {}}, {"nu", {"NUNO", "Nuñez Pérez"}}, {"n", {"NAVARRO", "NÚÑEZ GARCÍA", "NUNO", "Nuñez Pérez"}}};
    for (const auto& [tecleado, hallados] : casos) {
        f.txtFiltro()->clear();
        TecleaEn(f.txtFiltro(), tecleado);
        QStringList nombres = columna(f, "Txct");
        nombres.sort(); // the order of accented letters is the engine's
        QStringList esperados = hallados;
        esperados.sort();
        QCOMPARE(nombres, esperados);
    }
    // The start value of a Like request likewise, and one compared by its operator.
    for (const auto& [operador, desde, hallados] : QList<std::tuple<QString, QString, QStringList>>{
             {"Like", "nuñe", {"Nuñez Pérez"}}, {"Like", "NÚÑ", {"NÚÑEZ GARCÍA"}},
             {">=", "núñ", {"NÚÑEZ GARCÍA"}}, {"=", "NUÑEZ PÉREZ", {"Nuñez Pérez"}}}) {
        pide(b, desde);
        YfkSql().Operador = operador;
        YfkSql().CampoOrden = QStringLiteral("Txct");
        QVERIFY(PreparaBusca());
        frmBusca g;
        QCOMPARE(columna(g, "Txct"), hallados);
    }
}

// Down in the filter box makes current the row above the last one in sight (the first
// row when it is the last in sight) and gives the grid the focus; Enter in the box
// chooses only the one record left, and otherwise gives the grid the focus, where Enter
// chooses the current row.
void TstFrmBusca::flechaAbajoEIntro_data()
{
    QTest::addColumn<int>("cuentas");
    QTest::newRow("una") << 1;
    QTest::newRow("cuatro") << 4;
    QTest::newRow("muchas") << 60;
}

void TstFrmBusca::flechaAbajoEIntro()
{
    QFETCH(int, cuentas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(cuentas)));
    pide(b);
    frmBusca f;
    muestraActiva(f);
    QTableWidget* g = f.Flex1();
    QCOMPARE(g->rowCount(), cuentas);
    QVERIFY(f.txtFiltro()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(g->hasFocus());
    const int r = g->currentRow();
    const QRect vista = g->viewport()->rect();
    const auto seVe = [&](int fila) { return fila < g->rowCount() && vista.intersects(g->visualRect(g->model()->index(fila, 1))); };
    if (cuentas == 1) {
        QCOMPARE(r, 0);
    } else {
        QVERIFY(seVe(r + 1));
        QVERIFY(!seVe(r + 2));
    }
    QCOMPARE(cuentas == 60, r + 2 < cuentas);
    const QString actual = g->item(r, indiceColumna(f, "Txct"))->text();

    // Back in the filter box: Enter.
    f.txtFiltro()->setFocus();
    QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
    if (cuentas > 1) {
        QVERIFY(f.isVisible());
        QVERIFY(g->hasFocus());
        QTest::keyClick(g, Qt::Key_Return);
    }
    QCOMPARE(f.result(), int(QDialog::Accepted));
    RecogeBusca();
    QCOMPARE(ValorUnico(b, "SELECT Txct FROM " + b.tabla("Cuenta") + " WHERE RECNO = ?", {YfkSql().RecnoElegido})
                 .toString(),
             actual);
}

// Under a date column the box puts the separators after the day and the month itself,
// and "+" and "-" step a whole date.
void TstFrmBusca::fechaSinSeparadores()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(100)));
    Peticion p;
    p.campos = QStringLiteral("Recno, Cdct, Txct, Alta");
    pide(b, {}, p);
    frmBusca f;
    muestra(f);
    f.Flex1()->horizontalHeader()->sectionClicked(indiceColumna(f, "Alta"));
    QTest::keyClicks(f.txtFiltro(), "1503");
    QCOMPARE(f.txtFiltro()->text(), QString("15/03/"));
    QCOMPARE(f.Flex1()->rowCount(), 100);
    QTest::keyClicks(f.txtFiltro(), "2009");
    QCOMPARE(f.txtFiltro()->text(), QString("15/03/2009"));
    QCOMPARE(f.Flex1()->rowCount(), 28);
    QCOMPARE(celda(f, 0, "Alta"), QString("15/03/2009"));
    // "+" and "-" step the date one day, select it whole and re-read the list.
    QTest::keyClick(f.txtFiltro(), '+');
    QCOMPARE(f.txtFiltro()->text(), QString("16/03/2009"));
    QCOMPARE(f.txtFiltro()->selectedText(), QString("16/03/2009"));
    QCOMPARE(f.Flex1()->rowCount(), 27);
    QCOMPARE(celda(f, 0, "Alta"), QString("16/03/2009"));
    QTest::keyClick(f.txtFiltro(), '-');
    QTest::keyClick(f.txtFiltro(), '-');
    QCOMPARE(f.txtFiltro()->text(), QString("14/03/2009"));
    QCOMPARE(f.txtFiltro()->selectedText(), QString("14/03/2009"));
    QCOMPARE(f.Flex1()->rowCount(), 29);
    // A key typed over the selected date starts a new one.
    QTest::keyClick(f.txtFiltro(), '2');
    QCOMPARE(f.txtFiltro()->text(), QString("2"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Left and Right at the ends of the box's text move one column, onto a column hidden
// by a stored width of 0 too.
void TstFrmBusca::flechasPorColumnaOculta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(5)));
    pide(b);
    {
        frmBusca f;
        f.reject();
    }
    SaveSetting(Estado().NombrePrograma, "frmBusca_Cuenta_RecnoCdctTxctSaldo_RecnoCdctTxctSaldo", "Ancho002", "0000");
    pide(b);
    frmBusca f;
    muestra(f);
    const int txct = indiceColumna(f, "Txct");
    QVERIFY(f.Flex1()->isColumnHidden(txct));
    f.Flex1()->horizontalHeader()->sectionClicked(indiceColumna(f, "Saldo"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Left);
    QCOMPARE(f.columnaActual(), txct);
    QTest::keyClick(f.txtFiltro(), Qt::Key_Left);
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Cdct"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Left); // the first column not fixed
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Cdct"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Right);
    QCOMPARE(f.columnaActual(), txct);
    QVERIFY(f.txtFiltro()->hasFocus());
}

// The box gets the focus back with its whole text selected, the caret at its start:
// Left moves one column, Right only moves the caret to the end, and a second Right moves.
void TstFrmBusca::flechasConTodoSeleccionado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(30)));
    pide(b);
    frmBusca f;
    muestraActiva(f);
    const int txct = indiceColumna(f, "Txct");
    f.Flex1()->horizontalHeader()->sectionClicked(txct);
    tecleaYVuelve(f, "C");
    QCOMPARE(f.txtFiltro()->selectedText(), QString("C"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Right);
    QCOMPARE(f.columnaActual(), txct);
    QCOMPARE(f.txtFiltro()->text(), QString("C"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Right);
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Saldo"));
    QCOMPARE(f.txtFiltro()->text(), QString());
    QTest::keyClick(f.txtFiltro(), Qt::Key_Left);
    QCOMPARE(f.columnaActual(), txct);
    tecleaYVuelve(f, "C");
    QCOMPARE(f.txtFiltro()->selectedText(), QString("C"));
    QTest::keyClick(f.txtFiltro(), Qt::Key_Left);
    QCOMPARE(f.columnaActual(), indiceColumna(f, "Cdct"));
    QCOMPARE(f.txtFiltro()->text(), QString());
    QCOMPARE(f.Flex1()->rowCount(), 30);
}

// A click on the order button takes the focus from the filter box, which gets it back
// emptied: Escape then has nothing to give back.
void TstFrmBusca::clicEnOrdenDejaElFiltro()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(30)));
    pide(b);
    frmBusca f;
    muestraActiva(f);
    tecleaYVuelve(f, "43000000002");
    QCOMPARE(f.Flex1()->rowCount(), 10);
    QTest::mouseClick(f.cmdOrden(), Qt::LeftButton);
    QVERIFY(f.txtFiltro()->hasFocus());
    QCOMPARE(f.txtFiltro()->text(), QString());
    QCOMPARE(f.Flex1()->rowCount(), 30);
    QTest::keyClick(f.txtFiltro(), Qt::Key_Escape);
    QCOMPARE(f.txtFiltro()->text(), QString());
    QCOMPARE(f.Flex1()->rowCount(), 30);
    QCOMPARE(celda(f, 0, "Cdct"), QString("430000000030"));
}

QTEST_MAIN(TstFrmBusca)
#include "tst_frmbusca.moc"
