#include "ComodosSinCarpeta.h"
#include "FixtureDalVex.h"
#include "LecturaPdf.h"
#include "PuestoInformes.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunPlan08.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "platform/LibroExcel.h"
#include "platform/Registro.h"
#include "reports/ComodosListado.h"
#include "reports/FlsListadosAdo.h"
#include "reports/FunAyudasListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFlistAdo.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"
#include "shell/Colocacion.h"
#include "shell/FlexGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The conversion window as the titles builder opens it, and the error list printed.
class TstPlan08Ventana : public QObject
{
    Q_OBJECT
private slots:
    void salirSinGrabar_data() { FilasMotor(); }
    void salirSinGrabar();
    void libroNoGrabado_data() { FilasMotor(); }
    void libroNoGrabado();
    void grabaDesdeVentana_data() { FilasMotor(); }
    void grabaDesdeVentana();
    void predeterminaLibroLeido_data();
    void predeterminaLibroLeido();
    void listadoErrores_data() { FilasMotor(); }
    void listadoErrores();
    void escapeEnCampo();
    void escapeFueraDeCampo_data() { FilasMotor(); }
    void escapeFueraDeCampo();
    void ayudaDeLasListas_data() { FilasMotor(); }
    void ayudaDeLasListas();
    void unidadDesplegada_data() { FilasMotor(); }
    void unidadDesplegada();
    void camposDeParametros();
    void anchoMinimoDeColumna_data() { FilasMotor(); }
    void anchoMinimoDeColumna();
    void sinComodos();
    void comodo01();
    void listaDeErroresSeRehace_data() { FilasMotor(); }
    void listaDeErroresSeRehace();
    void lecturaFallida();
    void unidadNoPreparada();
    void permisoDenegado_data() { FilasMotor(); }
    void permisoDenegado();
    void primeraLineaErronea();
    void mayorSinDesglose();
    void fondosDeLineas();
    void bordeIzquierdoDeLaRejilla();
    void lugarDelMarco();
    void lugaresDeLosControles();
    void anchosAlCerrar();
    void parametroRehusado();
};

namespace
{

// The workstation with the shared base, the column-report store, the scratch base and
// the accounting tables the conversion writes, on drive D.
void prepara(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    Estado().DiscoComodos = "D";
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    Estado().ConexionDalVex = s.base(kEsquemaDalVex);
    ReiniciaConstantes();
    PonEjercicios(1, 2009);
    Constantes().DibujoCarita = QString(QChar(174));
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    QVERIFY(CreaTablaOperati(b, m));
    QVERIFY(CreaTablaCuenta(b, m));
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "AltaPorPlan08", "bit", false, 255));
    QVERIFY(CreaTablaTransforma(b, m));
}

// The chart workbook of the default folder; cdTi5 is the old code of its fifth line.
void libroDefecto(EntornoPrueba& e, const QVariant& cdTi5 = 4301, const QList<QVariantList>& mas = {})
{
    QDir().mkpath(e.ruta("discoD/Velmor.Win"));
    LibroExcel l;
    l.hoja(0) = HojaExcel("Titulos");
    HojaExcel& h = l.hoja(0);
    const QStringList cab = { "NumLin", "Old_CdTi", "Old_ActPas", "Old_TerBan", "Old_TxTi", "New_CdTi", "New_ActPas",
        "New_TerBan", "New_TxTi" };
    for (int c = 0; c < 9; ++c)
        h.ponValor(1, c + 1, cab.at(c));
    QList<QVariantList> filas = { { 1, 4, "", "", "Acreedores", 4, "", "", "Acreedores y deudores" },
        { 2, 43, "", "", "Clientes", 43, "", "", "Clientes" },
        { 3, 430, "A", "T", "Clientes", 430, "A", "T", "Clientes" },
        { 4, 4300, "A", "T", "Clientes", 4300, "A", "T", "Clientes" },
        { 5, cdTi5, "A", "T", "Clientes dudosos", 4300, "A", "T", "Clientes" } };
    filas += mas;
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < 9; ++c)
            if (!filas.at(f).at(c).toString().isEmpty())
                h.ponValor(f + 4, c + 1, filas.at(f).at(c));
    QVERIFY(l.guarda(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx")));
}

// The workbook of the file list clicked and read into the grid.
void leePrimerLibro(Plan08_GnTitulosTransforma* w)
{
    w->QueFiles->item(0)->setSelected(true);
    w->eligeFichero(w->QueFiles->item(0)->text());
    w->cmdSigue->click();
}

Plan08_GnTitulosTransforma* ventana() { return qobject_cast<Plan08_GnTitulosTransforma*>(QApplication::activeModalWidget()); }

// The conversion window of a company's first opening, with the default workbook in its
// folder: the script runs on it once it is active, and the window is closed after it
// when it left it open; whether the titles were built.
bool enConversion(EntornoPrueba& e, SesionPrueba& s, const std::function<void(Plan08_GnTitulosTransforma*)>& guion)
{
    prepara(e, s);
    libroDefecto(e);
    InstalaPlan08();
    bool visto = false;
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        visto = true;
        guion(w);
        // A script that stopped early leaves the window to be closed here.
        if (w->isVisible())
            w->reject();
    });
    const bool hecha = CreaTablaTitulo(Estado().ConexionDalVex, MedidasDeConstantes(), true);
    if (!visto)
        QTest::qFail("the conversion window did not show", __FILE__, __LINE__);
    return hecha;
}

} // namespace

