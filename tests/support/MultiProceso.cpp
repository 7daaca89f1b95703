/*
 * Runs copies of the current test program and talks to them over pipes. A child writes "listo",
 * blocks on its standard input until the line "ya" comes, and then writes its answers, which the
 * parent picks out once it has ended. Each child has one output buffer for its whole life, because
 * the ready mark and the first answers may arrive together, and one deadline covers both getting
 * ready and finishing.
 */
#include "MultiProceso.h"

#include "core/Sesion.h"

#include <QTest>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace velmor::prueba
{

namespace
{

const QByteArray kListo = "listo\n";
// The prefix tells a child's answers from whatever else its test run prints on the same standard
// output.
const QByteArray kPrefijo = "resultado ";

std::unique_ptr<QProcess> arranca(const QStringList& argumentos)
{
    auto p = std::make_unique<QProcess>();
    // Its standard error goes straight to ours: a full pipe never blocks it.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), argumentos);
    return p;
}

// Until the child tells it is ready (or ends, or the time is up); true when it did.
bool esperaListo(QProcess& p, QByteArray& salida, const QDeadlineTimer& plazo)
{
    if (!p.waitForStarted(int(plazo.remainingTime())))
        return false;
    // The floor of 1 ms lets a child whose turn comes after the deadline still hand over what it
    // has written.
    while (!salida.contains(kListo) && p.state() == QProcess::Running
        && p.waitForReadyRead(int(std::max<qint64>(1, plazo.remainingTime()))))
        salida += p.readAllStandardOutput();
    salida += p.readAllStandardOutput();
    return salida.contains(kListo);
}

void suelta(QProcess& p)
{
    if (p.state() == QProcess::Running) {
        p.write("ya\n");
        // Out now: a child that goes on alone gets no later wait to carry the line.
        p.waitForBytesWritten();
        p.closeWriteChannel();
    }
}

ResultadoHijo terminaHijo(QProcess& p, QByteArray& salida, const QDeadlineTimer& plazo)
{
    ResultadoHijo h;
    // Also false for a child that had already ended; the kill then does nothing and its exit code
    // is still read below.
    if (!p.waitForFinished(int(std::max<qint64>(1, plazo.remainingTime())))) {
        p.kill();
        p.waitForFinished();
    }
    salida += p.readAllStandardOutput();
    // A killed or crashed child is not a normal exit, so codigo keeps its -1.
    if (p.exitStatus() == QProcess::NormalExit && p.state() == QProcess::NotRunning)
        h.codigo = p.exitCode();
    for (const QByteArray& l : salida.split('\n'))
        if (l.startsWith(kPrefijo))
            h.lineas << QString::fromUtf8(l.mid(kPrefijo.size()));
    return h;
}

} // namespace

QList<ResultadoHijo> LanzaHijos(int n, const QStringList& argumentos, int espera)
{
    std::vector<std::unique_ptr<QProcess>> hijos;
    QList<QByteArray> salidas(n);
    for (int i = 0; i < n; ++i)
        hijos.push_back(arranca(argumentos));
    QDeadlineTimer plazo(espera);
    // The barrier: every child ready before any goes on.
    for (int i = 0; i < n; ++i)
        esperaListo(*hijos[size_t(i)], salidas[i], plazo);
    // A child that used up the time without getting ready is released too; terminaHijo then gives
    // it about 1 ms before killing it.
    for (auto& p : hijos)
        suelta(*p);
    QList<ResultadoHijo> r;
    for (int i = 0; i < n; ++i)
        r << terminaHijo(*hijos[size_t(i)], salidas[i], plazo);
    return r;
}

HijoAparte::HijoAparte(const QStringList& argumentos, int espera)
    : m_p(arranca(argumentos))
    , m_plazo(espera)
{
    // termina goes on with the same deadline: a child ready after 10000 ms of 60000 has 50000 left
    // to finish.
    m_listo = esperaListo(*m_p, m_salida, m_plazo);
    suelta(*m_p);
}

HijoAparte::~HijoAparte()
{
    if (m_p->state() != QProcess::NotRunning) {
        m_p->kill();
        m_p->waitForFinished();
    }
}

ResultadoHijo HijoAparte::termina() { return terminaHijo(*m_p, m_salida, m_plazo); }

bool EsperaBarrera()
{
    std::fputs(kListo.constData(), stdout);
    // Into a pipe stdout is fully buffered; unflushed, the mark would stay here while the parent
    // waits for it.
    std::fflush(stdout);
    std::string linea;
    return bool(std::getline(std::cin, linea));
}

void Responde(const QString& linea)
{
    std::fputs((kPrefijo + linea.toUtf8() + '\n').constData(), stdout);
    std::fflush(stdout);
}

int RespondeFin(const QString& fin, const QStringList& textos)
{
    Responde(fin);
    for (const QString& t : textos)
        Responde(t);
    return 0;
}

void FilasConcurrencia()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("puestos");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const int n : { 2, 4 })
            QTest::addRow("%s/%d", nombre, n) << int(m) << n;
}

void UsaCarpetaDelEntorno(const QString& carpeta)
{
    const QDir d(carpeta);
    // The same folder names as in EntornoPrueba::usaCarpetas: the two must change together.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, d.filePath(QStringLiteral("registro")));
    qputenv("HOME", d.filePath(QStringLiteral("home")).toUtf8());
}

} // namespace velmor::prueba
