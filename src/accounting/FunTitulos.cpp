/*
 * Checks, saves and deletes the ledger titles of table Titulo, whose level from 1 to 4 follows
 * from the length of their code. A save is meant to go in two steps: ControlaDatosTitulo checks
 * the screen and hands back the stored rules of the title's kind, and GrabaTitulo turns screen and
 * rules into columns for an insert or an update. A deletion runs its check for dependent rows and
 * its DELETE in one transaction. The connection and the code lengths come from the shared Estado()
 * and Constantes(), so both must be loaded first.
 */
#include "accounting/FunTitulos.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunOperativa.h"
#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor
{

namespace
{

const QString kTitulo = QStringLiteral("Titulo");

// A box of the title checks: the lines joined by single line breaks, framed.
int caja(const QStringList& lineas, int estilo, const QString& titulo, int antes = 4, int despues = 3)
{
    return MuestraCaja(SaltosDeLinea(antes) + lineas.join(SaltosDeLinea(1)) + SaltosDeLinea(despues), estilo, titulo);
}

// The position of the failure for the screen: pestana is -1 for the code and description and 0 to
// 2 for the later checks, while indice matters for the twenty key flags, where one field value
// stands for a whole row of boxes.
std::optional<FalloTitulo> falla(int pestana, CampoTitulo campo, int indice = 0)
{
    return FalloTitulo { pestana, campo, indice };
}

// Two letters for three states: Clara alone gives N, so Gris is written as S. For a level 4 title
// ControlaDatosTitulo refuses Gris in the four data marks before they get here.
QString letraMarca(Casilla3 m) { return m == Casilla3::Clara ? QStringLiteral("N") : QStringLiteral("S"); }

// The kind's stored rules; nothing when it has no row or cannot be read (the error box
// then shown).
std::optional<QVariantList> leeOperati(const QString& actPas, const QString& terBan)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b,
        "SELECT " + CamposReglasTitulo().join(QStringLiteral(", ")) + " FROM " + b.tabla(QStringLiteral("Operati"))
            + " WHERE ActPas = ? AND TerBan = ?",
        { actPas, terBan });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // No row is an ordinary outcome and shows no box, since the caller may still create the row.
    if (!q->next())
        return std::nullopt;
    // The values keep the column order of CamposReglasTitulo, so index i here is the same rule as
    // Reglas[lado][i] on the screen. The 6 must follow the size of that list.
    QVariantList r;
    for (int i = 0; i < 6; ++i)
        r << q->value(i);
    return r;
}

// Whether a row of the table meets the condition; nothing on failure.
std::optional<bool> hayFila(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    // The result has three states that callers must keep apart. The SELECT gives 1 or 0 whether or
    // not a row matches, so ok being false means the query failed, not that nothing was found. The
    // condition goes into the SQL as text, so data belongs in valores.
    const Base& b = Estado().ConexionDalVex;
    bool ok = false;
    const QVariant v = ValorUnico(b,
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM " + b.tabla(tabla) + " WHERE " + condicion
            + ") THEN 1 ELSE 0 END",
        valores, &ok);
    if (!ok)
        return std::nullopt;
    return v.toInt() != 0;
}

// The value bound to this condition must come from PatronEmpiezaPor, because the escape clause
// only makes sense with a pattern escaped the same way.
QString empiezaPor(const QString& campo) { return campo + QStringLiteral(" LIKE ?") + ClausulaEscape(); }

} // namespace

// Only exact lengths count: with LongTit4 at 4 and LongTit3 at 3, "4300" is level 4, "430" is
// level 3 and "43000" is 0. Callers treat 0 as an incomplete code.
int NivelTitulo(const QString& cdTi)
{
    const ConstantesDalVex& k = Constantes();
    const qsizetype n = cdTi.size();
    if (n == k.LongTit4)
        return 4;
    if (n == k.LongTit3)
        return 3;
    if (n == k.LongTit2)
        return 2;
    if (n == k.LongTit1)
        return 1;
    return 0;
}

// A null column stays undecided (Gris), but a stored value other than S, even an empty one,
// becomes Clara. MarcaDeLetra differs here: it gives Gris for whatever is neither S nor N.
Casilla3 MarcaDeValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return Casilla3::Gris;
    return v.toString() == QLatin1String("S") ? Casilla3::Marcada : Casilla3::Clara;
}

