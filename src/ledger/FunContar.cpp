/*
 * Holds the rules of the counters table: turning a stored record into screen values and back,
 * checking what was typed, and asking before a change or a deletion. ContadorLeido and
 * ValoresContador are the two directions of the conversion and share the field order set by
 * FichaContar. ContadorCorrecto explains each refusal in a box and reports through foco which
 * field to return to. It should pass before ValoresContador is used, since the latter replaces
 * unreadable input with zeros without a word.
 */
#include "ledger/FunContar.h"

#include "accounting/ConstantesDalVex.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunGuia.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

namespace velmor
{

namespace
{

const QString kSinFecha = QStringLiteral("__/__/____");
// Written by ValoresContador in place of a date that cannot be read.
const QDate kFechaCero(1899, 12, 30);

QString lineas(const QStringList& l) { return l.join(SaltosDeLinea(1)); }
QString grupo() { return SaltosDeLinea(3); }
QString marco(const QString& t) { return SaltosDeLinea(4) + t + SaltosDeLinea(3); }

void aviso(const QString& titulo, const QString& texto) { MuestraCaja(marco(texto), vbInformation, titulo); }

bool pregunta(const QString& titulo, const QString& texto)
{
    // The second button, No, is the default, so pressing Enter without reading does not accept.
    return MuestraCaja(marco(texto), vbYesNo | vbQuestion | vbDefaultButton2, titulo) == vbYes;
}

QString siNo(MarcaContador m) { return m == MarcaContador::Si ? QStringLiteral("S") : QStringLiteral("N"); }

MarcaContador marcaDe(const QVariant& v)
{
    // A null mark counts as Si, and any text other than "S" as No. Gris never comes from a stored
    // record.
    return v.isNull() || v.toString() == QLatin1String("S") ? MarcaContador::Si : MarcaContador::No;
}

QString fechaDe(const QVariant& v)
{
    const QDate d = FechaDe(v);
    return d.isValid() ? FechaLarga(d) : kSinFecha;
}

QString numeroDe(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }

std::optional<qint64> numero(const QString& t)
{
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // toLongLong would accept "+5" and "-5", so a leading sign is refused here. Empty, non-numeric
    // and overflowing texts give nothing as well, which lets callers tell a missing number from a
    // zero.
    if (!ok || t.isEmpty() || t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        return std::nullopt;
    return n;
}

const QString kReservadaPregunta = QStringLiteral("Pulsar 'Si' para Aceptar Nº Digitado");
const QString kReservadaRepite = QStringLiteral("Pulsar 'No' para Repetir Nº Digitado");

// The rules of one year's block: 0 previous, 1 current.
bool annoCorrecto(const PantallaContador& p, int i, FocoContador& foco)
{
    const ConstantesDalVex& k = Constantes();
    const QString yy = i == 0 ? k.AnnoEjerAnte : k.AnnoEjerActu;
    const QString palabra = i == 0 ? QStringLiteral("Anterior") : QStringLiteral("Actual");
    // The period includes its first day and excludes its end. The previous year ends where the
    // current one starts, so a date equal to FechaIniEjerActu belongs to the current year only.
    const auto desde = LeeFecha(i == 0 ? k.FechaIniEjerAnte : k.FechaIniEjerActu);
    const auto hasta = LeeFecha(i == 0 ? k.FechaIniEjerActu : k.FechaTopeEjerActu);
    const QString tituloFecha = QStringLiteral("ERROR: Fecha de Ultima Utilización");
    const auto dia = EsFecha(p.uDia[i]) ? LeeFecha(p.uDia[i]) : std::nullopt;
    // Set ahead of the checks, so that any return of false already points to the field at fault.
    // It is therefore changed on success too and means something only after a refusal.
    foco = i == 0 ? FocoContador::UDia0 : FocoContador::UDia1;
    if (!dia) {
        aviso(tituloFecha,
            lineas({ QStringLiteral("La Fecha de Ultima Utilización"),
                QStringLiteral("del Ejercicio ") + yy + QStringLiteral(", no se ha"),
                QStringLiteral("digitado, o no es una fecha lógica") }));
        return false;
    }
    // A year whose own limits cannot be read is refused with the same message as a date outside
    // it.
    if (!desde || !hasta || *dia < *desde || *dia >= *hasta) {
        aviso(tituloFecha,
            lineas({ QStringLiteral("La Fecha de Ultima Utilización"),
                QStringLiteral("en los datos del Ejercicio ") + yy + QStringLiteral(","),
                QStringLiteral("NO pertenecen a dicho Ejercicio") }));
        return false;
    }
    foco = i == 0 ? FocoContador::Cnt0 : FocoContador::Cnt1;
    const QString cnt = p.cnt[i];
    if (!numero(cnt)) {
        aviso(QStringLiteral("ERROR: Ultimo Número Ejercicio ") + yy,
            lineas({ QStringLiteral("Indicar último número usado"),
                QStringLiteral("en el Ejercicio ") + yy + QStringLiteral(","),
                QStringLiteral("aunque dicho número sea CERO") }));
        return false;
    }
    const int ancho = AnchoContador();
    // The full width is asked for unless the year is "00"; a shorter number is then accepted and
    // padded below for the digit check.
    if (yy != QLatin1String("00") && cnt.size() != ancho) {
        aviso(QStringLiteral("ERROR: Longitud del Contador ") + palabra,
            lineas({ QStringLiteral("El Nº indicado como último"),
                QStringLiteral("Nº en el Contador ") + palabra + QStringLiteral(",") })
                + grupo() + QStringLiteral("NO TIENE < ") + QString::number(ancho) + QStringLiteral(" > NUMEROS"));
        return false;
    }
    // For year "24" and a width of 6, "400015" starts with "4" and passes, while "300015" brings
    // up the question. For year "00", "15" is padded to "000015" and passes. A wrong first digit
    // is only a warning: answering Yes accepts the number.
    const QString relleno = cnt.rightJustified(ancho, QLatin1Char('0'));
    const QString digito = yy.right(1);
    if (!relleno.startsWith(digito)
        && !pregunta(QStringLiteral("Posible Error en el Nº de Inicio del Contador"),
            lineas({ QStringLiteral("Nº en Contador Ejercicio"), palabra + QStringLiteral(", no empieza por ") + digito })
                + grupo() + lineas({ kReservadaPregunta, kReservadaRepite })))
        return false;
    return true;
}

} // namespace

FichaTabla FichaContar()
{
    // The order of these seven fields is relied on by position: ContadorLeido reads them as 0 to
    // 6, and ValoresContador returns its values in the same order. Adding or moving a field means
    // changing all three.
    return { Estado().ConexionDalVex, QStringLiteral("ContarDalVex"), { QStringLiteral("CdCnt") },
        { QStringLiteral("TxCnt"), QStringLiteral("CtrlDia"), QStringLiteral("CntAuto"), QStringLiteral("CntAnte"),
            QStringLiteral("UDiaAnte"), QStringLiteral("CntActu"), QStringLiteral("UDiaActu") } };
}

// The digits left in a document code once LongCdAs is taken off: lengths 8 and 2 give 6. The
// result is at least 1, even when the lengths leave nothing.
int AnchoContador() { return qMax(1, Constantes().LongCdDo - Constantes().LongCdAs); }

QString NumeroInicialContador(const QString& fechaIni)
{
    // Takes the last character of the date and fills with zeros on the right: "01/01/2024" with a
    // width of 6 gives "400000". Such a number begins with the year's last digit, as annoCorrecto
    // expects.
    return fechaIni.right(1).leftJustified(AnchoContador(), QLatin1Char('0'));
}

void AvisaContabilidadSinIniciar()
{
    MuestraCaja(marco(lineas({ QStringLiteral("Parece ser que la contabilidad"), QStringLiteral("aun no ha sido iniciada.") })
                    + grupo() + QStringLiteral("Ejercicio Anterior sin datos") + grupo()
                    + QStringLiteral("¿Como ha llegado hasta aqui el Programa?")),
        vbCritical, QStringLiteral("¿Como llega Hasta aqui el Porgrama?"));
}

bool ContadorReservado(const QString& codigo)
{
    return codigo == QLatin1String("AS") || codigo == QLatin1String("ND") || codigo == QLatin1String("NC");
}

QString EjercicioAnterior()
{
    return DimeCosaDeGranGuia(QStringLiteral("DALVEX"), Estado().KeyEmpActiva, QStringLiteral("EjerAnte"),
        QStringLiteral("@@"));
}

PantallaContador ContadorLeido(const QString& codigo, const std::optional<QVariantList>& v)
{
    PantallaContador p;
    p.codigo = codigo;
    if (!v) {
        p.descripcion = codigo.isEmpty() ? QStringLiteral("Indicar Código del Contador")
                                         : QStringLiteral("Contador Inexistente");
        // With no record the numbers stay empty, and the marks keep the defaults of
        // PantallaContador.
        p.uDia[0] = p.uDia[1] = kSinFecha;
        return p;
    }
    p.descripcion = v->value(0).toString();
    p.ctrlDia = marcaDe(v->value(1));
    p.cntAuto = marcaDe(v->value(2));
    p.cnt[0] = numeroDe(v->value(3));
    p.uDia[0] = fechaDe(v->value(4));
    p.cnt[1] = numeroDe(v->value(5));
    p.uDia[1] = fechaDe(v->value(6));
    return p;
}

QVariantList ValoresContador(const PantallaContador& p)
{
    auto dia = [](const QString& t) -> QVariant {
        // EsFecha is asked first, so LeeFecha only sees texts already recognised as dates.
        const auto d = EsFecha(t) ? LeeFecha(t) : std::nullopt;
        return d ? *d : kFechaCero;
    };
    // An empty or unreadable number is stored as 0. This matters for the previous year, whose
    // block ContadorCorrecto does not check when it is closed.
    auto cnt = [](const QString& t) -> QVariant { return numero(t).value_or(0); };
    return { p.descripcion, siNo(p.ctrlDia), siNo(p.cntAuto), cnt(p.cnt[0]), dia(p.uDia[0]), cnt(p.cnt[1]),
        dia(p.uDia[1]) };
}

// Stops at the first failure, so the user sees one message at a time. The cheap checks on the
// description and marks come before the years, and the extra rules for "AS" come last.
bool ContadorCorrecto(const PantallaContador& p, FocoContador& foco)
{
    if (p.descripcion.isEmpty()) {
        foco = FocoContador::Descripcion;
        aviso(QStringLiteral("Indicar Descripción del Contador"), QStringLiteral("Indicar Descripción del Contador"));
        return false;
    }
    if (p.ctrlDia == MarcaContador::Gris) {
        foco = FocoContador::CtrlDia;
        const QString t = QStringLiteral("Indicar si se debe controlar el dia de utilización");
        aviso(t, t);
        return false;
    }
    if (p.cntAuto == MarcaContador::Gris) {
        foco = FocoContador::CntAuto;
        const QString t = QStringLiteral("Indicar si este contador es o no automático");
        aviso(t, t);
        return false;
    }
    // Control of the day is accepted only with automatic numbering. Both marks are known to be Si
    // or No here, as Gris was turned away above.
    if (p.ctrlDia == MarcaContador::Si && p.cntAuto == MarcaContador::No) {
        foco = FocoContador::CtrlDia;
        const QString t = QStringLiteral("Combinación control dia y contador manual NO LÓGICA");
        aviso(t, t);
        return false;
    }
    // A previous year that is not open is skipped, whatever its boxes contain.
    if (p.anteAbierto && !annoCorrecto(p, 0, foco))
        return false;
    if (!annoCorrecto(p, 1, foco))
        return false;
    if (p.codigo != QLatin1String("AS"))
        return true;
    if (p.ctrlDia == MarcaContador::Si
        && !pregunta(QStringLiteral("¿Debe Controlar el Dia de Utilización?"),
            QStringLiteral("Contador de Asientos: ¿Debe Controlar el Dia de Utilización?") + grupo()
                + lineas({ kReservadaPregunta, kReservadaRepite }))) {
        foco = FocoContador::CtrlDia;
        return false;
    }
    // For "AS" this is reached with No only when ctrlDia is No as well, since Si with a manual
    // counter was refused earlier.
    if (p.cntAuto != MarcaContador::Si) {
        foco = FocoContador::CntAuto;
        const QString t = QStringLiteral("El Contador de Asientos es Automático");
        aviso(t, t);
        return false;
    }
    return true;
}

namespace
{

bool pideClave(const QString& titulo)
{
    // Changing and deleting a counter ask for the same installation key; only the title differs.
    return PideClaveInstalacion(kClaveAnulaEmpresa,
        QStringLiteral("No hay instalada ninguna clave para modificar o anular contadores"), titulo);
}

} // namespace

bool ConfirmaGrabaContador(const QString& codigo, bool modificacion)
{
    // Asked for new records too. A new ordinary counter is accepted with no question, a new
    // reserved one after this question, and a change to a reserved one needs both questions and
    // then the password.
    if (ContadorReservado(codigo)
        && !pregunta(QStringLiteral("¿Desea Modificar contadores reservados?"),
            QStringLiteral("Ese contador está reservado al programa") + grupo()
                + QStringLiteral("y no deberia de Modificarse.") + grupo()
                + QStringLiteral("Bajo su responsabilidad y con la consulta a Velmor ...") + grupo()
                + QStringLiteral("¿Desea realizar la modificación?")))
        return false;
    if (!modificacion)
        return true;
    if (!pregunta(QStringLiteral("¿Desea Modificar el Contador?"),
            lineas({ QStringLiteral("Un contador NO deberia de Modificarse. Si lo desea"),
                QStringLiteral("y por seguridad, deberá introducir un Password.") })
                + grupo() + QStringLiteral("¿Desea realizar la modificación?")))
        return false;
    return pideClave(QStringLiteral("Modificación Contador"));
}

bool ConfirmaAnulaContador(const QString& codigo)
{
    // Refused outright, before any question or password, so no answer can delete a reserved
    // counter.
    if (ContadorReservado(codigo)) {
        aviso(QStringLiteral("IMPOSIBLE ANULAR ESE CONTADOR"),
            lineas({ QStringLiteral("El contador '") + codigo + QStringLiteral("' está reservado al"),
                QStringLiteral("programa y NO SE PUEDE ANULAR") }));
        return false;
    }
    if (!pregunta(QStringLiteral("¿Desea Anular el Contador?"),
            lineas({ QStringLiteral("Un contador NO deberia de Anularse. Si lo desea"),
                QStringLiteral("y por seguridad, deberá introducir un Password") })
                + grupo() + QStringLiteral("Bajo su responsabilidad y con la consulta a Velmor ...") + grupo()
                + QStringLiteral("¿Desea realizar la anulación?")))
        return false;
    return pideClave(QStringLiteral("Anulación Contador"));
}

QString PasoContador(const QString& texto, bool mas)
{
    // Empty or unreadable text counts as 0, so a step up gives "1". A step down stops at 0, and
    // leading zeros are lost: "007" goes up to "8".
    qint64 n = numero(texto).value_or(0);
    if (mas)
        ++n;
    else if (n > 0)
        --n;
    return QString::number(n);
}

} // namespace velmor
