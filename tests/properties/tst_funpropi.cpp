// The owner record on the databases: loading with its look-ups, saving with the
// account title, deleting with parts and account, and the start test; both engines.

#include "EntornoPrueba.h"
#include "PuestoPropi.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunPropi.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Default account prefixes for every save and check here. With them the account of owner 005 in
// property 001 is 4302001005: 4302, then the property code, then the owner code, which is why the
// tests spell accounts out that way.
const MayoresPropi kMayores;

// Flattens the three address blocks into one string so that a single comparison covers all thirty
// fields and a failure shows them together. The position between the bars identifies the field,
// and a null QString looks the same as an empty one here, so Null against empty has to be tested
// on the stored column.
QString bloques(const RegistroPropi& r)
{
    QStringList l;
    for (const DireccionPropi& d : r.dir)
        l << QStringList { d.cdPais, d.nif, d.txNif, d.direc, d.cdProvi, d.txProvi, d.cdMuni, d.txMuni, d.tele, d.dirMail }
                 .join('|');
    return l.join(" / ");
}

// Same idea for the two bank blocks: seven fields each, so a wholly empty block reads as six bars.
QString bancos(const RegistroPropi& r)
{
    QStringList l;
    for (const BancoPropi& b : r.banco)
        l << QStringList { b.tituCta, b.clv1, b.clv2, b.dc, b.ctaCte, b.referBco, b.envRb }.join('|');
    return l.join(" / ");
}

// A complete owner paid by its owner block through the bank.
RegistroPropi completo(const QString& nombre = QStringLiteral("GARCIA PEREZ JUAN"))
{
    // Starts from a new record for property 001, owner 005, and overwrites only what the tests
    // look at. Changing a value here changes what graba expects to find stored.
    RegistroPropi r = PropietarioNuevo(QStringLiteral("001"), QStringLiteral("005"));
    // The town is spelled VALÈNCIA while the look-up for 46001 gives VALENCIA, so graba can tell
    // that the save stores the text of the record and not the looked-up name.
    r.dir[0] = { "ES", "12345678Z", nombre, "CL MAYOR 1", "46", "VALENCIA", "46001", "VALÈNCIA", "963000000", "juan@correo.es" };
    r.dir[1] = { "ES", "", "INQUILINA", "CL MENOR 2", "", "", "", "", "", "" };
    r.dir[2] = { "FR", "FR-9", "OTRA", "RUE 3", "", "", "", "", "0033", "" };
    // The four account parts are stored joined: 2100, 0418, 45 and 0200051332 become
    // 21000418450200051332 in CccCtaPropi.
    r.banco[0] = { "GARCIA PEREZ JUAN", "2100", "0418", "45", "0200051332", "REF-1", "B" };
    r.banco[1] = { "", "", "", "", "", "", "C" };
    // The order is ordinary, extraordinary, deposit; it is stored as P, C, C in the three PagoLiq
    // columns.
    r.pagador = { Pagador::Propietario, Pagador::Correspondencia, Pagador::Correspondencia };
    r.local = { "PISO 1 A", "", "", "L4" };
    r.obser[7] = QStringLiteral("NOTA 8");
    r.numDeRgtro = QStringLiteral("R-77");
    // deTexto returns an optional that is dereferenced unchecked, so these literals must be valid
    // amounts. A decimal comma is accepted as well as the point used elsewhere in the tests.
    r.coefParti = *Importe::deTexto("5,5");
    r.imProvFon = *Importe::deTexto("1234,5");
    r.paHonor = *Importe::deTexto("-3");
    r.ndGtosPart = 2;
    return r;
}

} // namespace

// Checks the owner functions against real databases, one data row per engine or per case and
// engine. Each test builds its own environment and session, inserts rows with the Alta helpers,
// calls the function under test, then reads the tables back directly and inspects the message
// boxes recorded by the environment. The environment is declared before the session, so the
// session is destroyed first. Answers to expected boxes are queued before the call that shows
// them.
class TstFunPropi : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init and cleanup around every data row. Resetting on both sides matters because
    // Estado() is shared by the whole process and a failed QVERIFY leaves the test function at
    // once.
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup() { ReiniciaEstadoPrueba(); }
    void carga_data() { FilasMotor(); }
    void carga();
    void graba_data() { FilasMotor(); }
    void graba();
    void cicloDelPropietario_data();
    void cicloDelPropietario();
    void caracterDeControl_data();
    void caracterDeControl();
    void grabaDesaparecido_data() { FilasMotor(); }
    void grabaDesaparecido();
    void anula_data() { FilasMotor(); }
    void anula();
    void filaBloqueada_data() { FilasMotor(); }
    void filaBloqueada();
    void controlaCuentaYFinca_data();
    void controlaCuentaYFinca();
    void consultas_data() { FilasMotor(); }
    void consultas();
};

