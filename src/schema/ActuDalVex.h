#pragma once
// The table steps of the accounting base (ConexionDalVex): each creates its table
// when missing, checks its version in the registry and, for an older table, asks
// for a backup and brings it to the program's layout. Each conversion step commits
// together with its new version, or not at all. True when the table may be used;
// false when the opening must stop (after the step's own message). A declined
// backup question ends the program.

#include "schema/FlsDalVex.h"

#include <QString>

namespace velmor
{

// What the opening takes from the installation besides the company's constants.
struct OpcionesDalVex {
    // Client name or alias of the installation, compared exactly.
    QString aliasCliente = QStringLiteral("Indeterminado");
    // Last part of the program's version number.
    int revisionPrograma = 0;
};

bool OpTransforma(const MedidasDalVex& m);
bool OpOperatiAdo(const MedidasDalVex& m);
bool OpCuentaAdo(const MedidasDalVex& m, const OpcionesDalVex& o);
// Outside the old-chart build it raises m.longTxTi to 60 (kept in the settings too)
// and drops an empty Titulo so that its chart is built again; cargaPlan goes to the
// table's builder.
bool OpTituloAdo(MedidasDalVex& m, bool cargaPlan);
bool OpSubCtaAdo(const MedidasDalVex& m, const QString& anno);
bool OpSemaDalVexAdo();
bool OpContarDalVexAdo(const MedidasDalVex& m);
bool OpRldMayorAdo(const MedidasDalVex& m);
bool OpAsienAdo(const MedidasDalVex& m);
bool OpConcepAdo(const MedidasDalVex& m);
bool OpMovtosAdo(const MedidasDalVex& m, const OpcionesDalVex& o);
bool OpSecionAdo(const MedidasDalVex& m);
bool OpTipVtoAdo();
bool OpTextoClavesAdo();
bool OpTxPorTi(const MedidasDalVex& m);
bool OpTxPorClv(const MedidasDalVex& m);
bool OpNumDeAsto();
bool OpModImpreDalVex();
bool OpPreciosTransporte(const MedidasDalVex& m);
bool OpConstantesMod340(const MedidasDalVex& m);

// The deferred-VAT ledger title "4780" of one client, added when missing; false
// after its warning when Operati has no rules for "P"/"N".
bool AltaOperativaIvaDiferido(const MedidasDalVex& m);

} // namespace velmor
