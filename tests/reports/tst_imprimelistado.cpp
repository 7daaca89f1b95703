#include "LecturaPdf.h"
#include "PuestoInformes.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/FunAyudasListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFvisADO.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "layouts/LienzoTwips.h"
#include "layouts/VentanaVistaPrevia.h"
#include "platform/Impresora.h"
#include "shell/Twips.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The column-report runtime: pages of the work table, the printed page in a PDF.
class TstImprimeListado : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        EstadoListado() = EstadoImpresionListado();
        GlobalesDeListado() = GlobalesListado();
        FechaDesdeListado() = QDate();
        FechaHastaListado() = QDate();
    }
    void paginas_data();
    void paginas();
    void pdf_data() { FilasMotor(); }
    void pdf();
    void siNo_data() { FilasMotor(); }
    void siNo();
    void rango_data() { FilasMotor(); }
    void rango();
    void refusals_data();
    void refusals();
    void sinDefinicion_data() { FilasMotor(); }
    void sinDefinicion();
    void destino_data();
    void destino();
    void vista_data() { FilasMotor(); }
    void vista();
    void filaPartida_data() { FilasMotor(); }
    void filaPartida();
    void controlesIncompletos();
    void fuenteDeClaseEnRango();
    void filasDeLaVista_data();
    void filasDeLaVista();
    void botonesVista();
    void cabecera_data() { FilasMotor(); }
    void cabecera();
    void cabeceraDeVista();
    void fechaEntera_data();
    void fechaEntera();
    void margenTrasTotal();
    void cabeceraDeHojasSaltadas();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }
const QString kCodigo = "ComodoEX      1";

struct FilaComodo {
    QVariant linea;
    QVariant texto;
    QVariant importe;
    QVariant entero;
};

// The store and the scratch base open; the report with its printer row, body class
// and columns Texto (20), Importe (12, 2 decimals) and Entero (10, 0 decimals).
void preparaInforme(EntornoPrueba& e, SesionPrueba& s, int largo = 66)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    Estado().DiscoComodos = QStringLiteral("D");
    QVERIFY(AbreBaseComodos());
    e.cajas().limpia();
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOMTOIMPRES") + " (Codinforme, Largo, Ancho, LineaInicio) VALUES (?, ?, ?, ?)",
        { kCodigo, largo, 46, 0 }));
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, 'Extracto')",
        { kCodigo }));
    const QString col = "INSERT INTO " + store().tabla("ADOCOLIMPRES")
        + " (Codinforme, Orden, Descripcion, Longitud, Reorden, Ndeci) VALUES (?, ?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(store(), col, { kCodigo, 1, "VM_Index", 10, 1, 0 }));
    QVERIFY(Ejecuta(store(), col, { kCodigo, 3, "Texto", 20, 2, 0 }));
    QVERIFY(Ejecuta(store(), col, { kCodigo, 4, "Importe", 12, 3, 2 }));
    QVERIFY(Ejecuta(store(), col, { kCodigo, 5, "Entero", 10, 4, 0 }));
    EstadoListado().CodInformeListado = kCodigo;
}

// The work table t: the fields of llenaComodo and the extra ones given.
void creaComodo(const QString& t, const QList<QStringList>& extra = {})
{
    const QList<QStringList> campos { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" },
        { "Importe", "7", "8" }, { "Entero", "7", "8" } };
    QVERIFY(CreaTablaComodo(t, campos + extra, { { t, "VM_Index", "1", "1" } }));
}

// The work table t opened for the listing.
void abreComodo(const QString& t)
{
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
}

void llenaComodo(const QList<FilaComodo>& filas)
{
    const QString t = "ComodoEX";
    creaComodo(t);
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_Index, VM_linea, Texto, Importe, Entero) VALUES (?, ?, ?, ?, ?)";
    for (int i = 0; i < filas.size(); ++i)
        QVERIFY(Ejecuta(b, alta,
            { QString::number(i).rightJustified(6, '0'), filas[i].linea, filas[i].texto, filas[i].importe, filas[i].entero }));
    abreComodo(t);
}

QList<FilaComodo> planas(int n, const QString& prefijo = "F")
{
    QList<FilaComodo> f;
    for (int i = 0; i < n; ++i)
        f.append({ QVariant(), prefijo + QString::number(i + 1), QVariant(), QVariant() });
    return f;
}

// Words of a page without the time of the header, which moves between two runs.
QStringList sinHora(const QList<Palabra>& pagina)
{
    QStringList w;
    for (const Palabra& p : pagina)
        if (!p.texto.startsWith("H:"))
            w << p.texto;
    return w;
}

} // namespace

void TstImprimeListado::paginas_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<int>("planasDespues");
    QTest::addColumn<QList<int>>("inicios");
    QTest::addRow("64 plain fill page 1") << QStringList() << 64 << QList<int> { 0 };
    QTest::addRow("the 65th opens page 2") << QStringList() << 65 << QList<int> { 0, 64 };
    QTest::addRow("SOLA counts 3") << QStringList { "SOLA" } << 62 << QList<int> { 0, 62 };
    QTest::addRow("D counts 3") << QStringList { "D1" } << 61 << QList<int> { 0 };
    QTest::addRow("T ends its page") << QStringList { "", "T" } << 3 << QList<int> { 0, 2 };
    QTest::addRow("Z ends its page") << QStringList { "Z" } << 1 << QList<int> { 0, 1 };
    QTest::addRow("empty table 1 to 1") << QStringList() << 0 << QList<int> { 0 };
}