void TstFunPropi::carga()
{
    // Provides the variable motor from the current data row, so it has to come before the session
    // that is opened on that engine.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    // Everything Null but the key.
    QVERIFY(AltaPropi("001", "001"));
    auto vacio = CargaPropietario("001", "001");
    QVERIFY(vacio);
    // Null country becomes ES, and the eighth field, the town name, carries the not-found text
    // because there is no postal code to look up.
    const QString bloqueVacio = "ES|||||||Código Postal o Municipio INEXISTENTE||";
    QCOMPARE(bloques(*vacio), QStringList(3, bloqueVacio).join(" / "));
    QCOMPARE(bancos(*vacio), QString("|||||| / ||||||"));
    // A Null payer column is read as correspondence for all three kinds of settlement.
    for (Pagador p : vacio->pagador)
        QCOMPARE(int(p), int(Pagador::Correspondencia));
    QVERIFY(vacio->coefParti.esCero() && vacio->imProvFon.esCero() && vacio->paHonor.esCero());
    QCOMPARE(vacio->ndGtosPart, 0);
    // With no share rows at all, the eight columns still come back, each as zero.
    for (const Importe& p : vacio->parCol)
        QVERIFY(p.esCero());

    // Field names and values are paired by position, 27 of each, so an insertion in one list needs
    // its partner in the other. The apostrophe in D'ANGELO also shows that names with quotes load
    // unchanged.
    QVERIFY(AltaPropi("001", "002",
                      { "CdPaisPropi", "CdProviPropi", "ProviPropi", "CdMuniPropi", "MuniPropi", "TxPropi",
                        "CdPaisCorre", "CdProviCorre", "ProviCorre", "CdMuniCorre", "MuniCorre",
                        "CdPaisOtraD", "CdProviOtraD", "CdMuniOtraD", "MuniOtraD",
                        "CccCtaPropi", "CccCtaCorre", "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo", "CoefParti",
                        "ImProvFon", "Deposi", "NdGtosPart", "TxLocal04", "Obser08", "NumDeRgtro" },
                      { "ES", "46", "VIEJA", "46001", "X", "D'ANGELO", "", "99", "GUARDADA", "46400", "Y", "ES",
                        "46", "46400", "GUARDADO", "21000418450200051332", "1234567", "P", "C", QVariant(),
                        QVariant::fromValue(*Importe::deTexto("2.5")), QVariant::fromValue(*Importe::deTexto("1234.5")),
                        QVariant(), 3, "L4", "OBS 8", "R1" }));
    QVERIFY(AltaParte("001", "002", 1, *Importe::deTexto("2.5")));
    QVERIFY(AltaParte("001", "002", 8, *Importe::deTexto("0.125")));
    // Column 9 lies outside the eight that the record holds, and the next share belongs to owner
    // 003; neither may appear in the loaded shares.
    QVERIFY(AltaParte("001", "002", 9, *Importe::deTexto("7")));
    QVERIFY(AltaParte("001", "003", 2, *Importe::deTexto("9")));
    // The codes are trimmed and padded to three digits before the search, so "1" and "2 " find 001
    // and 002.
    const auto r = CargaPropietario("1", "2 "); // codes as stored
    QVERIFY(r);
    QCOMPARE(r->cdFin, QString("001"));
    // The province and a postal code found once replace the stored names; a missing
    // province keeps its name; a shared postal code keeps the stored town; an empty
    // country code stays empty (only Null becomes ES).
    QCOMPARE(bloques(*r), QString("ES||D'ANGELO||46|VALENCIA|46001|VALENCIA|| / "
                                  "||||99|GUARDADA|46400|Código Postal o Municipio INEXISTENTE|| / "
                                  "ES||||46|VALENCIA|46400|GUARDADO||"));
    // The stored account is cut from the left into 4, 4, 2 and 10 characters. A short one simply
    // runs out: 1234567 gives 1234 and 567, with the last two parts empty.
    QCOMPARE(bancos(*r), QString("|2100|0418|45|0200051332|| / |1234|567||||"));
    QCOMPARE(int(r->pagador[LiqOrdinaria]), int(Pagador::Propietario));
    QCOMPARE(int(r->pagador[LiqExtraordinaria]), int(Pagador::Correspondencia));
    QCOMPARE(int(r->pagador[LiqDeposito]), int(Pagador::Correspondencia));
    QCOMPARE(FormatoCoeficiente(r->coefParti), QString("2,5000"));
    // The formatted text ends in a blank, which belongs to the expected value. The Null deposit on
    // the next line loads as zero.
    QCOMPARE(FormateaImporte(r->imProvFon, MascaraDeImporte(2)), QString("1.234,50 "));
    QCOMPARE(FormateaImporte(r->deposi, MascaraDeImporte(2)), QString("0,00 "));
    QCOMPARE(r->ndGtosPart, 3);
    QCOMPARE(r->local[3], QString("L4"));
    QCOMPARE(r->obser[7], QString("OBS 8"));
    QCOMPARE(r->numDeRgtro, QString("R1"));
    QStringList partes;
    for (const Importe& p : r->parCol)
        partes << FormatoCoeficiente(p);
    // Shares go to the slot of their column number less one: column 1 to the first, column 8 to
    // the last, and the unused ones read zero.
    QCOMPARE(partes, (QStringList { "2,5000", "0,0000", "0,0000", "0,0000", "0,0000", "0,0000", "0,0000", "0,1250" }));
    // An owner without a row gives an empty optional, which callers must test before using the
    // record.
    QVERIFY(!CargaPropietario("001", "004"));
}

