/*
 * Checks the date routines: month names, short and long forms, the day allowed in each month, and
 * the key-by-key entry of dates in a text box and in a grid cell. In the box a key passes through
 * ControlaTeclaFecha, is applied to the text, and ControlaCambioFecha then adds separators or
 * reports a fault. The cell has a single routine, ControlaTeclaFechaMasMenos, which goes by the
 * length of the text instead of a caret. Two helpers play the part of the window and the grid, so
 * whole dates can be typed in sequence. Tests that may raise boxes prepare the answers before
 * calling.
 */
#include "EntornoPrueba.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

namespace {

// Types one key into a date box as the window does: the key filter, then the edit
// of a line box (insert over the selection, or Backspace), then the change routine.
void teclea(CajaFecha& c, int tecla)
{
    // The filter returns the key to apply, perhaps a different one, or 0 when it is swallowed.
    // After Escape it has already put the old text back, so there is nothing to edit.
    const int k = ControlaTeclaFecha(tecla, c);
    if (k == 0 || k == TeclaEscape)
        return;
    if (k == TeclaBackspace) {
        // With a selection Backspace removes just that and the caret stays; otherwise it takes the
        // character before the caret and moves back one place.
        if (c.selLongitud > 0) {
            c.texto.remove(c.selInicio, c.selLongitud);
        } else if (c.selInicio > 0) {
            c.texto.remove(c.selInicio - 1, 1);
            --c.selInicio;
        }
    } else {
        // Removing a selection of length zero does nothing, so this covers both plain insertion
        // and typing over selected text.
        c.texto.remove(c.selInicio, c.selLongitud);
        c.texto.insert(c.selInicio, QChar(k));
        ++c.selInicio;
    }
    // The selection has to be cleared before the change routine runs, since that routine may set a
    // new one to mark a fault. It may also add a separator: typing 5 after "1" gives "15", which
    // becomes "15/" with the caret at 3.
    c.selLongitud = 0;
    ControlaCambioFecha(c);
}

// A grid cell built key by key, as its caller does.
void tecleaCelda(QString& texto, bool& deNuevo, int tecla)
{
    // The routine may change the text itself before returning. With "1" and the key 5 it sets the
    // text to "15" and returns "/", which is then appended to give "15/".
    const int k = ControlaTeclaFechaMasMenos(tecla, texto, deNuevo);
    if (k == 0)
        return;
    // A cell that starts afresh drops its old content in favour of the first accepted key; a
    // swallowed key leaves both the content and the flag alone.
    if (deNuevo)
        texto = QChar(k);
    else
        texto += QChar(k);
    deNuevo = false;
}

// Returned by ValidaFechaTecleada for text it does not accept. FormateaFechaCorta uses a shorter
// mask with two places for the year.
const QString Mascara = QStringLiteral("__/__/____");
const QString Titulo30 = QStringLiteral("Error al digitar Día en meses de 30 Días");
const QString Titulo31 = QStringLiteral("Error al digitar Día en meses de 31 Días");
const QString TituloFeb = QStringLiteral("Error al digitar Día de FEBRERO");

} // namespace

// Pairs of slots again: the _data slot supplies the rows. The text box and the grid cell have
// separate tests, apart from two that put the same input through both routines.
class TstFunFechas : public QObject {
    Q_OBJECT
private slots:
    void dimeNombreMes_data();
    void dimeNombreMes();
    void formateaFechaCorta_data();
    void formateaFechaCorta();
    void validaFechaTecleada_data();
    void validaFechaTecleada();
    void validaFebreroNoBisiesto_data();
    void validaFebreroNoBisiesto();
    void diaDelMes_data();
    void diaDelMes();
    void tecleoCompleto_data();
    void tecleoCompleto();
    void controlaTeclaFecha_data();
    void controlaTeclaFecha();
    void teclaMesRevisaDia_data();
    void teclaMesRevisaDia();
    void cuartaPosicionNoNumerica();
    void masMenos_data();
    void masMenos();
    void escapeRestauraTag();
    void controlaCambioFecha_data();
    void controlaCambioFecha();
    void celdaPorLongitud_data();
    void celdaPorLongitud();
    void celdaTecleoCompleto();
    void celdaFebreroNoBisiesto_data();
    void celdaFebreroNoBisiesto();
};

