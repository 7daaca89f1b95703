#include "LecturaPdf.h"
#include "PruebaFraHonor.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "platform/Impresora.h"
#include "settlement/FunImprePreLiq.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmPreliq.h"
#include "settlement/frmVisuImprePreLiq.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

class TstImprePreLiq : public QObject
{
    Q_OBJECT
private slots:
    void listado_data();
    void listado();
    void redondeosYHonorarios_data();
    void redondeosYHonorarios();
    void claves_data() { FilasMotor(); }
    void claves();
    void reunion_data() { FilasMotor(); }
    void reunion();
    void columnasPorPaginas_data() { FilasMotor(); }
    void columnasPorPaginas();
    void relacionTotales_data() { FilasMotor(); }
    void relacionTotales();
    void relacionGruposYMarcos_data() { FilasMotor(); }
    void relacionGruposYMarcos();
    void totalesSinDependerDelModelo_data() { FilasMotor(); }
    void totalesSinDependerDelModelo();
    void ventanaParadaYLista_data() { FilasMotor(); }
    void ventanaParadaYLista();
    void desdePreliq_data() { FilasMotor(); }
    void desdePreliq();
};

namespace
{

const QDate kFecha(2024, 3, 31);

void dos()
{
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
}

// Property 012 in phase PRELIQ with its client and own accounts, two columns, the
// layout base with the base models, the scratch base and the headers O and E.
bool prepara(EntornoPrueba& e, SesionPrueba& s, int ndCols = 2)
{
    if (!PreparaFraHonor(e, s))
        return false;
    dos();
    Estado().DiscoDalVex = QStringLiteral("D");
    Estado().DiscoComodos = QStringLiteral("D");
    InstalaModelosBase();
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (!AbreBaseListaTbq(QStringLiteral("D"), false) || !GeneraModelosBase() || !AbreBaseComodos()
        || !CreaTablaMvPreLiq(liq))
        return false;
    if (!AltaFinca("012", { { "FaseLiq", "PRELIQ" }, { "NdCols", ndCols } })
        || !AltaCuentaFinca("4300012", "CLIENTE DOCE") || !AltaCuentaFinca("4202012", "COMUNIDAD DOCE")
        || !AltaColumna("012", 1, "Portal", "1000") || !AltaColumna("012", 2, "Escalera", "500")
        || !AltaColumna("012", 3, "Ascensor", "0"))
        return false;
    for (const char* tipo : { "O", "E" })
        if (!Ejecuta(liq,
                "INSERT INTO " + liq.tabla("DtsGrals")
                    + " (CdFin, TipoLiq, FeLiq, NdLiq, Finca_TxNif, Finca_Direc, Finca_TxMuni, Finca_Nif, TxPeriLiq, "
                      "FeIniLiq, FeFinLiq, TpcIva) VALUES ('012', ?, ?, 'LQ000007', 'COMUNIDAD DOCE', 'CALLE MAYOR 1', "
                      "'MADRID', 'H12345678', NULL, ?, ?, 21)",
                { QString(tipo), kFecha, QDate(2024, 1, 1), kFecha }))
            return false;
    return true;
}

// A movement of the property's own account and its pre-settlement line.
bool linea(int cola, const QVariant& cdCo, const QString& texto, int columna, const QString& pts,
    const QString& doh = "D", const QString& unir = "S", bool conMovimiento = true)
{
    const Base d = DalVex();
    qint32 recno = 999999;
    if (conMovimiento) {
        if (!Ejecuta(d,
                "INSERT INTO " + d.tabla("Movtos")
                    + " (CdCt, CdCo, TxCo, Pts, DoH, Chafe, CSiCan, CdDo) VALUES ('4202012', ?, ?, ?, ?, ?, 'P', 'PRUEBA')",
                { cdCo, texto, QVariant::fromValue(*Importe::deTexto(pts)), doh, QDate(2024, 3, 15) }))
            return false;
        recno = ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
    }
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(liq,
        "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola, TxCoKUM, NdColumna, UnirMvtos) VALUES (?, '012', '000', "
              "'LQ000007', ?, ?, ?, ?)",
        { recno, cola, texto, columna, unir });
}

void modelo(const QString& listado, int cola, const QString& asignacion, const QVariantList& valores = {})
{
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET " + asignacion
            + " WHERE QueListado = ? AND QueModelo = '00' AND Cola = ?",
        valores + QVariantList { listado.toUpper(), cola }));
}