void TstFunPropi::graba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    QVERIFY(AltaFinca("001"));
    QVERIFY(AltaCuentaPropi("4302001005", "PENDIENTE"));
    // A second account next to the first, to prove that the title update touches only the owner's
    // own account.
    QVERIFY(AltaCuentaPropi("4302001006", "OTRO"));
    // Five characters more than the 40 of the account title, so the owner row must keep all 45
    // while the title is cut.
    const QString largo = QString(45, 'N');
    QCOMPARE(int(GrabaPropietario(completo(largo), true, kMayores)), int(ResultadoPropi::Hecho));
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(ValorPropi("001", "005", "TxPropi").toString(), largo);
    // The account takes the owner's name cut to its title's width; others are untouched.
    QCOMPARE(TituloCuenta("4302001005").toString(), largo.left(40));
    QCOMPARE(TituloCuenta("4302001006").toString(), QString("OTRO"));
    // Read back one by one and compared by position with the list below, so both lists must keep
    // the same order.
    const QStringList campos = { "CccCtaPropi", "CccCtaCorre", "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo",
                                 "CdPaisOtraD", "TelefoOtraD", "EnvRbCorre", "TxLocal01", "TxLocal02", "TxLocal04",
                                 "Obser08", "NumDeRgtro", "NdGtosPart", "MuniPropi", "DirMailPropi" };
    QStringList vistos;
    for (const QString& c : campos)
        vistos << ValorPropi("001", "005", c).toString();
    QCOMPARE(vistos, (QStringList { "21000418450200051332", "", "P", "C", "C", "FR", "0033", "C", "PISO 1 A", "", "L4",
                                    "NOTA 8", "R-77", "2", "VALÈNCIA", "juan@correo.es" }));
    // Empty boxes are stored as empty texts, never Null; the directory codes stay Null.
    QVERIFY(!ValorPropi("001", "005", "TxLocal02").isNull());
    QVERIFY(!ValorPropi("001", "005", "CccCtaCorre").isNull());
    QVERIFY(ValorPropi("001", "005", "CdDirCorre").isNull());
    QVERIFY(ValorPropi("001", "005", "CdDirOtraD").isNull());
    const auto leido = CargaPropietario("001", "005");
    QVERIFY(leido);
    // Amounts come back with four decimals whatever was typed: 5,5 is read as 5.5000.
    QCOMPARE(leido->coefParti.texto(), QString("5.5000"));
    QCOMPARE(leido->imProvFon.texto(), QString("1234.5000"));
    QCOMPARE(leido->paHonor.texto(), QString("-3.0000"));
    // Kept to show that a later change updates the same row; deleting and inserting again would
    // give a different RECNO.
    const QVariant recno = ValorPropi("001", "005", "RECNO");

    // Saved again as a change: every field rewritten, key and Recno kept.
    RegistroPropi r = completo(QStringLiteral("NUEVO NOMBRE"));
    // The payers are the reverse of the first save, so a column left unwritten would show its old
    // letter.
    r.pagador = { Pagador::Correspondencia, Pagador::Propietario, Pagador::Propietario };
    // The parts are joined without padding, so dropping the 2100 leaves the sixteen characters
    // 0418450200051332.
    r.banco[0].clv1.clear();
    // A change also passes the record as it was loaded, which the save compares with what is
    // stored now to detect work by another workstation.
    QCOMPARE(int(GrabaPropietario(r, false, kMayores, &*leido)), int(ResultadoPropi::Hecho));
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(ValorPropi("001", "005", "RECNO"), recno);
    QCOMPARE(ValorPropi("001", "005", "PagoLiqOrdi").toString() + ValorPropi("001", "005", "PagoLiqExtr").toString(),
             QString("CP"));
    QCOMPARE(ValorPropi("001", "005", "CccCtaPropi").toString(), QString("0418450200051332"));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("NUEVO NOMBRE"));

    // An owner without an account is saved; no account appears.
    r.cdPro = QStringLiteral("7");
    // The code "7" is stored as 007, and its account would be 4302001007. The missing account is
    // no obstacle to the save and raises no box.
    QCOMPARE(int(GrabaPropietario(r, true, kMayores)), int(ResultadoPropi::Hecho));
    QCOMPARE(ValorPropi("001", "007", "TxPropi").toString(), QString("NUEVO NOMBRE"));
    // An invalid QVariant means that no account row exists, which differs from a row with a Null
    // title.
    QVERIFY(!TituloCuenta("4302001007").isValid());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFunPropi::caracterDeControl_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("parte"); // 0 the bank's holder, 1 its reference, 2 the name
    QTest::addColumn<QString>("valor");
    // The value is a QString and not a char pointer because several cases are built from code
    // points. The last one, U+E0001, takes two UTF-16 units, so a check that looked at single
    // QChars would not recognise it.
    const struct {
        const char* nombre;
        const char* campo;
        int parte;
        QString valor;
    } casos[] = {
        { "line break in the holder", "TituCtaPropi", 0, "LINEA1\r\nLINEA2" },
        { "line feed in the reference", "ReferBcoPropi", 1, "RE\nF" },
        { "tab in the name", "TxPropi", 2, "JUAN\tPEREZ" },
        // Format characters: invisible, they make a name that no search finds.
        { "zero-width space in the name", "TxPropi", 2, QString("GARCIA") + QChar(0x200B) + "PEREZ" },
        { "left-to-right mark in the name", "TxPropi", 2, QString("GARCIA PEREZ") + QChar(0x200E) },
        { "byte-order mark in the holder", "TituCtaPropi", 0, QChar(0xFEFF) + QString("GARCIA") },
        { "soft hyphen in the reference", "ReferBcoPropi", 1, QString("RE") + QChar(0x00AD) + "F" },
        { "format character beyond the first plane", "TxPropi", 2, "GARCIA" + QString::fromUcs4(U"\U000E0001") },
    };
    // Crosses the eight cases with both engines, giving sixteen rows whose names start with the
    // engine.
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& c : casos)
            QTest::addRow("%s, %s", nombre, c.nombre) << int(m) << QString(c.campo) << c.parte << c.valor;
}