void TstFunFechas::dimeNombreMes_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("1") << 1 << "Enero";
    QTest::newRow("9") << 9 << "Septiembre";
    QTest::newRow("12") << 12 << "Diciembre";
    // A number outside 1 to 12 gives a text that quotes it, not an empty name.
    QTest::newRow("0") << 0 << "Mes 0 = No lo se";
    QTest::newRow("13") << 13 << "Mes 13 = No lo se";
}

void TstFunFechas::dimeNombreMes()
{
    QFETCH(int, mes);
    QFETCH(QString, nombre);
    QCOMPARE(DimeNombreMes(mes), nombre);
}

// The current date is passed in, so the results do not depend on the day the tests run. A
// four-digit year is shortened when it lies in the current century; a two-digit year stays short
// only when it is the current year.
void TstFunFechas::formateaFechaCorta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QString>("esperado");
    const QDate d2009(2009, 6, 1);
    QTest::newRow("this century shortened") << "15/03/2009" << d2009 << "15/03/09";
    QTest::newRow("other century kept") << "15/03/1999" << d2009 << "15/03/1999";
    QTest::newRow("this year short kept") << "15/03/09" << d2009 << "15/03/09";
    // 08 is not the current year 2009, so it is written out as 2008 to avoid doubt.
    QTest::newRow("other year short lengthened") << "15/03/08" << d2009 << "15/03/2008";
    // "1/3/2009" is as long as "15/03/09" but has a four-digit year; day and month get their
    // leading zeros before the year is shortened.
    QTest::newRow("eight chars padded") << "1/3/2009" << d2009 << "01/03/09";
    QTest::newRow("not a date") << "hola" << d2009 << "__/__/__";
    QTest::newRow("no such day") << "31/04/2009" << d2009 << "__/__/__";
    QTest::newRow("seven chars") << "15/03/9" << d2009 << "__/__/__";
    QTest::newRow("empty") << "" << d2009 << "__/__/__";
    // A short form that would read back in the 1900s keeps its four digits.
    QTest::newRow("2035 not shortened") << "15/03/2035" << QDate(2035, 1, 1) << "15/03/2035";
    QTest::newRow("1/3/2035 not shortened") << "1/3/2035" << QDate(2035, 1, 1) << "01/03/2035";
    // 26 reads back as 2026, so shortening loses nothing here, unlike 35, which would come back as
    // 1935.
    QTest::newRow("2026 shortened") << "15/03/2026" << QDate(2026, 1, 1) << "15/03/26";
}

void TstFunFechas::formateaFechaCorta()
{
    QFETCH(QString, texto);
    QFETCH(QDate, hoy);
    QFETCH(QString, esperado);
    QCOMPARE(FormateaFechaCorta(texto, hoy), esperado);
}

// Accepted text comes back as dd/mm/yyyy, the rest as the empty mask. Not all lengths are
// accepted, even where the text could be read as a date.
void TstFunFechas::validaFechaTecleada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Seven characters are accepted here with a two-digit day and a one-digit year, though
    // FormateaFechaCorta refuses the same text.
    QTest::newRow("one-digit year") << "15/03/9"
                                    << "15/03/2009";
    QTest::newRow("two-digit year") << "15/03/09"
                                    << "15/03/2009";
    // Two-digit years are split between centuries: 09 becomes 2009 but 35 becomes 1935.
    QTest::newRow("two-digit year 35") << "15/03/35"
                                       << "15/03/1935";
    QTest::newRow("long form") << "15/03/2009"
                               << "15/03/2009";
    QTest::newRow("eight chars padded") << "1/2/2009"
                                        << "01/02/2009";
    QTest::newRow("leap day") << "29/02/2008"
                              << "29/02/2008";
    // 2000 is a leap year because it divides by 400, so 00 must be expanded before the day is
    // judged.
    QTest::newRow("leap day 2000 short") << "29/02/00"
                                         << "29/02/2000";
    QTest::newRow("february 28 short") << "28/02/09"
                                       << "28/02/2009";
    QTest::newRow("empty") << "" << Mascara;
    QTest::newRow("time") << "0:00" << Mascara;
    QTest::newRow("digits only") << "1503" << Mascara;
    QTest::newRow("no such day") << "31/04/2009" << Mascara;
    // 30 February exists in no year, so it is turned down silently; only 29 February in a common
    // year brings a box.
    QTest::newRow("february 30") << "30/02/2008" << Mascara;
    QTest::newRow("seven chars without two-digit day") << "1/03/09" << Mascara;
    // Nine characters are refused, although "1/2/2009" with eight is padded and accepted.
    QTest::newRow("nine chars") << "5/03/2009" << Mascara;
    // This is day zero of the Visual Basic calendar, the value a date without content has, so it
    // counts as no date.
    QTest::newRow("zero date") << "30/12/1899" << Mascara;
    QTest::newRow("dots") << "15.03.2009" << Mascara;
}

