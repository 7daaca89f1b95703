/*
 * Checks three things: how a bank's file of returned receipts is read, which entry template codes
 * are accepted, and how the window finds the file on a drive. The reading tests build the bytes in
 * memory, hand them to LeeDatosDevoluciones and compare the rows, the failure text and the
 * recorded message boxes. The template test stores a setting, headers and counters on two database
 * engines and then asks for the verdict. The last test drives frmRboDvBanco with clicks and keys
 * over temporary folders that stand for drives. Each test makes its EntornoPrueba first, since
 * sessions are built on it.
 */
#include "PruebaDevoluciones.h"
#include "accounting/AjustesKum.h"
#include "platform/Registro.h"
#include "receipts/frmRboDvBanco.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QPushButton>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The returns file read record by record, and the check of the entry template.
class TstDevoluciones : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row added. The two names must stay paired, and the names and types in QFETCH must match
    // the columns.
    void lectura_data();
    void lectura();
    void concepto();
    void plantilla_data();
    void plantilla();
    void carpetaFichero_data();
    void carpetaFichero();
};

void TstDevoluciones::lectura_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("tipos");
    QTest::addColumn<QString>("fallo");
    // Counts every box shown, not only the failure: a row can expect a box and still have an empty
    // fallo, which means the file is accepted.
    QTest::addColumn<int>("cajas");
    QTest::newRow("sano") << sano() << "CP CO LR LR TO TP" << "" << 0;
    QByteArray sinFin = sano();
    sinFin.chop(2);
    QTest::newRow("sin CR LF final") << sinFin << "CP CO LR LR TO TP" << "" << 0;
    QTest::newRow("81 bytes de más") << sano() + QByteArray(81, 'x') << "CP CO LR LR TO TP" << "" << 0;
    // Records at fixed places of 164 bytes: 83 bytes or more beyond the last one are
    // one more record, its missing bytes blanks; a line end is never looked for.
    QTest::newRow("registro corto") << sano() + QByteArray(100, 'x') << "CP CO LR LR TO TP"
                                    << "3ª y 4ª posición Línea 7, no igual '90'" << 1;
    // The last record is replaced by its own first 100 bytes. The amount 2150 lies within them, so
    // the row still shows 21,50.
    QByteArray sinFinal = sano();
    sinFinal.chop(LargoRegistroDevolucion);
    QTest::newRow("último de 100 bytes") << sinFinal + total("59", 2150, 2, 6).left(100) << "CP CO LR LR TO TP" << ""
                                         << 0;
    QByteArray cortada = sano();
    cortada.remove(2 * LargoRegistroDevolucion + 100, LargoDatosDevolucion - 100);
    QTest::newRow("línea corta en medio") << cortada << "CP CO LR" << "3ª y 4ª posición Línea 4, no igual '90'" << 1;
    QTest::newRow("CR LF en el concepto")
        << fichero({ presentador(), ordenante(), recibo(150, "012", "004", "CUO\r\nTA@PISO 1"), total("58", 150, 1, 3),
               total("59", 150, 1, 5) })
        << "CP CO LR TO TP" << "" << 0;
    // A count or amount that is not a number: the error box, and that step left out.
    QTest::newRow("importe no numérico")
        << fichero({ presentador(), ordenante(), recibo(150, "012", "004"), reciboNoNumerico(), total("58", 150, 2, 4),
               total("59", 150, 2, 6) })
        << "CP CO LR LR TO TP" << "" << 1;
    // The count in the 58 holds letters. The type error is told first, the comparisons and the 59
    // still follow, and fallo holds the text of the last of the three boxes.
    QTest::newRow("58 no numérico")
        << fichero({ presentador(), ordenante(), recibo(150, "012", "004"),
               Registro("58").pon(89, "   150    ").num(105, 10, 7).pon(115, "ABCDEFGHIJ").r, total("59", 0, 0, 0) })
        << "CP CO LR TO TP" << "Nº Devoluciones Ordenante no coincide" << 3;
    // Code 80 in place of 90 stops the reading before the record becomes a row, so tipos is empty.
    QTest::newRow("remesa") << fichero({ Registro("51", "80").r }) << ""
                            << "3ª y 4ª posición Línea 1, no igual '90'" << 1;
    QTest::newRow("vacio") << QByteArray() << "" << "Última línea del soporte no es 'Línea Total Presentador'" << 1;
    QTest::newRow("acaba en 58") << fichero({ presentador(), ordenante(), total("58", 0, 0, 2) }) << "CP CO TO"
                                 << "Última línea del soporte no es 'Línea Total Presentador'" << 1;
    // The last argument of total counts records: the 58 covers the ordering record and itself, 2,
    // while the 59 covers the whole file, 4.
    QTest::newRow("sin recibos") << fichero({ presentador(), ordenante(), total("58", 0, 0, 2), total("59", 0, 0, 4) })
                                 << "CP CO TO TP" << "" << 0;
    // With no ordering record the file is accepted, although the three nines do not match its two
    // records.
    QTest::newRow("solo presentador") << fichero({ presentador(), total("59", 9, 9, 9) }) << "CP TP" << "" << 0;
    // The section really holds 150, 1 receipt and 3 records, against 1, 7 and 9 in the 58, so all
    // three comparisons fail. The fourth box has the same text as the third, because lectura
    // compares fallo with the last box.
    QTest::newRow("totales") << fichero({ presentador(), ordenante(), recibo(150, "012", "004"), total("58", 1, 7, 9),
                                    total("59", 0, 0, 0) })
                             << "CP CO LR TO TP" << "Total Ordenante no coincide con la suma de Recibos" << 4;
    QTest::newRow("tras el 59") << fichero({ presentador(), total("59", 0, 0, 2), ordenante() }) << "CP TP"
                                << "La línea 3 está fuera de secuencia" << 1;
    // A receipt needs an ordering record before it; straight after the presenter it is out of
    // sequence.
    QTest::newRow("56 tras 51") << fichero({ presentador(), recibo(1, "012", "004") }) << "CP"
                                << "La línea 2 está fuera de secuencia" << 1;
    QTest::newRow("codigo 57") << fichero({ presentador(), Registro("57").r }) << "CP"
                               << "1ª Posición Línea 2 NO=5;   la 2ª NO=1,3,6,8 o 9" << 1;
    // Both the 57 and the 80 are wrong; the expected text shows that positions 3 and 4 are checked
    // before the first two.
    QTest::newRow("57 y 80") << fichero({ presentador(), Registro("57", "80").r }) << "CP"
                             << "3ª y 4ª posición Línea 2, no igual '90'" << 1;
}

