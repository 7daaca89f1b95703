/*
 * Runs one of three fixed searches and keeps the code of the row the user picks. The kind selects
 * an entry of kBusquedas, which fills the search request shared through YfkSql before LanzaBusca
 * runs. The request gives back a Recno, so the row is read again to get its code into the string
 * behind CodigoPreBusca.
 */
#include "accounting/FunPreBusca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Recordset.h"

namespace velmor {

namespace {

QString g_codigoPreBusca;

struct Busqueda {
    const char* que;
    const char* tabla;
    const char* campos;
    const char* codigo;
};

// `codigo` is both the sort field and the column read back at the end, so it must be a real column
// of `tabla`.
const Busqueda kBusquedas[] = {
    {"Cta", "Cuenta", "Recno, CdCt, TxCt, CdPais, Nif, CdDir", "CdCt"},
    {"Sec", "Secion", "Recno, CdSe, TxSe", "CdSe"},
    {"Tit", "Titulo", "Recno, CdTi, TxTi, ActPas, TerBan", "CdTi"},
};

} // namespace

QString& CodigoPreBusca() { return g_codigoPreBusca; }

void PreBuscaTbqAdo(const QString& QueEsLoQueBusca, const QString& QueBusca)
{
    const Busqueda* b = nullptr;
    for (const Busqueda& x : kBusquedas)
        if (QueEsLoQueBusca == QLatin1String(x.que))
            b = &x;
    if (!b)
        return;
    TipoYfkSql& y = YfkSql();
    const Base& base = Estado().ConexionDalVex;
    y.ConexionBusca = base;
    y.Tabla = QLatin1String(b->tabla);
    y.Campos = QLatin1String(b->campos);
    y.CampoOrden = QLatin1String(b->codigo);
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = QStringLiteral(">=");
    y.ValorDesde = QueBusca;
    // The request is shared, so a Recno or condition left by an earlier search would otherwise
    // count as a choice or filter this one.
    y.RecnoElegido = 0;
    y.Condicion.clear();
    y.ValoresCondicion.clear();
    if (QueEsLoQueBusca == QLatin1String("Tit")) {
        const int largo = LongTit4Kum();
        y.Condicion = QStringLiteral("length(trim(CdTi)) = ?");
        y.ValoresCondicion = {largo};
    }
    LanzaBusca();
    g_codigoPreBusca.clear();
    if (y.RecnoElegido <= 0)
        return;
    auto rs = AbreRecordsetLectura(base, QStringLiteral("SELECT * FROM ") + base.tabla(y.Tabla)
                                             + QStringLiteral(" WHERE Recno = ?"),
                                   {y.RecnoElegido});
    // A row deleted after it was picked leaves the code empty.
    if (rs && !rs->EOF_())
        g_codigoPreBusca = rs->texto(QLatin1String(b->codigo));
}

} // namespace velmor
