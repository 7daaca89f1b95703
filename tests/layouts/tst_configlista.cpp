#include "LecturaPdf.h"
#include "PruebaDisenador.h"
#include "PruebaListaTbq.h"
#include "TextosRecortados.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "layouts/FunConfImpre.h"
#include "layouts/FunConfigLista.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmConfigListaAdo.h"
#include "core/FlsGranGuia.h"
#include "core/FunTablas.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace velmor;
using namespace velmor::prueba;

// The list designer: a model on the sheet with its row rules, the save, the deletion,
// the sample texts and the window, on both engines.
class TstConfigLista : public QObject
{
    Q_OBJECT
private slots:
    void escapeNoCierra();
    void cierreEditando();
    void teclaModeloGraba_data() { FilasTeclasModeloGraba(); }
    void teclaModeloGraba();
    void enterModeloGraba();
    void sinModelosNoDespliega();
    void botonesAlVolver_data();
    void botonesAlVolver();
    void editorRecuperaFoco();
    void frontera_data();
    void frontera();
    void modeloBase_data() { FilasMotor(); }
    void modeloBase();
    void sinFrontera_data() { FilasMotor(); }
    void sinFrontera();
    void reglas_data();
    void reglas();
    void lineasRequeridas_data() { FilasMotor(); }
    void lineasRequeridas();
    void elementos_data() { FilasMotor(); }
    void elementos();
    void colocaLineas_data() { FilasMotor(); }
    void colocaLineas();
    void muestras();
    void muestrasDelModelo_data() { FilasMotor(); }
    void muestrasDelModelo();
    void grabaRayas_data() { FilasMotor(); }
    void grabaRayas();
    void grabaCopia_data() { FilasMotor(); }
    void grabaCopia();
    void grabaFallida_data() { FilasMotor(); }
    void grabaFallida();
    void anula_data() { FilasMotor(); }
    void anula();
    void imprimePrueba_data() { FilasMotor(); }
    void imprimePrueba();
    void menus_data() { FilasMotor(); }
    void menus();
    void arrastres_data() { FilasMotor(); }
    void arrastres();
    void combos_data() { FilasMotor(); }
    void combos();
    void aperturas();
    void listadosConBase();
    void sinListados();
    void fuenteYTexto_data() { FilasMotor(); }
    void fuenteYTexto();
    void altoDeTitulos_data();
    void altoDeTitulos();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void tamano();
    void barrasAlCargar();
    void lineaEspecialAsuTexto();
    void ayudasDeLaHoja();
    void textoLargo();
    void etiquetaSinAncho();
    void anchosAlPerderFoco();
    void grabaAnchosMedidos();
    void pruebaLeeDeNuevo_data() { FilasMotor(); }
    void pruebaLeeDeNuevo();
};

namespace
{

const QString kLista = QStringLiteral("LISPRUEBA");

// A settlement-like model: header 3650, foot 9985, band 285, gap 45; a header label
// with a variable, a footer text, two columns, the three required lines, the logo.
void modelo(const QString& m, const QString& frontera = QStringLiteral("036500998500285S"), bool conSumaYSigue = true)
{
    const QString L = kLista;
    FilaModelo(L, m, 0, "F", {}, frontera, "SS", 1, 45, 945, 0, 210);
    FilaModelo(L, m, 1, "C", "WTxDiv", {}, "SS", 0, 500, 900, 1000, 240);
    FilaModelo(L, m, 2, "P", ">", "Pie de pagina", "SN", 0, 15000, 500, 3000, 240);
    FilaModelo(L, m, 3, "C", "<NdHoja", {}, "SS", 0, 500, 9000, 1000, 240);
    FilaModelo(L, m, 701, "0", "Concepto", "N<Concepto", "SS", 0, 0, 960, 3000, 210);
    FilaModelo(L, m, 702, "0", "Importe", "S>Importe", "SS", 2, 0, 3975, 1500, 210);
    FilaModelo(L, m, 960, "G", {}, "Total General", "NS", 0, 75, 825, 1440, 285);
    if (conSumaYSigue)
        FilaModelo(L, m, 961, "Y", {}, "Suma y Sigue", "SN", 0, 585, 825, 1155, 285);
    FilaModelo(L, m, 962, "A", {}, "Suma Anterior", "NS", 0, 70, 825, 1230, 285);
    FilaModelo(L, m, 999, "I", {}, "", "SS", 0, 0, 0, 900, 900);
}


// A point of the sheet in twips, as the sheet's widget has it.
QPoint PuntoHoja(QWidget* lamina, int x, int y)
{
    const double k = lamina->logicalDpiX() / 1440.0;
    return QPoint(int(x * k), int(y * k));
}

// The right border of the grid's first column dragged to 40 twips from its left edge.
void estrechaPrimeraColumna(QWidget* lamina, const FlexHoja& g)
{
    const int y = g.top + 100;
    QTest::mousePress(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, g.IzqColumna(1) + g.columnas.at(1).ancho, y));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, g.IzqColumna(1) + 40, y));
}

// The designer shown on the first listing and its first model, in its editing state.
bool editaModelo(frmConfigListaAdo& w)
{
    w.QueListado = kLista;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setCurrentIndex(0);
    if (!w.cmdMod->isEnabled())
        return false;
    w.cmdMod->click();
    return w.editando();
}

// The designer over models of the test listing, active; opened for a listing (the test
// one by default) or, with none, for the user to choose.
bool abreSobre(EntornoPrueba& e, SesionPrueba& s, frmConfigListaAdo& w, const QStringList& modelos,
    const QString& listado = kLista)
{
    AbrePuestoListas(e, s);
    for (const QString& m : modelos)
        modelo(m);
    w.QueListado = listado;
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

void TstConfigLista::frontera_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("txLin");
    QTest::addColumn<QString>("rayas");
    QTest::addColumn<QString>("tag");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/con rayas", nombre) << int(motor) << "036500998500285S" << "Quita Rayas" << "S";
        QTest::addRow("%s/15 caracteres", nombre) << int(motor) << "036500998500285" << "Poner Rayas" << "N";
        QTest::addRow("%s/sin rayas", nombre) << int(motor) << "036500998500285N" << "Poner Rayas" << "N";
    }
}

// The frontier row sets the frontiers, the band, the rules flag and the first line.
void TstConfigLista::frontera()
{
    VELMOR_MOTOR();
    QFETCH(QString, txLin);
    QFETCH(QString, rayas);
    QFETCH(QString, tag);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("01", txLin);
    HojaLista h = HojaDeLista(kLista, "01");
    QVERIFY(CargaListadoEnHoja(h));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(h.TopFrontera[0], 3650);
    QCOMPARE(h.TopFrontera[1], 9985);
    QCOMPARE(h.Flex1.alto, 285);
    QCOMPARE(h.Flex1.top, 3650);
    QCOMPARE(h.Flex1.left, 945);
    QCOMPARE(h.CaptionRayas, rayas);
    QCOMPARE(h.TagRayas, tag);
    QCOMPARE(h.lblCam(0).top, 3650 + 285 + 45);
    QCOMPARE(h.lblCam(0).tag, QString("1FSS"));
    QCOMPARE(h.lblCam(0).width, h.AnchoHoja);
    QCOMPARE(h.DistLinEsp[0], 45);
    QCOMPARE(h.RecnoLogo, qint32(FilaDeModelo(kLista, "01", 999).Recno));
    QVERIFY(h.HojaVisible);
}

// The program's own settlement model has a frontier of 15 characters: no rules.
void TstConfigLista::modeloBase()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    HojaLista h = HojaDeLista("LIQUID4C", "00");
    QVERIFY(CargaListadoEnHoja(h));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(h.CaptionRayas, QString("Poner Rayas"));
    QCOMPARE(h.TagRayas, QString("N"));
    QCOMPARE(h.Flex1.Cols(), 10);
    // The columns stand where the model puts them.
    QCOMPARE(h.Flex1.IzqColumna(1), 960);
    QCOMPARE(h.Flex1.IzqColumna(2), 5265);
    QVERIFY(h.lblLinEsp[10].cargada && h.lblLinEsp[11].visible && !h.lblLinEsp[12].visible);
}

void TstConfigLista::sinFrontera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    FilaModelo(kLista, "01", 1, "C", "<", "Titulo", "SS", 0, 500, 900, 1000, 240);
    HojaLista h = HojaDeLista(kLista, "01");
    e.cajas().ok();
    QVERIFY(!CargaListadoEnHoja(h));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Definición Formulario sin Frontera"));
    QCOMPARE(e.cajas().textos().at(0),
        QString("Definiciones Listado LISPRUEBA Mod=01,\r\nsin Registro de Frontera. Avisar a Velmor.\r\n\r\n\r\n\r\n\r\n"
                "FINALIZA ESTE FORMULARIO"));

    // A missing model, not created: the sheet shown, nothing written.
    HojaLista falta = HojaDeLista(kLista, "07");
    e.cajas().no().ok();
    QVERIFY(!CargaListadoEnHoja(falta));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("No existe el Listado LISPRUEBA con el modelo 07."));
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("Finaliza programa por su propia petición"));
    QVERIFY(falta.HojaVisible);
    // Created: the base models are written, but none of this listing.
    e.cajas().si().ok();
    QVERIFY(!CargaListadoEnHoja(falta));
    QCOMPARE(e.cajas().cajas().at(4).titulo, QString("Imposible definir Listado LISPRUEBA con el medelo 07,"));
}