// Closing the window deletes the error list's work table with its own.
// The error list's table stays after the window closes; the next list replaces it with an
// empty one.
void TstPlan08Ventana::listaDeErroresSeRehace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        LineaPlan08 l;
        l[cpNumLin] = "12";
        l[cpNota] = "«Old_CdTi» NO ES numérico";
        QVERIFY(CreaComodoErrores());
        QVERIFY(RellenaComodoErrores({ l }));
        w->cmdSalir->click();
    });
    const Base& c = Estado().BaseComodos;
    QVERIFY(ExisteTabla(c, TablaErroresPlan08()));
    e.cajas().limpia();
    QVERIFY2(CreaComodoErrores(), qPrintable(e.cajas().textos().join(" | ")));
    QCOMPARE(ValorUnico(c, "SELECT COUNT(*) FROM " + c.tabla(TablaErroresPlan08())).toInt(), 0);
}

void TstPlan08Ventana::salirSinGrabar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    InstalaPlan08();
    bool visto = false;
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        visto = true;
        // The workbook that comes with the program is in the default folder, not chosen yet.
        QCOMPARE(w->carpeta(), QString("D:\\Velmor.Win\\"));
        QCOMPARE(w->QueFiles->findItems("NuevoPlan08.xlsx", Qt::MatchExactly).size(), 1);
        QVERIFY(w->cmdSalir->isEnabled());
        QVERIFY(!w->cmdSigue->isEnabled());
        QVERIFY(!w->cmdGraba->isEnabled());
        // The grid is as wide as its columns and two margins of 300 twips.
        int columnas = 0;
        for (int c = 0; c < w->Flex1->columnCount(); ++c)
            columnas += AnchoColumnaTwips(w->Flex1, c);
        QVERIFY2(qAbs(Twips(w->Flex1, w->Flex1->width()) - (columnas + 600)) <= 15,
            qPrintable(QString::number(Twips(w->Flex1, w->Flex1->width()))));
        w->cmdSalir->click();
    });
    const Base b = Estado().ConexionDalVex;
    QVERIFY(!CreaTablaTitulo(b, MedidasDeConstantes(), true));
    QVERIFY(visto);
    QCOMPARE(e.cajas().textos(), QStringList({ "No se ha generado la tabla de Títulos" }));
    QVERIFY(!ExisteTabla(b, "Titulo"));
    PonGeneraTitulosPlan08({});
}

// The workbook that comes with the program cannot be written: the failure is told, and
// the user is asked to look for a workbook.
void TstPlan08Ventana::libroNoGrabado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx.nuevo")));
    InstalaPlan08();
    bool visto = false;
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        visto = true;
        QVERIFY(!w->cmdSigue->isEnabled());
        // Without a workbook to propose, the drive list is open with the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        const bool desplegada = QTest::qWaitFor([&] { return w->QueDisco->view()->isVisible(); });
        w->QueDisco->hidePopup();
        const bool foco = w->QueDisco->hasFocus();
        const bool vacia = w->lblNameExcel->text().isEmpty();
        w->cmdSalir->click();
        QVERIFY(desplegada);
        QVERIFY(foco);
        QVERIFY(vacia);
    });
    const Base b = Estado().ConexionDalVex;
    QVERIFY(!CreaTablaTitulo(b, MedidasDeConstantes(), true));
    QVERIFY(visto);
    const QStringList textos = e.cajas().textos();
    QCOMPARE(textos.size(), 3);
    QVERIFY2(textos.at(0).contains("No se ha podido grabar D:\\Velmor.Win\\NuevoPlan08.xlsx"), qPrintable(textos.at(0)));
    QCOMPARE(textos.mid(1), QStringList({ "Busque Hoja Excel con los Títulos suministrada por Velmor, S.L.",
                                "No se ha generado la tabla de Títulos" }));
    QVERIFY(!QFileInfo::exists(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx")));
    PonGeneraTitulosPlan08({});
}

void TstPlan08Ventana::grabaDesdeVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    libroDefecto(e);
    InstalaPlan08();
    int filas = -1;
    QString numLin;
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        // The default workbook's folder is shown; the workbook is not chosen yet.
        QCOMPARE(w->carpeta(), QString("D:\\Velmor.Win\\"));
        QVERIFY(!w->cmdSigue->isEnabled());
        QCOMPARE(w->QueFiles->count(), 1);
        w->QueFiles->item(0)->setSelected(true);
        w->eligeFichero(w->QueFiles->item(0)->text());
        QVERIFY(w->cmdSigue->isEnabled());
        QVERIFY(!w->cmdSalir->isEnabled());
        w->cmdSigue->click();
        filas = w->Flex1->rowCount();
        numLin = w->Flex1->item(4, w->pos(cpNumLin))->text();
        QVERIFY(w->cmdGraba->isEnabled());
        e.cajas().si(); // permission; the default workbook itself asks no copy
        w->cmdGraba->click();
    });
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaTablaTitulo(b, MedidasDeConstantes(), true));
    QCOMPARE(filas, 5);
    QCOMPARE(numLin, QString("5"));
    QCOMPARE(e.cajas().textos().last(), QString("Fin del proceso sin detectar errores"));
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt(), 4);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Transforma")).toInt(), 2);
    PonGeneraTitulosPlan08({});
}

void TstPlan08Ventana::predeterminaLibroLeido_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("falla");
    QTest::newRow("copied") << int(Motor::SQLite) << false;
    QTest::newRow("copy fails") << int(Motor::SQLite) << true;
}

