#include "schema/AbreBaseKum.h"

#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsKum.h"
#include "schema/FunVersionKum.h"

namespace velmor {

namespace {

const Base& kum() { return Estado().DaoBaseKum; }

QString carpetaKum() { return QStringLiteral("Kum"); }

UbicacionBase ubicacionKum()
{
    const EstadoSesion& e = Estado();
    return DimeUbicacionBase(e.DiscoKum, carpetaKum(), QStringLiteral("Kum"), e.MotorDeBase);
}

// Where the base is, as the user knows it: its file, or its schema on the server.
QString nombreVisible(const UbicacionBase& u)
{
    const Sesion* s = Estado().sesion;
    return s && s->motor() == Motor::PostgreSQL ? u.esquema : u.fichero;
}

// Creates the table when missing and answers whether it can be read.
bool creaYAbre(const QString& tabla, const std::function<bool()>& crea)
{
    if (!HayTablaOCrea(kum(), tabla, crea))
        return false;
    return TablaAccesible(kum(), tabla);
}

void rechazo(const QString& titulo)
{
    MuestraCaja(SaltosDeLinea(6) + titulo + SaltosDeLinea(6)
                    + QStringLiteral("Debe utilizar el programa 'Kum44a48' suministrado") + SaltosDeLinea(1)
                    + QStringLiteral("con la Versión 0049 del Programa KUM.") + SaltosDeLinea(10),
                vbOKOnly + vbInformation, titulo);
}

void avisoColumnas(const QString& tabla, const QString& desde, const QString& hasta, const QString& fichero)
{
    MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Tabla '") + tabla + QStringLiteral("' con Versión ") + desde
                    + QStringLiteral(", con el Programa que se") + SaltosDeLinea(1)
                    + QStringLiteral("utilizó antes de instalar la versión '0049', ya memorizó los") + SaltosDeLinea(1)
                    + QStringLiteral("datos que ahora se van a borrar de este fichero de ") + fichero
                    + QStringLiteral(".") + SaltosDeLinea(10),
                vbOKOnly + vbInformation,
                QStringLiteral("Tabla '") + tabla + QStringLiteral("' de Versión ") + desde + QStringLiteral(" a ")
                    + hasta);
}

// Drops the old column fields that are still there, each on its own: one the base
// refuses is passed over and the others go on. False when any was refused.
bool borraColumnas(const QString& tabla, const QStringList& raices)
{
    bool todas = true;
    for (int i = 1; i <= 8; ++i)
        for (const QString& raiz : raices)
            if (!QuitaCampo(kum(), tabla, raiz + QStringLiteral("0") + QString::number(i))) {
                LimpiaErr();
                todas = false;
            }
    return todas;
}

// A column step: a refused drop or version write sets `fallido` and the work goes
// on; the new version is recorded all the same. True when it is recorded.
bool pasoColumnas(const QString& tabla, const QString& hasta, const QStringList& raices, bool& fallido)
{
    const bool borradas = borraColumnas(tabla, raices);
    const bool grabada = PasoVersionKum(tabla, hasta);
    if (!grabada)
        LimpiaErr();
    fallido = !borradas || !grabada;
    return grabada;
}

// The upgrades of Finca and Propi: false for a refusal; after a failed column step
// the opener goes on.
bool actualizaFinca(bool& fallido)
{
    const QString tabla = QStringLiteral("Finca");
    auto v = VersionRegistradaKum(tabla);
    if (!v)
        return false;
    PreguntaCopiaKum(tabla, *v);
    if (*v == QLatin1String("200101")) {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Recordar entrar a defininir el listado") + SaltosDeLinea(1)
                        + QStringLiteral("de los 'Documentos' Recibos, si estan") + SaltosDeLinea(1)
                        + QStringLiteral("configurados en papel A4 con 3 Doctos.") + SaltosDeLinea(10),
                    vbOKOnly + vbInformation, QStringLiteral("Entrar a configurar Recibos en Papel A4"));
        if (!PasoVersionKum(tabla, QStringLiteral("200202")))
            return false;
        *v = QStringLiteral("200202");
    }
    if (*v == QLatin1String("200202")) {
        rechazo(QStringLiteral("Tabla 'Finca': Versión 200202 no puede ser cambiada por 'KUM'"));
        return false;
    }
    if (*v == QLatin1String("200203")) {
        avisoColumnas(tabla, *v, QStringLiteral("200204"), QStringLiteral("Fincas"));
        pasoColumnas(tabla, QStringLiteral("200204"), {QStringLiteral("TxCol"), QStringLiteral("ToCol")}, fallido);
    }
    return true;
}

bool actualizaPropi(bool& fallido)
{
    const QString tabla = QStringLiteral("Propi");
    auto v = VersionRegistradaKum(tabla);
    if (!v)
        return false;
    PreguntaCopiaKum(tabla, *v);
    if (*v == QLatin1String("200101")) {
        rechazo(QStringLiteral("Tabla 'Propi': Versión 200101 no puede ser cambiada por 'KUM'"));
        return false;
    }
    if (*v == QLatin1String("200202")) {
        avisoColumnas(tabla, *v, QStringLiteral("200203"), QStringLiteral("Propietarios"));
        if (pasoColumnas(tabla, QStringLiteral("200203"), {QStringLiteral("PaCol")}, fallido))
            *v = QStringLiteral("200203");
    }
    if (*v == QLatin1String("200203")) {
        // The owners' mail addresses.
        if (!PasoVersionKum(tabla, QStringLiteral("200204"), [&] {
                if (!ExisteTabla(kum(), tabla))
                    return true;
                for (const char* campo : { "DirMailPropi", "DirMailCorre", "DirMailOtraD" })
                    if (!AnadeCampoSiFalta(kum(), tabla, QString::fromLatin1(campo), QStringLiteral("text"), false, 255))
                        return false;
                return true;
            }))
            return false;
        *v = QStringLiteral("200204");
    }
    AvisoVersionCambiadaKum(tabla, *v);
    return true;
}

