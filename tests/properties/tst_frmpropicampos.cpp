// The boxes of the owner window: address blocks with their look-ups, bank and payer
// boxes, amounts, the Enter order across the tabs, and the searches.

#include "EntornoPrueba.h"
#include "VentanaPropi.h"
#include "core/Estado.h"

#include <QClipboard>

using namespace velmor;
using namespace velmor::prueba;

class TstFrmPropiCampos : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup() { ReiniciaEstadoPrueba(); }
    void bloquesDeDireccion();
    void codigoPostalCompartido();
    void bancoYPagos();
    void importes();
    void cajasDeNumero_data();
    void cajasDeNumero();
    void ordenDeEnter();
    void busquedas_data() { FilasMotor(); }
    void busquedas();
};

void TstFrmPropiCampos::bloquesDeDireccion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    w.sstDatos->setCurrentIndex(1);
    QCOMPARE(foco(), w.txtCdPais[2]);
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString("CdPais2"));
    teclea(w.txtCdPais[2], "xx");
    QCOMPARE(w.lblTxPais[2]->text(), QString("Pais Inexistente"));
    QTest::keyClick(w.txtCdPais[2], Qt::Key_Escape);
    QCOMPARE(w.txtCdPais[2]->text(), QString("ES"));
    QCOMPARE(w.lblTxPais[2]->text(), QString("ESPAÑA"));
    // Escape with nothing changed moves to Undo.
    QTest::keyClick(w.txtCdPais[2], Qt::Key_Escape);
    QCOMPARE(foco(), w.cmdUndo);

    // Entering a box without a search empties the Tag and disables the command.
    w.txtDirec[2]->setFocus();
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString());
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtDirec[2], Qt::Key_F4); // nothing to search
    QCOMPARE(foco(), w.txtDirec[2]);
    // A full street refuses a key unless wholly selected.
    teclea(w.txtDirec[2], QString(50, 'a') + "ñ");
    QCOMPARE(w.txtDirec[2]->text(), QString(50, 'A'));
    w.txtDirec[2]->selectAll();
    teclea(w.txtDirec[2], "ñ");
    QCOMPARE(w.txtDirec[2]->text(), QString("Ñ"));

    // The postal code is looked up as it is typed, once the province is there.
    escribe(w.txtCdProvi[2], "46");
    QCOMPARE(w.txtTxProvi[2]->text(), QString("VALENCIA"));
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString("CdProvi2"));
    enter(w.txtCdProvi[2]);
    QCOMPARE(foco(), w.txtCdMuni[2]);
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString("CdMuni2"));
    teclea(w.txtCdMuni[2], "4600");
    QCOMPARE(w.txtTxMuni[2]->text(), QString("Código Postal o Municipio INEXISTENTE"));
    enter(w.txtCdMuni[2]);
    QCOMPARE(foco(), w.txtTxMuni[2]);
    w.txtCdMuni[2]->setFocus();
    teclea(w.txtCdMuni[2], "46002");
    QCOMPARE(w.txtTxMuni[2]->text(), QString("VALENCIA"));
    enter(w.txtCdMuni[2]);
    QCOMPARE(foco(), w.txtTele[2]);
    // Escape in the province code always puts back the value on entry.
    w.txtCdProvi[2]->setFocus();
    QTest::keyClick(w.txtCdProvi[2], Qt::Key_Escape);
    QCOMPARE(foco(), w.txtCdProvi[2]);
    QCOMPARE(w.txtCdProvi[2]->text(), QString("46"));
    // An unknown province keeps the name typed by the user.
    escribe(w.txtCdProvi[2], "99");
    enter(w.txtCdProvi[2]);
    QCOMPARE(foco(), w.txtTxProvi[2]);
    QCOMPARE(w.txtTxProvi[2]->text(), QString("VALENCIA"));
    // Escape puts the code at entry back as a change of the text, so it is looked up
    // again: entered on the unknown "99" with a name typed, "46" typed and Escape leave
    // the name that "46" brought.
    teclea(w.txtTxProvi[2], "mi provincia");
    w.txtCdProvi[2]->setFocus();
    teclea(w.txtCdProvi[2], "46");
    QCOMPARE(w.txtTxProvi[2]->text(), QString("VALENCIA"));
    QTest::keyClick(w.txtCdProvi[2], Qt::Key_Escape);
    QCOMPARE(w.txtCdProvi[2]->text(), QString("99"));
    QCOMPARE(w.txtCdProvi[2]->selectedText(), QString("99"));
    QCOMPARE(w.txtTxProvi[2]->text(), QString("VALENCIA"));
    QCOMPARE(foco(), w.txtCdProvi[2]);
    // The postal code likewise: entered on 46002 with a name typed, "4600" and Escape
    // show the town of 46002.
    teclea(w.txtCdProvi[2], "46");
    w.txtTxMuni[2]->setFocus();
    teclea(w.txtTxMuni[2], "mi pueblo");
    w.txtCdMuni[2]->setFocus();
    QCOMPARE(w.txtTxMuni[2]->text(), QString("MI PUEBLO"));
    teclea(w.txtCdMuni[2], "4600");
    QCOMPARE(w.txtTxMuni[2]->text(), QString("Código Postal o Municipio INEXISTENTE"));
    QTest::keyClick(w.txtCdMuni[2], Qt::Key_Escape);
    QCOMPARE(w.txtCdMuni[2]->text(), QString("46002"));
    QCOMPARE(w.txtTxMuni[2]->text(), QString("VALENCIA"));
    QCOMPARE(foco(), w.txtCdMuni[2]);

    // Entering the postal code does not enable Save; typing there does.
    e.cajas().si();
    w.cmdUndo->click();
    abreEdicion(w, "001", "005");
    w.cmdGraba->setEnabled(false);
    w.txtCdMuni[1]->setFocus();
    QVERIFY(!w.cmdGraba->isEnabled());
    teclea(w.txtCdMuni[1], "4");
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.txtTxMuni[1]->text(), QString()); // no province: no look-up
}

