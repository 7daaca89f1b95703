#include "LectorNorma19.h"
#include "MuestraActiva.h"
#include "PasaRaton.h"
#include "PruebaRemesas.h"
#include "TextosPintados.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/FunLimitesFecha.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/VentanasRecibos.h"
#include "receipts/frmSelecRbosBanco.h"
#include "VentanaDelMenu.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FlexGrid.h"
#include "shell/Enlaces.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The two windows of a remittance, one after the other.
class TstVentanasRemesa : public QObject
{
    Q_OBJECT
private slots:
    void remesaCompleta_data() { FilasMotor(); }
    void remesaCompleta();
    void desdeMenu_data();
    void desdeMenu();
    void grabaDesdeLaRejilla_data() { MotorYCaso({ "banco indicado", "banco de los ajustes" }); }
    void grabaDesdeLaRejilla();
    void cajasDelBanco_data();
    void cajasDelBanco();
    void ayudaAlPasar_data();
    void ayudaAlPasar();
    void fechaDeHoy_data() { FilasMotor(); }
    void fechaDeHoy();
    void fechaPropuestaConAtajo();
    void teclasDeLosCriterios_data() { FilasMotor(); }
    void teclasDeLosCriterios();
    void rejillaDeLaRemesa_data() { FilasMotor(); }
    void rejillaDeLaRemesa();
    void teclasDeLaRemesa_data() { FilasMotor(); }
    void teclasDeLaRemesa();
    void criteriosRechazados_data();
    void criteriosRechazados();
    void busquedaInterrumpida_data() { FilasMotor(); }
    void busquedaInterrumpida();
    void asientosDesdeLaVentana_data() { FilasMotor(); }
    void asientosDesdeLaVentana();
    void datosDelOrdenante_data() { FilasMotor(); }
    void datosDelOrdenante();
    void comprobacionesDeLaRemesa_data() { FilasMotor(); }
    void comprobacionesDeLaRemesa();
    void rejillaDeLaSeleccion_data() { FilasMotor(); }
    void rejillaDeLaSeleccion();
    void contadorAlTomarLaRejilla_data() { FilasMotor(); }
    void contadorAlTomarLaRejilla();
    void grabacionParadaOCerrada_data();
    void grabacionParadaOCerrada();
    void barraDeLaHoja();
    void nombreDelPresentador_data() { FilasMotor(); }
    void nombreDelPresentador();
    void asientoCambiadoAlGrabar_data() { FilasMotor(); }
    void asientoCambiadoAlGrabar();
};

namespace
{

// The remittance workbook as typed, and where it is written: drive C goes to the home folder.
const QString kHojaRecibos = QStringLiteral("C:\\HOJAS\\RECIBOS.XLSX");
QString hojaRecibos() { return QDir::homePath() + QStringLiteral("/HOJAS/RECIBOS.XLSX"); }

// Receipts of owners 005, 006 and 007 of property 001, by default for 5, 6 and 7.
bool prepara(EntornoPrueba& e, SesionPrueba& s, const QStringList& importes = { "5", "6", "7" })
{
    if (!PreparaRemesas(e, s) || !AltaFincaRemesa("001"))
        return false;
    const QStringList pros { "005", "006", "007" };
    for (int i = 0; i < pros.size(); ++i)
        if (!AltaPagador("001", pros[i], "TITULAR " + pros[i]) || AltaRecibo("001", pros[i], importes[i]) == 0)
            return false;
    const Base v = Estado().ConexionVelmor;
    return Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'S0000001H' WHERE EM_KeyEmp = 'SYSTEM'");
}

// Every receipt of property 001 prepared for the bank, as the selection leaves them.
bool preparaTodos()
{
    const Base d = DalVex();
    QSqlQuery q(d.sesion()->db());
    if (!q.exec("SELECT RECNO, CdCt FROM " + d.tabla("Movtos") + " WHERE CdAs = 'LQ' ORDER BY RECNO"))
        return false;
    QList<std::pair<qint32, QString>> movtos;
    while (q.next())
        movtos.append({ q.value(0).toInt(), q.value(1).toString().right(3) });
    for (const auto& [recno, cdPro] : movtos)
        if (!AltaPreparado(recno, "001", cdPro))
            return false;
    return movtos.size() == 3;
}

// Every receipt prepared, and a presenter's bank of its own.
bool preparaConBanco(EntornoPrueba& e, SesionPrueba& s)
{
    if (!prepara(e, s) || !preparaTodos())
        return false;
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    return true;
}

// A click on a check box's square.
void pulsaCasilla(QCheckBox* c)
{
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

// The remittance gathered from the keyboard: the template proposed, the entry date
// 31/12/2024, the concept, New.
void reune(EntornoPrueba& e, frmConfecDkBanco& w)
{
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClicks(w.txtFeDoc, "311224");
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
}

// Enter in the grid opens the presenter's page: due date 05/01/2025, no diskette copy.
void alPresentador(frmConfecDkBanco& w)
{
    QCOMPARE(w.estado(), QString("M"));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    w.txtDts[3]->setFocus();
    w.txtDts[3]->selectAll();
    QTest::keyClicks(w.txtDts[3], "050125");
    if (w.chkDiskBanco->isChecked())
        pulsaCasilla(w.chkDiskBanco);
}

// Keys typed where the focus is, one by one, as a user types them.
void teclea(const QString& teclas)
{
    for (const QChar c : teclas)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

void TstVentanasRemesa::remesaCompleta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QStringList mostradas;
    {
        frmSelecRbosBanco w;
        w.muestraHoja = [&](const QString& f) { mostradas << f; };
        QCOMPARE(w.windowTitle(), QString("Selecciona Recibos para el Banco"));
        QCOMPARE(w.txtTxNif[0]->text(), QString("ADMINISTRADOR SL"));
        w.txtCdFin->setText("001");
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 001"));
        QCOMPARE(w.txtDts[4]->text() + w.txtDts[5]->text() + w.txtDts[6]->text() + w.txtDts[7]->text(), CccValido());
        w.txtTipLiq->setText("O");
        QCOMPARE(w.lblTipLiq->text(), QString("Liquidacion Ordinaria"));
        QVERIFY(w.sigue());
        QCOMPARE(w.estado(), QString("M"));
        QCOMPARE(w.Flex1->rowCount(), 3);
        // The grid's tool tip names the column the arrow keys reach.
        QStringList ayudas { w.Flex1->toolTip() };
        for (int c = SelCodCta; c < SelError; ++c) {
            QTest::keyClick(w.Flex1, Qt::Key_Right);
            ayudas << w.Flex1->toolTip();
        }
        QCOMPARE(ayudas,
            (QStringList { "Código Cuenta", "Fecha Confección del Movimiento", "Tipo de Vencimiento = Tipo de Liquidación",
                "Importe Recibo", "Nombre del Titular de la Cuenta que Paga el Recibo", "CCC de la Cuenta que Paga el Recibo",
                "Descripción del Error Encontrado" }));
        w.cambiaMarca(1);
        QCOMPARE(w.Flex1->item(1, SelMarca)->text(), QString());
        QCOMPARE(w.lblNormas->text(), QString("Seleccionados 2 por 12,00  EUROS"));
        // The presenter as the settings give it, each box under its caption.
        QCOMPARE(w.txtDts[0]->text() + "|" + w.txtDts[1]->text() + "|" + w.txtDts[2]->text(), QString("000|1234|5678"));
        QStringList rotulos;
        for (QLabel* l : w.findChildren<QLabel*>())
            for (int i : { 1, 2, 4, 5, 6, 7 })
                if (l->buddy() == w.txtDts[i])
                    rotulos << QString::number(i) + " " + l->text();
        rotulos.sort();
        QCOMPARE(rotulos, (QStringList { "1 Entidad", "2 Oficina", "4 Entidad", "5 Oficina", "6 DC", "7 Nº de la Cuenta" }));
        // A presenter typed here is neither checked nor kept.
        for (int i = 0; i < 3; ++i)
            w.txtDts[i]->selectAll();
        QTest::keyClicks(w.txtDts[0], "001");
        QTest::keyClicks(w.txtDts[1], "2100");
        QTest::keyClicks(w.txtDts[2], "0001");
        QCOMPARE(w.txtDts[0]->text() + "|" + w.txtDts[1]->text() + "|" + w.txtDts[2]->text(), QString("001|2100|0001"));
        e.cajas().teclea(kHojaRecibos).no();
        QVERIFY(MuestraActiva(w));
        TextosPintados normas(w.lblNormas);
        QCOMPARE(w.graba(), 2);
        QCOMPARE(w.estado(), QString("P"));
        // While the workbook is filled, the status line names each holder written.
        const qsizetype rellena = normas.vistos.lastIndexOf("Rellenando Hoja Excel");
        QVERIFY2(rellena >= 0, qPrintable(normas.vistos.join('|')));
        QCOMPARE(normas.vistos.mid(rellena + 1, 2), (QStringList { "TITULAR 005", "TITULAR 007" }));
        QCOMPARE(mostradas, QStringList { hojaRecibos() });
        QVERIFY(QFile::exists(hojaRecibos()));
        QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "TipLiq", "CdFin", "CdPro" }),
            (QStringList { "O|001|005", "O|001|007" }));
    }
    e.cajas().limpia();
    // A receipt prepared for an owner who no longer pays by bank: read, left off the
    // grid, and taken out of PreRbos with the rest.
    QVERIFY(AltaPagador("001", "008", "TITULAR 008", CccValido(), "CO"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "008", "8"), "001", "008"));
    frmConfecDkBanco w;
    QCOMPARE(w.windowTitle(), QString("Confección Disco de Recibos para el Banco"));
    QCOMPARE(w.txtCdAs->text(), QString("RM"));
    QCOMPARE(w.lblTxCdAs->text(), QString("REMESAS"));
    // A full template code takes a key only over the whole of it.
    w.txtCdAs->setFocus();
    w.txtCdAs->setSelection(1, 1);
    QTest::keyClick(w.txtCdAs, 'x');
    QCOMPARE(w.txtCdAs->text(), QString("RM"));
    w.txtCdAs->selectAll();
    QTest::keyClicks(w.txtCdAs, "rm");
    QCOMPARE(w.txtCdAs->text(), QString("RM"));
    QCOMPARE(w.txtPresen->text(), QString("ADMINISTRADOR SL"));
    QCOMPARE(w.txtDts[0]->text() + "|" + w.txtDts[1]->text() + "|" + w.txtDts[2]->text(), QString("000|1234|5678"));
    QCOMPARE(VlrIniSubfijoPresentador("G") + VlrIniEntidadPresentador("G") + VlrIniOficinaPresentador("G"),
        QString("00012345678"));
    // The folder the file goes to, as it is named on this computer.
    QCOMPARE(w.lblNameRemesa->text(), "Archivo: '" + RutaLocal(CarpetaRemesas()) + "'");
    QVERIFY(!w.lblNameRemesa->text().contains('\\'));
    w.txtFeDoc->setText("31/03/2024");
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QVERIFY(w.nuevo());
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 3);
    QCOMPARE(w.Flex1->item(0, ColTipo)->text(), QString("F"));
    w.cambiaMarca(0); // a heading row is never marked
    QCOMPARE(w.lblNormas->text(), QString("Hay 1 Fincas con 2 Propietarios. Total Rbos 12,00  EUROS"));
    w.sstDatos->setCurrentIndex(1);
    QCOMPARE(w.txtDts[4]->text(), QString("Rb240331.CSB"));
    for (int i = 0; i < 3; ++i)
        w.txtDts[i]->selectAll();
    QTest::keyClicks(w.txtDts[0], "001");
    QTest::keyClicks(w.txtDts[1], "2100");
    QTest::keyClicks(w.txtDts[2], "0001");
    w.txtDts[3]->setText("05/04/2024");
    w.txtDts[4]->setText(" RB.CSB ");
    w.chkDiskBanco->setChecked(false);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    RespondeResumen(e);
    QVERIFY(w.graba());
    QCOMPARE(w.txtDts[4]->text(), QString("RB.CSB"));
    QFile fichero(RutaLocal(CarpetaRemesas() + "RB.CSB"));
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    const LectorNorma19 l(fichero.readAll());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.registros.size(), 6);
    QCOMPARE(l.campo(4, 89, 98), QByteArray("0000001200"));
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 3);
    QVERIFY(w.isHidden());
}

