#include "PruebaImpreLiquid.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "core/FunUbicaciones.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

QString valor(const QList<ValorVarMem>& v, const QString& n) { return variable(v, n); }

int colaEnvios() { return Cuenta(Kum(), "EnviosMail"); }

// The top of the first drawn text of the page equal to t; -1 when absent.
int topTexto(const DocumentoTwips& d, int hoja, const QString& t)
{
    for (const TrazoTwips& x : d.hoja(hoja))
        if (x.tipo == TrazoTwips::Tipo::Texto && x.texto.trimmed() == t)
            return x.y;
    return -1;
}

// The file question of a workstation without a printer, answered with respuesta (empty:
// Cancel); what it proposed is kept.
struct PreguntaPdf {
    QStringList propuestos;
    QString respuesta;
    PideFicheroPdf antes;
    PreguntaPdf()
        : antes(PonPideFicheroPdf([this](const QString& p, QWidget*) {
            propuestos << p;
            return respuesta;
        }))
    {
    }
    ~PreguntaPdf() { PonPideFicheroPdf(antes); }
};

// Every addressee of the selection on paper, owner 001 with its own block only, and
// owners 003 ... 006 like owner 002.
void todosEnPapel(SeleccionImpreLiquid& sel)
{
    sel.puertas[0].insert("txcorre", QString());
    for (int i = 3; i <= 6; ++i) {
        const QString cd = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        QVariantMap p = sel.puertas.at(1);
        p.insert("cdpro", cd);
        p.insert("txpropi", "PROPIETARIO " + cd);
        sel.puertas << p;
        sel.partes.insert(cd, sel.partes.value("002"));
    }
    for (const QVariantMap& p : sel.puertas)
        sel.correos.insert(p.value("cdpro").toString(), { QString(), QString(), QString() });
}

// The amounts that end the lines of a page from "Total Liquidación" to the line before
// "TOTAL A PAGAR", added up, and the amount of that last line.
QPair<Importe, Importe> sumaYTotal(const QString& pagina)
{
    static const QRegularExpression importe(QStringLiteral("(-?[0-9.]+,[0-9]{2})\\s*$"));
    const auto lee = [](const QString& linea) {
        const QRegularExpressionMatch m = importe.match(linea);
        return m.hasMatch() ? Importe::deTexto(m.captured(1).remove('.')).value_or(Importe()) : Importe();
    };
    Importe suma, total;
    bool dentro = false;
    for (const QString& linea : pagina.split('\n')) {
        if (linea.contains("Total Liquidación"))
            dentro = true;
        if (linea.contains("TOTAL A PAGAR")) {
            total = lee(linea);
            break;
        }
        if (dentro)
            suma += lee(linea);
    }
    return { suma, total };
}

} // namespace

class TstImpreLiquid : public QObject
{
    Q_OBJECT
private slots:
    void rechazos_data();
    void rechazos();
    void baseQueNoAbre();
    void carpetaDeOtraUnidad();
    void variables_data() { FilasMotor(); }
    void variables();
    void huecosGastosPrivados_data();
    void huecosGastosPrivados();
    void pdfYCola_data() { FilasMotor(); }
    void pdfYCola();
    void pdfFallido_data() { FilasMotor(); }
    void pdfFallido();
    void papelPosiciones_data() { FilasMotor(); }
    void papelPosiciones();
    void grupoYParada_data() { FilasMotor(); }
    void grupoYParada();
    void grupoSinPartes_data() { FilasMotor(); }
    void grupoSinPartes();
    void papelSinImpresora_data() { FilasMotor(); }
    void papelSinImpresora();
    void gastosPrivadosSuman_data() { FilasMotor(); }
    void gastosPrivadosSuman();
    void importeEnColumnaEstrecha();
    void elementoConNulo_data();
    void elementoConNulo();
    void historiaQueFalta_data();
    void historiaQueFalta();
};

