/*
 * Exercises the remittance code in two ways: conversion, bank file, sorting and spreadsheet on
 * values built in memory, and gathering, checks and questions against a test company in a
 * database. The database cases open in the same order: VELMOR_MOTOR, EntornoPrueba, SesionPrueba,
 * PreparaRemesas, and then, where needed, the Alta helpers that add properties, owners, receipts
 * and prepared rows. Message boxes are answered from e.cajas(): the answers are queued before the
 * call and the boxes shown are read back from it afterwards, so limpia() is called between two
 * scenarios of one test.
 */
#include "CuentaSentencias.h"
#include "LectorNorma19.h"
#include "PruebaRemesas.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunUbicaciones.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/HojaRecibosPreparados.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// QTest runs the private slots in the order declared here and calls a slot ending in _data first
// to fill the rows of its partner. The slots that use FilasMotor run once per engine row;
// registrosDelFichero, ordenDeLaRejilla and hoja have no rows and open no database session.
class TstRemesas : public QObject
{
    Q_OBJECT
private slots:
    void unidades_data();
    void unidades();
    void registrosDelFichero();
    void ordenDeLaRejilla();
    void seleccion_data() { FilasMotor(); }
    void seleccion();
    void preparacionAnterior_data() { FilasMotor(); }
    void preparacionAnterior();
    void lecturaDePropietarios_data() { FilasMotor(); }
    void lecturaDePropietarios();
    void reunion_data() { FilasMotor(); }
    void reunion();
    void erroresDeFinca_data() { FilasMotor(); }
    void erroresDeFinca();
    void controlesDelSoporte_data() { FilasMotor(); }
    void controlesDelSoporte();
    void carpetaNombrada_data() { FilasMotor(); }
    void carpetaNombrada();
    void hoja();
    void disquete_data() { FilasMotor(); }
    void disquete();
};

void TstRemesas::unidades_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<qint64>("unidades"); // -1: not written
    QTest::newRow("cents") << "1,25" << qint64(125);
    // 0,025 is 2,5 cents and goes down to the even 2, while 0,015 is 1,5 cents and goes up to the
    // even 2. Plain half-up rounding would give 3 for the first.
    QTest::newRow("half to even, down") << "0,025" << qint64(2);
    QTest::newRow("half to even, up") << "0,015" << qint64(2);
    // The upper limit is the largest signed 32-bit integer, 2147483647 cents; one cent more yields
    // no value at all instead of wrapping round.
    QTest::newRow("largest") << "21474836,47" << qint64(2147483647);
    QTest::newRow("too large") << "21474836,48" << qint64(-1);
    QTest::newRow("negative") << "-0,01" << qint64(-1);
}

void TstRemesas::unidades()
{
    QFETCH(QString, importe);
    QFETCH(qint64, unidades);
    // The second argument is the number of decimals, so with 2 an amount of 1,25 becomes 125
    // units.
    const auto u = UnidadesNorma19(*Importe::deTexto(importe), 2);
    QCOMPARE(u.value_or(-1), unidades);
}