void TstImprimeListado::paginas()
{
    QFETCH(QStringList, lineas);
    QFETCH(int, planasDespues);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    QList<FilaComodo> filas;
    for (const QString& l : lineas)
        filas.append({ l.isEmpty() ? QVariant() : QVariant(l), "x", QVariant(), QVariant() });
    filas += planas(planasDespues);
    llenaComodo(filas);
    QList<int> inicios;
    QVERIFY(PreparaPaginasListado(inicios));
    QTEST(inicios, "inicios");
    QCOMPARE(InicioPaginasListado(*RsComodoListado(), 2), QList<int>());
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstImprimeListado::pdf()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s);
    llenaComodo({ { QVariant(), "AB\r\nCD", 1234.5, 1234.56 }, { QVariant(), "Cero", 0.0, QVariant() },
        { QVariant(), "Menos", -7.0, 2.0 } });
    GlobalesDeListado().TituloListado = "E X T R A C T O S";
    GlobalesDeListado().Cab1 = "Extracto";
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const QStringList texto = TextoPaginasPdf(f);
    QCOMPARE(texto.size(), 1);
    const QString t = texto.at(0);
    QVERIFY2(t.contains(QRegularExpression("AB CD\\s+1\\.234,50\\s+1\\.235\\n")), qPrintable(t));
    QVERIFY2(t.contains(QRegularExpression("Cero\\s*\\n")), qPrintable(t)); // 0 and Null blank
    QVERIFY2(t.contains(QRegularExpression("Menos\\s+-7,00\\s+2\\n")), qPrintable(t));
    QVERIFY(t.contains("Inicio"));
    QVERIFY(t.contains("Fin"));
    QVERIFY(QString(t).remove(QLatin1Char(' ')).contains("EXTRACTOS"));
    QVERIFY(t.contains("Hoja:"));

    // Numbers flush right at the column's right edge; the period boxes on line 2 and 3.
    const QList<QList<Palabra>> w = PalabrasPdf(f);
    const QList<Palabra> a = BuscaPalabra(w.at(0), "1.234,50");
    const QList<Palabra> b = BuscaPalabra(w.at(0), "-7,00");
    QCOMPARE(a.size(), 1);
    QCOMPARE(b.size(), 1);
    QVERIFY(qAbs(a.at(0).xMax - b.at(0).xMax) * 20 <= 20);
    const QList<Palabra> ini = BuscaPalabra(w.at(0), "Inicio");
    const QList<Palabra> fin = BuscaPalabra(w.at(0), "Fin");
    QCOMPARE(ini.size(), 1);
    QVERIFY(fin.size() >= 1);
    QVERIFY(qAbs(ini.at(0).xMin - fin.at(0).xMin) * 20 <= 20);
    QVERIFY(fin.at(0).yMin > ini.at(0).yMin);

    // A period prints its dates.
    FechaDesdeListado() = QDate(2009, 3, 1);
    FechaHastaListado() = QDate(2009, 3, 31);
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    const QString t2 = TextoPaginasPdf(f).value(0);
    QVERIFY(t2.contains("01/03/2009") && t2.contains("31/03/2009") && !t2.contains("Inicio"));
}

// A true yes/no prints as the number -1, with the column's decimals; a false one stays blank.
void TstImprimeListado::siNo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s);
    const QString t = "ComodoEX";
    QVERIFY(CreaTablaComodo(t,
        { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" }, { "Importe", "1", "1" },
            { "Entero", "1", "1" } },
        { { t, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_Index, VM_linea, Texto, Importe, Entero) VALUES (?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, alta, { "000001", QVariant(), "Verdad", true, true }));
    QVERIFY(Ejecuta(b, alta, { "000002", QVariant(), "Falso", false, false }));
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const QString texto = TextoPaginasPdf(f).value(0);
    QVERIFY2(texto.contains(QRegularExpression("Verdad\\s+-1,00\\s+-1\\n")), qPrintable(texto));
    QVERIFY2(texto.contains(QRegularExpression("Falso\\s*\\n")), qPrintable(texto));
}

void TstImprimeListado::rango()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s, 20);
    // Pages of 18 lines; "D" and "S" rows take three, a "T" row ends its page.
    QList<FilaComodo> filas = planas(10, "A");
    filas.append({ "D", "Doble", 1.0, QVariant() });
    filas.append({ "S", "Suma", 2.0, QVariant() });
    filas += planas(5, "B");
    filas.append({ "T", "Total", 3.0, QVariant() });
    filas += planas(20, "C");
    llenaComodo(filas);
    QList<int> inicios;
    QVERIFY(PreparaPaginasListado(inicios));
    QCOMPARE(inicios, QList<int>({ 0, 14, 18, 36 }));

    QTemporaryDir dir;
    QVERIFY(ImprimeListadoPdf(dir.filePath("todo.pdf"), 0, 0));
    QVERIFY(ImprimeListadoPdf(dir.filePath("dos.pdf"), 2, 2));
    const auto todo = PalabrasPdf(dir.filePath("todo.pdf"));
    const auto dos = PalabrasPdf(dir.filePath("dos.pdf"));
    QCOMPARE(todo.size(), 4);
    QCOMPARE(dos.size(), 1);
    QCOMPARE(sinHora(dos.at(0)), sinHora(todo.at(1)));
    QVERIFY(sinHora(dos.at(0)).contains("B3"));
    QVERIFY(sinHora(dos.at(0)).contains("Total"));
    QVERIFY(!sinHora(dos.at(0)).contains("C1"));
    // A last page beyond the end prints up to the last page, no empty page.
    QVERIFY(ImprimeListadoPdf(dir.filePath("fin.pdf"), 3, 9));
    QCOMPARE(PalabrasPdf(dir.filePath("fin.pdf")).size(), 2);
    // A first page of 0 prints from the first.
    QVERIFY(ImprimeListadoPdf(dir.filePath("cero.pdf"), 0, 2));
    const auto cero = PalabrasPdf(dir.filePath("cero.pdf"));
    QCOMPARE(cero.size(), 2);
    QCOMPARE(sinHora(cero.at(1)), sinHora(todo.at(1)));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstImprimeListado::refusals_data()
{
    QTest::addColumn<bool>("todas");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("enFinal");
    QTest::addColumn<int>("primera");
    QTest::addColumn<int>("ultima");
    QTest::addRow("all") << true << "" << "" << "" << false << 1 << 3;
    QTest::addRow("last page") << false << "2" << "3" << "" << false << 2 << 3;
    QTest::addRow("first not a number") << false << "a" << "3" << "No se ha digitado un valor numérico para la pág. inicial"
                                        << false << 0 << 0;
    QTest::addRow("last not a number") << false << "1" << " " << "No se ha digitado un valor numérico para la pág. final"
                                       << true << 0 << 0;
    QTest::addRow("beyond the last") << false << "1" << "4" << "El nº de páginas totales es 3" << true << 0 << 0;
    // The first page is not checked.
    QTest::addRow("first 0") << false << "0" << "2" << "" << false << 0 << 2;
    QTest::addRow("first after the last") << false << "4" << "3" << "" << false << 4 << 3;
    QTest::addRow("last before the first") << false << "3" << "1" << "" << false << 3 << 1;
}