DatosImprePreLiq datos(const QString& tipo = "O")
{
    DatosImprePreLiq d;
    MovimientosPreparados m;
    if (BuscaMovimientosPreparados("012", m) != FinPreparados::Hecho || !LeeDatosImprePreLiq("012", tipo, kFecha, d))
        return {};
    d.lineas = m.lineas;
    BorraMovimientosPreparados(m);
    return d;
}

QString imprime(const DocumentoTwips& doc, const QTemporaryDir& dir, const QString& nombre)
{
    const QString pdf = dir.filePath(nombre);
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    return doc.ImprimeTodo() ? pdf : QString();
}

// The top of a word, in twips; -1 when it is not once on the page.
double topDe(const QList<Palabra>& pagina, const QString& palabra)
{
    const QList<Palabra> w = BuscaPalabra(pagina, palabra);
    return w.size() == 1 ? w.first().yMin * 20 : -1;
}

QString variable(const QList<ValorVarMem>& v, const QString& nombre)
{
    for (const ValorVarMem& x : v)
        if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return x.valor;
    return "(ninguna)";
}

bool hayLinea(const DocumentoTwips& doc, int hoja, int x1, int y1, int x2, int y2)
{
    for (const TrazoTwips& t : doc.hoja(hoja))
        if (t.tipo == TrazoTwips::Tipo::Linea && t.x == x1 && t.y == y1 && t.x2 == x2 && t.y2 == y2)
            return true;
    return false;
}

} // namespace

void TstImprePreLiq::listado_data()
{
    QTest::addColumn<bool>("relacion");
    QTest::addColumn<QString>("ndCols");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("1") << false << "1" << "PreLiq4C";
    QTest::newRow("4") << false << "4" << "PreLiq4C";
    QTest::newRow("5") << false << "5" << "PreLiq6C";
    QTest::newRow("6") << false << "6" << "PreLiq6C";
    QTest::newRow("7") << false << "7" << "PreLiq8C";
    QTest::newRow("8") << false << "8" << "PreLiq8C";
    QTest::newRow("sin finca") << false << "X" << "PreLiq4C";
    QTest::newRow("relacion") << true << "5" << "RelGtos";
}

void TstImprePreLiq::listado()
{
    QFETCH(bool, relacion);
    QFETCH(QString, ndCols);
    QFETCH(QString, esperado);
    QCOMPARE(ListadoImprePreLiq(relacion, ndCols), esperado);
    QCOMPARE(ConRayasDeFrontera("036451089000285"), QString("N"));
    QCOMPARE(ConRayasDeFrontera("036451089000285S"), QString("S"));
    QCOMPARE(ConRayasDeFrontera("036451089000285N"), QString("N"));
}

void TstImprePreLiq::redondeosYHonorarios_data()
{
    QTest::addColumn<QString>("honorarios");
    QTest::addColumn<QString>("tpc");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("texto");
    QTest::newRow("100,01 al 21") << "100.01" << "21" << "Si" << "HONORARIOS: 21% S/82,65  = 17,36 ";
    QTest::newRow("116 al 16") << "116" << "16" << "Si" << "HONORARIOS: 16% S/100,00  = 16,00 ";
    QTest::newRow("tipo con decimales") << "110.5" << "10.5" << "Si" << "HONORARIOS: 10,5% S/100,00  = 10,50 ";
    QTest::newRow("No") << "116" << "16" << "No" << "HONORARIOS, Iva Incluido";
    QTest::newRow("si en minusculas") << "116" << "16" << "si" << "HONORARIOS, Iva Incluido";
}