// Two ordering parties, long texts cut, Windows-1252 letters.
void TstRemesas::registrosDelFichero()
{
    PresentadorNorma19 p { "S0000001H", "000", "ADMINISTRACIÓN DE FINCAS", "1234", "5678", QDate(2024, 3, 31),
        QDate(2024, 4, 5) };
    const QString largo = "PEÑA IBÁÑEZ, MARÍA DEL CARMEN Y OTROS COMUNEROS €";
    // The receipts arrive already grouped by property and suffix: two for 001 and then one for
    // 002. Each change of ordering party closes one block of the file and opens the next.
    QList<ReciboNorma19> r {
        { "001", "005", "H12345678", "001", "COMUNIDAD UNO", "21000418450200051332", "REF005", largo,
            "21000418450200051332", "CUOTA@PISO 1", *Importe::deTexto("10,50") },
        { "001", "006", "H12345678", "001", "COMUNIDAD UNO", "21000418450200051332", "REF006", "ANA",
            "21000418450200051332", "CUOTA@PISO 2", *Importe::deTexto("0,50") },
        { "002", "001", "H87654321", "002", "COMUNIDAD DOS", "21000418450200051332", "REF001", "LUIS",
            "21000418450200051332", "CUOTA@", *Importe::deTexto("3") },
    };
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ResumenNorma19 s;
    QVERIFY(EscribeNorma19(b, nullptr, p, r, 2, s));
    const LectorNorma19 l(b.data());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QStringList codigos;
    for (int i = 0; i < l.registros.size(); ++i)
        codigos << l.codigo(i);
    // One 51 for the presenter, then for each ordering party a 53, a 56 per receipt and a 58 with
    // its total, and one 59 at the end. The record indexes used below follow from this: 0 is the
    // 51, 1 and 5 the 53s, 4 and 7 the 58s, 8 the 59.
    QCOMPARE(codigos.join(' '), QString("51 53 56 56 58 53 56 58 59"));
    // Columns are counted from 1 and both ends are included, so 17 to 22 is the six-character date
    // ddmmyy.
    QCOMPARE(l.campo(0, 17, 22), QByteArray("310324"));
    QCOMPARE(l.campo(0, 29, 68), QByteArray("ADMINISTRACI\xD3N DE FINCAS").leftJustified(40, ' '));
    QCOMPARE(l.campo(0, 89, 96), QByteArray("12345678"));
    QCOMPARE(l.campo(1, 23, 28), QByteArray("050424"));
    QCOMPARE(l.campo(1, 69, 88), QByteArray("21000418450200051332"));
    // The name is cut to 40 characters, here just after "CO" of COMUNEROS, and each letter takes
    // one byte. In UTF-8 the accented letters would take two and push the later columns out of
    // place.
    QCOMPARE(l.campo(2, 29, 68), Windows1252(largo.left(40)));
    QCOMPARE(l.campo(2, 29, 31), QByteArray("PE\xD1"));
    // 10,50 is written as 1050 cents, filled with zeros on the left to ten digits; the text codes
    // in the next two checks are filled with blanks on the right.
    QCOMPARE(l.campo(2, 89, 98), QByteArray("0000001050"));
    QCOMPARE(l.campo(2, 99, 104), QByteArray("001   "));
    QCOMPARE(l.campo(2, 105, 114), QByteArray("005       "));
    // The total of the first ordering party: 10,50 + 0,50 = 11,00.
    QCOMPARE(l.campo(4, 89, 98), QByteArray("0000001100"));
    QCOMPARE(l.campo(5, 5, 16), QByteArray("H87654321002"));
    QCOMPARE(l.campo(5, 17, 28), QByteArray("310324050424"));
    // The closing record counts the ordering parties, 2, and adds up all the receipts: 11,00 +
    // 3,00 = 14,00.
    QCOMPARE(l.campo(8, 69, 72), QByteArray("0002"));
    QCOMPARE(l.campo(8, 89, 98), QByteArray("0000001400"));
    // The euro sign and Œ have bytes of their own in Windows-1252; a character without one becomes
    // a question mark, so the length still matches the number of characters.
    QCOMPARE(Windows1252(QString::fromUtf8("€Œ☺")), QByteArray("\x80\x8C?"));
    QCOMPARE(s.registros, 9);
    QCOMPARE(s.ordenantes, 2);
}