void TstImpreLiquid::rechazos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    for (const Motor mt : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString m = mt == Motor::SQLite ? "sqlite" : "postgres";
        QTest::newRow(qPrintable(m + " otra empresa")) << int(mt) << "fichero" << "La Base Seleccionada no es de la Empresa de Trabajo";
        QTest::newRow(qPrintable(m + " sin digitos")) << int(mt) << "carpeta" << "Las 2 últimas Posiciones del Directorio, no son Números";
        QTest::newRow(qPrintable(m + " fecha")) << int(mt) << "fecha" << "La fecha indicada no se corresponde con la base Seleccionada";
        QTest::newRow(qPrintable(m + " rango")) << int(mt) << "rango" << "El Propietario Inicial es Posterior al Final";
        QTest::newRow(qPrintable(m + " orden")) << int(mt) << "orden" << "Indicar la forma de Ordenar la impresión";
        QTest::newRow(qPrintable(m + " sin propietarios")) << int(mt) << "vacio" << "Sin Propietarios para esa Finca, Fecha y Tipo Liquidación";
    }
}

// A chosen year's base that does not open ends the program after its box.
void TstImpreLiquid::baseQueNoAbre()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    const QString carpeta = RaizEjerciciosLiquid() + "25";
    QVERIFY(QDir().mkpath(carpeta));
    QFile f(QDir(carpeta).filePath(FicheroBaseLiquid()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    e.cajas().aceptaAvisos();
    QString anno;
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, EligeBaseLiquidaciones(carpeta, FicheroBaseLiquid(), anno));
    const QString t = "Imposible abrir Liquidaciones del Ejercicio 25";
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, t);
    QCOMPARE(c.texto, SaltosDeLinea(6) + t + SaltosDeLinea(4) + "Cierra Todo y Finaliza el programa" + SaltosDeLinea(4));
    QCOMPARE(c.estilo, int(vbCritical));
}

// The years' folder is taken on any drive; another folder is refused naming the
// folder the base must be in.
void TstImpreLiquid::carpetaDeOtraUnidad()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    SaveSetting("Discos", "Unidades", "F", e.ruta("otra"));
    e.cajas().aceptaAvisos();
    QString anno;
    QVERIFY(EligeBaseLiquidaciones(RutaLocal("F" + Estado().PathRaizDatos + "KUM\\Ejer24"), FicheroBaseLiquid(), anno));
    QCOMPARE(anno, QString("24"));
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(!EligeBaseLiquidaciones(e.ruta("otra/Ejer24"), FicheroBaseLiquid(), anno));
    const QString t = "El Directorio no Tiene ':\\VELMOR.WIN\\KUM\\EJER'";
    QCOMPARE(e.cajas().textos(), QStringList { t });
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + t + SaltosDeLinea(5));
}

void TstImpreLiquid::rechazos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    e.cajas().aceptaAvisos();
    const QString raiz = RaizEjerciciosLiquid();
    QString anno;
    if (caso == "fichero" || caso == "carpeta") {
        const QString fichero = caso == "fichero" ? "OTRA.db" : FicheroBaseLiquid();
        QVERIFY(!EligeBaseLiquidaciones(raiz + (caso == "fichero" ? "24" : "2x"), fichero, anno));
        QCOMPARE(e.cajas().textos(), QStringList { mensaje });
        QVERIFY(anno.isEmpty());
        // The right ones open the year's base.
        QVERIFY(EligeBaseLiquidaciones(raiz + "24", FicheroBaseLiquid(), anno));
        QCOMPARE(anno, QString("24"));
        // The year's folder offers the company's base; on the server no ".db" file is named.
        const QStringList ofrecidas = FicherosBaseLiquid(raiz + "24");
        QCOMPARE(ofrecidas.filter(FicheroBaseLiquid(), Qt::CaseInsensitive).size(), 1);
        if (motor == Motor::PostgreSQL) {
            QCOMPARE(ofrecidas, QStringList { FicheroBaseLiquid() });
            QVERIFY2(!FicheroBaseLiquid().endsWith(".db", Qt::CaseInsensitive), qPrintable(FicheroBaseLiquid()));
        }
        return;
    }
    ClaveImpreLiquid c = clave();
    if (caso == "fecha")
        c.fecha = "31/03/2023";
    if (caso == "rango") {
        c.desde = "002";
        c.hasta = "001";
    }
    if (caso == "orden")
        c.orden = -1;
    if (caso == "vacio")
        c.desde = c.hasta = "003";
    if (caso == "vacio")
        QVERIFY(AltaPropietario("001", "003", "PROPIETARIO 003"));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(c, sel).mensaje, mensaje);
}

