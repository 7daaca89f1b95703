#pragma once
// One PDF file written at a folder and a name, replacing an earlier one, with no
// question to the user.

#include <QDate>
#include <QString>
#include <functional>

namespace velmor {

class LienzoTwips;

// Creates the folder when missing and draws the document through `dibuja`; the file
// appears only complete (an earlier one is replaced then). False, with the reason,
// when the folder or the file cannot be written or the drawing fails: nothing is
// left behind.
bool EscribePdf(const QString& carpeta, const QString& nombre, const std::function<bool(LienzoTwips&)>& dibuja,
                QString* error = nullptr);

// "012005_090331_OP.pdf": property, owner, date yymmdd, type and address block.
QString NombreDocumentoPdf(const QString& cdFin, const QString& cdPro, const QDate& fecha, const QString& tipo,
                           const QString& bloque);

// The working company's PDF folder, with its final separator.
QString CarpetaPdfs();

} // namespace velmor
