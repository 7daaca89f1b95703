#include "ComodosSinCarpeta.h"
#include "CajasEnTransaccion.h"
#include "FixtureDalVex.h"
#include "PuestoApundter.h"
#include "PuestoInformes.h"
#include "Teclea.h"
#include "TextosRecortados.h"
#include "MuestraActiva.h"
#include "VentanaDelMenu.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunApundter.h"
#include "accounting/FunConsultasConta.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/FunAyudasListado.h"
#include "ledger/YfkCTdocAdo.h"
#include "ledger/YfkCTextAdo.h"
#include "ledger/YfkCTmvAdo.h"
#include "ledger/VentanasContabilidad.h"
#include "ledger/frmApundterAdo.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FlexGrid.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsDalVexTitulos.h"
#include "platform/Impresora.h"
#include "platform/Registro.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;
using namespace velmor::prueba::apundter;

// Third-party entries: the pull, the counter-entries, the totals, the checks, the
// save in one transaction and the inquiries of the grid's pop-up.
class TstApundter : public QObject
{
    Q_OBJECT
private slots:
    void init() { DatosConsulta() = ConsultaConta(); }
    void cleanup() { PonMostradorBusca({}); }
    void sentido_data();
    void sentido();
    void contraYCuadre();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void grabaFallida_data();
    void grabaFallida();
    void controles_data() { FilasMotor(); }
    void controles();
    void editor_data() { FilasMotor(); }
    void editor();
    void textoLargo_data() { FilasMotor(); }
    void textoLargo();
    void cabecera_data() { FilasMotor(); }
    void cabecera();
    void teclasPartida_data() { FilasMotor(); }
    void teclasPartida();
    void fechaAsiento();
    void imprimeFormulario();
    void configuracionOriginal();
    void disposicionGuardada();
    void dejaLaRejilla();
    void busquedas();
    void anchosDeLaRejilla_data() { FilasMotor(); }
    void anchosDeLaRejilla();
    void teclasCelda_data();
    void teclasCelda();
    void conceptoLetras();
    void cajaConcepto();
    void tipoAntesQueVencimiento_data();
    void tipoAntesQueVencimiento();
    void tipoLlenoYVencimientoMas();
    void tecleadoDesdeMenu_data() { FilasMotor(); }
    void tecleadoDesdeMenu();
    void partidaYDeshacer();
    void ejercicioAnterior();
    void teclasLineaTraida();
    void busquedasRejilla();
    void panelCuenta();
    void importeCero();
    void cajasDeLasComprobaciones();
    void traspaso();
    void enterEnUltimaCelda_data();
    void enterEnUltimaCelda();
    void sinComodos();
    void plantillaNoNormal_data();
    void plantillaNoNormal();
    void relacionEnBlanco();
    void ordenacion();
    void menuSinLineas();
    void filtroDeTextoEnCadaCelda_data();
    void filtroDeTextoEnCadaCelda();
    void vuelveALaRejilla();
    void saltaColumnaEstrecha();
    void columnaFijaHechaMovible();
    void vencimientoAlEntrar_data();
    void vencimientoAlEntrar();
    void pistaImporte_data();
    void pistaImporte();
    void coloresDeEdicion_data();
    void coloresDeEdicion();
    void grabaCompruebaDeNuevo();
};

namespace
{

qint32 movto(const QString& cdct, const QVariant& pts, const QVariant& doh, const QString& cddo = kDoc,
    const QDate& fecha = hoy().addDays(-1))
{
    const int antes = ValorUnico(dalvex(), "SELECT COALESCE(MAX(RECNO), 0) FROM " + dalvex().tabla("Movtos")).toInt();
    if (!Ejecuta(dalvex(),
            "INSERT INTO " + dalvex().tabla("Movtos")
                + " (CdCt, Chafe, Pts, DoH, CdDo, CSiCan, TxCo, Vto) VALUES (?, ?, ?, ?, ?, 'P', 'PENDIENTE', ?)",
            { cdct, fecha, pts, doh, cddo, QDateTime(QDate(1899, 12, 30), QTime(0, 0)) }))
        return 0;
    return ValorUnico(dalvex(), "SELECT MAX(RECNO) FROM " + dalvex().tabla("Movtos")).toInt() > antes
        ? ValorUnico(dalvex(), "SELECT MAX(RECNO) FROM " + dalvex().tabla("Movtos")).toInt()
        : 0;
}

int numero(const QString& sql, const QVariantList& v = {})
{
    return ValorUnico(dalvex(), sql, v).toInt();
}

QString semaforo()
{
    return ValorUnico(dalvex(), "SELECT Estado FROM " + dalvex().tabla("SemaDalVex") + " WHERE Codigo = 'S'").toString();
}

int contadorAS()
{
    return ValorUnico(dalvex(), "SELECT CntActu FROM " + dalvex().tabla("ContarDalVex") + " WHERE CdCnt = 'AS'").toInt();
}

LineaApundter lineaNueva(const QString& cdct, const QString& importe, const QString& s)
{
    LineaApundter l;
    l.CdCt = cdct;
    l.CdDo = kDoc;
    l.ImporteTexto = importe;
    l.DoH = s;
    return l;
}

// Each search shown noted as its table and its conditions with their values; then elige.
void anotaBuscas(QStringList& buscas, std::function<void()> elige = {})
{
    PonMostradorBusca([&buscas, elige] {
        const SelectBusca& b = YfkSql().SqlBusca;
        QStringList c;
        for (const CondicionSql& x : b.condiciones)
            c << x.sql + "=" + QVariant(x.valores).toStringList().join(",");
        buscas << b.tabla + " " + c.join(" & ");
        if (elige)
            elige();
    });
}

// A new entry of template "TT" with the pending items of the document kDoc of ledger
// 4300 pulled, ready in the grid.
void abreConPartida(frmApundterAdo& w)
{
    w.show();
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setText("4300");
    w.txtCdDo->setText(kDoc);
    w.cmdPartida_Click();
    w.cmdCerrarAsto_Click();
}

// By keys, as abreConPartida: the template and the date, the ledger 4300 and the
// document kDoc, each with Enter, which pulls its pending items.
void partidaTecleada(frmApundterAdo& w)
{
    QTest::keyClicks(w.txtCdAs, "tt");
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClick(w.txtFeAsto, Qt::Key_Return);
    QTest::keyClicks(w.txtCdCt, "4300");
    QTest::keyClick(w.txtCdCt, Qt::Key_Return);
    QTest::keyClicks(w.txtCdDo, kDoc);
    QTest::keyClick(w.txtCdDo, Qt::Key_Return);
}

// Titles of the higher levels, so that a code can be typed digit by digit.
void niveles(std::initializer_list<const char*> titulos)
{
    for (const char* t : titulos)
        QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)",
            { t, QString("Titulo ") + t }));
}

} // namespace

void TstApundter::sentido_data()
{
    QTest::addColumn<QVariant>("doh");
    QTest::addColumn<bool>("traspaso");
    QTest::addColumn<QString>("s");
    QTest::addColumn<qint64>("importe");
    QTest::newRow("asiento D") << QVariant("D") << false << "H" << qint64(1000000);
    QTest::newRow("asiento H") << QVariant("H") << false << "D" << qint64(1000000);
    QTest::newRow("asiento nulo") << QVariant() << false << "H" << qint64(1000000);
    QTest::newRow("traspaso H") << QVariant("H") << true << "H" << qint64(-1000000);
    QTest::newRow("traspaso nulo") << QVariant() << true << "D" << qint64(-1000000);
}

void TstApundter::sentido()
{
    QFETCH(QVariant, doh);
    QFETCH(bool, traspaso);
    QString s;
    Importe i;
    SentidoPartida(doh, Importe::deEntero(100), traspaso, s, i);
    QTEST(s, "s");
    QFETCH(qint64, importe);
    QCOMPARE(qint64(i.diezmilesimas()), importe);
}

void TstApundter::contraYCuadre()
{
    ReiniciaConstantes();
    Constantes().MascaraImporte = MascaraDeImporte(2);
    LineaApundter l = lineaNueva(kCta, QString(), "D");
    l.Recno = "77";
    l.TextoMarca = "OLD";
    PonImporteLinea(l, Importe::deEntero(1000));
    const LineaApundter c = ContraLinea(l, true, "4380", 4);
    QCOMPARE(c.CdCt, kContra);
    QCOMPARE(c.DoH, QString("H"));
    QCOMPARE(c.Recno, QString("0"));
    QCOMPARE(c.TextoMarca, QString("CON"));
    QCOMPARE(ContraLinea(l, false, kBanco, 4).CdCt, kBanco);

    // Debit 1.000,00 against credit 600,00: 400,00 on the credit side balances it,
    // from the exact amounts (a third of a cent is not lost to the captions).
    LineaApundter h = lineaNueva(kCta2, QString(), "H");
    PonImporteLinea(h, Importe::deDiezmilesimas(6000000));
    LineaApundter d2 = lineaNueva(kCta2, QString(), "D");
    PonImporteLinea(d2, Importe::deDiezmilesimas(33));
    LineaApundter omitida = lineaNueva(kCta2, "5,00 ", "H");
    omitida.incluida = false;
    TotalesApundter t = SumaDebeHaber({ l, h, omitida });
    QCOMPARE(FormateaImporte(t.descuadre()), QString("400,00 "));
    LineaApundter cuadre;
    LineaCuadre(t, cuadre, "D");
    QCOMPARE(cuadre.ImporteTexto, QString("400,00 "));
    QCOMPARE(cuadre.DoH, QString("H"));
    t = SumaDebeHaber({ l, h, d2 });
    LineaCuadre(t, cuadre, "D");
    QCOMPARE(t.debe, Importe::deDiezmilesimas(10000033));
    QCOMPARE(*cuadre.exacto, Importe::deDiezmilesimas(4000033));
    QVERIFY(SumaDebeHaber({ l, h, d2, cuadre }).cuadra());
}

