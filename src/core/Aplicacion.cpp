/*
 * Wraps the delivery of events in a try block, so that no exception unwinds through Qt's own event
 * loop, which does not support it. FinDelPrograma becomes a request to leave the loops; anything
 * else becomes the pending error, shown in its box, and the event counts as not handled.
 */
#include "core/Aplicacion.h"

#include "core/Mensajes.h"

#include <exception>

namespace velmor
{

namespace
{
bool g_finalizado = false;
} // namespace

bool AplicacionVelmor::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const FinDelPrograma&) {
        FinalizaPrograma();
        return true;
    } catch (const std::exception& e) {
        MuestraExcepcionEscapada(receptor, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        MuestraExcepcionEscapada(receptor, QStringLiteral("Excepción no identificada"));
    }
    return false;
}

void FinalizaPrograma()
{
    // Set before the exit, so that code resumed when its loop ends can already tell the end of the
    // program.
    g_finalizado = true;
    QCoreApplication::exit(0);
}

bool ProgramaFinalizado()
{
    return g_finalizado;
}

void MuestraExcepcionEscapada(const QObject* receptor, const QString& descripcion)
{
    QString origen = QCoreApplication::applicationName();
    if (receptor)
        origen = receptor->objectName().isEmpty() ? QString::fromLatin1(receptor->metaObject()->className())
                                                  : receptor->objectName();
    PonErr(E_FAIL_, origen, descripcion);
    MuestraErrorProducido();
}

} // namespace velmor