// Owners 005 (bank, full data), 006 (bank, no holder nor account) and 007 (paid at
// the office): two rows, the second in error and unmarked.
void TstRemesas::seleccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPagador("001", "006", "", ""));
    QVERIFY(AltaPagador("001", "007", "EVA", CccValido(), "DA"));
    const qint32 r5 = AltaRecibo("001", "005", "12,30");
    QVERIFY(AltaRecibo("001", "006", "7") > 0);
    QVERIFY(AltaRecibo("001", "007", "8") > 0);
    QVERIFY(AltaRecibo("001", "005", "5", "O", "1%X") > 0); // another settlement
    CriteriosSelec c;
    c.cdFin = "001";
    c.cdDo = "LQ";
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Ninguno);
    QList<FilaSelec> f;
    QVERIFY(BuscaRecibosDomiciliados(c, f));
    // Four receipts were added and two are left: owner 007 is dropped by its payment type and the
    // one of settlement "1%X" by the prefix LQ.
    QCOMPARE(f.size(), 2);
    // The account is 4302 followed by property 001 and owner 005.
    QCOMPARE(f[0][SelCodCta], QString("4302001005"));
    QCOMPARE(f[0][SelMarca], kCarita);
    // The blank at the end holds the place where a negative amount carries its minus sign, as in
    // "5,00-".
    QCOMPARE(f[0][SelImporte], QString("12,30 "));
    QCOMPARE(f[0][SelTitCta], QString("JUAN PEREZ"));
    // Errors are gathered in one text, each closed by a full stop and a blank, so a row can report
    // several at once.
    QCOMPARE(f[1][SelError], QString("Cuenta de Pago sin Titular. Cuenta de Pago sin CCC. "));
    QCOMPARE(f[1][SelMarca], QString());
    // Only the marked row counts: the 7,00 of owner 006 is left out.
    QCOMPARE(TotalesSeleccion(f, 0), QString("Seleccionados 1 por 12,30  EUROS"));
    // The settlement prefix is a prefix: "%" matches nothing.
    c.cdDo = "%";
    // Notices get accepted from here on, because the empty search shows one before it returns
    // false.
    e.cajas().aceptaAvisos();
    QList<FilaSelec> nada;
    QVERIFY(!BuscaRecibosDomiciliados(c, nada));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No existen Recibos con esos criterios"));
    // The result is the number of rows stored. Owner 006 is skipped because its row has no mark.
    QCOMPARE(GrabaRecibosPreparados(f, "T"), 1);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "RcnoMvto", "TipLiq", "CdFin", "CdPro" }),
        QStringList { QString::number(r5) + "|T|001|005" });
    // Each row is stored as written: a failure on the second keeps the first.
    QVERIFY(Ejecuta(Estado().DaoBaseLiqDeFin, "DELETE FROM " + Estado().DaoBaseLiqDeFin.tabla("PreRbos")));
    // Makes the insertion for owner 006 fail, so the first row goes in and the second does not.
    QVERIFY(FallaInsercionEn(Estado().DaoBaseLiqDeFin, "PreRbos", "CdPro", "006"));
    // Storing goes by the mark and not by the error text: once marked, the row is attempted
    // although its errors still stand.
    f[1][SelMarca] = kCarita;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // A failure gives -1, not the number of rows stored before it; a caller cannot read from the
    // result that one row is already in the table.
    QCOMPARE(GrabaRecibosPreparados(f, "O"), -1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "RcnoMvto", "TipLiq", "CdFin", "CdPro" }),
        QStringList { QString::number(r5) + "|O|001|005" });
}

// Three earlier rows: the question defaults to Yes and comes before the type and dates;
// only Yes drops them, and a date refused after it leaves them dropped.
void TstRemesas::preparacionAnterior()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(AltaPreparado(i, "001", "005"));
    // A row of another property, which must be neither counted in the question nor deleted by a
    // Yes.
    QVERIFY(AltaPreparado(9, "002", "005"));
    CriteriosSelec c;
    c.cdFin = "001";
    // An impossible date works as a probe: as long as the answer is No, the check must stop at
    // CdFin and never reach it.
    c.desde = "32/01/2024";
    const QString t = "Hay 3 Recibos Preparados Anteriormente";
    e.cajas().aceptaAvisos();
    e.cajas().no();
    // A No returns the focus to the property and shows a second box, a plain notice with the same
    // count.
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::CdFin);
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja pregunta = e.cajas().cajas().at(0);
    QCOMPARE(pregunta.titulo, t);
    // No vbDefaultButton2 in the style, so the first button, Yes, is the default.
    QCOMPARE(pregunta.estilo, vbYesNo + vbQuestion);
    QCOMPARE(pregunta.texto, SaltosDeLinea(6) + t + SaltosDeLinea(5) + "Antes de Seguir, ¿Anula esa Preparacion?" + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().at(1).texto, SaltosDeLinea(6) + t + SaltosDeLinea(4));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbInformation));
    // Nothing was deleted: three rows of 001 and one of 002.
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 4);
    e.cajas().si();
    // After a Yes the check goes on and stops at the impossible date; by then the rows of 001 are
    // already deleted.
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Desde);
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Fecha Inicial de los Recibos y/o Facturas"));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "CdFin" }), QStringList { "002" });
    // The untouched date mask counts as no date given. With no rows of 001 left the criteria pass
    // without another question.
    c.desde = "__/__/____";
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Ninguno);
}

