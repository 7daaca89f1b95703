#pragma once
// The general master files (countries, provinces, towns, currencies and exchange
// rates, languages, identification types, tax-id directory), registered so that the
// main menu opens them.

namespace velmor
{

void InstalaVentanasMaestros();

} // namespace velmor
