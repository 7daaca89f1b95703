/*
 * Produces the texts of the main window's header and works out where its labels go.
 * LeeTextosCabecera looks up the active company, then its name in DatNif and then the user, and
 * puts a notice in the label where a row is missing. It also leaves the company's names in
 * Estado() for the rest of the program. The other functions only format or calculate from their
 * arguments, the version and the accounting plan in use.
 */
#include "shell/FunCabecera.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunHistoria.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

#include <QLocale>
#include <cmath>

namespace velmor
{

namespace
{

// The empty text for Null, so that a look-up by it compares with "" and not with Null.
QString texto(const RsBase& rs, const QString& campo)
{
    const QVariant v = rs.valor(campo);
    return v.isNull() ? QStringLiteral("") : v.toString();
}

} // namespace

// The active company and user must already be in Estado() and the shared base open.
TextosCabecera LeeTextosCabecera(const QDateTime& ahora)
{
    EstadoSesion& e = Estado();
    const Base& b = e.ConexionVelmor;
    const QString empresa = e.KeyEmpActiva;
    TextosCabecera t;

    auto rsEmp = AbreRecordsetLectura(b,
        QStringLiteral("SELECT EM_TxAbr1, EM_TxAbr2, EM_CdPais, EM_Nif FROM ")
            + b.tabla(QStringLiteral("Nw_Empresas")) + QStringLiteral(" WHERE EM_KeyEmp = ?"),
        { empresa });
    // A failed query and a missing row are told alike. The short names are cleared so that those
    // of the previous company do not remain.
    if (!rsEmp || rsEmp->vacio()) {
        e.TxEmpActiva = QStringLiteral("La Empresa «") + empresa + QStringLiteral("» NO INEXISTENTE");
        e.TxAbr1EmpActiva.clear();
        e.TxAbr2EmpActiva.clear();
    } else {
        e.TxAbr1EmpActiva = texto(*rsEmp, QStringLiteral("EM_TxAbr1"));
        e.TxAbr2EmpActiva = texto(*rsEmp, QStringLiteral("EM_TxAbr2"));
        const QString pais = texto(*rsEmp, QStringLiteral("EM_CdPais"));
        const QString nif = texto(*rsEmp, QStringLiteral("EM_Nif"));
        // The company's own row gives only the country and the Nif; the full name is in the DatNif
        // row with that pair and "000".
        auto rsNif = AbreRecordsetLectura(b,
            QStringLiteral("SELECT DN_TxNif FROM ") + b.tabla(QStringLiteral("DatNif"))
                + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
            { pais, nif, QStringLiteral("000") });
        if (!rsNif || rsNif->vacio())
            e.TxEmpActiva = QStringLiteral("DatNif «") + pais + QStringLiteral("» «") + nif
                + QStringLiteral("» «000» Inexistente");
        else if (rsNif->valor(QStringLiteral("DN_TxNif")).isNull()) {
            // The name is left as it was.
            PonErr(ErrUsoNulo, QStringLiteral("RellenaCabeceraPrincipal"),
                QStringLiteral("Uso no válido de Null: DN_TxNif de DatNif «") + pais + QStringLiteral("» «") + nif
                    + QStringLiteral("» «000»"));
            MuestraErrorProducido();
        } else
            e.TxEmpActiva = rsNif->valor(QStringLiteral("DN_TxNif")).toString();
    }
    // By now TxEmpActiva holds the name found, a notice or, after a Null name, the text it had
    // before.
    t.lblTxEmp = empresa + QStringLiteral(": ") + e.TxEmpActiva;

    const QString usuario = e.KeyUsuActivo;
    auto rsUsu = AbreRecordsetLectura(b,
        QStringLiteral("SELECT USU_TxUsu FROM ") + b.tabla(QStringLiteral("Usuarios"))
            + QStringLiteral(" WHERE USU_KeyUsu = ?"),
        { usuario });
    // A missing user and a user with a Null name get different notices.
    if (!rsUsu || rsUsu->vacio())
        t.lblTxUsu = QStringLiteral("Usuario «") + usuario + QStringLiteral("» INEXISTENTE");
    else if (rsUsu->valor(QStringLiteral("USU_TxUsu")).isNull())
        t.lblTxUsu = QStringLiteral("Usuario «") + usuario + QStringLiteral("» = Nombre Nulo");
    else
        t.lblTxUsu = rsUsu->texto(QStringLiteral("USU_TxUsu"));

    t.lblTxHora = TextoHoraCabecera(ahora);
    t.lblTelefono = TextoTelefono();
    // An empty year leaves just the two blanks.
    t.lblTxNdEjer = QLatin1Char(' ') + e.EjerDeTrabajo + QLatin1Char(' ');
    return t;
}

QString TituloCabecera(const QString& programa)
{
    const VersionPrograma v = VersionDelPrograma();
    // Version 1.2 with revision 34 reads "0001.02.0034".
    QString t = programa + QStringLiteral(", Versión ")
        + QStringLiteral("%1.%2.%3")
              .arg(v.mayor, 4, 10, QLatin1Char('0'))
              .arg(v.menor, 2, 10, QLatin1Char('0'))
              .arg(v.revision, 4, 10, QLatin1Char('0'));
    // The suffix needs both conditions: the name contains DalVex, in capitals or not, and the plan
    // is not the old one.
    if (programa.contains(QLatin1String("DalVex"), Qt::CaseInsensitive)
        && !EsPlanViejo())
        t += QStringLiteral("  «N.P.G.C.»");
    return t;
}

QString TextoHoraCabecera(const QDateTime& ahora)
{
    const QString t = ahora.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
    // The two-digit day and month fix the positions: 0 the day, 3 the month, 6 the year and the
    // time. "05/03/" gives "05", the name of month 3 and then the rest unchanged.
    return t.left(2) + QLatin1Char(' ') + DimeNombreMes(t.mid(3, 2).toInt()) + QLatin1Char(' ') + t.mid(6);
}

QString TextoReloj(const QDateTime& ahora)
{
    // The month's name comes from the default locale here, not from DimeNombreMes.
    return QLocale().toString(ahora, QStringLiteral("dd MMMM yyyy   HH:mm:ss"));
}

QString TextoTelefono()
{
    return QStringLiteral("Tfno.: 963 000 000");
}

int RedondeoPar(double x)
{
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(x));
}

ColocacionCabecera ColocaCabecera(
    const QSize& panel, const QSize& ndEjer, const QSize& emp, const QSize& telefono, const QSize& hora)
{
    ColocacionCabecera c;
    // The first row starts at 35% of the panel's height: 35 for a height of 100.
    const int y1 = RedondeoPar(0.35 * panel.height());
    c.ndEjer = { 60, y1 };
    c.emp = { c.ndEjer.x() + ndEjer.width() + 60, y1 };
    // Placed from the right edge: a panel 1000 wide and a label 200 wide give x = 740.
    c.telefono = { panel.width() - telefono.width() - 60, y1 };
    // The second row hangs from the company's label: with y1 = 35 and a height of 20 it is at 115.
    // The user goes under the company, at the same x.
    const int y2 = c.emp.y() + emp.height() + 60;
    c.usu = { c.emp.x(), y2 };
    c.hora = { panel.width() - hora.width() - 60, y2 };
    return c;
}

} // namespace velmor