Casilla3 MarcaDeLetra(QChar c)
{
    if (c == u'S')
        return Casilla3::Marcada;
    if (c == u'N')
        return Casilla3::Clara;
    return Casilla3::Gris;
}

// The order is a contract: it fixes the columns read by leeOperati, the index of Reglas, the
// letters built by LetrasReglasAGrabar and the columns written by camposTitulo. Moving OperVto
// from index 5 would also break LetrasRegla.
const QStringList& CamposReglasTitulo()
{
    static const QStringList c { QStringLiteral("OperCdSe"), QStringLiteral("OperDstn"), QStringLiteral("OperCdCo"),
        QStringLiteral("OperTxCo"), QStringLiteral("OperCdDo"), QStringLiteral("OperVto") };
    return c;
}

const QString& LetrasRegla(int regla)
{
    static const QString reglas = QStringLiteral(" SNL");
    static const QString vto = QStringLiteral("EANL");
    return regla == 5 ? vto : reglas;
}

// Stops at the first failure, after telling the user, and returns where it is; an empty result
// means the data passed. From level 3 on operati is written through, so it must not be null; for
// levels 1 and 2 it is left untouched.
std::optional<FalloTitulo> ControlaDatosTitulo(const TituloEnPantalla& t, std::optional<QVariantList>* operati)
{
    const ConstantesDalVex& k = Constantes();
    const int nivel = NivelTitulo(t.CdTi);
    if (nivel == 0) {
        caja({ QStringLiteral("Completar el Código del Titulo de Mayor") }, vbInformation,
            QStringLiteral("Código del Titulo de Mayor Incompleto"));
        return falla(-1, CampoTitulo::TxTit);
    }
    if (t.TxTi.isEmpty()) {
        caja({ QStringLiteral("Indicar Descripción del Titulo de Mayor") }, vbInformation,
            QStringLiteral("Error al indicar Descripción del Titulo de Mayor"));
        return falla(-1, CampoTitulo::TxTit);
    }
    if (nivel <= 2)
        return std::nullopt;

    const bool viejo = EsPlanViejo();
    const QString soloViejo = QStringLiteral("Los Titulos solo son: A=Activo, P=Pasivo y G=Gestión");
    // Stays empty while the type is accepted. J needs the newer plan and a code in group 8 or 9:
    // "830" passes with J, "430" does not, and under the old plan J is refused for both.
    QString avisoTipo;
    if (t.ActPas == QLatin1String("J")) {
        if (viejo)
            avisoTipo = soloViejo;
        else if (!t.CdTi.startsWith(u'8') && !t.CdTi.startsWith(u'9'))
            avisoTipo = QStringLiteral("El Tipo «J» solo se usa en los Grupos 8 y 9");
    } else if (!QStringList { "A", "P", "G" }.contains(t.ActPas)) {
        avisoTipo = viejo ? soloViejo : QStringLiteral("Los Titulos solo son: A=Activo, P=Pasivo, G=Gestión y J=Jest(8/9)");
    }
    if (!avisoTipo.isEmpty()) {
        MuestraMensaje(avisoTipo, vbInformation);
        return falla(0, CampoTitulo::ActPas);
    }
    if (!QStringList { "T", "B", "I", "N" }.contains(t.TerBan)) {
        caja({ QStringLiteral("Los Titulos solo son: T=Terceros, B=Bancos, I=Inmovilizado o N=Normal") }, vbInformation,
            QStringLiteral("Error al indicar si el Titulo es de Terceros, Bancos, Inmovilizado o Normal"));
        return falla(0, CampoTitulo::TerBan);
    }
    *operati = leeOperati(t.ActPas, t.TerBan);
    // Outside the old plan a kind without rules gets a default row, and the second read decides
    // whether the check goes on. Under the old plan nothing is added, so an unknown combination is
    // refused below.
    if (!*operati && !viejo) {
        if (!AltaOperatiPorDefecto(t.ActPas, t.TerBan, k.ComoCdSe, k.ComoDstn))
            MuestraErrorProducido();
        *operati = leeOperati(t.ActPas, t.TerBan);
    }
    if (!*operati) {
        caja({ QStringLiteral("Combinacion 'ActPas' y 'TerBan'"), QStringLiteral("no está Prevista y/o Autorizada.") },
            vbInformation, QStringLiteral("Tipo de Cuenta no prevista en esta contabilidad"), 4, 4);
        return falla(0, CampoTitulo::ActPas);
    }
    // Level 3 carries a type and a kind but no subaccount options, so the remaining checks concern
    // level 4 alone.
    if (nivel == 3)
        return std::nullopt;

    const QString pendiente = QStringLiteral("Pendiente Indicar Opciones.");

    // The digits an account has left after its title: with accounts of 12 and titles of 4 the
    // limit is 8, so a length of 8 passes and 9 is refused.
    const int maximo = k.LongCdCt - k.LongTit4;
    const QString tituloLongitud = QStringLiteral("Error al Indicar la Longitud del Código de la Subcuenta");
    bool esNumero = false;
    // Text that is not a number also gives 0, so esNumero has to be looked at before lg is trusted
    // as a real zero.
    const int lg = t.LgSubC.toInt(&esNumero);
    if (t.CodAuto == Casilla3::Marcada) {
        const QString tituloCasilla = QStringLiteral("ERROR: Casilla Longitud de las SubCuentas");
        if (t.LgSubC.isEmpty() || !esNumero) {
            caja({ QStringLiteral("Al ser Cód.Automático, Indicar Long. de la Subcuenta") }, vbInformation, tituloCasilla);
            return falla(0, CampoTitulo::LgSubCta);
        }
        // Automatic codes need a real length to number with; the manual branch accepts zero.
        if (lg == 0) {
            caja({ QStringLiteral("Se dice que el Código de la Subcuenta"), QStringLiteral("es automático, pero no se indica la"),
                     QStringLiteral("longitud de las subcuentas") },
                vbInformation, tituloCasilla, 4, 0);
            return falla(0, CampoTitulo::LgSubCta);
        }
        if (lg > maximo) {
            caja({ QStringLiteral("La Lóngitud indicada para las SubCuentas,"),
                     QStringLiteral("daria una Lóngitud Superior a la definida"),
                     QStringLiteral("en las Constantes de Configuración.") },
                vbInformation, tituloLongitud, 4, 4);
            return falla(0, CampoTitulo::LgSubCta);
        }
        // The last code must be written with its leading zeros: length 5 goes with "00012", not
        // with "12".
        if (lg != t.UltSubC.size()) {
            caja({ QStringLiteral("Lóngitud Subcuenta DIFERENTE a la longitud"),
                     QStringLiteral("del Código indicado como Ultima SubCuenta") },
                vbInformation, QStringLiteral("ERROR: Longitud Código Subcuenta."), 4, 4);
            return falla(0, CampoTitulo::LgSubCta);
        }
        const Base& b = Estado().ConexionDalVex;
        const QString cuenta = b.tabla(QStringLiteral("Cuenta"));
        const auto existe = hayFila(QStringLiteral("Cuenta"), QStringLiteral("CdCt = ?"), { t.CdTi + t.UltSubC });
        if (!existe)
            MuestraErrorProducido();
        // A missing last account does not block the title, as a new one may have no accounts yet.
        // The user confirms that the first account will be the one after this code, and any answer
        // but Yes returns to the field.
        if (!existe.value_or(false)) {
            const int r = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("La SubCuenta indicada como última no existe.")
                    + SaltosDeLinea(4) + QStringLiteral("¿La 1ª Alta será la siguiente?"),
                vbYesNo | vbQuestion, QStringLiteral("Ultima Subcuenta Inexistente"));
            if (r != vbYes)
                return falla(0, CampoTitulo::UltSubCta);
        } else {
            // The highest account under the title, whatever the order rows are stored in.
            bool ok = false;
            const QVariant ultima = ValorUnico(b, "SELECT MAX(CdCt) FROM " + cuenta + " WHERE " + empiezaPor("CdCt"),
                { PatronEmpiezaPor(t.CdTi) }, &ok);
            if (!ok)
                MuestraErrorProducido();
            // mid drops the title to compare the subaccount part alone: under 4300, a highest
            // account of 430000012 gives "00012". A difference can be accepted by the user, but No
            // is the default button.
            if (!ok || ultima.toString().mid(k.LongTit4) != t.UltSubC) {
                const QString titulo = QStringLiteral("La SubCuenta indicada, NO ES la Ultima");
                const int r = MuestraCaja(SaltosDeLinea(6) + titulo + SaltosDeLinea(4)
                        + QStringLiteral("              ¿ C O R R E C T O ?") + SaltosDeLinea(5),
                    vbYesNo | vbExclamation | vbDefaultButton2, titulo);
                if (r != vbYes)
                    return falla(0, CampoTitulo::UltSubCta);
            }
        }
    } else {
        // Zero is a valid answer for manual codes, but it has to be typed, so that an empty box is
        // not taken for it.
        if (t.LgSubC.isEmpty()) {
            caja({ QStringLiteral("Indicar Lóngitud SubCuentas, aunque sea CERO") }, vbInformation, tituloLongitud, 4, 4);
            return falla(0, CampoTitulo::LgSubCta);
        }
        if (!esNumero || lg > maximo) {
            caja({ QStringLiteral("La Lóngitud indicada para las SubCuentas,"),
                     QStringLiteral("daria una Lóngitud Superior a la definida"),
                     QStringLiteral("en las Constantes de la Configuración.") },
                vbInformation, tituloLongitud, 4, 4);
            return falla(0, CampoTitulo::LgSubCta);
        }
        // The last code serves automatic numbering only, so a manual title must not carry one;
        // blanks alone count as empty.
        if (!t.UltSubC.trimmed().isEmpty()) {
            caja({ QStringLiteral("Código de Subcuenta MANUAL."), QStringLiteral("No indicar el Ultimo Código") },
                vbInformation, QStringLiteral("ERROR: Código Subcuenta."), 4, 4);
            return falla(0, CampoTitulo::UltSubCta);
        }
    }

    // Pairs each mark with the second line of its message and the field to return to. The order of
    // the rows decides which undecided mark is reported first.
    const struct {
        Casilla3 marca;
        const char* linea;
        CampoTitulo campo;
    } pides[] = {
        { t.PideNif, "Ficales en las Subcuentas", CampoTitulo::Nif },
        { t.PideDtsBco, "Banco y CCCC en las Subcuentas", CampoTitulo::DtsBco },
        { t.PideAnexBco, "de Condiciones en las Subcuentas", CampoTitulo::AnexBco },
        { t.PideAmorti, "de Amortizxación en las Subcuentas", CampoTitulo::Amorti },
    };
    for (const auto& p : pides)
        if (p.marca == Casilla3::Gris) {
            caja({ QStringLiteral("Indicar si se pide o no los Datos"), QString::fromUtf8(p.linea) }, vbInformation,
                pendiente, 4, 4);
            return falla(0, p.campo);
        }
    // value(i) gives an empty string past the end, so a list of fewer than twenty flags fails at
    // its first missing position. The flags are saved joined into one string, where position alone
    // tells them apart.
    for (int i = 0; i < 20; ++i) {
        const QString sn = t.PideClaves.value(i);
        if (sn != QLatin1String("S") && sn != QLatin1String("N")) {
            caja({ QStringLiteral("Indicar 'S'i o 'N'o se prohibe pedir claves") }, vbInformation,
                QStringLiteral("Solo 'S' o 'N' para prohibir o no pedir claves"));
            return falla(1, CampoTitulo::SN, i);
        }
    }
    // Side 0 is the debit and 1 the credit. A side that is not special follows the rules of its
    // kind, so its boxes may stay empty.
    for (int lado = 0; lado < 2; ++lado) {
        if (!t.Especial[lado])
            continue;
        for (int i = 0; i < 6; ++i)
            if (t.Reglas[lado][i].isEmpty()) {
                const QString que = lado == 0 ? QStringLiteral("DEBE") : QStringLiteral("HABER");
                caja({ QStringLiteral("Completar la operativa para datos ") + que }, vbExclamation,
                    QStringLiteral("ERROR: Operativa ") + que + QStringLiteral(" Incompleta"));
                return falla(2, CampoTitulo::Pestanas);
            }
    }
    return std::nullopt;
}

