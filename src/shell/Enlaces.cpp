/*
 * Keeps the replaceable links through which windows reach a menu, a search, a notes viewer and
 * openers found by name. Each link lives in a function-local static that the Pon functions set and
 * the others read at the moment of the call, so it has to be installed before it is used. With
 * none installed a search answers 0 and a named opener false, while notes fall back to
 * frmNotasAdo.
 */
#include "shell/Enlaces.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunHistoria.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "shell/frmNotasAdo.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <utility>

namespace velmor
{

namespace
{

QPointer<QMenu>& menuMantenimientos()
{
    // The QPointer turns null when the menu is destroyed, so callers then find no menu rather than
    // a dangling one.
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

// The notes window, read-only, in the caller's size and place.
void visorNotas(const QString& quienMeLlama, const QString& titulo, const QString& texto)
{
    frmNotasAdo f(QApplication::activeWindow());
    f.QuienMeLlama = quienMeLlama;
    f.TextoNotasFijo = true;
    f.setWindowTitle(titulo);
    f.txtNotas()->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    f.exec();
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
    // The previous searcher is handed back so that a caller can restore it later.
    return std::exchange(buscador(), std::move(b));
}

qint64 LanzaBuscaRecno(const PeticionBusca& p)
{
    return buscador() ? buscador()(p) : 0;
}

qint64 LanzaBuscaYfkSql(const PeticionBusca& p)
{
    // YfkSql is shared state that carries the request in and the chosen Recno out, so the reset
    // must come before the fields are filled.
    ReiniciaYfkSql();
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = p.conexion;
    y.Tabla = p.tabla;
    y.Campos = p.campos;
    y.CampoOrden = p.campoOrden;
    y.TipoCampo = p.tipoCampo;
    y.Operador = p.operador;
    y.ValorDesde = p.valorDesde;
    y.Condicion = p.condicion;
    y.ValoresCondicion = p.valores;
    LanzaBusca(p.claveRegistro);
    return y.RecnoElegido > 0 ? y.RecnoElegido : 0;
}

QString BuscaCodigoAsiento(const QString& condicion)
{
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Asien");
    p.campos = QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto");
    p.campoOrden = QStringLiteral("CdAs");
    p.operador = QStringLiteral(">=");
    p.condicion = condicion;
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno <= 0)
        return QString();
    const Base& d = p.conexion;
    // The search answers only a Recno, so a second read turns it into the CdAs; a row no longer
    // there gives an empty string, with no message.
    auto q = Consulta(
        d, QStringLiteral("SELECT CdAs FROM ") + d.tabla(QStringLiteral("Asien")) + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    if (!q) {
        MuestraErrorProducido();
        return QString();
    }
    return q->next() ? q->value(0).toString() : QString();
}

VisorNotas PonVisorNotas(VisorNotas v)
{
    return std::exchange(visor(), std::move(v));
}

void MuestraNotasFijas(const QString& quienMeLlama, const QString& titulo, const QString& texto)
{
    if (visor())
        visor()(quienMeLlama, titulo, texto);
    else
        visorNotas(quienMeLlama, titulo, texto);
}

void PonAbridorVentana(const QString& ventana, std::function<void()> abridor)
{
    // An empty function removes the entry, so ExisteAbridorVentana then answers false.
    if (abridor)
        abridores().insert(ventana, std::move(abridor));
    else
        abridores().remove(ventana);
}

bool AbreVentanaModal(const QString& ventana)
{
    // Works on a copy, so an opener may replace or remove its own entry while it runs.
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
    MuestraNotasFijas(QStringLiteral("ModuloMain"), TituloHistoria(), TextoHistoria(Constantes().LongTit4));
}

} // namespace velmor