// The values of a document: fee apart with the setting "Si", pending receipts, the
// deposit, the private expenses (all counted in the three lines), and the empty ones of an
// extraordinary settlement.
void TstImpreLiquid::variables()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq,
        "UPDATE " + liq.tabla("CabPuerta")
            + " SET HonorConIva = 116, RbosPdtesProp = 80, ParteDeposito = 250 WHERE CdPro = '001'"));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET FeEdi = ?, TxProvFon = 'PROVISION FONDOS'",
        { QDate(2009, 1, 15) }));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    QCOMPARE(sel.puertas.size(), 2);
    sel.honorIvaDesglosado = "Si";
    GastosParticulares g;
    const QList<ValorVarMem> v = CargaVariablesDocumento(sel, sel.puertas.at(0), "C", g);
    QCOMPARE(v.size(), 26);
    QCOMPARE(valor(v, "TexHonor"), QString("HONORARIOS: 16% S/100,00  = 16,00 "));
    QCOMPARE(valor(v, "TotHonor"), QString("116,00 "));
    QCOMPARE(valor(v, "RbosPdtesProp"), QString("Recibos PENDIENTES el dia 15/01/2009 80,00 "));
    QCOMPARE(valor(v, "ParteDeposito"), QString("PARTE EN DEPOSITO COMUNIDAD: 250,00 "));
    QCOMPARE(valor(v, "xxx_TxNif"), QString("CORRESPONDENCIA 001"));
    QCOMPARE(valor(v, "TxProvFon"), QString("PROVISION FONDOS"));
    QCOMPARE(valor(v, "ImpoProvFon"), QString("3,00 "));
    // The zero expense leaves its slot to the next one; the last slot carries the rest.
    QCOMPARE(valor(v, "TxGtoPar01"), QString("TEXTO G1"));
    QCOMPARE(valor(v, "TxGtoPar02"), QString("TEXTO G3"));
    QCOMPARE(valor(v, "TxGtoPar03"), QString("Otros gastos privados (2)"));
    QCOMPARE(valor(v, "GtoPar03"), QString("24,00 "));
    QCOMPARE(g.total, *Importe::deTexto("36"));
    // The printed total to pay is the stored one.
    const DocumentoLiquid d = RelacionDePropietario(sel, sel.puertas.at(0), v, g);
    Importe partes;
    for (const GrupoLiquid& x : d.grupos)
        partes += x.parte.value_or(Importe());
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("CabPuerta") + " SET HonorConIva = 34.8, RbosPdtesProp = 0 WHERE CdPro = '001'"));
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    const DocumentoLiquid d2 = RelacionDePropietario(sel, sel.puertas.at(0), v, g);
    QCOMPARE(d2.otrosCargos + partes, ImporteDe(sel.puertas.at(0).value("ptsliquid")));

    // An extraordinary settlement shows no fee, provision or reserve; another kind no addressee.
    sel.tipo = "E";
    const QList<ValorVarMem> x = CargaVariablesDocumento(sel, sel.puertas.at(0), "Z", g);
    QCOMPARE(x.size(), 23);
    for (const char* n : { "TxProvFon", "ImpoProvFon", "TxResLegal", "ImpoResLegal", "TexHonor", "TotHonor" })
        QCOMPARE(valor(x, n), QString());
    QCOMPARE(valor(x, "xxx_TxNif"), QString("(ninguna)"));
    QCOMPARE(TituloDocumentoLiquid("O", "002"), QString("Liquidacion 'Otra Direc' 002"));
}

void TstImpreLiquid::huecosGastosPrivados_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("importes");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QStringList>("cifras");
    const int m = int(Motor::SQLite);
    QTest::newRow("cuarto sin importe") << m << QStringList { "10", "20", "30", "0" } << QStringList { "G1", "G2", "G3" }
                                        << QStringList { "10,00 ", "20,00 ", "30,00 " };
    QTest::newRow("tercero y cuarto sin importe") << m << QStringList { "10", "20", "0", "0" }
                                                  << QStringList { "G1", "G2", "G3" } << QStringList { "10,00 ", "20,00 ", "" };
    QTest::newRow("primero sin importe") << m << QStringList { "0", "30" } << QStringList { "G2", "", "" }
                                         << QStringList { "30,00 ", "", "" };
    QTest::newRow("cuarto con importe") << m << QStringList { "10", "20", "30", "5" }
                                        << QStringList { "G1", "G2", "Otros gastos privados (2)" }
                                        << QStringList { "10,00 ", "20,00 ", "35,00 " };
}