// Another workbook read and saved: Yes to the question makes it the default workbook; a
// copy that fails says nothing and the titles stay built.
void TstPlan08Ventana::predeterminaLibroLeido()
{
    VELMOR_MOTOR();
    QFETCH(bool, falla);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    libroDefecto(e);
    QVERIFY(QDir().mkpath(e.ruta("discoD/Otra")));
    QVERIFY(QFile::copy(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx"), e.ruta("discoD/Otra/Plan.xlsx")));
    QFile::remove(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx"));
    libroDefecto(e, 4309);
    if (falla)
        QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx.nuevo")));
    const auto bytes = [&](const QString& r) {
        QFile f(e.ruta(r));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray leido = bytes("discoD/Otra/Plan.xlsx");
    const QByteArray antes = bytes("discoD/Velmor.Win/NuevoPlan08.xlsx");
    QVERIFY(leido != antes);
    InstalaPlan08();
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        e.cajas().limpia();
        w->vaACarpeta("D:\\Otra\\");
        leePrimerLibro(w);
        e.cajas().si().si(); // permission, then the copy
        w->cmdGraba->click();
        if (w->isVisible())
            w->reject();
    });
    QVERIFY(CreaTablaTitulo(Estado().ConexionDalVex, MedidasDeConstantes(), true));
    const QString copia = QString::fromUtf8("¿Desea PREDETERMINAR la Hoja Excel leida?");
    QCOMPARE(e.cajas().textos(), QStringList({ QString::fromUtf8("Sin Detectar Errores Lógicos") + SaltosDeLinea(3)
                                         + QString::fromUtf8("¿Da permiso para Grabar los datos Expuestos?"),
                                     copia, "Fin del proceso sin detectar errores" }));
    const Caja& pregunta = e.cajas().cajas().at(1);
    QCOMPARE(pregunta.titulo, copia);
    QCOMPARE(pregunta.texto, SaltosDeLinea(6) + copia + SaltosDeLinea(2));
    QCOMPARE(pregunta.estilo, vbYesNo | vbQuestion);
    QCOMPARE(bytes("discoD/Velmor.Win/NuevoPlan08.xlsx"), falla ? antes : leido);
    PonGeneraTitulosPlan08({});
}

// Escape in a parameter field puts its entry text back and leaves the window open, so
// the titles are still built.
void TstPlan08Ventana::escapeEnCampo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    libroDefecto(e);
    InstalaPlan08();
    bool visto = false;
    QTimer::singleShot(0, [&] {
        Plan08_GnTitulosTransforma* w = ventana();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->QueFiles->item(0)->setSelected(true);
        w->eligeFichero(w->QueFiles->item(0)->text());
        w->txtNdLins->setText("1600");
        w->txtDtsTit[0]->setFocus();
        w->txtNdLins->setFocus();
        QCOMPARE(w->txtNdLins->text(), QString("1600"));
        QCOMPARE(w->txtNdLins->selectedText(), QString("1600"));
        QTest::keyClicks(w->txtNdLins, "2a-");
        QCOMPARE(w->txtNdLins->text(), QString("2"));
        QTest::keyClick(w->txtNdLins, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtNdLins->text(), QString("1600"));
        QTest::keyClick(w->txtNdLins, Qt::Key_Return);
        QVERIFY(w->txtDtsTit[0]->hasFocus());
        QTest::keyClicks(w->txtDtsTit[0], "9");
        QTest::keyClick(w->txtDtsTit[0], Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtDtsTit[0]->text(), QString::number(Constantes().LongTxTi));
        QTest::keyClick(w->txtDtsTit[0], Qt::Key_Return);
        QVERIFY(w->cmdSigue->hasFocus());
        visto = true;
        w->cmdSigue->click();
        e.cajas().si();
        w->cmdGraba->click();
    });
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaTablaTitulo(b, MedidasDeConstantes(), true));
    QVERIFY(visto);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt(), 4);
    PonGeneraTitulosPlan08({});
}

// At a company's first opening, Escape on the file list, the read grid or the Graba
// button leaves the window open; the titles are then built as usual.
void TstPlan08Ventana::escapeFueraDeCampo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QStringList abiertaTras;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        const auto escape = [&](QWidget* control) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            QApplication::processEvents();
            if (w->isVisible())
                abiertaTras << control->objectName();
        };
        escape(w->QueFiles);
        w->QueFiles->item(0)->setSelected(true);
        w->eligeFichero(w->QueFiles->item(0)->text());
        w->cmdSigue->click();
        escape(w->Flex1);
        escape(w->cmdGraba);
        if (!w->isVisible())
            return;
        e.cajas().si();
        w->cmdGraba->click();
    });
    const Base b = Estado().ConexionDalVex;
    QCOMPARE(abiertaTras, QStringList({ "QueFiles", "Flex1", "cmdGraba" }));
    QVERIFY(hecha);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt(), 4);
    PonGeneraTitulosPlan08({});
}

