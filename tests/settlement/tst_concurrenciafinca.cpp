// The property window kept open while another workstation runs the fee invoices and
// a fee change on the same property: saving other fields never undoes them, and a
// change of the cycle's own fields is refused until the window is opened again. The
// column window does not save its grid over the columns another workstation saved, nor
// the concept window its cells over those another workstation changed. A save whose
// section or property another workstation deletes as it goes for the semaphore is
// refused with nothing written, and goes through once the record is there again.
#include "AlTomarSemaforo.h"
#include "MuestraActiva.h"
#include "MultiProceso.h"
#include "PruebaLiquid.h"
#include "RespuestaSiATodo.h"
#include "accounting/FunApundter.h"
#include "core/Aplicacion.h"
#include "core/FunComodos.h"
#include "properties/FunAnulaFinca.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunPropi.h"
#include "properties/RevisionLiq.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmConcpto.h"
#include "properties/frmFinca.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunModHonor.h"
#include "settlement/FunPreliq.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QDate kFechaFra(2024, 3, 31);

// The other workstation: the fee run of 31/03/2024, then (task "honorarios") a 10 %
// raise of the owners' fees.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    PonConstantesFraHonor();
    RespuestaSiATodo r;
    if (tarea == "anulaFinca") {
        // Property 001 deleted with its section, as its window does.
        if (!EsperaBarrera())
            return 3;
        return RespondeFin(AnulaFinca("001", "001") ? "Hecha" : "Otra", r.textos);
    }
    if (tarea.startsWith("borra=")) {
        // "borra=<base>:<table>:<field>:<value>": the row deleted, as its master window
        // does; the base "kum" or the accounting one.
        const QStringList x = tarea.mid(6).split(':');
        const Base& b = x.value(0) == "kum" ? Estado().DaoBaseKum : Estado().ConexionDalVex;
        if (x.size() != 4 || !EsperaBarrera())
            return 3;
        const bool hecha
            = Ejecuta(b, "DELETE FROM " + b.tabla(x.at(1)) + " WHERE " + x.at(2) + " = ?", { x.at(3) });
        return RespondeFin(hecha ? "Hecha" : "Otra", r.textos);
    }
    if (tarea == "columnas") {
        // Column 1 renamed in its window.
        const Base& k = Estado().DaoBaseKum;
        const QString huella = HuellaColumnas(k, "001").value_or(QString());
        MallaTexto m = MallaCoefVacia();
        QList<bool> sinCodigo;
        if (CargaColumnasFinca(k, "001", m) <= 0 || !CargaPartesPropietarios(k, "001", m, sinCodigo)
            || !EsperaBarrera())
            return 3;
        m.pon(FilaTituloCol, PrimeraColReparto, "GENERAL DEL OTRO");
        const bool hecha = GrabaColumnas(k, Estado().ConexionDalVex, "001", m, sinCodigo, huella) == Grabacion::Hecha;
        return RespondeFin(hecha ? "Hecha" : "Otra", r.textos);
    }
    if (tarea.startsWith("concepto=")) {
        // The settlement text of BA changed in its window.
        Estado().DiscoComodos = "D";
        if (!AbreBaseComodos())
            return 3;
        const EstadoSesion& est = Estado();
        const auto cargada = FilasConceptos(est.ConexionDalVex, est.DaoBaseKum, est.BaseComodos, "001", DibujoCaritaKum());
        if (!cargada || !EsperaBarrera())
            return 3;
        MallaTexto m = *cargada;
        for (int f = 0; f < m.filas(); ++f)
            if (m.celda(f, ColCdCo) == "BA") {
                m.pon(f, ColTxCoKUM, tarea.mid(9));
                m.pon(f, ColMarca, DibujoCaritaKum());
            }
        const bool hecha = GrabaConceptos(est.DaoBaseKum, est.ConexionDalVex, "001", m, *cargada) == Grabacion::Hecha;
        return RespondeFin(hecha ? "Hecha" : "Otra", r.textos);
    }
    const ParametrosFraHonor p = ParametrosFraHonorPrueba(kFechaFra, "T", "21");
    const auto sel = SeleccionaFincasAFacturar(p);
    if (!sel || sel->size() != 1 || !EsperaBarrera())
        return 3;
    QString fin = ConfeccionaFacturasHonorarios(p, *sel) == FinFraHonor::Hecha ? "Hecha" : "Otra";
    if (fin == "Hecha" && tarea == "honorarios") {
        const auto rango = SeleccionaHonorarios("001", "001");
        CambioHonorarios c;
        c.porPorcentaje = true;
        c.porcentaje = 10;
        if (!rango || !ModificaHonorarios(*rango, c))
            fin = "Honorarios";
    }
    return RespondeFin(fin, r.textos);
}