void TstVentanasRemesa::desdeMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("titulo");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(qPrintable(motor + "selection")) << int(m) << "mnuSelecRbosBanco" << "SelecRbosBanco"
                                                       << "Selecciona Recibos para el Banco";
        QTest::newRow(qPrintable(motor + "remittance")) << int(m) << "mnuConfecDkBanco" << "ConfecDkBanco"
                                                        << "Confección Disco de Recibos para el Banco";
    }
}

// Each menu item asks for its permission; granted, its window opens.
void TstVentanasRemesa::desdeMenu()
{
    VELMOR_MOTOR();
    QFETCH(QString, menu);
    QFETCH(QString, programa);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion(menu);
    QVERIFY(a && a->isEnabled());
    QStringList vistas;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(v); d && d->isVisible() && d->isModal()) {
                vistas << d->windowTitle();
                d->close();
            }
    });
    reloj.start(10);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', ?, '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva, programa }));
    a->trigger();
    reloj.stop();
    QCOMPARE(vistas, QStringList { titulo });
}

// The whole remittance from the keyboard: the entry date proposed in the working year,
// Grabar only on the presenter's page, which proposes the file name and leaves the due
// date to be typed, the presenter kept from the last remittance, and one closing box
// naming the files written with their figures.
// The presenter's bank goes into the file as the settings give it, their own default
// included, with no question.
void TstVentanasRemesa::grabaDesdeLaRejilla()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    const bool indicado = caso == "banco indicado";
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    if (indicado) {
        VlrIniSubfijoPresentador("P", "000");
        VlrIniEntidadPresentador("P", "2038");
        VlrIniOficinaPresentador("P", "9100");
    }
    const auto limites = LimitesEjercicioDeTrabajo();
    QVERIFY(limites);
    // Today is later than the working year 24: its last day is typed.
    QVERIFY(QDate::currentDate() > limites->second);
    const QString fecha = FechaLarga(limites->second);
    const QString nombre = "Rb" + limites->second.toString("yyMMdd") + ".CSB";
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.txtFeDoc->text(), FechaLarga(QDate::currentDate()));
    QCOMPARE(QApplication::focusWidget(), w.txtCdAs);
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClicks(w.txtFeDoc, limites->second.toString("ddMMyy"));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdNew);
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(e.cajas().textos().filter("Posterior a"), QStringList());
    QCOMPARE(w.lblNormas->text(), QString("Hay 1 Fincas con 3 Propietarios. Total Rbos 18,00  EUROS"));
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    QVERIFY(!w.cmdGraba->isEnabled());
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.txtDts[4]->text(), nombre);
    QCOMPARE(w.txtDts[3]->text(), QString("__/__/____"));
    w.txtDts[3]->setFocus(Qt::TabFocusReason);
    w.txtDts[3]->selectAll();
    teclea(limites->second.toString("ddMMyy"));
    QTest::keyClick(w.txtDts[3], Qt::Key_Return);
    QCOMPARE(w.txtDts[3]->text(), fecha);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si(); // permission, diskette ready
    RespondeResumen(e);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY(w.isHidden());
    const QString fichero = RutaLocal(CarpetaRemesas() + nombre);
    const QString copia = RutaLocal("A:\\" + nombre);
    const QStringList resumen { "Hasta hacer 'Form' informativo ... Tomar NOTA:", "Hecho Soporte con los Siguientes Datos:",
        "Nº de Ordenantes: 1", "Total Importe Recibos 18,00", "Nº Domiciliaciones 3", "Nº Registros o Lineas: 7",
        "¿Lo recuerda?" };
    // The diskette question, Yes by default.
    const QString t = "¿Está preparado el Disco para grabar 'A:\\" + nombre + "'?";
    const auto disco = std::find_if(e.cajas().cajas().cbegin(), e.cajas().cajas().cend(),
        [&](const Caja& c) { return c.titulo == t; });
    QVERIFY(disco != e.cajas().cajas().cend());
    QCOMPARE(disco->texto, SaltosDeLinea(6) + t + SaltosDeLinea(5));
    QCOMPARE(disco->estilo, vbYesNo + vbQuestion);
    QCOMPARE(e.cajas().textos().mid(e.cajas().textos().size() - 7), resumen);
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    const LectorNorma19 l(datos);
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.registros.size(), 7);
    QCOMPARE(l.campo(0, 89, 96), QByteArray(indicado ? "20389100" : "12345678"));
    const QByteArray dia = limites->second.toString("ddMMyy").toLatin1();
    QCOMPARE(l.campo(1, 17, 28), dia + dia); // the file's date, every receipt charged that day
    QCOMPARE(l.campo(6, 89, 98), QByteArray("0000001800"));
    QFile c(copia);
    QVERIFY(c.open(QIODevice::ReadOnly));
    QCOMPARE(c.readAll(), datos);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 4);
}

