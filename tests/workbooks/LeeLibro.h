#pragma once
// What openpyxl finds in a workbook: sheets (and which hold no value), cells (value, number format, font, fill),
// the fill of cells with a format and no value and of rows with a format of their own,
// row heights, column widths and row page breaks.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace velmor::prueba
{

inline QJsonObject LeeLibroXlsx(const QString& fichero)
{
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
fondo = lambda f: f.fgColor.rgb if f.fill_type == 'solid' else None
celdas = {}
blancas = {}
for fila in ws.iter_rows():
    for c in fila:
        if c.value is None:
            if c.has_style:
                blancas[c.coordinate] = fondo(c.fill)
            continue
        celdas[c.coordinate] = {'v': c.value, 'f': c.number_format, 'negrita': bool(c.font.b),
            'letra': c.font.color.rgb if c.font.color is not None else None, 'tam': c.font.sz,
            'fuente': c.font.name, 'fondo': fondo(c.fill)}
vacias = [w.title for w in wb.worksheets if all(c.value is None for f in w.iter_rows() for c in f)]
print(json.dumps({'hojas': wb.sheetnames, 'vacias': vacias, 'celdas': celdas, 'blancas': blancas,
    'filas': {str(k): fondo(v.fill) for k, v in ws.row_dimensions.items() if v.customFormat},
    'altos': {str(k): v.height for k, v in ws.row_dimensions.items() if v.height},
    'anchos': {k: v.width for k, v in ws.column_dimensions.items()},
    'saltos': [b.id for b in ws.row_breaks.brk]}, default=str))
)";
    QProcess p;
    p.start("/usr/bin/python3", { "-c", script, fichero });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return { { "error", QString::fromUtf8(p.readAllStandardError()) } };
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The sheets read and those of them without a value.
inline QJsonObject Hojas(const QJsonObject& libro)
{
    return { { "hojas", libro.value("hojas") }, { "vacias", libro.value("vacias") } };
}
// A new workbook's: the writer's sheet in front of Excel's three, which stay empty.
inline QJsonObject HojasLibroNuevo(const QString& hoja)
{
    const QJsonArray excel { "Hoja1", "Hoja2", "Hoja3" };
    QJsonArray todas { hoja };
    for (const QJsonValue& h : excel)
        todas.append(h);
    return { { "hojas", todas }, { "vacias", excel } };
}

inline QJsonValue Valor(const QJsonObject& libro, const QString& celda)
{
    return libro.value("celdas").toObject().value(celda).toObject().value("v");
}

inline QJsonObject Celda(const QJsonObject& libro, const QString& celda)
{
    return libro.value("celdas").toObject().value(celda).toObject();
}

} // namespace velmor::prueba
