#include "FixtureDalVex.h"
#include "LecturaPdf.h"
#include "PuestoInformes.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "ledger/ComodosConsultas.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/FunAyudasListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFlistAdo.h"
#include "ledger/YfkCTdocAdo.h"
#include "ledger/YfkCTextAdo.h"
#include "ledger/VentanaConsulta.h"
#include "ledger/YfkCTmvAdo.h"
#include "schema/FlsDalVex.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The accounting inquiries: the statement, the document and the account movements,
// their grids, sums, refusals and work tables.
class TstConsultas : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        DatosConsulta() = ConsultaConta();
        TeclaInsertActiva() = true;
        FechaDesdeListado() = QDate();
        FechaHastaListado() = QDate();
    }
    void saldoInicial_data();
    void inicioBuscaTipoVto();
    void saldoInicial();
    void extracto_data() { FilasMotor(); }
    void extracto();
    void extractoASuTamano();
    void colocacion();
    void extractoTamanoGuardado();
    void lugarAlSalir();
    void extractoRehusado_data() { FilasMotor(); }
    void extractoRehusado();
    void extractoAnteriorVacio();
    void ocultaAlLlenar();
    void fechasExtracto_data() { FilasMotor(); }
    void fechasExtracto();
    void extractoTecleado_data() { FilasMotor(); }
    void extractoTecleado();
    void sumaConRaton_data() { FilasMotor(); }
    void sumaConRaton();
    void filaResaltada();
    void documento_data() { FilasMotor(); }
    void documento();
    void documentoTecleado_data() { FilasMotor(); }
    void documentoTecleado();
    void movimientos_data() { FilasMotor(); }
    void movimientos();
    void filtrosMovimientos_data() { FilasMotor(); }
    void filtrosMovimientos();
    void filtrosTecleados_data() { FilasMotor(); }
    void filtrosTecleados();
    void rellenoMovimientos_data() { FilasMotor(); }
    void rellenoMovimientos();
    void rellenoUnaVez();
    void marcaFila();
    void paginas_data() { FilasMotor(); }
    void paginas();
    void comodoExtracto_data() { FilasMotor(); }
    void comodoExtracto();
    void comodoDocumento_data() { FilasMotor(); }
    void comodoDocumento();
    void comodoFilaRehusada_data() { FilasMotor(); }
    void comodoFilaRehusada();
    void comodoMovimientos_data() { FilasMotor(); }
    void comodoMovimientos();
    void listadoTrasEstadoRehusado_data() { FilasMotor(); }
    void listadoTrasEstadoRehusado();
    void comodoMovimientosFilaRehusada_data() { FilasMotor(); }
    void comodoMovimientosFilaRehusada();
    void listadoSinTabla_data() { FilasMotor(); }
    void listadoSinTabla();
    void pdfExtracto_data() { FilasMotor(); }
    void pdfExtracto();
    void tituloEnElListado();
    void sobreescribe();
    void anchos();
    void anchoMinimo();
    void sumaConElRaton();
    void pdfMovimientos_data() { FilasMotor(); }
    void pdfMovimientos();
    void listadoDeLoMostrado_data() { FilasMotor(); }
    void listadoDeLoMostrado();
    void asientoCero();
    void coloresTotales();
};

namespace
{

const Base& dalvex() { return Estado().ConexionDalVex; }

// Workstation with the report store, the scratch base and an accounting base whose
// fiscal years begin on the 1st of mes (2008 and 2009).
void prepara(EntornoPrueba& e, SesionPrueba& s, int mes = 1)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    Estado().DiscoComodos = QStringLiteral("D");
    QVERIFY(AbreBaseComodos());
    e.cajas().limpia();
    ReiniciaConstantes();
    PonEjercicios(mes, 2009);
    ConstantesDalVex& k = Constantes();
    k.MascaraImporte = MascaraDeImporte(2);
    k.NdDeciMonedaBase = 2;
    Estado().EjerDeTrabajo = "09";
    Estado().ConexionDalVex = s.base("dalvex");
    MedidasDalVex m;
    m.annoEjerAnte = "08";
    m.annoEjerActu = "09";
    m.fechaIniEjerAnte = QDate(2008, mes, 1);
    m.fechaIniEjerActu = QDate(2009, mes, 1);
    QVERIFY(CreaTablasDalVex(dalvex(), m));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
}

void cuenta(const QString& cdct, const QString& txct)
{
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Cuenta") + " (CdCt, TxCt) VALUES (?, ?)", { cdct, txct }));
}

// A sums row: SldIni, then DebFis01.. and HabFis01.. from the lists.
void sumas(const QString& anno, const QString& cdct, const QString& cdse, double sldIni, const QList<double>& deb = {},
    const QList<double>& hab = {})
{
    QStringList campos { "QueKey", "CdCt", "CdSe", "Dstn", "SldIni" };
    QVariantList valores { cdct + cdse, cdct, cdse, QString(), sldIni };
    for (int i = 0; i < deb.size(); ++i) {
        campos << QString("DebFis%1").arg(i + 1, 2, 10, QChar('0'));
        valores << deb.at(i);
    }
    for (int i = 0; i < hab.size(); ++i) {
        campos << QString("HabFis%1").arg(i + 1, 2, 10, QChar('0'));
        valores << hab.at(i);
    }
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i)
        marcas << "?";
    QVERIFY(Ejecuta(dalvex(),
        "INSERT INTO " + dalvex().tabla("SubCta" + anno) + " (" + campos.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
        valores));
}

// A movement with the fields given; the rest Null.
void movto(const QVariantMap& campos)
{
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i)
        marcas << "?";
    QVERIFY(Ejecuta(dalvex(),
        "INSERT INTO " + dalvex().tabla("Movtos") + " (" + campos.keys().join(", ") + ") VALUES (" + marcas.join(", ") + ")",
        campos.values()));
}

void movto(const QString& cdct, const QDate& fecha, const QVariant& pts, const QVariant& doh, const QVariantMap& otros = {})
{
    QVariantMap m = otros;
    m["CdCt"] = cdct;
    m["Chafe"] = fecha;
    m["Pts"] = pts;
    m["DoH"] = doh;
    if (!m.contains("CSiCan"))
        m["CSiCan"] = "P";
    movto(m);
}

QString texto(QTableWidget* t, int fila, int col)
{
    const QTableWidgetItem* i = t->item(fila, col);
    return i ? i->text() : QString();
}

QStringList filasDe(const QString& tabla, const QString& campos)
{
    const Base& b = Estado().BaseComodos;
    auto q = Consulta(b, "SELECT " + campos + " FROM " + b.tabla(tabla) + " ORDER BY VM_index");
    QStringList r;
    while (q && q->next()) {
        QStringList f;
        for (int i = 0; i < q->record().count(); ++i) {
            const QVariant v = q->value(i);
            f << (v.isNull() ? "-" : v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        r << f.join("|");
    }
    return r;
}

const QString kCta = "430000000001";

// A box whose text holds the message.
bool dice(EntornoPrueba& e, const QString& mensaje)
{
    for (const Caja& c : e.cajas().cajas())
        if (c.texto.contains(mensaje))
            return true;
    return false;
}

// The movements window's plain box: the text as it stands, OK, critical, "error".
bool avisoPlano(EntornoPrueba& e, const QString& mensaje)
{
    for (const Caja& c : e.cajas().cajas())
        if (c.texto == mensaje && c.titulo == QLatin1String("error") && c.estilo == int(vbOKOnly + vbCritical))
            return true;
    return false;
}

// A column report cod of one heading line and three columns: the entry date (field 5),
// the concept (9) and the running balance at field posSaldo of the work table.
void informeFechaConceptoSaldo(const QString& cod, const QString& cabecera, int posSaldo)
{
    const Base& st = Estado().ConexionBaseList;
    QVERIFY(Ejecuta(st, "INSERT INTO " + st.tabla("ADOMTOIMPRES") + " (Codinforme, Largo, Ancho, LineaInicio) VALUES (?, 66, 60, 0)",
        { cod }));
    QVERIFY(Ejecuta(st,
        "INSERT INTO " + st.tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, ?)",
        { cod, cabecera }));
    const QString col = "INSERT INTO " + st.tabla("ADOCOLIMPRES")
        + " (Codinforme, Orden, Descripcion, Longitud, Reorden, Ndeci) VALUES (?, ?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(st, col, { cod, 5, "Fecha", 10, 1, 0 }));
    QVERIFY(Ejecuta(st, col, { cod, 9, "Concepto", 20, 2, 0 }));
    QVERIFY(Ejecuta(st, col, { cod, posSaldo, "ImporteS", 12, 3, 2 }));
}

// The window's listing printed by the column report cod into the PDF f.
std::function<bool(const ContextoListado&)> listaEnPdf(const QString& cod, const QString& f, bool& impreso)
{
    return [cod, f, &impreso](const ContextoListado& c) {
        EstadoListado().CodInformeListado = cod;
        TablaComodoListado() = c.TablaComodoListado;
        impreso = AbreComodoListado(c.TablaComodoListado, c.TablaComodoListado) && ImprimeListadoPdf(f, 0, 0);
        return impreso;
    };
}

} // namespace

void TstConsultas::saldoInicial_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<double>("saldo");
    // Two section rows: SldIni 10 + 5, months n carry debit n and credit 0.5 in each.
    QTest::addRow("July year, from 1 March: 8 months") << 7 << QDate(2010, 3, 1) << "09" << 15.0 + 2 * (36 - 4.0);
    QTest::addRow("July year, from its first day") << 7 << QDate(2009, 7, 1) << "09" << 15.0;
    QTest::addRow("calendar year, from 1 February") << 1 << QDate(2009, 2, 1) << "09" << 15.0 + 2 * (1 - 0.5);
    QTest::addRow("previous year of a July year") << 7 << QDate(2009, 1, 1) << "08" << 15.0 + 2 * (21 - 3.0);
}

void TstConsultas::saldoInicial()
{
    QFETCH(int, mes);
    QFETCH(QDate, desde);
    QFETCH(QString, anno);
    QFETCH(double, saldo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s, mes);
    const QList<double> deb { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    const QList<double> hab(12, 0.5);
    for (const char* a : { "08", "09" }) {
        sumas(a, kCta, "001", 10, deb, hab);
        sumas(a, kCta, "002", 5, deb, hab);
    }
    QCOMPARE(AnnoSumasExtracto(desde), anno);
    const auto r = LeeSaldoInicial(kCta, anno, desde);
    QVERIFY(r);
    QCOMPARE(r->saldo, Importe::deDouble(saldo));
    QCOMPARE(r->nombreCuenta, QString("Cuenta no encontrada"));
    QVERIFY(!LeeSaldoInicial("4300", anno, desde));
}

void TstConsultas::extracto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 2), 100, "H", { { "CdDo", "PF000001" }, { "NdAs", 7 } });
    movto(kCta, QDate(2009, 4, 1), QVariant(), QVariant());
    movto(kCta, QDate(2009, 5, 1), 10, "D", { { "CSiCan", "C" }, { "Vto", QDate(2009, 6, 1) } });
    movto(kCta, QDate(2010, 1, 1), 999, "D"); // after the period
    DatosConsulta().CodigoConsulta = kCta + "  ";
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(w.PanelCTAS->isHidden());
    QCOMPARE(w.mayini->text(), QString("4300"));
    QCOMPARE(w.subctaini->text(), QString("00000001"));
    QCOMPARE(w.PandocuTX->text(), kCta + "  CLIENTE UNO");
    // Title, opening row, three movements, filled up to row 21.
    QCOMPARE(w.RejaFL->rowCount() + 1, 22);
    const int acum = w.columna(139);
    QCOMPARE(texto(w.RejaFL, 0, acum), QString("50,00 "));
    QCOMPARE(texto(w.RejaFL, 0, w.columna(122)), QString("Saldo Anterior"));
    QCOMPARE(texto(w.RejaFL, 0, w.columna(130)), QString("01/01/2009"));
    QCOMPARE(texto(w.RejaFL, 0, w.columna(123)), QString(36, QChar(0x00B7)));
    QCOMPARE(texto(w.RejaFL, 1, acum), QString("50,00-"));
    QCOMPARE(texto(w.RejaFL, 1, w.columna(138)), QString("100,00 "));
    QCOMPARE(texto(w.RejaFL, 1, w.columna(101)), QString("MOD")); // no due date
    // Both Null: 0 as a debit, the balance unchanged.
    QCOMPARE(texto(w.RejaFL, 2, w.columna(137)), QString("0,00 "));
    QCOMPARE(texto(w.RejaFL, 2, acum), QString("50,00-"));
    QCOMPARE(texto(w.RejaFL, 3, acum), QString("40,00-"));
    QCOMPARE(texto(w.RejaFL, 3, w.columna(124)), QString("01/06/2009"));
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString());
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("40,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 0), "        Saldo de la cuenta --> " + kCta + "  CLIENTE UNO");

    // The sum of a marked block: the debit and credit cells of rows 1 to 3.
    w.ModoSuma = -1;
    w.marca(1, 0, 3, w.RejaFL->columnCount() - 1);
    QVERIFY(w.PanelSuma->isVisibleTo(&w));
    QCOMPARE(w.PanelSuma->text(), QString("90,00-"));
    w.borraSuma();
    QVERIFY(w.PanelSuma->isHidden());
    QCOMPARE(w.ModoSuma, 0);

    // The document of a row opens on its code; Salir gives the received code back.
    QString abierto;
    w.AbreDocumento = [&] { abierto = DatosConsulta().CodigoConsulta; };
    w.RejaFL->setCurrentCell(1, 0);
    w.menu_emergente->actions().at(0)->trigger();
    QCOMPARE(abierto, QString("PF000001"));
    w.salir();
    QCOMPARE(DatosConsulta().CodigoConsulta, kCta);

    // A period without movements: the opening row, rows up to 14, the opening balance.
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 7, 1);
    FechaHastaListado() = QDate(2009, 7, 31);
    YfkCTextAdo v;
    QCOMPARE(v.RejaFL->rowCount() + 1, 15);
    // The sums table holds the opening balance alone.
    QCOMPARE(texto(v.RejaFL2, 0, 1), QString("50,00 "));
    QVERIFY(e.cajas().textos().isEmpty());
}