void TstVentanasRemesa::cajasDelBanco_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("cajas");
    QTest::addColumn<QString>("foco");
    QTest::newRow("remittance, a full suffix stays") << "remesa" << "00120389100" << "001|2100|0001" << "txtDts0";
    QTest::newRow("remittance, short suffix stays") << "remesa" << "01" << "01|2100|0001" << "txtDts0";
    QTest::newRow("selection, a full suffix stays") << "seleccion" << "00120389100" << "001|2100|0001" << "txtDts0";
    QTest::newRow("remittance, Enter after each") << "remesa" << "001\r2038\r9100\r" << "001|2038|9100" << "txtDts3";
    QTest::newRow("remittance, Enter after a short suffix") << "remesa" << "01\r" << "01|2100|0001" << "txtDts1";
    QTest::newRow("selection, Enter after each") << "seleccion" << "001\r2038\r9100\r" << "001|2038|9100" << "txtDts3";
}

namespace
{

// The remittance ("remesa") or the selection window on its presenter's page, the focus
// in the suffix; its boxes in dts.
void abrePresentador(EntornoPrueba& e, const QString& ventana, std::unique_ptr<VentanaImpresion>& w, QLineEdit**& dts)
{
    VlrIniSubfijoPresentador("P", "001");
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0001");
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    if (ventana == "remesa") {
        QVERIFY(preparaTodos());
        auto* r = new frmConfecDkBanco;
        w.reset(r);
        r->show();
        QVERIFY(QTest::qWaitForWindowActive(r));
        r->txtFeDoc->setText("31/03/2024");
        QVERIFY(r->nuevo());
        QTest::keyClick(r->Flex1, Qt::Key_Return); // Enter in the grid opens the presenter's page
        dts = r->txtDts;
    } else {
        auto* r = new frmSelecRbosBanco;
        w.reset(r);
        r->show();
        QVERIFY(QTest::qWaitForWindowActive(r));
        r->txtCdFin->setText("001");
        r->txtTipLiq->setText("O");
        QVERIFY(r->sigue());
        r->sstDatos->setCurrentIndex(1);
        r->txtDts[0]->setFocus();
        dts = r->txtDts;
    }
    QCOMPARE(QApplication::focusWidget(), dts[0]);
}

} // namespace

// The presenter's bank boxes keep the focus when full: Enter moves on.
void TstVentanasRemesa::cajasDelBanco()
{
    QFETCH(QString, ventana);
    QFETCH(QString, teclas);
    QFETCH(QString, cajas);
    QFETCH(QString, foco);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    std::unique_ptr<VentanaImpresion> w;
    QLineEdit** dts = nullptr;
    abrePresentador(e, ventana, w, dts);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(dts[0]->hasSelectedText());
    teclea(teclas);
    QCOMPARE(dts[0]->text() + "|" + dts[1]->text() + "|" + dts[2]->text(), cajas);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
}

void TstVentanasRemesa::ayudaAlPasar_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("ayuda");
    for (const char* ventana : { "remesa", "seleccion" }) {
        QTest::addRow("%s suffix", ventana) << ventana << 0 << "Sufijo del Presentador del Soporte Magnético";
        QTest::addRow("%s bank", ventana) << ventana << 1 << "Banco o Entidad donde se Presentará el Soporte Magnético";
        QTest::addRow("%s branch", ventana) << ventana << 2 << "Oficina del Banco donde se Presentará el Soporte Magnético";
    }
    QTest::newRow("remesa due date") << "remesa" << 3 << "Vencimiento del Soporte (Si diferente al memorizado)";
    QTest::newRow("remesa file name") << "remesa" << 4 << "Nombre donde grabar el Soporte Magnético";
}

// The pointer over a presenter's box writes its help, the focus elsewhere.
void TstVentanasRemesa::ayudaAlPasar()
{
    QFETCH(QString, ventana);
    QFETCH(int, caja);
    QFETCH(QString, ayuda);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    std::unique_ptr<VentanaImpresion> w;
    QLineEdit** dts = nullptr;
    abrePresentador(e, ventana, w, dts);
    if (QTest::currentTestFailed())
        return;
    w->lblNormas->clear();
    PasaRaton(dts[caja]);
    QCOMPARE(w->lblNormas->text(), ayuda);
}

// The entry date proposed is today's, whatever the charges and the working year; a
// date after the working year is refused at Continue, before anything is gathered.
void TstVentanasRemesa::fechaDeHoy()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.txtFeDoc->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    e.cajas().aceptaAvisos();
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
    QCOMPARE(e.cajas().cajas().value(0).titulo, QString("Función 'FechaDentroLimites'"));
    QVERIFY2(e.cajas().textos().value(0).contains("Esa fecha es Posterior a:"), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(w.estado(), QString("P"));
    QVERIFY(w.txtFeDoc->hasFocus());
}

// An entry date typed, then focused and selected, is taken by Alt+N (Nuevo) as it
// stands.
void TstVentanasRemesa::fechaPropuestaConAtajo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtFeDoc, "300324");
    const QString propuesta = QStringLiteral("30/03/2024");
    w.txtCdAs->setFocus(Qt::TabFocusReason);
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(w.txtFeDoc->selectedText(), w.txtFeDoc->text());
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.txtFeDoc, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.estado(), QString("M"));
    QCOMPARE(w.txtFeDoc->text(), propuesta);
    QCOMPARE(e.cajas().textos().filter("Fecha", Qt::CaseInsensitive).filter("Logica", Qt::CaseInsensitive), QStringList());
}

