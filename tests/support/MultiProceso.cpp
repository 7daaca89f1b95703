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
const QByteArray kPrefijo = "resultado ";

} // namespace

QList<ResultadoHijo> LanzaHijos(int n, const QStringList& argumentos, int espera)
{
    std::vector<std::unique_ptr<QProcess>> hijos;
    QList<QByteArray> salidas(n);
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        // Its standard error goes straight to ours: a full pipe never blocks it.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), argumentos);
        hijos.push_back(std::move(p));
    }
    QDeadlineTimer plazo(espera);
    // The barrier: every child ready before any goes on.
    for (int i = 0; i < n; ++i) {
        QProcess& p = *hijos[size_t(i)];
        if (!p.waitForStarted(int(plazo.remainingTime())))
            continue;
        while (!salidas[i].contains(kListo) && p.state() == QProcess::Running
            && p.waitForReadyRead(int(std::max<qint64>(1, plazo.remainingTime()))))
            salidas[i] += p.readAllStandardOutput();
        salidas[i] += p.readAllStandardOutput();
    }
    for (auto& p : hijos) {
        if (p->state() == QProcess::Running) {
            p->write("ya\n");
            p->closeWriteChannel();
        }
    }
    QList<ResultadoHijo> r;
    for (int i = 0; i < n; ++i) {
        QProcess& p = *hijos[size_t(i)];
        ResultadoHijo h;
        if (!p.waitForFinished(int(std::max<qint64>(1, plazo.remainingTime())))) {
            p.kill();
            p.waitForFinished();
        }
        salidas[i] += p.readAllStandardOutput();
        if (p.exitStatus() == QProcess::NormalExit && p.state() == QProcess::NotRunning)
            h.codigo = p.exitCode();
        for (const QByteArray& l : salidas[i].split('\n'))
            if (l.startsWith(kPrefijo))
                h.lineas << QString::fromUtf8(l.mid(kPrefijo.size()));
        r << h;
    }
    return r;
}

bool EsperaBarrera()
{
    std::fputs(kListo.constData(), stdout);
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
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, d.filePath(QStringLiteral("registro")));
    qputenv("HOME", d.filePath(QStringLiteral("home")).toUtf8());
}

} // namespace velmor::prueba