void TstConfigLista::reglas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("cola");
    QTest::addColumn<QVariant>("zona");
    QTest::addColumn<QVariant>("varMem");
    QTest::addColumn<QVariant>("txLin");
    QTest::addColumn<QString>("seImprime");
    QTest::addColumn<QString>("regla");
    struct Caso {
        const char* nombre;
        int cola;
        QVariant zona, varMem, txLin;
        const char* seImprime;
        const char* regla;
    };
    const Caso casos[] = {
        { "zona nula", 50, QVariant(), QVariant(), "x", "SS", "ZonaCampo con Valor Nulo" },
        { "zona desconocida", 990, "I", QVariant(), "x", "SS", "ZonaCampo con Valor Desconocido o a Blancos" },
        { "cabecera 701", 701, "C", "<", "x", "SS", "ZonaCampo=C,P: NO puede existir Cola > 700" },
        { "cabecera 300", 300, "C", "<", "x", "SS", "No se ha definido el Campo o Label siguiente" },
        { "columna 150", 150, "0", "Var", "N<Tit", "SS", "ZonaCampo=0: NO puede existir Cola < 700 ni > 950" },
        { "columna 960", 960, "0", "Var", "N<Tit", "SS", "ZonaCampo=0: NO puede existir Cola < 700 ni > 950" },
        { "columna SN", 703, "0", "Var", "N<Tit", "SN", "ZonaCampo=0: El inicio del 'Tag' diferente de '0SS'" },
        { "columna sin variable", 703, "0", "", "N<Tit", "SS", "ZonaCampo=0: Long.Tag menor de 5: Falta Variable" },
        { "columna TxLin corto", 703, "0", "Var", "S", "SS", "ZonaCampo=0: TxLin sin valor o Long < 2" },
        { "columna suma X", 703, "0", "Var", "X<Tit", "SS", "ZonaCampo=0: Posicion SiNoSuma desconocida" },
        { "columna alineacion", 703, "0", "Var", "S|Tit", "SS", "ZonaCampo=0: Alineación Desconocida" },
        { "linea 963", 963, "G", QVariant(), "x", "SS", "Lineas Especiales con Cola NO >= 951 y <= 962" },
        { "zona F", 50, "F", QVariant(), "x", "SS", "ZonaCampo Desconocida" },
    };
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } })
        for (const Caso& c : casos)
            QTest::addRow("%s/%s", nombre, c.nombre)
                << int(motor) << c.cola << c.zona << c.varMem << c.txLin << QString(c.seImprime) << QString(c.regla);
}

// A faulty row is told with its rule and Cola, the load ends without the sheet.
void TstConfigLista::reglas()
{
    VELMOR_MOTOR();
    QFETCH(int, cola);
    QFETCH(QVariant, zona);
    QFETCH(QVariant, varMem);
    QFETCH(QVariant, txLin);
    QFETCH(QString, seImprime);
    QFETCH(QString, regla);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("01");
    FilaModelo(kLista, "01", cola, zona, varMem, txLin, seImprime, 0, 100, 100, 1000, 240);
    // A second faulty row: both are told in Cola order.
    FilaModelo(kLista, "01", 995, "Z", {}, "x", "SS", 0, 0, 0, 0, 0);
    HojaLista h = HojaDeLista(kLista, "01");
    e.cajas().ok().ok();
    QVERIFY(!CargaListadoEnHoja(h));
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja& c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Error Grabación Definición de Campo Listado"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(e.cajas().textos().at(0),
        "Error Grabación Definición Campo del Listado\r\n\r\n" + regla
            + "\r\n\r\n\r\n\r\nListado=LISPRUEBA Modelo=01 Cola=" + QString::number(cola));
    QVERIFY(e.cajas().textos().at(1).endsWith("Cola=995"));
    QVERIFY(!h.HojaVisible);
}

// The required lines, in order; a special line's text column above 9 becomes 0.
void TstConfigLista::lineasRequeridas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("01", "036500998500285S", false);
    HojaLista h = HojaDeLista(kLista, "01");
    e.cajas().ok();
    QVERIFY(!CargaListadoEnHoja(h));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Error Grabación Definición Lineas Especiales del Listado"));
    QCOMPARE(e.cajas().textos().at(0),
        QString("Error Grabación Definición Campos del Listado\r\n\r\nSin definir linea de 'Suma y Sigue'\r\n\r\n\r\n\r\n"
                "Listado=LISPRUEBA Modelo=01"));

    modelo("02");
    FilaModelo(kLista, "02", 955, "5", {}, {}, "SS", 12, 45, 825, 1000, 285);
    HojaLista h2 = HojaDeLista(kLista, "02");
    e.cajas().ok();
    QVERIFY(CargaListadoEnHoja(h2));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Nº Columna para Texto Incorrecto"));
    QCOMPARE(e.cajas().textos().last(),
        QString("La linea de totales <5>\r\nquiere tomar el texto de la\r\ncolumna <12>. Máximo = 9; Asume 0"));
    QCOMPARE(h2.lblLinEsp[5].tag, QString("05SS"));
    QCOMPARE(h2.lblLinEsp[5].caption, QString("Linea Especial, Cola =955"));
    QVERIFY(!h2.lblLinEsp[5].borde);
}

// Header and footer labels, columns and the grid from their rows.
void TstConfigLista::elementos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("01");
    Constantes().TxMonedaBase = "EURO";
    HojaLista h = HojaDeLista(kLista, "01");
    QVERIFY(CargaListadoEnHoja(h));
    const EtiquetaHoja& div = h.lblCam(1);
    QCOMPARE(div.tag, QString("0CSS<WTxDiv"));
    QCOMPARE(div.caption, QString("EURO"));
    QVERIFY(div.borde && div.visible && !div.opaca);
    QCOMPARE(div.top, 500);
    const EtiquetaHoja& pie = h.lblCam(2);
    QCOMPARE(pie.tag, QString("0PSN>"));
    QCOMPARE(pie.caption, QString("Pie de pagina"));
    QCOMPARE(pie.alineacion, Alineacion::Derecha);
    QVERIFY(!pie.borde);
    QCOMPARE(h.lblCam(3).tag, QString("0CSS<NdHoja"));
    QCOMPARE(h.lblCam(3).caption, QString("0001"));
    QCOMPARE(h.lblCam(702).tag, QString("20SSImporte"));
    QVERIFY(!h.lblCam(702).visible);
    QCOMPARE(h.Flex1.Cols(), 3);
    QCOMPARE(h.Flex1.columnas.at(2).titulo, QString("Importe"));
    QCOMPARE(h.Flex1.columnas.at(2).alineacion, Alineacion::Derecha);
    QCOMPARE(h.Flex1.columnas.at(2).ancho, 1500);
    // Narrower than the page: stretched to 100 twips short of its right edge.
    QCOMPARE(h.Flex1.width, h.AnchoHoja - 945 - 100);

    CambiaPestanaHoja(h, 1);
    QCOMPARE(h.lblCam(3).caption, QString("0002"));
    QVERIFY(h.lblCam(2).opaca);
}

// The special lines by tab, and the frontier moves.
void TstConfigLista::colocaLineas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("01");
    HojaLista h = HojaDeLista(kLista, "01");
    QVERIFY(CargaListadoEnHoja(h));
    QVERIFY(h.lblLinEsp[11].visible && !h.lblLinEsp[10].visible && !h.lblLinEsp[12].visible);
    QCOMPARE(h.lblLinEsp[11].top, 9985 + 585);
    QCOMPARE(h.lblLinEsp[10].top, 9985 + 75);
    CambiaPestanaHoja(h, 1);
    QVERIFY(!h.lblLinEsp[11].visible && h.lblLinEsp[10].visible && h.lblLinEsp[12].visible);
    QCOMPARE(h.lblLinEsp[12].top, 3650 + 285 + 70);
    QCOMPARE(h.lblCam(0).top, 3650 + 285 + 70 + h.lblLinEsp[12].height + 45);

    const int cabecera = h.lblCam(1).top;
    const int pie = h.lblCam(2).top;
    h.TopFrontera[0] += 100;
    DesplazaCabecera(h, 100);
    QVERIFY(h.Cambiado);
    QCOMPARE(h.Flex1.top, 3750);
    QCOMPARE(h.lblCam(1).top, cabecera + 100);
    QCOMPARE(h.lblCam(2).top, pie);
    h.TopFrontera[1] -= 50;
    DesplazaPie(h, -50);
    QCOMPARE(h.lblCam(2).top, pie - 50);
    QCOMPARE(h.lblLinEsp[10].top, 9935 + 75);
}

void TstConfigLista::muestras()
{
    HojaLista h;
    const QDate dia(2024, 3, 5);
    QCOMPARE(DimeTextoMuestra(h, "FechaRemesa", dia), QString("05 de Marzo de 2.024"));
    QCOMPARE(DimeTextoMuestra(h, "ndhoja"), QString("0001"));
    h.Tab = 1;
    QCOMPARE(DimeTextoMuestra(h, "NDHOJA"), QString("0002"));
    QCOMPARE(DimeTextoMuestra(h, "CdFin"), QString("CDFIN"));
    QCOMPARE(DimeTextoMuestra(h, ""), QString());
    QCOMPARE(DimeTextoMuestra(h, "NdCtaCte"), QString(10, 'X'));
    QCOMPARE(DimeTextoMuestra(h, "TotRemesa"), QString("123.456.789.012"));
}

