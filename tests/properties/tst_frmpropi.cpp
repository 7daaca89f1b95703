// The owner window driven with keys and clicks: code entry, a whole owner created,
// saved, reloaded, its payer changed and deleted, and the commands around an edit.

#include "EntornoPrueba.h"
#include "VentanaPropi.h"
#include "core/Estado.h"
#include "core/Importe.h"
#include "ledger/VentanasContabilidad.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// What a new owner needs besides its payers: name, street, province, town and premises.
void rellenaObligados(frmPropi& w)
{
    for (const auto& [caja, texto] : QList<QPair<QLineEdit*, QString>> { { w.txtTxNif[1], "garcia juan" },
             { w.txtDirec[1], "cl mayor 1" }, { w.txtCdProvi[1], "46" }, { w.txtCdMuni[1], "46001" },
             { w.txtLocal[1], "piso 1" } })
        escribe(caja, texto);
}

} // namespace

class TstFrmPropi : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup() { ReiniciaEstadoPrueba(); }
    void apertura_data() { FilasMotor(); }
    void apertura();
    void cicloCompleto_data() { FilasMotor(); }
    void cicloCompleto();
    void codigos();
    void inicioRehusado();
    void titulosDeOtraFinca();
    void deshacer();
    void anulaYGrabaDesaparecido_data() { FilasMotor(); }
    void anulaYGrabaDesaparecido();
    void anulaVuelveACodigos_data() { FilasMotor(); }
    void anulaVuelveACodigos();
    void fallosLlevanAlCampo();
    void pegadoConSaltoDeLinea_data() { FilasMotor(); }
    void pegadoConSaltoDeLinea();
    void depositoDeOtroPuesto_data() { FilasMotor(); }
    void depositoDeOtroPuesto();
    void quienPagaYDestino_data() { FilasMotor(); }
    void quienPagaYDestino();
    void unaClasePagada_data() { FilasMotor(); }
    void unaClasePagada();
    void provinciaAntesQueMunicipio();
    void numeroPegado_data();
    void numeroPegado();
    void altaDeOtroPuesto_data() { FilasMotor(); }
    void altaDeOtroPuesto();
    void pestanasYTopes();
    void mantenimientosDuranteLaEdicion();
};