void TstDevoluciones::lectura()
{
    QFETCH(QByteArray, datos);
    QFETCH(QString, tipos);
    QFETCH(QString, fallo);
    QFETCH(int, cajas);
    EntornoPrueba e;
    constantes();
    e.cajas().aceptaAvisos();
    LecturaDevoluciones l;
    // The answer is true exactly when no failure is expected. A type error alone, as in "importe
    // no numérico", shows its box and still answers true.
    QCOMPARE(LeeDatosDevoluciones(datos, l), fallo.isEmpty());
    QCOMPARE(columna(l.filas, DvTipo).join(' '), tipos);
    QCOMPARE(l.fallo, fallo);
    QCOMPARE(e.cajas().cajas().size(), cajas);
    if (!fallo.isEmpty())
        QCOMPARE(e.cajas().textos().last(), fallo);
    // Wrapped in a QByteArray so that the text is compared; two plain char pointers would compare
    // addresses.
    if (QByteArray(QTest::currentDataTag()) == "sano") {
        QCOMPARE(l.feDoc, QString("01/02/2009"));
        QCOMPARE(l.filas.at(0).value(DvVto), QString("01/02/2009"));
        QCOMPARE(l.filas.at(0).value(DvTxLocal), QString("B12345678000"));
        QCOMPARE(l.filas.at(0).value(DvConcepto), QString("12345678"));
        // Amounts come in cents: 150 is shown as 1,50, and the trailing blank is part of the
        // value.
        QCOMPARE(l.filas.at(2).value(DvImporte), QString("1,50 "));
        QCOMPARE(l.filas.at(2).value(DvVto), QString("05/03/2009"));
        QCOMPARE(l.filas.at(2).value(DvMarca), kCarita);
        // Total rows use the due date column for "receipts / records": 2 receipts in 4 records
        // here, 2 in 6 for the whole file below.
        QCOMPARE(l.filas.at(4).value(DvVto), QString("2 / 4"));
        QCOMPARE(l.filas.at(4).value(DvImporte), QString("21,50 "));
        QCOMPARE(l.filas.at(5).value(DvVto), QString("2 / 6"));
        QCOMPARE(columna(l.filas, DvReg), (QStringList { "1", "2", "3", "4", "5", "6" }));
    }
    const QByteArray caso = QTest::currentDataTag();
    if (caso == "último de 100 bytes")
        QCOMPARE(l.filas.at(5).value(DvImporte), QString("21,50 "));
    if (caso == "CR LF en el concepto")
        QCOMPARE(l.filas.at(2).value(DvConcepto), QString("CUO\r\nTA M1"));
    if (caso == "importe no numérico" || caso == "58 no numérico")
        QVERIFY2(e.cajas().textos().first().contains("No coinciden los tipos"), qPrintable(e.cajas().textos().first()));
    if (caso == "importe no numérico") {
        // The receipt without a number keeps an empty amount and adds nothing, so the totals of
        // 150 agree with the other receipt alone.
        QCOMPARE(l.filas.at(3).value(DvImporte), QString());
        QCOMPARE(l.filas.at(4).value(DvImporte), QString("1,50 "));
        QCOMPARE(l.filas.at(5).value(DvImporte), QString("1,50 "));
    }
    if (caso == "totales")
        QCOMPARE(e.cajas().textos().mid(0, 3),
            (QStringList { "Nº de Registros Ordenante no coincide", "Nº Devoluciones Ordenante no coincide",
                "Total Ordenante no coincide con la suma de Recibos" }));
}