// Both gathers read the owners once: no more statements for twice the receipts; a
// receipt of an owner that is gone keeps its place.
void TstRemesas::lecturaDePropietarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    // Adds one prepared receipt per owner in the range. Owner 007 gets a receipt but no owner
    // data, which makes it the one that is gone. Ranges must not overlap between calls, or the
    // same owners would be added twice.
    const auto altas = [](int desde, int hasta) {
        for (int i = desde; i <= hasta; ++i) {
            const QString pro = QString::number(i).rightJustified(3, '0');
            if (i != 7 && !AltaPagador("001", pro, "TITULAR " + pro))
                return false;
            if (!AltaPreparado(AltaRecibo("001", pro, "10"), "001", pro))
                return false;
        }
        return true;
    };
    CriteriosSelec c;
    c.cdFin = "001";
    c.cdDo = "LQ";
    QList<FilaSelec> sel;
    QList<FilaRemesa> f;
    // Runs both gathers and gives back how many statements each one sent. The Yes queued first
    // answers the box about the owner that is gone.
    const auto mide = [&](int& seleccion, int& preparados) {
        e.cajas().si();
        CuentaSentencias cs(DalVex());
        const bool ok = BuscaRecibosDomiciliados(c, sel);
        // Read before the second gather starts, since this counter is still alive then and should
        // not take in its statements.
        seleccion = cs.cuenta();
        CuentaSentencias cp(DalVex());
        QVariantList leidos;
        const bool ok2 = BuscaRecibosPreparados("31/03/2024", f, leidos);
        preparados = cp.cuenta();
        return ok && ok2;
    };
    const int n = 15;
    QVERIFY(altas(1, n));
    int sel1 = 0, pre1 = 0, sel2 = 0, pre2 = 0;
    QVERIFY(mide(sel1, pre1));
    // Owners 016 to 030 double the receipts to 30. If the owners were read one by one, the second
    // measure would be clearly higher than the first.
    QVERIFY(altas(n + 1, 2 * n));
    e.cajas().limpia();
    QVERIFY(mide(sel2, pre2));
    // The driver's own look-ups of a result's table are made once per connection.
    QVERIFY2(sel2 <= sel1, qPrintable(QString("%1 > %2").arg(sel2).arg(sel1)));
    QVERIFY2(pre2 <= pre1, qPrintable(QString("%1 > %2").arg(pre2).arg(pre1)));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().at(0).startsWith("Propietario DESAPARECIDO"));
    // The selection leaves out the owner that is gone: 30 receipts less one. Owners 001 to 006
    // fill positions 0 to 5, so 008 is at 6.
    QCOMPARE(sel.size(), 2 * n - 1);
    QCOMPARE(sel[6][SelCodCta], QString("4302001008"));
    QCOMPARE(sel[6][SelTitCta], QString("TITULAR 008"));
    // Here that receipt does stay: one heading and 30 receipts. With the heading at 0, owner 007
    // falls at position 7 and 008 at 8.
    QCOMPARE(f.size(), 2 * n + 1);
    QCOMPARE(f[7][ColNombre], QString("Propietario DESAPARECIDO"));
    QCOMPARE(f[7][ColError], QString("Propietario DESAPARECIDO Sin Referencia de Cuenta "));
    QCOMPARE(f[8][ColNombre], QString("TITULAR 008"));
    QCOMPARE(f[8][ColConcepto], QString("LIQUIDACION@PISO 008"));
    QCOMPARE(f[8][ColReferBco], QString("REF008"));
}

