#pragma once
// The program's search dialog, wired as the program wires it, and what its grid shows.

#include "core/FunBusca.h"
#include "shell/Enlaces.h"
#include "shell/frmBusca.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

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

// The texts of a field's column in the dialog's grid, top to bottom.
inline QStringList ColumnaDeBusca(const frmBusca& f, const QString& campo)
{
    QStringList r;
    for (int c = 0; c < f.Flex1()->columnCount(); ++c)
        if (f.Flex1()->horizontalHeaderItem(c)->data(Qt::UserRole).toString() == campo)
            for (int i = 0; i < f.Flex1()->rowCount(); ++i)
                r << f.Flex1()->item(i, c)->text();
    return r;
}

} // namespace velmor::prueba
