#pragma once
// A company ready for fee invoices: the workstation's shared base, the property
// base, the accounting base of the years 2023 and 2024 and the settlement base of
// 2024, the administrator's tax data and properties in phase "CONTALIQ" with
// their client, own and administrator accounts.

#include "FixturaFincas.h"
#include "PlantillaPrueba.h"
#include "PuestoPrueba.h"
#include "VentanaDelMenu.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunFraHonor.h"
#include "settlement/frmFraHonor.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velmor::prueba
{

// The constants of the fee invoice company over those of PreparaFincas.
inline void PonConstantesFraHonor()
{
    ConstantesDalVex& k = Constantes();
    k.LongCdDo = 8;
    k.LongCdAs = 2;
    k.LongCdCo = 2;
    k.LongTxCo = 20;
    k.CdMonedaBase = QStringLiteral("EURO");
    k.TxMonedaBase = QStringLiteral("EUROS");
    Estado().EjerDeTrabajo = QStringLiteral("24");
}

inline bool PreparaFraHonor(EntornoPrueba& e, SesionPrueba& s)
{
    return DesdePlantilla(e, s, QStringLiteral("frahonor"), [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFincas(e, s, true))
            return false;
        PonConstantesFraHonor();
        const Base liq = s.base(QStringLiteral("liq_prueba"));
        Estado().DaoBaseLiqDeFin = liq;
        if (copiadas)
            return true;
        if (!CreaTablaDtsGrals(liq))
            return false;
        const Base d = DalVex();
        for (const char* t : { "4770", "7050" })
            if (!Ejecuta(d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES (?, ?, 'A')",
                    { QString(t), QString("MAYOR ") + t }))
                return false;
        const Base& v = Estado().ConexionVelmor;
        const auto nifs = ValorUnico(v,
            QStringLiteral("SELECT COUNT(*) FROM ") + v.tabla(QStringLiteral("DatNif"))
                + QStringLiteral(" WHERE DN_CdPais = 'ES' AND DN_Nif = 'S0000001H' AND CdDir = '000'"));
        if (nifs.toInt() == 0
            && !AltaNif(QStringLiteral("ES"), QStringLiteral("S0000001H"), QStringLiteral("ADMINISTRADOR SL")))
            return false;
        if (!Ejecuta(v, QStringLiteral("UPDATE ") + v.tabla(QStringLiteral("DatNif"))
                    + QStringLiteral(" SET DN_TxNif = 'ADMINISTRADOR SL' WHERE DN_Nif = 'S0000001H' AND CdDir = '000'")))
            return false;
        return AltaNif(QStringLiteral("ES"), QStringLiteral("H12345678"), QStringLiteral("COMUNIDAD"))
            && AltaCuentaFinca(QStringLiteral("4770001"), QStringLiteral("IVA REPERCUTIDO"))
            && AltaCuentaFinca(QStringLiteral("7050001"), QStringLiteral("HONORARIOS"))
            && AltaSeccion(QStringLiteral("000"), QStringLiteral("SECCION DESPACHO"));
    });
}

// The fee run's data as the window proposes them: template and counter "IR", the
// VAT and sales accounts of PreparaFraHonor, the office's section.
inline ParametrosFraHonor ParametrosFraHonorPrueba(const QDate& fecha, const QString& periodo, const QString& tpcIva)
{
    ParametrosFraHonor p;
    p.fecha = fecha;
    p.periodo = periodo;
    p.cdAs = QStringLiteral("IR");
    p.cdCntFactura = QStringLiteral("IR");
    p.ctaIva = QStringLiteral("4770001");
    p.ctaVentas = QStringLiteral("7050001");
    p.cdSe = QStringLiteral("000");
    p.txCo = QStringLiteral("HONORARIOS");
    p.tpcIva = tpcIva;
    return p;
}