// Two properties of two receipts: heading, receipts, a blank row, heading, receipts.
void TstRemesas::reunion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    // Properties and owners are added in descending order, so the ascending result below proves
    // that the gather sorts them.
    for (const QString fin : { "002", "001" }) {
        QVERIFY(AltaFincaRemesa(fin));
        for (const QString pro : { "006", "005" }) {
            QVERIFY(AltaPagador(fin, pro, "TITULAR " + fin + pro));
            QVERIFY(AltaPreparado(AltaRecibo(fin, pro, "10"), fin, pro));
        }
    }
    QList<FilaRemesa> f;
    QVariantList leidos;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f, leidos));
    // Three rows for each property and one blank between them: 3 + 1 + 3.
    QCOMPARE(f.size(), 7); // grid rows 1 to 7 under the title row: 8 rows
    QStringList tipos;
    for (const FilaRemesa& r : f)
        tipos << r[ColTipo] + r[ColCdFin] + r[ColCdPro];
    // Headings give a bare "F" because they leave the two code columns empty, and the blank row
    // gives an empty text. Code that walks the grid must tell rows apart by their type.
    QCOMPARE(tipos, (QStringList { "F", "P001005", "P001006", "", "F", "P002005", "P002006" }));
    QCOMPARE(f[0][ColNombre], QString("COMUNIDAD 001"));
    QCOMPARE(f[0][ColRecno], QString("0"));
    QCOMPARE(f[1][ColMarca], kCarita);
    QCOMPARE(f[1][ColConcepto], QString("LIQUIDACION@PISO 005"));
    QCOMPARE(f[1][ColVto], QString("05/04/2024"));
    QCOMPARE(f[1][ColSufijoFin], QString("001"));
    QCOMPARE(f[1][ColReferBco], QString("REF005"));
    // Four receipts of 10,00 each.
    QCOMPARE(TotalesRemesa(f, 1), QString("Hay 2 Fincas con 4 Propietarios. Total Rbos 40,00  EUROS"));
}

// A property without its account, a suffix of two characters, a negative receipt.
void TstRemesas::erroresDeFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001", "12"));
    QVERIFY(AltaFincaRemesa("003"));
    // Added with AltaFinca and not with AltaFincaRemesa, which leaves this property without its
    // account.
    QVERIFY(AltaFinca("002"));
    for (const QString fin : { "001", "002", "003" }) {
        QVERIFY(AltaPagador(fin, "005", "TITULAR"));
        QVERIFY(AltaPreparado(AltaRecibo(fin, "005", fin == "003" ? "-4" : "10"), fin, "005"));
    }
    QList<FilaRemesa> f;
    QVariantList leidos;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f, leidos));
    // Three groups of heading and receipt with two blanks between them: headings at 0, 3 and 6,
    // receipts at 1, 4 and 7.
    QCOMPARE(f.size(), 8);
    QCOMPARE(f[0][ColError], QString("Sufijo con Long <> 3 "));
    // An error in the heading spreads to its receipts: this one has a good amount, yet it gets an
    // error of its own and type X instead of P.
    QCOMPARE(f[1][ColError], QString("Errores en Finca "));
    QCOMPARE(f[1][ColTipo], QString("X"));
    QCOMPARE(f[3][ColNombre], QString("Finca Inexistente "));
    QCOMPARE(f[3][ColError], QString("Finca Inexistente "));
    QCOMPARE(f[4][ColError], QString("Errores en Finca "));
    QCOMPARE(f[4][ColNombreFin], QString("Finca Inexistente "));
    QCOMPARE(f[4][ColCccBcoFin], QString());
    // A negative amount is an error of the receipt alone, and the row loses its mark.
    QCOMPARE(f[7][ColError], QString("Importe Negativo "));
    QCOMPARE(f[7][ColMarca], QString());
    // Asked for a row in error, the totals line shows the error of that row in place of the sums.
    QCOMPARE(TotalesRemesa(f, 0), QString("Sufijo con Long <> 3 "));
}