void TstPlan08Ventana::listadoErrores()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    QVERIFY(AbreBaseComodos());
    LineaPlan08 l12, l7, bien;
    l12[cpNumLin] = "12";
    l12[cpNota] = "«Old_CdTi» NO ES numérico";
    l7[cpNumLin] = "7";
    l7[cpNota] = "«TerBan» diferente a línea 3";
    bien[cpNumLin] = "9";
    QVERIFY(CreaComodoErrores());
    QVERIFY(RellenaComodoErrores({ l12, bien, l7 }));
    const Base& c = Estado().BaseComodos;
    QCOMPARE(ValorUnico(c, "SELECT COUNT(*) FROM " + c.tabla(TablaErroresPlan08())).toInt(), 2);
    QCOMPARE(ValorUnico(c, "SELECT NumLin FROM " + c.tabla(TablaErroresPlan08()) + " WHERE TxErr LIKE '%TerBan%'").toString(),
        QString(15, ' ') + "7");

    // A report definition of the list, as the user makes it in the listing window.
    const Base& st = Estado().ConexionBaseList;
    const QString cod = TablaErroresPlan08().left(14) + "1";
    QVERIFY(Ejecuta(st, "INSERT INTO " + st.tabla("ADOMTOIMPRES")
            + " (Codinforme, NombreImpres, Largo, Ancho, LineaInicio, Orientacion) VALUES (?, 'PDF', 66, 80, 0, 1)", { cod }));
    QVERIFY(Ejecuta(st, "INSERT INTO " + st.tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, 1, 'Arial', 0, 0, 0, 8, 1, 1, 'Errores')", { cod }));
    // Columns by their place in the work table: NumLin second, TxErr third.
    int orden = 1;
    for (const auto& [campo, largo] : { std::pair { "NumLin", 16 }, std::pair { "TxErr", 60 } }) {
        ++orden;
        QVERIFY(Ejecuta(st, "INSERT INTO " + st.tabla("ADOCOLIMPRES")
                + " (Codinforme, Orden, Descripcion, Ncampo, Longitud, Reorden, Tipo, Ndeci) VALUES (?, ?, ?, ?, ?, ?, 'C', 0)",
            { cod, orden, QString(campo), QString(campo), largo, orden }));
    }
    const ContextoListado x = ContextoErroresPlan08();
    QCOMPARE(x.TituloListado, QString("Importación Hoja Excel, para la"));
    QCOMPARE(x.CabeceraListado, QString("Transformación al PLAN 08"));
    GlobalesDeListado().TituloListado = x.TituloListado;
    GlobalesDeListado().CabeceraListado = x.CabeceraListado;
    GlobalesDeListado().CabeceraHoja = *x.CabeceraHoja;
    FechaDesdeListado() = *x.FechaDesdeListado;
    FechaHastaListado() = *x.FechaHastaListado;
    QVERIFY(AbreComodoListado(x.TablaComodoListado, x.TablaComodoListado));
    EstadoListado().CodInformeListado = cod;
    QTemporaryDir dir;
    QVERIFY(ImprimeListadoPdf(dir.filePath("errores.pdf"), 0, 0));
    const QString texto = TextoPaginasPdf(dir.filePath("errores.pdf")).join("\n");
    QVERIFY2(texto.contains("Listado Errores detectados en la"), qPrintable(texto));
    const qsizetype p7 = texto.indexOf("«TerBan» diferente a línea 3");
    const qsizetype p12 = texto.indexOf("«Old_CdTi» NO ES numérico");
    QVERIFY2(p7 > 0 && p12 > p7, qPrintable(texto));
    RsComodoListado().reset();
}

// The help line of the drive list on its focus and once a drive is chosen, of the
// folder and file lists under the pointer.
void TstPlan08Ventana::ayudaDeLasListas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QStringList vistas;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        const auto normas = [&] { vistas << w->lblNormas->text(); };
        QTest::mouseMove(w->QuePath);
        normas();
        QTest::mouseMove(w->QueFiles);
        normas();
        w->QuePath->setFocus();
        w->QueDisco->setFocus();
        normas();
        w->QuePath->setFocus();
        normas();
        w->cmdSalir->click();
    });
    QVERIFY(!hecha);
    QCOMPARE(vistas,
        QStringList({ "Seleccionar Directorio donde está la Hoja Excel con los Títulos",
            "Seleccionar la Hoja Excel con los Títulos", "Seleccionar Unidad donde está la Hoja Excel con los Títulos",
            "Seleccionada la Unidad « D: »" }));
    PonGeneraTitulosPlan08({});
}

// The drive list drops down on its focus; Enter on a drive moves the folder list to its
// root and names it in the help line.
void TstPlan08Ventana::unidadDesplegada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    bool desplegada = false;
    bool cerrada = false;
    QString normas;
    QStringList carpetas;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        w->QuePath->setFocus();
        w->QueDisco->setFocus();
        desplegada = QTest::qWaitFor([&] { return w->QueDisco->view()->isVisible(); });
        const int d = w->QueDisco->findText(QStringLiteral("D"));
        if (desplegada && d >= 0) {
            w->QueDisco->view()->setCurrentIndex(w->QueDisco->model()->index(d, 0));
            QTest::keyClick(w->QueDisco->view(), Qt::Key_Return);
            cerrada = !w->QueDisco->view()->isVisible();
        }
        normas = w->lblNormas->text();
        for (int i = 0; i < w->QuePath->count(); ++i)
            carpetas << w->QuePath->item(i)->text();
        w->cmdSalir->click();
    });
    QVERIFY(desplegada);
    QVERIFY(cerrada);
    QVERIFY(!hecha);
    QCOMPARE(normas, QStringLiteral("Seleccionada la Unidad « D: »"));
    QVERIFY2(carpetas.contains(QStringLiteral("Velmor.Win")) && !carpetas.contains(QStringLiteral("..")),
        qPrintable(carpetas.join(QLatin1Char(','))));
    PonGeneraTitulosPlan08({});
}