// The statement window opens at the size its content asks for, inside the screen.
void TstConsultas::extractoASuTamano()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 2), 100, "H");
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    QVERIFY(area.contains(w.frameGeometry()));
    QVERIFY2(w.height() >= qMin(w.sizeHint().height(), area.height() - (w.frameGeometry().height() - w.height())),
        qPrintable(QString("%1 of %2").arg(w.height()).arg(w.sizeHint().height())));
}

// Where each window puts its controls for its width W and height H, at its opening and
// after a resize: buttons right to left from 100 twips short of W, the heading up to 30
// twips short of them and its text 260 narrower, the totals grid 420 twips above H and
// the grid 450 above it less the totals' height.
void TstConsultas::colocacion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 2), 100, "H", { { "CdDo", "AP000001" } });
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    const auto px = [](QWidget* w, int twips) { return TwipsAPixeles(w, twips); };
    const auto pv = [](QWidget* w, int twips) { return TwipsAPixeles(w, twips, true); };
    const auto cerca = [](int a, int b) { return qAbs(a - b) <= 1; };
    // Each control just left of the one before, the first 100 twips short of W.
    const auto enFila = [&](QWidget* w, const QList<QWidget*>& controles) {
        int derecha = w->width() - px(w, 100);
        for (QWidget* c : controles) {
            if (!cerca(c->geometry().right() + 1, derecha))
                return c->objectName() + QString(" ends at %1, not %2").arg(c->geometry().right() + 1).arg(derecha);
            if (c->y() != controles.first()->y())
                return c->objectName() + QString(" at %1, not on the line").arg(c->y());
            derecha = c->x();
        }
        return QString();
    };
    const auto rejillas = [&](VentanaConsulta& w) {
        QVERIFY2(cerca(w.RejaFL2->y(), w.height() - w.RejaFL2->height() - pv(&w, 420)),
            qPrintable(QString("%1 in %2").arg(w.RejaFL2->y()).arg(w.height())));
        QVERIFY2(cerca(w.RejaFL->height(), w.height() - w.RejaFL->y() - w.RejaFL2->height() - pv(&w, 450)),
            qPrintable(QString("%1 in %2").arg(w.RejaFL->height()).arg(w.height())));
        QCOMPARE(w.RejaFL2->x(), w.RejaFL->x());
        QCOMPARE(w.RejaFL2->width(), w.RejaFL->width());
        QVERIFY(w.RejaFL->y() >= w.PANDOCU->geometry().bottom());
    };
    const auto cabecera = [&](VentanaConsulta& w, QWidget* hasta) {
        QCOMPARE(w.PANDOCU->x(), 0);
        QVERIFY(cerca(w.PANDOCU->width(), hasta->x() - px(&w, 30)));
    };
    const auto achica = [&](QWidget& w) {
        const QSize menor = w.size() - QSize(w.width() / 5, 40);
        w.resize(menor);
        QTRY_COMPARE(w.size(), menor);
    };

    // The statement: the grid 150 twips narrower than W, 25 twips from the left edge.
    DatosConsulta().CodigoConsulta.clear();
    {
        YfkCTextAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int panel = w.PanelCTAS->x();
        QVERIFY(cerca(panel, w.width() / 2 - w.PanelCTAS->width() / 2));
        QVERIFY(w.PanelCTAS->isVisible());
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(enFila(&w, { w.Salir, w.Seleccionar, w.MasCtas, w.VeteaListar }), QString());
            cabecera(w, w.VeteaListar);
            QVERIFY(cerca(w.PandocuTX->width(), w.PANDOCU->width() - px(&w, 260)));
            QVERIFY(cerca(w.RejaFL->width(), w.width() - px(&w, 150)));
            QVERIFY2(cerca(w.RejaFL->x(), px(&w, 25)), qPrintable(QString::number(w.RejaFL->x())));
            rejillas(w);
            achica(w);
        }
        // Scrolled sideways, the totals' columns 1 and 2 stay under the debit column and
        // the one after it.
        for (int paso = 0; paso < 3; ++paso) {
            const int debe = w.columna(137);
            const int x = w.RejaFL->columnViewportPosition(debe);
            QCOMPARE(w.RejaFL2->columnViewportPosition(1), x);
            QCOMPARE(w.RejaFL2->columnWidth(1), w.RejaFL->columnWidth(debe));
            QCOMPARE(w.RejaFL2->columnWidth(2), w.RejaFL->columnWidth(debe + 1));
            w.RejaFL->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        // Placed when the window opened, the account panel stays where it was.
        QCOMPARE(w.PanelCTAS->x(), panel);
        // More accounts hidden is one twip wide: the listing button moves up to it.
        QTest::keyClicks(w.mayini, "4300");
        QTest::keyClicks(w.subctaini, "00000001");
        w.SSCommand1->click();
        w.Meteengrid->click();
        QVERIFY(w.MasCtas->isHidden());
        achica(w);
        QVERIFY(cerca(w.VeteaListar->geometry().right() + 1, w.Seleccionar->x() - px(&w, 1)));
    }

    // The document: at load the grid as wide as its layout plus 60 and centred 50 twips
    // to the left, or 150 twips narrower than a window narrower than it; a resize moves
    // the buttons, not the grid.
    for (const bool ancha : { false, true }) {
        DatosConsulta().CodigoConsulta = "AP000001";
        YfkCTdocAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int pedido = TwipsAPixeles(w.RejaFL, w.Layout.fila(0).e3.toInt() + 60);
        QCOMPARE(w.width() > pedido, ancha);
        const int ancho = ancha ? pedido : w.width() - px(&w, 150);
        QCOMPARE(w.RejaFL->width(), ancho);
        QVERIFY2(cerca(w.RejaFL->x(), (w.width() - ancho - px(&w, 100)) / 2), qPrintable(QString::number(w.RejaFL->x())));
        const QRect rejilla = w.RejaFL->geometry();
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(enFila(&w, { w.Salir, w.MasCtas, w.VeteaListar }), QString());
            cabecera(w, w.VeteaListar);
            QVERIFY(cerca(w.PandocuTX->width(), w.PANDOCU->width() - px(&w, 260)));
            QVERIFY(cerca(w.PanelCTAS->x(), w.width() / 2 - w.PanelCTAS->width() / 2));
            QCOMPARE(w.RejaFL->x(), rejilla.x());
            QCOMPARE(w.RejaFL->width(), rejilla.width());
            rejillas(w);
            achica(w);
        }
        // Opened next wider than the grid.
        w.resize(pedido + px(&w, 600), w.height());
        QTRY_COMPARE(w.width(), pedido + px(&w, 600));
        w.Salir->click();
    }

    // The movements at opening: the grid as wide as its columns plus 60 twips, the two
    // check boxes one above the other, as wide as Cancelados, at Recalculate's left less
    // that width, and the listing button left of them. Once resized: the grid 150 twips
    // narrower than the window, the listing button left of Recalculate and the boxes left
    // of it. The buttons 20 twips down; Stop inside the heading, 20 twips right of its text.
    for (const QString& codigo : { kCta, QString() }) {
        DatosConsulta().CodigoConsulta = codigo;
        YfkCTmvAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int vez = 0; vez < 2; ++vez) {
            const bool alAbrir = vez == 0;
            QList<QWidget*> botones { w.Salir };
            if (codigo.isEmpty())
                botones << w.MasCtas;
            botones << w.Seleccionar << w.Recalcular;
            if (!alAbrir)
                botones << w.VeteaListar;
            QCOMPARE(enFila(&w, botones), QString());
            QCOMPARE(w.Salir->y(), pv(&w, 20));
            QCOMPARE(w.Checkc->width(), w.Checkc->sizeHint().width());
            QCOMPARE(w.Checkp->width(), w.Checkc->width());
            QCOMPARE(w.Checkc->x(), (alAbrir ? w.Recalcular : w.VeteaListar)->x() - w.Checkc->width());
            QCOMPARE(w.Checkp->x(), w.Checkc->x());
            QCOMPARE(w.Checkc->y(), w.Checkp->geometry().bottom() + 1);
            if (alAbrir)
                QCOMPARE(w.VeteaListar->geometry().right() + 1, w.Checkp->x());
            QCOMPARE(w.STOPVER->parentWidget(), w.PANDOCU);
            cabecera(w, alAbrir ? w.VeteaListar : static_cast<QWidget*>(w.Checkp));
            QVERIFY(cerca(w.PandocuTX->width(), w.PANDOCU->width() - w.STOPVER->width() - px(&w, 260)));
            QVERIFY(cerca(w.STOPVER->x(), w.PandocuTX->geometry().right() + 1 + px(&w, 20)));
            const int rejilla = alAbrir ? TwipsAPixeles(w.RejaFL, w.Layout.fila(0).e3.toInt() + 60) : w.width() - px(&w, 150);
            QVERIFY2(cerca(w.RejaFL->width(), rejilla), qPrintable(QString("%1, not %2").arg(w.RejaFL->width()).arg(rejilla)));
            QVERIFY(cerca(w.PanelCTAS->x(), w.width() / 2 - w.PanelCTAS->width() / 2));
            rejillas(w);
            achica(w);
        }
        // A release on the grid puts the totals grid 50 twips under it.
        QTest::mouseClick(w.RejaFL->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.RejaFL2->y(), w.RejaFL->geometry().bottom() + 1 + pv(&w, 50));
        QCOMPARE(w.RejaFL2->width(), w.RejaFL->width());
    }
}

// Left with Salir narrower and lower than it first opened, the statement opens again at
// that size, its grids 150 twips narrower than the window.
void TstConsultas::extractoTamanoGuardado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 2), 100, "H");
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    QSize dejada;
    {
        DatosConsulta().CodigoConsulta = kCta;
        YfkCTextAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        dejada = w.size() - QSize(w.width() / 3, 40);
        w.resize(dejada);
        QTRY_COMPARE(w.size(), dejada);
        w.Salir->click();
    }
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTextAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), dejada);
    QVERIFY2(qAbs(w.RejaFL->width() - (w.width() - TwipsAPixeles(&w, 150))) <= 1,
        qPrintable(QString("%1 in %2").arg(w.RejaFL->width()).arg(w.width())));
    QCOMPARE(w.RejaFL2->width(), w.RejaFL->width());
    w.Salir->click();

    // The movements window's grid follows its width the same way.
    YfkCTmvAdo v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const QSize menor = v.size() - QSize(v.width() / 3, 0);
    v.resize(menor);
    QTRY_COMPARE(v.size(), menor);
    QVERIFY2(qAbs(v.RejaFL->width() - (v.width() - TwipsAPixeles(&v, 150))) <= 1,
        qPrintable(QString("%1 in %2").arg(v.RejaFL->width()).arg(v.width())));
    QCOMPARE(v.RejaFL2->width(), v.RejaFL->width());
}

