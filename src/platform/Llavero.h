#pragma once
// The workstation's protected credential store. The program keeps secrets in the
// system keychain; nothing is stored when no store is installed.

#include <QString>
#include <optional>

namespace velmor {

class Llavero {
public:
    virtual ~Llavero() = default;
    // The secret kept under `cuenta`; nothing when there is none or the store cannot answer.
    virtual std::optional<QString> lee(const QString& cuenta) = 0;
    // False when the store could not keep it.
    virtual bool guarda(const QString& cuenta, const QString& secreto) = 0;
    virtual void borra(const QString& cuenta) = 0;
};

// The system keychain (QtKeychain), under the service "Velmor".
Llavero& LlaveroDelSistema();

// The store in use; none until the program installs one. Answers the previous one.
Llavero* PonLlavero(Llavero* llavero);
Llavero* LlaveroActivo();

} // namespace velmor
