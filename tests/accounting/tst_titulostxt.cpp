/*
 * Checks the 1990 table of account titles and the fixed-width Titulos.Txt that GrabaTitulosTxt
 * makes from it. Two tests read the table in memory: one against known counts and texts, the other
 * against the rules that bind codes, kinds and texts. The rest call the writer in an EntornoPrueba
 * of their own and look at the file's bytes, its replacement, the program name under which nothing
 * is written, and a folder that cannot be made. The program name in Estado() decides whether there
 * is a file, so it is set before the call.
 */
#include "EntornoPrueba.h"
#include "accounting/FunTitulosTxt.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Kind pair of an account by the rules of the 1990 chart.
QString parDeCuenta(const QString& cuenta)
{
    // Whole codes are compared after the split, so a part of a code does not match. The account
    // must not be empty, since its first character picks the group.
    auto en = [&](const char* lista) { return QString::fromLatin1(lista).split(' ').contains(cuenta); };
    switch (cuenta.at(0).toLatin1()) {
    case '1': return en("190 191 192 193 194 195 196 198") ? "AT" : "PT";
    case '2': return en("248 249 259") ? "PI" : "AI";
    case '3': return "AT";
    case '4':
        if (cuenta == "472")
            return "AN";
        if (cuenta == "477")
            return "PN";
        if (en("400 401 402 403 406 410 411 419 437 465 475 476 479 485 499"))
            return "PT";
        if (en("407 430 431 432 433 435 436 440 441 445 449 460 470 471 473 474 480 490 493 494"))
            return "AT";
        // An account of group 4 or 5 missing from the lists gets a pair that no title carries, so
        // the comparison in reglasDelPlan fails and shows it. Groups 1 and 2 fall back to their
        // usual pair instead.
        return "??";
    case '5':
        if (en("500 501 505 506 509 510 511 512 513 514 515 516 517 521 523 524 525 526 527 555 556 557 560 561 585"))
            return "PT";
        if (cuenta == "520")
            return "PB";
        if (en("530 531 540 541 542 543 544 545 546 547 548 549 550 551 552 553 558 565 566 571 580 593 594 595 596 "
               "597 598"))
            return "AT";
        if (en("532 533 534 535 536 537 538 539 570 572 573 574 575"))
            return "AB";
        return "??";
    default: return "GN";
    }
}

// The drive letter has no place in the path: "E:\Datos\" given to the writer is looked for here as
// home/Datos/Titulos.Txt.
QString rutaTitulos(const EntornoPrueba& e, const QString& carpeta)
{
    return QDir(e.ruta("home")).filePath(carpeta + "/Titulos.Txt");
}

} // namespace

// Qt Test runs the private slots in the order they are declared. State set by one could reach the
// next, so the writing tests build a new EntornoPrueba first.
class TstTitulosTxt : public QObject
{
    Q_OBJECT
private slots:
    void contenido();
    void reglasDelPlan();
    void grabaYReleeBytes();
    void reemplazaElFichero();
    void plan2008NoGraba();
    void carpetaImposible();
};