void TstApundter::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    const qint32 m1 = movto(kCta, 1000, "D");
    const qint32 m2 = movto(kCta, 50, QVariant());
    const qint32 m3 = movto(kCta2, 200, "H");
    const qint32 m4 = movto(kCta2, 70, "D");
    movto("572000000002", 5, "D"); // same document, another ledger: not pulled
    QVERIFY(m1 && m2 && m3 && m4);

    frmApundterAdo w;
    w.show();
    w.txtCdAs->setText("TT");
    QVERIFY(w.cmdNew->isEnabled());
    w.cmdNew_Click();
    QVERIFY(!w.fraInicial->isEnabled());
    w.txtCdCt->setText("4300");
    QVERIFY(w.txtCdDo->isEnabled());
    w.txtCdDo->setText(kDoc);
    QVERIFY(w.cmdPartida->isEnabled());
    w.cmdPartida_Click();
    QCOMPARE(w.numLineas(), 4);
    QCOMPARE(w.celda(1, 100), QString::number(m1));
    QCOMPARE(w.celda(1, colS), QString("H"));
    QCOMPARE(w.celda(1, colImporte), QString("1.000,00 "));
    QCOMPARE(w.celda(2, colS), QString("H"));
    QCOMPARE(w.celda(3, colS), QString("D"));
    QCOMPARE(w.celda(1, 101), QString("OLD"));
    QVERIFY(w.linea(1).incluida);

    // The same movements again add nothing.
    e.cajas().limpia();
    w.txtCdDo->setText("PF000002");
    w.txtCdDo->setText(kDoc);
    w.cmdPartida_Click();
    QCOMPARE(w.numLineas(), 4);
    QVERIFY(e.cajas().textos().join('|').contains("por haber sido duplicada la petición de los mismos."));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Petición duplicada de Movimientos"));

    // Rows 3 and 4 left out of the counter-entries.
    w.Flex1->setCurrentCell(2, w.columna(colCdCt));
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(2, w.columna(colCdCt), 3, w.columna(colCdCt)), true);
    w.cmdAnula_Click();
    QVERIFY(!w.linea(3).incluida);
    QVERIFY(!w.linea(4).incluida);

    w.opbOtroMayor->click();
    w.txtMayorContra->setText("4380");
    QVERIFY(w.cmdContrapartida->isEnabled());
    w.cmdContrapartida_Click();
    QCOMPARE(w.numLineas(), 6);
    QCOMPARE(w.celda(5, colCdCt), kContra);
    QCOMPARE(w.celda(5, colS), QString("D"));
    QCOMPARE(w.celda(5, 100), QString("0"));
    QCOMPARE(w.celda(5, 101), QString("CON"));
    QCOMPARE(w.celda(1, 101), QString("CON"));
    QCOMPARE(w.celda(6, colImporte), QString("50,00 "));
    // The related account is made only by the save.
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kContra }), 0);

    w.cmdCerrarAsto_Click();
    QVERIFY(w.sspPartida->isHidden());
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.lblTotDeb->text(), QString("1.050,00 "));

    // Row 3 back in: out of balance by 200,00, a balancing line on the bank.
    w.Flex1->clearSelection();
    w.Flex1->setCurrentCell(2, w.columna(colCdCt));
    w.cmdAnula_Click();
    QVERIFY(w.linea(3).incluida);
    QVERIFY(!w.cmdGraba->isEnabled());
    QCOMPARE(w.lblDescuadre->text(), QString("200,00 "));
    w.AnadeLinea();
    QCOMPARE(w.numLineas(), 7);
    QCOMPARE(w.celda(7, colImporte), QString("200,00 "));
    QCOMPARE(w.celda(7, colS), QString("H"));
    QCOMPARE(w.celda(7, 100), QString("0"));
    w.TxtCelda->setText(kBanco);
    QCOMPARE(w.celda(7, colCdCt), kBanco);
    QVERIFY(w.cmdGraba->isEnabled());

    e.cajas().limpia();
    e.cajas().si();
    const int antes = contadorAS();
    w.cmdGraba_Click();
    const QStringList textos = e.cajas().textos();
    QVERIFY2(textos.join('|').contains(QString("Creado Asiento Nº <%1>").arg(antes + 1)), qPrintable(textos.join('|')));
    QVERIFY(w.fraInicial->isEnabled());
    QCOMPARE(semaforo(), QString("V"));

    const QString mv = dalvex().tabla("Movtos");
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("NumDeAsto") + " WHERE NumDeAsto = ? AND AnnoMovto = ?",
                 { antes + 1, hoy().year() }),
        1);
    auto q = Consulta(dalvex(), "SELECT OrdAsto, CdCt, CSiCan, DoH, Pts, NdCancel, RECNO FROM " + mv
            + " WHERE TipoMvto = 'M' AND NdAs = ? ORDER BY OrdAsto",
        { antes + 1 });
    QVERIFY(q);
    QStringList filas;
    qint32 ndCancel = 0;
    QStringList recnos;
    while (q->next()) {
        filas << QString("%1 %2 %3 %4 %5").arg(q->value(0).toInt()).arg(q->value(1).toString(), q->value(2).toString(),
                     q->value(3).toString(), FormateaImporte(ImporteDe(q->value(4))));
        if (q->value(2).toString() == "C")
            ndCancel = q->value(5).toInt();
        recnos << q->value(6).toString();
    }
    QCOMPARE(filas,
        QStringList({ "1 " + kCta + " C H 1.000,00 ", "2 " + kCta + " C H 50,00 ", "3 " + kCta2 + " C D 200,00 ",
            "5 " + kContra + " P D 1.000,00 ", "6 " + kContra + " P D 50,00 ", "7 " + kBanco + " P H 200,00 " }));
    QVERIFY(ndCancel > 0);
    // The pending rows leave their cancellation's date and number to the table.
    QCOMPARE(numero("SELECT COUNT(*) FROM " + mv
                 + " WHERE NdAs = ? AND CSiCan = 'P' AND EfCan IS NULL AND NdCancel IS NULL",
                 { antes + 1 }),
        3);
    // The saved lines hold the new Recnos.
    QCOMPARE(w.celda(1, 100), recnos.at(0));
    QCOMPARE(w.celda(4, 100), QString::number(m4));
    for (qint32 m : { m1, m2, m3 })
        QCOMPARE(numero("SELECT COUNT(*) FROM " + mv + " WHERE RECNO = ? AND CSiCan = 'C' AND NdCancel = ? AND EfCan = ?",
                     { m, ndCancel, hoy() }),
            1);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + mv + " WHERE RECNO = ? AND CSiCan = 'P'", { m4 }), 1);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kContra }), 1);
    const QString sub = dalvex().tabla("SubCta" + QString::number(hoy().year()).right(2));
    const QString mes = QString("%1").arg(hoy().month(), 2, 10, QChar('0'));
    QCOMPARE(ImporteDe(ValorUnico(dalvex(), "SELECT SUM(DebFis" + mes + ") FROM " + sub + " WHERE CdCt = ?", { kContra })),
        Importe::deEntero(1050));
    QCOMPARE(ImporteDe(ValorUnico(dalvex(), "SELECT SUM(HabFis" + mes + ") FROM " + sub + " WHERE CdCt = ?", { kCta })),
        Importe::deEntero(1050));
    QCOMPARE(ImporteDe(ValorUnico(dalvex(), "SELECT SUM(DebFis" + mes + ") FROM " + sub + " WHERE CdCt = ?", { kCta2 })),
        Importe::deEntero(200));

    // The entry, from a row of its document's movements.
    {
        DatosConsulta().CodigoConsulta = kDoc;
        YfkCTdocAdo doc;
        QList<QPair<qint32, int>> vistos;
        doc.AbreAsiento = [&](qint32 nd, int anno) { vistos << qMakePair(nd, anno); };
        int fila = -1;
        for (int f = 0; f < doc.RejaFL->rowCount() && fila < 0; ++f)
            if (doc.RejaFL->item(f, 18) && doc.RejaFL->item(f, 18)->text().trimmed() == QString::number(antes + 1))
                fila = f;
        QVERIFY(fila > 0);
        // The lines saved without a due date show none, and are marked.
        QStringList sinVto;
        for (int f = 0; f < doc.RejaFL->rowCount(); ++f)
            if (doc.RejaFL->item(f, 18) && doc.RejaFL->item(f, 18)->text().trimmed() == QString::number(antes + 1))
                sinVto << doc.RejaFL->item(f, 26)->text() + ":" + doc.RejaFL->item(f, 1)->text();
        QCOMPARE(sinVto, QStringList(6, "__/__/____:MOD"));
        doc.RejaFL->setCurrentCell(0, 19);
        doc.verAsiento(); // a pulled movement of no entry: its number reads 0
        doc.RejaFL->setCurrentCell(fila, 19);
        doc.verAsiento();
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(vistos.at(0).first, 0);
        QCOMPARE(vistos.at(1), qMakePair(qint32(antes + 1), hoy().year()));
        QCOMPARE(DatosConsulta().CodigoConsulta, QString::number(antes + 1));
        DatosConsulta().CodigoConsulta.clear();
        YfkCTdocAdo asiento;
        QVERIFY(asiento.TraeMovtosAsiento(antes + 1, hoy().year()));
        QCOMPARE(asiento.TotalDebe, Importe::deEntero(1250));
        QCOMPARE(asiento.TotalHaber, Importe::deEntero(1250));
        QVERIFY(asiento.PandocuTX->text().contains(QString::number(antes + 1)));
    }

    // The pop-up opens each inquiry on the line's code.
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setText(kCta2);
    QVERIFY(w.cmdPartida->isEnabled());
    w.cmdPartida_Click();
    QCOMPARE(w.numLineas(), 1);
    w.cmdCerrarAsto_Click();
    QStringList abiertas;
    QDate desde, hasta;
    w.MuestraConsulta = [&](QDialog* d) {
        if (abiertas.isEmpty()) {
            desde = FechaDesdeListado();
            hasta = FechaHastaListado();
        }
        abiertas << QString::fromLatin1(d->metaObject()->className()) + " " + DatosConsulta().CodigoConsulta + " "
                + DatosConsulta().SeccionConsulta;
        // Opened on the code: the choice panel is not offered.
        if (auto* x = qobject_cast<YfkCTextAdo*>(d))
            abiertas << QString("elige %1").arg(x->PanelCTAS->isHidden() ? "no" : "si");
        if (auto* x = qobject_cast<YfkCTdocAdo*>(d))
            abiertas << QString("elige %1").arg(x->PanelCTAS->isHidden() ? "no" : "si");
    };
    w.Flex1->setCurrentCell(0, w.columna(colCdCt));
    // The keyboard's menu key opens none: the right button does.
    QContextMenuEvent tecla(QContextMenuEvent::Keyboard, QPoint(1, 1), w.Flex1->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(w.Flex1, &tecla);
    QVERIFY(!w.mnuMsFlexgrid->isVisible());
    QVERIFY(w.preparaMenu());
    QCOMPARE(w.mnuExtracto->text(), "CtExt (Extracto de la Cuenta " + kCta2 + ")");
    QCOMPARE(w.mnuLsDocto->text(), "CtDoc (Visualiza Movimiento del Documento " + kDoc + ")");
    w.mnuExtracto->trigger();
    w.mnuLsMovtos->trigger();
    w.mnuLsDocto->trigger();
    QCOMPARE(abiertas,
        QStringList({ "velmor::YfkCTextAdo " + kCta2 + "  ", "elige no", "velmor::YfkCTmvAdo " + kCta2 + "  ",
            "velmor::YfkCTdocAdo " + kDoc + "  ", "elige no" }));
    QCOMPARE(desde, QDate(hoy().year(), 1, 1));
    QCOMPARE(hasta, QDate(hoy().year(), 12, 31));
}

void TstApundter::grabaFallida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const char* caso : { "duplicado", "cuartaLinea", "cancelado", "documentoSinCifras" })
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(caso)))) << m << QString(caso);
}

void TstApundter::grabaFallida()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    const qint32 m1 = movto(kCta, 1000, "D");
    QSet<qint32> traidos;
    PeticionPartida p;
    p.cdCt = "4300";
    p.cdDo = kDoc;
    p.porDocumento = true;
    const ResultadoPartida r = PartidaApundter(p, traidos);
    QCOMPARE(r.lineas.size(), 1);
    QList<LineaApundter> ls = r.lineas;
    ls << ContraLinea(ls.first(), true, "4380", 4);
    ls << lineaNueva(kBanco, "10,00 ", "D") << lineaNueva(kBanco, "10,00 ", "H");
    const int as = contadorAS();
    const QString mv = dalvex().tabla("Movtos");
    const int movtos = numero("SELECT COUNT(*) FROM " + mv);
    QString esperado;
    if (caso == "duplicado") {
        QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("NumDeAsto") + " (AnnoMovto, NumDeAsto) VALUES (?, ?)",
            { hoy().year(), as + 1 }));
        esperado = "NºAsiento DUPLICADO: Volver a Grabarlo";
    } else if (caso == "cuartaLinea") {
        ls[3].TxCo = QString(60, 'X'); // longer than its field: the engine refuses the fourth row
    } else if (caso == "documentoSinCifras") {
        // The entry's document code would not fit its eight characters: nothing is numbered.
        QVERIFY(Ejecuta(dalvex(),
            "INSERT INTO " + dalvex().tabla("ContarDalVex") + " (CdCnt, TxCnt, CtrlDia, CntAuto, CntActu) VALUES (?, ?, ?, ?, ?)",
            { "TT", "Documentos", "N", "S", 999999 }));
        esperado = "El contador TT ha llegado al Nº 999999,\r\ny no le quedan números de 6 cifras.";
    } else {
        QVERIFY(Ejecuta(dalvex(), "UPDATE " + mv + " SET CSiCan = 'C', NdCancel = 99 WHERE RECNO = ?", { m1 }));
        esperado = QString("Linea 1: el Movimiento <%1> ya no está pendiente").arg(m1);
    }
    const int contador = contadorAS();
    const int asientos = numero("SELECT COUNT(*) FROM " + dalvex().tabla("NumDeAsto"));
    DatosGrabaAsiento d;
    d.CdAs = "TT";
    d.fecha = hoy();
    if (caso == "documentoSinCifras") {
        d.CdCntAsiento = "TT";
        d.CntAutoAsiento = "S";
    }
    e.cajas().limpia();
    // The refusal is told once no transaction holds the bases.
    CajasEnTransaccion enTransaccion(e.cajas(), s.sesion());
    const ResultadoGrabaAsiento g = GrabaAsiento(ls, d);
    QVERIFY(!g.grabado);
    QCOMPARE(enTransaccion.dentro(), QStringList());
    if (!esperado.isEmpty())
        QVERIFY2(e.cajas().textos().join('|').contains(esperado), qPrintable(e.cajas().textos().join('|')));
    QVERIFY(!e.cajas().textos().join('|').contains("Creado Asiento"));
    QCOMPARE(semaforo(), QString("V"));
    QCOMPARE(contadorAS(), contador);
    if (caso == "documentoSinCifras")
        QCOMPARE(numero("SELECT CntActu FROM " + dalvex().tabla("ContarDalVex") + " WHERE CdCnt = 'TT'"), 999999);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + mv), movtos);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("NumDeAsto")), asientos);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kContra }), 0);
    const QString sub = dalvex().tabla("SubCta" + QString::number(hoy().year()).right(2));
    QCOMPARE(numero("SELECT COUNT(*) FROM " + sub), 0);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + mv + " WHERE RECNO = ? AND CSiCan = ?", { m1, caso == "cancelado" ? "C" : "P" }), 1);
    // The lines keep their Recnos for a second save.
    QCOMPARE(ls.first().Recno, QString::number(m1));
    QVERIFY(g.recnos.isEmpty());
}

void TstApundter::controles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    ContextoApundter c;
    c.fechaAsiento = FechaLarga(hoy());
    RegOperativa op;
    QVERIFY(TraeOperativaTitulo("400000000001", op, 4));
    QCOMPARE(op.OperVtoD, QString("A"));

    LineaApundter l = lineaNueva("400000000001", "10,00 ", "D");
    l.Vto = FechaLarga(hoy().addDays(-1));
    l.TipVto = "RE";
    e.cajas().limpia();
    e.cajas().no();
    QVERIFY(!ControlaVto(l, 3, op, c));
    QCOMPARE(e.cajas().cajas().last().titulo, "El Vencimiento debe ser igual o posterior a " + c.fechaAsiento);
    QVERIFY(e.cajas().textos().last().startsWith("En linea 3, El Vencimiento"));
    l.Vto = c.fechaAsiento;
    QVERIFY(ControlaVto(l, 3, op, c));

    LineaApundter sinVto = lineaNueva(kBanco, "10,00 ", "D");
    sinVto.TipVto = "RE";
    RegOperativa libre;
    QVERIFY(TraeOperativaTitulo(kBanco, libre, 4));
    e.cajas().limpia();
    e.cajas().no();
    QVERIFY(!ControlaVto(sinVto, 1, libre, c));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No poner Tipo de Vencimiento sin Vencimiento"));

    e.cajas().limpia();
    QVERIFY(!ControlaCdCt("400000000009"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().first().contains("Esa Cuenta tiene prohibido recibir Movtos"));
    QVERIFY(!(e.cajas().cajas().first().estilo & vbYesNo));

    e.cajas().limpia();
    e.cajas().si();
    QVERIFY(ControlaImporte("0,00 "));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("El Importe del Movimiento es CERO"));
    e.cajas().no();
    QVERIFY(!ControlaImporte(""));

    // A line of a related ledger whose base account exists passes, the account made
    // from the base one; one of no relation does not.
    e.cajas().limpia();
    QVERIFY(ControlaCdCt(kContra));
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kContra }), 1);
    QVERIFY(!ControlaCdCt("438000000999"));
    QVERIFY(e.cajas().textos().last().contains("Cuenta 438000000999 Inexistente"));

    // Account mode: lines come in omitted unless the setting says "S"; working in the
    // previous year, only movements dated before the current year are pulled.
    {
        const qint32 ante = movto(kBanco, 7, "D", kDoc, QDate(hoy().year() - 1, 6, 30));
        movto(kBanco, 8, "D", kDoc, hoy());
        QSet<qint32> t;
        PeticionPartida cta;
        cta.cdCt = kBanco;
        ResultadoPartida r = PartidaApundter(cta, t);
        QCOMPARE(r.lineas.size(), 2);
        QVERIFY(!r.lineas.first().incluida);
        Estado().EjerDeTrabajo = Constantes().AnnoEjerAnte;
        t.clear();
        cta.incluidas = true;
        r = PartidaApundter(cta, t);
        Estado().EjerDeTrabajo = Constantes().AnnoEjerActu;
        QCOMPARE(r.lineas.size(), 1);
        QCOMPARE(r.lineas.first().Recno, QString::number(ante));
        QVERIFY(r.lineas.first().incluida);
    }

    // A quote typed in a code is a value like any other.
    QSet<qint32> traidos;
    PeticionPartida p;
    p.cdCt = "4300' OR '1'='1";
    p.cdDo = kDoc;
    p.porDocumento = true;
    movto(kCta, 5, "D");
    const ResultadoPartida r = PartidaApundter(p, traidos);
    QVERIFY(r.leido);
    QCOMPARE(r.encontrados, 0);
}