void TstFrmPropi::apertura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    frmPropi w;
    QCOMPARE(w.windowTitle(), QString("Mantenimiento del Fichero de Propietarios"));
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    QCOMPARE(estado(w), QString("100000011"));
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString("CdFin"));
    QCOMPARE(w.lblTxCt[1]->text(), QString("Completar Código Finca"));
    QCOMPARE(w.lblTxCt[2]->text(), QString("Completar Código Finca Y Propietario"));
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    QVERIFY(!w.frameParteProp->isEnabled());
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(w.txtCdPais[i]->text(), QString("ES"));
        QCOMPARE(w.lblTxPais[i]->text(), QString("ESPAÑA"));
        QVERIFY(w.txtTxNif[i]->text().isEmpty() && w.txtDirMail[i]->text().isEmpty());
    }
    // A new owner shows the six payer boxes grey: no payer is chosen for it.
    for (QCheckBox* c : { w.chkPagoOrdi[1], w.chkPagoExtra[1], w.chkPagoDepos[1], w.chkPagoOrdi[2], w.chkPagoExtra[2],
             w.chkPagoDepos[2] })
        QCOMPARE(c->checkState(), Qt::PartiallyChecked);
    QCOMPARE(w.txtNumero[1]->text(), QString("0,0000"));
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(w.txtNumero[n]->text(), QString("0,00 "));
    QCOMPARE(w.txtNumero[6]->text(), QString("0"));
    QVERIFY(w.txtNumero[6]->isHidden());
    QCOMPARE(w.txtPaCol[8]->text(), QString("0,0000"));
    QCOMPARE(w.txtCdFin->maxLength(), 3);
    QCOMPARE(w.txtNif[2]->maxLength(), 16);
    QCOMPARE(w.txtTituCta[2]->maxLength(), 40);
    QCOMPARE(w.txtObser[8]->maxLength(), 80);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFrmPropi::cicloCompleto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    QVERIFY(AltaPais("FR", "FRANCIA"));
    QVERIFY(AltaParte("001", "005", 1, *Importe::deTexto("2,5")));
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);

    // Codes: "5" is incomplete and Enter does nothing; "005" and Enter start the new owner.
    teclea(w.txtCdFin, "001");
    QCOMPARE(w.lblTxCt[1]->text(), QString("COMUNIDAD MAYOR 1"));
    enter(w.txtCdFin);
    QCOMPARE(foco(), w.txtCdPro);
    QVERIFY(!w.sstDatos->isEnabled());
    teclea(w.txtCdPro, "5");
    QCOMPARE(w.lblTxCt[2]->text(), QString("Completar Código Finca Y Propietario"));
    enter(w.txtCdPro);
    QCOMPARE(w.txtCdPro->text(), QString("5"));
    QCOMPARE(foco(), w.txtCdPro);
    QCOMPARE(estado(w), QString("100000011"));
    w.txtCdPro->selectAll();
    teclea(w.txtCdPro, "005");
    enter(w.txtCdPro);
    QCOMPARE(w.lblTxCt[2]->text(), QString("PENDIENTE"));
    QCOMPARE(foco(), w.txtCdPais[1]);
    QCOMPARE(estado(w), QString("010010110"));
    QCOMPARE(w.txtTxCol[1]->text(), QString("GENERAL"));
    QCOMPARE(w.txtTxCol[2]->text(), QString("ASCENSOR"));
    QCOMPARE(w.txtPaCol[1]->text(), QString("0,0000"));

    // Block 1 along the Enter chain.
    enter(w.txtCdPais[1]);
    QCOMPARE(foco(), w.txtNif[1]);
    const QList<QPair<QLineEdit*, QString>> bloque1 = {
        { w.txtNif[1], "12345678z" }, { w.txtTxNif[1], "garcía pérez juan" }, { w.txtDirec[1], "cl mayor 1" },
        { w.txtCdProvi[1], "46" }, { w.txtCdMuni[1], "46001" }, { w.txtTele[1], "963 000 000" },
        { w.txtTituCta[1], "garcia" }, { w.txtClv1[1], "2100" }, { w.txtClv2[1], "0418" }, { w.txtDC[1], "45" },
        { w.txtCtaCte[1], "0200051332" }, { w.txtReferBco[1], "ref-1" },
    };
    for (const auto& [caja, texto] : bloque1) {
        QCOMPARE(foco(), caja);
        teclea(caja, texto);
        enter(caja);
    }
    QCOMPARE(w.txtTxProvi[1]->text(), QString("VALENCIA"));
    QCOMPARE(w.txtTxMuni[1]->text(), QString("VALENCIA"));
    // The owner block chosen as payer of each kind with the space bar.
    for (QCheckBox* c : { w.chkPagoOrdi[1], w.chkPagoExtra[1], w.chkPagoDepos[1] }) {
        QCOMPARE(foco(), c);
        QTest::keyClick(c, Qt::Key_Space);
        enter(c);
    }
    QCOMPARE(foco(), w.txtEnvRb[1]);
    teclea(w.txtEnvRb[1], "b");
    enter(w.txtEnvRb[1]);
    teclea(w.txtDirMail[1], "Juan@Correo.es");
    enter(w.txtDirMail[1]);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(foco(), w.txtCdPais[2]);

    escribe(w.txtTxNif[2], "inquilina ana");
    escribe(w.txtDirec[2], "cl menor 2");
    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(foco(), w.txtCdPais[3]);
    teclea(w.txtCdPais[3], "fr");
    QCOMPARE(w.lblTxPais[3]->text(), QString("FRANCIA"));
    escribe(w.txtNif[3], "fr-9");
    escribe(w.txtTxNif[3], "otra");
    escribe(w.txtTele[3], "0033");
    enter(w.txtTele[3]);
    QCOMPARE(foco(), w.txtDirMail[3]);
    enter(w.txtDirMail[3]);
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QCOMPARE(foco(), w.txtNumDeRgtro);
    teclea(w.txtNumDeRgtro, "r-77");
    enter(w.txtNumDeRgtro);
    QCOMPARE(w.txtNumero[1]->text(), QString("0"));
    teclea(w.txtNumero[1], "5,5");
    enter(w.txtNumero[1]);
    QCOMPARE(w.txtNumero[1]->text(), QString("5,5000"));
    teclea(w.txtNumero[2], "1234.5");
    for (int n = 2; n <= 5; ++n)
        enter(w.txtNumero[n]);
    QCOMPARE(w.txtNumero[2]->text(), QString("1.234,50 "));
    QCOMPARE(foco(), w.txtLocal[1]);
    teclea(w.txtLocal[1], "piso 1 a");

    w.cmdGraba->click();
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(estado(w), QString("100100011"));
    QCOMPARE(FilasKum("Propi"), 1);
    QStringList guardado;
    for (const char* c : { "TxPropi", "NifPropi", "CccCtaPropi", "EnvRbPropi", "DirMailPropi", "PagoLiqOrdi",
                           "PagoLiqExtr", "PagoLiqDepo", "TxCorre", "CdPaisOtraD", "TxOtraD", "TelefoOtraD",
                           "NumDeRgtro", "TxLocal01", "ReferBcoPropi", "TituCtaPropi" })
        guardado << ValorPropi("001", "005", c).toString();
    QCOMPARE(guardado, (QStringList { "GARCÍA PÉREZ JUAN", "12345678Z", "21000418450200051332", "B", "Juan@Correo.es",
                                      "P", "P", "P", "INQUILINA ANA", "FR", "OTRA", "0033", "R-77", "PISO 1 A", "REF-1",
                                      "GARCIA" }));
    QCOMPARE(Importe::deTexto(ValorPropi("001", "005", "CoefParti").toString())->texto(), QString("5.5000"));
    QCOMPARE(Importe::deTexto(ValorPropi("001", "005", "ImProvFon").toString())->texto(), QString("1234.5000"));
    // The owner's account carries the owner's name.
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("GARCÍA PÉREZ JUAN"));

    // Back in code entry the saved owner is shown again.
    QCOMPARE(w.txtTxNif[1]->text(), QString("GARCÍA PÉREZ JUAN"));
    QCOMPARE(w.txtCtaCte[1]->text(), QString("0200051332"));
    QCOMPARE(w.txtNumero[1]->text(), QString("5,5000"));
    QCOMPARE(w.txtNumero[2]->text(), QString("1.234,50 "));
    QCOMPARE(w.txtPaCol[1]->text(), QString("2,5000"));
    QCOMPARE(w.lblTxPais[3]->text(), QString("FRANCIA"));
    QCOMPARE(w.lblTxCt[2]->text(), QString("GARCÍA PÉREZ JUAN"));

    // Modify: the tenant block now pays the extraordinary settlements.
    enter(w.txtCdFin);
    enter(w.txtCdPro);
    QCOMPARE(estado(w), QString("010011110"));
    QCOMPARE(foco(), w.txtCdPais[1]);
    w.chkPagoExtra[2]->click();
    QVERIFY(!w.chkPagoExtra[1]->isChecked());
    QVERIFY(w.chkPagoOrdi[1]->isChecked() && !w.chkPagoOrdi[2]->isChecked());
    // Its receipt place is now required.
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar lugar de cobro de los recibos que se emitan (Destino)" });
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(foco(), w.txtEnvRb[2]);
    QCOMPARE(ValorPropi("001", "005", "PagoLiqExtr").toString(), QString("P"));
    teclea(w.txtEnvRb[2], "c");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(ValorPropi("001", "005", "PagoLiqOrdi").toString() + ValorPropi("001", "005", "PagoLiqExtr").toString()
                 + ValorPropi("001", "005", "PagoLiqDepo").toString(),
             QString("PCP"));
    QVERIFY(w.chkPagoExtra[2]->isChecked() && !w.chkPagoExtra[1]->isChecked());

    // Delete: the row goes; its parts and its account stay.
    enter(w.txtCdFin);
    enter(w.txtCdPro);
    e.cajas().limpia();
    e.cajas().si();
    w.cmdAnula->click();
    const Caja pregunta = e.cajas().cajas().value(0);
    QCOMPARE(pregunta.titulo, QString("Permiso para Anular Registro 001"));
    QCOMPARE(pregunta.texto, SaltosDeLinea(4) + "¿Realmente Desea Anular el Registro?" + SaltosDeLinea(3));
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(FilasKum("Propi"), 0);
    QCOMPARE(FilasKum("ParteProp"), 1);
    QCOMPARE(FilasDalVex("Cuenta", "CdCt = ?", { "4302001005" }), 1);
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(w.lblTxCt[2]->text(), QString("GARCÍA PÉREZ JUAN"));
    QCOMPARE(estado(w), QString("111000011"));
    QVERIFY(w.txtTxNif[1]->text().isEmpty());
}

