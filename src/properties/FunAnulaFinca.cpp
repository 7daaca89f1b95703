/*
 * Counts and deletes everything kept for one property in two bases. grupos describes each set of
 * rows as a table, a filter and its values; RellenaAnulaFinca counts those sets for a summary, and
 * AnulaFinca builds them again to delete them. The deletion is a job run under the accounting
 * base's semaphore: it first makes sure that no other property uses the section, then borra takes
 * the movements out of the sums and empties the groups from last to first. A failed read or delete
 * stops the job.
 */
#include "properties/FunAnulaFinca.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/TrabajoSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Recordset.h"
#include "core/Transaccion.h"
#include "properties/FunPropi.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"

namespace velmor
{

namespace
{

GrupoAnula grupo(const QString& tabla, bool contable, const QString& condicion, const QVariantList& valores,
    const QString& descripcion, QChar letra)
{
    GrupoAnula g;
    g.tabla = tabla;
    g.contable = contable;
    g.condicion = condicion;
    g.valores = valores;
    g.descripcion = descripcion;
    // The blanks fill the place of an account title, one more than its length, so the letter comes
    // after it: with a length of 4 the key is five blanks and the letter.
    g.clave = QString(LongTit4Kum() + 1, u' ') + letra;
    // The first character is the base marker: 0Fincas de KUM gives the title Fincas de KUM.
    g.titulo = descripcion.mid(1);
    return g;
}

QList<GrupoAnula> grupos(const QString& cdFin, const QString& cdSe)
{
    // The order matters to borra, which goes through the list backwards: Finca stands first so
    // that its row goes after the rows of the other groups. Conditions and values travel together,
    // one value for each question mark.
    const QString porFinca = QStringLiteral("CdFin = ?");
    QList<GrupoAnula> r { grupo(QStringLiteral("Finca"), false, porFinca, { cdFin },
                              QStringLiteral("0Fincas de KUM"), u'A'),
        grupo(QStringLiteral("Propi"), false, porFinca, { cdFin }, QStringLiteral("0Propietarios de KUM"),
            u'B'),
        grupo(QStringLiteral("Concpto"), false, porFinca, { cdFin },
            QStringLiteral("0Conceptos Codificados en esta Finca"), u'C'),
        grupo(QStringLiteral("TxDeCol"), false, porFinca, { cdFin },
            QStringLiteral("0Textos o Nombres Columnas de esta Finca"), u'D'),
        grupo(QStringLiteral("ParteProp"), false, porFinca, { cdFin },
            QStringLiteral("0Parte o Coeficientes por Columna de Propietarios en esta Finca"), u'E') };

    // The section's rows, whatever their account.
    const QString porSeccion = QStringLiteral("CdSe = ?");
    const QString cualquiera = QStringLiteral(", de   ¡¡¡ CUALQUIER CUENTA !!!");
    r << grupo(QStringLiteral("Secion"), true, porSeccion, { cdSe },
        QStringLiteral("1Sección Contable Finca"), u'F');
    GrupoAnula movtos = grupo(QStringLiteral("Movtos"), true, porSeccion, { cdSe },
        QStringLiteral("1Movimientos  de  la  Sección ") + cdSe + cualquiera, u'G');
    // This mark sends the group through the row by row deletion in borra, which corrects the sums;
    // the other groups are deleted with one statement.
    movtos.movimientos = true;
    r << movtos;
    // The sums have one table per accounting year, so the table name is put together from the year
    // in the constants.
    r << grupo(QStringLiteral("SubCta") + Constantes().AnnoEjerAnte, true, porSeccion, { cdSe },
        QStringLiteral("1Sumas Ejerc.Anterior Sección ") + cdSe + cualquiera, u'H');
    r << grupo(QStringLiteral("SubCta") + Constantes().AnnoEjerActu, true, porSeccion, { cdSe },
        QStringLiteral("1Sumas Ejercc. Actual Sección ") + cdSe + cualquiera, u'I');

    const MayoresFinca& m = Mayores();
    const QList<std::pair<QString, QString>> tipos { { m.MayorAdministrador,
                                                         QStringLiteral("1Cuentas de Administrador") },
        { m.MayorBancoFinca, QStringLiteral("1Cuentas de Bancos") },
        { m.MayorClientes, QStringLiteral("1Cuentas de Clientes") },
        { m.MayorDeposito, QStringLiteral("1Cuentas de Deposito") },
        { m.MayorDescuadres, QStringLiteral("1Cuentas de Descuadres") },
        { m.MayorFinca, QStringLiteral("1Cuentas de Fincas") },
        { m.MayorPropietario, QStringLiteral("1Cuentas de Propietarios") },
        { m.MayorProvisionFondos, QStringLiteral("1Cuentas de Provision Fondos") },
        { m.MayorReservaLegal, QStringLiteral("1Cuentas de Reserva Legal\"") } };
    // Accounts are found by how their code begins: with a prefix of 4300 and property 012, those
    // starting 4300012. They are not filtered by section.
    for (const auto& [prefijo, descripcion] : tipos) {
        GrupoAnula g = grupo(QStringLiteral("Cuenta"), true, fincas::CondicionEmpieza(QStringLiteral("CdCt")),
            { fincas::PatronEmpieza(prefijo + cdFin) }, descripcion, u'A');
        // Replaces the blank key with one that starts with the account prefix. The empty title
        // tells RellenaAnulaFinca to look the title up from that key.
        g.clave = prefijo + QStringLiteral(" A");
        g.titulo.clear();
        r << g;
    }
    return r;
}

Base baseDe(const GrupoAnula& g)
{
    return g.contable ? Estado().ConexionDalVex : Estado().DaoBaseKum;
}

enum class Borrado { Hecho, Error, Avisado };

// The deletes of the run, inside the caller's transaction: every group as it stands
// now, whatever the summary counted. Error leaves the error pending; Avisado, when
// taking a movement out of the sums failed, has shown the error box.
Borrado borra(const QString& cdFin, const QString& cdSe, const ConstantesSumaMovto& sumas,
    const Progreso& progreso)
{
    // Calling an empty std::function throws, and progreso is empty by default, so it is tested at
    // each message.
    const auto avisa = [&](const QString& t) {
        if (progreso)
            progreso(t);
    };
    // Built afresh from the codes, so the deletion does not depend on the list that the summary
    // filled.
    const QList<GrupoAnula> todos = grupos(cdFin, cdSe);
    const auto borraGrupo = [&](const GrupoAnula& g) {
        const Base b = baseDe(g);
        const QString de = QStringLiteral(" FROM ") + b.tabla(g.tabla) + QStringLiteral(" WHERE ") + g.condicion;
        bool ok = false;
        // The count serves the progress message and saves a delete with nothing to do. A failed
        // count is told from a zero by ok and stops the run.
        const qint64 n = ValorUnico(b, QStringLiteral("SELECT COUNT(*)") + de, g.valores, &ok).toLongLong();
        if (!ok)
            return false;
        if (n == 0)
            return true;
        avisa(QStringLiteral("Borra ") + FormateaImporte(Importe::deEntero(n), QStringLiteral("#,##0")) + u' '
            + g.descripcion.mid(1));
        return Ejecuta(b, QStringLiteral("DELETE") + de, g.valores);
    };
    // The movements first, each taken out of the sums; the section's sums rows that
    // this makes go with the group after.
    for (const GrupoAnula& g : todos) {
        if (!g.movimientos)
            continue;
        const Base b = baseDe(g);
        fincas::Filas movtos;
        // The whole list is read before the first delete, so the loop does not walk a result whose
        // table it is changing.
        if (!fincas::LeeFilas(b,
                QStringLiteral("SELECT RECNO, CdCt FROM ") + b.tabla(g.tabla) + QStringLiteral(" WHERE ")
                    + g.condicion + QStringLiteral(" ORDER BY RECNO"),
                g.valores, movtos))
            return Borrado::Error;
        // Prepared once and run for each RECNO, as there may be many movements.
        fincas::Preparada quita(
            b, QStringLiteral("DELETE FROM ") + b.tabla(g.tabla) + QStringLiteral(" WHERE RECNO = ?"));
        if (!quita.valida())
            return Borrado::Error;
        for (const QVariantList& m : movtos.filas) {
            const qint32 recno = m.value(0).toInt();
            avisa(QStringLiteral("Borra Movimiento Recno ") + QString::number(recno)
                + QStringLiteral(" y Cuenta ") + m.value(1).toString());
            // A movement the sums cannot take out goes all the same, after its message:
            // the section's sums go with it.
            bool avisado = false;
            // SumaMovto gets only the RECNO, so it runs while the movement still has its row; the
            // delete comes after. A failure that comes back with avisado set lets the loop go on
            // to the delete.
            if (!SumaMovto(recno, -1, QStringLiteral("N"), sumas, &avisado) && !avisado)
                return Borrado::Avisado;
            if (!quita.ejecuta({ recno }))
                return Borrado::Error;
        }
    }
    // The movements group is met again here, but its rows are already gone, so its count of zero
    // skips it. The accounts go first and the property base's groups last.
    for (qsizetype i = todos.size() - 1; i >= 0; --i)
        if (!borraGrupo(todos.at(i)))
            return Borrado::Error;
    const Base& kum = Estado().DaoBaseKum;
    return Ejecuta(kum,
               QStringLiteral("DELETE FROM ") + kum.tabla(QStringLiteral("Finca"))
                   + QStringLiteral(" WHERE CdFin = ?"),
               { cdFin })
        ? Borrado::Hecho
        : Borrado::Error;
}

} // namespace

QString GrupoAnula::filtro() const
{
    // A text for display, with the question marks left in place; the values are not put into it.
    return QStringLiteral("* from ") + tabla + QStringLiteral(" Where ") + condicion;
}

bool RellenaAnulaFinca(
    const QString& cdFin, const QString& cdSe, QList<GrupoAnula>& r, const Progreso& progreso)
{
    // The list is filled from empty on each call, so calling again does not repeat groups.
    r.clear();
    const auto avisa = [&](const QString& t) {
        if (progreso)
            progreso(t);
    };
    for (GrupoAnula g : grupos(cdFin, cdSe)) {
        const QString descripcion = g.descripcion.mid(1);
        avisa(QStringLiteral("Busca ") + descripcion);
        const Base b = baseDe(g);
        bool ok = false;
        g.registros = ValorUnico(b,
            QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(g.tabla) + QStringLiteral(" WHERE ")
                + g.condicion,
            g.valores, &ok)
                          .toInt();
        // Only the account groups arrive without a title. The key is cut to the title length,
        // which leaves out the letter, and an account with no title text fails the group like a
        // failed count.
        if (ok && g.titulo.isEmpty()) {
            const auto t = DimeTxTitulo(g.clave.left(LongTit4Kum()));
            ok = t.has_value();
            g.titulo = QStringLiteral("Cuentas  de ") + t.value_or(QString());
        }
        if (!ok) {
            MuestraErrorProducido();
            // No partial summary is left: the caller gets every group counted or an empty list.
            r.clear();
            return false;
        }
        avisa(g.registros > 0
                ? QStringLiteral("Encontrados ") + QString::number(g.registros) + u' ' + descripcion
                : QStringLiteral("No Existen ") + descripcion);
        r << g;
    }
    avisa(QStringLiteral("Fin Rellenado del Fichero Comodo"));
    return true;
}

std::optional<QString> OtraFincaDeSeccion(const QString& cdFin, const QString& cdSe, bool* ok)
{
    const Base& kum = Estado().DaoBaseKum;
    bool leido = false;
    // MIN gives one row even when nothing matches, with a null in it. With 012, 015 and 020 in the
    // same section, asking for 012 answers 015.
    const QVariant otra = ValorUnico(kum,
        QStringLiteral("SELECT MIN(CdFin) FROM ") + kum.tabla(QStringLiteral("Finca"))
            + QStringLiteral(" WHERE SeConFin = ? AND CdFin <> ?"),
        { cdSe, cdFin }, &leido);
    if (ok)
        *ok = leido;
    // No property and a failed read both come back empty; only ok tells them apart, so a caller
    // about to delete must look at it.
    if (!leido || otra.isNull())
        return std::nullopt;
    return otra.toString();
}

QString TextoSeccionCompartida(const QString& cdSe, const QString& otra)
{
    return QStringLiteral("La Sección ") + cdSe + QStringLiteral(" es también la de la Finca ") + otra
        + QStringLiteral(": anularla borraría sus movimientos.") + SaltosDeLinea(2)
        + QStringLiteral("Cambie antes la Sección Contable de la Finca ") + otra;
}

bool AnulaFinca(const QString& cdFin, const QString& cdSe, const Progreso& progreso)
{
    // The run's Cancel holds from its first statement.
    const Tanda corrida(Estado().sesion);
    // Read before the semaphore is asked for, so a failure here ends without having held up other
    // workstations.
    const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("AnulaFinca"));
    if (!sumas) {
        MuestraErrorProducido();
        return false;
    }
    TrabajoSemaforo t;
    t.origen = QStringLiteral("AnulaFinca");
    t.semaforo = Estado().ConexionDalVex;
    // The job captures the arguments and sumas by reference. That holds because it runs inside the
    // call at the end of this method.
    t.trabajo = [&](SalidaTrabajo& s) {
        // Read again under the lock: another workstation may have put a property there.
        bool ok = false;
        if (const auto otra = OtraFincaDeSeccion(cdFin, cdSe, &ok)) {
            s.rechazo = TextoSeccionCompartida(cdSe, *otra);
            return false;
        }
        // Without this test a failed read would pass for a section that nobody shares, and the
        // deletion would go ahead.
        if (!ok)
            return false;
        const Borrado r = borra(cdFin, cdSe, *sumas, progreso);
        // Tells the caller of the job that the message has been shown already, so the failure is
        // not reported as a pending error.
        s.avisado = r == Borrado::Avisado;
        if (r != Borrado::Hecho)
            return false;
        if (progreso)
            progreso(QStringLiteral("Guarda Datos en el Disco"));
        return true;
    };
    return TrabajaBajoSemaforo(t) == FinTrabajo::Hecho;
}

} // namespace velmor