// A control or format character typed or pasted into a name is refused at save,
// naming the field; nothing is stored.
void TstFunPropi::caracterDeControl()
{
    VELMOR_MOTOR();
    QFETCH(QString, campo);
    QFETCH(int, parte);
    QFETCH(QString, valor);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    // The account exists, so a title written before the refusal would be noticed at the end of the
    // test.
    QVERIFY(AltaCuentaPropi("4302001005", "PENDIENTE"));
    e.cajas().aceptaAvisos();
    // Starts from a complete valid owner and spoils one field through the reference chosen by
    // parte, so the refusal can only come from that field.
    RegistroPropi r = completo();
    (parte == 0 ? r.banco[0].tituCta : parte == 1 ? r.banco[0].referBco : r.dir[0].txNif) = valor;
    QCOMPARE(int(GrabaPropietario(r, true, kMayores)), int(ResultadoPropi::Fallo));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains(QString("El campo ") + campo + " contiene caracteres de control"),
        qPrintable(e.cajas().textos().first()));
    // The title checked here is the one given to database errors, as filaBloqueada sees on
    // PostgreSQL. The refusal must not arrive that way.
    QVERIFY(e.cajas().cajas().first().titulo != QString("Descripción del Error Producido"));
    QCOMPARE(FilasKum("Propi"), 0);
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
}