// The captions a loaded model shows for its variables: the declared widths of the
// account, directory and country fields, the session's values, the fixed samples and
// the amount-in-words lengths, which are stored once read.
void TstConfigLista::muestrasDelModelo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    const Base dalvex = s.base("dalvex_prueba");
    QVERIFY(CreaTablaSiFalta(dalvex, "Cuenta",
        { { "CdCt", "text", 12, "" }, { "TxCt", "text", 37, "" }, { "Banco", "text", 41, "" },
            { "DirAge", "text", 42, "" }, { "PobBco", "text", 43, "" } },
        {}));
    Estado().ConexionDalVex = dalvex;
    const Base velmor = s.base("velmor_prueba");
    Estado().ConexionVelmor = velmor;
    QVERIFY(CreaTablaGranGuia(velmor));
    QVERIFY(CreaTablaSiFalta(velmor, "DatNif",
        { { "DN_Nif", "text", 16, "" }, { "DN_Direc", "text", 44, "" }, { "DN_TxMuni", "text", 45, "" },
            { "DN_TxProvi", "text", 46, "" } },
        {}));
    QVERIFY(CreaTablaSiFalta(velmor, "Paises", { { "CdPais", "text", 3, "" }, { "TxPais", "text", 47, "" } }, {}));
    Estado().TxEmpActiva = "COMUNIDAD SOL";
    Estado().TxAbr1EmpActiva = "C. SOL";
    Estado().TxAbr2EmpActiva = "VALENCIA";
    Constantes().TxMonedaBase = "EURO";
    Constantes().FechaIniEjerActu = "01/01/2024";
    const QList<std::pair<QString, QString>> filas {
        { "txCT", QString(37, 'X') }, { "TxBco", QString(41, 'X') }, { "DIRBCO", QString(42, 'X') },
        { "PobBco", QString(43, 'X') }, { "NdCtaCte", QString(10, 'X') }, { "DirEmp", QString(44, 'X') },
        { "PobEmp", QString(45, 'X') }, { "DirNif", QString(44, 'X') }, { "PobNif", QString(45, 'X') },
        { "ProviNif", QString(46, 'X') }, { "TxPais", QString(47, 'X') }, { "WTxEmpAbrv1", "C. SOL" },
        { "WTxEmpAbrv2", "VALENCIA" }, { "wtxemp", "COMUNIDAD SOL" }, { "WTxDiv", "EURO" }, { "FeEdi", "34/56/78" },
        { "NdRbos", "123" }, { "NdDoctos", "123" }, { "TxPts1", QString(57, 'X') }, { "TxPts2", QString(80, 'X') },
        { "WFeMinActu", "01/01/2024" }, { "DiaMovto", "12/34/56" }, { "VtoMovto", "23/45/67" }, { "Pts", "123.456.789" },
        { "CdFin", "CDFIN" } };
    const QString L = kLista;
    modelo("05");
    for (int i = 0; i < filas.size(); ++i)
        FilaModelo(L, "05", 10 + i, "C", filas.at(i).first, {}, "SS", 0, 500 + 100 * i, 900, 1000, 240);
    HojaLista h = HojaDeLista(L, "05");
    QVERIFY(CargaListadoEnHoja(h));
    for (int i = 0; i < filas.size(); ++i)
        QCOMPARE(h.lblCam(10 + i).caption, filas.at(i).second);
    QCOMPARE(VlrIniNdLetrasEnLin(L, "05", 1, "G", 99), std::optional<int>(57));
    QCOMPARE(VlrIniNdLetrasEnLin(L, "05", 2, "G", 99), std::optional<int>(80));
}

// The frontier text written by a same-model save follows the rules toggle.
void TstConfigLista::grabaRayas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03", "036500998500285");
    HojaLista h = HojaDeLista(kLista, "03");
    QVERIFY(CargaListadoEnHoja(h));
    CambiaRayas(h);
    QCOMPARE(h.CaptionRayas, QString("Quitar Rayas"));
    QVERIFY(!h.Cambiado);
    QVERIFY(GrabaModeloLista(h, false));
    QCOMPARE(FilaDeModelo(kLista, "03", 0).TxLin.toString(), QString("036500998500285S"));
    CambiaRayas(h);
    QCOMPARE(h.CaptionRayas, QString("Poner Rayas"));
    QVERIFY(GrabaModeloLista(h, false));
    QCOMPARE(FilaDeModelo(kLista, "03", 0).TxLin.toString(), QString("036500998500285N"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// "00" copied into "03": every row and the logo; saved again unchanged, no row changes.
void TstConfigLista::grabaCopia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    const QStringList base = FilasDeModelo("LIQUID4C", "00");
    HojaLista h = HojaDeLista("LIQUID4C", "00", "03");
    QVERIFY(CargaListadoEnHoja(h));
    // No to the copy question: nothing written.
    e.cajas().no();
    QVERIFY(!GrabaModeloLista(h, true));
    QVERIFY(FilasDeModelo("LIQUID4C", "03").isEmpty());
    e.cajas().si();
    QVERIFY(GrabaModeloLista(h, true));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permido para Generar Nuevo Modelo de Listado"));
    QCOMPARE(FilasDeModelo("LIQUID4C", "00"), base);
    const QList<FilaDefLista> copia = LeeModelo("LIQUID4C", "03");
    QCOMPARE(copia.size(), LeeModelo("LIQUID4C", "00").size());
    QCOMPARE(FilaDeModelo("LIQUID4C", "03", 999).TxLin, FilaDeModelo("LIQUID4C", "00", 999).TxLin);
    // The columns keep their places, widths and heights; their help text is the lines'.
    const QString ayudaLineas = FilaDeModelo("LIQUID4C", "00", 0).ToolTip.toString();
    QVERIFY(!ayudaLineas.isEmpty());
    for (int cola : { 701, 702, 709 }) {
        QCOMPARE(FilaDeModelo("LIQUID4C", "03", cola).Left, FilaDeModelo("LIQUID4C", "00", cola).Left);
        QCOMPARE(FilaDeModelo("LIQUID4C", "03", cola).Width, FilaDeModelo("LIQUID4C", "00", cola).Width);
        QVERIFY(FilaDeModelo("LIQUID4C", "00", cola).ToolTip.toString() != ayudaLineas);
        QCOMPARE(FilaDeModelo("LIQUID4C", "03", cola).ToolTip.toString(), ayudaLineas);
        QCOMPARE(FilaDeModelo("LIQUID4C", "03", cola).Height, FilaDeModelo("LIQUID4C", "00", cola).Height);
    }
    // An unchanged copy is the base model row for row but for the columns' help texts
    // (so it composes the same pages), whatever the fonts of the workstation measure.
    const auto sinRecno = [&](QStringList l, bool ayudas) {
        for (QString& x : l) {
            QStringList c = x.split('|');
            if (ayudas && c.at(1).toInt() >= 701 && c.at(1).toInt() <= 949)
                c[5] = ayudaLineas;
            c.removeFirst();
            x = c.join('|');
        }
        return l;
    };
    QCOMPARE(sinRecno(FilasDeModelo("LIQUID4C", "03"), false), sinRecno(base, true));
    // The frontier as stored: no ruling flag written that the user did not set.
    QCOMPARE(FilaDeModelo("LIQUID4C", "03", 0).TxLin.toString(), QString("036500998500285"));

    const QStringList guardadas = FilasDeModelo("LIQUID4C", "03");
    HojaLista otra = HojaDeLista("LIQUID4C", "03");
    QVERIFY(CargaListadoEnHoja(otra));
    QVERIFY(GrabaModeloLista(otra, true));
    QCOMPARE(FilasDeModelo("LIQUID4C", "03"), guardadas);

    // A save into "00" from a window opened for one listing writes nothing.
    HojaLista aBase = HojaDeLista("LIQUID4C", "03", "00");
    QVERIFY(CargaListadoEnHoja(aBase));
    aBase.lblCam(1).top += 100;
    e.cajas().si();
    QVERIFY(GrabaModeloLista(aBase, true));
    QCOMPARE(FilasDeModelo("LIQUID4C", "00"), base);
}

// A row refused in the middle of a save leaves the model as it was.
void TstConfigLista::grabaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    const QStringList antes = FilasDeModelo(kLista, "03");
    HojaLista h = HojaDeLista(kLista, "03");
    QVERIFY(CargaListadoEnHoja(h));
    h.lblCam(1).top += 300;
    h.lblCam(2).caption = "Otro pie";
    // The last special line's font name is longer than its field.
    h.lblLinEsp[12].fuente.nombre = QString(130, 'A');
    e.cajas().ok();
    QVERIFY(!GrabaModeloLista(h, false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(FilasDeModelo(kLista, "03"), antes);

    // A visible element whose row has gone: told once, the rest written.
    h.lblLinEsp[12].fuente.nombre = "Arial";
    QVERIFY(Ejecuta(Estado().BaseListaTbq,
        "DELETE FROM " + Estado().BaseListaTbq.tabla("DEFINELISTA2") + " WHERE QueListado = ? AND QueModelo = ? AND Cola = ?",
        { kLista, "03", 2 }));
    e.cajas().ok();
    QVERIFY(GrabaModeloLista(h, false));
    QCOMPARE(e.cajas().textos().last(), QString("Perdido campo LISPRUEBA 03 2"));
    QCOMPARE(FilaDeModelo(kLista, "03", 1).Top.toInt(), 800);
}

void TstConfigLista::anula()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("00");
    modelo("03");
    const int n = LeeModelo(kLista, "00").size();
    e.cajas().si();
    QVERIFY(!AnulaModeloLista(HojaDeLista(kLista, "00")));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Imposible Anular Definición del Modelo Base del Listado"));
    QCOMPARE(e.cajas().textos().last(), QString("¿Imposible Anular Listado <LISPRUEBA> Modelo <00>?"));
    QCOMPARE(LeeModelo(kLista, "00").size(), n);

    e.cajas().si().no();
    QVERIFY(!AnulaModeloLista(HojaDeLista(kLista, "03")));
    QCOMPARE(LeeModelo(kLista, "03").size(), n);
    e.cajas().si().si();
    QVERIFY(AnulaModeloLista(HojaDeLista(kLista, "03")));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Definición de un Listado"));
    QVERIFY(LeeModelo(kLista, "03").isEmpty());
    QCOMPARE(LeeModelo(kLista, "00").size(), n);
}

// The two sample pages of the stored model, read back from the PDF.
void TstConfigLista::imprimePrueba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    HojaLista h = HojaDeLista(kLista, "03");
    QVERIFY(CargaListadoEnHoja(h));
    QTemporaryDir d;
    const QString pdf = d.filePath("prueba.pdf");
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        LienzoTwips l(w);
        QVERIFY(l.valido());
        ImprimePruebaLista(h, l, LeePruebaLista(h));
        QVERIFY(l.Termina());
    }
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    const auto tops = [&](int p, const QString& palabra) {
        QList<double> r;
        for (const Palabra& w : BuscaPalabra(paginas.at(p), palabra))
            r << w.yMin * 20;
        return r;
    };
    const auto cerca = [](double a, double b) { return qAbs(a - b) <= 20; };
    // Page 1: the titles at 3650, lines from 3980 while their top stays at or below 9655.
    const QList<double> importes = tops(0, "Importe");
    QVERIFY(importes.size() > 3);
    QVERIFY2(cerca(importes.at(0), 3650), qPrintable(QString::number(importes.at(0))));
    QVERIFY2(cerca(importes.at(1), 3980), qPrintable(QString::number(importes.at(1))));
    const double paso = importes.at(2) - importes.at(1);
    QVERIFY(importes.last() <= 9655 + 20 && importes.last() + paso > 9655 - 20);
    QCOMPARE(tops(0, "Sigue").size(), 1);
    QVERIFY2(cerca(tops(0, "Sigue").at(0), 10570), qPrintable(QString::number(tops(0, "Sigue").at(0))));
    QVERIFY(tops(0, "Anterior").isEmpty());
    QVERIFY(tops(0, "General").isEmpty());
    // The footer text prints on page 1 only; the page number on both.
    QCOMPARE(tops(0, "Pie").size(), 1);
    QCOMPARE(tops(1, "Pie").size(), 0);
    QCOMPARE(tops(0, "0001").size(), 1);
    QCOMPARE(tops(1, "0002").size(), 1);
    // Page 2: brought forward at 4005, the general total at 10060.
    QVERIFY2(cerca(tops(1, "Anterior").at(0), 4005), qPrintable(QString::number(tops(1, "Anterior").at(0))));
    QVERIFY2(cerca(tops(1, "General").at(0), 10060), qPrintable(QString::number(tops(1, "General").at(0))));
    QVERIFY(tops(1, "Sigue").isEmpty());
    QVERIFY(TextoPaginasPdf(pdf).at(0).contains("Concepto"));

    // A model without rows: its message, nothing to print.
    HojaLista sin = HojaDeLista(kLista, "09");
    e.cajas().ok();
    QVERIFY(LeePruebaLista(sin).isEmpty());
    QCOMPARE(e.cajas().textos().last(), QString("Sin definición Listado=LISPRUEBA Modelo=09"));
}