void TstFrmPropi::codigos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    altaPropietario("006");
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    // Property codes are digits, as every other window takes them.
    teclea(w.txtCdFin, "a ");
    QCOMPARE(w.txtCdFin->text(), QString());
    enter(w.txtCdFin);
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(w.lblTxCt[1]->text(), QString("Completar Código Finca"));
    teclea(w.txtCdFin, "1b23");
    QCOMPARE(w.txtCdFin->text(), QString("123"));
    QCOMPARE(w.lblTxCt[1]->text(), QString("Finca Inexistente en Contabilidad"));
    // Escape puts back the code the box had on entry.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QVERIFY(w.isVisible());
    // "01" is incomplete: Enter keeps it and the focus; a third digit completes it.
    teclea(w.txtCdFin, "01");
    QCOMPARE(w.lblTxCt[1]->text(), QString("Completar Código Finca"));
    enter(w.txtCdFin);
    QCOMPARE(w.txtCdFin->text(), QString("01"));
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(w.lblTxCt[1]->text(), QString("Completar Código Finca"));
    QCOMPARE(w.lblTxCt[2]->text(), QString("Completar Código Finca Y Propietario"));
    teclea(w.txtCdFin, "1");
    QCOMPARE(w.txtCdFin->text(), QString("011"));
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    QCOMPARE(foco(), w.txtCdPro);
    teclea(w.txtCdPro, "005");
    QCOMPARE(estado(w), QString("100100011"));
    QCOMPARE(w.txtTxNif[1]->text(), QString("GUARDADO"));
    QCOMPARE(w.lblTxCt[2]->text(), QString("PENDIENTE"));
    // Escape after 005 became 006 shows 005 again.
    w.txtCdFin->setFocus();
    w.txtCdPro->setFocus();
    QCOMPARE(w.txtCdPro->selectedText(), QString("005"));
    teclea(w.txtCdPro, "6");
    QCOMPARE(w.txtCdPro->text(), QString("6"));
    QCOMPARE(estado(w), QString("100000011"));
    QTest::keyClick(w.txtCdPro, Qt::Key_Backspace);
    teclea(w.txtCdPro, "006");
    QCOMPARE(w.lblTxCt[2]->text(), QString("Propietario Inexistente en Contabilidad"));
    QCOMPARE(estado(w), QString("100100011"));
    QTest::keyClick(w.txtCdPro, Qt::Key_Escape);
    QCOMPARE(w.txtCdPro->text(), QString("005"));
    QCOMPARE(w.txtCdPro->selectedText(), QString("005"));
    // A fourth character is refused unless the text is wholly selected.
    w.txtCdPro->end(false);
    teclea(w.txtCdPro, "7");
    QCOMPARE(w.txtCdPro->text(), QString("005"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFrmPropi::inicioRehusado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    QVERIFY(AltaFinca("001"));
    frmPropi w;
    Activa(w);
    e.cajas().ok();
    abreEdicion(w, "001", "007");
    QCOMPARE(e.cajas().textos(), QStringList { "No existe Cuenta Contable del Propietario" });
    QCOMPARE(foco(), w.txtCdPro);
    QCOMPARE(estado(w), QString("101000011"));
    QVERIFY(w.txtTxCol[1]->text().isEmpty());
}

// The column titles follow the property of each edit: a property with two titles after
// one with four leaves titles 3 to 8 empty.
void TstFrmPropi::titulosDeOtraFinca()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    QVERIFY(AltaFinca("002"));
    QVERIFY(AltaCuentaPropi("4202002", "COMUNIDAD MAYOR 2"));
    QVERIFY(AltaCuentaPropi("4302002001", "DE LA DOS"));
    for (int c = 1; c <= 4; ++c)
        QVERIFY(AltaColumna("002", c, QString("COLUMNA %1").arg(c)));
    frmPropi w;
    Activa(w);
    abreEdicion(w, "002", "001");
    QCOMPARE(foco(), w.txtCdPais[1]);
    QCOMPARE(w.txtTxCol[4]->text(), QString("COLUMNA 4"));
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(foco(), w.txtCdFin);
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    w.txtCdPro->selectAll();
    teclea(w.txtCdPro, "005");
    enter(w.txtCdPro);
    QCOMPARE(foco(), w.txtCdPais[1]);
    QCOMPARE(w.txtTxCol[2]->text(), QString("ASCENSOR"));
    for (int c = 3; c <= 8; ++c)
        QVERIFY2(w.txtTxCol[c]->text().isEmpty(), qPrintable(w.txtTxCol[c]->text()));
}