// Left with Salir after being moved and resized, narrower than its grid, the document
// window opens again there at that size; the movements window opens as it opened before.
void TstConsultas::lugarAlSalir()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 2), 100, "H", { { "CdDo", "AP000001" } });
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    const auto abre = [&](bool documento) -> std::unique_ptr<VentanaConsulta> {
        DatosConsulta().CodigoConsulta = documento ? QStringLiteral("AP000001") : kCta;
        if (documento)
            return std::make_unique<YfkCTdocAdo>();
        return std::make_unique<YfkCTmvAdo>();
    };
    for (const bool documento : { true, false }) {
        QRect antes;
        QPoint dejada;
        {
            auto w = abre(documento);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            antes = QRect(w->pos(), w->size());
            dejada = QPoint(antes.x(), antes.y() / 2);
            w->resize(antes.size() - QSize(antes.width() / 3, 30));
            w->move(dejada);
            QTRY_COMPARE(w->pos(), dejada);
            w->Salir->click();
        }
        auto w = abre(documento);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect esperada = documento ? QRect(dejada, antes.size() - QSize(antes.width() / 3, 30)) : antes;
        QVERIFY2((w->pos() - esperada.topLeft()).manhattanLength() <= 2 && w->size() == esperada.size(),
            qPrintable(QString("%1: %2,%3 %4x%5").arg(documento).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
        // The document's grid, wider than the window, 150 twips narrower than it.
        if (documento)
            QVERIFY2(qAbs(w->RejaFL->width() - (w->width() - TwipsAPixeles(w.get(), 150))) <= 1,
                qPrintable(QString("%1 in %2").arg(w->RejaFL->width()).arg(w->width())));
        w->Salir->click();
    }
}

// Runs mira as each box comes up.
class MiraEnCaja : public RespuestaGuion
{
public:
    std::function<void()> mira;
    int muestra(const Caja& c) override
    {
        if (mira)
            mira();
        return RespuestaGuion::muestra(c);
    }
};

// Records the pointer each box is shown under.
class PunteroEnCaja : public MiraEnCaja
{
public:
    QList<int> punteros;
    PunteroEnCaja()
    {
        mira = [this] {
            punteros << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        };
    }
};

// A statement of the previous year without movements says so in the plain box and
// still shows its opening row. That box and the one of an account without sums come
// under the hourglass of the computation, which ends with the pointer as it was.
void TstConsultas::extractoAnteriorVacio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("08", kCta, "001", 50);
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2008, 1, 1);
    FechaHastaListado() = QDate(2008, 12, 31);
    PunteroEnCaja cajas;
    cajas.aceptaAvisos();
    YfkCTextAdo w;
    QCOMPARE(cajas.textos(), QStringList("No se incluyeron registros"));
    QCOMPARE(cajas.cajas().at(0).texto, QString(" No se incluyeron registros"));
    QCOMPARE(cajas.cajas().at(0).titulo, QString("error"));
    QCOMPARE(cajas.cajas().at(0).estilo, int(vbOKOnly + vbCritical));
    QCOMPARE(texto(w.RejaFL, 0, w.columna(122)), QString("Saldo Anterior"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    DatosConsulta().CodigoConsulta.clear();
    YfkCTextAdo v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTest::keyClicks(v.mayini, "4300");
    QTest::keyClicks(v.subctaini, "00000009");
    v.SSCommand1->click();
    QCOMPARE(cajas.textos().value(1), QString("No se encontraron subcuentas que cumplieran la condicion indicada"));
    QCOMPARE(cajas.punteros, (QList<int> { int(Qt::WaitCursor), int(Qt::WaitCursor) }));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Each inquiry grid is hidden while it is filled and shown once filled, whether the fill
// found rows or came to a box on the way.
void TstConsultas::ocultaAlLlenar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("08", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 2), 100, "H", { { "CdDo", "AP000001" } });
    // Whether the grid of the window on screen is visible as each box comes up.
    QTableWidget* rejilla = nullptr;
    QList<bool> visible;
    MiraEnCaja cajas;
    cajas.mira = [&] {
        if (rejilla)
            visible << rejilla->isVisible();
    };
    cajas.aceptaAvisos();

    // The statement: a year without sums, then a previous year without movements.
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2008, 1, 1);
    FechaHastaListado() = QDate(2008, 12, 31);
    {
        YfkCTextAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        cajas.limpia();
        rejilla = w.RejaFL;
        QVERIFY(w.RejaFL->isVisible());
        const auto periodo = [&](const char* desde, const char* hasta) {
            w.Seleccionar->click();
            w.fechai->setFocus();
            QTest::keyClick(w.fechai, Qt::Key_Home);
            QTest::keyClicks(w.fechai, desde);
            QTest::keyClick(w.fechai, Qt::Key_Return);
            w.fechaf->setFocus();
            QTest::keyClick(w.fechaf, Qt::Key_Home);
            QTest::keyClicks(w.fechaf, hasta);
            QTest::keyClick(w.fechaf, Qt::Key_Return);
            w.Meteengrid->click();
        };
        periodo("010309", "311209");
        QCOMPARE(cajas.textos(), QStringList("No se encontraron subcuentas que cumplieran la condicion indicada"));
        QVERIFY(w.RejaFL->isVisible());
        periodo("010108", "311208");
        QCOMPARE(cajas.textos().value(1), QString("No se incluyeron registros"));
        QVERIFY(w.RejaFL->isVisible());
    }

    // The document: a code no movement carries.
    DatosConsulta().CodigoConsulta.clear();
    {
        YfkCTdocAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        rejilla = w.RejaFL;
        QTRY_VERIFY(w.mayini->hasFocus());
        QTest::keyClicks(w.mayini, "AP000009");
        QTest::keyClick(w.mayini, Qt::Key_Return);
        QCOMPARE(cajas.textos().value(2), QString("No se incluyeron registros"));
        QVERIFY(w.RejaFL->isVisible());
        w.MasCtas->click();
        w.mayini->selectAll();
        QTest::keyClicks(w.mayini, "AP000001");
        QTest::keyClick(w.mayini, Qt::Key_Return);
        QCOMPARE(texto(w.RejaFL, 0, 29), QString("100,00 "));
        QVERIFY(w.RejaFL->isVisible());
    }
    QCOMPARE(visible, (QList<bool> { false, false, false }));

    // The movements: hidden through the fill, shown after it.
    DatosConsulta().CodigoConsulta = kCta;
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<bool> durante;
    w.TamPagina = 1;
    w.Sigue = [&] {
        durante << w.RejaFL->isVisible();
        return true;
    };
    w.Recalcular->click();
    QVERIFY(!durante.isEmpty());
    QVERIFY(!durante.contains(true));
    QVERIFY(w.RejaFL->isVisible());
    QCOMPARE(texto(w.RejaFL, 0, w.columna(126)), QString("100,00 "));
}

void TstConsultas::extractoRehusado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    QVERIFY(w.PanelCTAS->isVisibleTo(&w));
    QVERIFY(!w.VeteaListar->isEnabled());
    // The account boxes in their captioned frame, the dates in theirs.
    const auto marco = [](QWidget* w) { return qobject_cast<QGroupBox*>(w->parentWidget())->title(); };
    QCOMPARE(marco(w.mayini), QString("Teclear Cuenta y Subcuenta"));
    QCOMPARE(marco(w.fechai), QString("Fechas"));
    // Empty boxes are refused before anything is read.
    w.mayini->setText("4300");
    w.aceptaCuenta();
    QVERIFY(dice(e, " Deberán cumplimentarse los datos de Mayor y/o subcuenta"));
    e.cajas().limpia();
    // An account without sums rows.
    w.subctaini->setText("00000009");
    w.aceptaCuenta();
    QCOMPARE(e.cajas().textos(), QStringList("No se encontraron subcuentas que cumplieran la condicion indicada"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("!! ATENCION!!"));
    QVERIFY(w.CerrarAlActivar);
    e.cajas().limpia();
    // A typed code with a quote reaches the query as a value.
    w.subctaini->setText("0'; DROP--");
    w.aceptaCuenta();
    QCOMPARE(e.cajas().textos(), QStringList("No se encontraron subcuentas que cumplieran la condicion indicada"));
    QVERIFY(ExisteTabla(dalvex(), "Movtos"));
    e.cajas().limpia();
    w.subctaini->setText("00000001");
    w.aceptaCuenta();
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(!w.CerrarAlActivar);
    QCOMPARE(w.RejaFL->rowCount() + 1, 15);
}

void TstConsultas::fechasExtracto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    QCOMPARE(w.fechai->displayText(), QString("01/01/09"));
    QTest::keyClick(w.fechai, Qt::Key_Home);
    QTest::keyClicks(w.fechai, "150309");
    QTest::keyClick(w.fechai, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList("El dia será siempre el dia 1"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("ERROR"));
    e.cajas().limpia();
    w.fechai->setText("01/03/09");
    QFocusEvent fuera(QEvent::FocusOut);
    QApplication::sendEvent(w.fechai, &fuera);
    QCOMPARE(FechaDesdeListado(), QDate(2009, 3, 1));
    // Before the previous year: its first day instead, and stored.
    w.fechai->setText("01/06/07");
    QApplication::sendEvent(w.fechai, &fuera);
    QVERIFY(dice(e, "La fecha no puede ser anterior a 01/01/2008"));
    QCOMPARE(w.fechai->displayText(), QString("01/01/08"));
    QCOMPARE(FechaDesdeListado(), QDate(2008, 1, 1));
    // An impossible date empties the box.
    w.fechaf->setText("31/02/09");
    QTest::keyClick(w.fechaf, Qt::Key_Return);
    QCOMPARE(w.fechaf->displayText(), QString("__/__/__"));
}

// Opened without an account: the title and the sub-account typed, the statement asked
// for, then a new start date typed and the statement computed again.
void TstConsultas::extractoTecleado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50, { 0, 20 });
    movto(kCta, QDate(2009, 2, 2), 20, "D");
    movto(kCta, QDate(2009, 3, 2), 100, "H");
    QVERIFY(Ejecuta(
        dalvex(), "INSERT INTO " + dalvex().tabla("Titulo") + " (CdTi, TxTi) VALUES ('4300', 'CLIENTES')"));
    YfkCTextAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.PanelCTAS->isVisible());
    QVERIFY(!w.VeteaListar->isEnabled());
    QVERIFY(FechaDesdeListado().isValid() && FechaHastaListado().isValid());
    QCOMPARE(w.fechai->displayText(), FechaDesdeListado().toString("dd/MM/yy"));
    QCOMPARE(w.fechaf->displayText(), FechaHastaListado().toString("dd/MM/yy"));
    QTRY_VERIFY(w.mayini->hasFocus());
    QCOMPARE(w.mayini->maxLength(), 4);
    QCOMPARE(w.subctaini->maxLength(), 8);

    // A title that does not exist: the box says so and keeps the focus.
    QTest::keyClicks(w.mayini, "4399");
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QCOMPARE(w.mayini->text(), QString("Titulo Inexistente"));
    QVERIFY(w.mayini->hasFocus());
    w.mayini->selectAll();
    QTest::keyClicks(w.mayini, "4300");
    QCOMPARE(w.mayini->text(), QString("4300"));
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QVERIFY(w.subctaini->hasFocus());
    // Asked for with the sub-account empty: refused, nothing computed.
    w.SSCommand1->click();
    QVERIFY(dice(e, " Deberán cumplimentarse los datos de Mayor y/o subcuenta"));
    QVERIFY(w.PanelCTAS->isVisible());
    e.cajas().limpia();
    w.subctaini->setFocus();
    QTest::keyClicks(w.subctaini, "00000001");
    QTest::keyClick(w.subctaini, Qt::Key_Return);
    QVERIFY(w.VeteaListar->isEnabled());
    QVERIFY(w.SSCommand1->hasFocus());
    QTest::keyClick(w.SSCommand1, Qt::Key_Space);
    QVERIFY(w.PanelCTAS->isHidden());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(w.PandocuTX->text(), kCta + "  CLIENTE UNO");

    // The date panel: 01/03/09 typed and left, then Meteengrid from March on.
    QVERIFY(!w.Picture1->isVisible());
    w.Seleccionar->click();
    QVERIFY(w.Picture1->isVisible());
    w.fechai->setFocus();
    QTest::keyClick(w.fechai, Qt::Key_Home);
    QTest::keyClicks(w.fechai, "010309");
    QTest::keyClick(w.fechaf, Qt::Key_Home);
    w.fechaf->setFocus();
    QCOMPARE(FechaDesdeListado(), QDate(2009, 3, 1));
    QTest::keyClicks(w.fechaf, "311209");
    QTest::keyClick(w.fechaf, Qt::Key_Return);
    QVERIFY(w.Meteengrid->hasFocus());
    QCOMPARE(FechaHastaListado(), QDate(2009, 12, 31));
    QTest::keyClick(w.Meteengrid, Qt::Key_Space);
    QVERIFY(w.Picture1->isHidden());
    QVERIFY(w.MasCtas->isHidden());
    QVERIFY(w.VeteaListar->isEnabled());
    // From March: 50 and February's 20 before it, the 100 credit after.
    QCOMPARE(texto(w.RejaFL, 0, w.columna(139)), QString("70,00 "));
    QCOMPARE(texto(w.RejaFL, 1, w.columna(139)), QString("30,00-"));
    QVERIFY(e.cajas().cajas().isEmpty());
    // A start day other than 1: refused once, the date on entry back.
    w.Seleccionar->click();
    w.fechai->setFocus();
    QTest::keyClick(w.fechai, Qt::Key_Home);
    QTest::keyClicks(w.fechai, "150309");
    QTest::keyClick(w.fechai, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList("El dia será siempre el dia 1"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("ERROR"));
    QCOMPARE(e.cajas().cajas().at(0).estilo & 0x70, int(vbCritical));
    QCOMPARE(w.fechai->displayText(), QString("01/03/09"));
    QCOMPARE(FechaDesdeListado(), QDate(2009, 3, 1));
    // Escape leaves the window open; Salir closes it.
    QTest::keyClick(w.fechai, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.Salir->click();
    QVERIFY(!w.isVisible());
}

// The sum of the statement marked with the mouse: the menu opened by a right press on
// a row, a drag from the lower right to the upper left, the same cells again, clearing.
void TstConsultas::sumaConRaton()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 2), 100, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 4, 1), 30, "H");
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTableWidget* g = w.RejaFL;
    const int debe = w.columna(137), haber = w.columna(138);
    g->scrollTo(g->model()->index(1, debe));
    const auto punto = [&](int f, int c) { return g->visualRect(g->model()->index(f, c)).center(); };
    const auto menu = [&](int f, const QString& empieza) {
        QTest::mousePress(g->viewport(), Qt::RightButton, {}, punto(f, debe));
        QTRY_VERIFY(w.menu_emergente->isVisible());
        QCOMPARE(g->currentRow(), f);
        for (QAction* a : w.menu_emergente->actions())
            if (a->text().startsWith(empieza)) {
                QTest::mouseClick(
                    w.menu_emergente, Qt::LeftButton, {}, w.menu_emergente->actionGeometry(a).center());
                break;
            }
        QTRY_VERIFY(!w.menu_emergente->isVisible());
    };
    // The document of the row pressed on.
    QString abierto;
    w.AbreDocumento = [&] { abierto = DatosConsulta().CodigoConsulta; };
    menu(1, "Visualizar el documento");
    QCOMPARE(abierto, QString("PF000001"));
    abierto.clear();
    menu(2, "Visualizar el documento");
    QCOMPARE(abierto, QString());

    menu(2, "Sumar");
    QCOMPARE(w.ModoSuma, -1);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(2, haber));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(1, debe));
    QVERIFY(w.PanelSuma->isVisible());
    QCOMPARE(w.PanelSuma->text(), QString("70,00 "));
    QCOMPARE(w.PanelSuma->size(), QSize(TwipsAPixeles(&w, 2175), TwipsAPixeles(&w, 375, true)));
    // Under the last cell marked, ending at its left edge: the grid's measures of the
    // cell placed in the window as they are.
    const QRect celda = g->visualRect(g->model()->index(2, haber)).translated(g->viewport()->pos());
    QCOMPARE(w.PanelSuma->parentWidget(), &w);
    QCOMPARE(w.PanelSuma->pos(), QPoint(celda.left() - w.PanelSuma->width(), celda.bottom() + 1));
    QCOMPARE(g->item(1, debe)->background().color(), ColorWindows(w.ColorSumVs.fondo));
    // The same cells again count once.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(1, debe));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(2, haber));
    QCOMPARE(w.PanelSuma->text(), QString("70,00 "));
    menu(1, "Borrado");
    QVERIFY(w.PanelSuma->isHidden());
    QCOMPARE(w.ModoSuma, 0);
    QCOMPARE(g->item(1, debe)->background().style(), Qt::NoBrush);
    // The credit alone.
    menu(2, "Sumar");
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(2, haber));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(2, haber));
    QCOMPARE(w.PanelSuma->text(), QString("30,00-"));
    // Computed again: the panel still shows the old sum and the sum mode stays on; the
    // next drag counts only the new marks.
    w.Seleccionar->click();
    w.Meteengrid->click();
    QVERIFY(w.PanelSuma->isVisible());
    QCOMPARE(w.PanelSuma->text(), QString("30,00-"));
    QCOMPARE(w.ModoSuma, -1);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(1, debe));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(1, debe));
    QCOMPARE(w.PanelSuma->text(), QString("100,00 "));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Movements: each click lights the amount and sign of its row and puts out the row lit