// The checks of the run, case by case on one company per engine.
void TstRemesas::controlesDelSoporte()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const QString nombre = "El nombre del fichero no debe llevar ':' ni '\\'";
    // Each case changes one field of a valid set of data, named by campo, and gives the field
    // expected to take the focus; Ninguno means that the data pass.
    const struct {
        const char* caso;
        const char* campo;
        QString valor;
        CampoRemesa foco;
        QString texto; // title of the one box shown; empty for none
    } casos[] = {
        { "suffix of two", "sufijo", "12", CampoRemesa::Sufijo, "El 'SUFIJO' del Presentador no tiene 3 posiciones" },
        { "unknown tax id", "nif", "X0000000X", CampoRemesa::Nif, "NIF Presentador Inexistente" },
        { "drive", "fichero", "A:RB.CSB", CampoRemesa::Fichero, nombre },
        { "folder", "fichero", "SUB\\RB.CSB", CampoRemesa::Fichero, nombre },
        { "slash folder", "fichero", "SUB/RB.CSB", CampoRemesa::Fichero, nombre },
        { "parent", "fichero", "../RB.CSB", CampoRemesa::Fichero, nombre },
        { "control character", "fichero", QString("RB") + QChar(9) + ".CSB", CampoRemesa::Fichero, nombre },
        { "blank name", "fichero", "   ", CampoRemesa::Fichero, "Indicar Nombre Fichero del Soporte, tras " + RutaLocal(CarpetaRemesas()) },
        { "8 days early", "vencimiento", "12/03/2009", CampoRemesa::Vencimiento, "Vencimiento Remesa anterior a 7 Dias" },
        { "7 days early", "vencimiento", "13/03/2009", CampoRemesa::Ninguno, "" },
        { "not a date", "vencimiento", "31/02/2009", CampoRemesa::Vencimiento, "Fecha Vencimiento indicada, no es lógica" },
        { "no due date", "vencimiento", "__/__/____", CampoRemesa::Vencimiento, "Fecha Vencimiento indicada, no es lógica" },
        { "empty due date", "vencimiento", "", CampoRemesa::Vencimiento, "Fecha Vencimiento indicada, no es lógica" },
        { "settings' bank", "banco", "1234|5678", CampoRemesa::Ninguno, "" },
        { "settings' entity only", "banco", "1234|0418", CampoRemesa::Ninguno, "" },
        { "trimmed name", "fichero", "  RB.CSB ", CampoRemesa::Ninguno, "" },
    };
    e.cajas().aceptaAvisos();
    for (const auto& c : casos) {
        e.cajas().limpia();
        // Queued again in each round because limpia() has just emptied the boxes and answers of
        // the previous case.
        e.cajas().aceptaAvisos();
        DatosRemesa d = DatosDePrueba();
        // The limit of 7 days counts back from this document date and not from today: 13/03/2009
        // is exactly 7 days before and passes without a box, 12/03/2009 is 8 days before and
        // brings the question.
        d.feDoc = "20/03/2009";
        d.vencimiento = "20/03/2009";
        const QString campo = c.campo;
        // For "banco" the value holds two fields, so "1234|5678" is split into entity 1234 and
        // office 5678. A name not listed here falls through to the due date.
        if (campo == "sufijo")
            d.sufijo = c.valor;
        else if (campo == "nif")
            d.nif = c.valor;
        else if (campo == "fichero")
            d.fichero = c.valor;
        else if (campo == "banco")
            std::tie(d.entidad, d.oficina) = std::pair(c.valor.section('|', 0, 0), c.valor.section('|', 1));
        else
            d.vencimiento = c.valor;
        if (c.texto.startsWith("Vencimiento"))
            e.cajas().no(); // an early due date is not accepted
        QVERIFY2(ControlaDatosSoporte(d) == c.foco, c.caso);
        // No answer may be left over: an unused No would mean that the question about the due date
        // was not asked.
        QCOMPARE(e.cajas().pendientes(), 0);
        if (c.texto.isEmpty()) {
            QVERIFY2(e.cajas().cajas().isEmpty(), c.caso);
            // The check writes the trimmed name back into the data, so "  RB.CSB " becomes
            // "RB.CSB"; in the other passing cases the name stays as it was.
            QCOMPARE(d.fichero, campo == "fichero" ? c.valor.trimmed() : QString("RB240331.CSB"));
            continue;
        }
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, c.texto);
    }
    // The question on an early due date defaults to No; Yes goes on to the file name.
    e.cajas().limpia();
    DatosRemesa d = DatosDePrueba();
    d.feDoc = "20/03/2009";
    d.vencimiento = "12/03/2009";
    // A name known to be refused shows how far the check gets: focus on Fichero proves that the
    // Yes let the due date through.
    d.fichero = "A:RB.CSB";
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QCOMPARE(ControlaDatosSoporte(d), CampoRemesa::Fichero);
    QCOMPARE(e.cajas().cajas().first().estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QCOMPARE(e.cajas().cajas().last().titulo, nombre);
}