// Enter on the file list takes its first workbook, a click another; the parameter fields
// rewrite what they hold on entering and leaving them.
void TstPlan08Ventana::camposDeParametros()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList vistos;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        const auto mira = [&](QLineEdit* c) { vistos << c->text() + "|" + c->selectedText(); };
        // The lists opened on the default folder name it, with no workbook chosen yet.
        QCOMPARE(w->lblNameExcel->text(), QString("D:\\Velmor.Win\\"));
        QVERIFY(!w->cmdSigue->isEnabled() && w->cmdSalir->isEnabled());
        w->QueFiles->setFocus();
        QTest::keyClick(w->QueFiles, Qt::Key_Return);
        QVERIFY(w->cmdSigue->isEnabled());
        QVERIFY(w->txtNdLins->hasFocus());
        QCOMPARE(w->lblNameExcel->text(), QString("D:\\Velmor.Win\\NuevoPlan08.xlsx"));
        // A workbook named in capitals counts as one.
        QVERIFY(
            QFile::copy(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx"), e.ruta("discoD/Velmor.Win/OTRO.XLS")));
        w->vaACarpeta(w->carpeta());
        QVERIFY(!w->cmdSigue->isEnabled());
        QCOMPARE(w->lblNameExcel->text(), QString("D:\\Velmor.Win\\"));
        QTest::mouseClick(w->QueFiles->viewport(), Qt::LeftButton, {},
            w->QueFiles->visualItemRect(w->QueFiles->findItems("OTRO.XLS", Qt::MatchExactly).value(0))
                .center());
        QVERIFY(w->cmdSigue->isEnabled() && !w->cmdSalir->isEnabled());
        QCOMPARE(w->lblNameExcel->text(), QString("D:\\Velmor.Win\\OTRO.XLS"));
        // Left holding a non-number it reads "1400".
        for (const char* t : { "12.6", "0", "-5", "abc" }) {
            w->txtNdLins->setText(t);
            w->cmdSigue->setFocus();
            w->txtNdLins->setFocus();
            mira(w->txtNdLins);
        }
        QCOMPARE(w->lblNormas->text(), QString("Número de Líneas que debe de leer de la Hoja Excel"));
        // A minus only into an empty or wholly selected field.
        QTest::keyClick(w->txtNdLins, Qt::Key_End);
        QTest::keyClicks(w->txtNdLins, "-7");
        mira(w->txtNdLins);
        w->txtNdLins->selectAll();
        QTest::keyClick(w->txtNdLins, Qt::Key_Delete);
        w->txtDtsTit[0]->setFocus();
        mira(w->txtNdLins);
        QTest::keyClick(w->txtDtsTit[0], Qt::Key_Backspace);
        QTest::keyClick(w->txtDtsTit[0], Qt::Key_Backspace);
        w->txtNdLins->setFocus();
        mira(w->txtDtsTit[0]);
        w->cmdUndo->click();
        w->cmdSalir->click();
    });
    QVERIFY(!hecha);
    const QString largo = QString::number(Constantes().LongTxTi);
    QCOMPARE(vistos, QStringList({ "13|13", "0|0", "-5|-5", "1400|1400", "14007|", "1400|", largo + "|" }));
    PonGeneraTitulosPlan08({});
}

// A grid column narrowed under 100 twips is 100 wide once the grid loses the focus, and
// is stored so; the grid's focus names its line in the help line.
void TstPlan08Ventana::anchoMinimoDeColumna()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    int anchoTrasSalir = -1;
    QString normas;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        leePrimerLibro(w);
        QVERIFY(w->Flex1->hasFocus());
        w->Flex1->setCurrentCell(3, w->pos(cpCdTiV));
        w->cmdGraba->setFocus();
        w->Flex1->setFocus();
        normas = w->lblNormas->text();
        w->Flex1->setColumnWidth(w->pos(cpCdTiV), 2);
        w->cmdGraba->setFocus();
        anchoTrasSalir = AnchoColumnaTwips(w->Flex1, w->pos(cpCdTiV));
        w->cmdUndo->click();
        w->cmdSalir->click();
    });
    QVERIFY(!hecha);
    QCOMPARE(normas, QString("NumLin «4»"));
    QVERIFY2(qAbs(anchoTrasSalir - 100) <= 15, qPrintable(QString::number(anchoTrasSalir)));
    // Stored for the next opening (which shows a column no narrower than its caption).
    Plan08_GnTitulosTransforma otra;
    ArrayDtsCol guardada;
    otra.GnArrayFlexDelForm(guardada, "G");
    QCOMPARE(guardada.fila(otra.pos(cpCdTiV) + 1).e3, QString("0100"));
    PonGeneraTitulosPlan08({});
}