// The window on property 001, in modification.
void abre(frmFinca& w)
{
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdMod->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdSe);
}

// The phase box opened by its label and typed over.
void cambiaFase(frmFinca& w, const QString& fase)
{
    w.sstDatos->setCurrentIndex(1);
    QTest::mouseClick(w.lblFaseLiq, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFaseLiq);
    QTest::keyClicks(w.txtFaseLiq, fase);
    QCOMPARE(w.txtFaseLiq->text(), fase);
}

QStringList ciclo()
{
    return Filas(Kum(), "Finca", { "FaseLiq", "FeFraHono", "ToHonor * 1.0" });
}

// Property 001, quarterly, 20,00 of fees (owners 12,00 and 8,00), last invoiced on
// 31/12/2023, awaiting the next fee run.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaFraHonor(e, s) || !AltaSeccion("001", "SECCION UNO") || !AltaFincaFacturable("001", "T", 20.0)
        || !AltaPropietario("001", "001", "UNO")
        || !AltaPropietario("001", "002", "DOS"))
        return false;
    const Base k = Kum();
    return Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET Sufijo = '000', FeIniLiq = ?, FeFinLiq = ?",
               { QDate(2023, 10, 1), QDate(2023, 12, 31) })
        && Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET PaHonor = 12 WHERE CdPro = '001'")
        && Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET PaHonor = 8 WHERE CdPro = '002'");
}

// Column 1 "GENERAL" of 100 parts: 60 to owner 001, 40 to 002.
bool columnaGeneral()
{
    const Base k = Kum();
    return Ejecuta(k, "INSERT INTO " + k.tabla("TxDeCol") + " (CdFin, CdCol, TxDeCol, TotDeCol) VALUES ('001', 1, 'GENERAL', 100)")
        && Ejecuta(k, "INSERT INTO " + k.tabla("ParteProp") + " (CdFin, CdPro, CdCol, ParDeCol) VALUES ('001', '001', 1, 60), ('001', '002', 1, 40)")
        && Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET NdCols = 1");
}

// The column window on 001, its two owners' parts of column 1 typed.
void partesGeneral(frmCoefPorCol& w, const QString& una, const QString& otra)
{
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdSigue->isEnabled());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(w.Flex1->hasFocus());
    QTest::keyClicks(w.Flex1, una);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QTest::keyClicks(w.Flex1, otra);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
}

QStringList columnasGuardadas()
{
    return Filas(Kum(), "TxDeCol", { "TxDeCol", "TotDeCol * 1.0" }) + Filas(Kum(), "ParteProp", { "CdPro", "ParDeCol * 1.0" });
}

// The concept window on 001, loaded.
void abreConceptos(frmConcpto& w)
{
    QVERIFY(w.txtCdFin->isEnabled());
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.Flex1->isEnabled());
}

