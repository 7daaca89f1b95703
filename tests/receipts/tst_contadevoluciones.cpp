#include "CuentaSentencias.h"
#include "MuestraActiva.h"
#include "PruebaDevoluciones.h"
#include "accounting/ConstantesDalVex.h"
#include "receipts/frmRboDvBanco.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace velmor;
using namespace velmor::prueba;

// The posting of the returns: one entry per ordering party, its refusals and its
// failures.
class TstContaDevoluciones : public QObject
{
    Q_OBJECT
private slots:
    void asientos_data() { FilasMotor(); }
    void asientos();
    void rechazos_data();
    void rechazos();
    void fallos_data();
    void fallos();
    void ventana_data() { FilasMotor(); }
    void ventana();
    void revision_data() { FilasMotor(); }
    void revision();
    void lecturaRechazada_data();
    void lecturaRechazada();
    void grabaDesdeVentana_data();
    void grabaDesdeVentana();
    void lecturaFallida_data() { FilasMotor(); }
    void lecturaFallida();
    void fechaTecleada_data() { FilasMotor(); }
    void fechaTecleada();
    void yaContabilizadas_data();
    void yaContabilizadas();
    void importeNoNumerico_data() { FilasMotor(); }
    void importeNoNumerico();
    void yaCobradas_data() { FilasMotor(); }
    void yaCobradas();
    void sentenciasPorRecibo_data() { FilasMotor(); }
    void sentenciasPorRecibo();
};

namespace
{

// A returns file with these contents written in the folder; empty when it cannot be.
QString ficheroDevol(const QTemporaryDir& dir, const QByteArray& contenido)
{
    const QString f = dir.filePath("DEVOL.TXT");
    QFile x(f);
    return x.open(QIODevice::WriteOnly) && x.write(contenido) > 0 ? f : QString();
}

// The two-ordering-party returns file written in the folder; empty when it cannot be.
QString ficheroDosOrdenantes(const QTemporaryDir& dir)
{
    return ficheroDevol(dir, dosOrdenantes());
}

} // namespace