// The three slots of an owner's private expenses, in the order of the lines.
void TstImpreLiquid::huecosGastosPrivados()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, importes);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, cifras);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    const QString cdPro = sel.puertas.at(0).value("cdpro").toString();
    sel.lineas.removeIf([](const LineaImpreLiquid& l) { return l.ndColumna == 0; });
    for (int i = 0; i < importes.size(); ++i)
        sel.lineas << LineaImpreLiquid { 90 + i, 0, cdPro, "G" + QString::number(i + 1), *Importe::deTexto(importes.at(i)) };
    GastosParticulares g;
    const QList<ValorVarMem> v = CargaVariablesDocumento(sel, sel.puertas.at(0), "P", g);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(valor(v, "TxGtoPar0" + QString::number(i + 1)), textos.at(i));
        QCOMPARE(valor(v, "GtoPar0" + QString::number(i + 1)), cifras.at(i));
    }
}

// A run: owner 001 gets "P" on paper and "C" as a PDF, owner 002 "P" as a PDF; the
// PDFs show the owner and the stored total; produced again, one queue row per file
// with the second values.
void TstImpreLiquid::pdfYCola()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    QCOMPARE(NombreDocumentoPdf("001", "002", QDate(2009, 12, 31), "O", "P"), QString("001002_091231_OP.pdf"));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    QTemporaryDir dir;
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(dir.filePath("papel.pdf"));
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r);
    QCOMPARE(r->enPapel, 1);
    QCOMPARE(r->enPdf, 2);
    QCOMPARE(r->fallidos, 0);
    const QString carpeta = CarpetaPdfs();
    QVERIFY(QFileInfo::exists(carpeta + "001001_240331_OC.pdf"));
    QVERIFY(!QFileInfo::exists(carpeta + "001001_240331_OP.pdf"));
    const QStringList paginas = TextoPaginasPdf(carpeta + "001002_240331_OP.pdf");
    QCOMPARE(paginas.size(), 1);
    const QString total = FormateaImporte(ImporteDe(sel.puertas.at(1).value("ptsliquid"))).trimmed();
    QVERIFY2(paginas.at(0).contains("PROPIETARIO 002") && paginas.at(0).contains(total), qPrintable(paginas.at(0)));
    // The values owner 002 lacks print empty, never as their names.
    for (const char* n : { "XXX_DIREC", "PARTEDEPOSITO", "TXGTOPAR01", "GTOPAR01", "RBOSPDTESPROP", "TXRESLEGAL",
             "IMPORESLEGAL", "TXPROVFON", "IMPOPROVFON" })
        QVERIFY2(!paginas.at(0).contains(n), n);
    const QStringList papel = TextoPaginasPdf(dir.filePath("papel.pdf"));
    QVERIFY2(!papel.isEmpty() && papel.at(0).contains("PROPIETARIO 001"), qPrintable(papel.join('\n')));
    QCOMPARE(Filas(Kum(), "EnviosMail", { "DoctoPdf", "DirecDelMail", "TipoLiq", "TxCo" }),
        (QStringList { "001001_240331_OC.pdf|uno@ejemplo.es|O|LIQUIDACION 1T", "001002_240331_OP.pdf|dos@ejemplo.es|O|LIQUIDACION 1T" }));

    // Again with another address: the rows are updated, not doubled.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET DirMailPropi = 'otra@ejemplo.es' WHERE CdPro = '002'"));
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r && r->enPdf == 2);
    QCOMPARE(colaEnvios(), 2);
    QCOMPARE(Filas(Kum(), "EnviosMail", { "DirecDelMail" }, "DoctoPdf = '001002_240331_OP.pdf'"),
        QStringList { "otra@ejemplo.es" });

    // Any address goes out with its queue row, two joined by "," or ";" or one without
    // "@" as well; a line break is refused naming the owner, and queues nothing.
    const auto conDireccion = [&](const QString& direccion) {
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("EnviosMail") + " SET DirecDelMail = 'x' "));
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET DirMailPropi = ? WHERE CdPro = '002'",
            { direccion }));
        QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        r = ListaRelacionGastos(sel, "00", true);
    };
    for (const QString& direccion : { QString("a@b.es, c@d.es"), QString("a@b.es;c@d.es"), QString("ventas") }) {
        conDireccion(direccion);
        QVERIFY(r && r->fallidos == 0 && r->enPdf == 2);
        QCOMPARE(Filas(Kum(), "EnviosMail", { "DirecDelMail" }, "DoctoPdf = '001002_240331_OP.pdf'"),
            QStringList { direccion });
    }
    conDireccion("a@b.es\r\nBcc: c@d.es");
    QVERIFY(r && r->fallidos == 1);
    QVERIFY2(e.cajas().textos().join('\n').contains("«001» «002»"), qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(Filas(Kum(), "EnviosMail", { "DirecDelMail" }, "DoctoPdf = '001002_240331_OP.pdf'"), QStringList { "x" });
    QVERIFY(!ParteDeRutaSegura("../x"));
    QVERIFY(ParteDeRutaSegura("EMP_01"));
}