void TstImprimeListado::refusals()
{
    QFETCH(bool, todas);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, mensaje);
    QFETCH(bool, enFinal);
    EntornoPrueba e;
    int ini = -1, fin = -1;
    bool enF = false;
    e.cajas().ok();
    QCOMPARE(RangoPaginasListado(todas, desde, hasta, 3, ini, fin, &enF), mensaje.isEmpty());
    if (mensaje.isEmpty()) {
        QTEST(ini, "primera");
        QTEST(fin, "ultima");
        QVERIFY(e.cajas().cajas().isEmpty());
    } else {
        QCOMPARE(e.cajas().textos(), QStringList({ mensaje }));
        QCOMPARE(enF, enFinal);
    }
}

void TstImprimeListado::sinDefinicion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s, 2);
    llenaComodo(planas(3));
    QTemporaryDir dir;
    const QString f = dir.filePath("x.pdf");
    // A page of 2 lines is refused.
    e.cajas().ok();
    QVERIFY(!ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().textos(), QStringList({ "La longitud de página del informe debe ser mayor de 2 líneas" }));

    // Without columns, or without the work table, nothing is printed.
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Largo = 66"));
    QVERIFY(Ejecuta(store(), "DELETE FROM " + store().tabla("ADOCOLIMPRES")));
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().textos(), QStringList({ "NO EXISTE LA DEFINICION DE LAS COLUMNAS DEL INFORME" }));
    RsComodoListado().reset();
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().textos(), QStringList({ "No puedo abrir el CÓMODO DE LISTADOS" }));
}

void TstImprimeListado::destino_data()
{
    QTest::addColumn<int>("boton");
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("ultima");
    QTest::addColumn<int>("destino");
    QTest::addRow("first from 2") << 0 << 2 << 3 << 0;
    QTest::addRow("first on the first") << 0 << 0 << 3 << -1;
    QTest::addRow("previous") << 1 << 2 << 3 << 1;
    QTest::addRow("previous on the first") << 1 << 0 << 3 << -1;
    QTest::addRow("next") << 2 << 2 << 3 << 3;
    QTest::addRow("next on the last") << 2 << 3 << 3 << -1;
    QTest::addRow("last") << 3 << 0 << 3 << 3;
    QTest::addRow("last of one page") << 3 << 0 << 0 << -1;
}

void TstImprimeListado::destino()
{
    QFETCH(int, boton);
    QFETCH(int, actual);
    QFETCH(int, ultima);
    QTEST(PaginaDestinoVista(boton, actual, ultima), "destino");
}

void TstImprimeListado::vista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s);
    llenaComodo(planas(70));
    YfkIFvisADO v;
    QVERIFY(v.activa());
    QCOMPARE(v.Label1->text(), QString("Nº Páginas Total:2"));
    QCOMPARE(v.Label2->text(), QString("Pág. Nº: 1"));
    QVERIFY(!v.Picture1->imagen().isNull());
    const QImage primera = v.Picture1->imagen();
    // A page move draws under the hourglass.
    static QList<bool> punteros;
    punteros.clear();
    const FnPunteroEspera antes = PonPunteroEspera([](bool espera) { punteros << espera; });
    v.mueve(3);
    PonPunteroEspera(antes);
    QCOMPARE(punteros, (QList<bool> { true, false }));
    QCOMPARE(v.PaginaActual, 1);
    QCOMPARE(v.Label2->text(), QString("Pág. Nº: 2"));
    QVERIFY(v.Picture1->imagen() != primera);
    v.mueve(2); // nothing after the last
    QCOMPARE(v.PaginaActual, 1);
    v.mueve(0);
    QCOMPARE(v.PaginaActual, 0);
    QCOMPARE(e.cajas().cajas().size(), 0);
    // Portrait by the report: the page taller than wide.
    QVERIFY(v.papel().height() > v.papel().width());

    // A landscape report previews landscape, whatever the program's printer holds.
    EstadoListado().OrientacionListado = 2;
    {
        YfkIFvisADO h;
        QVERIFY(h.activa());
        QVERIFY(h.papel().width() > h.papel().height());
        QVERIFY(h.Picture1->imagen().width() > h.Picture1->imagen().height());
    }
    QCOMPARE(OrientacionImpresora(ImpresoraPrograma()), 1);

    // Without an installed printer, printing writes the PDF the user names, proposed in
    // the company's folder, and says where it went; cancelled, nothing is written.
    if (!HayImpresoraInstalada()) {
        QTemporaryDir dir;
        const QString f = dir.filePath("apaisado");
        QString propuesto;
        const PideFicheroPdf antes = PonPideFicheroPdf([&](const QString& p, QWidget*) {
            propuesto = p;
            return f;
        });
        e.cajas().ok();
        QVERIFY(ImprimeListadoImpresora(0, 0));
        QCOMPARE(QFileInfo(propuesto).absolutePath() + "/", QDir(CarpetaPdfs()).absolutePath() + "/");
        QVERIFY(propuesto.endsWith(".pdf"));
        QVERIFY(QFileInfo::exists(f + ".pdf"));
        QCOMPARE(TextoPaginasPdf(f + ".pdf").size(), 2);
        QCOMPARE(e.cajas().textos(), QStringList());
        PonPideFicheroPdf([](const QString&, QWidget*) { return QString(); });
        e.cajas().limpia();
        QVERIFY(!ImprimeListadoImpresora(0, 0));
        QCOMPARE(e.cajas().cajas().size(), 0);
        PonPideFicheroPdf(antes);
    }
    EstadoListado().OrientacionListado = 0;

    // A body font stored as "0", a report without columns: the message, and the preview
    // stays open with nothing drawn, one page counted.
    const auto abiertaVacia = [&](const QString& texto, const QString& titulo) {
        e.cajas().limpia();
        e.cajas().ok();
        YfkIFvisADO f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCoreApplication::processEvents();
        QVERIFY(f.isVisible());
        QCOMPARE(e.cajas().textos(), QStringList({ texto }));
        QCOMPARE(e.cajas().cajas().at(0).titulo, titulo);
        QVERIFY(f.Picture1->imagen().isNull());
        QCOMPARE(f.Label1->text(), QString("Nº Páginas Total:1"));
        QCOMPARE(f.Label2->text(), QString("Pág. Nº: 1"));
        QTest::mouseClick(f.Botones[3], Qt::LeftButton);
        QCOMPARE(f.PaginaActual, 0);
        f.reject();
    };
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOLINIMPRES") + " SET Fuente = '0' WHERE ClaseLinea = 1"));
    abiertaVacia("Revisar el tipo de letra definido para este Informe", "error");
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOLINIMPRES") + " SET Fuente = 'Arial' WHERE ClaseLinea = 1"));
    QVERIFY(Ejecuta(store(), "DELETE FROM " + store().tabla("ADOCOLIMPRES")));
    abiertaVacia("NO EXISTE LA DEFINICION DE LAS COLUMNAS DEL INFORME", "E R R O R .- DAR LAS ALTAS EN DEFINIR COLUMNAS");

    // A body class without its size: its message, and the preview closes.
    QVERIFY(Ejecuta(store(), "INSERT INTO " + store().tabla("ADOCOLIMPRES")
            + " (Codinforme, Orden, Descripcion, Longitud, Reorden, Ndeci) VALUES (?, 3, 'Texto', 20, 1, 0)",
        { kCodigo }));
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOLINIMPRES") + " SET Tamaño = 0 WHERE ClaseLinea = 1"));
    e.cajas().limpia();
    e.cajas().ok();
    {
        YfkIFvisADO f;
        QVERIFY(!f.activa());
        QCOMPARE(e.cajas().textos(), QStringList({ "FALTA DEFINIR EL TAMAÑO DE LETRA" }));
    }

    // A report without its body lines: the store's message, then the preview's own.
    QVERIFY(Ejecuta(store(), "DELETE FROM " + store().tabla("ADOLINIMPRES")));
    e.cajas().limpia();
    e.cajas().ok().ok();
    YfkIFvisADO sinLineas;
    QVERIFY(!sinLineas.activa());
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().textos().at(0), QString("LA IMPRESORA PREDEFINIDA NO ESTA DEFINIDA PARA ESTE INFORME"));
    QVERIFY(e.cajas().textos().at(1).endsWith(
        "La impresora no fue definida para este listado, reiniciar el proceso seleccionando IMPRESORA"));
}

