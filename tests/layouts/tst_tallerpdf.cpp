/*
 * Exercises the queue that draws PDF files on several threads: jobs go in through Encarga and
 * their results come out of Recoge until it returns an empty value. The thread count for the
 * process is shared state, so it is reset between tests, while the workshops built here take their
 * count as an argument. Cancellation is tested with two semaphores that hold the drawings halfway,
 * so the outcome does not depend on timing.
 */
#include "EntornoPrueba.h"
#include "layouts/LienzoTwips.h"
#include "layouts/TallerPdf.h"

#include <QDir>
#include <QSemaphore>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstTallerPdf : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { PonHilosPdf(0); }
    void hilos();
    void ordenYFallos_data();
    void ordenYFallos();
    void cancela();
};

namespace
{

// The text is captured by value because the drawing may run on another thread after the argument
// is gone.
std::function<bool(LienzoTwips&)> texto(const QString& t)
{
    return [t](LienzoTwips& l) {
        l.Texto(1440, 1440, t);
        return true;
    };
}

} // namespace

// The machine's cores up to 8; a count set for the process holds until reset.
void TstTallerPdf::hilos()
{
    PonHilosPdf(0);
    // A machine with 16 cores gives 8 here.
    QCOMPARE(HilosPdf(), std::clamp(QThread::idealThreadCount(), 1, 8));
    PonHilosPdf(3);
    QCOMPARE(HilosPdf(), 3);
    PonHilosPdf(20);
    QCOMPARE(HilosPdf(), 8);
    PonHilosPdf(0);
    QCOMPARE(TallerPdf(1).hilos(), 1);
}

void TstTallerPdf::ordenYFallos_data()
{
    QTest::addColumn<int>("hilos");
    QTest::newRow("en el hilo que llama") << 1;
    QTest::newRow("cuatro trabajadores") << 4;
}

// Results in the order handed over; a bad name and a failed drawing reported for their
// file, nothing written for them, the others written.
void TstTallerPdf::ordenYFallos()
{
    QFETCH(int, hilos);
    EntornoPrueba e;
    QTemporaryDir dir;
    TallerPdf taller(hilos);
    for (int i = 0; i < 12; ++i) {
        const QString nombre = i == 5 ? QStringLiteral("mal/nombre.pdf") : QStringLiteral("f%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
        if (i == 7)
            taller.Encarga(dir.path(), nombre, [](LienzoTwips&) { return false; });
        else
            taller.Encarga(dir.path(), nombre, texto(QStringLiteral("Documento %1").arg(i)));
    }
    QCOMPARE(taller.pendientes(), 12);
    for (int i = 0; i < 12; ++i) {
        // Job 3 must come out fourth even if another thread finishes job 4 first.
        const auto r = taller.Recoge(true);
        QVERIFY(r);
        QVERIFY(!r->cancelado);
        QCOMPARE(r->escrito, i != 5 && i != 7);
        QCOMPARE(r->error.isEmpty(), r->escrito);
        if (i != 5)
            QCOMPARE(r->nombre, QStringLiteral("f%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    }
    QVERIFY(!taller.Recoge(true));
    QCOMPARE(taller.pendientes(), 0);
    // Hidden files count too, so a leftover under a dotted name would break the total of 12 - 2 =
    // 10.
    const QStringList hay = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(hay.size(), 10);
    QVERIFY(!hay.contains("f07.pdf"));
}

// Cancelled while two files are being drawn: those two are finished and written, the
// rest come back cancelled with nothing written.
void TstTallerPdf::cancela()
{
    EntornoPrueba e;
    QTemporaryDir dir;
    // Declared before the workshop, hence destroyed after it, since the jobs hold references to
    // both.
    QSemaphore empezados, sigue;
    TallerPdf taller(2);
    for (int i = 0; i < 6; ++i)
        taller.Encarga(dir.path(), QStringLiteral("f%1.pdf").arg(i), [&, i](LienzoTwips& l) {
            empezados.release();
            sigue.acquire();
            l.Texto(1440, 1440, QStringLiteral("Documento %1").arg(i));
            return true;
        });
    // Both workers are now inside f0 and f1, with four jobs still queued; cancelling earlier could
    // catch fewer drawings under way.
    empezados.acquire(2);
    taller.Cancela();
    // One permit per job, so none could block if it were started.
    sigue.release(6);
    QStringList escritos;
    int cancelados = 0;
    for (;;) {
        const auto r = taller.Recoge(true);
        if (!r)
            break;
        if (r->escrito)
            escritos << r->nombre;
        cancelados += r->cancelado;
    }
    QCOMPARE(escritos, (QStringList { "f0.pdf", "f1.pdf" }));
    QCOMPARE(cancelados, 4);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), escritos);
}

QTEST_MAIN(TstTallerPdf)
#include "tst_tallerpdf.moc"