// A remittance of three properties from the menu, as the user types it: the entry of
// each property, its counters, the receipts cancelled with their credits, the bank
// debit of each property's total (none for a total of zero), a line the user unmarked
// left pending, and the yearly sums of the new lines.
void TstVentanasRemesa::asientosDesdeLaVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const QList<std::tuple<QString, QString, QStringList>> fincas { { "001", "007", { "10", "20", "30", "40" } },
        { "002", "009", { "5" } }, { "003", "011", { "0" } } };
    QHash<QString, qint32> recibos; // by owner's account
    for (const auto& [fin, seccion, importes] : fincas) {
        QVERIFY(AltaFincaRemesa(fin, "001", seccion));
        for (int i = 0; i < importes.size(); ++i) {
            const QString pro = QString("%1").arg(5 + i, 3, 10, QChar('0'));
            QVERIFY(AltaPagador(fin, pro, "TITULAR " + fin + pro));
            const qint32 r = AltaRecibo(fin, pro, importes[i]);
            QVERIFY(AltaPreparado(r, fin, pro));
            recibos.insert(Mayores().MayorPropietario + fin + pro, r);
        }
    }
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'S0000001H' WHERE EM_KeyEmp = ?",
        { Estado().KeyEmpActiva }));
    VlrIniSubfijoPresentador("P", "000");
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    // Read while the session the window posted in is still open.
    const auto asientos = [&] {
        const Base d = DalVex();
        const auto numeros = [&](const QString& campo) {
            return ValorUnico(d, "SELECT MIN(" + campo + ") FROM " + d.tabla("Movtos") + " WHERE CdAs = 'RM'").toInt();
        };
        const int as = numeros("NdAs");
        const int nc = numeros("NdCancel");
        QVERIFY(as > 0 && nc > 0);
        const auto linea = [&](int n, int orden, const QString& cdCt, bool credito, const QString& txCo) {
            return QStringList { QString::number(as + n), QString::number(orden), cdCt, credito ? "H" : "D",
                credito ? "C" : "P", credito ? "31/03/2024" : "<null>", credito ? QString::number(nc + n) : "<null>", "M",
                "RM", "31/03/2024", "RM00000" + QString::number(n + 1), "05/04/2024", credito ? "RM" : "V",
                credito ? "N19" : "NMOD", credito ? "S" : "N", txCo, QStringList { "007", "009", "011" }.at(n) }
                .join('|');
        };
        const QStringList campos { "NdAs", "OrdAsto", "CdCt", "DoH", "CSiCan", "EfCan", "NdCancel", "TipoMvto", "CdAs",
            "Chafe", "CdDo", "Vto", "TipVto", "TipoDoc", "EstaHecho", "TxCo", "CdSe" };
        QCOMPARE(Filas(d, "Movtos", campos, "CdAs = 'RM'"),
            (QStringList { linea(0, 1, "4302001005", true, "COBRO RBO"), linea(0, 2, "4302001006", true, "COBRO RBO"),
                linea(0, 3, "4302001007", true, "COBRO RBO"), linea(0, 4, "5722007", false, "Norma 19: 3 Efectos"),
                linea(1, 1, "4302002005", true, "COBRO RBO"), linea(1, 2, "5722009", false, "Norma 19: 1 Efectos"),
                linea(2, 1, "4302003005", true, "COBRO RBO") }));
        QStringList importes;
        for (auto q = Consulta(d, "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdAs = 'RM' ORDER BY NdAs, OrdAsto");
             q && q->next();)
            importes << FormateaImporte(ImporteDe(q->value(0))).trimmed();
        QCOMPARE(importes, (QStringList { "10,00", "20,00", "30,00", "60,00", "5,00", "5,00", "0,00" }));
        // Each receipt cancelled with its credit; the unmarked one still pending.
        QStringList estados;
        for (const auto& [cdCt, recno] : recibos.asKeyValueRange())
            estados << Filas(d, "Movtos", { "CdCt", "CSiCan", "EfCan", "NdCancel" }, "RECNO = ?", { recno });
        estados.sort();
        QCOMPARE(estados,
            (QStringList { "4302001005|C|31/03/2024|" + QString::number(nc), "4302001006|C|31/03/2024|" + QString::number(nc),
                "4302001007|C|31/03/2024|" + QString::number(nc), "4302001008|P|<null>|<null>",
                "4302002005|C|31/03/2024|" + QString::number(nc + 1), "4302003005|C|31/03/2024|" + QString::number(nc + 2) }));
        for (const QString cta : { "5722007", "5722009", "4302001005", "4302002005" })
            QVERIFY2(Cuenta(d, "SubCta24", "CdCt = ?", { cta }) == 1, qPrintable(cta));
        QCOMPARE(Cuenta(d, "SubCta24", "CdCt = '5722011'"), 0);
    };
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    e.cajas().aceptaAvisos();
    QVERIFY(EnVentanaDelMenu<frmConfecDkBanco>(principal.accion("mnuConfecDkBanco"), [&](frmConfecDkBanco& w) {
        QVERIFY(w.txtCdAs->hasFocus());
        QTest::keyClick(w.txtCdAs, Qt::Key_Return);
        QVERIFY(w.txtFeDoc->hasFocus());
        teclea("310324");
        QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
        QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
        QVERIFY(w.txtTxCo->hasFocus());
        w.txtTxCo->selectAll();
        teclea("cobro rbo");
        QTest::keyClick(w.txtTxCo, Qt::Key_Return);
        e.cajas().si(); // the date is far from today
        QTest::keyClick(w.cmdNew, Qt::Key_Space);
        QCOMPARE(w.estado(), QString("M"));
        QTableWidget* g = w.Flex1;
        int fila = -1;
        for (int f = 0; f < g->rowCount(); ++f)
            if (TextoCeldaFlex(g, f, ColCdFin) == "001" && TextoCeldaFlex(g, f, ColCdPro) == "008")
                fila = f;
        QVERIFY(fila > 0);
        g->scrollTo(g->model()->index(fila, ColNombre));
        const QPoint p = g->visualRect(g->model()->index(fila, ColNombre)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(TextoCeldaFlex(g, fila, ColMarca), QString());
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(w.sstDatos->currentIndex(), 1);
        w.txtDts[3]->setFocus(Qt::TabFocusReason);
        w.txtDts[3]->selectAll();
        teclea("050424");
        QTest::keyClick(w.txtDts[3], Qt::Key_Return);
        QCOMPARE(w.txtDts[3]->text(), QString("05/04/2024"));
        w.chkDiskBanco->setChecked(false);
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        e.cajas().si(); // permission
        RespondeResumen(e);
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY2(w.isHidden(), qPrintable(e.cajas().textos().join(" | ")));
        asientos();
    }));
}