// The micro-adjust, print, alignment, sum and decimals menus.
void TstConfigLista::menus()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    FilaModelo(kLista, "03", 4, "C", "<", "Cuota", "SS", 0, 1200, 600, 1000, 240);
    HojaLista h = HojaDeLista(kLista, "03");
    QVERIFY(CargaListadoEnHoja(h));
    const QStringList ajustes = TextosMicroAjuste(h, 4);
    QCOMPARE(ajustes.size(), 30);
    QCOMPARE(ajustes.at(1), QString("Cuota --> Arriba: 1200-30=1170"));
    QCOMPARE(ajustes.at(6), QString("Cuota --> Arriba: 1200+30=1230"));
    MicroAjuste(h, 4, 3);
    QCOMPARE(h.lblCam(4).top, 1155);
    MicroAjuste(h, 4, 13);
    QCOMPARE(h.lblCam(4).left, 555);
    MicroAjuste(h, 4, 23);
    QCOMPARE(h.lblCam(4).left, 510);
    QVERIFY(h.Cambiado);

    const QStringList anchos = TextosMicroFlex(h, 2);
    QCOMPARE(anchos.at(0), QString("IMPORTE --> Ancho = 1.500 - 15 = 1.485"));
    QCOMPARE(anchos.at(6), QString("IMPORTE --> Ancho = 1.500"));
    QCOMPARE(anchos.at(12), QString("IMPORTE --> Ancho = 1.500 + 90 = 1.590"));
    MicroFlex(h, 2, 8);
    QCOMPARE(h.Flex1.columnas.at(2).ancho, 1515);
    h.Flex1.columnas[1].ancho = 40;
    h.Flex1.columnas[2].ancho = 12000;
    QVERIFY(NormalizaColumnas(h));
    QCOMPARE(h.Flex1.columnas.at(1).ancho, 90);
    QCOMPARE(h.Flex1.columnas.at(2).ancho, 9999);
    QCOMPARE(h.lblCam(702).width, 9999);
    QCOMPARE(h.lblCam(702).left, 945 + 15 + 90 + 15);

    // Hiding on the first-page tab changes the letter of that tab only.
    QCOMPARE(h.lblCam(4).tag, QString("0CSS<"));
    CambiaImpresion(h, 4);
    QCOMPARE(h.lblCam(4).tag, QString("0CNS<"));
    QVERIFY(h.lblCam(4).opaca);
    CambiaPestanaHoja(h, 1);
    CambiaImpresion(h, 4);
    QCOMPARE(h.lblCam(4).tag, QString("0CNN<"));
    // A special line "NS" becomes "NN", then "SS".
    CambiaImpresion(h, 962);
    QCOMPARE(h.lblLinEsp[12].tag.mid(2, 2), QString("NN"));
    CambiaImpresion(h, 962);
    QCOMPARE(h.lblLinEsp[12].tag.mid(2, 2), QString("SS"));

    AlineaEtiqueta(h, 4, u'>');
    QCOMPARE(h.lblCam(4).tag, QString("0CNN>"));
    QCOMPARE(h.lblCam(4).alineacion, Alineacion::Derecha);
    AlineaColumna(h, 1, u'^');
    QCOMPARE(h.lblCam(701).caption, QString("N^Concepto"));
    QCOMPARE(h.Flex1.columnas.at(1).alineacion, Alineacion::Centro);
    CambiaSumaColumna(h, 1);
    QCOMPARE(h.lblCam(701).caption, QString("S^Concepto"));
    DecimalesColumna(h, 1, 3);
    QCOMPARE(h.lblCam(701).tag, QString("30SSConcepto"));

    // Saved as they stand, the columns as measured before their widths were brought
    // into range.
    QVERIFY(GrabaModeloLista(h, false));
    QCOMPARE(FilaDeModelo(kLista, "03", 4).SeImprime.toString(), QString("NN"));
    QCOMPARE(FilaDeModelo(kLista, "03", 4).VarMem.toString(), QString(">"));
    QCOMPARE(FilaDeModelo(kLista, "03", 701).TxLin.toString(), QString("S^Concepto"));
    QCOMPARE(FilaDeModelo(kLista, "03", 701).NdDeci.toInt(), 3);
    QCOMPARE(FilaDeModelo(kLista, "03", 702).Width.toInt(), 12000);
    QCOMPARE(FilaDeModelo(kLista, "03", 701).Width.toInt(), 40);
}

// Drops on the sheet and on an element, within their bounds.
void TstConfigLista::arrastres()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    HojaLista h = HojaDeLista(kLista, "03");
    QVERIFY(CargaListadoEnHoja(h));
    // A header label: above the top frontier by more than 25 on the sheet, its bottom by 150 on itself.
    QVERIFY(!MueveElemento(h, 1, 900, 3650 - 20, false));
    QVERIFY(MueveElemento(h, 1, 900, 3650 - 100, false));
    QCOMPARE(h.lblCam(1).top, 3550);
    QVERIFY(!MueveElemento(h, 1, 900, 3650 - 100, true));
    // The first-line label 300 lower: its gap grows, Left stays 0.
    const int gb = 3650 + 285;
    QVERIFY(MueveElemento(h, 0, 700, gb + 345, false));
    QCOMPARE(h.lblCam(0).left, 0);
    QCOMPARE(h.DistLinEsp[0], 345);
    // The top frontier 500 lower moves the grid and the header labels.
    const int cabecera = h.lblCam(3).top;
    QVERIFY(MueveElemento(h, kFronteraCabecera, 0, 4150, false));
    QCOMPARE(h.Flex1.top, 4150);
    QCOMPARE(h.TopFrontera[0], 4150);
    QCOMPARE(h.lblCam(3).top, cabecera + 500);
    QCOMPARE(h.lblCam(0).top, 4150 + 285 + 345);
    // "Suma y Sigue" below the foot frontier.
    QVERIFY(!MueveElemento(h, 961, 825, 9985 + 20, false));
    QVERIFY(MueveElemento(h, 961, 825, 9985 + 400, false));
    QCOMPARE(h.DistLinEsp[11], 400);
    // A column label is not moved and is told.
    e.cajas().ok();
    QVERIFY(!MueveElemento(h, 701, 100, 100, false));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Movimiento de Campo no previsto"));
    QVERIFY(e.cajas().textos().last().startsWith("Intenta mover el campo 'lblCam(701)' que en el"));
    QVERIFY(GrabaModeloLista(h, false));
    QCOMPARE(FilaDeModelo(kLista, "03", 0).TxLin.toString(), QString("041500998500285S"));
    QCOMPARE(FilaDeModelo(kLista, "03", 961).Top.toInt(), 400);
}

