#pragma once
// The run and print windows of the settlement and receipts menus in the Undo walk: each
// opened from the menu with the community's cycle carried as far as it needs, its
// second state reached with the keys a user types (a print window's listing started
// there and stopped), Undo pressed, its question answered Yes through boxes that take the
// activation as real boxes do; the busy pointer watched through its hook all along.

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;

namespace velmor
{
class AAA_PrincipalAdo;
}

namespace velmor::prueba
{

class PaseoProcesos
{
public:
    PaseoProcesos(AAA_PrincipalAdo& w, QStringList& fallos);
    ~PaseoProcesos();

    // The window is one of these.
    static bool esSuya(const QString& ventana);
    // Before the window opens from the menu: the cycle carried as far as it needs.
    void prepara(const QString& ventana);
    // The window open from the menu: walked, each fault added with its name.
    void anda(const QString& ventana, QDialog* d);

private:
    struct Ciclo;
    std::unique_ptr<Ciclo> m_ciclo;
    QStringList& m_fallos;
};

} // namespace velmor::prueba