// A text holding ";" goes on at the same X on the next line, and the rest of its row
// with it; a total row takes its level's class.
void TstImprimeListado::filaPartida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s);
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 6, 'Arial', 0, 0, 0, 14, 1, 1, 'Extracto')",
        { kCodigo }));
    const QString t = "ComodoEX";
    QVERIFY(CreaTablaComodo(t,
        { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" }, { "Importe", "7", "8" },
            { "Entero", "7", "8" }, { "VM_lineaini", "3", "2" }, { "VM_lineafin", "3", "2" }, { "VM_nivtot", "3", "2" } },
        { { t, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t)
        + " (VM_Index, VM_linea, Texto, Importe, Entero, VM_nivtot) VALUES (?, ?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, alta, { "000001", "X", "Uno;Dos", 5.0, QVariant(), QVariant() }));
    QVERIFY(Ejecuta(b, alta, { "000002", QVariant(), "Plana", QVariant(), QVariant(), QVariant() }));
    QVERIFY(Ejecuta(b, alta, { "000003", "X", "Total", QVariant(), 9.0, 2 }));
    QVERIFY(Ejecuta(b, alta, { "000004", QVariant(), "Cuerpo", QVariant(), QVariant(), 2 }));
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const QList<Palabra> w = PalabrasPdf(f).value(0);
    const auto una = [&](const QString& palabra) {
        const QList<Palabra> p = BuscaPalabra(w, palabra);
        return p.size() == 1 ? p.at(0) : Palabra { QString(), 0, 0, 0, 0 };
    };
    const Palabra uno = una("Uno"), dos = una("Dos"), cinco = una("5,00"), plana = una("Plana");
    QVERIFY(!dos.texto.isEmpty() && !cinco.texto.isEmpty());
    QVERIFY(qAbs(uno.xMin - dos.xMin) < 0.5);
    QVERIFY(dos.yMin > uno.yMin + 5);
    QVERIFY(qAbs(cinco.yMin - dos.yMin) < 0.5); // the amount on the second line
    QVERIFY(plana.yMin > dos.yMin + 5);
    const auto alto = [](const Palabra& p) { return p.yMax - p.yMin; };
    QVERIFY(alto(una("Total")) > 1.5 * alto(plana));
    QVERIFY(qAbs(alto(una("Cuerpo")) - alto(plana)) < 0.01); // a level on a Null VM_linea: body
}

// A work table with its rule columns but no VM_lineafin, and with VM_fuente alone of the
// font columns, prints every row: the missing controls read as empty.
void TstImprimeListado::controlesIncompletos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    const QString t = "ComodoCI";
    QVERIFY(CreaTablaComodo(t,
        { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" }, { "Importe", "7", "8" },
            { "Entero", "7", "8" }, { "VM_lineaini", "3", "2" }, { "VM_fuente", "10", "40" } },
        { { t, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_Index, VM_linea, Texto, Importe, VM_lineaini, VM_fuente)"
                                                        " VALUES (?, ?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, alta, { "000001", "X", "Primera", 5.0, 1, QVariant() }));
    QVERIFY(Ejecuta(b, alta, { "000002", QVariant(), "Segunda", 7.0, QVariant(), "Arial" }));
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const QStringList paginas = TextoPaginasPdf(f);
    QCOMPARE(paginas.size(), 1);
    QVERIFY2(paginas.at(0).contains("Primera") && paginas.at(0).contains("Segunda"), qPrintable(paginas.at(0)));
}

// The preview's first page as its window paints it (through a screen painter), here
// over a PDF so that its words can be read back.
QList<Palabra> paginaDeVista(const QString& fichero, int pagina = 1)
{
    QList<int> inicios;
    if (!PreparaPaginasListado(inicios, true))
        return {};
    {
        QPdfWriter pdf(fichero);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter pintor(&pdf);
        LienzoTwips lienzo(&pintor, pdf.resolution() / 1440.0);
        lienzo.PonPapelPantalla(11906, 16838);
        PintaPaginaListado(lienzo, pagina, inicios);
    }
    return PalabrasPdf(fichero).value(0);
}

// A screen that keeps the lines painted on it, in twips.
class PantallaDeRayas : public QPaintDevice
{
    struct Motor : QPaintEngine {
        QList<QLineF> rayas;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawLines(const QLineF* l, int n) override
        {
            for (int i = 0; i < n; ++i)
                rayas << painter()->transform().map(l[i]);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawTextItem(const QPointF&, const QTextItem&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        Type type() const override { return QPaintEngine::User; }
    };
    mutable Motor m_motor;

public:
    QPaintEngine* paintEngine() const override { return &m_motor; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 20000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }
    QList<QLineF> rayas() const { return m_motor.rayas; }
};

// The horizontal lines of the preview's first page, in twips, as its window draws them.
QList<QLineF> rayasDeVista()
{
    QList<int> inicios;
    if (!PreparaPaginasListado(inicios, true))
        return {};
    PantallaDeRayas pantalla;
    {
        QPainter pintor(&pantalla);
        LienzoTwips lienzo(&pintor, 1);
        lienzo.PonPapelPantalla(11906, 16838);
        PintaPaginaListado(lienzo, 1, inicios);
    }
    QList<QLineF> h;
    for (const QLineF& l : pantalla.rayas())
        if (qAbs(l.y1() - l.y2()) < 0.5 && qAbs(l.x1() - l.x2()) > 0.5)
            h << l;
    return h;
}

// A body class of 10.5 points and a work table with every rule and font column.
void comodoConFuentes(const QString& t)
{
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOLINIMPRES") + " SET Tamaño = 10.5 WHERE Codinforme = ?",
        { kCodigo }));
    QVERIFY(CreaTablaComodo(t,
        { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" }, { "Importe", "7", "8" },
            { "Entero", "7", "8" }, { "VM_lineaini", "3", "2" }, { "VM_lineafin", "3", "2" },
            { "VM_fuente", "10", "40" }, { "VM_tamaño", "7", "8" }, { "VM_cursiva", "1", "1" },
            { "VM_negrita", "1", "1" }, { "VM_subrayado", "1", "1" } },
        { { t, "VM_Index", "1", "1" } }));
}

// The words of a page equal to texto, line by line and left to right.
QList<Palabra> enOrden(const QList<Palabra>& pagina, const QString& texto)
{
    QList<Palabra> w = BuscaPalabra(pagina, texto);
    std::sort(w.begin(), w.end(), [](const Palabra& x, const Palabra& y) {
        return std::pair(x.yMin, x.xMin) < std::pair(y.yMin, y.xMin);
    });
    return w;
}

// A row whose VM_fuente is Null prints its range (column 0) in the body class's font at the class's
// own size (10.5 points here), as wide as a row that names that font and size; the
// preview draws it in the body font at its whole size (10 points).
void TstImprimeListado::fuenteDeClaseEnRango()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    const QString t = "ComodoFR";
    comodoConFuentes(t);
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t)
        + " (VM_Index, Texto, VM_lineaini, VM_lineafin, VM_fuente, VM_tamaño, VM_cursiva, VM_negrita, VM_subrayado)"
          " VALUES (?, 'MMMM MMMM', 0, 0, ?, ?, 0, 0, 0)";
    QVERIFY(Ejecuta(b, alta, { "000001", QVariant(), QVariant() }));
    QVERIFY(Ejecuta(b, alta, { "000002", "Arial", 10.5 }));
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QList<Palabra> w = enOrden(PalabrasPdf(f).value(0), "MMMM");
    QCOMPARE(w.size(), 4);
    const double nula = w.at(1).xMin - w.at(0).xMin;
    const double arial = w.at(3).xMin - w.at(2).xMin;
    QVERIFY2(qAbs(nula - arial) < 0.3, qPrintable(QString("%1 %2").arg(nula).arg(arial)));
    w = enOrden(paginaDeVista(dir.filePath("v.pdf")), "MMMM");
    QCOMPARE(w.size(), 4);
    const double vista = w.at(1).xMin - w.at(0).xMin;
    QVERIFY2(qAbs(vista * 10.5 / 10 - (w.at(3).xMin - w.at(2).xMin)) < 0.3, qPrintable(QString::number(vista)));
}

void TstImprimeListado::filasDeLaVista_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("range and font carried to the next row") << "arrastre";
    QTest::newRow("a UNA row leaves the next row on its rule") << "una";
    QTest::newRow("rule ends carried to the next ruled row") << "extremos";
    QTest::newRow("Z rows drawn with double rules") << "zeta";
    QTest::newRow("a SOLA row's top rule on the rule before it") << "sola";
}

// The preview draws a row as paper does, but for what carries from row to row of its
// page (the font in force, the font range, the ends of the rules), the place a UNA rule
// leaves, the top of a SOLA row and the doubled rules of a Z row.
void TstImprimeListado::filasDeLaVista()
{
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    const QString t = "ComodoFV";
    comodoConFuentes(t);
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t)
        + " (VM_Index, VM_linea, Texto, Importe, Entero, VM_lineaini, VM_lineafin, VM_fuente, VM_tamaño, VM_cursiva,"
          " VM_negrita, VM_subrayado) VALUES (?, ?, ?, 12, 34, ?, ?, ?, ?, 0, 0, 0)";
    const QVariant nulo;
    const auto fila = [&](int n, const QVariant& linea, const QString& texto, const QVariant& ini, const QVariant& fin,
                          const QVariant& fuente, const QVariant& tamano) {
        QVERIFY(Ejecuta(b, alta, { QString::number(n).rightJustified(6, '0'), linea, texto, ini, fin, fuente, tamano }));
    };
    if (caso == "arrastre") {
        fila(1, nulo, "MMMM MMMM", 1, 2, "Courier New", 14);
        fila(2, nulo, "MMMM MMMM", nulo, nulo, nulo, nulo);
        fila(3, nulo, "MMMM MMMM", 0, 0, "Courier New", 14);
    } else if (caso == "extremos") {
        fila(1, "X", "Primera", 2, 2, nulo, nulo);
        fila(2, "X", "Segunda", 7, nulo, nulo, nulo);
    } else if (caso == "zeta") {
        fila(1, "Z", "Zeta", nulo, nulo, nulo, nulo);
    } else if (caso == "sola") {
        fila(1, "X", "Primera", nulo, nulo, nulo, nulo);
        fila(2, "SOLA", "Sola", nulo, nulo, nulo, nulo);
    } else {
        fila(1, nulo, "Uno", nulo, nulo, nulo, nulo);
        fila(2, nulo, "Dos", nulo, nulo, nulo, nulo);
        fila(3, "UNA", "Raya", nulo, nulo, nulo, nulo);
        fila(4, nulo, "Tras", nulo, nulo, nulo, nulo);
    }
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    if (caso == "extremos" || caso == "zeta" || caso == "sola") {
        // The rules of the rows: drawn left to right after the titles box's bottom (drawn
        // right to left), before the page box's top and bottom.
        QList<QLineF> r = rayasDeVista();
        QCOMPARE(e.cajas().cajas().size(), 0);
        QVERIFY(r.size() > 6);
        r.resize(r.size() - 2);
        qsizetype j = r.size() - 1;
        while (j >= 0 && r.at(j).x1() < r.at(j).x2())
            --j;
        const QList<QLineF> filas = r.mid(j + 1);
        QCOMPARE(filas.size(), 4);
        if (caso == "zeta") {
            // Two top rules, one line apart, and the bottom rule twice.
            QVERIFY(filas.at(1).y1() > filas.at(0).y1());
            QVERIFY(filas.at(2).y1() > filas.at(1).y1());
            QCOMPARE(filas.at(3).y1(), filas.at(2).y1());
            return;
        }
        if (caso == "sola") {
            QCOMPARE(filas.at(2).y1(), filas.at(1).y1());
            QVERIFY(filas.at(3).y1() > filas.at(2).y1());
            return;
        }
        // The second row names no column of its own: its rules start at the left edge of
        // column 2, as the first row's.
        const double izq = filas.at(0).x1();
        QVERIFY(izq > r.at(j).x2());
        for (const QLineF& l : filas)
            QCOMPARE(l.x1(), izq);
        return;
    }
    QTemporaryDir dir;
    const QList<Palabra> w = paginaDeVista(dir.filePath("v.pdf"));
    QCOMPARE(e.cajas().cajas().size(), 0);
    if (caso == "una") {
        const auto y = [&](const QString& p) { return BuscaPalabra(w, p).value(0).yMin; };
        const double linea = y("Dos") - y("Uno");
        QVERIFY(linea > 0);
        // On its own line the rule moves the position back up; the next row follows it.
        QVERIFY2(y("Tras") - y("Raya") < 0.75 * linea, qPrintable(QString("%1 %2").arg(y("Tras") - y("Raya")).arg(linea)));
        return;
    }
    const QList<Palabra> m = enOrden(w, "MMMM");
    QCOMPARE(m.size(), 6);
    // The second row in the font the first left, as the third row that names it.
    const double a = m.at(3).xMin - m.at(2).xMin;
    const double b2 = m.at(5).xMin - m.at(4).xMin;
    QVERIFY2(qAbs(a - b2) < 0.3, qPrintable(QString("%1 %2").arg(a).arg(b2)));
}