// The band's combos drop down with their hint on taking the focus; Escape closes the
// dropped list, which stays closed, and keeps the window; Delete leaves no model to save.
void TstConfigLista::combos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    w.QueListado = kLista;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.cmbListados[1]->setCurrentIndex(0);
    QComboBox* graba = w.cmbListados[2];
    graba->setFocus();
    QTRY_VERIFY(graba->view()->isVisible());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Modelo donde Grabar, y/o Duplicar"));
    QTest::keyClick(graba->view(), Qt::Key_Escape);
    QTRY_VERIFY(!graba->view()->isVisible());
    // The focus back from the list does not drop it again.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QVERIFY(!graba->view()->isVisible());
    QVERIFY(graba->hasFocus());
    graba->setCurrentIndex(0);
    QVERIFY(w.cmdMod->isEnabled());
    QTest::keyClick(graba, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::keyClick(graba, Qt::Key_Delete);
    QCOMPARE(graba->currentIndex(), -1);
    QVERIFY(graba->currentText().isEmpty());
    QVERIFY(!w.cmdMod->isEnabled());
    // Back on the model to read: its models read again, its list dropped.
    w.cmbListados[1]->setFocus();
    QTRY_VERIFY(w.cmbListados[1]->view()->isVisible());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
    QVERIFY(w.cmbListados[1]->count() > 0);
}

// Without a listing the listing combo takes the focus with its list open; with one, the
// model combo does.
void TstConfigLista::aperturas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("00");
    for (const QString& listado : { QString(), kLista }) {
        frmConfigListaAdo w;
        w.QueListado = listado;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QComboBox* c = w.cmbListados[listado.isEmpty() ? 0 : 1];
        QTRY_VERIFY2(c->view()->isVisible(), qPrintable(listado));
        QCOMPARE(w.cmbListados[0]->isEnabled(), listado.isEmpty());
        c->hidePopup();
        QTRY_VERIFY(c->hasFocus());
    }
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The listing combo, as it takes the focus, offers the listings that have a base model,
// read again each time, and keeps the listing chosen.
void TstConfigLista::listadosConBase()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    FilaModelo("LISBASE", "00", 0, "F", {}, "036500998500285", "SS", 1, 45, 945, 0, 210);
    frmConfigListaAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QComboBox* listados = w.cmbListados[0];
    QTRY_VERIFY(listados->view()->isVisible());
    listados->hidePopup();
    QCOMPARE(listados->count(), 1);
    QCOMPARE(listados->itemText(0), QString("LISBASE"));
    listados->setCurrentIndex(0);
    w.cmbListados[1]->setFocus();
    QTRY_VERIFY(w.cmbListados[1]->view()->isVisible());
    w.cmbListados[1]->hidePopup();
    // Another workstation gives the listing a base model meanwhile.
    modelo("00");
    QTest::keyClick(w.cmbListados[1], Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(listados->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Listado para Anular, Ver, Modificar, Duplicar o Imprimir"));
    QCOMPARE(listados->count(), 2);
    QCOMPARE(listados->currentText(), QString("LISBASE"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// No listing at all: told as the window opens and again as the listing combo takes the
// focus; only leaving is possible.
void TstConfigLista::sinListados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    QVERIFY(Ejecuta(Estado().BaseListaTbq, "DELETE FROM " + Estado().BaseListaTbq.tabla("DEFINELISTA2")));
    e.cajas().ok().ok();
    frmConfigListaAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(e.cajas().textos(), QStringList({ "No existe ningun listado", "No existe ningun listado" }));
    QCOMPARE(w.cmbListados[0]->count(), 0);
    QVERIFY(w.cmdSalir->isEnabled() && !w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());
}

void TstConfigLista::altoDeTitulos_data()
{
    QTest::addColumn<double>("puntos");
    QTest::addColumn<int>("alto");
    QTest::newRow("6") << 6.0 << 134;
    QTest::newRow("8") << 8.0 << 179;
    QTest::newRow("10") << 10.0 << 223;
}

// Every column title in one smaller or larger font: the title row exactly as tall as
// the titles need, the first line at its distance below it.
void TstConfigLista::altoDeTitulos()
{
    QFETCH(double, puntos);
    QFETCH(int, alto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    const int hueco = w.hoja().lblCam(0).top - w.hoja().Flex1.top - w.hoja().Flex1.alto;
    const DialogosConfigLista antes = PonDialogosConfigLista({ {}, [&](FuenteTwips& f, qint32&, QWidget*) {
                                                                  f.tamano = puntos;
                                                                  return true;
                                                              } });
    for (int c = 1; c < w.hoja().Flex1.Cols(); ++c)
        w.CambiarFuente("CabDeFlex", 700 + c);
    PonDialogosConfigLista(antes);
    QCOMPARE(w.hoja().Flex1.alto, alto);
    QCOMPARE(w.hoja().lblCam(0).top, w.hoja().Flex1.top + alto + hueco);
}

// The font dialog and the in-place editor of the window.
// Escape on a button while choosing leaves the window open; the exit button closes it.
void TstConfigLista::escapeNoCierra()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    w.QueListado = kLista;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.cmdSalir->setFocus();
    QTest::keyClick(w.cmdSalir, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());
}

void TstConfigLista::cierreEditando()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigListaAdo w;
    QVERIFY(abreSobre(e, s, w, { "03" }));
    ComprueboCierreEditando(w);
}

void TstConfigLista::teclaModeloGraba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigListaAdo w;
    QVERIFY(abreSobre(e, s, w, { "00", "AB" }));
    ComprueboTeclasModeloGraba(w);
}

void TstConfigLista::enterModeloGraba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigListaAdo w;
    QVERIFY(abreSobre(e, s, w, { "00", "AB" }));
    ComprueboEnterModeloGraba(w);
}

void TstConfigLista::sinModelosNoDespliega()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigListaAdo w;
    QVERIFY(abreSobre(e, s, w, { "00" }, QString()));
    ComprueboSinModelosNoDespliega(w, kLista);
}

void TstConfigLista::botonesAlVolver_data()
{
    QTest::addColumn<QString>("lee");
    QTest::addColumn<QString>("como");
    QTest::newRow("grabar") << "03" << "cmdGraba";
    QTest::newRow("prueba sin impresora") << "03" << "cmdImprime";
    QTest::newRow("prueba de otro modelo") << "00" << "cmdImprime";
    QTest::newRow("deshacer") << "03" << "cmdUndo";
}

// Model "03" saved, test-printed (the printer dialog cancelled, or another model read)
// or abandoned: back to choosing with "03" still chosen; only the undo leaves cmdMod on.
void TstConfigLista::botonesAlVolver()
{
    QFETCH(QString, lee);
    QFETCH(QString, como);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    frmConfigListaAdo w;
    QVERIFY(abreSobre(e, s, w, { "00", "03" }));
    w.cmbListados[1]->setCurrentIndex(w.cmbListados[1]->findText(lee));
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QVERIFY(w.editando());
    if (como == "cmdGraba")
        w.HojaCambiada();
    const DialogosConfigLista antes = PonDialogosConfigLista({ [](QPrinter&, QWidget*) { return false; } });
    if (como == "cmdImprime" && lee == "03")
        e.cajas().si();
    else if (como == "cmdImprime")
        e.cajas().ok();
    w.findChild<QPushButton*>(como)->click();
    PonDialogosConfigLista(antes);
    ComprueboBotonesAlVolver(w, lee, "03", como == "cmdUndo");
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The editor entered again selects its text and keeps it afresh for Escape.
void TstConfigLista::editorRecuperaFoco()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CambiarTexto("CampoCabPie", 2);
    QVERIFY(w.txtMovil->isVisible());
    QTRY_VERIFY(w.txtMovil->hasFocus());
    QTest::keyClicks(w.txtMovil, "Otro pie");
    w.cmdImprime->setFocus();
    QTRY_VERIFY(!w.txtMovil->hasFocus());
    w.txtMovil->setFocus();
    QTRY_VERIFY(w.txtMovil->hasFocus());
    QCOMPARE(w.txtMovil->selectedText(), QString("Otro pie"));
    QTest::keyClick(w.txtMovil, Qt::Key_Escape);
    QVERIFY(!w.txtMovil->isVisible());
    QCOMPARE(w.hoja().lblCam(2).caption, QString("Pie de pagina"));
}