void TstFrmPropiCampos::codigoPostalCompartido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    BuscaPrueba busca;
    QString elegido;
    busca.elige = [&](const QStringList& fila) {
        elegido = fila.value(0);
        return true;
    };
    w.buscador = std::ref(busca);
    Activa(w);
    abreEdicion(w, "001", "005");
    escribe(w.txtCdProvi[1], "46");
    e.cajas().ok();
    escribe(w.txtCdMuni[1], "46400");
    QCOMPARE(e.cajas().textos(), QStringList { "Código Postal Compartido, seleccionar el deseado" });
    QCOMPARE(busca.peticiones.size(), 1);
    const PeticionBusca& p = busca.peticiones.first();
    QCOMPARE(p.tabla, QString("Municipios"));
    QCOMPARE(p.campos, QString("Recno,TxMuni,CdMuni,CdProvi,CdPais"));
    QCOMPARE(p.campoOrden, QString("TxMuni"));
    QCOMPARE(busca.listados.first().split(',').size(), 12);
    QCOMPARE(w.txtCdMuni[1]->text(), QString("46400"));
    QCOMPARE(w.txtTxMuni[1]->text(), elegido);
    QCOMPARE(foco(), w.txtCdMuni[1]);
}

void TstFrmPropiCampos::bancoYPagos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    escribe(w.txtClv1[1], "12a3-4");
    QCOMPARE(w.txtClv1[1]->text(), QString("1234"));
    teclea(w.txtClv1[1], "5");
    QCOMPARE(w.txtClv1[1]->text(), QString("1234"));
    w.txtClv1[1]->selectAll();
    teclea(w.txtClv1[1], "9");
    QCOMPARE(w.txtClv1[1]->text(), QString("9"));
    escribe(w.txtDC[1], "*x*");
    QCOMPARE(w.txtDC[1]->text(), QString("**"));
    escribe(w.txtEnvRb[1], "bcd");
    QCOMPARE(w.txtEnvRb[1]->text(), QString("BC"));
    escribe(w.txtCtaCte[1], "0123456789");
    w.txtCtaCte[1]->clearFocus();
    escribe(w.txtCtaCte[1], "01");
    QTest::keyClick(w.txtCtaCte[1], Qt::Key_Escape);
    QCOMPARE(w.txtCtaCte[1]->text(), QString("0123456789"));
    QCOMPARE(w.txtCtaCte[1]->selectedText(), QString("0123456789"));
    QTest::keyClick(w.txtCtaCte[1], Qt::Key_Escape);
    QCOMPARE(foco(), w.cmdUndo);
    w.sstDatos->setCurrentIndex(1);
    escribe(w.txtTituCta[2], "ñandú");
    QCOMPARE(w.txtTituCta[2]->text(), QString("ÑANDÚ"));

    // The pairs: one box of each kind ticked, kinds apart.
    w.chkPagoOrdi[2]->click();
    QVERIFY(w.chkPagoOrdi[2]->isChecked() && !w.chkPagoOrdi[1]->isChecked());
    w.chkPagoOrdi[2]->click();
    QVERIFY(!w.chkPagoOrdi[2]->isChecked() && w.chkPagoOrdi[1]->isChecked());
    // A grey pair: the box clicked is ticked, its partner cleared.
    w.chkPagoExtra[1]->click();
    w.chkPagoDepos[2]->click();
    QVERIFY(!w.chkPagoDepos[1]->isChecked() && w.chkPagoDepos[2]->isChecked());
    QVERIFY(w.chkPagoOrdi[1]->isChecked() && w.chkPagoExtra[1]->isChecked());
    const RegistroPropi r = w.registro();
    QCOMPARE(int(r.pagador[LiqOrdinaria]), int(Pagador::Propietario));
    QCOMPARE(int(r.pagador[LiqDeposito]), int(Pagador::Correspondencia));
    // Enter walks the boxes of block 2 to its mail box.
    w.sstDatos->setCurrentIndex(1);
    w.chkPagoDepos[2]->setFocus();
    enter(w.chkPagoDepos[2]);
    QCOMPARE(foco(), w.txtEnvRb[2]);
    enter(w.txtEnvRb[2]);
    QCOMPARE(foco(), w.txtDirMail[2]);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFrmPropiCampos::importes()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    w.sstDatos->setCurrentIndex(3);
    QCOMPARE(foco(), w.txtNumDeRgtro);
    w.cmdGraba->setEnabled(false);
    w.txtNumero[1]->setFocus();
    QCOMPARE(w.txtNumero[1]->text(), QString("0"));
    QVERIFY(!w.cmdGraba->isEnabled()); // entry keeps Save as it was
    teclea(w.txtNumero[1], "1.2,345-a67");
    QCOMPARE(w.txtNumero[1]->text(), QString("1.2345"));
    w.txtNumero[1]->setCursorPosition(1);
    teclea(w.txtNumero[1], "8");
    QCOMPARE(w.txtNumero[1]->text(), QString("1.2345"));
    w.cmdGraba->setEnabled(false);
    w.txtNumero[2]->setFocus();
    QCOMPARE(w.txtNumero[1]->text(), QString("1,2345"));
    teclea(w.txtNumero[2], "12,345");
    QCOMPARE(w.txtNumero[2]->text(), QString("12,34"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.txtNumero[2]->clear();
    w.cmdGraba->setEnabled(false);
    w.txtNumero[3]->setFocus();
    QCOMPARE(w.txtNumero[2]->text(), QString("0,00 "));
    QVERIFY(!w.cmdGraba->isEnabled()); // leaving keeps Save as it was
    // Eight characters, the comma counted.
    teclea(w.txtNumero[3], "12345678,5");
    QCOMPARE(w.txtNumero[3]->text(), QString("12345678"));
    QTest::keyClick(w.txtNumero[3], Qt::Key_Escape);
    QCOMPARE(w.txtNumero[3]->text(), QString("0"));
    w.txtNumero[2]->setFocus();
    QCOMPARE(w.txtNumero[3]->text(), QString("0,00 "));
    QCOMPARE(w.txtNumero[2]->text(), QString("0"));
}

void TstFrmPropiCampos::cajasDeNumero_data()
{
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("alSalir");
    // The coefficient: eight characters, four decimals.
    QTest::newRow("coef 8 chars") << 1 << "12345,678" << "12345,67" << "12345,6700";
    QTest::newRow("coef 4 decimals") << 1 << "1,23456" << "1,2345" << "1,2345";
    QTest::newRow("coef 9 digits") << 1 << "123456789" << "12345678" << "12345678,0000";
    // The money boxes: eight characters, the thousands points not counted.
    QTest::newRow("money 9 chars no mark") << 2 << "123456,78" << "123456,7" << "123.456,70 ";
    QTest::newRow("money thousands point") << 2 << "12.345,67" << "12.345,67" << "12.345,67 ";
    QTest::newRow("money 9 digits") << 2 << "123456789" << "12345678" << "12.345.678,00 ";
    QTest::newRow("money 3 decimals") << 3 << "12,345" << "12,34" << "12,34 ";
    QTest::newRow("money minus") << 4 << "-5" << "5" << "5,00 ";
    QTest::newRow("fee 9 chars point") << 5 << "123456.78" << "123456.7" << "123.456,70 ";
    // A mark alone is left as 0.
    QTest::newRow("coef comma") << 1 << "," << "," << "0,0000";
    QTest::newRow("money comma") << 2 << "," << "," << "0,00 ";
    QTest::newRow("money point") << 2 << "." << "." << "0,00 ";
    QTest::newRow("money 1 point") << 2 << "1." << "1." << "1,00 ";
    QTest::newRow("coef 5 point") << 1 << "5." << "5." << "5,0000";
}

// Keys typed in a number box, what it keeps, what it shows when left; the save then names
// no box.
void TstFrmPropiCampos::cajasDeNumero()
{
    QFETCH(int, caja);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    QFETCH(QString, alSalir);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    w.sstDatos->setCurrentIndex(3);
    QLineEdit* c = w.txtNumero[caja];
    c->setFocus(Qt::OtherFocusReason);
    QCOMPARE(c->selectedText(), QString("0"));
    teclea(c, tecleado);
    QCOMPARE(c->text(), queda);
    // Wholly selected, a key replaces the text.
    c->selectAll();
    teclea(c, "7");
    QCOMPARE(c->text(), QString("7"));
    c->selectAll();
    teclea(c, tecleado);
    enter(c);
    QCOMPARE(c->text(), alSalir);
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QVERIFY2(!e.cajas().textos().join('|').contains("no es un número"), qPrintable(e.cajas().textos().join('|')));
}

void TstFrmPropiCampos::ordenDeEnter()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    frmPropi w;
    Activa(w);
    abreEdicion(w, "001", "005");
    w.txtTele[1]->setFocus();
    enter(w.txtTele[1]);
    QCOMPARE(foco(), w.txtTituCta[1]);
    w.sstDatos->setCurrentIndex(4);
    QCOMPARE(foco(), w.txtObser[1]);
    teclea(w.txtObser[1], "nota");
    QCOMPARE(w.txtObser[1]->text(), QString("NOTA"));
    for (int n = 1; n <= 7; ++n)
        enter(w.txtObser[n]);
    QCOMPARE(foco(), w.txtObser[8]);
    enter(w.txtObser[8]);
    QCOMPARE(foco(), w.cmdGraba);
    w.txtObser[8]->setFocus();
    w.cmdGraba->setEnabled(false);
    enter(w.txtObser[8]);
    QCOMPARE(foco(), w.cmdUndo);
    w.sstDatos->setCurrentIndex(3);
    w.txtLocal[4]->setFocus();
    enter(w.txtLocal[4]);
    QCOMPARE(w.sstDatos->currentIndex(), 4);
    QCOMPARE(foco(), w.txtObser[1]);
    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(foco(), w.txtCdPais[3]);
    w.txtTele[3]->setFocus();
    enter(w.txtTele[3]);
    QCOMPARE(foco(), w.txtDirMail[3]);
    // The parts frame cannot be reached.
    QVERIFY(!w.txtPaCol[1]->isEnabled());
}