// The preview moved with its buttons as the user clicks them; Escape leaves it open.
void TstImprimeListado::botonesVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    llenaComodo(planas(150));
    YfkIFvisADO v;
    v.show();
    QVERIFY(QTest::qWaitForWindowActive(&v));
    QVERIFY(v.UltimaPagina >= 2);
    const QString total = "Nº Páginas Total:" + QString::number(v.UltimaPagina + 1);
    QCOMPARE(v.Label1->text(), total);
    QCOMPARE(v.Botones[0]->toolTip(), QString("Ir a la primera pagina"));
    QCOMPARE(v.Botones[1]->toolTip(), QString("Ir a la pagina anterior"));
    QCOMPARE(v.Botones[2]->toolTip(), QString("Ir a la pagina siguiente"));
    QCOMPARE(v.Botones[3]->toolTip(), QString("Ir a la ultima pagina"));
    v.Botones[3]->click();
    QCOMPARE(v.Label2->text(), "Pág. Nº: " + QString::number(v.UltimaPagina + 1));
    v.Botones[1]->click();
    QCOMPARE(v.Label2->text(), "Pág. Nº: " + QString::number(v.UltimaPagina));
    v.Botones[2]->click();
    v.Botones[2]->click();
    QCOMPARE(v.Label2->text(), "Pág. Nº: " + QString::number(v.UltimaPagina + 1));
    v.Botones[0]->click();
    QCOMPARE(v.Label2->text(), QString("Pág. Nº: 1"));
    v.Botones[1]->click();
    QCOMPARE(v.Label2->text(), QString("Pág. Nº: 1"));
    QTest::keyClick(&v, Qt::Key_Escape);
    QVERIFY(v.isVisible());
    QCOMPARE(v.Label1->text(), total);
    QVERIFY(e.cajas().cajas().isEmpty());

    // The page as large as the paper and 360 twips more, moved by the two scroll bars:
    // the horizontal one puts its left at 840 less the bar's value, the vertical one its
    // top at 600 less the value; their ranges are what the page exceeds its place by.
    const auto px = [&](double t, bool vertical = false) { return TwipsAPixeles(&v, t, vertical); };
    const QSize papel = v.papel() + QSize(360, 360);
    QCOMPARE(v.Picture1->size(), QSize(px(papel.width()), px(papel.height(), true)));
    QCOMPARE(v.HScroll1->maximum(), papel.width() - 8280);
    QCOMPARE(v.VScroll1->maximum(), papel.height() - 5880);
    QCOMPARE(v.Picture1->pos(), QPoint(px(480), px(600, true)));
    // A click on the bar's right arrow, then on its left one; one at the bottom arrow.
    const auto flecha = [](QScrollBar* b, bool fin) {
        const QPoint p = b->orientation() == Qt::Horizontal ? QPoint(fin ? b->width() - 3 : 2, b->height() / 2)
                                                            : QPoint(b->width() / 2, fin ? b->height() - 3 : 2);
        QTest::mouseClick(b, Qt::LeftButton, {}, p);
    };
    flecha(v.HScroll1, true);
    const int paso = v.HScroll1->value();
    QVERIFY(paso > 0);
    QCOMPARE(v.Picture1->x(), px(840 - paso));
    flecha(v.HScroll1, false);
    QCOMPARE(v.HScroll1->value(), 0);
    QCOMPARE(v.Picture1->x(), px(840));
    flecha(v.VScroll1, true);
    QVERIFY(v.VScroll1->value() > 0);
    QCOMPARE(v.Picture1->y(), px(600 - v.VScroll1->value(), true));
    // Four page buttons and Salir, lined up from the right edge; no other button.
    QCOMPARE(v.findChildren<QPushButton*>().size(), 5);
    QCOMPARE(v.Salir->geometry().right() + 1, v.width() - px(60));
    for (int i = 3; i >= 0; --i) {
        const QPushButton* derecha = i == 3 ? v.Salir : v.Botones[i + 1];
        QCOMPARE(v.Botones[i]->geometry().right() + 1, derecha->x() - px(15));
    }
    v.Salir->click();
    QVERIFY(!v.isVisible());
}