void TstConfigLista::fuenteYTexto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QVERIFY(!w.cmdGraba->isEnabled());

    // Cancelled: nothing changes.
    FuenteTwips vista;
    const DialogosConfigLista antes = PonDialogosConfigLista({ {}, [&](FuenteTwips& f, qint32&, QWidget*) {
                                                                  vista = f;
                                                                  return false;
                                                              } });
    w.CambiarFuente("campocabpie", 2);
    QCOMPARE(vista.nombre, QString("Arial"));
    QVERIFY(!w.cmdGraba->isEnabled());
    PonDialogosConfigLista({ {}, [&](FuenteTwips& f, qint32& color, QWidget*) {
                                f.tamano = 20;
                                f.negrita = true;
                                color = 255;
                                return true;
                            } });
    w.CambiarFuente("CabDeFlex", 702);
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.hoja().Flex1.columnas.at(2).fuente.tamano, 20.0);
    QVERIFY(w.hoja().Flex1.alto > 285);
    QCOMPARE(w.hoja().lblCam(0).top, w.hoja().Flex1.top + w.hoja().Flex1.alto + 45);
    e.cajas().ok();
    w.CambiarFuente("Otra", 1);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Error parametro a Procedimiento CambiarFuente"));
    PonDialogosConfigLista(antes);

    // The column title edited in place keeps its two setting characters; the editor
    // has the title's font and colour.
    w.CambiarTexto("CabDeFlex", 702);
    QVERIFY(w.txtMovil->isVisible());
    QCOMPARE(w.txtMovil->text(), QString("Importe"));
    QCOMPARE(w.txtMovil->font().pointSizeF(), 20.0);
    QVERIFY(w.txtMovil->font().bold());
    QCOMPARE(w.txtMovil->palette().color(QPalette::Text), QColor(255, 0, 0));
    w.txtMovil->setText("Cuota");
    QTest::keyClick(w.txtMovil, Qt::Key_Escape);
    QCOMPARE(w.txtMovil->text(), QString("Importe"));
    QVERIFY(w.txtMovil->isVisible());
    w.txtMovil->setText("Cuota");
    QTest::keyClick(w.txtMovil, Qt::Key_Return);
    QVERIFY(!w.txtMovil->isVisible());
    QCOMPARE(w.hoja().lblCam(702).caption, QString("S>Cuota"));
    QCOMPARE(w.hoja().Flex1.columnas.at(2).titulo, QString("Cuota"));
    // Its editor takes a text of any length.
    w.CambiarTexto("CabDeFlex", 702);
    QTest::keyClicks(w.txtMovil, QString(160, 'x'));
    QCOMPARE(w.txtMovil->text().size(), 160);
    QTest::keyClick(w.txtMovil, Qt::Key_Escape);
    QTest::keyClick(w.txtMovil, Qt::Key_Escape);
    QCOMPARE(w.hoja().lblCam(702).caption, QString("S>Cuota"));
    e.cajas().ok();
    w.CambiarTexto("LinDeFlex", 0);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Error parametro a Procedimiento CambiarTexto"));

    // The menus offer their entries by the element's state.
    QMenu* m = w.MenuDe(702);
    QVERIFY(m);
    QCOMPARE(m->actions().at(0)->text(), QString("Cambiar &Titulo de la Columna CUOTA"));
    QMenu* etiqueta = w.MenuDe(2);
    QVERIFY(etiqueta->actions().at(0)->isEnabled()); // printed on the first page: hide
    QVERIFY(!etiqueta->actions().at(1)->isEnabled());
    etiqueta->actions().at(0)->trigger();
    QCOMPARE(w.hoja().lblCam(2).tag, QString("0PNN>"));
    // Not printed here: only showing it, the micro-adjust offered disabled, no alignment.
    etiqueta = w.MenuDe(2);
    QStringList vistas;
    for (QAction* a : etiqueta->actions())
        if (a->isVisible() && !a->isSeparator())
            vistas << a->text() + (a->isEnabled() ? "+" : "-");
    QCOMPARE(vistas,
        QStringList({ "&Ocultar al Imprimir-", "&Enseñar al Imprimir+", "Cambiar &Texto-", "Cambiar &Fuente y/o Color-",
            "Micro&Ajuste-" }));

    // The border of column 1 dragged 300 twips to the right widens it; a header label
    // dragged up on the sheet moves.
    QWidget* hoja = w.frameDeLaPicture->widget();
    const double k = hoja->logicalDpiX() / 1440.0;
    const auto punto = [&](int x, int y) { return QPoint(int(x * k), int(y * k)); };
    const FlexHoja& g = w.hoja().Flex1;
    const int borde = g.IzqColumna(1) + g.columnas.at(1).ancho;
    QTest::mousePress(hoja, Qt::LeftButton, {}, punto(borde, g.top + 100));
    QTest::mouseRelease(hoja, Qt::LeftButton, {}, punto(borde + 300, g.top + 100));
    QVERIFY2(qAbs(g.columnas.at(1).ancho - 3300) <= 30, qPrintable(QString::number(g.columnas.at(1).ancho)));
    const EtiquetaHoja& div = w.hoja().lblCam(1);
    const int arriba = div.top;
    QTest::mousePress(hoja, Qt::LeftButton, {}, punto(div.left + 30, div.top + 30));
    QTest::mouseRelease(hoja, Qt::LeftButton, {}, punto(div.left + 30, div.top + 30 - 300));
    QVERIFY2(qAbs(w.hoja().lblCam(1).top - (arriba - 300)) <= 30, qPrintable(QString::number(w.hoja().lblCam(1).top)));
    // The grid dropped on itself 300 twips to the right moves 315 and reaches again to
    // 100 twips from the sheet's edge; not to 25 twips or less from the left edge.
    QCOMPARE(g.left, 945);
    QTest::mousePress(hoja, Qt::LeftButton, {}, punto(1950, g.top + 100));
    QTest::mouseRelease(hoja, Qt::LeftButton, {}, punto(2250, g.top + 100));
    QVERIFY2(qAbs(g.left - 1260) <= 15, qPrintable(QString::number(g.left)));
    QCOMPARE(g.width, w.hoja().AnchoHoja - g.left - 100);
    const int izquierda = g.left;
    QTest::mousePress(hoja, Qt::LeftButton, {}, punto(izquierda + 4005, g.top + 100));
    QTest::mouseRelease(hoja, Qt::LeftButton, {}, punto(izquierda + 4005 - (izquierda - 15), g.top + 100));
    QCOMPARE(g.left, izquierda);

    e.cajas().ok();
    w.cmdGraba->click();
    QVERIFY(!w.editando());
    QCOMPARE(FilaDeModelo(kLista, "03", 702).TxLin.toString(), QString("S>Cuota"));
    QVERIFY(qAbs(FilaDeModelo(kLista, "03", 701).Width.toInt() - 3300) <= 30);
    QCOMPARE(FilaDeModelo(kLista, "03", 702).Negrita.toBool(), false); // columns store the lines' font
    QCOMPARE(FilaDeModelo(kLista, "03", 2).SeImprime.toString(), QString("NN"));
    w.cmdSalir->click();
}

// The window: choosing, the model on the sheet, the save back to choosing.
void TstConfigLista::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("00");
    modelo("03");
    frmConfigListaAdo w;
    w.QueListado = kLista;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.cmbListados[0]->isEnabled());
    QCOMPARE(w.cmbListados[0]->currentText(), kLista);
    QCOMPARE(w.cmbListados[1]->count(), 2);
    QCOMPARE(w.cmbListados[2]->count(), 1);
    QVERIFY(!w.frameDeLaPicture->isVisible());
    QCOMPARE(TextosRecortados(&w), QStringList());
    w.cmbListados[1]->setCurrentIndex(0);
    QTest::keyClicks(w.cmbListados[2]->lineEdit(), "0a-");
    QCOMPARE(w.cmbListados[2]->currentText(), QString("0A"));
    QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    QTest::keyClick(w.cmbListados[2]->lineEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdNew);
    w.cmbListados[2]->setCurrentIndex(0);
    QVERIFY(w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());

    // "00" into "03": a copy, the save button on at once, no deletion.
    w.cmdMod->click();
    QVERIFY(w.editando());
    QVERIFY(w.frameDeLaPicture->isVisible());
    QVERIFY(!w.frameCombos->isEnabled());
    QVERIFY(w.cmdGraba->isEnabled() && !w.cmdAnula->isEnabled() && !w.cmdSalir->isEnabled());
    QCOMPARE(w.cmdRayas->text(), QString("Quita Rayas"));
    QCOMPARE(TextosRecortados(&w), QStringList());
    w.cmdRayas->click();
    QCOMPARE(w.cmdRayas->text(), QString("Poner Rayas"));
    // The test print needs the same model read and saved.
    int dialogos = 0;
    const DialogosConfigLista antes = PonDialogosConfigLista({ [&](QPrinter&, QWidget*) { return ++dialogos, false; } });
    e.cajas().ok();
    w.cmdImprime->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("El modelo que Lee y Graba son diferentes"));
    QCOMPARE(dialogos, 0);
    QVERIFY(!w.editando());
    // Back to choosing with neither editing button: Enter in the save model offers it.
    QVERIFY(!w.cmdMod->isEnabled());
    QTest::keyClick(w.cmbListados[2]->lineEdit(), Qt::Key_Return);
    w.cmdMod->click();
    QVERIFY(w.editando());
    w.cmdRayas->click();
    e.cajas().si();
    w.cmdGraba->click();
    QVERIFY(!w.editando());
    QCOMPARE(FilaDeModelo(kLista, "03", 0).TxLin.toString(), QString("036500998500285N"));

    // "03" into "03": deletion allowed, save off until a change; undo asks nothing.
    w.cmbListados[1]->setCurrentIndex(1);
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QVERIFY(w.editando());
    QVERIFY(w.cmdAnula->isEnabled() && !w.cmdGraba->isEnabled());
    w.cmdUndo->click();
    QVERIFY(!w.editando());
    QVERIFY(w.cmdSalir->isEnabled());

    // Same model: the question, then the printer dialog (cancelled: nothing printed).
    w.cmdMod->click();
    e.cajas().si();
    w.cmdImprime->click();
    QCOMPARE(dialogos, 1);
    QVERIFY(!w.editando());
    // Its rows gone meanwhile: told before any printer is asked for.
    QTest::keyClick(w.cmbListados[2]->lineEdit(), Qt::Key_Return);
    w.cmdMod->click();
    QVERIFY(w.editando());
    QVERIFY(BorraModelo(kLista, "03"));
    e.cajas().si().ok();
    w.cmdImprime->click();
    QCOMPARE(e.cajas().textos().last(), QString("Sin definición Listado=LISPRUEBA Modelo=03"));
    QCOMPARE(dialogos, 1);
    QVERIFY(!w.editando());
    modelo("03");
    w.cmdSalir->setFocus();
    w.cmbListados[1]->setFocus();
    w.cmbListados[1]->hidePopup();
    w.cmbListados[1]->setCurrentIndex(1);
    w.cmbListados[2]->setCurrentIndex(0);
    QVERIFY(w.cmdMod->isEnabled());
    // Confirmed on a PDF: the two sample pages.
    QTemporaryDir d;
    const QString pdf = d.filePath("ventana.pdf");
    PonDialogosConfigLista({ [&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    } });
    w.cmdMod->click();
    e.cajas().si();
    w.cmdImprime->click();
    QVERIFY(!w.editando());
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    QVERIFY(paginas.at(0).contains("Suma y Sigue"));
    QVERIFY(paginas.at(1).contains("Suma Anterior"));
    PonDialogosConfigLista(antes);

    // Deleting "03": two questions, then back to choosing without it.
    QTest::keyClick(w.cmbListados[2]->lineEdit(), Qt::Key_Return);
    w.cmdMod->click();
    QVERIFY(w.cmdAnula->isEnabled());
    e.cajas().si().si();
    w.cmdAnula->click();
    QVERIFY(!w.editando());
    QVERIFY(LeeModelo(kLista, "03").isEmpty());
    QCOMPARE(w.cmbListados[1]->count(), 1);
    QCOMPARE(w.cmbListados[2]->count(), 0);

    // "00" as the model to modify is refused.
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setEditText("00");
    w.HabilitaBotonesLista();
    QVERIFY(w.cmdMod->isEnabled());
    e.cajas().ok();
    w.cmdMod->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("NO DEBE DE MODIFICAR EL MODELO ORIGINAL DEL PROGRAMA"));
    QVERIFY(!w.editando());
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());

    // A listing without a frontier row: told, nothing to choose.
    frmConfigListaAdo otra;
    otra.QueListado = "NOEXISTE";
    e.cajas().ok();
    otra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&otra));
    QCOMPARE(e.cajas().textos().last(), QString("No existe Listado NOEXISTE"));
    // OK alone, no icon, no title of its own: the application's.
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbOKOnly));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Velmor"));
    QVERIFY(!otra.cmbListados[0]->isEnabled());
    QVERIFY(!otra.cmdMod->isEnabled() && !otra.cmdNew->isEnabled());
    otra.cmdSalir->click();
}

