#pragma once
// Check of a date typed for an entry or a settlement document against the working
// fiscal year, the security date and today.

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace velmor
{

// True when the date may be used: inside the working fiscal year (EjerDeTrabajo:
// the previous open year or else the current one), after the security date
// (unless the code is "@@"), and, when more than ten days before today or later
// than today, confirmed by the user. Each refusal shows its message.
bool FechaDentroLimites(const QString& fecha, const QString& codigo);

// First and last day of the working fiscal year; none when the years are not loaded.
std::optional<std::pair<QDate, QDate>> LimitesEjercicioDeTrabajo();

} // namespace velmor