void TstApundter::editor()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    movto(kCta, 1000, "D");
    frmApundterAdo w;
    abreConPartida(w);
    QCOMPARE(w.numLineas(), 1);
    QVERIFY(!w.cmdGraba->isEnabled()); // 1.000,00 on the credit alone
    w.teclea(Qt::Key_A, QString(), Qt::AltModifier);
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.celda(2, colImporte), QString("1.000,00 "));
    QCOMPARE(w.celda(2, colS), QString("D"));
    QCOMPARE(w.celda(2, 101), QString("NW"));
    QVERIFY(w.cmdGraba->isEnabled());
    const int cdct = w.columna(colCdCt);
    QCOMPARE(w.Flex1->currentColumn(), cdct);
    // A letter in the account empties it and is refused; digits follow.
    w.teclea(Qt::Key_X, "x");
    QCOMPARE(w.celda(2, colCdCt), QString());
    for (const QChar c : QString("572"))
        w.teclea(Qt::Key_0, QString(c));
    QCOMPARE(w.celda(2, colCdCt), QString("572"));
    QCOMPARE(w.celda(2, 101), QString("MD"));
    // Leaving the cell for another of the line checks it.
    e.cajas().limpia();
    w.Flex1->setCurrentCell(1, w.columna(colS));
    QVERIFY(e.cajas().textos().join('|').contains("Cuenta 572 Inexistente"));
    QCOMPARE(w.Flex1->currentColumn(), cdct);
    QCOMPARE(w.celda(2, 101), QString("ER"));
    for (const QChar c : kBanco)
        w.teclea(Qt::Key_0, QString(c));
    QCOMPARE(w.celda(2, colCdCt), kBanco);
    e.cajas().limpia();
    w.Flex1->setCurrentCell(1, w.columna(colS));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colS));
    QVERIFY(e.cajas().cajas().isEmpty());
    w.teclea(Qt::Key_H, "h");
    QCOMPARE(w.celda(2, colS), QString("H"));
    w.teclea(Qt::Key_X, "x");
    QCOMPARE(w.celda(2, colS), QString("H"));
    QVERIFY(!w.cmdGraba->isEnabled());
    w.Flex1->setCurrentCell(1, w.columna(colVto));
    for (const QChar c : QString("28/02/2009"))
        w.teclea(Qt::Key_0, QString(c));
    w.teclea(Qt::Key_Plus, "+");
    QCOMPARE(w.celda(2, colVto), QString("01/03/2009"));
    w.Flex1->setCurrentCell(1, w.columna(colS));
    QCOMPARE(w.lblDescuadre->text(), QString("2.000,00 "));
    w.teclea(Qt::Key_D, "d");
    QVERIFY(w.cmdGraba->isEnabled());
    // An amount typed, formatted when the cell is left.
    w.Flex1->setCurrentCell(1, w.columna(colImporte));
    for (const QChar c : QString("12,5"))
        w.teclea(Qt::Key_0, QString(c));
    QCOMPARE(w.lblTotDeb->text(), QString("12,50 "));
    e.cajas().limpia();
    e.cajas().si(); // the line left goes through its checks
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    QCOMPARE(w.celda(2, colImporte), QString("12,50 "));
    QCOMPARE(w.celda(2, 101), QString("OK"));
    // Sorted by amount as numbers; a line inserted above the current one.
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    w.cmdOrden_Click();
    QCOMPARE(w.celda(1, colImporte), QString("12,50 "));
    QCOMPARE(w.celda(2, colImporte), QString("1.000,00 "));
    QCOMPARE(w.lblTotDeb->text(), QString("12,50 "));
    // The cell left is checked on the inserted line, which now stands on its row: its
    // empty account is refused and the cursor stays on it, at rest.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QTest::keyClick(w.Flex1, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(e.cajas().textos(), QStringList({ "Indicar Código Cuenta" }));
    QCOMPARE(w.numLineas(), 3);
    QCOMPARE(w.celda(1, 100), QString("0"));
    QCOMPARE(w.celda(1, 101), QString("ER"));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
    QVERIFY(w.CeldaSinEditar);
    QCOMPARE(w.celda(1, colCdCt), QString());
    QCOMPARE(w.celda(2, colCdCt), kBanco);
    QCOMPARE(w.celda(1, colImporte), QString("987,50 "));
    QCOMPARE(w.celda(1, colS), QString("D"));
}

// A concept longer than its field (the setting allows more than the base was made
// with) is refused by the check of its cell, naming the field and its size; the save
// refuses the line so marked, and nothing is saved.
void TstApundter::textoLargo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    Constantes().LongTxCo = 200;
    movto(kCta, 1000, "D");
    frmApundterAdo w;
    abreConPartida(w);
    w.teclea(Qt::Key_A, QString(), Qt::AltModifier);
    QCOMPARE(w.numLineas(), 2);
    for (const QChar c : kBanco)
        w.teclea(Qt::Key_0, QString(c));
    w.Flex1->setCurrentCell(1, w.columna(colConcepto));
    // The first key opens the concept's box, which takes the others; Enter writes the cell.
    w.teclea(Qt::Key_X, "x");
    QVERIFY(w.TxtTxCoFlex->isVisible());
    QTest::keyClicks(w.TxtTxCoFlex, QString(199, 'x'));
    e.cajas().aceptaAvisos();
    QTest::keyClick(w.TxtTxCoFlex, Qt::Key_Return);
    QCOMPARE(w.celda(2, colConcepto).size(), 200);
    // The cell's check as Enter moves on names the field and its size.
    QCOMPARE(e.cajas().textos(), QStringList { "En linea 2, Descripción del Concepto (TxCo) admite 30 caracteres y tiene 200" });
    QVERIFY(w.cmdGraba->isEnabled());
    const QString mv = dalvex().tabla("Movtos");
    const int movtos = numero("SELECT COUNT(*) FROM " + mv);
    const int as = contadorAS();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.cmdGraba_Click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("La linea 2 tiene error detectado"), qPrintable(e.cajas().textos().first()));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
    QCOMPARE(numero("SELECT COUNT(*) FROM " + mv), movtos);
    QCOMPARE(contadorAS(), as);
    QCOMPARE(semaforo(), QString("V"));
}

// The Mayor/Cuenta field takes an account code, the document field a counter's letters
// and then its number; Enter leads on to Partida.
void TstApundter::teclasPartida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    frmApundterAdo w;
    w.show();
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setText("4300");
    w.txtCdCt->setFocus();
    w.txtCdCt->end(false);
    QTest::keyClicks(w.txtCdCt, "a00-123");
    QCOMPARE(w.txtCdCt->text(), QString("4300A00-123"));
    QCOMPARE(w.lblNormas1->text(), QString("Cuenta Inexistente"));
    // A letter over the whole code empties it.
    w.txtCdCt->selectAll();
    QTest::keyClicks(w.txtCdCt, "x");
    QCOMPARE(w.txtCdCt->text(), QString());
    w.txtCdCt->setText("4300");
    QVERIFY(w.txtCdDo->isEnabled());
    w.txtCdDo->setFocus();
    QTest::keyClicks(w.txtCdDo, "pf0a00x0");
    QCOMPARE(w.txtCdDo->text(), QString("PF0000"));
    QVERIFY(!w.cmdPartida->isEnabled());
    QTest::keyClicks(w.txtCdDo, "0159");
    QCOMPARE(w.txtCdDo->text(), kDoc);
    QVERIFY(w.cmdPartida->isEnabled());
    QTest::keyClick(w.txtCdDo, Qt::Key_Plus);
    QCOMPARE(w.txtCdDo->text(), QString("PF000002"));
    // "-" under zero writes the minus before the digits: no longer a document.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.txtCdDo, Qt::Key_Minus);
    QCOMPARE(w.txtCdDo->text(), QString("PF-000001"));
    QCOMPARE(w.txtCdDo->selectedText(), QString("PF-000001"));
    QVERIFY(!w.cmdPartida->isEnabled());
    QTest::keyClick(w.txtCdDo, Qt::Key_Minus);
    QCOMPARE(w.txtCdDo->text(), QString("PF-000001"));
    // Typed over whole, the counter's letters come first again.
    QTest::keyClicks(w.txtCdDo, "f");
    QCOMPARE(w.txtCdDo->text(), QString("F"));
}

void TstApundter::cabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    frmApundterAdo w;
    w.show();
    e.cajas().limpia();
    w.txtCdAs->setText("TI");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Error: Plantilla desconocida para el Programa"));
    // The field's focus handling runs again: the template exists, New is enabled...
    QVERIFY(w.cmdNew->isEnabled());
    // ...but it starts no entry, whatever its counter.
    w.cmdNew_Click();
    QVERIFY(w.fraInicial->isEnabled());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Error: Plantilla desconocida para el Programa"));
    // Without a counter, New says that only the normal form may go without one.
    QVERIFY(Ejecuta(dalvex(), "UPDATE " + dalvex().tabla("Asien") + " SET CdCnt = NULL WHERE CdAs = 'TI'"));
    w.cmdNew_Click();
    const QString sinContador = "Solo el formulario NORMAL puede no llevar Contador";
    QCOMPARE(e.cajas().cajas().last().titulo, sinContador);
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + sinContador + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
    QVERIFY(w.fraInicial->isEnabled());

    // F4 on the template field lists the NORMAL templates only, the kind a bound value.
    QStringList buscas;
    anotaBuscas(buscas, [] {
        YfkSql().ValorElegido = ValorUnico(dalvex(), "SELECT RECNO FROM " + dalvex().tabla("Asien") + " WHERE CdAs = 'TT'").toString();
    });
    w.txtCdAs->setFocus();
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.txtCdAs->text(), QString("TT"));
    QCOMPARE(buscas.size(), 1);
    QVERIFY2(buscas.first().startsWith("Asien ") && buscas.first().contains("=NORMAL"), qPrintable(buscas.first()));
    w.txtFeAsto->setText("31/02/2026");
    e.cajas().limpia();
    w.cmdNew_Click();
    QVERIFY(e.cajas().textos().join('|').contains("Fecha Asiento NO LÓGICA"));
    QVERIFY(w.fraInicial->isEnabled());
    QVERIFY(w.Flex1->isHidden());
}

// The entry date is typed as every date field: digits make the date, letters are
// refused, Enter on a half date stays, Escape restores and then leaves.
void TstApundter::fechaAsiento()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    e.cajas().aceptaAvisos();
    frmApundterAdo w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* f = w.txtFeAsto;
    const QString antes = f->text();
    QVERIFY(EsFecha(antes));
    f->setFocus();
    const QString entrada = f->text();
    QCOMPARE(entrada, FormateaFechaCorta(antes));
    QVERIFY(f->hasSelectedText());
    QTest::keyClicks(f, "x011");
    QCOMPARE(f->text(), QString("01/1"));
    QTest::keyClick(f, Qt::Key_Return);
    QVERIFY(f->hasFocus());
    QTest::keyClicks(f, "02025");
    QCOMPARE(f->text(), QString("01/10/2025"));
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(f->text(), entrada);
    // The kept value is put back, wholly selected.
    QCOMPARE(f->selectedText(), f->text());
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QCOMPARE(f->text(), antes);
    QVERIFY(w.isVisible());
}

// The grid's pop-up prints the window's image on the program's printer.
void TstApundter::imprimeFormulario()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("formulario.pdf");
    ImpresoraPrograma().setOutputFileName(pdf);
    const auto suelta = qScopeGuard([] { ImpresoraPrograma().setOutputFileName(QString()); });
    frmApundterAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList textos;
    for (QAction* a : w.mnuMsFlexgrid->actions())
        textos << a->text();
    const int i = textos.indexOf("Imprimir Formulario");
    QVERIFY(i > 0);
    QCOMPARE(textos.at(i - 1), QString());
    QCOMPARE(textos.at(i + 1), QString("Volver a la Configuración Original de este Grid"));
    w.mnuMsFlexgrid->actions().at(i)->trigger();
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(QFileInfo::exists(pdf));
    QProcess imagenes;
    imagenes.start("pdfimages", { "-list", pdf });
    QVERIFY(imagenes.waitForFinished());
    const QStringList lineas = QString::fromUtf8(imagenes.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 3); // two heading lines and the window's image
}

// The search button of the entry window searches the list of the box that had the
// focus last: the accounts beginning with the code typed, the titles or the accounts
// for the counter-entry ledger by its length; nothing from the document box.
void TstApundter::busquedas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QStringList buscas;
    anotaBuscas(buscas);
    QVERIFY(movto(kCta, 100, "D"));
    frmApundterAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setFocus();
    w.txtCdCt->setText("430");
    QVERIFY(w.cmdBusca->isEnabled());
    w.cmdBusca->click();
    QCOMPARE(buscas.size(), 1);
    QVERIFY2(buscas.last().startsWith("Cuenta ") && buscas.last().contains("=430%"), qPrintable(buscas.last()));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCt);
    w.txtCdCt->setText("4300");
    QVERIFY(w.txtCdDo->isEnabled());
    w.txtCdDo->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.txtCdDo);
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(buscas.size(), 1);
    w.txtCdDo->setText(kDoc);
    w.cmdPartida_Click();
    QVERIFY(w.sspContraPartida->isVisible());
    w.opbOtroMayor->click();
    w.txtMayorContra->setFocus();
    // Shorter than a ledger title: the titles.
    w.txtMayorContra->setText("4");
    QVERIFY(w.txtMayorContra->text().size() < Constantes().LongTit4);
    w.cmdBusca->click();
    QVERIFY2(buscas.last().startsWith("Titulo "), qPrintable(buscas.last()));
    w.txtMayorContra->setText("4380");
    w.cmdBusca->click();
    QVERIFY2(buscas.last().startsWith("Cuenta ") && buscas.last().contains(">="), qPrintable(buscas.last()));
    QCOMPARE(QApplication::focusWidget(), w.txtMayorContra);
}

// "Volver a la Configuración Original de este Grid": asked with No as the default;
// Yes stores the default layout for the next opening and leaves the grid as it is.
void TstApundter::configuracionOriginal()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const auto anchoConcepto = [](frmApundterAdo& w) { return AnchoColumnaTwips(w.Flex1, w.columna(122)); };
    const auto opcion = [](frmApundterAdo& w) {
        for (QAction* a : w.mnuMsFlexgrid->actions())
            if (a->text() == "Volver a la Configuración Original de este Grid")
                return a;
        return static_cast<QAction*>(nullptr);
    };
    {
        frmApundterAdo w;
        QCOMPARE(anchoConcepto(w), 1710);
        w.Flex1->setColumnWidth(w.columna(122), w.Flex1->columnWidth(w.columna(122)) * 2);
        QFocusEvent fuera(QEvent::FocusOut);
        QApplication::sendEvent(w.Flex1, &fuera);
    }
    frmApundterAdo w;
    const int ancho = anchoConcepto(w);
    QVERIFY2(ancho > 3000, qPrintable(QString::number(ancho)));
    e.cajas().no();
    opcion(w)->trigger();
    {
        frmApundterAdo otra;
        QCOMPARE(anchoConcepto(otra), ancho);
    }
    e.cajas().si();
    opcion(w)->trigger();
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("Permiso para CAMBIAR Configuración Flex"));
    QCOMPARE(c.estilo, int(vbYesNo + vbInformation + vbDefaultButton2));
    QCOMPARE(c.texto,
        SaltosDeLinea(5) + "     Se pide reconfigurar el MsFlexGrid de este" + SaltosDeLinea(1)
            + "Form, con la configuración que originalmente" + SaltosDeLinea(1) + "fué definida en el Programa."
            + SaltosDeLinea(2) + "     Cambiar la configuración, solo indica que" + SaltosDeLinea(1)
            + "el cambio será efectivo a partir de la próxima" + SaltosDeLinea(1) + "vez que ejecute este programa."
            + SaltosDeLinea(3) + "Pulsar 'Si' para realizar este cambio" + SaltosDeLinea(1)
            + "Pulsar 'No' para conservar la actual." + SaltosDeLinea(4));
    QCOMPARE(anchoConcepto(w), ancho);
    frmApundterAdo despues;
    QCOMPARE(anchoConcepto(despues), 1710);
}

