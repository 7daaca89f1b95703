#pragma once
// The program's search dialog, wired as the program wires it; ColumnaBusca.h reads its grid.

#include "ColumnaBusca.h"
#include "core/FunBusca.h"
#include "shell/Enlaces.h"
#include "shell/frmBusca.h"

namespace velmor::prueba {

// Searches open the dialog while the object lives.
class BuscaDelPrograma {
public:
    BuscaDelPrograma()
    {
        PonMostradorBusca(&frmBusca::Muestra);
        m_antes = PonBuscador(LanzaBuscaYfkSql);
    }
    ~BuscaDelPrograma()
    {
        PonMostradorBusca({});
        PonBuscador(m_antes);
    }
    BuscaDelPrograma(const BuscaDelPrograma&) = delete;
    BuscaDelPrograma& operator=(const BuscaDelPrograma&) = delete;

private:
    Buscador m_antes;
};

} // namespace velmor::prueba