namespace
{

// The one word texto of a page; an empty word when it is not there once.
Palabra unaPalabra(const QList<Palabra>& pagina, const QString& texto)
{
    const QList<Palabra> p = BuscaPalabra(pagina, texto);
    return p.size() == 1 ? p.at(0) : Palabra { QString(), 0, 0, 0, 0 };
}

} // namespace

// The page header: the variant's title on line 2, or on line 1 when the page has a
// header text of its own; the first printed line; the report code without its variant;
// the page number two lines below "Hoja:".
void TstImprimeListado::cabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaInforme(e, s);
    llenaComodo(planas(70));
    GlobalesListado& g = GlobalesDeListado();
    g.Cab1 = "Variante";
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QList<QList<Palabra>> w = PalabrasPdf(f);
    QCOMPARE(w.size(), 2);
    const Palabra editado = unaPalabra(w.at(0), "Editado:");
    const Palabra inicio = unaPalabra(w.at(0), "Inicio");
    const Palabra variante = unaPalabra(w.at(0), "Variante");
    QVERIFY(!editado.texto.isEmpty() && !inicio.texto.isEmpty() && !variante.texto.isEmpty());
    QVERIFY(qAbs(variante.yMin - inicio.yMin) < 0.5);
    QVERIFY(inicio.yMin > editado.yMin + 5);
    for (int pagina = 1; pagina <= 2; ++pagina) {
        const QList<Palabra>& h = w.at(pagina - 1);
        QVERIFY(!unaPalabra(h, "ComodoEX").texto.isEmpty());
        const Palabra hoja = unaPalabra(h, "Hoja:");
        const Palabra numero = unaPalabra(h, QString::number(pagina));
        QVERIFY2(!numero.texto.isEmpty(), qPrintable(QString::number(pagina)));
        const double linea = inicio.yMin - editado.yMin;
        QVERIFY(qAbs(numero.yMin - hoja.yMin - 2 * linea) < 0.5 * linea);
        QVERIFY(numero.xMin > hoja.xMin);
    }

    // With the page's own header text, the variant's title goes up to line 1; three
    // first lines move the box three lines down.
    g.CabeceraHoja = "Propia";
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET LineaInicio = 3"));
    QVERIFY(ImprimeListadoPdf(f, 1, 1));
    w = PalabrasPdf(f);
    const Palabra editado3 = unaPalabra(w.at(0), "Editado:");
    const Palabra propia = unaPalabra(w.at(0), "Propia");
    const Palabra variante3 = unaPalabra(w.at(0), "Variante");
    const Palabra inicio3 = unaPalabra(w.at(0), "Inicio");
    QVERIFY(!propia.texto.isEmpty() && !variante3.texto.isEmpty());
    QVERIFY(qAbs(variante3.yMin - editado3.yMin) < 0.5);
    QVERIFY(qAbs(propia.yMin - inicio3.yMin) < 0.5);
    const double linea = inicio.yMin - editado.yMin;
    QVERIFY2(qAbs(editado3.yMin - editado.yMin - 3 * linea) < 0.5 * linea,
        qPrintable(QString("%1 %2 %3").arg(editado.yMin).arg(editado3.yMin).arg(linea)));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The preview drops the header line that repeats the page's header text, for the rest