// The default layout as the window stores it on its first opening; a stored layout of
// another version gives way to the default at the next opening.
void TstApundter::disposicionGuardada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const QString seccion = Estado().KeyEmpActiva + "_FlexApundter";
    const auto guardado = [&](const QString& clave) { return GetSetting(Estado().CodigoAplicacion(), seccion, clave); };
    const ConstantesDalVex& k = Constantes();
    const QStringList titulos { ">Recno|", "^TextoMarca|", "^CP|", "^TIM|", "^|", "^|", "^Ord|", "<QueImpto|", ">Base|",
        ">% 1|", ">% 2|", "^EfDo|", "<SuRefer|", "<CdPais|", "<Nif|", "<Cd.Ter|", "<Tx.Ter|", ">RcnoPlan|", "<Cd.Cta|",
        "<Sec|", "<Dstn|", "<Con|", "<Concepto|", "<CdDo|", "^Vto|", "^TV|", ">Importe|", "^S" };
    const QList<int> anchos { 0, 0, 0, 0, 0, 275, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1170, k.ComoCdSe != 0 ? 405 : 0,
        k.ComoDstn != 0 ? 840 : 0, 360, 1710, 885, 975, 330, 1020, 270 };
    {
        frmApundterAdo w;
    }
    QCOMPARE(guardado("DEFINIDO"), QString("SI"));
    QCOMPARE(guardado("VERSION"), QString("010"));
    QCOMPARE(guardado("NDCOLFIJAS").toInt(), 18);
    QCOMPARE(guardado("NDCOLTOTAL").toInt(), 27);
    for (int i = 0; i < 28; ++i) {
        const QString n = QString::number(i).rightJustified(3, '0');
        QCOMPARE(guardado("COLPGM" + n), QString::number(100 + i));
        QCOMPARE(guardado("TITULO" + n), titulos.at(i));
        QCOMPARE(guardado("ANCHO" + n), QString::number(anchos.at(i)).rightJustified(4, '0'));
    }
    SaveSetting(Estado().CodigoAplicacion(), seccion, "VERSION", "009");
    SaveSetting(Estado().CodigoAplicacion(), seccion, "ANCHO022", "3000");
    frmApundterAdo w;
    QCOMPARE(AnchoColumnaTwips(w.Flex1, w.columna(122)), 1710);
    QCOMPARE(guardado("VERSION"), QString("010"));
    QCOMPARE(guardado("ANCHO022"), QString("1710"));
}

// Leaving the grid for another control formats the cell left and arms no check; a
// column narrowed under 100 twips is widened to 100 and the layout stored.
void TstApundter::dejaLaRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colImporte);
    if (QTest::currentTestFailed())
        return;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Flex1->setFocus();
    QTest::keyClicks(w.Flex1, "5");
    QCOMPARE(w.celda(1, colImporte), QString("5"));
    const int concepto = w.columna(122);
    w.Flex1->setColumnWidth(concepto, int(50 * w.Flex1->logicalDpiX() / 1440.0 + 0.5));
    e.cajas().limpia();
    w.cmdUndo->setFocus();
    QTRY_VERIFY(w.cmdUndo->hasFocus());
    QCOMPARE(w.celda(1, colImporte), QString("5,00 "));
    QVERIFY(qAbs(AnchoColumnaTwips(w.Flex1, concepto) - 100) <= 1440 / w.Flex1->logicalDpiX());
    QCOMPARE(GetSetting(Estado().CodigoAplicacion(), Estado().KeyEmpActiva + "_FlexApundter", "ANCHO022"), QString("0100"));
    // Back in the grid, no check is pending: nothing is asked.
    w.Flex1->setFocus();
    QTRY_VERIFY(w.Flex1->hasFocus());
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The grid's columns are as wide as the layout says, a pulled item wider than them
// included.
void TstApundter::anchosDeLaRejilla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    const qint32 m = movto(kCta, QVariant::fromValue(*Importe::deTexto("1234567,89")), "D", "IR000001");
    QVERIFY(m);
    QVERIFY(Ejecuta(dalvex(), "UPDATE " + dalvex().tabla("Movtos") + " SET Vto = ?, TipVto = 'RE' WHERE RECNO = ?",
        { QDate(hoy().year(), 12, 17), m }));
    frmApundterAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setText(kCta);
    w.cmdPartida_Click();
    w.cmdCerrarAsto_Click();
    QCOMPARE(w.numLineas(), 1);
    QCOMPARE(w.celda(1, colCdDo), QString("IR000001"));
    QCOMPARE(w.celda(1, colVto), QDate(hoy().year(), 12, 17).toString("dd/MM/yyyy"));
    QCOMPARE(w.celda(1, colImporte).trimmed(), QString("1.234.567,89"));
    const ConstantesDalVex& k = Constantes();
    const QList<std::pair<int, int>> anchos { { 105, 275 }, { 118, 1170 }, { 119, k.ComoCdSe != 0 ? 405 : 0 },
        { 120, k.ComoDstn != 0 ? 840 : 0 }, { 121, 360 }, { 122, 1710 }, { 123, 885 }, { 124, 975 },
        { 125, 330 }, { 126, 1020 }, { 127, 270 } };
    for (const auto& [codigo, ancho] : anchos)
        QCOMPARE(AnchoColumnaTwips(w.Flex1, w.columna(codigo)), ancho);
    QCOMPARE(TextosRecortados(&w), QStringList());
}

void TstApundter::teclasCelda_data()
{
    const QString manana = hoy().addDays(1).toString("ddMMyyyy");
    const QString fecha = hoy().addDays(1).toString("dd/MM/yyyy");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("enCelda");
    QTest::addColumn<QString>("alDejarla");
    QTest::newRow("due date as digits") << int(colVto) << manana << fecha << fecha;
    QTest::newRow("due date after Enter, appended to no date up to ten characters")
        << int(colVto) << "\r" + manana << "__/__/__" + manana.left(2) << "__/__/____";
    QTest::newRow("due date with its separators") << int(colVto) << fecha << fecha << fecha;
    QTest::newRow("due date refusing a fourth day digit") << int(colVto) << "4" + manana << fecha << fecha;
    QTest::newRow("amount at rest") << int(colImporte) << "360,00" << "360,00" << "360,00 ";
    QTest::newRow("amount after Enter, appended") << int(colImporte) << "\r360,00" << "0,00 " << "0,00 ";
    QTest::newRow("amount after Enter, Backspace and a digit") << int(colImporte) << "\r\b7" << "0,00" << "0,00 ";
    QTest::newRow("amount after Enter, three Backspaces and a digit")
        << int(colImporte) << "\r\b\b\b5" << "0,5" << "0,50 ";
    QTest::newRow("amount with a point for its decimals")
        << int(colImporte) << "1234567.89" << "1234567.89" << "1.234.567,89 ";
    QTest::newRow("amount's thousands points and comma")
        << int(colImporte) << "1.234.567,89" << "1.234.567,89" << "1.234.567,89 ";
    QTest::newRow("amount's second decimal mark dropped") << int(colImporte) << "12.3,4" << "12.34" << "12,34 ";
    QTest::newRow("amount's third decimal dropped") << int(colImporte) << "7,251" << "7,25" << "7,25 ";
    QTest::newRow("amount's minus behind dropped") << int(colImporte) << "-5-" << "-5" << "5,00-";
    QTest::newRow("account after Enter, appended up to its length")
        << int(colCdCt) << "\r" + kCta << "400000000001" << "400000000001";
    QTest::newRow("type after Enter") << int(colTV) << "\rre" << "RE" << "RE";
    QTest::newRow("sense in either case, one key replacing the other") << int(colS) << "dh" << "H" << "H";
    QTest::newRow("sense refusing other letters") << int(colS) << "dx" << "D" << "D";
    QTest::newRow("amount refusing a letter") << int(colImporte) << "a" << "0,00 " << "0,00 ";
    QTest::newRow("account: a letter at rest empties it, a digit begins it") << int(colCdCt) << "a4" << "4" << "4";
}

// What is typed replaces the cell's text when the cell is at rest, and is appended once
// its edit has begun, by Enter too; Backspace takes off one character; a due date takes
// its separators as the digits come.
void TstApundter::teclasCelda()
{
    QFETCH(int, columna);
    QFETCH(QString, tecleado);
    QFETCH(QString, enCelda);
    QFETCH(QString, alDejarla);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, columna);
    if (QTest::currentTestFailed())
        return;
    const QStringList partes = tecleado.split('\b');
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0)
            QTest::keyClick(w.Flex1, Qt::Key_Backspace);
        teclas(w.Flex1, partes.at(i));
    }
    QCOMPARE(w.celda(1, columna), enCelda);
    // Leaving the cell for the account's formats the value (a doubtful value accepted).
    e.cajas().limpia();
    e.cajas().si().si();
    w.Flex1->setCurrentCell(0, w.columna(colCdCt));
    QCOMPARE(w.celda(1, columna), alDejarla);
}

// The concept takes the Spanish letters and signs only, in capitals while it is empty.
void TstApundter::conceptoLetras()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colConcepto);
    if (QTest::currentTestFailed())
        return;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Flex1->setFocus();
    // Refused by the cell; the first letter taken opens the concept's box.
    for (const QString& t : { QStringLiteral("ç"), QStringLiteral("ñ") })
        w.teclea(Qt::Key_unknown, t);
    QVERIFY(w.TxtTxCoFlex->hasFocus());
    for (const QString& t : { QStringLiteral("a"), QStringLiteral("ç"), QStringLiteral("ñ"), QStringLiteral("€") }) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, t);
        QApplication::sendEvent(w.TxtTxCoFlex, &k);
    }
    QTest::keyClick(w.TxtTxCoFlex, Qt::Key_Return);
    QCOMPARE(w.celda(1, colConcepto), QString("Ñañ€"));
}

// The concept is typed in its box laid over the cell: the first key opens it, in
// capitals, and the cell changes only with Enter, which moves on; Enter at rest opens
// it on the concept, Escape brings back what it held when it opened and a second one
// closes it; Backspace opens it without the last letter; leaving it drops its text.
void TstApundter::cajaConcepto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colConcepto);
    if (QTest::currentTestFailed())
        return;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.cajas().aceptaAvisos();
    w.Flex1->setFocus();
    const int col = w.columna(colConcepto);
    QTest::keyClick(w.Flex1, 'a');
    QVERIFY(w.TxtTxCoFlex->isVisible() && w.TxtTxCoFlex->hasFocus());
    QCOMPARE(w.TxtTxCoFlex->text(), QString("A"));
    const QRect celda = w.Flex1->visualItemRect(w.Flex1->item(0, col));
    QCOMPARE(w.TxtTxCoFlex->width(), celda.width());
    QCOMPARE(w.TxtTxCoFlex->mapTo(&w, QPoint()).x(), w.Flex1->viewport()->mapTo(&w, celda.topLeft()).x());
    QTest::keyClicks(w.TxtTxCoFlex, "gua Luz");
    QCOMPARE(w.TxtTxCoFlex->text(), QString("Agua Luz"));
    QCOMPARE(w.celda(1, colConcepto), QString());
    QCOMPARE(w.celda(1, 101), QString("MD"));
    QTest::keyClick(w.TxtTxCoFlex, Qt::Key_Return);
    QVERIFY(!w.TxtTxCoFlex->isVisible());
    QCOMPARE(w.celda(1, colConcepto), QString("Agua Luz"));
    QVERIFY(w.Flex1->currentColumn() > col);

    e.cajas().si(); // the document left empty, as the check of its cell asks
    w.Flex1->setCurrentCell(0, col);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.TxtTxCoFlex->text(), QString("Agua Luz"));
    QTest::keyClick(w.TxtTxCoFlex, 'x');
    QCOMPARE(w.TxtTxCoFlex->text(), QString("Agua Luzx"));
    QTest::keyClick(w.TxtTxCoFlex, Qt::Key_Escape);
    QCOMPARE(w.TxtTxCoFlex->text(), QString("Agua Luz"));
    QVERIFY(w.TxtTxCoFlex->isVisible());
    QTest::keyClick(w.TxtTxCoFlex, Qt::Key_Escape);
    QVERIFY(!w.TxtTxCoFlex->isVisible());
    QVERIFY(w.Flex1->hasFocus());
    QCOMPARE(w.celda(1, colConcepto), QString("Agua Luz"));

    QTest::keyClick(w.Flex1, Qt::Key_Backspace);
    QCOMPARE(w.TxtTxCoFlex->text(), QString("Agua Lu"));
    w.Flex1->setFocus();
    QVERIFY(!w.TxtTxCoFlex->isVisible());
    QCOMPARE(w.celda(1, colConcepto), QString("Agua Luz"));
}

void TstApundter::tipoAntesQueVencimiento_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

// A type typed before its due date: going back to the due date checks the type's cell,
// asking; Yes to each question goes on to the due date, No keeps the cursor in the type.
void TstApundter::tipoAntesQueVencimiento()
{
    QFETCH(bool, acepta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colTV);
    if (QTest::currentTestFailed())
        return;
    e.cajas().limpia();
    QTest::keyClicks(w.Flex1, "RE");
    acepta ? e.cajas().si().si() : e.cajas().no();
    QTest::keyClick(w.Flex1, Qt::Key_Left);
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    QStringList esperados { "Poner Vencimiento en el Debe" };
    if (acepta)
        esperados << "No poner Tipo de Vencimiento sin Vencimiento";
    QCOMPARE(titulos, esperados);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(acepta ? colVto : colTV));
    if (!acepta)
        return;
    e.cajas().limpia();
    QTest::keyClicks(w.Flex1, hoy().addDays(1).toString("ddMMyyyy"));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colTV));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colImporte));
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(w.celda(1, colVto), hoy().addDays(1).toString("dd/MM/yyyy"));
}