// A cell of a concept's row clicked and typed over.
void escribeConcepto(frmConcpto& w, const QString& cdCo, int col, const QString& texto)
{
    int f = 0;
    while (f < w.Flex1->rowCount() && !(w.Flex1->item(f, ColCdCo) && w.Flex1->item(f, ColCdCo)->text() == cdCo))
        ++f;
    QTableWidgetItem* i = w.Flex1->item(f, col);
    QVERIFY(i);
    w.Flex1->scrollToItem(i);
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(i).center());
    QTest::keyClicks(w.Flex1, texto);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
}

QStringList conceptosGuardados()
{
    return Filas(Kum(), "Concpto", { "CdCo", "NdColumna", "TxCoKUM" }, "CdFin = '001'");
}

// An entry of 10,00 between the VAT and sales accounts, each line with the section,
// concept, maturity type and destination given.
QList<LineaApundter> asientoGeneral(const QStringList& linea)
{
    QList<LineaApundter> ls;
    for (const auto& [cdCt, doh] : { std::pair { "4770001", "D" }, std::pair { "7050001", "H" } }) {
        LineaApundter l;
        l.CdCt = cdCt;
        l.CdSe = linea.at(0);
        l.CdCo = linea.at(1);
        l.TipVto = linea.at(2);
        l.Dstn = linea.at(3);
        l.CdDo = "DC000001";
        l.TxCo = "GASTO COMUN";
        l.ImporteTexto = "10,00 ";
        l.DoH = doh;
        ls << l;
    }
    return ls;
}

QStringList movtosDelAsiento()
{
    return Filas(
        DalVex(), "Movtos", { "CdCt", "CdSe", "CdCo", "TipVto", "Dstn", "DoH" }, "CdDo = 'DC000001'");
}

} // namespace

class TstConcurrenciaFinca : public QObject
{
    Q_OBJECT
private slots:
    void observacionNoDeshace_data() { FilasMotor(); }
    void observacionNoDeshace();
    void faseTrasOtroPuesto_data() { FilasMotor(); }
    void faseTrasOtroPuesto();
    void columnasDeOtro_data() { FilasMotor(); }
    void columnasDeOtro();
    void conceptosDeOtro_data() { FilasMotor(); }
    void conceptosDeOtro();
    void asientoSinRegistro_data();
    void asientoSinRegistro();
    void seccionAnuladaAlGrabarFinca_data() { FilasMotor(); }
    void seccionAnuladaAlGrabarFinca();
    void propietarioDeFincaAnulada_data() { FilasMotor(); }
    void propietarioDeFincaAnulada();
    void columnaAnuladaAlGrabarConceptos_data() { FilasMotor(); }
    void columnaAnuladaAlGrabarConceptos();
    void propietarioAnuladoAlGrabarPartes_data() { FilasMotor(); }
    void propietarioAnuladoAlGrabarPartes();
    void seccionAnuladaAlFacturar_data() { FilasMotor(); }
    void seccionAnuladaAlFacturar();
    void preliquidacionSinRegistro_data();
    void preliquidacionSinRegistro();
};

// Loaded at CONTALIQ, 31/12/2023, 20,00; the other workstation invoices and raises
// the fees; the window's note is saved and the cycle stays as the other left it.
void TstConcurrenciaFinca::observacionNoDeshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmFinca w;
    abre(w);
    QCOMPARE(w.txtFaseLiq->text(), QString("CONTALIQ"));
    QCOMPARE(w.txtFechas[11]->text(), QString("31/12/2023"));
    QCOMPARE(w.txtNumero[2]->text(), QString("20,00 "));

    const auto r = OtroPuesto(e, s, "honorarios");
    QCOMPARE(r.size(), 1);
    QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
    QCOMPARE(ciclo(), QStringList { "FRAHONOR|31/03/2024|22.0000" });

    w.sstDatos->setCurrentIndex(4);
    w.txtObserva->setFocus();
    QTest::keyClicks(w.txtObserva, "PORTERO NUEVO");
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Kum(), "Finca", { "Observa" }), QStringList { "PORTERO NUEVO" });
    QCOMPARE(ciclo(), QStringList { "FRAHONOR|31/03/2024|22.0000" });
}

