/*
 * Resets the program to a new installation, starts it and stores a small community for tests to
 * work on. The start functions bind the global Estado() to the test's session and queue the
 * answers that Main will ask for; the Alta functions then save records through the program's own
 * routines. Order matters among them: accounts precede the property or owner that uses them, and
 * owners precede the coefficient grid, which is loaded back from the database. An Alta function
 * stops at its first failure with false and undoes nothing it has already saved.
 */
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "ServidorPg.h"
#include "SesionPrueba.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDalVexDao.h"
#include "app/Programa.h"
#include "core/Estado.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunConcpto.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/FunFicherosConta.h"
#include "properties/FunFinca.h"
#include "properties/FunKum.h"
#include "properties/FunMayoresFinca.h"
#include "properties/FunPropi.h"
#include "shell/AAA_PrincipalAdo.h"
#include "core/Mensajes.h"
#include "shell/FunPrincipal.h"
#include "shell/FunMantenimiento.h"
#include "shell/ModuloMain.h"

#include <QDate>

#include <QDebug>

namespace velmor::prueba
{

// With conDialogo the function returns before replacing the session links, so the choice of
// company and user stays with the links already installed.
void PreparaInstalacionNueva(EntornoPrueba& e, SesionPrueba& s, Motor motor, const QString& empresa, bool conDialogo)
{
    const bool pg = motor == Motor::PostgreSQL;
    if (pg)
        s.servidorEnAjustes();
    // The program keeps its file name, which the test may have chosen.
    const QString programa = Estado().NombrePrograma;
    ReiniciaEstadoPrueba();
    Estado().NombrePrograma = programa;
    ReiniciaConstantes();
    CierraDalVexDao();
    // Estado() keeps only a pointer here, so s must outlive the program's use of the session.
    Estado().sesion = &s.sesion();
    InstalaPrograma();
    // The test answers the boxes.
    PonResponder(&e.cajas());
    e.cajas().aceptaAvisos();
    if (conDialogo)
        return;
    EnlacesSesion enlaces = EnlacesDeSesion();
    const QString anno = QDate::currentDate().toString("yy");
    // The year and company are captured by value because the link runs later, when this function's
    // locals are gone.
    enlaces.eligeEmpresa = [anno, empresa] {
        Estado().KeyEmpActiva = empresa;
        Estado().KeyUsuActivo = QStringLiteral("JEFE");
        Estado().EjerDeTrabajo = anno;
        Estado().UsuarioIdentificado = true;
        return true;
    };
    // One closure serves both links, so whichever is called sets company, user and year together.
    enlaces.identificaUsuario = enlaces.eligeEmpresa;
    PonEnlacesSesion(enlaces);
}

std::unique_ptr<AAA_PrincipalAdo> ArrancaInstalacionNueva(
    EntornoPrueba& e, SesionPrueba& s, Motor motor, const QString& empresa, bool conDialogo)
{
    const bool pg = motor == Motor::PostgreSQL;
    PreparaInstalacionNueva(e, s, motor, empresa, conDialogo);
    // The answers go in before Main because the boxes open while it runs, and they follow the
    // order of those boxes, which differs by engine.
    e.cajas().teclea("C").teclea(pg ? "SQL" : "A2000").teclea("C").teclea("C").teclea("C");
    if (pg)
        e.cajas().teclea(ServidorPg::host());
    else
        e.cajas().si().si().si(); // the last one creates the column-report store
    return Main();
}

// Only the text goes through ControlaSecion or ControlaConcep, not the code. Empty lists succeed.
bool AltaFichasContaPrueba(const QList<std::pair<QString, QString>>& secciones, const QList<std::pair<QString, QString>>& conceptos)
{
    for (const auto& [cd, tx] : secciones)
        if (ControlaSecion(tx) || GrabaFicha(FichaSecion(), { cd }, { tx }, std::nullopt) != ResultadoGraba::Grabado)
            return false;
    for (const auto& [cd, tx] : conceptos)
        if (ControlaConcep(tx) || GrabaFicha(FichaConcep(), { cd }, { tx }, std::nullopt) != ResultadoGraba::Grabado)
            return false;
    return true;
}

bool AltaComunidadPrueba(const QString& cdFin, const QString& ccc, const QStringList& nombres, const QStringList& partes,
    const QStringList& conceptos, const QStringList& honorarios)
{
    const MayoresPropi mp = MayoresDeSesion();
    const QString ctaFinca = CodigoCuentaFinca(mp, cdFin);
    PantallaCuenta cf;
    cf.cdCt = ctaFinca;
    cf.txCt = "COMUNIDAD " + cdFin;
    cf.siNoMovtosProh = "N";
    cf.cdPais = "ES";
    cf.nif = "H12345678";
    cf.cdDir = "000";
    cf.banco = "BANCO UNO";
    cf.dirAge = "CL MAYOR 1";
    cf.pobBco = "VALENCIA";
    cf.ccc = CadenaCCC(ccc);
    if (GrabaCuentaConta(cf) != ResultadoCuenta::Grabada) {
        qWarning() << "cuenta de la finca";
        return false;
    }
    // The bank account of the community's section, where its payments and collections go.
    PantallaCuenta cb;
    cb.cdCt = Mayores().MayorBancoFinca + "001";
    cb.txCt = "BANCO COMUNIDAD " + cdFin;
    cb.siNoMovtosProh = "N";
    cb.cdPais = "ES";
    cb.ccc = CadenaCCC(ccc);
    if (GrabaCuentaConta(cb) != ResultadoCuenta::Grabada) {
        qWarning() << "cuenta del banco";
        return false;
    }
    PantallaFinca pf = FincaNueva(cdFin);
    // Goes with the "001" that ends the bank account saved above; change both together.
    pf.SeConFin = "001";
    pf.Sufijo = "001";
    pf.NdPropi = QString::number(nombres.size());
    pf.ToHonor = "50";
    pf.PeriLiq = "T";
    if (GrabaFinca(pf, ctaFinca) != GrabacionFinca::Grabada) {
        qWarning() << "finca";
        return false;
    }
    return AltaPropietariosPrueba(cdFin, ccc, nombres, partes, conceptos, honorarios);
}

// primero is a zero-based index into the full lists: with four names and primero 2, owners 003 and
// 004 are added. partes must still cover every owner of the property, since the whole column is
// rewritten.
bool AltaPropietariosPrueba(const QString& cdFin, const QString& ccc, const QStringList& nombres, const QStringList& partes,
    const QStringList& conceptos, const QStringList& honorarios, int primero)
{
    const EstadoSesion& e = Estado();
    const MayoresPropi mp = MayoresDeSesion();
    for (int i = primero; i < nombres.size(); ++i) {
        RegistroPropi r = PropietarioNuevo(cdFin, QString::number(i + 1).rightJustified(3, '0'));
        r.pagador.fill(Pagador::Propietario);
        r.dir[0].txNif = nombres[i];
        r.dir[0].direc = "CL MAYOR 1";
        r.banco[0].ponCcc(ccc);
        r.banco[0].tituCta = nombres[i];
        r.banco[0].envRb = "BA";
        r.banco[0].referBco = QString("REF%1").arg(i + 1, 3, 10, QChar('0'));
        r.local[0] = QString("PISO %1").arg(i + 1);
        // honorarios may be shorter than nombres; owners past its end keep the fee
        // PropietarioNuevo gave them.
        if (i < honorarios.size())
            r.paHonor = Importe::deTexto(honorarios[i]).value_or(Importe());
        PantallaCuenta c;
        c.cdCt = CodigoCuentaPropietario(mp, r.cdFin, r.cdPro);
        // An account that already exists ends the run instead of being overwritten.
        if (LeeCuenta(c.cdCt).existe)
            return false;
        c.txCt = nombres[i];
        c.siNoMovtosProh = "N";
        c.cdPais = QStringLiteral("ES");
        c.ccc = CadenaCCC(ccc);
        if (GrabaCuentaConta(c) != ResultadoCuenta::Grabada || GrabaPropietario(r, true, mp) != ResultadoPropi::Hecho) {
            qWarning() << "propietario" << i;
            return false;
        }
    }

    MallaTexto col = MallaCoefVacia();
    QList<bool> sinCodigo;
    // Taken before the grid is loaded and edited, so what GrabaColumnas receives describes the
    // stored columns before this change.
    const QString huella = HuellaColumnas(e.DaoBaseKum, cdFin).value_or(QString());
    // The row count ties each share to an owner: three shares need exactly three rows from
    // PrimeraFilaPropietario on.
    if (CargaColumnasFinca(e.DaoBaseKum, cdFin, col) != 0 || !CargaPartesPropietarios(e.DaoBaseKum, cdFin, col, sinCodigo)
        || col.filas() != PrimeraFilaPropietario + partes.size()) {
        qWarning() << "carga de columnas";
        return false;
    }
    col.pon(FilaCodigoCol, PrimeraColReparto, "001");
    col.pon(FilaTituloCol, PrimeraColReparto, "GENERAL");
    col.pon(FilaTotalCol, PrimeraColReparto, "100");
    for (int i = 0; i < partes.size(); ++i)
        col.pon(PrimeraFilaPropietario + i, PrimeraColReparto, partes[i]);
    // Runs once the total and all shares are in place, so that RevisaColumnas examines the
    // finished column.
    CalculaPendiente(col, PrimeraColReparto);
    if (const auto f = RevisaColumnas(col)) {
        qWarning() << "columnas" << f->mensaje;
        return false;
    }
    if (GrabaColumnas(e.DaoBaseKum, e.ConexionDalVex, cdFin, col, sinCodigo, huella) != Grabacion::Hecha)
        return false;

    std::optional<MallaTexto> con = FilasConceptos(e.ConexionDalVex, e.DaoBaseKum, e.BaseComodos, cdFin, "G");
    if (!con)
        return false;
    // A copy from before the edits; GrabaConceptos receives both grids.
    const MallaTexto cargada = *con;
    int marcados = 0;
    for (int f = 0; f < con->filas(); ++f) {
        if (!conceptos.contains(con->celda(f, ColCdCo).trimmed()))
            continue;
        // Must be the code given to the column stored above.
        con->pon(f, ColNdColumna, "001");
        con->pon(f, ColTxCoKUM, con->celda(f, ColTxCoCon));
        con->pon(f, ColMarca, DibujoCaritaKum());
        ++marcados;
    }
    // Catches a code with no row, and also a repeated one: the same code listed twice marks its
    // single row once, 1 against 2. Nothing of the concepts is saved then, though owners and
    // columns already are.
    if (marcados != conceptos.size()) {
        qWarning() << "conceptos" << marcados;
        return false;
    }
    return GrabaConceptos(e.DaoBaseKum, e.ConexionDalVex, cdFin, *con, cargada) == Grabacion::Hecha;
}

} // namespace velmor::prueba
