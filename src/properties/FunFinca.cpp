/*
 * Moves a property between its stored row and the text boxes of its window. A load keeps, beside
 * the boxes, the raw field values, the row number, the revision and a frozen copy of the screen;
 * the save compares the edited boxes with that copy to find what changed. A screen without that
 * load record takes the insert path. Text and number checks come before the semaphore; the section
 * check, the row and the sub-accounts follow under it, in that order. Finca is reached through
 * DaoBaseKum, Cuenta and the semaphore through ConexionDalVex.
 */
#include "properties/FunFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"

#include <algorithm>

namespace velmor
{

using fincas::PrimeraFila;

namespace
{

const QString kPatronColumna = QStringLiteral("#0.0000");

// Pads to two digits, so 3 gives "03" and the caller can build field names such as Servi03.
QString dosCifras(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

// A stored date as its box shows it.
QString fechaEnCaja(const QVariant& v)
{
    // Null and an invalid date both end as the empty mask, so the box cannot tell them apart.
    if (v.isNull())
        return MascaraFecha();
    const QDate f = FechaDe(v);
    if (!f.isValid())
        return MascaraFecha();
    // The long date goes through the routine for typed dates, so a loaded box holds text in the
    // form that routine returns.
    return ValidaFechaTecleada(FechaLarga(f));
}

QString texto(const QVariant& v)
{
    // Null and an empty string give the same empty box; the difference survives only in the raw
    // values LeeFinca keeps in Guardados.
    return v.isNull() ? QString() : v.toString();
}

// Null gives an empty box, not "0".
QString entero(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A column total always shows a number: Null, or text that Importe cannot read, becomes a
// formatted zero. An empty QVariant passed in therefore yields the default total.
QString totalColumna(const QVariant& v)
{
    bool numerico = false;
    if (!v.isNull()) {
        // These types are numbers already; a value of another type has to parse as an amount
        // before ImporteDe is asked to convert it.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
            || v.typeId() == QMetaType::LongLong)
            numerico = true;
        else
            numerico = Importe::deTexto(v.toString()).has_value();
    }
    return FormateaImporte(numerico ? ImporteDe(v) : Importe(), kPatronColumna);
}

// The stored value of a date box: its date, or the zero date.
QDate fechaDeCaja(const QString& t)
{
    // Text that LeeFecha does not read is stored as the zero date, so a date field is never
    // written as Null from here.
    const auto f = LeeFecha(t);
    return f ? *f : FechaCero();
}

} // namespace

QString MascaraFecha()
{
    return QStringLiteral("__/__/____");
}

QDate FechaCero()
{
    // Day zero of OLE Automation dates.
    return QDate(1899, 12, 30);
}

// Reads in two steps, the row of Finca and then its column texts. A missing row returns true with
// `pantalla` empty, so callers must test both the result and the optional.
bool LeeFinca(const QString& cdFin, std::optional<PantallaFinca>& pantalla)
{
    // Cleared first, so that neither a failure nor a missing row leaves the previous property in
    // the caller's variable.
    pantalla.reset();
    const Base& kum = Estado().DaoBaseKum;
    fincas::Filas f;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT * FROM ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, f)) {
        MuestraErrorProducido();
        return false;
    }
    if (f.filas.isEmpty())
        return true;
    const QVariantList& fila = f.filas.first();
    // Fields are found by name because SELECT * fixes no order; value() yields an empty QVariant
    // for an index outside the row.
    const auto v = [&](const QString& campo) { return fila.value(f.indice(campo)); };