// Without the scratch base the window says so and closes at once: the titles are not built.
void TstPlan08Ventana::sinComodos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    libroDefecto(e);
    ComodosSinCarpeta(e, "E");
    InstalaPlan08();
    const Base b = Estado().ConexionDalVex;
    QVERIFY(!CreaTablaTitulo(b, MedidasDeConstantes(), true));
    QVERIFY(!ExisteTabla(b, "Titulo"));
    const QList<Caja> cajas = e.cajas().cajas();
    QVERIFY(cajas.size() >= 2);
    const Caja c = cajas.at(cajas.size() - 2);
    QCOMPARE(c.titulo, QString("ERROR APERTURA BASE FLSCOMODOS"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(c.texto,
        SaltosDeLinea(6) + "No se ha podido abrir Base de Datos para los Ficheros Comodos" + SaltosDeLinea(6)
            + "    IMPOSIBLE UTILIZAR ESTE PROGRAMA" + SaltosDeLinea(5));
    QCOMPARE(e.cajas().textos().last(), QString("No se ha generado la tabla de Títulos"));
    PonGeneraTitulosPlan08({});
}

// Reading the workbook makes its work table in the scratch base, one row per new title
// from the first line that named it; reading again leaves the new table alone; when the
// table cannot be made the workbook is not read and the window goes back.
void TstPlan08Ventana::comodo01()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList filas;
    QStringList tablas;
    QStringList textos;
    bool vuelve = false;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        const Base& c = Estado().BaseComodos;
        const QStringList antes = TablasDeBase(c);
        const auto nuevas = [&] {
            QStringList n;
            for (const QString& t : TablasDeBase(c))
                if (!antes.contains(t, Qt::CaseInsensitive))
                    n << t;
            return n;
        };
        leePrimerLibro(w);
        const QStringList hechas = nuevas();
        QCOMPARE(hechas.size(), 1);
        auto q = Consulta(c, "SELECT NumLin, New_CdTi, New_ActPas, New_TerBan, New_TxTi, CdNivel FROM "
                + c.tabla(hechas.first()) + " ORDER BY New_CdTi");
        while (q && q->next()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << q->value(i).toString();
            filas << f.join('|');
        }
        w->cmdUndo->click();
        w->cmdSigue->click();
        tablas = nuevas();
        w->cmdUndo->click();
        // The scratch base is gone.
        QVERIFY(QSqlQuery(s.sesion().db()).exec("DETACH DATABASE " + EsquemaComodos()));
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        w->cmdSigue->click();
        textos = e.cajas().textos();
        vuelve = w->cmdSigue->isEnabled() && !w->cmdGraba->isEnabled() && !w->FrameImpExcel->isVisible();
    });
    QCOMPARE(filas,
        QStringList({ "1|4|||Acreedores y deudores|1", "2|43|||Clientes|2", "3|430|A|T|Clientes|3", "4|4300|A|T|Clientes|4" }));
    QCOMPARE(tablas.size(), 1);
    QCOMPARE(textos.value(textos.size() - 1), QString("Imposible Generar el Comodo01 para controlar"));
    QVERIFY(vuelve);
    PonGeneraTitulosPlan08({});
}

// A workbook that cannot be read into the grid: the reader's message, then the
// window's, and the window back at the choice.
void TstPlan08Ventana::lecturaFallida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList textos;
    bool vuelve = false;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        LibroExcel l;
        l.hoja(0) = HojaExcel("Hoja1");
        QVERIFY(l.guarda(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx")));
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        leePrimerLibro(w);
        textos = e.cajas().textos();
        vuelve = w->cmdSigue->isEnabled() && w->cmdSalir->isEnabled() && !w->cmdUndo->isEnabled()
            && !w->cmdGraba->isEnabled() && !w->FrameImpExcel->isVisible() && w->QueDisco->hasFocus();
    });
    QVERIFY(!hecha);
    QCOMPARE(textos,
        QStringList({ "La primera hoja del Libro Excel NO SE LLAMA « Titulos »", "No se ha podido rellenar el Flex" }));
    QVERIFY(vuelve);
    PonGeneraTitulosPlan08({});
}

// A drive whose folder cannot be reached is told; the lists stay where they were.
void TstPlan08Ventana::unidadNoPreparada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    SaveSetting("Discos", "Unidades", "F", e.ruta("sinDisco"));
    QString carpeta;
    int ficheros = -1;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        e.cajas().limpia();
        w->QueDisco->setCurrentIndex(w->QueDisco->findText("F"));
        carpeta = w->carpeta();
        ficheros = w->QueFiles->count();
        w->cmdSalir->click();
    });
    QVERIFY(!hecha);
    QCOMPARE(carpeta, QString("D:\\Velmor.Win\\"));
    QCOMPARE(ficheros, 1);
    QCOMPARE(e.cajas().textos().first(), QString("Unidad NO preparada"));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    PonGeneraTitulosPlan08({});
}

// No to the permission writes nothing and leaves the grid with Graba ready; Yes then
// builds the titles.
void TstPlan08Ventana::permisoDenegado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QStringList estado;
    Caja pregunta;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        leePrimerLibro(w);
        e.cajas().limpia();
        e.cajas().no();
        w->cmdGraba->click();
        QCOMPARE(e.cajas().cajas().size(), 1);
        pregunta = e.cajas().cajas().at(0);
        const Base b = Estado().ConexionDalVex;
        estado << QString::number(w->cmdGraba->isEnabled()) << QString::number(w->cmdUndo->isEnabled())
               << QString::number(w->cmdSalir->isEnabled()) << QString::number(w->FrameImpExcel->isVisible())
               << QString::number(w->sspSelExcel->isEnabled())
               << ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Transforma")).toString();
        e.cajas().si();
        w->cmdGraba->click();
    });
    QVERIFY(hecha);
    QCOMPARE(pregunta.titulo, QString("¿Da permiso para Grabar los datos del Flex?"));
    QCOMPARE(pregunta.texto,
        SaltosDeLinea(6) + "Sin Detectar Errores Lógicos" + SaltosDeLinea(3)
            + "¿Da permiso para Grabar los datos Expuestos?" + SaltosDeLinea(3));
    QCOMPARE(pregunta.estilo, int(vbYesNo | vbQuestion));
    QCOMPARE(estado, QStringList({ "1", "1", "0", "1", "0", "0" }));
    const Base b = Estado().ConexionDalVex;
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt(), 4);
    QCOMPARE(e.cajas().textos().last(), QString("Fin del proceso sin detectar errores"));
    PonGeneraTitulosPlan08({});
}