// Each of the six rules becomes a pair, debit letter then credit letter. With "SN" for the kind
// and a special debit of "L", the pair is "LN"; a kind without a letter gives "@" for each side
// that follows it. A special side with an empty rule would shorten the pair, which
// ControlaDatosTitulo prevents.
QStringList LetrasReglasAGrabar(const TituloEnPantalla& t, const std::optional<QVariantList>& operati)
{
    QStringList r;
    for (int i = 0; i < 6; ++i) {
        // A kind's rule of a single letter serves both sides, since front and back are then the
        // same character.
        const QString delTipo = operati ? operati->value(i).toString() : QString();
        QString par;
        for (int lado = 0; lado < 2; ++lado) {
            if (t.Especial[lado])
                par += t.Reglas[lado][i].left(1);
            else if (delTipo.isEmpty())
                par += QLatin1Char('@');
            else
                par += lado == 0 ? delTipo.front() : delTipo.back();
        }
        r << par;
    }
    // A seventh entry records which sides are special, "10" for the debit alone. It must stay
    // last, to match OperDeHa in camposTitulo.
    r << QString(t.Especial[0] ? u'1' : u'0') + QString(t.Especial[1] ? u'1' : u'0');
    return r;
}

namespace
{

// Replaces both lists and keeps them parallel, name i with value i. The number of columns depends
// on the level: 1 for levels 1 and 2, 3 for level 3 and 19 for level 4. The code itself is left
// out, as an insert adds it and an update uses it as the key.
void camposTitulo(const TituloEnPantalla& t, const std::optional<QVariantList>& operati, QStringList& campos,
    QVariantList& valores)
{
    const int nivel = NivelTitulo(t.CdTi);
    campos = QStringList { QStringLiteral("TxTi") };
    valores = QVariantList { t.TxTi };
    if (nivel >= 3) {
        campos << QStringLiteral("ActPas") << QStringLiteral("TerBan");
        valores << t.ActPas << t.TerBan;
    }
    if (nivel == 4) {
        campos << QStringLiteral("LgSubC") << QStringLiteral("DaAltas") << QStringLiteral("CodAuto")
               << QStringLiteral("UltSubC") << QStringLiteral("PideDtsBco") << QStringLiteral("PideNif")
               << QStringLiteral("PideAnexBco") << QStringLiteral("PideAmorti") << QStringLiteral("PideClaves");
        valores << t.LgSubC.toInt() << letraMarca(t.DaAltas) << letraMarca(t.CodAuto) << t.UltSubC
                << letraMarca(t.PideDtsBco) << letraMarca(t.PideNif) << letraMarca(t.PideAnexBco)
                << letraMarca(t.PideAmorti) << t.PideClaves.join(QString());
        campos << CamposReglasTitulo() << QStringLiteral("OperDeHa");
        for (const QString& l : LetrasReglasAGrabar(t, operati))
            valores << l;
    }
}

} // namespace

