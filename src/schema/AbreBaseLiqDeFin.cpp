/*
 * Opens, finds and closes the settlement bases of the working company, one for each two-digit
 * fiscal year. The session state holds both a list of the open year bases and the handle of the
 * one in use, and the table steps work on that handle. AbreBaseLiqDeFin therefore sets the handle
 * first, adds it to the list and then runs the steps. Closing acts on the year in use, so another
 * year must be made the current one before it can be closed.
 */
#include "schema/AbreBaseLiqDeFin.h"

#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"
#include "schema/CatalogoApertura.h"
#include "schema/FunVersionKum.h"

#include <QFileInfo>

namespace velmor {

namespace {

// Read from the session state at every call, so a step works on the year in use at that moment.
const Base& liq() { return Estado().DaoBaseLiqDeFin; }

// Year 24 gives the folder KUM\Ejer24.
QString carpetaLiqDeFin(const QString& yy) { return QStringLiteral("KUM\\Ejer") + yy; }

UbicacionBase ubicacionLiqDeFin(const QString& yy)
{
    const EstadoSesion& e = Estado();
    return DimeUbicacionBase(e.DiscoKum, carpetaLiqDeFin(yy), QStringLiteral("LiqDeFin"), e.MotorDeBase);
}

// Accepts exactly two ASCII digits. isDigit alone also admits digits of other scripts, which would
// end up in folder names, hence the limit of 128. "24" passes, while "2024" and an empty text fail
// on the size, which is tested first so that at(1) stays in range.
bool esEjercicio(const QString& yy)
{
    return yy.size() == 2 && yy.at(0).isDigit() && yy.at(1).isDigit() && yy.at(0).unicode() < 128
           && yy.at(1).unicode() < 128;
}

bool enServidor()
{
    const Sesion* s = Estado().sesion;
    return s && s->motor() == Motor::PostgreSQL;
}

bool creaYAbre(const QString& tabla, const std::function<bool()>& crea)
{
    if (!HayTablaOCrea(liq(), tabla, crea))
        return false;
    return TablaAccesible(liq(), tabla);
}

// Version step of MvPreLiq and PreRbos: their layouts never changed, so an older
// registry row only asks for the backup and is recorded at the program's version.
bool controlVersion(const QString& tabla)
{
    return ActualizaSiAnticuada(tabla, [&] { return ActualizaSinCambiosKum(tabla); });
}

// The mail fields of a CabPuerta made before they were part of its layout.
bool camposMailCabPuerta()
{
    const Base& b = liq();
    // The missing fields are gathered first, so that a complete table opens without starting a
    // transaction.
    QList<CampoDef> faltan;
    for (const CampoDef& c : CamposMailCabPuerta())
        if (!ExisteCampo(b, QStringLiteral("CabPuerta"), c.nombre))
            faltan << c;
    if (faltan.isEmpty())
        return true;
    return CambiaEnTransaccion(b, [&] {
        for (const CampoDef& c : faltan)
            if (!AnadeCampoSiFalta(b, QStringLiteral("CabPuerta"), c.nombre, c.tipo, false, c.tamano))
                return false;
        return true;
    });
}

} // namespace

bool OpCabPuerta(const LongitudesKum& l)
{
    // The mail fields are checked last, once the table is known to exist and to be readable.
    return creaYAbre(QStringLiteral("CabPuerta"), [&] { return CreaTablaCabPuerta(liq(), l); })
           && camposMailCabPuerta();
}

bool OpDtsGrals(const LongitudesKum& l)
{
    return creaYAbre(QStringLiteral("DtsGrals"), [&] { return CreaTablaDtsGrals(liq(), l); });
}

bool OpLinLiquid(const LongitudesKum& l)
{
    return creaYAbre(QStringLiteral("LinLiquid"), [&] { return CreaTablaLinLiquid(liq(), l); });
}

bool OpMvPreLiq(const LongitudesKum& l)
{
    return controlVersion(QStringLiteral("MvPreLiq"))
           && creaYAbre(QStringLiteral("MvPreLiq"), [&] { return CreaTablaMvPreLiq(liq(), l); });
}

bool OpPreRbos()
{
    return controlVersion(QStringLiteral("PreRbos"))
           && creaYAbre(QStringLiteral("PreRbos"), [] { return CreaTablaPreRbos(liq()); });
}

bool OpHistoParteProp()
{
    return creaYAbre(QStringLiteral("HistoParteProp"), [] { return CreaTablaHistoParteProp(liq()); });
}

bool OpHistoTxDeCol()
{
    return creaYAbre(QStringLiteral("HistoTxDeCol"), [] { return CreaTablaHistoTxDeCol(liq()); });
}

Base BaseLiqDeFin(const QString& yy)
{
    const EstadoSesion& e = Estado();
    if (!esEjercicio(yy))
        return {};
    const QString esquema = ubicacionLiqDeFin(yy).esquema;
    // A matching schema is not enough: an entry that belongs to another session object, or whose
    // handle is no longer valid, is passed over.
    for (const Base& b : e.BasesLiqDeFin)
        if (b.esquema() == esquema && b.sesion() == e.sesion && b.valida())
            return b;
    return {};
}

bool AbreBaseLiqDeFin(const QString& yy, bool exclusivo, const LongitudesKum& l)
{
    EstadoSesion& e = Estado();
    if (!esEjercicio(yy)) {
        PonErr(E_FAIL_, QStringLiteral("AbreBaseLiqDeFin"),
               QStringLiteral("El ejercicio «") + yy + QStringLiteral("» no son dos cifras"));
        MuestraErrorProducido();
        return false;
    }
    const UbicacionBase u = ubicacionLiqDeFin(yy);
    if (!enServidor()) {
        const QString antigua = e.DiscoKum + e.PathRaizDatos + QStringLiteral("KUM\\LQ") + e.KeyEmpActiva
                                + QStringLiteral("\\Ejer") + yy + QStringLiteral(".db");
        // The box appears only when SubeDeCarpeta answered false and the old file is still there;
        // a year that never had such a file goes on normally.
        if (!SubeDeCarpeta(antigua) && QFileInfo::exists(RutaLocal(antigua))) {
            MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Cambiar Nombre Base Datos") + SaltosDeLinea(1) + antigua
                            + SaltosDeLinea(2) + QStringLiteral("por el siguiente Nombre") + SaltosDeLinea(1)
                            + u.fichero + SaltosDeLinea(5),
                        vbOKOnly + vbInformation, QStringLiteral("Cambiar Nombre de las Bases de Datos de Liquidaciones"));
            // Going on would create an empty base under the new name while the year's data stayed
            // in the old file.
            return false;
        }
    }
    // Changing to a year already open only moves the handle; the version list, exclusivo and the
    // table steps are not applied again.
    if (const Base abierta = BaseLiqDeFin(yy); abierta.valida()) {
        e.DaoBaseLiqDeFin = abierta;
        return true;
    }
    // Only these two tables go through controlVersion, so only they need an expected version here.
    e.AnadeVersion(QStringLiteral("200201"), QStringLiteral("MvPreLiq"));
    e.AnadeVersion(QStringLiteral("200101"), QStringLiteral("PreRbos"));