void TstImprePreLiq::redondeosYHonorarios()
{
    QFETCH(QString, honorarios);
    QFETCH(QString, tpc);
    QFETCH(QString, ajuste);
    QFETCH(QString, texto);
    ReiniciaConstantes();
    dos();
    QCOMPARE(TextoHonorarios(*Importe::deTexto(honorarios), *Importe::deTexto(tpc), ajuste), texto);
    // Halves go to the even digit.
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("10.125")), *Importe::deTexto("10.12"));
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("10.375")), *Importe::deTexto("10.38"));
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("-10.125")), *Importe::deTexto("-10.12"));
    QCOMPARE(NumeroGeneral(*Importe::deTexto("1000")), QString("1000"));
    QCOMPARE(NumeroGeneral(*Importe::deTexto("12.5")), QString("12,5"));
}

// The checks of the key in their order, with the listing chosen by the columns.
void TstImprePreLiq::claves()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s, 9));
    ClaveImprePreLiq c { -1, "9", "012", "O", "31/03/2024" };
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Indicar Tipo Listado a Imprimir (Columnas o Relación)"));
    c.tipoListado = 0;
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Con 9 Columnas Imprimir SOLO Relación"));
    c.tipoListado = 1;
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString());
    c.fecha = "30/03/2024";
    const RechazoImprePreLiq r = ControlaFincaImprePreLiq(c);
    QCOMPARE(r.mensaje, QString("En Liq.Ordinaria, la Fecha debe ser Fin de Mes"));
    QVERIFY(r.deFecha && r.campo == CampoImprePreLiq::FeDoc);
    c.tipo = "E";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("No existe PreLiquidación para esa Finca, Fecha y Tipo"));
    c.tipo = "X";
    QVERIFY(ControlaFincaImprePreLiq(c).campo == CampoImprePreLiq::TipLiq);
    c.tipo = "O";
    c.fecha = "31/12/2024";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("No existe PreLiquidación para esa Finca, Fecha y Tipo"));
    QCOMPARE(ControlaFechaImprePreLiq("O", "31/01/2025"),
        QString("Error: Fecha IGUAL o Posterior a ") + Constantes().FechaTopeEjerActu);
    for (const char* fase : { "FRAHONOR", "LIQUID", "CONTALIQ" }) {
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = ?", { QString(fase) }));
        QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("La 'Fase de Liquidación' de la Finca NO es 'PRELIQ'"));
    }
    c.cdFin = "013";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("La Finca 013 ha desaparecido"));
    c.cdFin = "01a";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Lo indicado como Código Finca NO ES UN NÚMERO"));
    QCOMPARE(DimeDatosFincaImprePreLiq("012").ndCols, QString("9"));
    QCOMPARE(DimeDatosFincaImprePreLiq("012").texto, QString("COMUNIDAD DOCE"));
    QCOMPARE(DimeDatosFincaImprePreLiq("099").ndCols, QString("X"));
}