    PantallaFinca p;
    p.CdFin = cdFin;
    p.SeConFin = texto(v(QStringLiteral("SeConFin")));
    p.Sufijo = texto(v(QStringLiteral("Sufijo")));
    p.NdPropi = entero(v(QStringLiteral("NdPropi")));
    const QVariant honor = v(QStringLiteral("ToHonor"));
    // A Null fee total leaves the box empty instead of showing a zero amount.
    p.ToHonor = honor.isNull() ? QString() : FormateaImporte(ImporteDe(honor));
    p.NdCols = entero(v(QStringLiteral("NdCols")));
    // Both counts start equal for a stored property, while FincaNueva starts them at "0" and "-1",
    // which differ.
    p.NdColsAnte = p.NdCols;
    p.PeriLiq = texto(v(QStringLiteral("PeriLiq")));
    p.FeIniLiq = fechaEnCaja(v(QStringLiteral("FeIniLiq")));
    p.FeFinLiq = fechaEnCaja(v(QStringLiteral("FeFinLiq")));
    p.FeFraHono = fechaEnCaja(v(QStringLiteral("FeFraHono")));
    p.FaseLiq = texto(v(QStringLiteral("FaseLiq")));
    // The arrays have nine places and place 0 stays unused, so the index matches the column
    // number. Texts and totals get their defaults here and are overwritten below for the columns
    // that have a row.
    for (int i = 1; i <= 8; ++i) {
        p.TxCol[i].clear();
        p.ToCol[i] = totalColumna({});
        p.VtoSrv[i] = fechaEnCaja(v(QStringLiteral("VtoSrv") + dosCifras(i)));
        p.Servi[i] = texto(v(QStringLiteral("Servi") + dosCifras(i)));
        p.Presi[i] = texto(v(QStringLiteral("Presi") + dosCifras(i)));
    }
    p.TxProvFon = texto(v(QStringLiteral("TxProvFon")));
    p.TxResLegal = texto(v(QStringLiteral("TxResLegal")));
    p.Observa = texto(v(QStringLiteral("Observa")));
    CicloFinca leido;
    leido.FaseLiq = p.FaseLiq;
    leido.FeFraHono = p.FeFraHono;
    leido.ToHonor = p.ToHonor;
    // A Null revision is read as 0.
    leido.RevLiq = v(QStringLiteral("RevLiq")).toLongLong();
    leido.Recno = v(QStringLiteral("RECNO")).toLongLong();
    // Keys are lower-cased so the lookup does not depend on the case in which the engine reports
    // field names; grabaFila lowers the name it looks for in the same way.
    for (int i = 0; i < f.campos.count(); ++i)
        leido.Guardados.insert(f.campos.fieldName(i).toLower(), fila.value(i));

    // The range 1 to 8 in the query is what keeps the index inside the arrays when the rows are
    // copied.
    fincas::Filas cols;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
                + QStringLiteral(" WHERE CdFin = ? AND CdCol >= 1 AND CdCol <= 8"),
            { cdFin }, cols)) {
        // After this error box the load still succeeds, with the column texts and totals at their
        // defaults.
        MuestraErrorProducido();
    } else {
        for (const QVariantList& c : cols.filas) {
            const int i = c.value(0).toInt();
            p.TxCol[i] = texto(c.value(1));
            p.ToCol[i] = totalColumna(c.value(2));
        }
    }
    // The snapshot is taken once every box is filled and before Leido is set, so it carries no
    // load record of its own. It is const and shared, so copies of the screen that the window
    // edits keep pointing to the same starting state.
    leido.Pantalla = std::make_shared<const PantallaFinca>(p);
    p.Leido = leido;
    pantalla = p;
    return true;
}

// Leido stays empty, and that alone makes grabaFila insert the row instead of updating it. The
// phase starts at CONTALIQ, which cicloAbierto does not count as open.
PantallaFinca FincaNueva(const QString& cdFin)
{
    PantallaFinca p;
    p.CdFin = cdFin;
    p.Sufijo = QStringLiteral("000");
    p.NdPropi = QStringLiteral("0");
    p.ToHonor = FormateaImporte(Importe());
    p.NdCols = QStringLiteral("0");
    p.NdColsAnte = QStringLiteral("-1");
    p.FeIniLiq = p.FeFinLiq = p.FeFraHono = MascaraFecha();
    p.FaseLiq = QStringLiteral("CONTALIQ");
    for (int i = 1; i <= 8; ++i) {
        p.ToCol[i] = totalColumna({});
        p.VtoSrv[i] = MascaraFecha();
    }
    p.TxProvFon = QStringLiteral("PROVISION FONDO VECINOS");
    p.TxResLegal = QStringLiteral("FONDO RESERVA LEGAL");
    return p;
}