// A PDF that cannot be written: the owner named, no queue row, the run goes on.
void TstImpreLiquid::pdfFallido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const QString carpeta = QDir::cleanPath(CarpetaPdfs());
    QVERIFY(QDir().mkpath(QFileInfo(carpeta).path()));
    QFile estorbo(carpeta);
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    e.cajas().aceptaAvisos();
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    const auto r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r);
    QCOMPARE(r->fallidos, 2);
    QCOMPARE(r->enPapel, 1);
    QCOMPARE(colaEnvios(), 0);
    const QString t = e.cajas().textos().join('\n');
    QVERIFY2(t.contains("«001» «001»") && t.contains("«001» «002»"), qPrintable(t));
}

// The base model on paper: the first line, the carried and brought-forward sums and
// the total line at their places.
void TstImpreLiquid::papelPosiciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<LineaPrueba> lineas;
    for (int i = 0; i < 40; ++i)
        lineas << LineaPrueba { QString("%1").arg(i + 10), "1", "D", 1, "000", "LQ000001", "N" };
    lineas << LineaPrueba { "HO", "69.60", "D", 0 };
    QVERIFY(preparaImpre(e, s, lineas));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    GastosParticulares g;
    const auto vars = CargaVariablesDocumento(sel, sel.puertas.at(0), "P", g);
    const auto doc = ComponeRelacionLiquid(RelacionDePropietario(sel, sel.puertas.at(0), vars, g), "00", true);
    QVERIFY(doc);
    QCOMPARE(doc->NdHojas(), 2);
    QCOMPARE(topTexto(*doc, 1, "TEXTO 10"), 4185);
    QCOMPARE(topTexto(*doc, 1, "Suma y Sigue"), 11495);
    QCOMPARE(topTexto(*doc, 2, "Suma Anterior"), 4000);
    const int primera = 10 + (10890 - 4185) / 210 + 1;
    QCOMPARE(topTexto(*doc, 2, "TEXTO " + QString::number(primera)), 4270);
    QCOMPARE(topTexto(*doc, 2, "Total Liquidación"), 10955);
}