// The ordering party's page as property codes are typed in the selection window from
// the menu: suffix, tax id with its name in the directory and bank account of each
// property; a property without client account, one whose account has no bank account
// and a code of no property keep what the page held. The property search from F4, and
// the page's fields from the keyboard: digits only, Enter to the next and from the
// last to Grabar, Escape restoring a changed one, else leaving for Deshacer.
void TstVentanasRemesa::datosDelOrdenante()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const MayoresFinca& m = Mayores();
    QVERIFY(AltaFinca("002", { { "Sufijo", "002" } }));
    QVERIFY(AltaCuentaFinca(m.MayorFinca + "002", "COMUNIDAD 002", "BANCO DOS", "20380001112222333344", "N0000000N"));
    QVERIFY(AltaCuentaFinca(m.MayorClientes + "002", "CLIENTES 002"));
    QVERIFY(AltaFinca("003", { { "Sufijo", "003" } }));
    QVERIFY(AltaCuentaFinca(m.MayorFinca + "003", "COMUNIDAD 003", "BANCO TRES", "30580001112222333344", "T0000000T"));
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET CCC = NULL WHERE CdCt = ?", { m.MayorFinca + "002" }));
    QVERIFY(AltaNif("ES", "N0000000N", "NOMBRE"));
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_TxNif = NULL WHERE DN_Nif = 'N0000000N'"));
    const qint64 recno002
        = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { m.MayorFinca + "002" }).toLongLong();
    QList<PeticionBusca> pedidas;
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return recno002;
    });
    const auto restaura = qScopeGuard([&] { PonBuscador(antes); });
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    e.cajas().aceptaAvisos();
    QVERIFY(EnVentanaDelMenu<frmSelecRbosBanco>(principal.accion("mnuSelecRbosBanco"), [&](frmSelecRbosBanco& w) {
        const auto pagina = [&w] {
            QStringList r { w.txtNif[1]->text(), w.txtTxNif[1]->text() };
            for (int i = 3; i < 8; ++i)
                r << w.txtDts[i]->text();
            return r.join('|');
        };
        QCOMPARE(w.txtNif[0]->text() + "|" + w.txtTxNif[0]->text(), QString("S0000001H|ADMINISTRADOR SL"));
        QVERIFY(w.txtCdFin->hasFocus());
        QTest::keyClicks(w.txtCdFin, "001");
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 001"));
        const QString de001 = "H12345678|Texto o Nombre NIF inexistente|001|2100|0418|45|0200051332";
        QCOMPARE(pagina(), de001);
        // No client account: its name line; the suffix follows, the rest stays.
        w.txtCdFin->selectAll();
        QTest::keyClicks(w.txtCdFin, "003");
        QCOMPARE(w.lblTxFin->text(), "Cuenta " + m.MayorClientes + "003 INEXISTENTE");
        QCOMPARE(pagina(), QString(de001).replace("|001|", "|003|"));
        // No bank account: the title and tax id; the bank fields stay.
        w.txtCdFin->selectAll();
        QTest::keyClicks(w.txtCdFin, "002");
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 002"));
        QCOMPARE(pagina(), QString("N0000000N|Nombre NIF con valor Nulo|002|2100|0418|45|0200051332"));
        w.txtCdFin->selectAll();
        QTest::keyClicks(w.txtCdFin, "009");
        QCOMPARE(w.lblTxFin->text(), QString("Finca Inexistente"));
        QCOMPARE(pagina(), QString("N0000000N|Nombre NIF con valor Nulo|002|2100|0418|45|0200051332"));
        // The search lists the properties' own accounts and writes the chosen code.
        QTest::keyClick(w.txtCdFin, Qt::Key_F4);
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(QStringList({ pedidas[0].tabla, pedidas[0].campos, pedidas[0].campoOrden, pedidas[0].operador,
                     pedidas[0].valorDesde }),
            (QStringList { "Cuenta", "Recno, CdCt, TxCt, CtaSgte, Nif ", "CdCt", "Like", m.MayorFinca }));
        QCOMPARE(w.txtCdFin->text(), QString("002"));
        QVERIFY(w.txtCdFin->hasFocus());
        w.txtCdFin->selectAll();
        QTest::keyClicks(w.txtCdFin, "001");
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("M"));
        QTabBar* b = w.sstDatos->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        w.txtDts[0]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(QApplication::focusWidget(), w.txtDts[i]);
            QTest::keyClick(w.txtDts[i], Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), w.cmdGraba);
        w.txtDts[4]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        teclea("9a8,");
        QCOMPARE(w.txtDts[4]->text(), QString("98"));
        QTest::keyClick(w.txtDts[4], Qt::Key_Escape);
        QCOMPARE(w.txtDts[4]->text(), QString("2100"));
        QVERIFY(w.txtDts[4]->hasFocus());
        QTest::keyClick(w.txtDts[4], Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w.cmdUndo);
        QCOMPARE(w.estado(), QString("M"));
    }));
}

// The remittance window's checks from the menu: the template line as its code is typed
// (a part of the setting's code sought as typed, a counter not automatic or that
// controls the day), New refused with the template's, the date's and the concept's
// messages and the focus on the field; the presenter's name as the tax id is typed;
// the file name proposed from the entry date, a typed one kept; Grabar refused when every
// receipt carries an error, nothing written.
void TstVentanasRemesa::comprobacionesDeLaRemesa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s, { "-5", "-6", "-7" }));
    QVERIFY(preparaTodos());
    QVERIFY(AltaNif("ES", "N0000000N", "NOMBRE"));
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_TxNif = NULL WHERE DN_Nif = 'N0000000N'"));
    const Base d = DalVex();
    const auto contador = [&](const QString& auto_, const QString& dia) {
        return Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntAuto = ?, CtrlDia = ? WHERE CdCnt = 'RM'",
            { auto_, dia });
    };
    VlrIniSubfijoPresentador("P", "000");
    VlrIniEntidadPresentador("P", "2100");
    VlrIniOficinaPresentador("P", "0418");
    const QStringList antes = Bases();
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    e.cajas().aceptaAvisos();
    QVERIFY(EnVentanaDelMenu<frmConfecDkBanco>(principal.accion("mnuConfecDkBanco"), [&](frmConfecDkBanco& w) {
        QLineEdit* cdAs = w.txtCdAs;
        QVERIFY(cdAs->hasFocus());
        const auto codigo = [&](const QString& teclas, const QString& linea) {
            cdAs->selectAll();
            QTest::keyClick(cdAs, Qt::Key_Backspace);
            QTest::keyClicks(cdAs, teclas);
            QCOMPARE(w.lblTxCdAs->text(), linea);
            QCOMPARE(w.lblNormas->text(), linea);
        };
        codigo("", "Indicar Asiento de la Remesa");
        codigo("r", "Código Asiento Inexistente");
        codigo("x", "El Asiento no esta en las Constantes");
        QVERIFY(contador("N", "N"));
        codigo("rm", "En 'KUM' el contador de Remesas debe ser Automático");
        QVERIFY(contador("S", "S"));
        codigo("rm", "En 'KUM' el contador de Remesas no debe controlar el dia");
        // New refuses with the template's text, the focus on the code.
        e.cajas().limpia();
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas()[0].titulo, QString("En 'KUM' el contador de Remesas no debe controlar el dia"));
        QCOMPARE(e.cajas().cajas()[0].estilo & 0xF0, int(vbInformation));
        QVERIFY(cdAs->hasFocus());
        QVERIFY(contador("S", "N"));
        codigo("rm", "REMESAS");
        w.txtFeDoc->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(w.txtFeDoc, Qt::Key_Backspace);
        e.cajas().limpia();
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(), QStringList { "Indicar Fecha del Asiento de Remesa" });
        QVERIFY(w.txtFeDoc->hasFocus());
        teclea("150324");
        QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
        QCOMPARE(w.txtFeDoc->text(), QString("15/03/2024"));
        QVERIFY(w.txtTxCo->hasFocus());
        w.txtTxCo->selectAll();
        teclea(" ");
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        e.cajas().si(); // the date is far from today
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        QCOMPARE(e.cajas().textos().last(), QString("Indicar Concepto Movimiento y Disco"));
        QVERIFY(w.txtTxCo->hasFocus());
        w.txtTxCo->selectAll();
        teclea("cobro");
        QTest::keyClick(w.txtTxCo, Qt::Key_Return);
        QVERIFY(w.cmdNew->hasFocus());
        e.cajas().aceptaAvisos();
        e.cajas().si(); // the date is far from today
        QTest::keyClick(w.cmdNew, Qt::Key_Space);
        QCOMPARE(w.estado(), QString("M"));
        QTabBar* b = w.sstDatos->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        QCOMPARE(w.txtDts[4]->text(), QString("Rb240315.CSB"));
        QVERIFY(w.txtDts[0]->hasFocus());
        // The presenter's name follows the tax id typed.
        QCOMPARE(w.txtPresen->text(), QString("ADMINISTRADOR SL"));
        w.txtNif->selectAll();
        QTest::keyClicks(w.txtNif, "N0000000N");
        QCOMPARE(w.txtPresen->text(), QString("Nombre NIF con valor Nulo"));
        w.txtNif->selectAll();
        QTest::keyClicks(w.txtNif, "Z1");
        QCOMPARE(w.txtPresen->text(), QString("Texto o Nombre NIF inexistente"));
        w.txtNif->selectAll();
        QTest::keyClicks(w.txtNif, "S0000001H");
        QCOMPARE(w.txtDts[3]->text(), QString("__/__/____"));
        w.txtDts[3]->setFocus(Qt::TabFocusReason);
        w.txtDts[3]->selectAll();
        teclea("150324");
        QTest::keyClick(w.txtDts[3], Qt::Key_Return);
        // Every receipt has a negative amount: nothing to write.
        e.cajas().limpia();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(), QStringList { "No existe ninguna línea con la que hacer un soporte" });
        QCOMPARE(e.cajas().cajas()[0].estilo & 0xF0, int(vbExclamation));
        QCOMPARE(w.estado(), QString("M"));
        QVERIFY(w.isVisible());
        QCOMPARE(Bases(), antes);
        // A name typed stays when the window comes back to the page with another date.
        w.txtDts[4]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        teclea("mio.csb");
        QCOMPARE(w.txtDts[4]->text(), QString("MIO.CSB"));
        QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("P"));
        w.txtFeDoc->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        teclea("200324");
        QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
        e.cajas().si();
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("M"));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        QCOMPARE(w.txtDts[4]->text(), QString("MIO.CSB"));
    }));
}