void TstTitulosTxt::contenido()
{
    const auto& plan = PlanTitulos1990();
    QCOMPARE(plan.size(), 981);
    QMap<int, QList<int>> cuentas; // group -> rows of each level
    for (const FilaPlanTitulo& f : plan) {
        auto& c = cuentas[f.CdTi.left(1).toInt()];
        // The index is the length of the code, 1 to 4, so slot 0 stays at zero. The first resize
        // gives five zeros and later ones change nothing.
        c.resize(5);
        ++c[f.CdTi.size()];
    }
    // The counts add up to the size checked above: 131 + 154 + 68 + 122 + 158 + 200 + 148 = 981.
    const QMap<int, QList<int>> esperado = { { 1, { 0, 1, 10, 54, 66 } }, { 2, { 0, 1, 10, 61, 82 } },
        { 3, { 0, 1, 8, 29, 30 } }, { 4, { 0, 1, 8, 37, 76 } }, { 5, { 0, 1, 10, 66, 81 } },
        { 6, { 0, 1, 10, 67, 122 } }, { 7, { 0, 1, 8, 51, 88 } } };
    QCOMPARE(cuentas, esperado);
    QCOMPARE(plan.first().CdTi, QString("1"));
    QCOMPARE(plan.first().TxTi, QString("FINANCIACION BASICA"));
    QCOMPARE(plan.last().CdTi, QString("7993"));
    QCOMPARE(plan.last().ActPas + plan.last().TerBan, QString("GN"));
    QCOMPARE(plan.last().TxTi, QString("EXC.DE PROV.PARA INSOL.CRED.C.P.OTR.EM"));

    QHash<QString, FilaPlanTitulo> porCodigo;
    for (const FilaPlanTitulo& f : plan)
        porCodigo.insert(f.CdTi, f);
    // Code, kind pair and text of single titles, among them the VAT, IGIC and euro accounts, where
    // a subaccount's text may differ from its account's.
    const QList<QStringList> fijas = { { "119", "PT", "DIF.POR AJUSTE DEL CAPITAL A EUROS" },
        { "1190", "PT", "DIF.POR AJUSTE DEL CAPITAL A EUROS" }, { "3600", "AT", "SUBPRODUCTOS A." },
        { "470", "AT", "H.P. DEUDOR POR DIVERSOS CONCEPTOS" }, { "4700", "AT", "H.P. DEUDOR POR IVA" },
        { "4707", "AT", "H.P. DEUDOR POR IGIC" }, { "472", "AN", "HACIENDA PUBLICA IVA SOPORTADO" },
        { "4720", "AN", "HACIENDA PUBLICA IVA SOPORTADO" }, { "4727", "AN", "HACIENDA PUBLICA IGIC SOPORTADO" },
        { "475", "PT", "H.P. ACREEDOR POR CONCEPTOS FISCALES" }, { "4750", "PT", "H.P. ACREEDOR POR IVA" },
        { "4757", "PT", "H.P. ACREEDOR POR IGIC" }, { "477", "PN", "H.P. POR IVA REPERCUTIDO" },
        { "4770", "PN", "H.P. POR IVA REPERCUTIDO" }, { "4777", "PN", "H.P. POR IGIC REPERCUTIDO" },
        { "595", "AT", "PROV.INSOLV.CTOS C.P. EMP.GRUPO" }, { "5950", "AT", "PROV.INSOLV.CTOS.C.P. EMP.GRUPO" },
        { "597", "AT", "PROV.DEPREC.VAL.NEGOC.C.P." }, { "5970", "AT", "PROV.DEPREC.VAL.NEGOCIABLES C.P" },
        { "668", "GN", "DIFERENCIAS NEGATIVAS DE CAMBIO" }, { "6680", "GN", "DIFERENCIAS NEGAT.POR LA INTRO.EURO" },
        { "6681", "GN", "DIFERENCIAS NEGATIVAS DE CAMBIO" }, { "669", "GN", "OTROS GASTOS FINANCIEROS" },
        { "6690", "GN", "GTOS POR DIF.DERIVADAS DEL REDOND.EURO" }, { "6691", "GN", "OTROS GASTOS FINANCIEROS" },
        { "678", "GN", "GASTOS EXTRAORDINARIOS" }, { "6780", "GN", "GASTOS PRODUCIDOS POR LA INTROD.EURO" },
        { "6781", "GN", "OTROS GASTOS EXTRAORDINARIOS" }, { "768", "GN", "DIFERENCIA POSITIVAS DE CAMBIO" },
        { "7680", "GN", "DIF. POSIT.DE CAMBIO POR INTROD.EURO" }, { "7681", "GN", "DIFERENCIA POSITIVAS DE CAMBIO" },
        { "769", "GN", "OTROS INGRESOS FINANCIEROS" }, { "7690", "GN", "INGR.POR DIF.DERIVADAS DEL REDOND.EURO" },
        { "7691", "GN", "OTROS INGRESOS FINANCIEROS" } };
    for (const QStringList& f : fijas) {
        // Checked before the lookup, because operator[] on a non-const hash would insert an empty
        // title for a missing code and hide the cause.
        QVERIFY2(porCodigo.contains(f[0]), qPrintable(f[0]));
        const FilaPlanTitulo& p = porCodigo[f[0]];
        QCOMPARE(p.ActPas + p.TerBan, f[1]);
        QCOMPARE(p.TxTi, f[2]);
    }
    // These gaps agree with the counts: groups 3, 4 and 7 have eight two-digit codes each, not
    // ten. 360 is absent although 3600 exists.
    for (const char* grupo : { "37", "38", "42", "45", "72", "78", "8", "9", "360" })
        QVERIFY(!porCodigo.contains(grupo));
}