// The phase changed in a window loaded before the other's fee run: refused with
// nothing written; the window opened again saves it.
void TstConcurrenciaFinca::faseTrasOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    {
        frmFinca w;
        abre(w);
        const auto r = OtroPuesto(e, s, "factura");
        QCOMPARE(r.size(), 1);
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
        const QStringList antes = Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta", "SemaDalVex" });
        QCOMPARE(ciclo(), QStringList { "FRAHONOR|31/03/2024|20.0000" });

        cambiaFase(w, "PRELIQ");
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(),
            QStringList { "Otro puesto ha cambiado «Fase Ultima Liquid» de la Finca 001 desde que se abrió esta ventana: "
                          "NO SE HA GRABADO. Se muestra la Finca como está ahora: repita su cambio si sigue siendo válido" });
        QCOMPARE(Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta", "SemaDalVex" }), antes);
        e.cajas().si();
        w.close();
    }
    // As the message says: the window opened again.
    e.cajas().limpia();
    const qint64 revision = RevisionFinca();
    frmFinca w;
    abre(w);
    QCOMPARE(w.txtFaseLiq->text(), QString("FRAHONOR"));
    cambiaFase(w, "PRELIQ");
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(ciclo(), QStringList { "PRELIQ|31/03/2024|20.0000" });
    QVERIFY(RevisionFinca() > revision);
}

// The column window loaded on 001 while another workstation renames its column: the
// window's parts are refused with nothing written, and saved once it is loaded again.
void TstConcurrenciaFinca::columnasDeOtro()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s) && columnaGeneral());
    frmCoefPorCol w;
    Activa(w);
    partesGeneral(w, "50", "50");
    const auto r = OtroPuesto(e, s, "columnas");
    QCOMPARE(r.size(), 1);
    QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
    const QStringList suyas { "GENERAL DEL OTRO|100.0000", "001|60.0000", "002|40.0000" };
    QCOMPARE(columnasGuardadas(), suyas);

    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 2);
    QVERIFY2(e.cajas().textos().last().startsWith(
                 "Otro puesto ha cambiado las Columnas o las Partes de la Finca 001 desde que se abrió esta ventana: "
                 "NO SE HA GRABADO."),
        qPrintable(e.cajas().textos().last()));
    QCOMPARE(columnasGuardadas(), suyas);

    // As the box says: the property selected again, the parts typed again.
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    partesGeneral(w, "50", "50");
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(columnasGuardadas(), (QStringList { "GENERAL DEL OTRO|100.0000", "001|50.0000", "002|50.0000" }));
}