void TstFrmPropi::deshacer()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    QVERIFY(AltaCuentaPropi("4302001006", "GUARDADO"));
    altaPropietario("006");
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QCOMPARE(estado(w), QString("010010110"));
    escribe(w.txtTxNif[1], "a medias");
    // Save is enabled from the first box on: Undo asks, No being the default.
    e.cajas().no();
    w.cmdUndo->click();
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Registro?" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.txtTxNif[1]->text(), QString("A MEDIAS"));
    QCOMPARE(estado(w), QString("010010100"));
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(foco(), w.txtCdFin);
    QVERIFY(w.txtTxNif[1]->text().isEmpty());
    QCOMPARE(estado(w), QString("111000011"));
    QCOMPARE(FilasKum("Propi"), 1);

    // An owner change undone shows the stored owner again.
    enter(w.txtCdFin);
    w.txtCdPro->selectAll();
    teclea(w.txtCdPro, "006");
    enter(w.txtCdPro);
    QCOMPARE(estado(w), QString("010011110"));
    escribe(w.txtTxNif[1], "cambiado");
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(w.txtTxNif[1]->text(), QString("GUARDADO"));
    QCOMPARE(estado(w), QString("110100011"));
    QCOMPARE(ValorPropi("001", "006", "TxPropi").toString(), QString("GUARDADO"));
    QCOMPARE(e.cajas().cajas().size(), 3);
}

