/*
 * Completes accounts of related ledgers and shows an account's bank notes. Both work on the
 * session state's accounting base, and only once BaseContaAbierta has accepted it. The notes
 * window is reached through a function pointer, which has to be installed before notes can appear.
 */
#include "accounting/FunCuentas.h"

#include "accounting/BaseContaAbierta.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <atomic>

namespace velmor
{

namespace
{

const QString kCuenta = QStringLiteral("Cuenta");
// While this is null, MuestraNotasBanco still answers true for an existing account but shows
// nothing.
std::atomic<FnVentanaNotas> g_ventanaNotas { nullptr };

} // namespace

bool AltaCtaDeMayorRelacionado(const QString& codigo, int longTit4)
{
    // A code no longer than the title has no trailing characters to carry over to the base ledger.
    if (codigo.size() <= longTit4)
        return false;
    const Base base = Estado().ConexionDalVex;
    if (!BaseContaAbierta(base, QStringLiteral("AltaCtaDeMayorRelacionado")))
        return false;
    auto existe = AbreRecordsetLectura(base,
        QStringLiteral("SELECT CdCt FROM ") + base.tabla(kCuenta) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
    if (!existe)
        return false;
    if (!existe->vacio())
        return true;
    auto relacion = AbreRecordsetLectura(base,
        QStringLiteral("SELECT MyorBase FROM ") + base.tabla(QStringLiteral("RldMayor"))
            + QStringLiteral(" WHERE MyorRela = ?"),
        { codigo.left(longTit4) });
    if (!relacion || relacion->vacio() || relacion->valor(QStringLiteral("MyorBase")).isNull())
        return false;
    // With longTit4 4 and MyorBase 4300 for ledger 4301, account 43010007 is copied from 43000007.
    const QString cdBase = relacion->texto(QStringLiteral("MyorBase")) + codigo.mid(longTit4);

    auto cuenta = AbreRecordsetEditable(base, kCuenta, QStringLiteral("CdCt = ?"), { cdBase });
    if (!cuenta)
        return false;
    if (cuenta->vacio())
        return false;
    QList<QPair<QString, QVariant>> copia;
    for (int i = 0; i < cuenta->numCampos(); ++i) {
        const QString campo = cuenta->nombreCampo(i);
        // RECNO is left out so that the new row is not given the base row's value.
        if (campo.compare(QLatin1String("RECNO"), Qt::CaseInsensitive) != 0)
            copia.append({ campo, cuenta->valor(i) });
    }
    cuenta->AddNew();
    for (const auto& [campo, valor] : copia)
        cuenta->setValor(campo, valor);
    // Must follow the copy loop, which has just set CdCt to the base account's code.
    cuenta->setValor(QStringLiteral("CdCt"), codigo);
    if (!cuenta->Update() || !cuenta->Close()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

FnVentanaNotas PonVentanaNotas(FnVentanaNotas f) { return g_ventanaNotas.exchange(f); }

bool MuestraNotasBanco(const QString& codigo, const QString& quienMeLlama)
{
    const Base base = Estado().ConexionDalVex;
    if (!BaseContaAbierta(base, QStringLiteral("MuestraNotasBanco")))
        return false;
    auto rs = AbreRecordsetLectura(base,
        QStringLiteral("SELECT NotasBanco FROM ") + base.tabla(kCuenta) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
    if (!rs)
        return false;
    if (rs->vacio()) {
        MuestraMensaje(QStringLiteral("No existe Cuenta <") + codigo + QStringLiteral(">"), vbInformation);
        // A missing account counts as answered; false means that the base could not be read.
        return true;
    }
    NotasAMostrar notas;
    notas.QuienMeLlama = quienMeLlama;
    notas.TextoNotasFijo = true;
    notas.txtNotas = rs->texto(QStringLiteral("NotasBanco"));
    notas.caption = QStringLiteral("Notas de la Cuenta <") + codigo + QStringLiteral(">");
    if (FnVentanaNotas f = g_ventanaNotas.load())
        f(notas);
    return true;
}

} // namespace velmor