void TstTitulosTxt::reglasDelPlan()
{
    const auto& plan = PlanTitulos1990();
    // Capitals, spaces and a few signs, without digits or accents. The limit of 38 is the width of
    // the text field in the file.
    static const QRegularExpression texto("^[A-Z (),\\-./]{1,38}$");
    QHash<QString, QString> textoDe;
    QHash<QString, int> subcuentas;
    QString anterior;
    for (const FilaPlanTitulo& f : plan) {
        // Strictly rising text order also rules out duplicates, and puts a parent before its
        // children: 47, 470, 4700, 4707, 472.
        QVERIFY2(f.CdTi > anterior, qPrintable(f.CdTi));
        anterior = f.CdTi;
        QVERIFY2(texto.match(f.TxTi).hasMatch(), qPrintable(f.CdTi + " " + f.TxTi));
        QVERIFY(f.CdTi.size() >= 1 && f.CdTi.size() <= 4);
        // textoDe holds just the rows already read, so the parent must come earlier: 4720 needs
        // 472. 3600 is let through because there is no 360.
        if (f.CdTi.size() >= 2 && f.CdTi != "3600")
            QVERIFY2(textoDe.contains(f.CdTi.chopped(1)), qPrintable(f.CdTi));
        if (f.CdTi.size() <= 2) {
            QCOMPARE(f.ActPas + f.TerBan, QString("  "));
        } else {
            // A subaccount takes the pair of its three-digit account: 4727 is judged as 472 and
            // must be AN.
            const QString cuenta = f.CdTi.left(3);
            QCOMPARE(f.ActPas + f.TerBan, parDeCuenta(cuenta));
        }
        if (f.CdTi.size() == 4)
            ++subcuentas[f.CdTi.left(3)];
        textoDe.insert(f.CdTi, f.TxTi);
    }
    // Accounts with one sub-account repeat their text under code + "0".
    const QSet<QString> repiten = { "2440", "4000", "4020", "4100", "4300", "4400", "4720", "4730", "4770", "5340",
        "5410", "6681", "6691", "7681", "7691" };
    // This second pass needs the whole plan read, since it asks how many subaccounts an account
    // has in the end.
    int unicas = 0;
    for (auto it = textoDe.cbegin(); it != textoDe.cend(); ++it) {
        const QString& cd = it.key();
        if (cd.size() == 3) {
            QVERIFY2(subcuentas.value(cd) > 0, qPrintable(cd));
            if (subcuentas.value(cd) == 1) {
                ++unicas;
                QVERIFY2(textoDe.contains(cd + "0"), qPrintable(cd));
                // These two abbreviate differently in account and subaccount; contenido holds both
                // texts.
                if (cd != "595" && cd != "597")
                    QCOMPARE(textoDe.value(cd + "0"), it.value());
            }
        }
        // Both sides are booleans, so the test works in both directions: a code in the set must
        // repeat its account's text, and one outside it must not. 6681 repeats 668, while 6680 has
        // the euro text.
        if (cd.size() == 4 && subcuentas.value(cd.left(3)) > 1)
            QCOMPARE(textoDe.value(cd) == textoDe.value(cd.left(3)), repiten.contains(cd));
    }
    QCOMPARE(unicas, 292);
}