// Two ordering parties of 2 and 1 receipts: two entries, consecutive numbers.
void TstContaDevoluciones::asientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QList<FilaDevolucion> filas;
    // A grid the user re-sorted is posted in file order.
    LecturaDevoluciones l;
    QVERIFY(LeeDatosDevoluciones(dosOrdenantes(), l));
    OrdenaDevoluciones(l.filas, DvImporte);
    QVERIFY(columna(l.filas, DvReg) != (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
    QCOMPARE(TotalesDevolucion(l.filas), QString("NºFincas=2, con 3 Rbos.Devueltos por 37,75  EUROS"));
    filas = l.filas;
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QCOMPARE(GrabaDevoluciones("DR", "15/03/2024", filas), FinDevolucion::Hecha);
    const Caja fin = e.cajas().cajas().last();
    const Base d = DalVex();
    QCOMPARE(Filas(d, "Movtos", { "OrdAsto", "CdCt", "CdSe", "DoH", "TipVto", "CSiCan", "CdDo", "TxCo", "Vto", "Chafe" },
                 "CdAs = 'DR'"),
        (QStringList { "3|4302012004|001|D|DR|P|DR000001|CUOTA M1|05/03/2024|15/03/2024",
            "4|4302012005|001|D|DR|P|DR000001|CUOTA ORDINARIA DE M|05/03/2024|15/03/2024",
            "5|5722001|001|H|DR|P|DR000001|Total Recibos Devueltos|15/03/2024|15/03/2024",
            "7|4302015001|002|D|DR|P|DR000002|CUOTA M1|06/03/2024|15/03/2024",
            "8|5722002|002|H|DR|P|DR000002|Total Recibos Devueltos|15/03/2024|15/03/2024" }));
    QList<Importe> pts;
    QList<int> ndAs;
    for (auto q = Consulta(d, "SELECT Pts, NdAs FROM " + d.tabla("Movtos") + " WHERE CdAs = 'DR' ORDER BY OrdAsto");
         q && q->next();) {
        pts << ImporteDe(q->value(0));
        ndAs << q->value(1).toInt();
    }
    QCOMPARE(pts, (QList<Importe> { *Importe::deTexto("10"), *Importe::deTexto("20,5"), *Importe::deTexto("30,5"),
                      *Importe::deTexto("7,25"), *Importe::deTexto("7,25") }));
    QCOMPARE(ndAs.at(0), ndAs.at(2));
    QCOMPARE(ndAs.at(3), ndAs.at(0) + 1);
    QCOMPARE(ndAs.at(4), ndAs.at(3));
    // The end box, the text alone as its title.
    QCOMPARE(fin.texto, SaltosDeLinea(6) + QString("No se han detectado errores en esta actualización") + SaltosDeLinea(5));
    QCOMPARE(fin.titulo, QString("No se han detectado errores en esta actualización"));
    QCOMPARE(fin.estilo, int(vbInformation));
    // Each movement is in the yearly sums; the semaphore is green again.
    QCOMPARE(Cuenta(d, "SubCta24", "CdCt = '5722002'"), 1);
    QCOMPARE(Filas(d, "SemaDalVex", { "estado" }, "Codigo = 'S'"), QStringList { "V" });
}

void TstContaDevoluciones::rechazos_data()
{
    MotorYCaso({ "sin cuenta propietario", "sin cuenta banco", "sin finca", "respuesta no", "sin plantilla",
        "no es fecha", "otro año abierto", "año no abierto" });
}

// Every refusal before the semaphore writes nothing and names its reason.
void TstContaDevoluciones::rechazos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    const Base d = DalVex();
    QString esperado;
    QString dia = "15/03/2024";
    e.cajas().aceptaAvisos();
    LecturaDevoluciones l;
    QVERIFY(LeeDatosDevoluciones(dosOrdenantes(), l));
    if (caso == "sin cuenta propietario") {
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Cuenta") + " WHERE CdCt = '4302012005'"));
        esperado = "Cuenta Propietario 012 005 NO EXISTE en Contabilidad";
        e.cajas().si();
    } else if (caso == "sin cuenta banco") {
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET SeConFin = NULL WHERE CdFin = '015'"));
        esperado = "Cuenta Banco 5722XXX NO EXISTE en Contabilidad";
        e.cajas().si();
    } else if (caso == "sin finca") {
        QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Finca") + " WHERE CdFin = '015'"));
        esperado = "Finca 015 DESAPARECIDA en KUM";
        e.cajas().si();
    } else if (caso == "respuesta no") {
        esperado = "Permiso para ORDENAR Flex y GENERAR Movimientos de Devolución";
        e.cajas().si().no();
    } else if (caso == "sin plantilla") {
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Asien") + " WHERE CdAs = 'DR'"));
        esperado = "El Código Asiento HA DESAPARECIDO: ¿Quien lo ha Borrado?";
        e.cajas().si();
    } else if (caso == "otro año abierto") {
        // Refused with the open working year to change to.
        dia = "15/03/2023";
        esperado = "Fecha fuera Límites" + SaltosDeLinea(2)
            + "El 15/03/2023 es del Ejercicio 23: para grabar con esa fecha, cambie el Ejercicio de Trabajo a 23 "
              "(o indique otra Fecha del Asiento).";
    } else if (caso == "año no abierto") {
        // Years 23 and 24 open: no year to change to, only another date helps.
        dia = "15/03/2025";
        esperado = "Fecha fuera Límites" + SaltosDeLinea(2)
            + "El 15/03/2025 no es de ningún Ejercicio abierto: indique otra Fecha del Asiento.";
    } else {
        dia = "32/03/2024";
        esperado = "Indicar Fecha del Asiento Devolucion Recibos";
    }
    const QStringList antes = Bases();
    bool empezada = false;
    QCOMPARE(GrabaDevoluciones("DR", dia, l.filas, [&] { empezada = true; }), FinDevolucion::Rechazada);
    QVERIFY2(e.cajas().textos().last().startsWith(esperado), qPrintable(e.cajas().textos().last()));
    QVERIFY(!empezada);
    QCOMPARE(Bases(), antes);
}

void TstContaDevoluciones::fallos_data()
{
    MotorYCaso({ "movimiento", "contador", "importe" });
}