// A type holding two characters refuses letters at rest too, until Backspace shortens
// it; "+" moves a due date one day on, past the end of February.
void TstApundter::tipoLlenoYVencimientoMas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colTV);
    if (QTest::currentTestFailed())
        return;
    e.cajas().limpia();
    QTest::keyClicks(w.Flex1, "RE");
    // The type's check asks on each way back to the due date, Yes going on.
    e.cajas().si().si();
    QTest::keyClick(w.Flex1, Qt::Key_Left);
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colTV));
    QTest::keyClicks(w.Flex1, "X");
    QCOMPARE(w.celda(1, colTV), QString("RE"));
    QTest::keyClick(w.Flex1, Qt::Key_Backspace);
    QTest::keyClicks(w.Flex1, "E");
    QCOMPARE(w.celda(1, colTV), QString("RE"));
    e.cajas().si().si();
    QTest::keyClick(w.Flex1, Qt::Key_Left);
    QTest::keyClicks(w.Flex1, "28022009+");
    QCOMPARE(w.celda(1, colVto), QString("01/03/2009"));
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    // Now the date is before the entry's.
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_Left);
    QCOMPARE(e.cajas().pendientes(), 0);
    QTest::keyClicks(w.Flex1, "+");
    QCOMPARE(w.celda(1, colVto), QString("02/03/2009"));
}

// Opened from its menu item, an entry typed as the user does: the template and the
// date by their keys, the ledger title digit by digit and the document, Partida by
// Enter, the related ledger from the search, Cerrar Asiento and the save by F10.
void TstApundter::tecleadoDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    niveles({ "4", "43", "430", "5", "57", "572" });
    const qint32 m = movto(kCta, 1000, "D");
    QVERIFY(m);
    QStringList buscas;
    anotaBuscas(buscas, [] {
        YfkSql().ValorElegido
            = ValorUnico(dalvex(), "SELECT RECNO FROM " + dalvex().tabla("Titulo") + " WHERE CdTi = ?", { "4380" }).toString();
    });
    InstalaVentanasContabilidad();
    // The chart hook the registration sets would ask about the titles of later bases.
    const auto sinPlan = qScopeGuard([] { PonGeneraTitulosPlan08({}); });
    AAA_PrincipalAdo principal;
    // The company is open in the main window, as after signing in.
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    QAction* a = principal.accion("mnuApundter");
    QVERIFY(a && a->isEnabled());
    const int as = contadorAS();
    QStringList recorrido;
    const bool visto = EnVentanaDelMenu<frmApundterAdo>(a, [&](frmApundterAdo& w) {
        const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        const auto normas = [&w] { return w.lblNormas1->text() + " | " + w.lblNormas2->text(); };
        const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        const auto letras = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
        QCOMPARE(w.windowTitle(), QString("Confección de Apuntes en Cuentas de Terceros"));
        QCOMPARE(foco(), QString("txtCdAs"));
        QCOMPARE(normas(), QString("Indicar Código del Asiento a Confeccionar | Indicar Código del Asiento a Confeccionar"));
        QVERIFY(w.cmdSalir->isEnabled() && w.cmdBusca->isEnabled());
        QVERIFY(!w.cmdUndo->isEnabled() && !w.cmdGraba->isEnabled() && !w.cmdNew->isEnabled());
        QVERIFY(w.Flex1->isHidden() && w.sspPartida->isHidden());
        // The template code in capitals, one letter at a time, at most two.
        letras("t");
        QCOMPARE(w.txtCdAs->text(), QString("T"));
        QCOMPARE(w.lblTxAs->text(), QString("Código Asiento Inexistente"));
        QVERIFY(!w.cmdNew->isEnabled());
        letras("tx");
        QCOMPARE(w.txtCdAs->text(), QString("TT"));
        QCOMPARE(w.lblTxAs->text(), QString("Terceros"));
        QVERIFY(w.cmdNew->isEnabled());
        tecla(Qt::Key_F10); // nothing to save
        // Escape puts back what the field held, then goes to Exit; the window stays.
        tecla(Qt::Key_Escape);
        QCOMPARE(w.txtCdAs->text(), QString());
        QCOMPARE(w.lblTxAs->text(), QString("Indicar Código Asiento"));
        tecla(Qt::Key_Escape);
        QCOMPARE(foco(), QString("cmdSalir"));
        tecla(Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.txtCdAs->setFocus();
        letras("tt");
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), QString("txtFeAsto"));
        QCOMPARE(normas(), QString("Indicar Fecha del Asiento | Indicar Fecha del Asiento"));
        QVERIFY(!w.cmdBusca->isEnabled());
        // Enter on the date runs New.
        tecla(Qt::Key_Return);
        QVERIFY(!w.fraInicial->isEnabled());
        QCOMPARE(w.lblTipoContador->text(), QString("Asiento sin Contador"));
        QVERIFY(w.lblTipoContador->isVisible() && w.sspPartida->isVisible());
        QVERIFY(!w.cmdSalir->isEnabled() && w.cmdUndo->isEnabled() && w.cmdPartida->isEnabled());
        QCOMPARE(foco(), QString("txtCdCt"));
        QCOMPARE(normas(), QString("Indicar mayor. Luego se indicará el documento | O cuenta de los movimientos de la partida"));
        // Partida is ready at once: Enter on the empty field finds nothing.
        e.cajas().limpia();
        tecla(Qt::Key_Return);
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, QString("No existen Movimientos con esos criterios"));
        QCOMPARE(e.cajas().cajas().first().estilo, int(vbOKOnly + vbCritical));
        QVERIFY(!w.cmdPartida->isEnabled());
        QCOMPARE(foco(), QString("txtCdCt"));
        // A ledger title digit by digit: the names of its levels, then the document field.
        for (const char* d : { "4", "3", "0" }) {
            letras(d);
            recorrido << normas();
        }
        letras("0");
        QCOMPARE(normas(), QString("Titulo 4300 | Pulsar Intro o Indicar 'Documento' a Buscar sus Movimientos"));
        QVERIFY(w.txtCdDo->isEnabled() && !w.cmdPartida->isEnabled());
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), QString("txtCdDo"));
        QCOMPARE(normas(), QString("Indicar código documento del que debe buscar sus movimientos | "
                                   "Estos movimientos estarán incluidos automáticamente"));
        letras("pf000001");
        QCOMPARE(w.txtCdDo->text(), kDoc);
        QCOMPARE(normas(), QString("Estos movimientos estarán incluidos automáticamente | "
                                   "Pulsar Intro o hacer Click en el Botón 'Partida'"));
        QVERIFY(w.cmdPartida->isEnabled());
        e.cajas().limpia();
        tecla(Qt::Key_Return);
        QCOMPARE(e.cajas().textos(), QStringList());
        QCOMPARE(w.numLineas(), 1);
        QCOMPARE(w.celda(1, 100), QString::number(m));
        // Back in the document field as after a focus change: its hints, the code
        // selected for the next one.
        QCOMPARE(foco(), QString("txtCdDo"));
        QCOMPARE(normas(), QString("Indicar código documento del que debe buscar sus movimientos | "
                                   "Estos movimientos estarán incluidos automáticamente"));
        QCOMPARE(w.txtCdDo->selectedText(), kDoc);
        QVERIFY(w.sspContraPartida->isVisible() && !w.cmdPartida->isEnabled());
        // The related ledger is taken from the search; Enter mirrors the line on it.
        QTest::mouseClick(w.opbOtroMayor, Qt::LeftButton);
        QCOMPARE(foco(), QString("txtMayorContra"));
        letras("43");
        QCOMPARE(w.txtMayorContra->text(), QString());
        QVERIFY(w.cmdBusca->isEnabled());
        tecla(Qt::Key_F4);
        QCOMPARE(w.txtMayorContra->text(), QString("4380"));
        QVERIFY(w.cmdContrapartida->isEnabled());
        tecla(Qt::Key_Return);
        QCOMPARE(w.numLineas(), 2);
        QCOMPARE(w.celda(2, colCdCt), kContra);
        QCOMPARE(w.celda(2, colS), QString("D"));
        QTest::mouseClick(w.cmdCerrarAsto, Qt::LeftButton);
        QVERIFY(w.sspPartida->isHidden() && w.cmdGraba->isEnabled());
        QCOMPARE(foco(), QString("Flex1"));
        // The check before the question makes the related ledger's account; No keeps it.
        e.cajas().limpia();
        e.cajas().no();
        tecla(Qt::Key_F10);
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, QString("Permiso para Grabar Asiento"));
        QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kContra }), 1);
        QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Movtos") + " WHERE NdAs = ?", { as + 1 }), 0);
        // F10 asks, Yes being the default, and saves.
        e.cajas().limpia();
        e.cajas().si();
        tecla(Qt::Key_F10);
        QVERIFY(!e.cajas().cajas().isEmpty());
        const Caja pregunta = e.cajas().cajas().first();
        QCOMPARE(pregunta.titulo, QString("Permiso para Grabar Asiento"));
        QCOMPARE(pregunta.estilo, int(vbYesNo + vbQuestion));
        QCOMPARE(e.cajas().textos().last(), QString("Creado Asiento Nº <%1>").arg(as + 1));
        QVERIFY(w.fraInicial->isEnabled() && w.cmdSalir->isEnabled());
        QCOMPARE(foco(), QString("txtCdAs"));
        QVERIFY(w.Flex1->isHidden());
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    QVERIFY(visto);
    QCOMPARE(buscas.size(), 1);
    QVERIFY2(buscas.first().startsWith("Titulo "), qPrintable(buscas.first()));
    QCOMPARE(recorrido, QStringList({ "Titulo 4 | Titulo 4", "Titulo 43 | Titulo 43", "Titulo 430 | Titulo 430" }));
    QCOMPARE(contadorAS(), as + 1);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Movtos") + " WHERE RECNO = ? AND CSiCan = 'C'", { m }), 1);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Movtos") + " WHERE NdAs = ? AND TipoMvto = 'M'", { as + 1 }),
        2);
}

// The refusals of the Partida panel as they are typed, and Undo at each stage: no
// question before a pull, then each question with No as the default; the close box
// leaves the entry unsaved without asking.
void TstApundter::partidaYDeshacer()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    niveles({ "4", "43", "430", "5", "57", "572" });
    QVERIFY(movto(kCta, 1000, "D"));
    const int movtos = numero("SELECT COUNT(*) FROM " + dalvex().tabla("Movtos"));
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    const auto normas = [&w] { return w.lblNormas1->text() + " | " + w.lblNormas2->text(); };
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    const auto letras = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
    const auto nuevo = [&] {
        w.txtCdAs->setFocus();
        letras("tt");
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
    };
    // A new entry with the pending items of the document kDoc of ledger 4300, by keys.
    const auto conDocumento = [&] {
        nuevo();
        letras("4300");
        tecla(Qt::Key_Return);
        letras(kDoc);
        tecla(Qt::Key_Return);
    };
    const QString pideMayor = "Indicar mayor. Luego se indicará el documento | O cuenta de los movimientos de la partida";
    nuevo();
    QCOMPARE(foco(), QString("txtCdCt"));
    // A bank ledger: told, its code selected whole for the next key.
    e.cajas().limpia();
    letras("5720");
    QCOMPARE(e.cajas().cajas().size(), 1);
    Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Mayor NO DE TERCEROS"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "Ese Mayor no es DE TERCEROS" + SaltosDeLinea(3));
    QCOMPARE(c.estilo & 0x70, int(vbInformation));
    QCOMPARE(w.txtCdCt->selectedText(), QString("5720"));
    QCOMPARE(normas(), pideMayor);
    QVERIFY(!w.txtCdDo->isEnabled() && !w.cmdPartida->isEnabled());
    // The next digit replaces it: no ledger "9".
    e.cajas().limpia();
    letras("9");
    QCOMPARE(w.txtCdCt->text(), QString("9"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Mayor Inexistente"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "No existe Mayor con ese Código" + SaltosDeLinea(3));
    QCOMPARE(normas(), pideMayor);
    // An account of no pending movement: the account's name, then Partida finds nothing.
    e.cajas().limpia();
    letras(kCta2);
    QCOMPARE(w.txtCdCt->text(), kCta2);
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(normas(), "Cuenta " + kCta2 + " | Cuenta " + kCta2);
    QVERIFY(!w.txtCdDo->isEnabled() && w.cmdPartida->isEnabled());
    tecla(Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 1);
    c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("No existen Movimientos con esos criterios"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "No se ha seleccionado ningún movimiento." + SaltosDeLinea(3)
            + "No existen ninguno con esas condiciones." + SaltosDeLinea(6));
    QCOMPARE(c.estilo, int(vbOKOnly + vbCritical));
    QCOMPARE(foco(), QString("txtCdCt"));
    QVERIFY(!w.cmdPartida->isEnabled());
    QCOMPARE(w.numLineas(), 0);
    // Nothing pulled: Undo asks nothing.
    e.cajas().limpia();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 0);
    QVERIFY(w.fraInicial->isEnabled() && w.Flex1->isHidden());
    QCOMPARE(foco(), QString("txtCdAs"));

    // Lines pulled: the selection's question; No keeps them.
    conDocumento();
    QCOMPARE(w.numLineas(), 1);
    // One account as counter-entry, typed: its ledgers' names, then the account's;
    // Escape empties it and then goes to Undo.
    QTest::mouseClick(w.opbContraDeta, Qt::LeftButton);
    QCOMPARE(foco(), QString("txtMayorContra"));
    QStringList contra;
    for (const QChar d : kBanco) {
        letras(QString(d));
        contra << w.lblNormas2->text();
    }
    QCOMPARE(contra.mid(0, 5),
        QStringList({ "Titulo 5", "Titulo 57", "Titulo 572", "Indicar Cuenta de la Contrapartida de los Movtos Incluidos",
            "Indicar Cuenta de la Contrapartida de los Movtos Incluidos" }));
    QCOMPARE(w.lblNormas1->text(), "Cuenta " + kBanco);
    QCOMPARE(contra.last(), "Cuenta " + kBanco);
    QVERIFY(w.cmdContrapartida->isEnabled());
    tecla(Qt::Key_Escape);
    QCOMPARE(w.txtMayorContra->text(), QString());
    QCOMPARE(normas(), QString("Indicar Cuenta de la Contrapartida de los Movtos Incluidos | "
                               "Indicar Cuenta de la Contrapartida de los Movtos Incluidos"));
    QVERIFY(!w.cmdContrapartida->isEnabled());
    tecla(Qt::Key_Escape);
    QCOMPARE(foco(), QString("cmdUndo"));
    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Permiso para Borrar la Selección Realizada"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "¿Desea perder la Selección de" + SaltosDeLinea(2) + "los Movimientos Relacionados?"
            + SaltosDeLinea(4));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QVERIFY(!w.fraInicial->isEnabled() && w.sspPartida->isVisible());
    QCOMPARE(foco(), QString("Flex1"));
    QCOMPARE(w.numLineas(), 1);

    // A balanced entry: the question about the work done; Yes ends it unsaved.
    QTest::mouseClick(w.cmdCerrarAsto, Qt::LeftButton);
    tecla(Qt::Key_A, Qt::AltModifier);
    letras(kBanco);
    QCOMPARE(w.celda(2, colCdCt), kBanco);
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo Realizado"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Asiento?" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QVERIFY(w.fraInicial->isEnabled() && w.Flex1->isHidden() && w.cmdSalir->isEnabled());
    QCOMPARE(foco(), QString("txtCdAs"));

    // The same movement is pulled again in a new entry; the close box asks nothing.
    conDocumento();
    QCOMPARE(w.numLineas(), 1);
    e.cajas().limpia();
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(numero("SELECT COUNT(*) FROM " + dalvex().tabla("Movtos")), movtos);
    QCOMPARE(semaforo(), QString("V"));
}