// before; while summing, clicks change nothing, and clearing the sum leaves the light.
void TstConsultas::filaResaltada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    for (int i = 1; i <= 3; ++i)
        movto(kCta, QDate(2009, 3, i), 10 * i, i == 2 ? "H" : "D");
    DatosConsulta().CodigoConsulta = kCta;
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTableWidget* g = w.RejaFL;
    const int importe = w.columna(126), signo = w.columna(127);
    QVERIFY(importe >= 0 && signo >= 0);
    g->scrollTo(g->model()->index(0, importe));
    const QColor luz = ColorWindows(w.ColorSumVs.fondo);
    const auto encendidas = [&] {
        QStringList r;
        for (int f = 0; f < 3; ++f)
            for (int c : { importe, signo })
                if (g->item(f, c) && g->item(f, c)->background().style() != Qt::NoBrush
                    && g->item(f, c)->background().color() == luz)
                    r << QString("%1:%2").arg(f).arg(c == importe ? "I" : "S");
        return r;
    };
    const auto clic = [&](int f, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(g->viewport(), b, {}, g->visualRect(g->model()->index(f, importe)).center());
    };
    QVERIFY(encendidas().isEmpty());
    clic(0);
    QCOMPARE(encendidas(), QStringList({ "0:I", "0:S" }));
    clic(2);
    QCOMPARE(encendidas(), QStringList({ "2:I", "2:S" }));
    // The right button lights its row too, before the menu.
    clic(1, Qt::RightButton);
    QTRY_VERIFY(w.menu_emergente->isVisible());
    w.menu_emergente->hide();
    QCOMPARE(encendidas(), QStringList({ "1:I", "1:S" }));
    // Summing: clicks change nothing; clearing leaves the lit row.
    w.ModoSuma = -1;
    clic(0);
    clic(0);
    QCOMPARE(encendidas(), QStringList({ "0:I", "1:I", "1:S" }));
    w.PanelSuma->click();
    QCOMPARE(w.ModoSuma, 0);
    QCOMPARE(encendidas(), QStringList({ "1:I", "1:S" }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstConsultas::documento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    movto(kCta, QDate(2009, 3, 1), 100, QVariant(), { { "CdDo", "AP000001" } });
    movto(kCta, QDate(2009, 3, 1), 30, "d", { { "CdDo", "AP000001" } });
    movto(kCta, QDate(2009, 3, 1), QVariant(), "H", { { "CdDo", "AP000001" } });
    for (int i = 0; i < 40; ++i)
        movto(kCta, QDate(2009, 3, 2), 1, "D", { { "CdDo", "AP000040" } });
    movto(kCta, QDate(2009, 3, 2), 1, "D", { { "CdDo", "AP000099" } });
    DatosConsulta().CodigoConsulta = "AP000001";
    YfkCTdocAdo w;
    QVERIFY(w.PanelCTAS->isHidden());
    QCOMPARE(w.RejaFL->rowCount() + 1, 27);
    QCOMPARE(texto(w.RejaFL, 0, 28), QString("100,00 "));
    QCOMPARE(texto(w.RejaFL, 1, 29), QString("30,00 "));
    QCOMPARE(texto(w.RejaFL, 2, 28), QString());
    QCOMPARE(texto(w.RejaFL, 2, 29), QString());
    QCOMPARE(w.TotalDebe, Importe::deEntero(100));
    QCOMPARE(w.TotalHaber, Importe::deEntero(30));
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("100,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("30,00 "));
    QCOMPARE(w.PandocuTX->text(), QString("   Codigo de documento Solicitado ------> AP000001"));
    QVERIFY(w.TraeMovtosDocumento("AP000040"));
    QCOMPARE(w.RejaFL->rowCount() + 1, 41);
    QVERIFY(w.TraeMovtosDocumento("AP000001"));
    QCOMPARE(w.RejaFL->rowCount() + 1, 27);
    // Every cell of a marked block counts in the document window: 100 - 30.
    w.marca(0, 0, 1, 29);
    QCOMPARE(w.PanelSuma->text(), QString("70,00 "));
    w.borraSuma();
    {
        // The box comes under the query's hourglass, which goes after it.
        PunteroEnCaja cajas;
        cajas.aceptaAvisos();
        QVERIFY(w.TraeMovtosDocumento("ZZ999999"));
        QCOMPARE(cajas.cajas().size(), 1);
        QCOMPARE(cajas.cajas().at(0).texto, QString(" No se incluyeron registros"));
        QCOMPARE(cajas.cajas().at(0).titulo, QString("error"));
        QCOMPARE(cajas.cajas().at(0).estilo, int(vbOKOnly + vbCritical));
        QCOMPARE(cajas.punteros, QList<int> { int(Qt::WaitCursor) });
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
    QCOMPARE(w.RejaFL->rowCount() + 1, 15);
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("0,00 "));
    w.salir();
    QCOMPARE(DatosConsulta().CodigoConsulta, QString("AP000001"));
}

// The document box: its template's letters, then only digits; the caret at the first
// place when it takes the focus; Enter shows the document and enables the listing.
void TstConsultas::documentoTecleado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "AP000001" } });
    // Cancelled with every field filled; the same without its due date.
    QVariantMap lleno { { "CdDo", "AP000002" }, { "CSiCan", "C" }, { "TipoMvto", "M" }, { "OrdAsto", 1 },
        { "QueImpto", "" }, { "Base", 0 }, { "Tpc1", 0 }, { "Tpc2", 0 }, { "EfDo", QDate(2009, 3, 1) },
        { "SuRefer", "R" }, { "CdPais", "ES" }, { "Nif", "X" }, { "CdTer", "T" }, { "TxTer", "TER" },
        { "NdAs", 5 }, { "CdSe", "001" }, { "Dstn", "D" }, { "CdCo", "CO" }, { "TxCo", "COBRO" },
        { "Vto", QDate(2009, 4, 1) }, { "TipVto", "R" } };
    movto(kCta, QDate(2009, 3, 1), 7, "H", lleno);
    lleno["Vto"] = QVariant();
    lleno["NdAs"] = 6;
    movto(kCta, QDate(2009, 3, 1), 8, "H", lleno);
    YfkCTdocAdo w;
    w.show();
    QVERIFY(w.PanelCTAS->isVisible());
    QVERIFY(!w.VeteaListar->isEnabled());
    QTRY_VERIFY(w.mayini->hasFocus());
    QTest::keyClicks(w.mayini, "AP00x0A001");
    QCOMPARE(w.mayini->text(), QString("AP000001"));
    QTest::keyClicks(w.mayini, "9");
    QCOMPARE(w.mayini->text(), QString("AP000001"));
    // Insert off: a digit replaces the third place, a letter there is refused.
    QTest::keyClick(w.mayini, Qt::Key_Insert);
    w.mayini->setCursorPosition(2);
    QTest::keyClicks(w.mayini, "Z");
    QCOMPARE(w.mayini->text(), QString("AP000001"));
    QTest::keyClicks(w.mayini, "7");
    QCOMPARE(w.mayini->text(), QString("AP700001"));
    w.mayini->setCursorPosition(0);
    QTest::keyClicks(w.mayini, "B");
    QCOMPARE(w.mayini->text(), QString("BP700001"));
    QTest::keyClick(w.mayini, Qt::Key_Insert);
    w.mayini->setText("AP000001");
    w.VeteaListar->setFocus();
    w.mayini->setCursorPosition(5);
    w.mayini->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(w.mayini->cursorPosition(), 0);
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QVERIFY(w.VeteaListar->isEnabled());
    QVERIFY(w.PanelCTAS->isHidden());
    QCOMPARE(w.TotalDebe, Importe::deEntero(100));
    QVERIFY(e.cajas().cajas().isEmpty());

    // Another document: the panel again over the grid kept; a code no movement carries.
    w.MasCtas->click();
    QVERIFY(w.PanelCTAS->isVisible());
    QTRY_VERIFY(w.mayini->hasFocus());
    QCOMPARE(w.TotalDebe, Importe::deEntero(100));
    QCOMPARE(texto(w.RejaFL, 0, 28), QString("100,00 "));
    w.mayini->selectAll();
    QTest::keyClicks(w.mayini, "AP000009");
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(avisoPlano(e, " No se incluyeron registros"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("error"));
    QCOMPARE(e.cajas().cajas().at(0).estilo & 0x70, int(vbCritical));
    QCOMPARE(w.RejaFL->rowCount() + 1, 15);
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("0,00 "));
    QCOMPARE(w.PandocuTX->text(), QString("   Codigo de documento Solicitado ------> AP000001"));
    QVERIFY(w.VeteaListar->isEnabled());
    QVERIFY(w.PanelCTAS->isHidden());
    e.cajas().limpia();
    w.MasCtas->click();
    w.mayini->selectAll();
    QTest::keyClicks(w.mayini, "AP000002");
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(w.RejaFL->rowCount() + 1, 27);
    QStringList estados;
    for (int f = 0; f < 2; ++f)
        estados << texto(w.RejaFL, f, 18) + ":" + texto(w.RejaFL, f, 1) + ":" + texto(w.RejaFL, f, 26);
    estados.sort();
    QCOMPARE(estados, QStringList({ "5:CAN:01/04/2009", "6:MOD:__/__/____" }));
    QCOMPARE(w.TotalHaber, Importe::deEntero(15));
    QTest::keyClick(w.RejaFL, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.Salir->click();
    QCOMPARE(DatosConsulta().CodigoConsulta, QString());
}