// of the listing, and takes the page's header text from the page's first row even when
// the table's first row has none.
void TstImprimeListado::cabeceraDeVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    const QString t = "ComodoCV";
    QVERIFY(CreaTablaComodo(t,
        { { "VM_Index", "10", "10" }, { "VM_linea", "10", "10" }, { "Texto", "10", "40" }, { "Importe", "7", "8" },
            { "Entero", "7", "8" }, { "VM_cabecera", "10", "40" } },
        { { t, "VM_Index", "1", "1" } }));
    const Base& b = Estado().BaseComodos;
    for (int i = 0; i < 70; ++i)
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(t) + " (VM_Index, Texto, VM_cabecera) VALUES (?, ?, ?)",
            { QString::number(i).rightJustified(6, '0'), "F" + QString::number(i + 1),
                i == 64 ? QVariant("Segunda") : QVariant() }));
    TablaComodoListado() = t;
    QVERIFY(AbreComodoListado(t, t));
    GlobalesListado& g = GlobalesDeListado();
    g.CabeceraHoja = "Igual";
    g.CabeceraListado = "Igual";
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 1, 1));
    QCOMPARE(BuscaPalabra(PalabrasPdf(f).value(0), "Igual").size(), 2);

    QCOMPARE(BuscaPalabra(paginaDeVista(dir.filePath("v.pdf")), "Igual").size(), 1);
    QCOMPARE(g.CabeceraListado, QString());
    const QList<Palabra> segunda = paginaDeVista(dir.filePath("v.pdf"), 2);
    QCOMPARE(BuscaPalabra(segunda, "Segunda").size(), 1);
    QCOMPARE(BuscaPalabra(segunda, "Igual").size(), 0);
    QCOMPARE(g.CabeceraHoja, QString("Segunda"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstImprimeListado::fechaEntera_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("menor");
    QTest::addRow("room for it") << 46 << false;
    QTest::addRow("narrow characters") << 200 << true;
}

// A date column 8 characters long prints its date whole, on paper and on screen: in
// its own letter where it fits before the column's right edge, in a smaller one where not.
void TstImprimeListado::fechaEntera()
{
    QFETCH(int, ancho);
    QFETCH(bool, menor);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s);
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("ADOMTOIMPRES") + " SET Ancho = ?", { ancho }));
    QVERIFY(Ejecuta(store(), "INSERT INTO " + store().tabla("ADOCOLIMPRES")
            + " (Codinforme, Orden, Descripcion, Longitud, Reorden, Ndeci, Tipo) VALUES (?, 6, 'Fecha', 8, 0, 0, 'D')",
        { kCodigo }));
    const QString t = "ComodoFE";
    creaComodo(t, { { "Fecha", "8", "8" } });
    const Base& b = Estado().BaseComodos;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(t) + " (VM_Index, Texto, Fecha) VALUES ('000001', 'Despues', ?)",
        { QDate(2026, 12, 28) }));
    abreComodo(t);
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    // The column's right edge: one character column of margin and the date's 9.
    const double caracter = 11906.0 / (ancho + 1 + 1 + 2) / 20;
    for (const QList<Palabra>& pagina : { PalabrasPdf(f).value(0), paginaDeVista(dir.filePath("v.pdf")) }) {
        const Palabra fecha = unaPalabra(pagina, "28/12/2026");
        const Palabra texto = unaPalabra(pagina, "Despues");
        QVERIFY2(!fecha.texto.isEmpty() && !texto.texto.isEmpty(), qPrintable(sinHora(pagina).join(' ')));
        QVERIFY2(fecha.xMax <= (1 + 9) * caracter + 0.5, qPrintable(QString("%1 %2").arg(fecha.xMax).arg(10 * caracter)));
        const double alto = fecha.yMax - fecha.yMin;
        const double altoTexto = texto.yMax - texto.yMin;
        QVERIFY2(menor ? alto < 0.8 * altoTexto : qAbs(alto - altoTexto) < 0.01, qPrintable(QString("%1 %2").arg(alto).arg(altoTexto)));
    }
}