// The concept window loaded on 001 while another workstation changes the settlement
// text of BA: the window's other cells are saved without undoing it; its own change of
// that text is refused with nothing written, and saved once the property is selected
// again.
void TstConcurrenciaFinca::conceptosDeOtro()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s) && columnaGeneral());
    QVERIFY(AltaColumna("001", 2, "ASCENSOR", "100") && AltaConcepto("001", "BA", "Banco liq", 1)
        && AltaConcepto("001", "CA", "Caja liq", 1));
    Estado().DiscoComodos = "D";
    frmConcpto w;
    QVERIFY(w.hayComodos());
    Activa(w);
    abreConceptos(w);
    const auto cambiaOtro = [&](const QString& texto) {
        const auto r = OtroPuesto(e, s, "concepto=" + texto);
        QCOMPARE(r.size(), 1);
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
    };
    cambiaOtro("BANCO DEL OTRO");
    QCOMPARE(conceptosGuardados(), (QStringList { "BA|1|BANCO DEL OTRO", "CA|1|Caja liq" }));

    // The column of BA and the text of CA: saved, BA's text stays the other's.
    escribeConcepto(w, "BA", ColNdColumna, "2");
    escribeConcepto(w, "CA", ColTxCoKUM, "Caja mia");
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QVERIFY(w.txtCdFin->isEnabled());
    QCOMPARE(conceptosGuardados(), (QStringList { "BA|2|BANCO DEL OTRO", "CA|1|Caja mia" }));

    // BA's text changed here and there: refused, nothing written.
    e.cajas().limpia();
    abreConceptos(w);
    cambiaOtro("OTRA VEZ");
    escribeConcepto(w, "CA", ColNdColumna, "2");
    escribeConcepto(w, "BA", ColTxCoKUM, "Banco mio");
    const QStringList suyos { "BA|2|OTRA VEZ", "CA|1|Caja mia" };
    QCOMPARE(conceptosGuardados(), suyos);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    const QString rechazo = "Otro puesto ha cambiado «Concepto en Liquidación» del Concepto 'BA' de la Finca 001 desde "
                            "que se abrió esta ventana: NO SE HA GRABADO. Vuelva a seleccionar la Finca para ver sus "
                            "Conceptos como están ahora y repita sus cambios";
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().cajas().last().titulo, rechazo);
    QCOMPARE(conceptosGuardados(), suyos);
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });

    // As the box says: the property selected again, the changes typed again.
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Pierde Modificaciones Realizadas en los Registros?" });
    e.cajas().limpia();
    abreConceptos(w);
    escribeConcepto(w, "CA", ColNdColumna, "2");
    escribeConcepto(w, "BA", ColTxCoKUM, "Banco mio");
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QCOMPARE(conceptosGuardados(), (QStringList { "BA|2|Banco mio", "CA|2|Caja mia" }));
}

void TstConcurrenciaFinca::asientoSinRegistro_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<QStringList>("linea"); // section, concept, maturity type, destination
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("remedio");
    const struct {
        const char* nombre;
        const char* tarea;
        QStringList linea;
        const char* falta;
        const char* remedio;
    } filas[] = {
        { "section of the deleted property", "anulaFinca", { "001", "", "", "" }, "la Sección <001>",
            "INSERT INTO %1 (CdSe, TxSe) VALUES ('001', 'SECCION UNO')" },
        { "account", "borra=dalvex:Cuenta:CdCt:7050001", { "", "", "", "" }, "la Cuenta <7050001>",
            "INSERT INTO %1 (CdCt, TxCt) VALUES ('7050001', 'HONORARIOS')" },
        { "destination", "borra=dalvex:Cuenta:CdCt:4300001", { "", "", "", "4300001" }, "la Cuenta <4300001>",
            "INSERT INTO %1 (CdCt, TxCt) VALUES ('4300001', 'CLIENTES')" },
        { "concept", "borra=dalvex:Concep:CdCo:SF", { "", "SF", "", "" }, "el Concepto <SF>",
            "INSERT INTO %1 (CdCo, TxCo) VALUES ('SF', 'S/FRA Nº')" },
        { "maturity type", "borra=dalvex:TipVto:TipVto:T", { "", "", "T", "" }, "el Tipo de Vencimiento <T>",
            "INSERT INTO %1 (TipVto, TxTipVto) VALUES ('T', 'TALON')" },
        { "template", "borra=dalvex:Asien:CdAs:TT", { "", "", "", "" }, "",
            "INSERT INTO %1 (CdAs, Cola, TxAs) VALUES ('TT', 0, 'ASIENTO TT')" },
    };
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& f : filas)
            QTest::newRow(qPrintable(QString(nombre) + ", " + f.nombre))
                << int(m) << f.tarea << f.linea << f.falta << f.remedio;
}