// A group line of parts 12,5 of 1000 of column 3; the stop gives up the document.
void TstImpreLiquid::grupoYParada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("HistoTxDeCol")
            + " (CdFin, TipoLiq, FeLiq, CdCol, TxDeCol, TotDeCol) VALUES ('001', 'O', ?, 3, 'GASTOS GENERALES', 1000)",
        { kFechaLiq }));
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("HistoParteProp")
            + " (CdFin, CdPro, TipoLiq, FeLiq, CdCol, ParDeCol) VALUES ('001', '002', 'O', ?, 3, 12.5)",
        { kFechaLiq }));
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("LinLiquid")
            + " (CdFin, TipoLiq, FeLiq, Cola, CdPro, TxCoKUM, NdColumna, Pts) VALUES ('001', 'O', ?, 99, '000', 'PORTERIA', 3, 80)",
        { kFechaLiq }));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    GastosParticulares g;
    const auto vars = CargaVariablesDocumento(sel, sel.puertas.at(1), "P", g);
    const DocumentoLiquid d = RelacionDePropietario(sel, sel.puertas.at(1), vars, g);
    QCOMPARE(d.grupos.size(), 3);
    QCOMPARE(d.grupos.at(2).partes, QString("12,5 de 1000"));
    QCOMPARE(d.grupos.at(2).parte, Importe::deTexto("1"));
    const auto doc = ComponeRelacionLiquid(d, "00", true);
    QVERIFY(doc);
    QVERIFY(topTexto(*doc, 1, "Grupo 3: GASTOS GENERALES") > 0);
    QVERIFY(topTexto(*doc, 1, "12,5 de 1000") > 0);
    // The work tables hold the same document, and give it back.
    QVERIFY(GeneraComodosLiquidacion());
    QVERIFY(EscribeComodosLiquidacion("001002_240331_OP", d));
    const auto leido = LeeComodosLiquidacion("001002_240331_OP");
    QVERIFY(leido);
    QCOMPARE(leido->grupos.size(), 3);
    QCOMPARE(leido->grupos.at(2).inicio, QString("Grupo 3: GASTOS GENERALES"));
    QCOMPARE(leido->grupos.at(2).parte, Importe::deTexto("1"));
    QCOMPARE(leido->otrosCargos, d.otrosCargos);
    // Every value back as written, the empty ones (no private expense, deposit or second
    // address here) empty: the PDF prints them as the paper does.
    QStringList escritos, leidos;
    for (const ValorVarMem& v : d.variables)
        escritos << v.nombre.toUpper() + "=" + v.valor;
    for (const ValorVarMem& v : leido->variables)
        leidos << v.nombre.toUpper() + "=" + v.valor;
    escritos.sort();
    leidos.sort();
    QCOMPARE(leidos, escritos);
    QVERIFY(escritos.contains("TXGTOPAR01=") && escritos.contains("XXX_DIREC="));
    QCOMPARE(Filas(Estado().BaseComodos, "LinDeLiqui", { "VM_Index" }).first(), QString("001002_240331_OP000001"));
    // Stopped: nothing composed.
    QVERIFY(!ComponeRelacionLiquid(d, "00", true, [](bool) { return false; }));
}

// A column whose total parts are 0 gives no share: its closing line leaves that cell
// blank, and the next group totals its own lines only.
void TstImpreLiquid::grupoSinPartes()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    for (const auto& [col, titulo, total, parte] :
        { std::tuple { 3, "GASTOS GENERALES", 0, 0 }, std::tuple { 4, "PORTERIA", 100, 50 } }) {
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("HistoTxDeCol")
                + " (CdFin, TipoLiq, FeLiq, CdCol, TxDeCol, TotDeCol) VALUES ('001', 'O', ?, ?, ?, ?)",
            { kFechaLiq, col, titulo, total }));
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("HistoParteProp")
                + " (CdFin, CdPro, TipoLiq, FeLiq, CdCol, ParDeCol) VALUES ('001', '002', 'O', ?, ?, ?)",
            { kFechaLiq, col, parte }));
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("LinLiquid")
                + " (CdFin, TipoLiq, FeLiq, Cola, CdPro, TxCoKUM, NdColumna, Pts) VALUES ('001', 'O', ?, ?, '000', ?, ?, 80)",
            { kFechaLiq, 90 + col, QString("LINEA %1").arg(col), col }));
    }
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    GastosParticulares g;
    const auto vars = CargaVariablesDocumento(sel, sel.puertas.at(1), "P", g);
    e.cajas().ok();
    const auto doc = ComponeRelacionLiquid(RelacionDePropietario(sel, sel.puertas.at(1), vars, g), "00", true);
    QVERIFY(doc);
    // The column of no parts: the run-time error box, once.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QVERIFY2(e.cajas().cajas().first().texto.contains("División por cero"), qPrintable(e.cajas().cajas().first().texto));
    const auto linea = [&](const QString& primero) {
        const int y = topTexto(*doc, 1, primero);
        QStringList r;
        for (const TrazoTwips& x : doc->hoja(1))
            if (x.tipo == TrazoTwips::Tipo::Texto && x.y == y)
                r << x.texto.trimmed();
        return r;
    };
    QCOMPARE(linea("Total GASTOS GENERALES"), (QStringList { "Total GASTOS GENERALES", "80,00", "0 de 0" }));
    QCOMPARE(linea("Total PORTERIA"), (QStringList { "Total PORTERIA", "80,00", "50 de 100", "40,00" }));
}