// The editing size is kept from the user's resizing and stored at closing, whatever
// the state; choosing shows the band only.
void TstConfigLista::tamano()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    QSize grande;
    int banda = 0;
    {
        frmConfigListaAdo w;
        w.QueListado = kLista;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cmbListados[1]->setCurrentIndex(0);
        banda = w.height();
        // Choosing: as wide as the exit frame's right edge and 200 twips, as high as the
        // top of the sheet tabs and the title band.
        QCOMPARE(w.size(), QSize(w.frameSalir->geometry().right() + 1 + TwipsAPixeles(&w, 200),
                               w.sstHojas->y() + TwipsAPixeles(&w, DimeAltoBandaAzul(), true)));
        w.cmbListados[2]->setCurrentIndex(0);
        w.cmdMod->click();
        QVERIFY(w.editando());
        QVERIFY(w.height() > banda);
        grande = w.size() + QSize(120, 80);
        w.resize(grande);
        w.resize(QSize(100, 100)); // never below the designed size, 9990 by 6450 twips
        QCOMPARE(w.size(), RectTwips(&w, 0, 0, 9990, 6450).size());
        // The scroll bars at the right and lower edges, the tabs up to them and the
        // sheet's viewport inside the tab area, at any size.
        const auto t = [&](int twips, bool v = false) { return TwipsAPixeles(&w, twips, v); };
        const auto hojas = [&] {
            QCOMPARE(w.scbVer->x(), w.width() - w.scbVer->width() - t(150));
            QCOMPARE(w.scbVer->height(),
                w.height() - w.scbVer->y() - w.scbHor->height() - t(DimeAltoBandaAzul(), true) - t(250, true));
            QCOMPARE(w.scbHor->y(), w.scbVer->geometry().bottom() + 1);
            QCOMPARE(w.scbHor->width(), w.width() - w.scbHor->x() - t(150) - w.scbVer->width());
            QCOMPARE(w.sstHojas->size(),
                QSize(w.scbVer->x() - t(75), w.scbHor->y() - w.sstHojas->y() - t(75, true)));
            QCOMPARE(w.frameDeLaPicture->parentWidget(), w.sstHojas);
            QCOMPARE(w.frameDeLaPicture->size(), w.sstHojas->size() - QSize(t(100), t(400, true)));
            QVERIFY(w.scbHor->isVisible() && w.scbVer->isVisible() && w.frameDeLaPicture->isVisible());
        };
        hojas();
        QCOMPARE(w.sstHojas->count(), 2);
        QCOMPARE(w.sstHojas->tabText(1), QString("Hoja Intermedia o Final"));
        // The page 300 twips inside the viewport; the bars' ranges from the page and the
        // viewport as designed, not changed by a resize.
        QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
        QCOMPARE(lamina->pos(), QPoint(t(300), t(300, true)));
        const int altoVista = qRound(w.frameDeLaPicture->height() * 1440.0 / w.logicalDpiY());
        QCOMPARE(w.scbVer->minimum(), -300);
        QCOMPARE(w.scbVer->maximum(), w.hoja().AltoHoja + 300 - altoVista);
        w.resize(grande);
        hojas();
        QCOMPARE(w.scbVer->maximum(), w.hoja().AltoHoja + 300 - altoVista);
        // Page Down on the vertical bar moves the sheet up by as many twips.
        w.scbVer->setFocus();
        QTest::keyClick(w.scbVer, Qt::Key_PageDown);
        QVERIFY(w.scbVer->value() > 0);
        QCOMPARE(lamina->pos(), QPoint(t(300), -t(w.scbVer->value(), true)));
        w.resize(QSize(100, 100));
        // The exit frame at the right edge, the buttons in the middle of what is free.
        QCOMPARE(w.frameSalir->geometry().right() + 1, w.width() - TwipsAPixeles(&w, 150));
        QVERIFY(w.frameBotones->x() > w.frameCombos->geometry().right());
        QVERIFY(w.frameBotones->geometry().right() < w.frameSalir->x());
        w.resize(grande);
        QCOMPARE(w.frameSalir->geometry().right() + 1, w.width() - TwipsAPixeles(&w, 150));
        w.cmdUndo->click();
        QCOMPARE(w.height(), banda);
        w.cmdSalir->click();
    }
    frmConfigListaAdo w;
    w.QueListado = kLista;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cmbListados[1]->setCurrentIndex(0);
    QCOMPARE(w.height(), banda);
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QCOMPARE(w.size(), grande);
    w.cmdUndo->click();
    w.cmdSalir->click();
}

// Each model read shows the page from the start of both scroll bars.
void TstConfigLista::barrasAlCargar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QVERIFY(w.scbVer->maximum() > 0 && w.scbHor->maximum() > 0);
    QTest::keyClick(w.scbVer, Qt::Key_PageDown);
    QTest::keyClick(w.scbHor, Qt::Key_PageDown);
    QVERIFY(w.scbVer->value() > w.scbVer->minimum() && w.scbHor->value() > w.scbHor->minimum());
    w.cmdUndo->click();
    QVERIFY(!w.editando());
    w.cmbListados[1]->setCurrentIndex(0);
    w.cmbListados[2]->setCurrentIndex(0);
    w.cmdMod->click();
    QVERIFY(w.editando());
    QCOMPARE(w.scbVer->value(), w.scbVer->minimum());
    QCOMPARE(w.scbHor->value(), w.scbHor->minimum());
    QCOMPARE(w.findChild<QWidget*>("PictureHoja")->pos(), QPoint(TwipsAPixeles(&w, 300), TwipsAPixeles(&w, 300, true)));
}

// A special line is as large as its text in its font, whatever its row's Width and
// Height; the first line on the following-pages tab stands below it by that height.
void TstConfigLista::lineaEspecialAsuTexto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("01");
    QVERIFY(Ejecuta(Estado().BaseListaTbq,
        "UPDATE " + Estado().BaseListaTbq.tabla("DEFINELISTA2") + " SET Height = 1000, Width = 5000 WHERE Cola = 962"));
    HojaLista h = HojaDeLista(kLista, "01");
    QVERIFY(CargaListadoEnHoja(h));
    const EtiquetaHoja& l12 = h.lblLinEsp[12];
    const QSize texto = MideTexto(l12.fuente, "Suma Anterior");
    QCOMPARE(QSize(l12.width, l12.height), texto);
    CambiaPestanaHoja(h, 1);
    QCOMPARE(h.lblCam(0).top, l12.top + texto.height() + h.DistLinEsp[0]);
}