// The criteria typed from the keyboard: Enter walks the fields, the type takes only
// its four letters, Escape restores a changed field and otherwise leaves for Salir,
// and coming back to the property ticks the included-receipts box again.
void TstVentanasRemesa::teclasDeLosCriterios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.estado(), QString("P"));
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Codigo Finca"));
    QCOMPARE(w.txtTipLiq->text(), QString("T"));
    QCOMPARE(w.lblTipLiq->text(), QString("Cualquier Liquidacion"));
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtCdFin, "009");
    QCOMPARE(w.lblTxFin->text(), QString("Finca Inexistente"));
    QCOMPARE(w.lblNormas->text(), QString("Finca Inexistente"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.chkIncluidos->setChecked(false);
    w.txtCdFin->setFocus();
    QVERIFY(w.chkIncluidos->isChecked());
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 001"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtTipLiq->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtTipLiq, 'x');
    QCOMPARE(w.txtTipLiq->text(), QString("T"));
    QCOMPARE(w.txtTipLiq->selectedText(), QString("T"));
    QTest::keyClick(w.txtTipLiq, 'o');
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidacion Ordinaria"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Escape);
    QCOMPARE(w.txtTipLiq->text(), QString("T"));
    QTest::keyClick(w.txtTipLiq, 'e');
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidacion Extraordinaria"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QVERIFY(w.txtFecha[0]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Fecha Inicial de los Movimientos: (Vacio = desde el Inicio)"));
    QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
    QVERIFY(w.txtFecha[1]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Fecha Final de los Movimientos: (Vacio = Hasta el Final)"));
    QTest::keyClick(w.txtFecha[1], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    // A typed date stays on Escape; a second Escape leaves for Salir.
    w.txtFecha[0]->setFocus();
    QTest::keyClicks(w.txtFecha[0], "150124");
    const QString tecleada = w.txtFecha[0]->text();
    QTest::keyClick(w.txtFecha[0], Qt::Key_Escape);
    // Entered again: the typed date in its entry form, wholly selected.
    QCOMPARE(w.txtFecha[0]->text(), FormateaFechaCorta(tecleada));
    QCOMPARE(w.txtFecha[0]->selectedText(), w.txtFecha[0]->text());
    QVERIFY(w.txtFecha[0]->hasFocus());
    QTest::keyClick(w.txtFecha[0], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QCOMPARE(w.txtFecha[0]->text(), QString("15/01/2024"));
    // Coming back to it, the date is in short form and Escape leaves at once.
    w.txtFecha[0]->setFocus();
    QCOMPARE(w.txtFecha[0]->text(), FormateaFechaCorta("15/01/2024"));
    QTest::keyClick(w.txtFecha[0], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtCdDo->setFocus();
    QTest::keyClicks(w.txtCdDo, "lq");
    QCOMPARE(w.txtCdDo->text(), QString("LQ"));
    QCOMPARE(w.lblCdDo->text(), QString("Liquidaciones que empiezen por LQ"));
    QTest::keyClick(w.txtCdDo, Qt::Key_Return);
    QVERIFY(w.cmdSigue->hasFocus());
    w.txtCdDo->setFocus();
    QTest::keyClick(w.txtCdDo, Qt::Key_Backspace);
    QCOMPARE(w.lblCdDo->text(), QString("Cualquier Liquidacion"));
}

// The remittance grid under the mouse: a double click takes a receipt out and back,
// a heading row keeps its place, the tool tip follows the cell, ordering by the
// amount sorts the figures as numbers, and Enter opens the presenter's page.
void TstVentanasRemesa::rejillaDeLaRemesa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s, { "10", "9", "100" }));
    QVERIFY(preparaTodos());
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    reune(e, w);
    QCOMPARE(w.estado(), QString("M"));
    QTableWidget* g = w.Flex1;
    QCOMPARE(g->rowCount(), 4);
    const QString todos = "Hay 1 Fincas con 3 Propietarios. Total Rbos 119,00  EUROS";
    QCOMPARE(w.lblNormas->text(), todos);
    const auto dobleClic = [g](int fila) {
        g->scrollTo(g->model()->index(fila, ColNombre));
        const QPoint p = g->visualRect(g->model()->index(fila, ColNombre)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    };
    const QString marca = TextoCeldaFlex(g, 1, ColMarca);
    QVERIFY(!marca.isEmpty());
    dobleClic(1);
    QCOMPARE(TextoCeldaFlex(g, 1, ColMarca), QString());
    QCOMPARE(g->item(1, ColNombre)->background().color(), QColor(255, 128, 128));
    QCOMPARE(w.lblNormas->text(), QString("Hay 1 Fincas con 2 Propietarios. Total Rbos 109,00  EUROS"));
    dobleClic(1);
    QCOMPARE(TextoCeldaFlex(g, 1, ColMarca), marca);
    QCOMPARE(g->item(1, ColNombre)->background().color(), QColor(255, 255, 255));
    QCOMPARE(w.lblNormas->text(), todos);
    dobleClic(0);
    QCOMPARE(TextoCeldaFlex(g, 0, ColTipo), QString("F"));
    QCOMPARE(TextoCeldaFlex(g, 0, ColMarca), QString());
    QCOMPARE(w.lblNormas->text(), todos);
    // The tool tip names what the current cell holds.
    const QList<std::tuple<int, int, QString>> ayudas { { 0, ColNombre, "Nombre de la Finca" },
        { 1, ColNombre, "Nombre del Propietario" }, { 1, ColVto, "Dia Vencimiento Teorico del Recibo" },
        { 2, ColImporte, "Importe Recibo, Impuestos Incluidos" } };
    for (const auto& [fila, columna, ayuda] : ayudas) {
        g->setCurrentCell(fila, columna);
        QCOMPARE(g->toolTip(), ayuda);
    }
    // Several rows of the amount column chosen: ordered as figures.
    QVERIFY(!w.cmdOrden->isEnabled());
    g->setCurrentCell(0, ColImporte);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier,
        g->visualRect(g->model()->index(3, ColImporte)).center());
    QVERIFY(w.cmdOrden->isEnabled());
    w.cmdOrden->click();
    QStringList orden;
    for (int f = 0; f < g->rowCount(); ++f)
        if (TextoCeldaFlex(g, f, ColTipo) == QLatin1String("P"))
            orden << TextoCeldaFlex(g, f, ColCdPro);
    QCOMPARE(orden, (QStringList { "006", "005", "007" }));
    QVERIFY(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w.txtDts[0]);
    QCOMPARE(w.lblNormas->text(), QString("Sufijo del Presentador del Soporte Magnético"));
    // Back on the grid's page, the grid takes the focus and the totals are shown again.
    QTest::mouseClick(w.sstDatos->tabBar(), Qt::LeftButton, {}, w.sstDatos->tabBar()->tabRect(0).center());
    QCOMPARE(QApplication::focusWidget(), g);
    QCOMPARE(w.lblNormas->text(), todos);
}