void TstFunFechas::validaFechaTecleada()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    QCOMPARE(ValidaFechaTecleada(texto), esperado);
    // Neither accepted nor refused text in this table may raise a box.
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstFunFechas::validaFebreroNoBisiesto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("2009") << "29/02/2009";
    QTest::newRow("09") << "29/02/09";
    // 1900 divides by 100 but not by 400, so it has no 29 February.
    QTest::newRow("1900 is not leap") << "29/02/1900";
}

// 29 February in a common year is the one refusal that is announced: a critical box comes first,
// then the empty mask is returned.
void TstFunFechas::validaFebreroNoBisiesto()
{
    QFETCH(QString, texto);
    EntornoPrueba e;
    e.cajas().ok();
    QCOMPARE(ValidaFechaTecleada(texto), Mascara);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    const QString msg = QStringLiteral("¡¡¡ ATENCION !!!    AÑO NO BISIESTO y día superior a 28\r\n"
                                       "¡OJO!    TECLEAR NUEVAMENTE LA FECHA    ¡OJO! ¡OJO!");
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(c.titulo, msg);
    QCOMPARE(c.texto, SaltosDeLinea(6) + msg + SaltosDeLinea(5));
}

// An empty title marks a day that passes. The routine gets no year, so 29 February has to pass
// here and can only be judged once the year is known.
void TstFunFechas::diaDelMes_data()
{
    QTest::addColumn<int>("dia");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("29 feb passes") << 29 << 2 << ""
                                   << "";
    QTest::newRow("30 apr passes") << 30 << 4 << ""
                                   << "";
    QTest::newRow("31 dec passes") << 31 << 12 << ""
                                   << "";
    QTest::newRow("30 feb") << 30 << 2 << TituloFeb
                            << SaltosDeLinea(6) + "El día durante el mes de FEBRERO" + SaltosDeLinea(4)
                                   + "S O L O    D E    01 a 29 (Si Bisiesto)" + SaltosDeLinea(5);
    QTest::newRow("31 nov") << 31 << 11 << Titulo30
                            << SaltosDeLinea(6) + "El día, durante los meses de" + SaltosDeLinea(1)
                                   + "Abril, Junio, Septiembre y Noviembre" + SaltosDeLinea(4)
                                   + "   S O L O     D E      01  a  30" + SaltosDeLinea(5);
    QTest::newRow("32 jan") << 32 << 1 << Titulo31
                            << SaltosDeLinea(6) + "El día, durante los meses de" + SaltosDeLinea(1)
                                   + "Enero, Marzo, Mayo, Julio, Agosto, Octubre y Diciembre"
                                   + SaltosDeLinea(4) + "   S O L O     D E      01  a  31"
                                   + SaltosDeLinea(5);
}

void TstFunFechas::diaDelMes()
{
    QFETCH(int, dia);
    QFETCH(int, mes);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    EntornoPrueba e;
    // One setting serves both the rows with a box and those without.
    e.cajas().aceptaAvisos();
    QCOMPARE(ControlaDiaDelMes(dia, mes), titulo.isEmpty());
    if (titulo.isEmpty()) {
        QCOMPARE(e.cajas().cajas().size(), 0);
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.estilo, int(vbInformation));
    // The row's text already has its own breaks at both ends, and the box puts another six before
    // it and five after it.
    QCOMPARE(c.texto, SaltosDeLinea(6) + texto + SaltosDeLinea(5));
}