// An entry on general accounts whose section (the deleted property's), account,
// destination, concept, maturity type or template another workstation deletes as the entry
// goes for the semaphore: nothing is written; the record made again, the same entry is
// saved. The template's refusal is the one of an entry begun on a template gone.
void TstConcurrenciaFinca::asientoSinRegistro()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QStringList, linea);
    QFETCH(QString, falta);
    QFETCH(QString, remedio);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(Ejecuta(DalVex(), "INSERT INTO " + DalVex().tabla("Asien") + " (CdAs, Cola, TxAs) VALUES ('TT', 0, 'ASIENTO TT')"));
    DatosGrabaAsiento d;
    d.CdAs = "TT";
    d.fecha = QDate(2024, 3, 15);
    const QList<LineaApundter> lineas = asientoGeneral(linea);
    {
        const auto otro = OtroAlTomar(e, s, tarea);
        e.cajas().aceptaAvisos();
        QVERIFY(!GrabaAsiento(lineas, d).grabado);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos().size(), 1);
    const QString texto = e.cajas().textos().first();
    if (falta.isEmpty())
        QCOMPARE(texto, QString("El Asiento TT ha desaparecido"));
    else
        QVERIFY2(texto.startsWith("Asiento Nº ")
                && texto.endsWith(" del 15/03/2024: " + falta + " no existe: dé de alta "
                    + falta.section(" <", 0, 0) + " antes de contabilizar. No se graba nada"),
            qPrintable(texto));
    QCOMPARE(movtosDelAsiento(), QStringList());
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });

    // As the message says: the record made again, the entry goes in.
    e.cajas().limpia();
    const QString tabla = tarea == "anulaFinca" ? QString("Secion") : tarea.section(':', 1, 1);
    QVERIFY(Ejecuta(DalVex(), remedio.arg(DalVex().tabla(tabla))));
    e.cajas().aceptaAvisos();
    QVERIFY(GrabaAsiento(lineas, d).grabado);
    const QString resto = "|" + linea.join('|') + "|";
    QCOMPARE(movtosDelAsiento(), (QStringList { "4770001" + resto + "D", "7050001" + resto + "H" }));
}

// The property window changes property 001 to section 002, which another workstation
// deletes as the save goes for the semaphore: refused with nothing written; the
// section made again, the same save goes through.
void TstConcurrenciaFinca::seccionAnuladaAlGrabarFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s) && AltaSeccion("002", "SECCION DOS"));
    frmFinca w;
    abre(w);
    QTest::keyClick(w.txtCdSe, Qt::Key_Home);
    QTest::keyClick(w.txtCdSe, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(w.txtCdSe, "002");
    QCOMPARE(w.txtCdSe->text(), QString("002"));
    QCOMPARE(w.lblTxSe->text(), QString("SECCION DOS"));
    const QStringList antes = Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta" });
    {
        const auto otro = OtroAlTomar(e, s, "borra=dalvex:Secion:CdSe:002");
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos(),
        QStringList {
            "La Sección <002> no existe: dé de alta la Sección antes de grabar la Finca. No se graba nada" });
    QCOMPARE(Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta" }), antes);
    QVERIFY(w.cmdGraba->isEnabled());

    // As the message says: the section made again, the same save.
    e.cajas().limpia();
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Kum(), "Finca", { "SeConFin" }), QStringList { "002" });
}

// A new owner of property 001, which another workstation deletes as the save goes for
// the semaphore: refused with nothing written; the property made again, the owner is
// added.
void TstConcurrenciaFinca::propietarioDeFincaAnulada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const MayoresPropi m = MayoresDeSesion();
    RegistroPropi r = PropietarioNuevo("001", "003");
    r.dir[0].txNif = "TRES";
    {
        const auto otro = OtroAlTomar(e, s, "anulaFinca");
        e.cajas().aceptaAvisos();
        QCOMPARE(int(GrabaPropietario(r, true, m)), int(ResultadoPropi::Rechazado));
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Finca <001> no existe: dé de alta la Finca antes de grabar sus Propietarios. No se "
                      "graba nada" });
    QCOMPARE(Cuenta(Kum(), "Finca"), 0);
    QCOMPARE(Cuenta(Kum(), "Propi"), 0);

    // As the message says: the property made again, the owner added.
    e.cajas().limpia();
    QVERIFY(AltaSeccion("001", "SECCION UNO") && AltaFincaFacturable("001", "T", 20.0));
    e.cajas().aceptaAvisos();
    QCOMPARE(int(GrabaPropietario(r, true, m)), int(ResultadoPropi::Hecho));
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Kum(), "Propi", { "CdFin", "CdPro", "TxPropi" }), QStringList { "001|003|TRES" });
}