void TstTitulosTxt::grabaYReleeBytes()
{
    EntornoPrueba e;
    Estado().NombrePrograma = "velmor07";
    GrabaTitulosTxt("D:\\Velmor.Win\\DalVexViejo\\DtsEnTxt\\");
    QVERIFY(e.cajas().cajas().isEmpty());
    QFile f(rutaTitulos(e, "Velmor.Win/DalVexViejo/DtsEnTxt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray todo = f.readAll();
    // 981 records of 46 bytes: 4 of code, 1 of ActPas, 1 of TerBan, 38 of text and the line end.
    // The last record starts at 980 * 46 = 45080.
    QCOMPARE(todo.size(), 45126);
    const auto& plan = PlanTitulos1990();
    QCOMPARE(todo.size() / kLargoRegistroTitulos, plan.size());
    for (int n = 0; n < plan.size(); ++n) {
        const QByteArray r = todo.mid(n * kLargoRegistroTitulos, kLargoRegistroTitulos);
        QCOMPARE(r.right(2), QByteArray("\r\n"));
        // The five fields read back.
        QCOMPARE(QString::fromLatin1(r.left(4)).trimmed(), plan[n].CdTi);
        // Trimmed on both sides, because a blank kind in groups and subgroups is a space in the
        // table and in the file.
        QCOMPARE(QString::fromLatin1(r.mid(4, 1)).trimmed(), plan[n].ActPas.trimmed());
        QCOMPARE(QString::fromLatin1(r.mid(5, 1)).trimmed(), plan[n].TerBan.trimmed());
        QCOMPARE(QString::fromLatin1(r.mid(6, 38)).trimmed(), plan[n].TxTi);
    }
    // The first record shows the padding of a short code, blank kinds and a short text; the last
    // one has a text that fills its 38 characters.
    QCOMPARE(todo.left(46), QByteArray("1     FINANCIACION BASICA                   \r\n"));
    QCOMPARE(todo.right(46), QByteArray("7993GNEXC.DE PROV.PARA INSOL.CRED.C.P.OTR.EM\r\n"));
    // As text: 981 lines of 44 characters.
    const QList<QByteArray> lineas = todo.split('\n');
    // The final line end leaves an empty piece after the last split, hence one more than 981. Each
    // line keeps its "\r", hence 45 and not 44.
    QCOMPARE(lineas.size(), 982);
    for (int i = 0; i < 981; ++i)
        QCOMPARE(lineas[i].size(), 45);
}

void TstTitulosTxt::reemplazaElFichero()
{
    EntornoPrueba e;
    Estado().NombrePrograma = "velmor07";
    const QString ruta = rutaTitulos(e, "Datos");
    QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    // One old file is longer than the new one and one shorter. If the writer did not truncate, the
    // first would keep its tail; the plan has no small letters, so an 'x' can come only from the
    // old contents.
    for (int largo : { 100000, 10 }) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(largo, 'x'));
        f.close();
        GrabaTitulosTxt("E:\\Datos\\");
        QFile g(ruta);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QByteArray todo = g.readAll();
        QCOMPARE(todo.size(), 45126);
        QVERIFY(!todo.contains('x'));
    }
}

void TstTitulosTxt::plan2008NoGraba()
{
    EntornoPrueba e;
    GrabaTitulosTxt("D:\\Velmor.Win\\DalVexViejo\\DtsEnTxt\\");
    // No program name is set here, and not even the folder may appear. This holds only if a new
    // EntornoPrueba drops the "velmor07" left by earlier tests.
    QVERIFY(!QDir(e.ruta("home/Velmor.Win")).exists());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstTitulosTxt::carpetaImposible()
{
    EntornoPrueba e;
    Estado().NombrePrograma = "velmor07";
    // A file stands where the folder should be.
    QFile f(e.ruta("home/Ocupado"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The folder's error box, then the file's: the writing still goes on.
    e.cajas().ok().ok();
    // Ocupado is a file, so neither the folder Sub nor a file below it can be created. Each
    // failure shows its own box, and the two answers queued above cover them in that order.
    GrabaTitulosTxt("D:\\Ocupado\\Sub\\");
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY2(e.cajas().cajas().at(0).texto.contains("Ocupado/Sub"), qPrintable(e.cajas().cajas().at(0).texto));
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Descripción del Error Producido"));
    QVERIFY2(e.cajas().cajas().at(1).texto.contains("Titulos.Txt"), qPrintable(e.cajas().cajas().at(1).texto));
}

QTEST_MAIN(TstTitulosTxt)
#include "tst_titulostxt.moc"