// A failure in the middle of the posting leaves nothing and the semaphore free.
void TstContaDevoluciones::fallos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    const Base d = DalVex();
    if (caso == "movimiento")
        QVERIFY(FallaInsercionMovtos(d, "CdCt", "5722002"));
    else if (caso == "contador")
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'DR'"));
    const QStringList antes = Bases();
    QList<FilaDevolucion> filas;
    e.cajas().aceptaAvisos();
    LecturaDevoluciones l;
    QVERIFY(LeeDatosDevoluciones(dosOrdenantes(), l));
    e.cajas().si().si();
    // A receipt edited into no number gives no line: its entry no longer balances.
    if (caso == "importe")
        l.filas[6][DvImporte] = "7,2X";
    const FinDevolucion r = GrabaDevoluciones("DR", "15/03/2024", l.filas);
    QVERIFY(r == FinDevolucion::Fallida || r == FinDevolucion::Rechazada);
    QVERIFY(!e.cajas().textos().contains("No se han detectado errores en esta actualización"));
    if (caso == "importe")
        QVERIFY2(e.cajas().textos().last().contains("DESCUADRADO: Debe 0,00, Haber 7,25"),
            qPrintable(e.cajas().textos().last()));
    QCOMPARE(Bases(), antes);
    QCOMPARE(Filas(d, "SemaDalVex", { "estado" }, "Codigo = 'S'"), QStringList { "V" });
}

// The window from the template and the file to the posting, which closes it.
void TstContaDevoluciones::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f = ficheroDosOrdenantes(dir);
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    w.show();
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(w.txtCdAs->text(), QString("DR"));
    QCOMPARE(w.lblTxCdAs->text(), QString("DEVOLUCIONES"));
    // A full code takes a typed letter only over the whole of it, in upper case.
    w.txtCdAs->setFocus();
    w.txtCdAs->setSelection(1, 1);
    QTest::keyClick(w.txtCdAs, 'x');
    QCOMPARE(w.txtCdAs->text(), QString("DR"));
    w.txtCdAs->selectAll();
    QTest::keyClicks(w.txtCdAs, "dr");
    QCOMPARE(w.txtCdAs->text(), QString("DR"));
    QVERIFY(!w.cmdSigue->isEnabled());
    w.PonFichero(dir.filePath("NOESTA.TXT"));
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().textos().last(), QString("El Nombre del Fichero Devuelto por el Banco NO EXISTE"));
    w.PonFichero(f);
    QVERIFY(w.cmdSigue->isEnabled());
    QVERIFY(w.sigue());
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.txtFeDoc->text(), QString("15/03/2024"));
    QCOMPARE(w.Flex1->rowCount(), 9);
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().si().si();
    QVERIFY(w.graba());
    QVERIFY(!w.isVisible());
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'DR'"), 5);
}