// The concept split at its first "@", the reason appended; bytes of Windows-1252.
void TstDevoluciones::concepto()
{
    EntornoPrueba e;
    constantes();
    LecturaDevoluciones l;
    // Three receipts of 1 make the total 3, with 5 records from the ordering one to the 58 and 7
    // in all. In the third concept \x80 is the euro sign and \xD1 is Ñ.
    QVERIFY(LeeDatosDevoluciones(fichero({ presentador(), ordenante(), recibo(1, "012", "004", "SIN ARROBA", "3"),
                                             recibo(1, "012", "004", "@LOCAL", "4"),
                                             recibo(1, "012", "004", "CUOTA \x80 A\xD1O@BAJO@2", "5"),
                                             total("58", 3, 3, 5), total("59", 3, 3, 7) }),
        l));
    QCOMPARE(l.filas.at(2).value(DvTxLocal), QString());
    // Without an "@" the whole field of 40 characters is the concept, and its filling blanks stay
    // before the reason.
    QCOMPARE(l.filas.at(2).value(DvConcepto), QString("SIN ARROBA").leftJustified(40, ' ') + " M3");
    QCOMPARE(l.filas.at(3).value(DvConcepto), QString(" M4"));
    // The "@" takes one of the 40 places, which leaves 39 for this text, blanks included.
    QCOMPARE(l.filas.at(3).value(DvTxLocal), QString("LOCAL").leftJustified(39, ' '));
    QCOMPARE(l.filas.at(4).value(DvConcepto), QString::fromUtf8("CUOTA € AÑO M5"));
    QCOMPARE(l.filas.at(4).value(DvTxLocal).trimmed(), QString("BAJO@2"));
    QCOMPARE(l.filas.at(4).value(DvMotivo), QString("5"));
    QCOMPARE(l.filas.at(4).value(DvCdFin), QString("012   "));
}

void TstDevoluciones::plantilla_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");
    // D is no listed code but is a piece of DR, so it gets past the setting and fails for its
    // missing header. RD and dr appear nowhere in the list, upper and lower case being distinct.
    // DV is listed but has no header.
    const QList<QPair<QString, QString>> casos { { "DR", "DEVOLUCIONES" }, { "", "Indicar Asiento Devolución Recibos" },
        { "D", "Código Asiento Inexistente" }, { "RD", "El Asiento no esta en las Constantes" },
        { "dr", "El Asiento no esta en las Constantes" },
        { "DV", "Código Asiento Inexistente" }, { "MA", "El contador de Devoluciones Banco debe ser Automático" },
        { "CD", "El contador de Devoluciones Banco no debe controlar el dia" },
        { "SC", "Asiento con contador ZZ Inexistente" } };
    // Nine codes on two engines give 18 rows; the engine goes first in the tag to keep the tags
    // distinct.
    for (const auto& [c, r] : casos) {
        QTest::newRow(qPrintable("sqlite " + c)) << int(Motor::SQLite) << c << r;
        QTest::newRow(qPrintable("postgres " + c)) << int(Motor::PostgreSQL) << c << r;
    }
}

// The template against its setting, its header and its counter.
void TstDevoluciones::plantilla()
{
    VELMOR_MOTOR();
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    VlrIniAstoDevolRbos("P", "DR MA CD SC DV");
    const Base d = DalVex();
    // Each counter breaks one rule. MA is not automatic; CD is automatic, so it passes that check
    // and is refused only for controlling the day.
    for (const auto& [as, cnt, auto_, dia] : { std::tuple { "MA", "MA", "N", "N" }, { "CD", "CD", "S", "S" } }) {
        QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES (?, 0, 'X', ?)", { as, cnt }));
        QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex") + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES (?, 'X', ?, ?, 0, 0)",
            { cnt, auto_, dia }));
    }
    // The header names counter ZZ, which is never inserted, so the check must fail on the counter
    // and not on the header.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('SC', 0, 'X', 'ZZ')"));
    QString txAs;
    const QString r = CompruebaAsientoDevolucion(codigo, txAs);
    // An empty answer means the code is accepted and txAs holds its title; otherwise the answer is
    // the message. One expected column therefore serves both outcomes.
    QCOMPARE(r.isEmpty() ? txAs : r, esperado);
}