void TstFrmPropi::anulaYGrabaDesaparecido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QCOMPARE(estado(w), QString("010011110"));
    e.cajas().no();
    w.cmdAnula->click();
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(estado(w), QString("010011110"));

    // Another workstation deletes the owner while it is being changed: Delete says so
    // and keeps the edit.
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "DELETE FROM " + kum.tabla("Propi")));
    escribe(w.txtTxNif[1], "sin fila");
    e.cajas().si().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().textos().last(), QString("El Propietario  ¡¡¡ HA DESAPARECIDO !!!"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Propietario Desaparecido"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    QCOMPARE(estado(w), QString("010011100"));
    QCOMPARE(w.txtTxNif[1]->text(), QString("SIN FILA"));

    // Save refuses naming New, and the window is back at the codes on an owner no row
    // has: a new owner's values, New offered.
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Propietario Anulado por otro Puesto"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4)
            + "Otro puesto ha anulado el Propietario 001 005 mientras tanto: NO SE HA GRABADO. Para darlo de alta "
              "otra vez, pulse Nuevo"
            + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(FilasKum("Propi"), 0); // not added again
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(estado(w).left(7), QString("1010000"));
    QCOMPARE(w.txtTxNif[1]->text(), QString());
    QCOMPARE(FilasDalVex("Cuenta", "CdCt = ?", { "4302001005" }), 1);
}

// Delete asks with No preselected; Yes removes the owner and the window is back at the
// codes, showing a new owner's values and offering New.
void TstFrmPropi::anulaVuelveACodigos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    QVERIFY(AltaParte("001", "005", 1, *Importe::deTexto("2,5")));
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QVERIFY(w.cmdAnula->isEnabled());
    e.cajas().si();
    w.cmdAnula->click();
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Permiso para Anular Registro 001"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Realmente Desea Anular el Registro?" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(FilasKum("Propi"), 0);
    QCOMPARE(foco(), w.txtCdFin);
    QCOMPARE(w.txtTxNif[1]->text(), QString());
    QCOMPARE(w.txtCdPro->text(), QString("005"));
    // The row alone went: its parts and its account stay.
    QCOMPARE(FilasKum("ParteProp", "CdFin = ? AND CdPro = ?", { "001", "005" }), 1);
    QCOMPARE(FilasDalVex("Cuenta", "CdCt = ?", { "4302001005" }), 1);
    enter(w.txtCdFin);
    QCOMPARE(foco(), w.txtCdPro);
    QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    // The owner typed again starts as a new one: his account is there.
    enter(w.txtCdPro);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(w.sstDatos->isEnabled());
    QVERIFY(!w.frameCodigo->isEnabled());
}

// A failed check shows the block's tab and puts the focus on the field to correct.
void TstFrmPropi::fallosLlevanAlCampo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    w.sstDatos->setCurrentIndex(1);
    escribe(w.txtCdPais[2], "xx");
    w.sstDatos->setCurrentIndex(0);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Pais de Correspondencia Inexistente" });
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(foco(), w.txtCdPais[2]);
    teclea(w.txtCdPais[2], "es");
    w.sstDatos->setCurrentIndex(3);
    escribe(w.txtLocal[1], " ");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos().last(), QString("La Descripción 1 del Local ES OBLIGATORIA (Recibos Banco)"));
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QCOMPARE(foco(), w.txtLocal[1]);
    QCOMPARE(estado(w), QString("010011100"));
    QCOMPARE(ValorPropi("001", "005", "TxLocal01").toString(), QString("BAJO"));
}

// A holder pasted from a spreadsheet cell, line break and all (or a line or paragraph
// separator from a word processor, or a next-line or other C1 control from an old
// file): refused at save, naming the field; the stored
// owner is unchanged.
void TstFrmPropi::pegadoConSaltoDeLinea()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    const QString antes = ValorPropi("001", "005", "TituCtaPropi").toString();
    for (const QString& pegado :
        { QString("LINEA1\r\nLINEA2"), QString("LINEA1") + QChar(0x2028) + "LINEA2", QString("LINEA1") + QChar(0x2029),
            QString("LINEA1") + QChar(0x85) + "LINEA2", QString("LINEA1") + QChar(0x80), QString("LINEA1") + QChar(0x9F) }) {
        e.cajas().limpia();
        QApplication::clipboard()->setText(pegado);
        w.txtTituCta[1]->setFocus();
        w.txtTituCta[1]->selectAll();
        w.txtTituCta[1]->paste();
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(e.cajas().cajas().size(), 1);
        QVERIFY2(e.cajas().textos().first().contains(
                     "El campo «Titular de la Cuenta (Propietario)» contiene caracteres de control"),
            qPrintable(e.cajas().textos().first()));
        // The user's to mend: a message box, not the run-time error box.
        QVERIFY(e.cajas().cajas().first().titulo != QString("Descripción del Error Producido"));
        QCOMPARE(e.cajas().cajas().first().estilo & 0x30, int(vbExclamation));
        QCOMPARE(ValorPropi("001", "005", "TituCtaPropi").toString(), antes);
    }
}