void TstConsultas::movimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "CdDo", "PF000002" } });
    movto(kCta, QDate(2009, 3, 3), 5, "H", { { "CSiCan", "C" } });
    {
        // Without an account the banner points at the account panel.
        YfkCTmvAdo sin;
        QVERIFY(sin.PanelCTAS->isVisibleTo(&sin));
        QCOMPARE(sin.PandocuTX->text(), QString("CONFIRMAR LOS DATOS  DEL PANEL CONTIGUO   >>>>"));
    }
    DatosConsulta().CodigoConsulta = kCta;
    DatosConsulta().SeccionConsulta = " ";
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    QVERIFY(e.cajas().textos().isEmpty());
    QCOMPARE(FechaDesdeListado(), QDate(1945, 1, 1));
    QCOMPARE(w.fechai->displayText(), QString("01/01/45"));
    // Pending only at first; title, two rows, padded to 21.
    QCOMPARE(w.RejaFL->rowCount() + 1, 21);
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("70,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("D"));
    QCOMPARE(w.PandocuTX->text(), kCta + "  CLIENTE UNO");
    // Marking the debit of 100,00 and the credit of 30,00.
    w.ModoSuma = -1;
    w.marca(0, 0, 1, 0);
    QCOMPARE(w.PanelSuma->text(), QString("70,00 "));
    w.borraSuma();

    // Both states: the cancelled movement too.
    w.Checkc->setChecked(true);
    w.recalcular();
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("65,00 "));
    QCOMPARE(texto(w.RejaFL, 2, w.columna(102)), QString("C"));
    // Cancelled only: the one cancelled credit.
    w.Checkp->setChecked(false);
    w.recalcular();
    QCOMPARE(texto(w.RejaFL, 0, w.columna(102)), QString("C"));
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("5,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("H"));
    // Refusals.
    w.Checkp->setChecked(false);
    w.Checkc->setChecked(false);
    QVERIFY(!w.TraeMovtosCuenta(kCta, QString()));
    QVERIFY(dice(e, " Deberá solicitarse Pendientes ,Cancelados o Ambos"));
    e.cajas().limpia();
    w.listar();
    QVERIFY(dice(e, " Deberá seleccionarse pendientes, cancelados o ambos"));
    e.cajas().limpia();
    w.Checkp->setChecked(true);
    QVERIFY(!w.TraeMovtosCuenta("4300' OR 'a'='a", QString()));
    QVERIFY(avisoPlano(e, " La cuenta seleccionada no existe"));
    e.cajas().limpia();
    cuenta("430000000099", "SIN MOVIMIENTOS");
    QVERIFY(w.TraeMovtosCuenta("430000000099", QString()));
    QVERIFY(avisoPlano(e, " No se incluyeron registros"));
    e.cajas().limpia();
    // Stop answered No between pages ends the fill.
    for (int i = 0; i < 30; ++i)
        movto(kCta, QDate(2009, 4, 1), 1, "D");
    int preguntas = 0;
    w.TamPagina = 10;
    w.Sigue = [&] {
        ++preguntas;
        e.cajas().no();
        w.parar();
        return false;
    };
    QVERIFY(w.TraeMovtosCuenta(kCta, QString()));
    QVERIFY(dice(e, " ¿CONTINUA LA SELECCION?"));
    // The first page alone: 100 - 30 and eight of the new ones.
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("78,00 "));
    QCOMPARE(preguntas, 1);
    w.salir();
    QCOMPARE(DatosConsulta().CodigoConsulta, kCta);
}

void TstConsultas::filtrosMovimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    Constantes().ComoCdSe = 1;
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 2, 28), 1, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 3, 1), 2, "D", { { "CdDo", "PF000002" }, { "CdSe", "001" }, { "Vto", QDate(2009, 5, 1) } });
    movto(kCta, QDate(2009, 3, 31), 4, "D", { { "CdDo", "PX000003" }, { "CdSe", "002" }, { "Vto", QDate(2009, 6, 1) } });
    movto(kCta, QDate(2009, 4, 1), 8, "D", { { "CdDo", "PF000004" } });
    DatosConsulta().CodigoConsulta = kCta;
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    const auto saldo = [&] { return texto(w.RejaFL2, 0, 1); };
    QCOMPARE(saldo(), QString("15,00 "));
    // The filter groups and their captions.
    const auto grupo = [](QWidget* w) { return qobject_cast<QGroupBox*>(w->parentWidget())->title(); };
    QCOMPARE(QStringList({ grupo(w.fechai), grupo(w.cdas), grupo(w.CDSE), grupo(w.vtoi) }),
        QStringList({ "Fechas", "Otros ", "Secciones", "Vencimientos" }));
    // Both dates inclusive.
    w.fechai->setText("01/03/09");
    w.fechaf->setText("31/03/09");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("6,00 "));
    // The document counter: the first LongCdAs characters.
    w.cddo->setText("PF");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("2,00 "));
    w.fechai->setText("01/04/09");
    w.fechaf->setText("31/03/09");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("0,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("H"));
    QCOMPARE(w.RejaFL->rowCount() + 1, 21);
    w.fechai->setText("01/03/09");
    w.cddo->clear();
    // The section and the due-date range restrict the rows.
    w.CDSE->setText("002");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("4,00 "));
    w.CDSE->clear();
    w.vtoi->setText("15/05/09");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("4,00 "));
    // The listing keeps the same rows.
    ContextoListado visto;
    w.Lista = [&](const ContextoListado& c) {
        visto = c;
        return true;
    };
    w.listar();
    QCOMPARE(filasDe("ComodoMV", "Documento, ImporteD, ImporteS, VM_index"), QStringList("PX000003|4|4| 100001"));
    // The grid compares the document's first LongCdAs characters, the listing its whole
    // code.
    w.vtoi->clear();
    w.cddo->clear();
    QTest::keyClicks(w.cddo, "PF");
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("2,00 "));
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QCOMPARE(filasDe("ComodoMV", "Documento"), QStringList());
    movto(kCta, QDate(2009, 3, 15), 16, "D", { { "CdDo", "PF" } });
    w.meteEnGrid();
    QCOMPARE(saldo(), QString("18,00 "));
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QCOMPARE(filasDe("ComodoMV", "Documento, ImporteS, VM_index"), QStringList("PF|16| 100001"));
    QCOMPARE(visto.TituloListado, QString("M O V I M I E N T O S"));
    QCOMPARE(visto.CabeceraListado, kCta + " CLIENTE UNO");
    QCOMPARE(*visto.FechaDesdeListado, QDate(2009, 3, 1));

    // Pure filters: the trimmed due-date kind, a template that must match exactly.
    QSqlRecord r;
    for (const char* c : { "Chafe", "CdAs", "CdCo", "CdDo", "TipVto", "Vto" })
        r.append(QSqlField(c, QMetaType(QMetaType::QString)));
    r.setValue("CdDo", "PF000001");
    r.setValue("TipVto", "R ");
    r.setValue("CdAs", "A ");
    FiltrosMovtos f;
    f.cddo = "PF";
    QVERIFY(PasaFiltrosMovto(r, f));
    f.cddo = "PFX";
    QVERIFY(!PasaFiltrosMovto(r, f));
    f.cddo.clear();
    f.tipovtos = " R";
    QVERIFY(PasaFiltrosMovto(r, f));
    f.cdas = "A";
    QVERIFY(!PasaFiltrosMovto(r, f));
}

// Enter in the filter boxes: a known code is taken and the focus goes to Apply, an
// unknown one opens its table's search and keeps what was typed when nothing is
// chosen; a date that does not exist is emptied; an unknown destination says so.
void TstConsultas::filtrosTecleados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    Constantes().ComoCdSe = 1;
    Constantes().ComoDstn = 1;
    cuenta(kCta, "CLIENTE UNO");
    const auto fila = [](const QString& tabla, const QString& campos, const QVariantList& v) {
        QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla(tabla) + " (" + campos + ") VALUES ("
                + QStringList(v.size(), "?").join(", ") + ")", v));
    };
    movto(kCta, QDate(2009, 3, 1), 5, "D");
    // "AP" is a counter of a new base; "TT" a template only.
    fila("Asien", "CdAs, TxAs, Cola", { "TT", "PLANTILLA", 0 });
    fila("Concep", "CdCo, TxCo", { "Q7", "COBRO" });
    fila("Secion", "CdSe, TxSe", { "Q01", "CENTRO" });
    QStringList buscas;
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        buscas << p.tabla;
        return qint64(0);
    });
    const auto fin = qScopeGuard([&] { PonBuscador(antes); });
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    w.show();
    // Before any code box had the focus the search button does nothing.
    w.cmdBusca->click();
    QVERIFY(buscas.isEmpty());
    w.Seleccionar->click();
    QTRY_VERIFY(w.cdas->hasFocus());
    w.cddo->setFocus();
    QTest::keyClicks(w.cddo, "ap");
    QTest::keyClick(w.cddo, Qt::Key_Return);
    QCOMPARE(w.cddo->text(), QString("AP"));
    QVERIFY(w.Meteengrid->hasFocus());
    QVERIFY(buscas.isEmpty());
    // The caret goes to the first place of a code box that takes the focus.
    w.cddo->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(w.cddo->cursorPosition(), 0);
    w.cdas->setFocus();
    QTest::keyClicks(w.cdas, "AP");
    QTest::keyClick(w.cdas, Qt::Key_Return);
    QVERIFY(w.Meteengrid->hasFocus());
    w.cdas->setFocus();
    w.cdas->setText("TT");
    QTest::keyClick(w.cdas, Qt::Key_Return);
    QCOMPARE(buscas, QStringList("Asien"));
    QCOMPARE(w.cdas->text(), QString("TT"));
    QVERIFY(w.cdas->hasFocus());
    w.Meteengrid->setFocus();
    // The search button repeats the last code box's look-up.
    w.cmdBusca->click();
    QCOMPARE(buscas, QStringList({ "Asien", "Asien" }));
    w.cdco->setFocus();
    QTest::keyClicks(w.cdco, "99");
    QTest::keyClick(w.cdco, Qt::Key_Return);
    QCOMPARE(buscas.last(), QString("ConCep"));
    QCOMPARE(w.cdco->text(), QString("99"));
    w.cdco->setText("Q7");
    QTest::keyClick(w.cdco, Qt::Key_Return);
    QVERIFY(w.Meteengrid->hasFocus());
    w.CDSE->setFocus();
    QTest::keyClicks(w.CDSE, "009");
    QTest::keyClick(w.CDSE, Qt::Key_Return);
    QCOMPARE(buscas.last(), QString("Secion"));
    QCOMPARE(w.CDSE->text(), QString());
    w.fechai->setFocus();
    w.fechai->setText("31/02/09");
    QTest::keyClick(w.fechai, Qt::Key_Return);
    QCOMPARE(w.fechai->displayText(), QString("__/__/__"));
    QVERIFY(w.fechai->hasFocus());
    QTest::keyClick(w.fechai, Qt::Key_Return);
    QVERIFY(w.Meteengrid->hasFocus());
    w.Cerrar->click();
    QVERIFY(w.Picture1->isHidden());
    QCOMPARE(w.cdco->text(), QString("Q7"));

    w.MasCtas->show();
    w.MasCtas->click();
    QVERIFY(w.VeteaListar->isEnabled());
    w.maskDstn->setFocus();
    QTest::keyClicks(w.maskDstn, "572000000009");
    QTest::keyClick(w.maskDstn, Qt::Key_Return);
    QCOMPARE(w.maskDstn->text(), QString("Cuenta Inexistente"));
    QVERIFY(!w.VeteaListar->isEnabled());
    QVERIFY(w.maskDstn->hasFocus());
    // Shortened to a code again, the box types its own length.
    w.maskDstn->selectAll();
    QTest::keyClicks(w.maskDstn, "57200000000999");
    QCOMPARE(w.maskDstn->text(), QString("572000000009"));
    w.mayini->setFocus();
    QTest::keyClicks(w.mayini, "99");
    QTest::keyClick(w.mayini, Qt::Key_Return);
    QCOMPARE(w.mayini->text(), QString("Titulo Inexistente"));
    QVERIFY(w.mayini->hasFocus());
    w.maskDstn->setText(kCta);
    QTest::keyClick(w.maskDstn, Qt::Key_Return);
    QCOMPARE(w.Lbltxdstn->text(), QString("CLIENTE UNO"));
    QVERIFY(w.SSCommand1->hasFocus());
    QVERIFY2(e.cajas().cajas().isEmpty(), qPrintable(e.cajas().textos().join('|')));
    w.tipovtos->setText("R");
    w.tipovtos->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(w.tipovtos->cursorPosition(), 0);
    for (QLineEdit* f : { w.tipovtos, w.maskDstn, w.cdas, w.cdco, w.cddo })
        f->clear();

    // A sub-account typed in part: the account chosen in the search is the one the
    // filters then apply to.
    const QString otra = "430000000077";
    cuenta(otra, "CLIENTE OTRO");
    movto(otra, QDate(2009, 3, 2), 7, "D");
    PonMostradorBusca([&] {
        YfkSql().ValorElegido = ValorUnico(dalvex(), "SELECT RECNO FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { otra }).toString();
    });
    const auto sinMostrador = qScopeGuard([] { PonMostradorBusca({}); });
    w.mayini->setText("4300");
    w.subctaini->setText("000000");
    w.subctaini->setFocus();
    QTest::keyClick(w.subctaini, Qt::Key_Return);
    QCOMPARE(w.mayini->text() + w.subctaini->text(), otra);
    QVERIFY(!w.VeteaListar->isEnabled());
    w.meteEnGrid();
    QCOMPARE(w.PandocuTX->text(), otra + "  CLIENTE OTRO");
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("7,00 "));
    // With neither state the banner already names the account.
    w.Checkp->setChecked(false);
    w.mayini->setText("4300");
    w.subctaini->setText("00000001");
    QTest::keyClick(w.subctaini, Qt::Key_Return);
    w.meteEnGrid();
    QVERIFY(avisoPlano(e, " Deberá solicitarse Pendientes ,Cancelados o Ambos"));
    QCOMPARE(w.PandocuTX->text(), kCta + "  CLIENTE UNO");
}