// The entry code's Enter and Escape, the ordering by a selected column, and the
// undo back to the entry state, where reading again puts the file's order back.
void TstContaDevoluciones::revision()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f = ficheroDosOrdenantes(dir);
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtCdAs->setFocus();
    QVERIFY(w.txtCdAs->hasFocus());
    QTest::keyClicks(w.txtCdAs, "x");
    QCOMPARE(w.txtCdAs->text(), QString("X"));
    QVERIFY(w.lblTxCdAs->text() != QString("DEVOLUCIONES"));
    QTest::keyClick(w.txtCdAs, Qt::Key_Escape);
    QCOMPARE(w.txtCdAs->text(), QString("DR"));
    QCOMPARE(w.lblTxCdAs->text(), QString("DEVOLUCIONES"));
    QVERIFY(w.txtCdAs->hasFocus());
    // Entered again: the code selected, so that a key replaces it.
    QTRY_COMPARE(w.txtCdAs->selectedText(), QString("DR"));
    QTest::keyClick(w.txtCdAs, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.PonFichero(f);
    w.txtCdAs->setFocus();
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QVERIFY(w.cmdSigue->hasFocus());
    QTest::keyClick(w.cmdSigue, Qt::Key_Space);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QTableWidget* g = w.Flex1;
    QCOMPARE(g->rowCount(), 9);
    QVERIFY(g->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("NºFincas=2, con 3 Rbos.Devueltos por 37,75  EUROS"));
    // One cell selected: no ordering; the whole amount column: ordering.
    g->setCurrentCell(2, DvImporte);
    QVERIFY(!w.cmdOrden->isEnabled());
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(h->sectionViewportPosition(DvImporte) + h->sectionSize(DvImporte) / 2, h->height() / 2));
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QVERIFY(!w.cmdOrden->isEnabled());
    QVERIFY(g->hasFocus());
    QCOMPARE(g->currentRow(), 0);
    const QList<FilaDevolucion> ordenadas = w.filas();
    QList<Importe> importes;
    for (const FilaDevolucion& fila : ordenadas)
        importes << LeeImporte(fila.value(DvImporte)).value_or(Importe());
    QVERIFY(std::is_sorted(importes.begin(), importes.end()));
    QVERIFY(columna(ordenadas, DvReg) != (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
    // The receipt of 7,25 came before its property's total of 7,25, and still does.
    const QStringList tipos = columna(ordenadas, DvTipo);
    const QStringList cantidades = columna(ordenadas, DvImporte);
    QCOMPARE(tipos.at(cantidades.indexOf("7,25 ")), QString("LR"));
    QCOMPARE(tipos.at(cantidades.lastIndexOf("7,25 ")), QString("TO"));
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(g->rowCount(), 9);
    QVERIFY(w.cmdSigue->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.txtCdAs->hasFocus());
    // Entering the code runs its check: the status line shows the template's title.
    QCOMPARE(w.lblNormas->text(), QString("DEVOLUCIONES"));
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(columna(w.filas(), DvReg), (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
    w.close();
}

void TstContaDevoluciones::lecturaRechazada_data()
{
    MotorYCaso({ "sin plantilla", "fichero en blanco", "fichero que no existe" });
}

// Reading refused from the window: the box with the message as its title, and the
// focus where the user mends it.
void TstContaDevoluciones::lecturaRechazada()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f = ficheroDosOrdenantes(dir);
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    QVERIFY(MuestraActiva(w));
    QString mensaje = "Indicar Asiento Devolución Recibos";
    QWidget* foco = w.cmdCambiaFile;
    if (caso == "sin plantilla") {
        w.txtCdAs->clear();
        w.PonFichero(f);
        foco = w.txtCdAs;
    } else if (caso == "fichero en blanco") {
        w.PonFichero("   ");
        mensaje = "Indicar Disco y Nombre del Fichero Devuelto por el Banco";
    } else {
        w.PonFichero(dir.filePath("NOESTA.TXT"));
        mensaje = "El Nombre del Fichero Devuelto por el Banco NO EXISTE";
    }
    QVERIFY(w.cmdSigue->isEnabled());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, mensaje);
    QCOMPARE(c.estilo, int(vbInformation));
    QVERIFY(c.texto.startsWith("\r\n") && c.texto.endsWith("\r\n") && c.texto.trimmed() == mensaje);
    QVERIFY(foco->hasFocus());
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(w.Flex1->rowCount(), 0);
    if (caso == "sin plantilla")
        QCOMPARE(w.lblNormas->text(), mensaje);
}

void TstContaDevoluciones::grabaDesdeVentana_data()
{
    MotorYCaso({ "respuesta no", "sin ordenantes" });
}

// The posting from its button: No keeps the window in review with its rows and writes
// nothing; a file with no ordering party writes nothing, yet ends well and closes.
void TstContaDevoluciones::grabaDesdeVentana()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    const bool no = caso == "respuesta no";
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f
        = ficheroDevol(dir, no ? dosOrdenantes() : fichero({ presentador("150324"), total("59", 0, 0, 2) }));
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    w.show();
    w.PonFichero(f);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    const int filas = w.Flex1->rowCount();
    QCOMPARE(filas, no ? 9 : 2);
    const QStringList antes = Bases();
    const int movtos = Cuenta(DalVex(), "Movtos");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    if (no)
        e.cajas().si().no();
    else
        e.cajas().si().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(Cuenta(DalVex(), "Movtos"), movtos);
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "estado" }, "Codigo = 'S'"), QStringList { "V" });
    // Nothing written, no counter advanced.
    QCOMPARE(Bases(), antes);
    if (no) {
        QVERIFY(w.isVisible());
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        QCOMPARE(w.Flex1->rowCount(), filas);
        QVERIFY(w.cmdGraba->isEnabled());
        w.close();
        return;
    }
    QVERIFY2(e.cajas().textos().last().startsWith("No se han detectado errores en esta actualización"),
        qPrintable(e.cajas().textos().join('|')));
    QVERIFY(!w.isVisible());
}