// Working in the previous fiscal year the window says so across its width and
// proposes that year's last day; in the current year neither.
void TstApundter::ejercicioAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    {
        frmApundterAdo w;
        QVERIFY(MuestraActiva(w));
        QVERIFY(w.lblTxEjerAnte->isHidden());
        QCOMPARE(w.txtFeAsto->text(), hoy().toString("dd/MM/yyyy"));
    }
    Estado().EjerDeTrabajo = Constantes().AnnoEjerAnte;
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    QVERIFY(w.lblTxEjerAnte->isVisible());
    QCOMPARE(w.lblTxEjerAnte->text(),
        QString("Trabajando en el Ejercicio Anterior, no saldrán Movimientos del Ejercicio Actual"));
    QVERIFY(w.lblTxEjerAnte->width() >= w.fraInicial->width());
    QCOMPARE(w.txtFeAsto->text(), QDate(hoy().year() - 1, 12, 31).toString("dd/MM/yyyy"));
}

// On a pulled line the account takes neither Delete nor typing, nor the amount typing;
// on a new line Escape puts back what the cell held and then goes to Undo; an omitted
// line takes no typing, while Delete still empties its amount.
void TstApundter::teclasLineaTraida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QVERIFY(movto(kCta, 1000, "D"));
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    abreConPartida(w);
    QCOMPARE(w.numLineas(), 1);
    w.Flex1->setFocus();
    w.Flex1->setCurrentCell(0, w.columna(colCdCt));
    QTest::keyClick(w.Flex1, Qt::Key_Delete);
    QTest::keyClicks(w.Flex1, "5");
    QCOMPARE(w.celda(1, colCdCt), kCta);
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    QTest::keyClicks(w.Flex1, "5");
    QCOMPARE(w.celda(1, colImporte), QString("1.000,00 "));
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
    QTest::keyClicks(w.Flex1, "572");
    QCOMPARE(w.celda(2, colCdCt), QString("572"));
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(w.celda(2, colCdCt), QString());
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdUndo);
    w.Flex1->setFocus();
    QTest::keyClicks(w.Flex1, kBanco);
    QCOMPARE(w.celda(2, colCdCt), kBanco);
    // Line 1 omitted by a double click.
    e.cajas().limpia();
    w.Flex1->setCurrentCell(0, w.columna(colConcepto));
    QCOMPARE(e.cajas().textos(), QStringList());
    const QString concepto = w.celda(1, colConcepto);
    const QRect r = w.Flex1->visualRect(w.Flex1->model()->index(0, w.columna(colConcepto)));
    // A double click: its first click, then the second.
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(w.Flex1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QVERIFY(!w.linea(1).incluida);
    QCOMPARE(w.lblTotHab->text(), QString("0,00 "));
    QTest::keyClicks(w.Flex1, "x");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.celda(1, colConcepto), concepto);
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    QTest::keyClick(w.Flex1, Qt::Key_Delete);
    QCOMPARE(w.celda(1, colImporte), QString());
}

// F4 in the cells of a new line: the account from the accounts that begin with what
// was typed, the counter put in front of the document's number, the due-date type;
// each lands in its cell and the grid keeps the focus.
void TstApundter::busquedasRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QStringList buscas;
    anotaBuscas(buscas, [] {
        const QString t = YfkSql().SqlBusca.tabla;
        const QString campo = t == "Cuenta" ? "CdCt" : t == "ContarDalVex" ? "CdCnt" : "TipVto";
        const QString codigo = t == "Cuenta" ? kBanco : t == "ContarDalVex" ? "AS" : "RE";
        YfkSql().ValorElegido
            = ValorUnico(dalvex(), "SELECT RECNO FROM " + dalvex().tabla(t) + " WHERE " + campo + " = ?", { codigo }).toString();
    });
    frmApundterAdo w;
    lineaTecleada(w, colCdCt);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(w.Flex1, Qt::Key_Delete);
    QTest::keyClicks(w.Flex1, "57");
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QCOMPARE(w.celda(1, colCdCt), kBanco);
    QVERIFY2(buscas.last().startsWith("Cuenta ") && buscas.last().contains("=57%"), qPrintable(buscas.last()));
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    w.Flex1->setCurrentCell(0, w.columna(colCdDo));
    QTest::keyClicks(w.Flex1, "pf000123");
    QCOMPARE(w.celda(1, colCdDo), QString("PF000123"));
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QVERIFY2(buscas.last().startsWith("ContarDalVex"), qPrintable(buscas.last()));
    QCOMPARE(w.celda(1, colCdDo), QString("AS000123"));
    w.Flex1->setCurrentCell(0, w.columna(colTV));
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QVERIFY2(buscas.last().startsWith("TipVto"), qPrintable(buscas.last()));
    QCOMPARE(w.celda(1, colTV), QString("RE"));
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QCOMPARE(buscas.size(), 3);
}

// The balance panel follows the current line: the account's name and its year's
// figures over every section, a credit balance shown on the credit side; a line
// without account, or with one that does not exist, says so.
void TstApundter::panelCuenta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QVERIFY(movto(kCta, 1000, "D"));
    const QString sub = dalvex().tabla("SubCta" + Estado().EjerDeTrabajo);
    for (const QVariantList& f : { QVariantList { "k1", "001", -80.0, 10.0, 60.0 }, QVariantList { "k2", "002", 30.0, 0.0, 40.0 } })
        QVERIFY(Ejecuta(dalvex(),
            "INSERT INTO " + sub + " (QueKey, CdCt, CdSe, Dstn, SldIni, DebFis01, HabFis03) VALUES (?, ?, ?, '', ?, ?, ?)",
            { f[0], kCta, f[1], f[2], f[3], f[4] }));
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    abreConPartida(w);
    QVERIFY(w.sspDtsCta->isVisible());
    const auto x = [&w](QLabel* l) {
        w.sspDtsCta->layout()->activate();
        return l->x();
    };
    QCOMPARE(w.sspDtsCta->title(), "Cuenta " + kCta);
    QCOMPARE(w.lblSldIni->text(), QString("50,00 "));
    QCOMPARE(x(w.lblSldIni), x(w.lblMvtosHaber));
    QCOMPARE(w.lblMvtosDebe->text(), QString("10,00 "));
    QCOMPARE(w.lblMvtosHaber->text(), QString("100,00 "));
    QCOMPARE(w.lblSldFin->text(), QString("140,00 "));
    QCOMPARE(x(w.lblSldFin), x(w.lblMvtosHaber));
    QCOMPARE(w.lblTxSldFin->text(), QString("Saldo Actual"));
    w.Flex1->setFocus();
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.sspDtsCta->title(), QString("Indicar Código Cuenta"));
    QCOMPARE(w.lblSldIni->text(), QString("0,00 "));
    QCOMPARE(x(w.lblSldIni), x(w.lblMvtosDebe));
    QTest::keyClicks(w.Flex1, kBanco);
    w.Flex1->setCurrentCell(1, w.columna(colConcepto));
    QCOMPARE(w.sspDtsCta->title(), "Cuenta " + kBanco);
    QCOMPARE(w.lblSldFin->text(), QString("0,00 "));
    QVERIFY(Ejecuta(dalvex(), "UPDATE " + dalvex().tabla("Cuenta") + " SET TxCt = NULL WHERE CdCt = ?", { kBanco }));
    w.Flex1->setCurrentCell(1, w.columna(colCdCt));
    QCOMPARE(w.sspDtsCta->title(), QString("Cuenta con Titulo Nulo"));
    QVERIFY(Ejecuta(dalvex(), "DELETE FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kBanco }));
    w.Flex1->setCurrentCell(1, w.columna(colConcepto));
    QCOMPARE(w.sspDtsCta->title(), QString("Cuenta Inexistente"));
}

// Leaving an amount of zero for the next cell of the line asks, No being the default:
// No sends the cursor back to the amount, Yes lets it stand.
void TstApundter::importeCero()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colImporte);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClicks(w.Flex1, "0");
    e.cajas().limpia();
    e.cajas().no();
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("El Importe del Movimiento es CERO"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "El Importe del Movimiento es CERO" + SaltosDeLinea(7)
            + "Al pulsar 'Si' = Simulará que es correcto." + SaltosDeLinea(1)
            + "Al pulsar 'No' = Repetiremos la digitación" + SaltosDeLinea(6));
    QCOMPARE(c.estilo, int(vbYesNo + vbCritical + vbDefaultButton2));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colImporte));
    QCOMPARE(w.celda(1, 101), QString("ER"));
    e.cajas().limpia();
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("El Importe del Movimiento es CERO"));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colS));
}