// The concept window gives BA column 2, which another workstation deletes as the save
// goes for the semaphore: refused with nothing written; the column made again, the
// same save goes through.
void TstConcurrenciaFinca::columnaAnuladaAlGrabarConceptos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s) && columnaGeneral());
    QVERIFY(AltaColumna("001", 2, "ASCENSOR", "100") && AltaConcepto("001", "BA", "Banco liq", 1));
    Estado().DiscoComodos = "D";
    frmConcpto w;
    QVERIFY(w.hayComodos());
    Activa(w);
    abreConceptos(w);
    escribeConcepto(w, "BA", ColNdColumna, "2");
    {
        const auto otro = OtroAlTomar(e, s, "borra=kum:TxDeCol:CdCol:2");
        e.cajas().aceptaAvisos();
        e.cajas().si();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().textos().last(),
        QString("La Columna <002> no existe: dé de alta la Columna antes de grabar los Conceptos de la Finca "
                "001. "
                "No se graba nada"));
    QCOMPARE(conceptosGuardados(), QStringList { "BA|1|Banco liq" });

    // As the message says: the column made again, the same save.
    e.cajas().limpia();
    QVERIFY(AltaColumna("001", 2, "ASCENSOR", "100"));
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QCOMPARE(conceptosGuardados(), QStringList { "BA|2|Banco liq" });
}

// The column window gives its owners their first parts, and another workstation
// deletes owner 002 as the save goes for the semaphore: refused with nothing written;
// the owner made again, the same save goes through.
void TstConcurrenciaFinca::propietarioAnuladoAlGrabarPartes()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const Base k = Kum();
    QVERIFY(Ejecuta(k,
                "INSERT INTO " + k.tabla("TxDeCol")
                    + " (CdFin, CdCol, TxDeCol, TotDeCol) VALUES ('001', 1, 'GENERAL', 100)")
        && Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET NdCols = 1"));
    frmCoefPorCol w;
    Activa(w);
    partesGeneral(w, "60", "40");
    const QStringList antes { "GENERAL|100.0000" };
    {
        const auto otro = OtroAlTomar(e, s, "borra=kum:Propi:CdPro:002");
        e.cajas().aceptaAvisos();
        e.cajas().si();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().textos().last(),
        QString("El Propietario <001 002> no existe: dé de alta el Propietario antes de grabar sus Partes. "
                "No se graba nada"));
    QCOMPARE(columnasGuardadas(), antes);

    // As the message says: the owner made again, the same save.
    e.cajas().limpia();
    QVERIFY(AltaPropietario("001", "002", "DOS"));
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(columnasGuardadas(), (QStringList { "GENERAL|100.0000", "001|60.0000", "002|40.0000" }));
}

// The fee run on the office's section 000, which another workstation deletes as the
// run goes for the semaphore: refused with nothing written; the section made again,
// the same run goes through.
void TstConcurrenciaFinca::seccionAnuladaAlFacturar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const ParametrosFraHonor p = ParametrosFraHonorPrueba(kFechaFra, "T", "21");
    const auto sel = SeleccionaFincasAFacturar(p);
    QVERIFY(sel && sel->size() == 1);
    const QStringList antes = Foto(DalVex(), { "Movtos" }) + Foto(Kum(), { "Finca" });
    {
        const auto otro = OtroAlTomar(e, s, "borra=dalvex:Secion:CdSe:000");
        e.cajas().aceptaAvisos();
        QCOMPARE(ConfeccionaFacturasHonorarios(p, *sel), FinFraHonor::Fallida);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos(),
        QStringList {
            "La Sección <000> no existe: dé de alta la Sección antes de confeccionar las Facturas. No se "
            "graba nada" });
    QCOMPARE(Foto(DalVex(), { "Movtos" }) + Foto(Kum(), { "Finca" }), antes);

    // As the message says: the section made again, the same run.
    e.cajas().limpia();
    QVERIFY(AltaSeccion("000", "SECCION DESPACHO"));
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(p, *sel), FinFraHonor::Hecha);
    QCOMPARE(ciclo(), QStringList { "FRAHONOR|31/03/2024|20.0000" });
}