// The lines read in Cola order with their signs; uniting by concept only among lines
// that may unite; the work tables replaced at each gathering and dropped when empty.
void TstImprePreLiq::reunion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // A private expense of code 01 comes first: later 01 lines never join its row.
    QVERIFY(linea(1, "01", "AGUA PARTICULAR", 0, "5.00"));
    QVERIFY(linea(2, "01", "AGUA", 2, "100.00"));
    QVERIFY(linea(3, "HO", "HONORARIOS", 0, "50.00"));
    QVERIFY(linea(4, "01", "AGUA ABONO", 3, "30.00", "H"));
    QVERIFY(linea(5, "HO", "HONORARIOS BIS", 0, "10.00"));
    QVERIFY(linea(6, QVariant(QMetaType::fromType<QString>()), "SIN CODIGO", 1, "7.00"));
    QVERIFY(linea(7, " 2", "LUZ", 1, "8.00", "H"));
    MovimientosPreparados m;
    QCOMPARE(BuscaMovimientosPreparados("012", m), FinPreparados::Hecho);
    QVERIFY(m.unir);
    QStringList r;
    for (const LineaPreparada& l : m.lineas)
        r << QString("%1|%2|%3|%4|%5").arg(l.cola).arg(l.cdCo, l.txCoKum).arg(l.ndColumna).arg(l.pts.texto());
    QCOMPARE(r,
        (QStringList { "1|01|AGUA PARTICULAR|0|5.0000", "2|01|AGUA|2|70.0000", "3|HO|HONORARIOS|0|50.0000",
            "5|HO|HONORARIOS BIS|0|10.0000", "6||SIN CODIGO|1|7.0000", "7|2|LUZ|1|-8.0000" }));
    const Base& c = Estado().BaseComodos;
    QCOMPARE(Cuenta(c, m.tablaLineas), 6);
    QCOMPARE(Cuenta(c, m.tablaUnida), 7);

    // Not united when the first line says "N"; the earlier tables are gone.
    const MovimientosPreparados antes = m;
    QVERIFY(Ejecuta(Estado().DaoBaseLiqDeFin,
        "UPDATE " + Estado().DaoBaseLiqDeFin.tabla("MvPreLiq") + " SET UnirMvtos = 'N' WHERE Cola = 1"));
    QCOMPARE(BuscaMovimientosPreparados("012", m), FinPreparados::Hecho);
    QCOMPARE(m.lineas.size(), 7);
    QVERIFY(!ExisteTabla(c, antes.tablaUnida) && !ExisteTabla(c, antes.tablaLineas));

    // A code that is not a property finds nothing, and no table is left.
    const QStringList tablas = TablasDeBase(c);
    MovimientosPreparados otra;
    QCOMPARE(BuscaMovimientosPreparados("012' OR '1' = '1", otra), FinPreparados::SinMovimientos);
    QCOMPARE(TablasDeBase(c).size(), tablas.size());
    BorraMovimientosPreparados(m);
    QCOMPARE(TablasDeBase(c).size(), tablas.size() - 2);
}

// The column form: body lines from 3550 every 200 twips down to 8950; the 29th after
// "Suma y Sigue" on a second page; the foot with the group shares and TotGral.
void TstImprePreLiq::columnasPorPaginas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    modelo("PreLiq4C", 0, "TxLin = ?, Top = ?", { "030000900000300", 50 });
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET Height = 200 WHERE QueListado = 'PRELIQ4C' AND Cola BETWEEN 701 AND 949"));
    for (int i = 1; i <= 29; ++i)
        QVERIFY(linea(i, QString("%1").arg(i, 2, 10, QChar('0')), QString("G%1").arg(i, 2, 10, QChar('0')),
            i % 2 + 1, "1.00"));
    QVERIFY(linea(30, "HO", "HONORARIOS", 0, "121.00"));
    QVERIFY(linea(31, "GP", "GASTO PROPIETARIO", 0, "20.00"));
    const DatosImprePreLiq d = datos();
    QCOMPARE(d.lineas.size(), 31);
    const auto r = ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(r);
    QCOMPARE(r->documento.NdHojas(), 2);
    QCOMPARE(variable(r->variables, "TotGral"), QString("170,00 ")); // 14 + 15 + 121 + 20
    QCOMPARE(variable(r->variables, "TxGtoPar01"), QString("*** 1 Gastos Particulares"));
    QCOMPARE(variable(r->variables, "TexHonor"), QString("HONORARIOS, Iva Incluido."));
    QCOMPARE(variable(r->variables, "TxParte01"), QString("Grupo 1: 1000 de 1000 S/14,00 "));
    QCOMPARE(variable(r->variables, "ToCol02"), QString("15,00 "));
    QCOMPARE(variable(r->variables, "Parte03"), QString());
    const ModeloListado m = ModeloCargado();
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "columnas.pdf");
    QVERIFY(!pdf.isEmpty());
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    QVERIFY2(qAbs(topDe(paginas.at(0), "G01") - 3550) <= 20, qPrintable(QString::number(topDe(paginas.at(0), "G01"))));
    QVERIFY(qAbs(topDe(paginas.at(0), "G02") - 3750) <= 20);
    QVERIFY(qAbs(topDe(paginas.at(0), "G28") - 8950) <= 20);
    QCOMPARE(topDe(paginas.at(0), "G29"), -1.0);
    const double sigue = topDe(paginas.at(0), "Sigue");
    QVERIFY2(qAbs(sigue - (8950 + m.ArrTopLinea.at(11))) <= 20, qPrintable(QString::number(sigue)));
    const int inicio2 = 3000 + 300 + m.ArrTopLinea.at(12) + m.ArrAltoLinea.at(12) + 50;
    QVERIFY2(qAbs(topDe(paginas.at(1), "G29") - inicio2) <= 20, qPrintable(QString::number(topDe(paginas.at(1), "G29"))));
    QCOMPARE(topDe(paginas.at(1), "Sigue"), -1.0);
    QVERIFY(!BuscaPalabra(paginas.at(1), "Anterior").isEmpty());
    const QStringList texto = TextoPaginasPdf(pdf);
    QVERIFY2(texto.at(1).contains("170,00"), qPrintable(texto.at(1)));
    QVERIFY(!texto.at(0).contains("170,00"));
}