// The help line under the pointer: a label's or a special line's help, the sheet's over
// the bare sheet, nothing new over the frontier lines and the grid, whose tips show as
// the pointer rests on them; a press on a column tells its help; over the bare sheet
// the open editor takes the focus back.
void TstConfigLista::ayudasDeLaHoja()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    const Base& b = Estado().BaseListaTbq;
    for (const auto& [cola, ayuda] : { std::pair(0, "Hoja de prueba"), std::pair(2, "Ayuda del pie"),
             std::pair(702, "Importe de la cuota"), std::pair(961, "Ayuda de la suma") })
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("DEFINELISTA2") + " SET ToolTip = ? WHERE Cola = ?", { ayuda, cola }));
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const HojaLista& h = w.hoja();
    const auto pasa = [&](int x, int y) {
        const QPoint p = PuntoHoja(lamina, x, y);
        w.frameDeLaPicture->ensureVisible(p.x(), p.y(), 150, 150);
        QTest::mouseMove(lamina, p + QPoint(2, 2));
        QTest::mouseMove(lamina, p);
        return w.lblNormas->text();
    };
    const auto punta = [&](int x, int y) {
        const QPoint p = PuntoHoja(lamina, x, y);
        QHelpEvent ev(QEvent::ToolTip, p, lamina->mapToGlobal(p));
        QApplication::sendEvent(lamina, &ev);
        return QToolTip::text();
    };
    const EtiquetaHoja& pie = h.lblCam(2);
    const EtiquetaHoja& suma = h.lblLinEsp[11];
    QCOMPARE(pasa(300, 300), QString("Hoja de prueba"));
    QCOMPARE(pasa(suma.left + 30, suma.top + 30), QString("Ayuda de la suma"));
    QCOMPARE(pasa(pie.left + 30, pie.top + 30), QString("Ayuda del pie"));
    QCOMPARE(pasa(300, h.lblFrontera[0]), QString("Ayuda del pie"));
    QCOMPARE(pasa(300, h.lblFrontera[1]), QString("Ayuda del pie"));
    QCOMPARE(pasa(h.Flex1.IzqColumna(2) + 100, h.Flex1.top + 100), QString("Ayuda del pie"));
    QCOMPARE(punta(300, h.lblFrontera[0]), QString("Linea de Separaciçon entre Cabecera y Cuerpo"));
    QCOMPARE(punta(300, h.lblFrontera[1]), QString("Linea de Separaciçon entre Cuerpo y Pie"));
    QCOMPARE(punta(h.Flex1.IzqColumna(2) + 100, h.Flex1.top + 100), QString("Datos del Cuerpo del Listado"));
    QCOMPARE(punta(pie.left + 30, pie.top + 30), QString("Ayuda del pie"));
    QCOMPARE(punta(300, 300), QString("Hoja de prueba"));
    QTest::mouseClick(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, h.Flex1.IzqColumna(2) + 100, h.Flex1.top + 100));
    QCOMPARE(w.lblNormas->text(), QString("Importe de la cuota"));

    w.CambiarTexto("CampoCabPie", 2);
    QTRY_VERIFY(w.txtMovil->hasFocus());
    QTest::keyClick(w.txtMovil, Qt::Key_Tab);
    QTRY_VERIFY(!w.txtMovil->hasFocus());
    pasa(300, 300);
    QTRY_VERIFY(w.txtMovil->hasFocus());
}

// The in-place editor takes a text of any length; a fixed text longer than its field is
// refused by the save, which writes nothing and keeps the sheet being edited.
void TstConfigLista::textoLargo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    const QStringList antes = FilasDeModelo(kLista, "03");
    w.CambiarTexto("CampoCabPie", 2);
    QTest::keyClicks(w.txtMovil, QString(160, 'x'));
    QCOMPARE(w.txtMovil->text().size(), 160);
    QTest::keyClick(w.txtMovil, Qt::Key_Return);
    QCOMPARE(w.hoja().lblCam(2).caption, QString(160, 'x'));
    w.CambiarTexto("CabDeFlex", 702);
    QTest::keyClicks(w.txtMovil, QString(155, 'y'));
    QTest::keyClick(w.txtMovil, Qt::Key_Return);
    QCOMPARE(w.hoja().lblCam(702).caption, "S>" + QString(155, 'y'));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().at(0).contains("El valor es más largo de lo que admite el campo TxLin"));
    QVERIFY(w.editando());
    QCOMPARE(FilasDeModelo(kLista, "03"), antes);
}

// A label with an empty text has no width: the pointer resting or pressed just beside
// its place is on the bare sheet.
void TstConfigLista::etiquetaSinAncho()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    FilaModelo(kLista, "03", 4, "C", ">", {}, "SS", 0, 1200, 2000, 1000, 240);
    const Base& b = Estado().BaseListaTbq;
    for (const auto& [cola, ayuda] : { std::pair(0, "Hoja"), std::pair(4, "Vacia") })
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("DEFINELISTA2") + " SET ToolTip = ? WHERE Cola = ?", { ayuda, cola }));
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    const EtiquetaHoja& vacia = w.hoja().lblCam(4);
    QVERIFY(vacia.visible);
    QCOMPARE(vacia.width, 0);
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const QPoint junto = PuntoHoja(lamina, vacia.left + 40, vacia.top + 40);
    w.frameDeLaPicture->ensureVisible(junto.x(), junto.y(), 150, 150);
    QTest::mouseMove(lamina, junto + QPoint(2, 2));
    QTest::mouseMove(lamina, junto);
    QCOMPARE(w.lblNormas->text(), QString("Hoja"));
    // A drag started there takes nothing along.
    QTest::mousePress(lamina, Qt::LeftButton, {}, junto);
    QTest::mouseMove(lamina, PuntoHoja(lamina, 4000, 1800));
    QTest::mouseRelease(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, 4000, 1800));
    QCOMPARE(vacia.left, 2000);
    QCOMPARE(vacia.top, 1200);
    QVERIFY(!w.cmdGraba->isEnabled());
}

// Column widths are brought into 90..9999 twips, and the column labels follow the grid,
// when the grid loses the focus: a press on the bare sheet, or the save.
void TstConfigLista::anchosAlPerderFoco()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QVERIFY(!w.cmdGraba->isEnabled());
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const FlexHoja& g = w.hoja().Flex1;
    estrechaPrimeraColumna(lamina, g);
    QVERIFY2(g.columnas.at(1).ancho < 90, qPrintable(QString::number(g.columnas.at(1).ancho)));
    QCOMPARE(w.hoja().lblCam(701).width, 3000);
    QCOMPARE(w.hoja().lblCam(702).left, 3975);
    QVERIFY(!w.cmdGraba->isEnabled());
    QTest::mouseClick(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, 300, 300));
    QCOMPARE(g.columnas.at(1).ancho, 90);
    QCOMPARE(w.hoja().lblCam(701).width, 90);
    QCOMPARE(w.hoja().lblCam(702).left, g.IzqColumna(2));
    QVERIFY(w.cmdGraba->isEnabled());
    // Narrowed again and saved at once: the save takes the focus from the grid first, and
    // stores the columns as measured then, before their widths were brought into range.
    estrechaPrimeraColumna(lamina, g);
    const int medido = g.columnas.at(1).ancho;
    const int izq2 = g.IzqColumna(2);
    QVERIFY(medido < 90);
    w.cmdGraba->click();
    QVERIFY(!w.editando());
    QCOMPARE(FilaDeModelo(kLista, "03", 701).Width.toInt(), medido);
    QCOMPARE(FilaDeModelo(kLista, "03", 702).Left.toInt(), izq2);
}

// A save stores the columns as the grid's last loss of focus measured them: a column
// narrowed below range, then a press on the bare sheet, keeps its narrow width and the
// next column's left edge of that moment, though the sheet shows them brought into range.
void TstConfigLista::grabaAnchosMedidos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    modelo("03");
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QWidget* lamina = w.findChild<QWidget*>("PictureHoja");
    const FlexHoja& g = w.hoja().Flex1;
    estrechaPrimeraColumna(lamina, g);
    const int medido = g.columnas.at(1).ancho;
    const int izq2 = g.IzqColumna(2);
    QVERIFY(medido < 90);
    QTest::mouseClick(lamina, Qt::LeftButton, {}, PuntoHoja(lamina, 300, 300));
    QCOMPARE(g.columnas.at(1).ancho, 90);
    QVERIFY(g.IzqColumna(2) != izq2);
    QVERIFY(w.cmdGraba->isEnabled());
    w.cmdGraba->click();
    QVERIFY(!w.editando());
    QCOMPARE(FilaDeModelo(kLista, "03", 701).Width.toInt(), medido);
    QCOMPARE(FilaDeModelo(kLista, "03", 702).Left.toInt(), izq2);
    QCOMPARE(FilaDeModelo(kLista, "03", 702).Width.toInt(), 1500);
}

// The test print reads each element again from the table when it prints it: one deleted
// meanwhile is left out, one changed prints as it now stands; the printer chosen becomes
// the program's.
void TstConfigLista::pruebaLeeDeNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    modelo("03");
    FilaModelo(kLista, "03", 4, "C", "<", "Cuota", "SS", 0, 1200, 600, 1000, 240);
    frmConfigListaAdo w;
    QVERIFY(editaModelo(w));
    QTemporaryDir d;
    const QString pdf = d.filePath("prueba.pdf");
    const Base& b = Estado().BaseListaTbq;
    const DialogosConfigLista antes = PonDialogosConfigLista({ [&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        // Another workstation deletes the footer and rewrites a header text.
        return Ejecuta(b, "DELETE FROM " + b.tabla("DEFINELISTA2") + " WHERE QueModelo = ? AND Cola = ?", { "03", 2 })
            && Ejecuta(b, "UPDATE " + b.tabla("DEFINELISTA2") + " SET TxLin = ? WHERE QueModelo = ? AND Cola = ?",
                { "Otra", "03", 4 });
    } });
    e.cajas().si();
    w.cmdImprime->click();
    PonDialogosConfigLista(antes);
    QVERIFY(!w.editando());
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    QVERIFY2(paginas.at(0).contains("Otra") && !paginas.at(0).contains("Cuota"), qPrintable(paginas.at(0)));
    QVERIFY2(!paginas.join('\n').contains("Pie de pagina"), qPrintable(paginas.at(0)));
    QVERIFY(paginas.at(0).contains("Suma y Sigue"));
    const EleccionImpresora eleccion = LeeEleccionImpresora();
    QCOMPARE(eleccion.papel, 9);
    QCOMPARE(eleccion.orientacion, 1);
}

QTEST_MAIN(TstConfigLista)
#include "tst_configlista.moc"