void TstFunPropi::grabaDesaparecido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    QVERIFY(AltaFinca("001"));
    QVERIFY(AltaCuentaPropi("4302001005", "PENDIENTE"));
    // Changed here while another workstation deleted it: not added again.
    QVERIFY(AltaPropi("001", "005", { "TxPropi" }, { "ANTES" }));
    // Loaded before the row is deleted, as a window left open would have it.
    const auto cargado = CargaPropietario("001", "005");
    QVERIFY(cargado);
    // Removes every owner row behind the back of the loaded record; the save must then report it
    // as gone and leave the account title alone.
    QVERIFY(Ejecuta(Estado().DaoBaseKum, "DELETE FROM " + Estado().DaoBaseKum.tabla("Propi")));
    e.cajas().ok();
    QCOMPARE(int(GrabaPropietario(completo(), false, kMayores, &*cargado)), int(ResultadoPropi::Desaparecido));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Propietario Anulado por otro Puesto"));
    // Empties the recorded boxes so that the count after the next save covers that save only.
    e.cajas().limpia();
    QCOMPARE(FilasKum("Propi"), 0);
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
    // A new owner that another workstation added meanwhile: its row is kept as it is.
    QVERIFY(AltaPropi("001", "005", { "TxPropi" }, { "DE OTRO PUESTO" }));
    e.cajas().ok();
    // The flag says new, but the key is already taken. The result is YaExiste and neither the
    // other row nor the account title is overwritten.
    QCOMPARE(int(GrabaPropietario(completo(), true, kMayores)), int(ResultadoPropi::YaExiste));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha dado de alta el Propietario 001 005"),
        qPrintable(e.cajas().textos().first()));
    e.cajas().limpia();
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(ValorPropi("001", "005", "TxPropi").toString(), QString("DE OTRO PUESTO"));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
    e.cajas().ok();
    AvisaPropietarioDesaparecido();
    // value(0) yields a default Caja if no box was shown, so the comparisons fail cleanly instead
    // of indexing an empty list.
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Propietario Desaparecido"));
    QCOMPARE(c.texto, SaltosDeLinea(7) + "El Propietario  ¡¡¡ HA DESAPARECIDO !!! " + SaltosDeLinea(5));
    QCOMPARE(c.estilo, int(vbCritical));
}

void TstFunPropi::anula()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    // Owners 005, 006 and 007 are deleted below, each with a different kind of accounting data;
    // 008 is never deleted and serves as the control.
    for (const char* pro : { "005", "006", "007", "008" }) {
        QVERIFY(AltaPropi("001", pro));
        QVERIFY(AltaCuentaPropi(QString("4302001") + pro, "PROPIETARIO"));
        QVERIFY(AltaParte("001", pro, 1, *Importe::deTexto("1")));
        QVERIFY(AltaParte("001", pro, 2, *Importe::deTexto("2")));
    }
    // Same owner code in another property: a delete that ignored CdFin would take this share too.
    QVERIFY(AltaParte("002", "005", 1, *Importe::deTexto("1")));
    const Base& dv = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(dv, "INSERT INTO " + dv.tabla("Movtos") + " (CdCt, Chafe, Pts, DoH) VALUES (?, ?, ?, ?)",
                    { "4302001006", QDate(2009, 2, 3), QVariant::fromValue(*Importe::deTexto("10")), "D" }));
    // Sums rows: 005's left at zero, 007's opening balance of 250 in 2008.
    const auto sumas = [&](const char* tabla, const QString& cuenta, const char* importe) {
        return Ejecuta(dv, "INSERT INTO " + dv.tabla(tabla) + " (QueKey, CdCt, CdSe, SldIni) VALUES (?, ?, ?, ?)",
                       { cuenta + "001", cuenta, "001", QVariant::fromValue(*Importe::deTexto(importe)) });
    };
    // The three accounts now differ: 005 has only a zero sums row, 006 a movement and 007 an
    // opening balance. All must give the same outcome.
    QVERIFY(sumas("SubCta09", "4302001005", "0"));
    QVERIFY(sumas("SubCta08", "4302001007", "250"));

    // The row alone goes, whatever the account holds: its parts, its account and that
    // account's sums and movements stay.
    for (const char* pro : { "5", "006", "007" }) {
        QCOMPARE(int(AnulaPropietario("001", pro)), int(ResultadoPropi::Hecho));
        const QString cd = QString(pro).rightJustified(3, '0');
        QCOMPARE(FilasKum("Propi", "CdFin = ? AND CdPro = ?", { "001", cd }), 0);
        QCOMPARE(FilasKum("ParteProp", "CdFin = ? AND CdPro = ?", { "001", cd }), 2);
        QCOMPARE(TituloCuenta("4302001" + cd).toString(), QString("PROPIETARIO"));
    }
    QCOMPARE(FilasDalVex("SubCta09", "CdCt = ?", { "4302001005" }), 1);
    QCOMPARE(FilasDalVex("SubCta08", "CdCt = ?", { "4302001007" }), 1);
    QCOMPARE(FilasDalVex("Movtos", "CdCt = ?", { "4302001006" }), 1);
    // Other owners, and the same owner code of another property, keep theirs.
    QCOMPARE(FilasKum("Propi"), 1);
    QCOMPARE(FilasKum("ParteProp"), 9);
    QVERIFY(e.cajas().cajas().isEmpty());

    // A second delete reports through its result alone and shows no box.
    QCOMPARE(int(AnulaPropietario("001", "005")), int(ResultadoPropi::Desaparecido));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A row another workstation holds: nothing is written, and the user is told once.