// Whole sequences typed into an empty box. The caret matters as much as the text, since the key
// filter decides by its position.
void TstFunFechas::tecleoCompleto_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caret");
    QTest::newRow("separators written") << "15032009"
                                        << "15/03/2009" << 10;
    // After "15" the slash is already written and the caret is at 3, where the typed point is
    // swallowed; the comma meets the same fate at 6.
    QTest::newRow("typed separators") << "15.03,2009"
                                      << "15/03/2009" << 10;
    QTest::newRow("first key 4 to 9 swallowed") << "9415032009"
                                                << "15/03/2009" << 10;
    // No day starts with 4 to 9, so the 9 and the 4 vanish and the date begins with the 1.
    QTest::newRow("after 3 only 0 or 1") << "3531"
                                         << "31/" << 3;
    // After the 3 both the 5 and the second 3 are swallowed; the 1 completes "31" and the slash
    // follows.
    QTest::newRow("no day 00") << "001"
                               << "01/" << 3;
    QTest::newRow("month first digit 0 or 1") << "152"
                                              << "15/" << 3;
    // The 1 is taken as the first digit of the month, the 3 would make month 13 and is swallowed,
    // and the 2 completes "12".
    QTest::newRow("month 1 then 0 to 2") << "15132"
                                         << "15/12/" << 6;
    QTest::newRow("letters swallowed") << "1a5b/0c3x2d009"
                                       << "15/03/2009" << 10;
    QTest::newRow("nothing after ten") << "150320091"
                                       << "15/03/2009" << 10;
    QTest::newRow("leap day passes") << "29022008"
                                     << "29/02/2008" << 10;
    // Backspace after a separator has to take the digit before it as well. Removing only the slash
    // would leave "15" with the caret at 2, where the change routine writes the slash again and
    // the user could never get past it.
    QTest::newRow("backspace over separator") << QStringLiteral("15") + QChar(TeclaBackspace) << "1" << 1;
    QTest::newRow("backspace over month separator")
        << QStringLiteral("1503") + QChar(TeclaBackspace) << "15/0" << 4;
    QTest::newRow("enter swallowed") << QStringLiteral("15") + QChar(TeclaEnter) << "15/" << 3;
}

void TstFunFechas::tecleoCompleto()
{
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    QFETCH(int, caret);
    EntornoPrueba e;
    CajaFecha c;
    for (QChar k : teclas)
        teclea(c, k.unicode());
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.selInicio, caret);
    QCOMPARE(c.selLongitud, 0);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// Single calls to the key filter, with the caret choosing the rule: places 2 and 5 take
// separators, place 3 only 0 or 1, and from 6 to 9 the digits of the year.
void TstFunFechas::controlaTeclaFecha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::newRow("empty 3") << "" << 0 << 0 << int('3') << int('3');
    QTest::newRow("empty 4") << "" << 0 << 0 << int('4') << 0;
    QTest::newRow("after 0, 0") << "0" << 1 << 0 << int('0') << 0;
    QTest::newRow("after 0, 9") << "0" << 1 << 0 << int('9') << int('9');
    QTest::newRow("after 3, 2") << "3" << 1 << 0 << int('2') << 0;
    QTest::newRow("after 3, 1") << "3" << 1 << 0 << int('1') << int('1');
    QTest::newRow("after 2, 9") << "2" << 1 << 0 << int('9') << int('9');
    // Point and comma are turned into a slash, so the separators of a numeric keypad work too.
    QTest::newRow("p2 point") << "15" << 2 << 0 << int('.') << int('/');
    QTest::newRow("p2 comma") << "15" << 2 << 0 << int(',') << int('/');
    // A digit where the separator belongs is refused, not moved past it.
    QTest::newRow("p2 digit") << "15" << 2 << 0 << int('1') << 0;
    QTest::newRow("p3 2") << "15/" << 3 << 0 << int('2') << 0;
    QTest::newRow("p3 1") << "15/" << 3 << 0 << int('1') << int('1');
    QTest::newRow("p4 after 0, 0") << "15/0" << 4 << 0 << int('0') << 0;
    QTest::newRow("p4 after 1, 3") << "15/1" << 4 << 0 << int('3') << 0;
    QTest::newRow("p4 after 1, 2") << "15/1" << 4 << 0 << int('2') << int('2');
    QTest::newRow("p5 slash") << "15/03" << 5 << 0 << int('/') << int('/');
    QTest::newRow("p5 letter") << "15/03" << 5 << 0 << int('a') << 0;
    QTest::newRow("p6 digit") << "15/03/" << 6 << 0 << int('2') << int('2');
    QTest::newRow("p9 letter") << "15/03/200" << 9 << 0 << int('x') << 0;
    QTest::newRow("p10") << "15/03/2009" << 10 << 0 << int('1') << 0;
    // With the whole text selected the key will replace it, so it is judged as the first digit of
    // a day: 2 passes and 5 does not.
    QTest::newRow("all selected 2") << "15/03/2009" << 0 << 10 << int('2') << int('2');
    QTest::newRow("all selected 5") << "15/03/2009" << 0 << 10 << int('5') << 0;
    QTest::newRow("enter") << "15/03/2009" << 10 << 0 << int(TeclaEnter) << 0;
}

