#include "shell/Enlaces.h"

#include "core/Estado.h"
#include "core/FunHistoria.h"

#include <QCursor>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

QPointer<QMenu>& menuMantenimientos()
{
    static QPointer<QMenu> m;
    return m;
}

Buscador& buscador()
{
    static Buscador b;
    return b;
}

VisorNotas& visor()
{
    static VisorNotas v;
    return v;
}

QHash<QString, std::function<void()>>& abridores()
{
    static QHash<QString, std::function<void()>> a;
    return a;
}

// Read-only text window, until the notes window is installed.
void visorSencillo(const QString&, const QString& titulo, const QString& texto)
{
    QDialog d;
    d.setWindowTitle(titulo);
    auto* t = new QPlainTextEdit(&d);
    t->setReadOnly(true);
    t->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* l = new QVBoxLayout(&d);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(t);
    d.resize(640, 420);
    d.exec();
}

} // namespace

void PonMenuMantenimientos(QMenu* menu)
{
    menuMantenimientos() = menu;
}

QMenu* MenuMantenimientos()
{
    return menuMantenimientos();
}

void MuestraMenuMantenimientos()
{
    if (QMenu* m = menuMantenimientos())
        m->popup(QCursor::pos());
}

Buscador PonBuscador(Buscador b)
{
    Buscador antes = buscador();
    buscador() = std::move(b);
    return antes;
}

qint64 LanzaBuscaRecno(const PeticionBusca& p)
{
    return buscador() ? buscador()(p) : 0;
}

VisorNotas PonVisorNotas(VisorNotas v)
{
    VisorNotas antes = visor();
    visor() = std::move(v);
    return antes;
}

void MuestraNotasFijas(const QString& quienMeLlama, const QString& titulo, const QString& texto)
{
    if (visor())
        visor()(quienMeLlama, titulo, texto);
    else
        visorSencillo(quienMeLlama, titulo, texto);
}

void PonAbridorVentana(const QString& ventana, std::function<void()> abridor)
{
    if (abridor)
        abridores().insert(ventana, std::move(abridor));
    else
        abridores().remove(ventana);
}

bool AbreVentanaModal(const QString& ventana)
{
    const auto a = abridores().value(ventana);
    if (!a)
        return false;
    a();
    return true;
}

bool ExisteAbridorVentana(const QString& ventana)
{
    return bool(abridores().value(ventana));
}

void MuestraHistoria()
{
    MuestraNotasFijas(QStringLiteral("ModuloMain"), TituloHistoria(), TextoHistoria(Estado().LongTit4));
}

} // namespace velmor