// A read with a faulty line puts the grid on it, its note in the help line.
void TstPlan08Ventana::primeraLineaErronea()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    int fila = -1;
    QString normas;
    QList<int> altos;
    QStringList fondos;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        altos << w->lblNameExcel->height() << w->lblNormas->height();
        libroDefecto(e, "43A1");
        leePrimerLibro(w);
        QVERIFY(w->Flex1->hasFocus());
        fila = w->Flex1->currentRow();
        normas = w->lblNormas->text();
        // The help line takes the room of the workbook's name while the grid shows.
        altos << w->lblNameExcel->height() << w->lblNormas->height();
        for (int r : { 0, 4 })
            fondos << w->Flex1->item(r, w->pos(cpTxTiN))->background().color().name();
        w->cmdUndo->click();
        QVERIFY(w->QueDisco->hasFocus());
        altos << w->lblNameExcel->height() << w->lblNormas->height();
    });
    QVERIFY(!hecha);
    QCOMPARE(fondos, QStringList({ "#ffffff", "#ff8080" }));
    QVERIFY2(altos.size() == 6 && altos.at(0) > 2 * altos.at(1), qPrintable(QString::number(altos.value(0))));
    QCOMPARE(altos.mid(2, 2), QList<int>({ altos.at(1), altos.at(0) }));
    QCOMPARE(altos.mid(4), altos.mid(0, 2));
    QCOMPARE(fila, 4);
    QVERIFY2(normas.startsWith("NumLin «5» = ") && normas.contains("«Old_CdTi» NO ES numérico"),
        qPrintable(normas));
    PonGeneraTitulosPlan08({});
}

// A read whose only fault is a title without breakdown notes that title, shows no box
// and leaves the grid on its first line.
void TstPlan08Ventana::mayorSinDesglose()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    int fila = -1;
    QString nota, normas;
    QStringList cajas;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        libroDefecto(e, 4301, { { 6, 44, "", "", "Otros", 44, "", "", "Otros" } });
        e.cajas().limpia();
        leePrimerLibro(w);
        cajas = e.cajas().textos();
        QVERIFY(w->Flex1->hasFocus());
        fila = w->Flex1->currentRow();
        nota = w->lineas().value(5)[cpNota];
        normas = w->lblNormas->text();
        // The close box after a reading: the caller sees a refusal.
        w->close();
    });
    QVERIFY(!hecha);
    QCOMPARE(cajas, QStringList());
    QCOMPARE(nota, QString("El mayor «44» NO TIENE DESGLOSE"));
    QCOMPARE(fila, 0);
    QCOMPARE(normas, QString("NumLin «1»"));
    PonGeneraTitulosPlan08({});
}

// A title length refused by Graba leaves the grid on the line the user was on.
void TstPlan08Ventana::parametroRehusado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    int fila = -1;
    QStringList cajas;
    bool graba = false;
    const bool hecha = enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        w->QueFiles->setFocus();
        QTest::keyClick(w->QueFiles, Qt::Key_Return);
        QTest::keyClick(w->txtNdLins, Qt::Key_Return);
        QVERIFY(w->txtDtsTit[0]->hasFocus());
        QTest::keyClicks(w->txtDtsTit[0], "37");
        QTest::keyClick(w->txtDtsTit[0], Qt::Key_Return);
        QVERIFY(w->cmdSigue->hasFocus());
        QTest::keyClick(w->cmdSigue, Qt::Key_Space);
        QVERIFY(w->Flex1->hasFocus());
        QTest::keyClick(w->Flex1, Qt::Key_Down);
        QTest::keyClick(w->Flex1, Qt::Key_Down);
        QCOMPARE(w->Flex1->currentRow(), 2);
        e.cajas().limpia();
        w->cmdGraba->click();
        cajas = e.cajas().textos();
        fila = w->Flex1->currentRow();
        graba = w->cmdGraba->isEnabled();
    });
    QVERIFY(!hecha);
    QCOMPARE(cajas, QStringList({ "La Longitud del Nombre de los Títulos de Mayor es desde 38 a 99 A.I." }));
    QCOMPARE(fila, 2);
    QVERIFY(graba);
    PonGeneraTitulosPlan08({});
}


// The lines' colours fill the columns after the fixed ones: the mark column keeps its own.
void TstPlan08Ventana::fondosDeLineas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList fondos;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        libroDefecto(e, "43A1");
        leePrimerLibro(w);
        for (int r : { 0, 4 })
            for (int c : { cpMarca, cpNumLin, cpTxTiN }) {
                const QBrush b = w->Flex1->item(r, w->pos(c))->background();
                fondos << (b.style() == Qt::NoBrush ? QString("-") : b.color().name());
            }
    });
    QCOMPARE(fondos, QStringList({ "-", "#ffffff", "#ffffff", "-", "#ff8080", "#ff8080" }));
    PonGeneraTitulosPlan08({});
}

// The read grid's left edge is at half the frame's design width left over, less 60
// twips, however wide the window is made.
void TstPlan08Ventana::bordeIzquierdoDeLaRejilla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QList<int> izquierdas;
    int esperada = 0;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        leePrimerLibro(w);
        QVERIFY(w->FrameImpExcel->isVisible());
        for (int mas : { 0, 3000 }) {
            w->resize(w->width() + Pixels(w, mas), w->height());
            izquierdas << Twips(w->Flex1, w->Flex1->x());
        }
        esperada = (11388 - Twips(w->Flex1, w->Flex1->width())) / 2 - 60;
    });
    QCOMPARE(izquierdas.size(), 2);
    for (int i : izquierdas)
        QVERIFY2(qAbs(i - esperada) <= 15, qPrintable(QString("%1 %2").arg(i).arg(esperada)));
    PonGeneraTitulosPlan08({});
}