    // A file that cannot be made or read is told by this box alone.
    if (!AbreBaseCallada(e.DaoBaseLiqDeFin, e.DiscoKum, carpetaLiqDeFin(yy), QStringLiteral("LiqDeFin"),
            e.MotorDeBase, exclusivo)) {
        LimpiaErr();
        const QString ruta = enServidor() ? u.esquema : u.fichero;
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Error en Apertura de Base de Datos") + SaltosDeLinea(2)
                        + QStringLiteral("Proceda a su Reparación y/o Compactación") + SaltosDeLinea(5),
                    vbOKOnly + vbCritical, QStringLiteral("Error Apertura ") + ruta);
        return false;
    }
    const CatalogoApertura catalogo(e.DaoBaseLiqDeFin);
    // Open from here on, whatever its tables answer.
    e.BasesLiqDeFin.append(e.DaoBaseLiqDeFin);
    // A step that fails stops the rest but leaves the base open and listed, so that
    // CierraBaseLiqDeFin can still detach it.
    return OpCabPuerta(l) && OpDtsGrals(l) && OpLinLiquid(l) && OpMvPreLiq(l) && OpPreRbos() && OpHistoParteProp()
           && OpHistoTxDeCol();
}

void CierraBaseLiqDeFin()
{
    EstadoSesion& e = Estado();
    // A copy is kept because the schema and session are still needed after the shared handle is
    // released.
    const Base b = e.DaoBaseLiqDeFin;
    e.DaoBaseLiqDeFin.libera();
    if (!b.valida())
        return;
    // Walking backwards keeps the positions still to be visited valid after a removal.
    for (qsizetype i = e.BasesLiqDeFin.size() - 1; i >= 0; --i)
        if (e.BasesLiqDeFin.at(i).esquema() == b.esquema())
            e.BasesLiqDeFin.removeAt(i);
    // Detached last, when neither the list nor the handle in use refers to the schema any longer.
    b.sesion()->separa(b.esquema());
}

} // namespace velmor