void TstFunPropi::filaBloqueada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    QVERIFY(AltaPropi("001", "005", { "TxPropi", "PaHonor" }, { "ANTES", -3 }));
    QVERIFY(AltaCuentaPropi("4302001005", "PENDIENTE"));
    const auto cargado = CargaPropietario("001", "005");
    QVERIFY(cargado);
    // A separate connection plays the other workstation, since locks held by the session's own
    // connection would not block it.
    QSqlDatabase otra = s.sesion().conexionAparte();
    const Base& kum = Estado().DaoBaseKum;
    // Runs on the session's own connection because both timeouts are settings of a connection.
    // Shortening them keeps the test from sitting through the normal wait.
    QSqlQuery espera(s.sesion().db());
    // SQLite has no row locks, so BEGIN IMMEDIATE takes the write lock of the whole database.
    // PostgreSQL locks just the rows of property 001 with FOR UPDATE, inside a transaction that
    // stays open.
    if (motor == Motor::SQLite) {
        QVERIFY(EjecutaEn(otra, motor, "BEGIN IMMEDIATE"));
        QVERIFY(espera.exec("PRAGMA busy_timeout = 50"));
    } else {
        QVERIFY(EjecutaEn(otra, motor, "BEGIN"));
        QVERIFY(EjecutaEn(otra, motor, "SELECT * FROM " + kum.tabla("Propi") + " WHERE CdFin = ? FOR UPDATE", { "001" }));
        QVERIFY(espera.exec("SET lock_timeout = '100ms'"));
    }
    // On SQLite the wait asks whether to wait again: Cancel, which says that nothing is
    // written; no error box follows it. The save and the delete run under the
    // semaphore, whose cancelled run ends saying so.
    const bool sqlite = motor == Motor::SQLite;
    // One round for the save and one for the delete. SQLite needs two answers each time, Cancel to
    // the wait and OK to the closing notice; PostgreSQL needs only an OK.
    for (int i = 0; i < 2; ++i)
        sqlite ? e.cajas().cancela().ok() : e.cajas().ok();
    QCOMPARE(int(GrabaPropietario(completo(), false, kMayores, &*cargado)), int(ResultadoPropi::Fallo));
    QCOMPARE(int(AnulaPropietario("001", "005")), int(ResultadoPropi::Fallo));
    QCOMPARE(e.cajas().cajas().size(), sqlite ? 4 : 2);
    for (int i = 0; i < 2; ++i) {
        // On SQLite the boxes come in pairs, so the waiting box is at 0 and 2 and the cancellation
        // notice right after it, at 1 and 3. On PostgreSQL the two error boxes are at 0 and 1.
        const int caja = sqlite ? 2 * i : i;
        QCOMPARE(e.cajas().cajas().at(caja).titulo,
            sqlite ? QString("Base de datos ocupada") : QString("Descripción del Error Producido"));
        if (sqlite)
            QVERIFY(
                e.cajas().textos().at(caja + 1).startsWith("Proceso cancelado: otro puesto estaba grabando"));
    }
    // Releases the lock; without this the final save would fail like the first one.
    QVERIFY(EjecutaEn(otra, motor, "ROLLBACK"));
    QCOMPARE(ValorPropi("001", "005", "TxPropi").toString(), QString("ANTES"));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("PENDIENTE"));
    // Both failed calls must have closed their transactions. A depth above zero would leave the
    // next save nested in an abandoned one.
    QCOMPARE(s.sesion().profundidad(), 0);
    // Once released the same save goes through.
    QCOMPARE(int(GrabaPropietario(completo(), false, kMayores, &*cargado)), int(ResultadoPropi::Hecho));
    QCOMPARE(TituloCuenta("4302001005").toString(), QString("GARCIA PEREZ JUAN"));
}