// Without cargado the title is inserted; with it, the loaded row is updated. operati should be
// what ControlaDatosTitulo gave for this same type and kind, since sides that are not special take
// their letters from it.
ResultadoTitulo GrabaTitulo(
    const TituloEnPantalla& t, const std::optional<QVariantList>& operati, const TituloCargado* cargado, QString* campo)
{
    QStringList campos;
    QVariantList valores;
    camposTitulo(t, operati, campos, valores);
    const Base& b = Estado().ConexionDalVex;
    if (!cargado) {
        Transaccion tr(Estado().sesion);
        if (!tr.activa())
            return ResultadoTitulo::Fallo;
        // Only an added row reaches confirma; an existing code has its own result, so the caller
        // can tell it from a failure.
        switch (AnadeFilaSiNoExiste(b, kTitulo, QStringList { QStringLiteral("CdTi") } + campos,
            QVariantList { t.CdTi } + valores)) {
        case ResultadoAlta::Anadida:
            return tr.confirma() ? ResultadoTitulo::Grabado : ResultadoTitulo::Fallo;
        case ResultadoAlta::YaExiste:
            return ResultadoTitulo::YaExiste;
        case ResultadoAlta::Fallo:
            break;
        }
        return ResultadoTitulo::Fallo;
    }
    CambiosFila c { kTitulo, QStringLiteral("CdTi = ?"), { t.CdTi }, cargado->guardado.value(QStringLiteral("recno")).toLongLong(),
        campos, {}, valores };
    QStringList antes;
    // What the screen showed on loading, rebuilt with the same rules so that it lines up with
    // campos. The loaded title must therefore be of the same level as t, or the indexes below
    // would not match.
    camposTitulo(cargado->pantalla, operati, antes, c.mostrados);
    // The loaded row is keyed by lower-case column names.
    for (const QString& n : campos)
        c.cargados << cargado->guardado.value(n.toLower());
    // The rule letters are the save's, not only the user's: a side that follows its
    // kind takes the kind's letters of today, so they are compared with the stored ones.
    const QStringList reglas = CamposReglasTitulo() + QStringList { QStringLiteral("OperDeHa") };
    // If the stored pair is "SN" and the kind now says "LN", the rebuilt old screen and the new
    // values would both say "LN" and hide the difference. Putting "SN" in mostrados lets it show.
    for (int i = 0; i < campos.size(); ++i)
        if (reglas.contains(campos.at(i)))
            c.mostrados[i] = c.cargados.at(i);
    const SalidaCambios s = GrabaCambiosFila(b, c);
    switch (s.resultado) {
    case ResultadoCambios::Grabado:
        return ResultadoTitulo::Grabado;
    case ResultadoCambios::Cambiado:
        if (campo)
            *campo = s.campo;
        return ResultadoTitulo::Cambiado;
    case ResultadoCambios::Desaparecido:
        return ResultadoTitulo::Desaparecido;
    case ResultadoCambios::Fallo:
        break;
    }
    return ResultadoTitulo::Fallo;
}