// Three marked rows of four: rows 7 to 9 and the totals in row 11.
// The name hint and the overwrite question show the folder the file is written to, as
// it is on this computer, without a drive letter or backslashes.
void TstRemesas::carpetaNombrada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const QString carpeta = RutaLocal(CarpetaRemesas());
    // The folder has to lie inside the temporary one of this test, or the steps below would write
    // among real files.
    QVERIFY2(carpeta.startsWith(e.ruta("")) && !carpeta.contains(':') && !carpeta.contains('\\'),
        qPrintable(carpeta));

    e.cajas().aceptaAvisos();
    DatosRemesa d = DatosDePrueba();
    d.feDoc = "20/03/2009";
    d.vencimiento = "20/03/2009";
    d.fichero = " ";
    QCOMPARE(ControlaDatosSoporte(d), CampoRemesa::Fichero);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, "Indicar Nombre Fichero del Soporte, tras " + carpeta);

    // The folder is created here because the file placed in it next must exist before the
    // permission is asked.
    QVERIFY(CREADIR(CarpetaRemesas()));
    // The folder text already ends in its separator, so the name is simply appended. The file
    // stays empty: its existence alone brings up the question.
    QFile previo(carpeta + "RB.CSB");
    QVERIFY(previo.open(QIODevice::WriteOnly));
    previo.close();
    FilaRemesa fila(NumColsRemesa);
    fila[ColTipo] = "P";
    e.cajas().limpia();
    e.cajas().no();
    // A No refuses the permission and must leave the folder in place.
    QVERIFY(!PidePermisoSoporte({ fila }, "RB.CSB"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, "Ya existe " + carpeta + "RB.CSB ¿Se Borra?");
    QVERIFY(QFileInfo::exists(carpeta));
}

void TstRemesas::hoja()
{
    // No company is opened here, so the constants that the sheet depends on, the mark, the
    // decimals and the amount mask, are set by hand.
    ReiniciaConstantes();
    Constantes().DibujoCarita = kCarita;
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    EntornoPrueba e;
    QList<FilaSelec> filas;
    const struct {
        const char* cta;
        const char* titular;
        const char* importe;
        bool marca;
    } datos[] = { { "4302001005", "JUAN", "1.234,50 ", true }, { "4302001006", "ANA", "7,00 ", false },
        { "4302001007", "LUIS", "0,25 ", true }, { "4302001008", "EVA", "10,00 ", true } };
    for (const auto& d : datos) {
        FilaSelec f(NumColsSelec);
        f[SelMarca] = d.marca ? kCarita : QString();
        f[SelCodCta] = d.cta;
        f[SelTitCta] = d.titular;
        f[SelCCC] = "00490001500000000001";
        // Amounts are passed as the grid shows them, with thousands point, decimal comma and final
        // blank; the sheet must turn "1.234,50 " into the number 1234.5.
        f[SelImporte] = d.importe;
        filas << f;
    }
    const QString fichero = e.ruta("frmSelecRbosBanco.xlsx");
    QString error;
    QVERIFY2(EscribeHojaRecibosPreparados(fichero, filas, QDate(2024, 3, 31), &error), qPrintable(error));
    // The workbook is read back with openpyxl, so the check does not rely on the code that wrote
    // it. The script prints the chosen cells, the sheet names and the sheets without content as
    // one JSON object.
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['frmSelecRbosBanco']
r = {c: ws[c].value for c in ['B1','B5','D5','F5','H5','B7','D7','F7','H7','B8','B9','H9','D10','D11','H11']}
r['hojas'] = wb.sheetnames
r['vacias'] = [h.title for h in wb.worksheets if h.max_row == 1 and h.max_column == 1 and h['A1'].value is None]
print(json.dumps(r))
)";
    QProcess p;
    p.start("/usr/bin/python3", { "-c", script, fichero });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonObject c = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The window's sheet in front of a new workbook's empty ones.
    QCOMPARE(c["hojas"].toArray(), (QJsonArray { "frmSelecRbosBanco", "Hoja1", "Hoja2", "Hoja3" }));
    QCOMPARE(c["vacias"].toArray(), (QJsonArray { "Hoja1", "Hoja2", "Hoja3" }));
    QCOMPARE(c["B1"].toString(), QString("Recibos Preparados el 31/03/2024, para enviar al Banco"));
    QCOMPARE(c["D5"].toString(), QString("Titular Cuenta Pago Recibo"));
    QCOMPARE(c["B7"].toString(), QString("4302001005"));
    QCOMPARE(c["F7"].toString(), QString("00490001500000000001"));
    QCOMPARE(c["H7"].toDouble(), 1234.5);
    // Row 8 holds LUIS, not ANA: unmarked rows are skipped without leaving a gap.
    QCOMPARE(c["B8"].toString(), QString("4302001007"));
    QCOMPARE(c["B9"].toString(), QString("4302001008"));
    QCOMPARE(c["H9"].toDouble(), 10.0);
    // One blank row separates the last receipt from the totals.
    QVERIFY(c["D10"].isNull());
    QCOMPARE(c["D11"].toString(), QString("Suma de los 3 Recibos Preparados"));
    // A number and not a text: 1234,50 + 0,25 + 10,00, without the 7,00 of the unmarked row.
    QCOMPARE(c["H11"].toDouble(), 1244.75);
    // The workbook is the only file left in the folder, with no temporary one beside it.
    QCOMPARE(QDir(e.carpeta()).entryList(QDir::Files), QStringList { "frmSelecRbosBanco.xlsx" });
}