std::optional<qint64> LeeEnteroRegional(const QString& texto)
{
    const auto i = LeeImporte(texto, 0);
    if (!i)
        return std::nullopt;
    // Amounts are held in ten-thousandths, so 1200 is 12000000 and dividing by 10000 gives 1200
    // back.
    return i->diezmilesimas() / 10000;
}

// Nothing means the read failed and its error box was shown; an account that is not there comes
// back as a value with `existe` false. The values are taken by position and must follow the order
// of the SELECT.
std::optional<CuentaFinca> LeeCuentaFinca(const QString& cdCt)
{
    const Base& b = Estado().ConexionDalVex;
    std::optional<QVariantList> f;
    if (!PrimeraFila(b,
            QStringLiteral("SELECT TxCt, CdPais, Nif, CdDir, Banco, DirAge, PobBco, CCC FROM ")
                + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { cdCt }, f)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    CuentaFinca c;
    if (f) {
        c.existe = true;
        c.TxCt = f->value(0);
        c.CdPais = f->value(1);
        c.Nif = f->value(2);
        c.CdDir = f->value(3);
        c.Banco = f->value(4);
        c.DirAge = f->value(5);
        c.PobBco = f->value(6);
        c.CCC = f->value(7);
    }
    return c;
}

// Looks the tax id up in DN_Nif but returns the one in DN_TxNif. As with the account, nothing
// means a failed read and `existe` false means no such row.
std::optional<FiscalFinca> LeeFiscalFinca(const QString& cdPais, const QString& nif, const QString& cdDir)
{
    const Base& b = Estado().ConexionVelmor;
    std::optional<QVariantList> f;
    if (!PrimeraFila(b,
            QStringLiteral("SELECT DN_CdPais, DN_TxNif, DN_Seudonimo, DN_Direc, DN_CdMuni, DN_TxMuni, "
                           "DN_CdProvi, DN_TxProvi FROM ")
                + b.tabla(QStringLiteral("DatNif"))
                + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
            { cdPais, nif, cdDir }, f)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    FiscalFinca r;
    if (f) {
        r.existe = true;
        r.CdPais = f->value(0);
        r.TxNif = f->value(1);
        r.Seudonimo = f->value(2);
        r.Direc = f->value(3);
        r.CdMuni = f->value(4);
        r.TxMuni = f->value(5);
        r.CdProvi = f->value(6);
        r.TxProvi = f->value(7);
    }
    return r;
}

// Reads five fields of the row without building a screen, with the same split between a failed
// read and a missing row as LeeCuentaFinca.
std::optional<ResumenFinca> LeeResumenFinca(const QString& cdFin)
{
    const Base& b = Estado().DaoBaseKum;
    std::optional<QVariantList> f;
    if (!PrimeraFila(b,
            QStringLiteral("SELECT NdCols, NdPropi, PeriLiq, ToHonor, SeConFin FROM ")
                + b.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, f)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    ResumenFinca r;
    if (f) {
        r.existe = true;
        r.NdCols = f->value(0);
        r.NdPropi = f->value(1);
        r.PeriLiq = f->value(2);
        // Converted to an Importe, but Null stays an empty QVariant so a caller can tell it from a
        // zero fee.
        r.ToHonor = f->value(3).isNull() ? QVariant() : QVariant::fromValue(ImporteDe(f->value(3)));
        r.SeConFin = f->value(4);
    }
    return r;
}

namespace
{

// The fields of Finca the window writes and their values for a screen.
struct FilaFinca {
    // The two lists run in parallel: valores[i] belongs to campos[i].
    QStringList campos;
    QVariantList valores;
};

// Builds the field list for the insert, for the update and, through filaCargada, for the loaded
// screen. The comparison in grabaFila pairs values by position, so a field added here must get its
// name and its value at the same place. The two numbers come in already converted, since the save
// and the loaded screen treat unreadable text differently.
FilaFinca filaDePantalla(const PantallaFinca& p, const QVariant& propi, const QVariant& honor)
{
    FilaFinca f;
    f.campos = QStringList { QStringLiteral("Sufijo"), QStringLiteral("SeConFin"), QStringLiteral("NdPropi"),
        QStringLiteral("PeriLiq"), QStringLiteral("FeIniLiq"), QStringLiteral("FeFinLiq") };
    f.valores = QVariantList { p.Sufijo, p.SeConFin, propi, p.PeriLiq, fechaDeCaja(p.FeIniLiq), fechaDeCaja(p.FeFinLiq) };
    // Three fields for each of eight columns add 24 to the six before and the six after, 36 in
    // all.
    for (int i = 1; i <= 8; ++i) {
        f.campos << QStringLiteral("Presi") + dosCifras(i) << QStringLiteral("Servi") + dosCifras(i)
                 << QStringLiteral("VtoSrv") + dosCifras(i);
        f.valores << p.Presi[i] << p.Servi[i] << fechaDeCaja(p.VtoSrv[i]);
    }
    f.campos << QStringLiteral("TxProvFon") << QStringLiteral("TxResLegal") << QStringLiteral("Observa")
             << QStringLiteral("FaseLiq") << QStringLiteral("FeFraHono") << QStringLiteral("ToHonor");
    f.valores << p.TxProvFon << p.TxResLegal << p.Observa << p.FaseLiq << fechaDeCaja(p.FeFraHono) << honor;
    return f;
}

// The values of a loaded screen, its numbers read back as the save reads them.
FilaFinca filaCargada(const PantallaFinca& p)
{
    // The count is narrowed to qint32 because the save passes that type too, so both sides of the
    // comparison hold the same kind of value. A box that cannot be read gives an empty value here
    // instead of stopping the save.
    const auto propi = LeeEnteroRegional(p.NdPropi);
    const auto honor = LeeImporte(p.ToHonor);
    return filaDePantalla(p, propi ? QVariant(qint32(*propi)) : QVariant(),
        honor ? QVariant::fromValue(*honor) : QVariant());
}

bool delCiclo(const QString& campo)
{
    // A change to one of these fields makes grabaFila raise the revision. The match is
    // case-sensitive, so the names must be spelled as in filaDePantalla.
    static const QStringList ciclo { QStringLiteral("FaseLiq"), QStringLiteral("FeFraHono"), QStringLiteral("ToHonor"),
        QStringLiteral("PeriLiq"), QStringLiteral("FeIniLiq"), QStringLiteral("FeFinLiq") };
    return ciclo.contains(campo);
}

// Phases between the fee run and the posting of the settlement.
bool cicloAbierto(const QString& fase)
{
    // The comparison is exact; the caller trims the stored phase first.
    return fase == QLatin1String("FRAHONOR") || fase == QLatin1String("PRELIQ") || fase == QLatin1String("LIQUID");
}

QString textoPeriodoEnCiclo(const QString& cdFin, const QString& antes, const QString& nuevo, const QString& fase)
{
    return QStringLiteral("El Periodo de Liquidación de la Finca ") + cdFin + QStringLiteral(" es '") + antes
        + QStringLiteral("' y sus Facturas de Honorarios ya se han confeccionado (Fase ") + fase
        + QStringLiteral("): NO SE HA GRABADO el periodo '") + nuevo + QStringLiteral("'.") + SaltosDeLinea(2)
        + QStringLiteral("Liquide y contabilice este periodo con '") + antes
        + QStringLiteral("' y cambie después el Periodo de Liquidación");
}

QString textoComoEstaAhora()
{
    // The text says the window shows the property as it is now, and nothing here reloads it, so a
    // caller that receives Movida has to do so.
    return QStringLiteral("Se muestra la Finca como está ahora: repita su cambio si sigue siendo válido");
}

QString textoCampoCambiado(const QString& cdFin, const QString& campo)
{
    // `campo` arrives already translated by `rotulo` when the caller gave one.
    return QStringLiteral("Otro puesto ha cambiado «") + campo + QStringLiteral("» de la Finca ") + cdFin
        + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO. ") + textoComoEstaAhora();
}

QString textoCicloMovido(const QString& cdFin)
{
    return QStringLiteral("Otro puesto ha grabado o contabilizado la Finca ") + cdFin
        + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO. ") + textoComoEstaAhora();
}

QString textoFincaAnulada(const QString& cdFin)
{
    return QStringLiteral("Otro puesto ha anulado la Finca ") + cdFin
        + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO. ") + TextoAltaOtraVez(true);
}

// The row of Finca, inside the semaphore's transaction; false with the refusal in
// `s` (and `yaExiste` set for a new property another workstation added, `movida` for
// a stored property changed, deleted or its cycle moved on) or the error pending.
bool grabaFila(const PantallaFinca& p, qint32 propi, const Importe& honor, SalidaTrabajo& s, bool& yaExiste,
    bool& movida, const std::function<QString(const QString&)>& rotulo)
{
    const Base& kum = Estado().DaoBaseKum;
    const FilaFinca nueva = filaDePantalla(p, propi, QVariant::fromValue(honor));
    const CicloFinca* leido = p.Leido ? &*p.Leido : nullptr;
    const QString finca = kum.tabla(QStringLiteral("Finca"));
    if (!leido) {
        // Without a revision the row is not added, and the error is left pending with no refusal
        // text.
        const auto revision = NuevaRevisionLiq(0);
        if (!revision)
            return false;
        // CdFin and RevLiq are put around the shared field list only for the insert; they are not
        // in filaDePantalla, so the update neither compares nor writes them.
        switch (AnadeFilaSiNoExiste(kum, QStringLiteral("Finca"),
            QStringList { QStringLiteral("CdFin") } + nueva.campos + QStringList { QStringLiteral("RevLiq") },
            QVariantList { p.CdFin } + nueva.valores + QVariantList { *revision })) {
        case ResultadoAlta::Anadida:
            return true;
        case ResultadoAlta::YaExiste:
            // Made by another workstation since this window found no row.
            yaExiste = true;
            s.rechazo = TextoAltaPorOtro(QStringLiteral("la Finca"), p.CdFin, true);
            return false;
        case ResultadoAlta::Fallo:
            break;
        }
        return false;
    }

    // The lists in `c` all follow the order of campos: the new values from the boxes, the values
    // the loaded screen showed, and the raw values stored at the load.
    CambiosFila c { QStringLiteral("Finca"), QStringLiteral("CdFin = ?"), { p.CdFin }, leido->Recno, nueva.campos, {},
        nueva.valores };
    // The boxes against the screen the load gave, never against the row as it stands.
    if (!leido->Pantalla) {
        // A load record without its snapshot gives no base to tell edited boxes from untouched
        // ones, so the save stops with an error.
        PonErr(E_FAIL_, QStringLiteral("GrabaFinca"), QStringLiteral("Falta la Finca ") + p.CdFin + QStringLiteral(" como se leyó"));
        return false;
    }
    // Comparing with the screen keeps untouched boxes out of the update. A Null Observa loads as
    // an empty box, and both screens then give the same empty text although the stored value is
    // Null.
    c.mostrados = filaCargada(*leido->Pantalla).valores;
    for (const QString& campo : c.campos)
        c.cargados << leido->Guardados.value(campo.toLower());
    const QStringList cambiados = CamposCambiados(c);
    if (cambiados.contains(QStringLiteral("PeriLiq"))) {
        std::optional<QVariantList> fase;
        // The phase is read again under the semaphore, because another workstation may have run
        // the fees since the load. This refusal leaves `movida` false, so GrabaFinca returns
        // Rechazada.
        if (!PrimeraFila(kum,
                QStringLiteral("SELECT FaseLiq, PeriLiq FROM ") + finca + QStringLiteral(" WHERE CdFin = ?"),
                { p.CdFin }, fase))
            return false;
        // If the row is gone this check is passed over and GrabaCambiosFila below reports it as
        // Desaparecido.
        if (fase && cicloAbierto(fase->value(0).toString().trimmed())) {
            s.rechazo = textoPeriodoEnCiclo(
                p.CdFin, fase->value(1).toString(), p.PeriLiq, fase->value(0).toString().trimmed());
            return false;
        }
    }
    const SalidaCambios sc = GrabaCambiosFila(kum, c);
    switch (sc.resultado) {
    case ResultadoCambios::Grabado:
        break;
    case ResultadoCambios::Cambiado:
        movida = true;
        s.rechazo = textoCampoCambiado(p.CdFin, rotulo ? rotulo(sc.campo) : sc.campo);
        return false;
    case ResultadoCambios::Desaparecido:
        movida = true;
        s.rechazo = textoFincaAnulada(p.CdFin);
        return false;
    case ResultadoCambios::Fallo:
        return false;
    }
    // Editing only Observa, for example, leaves the revision alone, while editing the fee total
    // raises it. The row has already been updated at this point, so a false result relies on the
    // surrounding transaction being undone.
    if (std::any_of(cambiados.begin(), cambiados.end(), delCiclo)) {
        if (SubeRevisionLiq(p.CdFin, leido->RevLiq, s.rechazo))
            return true;
        // A refusal text means the loaded revision no longer stands, and it is replaced by the
        // message for this window; without one, the failure is an error left pending.
        if (!s.rechazo.isEmpty()) {
            movida = true;
            s.rechazo = textoCicloMovido(p.CdFin);
        }
        return false;
    }
    return true;
}

// The property's own account copied into each sub-account; false with the error
// pending. A missing account writes nothing and is told in `sinCuenta`.
bool grabaSubcuentas(const QString& cdFin, const QString& cdCt, bool& sinCuenta)
{
    const Base& dalvex = Estado().ConexionDalVex;
    fincas::Filas cuenta;
    const QString tCuenta = dalvex.tabla(QStringLiteral("Cuenta"));
    if (!fincas::LeeFilas(dalvex,
            QStringLiteral("SELECT * FROM ") + tCuenta + QStringLiteral(" WHERE CdCt = ?"), { cdCt }, cuenta))
        return false;
    // Returns true so that the row of Finca is still kept; GrabaFinca turns the flag into
    // SinCuenta.
    if (cuenta.filas.isEmpty()) {
        sinCuenta = true;
        return true;
    }
    QStringList nombres;
    QVariantList modelo;
    int iCdCt = -1;
    for (int i = 0; i < cuenta.campos.count(); ++i) {
        const QString n = cuenta.campos.fieldName(i);
        // The row number is left out of the copy because it identifies a single row. Positions in
        // `nombres` can therefore differ from those in the cursor, and so iCdCt is taken from the
        // size of `nombres`: with RECNO, CdCt, TxCt it is 0, not 1.
        if (fincas::EsRecno(n))
            continue;
        if (n.compare(QLatin1String("CdCt"), Qt::CaseInsensitive) == 0)
            iCdCt = int(nombres.size());
        nombres << n;
        modelo << cuenta.filas.first().value(i);
    }
    QStringList asigna;
    for (const QString& n : nombres)
        asigna << n + QStringLiteral(" = ?");
    // The three statements are prepared once and run again for each sub-account with new values.
    fincas::Preparada busca(
        dalvex, QStringLiteral("SELECT RECNO FROM ") + tCuenta + QStringLiteral(" WHERE CdCt = ?"));
    fincas::Preparada cambia(dalvex,
        QStringLiteral("UPDATE ") + tCuenta + QStringLiteral(" SET ") + asigna.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE RECNO = ?"));
    fincas::Preparada anade(dalvex,
        QStringLiteral("INSERT INTO ") + tCuenta + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (")
            + QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'));
    // Checked together before the loop, so a statement that fails to prepare stops the work before
    // any sub-account is written.
    if (!busca.valida() || !cambia.valida() || !anade.valida())
        return false;
    for (const QString& mayor : MayoresSubcuentasFinca()) {
        QVariantList v = modelo;
        // Starts from a fresh copy of the model and changes only the account code, so every other
        // field of an existing sub-account is overwritten with that of the property's account.
        v[iCdCt] = CodigoCuentaFinca(mayor, cdFin);
        if (!busca.ejecuta({ v.at(iCdCt) }))
            return false;
        const bool hay = busca.q().next();
        const QVariant recno = hay ? busca.q().value(0) : QVariant();
        // Ends the open result before the write and before the next search; the row number has to
        // be read first.
        busca.q().finish();
        // The update takes the values in the order of `nombres` and then the row number for its
        // WHERE; the insert takes the values alone.
        if (!(hay ? cambia.ejecuta(v + QVariantList { recno }) : anade.ejecuta(v)))
            return false;
    }
    return true;
}

} // namespace

// Rejects bad text and numbers first, then hands the writing to TrabajaBajoSemaforo as one job,
// and finally turns its outcome and the flags set by the job into the result.
GrabacionFinca GrabaFinca(const PantallaFinca& p, const QString& cdCt, std::chrono::milliseconds espera,
    const std::function<QString(const QString&)>& rotulo)
{
    const Base& kum = Estado().DaoBaseKum;
    {
        QStringList campos { QStringLiteral("SeConFin"), QStringLiteral("Sufijo"), QStringLiteral("PeriLiq"),
            QStringLiteral("TxProvFon"), QStringLiteral("TxResLegal"), QStringLiteral("Observa") };
        QVariantList valores { p.SeConFin, p.Sufijo, p.PeriLiq, p.TxProvFon, p.TxResLegal, p.Observa };
        for (int i = 1; i <= 8; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            campos << QStringLiteral("Servi") + n << QStringLiteral("Presi") + n;
            valores << p.Servi[size_t(i)] << p.Presi[size_t(i)];
        }
        QString campo = CampoConCaracterControl(kum, QStringLiteral("Finca"), campos, valores);
        // Stops at the first field found. Column texts are checked as well, although grabaFila
        // does not write them, so a control character in one of them stops the save.
        for (int i = 1; i <= 8 && campo.isEmpty(); ++i)
            if (TieneCaracterControl(p.TxCol[size_t(i)]))
                campo = CampoConCaracterControl(
                    kum, QStringLiteral("TxDeCol"), { QStringLiteral("TxDeCol") }, { p.TxCol[size_t(i)] });
        if (!campo.isEmpty()) {
            PonErrCaracterControl(campo);
            MuestraErrorProducido();
            return GrabacionFinca::Fallida;
        }
    }
    const auto propi = LeeEnteroRegional(p.NdPropi);
    const auto honor = LeeImporte(p.ToHonor);
    // grabaFila takes a qint32, so a count such as 3000000000, above 2147483647, is refused here
    // instead of being cut by the cast.
    if (!propi || !honor || *propi < INT32_MIN || *propi > INT32_MAX) {
        PonErr(13, QStringLiteral("GrabaFinca"), QStringLiteral("No coinciden los tipos"));
        MuestraErrorProducido();
        return GrabacionFinca::Fallida;
    }
    // Set inside the job through references and read after it ends.
    bool sinCuenta = false;
    bool yaExiste = false;
    bool movida = false;
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaFinca");
    t.semaforo = Estado().ConexionDalVex;
    t.espera = espera;
    t.sinSemaforo = QStringLiteral("No se ha podido poner el semaforo");
    t.trabajo = [&](SalidaTrabajo& s) {
        // Cleared on entry so that a new run of the job does not inherit the outcome of an earlier
        // one.
        sinCuenta = false;
        movida = false;
        // The section the checks found, read again under the lock.
        const auto falta = FaltaRegistro(Estado().ConexionDalVex,
            { QStringLiteral("Secion"), QStringLiteral("CdSe"), QStringLiteral("la"),
                QStringLiteral("Sección") },
            { p.SeConFin }, {}, QStringLiteral("grabar la Finca"));
        // An empty text means the section exists. If the check itself failed, `rechazo` stays
        // empty, as grabaFila leaves it for errors; otherwise it carries the message.
        if (!falta || !falta->isEmpty()) {
            s.rechazo = falta.value_or(QString());
            return false;
        }
        // The sub-accounts are attempted only once the row has been accepted.
        return grabaFila(p, qint32(*propi), *honor, s, yaExiste, movida, rotulo) && grabaSubcuentas(p.CdFin, cdCt, sinCuenta);
    };
    switch (TrabajaBajoSemaforo(t)) {
    case FinTrabajo::Hecho:
        break;
    case FinTrabajo::Rechazado:
        if (yaExiste)
            return GrabacionFinca::YaExiste;
        return movida ? GrabacionFinca::Movida : GrabacionFinca::Rechazada;
    default:
        return GrabacionFinca::Fallida;
    }
    // Told after the job has finished, so the message box does not wait for the user inside it.
    if (sinCuenta) {
        const QString texto = QStringLiteral("¿Porqué no existe la Cuenta ") + cdCt + QLatin1Char('?');
        MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(5), vbOKOnly + vbCritical, texto);
        return GrabacionFinca::SinCuenta;
    }
    return GrabacionFinca::Grabada;
}

} // namespace velmor
