#pragma once
// Dates typed and shown as dd/mm/yyyy: recognition, formatting, and the routines
// that date boxes and grid cells call on each change and key.

#include <QDate>
#include <QString>
#include <optional>

namespace velmor {

// The state of a date text box that the typing routines read and set:
// text, caret (characters before it), selection length and the box's tag.
struct CajaFecha {
    QString texto;
    int selInicio = 0;
    int selLongitud = 0;
    QString tag;
};

inline constexpr char16_t TeclaBackspace = 8;
inline constexpr char16_t TeclaEnter = 13;
inline constexpr char16_t TeclaEscape = 27;

// Reads a day/month/year text with "/" separators and a year of one, two or four
// digits (0-29 are 2000-2029, 30-99 are 1930-1999). No value for anything else.
std::optional<QDate> LeeFecha(const QString& texto);
bool EsFecha(const QString& texto);
// dd/mm/yyyy and dd/mm/yy, whatever the machine's locale.
QString FechaLarga(const QDate& fecha);
QString FechaCorta(const QDate& fecha);

QString DimeNombreMes(int mes);
QString FormateaFechaCorta(const QString& texto, const QDate& hoy = QDate::currentDate());
QString ValidaFechaTecleada(const QString& texto);

// Day against month while typing: false after its message.
bool ControlaDiaDelMes(int dia, int mes);

void ControlaCambioFecha(CajaFecha& caja);
// Key filters: answer the key to let through, 0 to swallow it.
int ControlaTeclaFecha(int tecla, CajaFecha& caja);
int ControlaTeclaFechaMasMenos(int tecla, QString& texto, bool& empiezaDeNuevo);

} // namespace velmor