// The grids sort dates by day, amounts by value and text without case; ties keep
// their order, and each row gets its key.
void TstRemesas::ordenDeLaRejilla()
{
    ReiniciaConstantes();
    Constantes().NdDeciMonedaBase = 2;
    // The fourth column starts empty and receives the sort key; its index, 3, is the last argument
    // given to OrdenaFilas below.
    const QList<QStringList> filas = { { "b", "01/02/2024", "1.000,00", "" }, { "A", "15/01/2024", "5,00-", "" },
        { "c", "", "20,00", "" }, { "a", "01/02/2024", "300,00", "" } };
    const auto orden = [&](int col, ClaseOrden clase) {
        QStringList r;
        for (const QStringList& f : OrdenaFilas(filas, col, clase, 3))
            r << (f[3].isEmpty() ? QStringLiteral("(sin clave)") : f[0]);
        return r;
    };
    // "A" and "a" are equal without case, and "A" comes first because it is earlier in the list.
    QCOMPARE(orden(0, ClaseOrden::Texto), (QStringList { "A", "a", "b", "c" }));
    // The row without a date goes first. By day, 15/01 comes before 01/02, which a comparison of
    // the texts would reverse; "b" and "a" share a date and keep their order.
    QCOMPARE(orden(1, ClaseOrden::Fecha), (QStringList { "c", "A", "b", "a" }));
    // By value: -5, 20, 300, 1000. The final minus counts as the sign, and as text "1.000,00"
    // would come first.
    QCOMPARE(orden(2, ClaseOrden::Importe), (QStringList { "A", "c", "a", "b" }));
}

QTEST_MAIN(TstRemesas)
// The diskette question, Yes by default; No and No say the answers do not fit and ask
// again; Yes to the second drops the copy.
void TstRemesas::disquete()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const QString t = "¿Está preparado el Disco para grabar 'A:\\RB.CSB'?";
    const QString t2 = "Entoces ¿Olvido quitar la marca?";
    // The answers in order: No and No to the two questions, OK to the notice, then No and Yes in
    // the second round.
    e.cajas().no().no().ok().no().si();
    QVERIFY(!ConfirmaDisquete("RB.CSB"));
    QCOMPARE(e.cajas().textos(), (QStringList { t, t2, "Respuestas no correctas", t, t2 }));
    const QList<Caja>& c = e.cajas().cajas();
    QCOMPARE(c.at(0).texto, SaltosDeLinea(6) + t + SaltosDeLinea(5));
    QCOMPARE(c.at(0).titulo, t);
    QCOMPARE(c.at(0).estilo, vbYesNo + vbQuestion);
    QCOMPARE(c.at(1).texto, SaltosDeLinea(6) + t2 + SaltosDeLinea(5));
    QCOMPARE(c.at(1).titulo, t2);
    // Here No is the default button, so pressing Enter out of habit does not drop the diskette
    // copy.
    QCOMPARE(c.at(1).estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QCOMPARE(c.at(2).texto, SaltosDeLinea(6) + QString("Respuestas no correctas") + SaltosDeLinea(5));
    QCOMPARE(c.at(2).estilo, int(vbInformation));
    e.cajas().limpia();
    // A Yes to the first question is enough: one answer is queued and the second question is not
    // needed.
    e.cajas().si();
    QVERIFY(ConfirmaDisquete("RB.CSB"));
}

#include "tst_remesas.moc"