// A file that fails its reading keeps the window in its entry state, the grid out of
// sight and the focus on the code, whose check is shown again; the presenter's day
// already taken stays.
void TstContaDevoluciones::lecturaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f = ficheroDevol(dir, fichero({ presentador("150324"), ordenante(), total("58", 0, 0, 2) }));
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    QVERIFY(MuestraActiva(w));
    w.PonFichero(f);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(e.cajas().textos().last().contains("Última línea del soporte no es 'Línea Total Presentador'"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QVERIFY(!w.Flex1->isVisible());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.txtCdAs->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("DEVOLUCIONES"));
    QCOMPARE(w.txtFeDoc->text(), QString("15/03/2024"));
    w.close();
}

// A date typed before reading is replaced by the file's, with no question.
void TstContaDevoluciones::fechaTecleada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QTemporaryDir dir;
    const QString f = ficheroDosOrdenantes(dir);
    QVERIFY(!f.isEmpty());
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    QVERIFY(MuestraActiva(w));
    w.txtFeDoc->setFocus();
    w.txtFeDoc->selectAll();
    QTest::keyClicks(w.txtFeDoc, "200324");
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QCOMPARE(w.txtFeDoc->text(), QString("20/03/2024"));
    w.PonFichero(f);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QVERIFY2(e.cajas().cajas().isEmpty(), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(w.txtFeDoc->text(), QString("15/03/2024"));
    w.close();
}

void TstContaDevoluciones::yaContabilizadas_data()
{
    MotorYCaso({ "15/03/2024", "18/03/2024" });
}

// The same file posted again, on its own day or another: refused with the earlier
// entry named, nothing written.
void TstContaDevoluciones::yaContabilizadas()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    e.cajas().aceptaAvisos();
    LecturaDevoluciones l;
    QVERIFY(LeeDatosDevoluciones(dosOrdenantes(), l));
    QList<FilaDevolucion> filas = l.filas;
    e.cajas().si().si();
    QCOMPARE(GrabaDevoluciones("DR", "15/03/2024", filas), FinDevolucion::Hecha);
    const QString ndAs = Filas(DalVex(), "Movtos", { "NdAs" }, "CdAs = 'DR' AND CdDo = 'DR000001'").value(0);
    const QStringList antes = Bases();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    filas = l.filas;
    QCOMPARE(GrabaDevoluciones("DR", caso, filas), FinDevolucion::Rechazada);
    QCOMPARE(e.cajas().textos().last().simplified(),
        "El Recibo devuelto de la cuenta 4302012004 con Vto 05/03/2024 ya está contabilizado en el Asiento Nº " + ndAs
            + " del 15/03/2024 (DR000001) No se han grabado las Devoluciones");
    QCOMPARE(Bases(), antes);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'DR'"), 5);
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "estado" }, "Codigo = 'S'"), QStringList { "V" });
}

// A receipt whose amount field is not a number: the reading shows the error box and
// leaves it out of the sums; the posting gives it no line and posts the others.
void TstContaDevoluciones::importeNoNumerico()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    LecturaDevoluciones l;
    e.cajas().aceptaAvisos();
    QVERIFY(LeeDatosDevoluciones(fichero({ presentador("150324"), ordenante("COMUNIDAD 012", "050324"),
                                     recibo(1000, "012", "004"), reciboNoNumerico(), total("58", 1000, 2, 4),
                                     total("59", 1000, 2, 6) }),
        l));
    QCOMPARE(e.cajas().cajas().size(), 1);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QCOMPARE(GrabaDevoluciones("DR", "15/03/2024", l.filas), FinDevolucion::Hecha);
    QCOMPARE(Filas(DalVex(), "Movtos", { "OrdAsto", "CdCt", "DoH" }, "CdAs = 'DR'"),
        (QStringList { "3|4302012004|D", "5|5722001|H" }));
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'DR' AND Pts = 10"), 2);
}