// The relation's grand total: private expenses, the fee only on an ordinary one (a
// fee line with a column still counted once, as the fee) and the groups.
void TstImprePreLiq::relacionTotales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "LIMPIEZA", 1, "600.00"));
    QVERIFY(linea(2, "02", "ASCENSOR", 1, "400.00"));
    QVERIFY(linea(3, "HO", "HONORARIOS", 1, "100.00"));
    QVERIFY(linea(4, "GP", "PARTICULAR", 0, "30.00"));
    QTemporaryDir dir;
    for (const QString tipo : { "O", "E" }) {
        const auto r = ListaRelacionGastos(datos(tipo), "00");
        QVERIFY(r);
        const QString esperado = tipo == "O" ? "1.130,00 " : "1.030,00 ";
        QCOMPARE(variable(r->variables, "TotGral"), esperado);
        QCOMPARE(variable(r->variables, "TotHonor"), QString("100,00 "));
        QCOMPARE(variable(r->variables, "CdPro"), QString("Todos"));
        QCOMPARE(variable(r->variables, "xxx_Direc"), QString("CALLE MAYOR 1"));
        const QStringList texto = TextoPaginasPdf(imprime(r->documento, dir, tipo + ".pdf"));
        QCOMPARE(texto.size(), 1);
        QVERIFY2(texto.at(0).contains(esperado.trimmed()), qPrintable(texto.at(0)));
        QVERIFY(texto.at(0).contains("Total Portal"));
        QVERIFY(!texto.at(0).contains("1.100,00"));
    }
}

