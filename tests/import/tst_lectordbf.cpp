/*
 * Checks LectorDbf against small DBF files that the tests build themselves in a temporary
 * directory. Well-formed tables are opened, walked from first to last and read by field name, with
 * text decoded from a DOS code page. Damaged ones start as good bytes, have a few bytes cut or
 * changed, and must be refused with an error and no records left to read.
 */
#include "EscribeDbf.h"
#include "platform/LectorDbf.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstLectorDbf : public QObject
{
    Q_OBJECT
private slots:
    void registrosYCampos();
    void paginaDeCodigos_data();
    void paginaDeCodigos();
    void ficheroMalFormado_data();
    void ficheroMalFormado();
    void registrosIncompletos_data();
    void registrosIncompletos();

private:
    // One directory serves all the tests, so each writes under its own file name; it is deleted
    // along with this object.
    QTemporaryDir m_dir;
};

namespace
{

// The widths add up to 49 bytes; with the deletion flag a record takes 50, which the offsets in
// registrosIncompletos_data depend on.
const QList<CampoDbfPrueba> kCampos = { { "C_CDCO", 'C', 5 }, { "C_TXCO", 'C', 30 }, { "C_COLUM", 'N', 6, 2 },
    { "F_FEULIQ", 'D', 8 } };

} // namespace

void TstLectorDbf::registrosYCampos()
{
    // The literal is split after the A5 escape because the following A is also a hex digit and
    // would be read as part of it. The final list holds zero-based indexes of deleted records, so
    // 1 marks 00102.
    const QString f = m_dir.filePath("conceptos.dbf");
    // "Ñ" is 0xA5 and "á" 0xA0 in CP850; the second record is deleted.
    QVERIFY(EscribeDbf(f, kCampos,
        { { "00101", " ESPA\xA5" "A m\xA0s ", "12.50", "19990228" }, { "00102", "BORRADO", "1", "" },
            { "00103", "", "", "" }, { "00104", "X", "-3", "2000" } },
        { 1 }));
    LectorDbf l;
    QVERIFY2(l.abre(f), qPrintable(l.error()));
    // Four records are written and one is deleted; only the live ones count here.
    QCOMPARE(l.registros(), 3);
    QCOMPARE(l.campos().size(), 4);
    QCOMPARE(l.campos().at(2).decimales, 2);
    QVERIFY(l.primero());
    QCOMPARE(l.porcentaje(), 0);
    // Fields by name whatever the letter case; the filling blanks on the right go.
    QCOMPARE(l.valor("c_txco").toString(), QString::fromUtf8(" ESPAÑA más"));
    // The trailing zero must survive, so the number is compared as the text stored.
    QCOMPARE(l.valor("C_Colum").toString(), QString("12.50"));
    QCOMPARE(l.valor("F_Feuliq").toDate(), QDate(1999, 2, 28));
    QVERIFY(l.valor("NO_HAY").isNull());
    QVERIFY(l.siguiente());
    QCOMPARE(l.valor("C_CdCo").toString(), QString("00103"));
    QCOMPARE(l.numero(), 3); // the deleted second record still counts
    // The percentage counts live records already passed: 1 of 3 gives 33, and one step later 2 of
    // 3 rounds up to 67.
    QCOMPARE(l.porcentaje(), 33);
    // Blank text, number and date are Null.
    QVERIFY(l.valor("C_TxCo").isNull());
    QVERIFY(l.valor("C_Colum").isNull());
    QVERIFY(l.valor("F_Feuliq").isNull());
    QVERIFY(l.siguiente());
    QCOMPARE(l.porcentaje(), 67);
    QVERIFY(l.valor("F_Feuliq").isNull()); // not a whole date
    QVERIFY(!l.siguiente());
    QVERIFY(l.fin());
    // Having run off the end must not prevent moving back to the last record.
    QVERIFY(l.ultimo());
    QCOMPARE(l.valor("C_CdCo").toString(), QString("00104"));
}

void TstLectorDbf::paginaDeCodigos_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");
    // B5, D6, E0 and E9 are accented capitals in CP850 but other symbols in CP437, so decoding
    // with the wrong table fails here.
    QTest::newRow("850") << int(PaginaDos::CP850) << QByteArray("\xA5\x90\xB5\xD6\xE0\xE9\x80") << QString::fromUtf8("ÑÉÁÍÓÚÇ");
    QTest::newRow("437") << int(PaginaDos::CP437) << QByteArray("\xA5\xA4\x90\x87\xE1") << QString::fromUtf8("ÑñÉçß");
    QTest::newRow("ascii") << int(PaginaDos::CP850) << QByteArray("Calle 1") << QString("Calle 1");
}

