#pragma once
// Cancellation of the matched pending movements of third-party accounts, for the
// save of one entry (inside the caller's transaction, under the posting semaphore).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmor
{

// Adds the pair (account, document) of a new pending movement to the list of
// documents to examine when its ledger is of third parties ("T"). The list starts
// with one empty element; each entry is the account padded or cut to longCdCt
// characters followed by the document padded or cut to longCdDo. Data problems are
// told and leave the list as it was. False after the error box on a database
// failure: the caller rolls back.
bool AddArrayCdDo_SiNew(qint32 recno, QStringList& arrayCdDo, int longCdCt, int longCdDo, int longTit4);

// Receives each progress text; each replaces the previous one.
using EtiquetaProgreso = std::function<void(const QString&)>;

// When the pending movements of the account and document balance, debit against
// credit, marks them all cancelled with the number and the date. The account and
// document are the two padded pieces of an entry of the list. False after the
// error box on a database failure or a movement with a side but no amount; its
// own marks are then undone and the caller rolls back.
bool CancelaMovtosDocto(qint32 ndCancel, const QString& cdCt, const QString& cdDo, const QDate& efCan,
    const EtiquetaProgreso& etiqueta = {});

} // namespace velmor
