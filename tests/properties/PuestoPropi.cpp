/*
 * Opens the shared, property and accounting bases of company PRUEBA for the owner tests and gives
 * short helpers to insert and read their rows. AbrePuestoPropi runs first, since it fills Estado()
 * and Constantes(), and the helpers find their connection in Estado(). Inserts share one statement
 * builder and counts share another, so a table differs only in its base, its fields and its
 * values.
 */
#include "EntornoPrueba.h"
#include "PlantillaPrueba.h"
#include "PuestoPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"

#include <QDir>

namespace velmor::prueba {

namespace {

// One placeholder is made per field, three fields giving "?, ?, ?", so valores must have the
// length and the order of campos.
bool inserta(const Base& b, const QString& tabla, const QStringList& campos, const QVariantList& valores)
{
    return Ejecuta(b,
                   "INSERT INTO " + b.tabla(tabla) + " (" + campos.join(", ") + ") VALUES ("
                       + QStringList(campos.size(), "?").join(", ") + ")",
                   valores);
}

// An empty condition counts the whole table; otherwise valores fills the placeholders of the
// condition in order.
int filas(const Base& b, const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + (condicion.isEmpty() ? QString() : " WHERE " + condicion),
                      valores)
        .toInt();
}

const Base& kum() { return Estado().DaoBaseKum; }

} // namespace

bool AbrePuestoPropi(EntornoPrueba& e, SesionPrueba& s)
{
    return DesdePlantilla(e, s, QStringLiteral("puesto-propi"), [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        // The resets come before any assignment, as they would undo the settings made below.
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        EstadoSesion& est = Estado();
        est.sesion = &s.sesion();
        est.DiscoVelmor = QStringLiteral("D");
        est.DiscoKum = QStringLiteral("D");
        est.EjerDeTrabajo = QStringLiteral("09");
        est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? QStringLiteral("A2000") : QStringLiteral("SQL");
        // The folder and the setting for unit D are in place before any base is opened, because
        // the disks chosen above name that unit.
        QDir().mkpath(e.ruta(QStringLiteral("discoD")));
        SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"), e.ruta(QStringLiteral("discoD")));
        // The answer is queued ahead of the opening that asks for it, and just for a fresh SQLite
        // base.
        if (s.sesion().motor() == Motor::SQLite && !copiadas)
            e.cajas().si(); // create the missing shared base
        if (!AbreBaseVelmor(false))
            return false;
        // Drops the boxes of the shared base's opening, so that the check at the end counts those
        // raised from here on.
        e.cajas().limpia();
        est.KeyEmpActiva = QStringLiteral("PRUEBA");
        if (!AbreBaseKum(false))
            return false;
        est.ConexionDalVex = s.base(QStringLiteral("dalvex_prueba"));
        MedidasDalVex m;
        m.annoEjerAnte = QStringLiteral("08");
        m.annoEjerActu = QStringLiteral("09");
        m.fechaIniEjerAnte = QDate(2008, 1, 1);
        m.fechaIniEjerActu = QDate(2009, 1, 1);
        // Copied bases already have these tables. The measures in m are still needed then, for the
        // constants below.
        if (!copiadas && !CreaTablasDalVex(est.ConexionDalVex, m))
            return false;
        // The constants live in memory and do not come with copied bases, so they are set on each
        // run. They must agree with m: year 08 starts on 01/01/2008, year 09 on 01/01/2009, and
        // the top date is the day after year 09 ends.
        Constantes().NdDeciMonedaBase = 2;
        Constantes().MascaraImporte = MascaraDeImporte(2);
        Constantes().LongTit4 = 4;
        Constantes().AnnoEjerAnte = m.annoEjerAnte;
        Constantes().AnnoEjerActu = m.annoEjerActu;
        Constantes().FechaIniEjerAnte = QStringLiteral("01/01/2008");
        Constantes().FechaIniEjerActu = QStringLiteral("01/01/2009");
        Constantes().FechaTopeEjerActu = QStringLiteral("01/01/2010");
        // A box raised after the clearing makes the preparation fail, even when the bases did
        // open.
        return e.cajas().cajas().isEmpty();
    });
}

bool AltaFinca(const QString& cdFin) { return inserta(kum(), "Finca", { "CdFin", "NdCols" }, { cdFin, 8 }); }

bool AltaCuentaPropi(const QString& cdCt, const QVariant& txCt)
{
    return inserta(Estado().ConexionDalVex, "Cuenta", { "CdCt", "TxCt" }, { cdCt, txCt });
}

bool AltaColumna(const QString& cdFin, int cdCol, const QVariant& titulo)
{
    return inserta(kum(), "TxDeCol", { "CdFin", "CdCol", "TxDeCol" }, { cdFin, cdCol, titulo });
}

bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const Importe& parte)
{
    return inserta(kum(), "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol" },
                   { cdFin, cdPro, cdCol, QVariant::fromValue(parte) });
}

bool AltaPais(const QString& cdPais, const QVariant& txPais)
{
    return inserta(Estado().ConexionVelmor, "Paises", { "CdPais", "TxPais" }, { cdPais, txPais });
}

bool AltaMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni, const QString& txMuni)
{
    return inserta(Estado().ConexionVelmor, "Municipios", { "CdPais", "CdProvi", "CdMuni", "TxMuni" },
                   { cdPais, cdProvi, cdMuni, txMuni });
}

// The extra fields follow the two key fields, and their values follow the two key values in the
// same order.
bool AltaPropi(const QString& cdFin, const QString& cdPro, const QStringList& campos, const QVariantList& valores)
{
    return inserta(kum(), "Propi", QStringList { "CdFin", "CdPro" } + campos, QVariantList { cdFin, cdPro } + valores);
}

QVariant ValorPropi(const QString& cdFin, const QString& cdPro, const QString& campo)
{
    return ValorUnico(kum(), "SELECT " + campo + " FROM " + kum().tabla("Propi") + " WHERE CdFin = ? AND CdPro = ?",
                      { cdFin, cdPro });
}

// Tells three cases apart: no account gives an invalid value, an account with a null title gives
// "<null>", and the rest give the title.
QVariant TituloCuenta(const QString& cdCt)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT TxCt FROM " + b.tabla("Cuenta") + " WHERE CdCt = ?", { cdCt });
    // A query that fails ends here too and reads as a missing account.
    if (!q || !q->next())
        return {};
    return q->value(0).isNull() ? QVariant(QStringLiteral("<null>")) : q->value(0);
}

int FilasKum(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    return filas(kum(), tabla, condicion, valores);
}

int FilasDalVex(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    return filas(Estado().ConexionDalVex, tabla, condicion, valores);
}

} // namespace velmor::prueba