// The file posted, its charges collected by a remittance, the file posted again: refused
// with the earlier entry named. A later return of the same receipt, charged on another
// day, is posted.
void TstContaDevoluciones::yaCobradas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    e.cajas().aceptaAvisos();
    LecturaDevoluciones l;
    QVERIFY(LeeDatosDevoluciones(dosOrdenantes(), l));
    QList<FilaDevolucion> filas = l.filas;
    e.cajas().si().si();
    QCOMPARE(GrabaDevoluciones("DR", "15/03/2024", filas), FinDevolucion::Hecha);
    const Base d = DalVex();
    const QString ndAs = Filas(d, "Movtos", { "NdAs" }, "CdAs = 'DR' AND CdDo = 'DR000001'").value(0);
    for (auto q = Consulta(d, "SELECT RECNO, CdCt FROM " + d.tabla("Movtos") + " WHERE CdAs = 'DR' AND DoH = 'D'");
         q && q->next();) {
        const QString cdCt = q->value(1).toString();
        QVERIFY(AltaPreparado(q->value(0).toInt(), cdCt.mid(cdCt.size() - 6, 3), cdCt.right(3)));
    }
    DatosRemesa r = DatosDePrueba();
    r.feDoc = "18/03/2024";
    r.vencimiento = "20/03/2024";
    r.disquete = false;
    QCOMPARE(Remesa(e, r), FinRemesa::Hecha);
    QCOMPARE(Cuenta(d, "Movtos", "CdAs = 'DR' AND DoH = 'D' AND CSiCan = 'C'"), 3);

    const QStringList antes = Bases();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    filas = l.filas;
    QCOMPARE(GrabaDevoluciones("DR", "20/03/2024", filas), FinDevolucion::Rechazada);
    QCOMPARE(e.cajas().textos().last().simplified(),
        "El Recibo devuelto de la cuenta 4302012004 con Vto 05/03/2024 ya está contabilizado en el Asiento Nº " + ndAs
            + " del 15/03/2024 (DR000001) No se han grabado las Devoluciones");
    QCOMPARE(Bases(), antes);

    LecturaDevoluciones otra;
    QVERIFY(LeeDatosDevoluciones(fichero({ presentador("200424"), ordenante("COMUNIDAD 012", "050424"),
                                     recibo(1000, "012", "004"), total("58", 1000, 1, 3), total("59", 1000, 1, 5) }),
        otra));
    e.cajas().si().si();
    QCOMPARE(GrabaDevoluciones("DR", "20/04/2024", otra.filas), FinDevolucion::Hecha);
    QCOMPARE(Filas(d, "Movtos", { "CdCt", "DoH", "CSiCan", "Vto", "CdDo" }, "CdAs = 'DR' AND Chafe = ?",
                 { QDate(2024, 4, 20) }),
        (QStringList { "4302012004|D|P|05/04/2024|DR000003", "5722001|H|P|20/04/2024|DR000003" }));
}

// The posting writes by set: twice the returned receipts of the same owners cost no
// more statements on the server, and on the embedded engine no more than the few
// rows each insert statement takes.
void TstContaDevoluciones::sentenciasPorRecibo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    // n receipts of each owner of property 012, with amounts of the run's own.
    const auto corre = [&](int n, qint64 desde, int& sentencias) {
        QList<QByteArray> r { presentador("150324"), ordenante("COMUNIDAD 012", "050324") };
        qint64 suma = 0;
        for (int i = 0; i < n; ++i)
            for (const char* pro : { "004", "005" }) {
                r << recibo(desde + i, "012", pro);
                suma += desde + i;
            }
        r << total("58", suma, 2 * n, 2 * n + 2) << total("59", suma, 2 * n, 2 * n + 4);
        LecturaDevoluciones l;
        if (!LeeDatosDevoluciones(fichero(r), l))
            return false;
        e.cajas().aceptaAvisos();
        e.cajas().si().si();
        CuentaSentencias cs(DalVex());
        const bool hecha = GrabaDevoluciones("DR", "15/03/2024", l.filas) == FinDevolucion::Hecha;
        sentencias = cs.cuenta();
        return hecha;
    };
    const int n = 10;
    int primera = 0, una = 0, dos = 0;
    // The first run makes the sums rows.
    QVERIFY(corre(n, 100, primera));
    QVERIFY(corre(n, 1000, una));
    QVERIFY(corre(2 * n, 5000, dos));
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'DR'"), 2 * (2 * n + 1) + (4 * n + 1));
    const int margen = motor == Motor::SQLite ? 2 * n / 4 : 0;
    QVERIFY2(dos <= una + margen,
        qPrintable(QString("%1 receipts: %2, %3 receipts: %4").arg(2 * n).arg(una).arg(4 * n).arg(dos)));
}

QTEST_MAIN(TstContaDevoluciones)
#include "tst_contadevoluciones.moc"