void TstFunFechas::controlaTeclaFecha()
{
    QFETCH(QString, texto);
    QFETCH(int, caret);
    QFETCH(int, seleccion);
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    EntornoPrueba e;
    // The fields are the text, the caret, the length of the selection and the text that Escape
    // puts back.
    CajaFecha c {texto, caret, seleccion, QString()};
    QCOMPARE(ControlaTeclaFecha(tecla, c), esperado);
    // For ordinary keys the filter only decides; the text is left for the caller to edit.
    QCOMPARE(c.texto, texto);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// The second digit of the month is the first moment at which day and month can be compared. "31/0"
// plus 4 would give 31 April, so the key is refused with a notice.
void TstFunFechas::teclaMesRevisaDia_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("31 then april") << "31/0" << int('4') << Titulo30;
    QTest::newRow("30 then february") << "30/0" << int('2') << TituloFeb;
    QTest::newRow("29 then february") << "29/0" << int('2') << "";
    QTest::newRow("31 then december") << "31/1" << int('2') << "";
}

void TstFunFechas::teclaMesRevisaDia()
{
    QFETCH(QString, texto);
    QFETCH(int, tecla);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    CajaFecha c {texto, 4, 0, QString()};
    QCOMPARE(ControlaTeclaFecha(tecla, c), titulo.isEmpty() ? tecla : 0);
    QString celda = texto;
    bool deNuevo = false;
    // The cell routine adds the accepted digit itself and returns the slash that comes next, while
    // the box filter returns the digit.
    QCOMPARE(ControlaTeclaFechaMasMenos(tecla, celda, deNuevo), titulo.isEmpty() ? int('/') : 0);
    QCOMPARE(celda, titulo.isEmpty() ? texto + QChar(tecla) : texto);
    // The same fault is reported twice, once by each routine.
    const int cajas = titulo.isEmpty() ? 0 : 2;
    QCOMPARE(e.cajas().cajas().size(), cajas);
    for (const Caja& caja : e.cajas().cajas())
        QCOMPARE(caja.titulo, titulo);
}

// Text that is already wrong cannot be mended by another digit: with a letter as the first digit
// of the month, the key is swallowed and the user is told to clear the field.
void TstFunFechas::cuartaPosicionNoNumerica()
{
    EntornoPrueba e;
    e.cajas().ok();
    CajaFecha c {QStringLiteral("15/x"), 4, 0, QString()};
    QCOMPARE(ControlaTeclaFecha('1', c), 0);
    QCOMPARE(e.cajas().textos(), QStringList {"Borrar todo el campo y volver a iniciar la digitación"});
}

// Plus and minus move a complete date by one day, across months and years. Text that is not a date
// stays as it is.
void TstFunFechas::masMenos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("year rolls over") << "31/12/2008" << int('+') << "01/01/2009";
    QTest::newRow("leap day back") << "01/03/2008" << int('-') << "29/02/2008";
    // The short form is accepted but comes back with four year digits; 2009 has no 29 February, so
    // the next day is 1 March.
    QTest::newRow("short form") << "28/02/09" << int('+') << "01/03/2009";
    QTest::newRow("not a date") << "15/03/200" << int('+') << "15/03/200";
    QTest::newRow("empty") << "" << int('-') << "";
}

void TstFunFechas::masMenos()
{
    QFETCH(QString, texto);
    QFETCH(int, tecla);
    QFETCH(QString, esperado);
    CajaFecha c {texto, int(texto.size()), 0, QString()};
    // The key is used up even when nothing changes, so no sign ever gets into the text.
    QCOMPARE(ControlaTeclaFecha(tecla, c), 0);
    QCOMPARE(c.texto, esperado);
    if (esperado != texto) {
        // After a step the whole date is selected, so a digit typed next starts a new one.
        QCOMPARE(c.selInicio, 0);
        QCOMPARE(c.selLongitud, int(esperado.size()));
    }
    QString celda = texto;
    bool deNuevo = true;
    QCOMPARE(ControlaTeclaFechaMasMenos(tecla, celda, deNuevo), 0);
    QCOMPARE(celda, esperado);
    // A successful step clears the flag; when the text is no date, it stays set and the next
    // accepted key still replaces the content.
    QCOMPARE(deNuevo, esperado == texto);
}