void TstConsultas::rellenoMovimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    for (int i = 0; i < 18; ++i)
        movto(kCta, QDate(2009, 3, 1), 1, "D");
    // Opened without an account, the banner points to the account panel.
    {
        DatosConsulta().CodigoConsulta.clear();
        YfkCTmvAdo sinCuenta;
        QCOMPARE(sinCuenta.PandocuTX->text(), QString("CONFIRMAR LOS DATOS  DEL PANEL CONTIGUO   >>>>"));
    }
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    QCOMPARE(w.RejaFL->rowCount() + 1, 21);
    movto(kCta, QDate(2009, 3, 1), 1, "D");
    w.recalcular();
    QCOMPARE(w.RejaFL->rowCount() + 1, 20);
}

// The row mark and the stand-ins for missing fields of the movements grid; a
// movement without a date passes the period.
void TstConsultas::marcaFila()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    const QVariantMap lleno { { "CdCt", kCta }, { "Chafe", QDate(2009, 3, 1) }, { "Pts", 10 }, { "DoH", "D" },
        { "CSiCan", "P" }, { "TipoMvto", "M" }, { "OrdAsto", 1 }, { "Base", 0 }, { "Tpc1", 0 }, { "Tpc2", 0 },
        { "EfDo", QDate(2009, 3, 1) }, { "SuRefer", "R" }, { "CdPais", "ES" }, { "Nif", "N" }, { "CdTer", "T" },
        { "TxTer", "X" }, { "CdSe", "S" }, { "Dstn", "D" }, { "CdCo", "01" }, { "TxCo", "C" }, { "CdDo", "AP000001" },
        { "Vto", QDate(2009, 4, 1) }, { "TipVto", "R" }, { "NdAs", 1 }, { "QueImpto", "Q" } };
    struct Caso {
        const char* campo;
        QVariant valor;
        const char* marca;
        int codigo;
        const char* celda;
    };
    const QList<Caso> casos { { "Tpc2", 0, "OLD", 109, "0,00" }, { "CSiCan", "C", "CAN", 102, "C" },
        { "CSiCan", "c", "OLD", 102, "c" }, { "CSiCan", QVariant(), "OLD", 102, "P" },
        { "QueImpto", QVariant(), "OLD", 107, "" }, { "NdAs", QVariant(), "OLD", 132, "0" },
        { "TipoMvto", QVariant(), "MOD", 103, "M" }, { "Tpc1", QVariant(), "MOD", 109, "0.00" },
        { "Chafe", QVariant(), "MOD", 130, "__/__/____" }, { "Vto", QDate(1899, 12, 30), "MOD", 124, "__/__/____" },
        { "DoH", QVariant(), "MOD", 127, "D" },
        { "Pts", QVariant(), "MOD", 126, "0,00 " } };
    // Each movement carries its case's number in SuRefer.
    for (int i = 0; i < casos.size(); ++i) {
        QVariantMap m = lleno;
        m[casos.at(i).campo] = casos.at(i).valor;
        m["SuRefer"] = QString::number(i);
        movto(m);
    }
    DatosConsulta().CodigoConsulta = kCta;
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    // Pending and cancelled alike.
    w.Checkc->setChecked(true);
    w.Recalcular->click();
    for (int f = 0; f < casos.size(); ++f) {
        const int i = texto(w.RejaFL, f, w.columna(112)).toInt();
        const Caso& c = casos.at(i);
        QVERIFY2(texto(w.RejaFL, f, w.columna(101)) == c.marca, c.campo);
        QVERIFY2(texto(w.RejaFL, f, w.columna(c.codigo)) == c.celda, c.campo);
    }
    // Eleven movements of 10 on the debit side, one without an amount.
    QCOMPARE(texto(w.RejaFL2, 0, 1), QString("110,00 "));
    QCOMPARE(texto(w.RejaFL2, 0, 2), QString("D"));
}

// 1,200 movements, three pages of the fill: clicks and calls that would start another
// fill while it runs change nothing; Stop stays live.
void TstConsultas::rellenoUnaVez()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    {
        Transaccion t(dalvex().sesion());
        QVERIFY(t.activa());
        for (int i = 0; i < 1200; ++i)
            movto(kCta, QDate(2009, 3, 1), 1, "D");
        QVERIFY(t.confirma());
    }
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    QCOMPARE(w.RejaFL->rowCount(), 1200);
    int llamadas = 0;
    bool apagados = false;
    w.Sigue = [&]() -> bool {
        if (++llamadas == 1) {
            apagados = !w.Recalcular->isEnabled() && !w.Meteengrid->isEnabled() && !w.SSCommand1->isEnabled()
                && w.STOPVER->isEnabled();
            QTest::mouseClick(w.Recalcular, Qt::LeftButton);
            w.recalcular();
            w.meteEnGrid();
            w.aceptaCuenta();
        }
        return true;
    };
    w.recalcular();
    QVERIFY(llamadas > 1);
    QVERIFY(apagados);
    QCOMPARE(w.RejaFL->rowCount(), 1200);
    QCOMPARE(w.RejaFL2->item(0, 1)->text().trimmed(), QString("1.200,00"));
    QCOMPARE(w.RejaFL2->item(0, 2)->text(), QString("D"));
    QVERIFY(w.Recalcular->isEnabled());
}

void TstConsultas::paginas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    // Same dates around the page edges and a movement without a date first.
    movto(kCta, QDate(2009, 3, 2), 1, "D");
    movto(kCta, QDate(2009, 3, 1), 1, "D");
    movto(kCta, QDate(2009, 3, 1), 1, "D");
    movto(kCta, QDate(2009, 3, 2), 1, "D");
    movto(kCta, QDate(2009, 3, 1), 1, "D");
    movto({ { "CdCt", kCta }, { "Pts", 1 } });
    movto("OTRA", QDate(2009, 3, 1), 1, "D");
    QList<qint64> recnos;
    QVERIFY(RecorreMovtos(dalvex(), SeleccionCuenta(kCta, true, true, QString(), QString()), [&](const QSqlRecord& r) {
        recnos << r.value("RECNO").toLongLong();
        return true;
    }, {}, 2));
    QCOMPARE(recnos, (QList<qint64> { 6, 2, 3, 5, 1, 4 }));
    recnos.clear();
    int paginas = 0;
    QVERIFY(RecorreMovtos(dalvex(), SeleccionCuenta(kCta, true, true, QString(), QString()), [&](const QSqlRecord& r) {
        recnos << r.value("RECNO").toLongLong();
        return true;
    }, [&] { return ++paginas < 2; }, 2));
    QCOMPARE(recnos, (QList<qint64> { 6, 2, 3 }));
}

void TstConsultas::comodoExtracto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    // The listing's opening balance is the grid's, as it shows it.
    sumas("09", kCta, "001", -50.004);
    movto(kCta, QDate(2009, 3, 1), 100, QVariant(), { { "TxTer", "TERCERO" }, { "SuRefer", "REF" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "TxCo", QString(30, 'x') } });
    // A work table of another window goes.
    QVERIFY(CreaTablaComodo("ComodoAP", { { "VM_index", "10", "10" } }, { { "ComodoAP", "VM_INDEX", "1", "1" } }));
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    ContextoListado visto;
    int listados = 0;
    w.Lista = [&](const ContextoListado& c) {
        visto = c;
        ++listados;
        return true;
    };
    QCOMPARE(texto(w.RejaFL, 0, w.columna(139)), QString("50,00-"));
    w.VeteaListar->click();
    QCOMPARE(listados, 1);
    QVERIFY(!ExisteTabla(Estado().BaseComodos, "ComodoAP"));
    QStringList nombres;
    for (const CampoComodo& c : CamposComodo("ComodoEX"))
        nombres << c.nombre;
    QCOMPARE(nombres,
        QStringList({ "C", "NdAS", "Cuenta", "Texto_Cuenta", "Fe_Asto", "Seccion", "Destino", "CC", "Concepto", "Documento",
            "F_Docum", "F_Cancel", "Vencimto", "TV", "SuRefer", "ImporteD", "ImporteH", "ImporteS", "VM_Codigo", "VM_index",
            "VM_linea", "VM_lineaini", "VM_lineafin", "VM_nivtot" }));
    QCOMPARE(filasDe("ComodoEX", "VM_index, Concepto, Texto_Cuenta, SuRefer, ImporteD, ImporteH, ImporteS"),
        QStringList({ " 0|Saldo Anterior|-|-|-|-|-50", " 100001|-|TERCERO|REF|-|100|-150",
            " 100002|" + QString(30, 'x') + "|-|-|-|30|-180" }));
    QCOMPARE(visto.TituloListado, QString("E X T R A C T O S"));
    QCOMPARE(visto.CabeceraListado, kCta + " CLIENTE UNO");
    QCOMPARE(visto.TablaComodoListado, QString("ComodoEX"));
    // The grid shows the same balances.
    QCOMPARE(texto(w.RejaFL, 1, w.columna(139)), QString("50,00 "));
    // A second listing starts again.
    w.listar();
    QCOMPARE(filasDe("ComodoEX", "VM_index").size(), 3);
    // An account the sums know and the accounts do not: its code in the header.
    const QString sinFicha = "430000000002";
    sumas("09", sinFicha, "001", 5);
    movto(sinFicha, QDate(2009, 3, 1), 1, "D");
    DatosConsulta().CodigoConsulta = sinFicha;
    {
        YfkCTextAdo x;
        x.Lista = [&](const ContextoListado& c) {
            visto = c;
            return true;
        };
        x.listar();
    }
    QCOMPARE(visto.CabeceraListado, "Detalle del Movimiento de la Cuenta  ---> " + sinFicha);

    // A work table that cannot be built stops the listing with its message.
    Estado().BaseComodos = Base();
    Estado().DiscoComodos = QString();
    Estado().sesion = nullptr;
    w.listar();
    QCOMPARE(listados, 2);
    bool caja = false;
    for (const Caja& c : e.cajas().cajas())
        caja |= c.texto == "NO PUDIERON GENERARSE LAS TABLAS PARA LISTADOS"
            && c.titulo == "ERROR TABLAS GENERACION DE LISTADOS" && c.estilo == int(vbOKOnly + vbCritical);
    QVERIFY(caja);
}

