#pragma once
// The workstation's scratch base for work tables: one per program and workstation,
// emptied each time it is opened.

#include <QString>

namespace velmor
{

// Opens the scratch base into Estado().BaseComodos and drops every ordinary table
// in it. SQLite: the file "Comodos" + program name + ".db" in the folder
// FilesPto\<application code>\ under the data root of the scratch drive, attached
// as "comodos". PostgreSQL: a schema of its own for this workstation and program.
bool AbreBaseComodos();

// Schema of the scratch base on the installation's engine.
QString EsquemaComodos();
// Local file of the scratch base (SQLite).
QString FicheroComodos();

} // namespace velmor