// Escape drops the half-typed date, restores the kept text and selects all of it. The key is
// passed on instead of swallowed, so the caller can still react to it.
void TstFunFechas::escapeRestauraTag()
{
    CajaFecha c {QStringLiteral("15/0"), 4, 0, QStringLiteral("01/01/2009")};
    QCOMPARE(ControlaTeclaFecha(TeclaEscape, c), int(TeclaEscape));
    QCOMPARE(c.texto, QStringLiteral("01/01/2009"));
    QCOMPARE(c.selInicio, 0);
    QCOMPARE(c.selLongitud, 10);
}

// The change routine checks the part of the text that ends at the caret. A fault brings one box
// and selects the whole text, so the next key replaces it; otherwise separators are added where
// due.
void TstFunFechas::controlaCambioFecha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("textoFinal");
    QTest::addColumn<int>("caretFinal");
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<QString>("mensaje");
    const QString dias = QStringLiteral("Valores para los dias: Solo de 01 a 31");
    const QString meses = QStringLiteral("Valores para los meses: Solo de 01 a 12");
    QTest::newRow("caret 0") << "a" << 0 << "a" << 0 << 0 << "";
    QTest::newRow("p1 digit") << "1" << 1 << "1" << 1 << 0 << "";
    QTest::newRow("p1 letter") << "a" << 1 << "a" << 0 << 1
                               << "La 1ª posición debe ser un número, el 1º del día";
    QTest::newRow("p1 above 3") << "4" << 1 << "4" << 0 << 1 << dias;
    QTest::newRow("p2 appends slash") << "15" << 2 << "15/" << 3 << 0 << "";
    // The wrong third character is overwritten with a slash, not pushed along. That makes the text
    // a full date, so the caret jumps to its end at 10.
    QTest::newRow("p2 replaces third") << "15x03/2009" << 2 << "15/03/2009" << 10 << 0 << "";
    QTest::newRow("p2 not a number") << "1a" << 2 << "1a" << 0 << 2
                                     << "La 1ª y 2ª posición debe ser números, representa el día";
    QTest::newRow("p2 above 31") << "32" << 2 << "32" << 0 << 2 << dias;
    QTest::newRow("p3 double slash") << "15//" << 3 << "15//" << 0 << 4
                                     << "Una Fecha no debe tener «//» en su contenido";
    QTest::newRow("p4 letter") << "15/a" << 4 << "15/a" << 0 << 4
                               << "La 4ª posición debe ser un número, y es el 1º del mes";
    QTest::newRow("p4 above 1") << "15/2" << 4 << "15/2" << 0 << 4 << meses;
    QTest::newRow("p5 appends slash") << "15/03" << 5 << "15/03/" << 6 << 0 << "";
    QTest::newRow("p5 replaces sixth") << "15/03x2009" << 5 << "15/03/2009" << 10 << 0 << "";
    QTest::newRow("p5 not a number") << "15/0a" << 5 << "15/0a" << 0 << 5
                                     << "La 4ª y 5ª posiciones deben ser números y representan el mes";
    QTest::newRow("p5 above 12") << "15/13" << 5 << "15/13" << 0 << 5 << meses;
    // Day and month are each in range here; only the two together are wrong, so the message is the
    // one for months of 30 days.
    QTest::newRow("p5 day of month") << "31/04" << 5 << "31/04" << 0 << 5 << Titulo30;
    // "15/03/20" already reads as a date with a two-digit year, so the caret goes from 7 to 8;
    // with one more digit it is no date and the caret stays.
    QTest::newRow("date caret to end") << "15/03/20" << 7 << "15/03/20" << 8 << 0 << "";
    QTest::newRow("not a date caret stays") << "15/03/200" << 7 << "15/03/200" << 7 << 0 << "";
}