// The grid frame's left edge is at 60 twips and it is 11388 wide; the labels above it
// at 72 and 11376 wide, the selection panel at 72; none moves when the window is widened.
void TstPlan08Ventana::lugarDelMarco()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList lugares;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        leePrimerLibro(w);
        QVERIFY(w->FrameImpExcel->isVisible());
        // Within a pixel of the twips asked for.
        const auto cerca = [&](int pixeles, int twips) {
            return QString::number(qAbs(Twips(w, pixeles) - twips) <= 15 ? twips : Twips(w, pixeles));
        };
        for (int mas : { 0, 3000 }) {
            w->resize(w->width() + Pixels(w, mas), w->height());
            for (QWidget* c : std::initializer_list<QWidget*> { w->FrameImpExcel, w->lblNameExcel, w->lblNormas }) {
                const bool marco = c == w->FrameImpExcel;
                lugares << cerca(c->x(), marco ? 60 : 72) + " " + cerca(c->width(), marco ? 11388 : 11376);
            }
            lugares << cerca(w->sspSelExcel->x(), 72);
        }
    });
    const QStringList uno { "60 11388", "72 11376", "72 11376", "72" };
    QCOMPARE(lugares, uno + uno);
    PonGeneraTitulosPlan08({});
}

// The window opens at its design client area, and each control sits at its design
// place in twips; reading the workbook swaps the two labels' heights.
void TstPlan08Ventana::lugaresDeLosControles()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QStringList antes, despues;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        // Each edge within a pixel of the twips asked for.
        const auto lugar = [&](const QWidget* c, QList<int> t) {
            const QList<int> p { c->x(), c->y(), c->width(), c->height() };
            QStringList l { c->objectName() };
            for (int i = 0; i < 4; ++i)
                l << QString::number(qAbs(Twips(w, p[i]) - t[i]) <= 15 ? t[i] : Twips(w, p[i]));
            return l.join(' ');
        };
        antes << lugar(w, { w->x(), w->y(), 11460, 8424 }).section(' ', 3)
              << lugar(w->sspSelExcel, { 72, 36, 10428, 2592 })
              << lugar(w->cmdSalir->parentWidget(), { 10524, 36, 900, 2580 })
              << lugar(w->cmdSalir, { 192, 156, 540, 540 }) << lugar(w->cmdUndo, { 192, 732, 540, 540 })
              << lugar(w->cmdSigue, { 192, 1308, 540, 540 }) << lugar(w->cmdGraba, { 192, 1896, 540, 540 })
              << lugar(w->lblNameExcel, { 72, 2640, 11376, 744 }) << lugar(w->lblNormas, { 72, 3396, 11376, 276 })
              << lugar(w->QueDisco, { 120, 360, 5232, 288 }) << lugar(w->QuePath, { 108, 684, 5232, 1152 })
              << lugar(w->QueFiles, { 96, 1860, 5244, 648 }) << lugar(w->txtNdLins, { 9228, 432, 960, 288 });
        for (int i = 0; i < 5; ++i)
            antes << lugar(w->txtDtsTit[i], { 9228, 1020 + 300 * i, 960, 288 });
        leePrimerLibro(w);
        QVERIFY(w->FrameImpExcel->isVisible());
        despues << lugar(w->FrameImpExcel, { 60, 3660, 11388, 4704 })
                << lugar(w->lblNameExcel, { 72, 2640, 11376, 276 }) << lugar(w->lblNormas, { 72, 2916, 11376, 744 });
    });
    QStringList dtsTit;
    for (int i = 0; i < 5; ++i)
        dtsTit << QString("txtDtsTit%1 9228 %2 960 288").arg(i).arg(1020 + 300 * i);
    QCOMPARE(antes,
        QStringList({ "11460 8424", "sspSelExcel 72 36 10428 2592", "sspSalir 10524 36 900 2580",
            "cmdSalir 192 156 540 540", "cmdUndo 192 732 540 540", "cmdSigue 192 1308 540 540",
            "cmdGraba 192 1896 540 540", "lblNameExcel 72 2640 11376 744", "lblNormas 72 3396 11376 276",
            "QueDisco 120 360 5232 288", "QuePath 108 684 5232 1152", "QueFiles 96 1860 5244 648",
            "txtNdLins 9228 432 960 288" })
            + dtsTit);
    QCOMPARE(despues,
        QStringList({ "FrameImpExcel 60 3660 11388 4704", "lblNameExcel 72 2640 11376 276",
            "lblNormas 72 2916 11376 744" }));
    PonGeneraTitulosPlan08({});
}

// A column narrowed by dragging its title's border is not stored when the window is
// closed with the grid still holding the focus: only leaving the grid stores widths.
void TstPlan08Ventana::anchosAlCerrar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    int estrecha = -1;
    enConversion(e, s, [&](Plan08_GnTitulosTransforma* w) {
        leePrimerLibro(w);
        QVERIFY(w->Flex1->hasFocus());
        QHeaderView* h = w->Flex1->horizontalHeader();
        const int c = w->pos(cpCdTiV);
        const int borde = h->sectionViewportPosition(c) + h->sectionSize(c) - 1;
        const int y = h->height() / 2;
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(borde, y));
        QTest::mouseMove(h->viewport(), QPoint(borde - 20, y));
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(borde - 20, y));
        estrecha = AnchoColumnaTwips(w->Flex1, c);
        QVERIFY(w->Flex1->hasFocus());
        w->close();
    });
    QVERIFY2(estrecha > 0 && estrecha < 700, qPrintable(QString::number(estrecha)));
    Plan08_GnTitulosTransforma otra;
    ArrayDtsCol guardada;
    otra.GnArrayFlexDelForm(guardada, "G");
    QCOMPARE(guardada.fila(otra.pos(cpCdTiV) + 1).e3, QString("0700"));
    PonGeneraTitulosPlan08({});
}

QTEST_MAIN(TstPlan08Ventana)
#include "tst_plan08ventana.moc"