// Looks for rows that hang from the title and shows no message itself; a failed query comes back
// as Fallo, apart from a real obstacle.
TraboTitulo ControlaAnulaTitulo(const QString& cdTi)
{
    const int nivel = NivelTitulo(cdTi);
    if (nivel == 0)
        return TraboTitulo::SinNivel;
    const QVariantList patron { PatronEmpiezaPor(cdTi) };
    QList<std::optional<bool>> pruebas;
    // Accounts begin with the code of their title at whatever level, so this search by prefix
    // serves levels 1 to 4.
    pruebas << hayFila(QStringLiteral("Cuenta"), empiezaPor(QStringLiteral("CdCt")), patron);
    if (nivel == 4) {
        // Each further query runs only if the one before succeeded and found nothing:
        // value_or(true) makes a failure count as found and ends the chain. Level 4 also looks in
        // the sums of both open years, which can hold rows for accounts no longer in Cuenta.
        for (const QString& anno : { Constantes().AnnoEjerAnte, Constantes().AnnoEjerActu })
            if (pruebas.last().value_or(true) == false)
                pruebas << hayFila(QStringLiteral("SubCta") + anno, empiezaPor(QStringLiteral("CdCt")), patron);
    } else if (pruebas.last().value_or(true) == false) {
        // The title's own code matches its own prefix, so it is excluded; deleting "43" is stopped
        // by "430", not by "43" itself. The pattern comes before the code, in the order of the
        // placeholders.
        pruebas << hayFila(kTitulo, empiezaPor(QStringLiteral("CdTi")) + QStringLiteral(" AND CdTi <> ?"),
            patron + QVariantList { cdTi });
    }
    for (const auto& p : pruebas) {
        if (!p)
            return TraboTitulo::Fallo;
        if (*p)
            return TraboTitulo::Desglose;
    }
    return TraboTitulo::Ninguno;
}