void TstFunPropi::controlaCuentaYFinca_data()
{
    QTest::addColumn<int>("motorPrueba");
    // One column carries three situations: a QVariant of type Int means that no account is
    // created, an invalid one creates an account with a Null title, and a string gives the title
    // itself.
    QTest::addColumn<QVariant>("titulo");
    QTest::addColumn<bool>("finca");
    QTest::addColumn<QString>("mensaje");
    for (Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString n = m == Motor::SQLite ? "sqlite " : "postgres ";
        auto fila = [&](const char* caso, const QVariant& t, bool f, const QString& msg) {
            QTest::newRow(qPrintable(n + caso)) << int(m) << t << f << msg;
        };
        fila("sin cuenta", QVariant(QMetaType(QMetaType::Int)), true, "No existe Cuenta Contable del Propietario");
        fila("titulo nulo", QVariant(), true, "Propietario con titulo nulo en Contabilidad");
        fila("titulo vacio", QString(""), true, "Cuenta propietario con Titulo Vacio");
        // With both missing, only the account is reported, which fixes the order of the checks:
        // account first, property second.
        fila("sin cuenta ni finca", QVariant(QMetaType(QMetaType::Int)), false,
             "No existe Cuenta Contable del Propietario");
        fila("sin finca", "GARCIA", false, "Dar de Alta la Finca antes que altas de propietarios");
        fila("correcto", "GARCIA", true, "");
    }
}

void TstFunPropi::controlaCuentaYFinca()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, titulo);
    QFETCH(bool, finca);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    // Only the Int marker skips the account. A Null title has no type, so it passes this test and
    // the row is inserted.
    if (titulo.typeId() != QMetaType::Int)
        QVERIFY(AltaCuentaPropi("4302001005", titulo));
    if (finca)
        QVERIFY(AltaFinca("001"));
    // Labels beside the codes while they are typed.
    const CuentaPropi c = LeeCuenta("4302001005");
    // Builds the expected label from the same case data. Existence is tested first because a
    // missing account has no title to judge.
    const QString etiqueta = !c.existe ? "Propietario Inexistente en Contabilidad"
                           : titulo.isNull() ? "Propietario con Nombre Nulo en Contabilidad"
                           : titulo.toString().isEmpty() ? "Propietario con Nombre Vacio en Contabilidad"
                                                         : titulo.toString();
    QCOMPARE(TextoCuentaPropietario(c), etiqueta);
    if (!mensaje.isEmpty())
        e.cajas().ok();
    // True means that the owner may be entered; every message goes with false.
    QCOMPARE(ControlaCuentaYFinca(kMayores, "001", "005"), mensaje.isEmpty());
    if (mensaje.isEmpty()) {
        QVERIFY(e.cajas().cajas().isEmpty());
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja caja = e.cajas().cajas().first();
    QCOMPARE(caja.titulo, mensaje);
    // The message is used both as title and as text, where six line breaks stand on each side of
    // it.
    QCOMPARE(caja.texto, SaltosDeLinea(6) + mensaje + SaltosDeLinea(6));
    QCOMPARE(caja.estilo, int(vbInformation));
}