// After a page whose last row is a total, the page box follows the total class's margin,
// and on paper so does the next page's header.
void TstImprimeListado::margenTrasTotal()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s, 6);
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 5, 'Arial', 0, 0, 0, 8, 6, 1, 'Extracto')",
        { kCodigo }));
    const QString t = "ComodoMT";
    creaComodo(t, { { "VM_nivtot", "3", "2" } });
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_Index, VM_linea, Texto, VM_nivtot) VALUES (?, ?, ?, ?)";
    for (int i = 0; i < 5; ++i)
        QVERIFY(Ejecuta(b, alta,
            { QString::number(i).rightJustified(6, '0'), i == 3 ? QVariant("X") : QVariant(), "F" + QString::number(i),
                i == 3 ? QVariant(1) : QVariant() }));
    abreComodo(t);
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 0, 0));
    QCOMPARE(e.cajas().cajas().size(), 0);
    const QList<QList<Palabra>> w = PalabrasPdf(f);
    QCOMPARE(w.size(), 2);
    const Palabra primera = unaPalabra(w.at(0), "Editado:");
    const Palabra segunda = unaPalabra(w.at(1), "Editado:");
    QVERIFY(!primera.texto.isEmpty() && !segunda.texto.isEmpty());
    QVERIFY2(segunda.xMin > primera.xMin + 20, qPrintable(QString("%1 %2").arg(primera.xMin).arg(segunda.xMin)));
    // The preview's box: its bottom edge from the total class's margin, 6 character columns in.
    const double caracter = 11906.0 / (46 + 1 + 1 + 2);
    bool desdeMargen = false;
    for (const QLineF& l : rayasDeVista())
        desdeMargen = desdeMargen || qAbs(qMin(l.x1(), l.x2()) - 6 * caracter) < 2;
    QVERIFY(desdeMargen);
}

// A print from page 2 takes the page header text from the last row of the skipped page
// that carries one, not from that page's first row.
void TstImprimeListado::cabeceraDeHojasSaltadas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaInforme(e, s, 6);
    const QString t = "ComodoHS";
    creaComodo(t, { { "VM_cabecera", "10", "20" } });
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_Index, Texto, VM_cabecera) VALUES (?, ?, ?)";
    for (int i = 0; i < 8; ++i)
        QVERIFY(Ejecuta(b, alta,
            { QString::number(i).rightJustified(6, '0'), "F" + QString::number(i),
                i == 0 ? QVariant("Alfa") : i == 2 ? QVariant("Bloque") : QVariant() }));
    abreComodo(t);
    QTemporaryDir dir;
    const QString f = dir.filePath("l.pdf");
    QVERIFY(ImprimeListadoPdf(f, 2, 2));
    const QStringList paginas = TextoPaginasPdf(f);
    QCOMPARE(paginas.size(), 1);
    QVERIFY2(paginas.at(0).contains("Bloque") && !paginas.at(0).contains("Alfa"), qPrintable(paginas.at(0)));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

QTEST_MAIN(TstImprimeListado)
#include "tst_imprimelistado.moc"