// Groups with their totals, parts and halves to even; the frames of the ruled model.
void TstImprePreLiq::relacionGruposYMarcos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaColumna("012", 4, "Garaje", "200"));
    modelo("RelGtos", 0, "TxLin = ?, Top = ?", { "030000900000300S", 50 });
    const Base& lt = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(lt,
        "UPDATE " + lt.tabla("DefineLista2") + " SET Height = 200 WHERE QueListado = 'RELGTOS' AND Cola BETWEEN 701 AND 949"));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "02", "LUZ", 2, "10.10"));
    QVERIFY(linea(3, "03", "PINTURA", 1, "5.50"));
    QVERIFY(linea(4, "04", "CERRAJERO", 2, "0.025"));
    QVERIFY(linea(5, "05", "PUERTA", 4, "10.30"));
    QVERIFY(linea(6, "06", "MANDO", 4, "0.075"));
    QVERIFY(linea(7, "07", "REVISION", 3, "9.00"));
    const auto r = ListaRelacionGastos(datos(), "00");
    QVERIFY(r);
    // 15,50 + 10,12 + 10,38, the column of no parts adding nothing.
    QCOMPARE(variable(r->variables, "TotGral"), QString("36,00 "));
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "relacion.pdf");
    const QString texto = TextoPaginasPdf(pdf).value(0);
    for (const char* t : { "Grupo 1: Portal", "Total Portal", "15,50", "1000 de 1000", "10,12", "500 de 500",
             "10,38", "200 de 200", "0 de 0", "Total Liquidación" })
        QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
    const auto palabras = PalabrasPdf(pdf).value(0);
    const QList<Palabra> portal = BuscaPalabra(palabras, "Portal");
    QVERIFY(!portal.isEmpty());
    QVERIFY2(qAbs(portal.first().yMin * 20 - 3350) <= 20, qPrintable(QString::number(portal.first().yMin * 20)));
    QVERIFY(qAbs(topDe(palabras, "AGUA") - 3550) <= 20);
    QVERIFY(qAbs(topDe(palabras, "PINTURA") - 3750) <= 20);
    // The frame of the page, its rules and the box of the grand total.
    const DocumentoTwips& doc = r->documento;
    QVERIFY(hayLinea(doc, 1, 600, 2910, 10920, 2910));
    QVERIFY(hayLinea(doc, 1, 630, 2940, 10890, 2940));
    QVERIFY(hayLinea(doc, 1, 630, 3270, 10890, 3270));
    QVERIFY(hayLinea(doc, 1, 630, 9005, 10890, 9005));
    QVERIFY(hayLinea(doc, 1, 630, 9290, 10890, 9290));
    QVERIFY(hayLinea(doc, 1, 600, 9320, 10920, 9320));
    QVERIFY(hayLinea(doc, 1, 600, 2910, 600, 9320));
    QVERIFY(hayLinea(doc, 1, 10920, 2910, 10920, 9320));
    QVERIFY(hayLinea(doc, 1, 600, 9410, 10920, 9410));
    QVERIFY(hayLinea(doc, 1, 9720, 9440, 9720, 13500 + 270 - 30));

    // Without ruling: the same lines, no frame.
    modelo("RelGtos", 0, "TxLin = ?", { "030000900000300" });
    const auto sinRayas = ListaRelacionGastos(datos(), "00");
    QVERIFY(sinRayas);
    for (const TrazoTwips& t : sinRayas->documento.hoja(1))
        QVERIFY(t.tipo != TrazoTwips::Tipo::Linea);
}

// The grand total never depends on what the model prints: a hidden amount column, a
// missing "Suma y Sigue" row or a hidden fourth column.
void TstImprePreLiq::totalesSinDependerDelModelo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "02", "LUZ", 2, "20.00"));
    const DatosImprePreLiq d = datos();
    modelo("PreLiq4C", 703, "Width = 99");
    const auto c = ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(c);
    QCOMPARE(variable(c->variables, "TotGral"), QString("30,00 "));
    QCOMPARE(variable(c->variables, "ToCol02"), QString("20,00 "));
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DefineLista2") + " WHERE QueListado = 'RELGTOS' AND Cola = 961"));
    modelo("RelGtos", 704, "Width = 99");
    modelo("RelGtos", 702, "Width = 99");
    const auto r = ListaRelacionGastos(d, "00");
    QVERIFY(r);
    QCOMPARE(variable(r->variables, "TotGral"), QString("30,00 "));
}