ResultadoAnulaTitulo AnulaTitulo(const QString& cdTi, TraboTitulo* trabo)
{
    const Base& b = Estado().ConexionDalVex;
    // Opened before the check, so that the search for dependents and the DELETE belong to the same
    // transaction.
    Transaccion tr(Estado().sesion);
    if (!tr.activa())
        return ResultadoAnulaTitulo::Fallo;
    // trabo receives the outcome even when nothing stands in the way, but stays untouched if the
    // transaction could not start. A code without level also ends as Trabado, and trabo tells the
    // two apart.
    const TraboTitulo t = ControlaAnulaTitulo(cdTi);
    if (trabo)
        *trabo = t;
    if (t == TraboTitulo::Fallo)
        return ResultadoAnulaTitulo::Fallo;
    if (t != TraboTitulo::Ninguno)
        return ResultadoAnulaTitulo::Trabado;
    int filas = 0;
    if (!Ejecuta(b, "DELETE FROM " + b.tabla(kTitulo) + " WHERE CdTi = ?", { cdTi }, &filas))
        return ResultadoAnulaTitulo::Fallo;
    // No row deleted means the title was already gone, which is reported apart from a failure and
    // confirms nothing.
    if (filas == 0)
        return ResultadoAnulaTitulo::Desaparecido;
    return tr.confirma() ? ResultadoAnulaTitulo::Anulado : ResultadoAnulaTitulo::Fallo;
}

// Only Desglose has a message; for SinNivel and Fallo the caller gets no box from here.
void AvisaTraboTitulo(TraboTitulo trabo)
{
    if (trabo == TraboTitulo::Desglose)
        caja({ QStringLiteral("Imposible Anular un Mayor con Desglose") }, vbInformation,
            QStringLiteral("Error: Se pide Anular un Mayor con Desglose"));
}

} // namespace velmor
