/*
 * Checks two operations on accounting movements: gathering account-and-document keys into a list,
 * and marking a document's movements as cancelled when its two sides balance. Each test opens an
 * environment and a session, in that order, creates the tables and titles through one helper, and
 * then adds its own movements. Message boxes are answered from a queue, so a test that expects a
 * box queues the answer before the call and reads the recorded boxes afterwards. Results are read
 * back from the table in record order, which lets a row be matched to the movement that produced
 * it.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunCancelaciones.h"
#include "core/Estado.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Stops at the first step that fails and returns an empty Base, so callers test valida() before
// going on. The title 4100 gets a null last value on purpose: one of the warnings depends on it.
Base prepara(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    if (!(CreaMovtos(b) && CreaTitulo(b)))
        return {};
    if (!(AnadeTitulo(b, "4300", "A", "T") && AnadeTitulo(b, "5720", "A", "B") && AnadeTitulo(b, "4100", "P", QVariant())))
        return {};
    return b;
}

struct Estado3 {
    QString csiCan;
    QVariant ndCancel;
    QDate efCan;
};

// Sorting by Recno makes the positions usable: cancela() compares row i with the i-th movement it
// added.
QList<Estado3> estados(const Base& b, const QString& cdCt)
{
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Movtos") + " WHERE CdCt = ? ORDER BY Recno", { cdCt });
    QList<Estado3> r;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        r.append({ rs->texto("CsiCan"), rs->valor("NdCancel"), rs->fecha("EfCan") });
    return r;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
// Renaming one of the two without the other breaks the pairing.
class TstCancelaciones : public QObject
{
    Q_OBJECT
private slots:
    void lista_data() { FilasMotor(); }
    void lista();
    void avisosDeLaLista_data() { FilasMotor(); }
    void avisosDeLaLista();
    void cancela_data();
    void cancela();
    void cancelaDentroDeLaTransaccion_data() { FilasMotor(); }
    void cancelaDentroDeLaTransaccion();
};

void TstCancelaciones::lista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // The list starts with an empty element at place 0, which stays there; new entries go after
    // it.
    QStringList lista = { QString() };
    const qint32 a = AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "1", "D", {}, {}, "FA01");
    const qint32 a2 = AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "1", "H", {}, {}, "FA01");
    const qint32 banco = AnadeMovto(b, "572000000001", QDate(2008, 1, 1), "1", "D", {}, {}, "FA01");
    const qint32 cancelado = AnadeMovto(b, "430000000002", QDate(2008, 1, 1), "1", "D", {}, {}, "FA02", "C");
    const qint32 corto = AnadeMovto(b, "4300003", QDate(2008, 1, 1), "1", "D", {}, {}, "12345678");
    // The widths 12 and 8 pad account and document, and 4 is the length of the title code taken
    // from the account. "4300003" has 7 characters, so 5 blanks precede its document.
    for (qint32 r : { a, a2, banco, cancelado, corto })
        QVERIFY(AddArrayCdDo_SiNew(r, lista, 12, 8, 4));
    // Five movements leave two entries. The second repeats the key of the first, the 572 account
    // belongs to the title created with "B", and the fourth was added with "C".
    QCOMPARE(lista, QStringList({ QString(), "430000000001FA01    ", "4300003     12345678" }));
    // A code longer than the width is cut in the entry.
    QStringList otra = { QString() };
    // With widths 10 and 2, "430000000001" is cut to "4300000000" and "FA01" to "FA".
    QVERIFY(AddArrayCdDo_SiNew(a, otra, 10, 2, 4));
    QCOMPARE(otra, QStringList({ QString(), "4300000000FA" }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstCancelaciones::avisosDeLaLista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QStringList lista = { QString() };
    const qint32 sinCsi = AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "1", "D", {}, {}, "FA", QVariant());
    const qint32 sinDoc = AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "1", "D", {}, {}, QString());
    // Puts a real NULL in CdDo, whatever was stored for the null text, because the warning under
    // test is about NULL.
    Ejecuta(b, "UPDATE " + b.tabla("Movtos") + " SET CdDo = NULL WHERE Recno = ?", { sinDoc });
    const qint32 sinCta = AnadeMovto(b, QString(), QDate(2008, 1, 1), "1", "D", {}, {}, "FA");
    // prepara() creates no title 4800, while the 4100 of the next movement exists with a null
    // TerBan. The two reach different warnings.
    const qint32 sinTitulo = AnadeMovto(b, "480000000001", QDate(2008, 1, 1), "1", "D", {}, {}, "FA");
    const qint32 sinTerBan = AnadeMovto(b, "410000000001", QDate(2008, 1, 1), "1", "D", {}, {}, "FA");

    // arriba and abajo are the line breaks expected before and after the text.
    struct Caso {
        qint32 recno;
        QString texto;
        int arriba;
        int abajo;
        int estilo;
    };
    const QList<Caso> casos = {
        { 0, "Error Procedimiento 'AddArrayCdDo_SiNew':" + SaltosDeLinea(1) + "El Recno indicado con valor igual CERO", 6,
            5, vbCritical },
        { 987654, "El Mvto con Recno 987654 ha desaparecido", 6, 5, vbInformation },
        { sinCsi, QString("El Mvto con Recno %1 tiene CsiCan con valor NULO").arg(sinCsi), 6, 5, vbInformation },
        { sinDoc, QString("El Mvto con Recno %1 tiene CdDo con valor NULO").arg(sinDoc), 6, 5, vbInformation },
        { sinCta, QString("El Mvto con Recno %1 tiene CdCt con valor NULO").arg(sinCta), 6, 5, vbInformation },
        { sinTitulo, "El Titulo <4800> no Existe", 6, 5, vbInformation },
        { sinTerBan, "El Titulo <4100> tiene 'TerBan' con valor NULO", 4, 3, vbInformation },
    };
    // The list is shared by the cases and must still hold just its empty element after each one.
    // The call returns true even though it warned.
    for (const Caso& c : casos) {
        e.cajas().limpia();
        e.cajas().ok();
        QVERIFY(AddArrayCdDo_SiNew(c.recno, lista, 12, 8, 4));
        QCOMPARE(lista, QStringList { QString() });
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja& k = e.cajas().cajas().at(0);
        QCOMPARE(k.texto, SaltosDeLinea(c.arriba) + c.texto + SaltosDeLinea(c.abajo));
        // The title is what follows the last line break of the text. The first case has two lines
        // and gives its second; a one-line text is its own title.
        QCOMPARE(k.titulo, c.texto.section("\r\n", -1));
        QCOMPARE(k.estilo, c.estilo);
    }
}

void TstCancelaciones::cancela_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("lados"); // "D100.00", "H60", "-" (no side), "H" (no amount)
    QTest::addColumn<bool>("cancela");
    QTest::addColumn<QString>("ultimo");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Returns a pointer because a QTestData cannot be copied; the caller dereferences it and
        // appends the remaining columns. The engine is already in place as the first one.
        auto f = [&, m = m, nombre = nombre](const char* caso) { return &(QTest::addRow("%s/%s", nombre, caso) << int(m)); };
        const QString cancela = "Cancela Movtos Cta<430000000001> Docto<FA01    >";
        // D100.00 against H60 and H40 balances, while H99.99 misses by one cent and blocks the
        // whole document. Movements without a side do not count in the sums but are marked with
        // the rest, so two of them alone balance at zero.
        const QString noCuadran = "Movtos Cta <430000000001> Docto <FA01    > no cuadran";
        *f("cuadran") << QStringList { "D100.00", "H60", "H40" } << true << cancela;
        *f("centimo") << QStringList { "D100.00", "H99.99" } << false << noCuadran;
        *f("sin lado entre cuadrados") << QStringList { "D10", "-", "H10" } << true << cancela;
        *f("todos sin lado") << QStringList { "-", "-" } << true << cancela;
        *f("ninguno") << QStringList {} << false
                      << "Documento <FA01    > en Cuenta <430000000001> Sin Movimientos";
    }
}

void TstCancelaciones::cancela()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, lados);
    QFETCH(bool, cancela);
    QFETCH(QString, ultimo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // "D100.00" is split into side D and amount 100.00. A "-" stores amount 5 with a null side, so
    // a sum that wrongly took it in would not balance.
    for (const QString& l : lados)
        QVERIFY(AnadeMovto(b, "430000000001", QDate(2008, 1, 1), l == "-" ? QVariant("5") : QVariant(l.mid(1)),
                    l == "-" ? QVariant() : QVariant(l.left(1)), {}, {}, "FA01")
            > 0);
    // Another document and a cancelled movement stay as they are.
    QVERIFY(AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "7", "D", {}, {}, "FA02") > 0);
    QStringList progreso;
    // The call returns true for an unbalanced or empty document too. What happened shows in the
    // last progress text and in the rows.
    QVERIFY(CancelaMovtosDocto(77, "430000000001", "FA01    ", QDate(2008, 2, 3),
        [&](const QString& t) { progreso << t; }));
    QCOMPARE(progreso.first(), QString("Localiza Cuenta <430000000001> del Docto <FA01    >"));
    QCOMPARE(progreso.last(), ultimo);
    // One text at the start, one per movement and one at the end: three movements give five texts.
    QCOMPARE(progreso.size(), lados.isEmpty() ? 2 : lados.size() + 2);
    const auto filas = estados(b, "430000000001");
    QCOMPARE(filas.size(), lados.size() + 1);
    for (int i = 0; i < lados.size(); ++i) {
        QCOMPARE(filas[i].csiCan, cancela ? QString("C") : QString("P"));
        QCOMPARE(filas[i].ndCancel.isNull(), !cancela);
        if (cancela) {
            QCOMPARE(filas[i].ndCancel.toInt(), 77);
            QCOMPARE(filas[i].efCan, QDate(2008, 2, 3));
        }
    }
    // The FA02 movement was added last, so it is the last row, and it must still be pending.
    QCOMPARE(filas.last().csiCan, QString("P"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstCancelaciones::cancelaDentroDeLaTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    {
        // The entry's own new movement is seen, and a rollback undoes the marks.
        Transaccion t(b.sesion());
        QVERIFY(AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "5", "D", {}, {}, "FA01") > 0);
        QVERIFY(AnadeMovto(b, "430000000001", QDate(2008, 1, 1), "5", "H", {}, {}, "FA01") > 0);
        // The document is given here without padding, and it still finds the movements stored as
        // "FA01".
        QVERIFY(CancelaMovtosDocto(1, "430000000001", "FA01", QDate(2008, 1, 1)));
        QCOMPARE(estados(b, "430000000001").at(1).csiCan, QString("C"));
    }
    // Leaving the block without confirming rolls back the movements themselves as well as their
    // marks, so no row is left.
    QCOMPARE(estados(b, "430000000001").size(), 0);

    // A side without an amount: error box, nothing marked.
    QVERIFY(AnadeMovto(b, "430000000002", QDate(2008, 1, 1), "5", "D", {}, {}, "FA01") > 0);
    QVERIFY(AnadeMovto(b, "430000000002", QDate(2008, 1, 1), "5", "H", {}, {}, "FA01") > 0);
    // The first two movements balance at 5, so the null amount of this third one is the sole cause
    // of the failure. Unlike an unbalanced document, it makes the call return false.
    QVERIFY(AnadeMovto(b, "430000000002", QDate(2008, 1, 1), QVariant(), "H", {}, {}, "FA01") > 0);
    e.cajas().ok();
    QVERIFY(!CancelaMovtosDocto(2, "430000000002", "FA01", QDate(2008, 1, 1)));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    for (const Estado3& f : estados(b, "430000000002"))
        QCOMPARE(f.csiCan, QString("P"));
}

QTEST_MAIN(TstCancelaciones)
#include "tst_cancelaciones.moc"