// The remittance window's fields from the keyboard: their help lines, Enter order,
// Escape restoring the code and the bank but keeping a typed concept, and leaving
// for Salir or Deshacer when nothing changed.
void TstVentanasRemesa::teclasDeLaRemesa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(preparaTodos());
    VlrIniEntidadPresentador("P", "2038");
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    QVERIFY(w.txtCdAs->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), w.lblTxCdAs->text());
    QTest::keyClick(w.txtCdAs, 'x');
    QCOMPARE(w.txtCdAs->text(), QString("X"));
    QTest::keyClick(w.txtCdAs, Qt::Key_Escape);
    QCOMPARE(w.txtCdAs->text(), QString("RM"));
    QCOMPARE(w.lblTxCdAs->text(), QString("REMESAS"));
    QTest::keyClick(w.txtCdAs, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtCdAs->setFocus();
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QVERIFY(w.txtFeDoc->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha del Asiento de Remesa"));
    const QString corta = w.txtFeDoc->text();
    QCOMPARE(corta, FormateaFechaCorta(FechaLarga(QDate::currentDate())));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFeDoc->setFocus();
    QCOMPARE(w.txtFeDoc->text(), corta);
    // A typed date stays on Escape and becomes the value to come back to.
    QTest::keyClicks(w.txtFeDoc, "300324");
    const QString tecleada = w.txtFeDoc->text();
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    // Entered again: the typed date in its entry form, wholly selected.
    QCOMPARE(w.txtFeDoc->text(), FormateaFechaCorta(tecleada));
    QCOMPARE(w.txtFeDoc->selectedText(), w.txtFeDoc->text());
    QVERIFY(w.txtFeDoc->hasFocus());
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QCOMPARE(w.txtFeDoc->text(), QString("30/03/2024"));
    w.txtFeDoc->setFocus();
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.txtTxCo->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Concepto Cobro Recibo Propietario"));
    QTest::keyClicks(w.txtTxCo, "cobro rbo");
    QTest::keyClick(w.txtTxCo, Qt::Key_Escape);
    QCOMPARE(w.txtTxCo->text(), QString("COBRO RBO"));
    QVERIFY(w.txtTxCo->hasFocus());
    QTest::keyClick(w.txtTxCo, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtTxCo->setFocus();
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QVERIFY(w.cmdNew->hasFocus());
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
    QCOMPARE(w.estado(), QString("M"));
    QVERIFY(w.Flex1->hasFocus());
    QVERIFY(!w.cmdGraba->isEnabled());
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(w.txtDts[0]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Sufijo del Presentador del Soporte Magnético"));
    QVERIFY(w.txtDts[4]->text().startsWith("Rb") && w.txtDts[4]->text().endsWith(".CSB"));
    QTest::keyClicks(w.txtDts[0], "a1-2,");
    QCOMPARE(w.txtDts[0]->text(), QString("12"));
    QTest::keyClick(w.txtDts[0], Qt::Key_Return);
    QVERIFY(w.txtDts[1]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Banco o Entidad donde se Presentará el Soporte Magnético"));
    QTest::keyClicks(w.txtDts[1], "9");
    QTest::keyClick(w.txtDts[1], Qt::Key_Escape);
    QCOMPARE(w.txtDts[1]->text(), QString("2038"));
    QTest::keyClick(w.txtDts[1], Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());
    w.txtDts[2]->setFocus();
    QCOMPARE(w.lblNormas->text(), QString("Oficina del Banco donde se Presentará el Soporte Magnético"));
    QTest::keyClick(w.txtDts[2], Qt::Key_Return);
    QVERIFY(w.txtDts[3]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Vencimiento del Soporte (Si diferente al memorizado)"));
    QTest::keyClick(w.txtDts[3], Qt::Key_Return);
    QVERIFY(w.txtDts[4]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Nombre donde grabar el Soporte Magnético"));
    QTest::keyClicks(w.txtDts[4], "rb.csb");
    QCOMPARE(w.txtDts[4]->text(), QString("RB.CSB"));
    QTest::keyClick(w.txtDts[4], Qt::Key_Return);
    QVERIFY(w.cmdGraba->hasFocus());
}

void TstVentanasRemesa::criteriosRechazados_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("finca");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        const auto fila = [&](const char* nombre) { return &(QTest::newRow(qPrintable(motor + nombre)) << int(m)); };
        *fila("no property") << "" << "T" << "" << "" << "Indicar Codigo de la Finca" << "txtCdFin";
        *fila("unknown property") << "009" << "T" << "" << "" << "Finca Inexistente" << "txtCdFin";
        *fila("type") << "001" << "X" << "" << "" << "Liquidaciones solo 'O'rdinarias, 'E'xtraordinarias, 'D'eposito o 'T'ODAS"
                      << "txtTipLiq";
        *fila("start after end") << "001" << "T" << "020224" << "010224" << "Fecha Inicial posterior a la Fecha Final"
                                 << "txtFecha0";
    }
}

// Sigue refused: the box names the criterion and the focus goes to it; the window stays
// in the criteria.
void TstVentanasRemesa::criteriosRechazados()
{
    VELMOR_MOTOR();
    QFETCH(QString, finca);
    QFETCH(QString, tipo);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, finca);
    w.txtTipLiq->setText(tipo);
    w.txtFecha[0]->setFocus();
    QTest::keyClicks(w.txtFecha[0], desde);
    w.txtFecha[1]->setFocus();
    QTest::keyClicks(w.txtFecha[1], hasta);
    w.cmdSigue->setFocus();
    e.cajas().aceptaAvisos();
    QTest::keyClick(w.cmdSigue, Qt::Key_Space);
    QCOMPARE(e.cajas().textos(), QStringList { texto });
    QCOMPARE(e.cajas().cajas().last().titulo, texto);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(w.estado(), QString("P"));
}

// A search that stops after finding movements, on No to a missing owner or with none
// paid by bank, leaves the rows it found in the hidden grid, not the earlier search's.
void TstVentanasRemesa::busquedaInterrumpida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, "001");
    const auto sigue = [&] {
        w.cmdSigue->setFocus();
        QTest::keyClick(w.cmdSigue, Qt::Key_Space);
    };
    sigue();
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 3);
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("P"));
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Propi") + " WHERE CdFin = '001' AND CdPro = '006'"));
    e.cajas().limpia();
    e.cajas().no();
    sigue();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("¿Desea Continuar?"));
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(w.Flex1->rowCount(), 1);
    QCOMPARE(TextoCeldaFlex(w.Flex1, 0, SelCodCta), Mayores().MayorPropietario + "001005");
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET EnvRbPropi = 'CO' WHERE CdFin = '001'"));
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    sigue();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No existen Recibos Domiciliados entre los seleccionados"));
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(w.Flex1->rowCount(), 0);
}