// The deposit typed in the window while another workstation posted one: refused
// naming the field, the window shows the owner as it stands, and the deposit typed
// again is saved.
void TstFrmPropi::depositoDeOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Propi") + " SET Deposi = 100"));
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    const auto deposito = [] { return ImporteDe(ValorPropi("001", "005", "Deposi")).texto(); };
    escribe(w.txtNumero[4], "120");
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Propi") + " SET Deposi = 105.02"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «Deposito Vecino (Economicos)» del Propietario 001 005"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(deposito(), QString("105.0200"));
    QCOMPARE(LeeImporte(w.txtNumero[4]->text(), 2).value_or(Importe()), Importe::deTexto("105.02"));
    QVERIFY(w.sstDatos->isEnabled());

    e.cajas().limpia();
    w.txtNumero[5]->setFocus();
    escribe(w.txtNumero[4], "120");
    QVERIFY2(w.cmdGraba->isEnabled(), qPrintable(w.txtNumero[4]->text()));
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(deposito(), QString("120.0000"));
    QVERIFY(!w.sstDatos->isEnabled());
}

void TstFrmPropi::numeroPegado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        const int m = int(motor);
        QTest::addRow("%s coefficient", nombre) << m << 1 << "CoefParti" << "1.2.3" << "Coef. Participación" << "2.5"
                                                << "2.5000";
        QTest::addRow("%s fund", nombre) << m << 2 << "ImProvFon" << "25 €" << "L1 = Prov.Fondos" << "25" << "25.0000";
        QTest::addRow("%s reserve", nombre) << m << 3 << "ImResLegal" << "12,5x" << "L2 = Reser.Legal" << "12.5"
                                            << "12.5000";
        QTest::addRow("%s deposit", nombre) << m << 4 << "Deposi" << "CIEN EUROS" << "Deposito Vecino" << "100"
                                            << "100.0000";
        QTest::addRow("%s fee", nombre) << m << 5 << "PaHonor" << "1,234" << "Honorarios (Sin Iva)" << "1234"
                                        << "1234.0000";
    }
}

// A number pasted that does not read (letters, a mark out of place, more decimals than
// the box takes) is not saved as 0: the save is refused naming the box, the box keeps
// what was pasted and has the focus, nothing is written; the number typed over it is
// saved.
void TstFrmPropi::numeroPegado()
{
    VELMOR_MOTOR();
    QFETCH(int, caja);
    QFETCH(QString, campo);
    QFETCH(QString, pegado);
    QFETCH(QString, rotulo);
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Propi") + " SET " + campo + " = 7"));
    const auto valor = [&campo] { return ImporteDe(ValorPropi("001", "005", campo)).texto(); };
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QLineEdit* c = w.txtNumero[caja];
    QApplication::clipboard()->setText(pegado);
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    c->paste();
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("El campo " + rotulo + " no es un número: " + pegado),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(e.cajas().cajas().first().estilo & 0x30, int(vbExclamation));
    QCOMPARE(valor(), QString("7.0000"));
    QCOMPARE(c->text(), pegado);
    QCOMPARE(foco(), c);
    QVERIFY(w.sstDatos->isEnabled());

    e.cajas().limpia();
    c->selectAll();
    teclea(c, tecleado);
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(valor(), guardado);
    QVERIFY(!w.sstDatos->isEnabled());
}

// A new owner typed here while another workstation added the same codes: refused,
// the stored owner is shown untouched and ready for Modify, and changed from there.
void TstFrmPropi::altaDeOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QCOMPARE(estado(w), QString("010010110"));
    const QList<QPair<QLineEdit*, QString>> cajas = { { w.txtTxNif[1], "de aqui" }, { w.txtDirec[1], "cl mayor 1" },
        { w.txtCdProvi[1], "46" }, { w.txtCdMuni[1], "46001" }, { w.txtEnvRb[1], "c" } };
    for (const auto& [caja, texto] : cajas)
        escribe(caja, texto);
    for (QCheckBox* c : { w.chkPagoOrdi[1], w.chkPagoExtra[1], w.chkPagoDepos[1] })
        QTest::keyClick(c, Qt::Key_Space);
    w.sstDatos->setCurrentIndex(3);
    escribe(w.txtLocal[1], "bajo");
    altaPropietario("005");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha dado de alta el Propietario 001 005"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(ValorPropi("001", "005", "TxPropi").toString(), QString("GUARDADO"));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
    QCOMPARE(w.txtTxNif[1]->text(), QString("GUARDADO"));
    QCOMPARE(estado(w), QString("100100011"));

    e.cajas().limpia();
    enter(w.txtCdPro);
    QCOMPARE(estado(w), QString("010011110"));
    escribe(w.txtTxNif[1], "de aqui");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(ValorPropi("001", "005", "TxPropi").toString(), QString("DE AQUI"));
    QCOMPARE(ValorPropi("001", "005", "DirPropi").toString(), QString("CL UNO"));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("DE AQUI"));
}