void TstConcurrenciaFinca::preliquidacionSinRegistro_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tarea");
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("remedio");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::newRow(qPrintable(QString(nombre) + ", column"))
            << int(m) << "borra=kum:TxDeCol:CdCol:2"
            << "la Columna <002>"
            << "INSERT INTO %1 (CdFin, CdCol, TxDeCol, TotDeCol) VALUES ('001', 2, 'ASCENSOR', 2)";
        QTest::newRow(qPrintable(QString(nombre) + ", owner"))
            << int(m) << "borra=kum:Propi:CdPro:001"
            << "el Propietario <001 001>"
            << "INSERT INTO %1 (CdFin, CdPro, TxPropi) VALUES ('001', '001', 'PROPIETARIO 001')";
    }
}

// A pre-settlement whose lines go to column 2 and to owner 001, one of which another
// workstation deletes as the save goes for the semaphore: nothing is written; the
// record made again, the same save goes through.
void TstConcurrenciaFinca::preliquidacionSinRegistro()
{
    VELMOR_MOTOR();
    QFETCH(QString, tarea);
    QFETCH(QString, falta);
    QFETCH(QString, remedio);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QList<LineaPrueba> movtos { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 },
        { "GP", "5", "D", 0, "001" } };
    QList<qint32> recnos;
    QVERIFY(PreparaPreliqFinca(e, s, "FRAHONOR", movtos, recnos));
    ParametrosPreliq p;
    p.cdFin = "001";
    p.tipo = "O";
    p.fechaLiq = kFechaLiq;
    p.fechaTexto = "31/03/2024";
    p.cdCnt = "LQ";
    QCOMPARE(ControlaFasePreliq("001", "O", kFechaLiq, &p.aceptada), QString());
    const QList<LineaPreliq> lineas = LineasPreliq(kFechaLiq, movtos, recnos, { 0, 1, 2 });
    const Base liq = Estado().DaoBaseLiqDeFin;
    const QStringList antes = Foto(liq, { "MvPreLiq", "DtsGrals" }) + Foto(Kum(), { "Finca" });
    {
        const auto otro = OtroAlTomar(e, s, tarea);
        e.cajas().aceptaAvisos();
        QCOMPARE(GrabaPreLiquidacion(p, lineas), FinPreliq::Rechazada);
        QVERIFY(otro->hecho());
    }
    QCOMPARE(e.cajas().textos(),
        QStringList { falta.left(1).toUpper() + falta.mid(1) + " no existe: dé de alta "
            + falta.section(" <", 0, 0) + " antes de grabar la Preliquidación. No se graba nada" });
    QCOMPARE(Foto(liq, { "MvPreLiq", "DtsGrals" }) + Foto(Kum(), { "Finca" }), antes);

    // As the message says: the record made again, the same save.
    e.cajas().limpia();
    QVERIFY(Ejecuta(Kum(), remedio.arg(Kum().tabla(tarea.section(':', 1, 1)))));
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(p, lineas), FinPreliq::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });
    QCOMPARE(Cuenta(liq, "MvPreLiq"), 3);
}

int main(int argc, char** argv)
{
    velmor::AplicacionVelmor app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstConcurrenciaFinca t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_concurrenciafinca.moc"
