/*
 * Runs PDF drawing jobs on a thread pool and gives their results back in the order of handing
 * over, whatever order they finish in. Encarga reserves an empty, numbered slot at the back of a
 * queue, the job fills it through anota, and Recoge takes results from the front alone. The mutex
 * guards the queue and its front number; the cancel flag is atomic and is read without it.
 */
#include "layouts/TallerPdf.h"

#include "layouts/EscribePdf.h"
#include "layouts/LienzoTwips.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>

namespace velmor
{

namespace
{

// 0 means that no count was set.
std::atomic<int> g_hilos { 0 };

constexpr int kMaxHilos = 8;

} // namespace

int HilosPdf()
{
    const int fijados = g_hilos.load();
    if (fijados > 0)
        return std::min(fijados, kMaxHilos);
    return std::clamp(QThread::idealThreadCount(), 1, kMaxHilos);
}

void PonHilosPdf(int hilos) { g_hilos.store(std::max(hilos, 0)); }

struct TallerPdf::Estado {
    QMutex mutex;
    QWaitCondition hecho;
    // Handed over and not yet taken, oldest first; a result once its file is done.
    std::deque<std::optional<ResultadoPdf>> cola;
    qint64 primero = 0; // number of the file at the front of cola
    std::atomic<bool> cancelado { false };
    int hilos = 1;
    QThreadPool pool;

    void anota(qint64 n, ResultadoPdf r)
    {
        QMutexLocker l(&mutex);
        // With primero 5, file 7 is at index 2. The slot is still there, because Recoge removes a
        // slot only once it is filled.
        cola[size_t(n - primero)] = std::move(r);
        hecho.wakeAll();
    }
};

namespace
{

ResultadoPdf escribe(const QString& carpeta, const QString& nombre, const std::function<bool(LienzoTwips&)>& dibuja,
    const std::atomic<bool>& cancelado)
{
    ResultadoPdf r;
    r.nombre = nombre;
    // The flag is looked at only here, so a file already being written is carried through to its
    // end.
    if (cancelado.load()) {
        r.cancelado = true;
        return r;
    }
    r.escrito = EscribePdf(carpeta, nombre, dibuja, &r.error);
    return r;
}

} // namespace

TallerPdf::TallerPdf(int hilos)
    : m_e(std::make_unique<Estado>())
{
    m_e->hilos = std::clamp(hilos, 1, kMaxHilos);
    // The font substitutions are made here, on the caller's thread, before any worker paints.
    SustituyeFuentesLienzo();
    m_e->pool.setMaxThreadCount(m_e->hilos);
}

TallerPdf::~TallerPdf()
{
    Cancela();
    // Jobs hold a bare pointer to Estado, so they must all have ended before m_e frees it.
    m_e->pool.waitForDone();
}

int TallerPdf::hilos() const { return m_e->hilos; }

void TallerPdf::Encarga(const QString& carpeta, const QString& nombre, std::function<bool(LienzoTwips&)> dibuja)
{
    qint64 n = 0;
    {
        QMutexLocker l(&m_e->mutex);
        n = m_e->primero + qint64(m_e->cola.size());
        // The slot must exist before the job starts, or a quick worker would have nowhere to put
        // its result.
        m_e->cola.emplace_back();
    }
    if (m_e->hilos == 1) {
        // The lock is already released here; anota takes the same non-recursive mutex.
        m_e->anota(n, escribe(carpeta, nombre, dibuja, m_e->cancelado));
        return;
    }
    Estado* e = m_e.get();
    m_e->pool.start([e, n, carpeta, nombre, dibuja = std::move(dibuja)] {
        e->anota(n, escribe(carpeta, nombre, dibuja, e->cancelado));
    });
}

int TallerPdf::pendientes() const
{
    QMutexLocker l(&m_e->mutex);
    return int(m_e->cola.size());
}

std::optional<ResultadoPdf> TallerPdf::Recoge(bool espera)
{
    QMutexLocker l(&m_e->mutex);
    if (m_e->cola.empty())
        return std::nullopt;
    // Any finished file wakes this wait, so the front slot is tested again each time.
    while (!m_e->cola.front()) {
        if (!espera)
            return std::nullopt;
        m_e->hecho.wait(&m_e->mutex);
    }
    ResultadoPdf r = std::move(*m_e->cola.front());
    m_e->cola.pop_front();
    ++m_e->primero;
    return r;
}

void TallerPdf::EsperaAlguno(int ms)
{
    QMutexLocker l(&m_e->mutex);
    // One wait without a loop: another file finishing also ends it, so done or not has to be asked
    // of Recoge.
    if (!m_e->cola.empty() && !m_e->cola.front())
        m_e->hecho.wait(&m_e->mutex, QDeadlineTimer(ms));
}

void TallerPdf::Cancela() { m_e->cancelado.store(true); }

} // namespace velmor
