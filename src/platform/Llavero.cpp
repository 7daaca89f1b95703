/*
 * Runs QtKeychain's asynchronous jobs as blocking calls: each operation builds its job on the
 * stack and waits in a local event loop until the job finishes. The store in use is a separate
 * pointer, null until one is installed.
 */
#include "platform/Llavero.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace velmor {

namespace {

const QString kServicio = QStringLiteral("Velmor");

// Runs a keychain job to its end; true when it finished without error.
bool espera(QKeychain::Job& job)
{
    // The jobs are stack objects of the callers, so the library must not delete them itself.
    job.setAutoDelete(false);
    // Never the plain-text settings file some platforms fall back to.
    job.setInsecureFallback(false);
    QEventLoop bucle;
    QObject::connect(&job, &QKeychain::Job::finished, &bucle, &QEventLoop::quit);
    job.start();
    // Other events still run during the wait; user input stays queued until the job ends.
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

class LlaveroQt : public Llavero {
public:
    std::optional<QString> lee(const QString& cuenta) override
    {
        QKeychain::ReadPasswordJob job(kServicio);
        job.setKey(cuenta);
        // A stored empty secret reads the same as a missing one.
        if (!espera(job) || job.textData().isEmpty())
            return std::nullopt;
        return job.textData();
    }
    bool guarda(const QString& cuenta, const QString& secreto) override
    {
        QKeychain::WritePasswordJob job(kServicio);
        job.setKey(cuenta);
        job.setTextData(secreto);
        return espera(job);
    }
    void borra(const QString& cuenta) override
    {
        QKeychain::DeletePasswordJob job(kServicio);
        job.setKey(cuenta);
        espera(job);
    }
};

Llavero*& activo()
{
    static Llavero* l = nullptr;
    return l;
}

} // namespace

Llavero& LlaveroDelSistema()
{
    static LlaveroQt l;
    return l;
}

Llavero* PonLlavero(Llavero* llavero)
{
    std::swap(llavero, activo());
    return llavero;
}

Llavero* LlaveroActivo() { return activo(); }

} // namespace velmor