// Without a printer the paper documents of a run go into one file, asked for once and
// proposed by the property, date and type; Cancel writes nothing and counts nothing.
void TstImpreLiquid::papelSinImpresora()
{
    VELMOR_MOTOR();
    if (HayImpresoraInstalada())
        QSKIP("a printer is installed here");
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    todosEnPapel(sel);
    ImpresoraPrograma().setOutputFileName(QString());
    QTemporaryDir dir;
    PreguntaPdf pregunta;
    e.cajas().aceptaAvisos();

    auto r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r);
    QCOMPARE(pregunta.propuestos, QStringList { CarpetaPdfs() + "Liquidacion_001_240331_O.pdf" });
    QCOMPARE(r->enPapel, 0);
    QCOMPARE(r->sinPapel, 6);
    QCOMPARE(r->fallidos, 0);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(QDir(CarpetaPdfs()).entryList(QDir::Files), QStringList());

    pregunta.respuesta = dir.filePath("tanda");
    e.cajas().limpia();
    r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r);
    QCOMPARE(pregunta.propuestos.size(), 2);
    QCOMPARE(r->enPapel, 6);
    QCOMPARE(r->sinPapel, 0);
    QCOMPARE(r->fallidos, 0);
    const QString pdf = dir.filePath("tanda.pdf");
    QCOMPARE(e.cajas().textos(), QStringList());
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 6);
    for (int i = 0; i < 6; ++i)
        QVERIFY2(paginas.at(i).contains(QString("PROPIETARIO 00%1").arg(i + 1)), qPrintable(paginas.at(i)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "tanda.pdf" });
    QVERIFY(ImpresoraPrograma().outputFileName().isEmpty());
}

// Five private expenses for three lines: the first two as they are, the third the
// rest and their sum; on paper and in the e-mailed PDF the lines add up to the total.
void TstImpreLiquid::gastosPrivadosSuman()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<LineaPrueba> lineas = kLineasImpre;
    lineas[3].pts = "2";
    QVERIFY(preparaImpre(e, s, lineas));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    QTemporaryDir dir;
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(dir.filePath("papel.pdf"));
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto r = ListaRelacionGastos(sel, "00", true);
    p.setOutputFileName(QString());
    QVERIFY(r && r->enPapel == 1 && r->enPdf == 2);
    for (const QString& pdf : { dir.filePath("papel.pdf"), CarpetaPdfs() + "001001_240331_OC.pdf" }) {
        const QStringList paginas = TextoPaginasPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        const QString& t = paginas.first();
        QVERIFY2(t.contains("TEXTO G1") && t.contains("TEXTO G2") && !t.contains("TEXTO G3"), qPrintable(t));
        QVERIFY2(QRegularExpression("Otros gastos privados \\(3\\) +31,00").match(t).hasMatch(), qPrintable(t));
        const auto [suma, total] = sumaYTotal(t);
        QVERIFY2(!total.esCero() && suma == total, qPrintable(t));
    }
}

// An amount wider than the column a redesigned model gives it is printed whole: on the
// expense line, the group totals and the total line.
void TstImpreLiquid::importeEnColumnaEstrecha()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET Width = 400 WHERE QueListado = 'RELGTOS' AND QueModelo = '00' AND Cola IN (702, 704)"));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    todosEnPapel(sel);
    QTemporaryDir dir;
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(dir.filePath("papel.pdf"));
    const auto r = ListaRelacionGastos(sel, "00", true);
    p.setOutputFileName(QString());
    QVERIFY(r && r->enPapel > 0);
    const QString t = TextoPaginasPdf(dir.filePath("papel.pdf")).first();
    for (const char* linea : { "TEXTO 01 +100,00", "Total GENERAL +100,00", "\\b87,50", "Total ASCENSOR +20,00 +1 de 2 +10,00",
             "Total Liquidación +120,00" })
        QVERIFY2(QRegularExpression(linea).match(t).hasMatch(), qPrintable(linea + ("\n" + t)));
}