// The search indexes of a table made before them.
bool indicesBusca(const QString& tabla)
{
    if (IndicesBuscaMinusculas(kum(), tabla))
        return true;
    MuestraErrorProducido();
    return false;
}

} // namespace

QString DimeDiscoKum() { return PideDiscoDeBase(QStringLiteral("Kum"), Estado().DiscoVelmor, true); }

bool OpConcpto(const LongitudesKum& l)
{
    // 200101 had the same layout.
    return ActualizaSiAnticuada(QStringLiteral("Concpto"), [] { return ActualizaSinCambiosKum(QStringLiteral("Concpto")); })
           && creaYAbre(QStringLiteral("Concpto"), [&] { return CreaTablaConcpto(kum(), l); });
}

bool OpFinca(const LongitudesKum& l)
{
    // RevLiq: the revision of the settlement cycle; added with 0 to tables made before it.
    const CampoDef rev = CampoRevisionLiq();
    bool fallido = false;
    return ActualizaSiAnticuada(QStringLiteral("Finca"), [&] { return actualizaFinca(fallido); })
           && creaYAbre(QStringLiteral("Finca"), [&] { return CreaTablaFinca(kum(), l); })
           && AnadeCampoSiFalta(kum(), QStringLiteral("FINCA"), rev.nombre, rev.tipo, false, 0, rev.defecto)
           && CreaContadorRevLiq(kum()) && !fallido;
}

bool OpEnviosMail(const LongitudesKum& l)
{
    // Testigo: the session sending the row; added to tables made before it.
    return creaYAbre(QStringLiteral("EnviosMail"), [&] { return CreaTablaEnviosMail(kum(), l); })
           && AnadeCampoSiFalta(kum(), QStringLiteral("ENVIOSMAIL"), QStringLiteral("Testigo"), QStringLiteral("text"),
                                false, 64);
}

bool OpPropi()
{
    bool fallido = false;
    return ActualizaSiAnticuada(QStringLiteral("Propi"), [&] { return actualizaPropi(fallido); })
           && creaYAbre(QStringLiteral("Propi"), [] { return CreaTablaPropi(kum()); }) && indicesBusca(QStringLiteral("Propi"))
           && !fallido;
}

bool OpTxDeCol()
{
    return ActualizaSiAnticuada(QStringLiteral("TxDeCol"), [] { return ActualizaSinCambiosKum(QStringLiteral("TxDeCol")); })
           && creaYAbre(QStringLiteral("TxDeCol"), [] { return CreaTablaTxDeCol(kum()); });
}

bool OpParteProp()
{
    return ActualizaSiAnticuada(QStringLiteral("ParteProp"),
                          [] { return ActualizaSinCambiosKum(QStringLiteral("ParteProp")); })
           && creaYAbre(QStringLiteral("ParteProp"), [] { return CreaTablaParteProp(kum()); });
}

bool AbreBaseKum(bool exclusivo, const LongitudesKum& l)
{
    EstadoSesion& e = Estado();
    const UbicacionBase u = ubicacionKum();
    if (e.DaoBaseKum.valida() && e.DaoBaseKum.sesion() == e.sesion && e.DaoBaseKum.esquema() == u.esquema)
        return true;
    static const char* const kVersiones[][2] = {
        {"200202", "Concpto"}, {"200204", "Finca"}, {"200204", "Propi"}, {"200201", "TxDeCol"}, {"200201", "ParteProp"},
    };
    for (const auto& v : kVersiones)
        e.AnadeVersion(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));

    // A file that cannot be made or read is told by this box alone.
    if (!AbreBaseCallada(e.DaoBaseKum, e.DiscoKum, carpetaKum(), QStringLiteral("Kum"), e.MotorDeBase, exclusivo)) {
        LimpiaErr();
        const QString ruta = nombreVisible(u);
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error en Apertura de Base: ") + ruta + SaltosDeLinea(2)
                        + QStringLiteral("Proceda a su Reparación y/o Compactación") + SaltosDeLinea(4),
                    vbOKOnly + vbCritical, QStringLiteral("Error Apertura Base ") + ruta);
        return false;
    }
    // A failed step leaves the base and what was opened before it open.
    const CatalogoApertura catalogo(e.DaoBaseKum);
    return OpConcpto(l) && OpFinca(l) && OpEnviosMail(l) && OpPropi() && OpTxDeCol() && OpParteProp()
           && AbreBaseLiqDeFin(e.EjerDeTrabajo, false, l);
}

void CierraBaseKum()
{
    EstadoSesion& e = Estado();
    while (!e.BasesLiqDeFin.isEmpty()) {
        e.DaoBaseLiqDeFin = e.BasesLiqDeFin.constLast();
        CierraBaseLiqDeFin();
    }
    e.DaoBaseLiqDeFin.libera();
    if (e.DaoBaseKum.valida())
        e.DaoBaseKum.sesion()->separa(e.DaoBaseKum.esquema());
    e.DaoBaseKum.libera();
}

} // namespace velmor
