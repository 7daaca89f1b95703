#pragma once
// The workstation as the program sees it: its own number and date formats, the
// login name and the time separator.

#include <QChar>
#include <QString>

namespace velmor {

// The program's formats, the same on every workstation whatever its locale.
struct ConfiguracionRegional {
    QChar decimal = QLatin1Char(',');
    QChar miles = QLatin1Char('.');
    QChar decimalMoneda = QLatin1Char(',');
    QChar milesMoneda = QLatin1Char('.');
    QString fechaCorta = QStringLiteral("dd/MM/yyyy");
    QChar separadorFecha = QLatin1Char('/');
};
const ConfiguracionRegional& Regional();

// Makes the program's default locale read and write numbers with decimal "," and
// thousands "."; the system's locale is left as it is. False after the error box.
bool PonConfiguracionRegional();

// Login name of the user running the program; empty when there is none.
QString DimeUsuarioWindows();

// Time separator of the program's formats.
QString DimeSeparadorHora();

// A setting of the installation: application "Velmor", section "Instalacion".
QString AjusteInstalacion(const QString& clave);
bool GrabaAjusteInstalacion(const QString& clave, const QString& valor);

// True when the program's file name holds "07": the build of the 1990 chart.
bool EsPlanViejo();

} // namespace velmor