void TstLectorDbf::paginaDeCodigos()
{
    QFETCH(int, pagina);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    // The decoder is checked alone first, then through a file, which tells a table error from a
    // reading error.
    QCOMPARE(DecodificaDos(bytes, PaginaDos(pagina)), texto);
    const QString f = m_dir.filePath("pagina.dbf");
    QVERIFY(EscribeDbf(f, { { "P_TXPROP", 'C', 20 } }, { { bytes } }));
    LectorDbf l { PaginaDos(pagina) };
    QVERIFY(l.abre(f));
    QVERIFY(l.primero());
    QCOMPARE(l.valor("P_TxProp").toString(), texto);
}

void TstLectorDbf::ficheroMalFormado_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bueno = BytesDbf(kCampos, { { "00101", "A", "1", "19990101" } });
    QTest::newRow("vacío") << QByteArray();
    QTest::newRow("cabecera cortada") << bueno.left(20);
    QTest::newRow("otra versión") << (QByteArray(1, '\x30') + bueno.mid(1));
    QByteArray largo = bueno;
    // Byte 10 is the low byte of the record length, which goes from 50 to 51.
    largo[10] = char(largo[10] + 1); // the record length no longer matches the fields
    QTest::newRow("longitud de registro") << largo;
    QByteArray cabecera = bueno;
    // Bytes 8 and 9 hold the header length, low byte first: 0x7FFF, or 32767.
    cabecera[8] = char(0xFF);
    cabecera[9] = char(0x7F); // a header past the end of the file
    QTest::newRow("cabecera larga") << cabecera;
}

void TstLectorDbf::ficheroMalFormado()
{
    QFETCH(QByteArray, bytes);
    const QString f = m_dir.filePath("malo.dbf");
    QFile out(f);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing flushes the buffered bytes, so the reader sees the whole file.
    out.close();
    LectorDbf l;
    QVERIFY(!l.abre(f));
    QVERIFY(!l.error().isEmpty());
    QVERIFY(!l.abierto());
    QCOMPARE(l.registros(), 0);
    QVERIFY(!l.primero());
}

void TstLectorDbf::registrosIncompletos_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("error"); // empty: the file opens
    const QByteArray b = BytesDbf(kCampos, { { "00101", "A", "1", "" }, { "00102", "B", "2", "" } });
    QTest::newRow("whole") << b << "";
    QByteArray cortado = b;
    // Ten bytes are the final 0x1A and nine of the second record, leaving it 41 of its 50.
    cortado.chop(10);
    QTest::newRow("second record cut")
        << cortado << "la cabecera dice 2 registros y el fichero tiene 1 completos; el registro 2 no se puede leer";
    QByteArray mas = b;
    // Byte 4 is the low byte of the record count; with two records present, the third is the first
    // one missing.
    mas[4] = char(9);
    QTest::newRow("header counts nine")
        << mas << "la cabecera dice 9 registros y el fichero tiene 2 completos; el registro 3 no se puede leer";
    QByteArray marca = b;
    marca[b.size() - 1 - 50] = 'X'; // the deletion flag of the second record (records of 50 bytes, then 0x1A)
    QTest::newRow("flag not blank nor star") << marca << "el registro 2 no se puede leer";
}

// A file that does not hold every record its header counts, or a record that cannot
// be read, is refused whole, naming the record.
void TstLectorDbf::registrosIncompletos()
{
    QFETCH(QByteArray, datos);
    QFETCH(QString, error);
    const QString f = m_dir.filePath("cortado.dbf");
    QFile out(f);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(datos);
    out.close();
    LectorDbf l;
    // An empty expected error doubles as the expected success of opening.
    QCOMPARE(l.abre(f), error.isEmpty());
    QCOMPARE(l.error(), error);
    QCOMPARE(l.abierto(), error.isEmpty());
    if (error.isEmpty()) {
        QCOMPARE(l.registros(), 2);
        QVERIFY(l.primero() && l.leido());
    }
    // The same reader is reused, so a failed open is also tested after a successful one.
    QVERIFY(!l.abre(m_dir.filePath("no_existe.dbf")));
}

QTEST_GUILESS_MAIN(TstLectorDbf)
#include "tst_lectordbf.moc"