// The window: a stop confirmed during the run prints nothing, then a full run shows
// its preview, printed into a PDF.
void TstImprePreLiq::ventanaParadaYLista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "121.00"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ventana.pdf");
    ImpresoraPrograma().setOutputFileName(pdf);
    int vistas = 0;
    QString abierta;
    const AbridorVistaImprePreLiq antes = PonAbridorVistaImprePreLiq(
        [&](const DocumentoTwips& doc, const QString& l, const QString& m) {
            ++vistas;
            abierta = l + "/" + m;
            frmVisuImprePreLiq w(doc);
            w.QueListado = l;
            w.QueModelo = m;
            QVERIFY(w.activa());
            QVERIFY(w.imprime());
        });
    {
        frmImprePreLiq w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ModoPantalla(), QString("P"));
        QCOMPARE(w.lblNdCols->text(), QString("X"));
        QTest::keyClicks(w.txtCdFin, "0a12");
        QCOMPARE(w.txtCdFin->text(), QString("012"));
        QCOMPARE(w.lblNdCols->text(), QString("2"));
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD DOCE"));
        QTest::keyClicks(w.txtTipLiq, "o");
        QCOMPARE(w.txtTipLiq->text(), QString("O"));
        QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
        w.txtFeDoc->setText("31/03/2024");
        e.cajas().aceptaAvisos();
        QVERIFY(!w.CasiLista());
        QCOMPARE(e.cajas().textos().last(), QString("Indicar Tipo Listado a Imprimir (Columnas o Relación)"));
        w.opcTipoListado[0]->setChecked(true);
        QVERIFY(w.CasiLista());
        QCOMPARE(w.ModoPantalla(), QString("M"));
        QCOMPARE(w.ListadoElegido(), QString("PreLiq4C"));
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
        w.cmdPredetermina->click();
        QCOMPARE(e.cajas().textos().last(), QString("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"));

        // Stop pressed at the first yield and confirmed: nothing reaches the printer.
        e.cajas().si();
        QTimer::singleShot(0, w.cmdStop, &QPushButton::click);
        QVERIFY(!w.ListaModelo());
        QCOMPARE(e.cajas().textos().last(), QString("¿Seguro que desea interrumpir la Generación del Listado?"));
        QCOMPARE(vistas, 0);
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(w.ModoPantalla(), QString("P"));

        // Again, to the end.
        QVERIFY(w.CasiLista());
        QVERIFY(w.ListaModelo());
        QCOMPARE(vistas, 1);
        QCOMPARE(abierta, QString("PreLiq4C/00"));
        QCOMPARE(w.ModoPantalla(), QString("P"));
        QCOMPARE(w.txtCdFin->text(), QString("012"));
        w.cmdSalir->click();
    }
    PonAbridorVistaImprePreLiq(antes);
    const QStringList texto = TextoPaginasPdf(pdf);
    QCOMPARE(texto.size(), 1);
    QVERIFY2(texto.at(0).contains("AGUA") && texto.at(0).contains("HONORARIOS, Iva Incluido."), qPrintable(texto.at(0)));
}

// A pre-settlement just saved opens the window on its key, focus on Continue.
void TstImprePreLiq::desdePreliq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QStringList vistos;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<frmImprePreLiq*>(w);
            if (!v || !v->isVisible())
                continue;
            // The focus lands once the first activation is over.
            const int vueltas = v->property("vueltas").toInt() + 1;
            v->setProperty("vueltas", vueltas);
            if (v->focusWidget() != v->cmdCasiLista && vueltas < 200)
                continue;
            vistos << (v->LlamadoDePreliq ? "llamado" : "suelto") << v->txtCdFin->text() << v->txtTipLiq->text()
                   << v->txtFeDoc->text() << v->lblNdCols->text() << v->lblTxFin->text()
                   << (v->focusWidget() == v->cmdCasiLista ? "foco" : "sin foco");
            v->close();
        }
    });
    reloj.start();
    // Nothing opens until the program installs the hand-over.
    const LanzadorImprePreLiq antes = PonLanzadorImprePreLiq({});
    LanzaImprePreLiq("012", "O", "31/03/2024");
    QCOMPARE(vistos, QStringList());
    PonLanzadorImprePreLiq(AbreImprePreLiqDePreliq);
    LanzaImprePreLiq("012", "O", "31/03/2024");
    QCOMPARE(vistos,
        (QStringList { "llamado", "012", "O", "31/03/2024", "2", "COMUNIDAD DOCE", "foco" }));
    // A user without the permission: nothing opens.
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    LanzaImprePreLiq("012", "O", "31/03/2024");
    reloj.stop();
    PonLanzadorImprePreLiq(antes);
    QCOMPARE(vistos.size(), 7);
    QCOMPARE(e.cajas().textos().last(), QString("Ese programa NO puede ser utilizado sin autorización"));
}

QTEST_MAIN(TstImprePreLiq)
#include "tst_imprepreliq.moc"