// The buttons' tips and their state before the first activation; each tab leads to its
// first box and the parts stay out of reach; the caps of the boxes as typed; F4 where
// nothing is searched; Modify after an edit left on tab 3 starts on tab 0.
void TstFrmPropi::pestanasYTopes()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    int busquedas = 0;
    w.buscador = [&busquedas](const PeticionBusca&) { return ++busquedas, qint64(0); };
    const QList<std::tuple<QPushButton*, QString, bool>> botones {
        { w.cmdNew, "Inicia  Introducción Datos en el Registro", false },
        { w.cmdMod, "Inicia Modificación datos del Registro", false },
        { w.cmdGraba, "Graba El Registro Actual", false }, { w.cmdAnula, "Anula el Registro Actual", false },
        { w.cmdUndo, "Anula Modificaciones efectuadas en el Registro Actual", false },
        { w.cmdBusca, "Busca el Campo Actual", false },
        { w.cmdSalir, "Finaliza la Ejecucion del Programa Actual", true },
        { w.cmdMnuMntos, "Mantenimiento de Ficheros", true }
    };
    for (const auto& [b, ayuda, activo] : botones) {
        QCOMPARE(b->toolTip(), ayuda);
        QVERIFY2(b->isEnabled() == activo, qPrintable(b->objectName()));
    }
    Activa(w);
    abreEdicion(w, "001", "005");
    QCOMPARE(foco(), w.txtCdPais[1]);

    QTabBar* pestanas = w.sstDatos->tabBar();
    const auto pagina = [&](int i) {
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(i).center());
        QCOMPARE(w.sstDatos->currentIndex(), i);
    };
    const QList<std::pair<int, QLineEdit*>> primeras { { 1, w.txtCdPais[2] }, { 2, w.txtCdPais[3] },
        { 3, w.txtNumDeRgtro }, { 4, w.txtObser[1] }, { 0, w.txtCdPais[1] } };
    for (const auto& [i, caja] : primeras) {
        pagina(i);
        QCOMPARE(foco(), caja);
    }
    pagina(3);
    QTest::mouseClick(w.txtPaCol[1], Qt::LeftButton);
    QCOMPARE(foco(), w.txtNumDeRgtro);

    // Each box keeps to its length, whatever is typed into it.
    const QList<std::tuple<QLineEdit*, int, QString>> topes { { w.txtTxNif[1], 50, "a" },
        { w.txtTele[2], 50, "9" }, { w.txtTituCta[2], 40, "b" }, { w.txtClv1[1], 4, "1" },
        { w.txtClv2[2], 4, "2" }, { w.txtDC[1], 2, "3" }, { w.txtCtaCte[1], 10, "4" },
        { w.txtReferBco[1], 12, "r" }, { w.txtDirMail[3], 255, "m" }, { w.txtObser[8], 80, "o" },
        { w.txtLocal[4], 16, "l" }, { w.txtNumDeRgtro, 16, "n" }, { w.txtNumero[1], 8, "1" },
        { w.txtNumero[5], 8, "2" } };
    for (const auto& [caja, largo, letra] : topes) {
        for (QWidget* p = caja; p; p = p->parentWidget())
            if (w.sstDatos->indexOf(p) >= 0)
                w.sstDatos->setCurrentWidget(p);
        escribe(caja, letra.repeated(largo + 5));
        QVERIFY2(caja->text().size() == largo, qPrintable(caja->objectName() + ": " + caja->text()));
    }

    // F4 in a box without a search does nothing.
    pagina(0);
    escribe(w.txtTituCta[1], "x");
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtTituCta[1], Qt::Key_F4);
    QCOMPARE(busquedas, 0);
    QCOMPARE(foco(), w.txtTituCta[1]);

    pagina(3);
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(foco(), w.txtCdFin);
    enter(w.txtCdFin);
    enter(w.txtCdPro);
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    QCOMPARE(foco(), w.txtCdPais[1]);
    QVERIFY(w.cmdAnula->isEnabled());
}

// During an edit the maintenance button pops up the main window's maintenance menu over
// the window; closed, the edit is as it was: its tab, its focus, its typing, its buttons.
void TstFrmPropi::mantenimientosDuranteLaEdicion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    AAA_PrincipalAdo principal;
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    QTabBar* pestanas = w.sstDatos->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(3).center());
    QCOMPARE(foco(), w.txtNumDeRgtro);
    teclea(w.txtNumDeRgtro, "r-1");
    const QString antes = estado(w);
    w.cmdMnuMntos->click();
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&7 Mantenimientos"));
    QCOMPARE(menu, principal.findChild<QMenu*>("xxxMantenimientos"));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QTRY_COMPARE(foco(), w.txtNumDeRgtro);
    QCOMPARE(w.txtNumDeRgtro->text(), QString("R-1"));
    QCOMPARE(estado(w), antes);
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_MAIN(TstFrmPropi)
#include "tst_frmpropi.moc"

