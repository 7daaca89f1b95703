/*
 * Reads, formats and checks day/month/year texts, and filters typing in date boxes and grid cells.
 * LeeFecha splits a text with partes and then lets QDate judge the calendar. For a text box,
 * ControlaTeclaFecha judges a key by the caret before it enters, and ControlaCambioFecha checks
 * the changed text, adds the slashes and moves the caret; both work on the same CajaFecha. The
 * grid filter has no caret and goes by the length of the text. ValidaFechaTecleada checks a
 * finished text and answers a full date or the empty mask.
 */
#include "core/FunFechas.h"

#include "core/Mensajes.h"

#include <QStringList>

namespace velmor {

namespace {

const QString MascaraLarga = QStringLiteral("__/__/____");
const QString MascaraCorta = QStringLiteral("__/__/__");

struct Dma {
    int dia = 0;
    int mes = 0;
    int anno = 0;
};

bool esNumero(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool esDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }
bool esDigito(QChar c) { return esDigito(int(c.unicode())); }
bool entre(int tecla, char desde, char hasta) { return tecla >= desde && tecla <= hasta; }

// Character at a position counted from 1; a null character beyond the text.
QChar caracter(const QString& t, int pos) { return pos >= 1 && pos <= t.size() ? t.at(pos - 1) : QChar(); }

// The two-digit-year window of the regional settings.
int annoDeDosCifras(int aa) { return aa < 30 ? 2000 + aa : 1900 + aa; }

// Day, month and year of a d/m/y text, without checking the calendar.
std::optional<Dma> partes(const QString& texto)
{
    const QStringList p = texto.split(u'/');
    if (p.size() != 3)
        return std::nullopt;
    const QString& d = p.at(0);
    const QString& m = p.at(1);
    const QString& a = p.at(2);
    // Day and month may have one or two digits. The calendar is left to the caller, so 31/02/2024
    // still comes out as 31, 2 and 2024.
    if (!esNumero(d) || d.size() > 2 || !esNumero(m) || m.size() > 2 || !esNumero(a))
        return std::nullopt;
    Dma r {d.toInt(), m.toInt(), a.toInt()};
    if (a.size() <= 2)
        r.anno = annoDeDosCifras(r.anno);
    else if (a.size() != 4)
        return std::nullopt;
    return r;
}

QString conCeros(int n, int ancho) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')); }

void aviso(const QString& texto) { MuestraMensaje(texto, vbInformation, QString()); }

// Keys allowed right after the first digit of the day.
bool pasaSegundoDigitoDia(QChar primero, int tecla)
{
    // After 0 a second 0 would make day 00; after 3 only 30 and 31 exist. A first digit of 1 or 2
    // takes any second one.
    if (primero == u'0')
        return entre(tecla, '1', '9');
    if (primero == u'3')
        return entre(tecla, '0', '1');
    return esDigito(tecla);
}

bool esSeparador(int tecla) { return tecla == '.' || tecla == '/' || tecla == ','; }

// A date stepped one day by "+" or "-"; no value when the text is not a date.
std::optional<QString> fechaMasMenos(const QString& texto, int tecla)
{
    const auto f = LeeFecha(texto);
    if (!f)
        return std::nullopt;
    // QDate carries over months and years: 31/12/2024 with + gives 01/01/2025. The answer has four
    // year digits even when the text had two.
    return FechaLarga(f->addDays(tecla == '+' ? 1 : -1));
}

} // namespace

std::optional<QDate> LeeFecha(const QString& texto)
{
    const auto p = partes(texto);
    if (!p)
        return std::nullopt;
    const QDate f(p->anno, p->mes, p->dia);
    if (!f.isValid())
        return std::nullopt;
    return f;
}

bool EsFecha(const QString& texto) { return LeeFecha(texto).has_value(); }

QString FechaLarga(const QDate& f)
{
    return conCeros(f.day(), 2) + u'/' + conCeros(f.month(), 2) + u'/' + conCeros(f.year(), 4);
}

QString FechaCorta(const QDate& f)
{
    // The century is lost here: 1924 and 2024 both give 24, which is why FormateaFechaCorta tests
    // the year before using this form.
    return conCeros(f.day(), 2) + u'/' + conCeros(f.month(), 2) + u'/' + conCeros(f.year() % 100, 2);
}

QString DimeNombreMes(int mes)
{
    static const char* const nombres[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                          "Mayo",       "Junio",   "Julio",     "Agosto",
                                          "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes >= 1 && mes <= 12)
        return QString::fromLatin1(nombres[mes - 1]);
    return QStringLiteral("Mes ") + QString::number(mes) + QStringLiteral(" = No lo se");
}

QString FormateaFechaCorta(const QString& texto, const QDate& hoy)
{
    const auto f = LeeFecha(texto);
    if (!f)
        return MascaraCorta;
    // The short form only when it reads back as the same year.
    const bool cortaFiel = annoDeDosCifras(f->year() % 100) == f->year();
    const QString hoyLargo = FechaLarga(hoy);
    // Ten characters can only be dd/mm/yyyy here, so positions 7 and 8 hold the century digits.
    // With today in 2024, 05/03/2019 becomes 05/03/19, while 05/03/2045 stays long because 45
    // would read back as 1945.
    if (texto.size() == 10) {
        if (texto.mid(6, 2) == hoyLargo.mid(6, 2) && cortaFiel)
            return texto.left(6) + texto.right(2);
        return FechaLarga(*f);
    }
    // Eight characters are dd/mm/yy or d/m/yyyy; the last two are year digits in both. Only the
    // digits of today's year keep the short form: in 2024, 05/03/24 stays and 05/03/23 becomes
    // 05/03/2023. For 5/3/1924 the digits match but 24 reads back as 2024, so it goes long.
    if (texto.size() == 8) {
        if (texto.right(2) == hoyLargo.right(2) && cortaFiel)
            return FechaCorta(*f);
        return FechaLarga(*f);
    }
    return MascaraCorta;
}

QString ValidaFechaTecleada(const QString& texto)
{
    // February 29 of any year is read here, so that a year that is not leap gets its message.
    const auto p = partes(texto);
    if (!p || !(QDate::isValid(p->anno, p->mes, p->dia) || (p->mes == 2 && p->dia == 29)))
        return MascaraLarga;
    // 30 December 1899 is day zero of OLE Automation dates, so it is answered as an empty date.
    if (QDate(p->anno, p->mes, p->dia) == QDate(1899, 12, 30))
        return MascaraLarga;

    QString t = texto;
    // Of the seven-character forms only dd/mm/y goes on, its single digit completed to a year from
    // 2000: 05/03/4 becomes 05/03/2004. Forms such as 5/03/24 get the mask.
    if (t.size() == 7) {
        if (!(esNumero(QStringView(t).left(2)) && t.at(2) == u'/' && esNumero(QStringView(t).mid(3, 2))
              && t.at(5) == u'/' && esDigito(t.at(6))))
            return MascaraLarga;
        t = t.left(6) + QString::number(2000 + t.at(6).digitValue());
    }
    // Nine characters, as in 5/03/2024, are refused although LeeFecha would read them: the steps
    // below rely on fixed positions.
    if (t.size() != 8 && t.size() != 10)
        return MascaraLarga;

    const auto escrita = [&t]() {
        const auto f = LeeFecha(t);
        return f ? FechaLarga(*f) : MascaraLarga;
    };
    // Only February needs more than LeeFecha. With 02 in positions 4 and 5, the year starts at
    // position 7.
    if (t.mid(3, 2) != QLatin1String("02"))
        return escrita();

    if (!esNumero(QStringView(t).left(2))) {
        aviso(QStringLiteral("Posiciones 1 y 2 representan el día y NO SON NÚMEROS"));
        return MascaraLarga;
    }
    const int dia = t.left(2).toInt();
    if (dia == 0) {
        aviso(QStringLiteral("El día no debe ser CERO"));
        return MascaraLarga;
    }
    if (dia < 29)
        return escrita();
    const QString annoTexto = t.mid(6);
    if (!esNumero(annoTexto)) {
        aviso(QStringLiteral("A partir de la 7ª posición, indicar el Número del Año"));
        return MascaraLarga;
    }
    int anno = annoTexto.toInt();
    if (annoTexto.size() <= 2)
        anno = annoDeDosCifras(anno);
    // Day 29 gets here with a year to judge: 29/02/24 is read as 2024 and passes, 29/02/23 as 2023
    // and gets the message and the mask.
    if (QDate::isLeapYear(anno))
        return escrita();
    MuestraMensaje(QStringLiteral("¡¡¡ ATENCION !!!    AÑO NO BISIESTO y día superior a 28")
                       + SaltosDeLinea(1)
                       + QStringLiteral("¡OJO!    TECLEAR NUEVAMENTE LA FECHA    ¡OJO! ¡OJO!"),
                   vbCritical, QString());
    return MascaraLarga;
}

bool ControlaDiaDelMes(int dia, int mes)
{
    // A month out of range is not judged here, so the day passes without a message.
    if (mes < 1 || mes > 12)
        return true;
    const QString intro = SaltosDeLinea(6) + QStringLiteral("El día, durante los meses de")
                          + SaltosDeLinea(1);
    if (mes == 2) {
        // 29 passes because no year is given to this check; ValidaFechaTecleada settles it later.
        if (dia <= 29)
            return true;
        MuestraMensaje(SaltosDeLinea(6) + QStringLiteral("El día durante el mes de FEBRERO")
                           + SaltosDeLinea(4) + QStringLiteral("S O L O    D E    01 a 29 (Si Bisiesto)")
                           + SaltosDeLinea(5),
                       vbInformation, QStringLiteral("Error al digitar Día de FEBRERO"));
        return false;
    }
    if (mes == 4 || mes == 6 || mes == 9 || mes == 11) {
        if (dia <= 30)
            return true;
        MuestraMensaje(intro + QStringLiteral("Abril, Junio, Septiembre y Noviembre") + SaltosDeLinea(4)
                           + QStringLiteral("   S O L O     D E      01  a  30") + SaltosDeLinea(5),
                       vbInformation, QStringLiteral("Error al digitar Día en meses de 30 Días"));
        return false;
    }
    if (dia <= 31)
        return true;
    MuestraMensaje(intro + QStringLiteral("Enero, Marzo, Mayo, Julio, Agosto, Octubre y Diciembre")
                       + SaltosDeLinea(4) + QStringLiteral("   S O L O     D E      01  a  31")
                       + SaltosDeLinea(5),
                   vbInformation, QStringLiteral("Error al digitar Día en meses de 31 Días"));
    return false;
}

void ControlaCambioFecha(CajaFecha& caja)
{
    // The caret sits after the character just typed, so its position tells which part to check; at
    // 0 there is nothing before it.
    const int p = caja.selInicio;
    if (p == 0)
        return;
    QString& t = caja.texto;
    bool ok = true;
    const QString diasValidos = QStringLiteral("Valores para los dias: Solo de 01 a 31");
    const QString mesesValidos = QStringLiteral("Valores para los meses: Solo de 01 a 12");

    if (p == 1) {
        const QChar c = caracter(t, 1);
        if (!esDigito(c)) {
            aviso(QStringLiteral("La 1ª posición debe ser un número, el 1º del día"));
            ok = false;
        } else if (c > u'3') {
            aviso(diasValidos);
            ok = false;
        }
    } else if (p == 2) {
        if (!esNumero(QStringView(t).left(2))) {
            aviso(QStringLiteral("La 1ª y 2ª posición debe ser números, representa el día"));
            ok = false;
        } else if (t.left(2).toInt() > 31) {
            aviso(diasValidos);
            ok = false;
        } else {
            // With two characters the slash is appended: 12 becomes 12/ with the caret at 3. In a
            // text of more than three, the third character is overwritten instead, so the length
            // does not change.
            if (t.size() == 2)
                t += u'/';
            else if (t.size() > 3)
                t[2] = u'/';
            caja.selInicio = qMin(4, int(t.size()));
            caja.selLongitud = 0;
        }
    } else if (p == 3 || p == 6) {
        if (t.contains(QLatin1String("//")))
            ok = false;
    } else if (p == 4) {
        const QChar c = caracter(t, 4);
        if (!esDigito(c)) {
            aviso(QStringLiteral("La 4ª posición debe ser un número, y es el 1º del mes"));
            ok = false;
        } else if (c > u'1') {
            aviso(mesesValidos);
            ok = false;
        }
    } else if (p == 5) {
        if (!esNumero(QStringView(t).mid(3, 2)) || t.size() < 5) {
            aviso(QStringLiteral("La 4ª y 5ª posiciones deben ser números y representan el mes"));
            ok = false;
        } else if (t.mid(3, 2).toInt() > 12) {
            aviso(mesesValidos);
            // The day is tested again now that the month is known: 31/04 fails here although 31
            // alone passed at position 2. ControlaDiaDelMes shows its own message.
            ok = false;
        } else if (!ControlaDiaDelMes(t.left(2).toInt(), t.mid(3, 2).toInt())) {
            ok = false;
        } else {
            if (t.size() == 5)
                t += u'/';
            else
                t[5] = u'/';
            caja.selInicio = int(t.size());
            caja.selLongitud = 0;
        }
    }

    // Runs after the slashes have been put in, so one written next to an existing slash is caught
    // too.
    if (t.contains(QLatin1String("//"))) {
        aviso(QStringLiteral("Una Fecha no debe tener «//» en su contenido"));
        ok = false;
    }

    if (ok) {
        if (EsFecha(t)) {
            caja.selInicio = int(t.size());
            caja.selLongitud = 0;
        }
    } else {
        // Selecting the whole text makes the next key start the date over, which
        // ControlaTeclaFecha recognises by the selection length.
        caja.selInicio = 0;
        caja.selLongitud = int(t.size());
    }
}

int ControlaTeclaFecha(int tecla, CajaFecha& caja)
{
    QString& t = caja.texto;
    if (tecla == TeclaBackspace) {
        // The slash goes here and the digit before it goes with the key, which is still let
        // through: 12/ ends as 1. If only the slash went, the change to 12 would make
        // ControlaCambioFecha put it back.
        if (t.size() == 3 || t.size() == 6) {
            t.chop(1);
            caja.selInicio = int(t.size());
            caja.selLongitud = 0;
        }
        return tecla;
    }
    if (tecla == TeclaEscape) {
        t = caja.tag;
        caja.selInicio = 0;
        caja.selLongitud = int(t.size());
        return tecla;
    }
    if (tecla == TeclaEnter)
        return 0;
    if (tecla == '+' || tecla == '-') {
        if (const auto nueva = fechaMasMenos(t, tecla)) {
            t = *nueva;
            caja.selInicio = 0;
            caja.selLongitud = int(t.size());
        }
        return 0;
    }
    // Holds with everything selected and also with an empty text, where both are 0; either way the
    // key is the first digit of a day.
    if (caja.selLongitud == t.size())
        return entre(tecla, '0', '3') ? tecla : 0;

    switch (caja.selInicio) {
    case 0: return entre(tecla, '0', '3') ? tecla : 0;
    case 1: return pasaSegundoDigitoDia(caracter(t, 1), tecla) ? tecla : 0;
    case 2:
    case 5: return esSeparador(tecla) ? '/' : 0;
    case 3: return entre(tecla, '0', '1') ? tecla : 0;
    case 4: {
        const QChar c = caracter(t, 4);
        if (!esDigito(c)) {
            aviso(QStringLiteral("Borrar todo el campo y volver a iniciar la digitación"));
            return 0;
        }
        const bool pasa = c == u'0' ? entre(tecla, '1', '9') : entre(tecla, '0', '2');
        if (!pasa)
            return 0;
        const int mes = (c.digitValue() * 10) + (tecla - '0');
        return ControlaDiaDelMes(t.left(2).toInt(), mes) ? tecla : 0;
    }
    case 6:
    case 7:
    case 8:
    case 9: return esDigito(tecla) ? tecla : 0;
    default: return 0;
    }
}

// Works on the text alone, for a cell without caret. Where a key completes the day or the month,
// that digit is appended to texto here and the slash is answered in its place, so the caller has
// to add the answer to the changed text: 1 and then 2 leaves 12 and answers the slash.
int ControlaTeclaFechaMasMenos(int tecla, QString& texto, bool& empiezaDeNuevo)
{
    if (tecla == '+' || tecla == '-') {
        if (const auto nueva = fechaMasMenos(texto, tecla)) {
            texto = *nueva;
            empiezaDeNuevo = false;
        }
        return 0;
    }
    if (empiezaDeNuevo)
        return entre(tecla, '0', '3') ? tecla : 0;

    const int n = int(texto.size());
    switch (n) {
    case 0: return entre(tecla, '0', '3') ? tecla : 0;
    case 1:
        if (!pasaSegundoDigitoDia(caracter(texto, 1), tecla))
            return 0;
        texto += QChar(tecla);
        return '/';
    case 2:
    case 5: return esSeparador(tecla) ? '/' : 0;
    case 3: return entre(tecla, '0', '1') ? tecla : 0;
    case 4: {
        const QChar c = caracter(texto, 4);
        const bool pasa = c == u'0' ? entre(tecla, '1', '9') : entre(tecla, '0', '2');
        if (!pasa)
            return 0;
        const int mes = (esDigito(c) ? c.digitValue() * 10 : 0) + (tecla - '0');
        // Tested before the digit is appended, so a refused month leaves texto as it was: 31/0
        // with 4 stays 31/0.
        if (!ControlaDiaDelMes(texto.left(2).toInt(), mes))
            return 0;
        texto += QChar(tecla);
        return '/';
    }
    case 6:
    case 7:
    case 8: return esDigito(tecla) ? tecla : 0;
    case 9: {
        if (!esDigito(tecla))
            return 0;
        // The year is complete with this key: February 29 only in a leap year.
        const QString anno = texto.mid(6) + QChar(tecla);
        // 29/02/202 takes a 4 but refuses a 3.
        if (texto.mid(3, 2) == QLatin1String("02") && texto.left(2).toInt() > 28 && esNumero(anno)
            && !QDate::isLeapYear(anno.toInt())) {
            aviso(QStringLiteral("Febrero en AÑO NO BISIESTO y con día superior a 28"));
            return 0;
        }
        return tecla;
    }
    default: return 0;
    }
}

} // namespace velmor