// A property in phase CONTALIQ with its three accounts (the administrator's only
// when asked).
inline bool AltaFincaFacturable(const QString& cdFin, const QString& periodo, double toHonor,
    bool conAdministrador = true, const QVariant& feFraHono = QDate(2023, 12, 31))
{
    if (!AltaFinca(cdFin,
            { { "PeriLiq", periodo }, { "ToHonor", toHonor }, { "FaseLiq", "CONTALIQ" }, { "SeConFin", "001" },
                { "NdPropi", 4 }, { "FeFraHono", feFraHono } }))
        return false;
    QStringList cuentas { "4300", "4202" };
    if (conAdministrador)
        cuentas << "4102";
    for (const QString& m : cuentas)
        if (!AltaCuentaFinca(m + cdFin, "CUENTA " + m + cdFin, "BANCO UNO", CccValido(), "H12345678"))
            return false;
    return true;
}

// The fee invoicing window from its menu item (the windows installed before the main
// window was made, its company taken as open): the date (digits), the period letter
// and the VAT rate typed over what it proposes, the boxes scripted by guion, Continue
// clicked. False when the window did not open; cerrada gets whether it closed.
inline bool ContinuaDesdeElMenu(AAA_PrincipalAdo& principal, const QString& digitosFecha, const QString& periodo,
    const QString& tpcIva, const std::function<void()>& guion, bool& cerrada)
{
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    cerrada = false;
    const auto teclea = [](QLineEdit* c, const QString& texto) {
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
    };
    return EnVentanaDelMenu<frmFraHonor>(principal.accion(QStringLiteral("mnuFraHonor")), [&](frmFraHonor& w) {
        teclea(w.txtFeDoc, digitosFecha);
        teclea(w.txtPeriLiq, periodo);
        teclea(w.txtImpto1, tpcIva);
        guion();
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        cerrada = !w.isVisible();
    });
}

// The same with Yes to the date outside the usual limits (the test years) and to the
// count question. False when the window did not open or was left open.
inline bool FacturaDesdeElMenu(EntornoPrueba& e, AAA_PrincipalAdo& principal, const QString& digitosFecha,
    const QString& periodo, const QString& tpcIva)
{
    bool cerrada = false;
    const bool vista = ContinuaDesdeElMenu(principal, digitosFecha, periodo, tpcIva, [&] {
        e.cajas().aceptaAvisos();
        e.cajas().si().si();
    }, cerrada);
    return vista && cerrada;
}

// An invoiced settlement of the property in the settlement base in use: invoice
// "IR09" + cdFin of that day, its base and VAT rate.
inline bool FacturaHonorPrueba(
    const QString& cdFin, const QDate& dia, const QVariant& base, const QVariant& tpc)
{
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(liq,
        "INSERT INTO " + liq.tabla("DtsGrals")
            + " (CdFin, TipoLiq, FeLiq, NdLiq, NdFra, NdVvdas, PtsBase, TpcIva, KUM_CdPais, KUM_Nif, "
              "KUM_TxNif, "
              "Finca_CdPais, Finca_Nif, Finca_TxNif) VALUES (?, 'O', ?, '', ?, 4, ?, ?, 'ES', 'S0000001H', "
              "'ADMINISTRADOR SL', 'ES', 'H12345678', ?)",
        { cdFin, dia, "IR09" + cdFin, base, tpc, "COMUNIDAD " + cdFin });
}

// Makes every insert into the table fail when the field holds the value.
inline bool FallaInsercion(const Base& b, const QString& tabla, const QString& campo, const QString& valor)
{
    if (b.motor() == Motor::SQLite)
        return Ejecuta(b,
            "CREATE TRIGGER " + b.esquema() + ".falla_" + tabla + " BEFORE INSERT ON " + tabla + " WHEN NEW." + campo
                + " = '" + valor + "' BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    return Ejecuta(b,
               "CREATE FUNCTION " + b.esquema() + ".falla_" + tabla
                   + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW." + campo + " = '" + valor
                   + "' THEN RAISE EXCEPTION 'fallo provocado'; END IF; RETURN NEW; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER falla BEFORE INSERT ON " + b.tabla(tabla) + " FOR EACH ROW EXECUTE FUNCTION " + b.esquema()
                + ".falla_" + tabla + "()");
}

} // namespace velmor::prueba
