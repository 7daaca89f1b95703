#pragma once
// PDF files drawn on worker threads, one QPdfWriter per file (EscribePdf: each file
// written whole under a temporary name and renamed once complete). The results come
// back in the order the files were handed over, so the caller can follow each one up
// (its queue row, its message) on its own thread in its own order.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velmor
{

class LienzoTwips;

// Workers for a run of PDF files: the machine's cores, at most 8. With 1 the files
// are drawn on the calling thread, as they are handed over.
int HilosPdf();
// Test seam: sets the count for the process (tests and benchmarks); 0 goes back to the
// machine's cores.
void PonHilosPdf(int hilos);

struct ResultadoPdf {
    QString nombre;
    bool escrito = false;
    bool cancelado = false; // taken back before a worker started it: nothing written
    QString error; // why it was not written
};

class TallerPdf
{
public:
    explicit TallerPdf(int hilos = HilosPdf());
    // Takes back what has not started and waits for the workers.
    ~TallerPdf();
    TallerPdf(const TallerPdf&) = delete;
    TallerPdf& operator=(const TallerPdf&) = delete;

    int hilos() const;
    // Hands a file over. dibuja runs on a worker thread: it may touch nothing but what
    // it holds by value (no session, no base, no message).
    void Encarga(const QString& carpeta, const QString& nombre, std::function<bool(LienzoTwips&)> dibuja);
    // Files handed over whose result was not yet taken.
    int pendientes() const;
    // The oldest pending file's result: once done; with espera it waits for it.
    // Nothing when none is pending or (without espera) the oldest is still running.
    std::optional<ResultadoPdf> Recoge(bool espera);
    // Waits for the oldest pending file until it is done or at most ms milliseconds.
    void EsperaAlguno(int ms);
    // Stops handing out work: every file not started yet comes back cancelled.
    void Cancela();

private:
    struct Estado;
    std::unique_ptr<Estado> m_e;
};

} // namespace velmor
