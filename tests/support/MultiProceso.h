#pragma once
// Several workstations at once: copies of the running test program started as child
// processes on one company, each getting ready on its own, then released together by
// a barrier, and their results collected.

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace velmor::prueba
{

struct ResultadoHijo {
    int codigo = -1; // exit code; -1 when it crashed or timed out
    QStringList lineas; // what it answered with Responde, in order
};

// Parent side: starts n copies of this program with the arguments (the first names
// the child's task; their standard error joins ours), waits until every one has told
// it is ready, releases them all at once, and waits for them to end. A child that is
// not ready or not done within `espera` milliseconds is killed and answers -1.
QList<ResultadoHijo> LanzaHijos(int n, const QStringList& argumentos, int espera = 60000);

// Parent side: one child that goes on while the parent works. Started, and released
// once it has told it is ready (listo); termina waits for its end, within `espera`
// milliseconds of its start, and gives its result. One still running when the object
// goes is killed.
class HijoAparte
{
public:
    explicit HijoAparte(const QStringList& argumentos, int espera = 60000);
    ~HijoAparte();
    HijoAparte(const HijoAparte&) = delete;
    HijoAparte& operator=(const HijoAparte&) = delete;
    bool listo() const { return m_listo; }
    ResultadoHijo termina();

private:
    std::unique_ptr<QProcess> m_p;
    QByteArray m_salida;
    QDeadlineTimer m_plazo;
    bool m_listo = false;
};

// Child side: tells the parent it is ready and blocks until it is released; false
// when the parent went away.
bool EsperaBarrera();
// Child side: one line of its result (no line break in it).
void Responde(const QString& linea);
// Child side: its outcome, then the texts it was shown, a line each; answers 0.
int RespondeFin(const QString& fin, const QStringList& textos);

// Data rows of a concurrency test: each engine with two and with four workstations
// (columns motorPrueba and puestos).
void FilasConcurrencia();

// Child side: the workstation settings and HOME of the parent's test environment
// (its folder), so that the child reads the same settings.
void UsaCarpetaDelEntorno(const QString& carpeta);

} // namespace velmor::prueba