void TstDevoluciones::carpetaFichero_data()
{
    QTest::addColumn<QStringList>("unidades");
    QTest::addColumn<QString>("carpeta");
    QTest::newRow("drive A") << QStringList { "A", "C" } << "A";
    QTest::newRow("only C") << QStringList { "C" } << "C";
}

// The chooser of the bank's file, in the place of the entry frame: it starts on drive
// A when its folder is there, else on C; Enter on a folder opens it, a click on a file
// names it in capitals and brings the entry frame back; a drive not ready is told and
// the folder stays.
void TstDevoluciones::carpetaFichero()
{
    QFETCH(QStringList, unidades);
    QFETCH(QString, carpeta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    // All three drives are configured, but a folder is made only for those in unidades. F is in
    // neither row, so it stays configured and not ready.
    for (const QString& u : { QString("A"), QString("C"), QString("F") }) {
        const QString ruta = e.ruta("unidad" + u);
        if (unidades.contains(u))
            QVERIFY(QDir().mkpath(ruta + "/Devol"));
        SaveSetting("Discos", "Unidades", u, ruta);
    }
    // The file goes only on the drive expected to open, so starting on the wrong one would leave
    // the list of files empty.
    QFile f(e.ruta("unidad" + carpeta + "/Devol/banco.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dosOrdenantes());
    f.close();
    e.cajas().aceptaAvisos();
    frmRboDvBanco w;
    w.show();
    // The focus checks below need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const char* u : { "a:", "c:", "f:" })
        QVERIFY(w.DriveList->findText(u) >= 0);
    QTest::mouseClick(w.cmdCambiaFile, Qt::LeftButton);
    QVERIFY(w.frameBuscaFile->isVisible() && !w.frameInicial->isVisible());
    QCOMPARE(w.lblNormas->text(), QString("Seleccionar Fichero donde están los Recibos Devueltos"));
    QCOMPARE(QApplication::focusWidget(), w.DriveList);
    const QString raiz = carpeta + ":\\";
    QCOMPARE(w.DriveList->currentText(), carpeta.toLower() + ":");
    QCOMPARE(w.CarpetaDirList(), raiz);
    QCOMPARE(w.DirList->count(), 2); // the root and its folder
    QCOMPARE(w.FileList->count(), 0);

    // Drive F is not ready: told, the folder kept.
    e.cajas().limpia();
    w.DriveList->setFocus();
    // Typing the letter selects the entry as a user would. The combo then shows f: while the
    // folder list stays on the earlier drive.
    QTest::keyClick(w.DriveList, 'f');
    QCOMPARE(w.DriveList->currentText(), QString("f:"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Volver a intentarlo, tras preparar dispositivo"));
    QCOMPARE(c.estilo, int(vbInformation));
    QCOMPARE(c.texto, "\r\n\r\nEl dispositivo no está preparado\r\n\r\nVuelva a intentarlo otra vez\r\n\r\n");
    QCOMPARE(w.CarpetaDirList(), raiz);

    w.DirList->setFocus();
    QTest::keyClick(w.DirList, Qt::Key_Down);
    QTest::keyClick(w.DirList, Qt::Key_Return);
    QCOMPARE(w.CarpetaDirList(), raiz + "Devol");
    // Opening a folder chooses no file yet, so the name is empty and the user cannot go on.
    QVERIFY(w.lblFileDisco->text().isEmpty() && !w.cmdSigue->isEnabled());
    QCOMPARE(w.FileList->count(), 1);
    // The item's rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the list.
    const QRect r = w.FileList->visualItemRect(w.FileList->item(0));
    QTest::mouseClick(w.FileList->viewport(), Qt::LeftButton, {}, r.center());
    // On disk the path is Devol/banco.txt. Where file names distinguish case, the reading below
    // must still find it from these capitals.
    QCOMPARE(w.lblFileDisco->text(), raiz + "DEVOL\\BANCO.TXT");
    QVERIFY(w.frameInicial->isVisible() && !w.frameBuscaFile->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.cmdSigue);
    // The name in capitals reads the file.
    e.cajas().limpia();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 9);
}

// The main function made here creates the application object that the widgets need. The moc output
// is included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstDevoluciones)
#include "tst_devoluciones.moc"