// Every box of the cell, line and entry checks: its title, text with its line breaks,
// icon and buttons, the answer given and the result.
void TstApundter::cajasDeLasComprobaciones()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const auto S = [](int n) { return SaltosDeLinea(n); };
    const QString re = "Al pulsar 'Si' = Simulará que es correcto." + S(1) + "Al pulsar 'No' = Repetiremos la digitación";
    const QString di = "Pulsar 'Si' para Aceptar la Diferencia" + S(1) + "Pulsar 'No' para Repetir Introducción.";
    const int reintenta = vbYesNo + vbQuestion + vbDefaultButton2;
    const int diferencia = vbYesNo + vbExclamation + vbDefaultButton2;
    const QString hoyTexto = FechaLarga(hoy());
    const QString manana = FechaLarga(hoy().addDays(1));
    struct Caso {
        const char* nombre;
        int col;
        std::function<void(LineaApundter&, RegOperativa&, ContextoApundter&)> pon;
        bool pregunta;
        bool si; // the answer to a question
        bool pasa;
        QString titulo, texto;
        int estilo;
    };
    const auto letras = [](RegOperativa& op, const QString& x) {
        for (QString* l : { &op.OperCdSeD, &op.OperCdSeH, &op.OperDstnD, &op.OperDstnH, &op.OperCdCoD, &op.OperCdCoH,
                 &op.OperCdDoD, &op.OperCdDoH, &op.OperTxCoD, &op.OperTxCoH, &op.OperVtoD, &op.OperVtoH })
            *l = x;
    };
    const QList<Caso> casos {
        { "cuenta vacia", colCdCt, [](auto& l, auto&, auto&) { l.CdCt.clear(); }, false, false, false,
            "ERROR: Indicar Código Cuenta", S(6) + "Indicar Código Cuenta" + S(5), vbCritical },
        { "cuenta inexistente", colCdCt, [](auto& l, auto&, auto&) { l.CdCt = "400000000999"; }, true, true, false,
            "ERROR: Código Cuenta Inexistente", S(5) + "Cuenta 400000000999 Inexistente" + S(5), vbInformation },
        { "cuenta prohibida", colCdCt, [](auto& l, auto&, auto&) { l.CdCt = "400000000009"; }, true, true, false,
            "Código Cuenta con Movtos Prohibidos", S(6) + "Esa Cuenta tiene prohibido recibir Movtos" + S(5),
            vbInformation },
        { "seccion inexistente", colSec, [](auto& l, auto&, auto&) { l.CdSe = "ZZ"; }, true, true, false,
            "Código Sección « ZZ » INEXISTENTE", S(6) + "Código Sección « ZZ » INEXISTENTE" + S(5), vbExclamation },
        { "seccion al debe", colSec, [](auto&, auto& op, auto&) { op.OperCdSeD = "S"; }, true, false, false,
            "Poner Código Sección en el Debe", S(6) + "Poner Código Sección en el Debe" + S(7) + re + S(5), reintenta },
        { "seccion al haber", colSec, [](auto& l, auto& op, auto&) { l.DoH = "H"; op.OperCdSeH = "S"; }, false, false,
            false, "Poner Código Sección en el Haber", S(6) + "Poner Código Sección en el Haber" + S(5), vbExclamation },
        { "seccion sin sentido", colSec, [](auto& l, auto&, auto&) { l.DoH.clear(); }, false, false, false,
            "Antes de controlar Sección, indicar SENTIDO del Movimiento",
            S(6) + "Antes de controlar Sección, indicar SENTIDO del Movimiento" + S(5), vbExclamation },
        { "destino pedido", colDstn, [](auto&, auto& op, auto&) { op.OperDstnD = "S"; }, true, true, true,
            "Indicar Destino en el Debe", S(4) + "Indicar Destino en el Debe" + S(4) + di + S(6), diferencia },
        { "destino prohibido", colDstn, [](auto& l, auto& op, auto&) { l.DoH = "H"; l.Dstn = kCta; op.OperDstnH = "N"; },
            false, false, false, "No Poner Destino en el Haber", S(4) + "No Poner Destino en el Haber" + S(6),
            vbExclamation },
        { "destino inexistente", colDstn, [](auto& l, auto&, auto&) { l.Dstn = "999"; }, true, false, false,
            "ERROR: Destino 999 Inexistente", S(3) + "Destino 999 Inexistente" + S(7) + re + S(6), reintenta },
        { "destino inexistente sin pregunta", colDstn, [](auto& l, auto&, auto&) { l.Dstn = "999"; }, false, false,
            false, "ERROR: Destino 999 Inexistente", S(3) + "Destino 999 Inexistente" + S(6), vbExclamation },
        { "concepto pedido", colCon, [](auto&, auto& op, auto&) { op.OperCdCoD = "S"; }, false, false, false,
            "Indicar Código del Concepto en el Debe", S(6) + "Indicar Código del Concepto en el Debe" + S(5),
            vbExclamation },
        { "concepto prohibido sin sentido", colCon,
            [](auto& l, auto& op, auto&) { l.DoH.clear(); l.CdCo = "ZZ"; op.OperCdCoH = "N"; }, true, false, false,
            "No Poner Código del Concepto en el Haber",
            S(6) + "No Poner Código del Concepto en el Haber" + S(3) + di + S(5), diferencia },
        { "concepto inexistente", colCon, [](auto& l, auto&, auto&) { l.CdCo = "ZZ"; }, true, false, false,
            "ERROR: Código Concepto ZZ Inexistente", S(4) + "Código Concepto ZZ Inexistente" + S(7) + re + S(6),
            reintenta },
        { "concepto inexistente sin pregunta", colCon, [](auto& l, auto&, auto&) { l.CdCo = "ZZ"; }, false, false,
            false, "ERROR: Código Concepto ZZ Inexistente", S(4) + "Código Concepto ZZ Inexistente" + S(6),
            vbExclamation },
        { "texto pedido sin sentido", colConcepto, [](auto& l, auto& op, auto&) { l.DoH.clear(); op.OperTxCoH = "S"; },
            false, false, false, "Indicar Concepto en el Haber", S(4) + "Indicar Concepto en el Haber" + S(6),
            vbExclamation },
        { "texto prohibido", colConcepto, [](auto& l, auto& op, auto&) { l.TxCo = "FRA"; op.OperTxCoD = "N"; }, true,
            false, false, "No Poner Concepto en el Debe", S(4) + "No Poner Concepto en el Debe" + S(4) + di + S(6),
            diferencia },
        { "contador automatico", colCdDo,
            [](auto& l, auto&, auto& c) { l.CdDo = "BA000001"; c.CdCntAsiento = "BA"; c.CntAutoAsiento = "S"; }, true,
            false, false, "Código de Contador Inexistente",
            S(6) + "Asiento con Contador Automático:" + S(3) + "PONER SOLO CONTADOR 'BA'" + S(5) + re + S(6), reintenta },
        { "contador automatico sin pregunta", colCdDo,
            [](auto& l, auto&, auto& c) { l.CdDo = "BA000001"; c.CdCntAsiento = "BA"; c.CntAutoAsiento = "S"; }, false,
            false, false, "PONER SOLO CONTADOR 'BA'",
            S(6) + "Asiento con Contador Automático:" + S(3) + "PONER SOLO CONTADOR 'BA'" + S(4), vbExclamation },
        { "documento corto", colCdDo, [](auto& l, auto&, auto&) { l.CdDo = "PF1"; }, true, false, false,
            "El Cód.Documento no tiene8 posiciones",
            S(6) + "El Cód.Documento no tiene" + S(3) + "8 posiciones" + S(5) + re + S(6), reintenta },
        { "documento corto sin pregunta", colCdDo, [](auto& l, auto&, auto&) { l.CdDo = "PF1"; }, false, false, false,
            "El Cód.Documento no tiene8 posiciones", S(6) + "El Cód.Documento no tiene" + S(3) + "8 posiciones" + S(8),
            vbExclamation },
        { "contador inexistente", colCdDo, [](auto& l, auto&, auto& c) { l.CdDo = "ZZ000001"; c.CdCntAsiento = "PF"; },
            false, false, false, "Código de Contador Inexistente", S(4) + "Código de Contador Inexistente" + S(6),
            vbExclamation },
        { "contador inexistente con pregunta", colCdDo,
            [](auto& l, auto&, auto& c) { l.CdDo = "ZZ000001"; c.CdCntAsiento = "PF"; }, true, true, true,
            "Código de Contador Inexistente", S(4) + "Código de Contador Inexistente" + S(7) + re + S(6), reintenta },
        { "importe no numerico", colImporte, [](auto& l, auto&, auto&) { l.ImporteTexto = "1,2,3"; }, true, false, false,
            "Importe Movimiento no numérico", S(4) + "Importe Movimiento no numérico" + S(6), vbCritical },
        { "sentido en minuscula", colS, [](auto& l, auto&, auto&) { l.DoH = "d"; }, true, false, false,
            "Indicar Sentido(D/H) del Movimiento", S(4) + "Indicar Sentido(D/H) del Movimiento" + S(7) + re + S(6),
            reintenta },
        { "sentido vacio sin pregunta", colS, [](auto& l, auto&, auto&) { l.DoH.clear(); }, false, false, false,
            "Indicar Sentido(D/H) del Movimiento", S(4) + "Indicar Sentido(D/H) del Movimiento" + S(3), vbInformation },
        { "tipo de vencimiento inexistente", colTV, [](auto& l, auto&, auto&) { l.TipVto = "ZZ"; }, true, true, false,
            "ERROR: Tipo de Vencimiento ZZ Inexistente", S(4) + "Tipo de Vencimiento ZZ Inexistente" + S(6),
            vbExclamation },
        { "vencimiento ilogico", colTV, [](auto& l, auto&, auto&) { l.Vto = "32/13/2024"; }, true, true, false,
            "Indicar Vencimiento con fecha lógica", S(4) + "En linea 3, Indicar Vencimiento con fecha lógica" + S(6),
            vbExclamation },
        { "vencimiento prohibido", colTV,
            [hoyTexto](auto& l, auto& op, auto&) { l.Vto = hoyTexto; l.TipVto = "RE"; op.OperVtoD = "N"; }, true, false,
            false, "No poner Vencimiento en el Debe",
            S(4) + "En linea 3, No poner Vencimiento en el Debe" + S(4) + di + S(6), diferencia },
        { "vencimiento posterior", colTV,
            [manana](auto& l, auto& op, auto&) { l.DoH = "H"; l.Vto = manana; l.TipVto = "RE"; op.OperVtoH = "E"; },
            false, false, false, "El Vencimiento debe ser igual o anterior a " + hoyTexto,
            S(4) + "En linea 3, El Vencimiento debe ser igual o anterior a " + hoyTexto + S(4) + di + S(6), diferencia },
        { "vencimiento pedido", colTV, [](auto& l, auto& op, auto&) { l.DoH = "H"; op.OperVtoH = "A"; }, true, false,
            false, "Poner Vencimiento en el Haber", S(4) + "En linea 3, Poner Vencimiento en el Haber" + S(4) + di + S(6),
            diferencia },
        { "vencimiento sin tipo", colTV, [hoyTexto](auto& l, auto&, auto&) { l.Vto = hoyTexto; }, true, true, true,
            "Se ha Puesto Vencimiento sin indicar Tipo de Vencimiento",
            S(4) + "Se ha Puesto Vencimiento sin indicar Tipo de Vencimiento" + S(4) + di + S(6), diferencia },
    };
    for (const Caso& k : casos) {
        LineaApundter l = lineaNueva(kCta, "10,00 ", "D");
        RegOperativa op;
        letras(op, "X");
        ContextoApundter c;
        c.fechaAsiento = hoyTexto;
        k.pon(l, op, c);
        e.cajas().limpia();
        if (k.estilo & vbYesNo) {
            if (k.si)
                e.cajas().si();
            else
                e.cajas().no();
        } else {
            e.cajas().ok();
        }
        QVERIFY2(ControlaCelda(l, 3, k.col, op, c, k.pregunta) == k.pasa, k.nombre);
        QVERIFY2(e.cajas().cajas().size() == 1, k.nombre);
        const Caja caja = e.cajas().cajas().first();
        QVERIFY2(caja.titulo == k.titulo, qPrintable(QString(k.nombre) + ": " + caja.titulo));
        QVERIFY2(caja.texto == k.texto, qPrintable(QString(k.nombre) + ": " + caja.texto));
        QVERIFY2(caja.estilo == k.estilo, k.nombre);
    }

    // The whole line: a code shorter than the ledger, or none; an entry with a line
    // still marked wrong.
    const QList<int> orden { colCdCt, colSec, colDstn, colCon, colConcepto, colCdDo, colTV, colImporte, colS };
    const ContextoApundter c;
    for (const auto& [codigo, titulo, texto, estilo] :
        { std::tuple { QString("430"), QString("Completar Código Cuenta"), S(5) + "Completar Código Cuenta" + S(4),
              int(vbInformation) },
            std::tuple { QString(), QString("ERROR: Indicar Código Cuenta"), S(4) + "Indicar Código Cuenta" + S(6),
                int(vbCritical) } }) {
        e.cajas().limpia();
        e.cajas().ok();
        int col = 0;
        QVERIFY(!ControlaLinea(lineaNueva(codigo, "10,00 ", "D"), 1, orden, c, &col));
        QCOMPARE(col, int(colCdCt));
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, titulo);
        QCOMPARE(e.cajas().cajas().first().texto, texto);
        QCOMPARE(e.cajas().cajas().first().estilo, estilo);
    }
    // A ledger without rules fails silently on the account.
    e.cajas().limpia();
    int col = 0;
    QVERIFY(!ControlaLinea(lineaNueva("999900000001", "10,00 ", "D"), 1, orden, c, &col));
    QCOMPARE(col, int(colCdCt));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QList<LineaApundter> lineas { lineaNueva(kCta, "10,00 ", "D"), lineaNueva(kCta, "10,00 ", "H") };
    lineas[0].incluida = false;
    lineas[1].TextoMarca = "ER";
    e.cajas().limpia();
    e.cajas().ok();
    int fila = 0;
    int columna = 0;
    QVERIFY(!ControlaAsiento(lineas, orden, c, &fila, &columna));
    QCOMPARE(fila, 2);
    QCOMPARE(columna, int(colCdCt));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Se detecto Error y se intenta Grabar Asiento"));
    QCOMPARE(e.cajas().cajas().first().texto, S(4) + "La linea 2 tiene error detectado" + S(3));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbExclamation));
}

// "Traspaso" keeps each movement's side with its amount reversed, and holds only until
// the fields change again.
void TstApundter::traspaso()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QVERIFY(movto(kCta, 1000, "D"));
    QVERIFY(movto(kCta2, 70, "H"));
    niveles({ "4", "43", "430" });
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    w.txtCdAs->setFocus();
    QTest::keyClicks(w.txtCdAs, "tt");
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClick(w.txtFeAsto, Qt::Key_Return);
    QTest::keyClicks(w.txtCdCt, kCta);
    QTest::mouseClick(w.opbTraspaso, Qt::LeftButton);
    QVERIFY(w.opbTraspaso->isChecked());
    QCOMPARE(QApplication::focusWidget(), w.txtCdCt);
    QTest::keyClick(w.txtCdCt, Qt::Key_Return);
    QCOMPARE(w.numLineas(), 1);
    QCOMPARE(w.celda(1, colS), QString("D"));
    QCOMPARE(w.celda(1, colImporte), QString("1.000,00-"));
    // Chosen again, then the account changed: back to "Asiento".
    QTest::mouseClick(w.opbTraspaso, Qt::LeftButton);
    w.txtCdCt->selectAll();
    QTest::keyClicks(w.txtCdCt, kCta2);
    QVERIFY(w.opbAsiento->isChecked());
    QTest::keyClick(w.txtCdCt, Qt::Key_Return);
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.celda(2, colS), QString("D"));
    QCOMPARE(w.celda(2, colImporte), QString("70,00 "));
}

void TstApundter::enterEnUltimaCelda_data()
{
    QTest::addColumn<bool>("conEnter");
    QTest::addRow("enter on the side") << true;
    QTest::addRow("alt+a") << false;
}

// Enter on the side, the line's last cell, or Alt+A adds the balancing line while the
// entry is out of balance, its account to be typed; then the line left is checked, and
// the cursor goes back to its cell at fault. Once in balance Enter there stays.
void TstApundter::enterEnUltimaCelda()
{
    QFETCH(bool, conEnter);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    QTest::mouseClick(w.cmdCerrarAsto, Qt::LeftButton);
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QTest::keyClicks(w.Flex1, kBanco);
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    QTest::keyClicks(w.Flex1, "25");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colS));
    QCOMPARE(w.celda(1, colS), QString("D"));
    QCOMPARE(w.lblDescuadre->text(), QString("25,00 "));
    e.cajas().limpia();
    if (conEnter) {
        QTest::keyClick(w.Flex1, Qt::Key_Return); // the edit begins
        QCOMPARE(w.numLineas(), 1);
        QTest::keyClick(w.Flex1, Qt::Key_Return);
    } else {
        QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    }
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.celda(2, colImporte), QString("25,00 "));
    QCOMPARE(w.celda(2, colS), QString("H"));
    QCOMPARE(w.celda(2, colCdCt), QString());
    // The first line has no document: told in plain mode, marked, the cursor on it.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("El Cód.Documento no tiene8 posiciones"));
    QCOMPARE(w.celda(1, 101), QString("ER"));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdDo));
    QTest::keyClicks(w.Flex1, kDoc);
    e.cajas().limpia();
    w.Flex1->setCurrentCell(1, w.columna(colCdCt));
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(w.celda(1, 101), QString("OK"));
    QCOMPARE(w.Flex1->currentRow(), 1);
    QTest::keyClicks(w.Flex1, kCta);
    QVERIFY(w.cmdGraba->isEnabled());
    w.Flex1->setCurrentCell(1, w.columna(colS));
    QTest::keyClicks(w.Flex1, "h");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colS));
}

// Without the scratch base the window says so and its opening ends there: no date
// proposed; it closes as soon as it is shown.
void TstApundter::sinComodos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    ComodosSinCarpeta(e, "E");
    e.cajas().limpia();
    e.cajas().ok();
    frmApundterAdo w;
    QVERIFY(!e.cajas().cajas().isEmpty());
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("ERROR APERTURA BASE FLSCOMODOS"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "No se ha podido abrir Base de Datos para los Ficheros Comodos" + SaltosDeLinea(4)
            + "    No se traspasan Movimientos ni Registros de IVA" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbCritical));
    QVERIFY(w.txtFeAsto->text().isEmpty());
    QCOMPARE(w.Flex1->columnCount(), 0);
    w.show();
    QTRY_VERIFY(!w.isVisible());
}

void TstApundter::plantillaNoNormal_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("titulo");
    QTest::addRow("unknown kind") << "ti" << "Error: Plantilla desconocida para el Programa";
    QTest::addRow("null kind") << "tn" << "Asiento TN con Valor Nulo en Nombre Formulario";
}

// A template of another kind, or of none, typed in the field: its box, then the field's
// focus handling again, so that what it holds now is what Escape keeps.
void TstApundter::plantillaNoNormal()
{
    QFETCH(QString, codigo);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Asien") + " (CdAs, TxAs, Cola) VALUES ('TN', 'Sin clase', 0)"));
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    QVERIFY(w.txtCdAs->hasFocus());
    e.cajas().limpia();
    QTest::keyClicks(w.txtCdAs, codigo);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbExclamation));
    QVERIFY(w.txtCdAs->hasFocus());
    QCOMPARE(w.txtCdAs->selectedText(), codigo.toUpper());
    QCOMPARE(w.lblNormas1->text(), QString("Indicar Código del Asiento a Confeccionar"));
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCdAs, Qt::Key_Escape);
    QCOMPARE(w.txtCdAs->text(), codigo.toUpper());
    QVERIFY(w.cmdSalir->hasFocus());
}

