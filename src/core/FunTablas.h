#pragma once
// Tables described as data (field rows and index rows with the system's type words)
// and the single definition statements, written for the engine of the base.

#include "core/Sesion.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velmor {

struct CampoDef {
    QString nombre;
    QString tipo;    // type word of TiposDeDatosCampo
    int tamano = 0;  // length of the text words
    QString defecto; // written verbatim after DEFAULT; empty for none
};

struct IndiceDef {
    QString nombre;
    QString campos; // field list, "A, B"
    bool unico = false;
};

// Column type of a type word on an engine; nothing for an unknown word.
struct TipoSql {
    QString sqlite;
    QString postgres;
    bool esTexto = false;
};
std::optional<TipoSql> TiposDeDatosCampo(const QString& palabra);
// Column definition "Campo TYPE ..." with its length check and default.
QString DefinicionColumna(Motor motor, const CampoDef& c, const TipoSql& t);
// Engine name of an index: table, "_", index.
QString NombreIndiceMotor(const QString& tabla, const QString& indice);

// The tables, columns and indexes of one base, read in one statement while an opening
// runs, so that its checks of each table and column cost no statement of their own.
// While a CatalogoApertura of a base lives, ExisteTabla, ExisteCampo and ExisteIndice
// answer for that base from the catalogue read; otherwise they ask the engine. The
// layout changes made through this module keep it; another change is announced with
// CatalogoCambiado (the next check reads the catalogue again).
class CatalogoApertura
{
public:
    explicit CatalogoApertura(const Base& base);
    ~CatalogoApertura();
    CatalogoApertura(const CatalogoApertura&) = delete;
    CatalogoApertura& operator=(const CatalogoApertura&) = delete;

private:
    QString m_clave;
};
// The base's layout changed: the next check reads the catalogue again.
void CatalogoCambiado(const Base& base);

bool ExisteTabla(const Base& base, const QString& tabla);
bool ExisteCampo(const Base& base, const QString& tabla, const QString& campo);
// An index by its engine name (NombreIndiceMotor).
bool ExisteIndice(const Base& base, const QString& nombreMotor);
// Declared length of a text field; 0 for no limit or no such field.
int TamanoCampo(const Base& base, const QString& tabla, const QString& campo);
// A text cut to the declared width of its field.
QString CortaAlCampo(const Base& base, const QString& tabla, const QString& campo, const QString& texto);
// The declared widths of one table's text fields, each read once.
class AnchosCampos
{
public:
    AnchosCampos(const Base& base, const QString& tabla)
        : m_base(base)
        , m_tabla(tabla)
    {
    }
    // 0 for no limit.
    int ancho(const QString& campo);

private:
    Base m_base;
    QString m_tabla;
    QHash<QString, int> m_anchos;
};
// A character stored text never holds: below 0x20, DEL and the C1 controls, the line
// and paragraph separators, and the invisible format characters (zero-width space,
// direction marks, byte-order mark ...).
bool EsCaracterControl(QChar c);
// Stored text holds no control character (EsCaracterControl) in a text field of defined
// width; a memo field (no width) keeps its line breaks. The first field of `campos`
// whose value breaks the rule, empty when none does.
bool TieneCaracterControl(const QString& texto);
QString CampoConCaracterControl(
    const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores);
// The pending error of a value refused for a control character, naming its field.
void PonErrCaracterControl(const QString& campo);
// Names of the ordinary tables of a base.
QStringList TablasDeBase(const Base& base);
// The user tables of a base, in the order they were defined, into lista (emptied
// first); a base without any tells so. False after its box when there is none or the
// catalogue could not be read.
bool RellenaListaTablasMdb(const Base& base, QStringList& lista);

// Creates the table with all its fields and indexes in one transaction, or nothing.
bool CreaTablaSiFalta(const Base& base, const QString& tabla, const QList<CampoDef>& campos,
                      const QList<IndiceDef>& indices, const QString& clave = QStringLiteral("RECNO"));
bool CreaTablaConClave(const Base& base, const QString& tabla, const QString& clave = QStringLiteral("RECNO"));
bool AnadeCampo(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
                const QString& tamano = QString(), const QString& defecto = QString());
bool AnadeCampoSiFalta(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
                       bool anuncia = false, int tamano = 0, const QString& defecto = QString());
bool CreaIndice(const Base& base, const QString& tabla, const QString& indice, const QString& campos, bool unico);
bool BorraCampo(const Base& base, const QString& tabla, const QString& campo);
// BorraCampo without its error box: false with the error pending.
bool QuitaCampo(const Base& base, const QString& tabla, const QString& campo);
bool BorraIndice(const Base& base, const QString& tabla, const QString& indice);
bool BorraTabla(const Base& base, const QString& tabla);

QString TituloAplicacion();

} // namespace velmor