void TstFunFechas::controlaCambioFecha()
{
    QFETCH(QString, texto);
    QFETCH(int, caret);
    QFETCH(QString, textoFinal);
    QFETCH(int, caretFinal);
    QFETCH(int, seleccion);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    CajaFecha c {texto, caret, 0, QString()};
    ControlaCambioFecha(c);
    QCOMPARE(c.texto, textoFinal);
    QCOMPARE(c.selInicio, caretFinal);
    QCOMPARE(c.selLongitud, seleccion);
    QStringList titulos;
    for (const Caja& caja : e.cajas().cajas())
        titulos << caja.titulo;
    // The message is compared with the title of the box, and a list of one also proves that a
    // single fault is not reported twice.
    QCOMPARE(titulos, mensaje.isEmpty() ? QStringList() : QStringList {mensaje});
}

// Without a caret the length of the text selects the rule. When the key completes the day or the
// month, the digit goes into the text and the slash is returned.
void TstFunFechas::celdaPorLongitud_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("deNuevo");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<QString>("textoFinal");
    QTest::newRow("empty 3") << "" << false << int('3') << int('3') << "";
    QTest::newRow("empty 4") << "" << false << int('4') << 0 << "";
    QTest::newRow("day completed") << "1" << false << int('5') << int('/') << "15";
    QTest::newRow("after 3, 2") << "3" << false << int('2') << 0 << "3";
    QTest::newRow("after 0, 0") << "0" << false << int('0') << 0 << "0";
    QTest::newRow("n2 comma") << "15" << false << int(',') << int('/') << "15";
    QTest::newRow("n3 2") << "15/" << false << int('2') << 0 << "15/";
    QTest::newRow("month completed") << "15/0" << false << int('3') << int('/') << "15/03";
    QTest::newRow("n4 after 1, 3") << "15/1" << false << int('3') << 0 << "15/1";
    QTest::newRow("n6 digit") << "15/03/" << false << int('2') << int('2') << "15/03/";
    QTest::newRow("n8 letter") << "15/03/20" << false << int('a') << 0 << "15/03/20";
    QTest::newRow("n10") << "15/03/2009" << false << int('1') << 0 << "15/03/2009";
    // When starting over the key is judged as the first of a new date, whatever the cell holds.
    // The old text is left in place, because replacing it is up to the caller.
    QTest::newRow("start over 2") << "15/03/2009" << true << int('2') << int('2') << "15/03/2009";
    QTest::newRow("start over 5") << "15/03/2009" << true << int('5') << 0 << "15/03/2009";
}

void TstFunFechas::celdaPorLongitud()
{
    QFETCH(QString, texto);
    QFETCH(bool, deNuevo);
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    QFETCH(QString, textoFinal);
    EntornoPrueba e;
    QCOMPARE(ControlaTeclaFechaMasMenos(tecla, texto, deNuevo), esperado);
    QCOMPARE(texto, textoFinal);
}

// Types over an existing date. The first 1 replaces it, 5 gives "15/", 0 and 3 give "15/03/", and
// the four year digits are appended one by one.
void TstFunFechas::celdaTecleoCompleto()
{
    EntornoPrueba e;
    QString texto = QStringLiteral("01/01/2000");
    bool deNuevo = true;
    for (QChar k : QStringLiteral("15032009"))
        tecleaCelda(texto, deNuevo, k.unicode());
    QCOMPARE(texto, QStringLiteral("15/03/2009"));
}

// The last year digit settles whether 29 February exists, so the check has to wait for the tenth
// character; the month check lets the day through earlier.
void TstFunFechas::celdaFebreroNoBisiesto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("pasa");
    QTest::newRow("2009") << "29/02/200" << int('9') << false;
    QTest::newRow("2008") << "29/02/200" << int('8') << true;
    QTest::newRow("1900") << "29/02/190" << int('0') << false;
    QTest::newRow("28 in 2009") << "28/02/200" << int('9') << true;
    // The 29th matters only in February, so March passes in the same common year.
    QTest::newRow("march") << "29/03/200" << int('9') << true;
}

void TstFunFechas::celdaFebreroNoBisiesto()
{
    QFETCH(QString, texto);
    QFETCH(int, tecla);
    QFETCH(bool, pasa);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    bool deNuevo = false;
    // A refused digit is not added, which leaves the year incomplete so that another last digit
    // can be typed.
    QCOMPARE(ControlaTeclaFechaMasMenos(tecla, texto, deNuevo), pasa ? tecla : 0);
    QCOMPARE(e.cajas().textos(),
             pasa ? QStringList() : QStringList {"Febrero en AÑO NO BISIESTO y con día superior a 28"});
}

QTEST_GUILESS_MAIN(TstFunFechas)
#include "tst_funfechas.moc"