// A new owner is saved only once who pays is chosen; the receipt place is typed, F4
// there doing nothing.
void TstFrmPropi::quienPagaYDestino()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    abreEdicion(w, "001", "005");
    QCOMPARE(foco(), w.txtCdPais[1]);
    rellenaObligados(w);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "En esta Vivienda, ¿Quien paga los Recibos?" });
    QCOMPARE(FilasKum("Propi"), 0);
    QCOMPARE(foco(), w.chkPagoOrdi[1]);

    // Space on the owner block's boxes: it pays every kind; its receipt place is asked.
    for (QCheckBox* c : { w.chkPagoOrdi[1], w.chkPagoExtra[1], w.chkPagoDepos[1] }) {
        QCOMPARE(foco(), c);
        QTest::keyClick(c, Qt::Key_Space);
        enter(c);
    }
    QCOMPARE(foco(), w.txtEnvRb[1]);
    QVERIFY(w.chkPagoOrdi[1]->isChecked() && !w.chkPagoOrdi[2]->isChecked());
    QCOMPARE(w.chkPagoDepos[2]->checkState(), Qt::Unchecked);

    // The place has no search: its box empties the search target, and F4 does nothing.
    QVERIFY(!w.cmdBusca->isEnabled());
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString());
    QTest::keyClick(w.txtEnvRb[1], Qt::Key_F4);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(foco(), w.txtEnvRb[1]);
    teclea(w.txtEnvRb[1], "p");
    QCOMPARE(w.txtEnvRb[1]->text(), QString("P"));
    e.cajas().limpia();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(FilasKum("Propi"), 1);
    QStringList guardado;
    for (const char* c : { "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo", "EnvRbPropi" })
        guardado << ValorPropi("001", "005", c).toString();
    QCOMPARE(guardado, (QStringList { "P", "P", "P", "P" }));
}

// One kind paid is enough: the owner who pays only the ordinary settlements is saved.
void TstFrmPropi::unaClasePagada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    abreEdicion(w, "001", "005");
    rellenaObligados(w);
    w.sstDatos->setCurrentIndex(0);
    w.chkPagoOrdi[1]->setFocus();
    QTest::keyClick(w.chkPagoOrdi[1], Qt::Key_Space);
    QVERIFY(w.chkPagoOrdi[1]->isChecked());
    QCOMPARE(w.chkPagoExtra[1]->checkState(), Qt::PartiallyChecked);
    w.txtEnvRb[1]->setFocus();
    teclea(w.txtEnvRb[1], "d");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(ValorPropi("001", "005", "PagoLiqOrdi").toString(), QString("P"));
    // The classes left grey are the other block's.
    QCOMPARE(ValorPropi("001", "005", "PagoLiqExtr").toString(), QString("C"));
    QCOMPARE(ValorPropi("001", "005", "PagoLiqDepo").toString(), QString("C"));
    QCOMPARE(ValorPropi("001", "005", "EnvRbPropi").toString(), QString("D"));
}

// Enter goes from the street to the province and then to the town, and the boxes
// are drawn, and reached with Tab, in that order.
void TstFrmPropi::provinciaAntesQueMunicipio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    abreEdicion(w, "001", "005");
    // Each block's tab laid out in turn, then back to the first.
    for (int i = 1; i <= 3; ++i) {
        w.sstDatos->setCurrentIndex(i - 1);
        QCoreApplication::processEvents();
        const auto y = [&w](QWidget* c) { return c->mapTo(&w, QPoint()).y(); };
        QVERIFY(y(w.txtDirec[i]) < y(w.txtCdProvi[i]));
        QVERIFY(y(w.txtCdProvi[i]) < y(w.txtCdMuni[i]));
        QCOMPARE(y(w.txtTxProvi[i]), y(w.txtCdProvi[i]));
        QCOMPARE(y(w.txtTxMuni[i]), y(w.txtCdMuni[i]));
    }
    w.sstDatos->setCurrentIndex(0);
    escribe(w.txtDirec[1], "cl mayor 1");
    enter(w.txtDirec[1]);
    QCOMPARE(foco(), w.txtCdProvi[1]);
    QTest::keyClick(w.txtCdProvi[1], Qt::Key_Tab);
    QCOMPARE(foco(), w.txtTxProvi[1]);
    QTest::keyClick(w.txtTxProvi[1], Qt::Key_Tab);
    QCOMPARE(foco(), w.txtCdMuni[1]);
}
