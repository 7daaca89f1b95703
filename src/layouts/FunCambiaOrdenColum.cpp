/*
 * Loads the grid columns of a list model and lets the user rebuild their order by moving them
 * between two lists. CargaColumnasModelo supplies the row numbers that an OrdenColumnas is built
 * from; Rehace then reads each row to fill the left list, so it has to run before any move. Moves
 * only change the lists in memory, and the table is written when Graba hands the complete new
 * order to RenumeraColumnasModelo.
 */
#include "layouts/FunCambiaOrdenColum.h"

#include "core/FunTablas.h"
#include "core/Mensajes.h"

namespace velmor
{

namespace
{

const QString kTituloGraba = QStringLiteral("Completar infromacion del Nuevo Orden");

void avisaFueraDeRango(const QString& listado, const QString& modelo, bool bajo)
{
    const QString regla
        = bajo ? QStringLiteral("Registro Zona '0' con Cola < 701") : QStringLiteral("Registro Zona '0' con Cola > 949");
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Definiciones Listado ") + listado + QStringLiteral(" Mod=")
            + modelo + QStringLiteral(",") + SaltosDeLinea(1) + regla + QStringLiteral(".") + SaltosDeLinea(5)
            + QStringLiteral("FINALIZA ESTE FORMULARIO") + SaltosDeLinea(4),
        vbExclamation, regla);
}

} // namespace

QString TextoEntradaColumna(const FilaDefLista& f)
{
    // Padding does not cut: a VarMem longer than 17 characters stays whole and pushes the title to
    // the right.
    QString t = f.texto(f.VarMem).leftJustified(17, QLatin1Char(' '));
    if (!f.TxLin.isNull())
        t += f.texto(f.TxLin).mid(2);
    return t;
}

std::optional<QList<qint64>> CargaColumnasModelo(const QString& listado, const QString& modelo)
{
    bool ok = false;
    const QList<FilaDefLista> filas = LeeModeloZona(listado, modelo, QStringLiteral("0"), &ok);
    if (!ok) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (filas.isEmpty()) {
        AvisaSinDefinicionListado(listado, modelo);
        return std::nullopt;
    }
    QList<qint64> recnos;
    for (const FilaDefLista& f : filas) {
        // One row outside the range rejects the whole model, because the result must be the
        // complete set of columns. Cola 700 gives the "< 701" message and 950 the "> 949" one; 701
        // and 949 themselves pass.
        if (f.Cola < 701 || f.Cola > 949) {
            avisaFueraDeRango(listado, modelo, f.Cola < 701);
            return std::nullopt;
        }
        recnos << f.Recno;
    }
    return recnos;
}

OrdenColumnas::OrdenColumnas(QList<qint64> origen)
    : ArrRecnoOrigen(std::move(origen))
{
}

bool OrdenColumnas::Rehace()
{
    ArrRecnoActual.clear();
    ArrRecnoNuevo.clear();
    m_textosActual.clear();
    m_textosNuevo.clear();
    m_cambiado = false;
    // The rows are read again one by one instead of reusing old texts, so the entries show the
    // present table. ArrRecnoOrigen itself is never changed here, which lets this run any number
    // of times.
    for (qint64 recno : std::as_const(ArrRecnoOrigen)) {
        bool ok = false;
        const std::optional<FilaDefLista> f = LeeFilaDefLista(recno, &ok);
        if (!ok) {
            MuestraErrorProducido();
            return false;
        }
        if (!f)
            continue;
        ArrRecnoActual << recno;
        m_textosActual << TextoEntradaColumna(*f);
    }
    return true;
}

// No by default: Enter keeps the new order.
bool OrdenColumnas::Deshaz()
{
    if (m_cambiado
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ")
                   + QStringLiteral("Realizadas en el Cambio Orden de Columnas?") + SaltosDeLinea(3),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes)
        return false;
    Rehace();
    return true;
}

void OrdenColumnas::PasaANuevo(int posicion)
{
    if (posicion < 0 || posicion >= ArrRecnoActual.size())
        return;
    // Row numbers and texts are parallel lists: both must move from the same position to the end,
    // or an entry would show one column and stand for another. Moving position 1 of A, B, C leaves
    // A, C and appends B.
    ArrRecnoNuevo << ArrRecnoActual.takeAt(posicion);
    m_textosNuevo << m_textosActual.takeAt(posicion);
    m_cambiado = true;
}

void OrdenColumnas::DevuelveAActual(int posicion)
{
    if (posicion < 0 || posicion >= ArrRecnoNuevo.size())
        return;
    ArrRecnoActual << ArrRecnoNuevo.takeAt(posicion);
    m_textosActual << m_textosNuevo.takeAt(posicion);
    m_cambiado = true;
}

bool OrdenColumnas::Graba()
{
    // An incomplete order is refused before asking, since the renumbering receives only
    // ArrRecnoNuevo and the columns still on the left would not take part in it.
    if (!ArrRecnoActual.isEmpty()) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Para grabar el nuevo orden, debemos") + SaltosDeLinea(1)
                + QStringLiteral("indicar completamente el nuevo orden") + SaltosDeLinea(5),
            vbInformation, kTituloGraba);
        return false;
    }
    if (MuestraCaja(SaltosDeLinea(5) + QStringLiteral("¿Grabamos el nuevo orden?") + SaltosDeLinea(5),
            vbYesNo + vbQuestion + vbDefaultButton2, kTituloGraba)
        != vbYes)
        return false;
    return RenumeraColumnasModelo(ArrRecnoNuevo);
}

} // namespace velmor
