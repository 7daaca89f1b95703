/*
 * Loads, checks, saves and deletes one owner row of a property, and carries the owner's name over
 * to the ledger account. One field map, camposGuardados, serves both directions: loading uses it
 * to keep the raw stored values, and saving uses it for the new values and for those the window
 * was given, so the lists match by position. Saving and deleting run as jobs under the semaphore
 * of the accounting connection. Changing an existing owner needs the record that CargaPropietario
 * returned, because its row number, stored values and revision are what the save is checked
 * against.
 */
#include "properties/FunPropi.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "masters/FunFicherosGenerales.h"
#include "properties/FunKum.h"
#include "properties/RevisionLiq.h"
#include "shell/FunMantenimiento.h"

#include <algorithm>

namespace velmor {

namespace {

const Base& kum() { return Estado().DaoBaseKum; }
const Base& dalVex() { return Estado().ConexionDalVex; }
const Base& velmorBase() { return Estado().ConexionVelmor; }

QString de(const Base& b, const char* tabla) { return b.tabla(QLatin1String(tabla)); }

// A text for a text field: the empty string, never Null.
QVariant texto(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

QString textoDe(const RsBase& rs, const QString& campo)
{
    const QVariant v = rs.valor(campo);
    return v.isNull() ? QString() : v.toString();
}

// An empty text is not a number, which keeps CodigoGuardado from turning a blank code into "000".
bool esNumero(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The first column of the first row; error box and nothing on a failed read.
std::optional<QVariant> primerValor(const Base& b, const QString& sql, const QVariantList& valores)
{
    auto q = Consulta(b, sql, valores);
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // No row gives nothing, while a row whose column is Null gives a Null QVariant. Callers depend
    // on the difference: TextoPais words the two cases apart, and the Existe functions look only
    // at has_value.
    if (!q->next())
        return std::nullopt;
    return q->value(0);
}

// Province and town names of a loaded block, as the look-ups of loading leave them.
void completaGeografia(DireccionPropi& d)
{
    // The stored province name stays when the look-up finds no row or a Null name.
    if (const auto provi = LeeProvinciaPropi(d.cdPais, d.cdProvi); provi && !provi->isNull())
        d.txProvi = provi->toString();
    const QList<QVariant> munis = LeeMunicipios(d.cdPais, d.cdProvi, d.cdMuni);
    // Only a single named town replaces the stored name. With several towns under one postal code
    // there is no telling which is meant, so the stored name stays, as it does when the one town
    // has a Null name.
    if (munis.isEmpty())
        d.txMuni = MunicipioInexistente();
    else if (munis.size() == 1 && !munis.first().isNull())
        d.txMuni = munis.first().toString();
}

// The order of this list is a contract: names, new values, shown values and stored values are
// paired by index. A field added here is both saved and compared, so CargaPropietario must also
// read it into the record, or an untouched owner would no longer carry its stored value.
QList<QPair<QString, QVariant>> camposGuardados(const RegistroPropi& r)
{
    QList<QPair<QString, QVariant>> c;
    for (int b = 0; b < 3; ++b) {
        const QString s = SufijoBloque(b);
        const DireccionPropi& d = r.dir[b];
        c << qMakePair(QStringLiteral("CdPais") + s, texto(d.cdPais)) << qMakePair(QStringLiteral("Nif") + s, texto(d.nif))
          << qMakePair(QStringLiteral("Tx") + s, texto(d.txNif)) << qMakePair(QStringLiteral("Dir") + s, texto(d.direc))
          << qMakePair(QStringLiteral("CdProvi") + s, texto(d.cdProvi))
          << qMakePair(QStringLiteral("Provi") + s, texto(d.txProvi))
          << qMakePair(QStringLiteral("CdMuni") + s, texto(d.cdMuni))
          << qMakePair(QStringLiteral("Muni") + s, texto(d.txMuni))
          << qMakePair(QStringLiteral("Telefo") + s, texto(d.tele))
          << qMakePair(QStringLiteral("DirMail") + s, texto(d.dirMail));
        // The third block has no bank data, and r.banco has only two elements, so index 2 would
        // run past its end.
        if (b < 2) {
            const BancoPropi& k = r.banco[b];
            c << qMakePair(QStringLiteral("TituCta") + s, texto(k.tituCta))
              << qMakePair(QStringLiteral("CccCta") + s, texto(k.ccc()))
              << qMakePair(QStringLiteral("ReferBco") + s, texto(k.referBco))
              << qMakePair(QStringLiteral("EnvRb") + s, texto(k.envRb));
        }
    }
    c << qMakePair(QStringLiteral("PagoLiqOrdi"), texto(PagoGuardado(r.pagador[LiqOrdinaria])))
      << qMakePair(QStringLiteral("PagoLiqExtr"), texto(PagoGuardado(r.pagador[LiqExtraordinaria])))
      << qMakePair(QStringLiteral("PagoLiqDepo"), texto(PagoGuardado(r.pagador[LiqDeposito])))
      << qMakePair(QStringLiteral("NumDeRgtro"), texto(r.numDeRgtro));
    for (int i = 0; i < 4; ++i)
        c << qMakePair(QStringLiteral("TxLocal0%1").arg(i + 1), texto(r.local[i]));
    for (int i = 0; i < 8; ++i)
        c << qMakePair(QStringLiteral("Obser0%1").arg(i + 1), texto(r.obser[i]));
    c << qMakePair(QStringLiteral("CoefParti"), QVariant::fromValue(r.coefParti))
      << qMakePair(QStringLiteral("ImProvFon"), QVariant::fromValue(r.imProvFon))
      << qMakePair(QStringLiteral("ImResLegal"), QVariant::fromValue(r.imResLegal))
      << qMakePair(QStringLiteral("Deposi"), QVariant::fromValue(r.deposi))
      << qMakePair(QStringLiteral("PaHonor"), QVariant::fromValue(r.paHonor))
      << qMakePair(QStringLiteral("NdGtosPart"), QVariant(r.ndGtosPart));
    return c;
}

} // namespace

MayoresPropi MayoresDeSesion()
{
    const EstadoSesion& e = Estado();
    MayoresPropi m;
    // The roots checked by the configuration check, else the application's settings.
    m.mayorFinca = !e.MayorFinca.isEmpty() ? e.MayorFinca : VlrIniMayorFinca(QStringLiteral("G"));
    m.mayorPropietario = !e.MayorPropietario.isEmpty() ? e.MayorPropietario : VlrIniMayorPropietario(QStringLiteral("G"));
    m.longTit4 = LongTit4Kum();
    return m;
}

QString CodigoGuardado(const QString& t)
{
    QString c = t.trimmed().toUpper();
    // Only short numbers are padded: "7" becomes "007" and " 12" becomes "012", while "a1" becomes
    // "A1" and an empty code stays empty. Applying it to its own result changes nothing, so codes
    // may pass through it more than once, as they do when GrabaPropietario builds the account
    // code.
    if (c.size() < 3 && esNumero(c))
        c = c.rightJustified(3, QLatin1Char('0'));
    return c;
}

// Measures the code as typed, before any padding: "7" is incomplete here although CodigoGuardado
// would make it "007".
bool CodigoCompleto(const QString& t) { return t.trimmed().size() == 3; }

QString CodigoCuentaFinca(const MayoresPropi& m, const QString& cdFin) { return m.mayorFinca + CodigoGuardado(cdFin); }

QString CodigoCuentaPropietario(const MayoresPropi& m, const QString& cdFin, const QString& cdPro)
{
    // With the prefix 4302, property "15" and owner "7" give 4302015007.
    return m.mayorPropietario + CodigoGuardado(cdFin) + CodigoGuardado(cdPro);
}

QString PagoGuardado(Pagador p)
{
    // Only the owner block's tick is "P"; clear and grey alike are "C".
    return p == Pagador::Propietario ? QStringLiteral("P") : QStringLiteral("C");
}

Pagador PagadorGuardado(const QVariant& v)
{
    // The comparison is exact, so "p" counts as the correspondence block. Pagador::Ninguno does
    // not survive a save: it is stored as "C" and comes back as Correspondencia.
    return !v.isNull() && v.toString() == QLatin1String("P") ? Pagador::Propietario : Pagador::Correspondencia;
}

// mid past the end of the text gives an empty part, so a short code fills the parts from the left:
// "12345678" sets clv1 to "1234" and clv2 to "5678" and leaves dc and ctaCte empty.
void BancoPropi::ponCcc(const QString& ccc)
{
    clv1 = ccc.mid(0, 4);
    clv2 = ccc.mid(4, 4);
    dc = ccc.mid(8, 2);
    ctaCte = ccc.mid(10, 10);
}

// The suffixes complete column names of the Propi table, such as CdProvi + Corre, so they must
// match the table exactly. The index is not checked; callers keep it between 0 and 2.
QString SufijoBloque(int bloque)
{
    static const QString s[] = { QStringLiteral("Propi"), QStringLiteral("Corre"), QStringLiteral("OtraD") };
    return s[bloque];
}

RegistroPropi PropietarioNuevo(const QString& cdFin, const QString& cdPro)
{
    RegistroPropi r;
    // The codes are kept as given; GrabaPropietario puts them in stored form when it writes.
    r.cdFin = cdFin;
    r.cdPro = cdPro;
    for (DireccionPropi& d : r.dir)
        d.cdPais = QStringLiteral("ES");
    return r;
}

std::optional<QVariant> LeePaisPropi(const QString& cdPais)
{
    const Base& b = velmorBase();
    return primerValor(b, QStringLiteral("SELECT TxPais FROM ") + de(b, "Paises") + QStringLiteral(" WHERE CdPais = ?"),
                       { texto(cdPais) });
}

QString TextoPais(const QString& cdPais)
{
    const auto p = LeePaisPropi(cdPais);
    if (!p)
        return QStringLiteral("Pais Inexistente");
    if (p->isNull())
        return QStringLiteral("Pais con Nombre Nulo");
    return p->toString();
}

std::optional<QVariant> LeeProvinciaPropi(const QString& cdPais, const QString& cdProvi)
{
    const Base& b = velmorBase();
    return primerValor(b,
                       QStringLiteral("SELECT TxProvi FROM ") + de(b, "Provincias")
                           + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ?"),
                       { texto(cdPais), texto(cdProvi) });
}

QList<QVariant> LeeMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    const Base& b = velmorBase();
    QList<QVariant> r;
    auto rs = AbreRecordsetLectura(b,
                                   QStringLiteral("SELECT TxMuni FROM ") + de(b, "Municipios")
                                       + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? AND CdMuni = ?"),
                                   { texto(cdPais), texto(cdProvi), texto(cdMuni) });
    // A failed read and a postal code without towns both end as an empty list, for which
    // completaGeografia puts the MunicipioInexistente text in the town name.
    if (!rs)
        return r;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        r << rs->valor(QStringLiteral("TxMuni"));
    return r;
}

QString MunicipioInexistente() { return QStringLiteral("Código Postal o Municipio INEXISTENTE"); }

CuentaPropi LeeCuenta(const QString& cdCt)
{
    const Base& b = dalVex();
    const auto v = primerValor(b, QStringLiteral("SELECT TxCt FROM ") + de(b, "Cuenta") + QStringLiteral(" WHERE CdCt = ?"),
                               { texto(cdCt) });
    // An account with a Null title still has existe set, so the callers can tell a nameless
    // account from a missing one. A failed read comes out as missing.
    return v ? CuentaPropi { true, *v } : CuentaPropi {};
}

namespace {

QString textoCuenta(const CuentaPropi& c, const QString& quien)
{
    // Existence has to be tested first: the txCt of a missing account is Null as well, and would
    // otherwise be reported as a null name.
    if (!c.existe)
        return quien + QStringLiteral(" Inexistente en Contabilidad");
    if (c.txCt.isNull())
        return quien + QStringLiteral(" con Nombre Nulo en Contabilidad");
    const QString t = c.txCt.toString();
    return t.isEmpty() ? quien + QStringLiteral(" con Nombre Vacio en Contabilidad") : t;
}

// The box of the start test: six line breaks around the message, which is its title.
void avisoInicio(const QString& mensaje)
{
    MuestraCaja(SaltosDeLinea(6) + mensaje + SaltosDeLinea(6), vbOKOnly + vbInformation, mensaje);
}

} // namespace

QString TextoCuentaFinca(const CuentaPropi& c) { return textoCuenta(c, QStringLiteral("Finca")); }
QString TextoCuentaPropietario(const CuentaPropi& c) { return textoCuenta(c, QStringLiteral("Propietario")); }

bool ExisteFinca(const QString& cdFin)
{
    const Base& b = kum();
    // The row number is selected only to see whether a row comes back; its value is not used.
    return primerValor(b, QStringLiteral("SELECT RECNO FROM ") + de(b, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
                       { texto(CodigoGuardado(cdFin)) })
        .has_value();
}

bool ExistePropietario(const QString& cdFin, const QString& cdPro)
{
    const Base& b = kum();
    return primerValor(b,
                       QStringLiteral("SELECT RECNO FROM ") + de(b, "Propi")
                           + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                       { texto(CodigoGuardado(cdFin)), texto(CodigoGuardado(cdPro)) })
        .has_value();
}

std::array<QString, 8> TitulosColumnas(const QString& cdFin)
{
    std::array<QString, 8> t;
    const Base& b = kum();
    // Columns without a row keep an empty title, and so do all eight when the recordset cannot be
    // opened.
    auto rs = AbreRecordsetLectura(b,
                                   QStringLiteral("SELECT CdCol, TxDeCol FROM ") + de(b, "TxDeCol")
                                       + QStringLiteral(" WHERE CdFin = ? AND CdCol BETWEEN 1 AND 8"),
                                   { texto(CodigoGuardado(cdFin)) });
    if (!rs)
        return t;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const qint64 col = rs->entero(QStringLiteral("CdCol"));
        // The query already limits CdCol, and this test keeps the index between 0 and 7 whatever
        // the conversion to a number gives. Column 3 goes to t[2].
        if (col >= 1 && col <= 8)
            t[col - 1] = textoDe(*rs, QStringLiteral("TxDeCol"));
    }
    return t;
}

bool ControlaCuentaYFinca(const MayoresPropi& m, const QString& cdFin, const QString& cdPro)
{
    // The first test that fails decides the message, so an owner lacking both account and property
    // is told only about the account. The property is looked up last, and only when the account
    // has a usable title.
    const CuentaPropi c = LeeCuenta(CodigoCuentaPropietario(m, cdFin, cdPro));
    QString mensaje;
    if (!c.existe)
        mensaje = QStringLiteral("No existe Cuenta Contable del Propietario");
    else if (c.txCt.isNull())
        mensaje = QStringLiteral("Propietario con titulo nulo en Contabilidad");
    else if (c.txCt.toString().isEmpty())
        mensaje = QStringLiteral("Cuenta propietario con Titulo Vacio");
    else if (!ExisteFinca(cdFin))
        mensaje = QStringLiteral("Dar de Alta la Finca antes que altas de propietarios");
    if (mensaje.isEmpty())
        return true;
    avisoInicio(mensaje);
    return false;
}

std::optional<RegistroPropi> CargaPropietario(const QString& cdFin, const QString& cdPro)
{
    const Base& b = kum();
    const QString fin = CodigoGuardado(cdFin);
    const QString pro = CodigoGuardado(cdPro);
    auto rs = AbreRecordsetLectura(
        b, QStringLiteral("SELECT * FROM ") + de(b, "Propi") + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
        { texto(fin), texto(pro) });
    if (!rs || rs->vacio())
        return std::nullopt;
    rs->MoveFirst();
    RegistroPropi r;
    // The record carries the codes in stored form, not as the caller typed them.
    r.cdFin = fin;
    r.cdPro = pro;
    for (int i = 0; i < 3; ++i) {
        const QString s = SufijoBloque(i);
        DireccionPropi& d = r.dir[i];
        const QVariant pais = rs->valor(QStringLiteral("CdPais") + s);
        // Only a Null country becomes "ES"; an empty one stays empty.
        d.cdPais = pais.isNull() ? QStringLiteral("ES") : pais.toString();
        d.nif = textoDe(*rs, QStringLiteral("Nif") + s);
        d.txNif = textoDe(*rs, QStringLiteral("Tx") + s);
        d.direc = textoDe(*rs, QStringLiteral("Dir") + s);
        d.cdProvi = textoDe(*rs, QStringLiteral("CdProvi") + s);
        d.txProvi = textoDe(*rs, QStringLiteral("Provi") + s);
        d.cdMuni = textoDe(*rs, QStringLiteral("CdMuni") + s);
        d.txMuni = textoDe(*rs, QStringLiteral("Muni") + s);
        d.tele = textoDe(*rs, QStringLiteral("Telefo") + s);
        d.dirMail = textoDe(*rs, QStringLiteral("DirMail") + s);
        // Has to follow the reads above: the country, province and town codes are its search keys,
        // and the stored names are what remains when a look-up gives no name.
        completaGeografia(d);
        if (i < 2) {
            BancoPropi& k = r.banco[i];
            k.tituCta = textoDe(*rs, QStringLiteral("TituCta") + s);
            k.ponCcc(textoDe(*rs, QStringLiteral("CccCta") + s));
            k.referBco = textoDe(*rs, QStringLiteral("ReferBco") + s);
            k.envRb = textoDe(*rs, QStringLiteral("EnvRb") + s);
        }
    }
    r.pagador[LiqOrdinaria] = PagadorGuardado(rs->valor(QStringLiteral("PagoLiqOrdi")));
    r.pagador[LiqExtraordinaria] = PagadorGuardado(rs->valor(QStringLiteral("PagoLiqExtr")));
    r.pagador[LiqDeposito] = PagadorGuardado(rs->valor(QStringLiteral("PagoLiqDepo")));
    for (int i = 0; i < 4; ++i)
        r.local[i] = textoDe(*rs, QStringLiteral("TxLocal0%1").arg(i + 1));
    for (int i = 0; i < 8; ++i)
        r.obser[i] = textoDe(*rs, QStringLiteral("Obser0%1").arg(i + 1));
    r.numDeRgtro = textoDe(*rs, QStringLiteral("NumDeRgtro"));
    r.coefParti = rs->importe(QStringLiteral("CoefParti"));
    r.imProvFon = rs->importe(QStringLiteral("ImProvFon"));
    r.imResLegal = rs->importe(QStringLiteral("ImResLegal"));
    r.deposi = rs->importe(QStringLiteral("Deposi"));
    r.paHonor = rs->importe(QStringLiteral("PaHonor"));
    r.ndGtosPart = int(rs->entero(QStringLiteral("NdGtosPart")));
    r.recno = rs->entero(QStringLiteral("RECNO"));
    // The raw column values are kept, Nulls included, because the record itself may already differ
    // from the row: a Null country reads "ES" in it, and province and town names may come from the
    // look-ups. Only the field name of each pair is used here.
    for (const auto& [campo, valor] : camposGuardados(r))
        r.guardados << rs->valor(campo);
    bool ok = false;
    // When no revision can be obtained, revLiq is 0 and the owner is still returned.
    r.revLiq = LeeRevisionLiq(fin, ok).value_or(0);

    auto partes = AbreRecordsetLectura(b,
                                       QStringLiteral("SELECT CdCol, ParDeCol FROM ") + de(b, "ParteProp")
                                           + QStringLiteral(" WHERE CdFin = ? AND CdPro = ? AND CdCol BETWEEN 1 AND 8"),
                                       { texto(fin), texto(pro) });
    // The parts are only for display and are not in camposGuardados, so failing to open them does
    // not stop the load; parCol then keeps its initial values.
    if (partes)
        for (partes->MoveFirst(); !partes->EOF_(); partes->MoveNext()) {
            const qint64 col = partes->entero(QStringLiteral("CdCol"));
            if (col >= 1 && col <= 8)
                r.parCol[col - 1] = partes->importe(QStringLiteral("ParDeCol"));
        }
    return r;
}

namespace
{

// Used when the stored value of a field is no longer the loaded one. The text says that the owner
// is shown as it stands now, so a caller that gets Rechazado has to load the owner again.
QString textoCampoCambiado(const QString& campo, const QString& fin, const QString& pro)
{
    return QStringLiteral("Otro puesto ha cambiado «") + campo + QStringLiteral("» del Propietario ") + fin
        + QLatin1Char(' ') + pro + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO.")
        + SaltosDeLinea(2)
        + QStringLiteral("Se muestra el Propietario como está ahora: repita su cambio si sigue siendo válido");
}

} // namespace

// Refuses control characters and a change without its loaded record before taking the semaphore,
// then runs escribe as the job and translates its outcome. Whether the owner is added or changed
// depends on cargado alone; esNuevo only tells a legitimate missing cargado from a forgotten one.
ResultadoPropi GrabaPropietario(const RegistroPropi& r, bool esNuevo, const MayoresPropi& m,
    const RegistroPropi* cargado, const std::function<QString(const QString&)>& rotulo)
{
    const Base& b = kum();
    const QString fin = CodigoGuardado(r.cdFin);
    const QString pro = CodigoGuardado(r.cdPro);
    const QList<QPair<QString, QVariant>> campos = camposGuardados(r);
    CambiosFila cambios { QStringLiteral("Propi"), QStringLiteral("CdFin = ? AND CdPro = ?"), { fin, pro }, 0, {}, {}, {} };
    for (const auto& [campo, valor] : campos) {
        cambios.campos << campo;
        cambios.nuevos << valor;
    }
    // A refusal of the data is the user's to mend: a message, not the error box.
    if (const QString c = CampoConCaracterControl(b, QStringLiteral("Propi"), cambios.campos, cambios.nuevos);
        !c.isEmpty()) {
        PonErrCaracterControl(rotulo ? u'«' + rotulo(c) + u'»' : c);
        // The message is copied out before LimpiaErr empties the error, and the error is cleared
        // so that this refusal does not stay pending.
        const QString texto = Err().descripcion;
        LimpiaErr();
        MuestraMensaje(texto, vbExclamation);
        return ResultadoPropi::Fallo;
    }
    // A change is checked against what was loaded, never against the row as it stands.
    if (!esNuevo && !cargado) {
        PonErr(E_FAIL_, QStringLiteral("GrabaPropietario"),
            QStringLiteral("Falta el Propietario ") + fin + QLatin1Char(' ') + pro + QStringLiteral(" como se leyó"));
        MuestraErrorProducido();
        return ResultadoPropi::Fallo;
    }
    bool ciclo = false;
    if (cargado) {
        cambios.recno = cargado->recno;
        // The loaded record goes through the same field map as the new one, so what loading filled
        // in does not pass for an edit. If the stored country is Null and the window leaves it at
        // "ES", the shown and new values are both "ES" and only guardados holds the Null.
        for (const auto& [campo, valor] : camposGuardados(*cargado))
            cambios.mostrados << valor;
        cambios.cargados = cargado->guardados;
        const QStringList cambiados = CamposCambiados(cambios);
        // Of the saved fields, only the deposit and the fee bring in the cycle's revision; a
        // change of the coefficient, for example, leaves it alone.
        ciclo = cambiados.contains(QStringLiteral("Deposi")) || cambiados.contains(QStringLiteral("PaHonor"));
    }

    // These two flags carry out of the job what its final state cannot express: a row that has
    // gone, and a refusal due to codes already taken.
    bool desaparecido = false;
    bool yaExiste = false;
    // Returning false abandons the whole save; a text in s.rechazo makes it a refusal with that
    // message. The lambda holds references to locals of this function, so it must not outlive the
    // call.
    const auto escribe = [&](SalidaTrabajo& s) {
        // Tells whether the ledger title has to be written: yes for a new owner, and for a change
        // only when the name of the owner block was among the fields written.
        bool nombre = true;
        if (!cargado) {
            // The property the new owner hangs on, read again under the lock.
            const auto falta = FaltaRegistro(b,
                { QStringLiteral("Finca"), QStringLiteral("CdFin"), QStringLiteral("la"),
                    QStringLiteral("Finca") },
                { fin }, {}, QStringLiteral("grabar sus Propietarios"));
            // There are three answers: nothing when the check itself failed, a text when the
            // property is missing, and an empty text when it is there. Only the last lets the save
            // go on; a failed check leaves the refusal text empty.
            if (!falta || !falta->isEmpty()) {
                s.rechazo = falta.value_or(QString());
                return false;
            }
            // The keys go ahead of the mapped fields in both lists, so that names and values stay
            // paired; camposGuardados does not contain them.
            QStringList nombres { QStringLiteral("CdFin"), QStringLiteral("CdPro") };
            QVariantList valores { fin, pro };
            nombres << cambios.campos;
            valores << cambios.nuevos;
            switch (AnadeFilaSiNoExiste(b, QStringLiteral("Propi"), nombres, valores)) {
            case ResultadoAlta::Anadida:
                break;
            case ResultadoAlta::YaExiste:
                yaExiste = true;
                s.rechazo = TextoAltaPorOtro(QStringLiteral("el Propietario"), fin + QLatin1Char(' ') + pro);
                return false;
            case ResultadoAlta::Fallo:
                return false;
            }
        } else {
            // The field first, so that a fee or deposit another workstation changed is
            // named; then the cycle's revision.
            const SalidaCambios sc = GrabaCambiosFila(b, cambios);
            switch (sc.resultado) {
            case ResultadoCambios::Grabado:
                break;
            case ResultadoCambios::Cambiado:
                s.rechazo = textoCampoCambiado(rotulo ? rotulo(sc.campo) : sc.campo, fin, pro);
                return false;
            case ResultadoCambios::Desaparecido:
                desaparecido = true;
                // The box for this case is shown further down, once the job has returned, and
                // desaparecido is what triggers it.
                s.avisado = true;
                return false;
            case ResultadoCambios::Fallo:
                return false;
            }
            // Compares with the revision read at load time, not a fresh one, so a cycle that moved
            // on since then stops the save. This comes after the row has been written, and
            // returning false undoes that write too.
            if (ciclo && !SubeRevisionLiq(fin, cargado->revLiq, s.rechazo))
                return false;
            nombre = sc.escritos.contains(QStringLiteral("Tx") + SufijoBloque(0));
        }
        // With the name unchanged there is nothing to carry over, and the account's title is left
        // as it is.
        if (!nombre)
            return true;
        const Base& c = dalVex();
        // The name comes from a field of another table, so it is fitted to Cuenta.TxCt before
        // being written there.
        const QString txCt = CortaAlCampo(c, QStringLiteral("Cuenta"), QStringLiteral("TxCt"), r.dir[0].txNif);
        // The outcome of this update is the outcome of the job: if it fails, the owner's row is
        // not kept either, so the row and the account title do not drift apart.
        return Ejecuta(c, QStringLiteral("UPDATE ") + de(c, "Cuenta") + QStringLiteral(" SET TxCt = ? WHERE CdCt = ?"),
            { texto(txCt), CodigoCuentaPropietario(m, fin, pro) });
    };

    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaPropietario");
    // The semaphore belongs to the accounting connection although the owner's row lives in the
    // other base; AnulaPropietario takes the same one, so saves and deletions exclude each other.
    t.semaforo = dalVex();
    t.sinSemaforo = QStringLiteral("No se ha podido poner el semaforo");
    t.trabajo = escribe;
    t.muestraRechazo = [](const QString& texto) { MuestraMensaje(texto, vbExclamation); };
    const FinTrabajo acabado = TrabajaBajoSemaforo(t);
    // Tested before the final state, which would not tell a vanished row from other unsuccessful
    // endings.
    if (desaparecido) {
        AvisaPropietarioAnuladoPorOtro(fin, pro);
        return ResultadoPropi::Desaparecido;
    }
    switch (acabado) {
    case FinTrabajo::Hecho:
        return ResultadoPropi::Hecho;
    case FinTrabajo::Rechazado:
        // Both cases have already shown their text through muestraRechazo; the separate result
        // lets the caller know that the codes are taken.
        return yaExiste ? ResultadoPropi::YaExiste : ResultadoPropi::Rechazado;
    default:
        return ResultadoPropi::Fallo;
    }
}

ResultadoPropi AnulaPropietario(const QString& cdFin, const QString& cdPro)
{
    const Base& b = kum();
    const QString fin = CodigoGuardado(cdFin);
    const QString pro = CodigoGuardado(cdPro);
    bool desaparecido = false;
    TrabajoSemaforo t;
    t.origen = QStringLiteral("AnulaPropietario");
    t.semaforo = dalVex();
    t.sinSemaforo = QStringLiteral("No se ha podido poner el semaforo");
    // The owner's row alone: his parts and his ledger account stay.
    t.trabajo = [&](SalidaTrabajo& s) {
        // A DELETE that matches no row is not an SQL error, so the row count is the only sign that
        // the owner had already gone.
        int filas = 0;
        if (!Ejecuta(b,
                QStringLiteral("DELETE FROM ") + de(b, "Propi") + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                { fin, pro }, &filas))
            return false;
        if (filas == 0) {
            // This function shows no box for a vanished owner; the caller learns of it from the
            // Desaparecido result.
            desaparecido = true;
            s.avisado = true;
            return false;
        }
        return true;
    };
    const FinTrabajo acabado = TrabajaBajoSemaforo(t);
    if (desaparecido)
        return ResultadoPropi::Desaparecido;
    // The job sets no refusal text, so any ending other than Hecho or a vanished row is reported
    // as Fallo.
    return acabado == FinTrabajo::Hecho ? ResultadoPropi::Hecho : ResultadoPropi::Fallo;
}

void AvisaPropietarioAnuladoPorOtro(const QString& cdFin, const QString& cdPro)
{
    // The codes are printed as received; GrabaPropietario passes them in stored form, so owner 7
    // of property 15 reads "015 007".
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Otro puesto ha anulado el Propietario ") + cdFin + QLatin1Char(' ')
            + cdPro + QStringLiteral(" mientras tanto: NO SE HA GRABADO. ") + TextoAltaOtraVez()
            + SaltosDeLinea(3),
        vbOKOnly + vbCritical, QStringLiteral("Propietario Anulado por otro Puesto"));
}

void AvisaPropietarioDesaparecido()
{
    MuestraCaja(SaltosDeLinea(7) + QStringLiteral("El Propietario  ¡¡¡ HA DESAPARECIDO !!! ") + SaltosDeLinea(5),
                vbOKOnly + vbCritical, QStringLiteral("Propietario Desaparecido"));
}

// Four decimals are always shown and at least one digit before them, so 2.5 gets the decimals 5000
// and a value below one keeps its leading zero.
QString FormatoCoeficiente(const Importe& i) { return FormateaImporte(i, QStringLiteral("#0.0000")); }

} // namespace velmor