void TstFrmPropiCampos::busquedas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    for (const char* c : { "4202002", "4302001006", "4302002001", "4302%01005", "4302010001", "4302019002" })
        QVERIFY(AltaCuentaPropi(c, "OTRA"));
    altaPropietario("006");
    frmPropi w;
    BuscaPrueba busca;
    w.buscador = std::ref(busca);
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);

    // Property: accounts under the property prefix; the three characters after it.
    busca.elige = [](const QStringList& f) { return f.value(0) == "4202001"; };
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(busca.listados.last(), QString("4202001,4202002"));
    const PeticionBusca p = busca.peticiones.last();
    QCOMPARE(p.tabla, QString("Cuenta"));
    QCOMPARE(p.campos, QString("Recno, CdCt, TxCt, CtaSgte, Nif "));
    QCOMPARE(p.campoOrden, QString("CdCt"));
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(foco(), w.txtCdFin);

    // Owner: the accounts of the typed property, a typed "%" being no wildcard.
    enter(w.txtCdFin);
    busca.elige = [](const QStringList& f) { return f.value(0) == "4302001006"; };
    w.cmdBusca->click();
    QCOMPARE(busca.listados.last(), QString("4302001005,4302001006"));
    QCOMPARE(w.txtCdPro->text(), QString("006"));
    QCOMPARE(estado(w), QString("100100011"));
    QCOMPARE(w.txtTxNif[1]->text(), QString("GUARDADO"));
    // Typed, such signs are refused; pasted, they reach the box.
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "%");
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QApplication::clipboard()->setText("%01");
    w.txtCdFin->paste();
    QCOMPARE(w.txtCdFin->text(), QString("%01"));
    w.txtCdPro->setFocus();
    w.cmdBusca->click();
    QCOMPARE(busca.listados.last(), QString("4302%01005"));
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    QApplication::clipboard()->setText("0_1");
    w.txtCdFin->paste();
    w.txtCdPro->setFocus();
    w.cmdBusca->click();
    QCOMPARE(busca.listados.last(), QString(""));
    QCOMPARE(w.txtCdPro->text(), QString("006"));
    // An incomplete code searches as typed: "01" lists the owners of 010 to 019.
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "01");
    QCOMPARE(w.txtCdFin->text(), QString("01"));
    w.txtCdPro->setFocus();
    busca.elige = [](const QStringList&) { return false; };
    w.cmdBusca->click();
    QCOMPARE(busca.listados.last(), QString("4302010001,4302019002"));

    // Province of block 2: its country's provinces; never the owner search.
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    enter(w.txtCdPro);
    w.sstDatos->setCurrentIndex(1);
    w.txtCdProvi[2]->setFocus();
    busca.elige = [](const QStringList& f) { return f.value(1) == "46"; };
    QTest::keyClick(w.txtCdProvi[2], Qt::Key_F4);
    QCOMPARE(busca.peticiones.last().tabla, QString("Provincias"));
    QCOMPARE(busca.peticiones.last().valores, QVariantList { "ES" });
    QCOMPARE(w.txtCdProvi[2]->text(), QString("46"));
    QCOMPARE(w.txtTxProvi[2]->text(), QString("VALENCIA"));
    QCOMPARE(foco(), w.txtCdProvi[2]);

    // Town of block 2 among those whose postal code begins with the typed one.
    const QString codigoAntes = w.txtCdMuni[2]->text();
    w.txtCdMuni[2]->setFocus();
    teclea(w.txtCdMuni[2], "4600");
    QString elegido;
    busca.elige = [&elegido](const QStringList& f) {
        elegido = f.value(0);
        return f.value(1) == "46002";
    };
    const int antes = busca.peticiones.size();
    w.cmdBusca->click();
    QCOMPARE(busca.peticiones.size(), antes + 1);
    QCOMPARE(busca.peticiones.last().campoOrden, QString("TxMuni"));
    QCOMPARE(busca.peticiones.last().valores, (QVariantList { "ES", "46", "4600", "4600" }));
    QCOMPARE(busca.listados.last().split(',').size(), 9);
    QCOMPARE(w.txtCdMuni[2]->text(), QString("46002"));
    QCOMPARE(w.txtTxMuni[2]->text(), elegido);
    QCOMPARE(foco(), w.txtCdMuni[2]);
    // Escape puts back the code the box had on entry, empty: no look-up, the town's name
    // stays.
    QTest::keyClick(w.txtCdMuni[2], Qt::Key_Escape);
    QCOMPARE(codigoAntes, QString());
    QCOMPARE(w.txtCdMuni[2]->text(), codigoAntes);
    QCOMPARE(w.txtTxMuni[2]->text(), elegido);

    // Without a province no list is opened.
    w.sstDatos->setCurrentIndex(2);
    w.txtCdMuni[3]->setFocus();
    e.cajas().ok().ok();
    w.cmdBusca->click();
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Código de la Provincia"));
    QCOMPARE(foco(), w.txtCdProvi[3]);
    teclea(w.txtCdProvi[3], "12");
    w.txtCdMuni[3]->setFocus();
    w.cmdBusca->click();
    QCOMPARE(e.cajas().textos().last(), QString("Código de Provincia INEXISTENTE en el Pais ES"));
    QCOMPARE(busca.peticiones.size(), antes + 1);

    // Country: chosen, then the province name and the town follow it.
    QVERIFY(AltaPais("FR", "FRANCIA"));
    w.sstDatos->setCurrentIndex(0);
    escribe(w.txtCdProvi[1], "46");
    escribe(w.txtCdMuni[1], "46001");
    w.txtCdPais[1]->setFocus();
    busca.elige = [](const QStringList& f) { return f.value(0) == "FR"; };
    w.cmdBusca->click();
    QCOMPARE(w.txtCdPais[1]->text(), QString("FR"));
    QCOMPARE(w.lblTxPais[1]->text(), QString("FRANCIA"));
    QCOMPARE(w.txtTxMuni[1]->text(), QString("Código Postal o Municipio INEXISTENTE"));
    QCOMPARE(foco(), w.txtCdPais[1]);
    QCOMPARE(e.cajas().cajas().size(), 2);
}

QTEST_MAIN(TstFrmPropiCampos)
#include "tst_frmpropicampos.moc"