// A movement the work table refuses (a field longer than the company's length is now)
// ends the fill quietly: the rows before it stay and the report window opens over
// them. The document listing does the same.
void TstConsultas::comodoFilaRehusada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF0001" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "CdDo", "PF000002" } });
    movto(kCta, QDate(2009, 3, 3), 5, "H", { { "CdDo", "PF0003" } });
    movto("570000000001", QDate(2009, 3, 1), 100, "D", { { "CdDo", "AP01" }, { "TxTer", "UNO" } });
    movto("570000000001", QDate(2009, 3, 1), 40, "H", { { "CdDo", "AP01" }, { "TxTer", "CUATRO" } });
    movto("570000000001", QDate(2009, 3, 1), 30, "H", { { "CdDo", "AP01" }, { "TxTer", "DOS" } });
    Constantes().LongCdDo = 6;
    Constantes().LongTxCt = 4;
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    int listados = 0;
    const auto cuenta = [&](const ContextoListado&) {
        ++listados;
        return true;
    };
    {
        YfkCTextAdo w;
        w.Lista = cuenta;
        e.cajas().limpia();
        w.VeteaListar->click();
    }
    QCOMPARE(listados, 1);
    QCOMPARE(filasDe("ComodoEX", "VM_index, Documento, ImporteS"), QStringList({ " 0|-|50", " 100001|PF0001|150" }));
    QCOMPARE(e.cajas().textos(), QStringList());
    DatosConsulta().CodigoConsulta = "AP01";
    YfkCTdocAdo w;
    w.Lista = cuenta;
    w.VeteaListar->click();
    QCOMPARE(listados, 2);
    QCOMPARE(filasDe("ComodoDO", "VM_index, Texto_Cuenta, ImporteS"), QStringList("0000004|UNO|100"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

void TstConsultas::comodoDocumento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "AP000001" } });
    movto(kCta, QDate(2009, 3, 1), 40, QVariant(), { { "CdDo", "AP000001" } });
    movto(kCta, QDate(2009, 3, 1), 30, "H", { { "CdDo", "AP000001" } });
    movto(kCta, QDate(2009, 3, 1), 7, "D", { { "CdDo", "AP000002" } });
    DatosConsulta().CodigoConsulta = "AP000001";
    YfkCTdocAdo w;
    ContextoListado visto;
    w.Lista = [&](const ContextoListado& c) {
        visto = c;
        return true;
    };
    w.listar();
    QCOMPARE(CamposComodo("ComodoDO").size(), 23);
    QCOMPARE(filasDe("ComodoDO", "VM_index, ImporteD, ImporteH, ImporteS"),
        QStringList({ "0000001|100|-|100", "0000002|-|40|60", "0000003|-|30|30" }));
    QCOMPARE(visto.TituloListado, QString("DATOS POR DOCUMENTO"));
    // Opened on a code handed over: the code box holds nothing typed.
    QCOMPARE(visto.CabeceraListado, QString("Detalle del Documento  ---> "));
    QVERIFY(!visto.FechaDesdeListado);
    // A code typed in the box names the header.
    w.MasCtas->click();
    QTest::keyClicks(w.mayini, "AP000002");
    QTest::keyClick(w.mayini, Qt::Key_Return);
    w.listar();
    QCOMPARE(filasDe("ComodoDO", "VM_index, ImporteD"), QStringList("0000004|7"));
    QCOMPARE(visto.CabeceraListado, QString("Detalle del Documento  ---> AP000002"));
}

void TstConsultas::comodoMovimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000002" }, { "NdCancel", 1234 }, { "NdAs", 5 } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "CdDo", "PF000001" }, { "NdCancel", 0 }, { "NdAs", 4 } });
    movto(kCta, QDate(2009, 3, 3), 5, QVariant(), { { "CdDo", "PF000003" } });
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    ContextoListado visto;
    w.Lista = [&](const ContextoListado& c) {
        visto = c;
        return true;
    };
    int opciones = -1;
    w.EligeClasificacion = [&](const TablaClasificacion& t) {
        opciones = int(t.TitulosClasificacion.size());
        return -1;
    };
    w.listar();
    QCOMPARE(CamposComodo("ComodoMV").size(), 25);
    QCOMPARE(filasDe("ComodoMV", "VM_index, Texto_Cuenta, NdCancel, ImporteD, ImporteH, ImporteS"),
        QStringList({ " 100001|CLIENTE UNO|000001234|100|-|100", " 100002|CLIENTE UNO|000000000|-|30|70",
            " 100003|CLIENTE UNO|-|-|5|65" }));
    // Clasificar: the order chosen is the print order, the balance following it.
    w.clasificar();
    QCOMPARE(opciones, 7);
    QCOMPARE(filasDe("ComodoMV", "VM_index, Documento").first(), QString(" 100001|PF000002"));
    w.EligeClasificacion = [](const TablaClasificacion&) { return 0; };
    w.clasificar();
    QCOMPARE(filasDe("ComodoMV", "VM_index, Documento, ImporteS"),
        QStringList({ " 100001|PF000001|-30", " 100002|PF000002|70", " 100003|PF000003|65" }));
    QCOMPARE(visto.TituloListado, QString("M O V I M I E N T O S"));
}

// A selection refused for want of a state drops the movements it held: ticking a
// state again and listing straight away lists none.
void TstConsultas::listadoTrasEstadoRehusado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" } });
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    bool listado = false;
    w.Lista = [&](const ContextoListado&) {
        listado = true;
        return true;
    };
    w.show();
    QCOMPARE(texto(w.RejaFL, 0, w.columna(102)), QString("P"));
    QTest::mouseClick(w.Seleccionar, Qt::LeftButton);
    QTest::mouseClick(w.Checkp, Qt::LeftButton);
    QVERIFY(!w.Checkp->isChecked());
    QTest::mouseClick(w.Meteengrid, Qt::LeftButton);
    QVERIFY(avisoPlano(e, " Deberá solicitarse Pendientes ,Cancelados o Ambos"));
    e.cajas().limpia();
    QTest::mouseClick(w.Checkp, Qt::LeftButton);
    QVERIFY(w.VeteaListar->isEnabled());
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QVERIFY(listado);
    QCOMPARE(filasDe("ComodoMV", "Documento"), QStringList());
}

// A row the work table refuses is passed over: the copy goes on with the next
// movement, the counter and the balance running on, and no box is shown.
void TstConsultas::comodoMovimientosFilaRehusada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "CdDo", "PF000002" } });
    movto(kCta, QDate(2009, 3, 3), 5, "H", { { "CdDo", "PF000003" } });
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    QCOMPARE(PreparaComodoConsulta("ComodoMV", CamposComodoMV()), ComodoConsulta::Creada);
    const Base& b = Estado().BaseComodos;
    if (motor == Motor::SQLite)
        QVERIFY(Ejecuta(b, "CREATE TRIGGER " + b.esquema() + ".rehusa BEFORE INSERT ON ComodoMV"
                    " WHEN NEW.Documento = 'PF000002' BEGIN SELECT RAISE(ABORT, 'rehusada'); END"));
    else
        QVERIFY(Ejecuta(b, "CREATE FUNCTION " + b.esquema() + ".rehusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                    " IF NEW.Documento = 'PF000002' THEN RAISE EXCEPTION 'rehusada'; END IF; RETURN NEW; END $$")
            && Ejecuta(b, "CREATE TRIGGER rehusa BEFORE INSERT ON " + b.tabla("ComodoMV") + " FOR EACH ROW EXECUTE FUNCTION "
                    + b.esquema() + ".rehusa()"));
    e.cajas().limpia();
    QVERIFY(RellenaComodoMV(w.RsMovtos, FiltrosMovtos {}));
    QCOMPARE(filasDe("ComodoMV", "VM_index, Documento, ImporteS"),
        QStringList({ " 100001|PF000001|100", " 100003|PF000003|65" }));
    QVERIFY(e.cajas().textos().isEmpty());
}

// The work table cannot be created (a view holds its name): after the error box of the
// creation, the movements listing goes on to the report window, which says it cannot
// open the table, from both of its buttons; the statement stops there. Neither shows
// the box of a scratch base that could not be opened.
void TstConsultas::listadoSinTabla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 1), 100, "D");
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    const auto ocupa = [](const char* tabla) {
        QVERIFY(AbreBaseComodos());
        const Base& b = Estado().BaseComodos;
        QVERIFY(Ejecuta(b, QString("CREATE VIEW ") + b.tabla(tabla) + " AS SELECT 1 AS x"));
    };
    const QString error = "Descripción del Error Producido";
    const QString noAbre = "No puedo abrir el CÓMODO DE LISTADOS";
    {
        YfkCTmvAdo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int ordenes = 0;
        w.EligeClasificacion = [&](const TablaClasificacion&) {
            ++ordenes;
            return 0;
        };
        ocupa("ComodoMV");
        e.cajas().limpia();
        QVERIFY(w.VeteaListar->isEnabled());
        QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
        QCOMPARE(e.cajas().cajas().size(), 3);
        QCOMPARE(e.cajas().cajas().first().titulo, error);
        QCOMPARE(e.cajas().textos().last(), noAbre);
        QVERIFY(!e.cajas().textos().contains("NO PUDIERON GENERARSE LAS TABLAS PARA LISTADOS"));
        e.cajas().limpia();
        w.Seleccionar->click();
        QVERIFY(w.Clasifica->isVisible());
        QTest::mouseClick(w.Clasifica, Qt::LeftButton);
        QCOMPARE(ordenes, 1);
        QCOMPARE(e.cajas().cajas().first().titulo, error);
        QCOMPARE(e.cajas().textos().last(), noAbre);
        QVERIFY(!e.cajas().textos().contains("NO PUDIERON GENERARSE LAS TABLAS PARA LISTADOS"));
    }
    YfkCTextAdo w;
    bool listado = false;
    w.Lista = [&](const ContextoListado&) { return listado = true; };
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ocupa("ComodoEX");
    e.cajas().limpia();
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, error);
    QVERIFY(!listado);
}

void TstConsultas::pdfExtracto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 50);
    movto(kCta, QDate(2009, 3, 1), 100, QVariant(), { { "TxCo", "SIN LADO" } });
    const QString cod = "ComodoEX      1";
    informeFechaConceptoSaldo(cod, "Extracto", 18);
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    QCOMPARE(texto(w.RejaFL, 1, w.columna(139)), QString("150,00 "));
    QTemporaryDir dir;
    const QString f = dir.filePath("extracto.pdf");
    bool impreso = false;
    w.Lista = listaEnPdf(cod, f, impreso);
    w.listar();
    QVERIFY(impreso);
    const QString t = TextoPaginasPdf(f).value(0);
    // The date of the work table as dd/mm/yyyy on both engines; the movement without a
    // side a credit there.
    QVERIFY2(t.contains(QRegularExpression("01/03/2009\\s+SIN LADO\\s+-50,00\\n")), qPrintable(t));
    QVERIFY2(!t.contains("2009-03-01"), qPrintable(t));
}

// The statement's list button opens the listing window over its two variants: a title
// typed on the first and another row clicked stays on the first row.
void TstConsultas::tituloEnElListado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D");
    const Base& st = Estado().ConexionBaseList;
    for (const QString& cod : { QString("ComodoEX      1"), QString("ComodoEX      2") }) {
        QVERIFY(Ejecuta(st,
            "INSERT INTO " + st.tabla("ADOMTOIMPRES") + " (Codinforme, NombreImpres, Largo, Ancho, LineaInicio) VALUES (?, 'PDF', 66, 60, 0)",
            { cod }));
        QVERIFY(Ejecuta(st,
            "INSERT INTO " + st.tabla("ADOLINIMPRES")
                + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
                  " VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, ?)",
            { cod, cod.endsWith('1') ? "Primero" : "Segundo" }));
    }
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTextAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString visto;
    QTimer::singleShot(0, [&] {
        auto* l = qobject_cast<YfkIFlistAdo*>(QApplication::activeModalWidget());
        QVERIFY(l);
        QTRY_COMPARE(l->RejaFL->rowCount(), 2);
        QTRY_VERIFY(l->RejaFL->hasFocus());
        QTest::keyClick(l->RejaFL, 'N');
        QTest::keyClicks(l->TextFL, "uevo");
        QTest::mouseClick(l->RejaFL->viewport(), Qt::LeftButton, {},
            l->RejaFL->visualItemRect(l->RejaFL->item(1, 3)).center());
        visto = l->RejaFL->item(0, 3)->text() + "|" + l->RejaFL->item(1, 3)->text();
        l->reject();
    });
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QCOMPARE(visto, QString("Nuevo|Segundo"));
}

void TstConsultas::sobreescribe()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    YfkCTextAdo w;
    w.subctaini->setText("00001234");
    w.subctaini->setCursorPosition(2);
    QTest::keyClick(w.subctaini, Qt::Key_Insert);
    QVERIFY(!TeclaInsertActiva());
    QTest::keyClicks(w.subctaini, "9");
    QCOMPARE(w.subctaini->text(), QString("00901234"));
    QTest::keyClick(w.subctaini, Qt::Key_Insert);
    w.subctaini->setText("0000123");
    w.subctaini->setCursorPosition(2);
    QTest::keyClicks(w.subctaini, "7");
    QCOMPARE(w.subctaini->text(), QString("00700123"));
}

void TstConsultas::anchos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    {
        YfkCTdocAdo w;
        QCOMPARE(w.Layout.fila(25).e3, QString("1710"));
        w.RejaFL->setColumnWidth(24, w.RejaFL->columnWidth(24) * 2);
        QFocusEvent fuera(QEvent::FocusOut);
        QApplication::sendEvent(w.RejaFL, &fuera);
    }
    // The width given with the mouse is the company's from then on.
    YfkCTdocAdo v;
    QVERIFY2(v.Layout.fila(25).e3.toInt() > 3000, qPrintable(v.Layout.fila(25).e3));
}