// The selection grid: a double click unmarks and paints light red, again marks and
// paints white; a row in error keeps its state and shows its error; sorting by amount
// is numeric and keeps ties in order.
void TstVentanasRemesa::rejillaDeLaSeleccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaRecibo("001", "005", "10") > 0);
    QVERIFY(AltaPagador("001", "008", QString()));
    QVERIFY(AltaRecibo("001", "008", "6") > 0);
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, "001");
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QTableWidget* g = w.Flex1;
    QCOMPARE(g->rowCount(), 5);
    QCOMPARE(w.lblNormas->text(), "Seleccionados 4 por " + FormateaImporte(*Importe::deTexto("28")) + " EUROS");
    const auto dobleClic = [g](int fila) {
        const QPoint p = g->visualItemRect(g->item(fila, SelCodCta)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    };
    dobleClic(0);
    QCOMPARE(TextoCeldaFlex(g, 0, SelMarca), QString());
    QCOMPARE(g->item(0, SelTitCta)->background().color(), QColor(255, 128, 128));
    QCOMPARE(w.lblNormas->text(), "Seleccionados 3 por " + FormateaImporte(*Importe::deTexto("23")) + " EUROS");
    dobleClic(0);
    QCOMPARE(TextoCeldaFlex(g, 0, SelMarca), QString(QChar(174)));
    QCOMPARE(g->item(0, SelTitCta)->background().color(), QColor(255, 255, 255));
    dobleClic(4);
    QCOMPARE(TextoCeldaFlex(g, 4, SelMarca), QString());
    QCOMPARE(w.lblNormas->text(), QString("Cuenta de Pago sin Titular. "));
    g->setCurrentCell(0, SelImporte);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, g->visualItemRect(g->item(4, SelImporte)).center());
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QStringList importes;
    for (int f = 0; f < g->rowCount(); ++f)
        importes << TextoCeldaFlex(g, f, SelImporte).trimmed() + "/" + TextoCeldaFlex(g, f, SelCodCta).right(3);
    QCOMPARE(importes, (QStringList { "5,00/005", "6,00/006", "6,00/008", "7,00/007", "10,00/005" }));
}

// With "Incluir los Movimientos" cleared the grid starts unmarked; once it has the
// focus the counter line shows none, at the first search and at the next.
void TstVentanasRemesa::contadorAlTomarLaRejilla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    QVERIFY(MuestraActiva(w));
    const QString cero = "Seleccionados 0 por " + FormateaImporte(Importe()) + " EUROS";
    QTest::keyClicks(w.txtCdFin, "001");
    for (int vez = 0; vez < 2; ++vez) {
        pulsaCasilla(w.chkIncluidos);
        QVERIFY(!w.chkIncluidos->isChecked());
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("M"));
        QCOMPARE(QApplication::focusWidget(), w.Flex1);
        QCOMPARE(TextoCeldaFlex(w.Flex1, 0, SelMarca), QString());
        QCOMPARE(w.lblNormas->text(), cero);
        QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("P"));
    }
}

void TstVentanasRemesa::grabacionParadaOCerrada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("cierra");
    QTest::newRow("sqlite, stop") << int(Motor::SQLite) << false;
    QTest::newRow("postgres, stop") << int(Motor::PostgreSQL) << false;
    QTest::newRow("sqlite, close box") << int(Motor::SQLite) << true;
    QTest::newRow("postgres, close box") << int(Motor::PostgreSQL) << true;
}

// During the write of three marked receipts, as the third comes: Stop, answered Yes,
// puts the window in "M" and the write ends with two rows and no workbook; the close
// box waits until the write and its workbook are done, then closes the window.
void TstVentanasRemesa::grabacionParadaOCerrada()
{
    VELMOR_MOTOR();
    QFETCH(bool, cierra);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QStringList mostradas;
    frmSelecRbosBanco w;
    w.muestraHoja = [&](const QString& f) { mostradas << f; };
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 3);
    QString alParar;
    bool visible = false;
    // The bar shows 75 as the third of the four rows (the title counts) comes.
    connect(w.hsbProceso, &QScrollBar::valueChanged, &w, [&](int v) {
        if (v != 75)
            return;
        if (cierra) {
            w.close();
            visible = w.isVisible();
            return;
        }
        QTest::mouseClick(w.cmdStop, Qt::LeftButton);
        alParar = w.estado();
    });
    e.cajas().limpia();
    if (cierra)
        e.cajas().teclea(kHojaRecibos).no();
    else
        e.cajas().si(); // stop
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (cierra) {
        QVERIFY(visible);
        QVERIFY(w.isHidden());
        QCOMPARE(Cuenta(liq, "PreRbos"), 3);
        QCOMPARE(mostradas, QStringList { hojaRecibos() });
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("¿Desea interumpir la Generación del Listado?"));
    QCOMPARE(alParar, QString("M"));
    QCOMPARE(w.estado(), QString("P"));
    QVERIFY(w.isVisible());
    QCOMPARE(Filas(liq, "PreRbos", { "CdPro" }), (QStringList { "005", "006" }));
    QVERIFY(mostradas.isEmpty());
}

// While the workbook is filled the bar counts the title row among the grid's rows: with
// three receipts it shows 0, then 25, 50 and 75 as each row comes, then 100.
void TstVentanasRemesa::barraDeLaHoja()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmSelecRbosBanco w;
    w.muestraHoja = [](const QString&) {};
    QVERIFY(MuestraActiva(w));
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.Flex1->rowCount(), 3);
    QList<int> valores;
    connect(w.hsbProceso, &QScrollBar::valueChanged, &w, [&](int v) {
        if (w.lblNormas->text() != QLatin1String("Generando Hoja Excel") && !valores.isEmpty())
            valores << v;
        else if (w.lblNormas->text() == QLatin1String("Rellenando Hoja Excel"))
            valores << v;
    });
    e.cajas().limpia();
    e.cajas().teclea(kHojaRecibos).no();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QVERIFY(QFile::exists(hojaRecibos()));
    QCOMPARE(valores, (QList<int> { 0, 25, 50, 75, 100 }));
}

// The presenter's name typed on the presenter's page is the one record 51 carries.
void TstVentanasRemesa::nombreDelPresentador()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaConBanco(e, s));
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    reune(e, w);
    alPresentador(w);
    QCOMPARE(w.txtPresen->text(), QString("ADMINISTRADOR SL"));
    w.txtPresen->setFocus();
    w.txtPresen->selectAll();
    QTest::keyClicks(w.txtPresen, "OTRO PRESENTADOR SA");
    w.txtDts[4]->setFocus();
    w.txtDts[4]->selectAll();
    QTest::keyClicks(w.txtDts[4], "RBX.CSB");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    RespondeResumen(e);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(w.isHidden(), qPrintable(e.cajas().textos().join('|')));
    const LectorNorma19 l(LeeFichero(RutaLocal(CarpetaRemesas() + "RBX.CSB")));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.campo(0, 29, 68), QByteArray("OTRO PRESENTADOR SA").leftJustified(40, ' '));
}

// A template another workstation spoilt after the gathering: Grabar says what is wrong
// and how to mend it, and nothing is written; Undo and another template remit.
void TstVentanasRemesa::asientoCambiadoAlGrabar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaConBanco(e, s));
    frmConfecDkBanco w;
    QVERIFY(MuestraActiva(w));
    reune(e, w);
    alPresentador(w);
    const QString cdAs = w.txtCdAs->text();
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Asien") + " SET TxAs = '' WHERE CdAs = ? AND Cola = 0", { cdAs }));
    const int movtos = Cuenta(d, "Movtos");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Asiento sin titulo"));
    QCOMPARE(c.texto.trimmed(), QString("Asiento sin titulo\r\n\r\nPulse Deshacer e indique el Asiento de la Remesa"));
    QCOMPARE(w.lblNormas->text(), QString("Asiento sin titulo"));
    QVERIFY(w.isVisible());
    QCOMPARE(Cuenta(d, "Movtos"), movtos);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 3);
    // The remedy it names: Undo and a template in order, and the run goes through.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Asien") + " SET TxAs = 'REMESA' WHERE CdAs = ? AND Cola = 0", { cdAs }));
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("P"));
    w.txtCdAs->setFocus();
    e.cajas().limpia();
    reune(e, w);
    alPresentador(w);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission
    RespondeResumen(e);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(w.isHidden(), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
}

QTEST_MAIN(TstVentanasRemesa)
#include "tst_ventanasremesa.moc"