void TstImpreLiquid::elementoConNulo_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QPoint>("sitio");
    // "Finca:" (Cola 71, at 300, 1755) follows Cola 12, placed at (6600, 2055).
    QTest::newRow("Top") << "Top" << QPoint(6600, 2055);
    QTest::newRow("Left") << "\"Left\"" << QPoint(6600, 1755);
    QTest::newRow("Width") << "Width" << QPoint(300, 1755);
    QTest::newRow("Fuente") << "Fuente" << QPoint(300, 1755);
}

// A head element with a Null place or font: its error box, and the element printed
// with what the print cell kept of the element before.
void TstImpreLiquid::elementoConNulo()
{
    QFETCH(QString, campo);
    QFETCH(QPoint, sitio);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET " + campo
            + " = NULL WHERE QueListado = 'RELGTOS' AND QueModelo = '00' AND Cola = 71"));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    GastosParticulares g;
    const auto vars = CargaVariablesDocumento(sel, sel.puertas.at(0), "P", g);
    e.cajas().ok();
    const auto doc = ComponeRelacionLiquid(RelacionDePropietario(sel, sel.puertas.at(0), vars, g), "00", true);
    QVERIFY(doc);
    QCOMPARE(doc->NdHojas(), 1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    const QString nombre = QString(campo).remove('"');
    QVERIFY2(e.cajas().cajas().first().texto.contains("Uso no válido de Null: campo " + nombre + " de la Cola 71"),
        qPrintable(e.cajas().cajas().first().texto));
    QPoint visto;
    for (const TrazoTwips& x : doc->hoja(1))
        if (x.tipo == TrazoTwips::Tipo::Texto && x.texto == "Finca:")
            visto = QPoint(x.x, x.y);
    QCOMPARE(visto, sitio);
}

void TstImpreLiquid::historiaQueFalta_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<bool>("enPapel"); // owner 001's paper document shows column 2
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The column's row is missing for both mailed documents; the parts only for owner 002.
        QTest::addRow("%s: column", nombre) << int(m) << "HistoTxDeCol"
                                            << QStringList { "HistoTxDeCol Columna « 2 » INEXISTENTE",
                                                   "HistoTxDeCol Columna « 2 » INEXISTENTE" }
                                            << false;
        QTest::addRow("%s: owner's parts", nombre)
            << int(m) << "HistoParteProp" << QStringList { "HistoPartePro Propietario «002» INEXISTENTE" } << true;
    }
}

// A history row of column 2 gone after the settlement: each mailed document says so in
// a box and keeps the column's line; its total is the settled amount, and adds up.
void TstImpreLiquid::historiaQueFalta()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QStringList, avisos);
    QFETCH(bool, enPapel);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq,
        "DELETE FROM " + liq.tabla(tabla) + " WHERE CdCol = 2" + (tabla == "HistoParteProp" ? " AND CdPro = '002'" : "")));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    e.cajas().aceptaAvisos();
    const auto r = ListaRelacionGastos(sel, "00", true);
    ImpresoraPrograma().setOutputFileName(QString());
    QVERIFY(r && r->enPdf == 2 && r->enPapel == 1 && r->fallidos == 0);
    QCOMPARE(e.cajas().textos(), avisos);
    for (const Caja& c : e.cajas().cajas()) {
        QCOMPARE(c.titulo, c.texto.trimmed());
        QCOMPARE(c.estilo, int(vbInformation));
    }
    const QStringList paginas = TextoPaginasPdf(CarpetaPdfs() + "001002_240331_OP.pdf");
    QCOMPARE(paginas.size(), 1);
    const QString& t = paginas.first();
    QVERIFY2(QRegularExpression("TEXTO 02 +20,00").match(t).hasMatch(), qPrintable(t));
    QVERIFY2(QRegularExpression("Total Liquidación +120,00").match(t).hasMatch(), qPrintable(t));
    const auto [suma, total] = sumaYTotal(t);
    QCOMPARE(total, ImporteDe(sel.puertas.at(1).value("ptsliquid")));
    QVERIFY2(suma == total, qPrintable(t));
    // On paper a column without its history rows stays out, without a word.
    const QString papel = TextoPaginasPdf(dir.filePath("papel.pdf")).value(0);
    QVERIFY2(papel.contains("TEXTO 01") && papel.contains("TEXTO 02") == enPapel, qPrintable(papel));
}

QTEST_MAIN(TstImpreLiquid)
#include "tst_impreliquid.moc"