// After a counter-entry no ledger is gathered: a related ledger whose base is blank is
// no relation of it.
void TstApundter::relacionEnBlanco()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    titulo("4390", "T");
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("RldMayor") + " (MyorBase, MyorRela) VALUES ('    ', '4390')"));
    QVERIFY(movto(kCta, 1000, "D"));
    QStringList buscas;
    anotaBuscas(buscas, [] {
        YfkSql().ValorElegido
            = ValorUnico(dalvex(), "SELECT RECNO FROM " + dalvex().tabla("Titulo") + " WHERE CdTi = ?", { "4390" }).toString();
    });
    niveles({ "4", "43", "430", "5", "57", "572" });
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    partidaTecleada(w);
    QCOMPARE(w.numLineas(), 1);
    QTest::mouseClick(w.opbContraDeta, Qt::LeftButton);
    QTest::keyClicks(w.txtMayorContra, kBanco);
    QTest::keyClick(w.txtMayorContra, Qt::Key_Return);
    QCOMPARE(w.numLineas(), 2);
    QTest::mouseClick(w.opbOtroMayor, Qt::LeftButton);
    QVERIFY(w.txtMayorContra->hasFocus());
    e.cajas().limpia();
    QTest::keyClick(w.txtMayorContra, Qt::Key_F4);
    QCOMPARE(buscas.size(), 1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const QString m = "El Mayor <4390> NO TIENE relación con el Mayor <>";
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Relación de Mayor Inexistente"));
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(6) + m + SaltosDeLinea(5));
    QCOMPARE(w.lblNormas2->text(), m);
    QCOMPARE(w.txtMayorContra->text(), QString("439"));
    QVERIFY(!w.cmdContrapartida->isEnabled());
}

// The sort on a column: codes that read as numbers in numeric order; a column without
// keys of its own, such as the inclusion mark, on the keys the lines hold, which a new
// line takes from the line it copies, an inserted line too.
void TstApundter::ordenacion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    for (const char* co : { "9", "10", "11" })
        QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Concep") + " (CdCo, TxCo) VALUES (?, ?)",
            { co, QString("Concepto ") + co }));
    const QList<std::pair<const char*, int>> movtos { { "10", 10 }, { "11", 11 }, { "9", 9 } };
    for (const auto& [co, pts] : movtos) {
        const qint32 m = movto(kCta, pts, "D");
        QVERIFY(m);
        QVERIFY(Ejecuta(dalvex(), "UPDATE " + dalvex().tabla("Movtos") + " SET CdCo = ? WHERE RECNO = ?", { co, m }));
    }
    niveles({ "4", "43", "430" });
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    partidaTecleada(w);
    QCOMPARE(w.numLineas(), 3);
    QTest::mouseClick(w.cmdCerrarAsto, Qt::LeftButton);
    const auto pulsa = [&w](int fila, int codigo, Qt::KeyboardModifiers mod = {}) {
        QTableWidgetItem* it = w.Flex1->item(fila - 1, w.columna(codigo));
        QVERIFY(it);
        QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, mod, w.Flex1->visualItemRect(it).center());
    };
    const auto conceptos = [&w] {
        QStringList r;
        for (int f = 1; f <= w.numLineas(); ++f)
            r << w.celda(f, colCon) + (w.celda(f, 100) == "0" ? "+" : "");
        return r;
    };
    // By concept code: 9, 10, 11.
    pulsa(1, colCon);
    pulsa(3, colCon, Qt::ShiftModifier);
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QCOMPARE(conceptos(), QStringList({ "9", "10", "11" }));
    QCOMPARE(w.Flex1->currentRow(), 0);
    // A line added from the first takes its key; typed its account, it goes with that
    // line when sorted on the concept it copied. The inclusion mark is a fixed column: a
    // click there takes the row's first movable cell and sorts nothing.
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 4);
    QTest::keyClicks(w.Flex1, kBanco);
    pulsa(1, 105);
    pulsa(4, 105, Qt::ShiftModifier);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(118));
    QVERIFY(!w.cmdOrden->isEnabled());
    pulsa(1, colCon);
    pulsa(4, colCon, Qt::ShiftModifier);
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QCOMPARE(conceptos(), QStringList({ "9", "9+", "10", "11" }));
    QCOMPARE(w.celda(2, colCdCt), kBanco);
    // A line inserted above the one of 11 takes its key.
    pulsa(4, colCon);
    QTest::keyClick(w.Flex1, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 5);
    QCOMPARE(w.celda(4, 100), QString("0"));
    QCOMPARE(w.celda(4, 106), QString("11"));
    QCOMPARE(w.celda(5, 106), QString("11"));
}

// The grid's pop-up opens on the right button, also on an entry closed without lines,
// its captions then naming no code.
void TstApundter::menuSinLineas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdAs, "tt");
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClick(w.txtFeAsto, Qt::Key_Return);
    QTest::mouseClick(w.cmdCerrarAsto, Qt::LeftButton);
    QCOMPARE(w.numLineas(), 0);
    // The right button's press as the platform sends it.
    const QPoint centro = w.Flex1->viewport()->rect().center();
    QContextMenuEvent derecho(QContextMenuEvent::Mouse, centro, w.Flex1->viewport()->mapToGlobal(centro));
    QApplication::sendEvent(w.Flex1->viewport(), &derecho);
    QTRY_VERIFY(w.mnuMsFlexgrid->isVisible());
    QCOMPARE(w.mnuExtracto->text(), QString("CtExt (Extracto de la Cuenta )"));
    QCOMPARE(w.mnuVerNotas->text(), QString("Ver Notas de la Cuenta "));
    QCOMPARE(w.mnuLsDocto->text(), QString("CtDoc (Visualiza Movimiento del Documento )"));
    QVERIFY(!w.mnuGraba->isEnabled() && w.mnuUndo->isEnabled());
    w.mnuMsFlexgrid->close();
}

void TstApundter::filtroDeTextoEnCadaCelda_data()
{
    QTest::addColumn<int>("columna");
    QTest::newRow("account") << int(colCdCt);
    QTest::newRow("section") << int(colSec);
    QTest::newRow("concept code") << int(colCon);
    QTest::newRow("document") << int(colCdDo);
    QTest::newRow("due-date type") << int(colTV);
}

// A letter the free-text filter refuses changes no cell, before the column's own rule
// (which would empty the account or upper-case the letter).
void TstApundter::filtroDeTextoEnCadaCelda()
{
    QFETCH(int, columna);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    Constantes().ComoCdSe = 1; // the section's column shown, so the cursor stops there
    frmApundterAdo w;
    lineaTecleada(w, columna);
    if (QTest::currentTestFailed())
        return;
    const QString antes = w.celda(1, columna);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Flex1->setFocus();
    TecleaEn(w.Flex1, QStringLiteral("ç"));
    QCOMPARE(w.celda(1, columna), antes);
    QVERIFY(w.CeldaSinEditar);
}

// The grid taking the focus back prepares its current cell: the current colours and
// the cell's hint, the cell at rest.
void TstApundter::vuelveALaRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colCdCt);
    if (QTest::currentTestFailed())
        return;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Flex1->setFocus();
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QTRY_VERIFY(w.cmdUndo->hasFocus());
    QTableWidgetItem* it = w.Flex1->currentItem();
    QVERIFY(it);
    QCOMPARE(it->background().color(), QColor(Qt::white));
    w.lblNormas1->clear();
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(it).center());
    QTRY_VERIFY(w.Flex1->hasFocus());
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
    QCOMPARE(it->background().color(), QColor(255, 255, 0));
    QCOMPARE(w.lblNormas1->text(), QString("Código de la Cuenta"));
    QVERIFY(w.CeldaSinEditar);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// A column the stored layout keeps narrower than 100 twips is passed over.
void TstApundter::saltaColumnaEstrecha()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    {
        frmApundterAdo primera; // stores the layout
    }
    SaveSetting(Estado().CodigoAplicacion(), Estado().KeyEmpActiva + "_FlexApundter", "ANCHO021", "0050");
    frmApundterAdo w;
    lineaTecleada(w, colCdCt);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!w.Flex1->isColumnHidden(w.columna(colCon)));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Flex1->setFocus();
    e.cajas().limpia();
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colConcepto));
    QCOMPARE(w.lblNormas1->text(), QString("Descripción del Concepto"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// A user's layout that moves a column of the fixed ones among the movable ones: the
// cursor reaches it and it takes every key as typed.
void TstApundter::columnaFijaHechaMovible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    {
        frmApundterAdo primera; // stores the layout
    }
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = Estado().KeyEmpActiva + "_FlexApundter";
    // SuRefer (112) and S (127) change places.
    const QString tituloS = GetSetting(app, seccion, "TITULO027");
    const QString anchoS = GetSetting(app, seccion, "ANCHO027");
    SaveSetting(app, seccion, "COLPGM012", "127");
    SaveSetting(app, seccion, "TITULO012", tituloS + "|");
    SaveSetting(app, seccion, "ANCHO012", anchoS);
    SaveSetting(app, seccion, "COLPGM027", "112");
    SaveSetting(app, seccion, "TITULO027", "<SuRefer");
    SaveSetting(app, seccion, "ANCHO027", "0500");
    frmApundterAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.columna(112), w.Flex1->columnCount() - 1);
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.cmdCerrarAsto->click();
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QTest::keyClicks(w.Flex1, "400000000001");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QTest::keyClick(w.Flex1, Qt::Key_End);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(112));
    QCOMPARE(w.lblNormas1->text(), QString("Letra o Enter=Inicia Edición    Doble_Click=Anula/Activa"));
    QTest::keyClicks(w.Flex1, "ab1");
    QCOMPARE(w.celda(1, 112), QString("ab1"));
}

void TstApundter::vencimientoAlEntrar_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("alEntrar");
    QTest::addColumn<QString>("alDejarla");
    const QDate otroAnno = hoy().addYears(1);
    QTest::newRow("this year's date, short") << hoy().toString("ddMMyyyy") << hoy().toString("dd/MM/yy")
                                             << hoy().toString("dd/MM/yyyy");
    QTest::newRow("another year's date of this century, short")
        << otroAnno.toString("ddMMyyyy") << otroAnno.toString("dd/MM/yy") << otroAnno.toString("dd/MM/yyyy");
    QTest::newRow("another century's date, whole") << "15031999" << "15/03/1999" << "15/03/1999";
    QTest::newRow("no date") << QString() << "__/__/__" << "__/__/____";
}

// Entering the due date's cell shows the date in its short form; leaving it writes
// the date whole again.
void TstApundter::vencimientoAlEntrar()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, alEntrar);
    QFETCH(QString, alDejarla);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colVto);
    if (QTest::currentTestFailed())
        return;
    teclas(w.Flex1, tecleado);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si().si();
    w.Flex1->setCurrentCell(0, w.columna(colS));
    w.Flex1->setCurrentCell(0, w.columna(colVto));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colVto));
    QCOMPARE(w.celda(1, colVto), alEntrar);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si().si();
    w.Flex1->setCurrentCell(0, w.columna(colS));
    QCOMPARE(w.celda(1, colVto), alDejarla);
}

void TstApundter::pistaImporte_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("pista");
    QTest::newRow("negative") << "-100" << "Importe del Movimiento -> -16.639";
    QTest::newRow("positive") << "100" << "Importe del Movimiento -> 16.639";
    QTest::newRow("millions") << "1000000" << "Importe del Movimiento -> 166.386.000";
}

// The amount's hint: the amount in pesetas with thousands points, a minus before it.
void TstApundter::pistaImporte()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, pista);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, colImporte);
    if (QTest::currentTestFailed())
        return;
    teclas(w.Flex1, tecleado);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.Flex1->setCurrentCell(0, w.columna(colS));
    w.Flex1->setCurrentCell(0, w.columna(colImporte));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colImporte));
    QCOMPARE(w.lblNormas1->text(), pista);
    QCOMPARE(w.Flex1->toolTip(), pista);
}

void TstApundter::coloresDeEdicion_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("cambiaTexto");
    QTest::newRow("Enter") << int(colImporte) << int(Qt::Key_Return) << false;
    QTest::newRow("Backspace") << int(colImporte) << int(Qt::Key_Backspace) << true;
    QTest::newRow("Delete") << int(colImporte) << int(Qt::Key_Delete) << true;
    QTest::newRow("a digit") << int(colImporte) << int(Qt::Key_5) << true;
    QTest::newRow("a due date's digit") << int(colVto) << int(Qt::Key_1) << true;
    QTest::newRow("a type's letter") << int(colTV) << int(Qt::Key_R) << true;
}

// An edit begun in a cell at rest gives the cell the edit colours; Escape that puts the
// text back gives it the current cell's colours again.
void TstApundter::coloresDeEdicion()
{
    QFETCH(int, columna);
    QFETCH(int, tecla);
    QFETCH(bool, cambiaTexto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    lineaTecleada(w, columna);
    if (QTest::currentTestFailed())
        return;
    QTableWidgetItem* it = w.Flex1->item(0, w.columna(columna));
    QVERIFY(it);
    QCOMPARE(it->background().color(), QColor(255, 255, 0));
    QCOMPARE(it->foreground().color(), QColor(0, 0, 255));
    QTest::keyClick(w.Flex1, Qt::Key(tecla), Qt::NoModifier);
    QVERIFY(!w.CeldaSinEditar);
    QCOMPARE(it->background().color(), QColor(255, 0, 0));
    QCOMPARE(it->foreground().color(), QColor(255, 255, 0));
    if (!cambiaTexto)
        return;
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QVERIFY(w.CeldaSinEditar);
    QCOMPARE(it->background().color(), QColor(255, 255, 0));
    QCOMPARE(it->foreground().color(), QColor(0, 0, 255));
}

// A line that fails the check before saving is marked "ER" and then checked again as
// the cell left, from where the cursor stands: its message comes a second time and the
// cursor goes to it.
void TstApundter::grabaCompruebaDeNuevo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    for (const auto& [cd, doh] : { std::pair { kCta, "D" }, std::pair { kCta2, "H" } })
        QVERIFY(Ejecuta(dalvex(),
            "INSERT INTO " + dalvex().tabla("Movtos")
                + " (CdCt, Chafe, Pts, DoH, CdDo, CSiCan, TxCo, Vto) VALUES (?, ?, 1000, ?, ?, 'P', 'PENDIENTE', ?)",
            { cd, hoy().addDays(-1), QString(doh), kDoc, QDateTime(QDate(1899, 12, 30), QTime(0, 0)) }));
    frmApundterAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.txtCdCt->setText("4300");
    w.txtCdDo->setText(kDoc);
    w.cmdPartida_Click();
    w.cmdCerrarAsto_Click();
    QCOMPARE(w.numLineas(), 2);
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(Ejecuta(dalvex(), "DELETE FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { kCta2 }));
    w.Flex1->setCurrentCell(0, w.columna(colCdCt));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.Flex1->setFocus();
    QTest::keyClick(w.Flex1, Qt::Key_F10);
    QCOMPARE(w.celda(2, 101), QString("ER"));
    QCOMPARE(e.cajas().textos().count("Cuenta " + kCta2 + " Inexistente"), 2);
    QCOMPARE(w.Flex1->currentRow(), 1);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
    QVERIFY(!e.cajas().textos().contains("Permiso para Grabar Asiento"));
}

QTEST_MAIN(TstApundter)
#include "tst_apundter.moc"