void TstFunPropi::consultas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    // A country whose name is Null, to tell it apart from a code that does not exist.
    QVERIFY(AltaPais("NU", QVariant()));
    QCOMPARE(TextoPais("ES"), QString("ESPAÑA"));
    QCOMPARE(TextoPais("es"), QString("ESPAÑA"));
    QCOMPARE(TextoPais("XX"), QString("Pais Inexistente"));
    QCOMPARE(TextoPais("NU"), QString("Pais con Nombre Nulo"));
    // The quote is handled as part of the code: the query still runs and finds nothing.
    QCOMPARE(TextoPais("E'"), QString("Pais Inexistente"));
    // Twelve towns share this postal code, which is why loading an owner with 46400 keeps the
    // stored town name instead of choosing one.
    QCOMPARE(LeeMunicipios("ES", "46", "46400").size(), 12);
    QCOMPARE(LeeMunicipios("ES", "46", "46001"), QList<QVariant> { QString("VALENCIA") });
    // Percent and underscore are compared literally here and in the province and property look-ups
    // below; as wildcards they would find rows.
    QCOMPARE(LeeMunicipios("ES", "46", "4600%").size(), 0);
    QCOMPARE(LeeMunicipios("ES", "46 ", "46001").size(), 0); // untrimmed
    QVERIFY(LeeProvinciaPropi("ES", "46"));
    QVERIFY(!LeeProvinciaPropi("ES", "4_"));
    QVERIFY(AltaFinca("001"));
    QVERIFY(ExisteFinca("1"));
    QVERIFY(!ExisteFinca("%"));
    QVERIFY(AltaColumna("001", 1, "GENERAL"));
    QVERIFY(AltaColumna("001", 3, QVariant()));
    QVERIFY(AltaColumna("001", 4, "ASCENSOR"));
    QVERIFY(AltaColumna("001", 9, "NOVENA"));
    QVERIFY(AltaColumna("002", 2, "AJENA"));
    const auto t = TitulosColumnas("001");
    // Titles are placed by column number: the missing column 2 and the Null title of column 3 both
    // read as empty, while column 9 and the title of property 002 are left out.
    QCOMPARE(QStringList(t.begin(), t.end()), (QStringList { "GENERAL", "", "", "ASCENSOR", "", "", "", "" }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFunPropi::cicloDelPropietario_data()
{
    QTest::addColumn<int>("motorPrueba");
    // The text is the SET clause of an UPDATE, and its beginning also decides which table is
    // changed.
    QTest::addColumn<QString>("otro");    // stored by another workstation after the load
    QTest::addColumn<QString>("rechazo"); // the start of the refusal; empty when saved
    QTest::addColumn<QString>("deposi");  // stored at the end
    const QString tpRevision = "Otro puesto ha grabado o contabilizado la Finca 001";
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Nobody interferes, so the deposit goes from 100 to the 120 typed in the window.
        QTest::addRow("%s/sin otro", nombre) << int(m) << QString() << QString() << "120.0000";
        // The other workstation's 105.02 must survive the refused save.
        QTest::addRow("%s/otro cambia el depósito", nombre)
            << int(m) << "Deposi = 105.02" << "Otro puesto ha cambiado «Deposi» del Propietario 001 005"
            << "105.0200";
        // Only the cycle revision moves. The deposit itself is unchanged at 100, yet the save must
        // still be refused.
        QTest::addRow("%s/otro avanza el ciclo", nombre)
            << int(m) << "RevLiq = RevLiq + 1" << tpRevision << "100.0000";
    }
}

// The deposit changed in the window is part of the property's cycle: refused by name
// when another workstation changed it, or when the cycle moved on; saved, it raises
// the cycle's revision. Opened again, the same change is saved.
void TstFunPropi::cicloDelPropietario()
{
    VELMOR_MOTOR();
    QFETCH(QString, otro);
    QFETCH(QString, rechazo);
    QFETCH(QString, deposi);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuestoPropi(e, s));
    QVERIFY(AltaFinca("001"));
    QVERIFY(AltaCuentaPropi("4302001005", "GARCIA PEREZ JUAN"));
    QVERIFY(AltaPropi("001", "005", { "TxPropi", "Deposi" }, { "GARCIA PEREZ JUAN", 100 }));
    const Base& kum = Estado().DaoBaseKum;
    // No WHERE is needed because the test creates a single property.
    const auto revision = [&] { return ValorUnico(kum, "SELECT RevLiq FROM " + kum.tabla("Finca")).toLongLong(); };
    const auto deposito = [] { return ImporteDe(ValorPropi("001", "005", "Deposi")).texto(); };
    auto cargado = CargaPropietario("001", "005");
    QVERIFY(cargado);
    // The edit is made on a copy, so that cargado stays as loaded and can be handed to the save
    // for comparison.
    RegistroPropi r = *cargado;
    r.deposi = *Importe::deTexto("120");
    // Happens after the load and before the save, the only moment at which the loaded record can
    // become stale. RevLiq lives in Finca, the deposit in Propi.
    if (!otro.isEmpty())
        QVERIFY(Ejecuta(kum,
            "UPDATE " + kum.tabla(otro.startsWith("RevLiq") ? "Finca" : "Propi") + " SET " + otro));
    // Read after the other workstation's update, so any later difference comes from this save
    // alone.
    const qint64 antes = revision();
    e.cajas().aceptaAvisos();
    const ResultadoPropi hecho = GrabaPropietario(r, false, kMayores, &*cargado);
    QCOMPARE(deposito(), deposi);
    if (rechazo.isEmpty()) {
        QCOMPARE(int(hecho), int(ResultadoPropi::Hecho));
        QCOMPARE(e.cajas().textos(), QStringList());
        QVERIFY(revision() > antes);
        return;
    }
    QCOMPARE(int(hecho), int(ResultadoPropi::Rechazado));
    QCOMPARE(e.cajas().textos().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains(rechazo), qPrintable(e.cajas().textos().first()));
    // A refused save must not advance the cycle, or it would make other open windows stale for
    // nothing.
    QCOMPARE(revision(), antes);
    // Opened again, the change is saved.
    e.cajas().limpia();
    // Loading again picks up the current deposit and revision, so the same 120 no longer conflicts
    // with anything.
    cargado = CargaPropietario("001", "005");
    r = *cargado;
    r.deposi = *Importe::deTexto("120");
    QCOMPARE(int(GrabaPropietario(r, false, kMayores, &*cargado)), int(ResultadoPropi::Hecho));
    QCOMPARE(deposito(), QString("120.0000"));
    QVERIFY(revision() > antes);
}

// Supplies main and runs the private slots. The moc file has to be included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstFunPropi)
#include "tst_funpropi.moc"