// A column narrowed under 100 twips goes back to 100, and 100 is what is stored.
void TstConsultas::anchoMinimo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    {
        YfkCTdocAdo w;
        w.RejaFL->setColumnWidth(24, 3);
        QFocusEvent fuera(QEvent::FocusOut);
        QApplication::sendEvent(w.RejaFL, &fuera);
        QCOMPARE(w.Layout.fila(25).e3, QString("0100"));
        QCOMPARE(AnchoColumnaTwips(w.RejaFL, 24), 100);
    }
    YfkCTdocAdo v;
    QCOMPARE(v.Layout.fila(25).e3, QString("0100"));
}

// The movements grid by the mouse: outside sum mode a click shows the row's amount and
// side in the sum colours, the row clicked before back in the grid's; in sum mode a
// press on one row and a release on another sum their amounts, and a click on the
// panel takes the sum away. Back from the document opened on the pop-up menu, the
// filters stay open and the code stays as the view left it until Salir.
void TstConsultas::sumaConElRaton()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H");
    DatosConsulta().CodigoConsulta = kCta;
    DatosConsulta().SeccionConsulta = " ";
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int importe = w.columna(126), signo = w.columna(127);
    QVERIFY(importe >= 0 && signo >= 0);
    const auto punto = [&w, importe](int fila) {
        return w.RejaFL->visualItemRect(w.RejaFL->item(fila, importe)).center();
    };
    const auto fondo = [&w](int fila, int col) { return w.RejaFL->item(fila, col)->background(); };
    const QColor cian = ColorWindows(w.ColorSumVs.fondo);
    QTest::mouseClick(w.RejaFL->viewport(), Qt::LeftButton, Qt::NoModifier, punto(0));
    QCOMPARE(fondo(0, importe).color(), cian);
    QCOMPARE(fondo(0, signo).color(), cian);
    QTest::mouseClick(w.RejaFL->viewport(), Qt::LeftButton, Qt::NoModifier, punto(1));
    QCOMPARE(fondo(1, importe).color(), cian);
    QCOMPARE(fondo(0, importe).style(), Qt::NoBrush);
    QCOMPARE(fondo(0, signo).style(), Qt::NoBrush);
    QVERIFY(!w.PanelSuma->isVisible());

    QAction* sumar = nullptr;
    for (QAction* a : w.menu_emergente->actions())
        if (a->text() == "Sumar los datos que vamos a seleccionar")
            sumar = a;
    QVERIFY(sumar);
    sumar->trigger();
    QTest::mousePress(w.RejaFL->viewport(), Qt::LeftButton, Qt::NoModifier, punto(0));
    QTest::mouseRelease(w.RejaFL->viewport(), Qt::LeftButton, Qt::NoModifier, punto(1));
    QVERIFY(w.PanelSuma->isVisible());
    QCOMPARE(w.PanelSuma->text(), QString("70,00 "));
    QCOMPARE(w.PanelSuma->size(), QSize(TwipsAPixeles(&w, 1455), TwipsAPixeles(&w, 375, true)));
    QTest::mouseClick(w.PanelSuma, Qt::LeftButton);
    QVERIFY(!w.PanelSuma->isVisible());
    QCOMPARE(w.ModoSuma, 0);
    QCOMPARE(fondo(0, importe).style(), Qt::NoBrush);

    QTest::mouseClick(w.Seleccionar, Qt::LeftButton);
    QVERIFY(w.Picture1->isVisible());
    QString abierto;
    w.AbreDocumento = [&] { abierto = DatosConsulta().CodigoConsulta; };
    QTest::mousePress(w.RejaFL->viewport(), Qt::RightButton, {}, punto(0));
    QTRY_VERIFY(w.menu_emergente->isVisible());
    for (QAction* a : w.menu_emergente->actions())
        if (a->text() == "Visualizar el Documento seleccionado")
            QTest::mouseClick(w.menu_emergente, Qt::LeftButton, {}, w.menu_emergente->actionGeometry(a).center());
    QTRY_VERIFY(!w.menu_emergente->isVisible());
    QCOMPARE(abierto, QString("PF000001"));
    QVERIFY(w.Picture1->isVisible());
    QCOMPARE(DatosConsulta().CodigoConsulta, QString("PF000001"));
    QTest::mouseClick(w.Salir, Qt::LeftButton);
    QCOMPARE(DatosConsulta().CodigoConsulta, kCta);
}

// The listing button of the movements window prints the movements with their running
// balance through the column report; the PDF read back.
void TstConsultas::pdfMovimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "TxCo", "LIMPIEZA" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "TxCo", "ABONO" } });
    const QString cod = "ComodoMV      1";
    informeFechaConceptoSaldo(cod, "Movimientos", 19);
    DatosConsulta().CodigoConsulta = kCta;
    DatosConsulta().SeccionConsulta = " ";
    FechaHastaListado() = QDate(2009, 12, 31);
    YfkCTmvAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTemporaryDir dir;
    const QString f = dir.filePath("movimientos.pdf");
    bool impreso = false;
    w.Lista = listaEnPdf(cod, f, impreso);
    QVERIFY(w.VeteaListar->isEnabled());
    QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
    QVERIFY(impreso);
    const QString t = TextoPaginasPdf(f).value(0);
    QVERIFY2(t.contains(QRegularExpression("01/03/2009\\s+LIMPIEZA\\s+100,00\\n")), qPrintable(t));
    QVERIFY2(t.contains(QRegularExpression("02/03/2009\\s+ABONO\\s+70,00\\n")), qPrintable(t));
}



// A due-date type that is not there opens the search from where the previous search
// left its start value, not from the code typed; the typed code stays.
void TstConsultas::inicioBuscaTipoVto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    movto(kCta, QDate(2009, 3, 1), 5, "D");
    QStringList desde;
    const Buscador antes = PonBuscador(LanzaBuscaYfkSql);
    PonMostradorBusca([&] { desde << YfkSql().Tabla + "|" + YfkSql().ValorDesde; });
    const auto fin = qScopeGuard([&] {
        PonBuscador(antes);
        PonMostradorBusca({});
    });
    DatosConsulta().CodigoConsulta = kCta;
    YfkCTmvAdo w;
    w.show();
    w.cdco->setFocus();
    QTest::keyClicks(w.cdco, "ZZ");
    QTest::keyClick(w.cdco, Qt::Key_Return);
    w.tipovtos->setFocus();
    QTest::keyClicks(w.tipovtos, "Q");
    QTest::keyClick(w.tipovtos, Qt::Key_Return);
    QCOMPARE(desde, QStringList({ "ConCep|ZZ", "TipVto|ZZ" }));
    QCOMPARE(w.tipovtos->text(), QString("Q"));
}

// What each inquiry lists is what it shows: a movement another workstation adds and an
// amount it changes after the window read its movements reach neither the grid nor the
// listing.
void TstConsultas::listadoDeLoMostrado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 0);
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" } });
    movto(kCta, QDate(2009, 3, 2), 30, "H", { { "CdDo", "PF000001" } });
    const QString movtos = dalvex().tabla("Movtos");
    const auto otroPuesto = [&] {
        movto(kCta, QDate(2009, 3, 3), 7, "D", { { "CdDo", "PF000001" } });
        QVERIFY(Ejecuta(dalvex(), "UPDATE " + movtos + " SET Pts = 40 WHERE Pts = 30"));
    };
    const auto vuelve = [&] {
        QVERIFY(Ejecuta(dalvex(), "DELETE FROM " + movtos + " WHERE Pts = 7"));
        QVERIFY(Ejecuta(dalvex(), "UPDATE " + movtos + " SET Pts = 30 WHERE Pts = 40"));
    };
    const auto lista = [&](VentanaConsulta& w) {
        int listados = 0;
        w.Lista = [&](const ContextoListado&) { return ++listados > 0; };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        otroPuesto();
        QVERIFY(w.VeteaListar->isEnabled());
        QTest::mouseClick(w.VeteaListar, Qt::LeftButton);
        QCOMPARE(listados, 1);
        vuelve();
    };
    const QString campos = "VM_index, ImporteD, ImporteH, ImporteS";
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    DatosConsulta().CodigoConsulta = kCta;
    {
        YfkCTextAdo w;
        lista(w);
        QCOMPARE(filasDe("ComodoEX", campos), QStringList({ " 0|-|-|0", " 100001|100|-|100", " 100002|-|30|70" }));
    }
    DatosConsulta().CodigoConsulta = "PF000001";
    {
        YfkCTdocAdo w;
        lista(w);
        QCOMPARE(filasDe("ComodoDO", campos), QStringList({ "0000001|100|-|100", "0000002|-|30|70" }));
    }
    DatosConsulta().CodigoConsulta = kCta;
    {
        YfkCTmvAdo w;
        lista(w);
        QCOMPARE(texto(w.RejaFL2, 0, 1), QString("70,00 "));
        QCOMPARE(filasDe("ComodoMV", campos), QStringList({ " 100001|100|-|100", " 100002|-|30|70" }));
    }
}

// A row whose entry number reads 0 opens the entry view on entry 0, its number handed
// over, in each window with the item; the blank rows open nothing.
void TstConsultas::asientoCero()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    cuenta(kCta, "CLIENTE UNO");
    sumas("09", kCta, "001", 0);
    movto(kCta, QDate(2009, 3, 1), 100, "D", { { "CdDo", "PF000001" }, { "NdAs", 0 } });
    FechaDesdeListado() = QDate(2009, 1, 1);
    FechaHastaListado() = QDate(2009, 12, 31);
    // The item chosen on the pop-up menu of a row: the entries opened.
    const auto ver = [&](VentanaConsulta& w, int fila, const QString& item, QStringList& abiertos) {
        w.AbreAsiento = [&](qint32 nd, int anno) {
            abiertos << QString("%1/%2/%3").arg(nd).arg(anno).arg(DatosConsulta().CodigoConsulta);
        };
        if (!w.isVisible()) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
        QTableWidget* g = w.RejaFL;
        const QModelIndex i = g->model()->index(fila, w.columna(132));
        g->scrollTo(i);
        QTest::mousePress(g->viewport(), Qt::RightButton, {}, g->visualRect(i).center());
        QTRY_VERIFY(w.menu_emergente->isVisible());
        QAction* elegida = nullptr;
        for (QAction* a : w.menu_emergente->actions())
            if (a->text() == item)
                elegida = a;
        QVERIFY(elegida);
        QTest::mouseClick(w.menu_emergente, Qt::LeftButton, {}, w.menu_emergente->actionGeometry(elegida).center());
        QTRY_VERIFY(!w.menu_emergente->isVisible());
    };
    DatosConsulta().CodigoConsulta = kCta;
    {
        YfkCTmvAdo w;
        QStringList abiertos;
        ver(w, 0, "Visualizar el asiento seleccionado", abiertos);
        QCOMPARE(abiertos, QStringList("0/2009/0"));
        ver(w, 5, "Visualizar el asiento seleccionado", abiertos);
        QCOMPARE(abiertos, QStringList("0/2009/0"));
    }
    DatosConsulta().CodigoConsulta = kCta;
    FechaDesdeListado() = QDate(2009, 1, 1);
    {
        // Row 0 holds the opening balance.
        YfkCTextAdo w;
        QStringList abiertos;
        ver(w, 1, "Visualizar el asiento selecciondo", abiertos);
        QCOMPARE(abiertos, QStringList("0/2009/0"));
    }
    DatosConsulta().CodigoConsulta = "PF000001";
    {
        YfkCTdocAdo w;
        QStringList abiertos;
        ver(w, 0, "Visualizar los movimientos del asiento seleccionado", abiertos);
        QCOMPARE(abiertos, QStringList("0/2009/0"));
    }
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The movements window's totals line takes the sum panel's colours (SUMAS); the
// statement's and the document's take VITOT's.
void TstConsultas::coloresTotales()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const QHash<QString, ParColores> c = LeeColoresConsulta();
    QVERIFY(c.contains("SUMAS") && c.contains("VITOT"));
    QVERIFY(c.value("SUMAS").fondo != c.value("VITOT").fondo);
    const auto colores = [](VentanaConsulta& w) {
        const QTableWidgetItem* i = w.RejaFL2->item(0, 1);
        return QPair<QColor, QColor>(i->background().color(), i->foreground().color());
    };
    const auto par = [&](const char* codigo) {
        return QPair<QColor, QColor>(ColorWindows(c.value(codigo).fondo), ColorWindows(c.value(codigo).texto));
    };
    {
        YfkCTmvAdo w;
        QCOMPARE(colores(w), par("SUMAS"));
    }
    {
        YfkCTextAdo w;
        QCOMPARE(colores(w), par("VITOT"));
    }
    {
        YfkCTdocAdo w;
        QCOMPARE(colores(w), par("VITOT"));
    }
}

QTEST_MAIN(TstConsultas)
#include "tst_consultas.moc"
